#include "tarn/sv/layers/WjSound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tarn/yq/YqLog.h"

namespace {

TEST(WjSoundTest, LevelDirectionAndRatioAgainstTheListener) {
    WjSoundListener listener;
    WjSound cue;
    EXPECT_FLOAT_EQ(cue.curve.nearDistance, 10.0f);
    EXPECT_FLOAT_EQ(cue.curve.farDistance, 100.0f);
    struct Case {
        float x, z;
        uint32_t flags;
        float level;
        int32_t direction;  // 1/65536 turns
    };
    const Case cases[] = {
        {0, 5, 0, 1.0f, 0},         // inside near
        {20, 0, 0, 0.5f, 16384},    // 10 / 20, a quarter turn right
        {0, -200, 0, 0.1f, 32768},  // beyond far: the value at far
        {0, -200, WjSound::kSilentBeyondFar, 0.0f, 32768},
    };
    for (const Case& c : cases) {
        cue.position[0] = c.x;
        cue.position[2] = c.z;
        cue.flags = c.flags;
        ASSERT_EQ(cue.Compute(&listener), 1);
        EXPECT_NEAR(cue.level, c.level, 1e-5f) << c.x << "," << c.z;
        EXPECT_NEAR(float(cue.direction), float(c.direction), 2.0f) << c.x << "," << c.z;
    }
    EXPECT_NEAR(cue.distanceRatio, 2.0f, 1e-5f);
    // A fixed distance stands in for the measured one.
    cue.flags = WjSound::kFixedDistance;
    cue.fixedDistance = 40.0f;
    cue.Compute(&listener);
    EXPECT_NEAR(cue.level, 0.25f, 1e-5f);
    // The listener's update recomputes its registered cues only.
    WjSound other;
    other.position[2] = 20.0f;
    other.Register(&listener);
    listener.Update();
    EXPECT_NEAR(other.level, 0.5f, 1e-5f);
    other.Unregister();
    EXPECT_EQ(listener.cues, nullptr);
}

TEST(WjSoundTest, WithoutAListenerTheCueIsMarkedAndLoggedOnce) {
    YqLogInit();
    WjSound cue;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cue.Compute(nullptr), 0);
    EXPECT_EQ(cue.Compute(nullptr), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("WjSound error: UfEnv isnot exist."), out.rfind("WjSound error"));
    EXPECT_NE(out.find("WjSound error: UfEnv isnot exist."), std::string::npos) << out;
    EXPECT_TRUE(cue.flags & WjSound::kNoListener);
}

}  // namespace
