/*
 * Checks the numbers gathered for the management pages: the history blocks, the sponsor amounts
 * and the finance figures. Each test loads its own archive, overwrites just the records it needs,
 * often by byte offset, and then calls the builder. The last test writes no plans by hand but goes
 * through the purchase and month close functions, so it ties the figures to the way the season
 * really books instalments.
 */
#include "standard/menu/info/ManagementFacts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Writes one 32-bit word into a season record; back counts seasons into the past, with 0 for the
// current one. The offset is in bytes, and memcpy avoids any demand on its alignment.
void PutWord(int back, size_t offset, int32_t v) {
    std::memcpy(reinterpret_cast<uint8_t*>(sim_history_record_ago(back)) + offset, &v, 4);
}

TEST(ManagementFacts, HistoryListsOneRowPerPastSeasonOldestFirst) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    struct Case {
        int year;
        int32_t rows;
        int32_t firstLabel;
    };
    // Rows are the year index capped at 49, and the first label is year - rows + 1: year 3 starts
    // at 1, year 60 starts at 60 - 49 + 1 = 12.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 1}, {49, 49, 1}, {60, 49, 12}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        sim_state().date.year_index = static_cast<uint16_t>(k.year);
        // All 49 past records are filled even for year 0, so an empty list must come from the date
        // and not from empty records. Each value carries its age, 1003 being three seasons back,
        // which exposes a wrong record or a reversed order.
        for (int back = 1; back <= 49; ++back) {
            PutWord(back, 892, 1000 + back);
            PutWord(back, 904, 2000 + back);
            PutWord(back, 1028, 3000 + back);
            uint8_t* r = reinterpret_cast<uint8_t*>(sim_history_record_ago(back));
            r[900] = static_cast<uint8_t>(back);
            // 200 lies above 127, so it would come out negative if the byte were read as signed.
            r[901] = 200;
            // A negative 16-bit value checks the sign extension: -3 read as unsigned would give
            // 65533.
            const int16_t v = static_cast<int16_t>(-back);
            std::memcpy(r + 910, &v, 2);
        }
        ManagementHistory h;
        FillManagementHistory(&h);
        // The count stands behind 50 slots: at index 150 for blocks of three words a row, at 100
        // for the second block with two.
        EXPECT_EQ(h.first[150], k.rows);
        EXPECT_EQ(h.second[100], k.rows);
        EXPECT_EQ(h.third[150], k.rows);
        EXPECT_EQ(h.fourth[150], k.rows);
        if (k.rows == 0) {
            EXPECT_EQ(h.first[0], 0);
            continue;
        }
        // The first row is the season k.rows back; the last the season just ended.
        EXPECT_EQ(h.first[0], k.firstLabel);
        EXPECT_EQ(h.first[1], 1000 + k.rows);
        EXPECT_EQ(h.second[1], 2000 + k.rows);
        EXPECT_EQ(h.third[1], k.rows);
        EXPECT_EQ(h.third[2], 200);
        EXPECT_EQ(h.fourth[1], 3000 + k.rows);
        EXPECT_EQ(h.fourth[2], -k.rows);
        // With 3 rows the last one starts at index 6, so its label 3 is at 6 and the value 1001,
        // one season back, at 7.
        const int32_t last = 3 * (k.rows - 1);
        EXPECT_EQ(h.first[last], k.year);
        EXPECT_EQ(h.first[last + 1], 1001);
    }
}

TEST(ManagementFacts, WithoutSubSponsorsTheTotalIsTheMainSponsorsAmount) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    // Looks for a sponsor with a nonzero amount byte; with a zero one the comparisons below would
    // hold without proving anything. Reaching 292 means that none was found.
    int32_t main = 1;
    while (main < 292 &&
           (sim_sponsor_master(main) == nullptr || sim_sponsor_master(main)[16] == 0)) {
        ++main;
    }
    ASSERT_LT(main, 292);
    SponsorRecord& r = sim_sponsor_record();
    // Clearing the whole record first leaves the main sponsor as the only one set. Byte 16 of its
    // row counts thousands, so 25 there would mean 25000.
    std::memset(&r, 0, sizeof r);
    r.main = main;
    EXPECT_EQ(SponsorTotal(), sim_sponsor_master(main)[16] * 1000);
    const SponsorInfo info = BuildSponsorInfo(main, true);
    EXPECT_EQ(info.id, main);
    EXPECT_EQ(info.amount, sim_sponsor_master(main)[16] * 1000);
    // Offsets that lead outside the sponsor table: the sponsor is shown without that text.
    auto* row = const_cast<uint8_t*>(sim_sponsor_master(main));
    for (const int32_t offset : {0x7FFFFFF0, -64, 8}) {
        SCOPED_TRACE(offset);
        // The three words at 20, 24 and 28 all get the bad offset, so none is left that could
        // still lead to a text.
        for (int k = 0; k < 3; ++k) {
            std::memcpy(row + 20 + 4 * k, &offset, 4);
        }
        const SponsorInfo outside = BuildSponsorInfo(main, true);
        EXPECT_EQ(outside.extra, 0);
        EXPECT_EQ(outside.amount, sim_sponsor_master(main)[16] * 1000);
    }
    EXPECT_EQ(BuildSponsorInfo(0, true).amount, 0);
    EXPECT_EQ(BuildSponsorInfo(5000, false).amount, 0);
}

TEST(ManagementFacts, FiguresTakeTheCurrentRecordAndTheFinanceEntries) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    sim_state().own.club_record.club_id = 17;
    PutWord(0, 892, 5200);
    PutWord(0, 896, -1300);
    PutWord(1, 892, 99);  // last season's record is not the figures'
    // The five entries are the instalment plans: {instalments left, amount per instalment}.
    struct Case {
        const char* name;
        InstalmentPlan plans[5];
        int32_t amounts;
        int32_t weighted;
    };
    // Amounts add up whether or not instalments are left: 100 + 50 - 4 + 7 + 0 = 153. The weighted
    // sum multiplies by the instalments left: 200 + 0 - 1020 + 7 + 0 = -813.
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"mixed", {{2, 100}, {0, 50}, {255, -4}, {1, 7}, {3, 0}}, 153, -813},
        // Amount times factor beyond 32 bits: the sums hold at the ends.
        {"large",
         {{255, 2000000000}, {255, 2000000000}, {0, 0}, {0, 0}, {0, 0}},
         2147483647,
         2147483647},
        {"negative",
         {{200, -2000000000}, {1, -2000000000}, {0, 0}, {0, 0}, {0, 0}},
         -2147483647 - 1,
         -2147483647 - 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All five plans are replaced, so nothing carries over from the case before.
        std::memcpy(sim_instalment_plans(), k.plans, sizeof k.plans);
        const ManagementFigures f = BuildManagementFigures();
        EXPECT_EQ(f.club, 17);
        EXPECT_EQ(f.word892, 5200);
        EXPECT_EQ(f.word896, -1300);
        // Two amounts of 2000000000 add up to 4000000000, which must stop at 2147483647 and not
        // wrap to a negative number.
        EXPECT_EQ(f.amounts, k.amounts);
        EXPECT_EQ(f.weighted, k.weighted);
    }
}

// A purchase in instalments books an entry of a third of the price with three instalments; the
// season's last month close leaves a new plan at two, and the next one pays and counts down.
TEST(ManagementFacts, InstalmentPurchasesAreTheFinanceEntries) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    std::memset(sim_instalment_plans(), 0, 40);
    sim_state().own.funds = 100000;
    ASSERT_EQ(sim_instalment_start(90000), 30000);
    ASSERT_EQ(sim_instalment_start(60000), 20000);
    ManagementFigures f = BuildManagementFigures();
    EXPECT_EQ(f.amounts, 50000);
    EXPECT_EQ(f.weighted, 150000);
    sim_state().date.month = 11;
    sim_month_accounts_close();
    f = BuildManagementFigures();
    EXPECT_EQ(f.amounts, 50000);
    EXPECT_EQ(f.weighted, 100000);
    // Read after the first close, so that only the second close is measured. It pays one
    // instalment of each plan, 30000 + 20000.
    const int32_t before = sim_state().own.funds;
    sim_month_accounts_close();
    f = BuildManagementFigures();
    EXPECT_EQ(sim_state().own.funds, before - 50000);
    EXPECT_EQ(f.weighted, 50000);
    sim_month_accounts_close();
    f = BuildManagementFigures();
    EXPECT_EQ(f.weighted, 0);
    EXPECT_EQ(f.amounts, 50000);  // a finished plan keeps its amount with no instalment left
}

}  // namespace
