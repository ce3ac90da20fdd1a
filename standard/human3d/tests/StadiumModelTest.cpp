/*
 * Checks what the stadium model derives from a stadium record alone, with no archive loaded: the
 * layout row and its indices, crowd levels, advertising boards, the pitch member and the draw
 * description. Each case fills the fixture's record, passes it to a new model through Setup and
 * reads the results from the getters. The last test also hands the model made-up part and motion
 * addresses, so that each description word can be traced to the entry it came from.
 */
#include "standard/human3d/StadiumModel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/sim/sim_work.h"

namespace {

constexpr uint32_t kFakes = guest::kUserBase + 0x100000;

class StadiumModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        // The versus flag is global and overrides the supporter counts, so it is cleared on both
        // sides of each test to keep one test's setting out of the next.
        sim_archive_versus_active() = 0;
        std::memset(&record_, 0, sizeof record_);
    }
    void TearDown() override { sim_archive_versus_active() = 0; }
    void Make(StadiumModel& m) {
        StadiumDescription d;
        d.record = &record_;
        m.Setup(&d);
    }
    StadiumRecord record_;
};

// The rows follow 3 x facility + roof kind, where the roof kind is 2 with roof2 set, 1 with only
// roof1 set and 0 with neither. Facility 7 with roof2 gives 3 x 7 + 2 = 23, and facility 9 with
// roof1 gives 28. Results outside the table are held to rows 0 to 32, so facility -5 reads row 0.
TEST_F(StadiumModelTest, TheRoofAndFacilityPickTheLayoutRow) {
    struct Case {
        int32_t kind, roof1, roof2, facility;
        int32_t row, t0, t4, entry, kindValue;
    };
    // The kind value is the roof kind plus 2. In the cases of kind 0, T4 is one less than T0; the
    // second and third cases differ only in kind, which moves T4 from 50 to 49.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 55, 54, 0, 2},   {0, 1, 0, 1, 4, 51, 50, 1, 3},
        {1, 1, 0, 1, 4, 51, 49, 1, 3},                                      // kinds 1 and 2 keep T4
        {0, 0, 1, 7, 23, 37, 36, 20, 4}, {0, 0, 1, 12, 32, 40, 39, 23, 4},  // 38 reads as 32
        {0, 2, 0, 9, 28, 36, 35, 19, 3}, {0, 0, 0, -5, 0, 55, 54, 0, 2},
    };
    for (const Case& k : cases) {
        record_.kind = k.kind;
        record_.roof1 = k.roof1;
        record_.roof2 = k.roof2;
        record_.facility = k.facility;
        StadiumModel m;
        Make(m);
        EXPECT_EQ(m.Row(), k.row) << k.facility;
        EXPECT_EQ(m.TextureIndex(0), k.t0) << k.facility;
        EXPECT_EQ(m.TextureIndex(4), k.t4) << k.facility;
        EXPECT_EQ(m.StadiumDataEntry(), k.entry) << k.facility;
        EXPECT_EQ(m.KindValue(), k.kindValue) << k.facility;
        // The part and motion maps do not depend on the record, so the same values are expected in
        // every case.
        EXPECT_EQ(m.PartIndex(0), 1);
        EXPECT_EQ(m.PartIndex(30), 0);
        EXPECT_EQ(m.MotionIndex(0), 4);
        EXPECT_EQ(m.MotionIndex(5), 1);
    }
    // Before Setup there is no layout, and index lookups answer -1.
    StadiumModel unset;
    EXPECT_EQ(unset.PartIndex(3), -1);
    EXPECT_EQ(unset.TextureIndex(3), -1);
}

// Up to 400 supporters give level 18, 401 to 1000 give 19 and more give 20; the crowd value is the
// level less 7. A big crowd starts above 500, a limit of its own: 500 and 501 share level 19, but
// only 501 is big.
TEST_F(StadiumModelTest, CrowdLevelsValuesAndBigCrowds) {
    struct Case {
        int32_t home, away;
        int32_t homeLevel, homeValue, awayLevel, awayValue, homeBig, awayBig;
    };
    for (const Case& k :
         {Case{1001, 400, 20, 13, 18, 11, 1, 0}, Case{401, 1000, 19, 12, 19, 12, 0, 1},
          Case{500, 501, 19, 12, 19, 12, 0, 1}, Case{0, 5000, 18, 11, 20, 13, 0, 1}}) {
        record_.homeSupporters = k.home;
        record_.awaySupporters = k.away;
        StadiumModel m;
        Make(m);
        EXPECT_EQ(m.CrowdLevel(0), k.homeLevel) << k.home;
        EXPECT_EQ(m.CrowdValue(0), k.homeValue) << k.home;
        EXPECT_EQ(m.CrowdLevel(1), k.awayLevel) << k.away;
        EXPECT_EQ(m.CrowdValue(1), k.awayValue) << k.away;
        EXPECT_EQ(m.BigCrowd(0), k.homeBig) << k.home;
        EXPECT_EQ(m.BigCrowd(1), k.awayBig) << k.away;
    }
    // A versus match: 19 and 12 for both, whatever the supporters.
    sim_archive_versus_active() = 1;
    record_.homeSupporters = 5000;
    record_.awaySupporters = 0;
    StadiumModel v;
    Make(v);
    EXPECT_EQ(v.CrowdLevel(0), 19);
    EXPECT_EQ(v.CrowdValue(0), 12);
    EXPECT_EQ(v.CrowdLevel(1), 19);
    EXPECT_EQ(v.CrowdValue(1), 12);
    // No facility record: no capacity, the emptiest fill.
    EXPECT_EQ(v.Capacity(), 0);
    EXPECT_EQ(v.FillIndex(), 15);
}

TEST_F(StadiumModelTest, BoardsAreTheFixedSetOrTheRecordsSponsors) {
    int32_t boards[4];
    // Starts as true so that the false expected below must have been written by BoardEntries.
    bool sponsors = true;
    {
        StadiumModel b;
        Make(b);
        b.BoardEntries(boards, &sponsors);
    }
    EXPECT_FALSE(sponsors);
    EXPECT_EQ(boards[0], 0);
    EXPECT_EQ(boards[3], 3);
    record_.advertising = 1;
    record_.sponsor = 5;
    // Zeros mean no sponsor and are skipped, wherever they stand in the list.
    const int32_t ids[6] = {0, 7, 0, 0, 300, 0};
    std::memcpy(record_.sponsors, ids, sizeof ids);
    {
        StadiumModel b;
        Make(b);
        b.BoardEntries(boards, &sponsors);
    }
    EXPECT_TRUE(sponsors);
    // 5, 7, 300 (clamped to 291), then the second round starts with 5 again.
    EXPECT_EQ(boards[0], 5);
    EXPECT_EQ(boards[1], 7);
    EXPECT_EQ(boards[2], 291);
    EXPECT_EQ(boards[3], 5);
    // Only zeros: four rounds and no id.
    record_.sponsor = 0;
    std::memset(record_.sponsors, 0, sizeof record_.sponsors);
    {
        StadiumModel b;
        Make(b);
        b.BoardEntries(boards, &sponsors);
    }
    // With no id to find, the search has to end by itself and leave the boards at 0.
    EXPECT_EQ(boards[0] + boards[1] + boards[2] + boards[3], 0);
    record_.roof2 = 1;
    StadiumModel roofed;
    Make(roofed);
    EXPECT_EQ(roofed.PitchMember(), 11);  // 5 x roof kind 2 + pattern 1
}

TEST_F(StadiumModelTest, TheDrawDescriptionTakesThePartsByTheMap) {
    record_.facility = 3;
    record_.roof1 = 0;
    record_.homeSupporters = 600;  // level 19, value 12, big crowd
    StadiumModel m;
    Make(m);
    StadiumModel::Sets sets;
    // The addresses lie 64 bytes apart, with objects, tables and motions in separate ranges, so a
    // wrong index or a mixed-up kind shows as a different word.
    auto fake = [](uint32_t n) { return guest::toHost<const WqObject>(kFakes + 64 * n); };
    for (uint32_t p = 0; p < 31; ++p) {
        sets.parts[p].object = fake(p);
        sets.parts[p].table = guest::toHost<const TextureTable>(kFakes + 0x10000 + 64 * p);
    }
    for (uint32_t i = 0; i < 6; ++i) {
        sets.motions[i] = guest::toHost<const WqMotion>(kFakes + 0x20000 + 64 * i);
    }
    m.SetSets(sets);
    StadiumDrawDescription d;
    // Filled with a non-zero pattern so that the words expected to be 0 prove they were written.
    std::memset(d.word, 0xAB, sizeof d.word);
    m.FillDrawDescription(&d);
    auto part = [](uint32_t p) { return kFakes + 64 * p; };
    EXPECT_EQ(d.word[0], 3u);
    EXPECT_EQ(d.word[3], part(8));  // stadium part 7 is model-set part 8
    EXPECT_EQ(d.word[4], kFakes + 0x10000 + 64 * 8);
    EXPECT_EQ(d.word[9], part(5));    // kind value 2: stadium part 2
    EXPECT_EQ(d.word[10], part(24));  // home level 19
    // Crowd words pass through two steps: 600 supporters give level 19, and the part map turns
    // stadium part 19 into model-set part 24. The away side has 0 supporters, hence level 18 and
    // part 23.
    EXPECT_EQ(d.word[12], part(23));  // away level 18
    EXPECT_EQ(d.word[35], part(21));  // home value 12: stadium part 12
    EXPECT_EQ(d.word[36], part(20));  // away value 11: stadium part 11
    EXPECT_EQ(d.word[37], 1u);
    EXPECT_EQ(d.word[38], 2u);
    EXPECT_EQ(d.word[31], kFakes + 0x20000 + 64 * 2);  // M2 is motion 2
    EXPECT_EQ(d.word[53], kFakes + 0x20000 + 64 * 4);  // M0 is motion 4
    EXPECT_EQ(d.word[55], part(17));                   // stadium part 22
    EXPECT_EQ(d.word[66], part(27));                   // fill 15
    // The big crowd flags, home then away: 600 is above 500 and 0 is not.
    EXPECT_EQ(d.word[71], 1u);
    EXPECT_EQ(d.word[72], 0u);
    EXPECT_EQ(d.word[73], part(0));
    EXPECT_EQ(d.word[5], 0u);  // no pitch set yet
    EXPECT_EQ(d.word[75], 0u);
}

}  // namespace
