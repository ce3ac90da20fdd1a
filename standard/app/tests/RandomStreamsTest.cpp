#include <gtest/gtest.h>

#include "standard/app/GameConstants.h"
#include "standard/app/RandomStreams.h"
#include "standard/sim/sim_work.h"

namespace {

TEST(RandomStreams, IndicesOutsideTheSevenDrawFromStreamFive) {
    RandomStreams::Reset();
    RandomStreams::SeedAll();
    for (int i = 0; i < RandomStreams::kStreams; ++i) {
        EXPECT_TRUE(RandomStreams::IsSeeded(i));
    }
    // Stream i is seeded with i: stream 0 re-seeded with 5 repeats stream 5.
    RandomStreams::Seed(0, 5);
    EXPECT_EQ(RandomStreams::Next(0), RandomStreams::Next(5));
    EXPECT_NE(RandomStreams::Next(1), RandomStreams::Next(2));
    RandomStreams::Seed(5, 99);
    RandomStreams::Seed(0, 99);
    EXPECT_EQ(RandomStreams::Next(7), RandomStreams::Next(0));
    EXPECT_EQ(RandomStreams::Next(-1), RandomStreams::Next(0));
    EXPECT_EQ(RandomStreams::Next(5), RandomStreams::Next(0));
}

TEST(RandomStreams, FloatIsLowSixteenBitsOver65535) {
    EXPECT_EQ(RandomStreams::ToFloat(0xffff), 1.0f);
    EXPECT_EQ(RandomStreams::ToFloat(0x12340000), 0.0f);
    EXPECT_FLOAT_EQ(RandomStreams::ToFloat(0xabcd8000), 32768.0f / 65535.0f);
    RandomStreams::Reset();
    RandomStreams::Seed(1, 77);
    RandomStreams::Seed(2, 77);
    for (int k = 0; k < 100; ++k) {
        const float f = RandomStreams::NextFloat(1);
        EXPECT_EQ(f, static_cast<float>(RandomStreams::Next(2) & 0xffff) / 65535.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(RandomStreams, SeedAllKeepsTheIndexSeedAfterAnExplicitSeed) {
    RandomStreams::Reset();
    RandomStreams::Seed(3, 12345);
    RandomStreams::SeedAll();  // stream 3 was never marked seeded: seeded with 3 now
    RandomStreams::Seed(4, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RandomStreams::Next(3), RandomStreams::Next(4));
    }
    // A second SeedAll leaves the streams alone.
    const uint32_t next3 = RandomStreams::Next(3);
    RandomStreams::Seed(4, 3);
    RandomStreams::SeedAll();
    EXPECT_NE(RandomStreams::Next(3), next3);
}

TEST(GameConstants, TablesAndLookups) {
    sim_state_clear();
    EXPECT_EQ(LevelOfValue(20), 0);
    EXPECT_EQ(LevelOfValue(21), 1);
    EXPECT_EQ(LevelOfValue(100), 4);
    EXPECT_EQ(LevelOfValue(101), 5);
    EXPECT_EQ(AttributeRowIndex(24), 24);
    EXPECT_EQ(AttributeRowIndex(25), 25);
    EXPECT_EQ(kAttributeTable[7].flags, 1);
    EXPECT_EQ(kAttributeTable[22].flags, 0);

    const struct {
        int type, column, month;
        int32_t id;
    } cases[] = {{0, 0, 0, 0},    {1, 0, 0, 128},  {2, 2, 0, 117},
                 {9, 0, 3, 114},  {15, 2, 0, 106}, {19, 0, 10, 131},
                 {20, 0, 4, 132}, {41, 0, 0, 115}, {42, 0, 0, 0}};
    for (const auto& c : cases) {
        sim_set_resident_indices(c.column, c.month);
        EXPECT_EQ(ResidentBackgroundId(c.type), c.id) << "type " << c.type;
    }
    EXPECT_EQ(ResidentBackgroundId(6), 109);
    sim_club_list()[4] = {23, 0, {}};
    EXPECT_EQ(ResidentBackgroundId(6), 108);
    sim_club_list()[4].flag = 1;
    EXPECT_EQ(ResidentBackgroundId(6), 109);
    EXPECT_EQ(ResidentKindValueA(2), 118);
    EXPECT_EQ(ResidentKindValueC(1), 1);

    uint8_t record[8] = {0, 3, 2, 0, 4, 4, 0, 0};
    int32_t out[6] = {};
    // Values: 2, 2, 1, 3, 0, 0 -> the smallest is 0 at pairs 4 and 5.
    EXPECT_EQ(PickWeakest(out, record), 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    const uint8_t strong[8] = {0, 2, 2, 0, 2, 2, 0, 0};
    EXPECT_EQ(PickWeakest(out, strong), 0);
}

TEST(GameConstants, TacticGridMarksRangeAndSetting) {
    uint8_t manager[100] = {};
    manager[76] = 2;  // axis 0: preference 2, spread 1 -> columns 1..3 (flag adds 1: 0..4)
    manager[82] = 1;
    manager[77] = 9;  // axis 1: clamped to 5, spread 0 -> low 5, high min(4, 5) = 4
    TacticGrid grid;
    const uint8_t settings[6] = {0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(BuildTacticGrid(&grid, manager, false, settings));
    const int32_t axis0[5] = {4, 2, 2, 2, 1};
    const int32_t axis1[5] = {1, 4, 1, 1, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(grid[0][j], axis0[j]);
        EXPECT_EQ(grid[1][j], axis1[j]);
    }
    ASSERT_TRUE(BuildTacticGridDefault(&grid, manager, true));
    const int32_t axis0Flag[5] = {2, 2, 3, 2, 2};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(grid[0][j], axis0Flag[j]);
    }
    EXPECT_FALSE(BuildTacticGrid(nullptr, manager, false, nullptr));
}

}  // namespace
