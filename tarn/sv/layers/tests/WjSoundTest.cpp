#include "tarn/sv/layers/WjSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqLog.h"

namespace {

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

}  // namespace

namespace {

// The listener singleton over a draw environment whose camera looks down -z from (0, 0, 10).
class WjSoundListenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        YqLogInit();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        env_ = new SvEnv(4);
        camera_ = new SvCamera;
        camera_->SetPosition(0, 0, 10);
        camera_->SetTarget(0, 0, 9);
        env_->camera = camera_;
    }
    void TearDown() override {
        WjSoundListener::Destroy();
        env_->camera = nullptr;
        camera_->Release();
        env_->Release();
        SvObjectManager::Destroy();
    }
    SvEnv* env_ = nullptr;
    SvCamera* camera_ = nullptr;
};

TEST_F(WjSoundListenerTest, WithoutTheSingletonNothingIsKept) {
    EXPECT_EQ(WjSoundListener::GetInstance(), nullptr);
    EXPECT_FLOAT_EQ(WjSoundListener::GetSoundSpeed(), 5.728334f);
    EXPECT_FLOAT_EQ(WjSoundListener::GetReferenceDistance(), 0.0f);
    WjSoundListener::SetSoundSpeed(9.0f);
    EXPECT_FLOAT_EQ(WjSoundListener::GetSoundSpeed(), 5.728334f);
    WjSound cue;
    WjSoundRegister(&cue);
    EXPECT_EQ(WjSoundUnregister(&cue), 0);
    EXPECT_EQ(cue.Update(env_), 0);  // left unchanged
    EXPECT_EQ(cue.updateCount, 0);
    WjSoundUpdateAll();  // nothing to update
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundListener* l = WjSoundListener::GetInstance();
    ASSERT_TRUE(WjSoundListener::Create());
    EXPECT_EQ(WjSoundListener::GetInstance(), l);  // one singleton
    EXPECT_FLOAT_EQ(WjSoundListener::GetReferenceDistance(), 100.0f);
}

TEST_F(WjSoundListenerTest, SoundsAreHeardThroughTheCameraAtTheListener) {
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundListener::SetEnv(env_);
    const struct {
        float x, y, z;
        int32_t azimuth;
        float level;
    } cases[] = {
        {0, 0, 0, 0, 1.0f},          // 10 in front: full volume up to the near distance
        {0, 0, 30, 0x8000, 0.5f},    // 20 behind the camera
        {40, 0, 10, 0x4000, 0.25f},  // 40 to the right
        {-20, 0, 10, -0x4000, 0.5f},
    };
    std::vector<std::unique_ptr<WjSound>> cues;
    for (const auto& c : cases) {
        cues.push_back(std::make_unique<WjSound>());
        cues.back()->position[0] = c.x;
        cues.back()->position[1] = c.y;
        cues.back()->position[2] = c.z;
        WjSoundRegister(cues.back().get());
    }
    WjSound frozen;
    frozen.flags = WjSound::kFrozen;
    WjSoundRegister(&frozen);
    WjSoundUpdateAll();
    SvVector at, v;
    WjSoundListener::GetState(&at, &v);
    EXPECT_FLOAT_EQ(at.z, 10.0f);  // the camera's eye
    EXPECT_FLOAT_EQ(v.z, 0.0f);    // no velocity on the first update
    for (size_t i = 0; i < cues.size(); ++i) {
        EXPECT_NEAR(float(cues[i]->azimuth), float(cases[i].azimuth), 2.0f) << i;
        EXPECT_NEAR(cues[i]->level, cases[i].level, 1e-5f) << i;
    }
    EXPECT_EQ(frozen.updateCount, 0);
    // The camera itself is left where it was.
    SvVector eye;
    camera_->GetPosition(&eye);
    EXPECT_FLOAT_EQ(eye.z, 10.0f);
    // A position the game sets: the camera's orientation seen from there, and its velocity.
    const SvVector there = {0, 0, 30, 1};
    WjSoundListener::SetManualPosition(&there);
    WjSoundUpdateAll();
    WjSoundListener::GetState(&at, &v);
    EXPECT_FLOAT_EQ(at.z, 30.0f);
    EXPECT_FLOAT_EQ(v.z, 20.0f);
    EXPECT_EQ(cues[1]->azimuth, -0x4000);  // at the listener: from x alone, not right of it
    EXPECT_FLOAT_EQ(cues[1]->level, 1.0f);
    EXPECT_NEAR(cues[0]->level, 10.0f / 30.0f, 1e-5f);
    WjSoundListener::ClearManualPosition();
    WjSoundUpdateAll();
    WjSoundListener::GetState(&at, &v);
    EXPECT_FLOAT_EQ(at.z, 10.0f);
    EXPECT_EQ(WjSoundUnregister(cues[0].get()), 1);
    EXPECT_EQ(WjSoundUnregister(cues[0].get()), 0);
}

TEST_F(WjSoundListenerTest, LevelAndRatioByDistance) {
    // The listener at the camera's eye (0, 0, 10), looking down -z.
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundListener::SetEnv(env_);
    WjSoundUpdateAll();
    WjSound cue;
    EXPECT_FLOAT_EQ(cue.curve.nearDistance, 10.0f);
    EXPECT_FLOAT_EQ(cue.curve.farDistance, 100.0f);
    const struct {
        float x, z;
        uint32_t flags;
        float level;
        int32_t direction;  // 1/65536 turns
        float ratio;
    } cases[] = {
        {0, 5, 0, 1.0f, 0, 0.05f},        // inside near, in front
        {20, 10, 0, 0.5f, 0x4000, 0.2f},  // 10 / 20, a quarter turn right
        {0, 210, 0, 0.1f, 0x8000, 1.0f},  // beyond far: the value at far; beyond the reference
        {0, 210, WjSound::kSilentBeyondFar, 0.0f, 0x8000, 1.0f},
    };
    for (const auto& c : cases) {
        cue.position[0] = c.x;
        cue.position[2] = c.z;
        cue.flags = c.flags;
        ASSERT_EQ(cue.Update(env_), 1);
        EXPECT_NEAR(cue.level, c.level, 1e-5f) << c.x << "," << c.z;
        EXPECT_NEAR(float(cue.direction), float(c.direction), 2.0f) << c.x << "," << c.z;
        EXPECT_NEAR(cue.distanceRatio, c.ratio, 1e-6f) << c.x << "," << c.z;
    }
    // A fixed distance stands in for the measured one; the sound's own reference distance for
    // the listener's 100.
    cue.flags = WjSound::kFixedDistance;
    cue.fixedDistance = 40.0f;
    cue.Update(env_);
    EXPECT_NEAR(cue.level, 0.25f, 1e-5f);
    EXPECT_NEAR(cue.distanceRatio, 0.4f, 1e-6f);
    cue.flags |= WjSound::kOwnReference;
    cue.ownReferenceDistance = 80.0f;
    cue.Update(env_);
    EXPECT_NEAR(cue.distanceRatio, 0.5f, 1e-6f);
    // The update of all reaches registered sounds only.
    WjSound other;
    other.position[2] = -10.0f;
    WjSoundUpdateAll();
    EXPECT_EQ(other.updateCount, 0);
    WjSoundRegister(&other);
    WjSoundUpdateAll();
    EXPECT_NEAR(other.level, 0.5f, 1e-5f);
}

TEST_F(WjSoundListenerTest, DirectionInTheCamerasView) {
    // The camera at the origin looks along +x: its right is +z.
    camera_->SetPosition(0, 0, 0);
    camera_->SetTarget(1, 0, 0);
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundListener::SetEnv(env_);
    WjSoundUpdateAll();
    const struct {
        const char* name;
        float x, y, z;
        int32_t azimuth, elevation;
    } cases[] = {
        {"ahead", 10, 0, 0, 0, 0},
        {"behind", -10, 0, 0, 0x8000, 0},
        {"right", 0, 0, 10, 0x4000, 0},
        {"left", 0, 0, -10, -0x4000, 0},
        {"behind, a little left", -10, 0, -0.01f, -0x8000 + 10, 0},
        {"ahead right, up 45 degrees", 10, 14.142136f, 10, 0x2000, 0x2000},
        {"at the listener", 0, 0, 0, -0x4000, 0},
        {"straight above", 0, 5, 0, -0x4000, 0x4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WjSound s;
        s.flags = WjSound::kElevation;
        s.position[0] = c.x, s.position[1] = c.y, s.position[2] = c.z;
        ASSERT_EQ(s.Update(env_), 1);
        EXPECT_NEAR(s.azimuth, c.azimuth, 1);
        EXPECT_NEAR(s.elevation, c.elevation, 1);
        EXPECT_EQ(s.direction, s.azimuth & 0xFFFF);
    }
    WjSound here;
    here.Update(env_);
    EXPECT_EQ(here.distance, 0.0f);
    EXPECT_FLOAT_EQ(here.level, 1.0f);  // the near volume
}

TEST_F(WjSoundListenerTest, DopplerFromTheSoundsAndTheListenersMotion) {
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundListener::SetEnv(env_);
    const SvVector origin = {0, 0, 0, 1};
    WjSoundListener::SetManualPosition(&origin);
    WjSound s;
    s.flags = WjSound::kDoppler;
    s.position[2] = 100.0f;
    WjSoundRegister(&s);
    WjSoundUpdateAll();  // the first update: no motion of either yet
    EXPECT_DOUBLE_EQ(s.dopplerRatio, 1.0);
    // The sound comes 1 unit nearer per update: (c + 1) / c.
    s.position[2] = 99.0f;
    WjSoundUpdateAll();
    const double c = 5.728334;
    EXPECT_NEAR(s.dopplerRatio, (c + 1) / c, 1e-5);
    EXPECT_DOUBLE_EQ(s.previous.dopplerRatio, 1.0);
    // The listener moves away by 1 as well: (c + 1) / (c + 1).
    const SvVector away = {0, 0, -1, 1};
    WjSoundListener::SetManualPosition(&away);
    s.position[2] = 98.0f;
    WjSoundUpdateAll();
    SvVector at, v;
    WjSoundListener::GetState(&at, &v);
    EXPECT_FLOAT_EQ(v.z, -1.0f);
    EXPECT_NEAR(s.dopplerRatio, 1.0, 1e-5);
    // A frozen sound keeps its results.
    s.flags |= WjSound::kFrozen;
    s.position[2] = 10.0f;
    WjSoundUpdateAll();
    EXPECT_NEAR(s.dopplerRatio, 1.0, 1e-5);
    EXPECT_NEAR(s.distance, 99.0f, 1e-4f);
}

TEST_F(WjSoundListenerTest, SoundsOutliveTheListener) {
    ASSERT_TRUE(WjSoundListener::Create());
    WjSound cue;
    WjSoundRegister(&cue);
    WjSoundListener::Destroy();  // its sounds are taken off first
    EXPECT_EQ(WjSoundUnregister(&cue), 0);
    ASSERT_TRUE(WjSoundListener::Create());
    WjSoundUpdateAll();  // the new listener has no sounds
    EXPECT_EQ(cue.updateCount, 0);
}

TEST_F(WjSoundListenerTest, AnEnvironmentWithoutCameraIsLoggedOnce) {
    ASSERT_TRUE(WjSoundListener::Create());
    WjSound cue;
    env_->camera = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cue.Update(env_), 0);
    EXPECT_EQ(cue.Update(nullptr), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(cue.flags & WjSound::kNoListener, 0u);
    size_t n = 0;
    for (size_t at = out.find("WjSound error: UfEnv isnot exist."); at != std::string::npos;
         at = out.find("WjSound error: UfEnv isnot exist.", at + 1))
        ++n;
    EXPECT_EQ(n, 1u);
    env_->camera = camera_;
    EXPECT_EQ(cue.Update(env_), 1);
    EXPECT_EQ(cue.flags & WjSound::kNoListener, 0u);
}

}  // namespace
