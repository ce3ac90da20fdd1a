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
    EXPECT_FLOAT_EQ(cue.distanceRatio, 1.0f);  // beyond the reference distance 100
    // A fixed distance stands in for the measured one.
    cue.flags = WjSound::kFixedDistance;
    cue.fixedDistance = 40.0f;
    cue.Compute(&listener);
    EXPECT_NEAR(cue.level, 0.25f, 1e-5f);
    EXPECT_NEAR(cue.distanceRatio, 0.4f, 1e-6f);
    cue.flags |= WjSound::kOwnReference;
    cue.ownReferenceDistance = 80.0f;
    cue.Compute(&listener);
    EXPECT_NEAR(cue.distanceRatio, 0.5f, 1e-6f);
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

TEST(WjSoundTest, DirectionInTheListenersView) {
    // The listener at the origin faces +x: view x (right) is world -z, in front is world +x.
    WjSoundListener listener;
    const float at[3] = {0, 0, 0}, facing[3] = {1, 0, 0};
    listener.Place(at, facing);
    struct Case {
        const char* name;
        float x, y, z;
        int32_t azimuth, elevation;
    } cases[] = {
        {"ahead", 10, 0, 0, 0, 0},
        {"behind", -10, 0, 0, 0x8000, 0},
        {"right", 0, 0, -10, 0x4000, 0},
        {"left", 0, 0, 10, -0x4000, 0},
        {"behind, a little left", -10, 0, 0.01f, -0x8000 + 10, 0},
        {"ahead right, up 45 degrees", 10, 14.142136f, -10, 0x2000, 0x2000},
        {"at the listener", 0, 0, 0, -0x4000, 0},
        {"straight above", 0, 5, 0, -0x4000, 0x4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WjSound s;
        s.flags = WjSound::kElevation;
        s.position[0] = c.x, s.position[1] = c.y, s.position[2] = c.z;
        ASSERT_EQ(s.Compute(&listener), 1);
        EXPECT_NEAR(s.azimuth, c.azimuth, 1);
        EXPECT_NEAR(s.elevation, c.elevation, 1);
        EXPECT_EQ(s.direction, s.azimuth & 0xFFFF);
    }
    WjSound here;
    here.Compute(&listener);
    EXPECT_EQ(here.distance, 0.0f);
    EXPECT_FLOAT_EQ(here.level, 1.0f);  // the near volume
}

TEST(WjSoundTest, AzimuthMapsToTheFieldOfView) {
    // At the default field of view (60 degrees) the mapping keeps the angle to about a degree
    // (it is floored to whole degrees).
    for (int32_t a = -0x8000; a <= 0x8000; a += 0x400)
        EXPECT_NEAR(WjSoundMapAzimuth(a, 10922), a, 185) << a;
    // At 90 degrees, the edge (45) maps to 30 degrees; ahead and behind stay (behind within the
    // flooring to whole degrees).
    EXPECT_NEAR(WjSoundMapAzimuth(0x2000, 0x4000), 5461, 1);
    EXPECT_NEAR(WjSoundMapAzimuth(-0x2000, 0x4000), -5461, 183);
    EXPECT_EQ(WjSoundMapAzimuth(0, 0x4000), 0);
    EXPECT_NEAR(WjSoundMapAzimuth(0x8000, 0x4000), 0x8000, 183);
    // Without a field of view (orthographic) the azimuth stands.
    EXPECT_EQ(WjSoundMapAzimuth(0x1234, 0), 0x1234);
    // Side factor: beyond 30 degrees the side; inside, sin(3a).
    struct Side {
        int32_t mapped;
        float factor;
    } sides[] = {{0, 0.0f}, {1820, 0.5f}, {-1820, -0.5f}, {0x2000, 1.0f}, {-0x4000, -1.0f}};
    for (const Side& c : sides)
        EXPECT_NEAR(WjSoundSideFactor(c.mapped), c.factor, 2e-3f) << c.mapped;
}

TEST(WjSoundTest, DopplerFromTheSoundsAndTheListenersMotion) {
    WjSoundListener listener;
    const float at[3] = {0, 0, 0}, facing[3] = {0, 0, 1};
    listener.Place(at, facing);
    WjSound s;
    s.flags = WjSound::kDoppler;
    s.position[2] = 100.0f;
    s.Register(&listener);
    listener.Update();  // the first update: no motion of either yet
    EXPECT_DOUBLE_EQ(s.dopplerRatio, 1.0);
    EXPECT_EQ(listener.velocity[2], 0.0f);
    // The sound comes 1 unit nearer per update: (c + 1) / c.
    s.position[2] = 99.0f;
    listener.Update();
    const double c = 5.728334;
    EXPECT_NEAR(s.dopplerRatio, (c + 1) / c, 1e-5);
    EXPECT_DOUBLE_EQ(s.previous.dopplerRatio, 1.0);
    // The listener moves away by 1 as well: (c + 1) / (c + 1).
    const float away[3] = {0, 0, -1};
    listener.Place(away, facing);
    s.position[2] = 98.0f;
    listener.Update();
    EXPECT_FLOAT_EQ(listener.velocity[2], -1.0f);
    EXPECT_NEAR(s.dopplerRatio, 1.0, 1e-5);
    // A frozen sound keeps its results.
    s.flags |= WjSound::kFrozen;
    s.position[2] = 10.0f;
    listener.Update();
    EXPECT_NEAR(s.dopplerRatio, 1.0, 1e-5);
    EXPECT_NEAR(s.distance, 99.0f, 1e-4f);
    s.Unregister();
}

}  // namespace
