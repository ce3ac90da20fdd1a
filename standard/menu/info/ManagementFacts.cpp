/*
 * Collects the figures of the management page from the season records, the sponsor tables and the
 * finance entries into plain structs. The functions only read the season data and keep nothing
 * between calls, so they can be called in any order. Missing sponsors come out as zeros, which
 * spares the callers a check.
 */
#include "standard/menu/info/ManagementFacts.h"

#include <cstring>
#include <limits>

#include "standard/sim/sim_history.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_state.h"

namespace {

// Row capacity of each history list; the row count sits right behind the rows, at index 150 for
// rows of three and 100 for rows of two.
constexpr int32_t kRows = 50;

// Reads a field by its byte offset. The copy avoids an unaligned access, and a field that would
// reach past the record's end reads as 0.
template <class T>
T At(const SeasonHistoryRecord& r, size_t offset) {
    T v{};
    if (offset + sizeof v <= sizeof r) {
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof v);
    }
    return v;
}

int32_t Clamp32(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

}  // namespace

// Clears the lists first, so rows beyond the count are zero. In year 3 the rows are labelled 1, 2,
// 3 and read the records 3, 2 and 1 seasons back; in year 60 there are 49 rows, labelled 12 to 60.
void FillManagementHistory(ManagementHistory* out) {
    std::memset(out, 0, sizeof *out);
    const int32_t year = sim_state().date.year_index;
    const int32_t n = year < 49 ? year : 49;
    for (int32_t i = 0; i < n; ++i) {
        // Runs from n down to 1 and never reaches 0, the current season's record.
        const int32_t back = n - i;
        const SeasonHistoryRecord& r = *sim_history_record_ago(back);
        const int32_t label = year - n + 1 + i;
        int32_t* a = out->first + 3 * i;
        a[0] = label, a[1] = At<int32_t>(r, 892), a[2] = At<int32_t>(r, 896);
        int32_t* b = out->second + 2 * i;
        b[0] = label, b[1] = At<int32_t>(r, 904);
        int32_t* c = out->third + 3 * i;
        c[0] = label, c[1] = At<uint8_t>(r, 900), c[2] = At<uint8_t>(r, 901);
        int32_t* d = out->fourth + 3 * i;
        d[0] = label, d[1] = At<int32_t>(r, 1028), d[2] = At<int16_t>(r, 910);
    }
    out->first[3 * kRows] = n;
    out->second[2 * kRows] = n;
    out->third[3 * kRows] = n;
    out->fourth[3 * kRows] = n;
}

// Id 0 and ids outside the table pay nothing, so an empty slot can be passed as it is. A main
// sponsor whose byte is 25 pays 25000.
int32_t SponsorAmount(int32_t sponsor, bool main) {
    if (sponsor <= 0 || sponsor >= kSimSponsors) {
        return 0;
    }
    if (!main) {
        return sim_sub_sponsor_amount(sponsor);
    }
    const uint8_t* record = sim_sponsor_master(sponsor);
    return record != nullptr ? record[16] * 1000 : 0;
}

int32_t SponsorTotal() {
    int32_t total = SponsorAmount(sim_sponsor_main(), true);
    for (int32_t i = 0; i < 6; ++i) {
        total += SponsorAmount(sim_sponsor_sub(i), false);
    }
    return total;
}

// For an id out of range only the id is filled in and the rest stays 0.
SponsorInfo BuildSponsorInfo(int32_t sponsor, bool main) {
    SponsorInfo info{};
    info.id = sponsor;
    if (sponsor <= 0 || sponsor >= kSimSponsors) {
        return info;
    }
    if (const uint8_t* record = sim_sponsor_master(sponsor)) {
        // Copied bytewise because the record is a plain byte pointer with no promised alignment.
        std::memcpy(&info.value, record + 4, 4);
    }
    info.amount = SponsorAmount(sponsor, main);
    info.years = sim_sponsor_years_byte(sponsor);
    // The record's offsets are checked against the sponsor table: one that leads outside it
    // shows the sponsor without that text.
    for (int32_t k = 0; k < 3 && info.extra == 0; ++k) {
        // The search ends at the first non-zero kind: kinds 0, 7, 3 give 7, and the third is not
        // looked up.
        SponsorBenefit b{};
        if (sim_sponsor_benefit(sponsor, k, &b)) {
            info.extra = b.kind;
        }
    }
    return info;
}

// The finance sums are gathered in 64 bits and narrowed only at the end.
ManagementFigures BuildManagementFigures() {
    ManagementFigures f{};
    f.club = sim_state().own.club_record.club_id;
    const MonthRecord& r = *sim_month_record_ago(0);
    f.word892 = At<int32_t>(r, 892);
    f.word896 = At<int32_t>(r, 896);
    int64_t amounts = 0;
    int64_t weighted = 0;
    FinanceEntry e[kSimFinanceEntries];
    sim_finance_entries(e);
    for (int i = 0; i < kSimFinanceEntries; ++i) {
        amounts += e[i].amount;
        // The cast comes before the multiplication, so the product is formed in 64 bits: 100000
        // times 30000 is already more than 32 bits hold.
        weighted += static_cast<int64_t>(e[i].amount) * e[i].factor;
    }
    // Large amounts times a factor leave 32 bits: the sums are held at its ends.
    f.amounts = Clamp32(amounts);
    f.weighted = Clamp32(weighted);
    return f;
}
