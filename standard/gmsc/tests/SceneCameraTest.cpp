/*
 * Checks a scene camera by calling its functions and reading its fields directly. Each test gets a
 * new camera on freshly reset memory. A setter (mode, target or weight) only records a request; an
 * update call then works out aim, distance or eye, so the tests set first, update next and compare
 * last. Values that trail need several updates or a reset before they show, while an accepted mode
 * request is reached in one.
 */
#include "standard/gmsc/lib_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"

namespace {

class SceneCamera : public ::testing::Test {
  protected:
    // The instance heap has to be current before the camera is made; TearDown undoes these steps
    // in reverse order.
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
        c_ = gmsc_camera_create();
        ASSERT_NE(c_, nullptr);
    }
    void TearDown() override {
        gmsc_camera_destroy(c_);
        MemPopHeap();
        GetMemoryManager().Term();
    }
    GmscCamera* c_ = nullptr;
};

TEST_F(SceneCamera, CreatedWithTheDefaultPreset) {
    EXPECT_EQ(c_->active, 0);
    EXPECT_EQ(c_->enabled, 1);
    EXPECT_EQ(c_->mode, 0);
    EXPECT_EQ(c_->modeParam, -1);
    EXPECT_FLOAT_EQ(c_->eye[2], 100.0f);
    EXPECT_FLOAT_EQ(c_->target[1], 10.0f);
    // The factor is 65536 / 2π, which turns radians into 16-bit angle units. 3345 units are about
    // 0.32 radians or 18.4 degrees; the cast drops the fraction before comparing.
    EXPECT_EQ(static_cast<int32_t>(c_->fov * 10430.378f), 3345);
    EXPECT_FLOAT_EQ(c_->farClip, 6000.0f);
    EXPECT_FLOAT_EQ(c_->rates[0], 0.95f);
    EXPECT_FLOAT_EQ(c_->rates[6], 0.5f);
    EXPECT_STREQ(c_->modeNames[8], "KICKOFF2");
    EXPECT_STREQ(c_->modeNames[15], "USER6");
    EXPECT_EQ(c_->modeHandlers[9], nullptr);
    // Registration fills user slots 9..15 only.
    gmsc_camera_register_mode(
        c_, 3, [](GmscCamera*) {}, "GMSC:CHASEGAZE");
    // Index 3 lands in slot 9 + 3 = 12, checked below; index 7 would be slot 16, one past the
    // last.
    gmsc_camera_register_mode(
        c_, 7, [](GmscCamera*) {}, "nowhere");
    EXPECT_STREQ(c_->modeNames[12], "GMSC:CHASEGAZE");
    EXPECT_NE(c_->modeHandlers[12], nullptr);
    // Modes run from 0 to 15, so 16 is refused with 0, as is a null camera.
    EXPECT_EQ(gmsc_camera_set_script_mode(c_, 16), 0);
    EXPECT_EQ(gmsc_camera_set_script_mode(nullptr, 1), 0);
}

// Without a slot point the aim is the origin one update later, at the preset's default
// distance; NEAR frames weighted targets within 28..100.
TEST_F(SceneCamera, AimAndFramingDistance) {
    gmsc_camera_update_aim(c_);
    EXPECT_EQ(c_->aimPoint[0], 0.0f);
    EXPECT_EQ(c_->aimPoint[2], 0.0f);
    EXPECT_FLOAT_EQ(c_->aimDistance, 120.0f);
    c_->distancePreset = GMSC_CAMERA_NEAR;
    // The distance trails by four updates, so the reset is what lets one update show the new
    // preset's 60 instead of the old 120.
    gmsc_camera_reset_targets(c_, 1, 1);
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimDistance, 60.0f);

    float a[3] = {-300.0f, 0.0f, 0.0f};
    float b[3] = {300.0f, 40.0f, 0.0f};
    gmsc_camera_reset_targets(c_, 1, 1);
    gmsc_camera_set_target(c_, 0, 3, a);
    gmsc_camera_set_target(c_, 1, -1, b);
    // Equal horizontal weights put the centre at (-300 + 300) / 2 = 0; the vertical weights are
    // separate.
    gmsc_camera_set_weight_h(c_, 0, 1.0f);
    gmsc_camera_set_weight_h(c_, 1, 1.0f);
    gmsc_camera_set_weight_v(c_, 1, 1.0f);
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimDistance, 100.0f);  // far apart: the maximum
    EXPECT_FLOAT_EQ(c_->aimPoint[0], 0.0f);
    EXPECT_FLOAT_EQ(c_->aimPoint[1], 40.0f);  // only b weighs vertically
    int32_t ids[4];
    // Two points are set, but b carries the id -1, so the count is 1 and the entry after id 3
    // reads -1.
    EXPECT_EQ(gmsc_camera_list_targets(c_, ids), 1);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], -1);
    a[0] = -1.0f;
    b[0] = 1.0f;
    b[1] = 0.0f;
    // Reset again so that the minimum shows after one update; the rings would otherwise still give
    // 100.
    gmsc_camera_reset_targets(c_, 1, 1);
    gmsc_camera_set_target(c_, 0, 3, a);
    gmsc_camera_set_target(c_, 1, 4, b);
    gmsc_camera_set_weight_h(c_, 0, 1.0f);
    gmsc_camera_set_weight_h(c_, 1, 1.0f);
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimDistance, 28.0f);  // close: the minimum
    EXPECT_EQ(gmsc_camera_set_target(c_, 4, 0, a), 0);
}

// The aim point trails the newest centre by one update, the distance by four.
TEST_F(SceneCamera, AimTrailsThroughItsRings) {
    float p[3] = {10.0f, 0.0f, 0.0f};
    gmsc_camera_set_target(c_, 0, 1, p);
    gmsc_camera_set_weight_h(c_, 0, 1.0f);
    gmsc_camera_update_aim(c_);  // fills both rings
    EXPECT_FLOAT_EQ(c_->aimPoint[0], 10.0f);
    const float first = c_->aimDistance;
    float q[3] = {-200.0f, 0.0f, 0.0f};
    // With equal weights the new centre is (10 - 200) / 2 = -95.
    gmsc_camera_set_target(c_, 1, 2, q);
    gmsc_camera_set_weight_h(c_, 1, 1.0f);
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimPoint[0], 10.0f);  // one update behind
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimPoint[0], -95.0f);
    // The wider distance is first worked out in the second update, so the fifth still reads the
    // old one and the sixth shows it.
    gmsc_camera_update_aim(c_);
    gmsc_camera_update_aim(c_);
    EXPECT_FLOAT_EQ(c_->aimDistance, first);
    gmsc_camera_update_aim(c_);
    EXPECT_GT(c_->aimDistance, first);
}

TEST_F(SceneCamera, LockedRefusesSituationModes) {
    gmsc_camera_set_locked(c_, 1);
    EXPECT_EQ(gmsc_camera_set_mode(c_, GMSC_CAMERA_FREE, 2, nullptr, 1), 0);
    EXPECT_EQ(c_->active, 0);
    // The lock stops gmsc_camera_set_mode only; a script mode still gets through.
    EXPECT_EQ(gmsc_camera_set_script_mode(c_, 10), 1);
    EXPECT_EQ(c_->mode, 10);
    gmsc_camera_set_locked(c_, 0);
    GmscCameraArg args[7] = {};
    args[2].f = 5.0f;
    EXPECT_EQ(gmsc_camera_set_mode(c_, GMSC_CAMERA_FIXED, 4, args, 1), 1);
    EXPECT_EQ(c_->lastRequest.mode, GMSC_CAMERA_FIXED);
    EXPECT_EQ(c_->lastRequest.param, 4);
    EXPECT_EQ(c_->lastRequest.args[2].f, 5.0f);
    // An accepted request raises snap, which lets the next update go straight to its goal.
    EXPECT_EQ(c_->snap, 1);
}

// KICKOFF2 places eye, target and field of view outright, whatever the snap.
TEST_F(SceneCamera, Kickoff2PlacesOutright) {
    GmscCameraArg args[7];
    // In order: eye x, y, z, target x, y, z, then the field of view.
    const float v[7] = {1.0f, 50.0f, 200.0f, 4.0f, 5.0f, 6.0f, 0.5f};
    for (int32_t i = 0; i < 7; ++i) {
        args[i].f = v[i];
    }
    ASSERT_EQ(gmsc_camera_set_mode(c_, GMSC_CAMERA_KICKOFF2, -1, args, 0), 1);
    // Cleared by hand, so the values below cannot come from snapping.
    c_->snap = 0;
    gmsc_camera_update(c_, 0);
    EXPECT_EQ(c_->eye[1], 50.0f);
    EXPECT_EQ(c_->eye[2], 200.0f);
    EXPECT_EQ(c_->target[0], 4.0f);
    EXPECT_EQ(c_->fov, 0.5f);
}

// A CHASE yaw word past 32767 reads as a negative angle.
TEST_F(SceneCamera, ChaseYawWraps) {
    const float t[3] = {0.0f, 0.0f, 0.0f};
    const float d = 100.0f;
    GmscCameraArg args[7] = {};
    // Target and distance are passed by address, so t and d have to outlive the updates. The third
    // argument packs yaw in its low 16 bits and pitch in its high 16.
    args[0].point = t;
    args[1].point = &d;
    args[2].i = 40000;  // yaw 40000 = -25536, pitch 0
    ASSERT_EQ(gmsc_camera_set_mode(c_, GMSC_CAMERA_CHASE, -1, args, 0), 1);
    gmsc_camera_update(c_, 0);  // snapped: straight to the goal
    EXPECT_NEAR(c_->yaw, -25536, 2);
    EXPECT_NEAR(c_->distance, 100.0f, 1e-3);
    // The second factor is 2π / 65536, giving about -2.448 radians. With the target at the origin
    // the eye's x is about -63.9.
    EXPECT_NEAR(c_->eye[0], 100.0f * std::sin(-25536 * 9.58738e-5f), 1e-2);
}

// A SWING camera keeps the eye's bearing from a moving target, its distance and pitch.
TEST_F(SceneCamera, SwingKeepsItsBearing) {
    float t[3] = {0.0f, 0.0f, 0.0f};
    const float d = 80.0f;
    GmscCameraArg args[7] = {};
    args[0].point = t;
    args[1].point = &d;
    // Shifting as unsigned keeps the packing well defined for a pitch that would reach the sign
    // bit.
    args[2].i = static_cast<int32_t>(static_cast<uint32_t>(2000) << 16);  // yaw 0, pitch 2000
    ASSERT_EQ(gmsc_camera_set_mode(c_, GMSC_CAMERA_SWING, -1, args, 0), 1);
    gmsc_camera_update(c_, 0);
    const float bearing = std::atan2(c_->eye[0] - t[0], c_->eye[2] - t[2]);
    for (int32_t i = 0; i < 60; ++i) {
        // Moving t is enough to move the target; no new request is made.
        t[2] += 1.0f;
        gmsc_camera_update(c_, 0);
    }
    // Measured from the camera's own target, not from t, so the check holds even if the target
    // lags behind the moving point.
    EXPECT_NEAR(std::atan2(c_->eye[0] - c_->target[0], c_->eye[2] - c_->target[2]), bearing, 0.01);
    EXPECT_NEAR(c_->distance, 80.0f, 0.1f);
    EXPECT_NEAR(c_->pitch, 2000, 2);
}

// The orbit turns the short way through the wrap of the 16-bit angle.
TEST_F(SceneCamera, OrbitTurnsTheShortWay) {
    const float t[3] = {0.0f, 0.0f, 0.0f};
    gmsc_camera_orbit(c_, t, 30000, 0, 100.0f);  // snapped
    EXPECT_EQ(c_->yaw, 30000);
    // -30000 is the same angle as 35536, only 5536 ahead. The step ends near 33875, above 32767,
    // so the check below also relies on yaw not being wrapped back to a negative value.
    gmsc_camera_orbit(c_, t, -30000, 0, 100.0f);
    EXPECT_GT(c_->yaw, 30000);  // 30000 + 5536 x 0.7, not back through 0
}

}  // namespace
