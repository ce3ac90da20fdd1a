#include "standard/gmsc/SceneDrawables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "tools/stdfixtures/SceneResourceFixtures.h"

namespace {

TEST(SceneDrawables, ExpressionCodesAndFade) {
    struct Case {
        int32_t code, face, hand;
    };
    for (const Case& c :
         {Case{-1, 0, 0}, Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 2}, Case{4, 3, 3},
          Case{5, 1, 4}, Case{6, 1, 5}, Case{7, 0, 0}}) {
        EXPECT_EQ(SceneExpressionValue(0, c.code), c.face) << c.code;
        EXPECT_EQ(SceneExpressionValue(1, c.code), c.hand) << c.code;
    }
    EXPECT_FLOAT_EQ(SceneFadeAlpha(5.0f), 0.5f);
    EXPECT_FLOAT_EQ(SceneFadeAlpha(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(SceneFadeAlpha(54.0f), 1.0f);
    EXPECT_FLOAT_EQ(SceneFadeAlpha(57.0f), 0.6f);
}

// Fade-in 4 reaches alpha 255 on its fourth step, then the radius shrinks from 600 to 0 over
// the shrink length and the burst is done; unbound it never moves.
TEST(SceneDrawables, BurstFadesInThenShrinks) {
    ScreenBurst idle;
    idle.Start(4, 8);
    idle.Step();
    EXPECT_EQ(idle.Phase(), 1);

    ScreenBurst b;
    const ScreenFanBinding first{7, 3, 0x00336699u};
    b.Bind(&first);
    EXPECT_EQ(b.Colour(15, 2), 0x00336699u);
    EXPECT_EQ(b.CentreX(), 240);
    EXPECT_EQ(b.CentreY(), 136);
    EXPECT_EQ(b.Layer(), 13);
    const ScreenFanBinding second{8, 0, 0};
    b.Bind(&second);  // kept
    EXPECT_EQ(b.TextureWord(), 7u);
    EXPECT_EQ(b.TextureValue(), 3);
    b.Start(4, 8);
    b.Step();
    EXPECT_EQ(b.Phase(), 2);
    EXPECT_EQ(b.Radius(), 600);
    EXPECT_EQ(b.Colour(0, 0) >> 24, 0u);
    const uint32_t alphas[4] = {63, 127, 191, 255};
    for (uint32_t a : alphas) {
        b.Step();
        EXPECT_EQ(b.Colour(3, 1) >> 24, a);
        EXPECT_EQ(b.Colour(3, 1) & 0xFFFFFFu, 0x336699u);
    }
    EXPECT_EQ(b.Phase(), 3);
    EXPECT_TRUE(b.IsShown());
    int32_t last = 600;
    for (int32_t i = 0; i < 8; ++i) {
        b.Step();
        EXPECT_LE(b.Radius(), last);
        last = b.Radius();
    }
    EXPECT_EQ(b.Radius(), 0);
    EXPECT_EQ(b.Phase(), 4);
    EXPECT_FALSE(b.IsShown());
    // Shrink step 2 of 8: e = 0.25, f = 1, g = h = 0, e' = 0, l = 1.
    ScreenBurst c;
    const ScreenFanBinding white{1, 0, 0xFFFFFFu};
    c.Bind(&white);
    c.Start(1, 8);
    c.Step();
    c.Step();
    c.Step();
    c.Step();
    EXPECT_EQ(c.Colour(0, 0) >> 24, 255u);
    EXPECT_EQ(c.Colour(0, 1) >> 24, 0u);
    EXPECT_EQ(c.Colour(1, 0) >> 24, 255u);
    EXPECT_EQ(c.Radius(), 600);
}

// The frame strip of a 256 x 128 texture: three columns of (bottom, top) pairs.
TEST(SceneDrawables, CutInFrameStrip) {
    CutInFrame f;
    f.Bind(1, 0, 128);
    EXPECT_EQ(f.Bound(), 0);
    f.Bind(1, 256, 128);
    ASSERT_EQ(f.Bound(), 1);
    const float xs[6] = {0, 30, 30, 180, 180, 210};
    for (int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(f.Vertex(2 * c).x, xs[c]);
        EXPECT_EQ(f.Vertex(2 * c).y, 128.0f);
        EXPECT_EQ(f.Vertex(2 * c + 1).y, 0.0f);
        EXPECT_FLOAT_EQ(f.Vertex(2 * c).v, 99.0f / 128.0f);
        EXPECT_EQ(f.Vertex(2 * c + 1).v, 0.0f);
        const uint32_t colour = c == 0 || c == 5 ? 0xFFFFFF00u : 0xFFFFFFFFu;
        EXPECT_EQ(f.Vertex(2 * c).colour, colour) << c;
    }
    EXPECT_FLOAT_EQ(f.Vertex(2).u, 209.0f / 256.0f * 30.0f / 210.0f);
    EXPECT_FLOAT_EQ(f.Vertex(11).u, 209.0f / 256.0f);
    f.SetPosition(40.0f, 20.0f);
    EXPECT_EQ(f.Vertex(6).x, 220.0f);
    EXPECT_EQ(f.Vertex(6).y, 120.0f);
    EXPECT_EQ(f.Vertex(11).x, 250.0f);
    EXPECT_EQ(f.Vertex(11).y, 20.0f);
}

// Uniform cubic B-spline weights over the four keys around the segment, held inside the shot
// of the nearest cuts and the list's ends; past the last key u = 1.
TEST(SceneDrawables, MotionCameraBlendWeights) {
    // Roll twice the field of view.
    const std::vector<uint8_t> table = stdfix::cameraKeyTable({{0, 0, 0, 0, 0, 30, 60},
                                                               {10, 0, 60, 0, 0, 30, 60},
                                                               {20, 0, 120, 0, 0, 60, 120},
                                                               {30, 1, 600, 0, 0, 90, 180},
                                                               {40, 0, 660, 0, 0, 90, 180}},
                                                              {{0, 0, 0, 5, 0}});
    MotionCameraBlend m;
    m.Start(table.data(), static_cast<uint32_t>(table.size()));
    EXPECT_EQ(m.EyeKey(0), -1);
    m.SetTime(15.0f);  // segment 1, u = 0.5: keys 0..3, key 3 starts the next shot
    EXPECT_EQ(m.EyeKey(0), 0);
    EXPECT_EQ(m.EyeKey(2), 2);
    EXPECT_EQ(m.EyeKey(3), 2);
    EXPECT_FLOAT_EQ(m.EyeWeight(0), 1.0f / 48.0f);
    EXPECT_FLOAT_EQ(m.EyeWeight(1), 23.0f / 48.0f);
    float eye[3];
    m.Eye(eye);
    // 0 x w0 + 60 x w1 + 120 x (w2 + w3), w = {1/48, 23/48, 23/48, 1/48}.
    EXPECT_NEAR(eye[0], 60.0f * 23.0f / 48.0f + 120.0f * 24.0f / 48.0f, 1e-3);
    EXPECT_NEAR(m.Fov(), 45, 1);   // 30, 30, 60, 60
    EXPECT_NEAR(m.Roll(), 90, 1);  // twice that
    float target[3];
    m.Target(target);
    EXPECT_NEAR(target[1], 5.0f, 1e-5);  // one key takes every weight
    m.SetTime(-5.0f);                    // before it too
    m.Target(target);
    EXPECT_NEAR(target[1], 5.0f, 1e-5);
    m.SetTime(99.0f);  // past the end: u = 1 on the last key, held in the shot of keys 3, 4
    EXPECT_EQ(m.EyeKey(0), 3);
    EXPECT_FLOAT_EQ(m.EyeWeight(0), 0.0f);
    m.Eye(eye);
    EXPECT_NEAR(eye[0], 660.0f, 1e-3);
    // A table whose counts run past its bytes keeps the keys it holds.
    m.Start(table.data(), 4 + 20 * 2);
    m.SetTime(5.0f);
    m.Eye(eye);
    EXPECT_NEAR(eye[0], 30.0f, 1e-3);  // keys 0, 0, 1, 1 at u = 0.5
    m.Target(target);
    EXPECT_EQ(target[1], 0.0f);
    // Before the first key, and with key times out of order, the blend stays within the keys'
    // values: the segment holds its start.
    const std::vector<uint8_t> odd = stdfix::cameraKeyTable({{30000, 0, 10, 0, 0, 20, 40},
                                                             {30001, 0, 50, 0, 0, 30, 60},
                                                             {5, 0, 90, 0, 0, 40, 80},
                                                             {30002, 0, 130, 0, 0, 50, 100}},
                                                            {});
    m.Start(odd.data(), static_cast<uint32_t>(odd.size()));
    for (float t : {-5.0f, 0.0f, 100.0f, 30001.5f}) {
        m.SetTime(t);
        m.Eye(eye);
        EXPECT_GE(eye[0], 10.0f - 1e-3f) << t;
        EXPECT_LE(eye[0], 130.0f + 1e-3f) << t;
        EXPECT_GE(m.Fov(), 20) << t;
        EXPECT_LE(m.Fov(), 50) << t;
    }
}

}  // namespace
