/*
 * Checks how staff candidates are built from the raw tables of a loaded simulation archive. Each
 * test replaces tables in a default world, packs and loads it into the mission slot through the
 * fixture, then calls Build, which fills offers and their table rows side by side. The role and
 * the flag together pick the table.
 */
#include "standard/menu/system/StartStaffCandidates.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/sim/sim_master.h"
#include "tools/simtables/SimTables.h"

namespace {

// Packs the words as 32-bit little-endian values. The cast to unsigned comes before the shift so
// that -1 gives four 0xFF bytes.
std::vector<uint8_t> Row(const std::vector<int32_t>& words) {
    std::vector<uint8_t> b;
    for (int32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
        }
    }
    return b;
}

class StartStaff : public ::testing::Test {
  protected:
    void Load(const simtables::World& world) {
        const std::vector<uint8_t> gz = simtables::buildArchive(world);
        block_.assign(kSimArchiveCapacity, 0);
        ASSERT_EQ(sim_archive_load(kSimMissionSlot, block_.data(), kSimArchiveCapacity, gz.data(),
                                   static_cast<uint32_t>(gz.size())),
                  kSimArchiveOk)
            << sim_archive_last_error();
    }
    void TearDown() override { sim_archive_release(kSimMissionSlot); }
    // Kept as a member so that the memory handed to the loader outlives the release in TearDown.
    std::vector<uint8_t> block_;
};

// Rows with an id out of range are not listed, and each candidate keeps its own table row, so
// a choice after a skipped row still names the row of the person shown.
TEST_F(StartStaff, InvalidRowsAreSkippedAndEachCandidateKeepsItsRow) {
    simtables::World w = simtables::defaultWorld();
    // The second word is the id here: 0 and 679 are skipped, 678 is the last one listed.
    w.raw[15] = {16,
                 {Row({9, 3, 2, 400}), Row({9, 0, 1, 100}), Row({9, 5, 3, 250}),
                  Row({9, 679, 1, 100}), Row({9, 678, 1, 7})}};
    // The id comes first in these shorter rows, and 307 is the last one listed.
    w.raw[19] = {12, {Row({308, 1, 50}), Row({2, 4, 60}), Row({-1, 1, 1}), Row({307, 0, 90})}};
    Load(w);
    StaffOffer c[StartStaffCandidates::kMax];
    int32_t rows[StartStaffCandidates::kMax];

    const int32_t managers =
        StartStaffCandidates::Build(StartStaffCandidates::kManager, false, c, rows);
    ASSERT_EQ(managers, 3);
    const struct {
        int32_t row, years, salary, cost;
    } expect[] = {{0, 2, 400, 800}, {2, 3, 250, 750}, {4, 1, 7, 7}};
    for (int32_t i = 0; i < managers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], expect[i].row);
        EXPECT_EQ(c[i].kind, 0);
        EXPECT_EQ(c[i].staff.contract_years, expect[i].years);
        EXPECT_EQ(c[i].staff.salary, expect[i].salary);
        // The cost is years times salary, as 3 * 250 = 750 for row 2.
        EXPECT_EQ(c[i].cost, expect[i].cost);
    }

    const int32_t scouts = StartStaffCandidates::Build(StartStaffCandidates::kScout, true, c, rows);
    ASSERT_EQ(scouts, 2);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 3);
    EXPECT_EQ(c[0].kind, 1);
    EXPECT_EQ(c[0].cost, 240);
    // A contract of 0 years does not drop the row; it just costs 0 * 90 = 0.
    EXPECT_EQ(c[1].cost, 0);
}

TEST_F(StartStaff, AtMostFiftyCandidates) {
    simtables::World w = simtables::defaultWorld();
    std::vector<std::vector<uint8_t>> many;
    // The ids 1 to 60 are all valid, so only the limit can shorten the list.
    for (int32_t i = 0; i < 60; ++i) {
        many.push_back(Row({1 + i, 1, 10}));
    }
    w.raw[18] = {12, many};
    Load(w);
    StaffOffer c[StartStaffCandidates::kMax];
    int32_t rows[StartStaffCandidates::kMax];
    EXPECT_EQ(StartStaffCandidates::Build(StartStaffCandidates::kManager, true, c, rows), 50);
    EXPECT_EQ(rows[49], 49);
    EXPECT_EQ(StartStaffCandidates::TableOf(StartStaffCandidates::kScout, false), 16);
}

}  // namespace
