/*
 * Checks the arithmetic behind effect and stream levels: distance curves, handle numbering,
 * channel status words, category ramps, stream categories, angles and the cue parameters built
 * from them. The functions work on plain values and small structs, so nothing has to be started
 * first. The last test joins the pieces: a curve filled by KdSoundApplyAttenuation gives a level
 * through KdSoundCurveLevel, and KdSoundBuildCue turns that level into a cue or refuses to start
 * it.
 */
#include <gtest/gtest.h>

#include "tarn/yq/sound/KdSoundLevels.h"

namespace {

TEST(KdSoundLevelsTest, AttenuationKinds) {
    struct Case {
        int32_t kind;
        float distance;
        float level;
    };
    const Case cases[] = {
        {1, 80.0f, 1.0f},      {1, 400.0f, 0.1703f},  // (80/400)^1.1
        {1, 401.0f, 0.0f},     {1, 5000.0f, 0.0f},
        {0, 100.0f, 1.0f},     {0, 800.0f, 0.1895f},  // (100/800)^0.8
        {0, 5000.0f, 0.1895f}, {7, 5000.0f, 0.1895f},
        {2, 900.0f, 0.4504f},  // 0.3 + 0.7 * (1/9)^0.7
        {-1, 50.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A fresh curve for each row, because applying a kind may leave fields of the previous
        // kind in place, as kind 3 does below.
        KdSoundCurve curve;
        KdSoundApplyAttenuation(curve, c.kind);
        EXPECT_NEAR(KdSoundCurveLevel(curve, c.distance), c.level, 2e-3f)
            << c.kind << " " << c.distance;
    }
    // Kind 3 keeps the distances of the kind before and raises the minimum to 1.
    KdSoundCurve three;
    KdSoundApplyAttenuation(three, 1);
    KdSoundApplyAttenuation(three, 3);
    EXPECT_EQ(three.farDistance, 400.0f);
    EXPECT_FALSE(three.silentBeyondFar);
    EXPECT_EQ(KdSoundCurveLevel(three, 4000.0f), 1.0f);
}

TEST(KdSoundLevelsTest, HandlesWrapPastMinusOneToOne) {
    // Zero is skipped on the way up, so -1 is followed by 1 and no step here yields handle 0.
    int32_t serial = -2;
    EXPECT_EQ(KdSoundNextHandle(serial), -1);
    EXPECT_EQ(KdSoundNextHandle(serial), 1);
    EXPECT_EQ(KdSoundNextHandle(serial), 2);
    // The largest positive value steps to the most negative one, so negative handles are ordinary
    // results and a sign test can't tell a bad handle.
    serial = 0x7FFFFFFF;
    EXPECT_EQ(KdSoundNextHandle(serial), int32_t(0x80000000u));
    serial = 0;
    EXPECT_EQ(KdSoundNextHandle(serial), 1);
}

TEST(KdSoundLevelsTest, ChannelStatusWords) {
    const int32_t expected[] = {0, 1, 1, 2, 2, 0, -1, 0};
    for (int32_t s = 0; s < 8; ++s)
        EXPECT_EQ(KdSoundChannelStatus(s, false), expected[s]) << s;
    // The second argument overrides the state: 0 and 3 give 0 and 2 without it, but both give 1
    // with it.
    EXPECT_EQ(KdSoundChannelStatus(0, true), 1);
    EXPECT_EQ(KdSoundChannelStatus(3, true), 1);
}

TEST(KdSoundLevelsTest, CategoryRampsOverThirtyTicks) {
    KdSoundCategory music;
    EXPECT_FLOAT_EQ(music.Factor(), 1.0f);
    // Set takes an offset from full level, reached over 30 ticks: after 15 ticks the factor is 1 -
    // 0.1 * 15/30 = 0.95. Set by itself leaves the factor unchanged until Advance runs.
    music.Set(-0.1f);
    EXPECT_TRUE(music.Ramping());
    EXPECT_FLOAT_EQ(music.Factor(), 1.0f);
    music.Advance(15.0f);
    EXPECT_NEAR(music.Factor(), 0.95f, 1e-6f);
    music.Advance(15.0f);
    EXPECT_FALSE(music.Ramping());
    EXPECT_NEAR(music.Factor(), 0.9f, 1e-6f);
    // Ticks past the end of the ramp must not carry the factor beyond its target.
    music.Advance(2.0f);
    EXPECT_NEAR(music.Factor(), 0.9f, 1e-6f);
}

TEST(KdSoundLevelsTest, StreamCategories) {
    struct Case {
        int32_t channel, index, file, category;
    };
    const Case cases[] = {
        {0, 20, 5, 0},  {0, 21, 2, 1}, {0, 31, 7, 1},        {0, 3, 0, 0},
        {0, 40, -1, 0}, {1, 3, 0, 2},  {1, 800101010, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KdSoundStreamCategory(c.channel, c.index, c.file), c.category) << c.index;
}

TEST(KdSoundLevelsTest, DirectionInDegrees) {
    EXPECT_NEAR(KdSoundDirectionDegrees(0x4000), 90.0f, 1e-3f);
    // A full turn is 0x10000, and results above 180 fold to negative: 0xC000 is 270 degrees, hence
    // -90. Bits above the low 16 are dropped, so 0x14000 reads as 0x4000.
    EXPECT_NEAR(KdSoundDirectionDegrees(0xC000), -90.0f, 1e-3f);
    EXPECT_NEAR(KdSoundDirectionDegrees(-0x4000), -90.0f, 1e-3f);
    EXPECT_NEAR(KdSoundDirectionDegrees(0x8000), 180.0f, 1e-3f);
    EXPECT_NEAR(KdSoundDirectionDegrees(0x14000), 90.0f, 1e-3f);
}

TEST(KdSoundLevelsTest, CueParametersOfFlatAndPositionedEffects) {
    KdSoundCueStart flat;
    flat.volume = 0.5f;
    flat.master = 0.8f;
    flat.factor = 0.9f;
    flat.pan = -0.25f;
    flat.bankId = 4;
    UxCueParam p;
    ASSERT_TRUE(KdSoundBuildCue(flat, p));
    // The levels multiply: 0.5 * 0.8 * 0.9 = 0.36.
    EXPECT_FLOAT_EQ(p.volume, 0.36f);
    EXPECT_EQ(p.panKind, 1);
    EXPECT_FLOAT_EQ(p.pan, -0.25f);
    EXPECT_EQ(p.bankId, 4);

    // Attenuation kind 1 beyond 400 units: silent, so it starts only when kept.
    KdSoundCurve curve;
    KdSoundApplyAttenuation(curve, 1);
    KdSoundCueStart far;
    far.kind = 2;
    far.level = KdSoundCurveLevel(curve, 450.0f);
    EXPECT_FALSE(KdSoundBuildCue(far, p));
    far.keepWhileSilent = true;
    EXPECT_TRUE(KdSoundBuildCue(far, p));
    EXPECT_EQ(p.volume, 0.0f);

    KdSoundCueStart near;
    near.kind = 2;
    // 50 lies inside the 80-unit full-level range, so the level is 1 and the master of 0.5 alone
    // sets the volume.
    near.level = KdSoundCurveLevel(curve, 50.0f);
    near.master = 0.5f;
    near.direction = 0xC000;
    near.distanceRatio = 0.7f;
    ASSERT_TRUE(KdSoundBuildCue(near, p));
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    EXPECT_EQ(p.panKind, 2);
    EXPECT_NEAR(p.direction, -90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.distanceRatio, 0.7f);

    EXPECT_EQ(KdSoundCueOf(300025), 25);
    EXPECT_EQ(KdSoundCueOf(7), 7);
}

}  // namespace
