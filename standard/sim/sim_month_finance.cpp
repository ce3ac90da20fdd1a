/*
 * Builds one block of month-end figures and keeps a copy of it in file-level storage, which the
 * reports read until the next build or set. The build combines bytes of the month report with the
 * own club's competition results and the season history record. A block is added separately to the
 * season totals record in the season state, and the season's income and expenses are summed afresh
 * from that record at each read. The last functions only pass on crowd, supporter and ranking
 * figures.
 */
#include "standard/sim/sim_month_finance.h"

#include <cstring>

#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

MonthFinanceBlock gCurrent{};
SeasonTotals gTotals{};
// Categories 0..8 are income, 9..21 expenses.
constexpr int kIncomeCategories = 9;
static_assert(sizeof(OwnClubBlock::season_totals) == sizeof(FinanceDetail));

// Copies the record out by bytes, so no FinanceDetail pointer is laid over the state's own field.
FinanceDetail StoredTotals() {
    FinanceDetail d;
    std::memcpy(&d, sim_state().own.season_totals, sizeof d);
    return d;
}

// The month report's league summary.
constexpr int kSimMonthReportSummary = 200;

// Competition 0 leaves the whole standing zero, which sim_finance_standing_present answers as not
// present.
void Standing(FinanceStanding& s, int competition) {
    std::memset(&s, 0, sizeof s);
    if (competition == 0) {
        return;
    }
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, kSimOwnClubAlias);
    s.competition = competition;
    s.absent = r.found != 0 ? 0 : 1;
    s.round = r.round;
    s.rank = r.place;
}

// Sums arrive in 64 bits, so two large 32-bit amounts cannot wrap before they are held to the
// funds limit on either side.
int32_t Saturated(int64_t v) {
    return static_cast<int32_t>(v > kSimFundsLimit    ? kSimFundsLimit
                                : v < -kSimFundsLimit ? -kSimFundsLimit
                                                      : v);
}

}  // namespace

void sim_month_finance_build(MonthFinanceBlock* out) {
    MonthFinanceBlock b{};
    uint8_t report[kSimMonthReportSize];
    sim_month_report_build(report);
    // The first 24 bytes fill the six leading fields, income to attendance_change; detail sits at
    // offset 80 in the report and in the block.
    std::memcpy(&b, report, 24);
    std::memcpy(&b.detail, report + 80, sizeof b.detail);
    Standing(b.league, sim_own_club_division());
    Standing(b.lower, sim_own_club_lower_league());
    const SeasonHistoryRecord* h = sim_history_record_ago(0);
    // The month's own league matches, from the report's league summary (wins, losses, draws).
    const uint8_t* summary = report + kSimMonthReportSummary;
    // The last two bytes cross over because counts holds draws before losses: a summary of 3, 1, 0
    // is stored as 3, 0, 1.
    b.counts[0] = summary[0];
    b.counts[1] = summary[2];
    b.counts[2] = summary[1];
    const int32_t* listed = sim_state().own.season_competitions;
    int n = 0;
    for (int i = 0; i < 8; ++i) {
        const int id = listed[i];
        // Only ids 1 to 23 pass, and n moves on for those alone, so the entries are packed at the
        // front and the unused ones stay zero.
        if (id <= 0 || id >= 24) {
            continue;
        }
        MonthMatchEntry& e = b.entries[n++];
        e.competition = id;
        e.kind = sim_competition_master(id)->format;
        CompetitionResult r{};
        sim_club_competition_result(&r, id, kSimOwnClubAlias);
        e.found = r.found;
        // Leagues show their place, the others the result byte of the season record.
        e.stage = e.kind == 1 ? r.place : h->results[id][0];
        e.value3 = h->results[id][1];
        e.value4 = h->results[id][1];
    }
    // The block is kept even when the caller passes null.
    gCurrent = b;
    if (out != nullptr) {
        *out = b;
    }
}

const MonthFinanceBlock& sim_month_finance() {
    return gCurrent;
}

void sim_month_finance_set(const MonthFinanceBlock& block) {
    gCurrent = block;
}

void sim_finance_entries(FinanceEntry (&out)[kSimFinanceEntries]) {
    static_assert(sizeof out == sizeof(InstalmentPlan) * kSimInstalmentPlans);
    std::memcpy(out, sim_instalment_plans(), sizeof out);
}

bool sim_finance_standing_present(const FinanceStanding& s) {
    return s.competition != 0 && s.absent == 0;
}

void sim_season_totals_add(const MonthFinanceBlock& block) {
    // The date must still stand in the block's month here: month index 0 wipes the old season's
    // sums before its own block is added.
    if (sim_state().date.month == 0) {
        sim_season_totals_clear();
    }
    FinanceDetail d = StoredTotals();
    for (int g = 0; g < 8; ++g) {
        d.groups[g] = Saturated(int64_t{d.groups[g]} + block.detail.groups[g]);
    }
    for (int c = 0; c < 22; ++c) {
        d.categories[c] = Saturated(int64_t{d.categories[c]} + block.detail.categories[c]);
    }
    std::memcpy(sim_state().own.season_totals, &d, sizeof d);
}

// The reference leads to one shared object that the next call rewrites, so copy it to compare two
// moments.
const SeasonTotals& sim_season_totals() {
    gTotals.detail = StoredTotals();
    int64_t income = 0;
    int64_t expenses = 0;
    for (int c = 0; c < 22; ++c) {
        (c < kIncomeCategories ? income : expenses) += gTotals.detail.categories[c];
    }
    gTotals.income = Saturated(income);
    gTotals.expenses = Saturated(expenses);
    return gTotals;
}

void sim_season_totals_clear() {
    std::memset(sim_state().own.season_totals, 0, sizeof(FinanceDetail));
}

int32_t sim_month_record_attendance() {
    return sim_month_mean_crowd(sim_state().date.month);
}

int32_t sim_previous_month_attendance() {
    const int m = sim_state().date.month;
    // Month index 0 has no earlier month in the season, so no lookup with -1 is made.
    return m > 0 ? sim_month_mean_crowd(m - 1) : 0;
}

int32_t sim_season_supporter_change() {
    // The cast reads the low 16 bits as a signed number: 65535 becomes -1.
    return static_cast<int16_t>(sim_month_supporter_tally(sim_state().date.month));
}

void sim_top_members_stat1(RankingEntry* list10, int league_kind) {
    sim_league_top_scorers(list10, league_kind);
}

void sim_top_members_stat2(RankingEntry* list10, int league_kind) {
    sim_league_top_assists(list10, league_kind);
}
