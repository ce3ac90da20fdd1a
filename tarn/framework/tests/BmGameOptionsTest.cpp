/*
 * Checks the game options record: its defaults and reset, which words count as a difference, and
 * how the three volume words reach the sink.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/BmGameOptions.h"

namespace {

struct Applied {
    float music, effects, voices;
    uint32_t bits;
};
std::vector<Applied> g_applied;
void sink(float m, float e, float v, uint32_t bits) {
    g_applied.push_back({m, e, v, bits});
}

TEST(BmGameOptionsTest, TheRecordStartsAtTheDefaultsAndResetsToThem) {
    const int32_t defaults[12] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 10, 10, 10};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(BmGameOptionsGetWord(i), defaults[i]) << i;
    BmGameOptionsGet()->words[9] = 3;
    // Word 13 lies past the twelve listed defaults and still has to return to 0.
    BmGameOptionsGet()->words[13] = 5;
    BmGameOptionsReset();
    EXPECT_EQ(BmGameOptionsGetWord(9), 10);
    EXPECT_EQ(BmGameOptionsGetWord(13), 0);
    // Indexes 16 and -1 read as 0.
    EXPECT_EQ(BmGameOptionsGetWord(16), 0);
    EXPECT_EQ(BmGameOptionsGetWord(-1), 0);
}

TEST(BmGameOptionsTest, OnlyTheFirstFortyEightBytesDiffer) {
    BmGameOptions a = BmGameOptionsDefaults(), b = a;
    // Twelve words of four bytes make the 48 compared bytes, so a change in word 12 or 15 does not
    // count while one in word 11 does.
    b.words[12] = 1;
    b.words[15] = 9;
    EXPECT_FALSE(BmGameOptionsDiffer(a, b));
    b.words[11] = 9;
    EXPECT_TRUE(BmGameOptionsDiffer(a, b));
}

TEST(BmGameOptionsTest, VolumesGoToTheSinkAsTenthsWithTheirBits) {
    g_applied.clear();
    BmGameOptions o = BmGameOptionsDefaults();
    BmGameOptionsApplyVolumes(o);  // no sink: nothing
    BmGameOptionsSetVolumeSink(sink);
    o.words[9] = 4;
    o.words[10] = 12;  // beyond the scale: full
    o.words[11] = -2;
    BmGameOptionsApplyVolumes(o, 0x2);
    BmGameOptionsApplyVolumes(o, 0x10);  // no volume bit: nothing
    // Removed before the checks, so a failed ASSERT cannot leave the sink installed.
    BmGameOptionsSetVolumeSink(nullptr);
    // Of the three calls only the one with bit 0x2 gets through, and it carries all three volumes.
    ASSERT_EQ(g_applied.size(), 1u);
    EXPECT_FLOAT_EQ(g_applied[0].music, 0.4f);
    EXPECT_FLOAT_EQ(g_applied[0].effects, 1.0f);
    EXPECT_FLOAT_EQ(g_applied[0].voices, 0.0f);
    EXPECT_EQ(g_applied[0].bits, 0x2u);
}

}  // namespace
