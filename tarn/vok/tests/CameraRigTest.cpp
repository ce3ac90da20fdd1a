/*
 * Drives a CameraRig against an SvCamera and an SvScreen and checks the tracks, the camera pose
 * and the projection it leaves behind. The tests start a move or a motion, advance it with Update
 * or a single Step, then read the result from the track, the camera or the screen. Time is counted
 * in calls, so the expected values depend on the exact number of updates before a check.
 */
#include "tarn/vok/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/tests/VokTestSupport.h"

namespace {

class CameraRigTest : public VokTestBase {
  protected:
    void SetUp() override {
        VokTestBase::SetUp();
        camera_ = new SvCamera();
        screen_ = new SvScreen();
    }
    void TearDown() override {
        delete camera_;
        delete screen_;
        VokTestBase::TearDown();
    }
    static SvVector vec(float x, float y, float z) {
        SvVector v;
        SvVec3Set(&v, x, y, z);
        return v;
    }
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
};

TEST_F(CameraRigTest, EaseOutTrackReachesItsGoalOnTheFifthStepAndIsDoneOnTheSixth) {
    CameraRig rig(camera_, screen_);
    rig.MoveTo(&rig.target, vec(100.0f, 0.0f, 0.0f));
    // Each update adds 0.2 to the progress p, and the eased share of the distance is 1 - (1 -
    // p)^2: p = 0.2 gives 0.36 and p = 0.8 gives 0.96, here of 100.
    const float expect[] = {36.0f, 64.0f, 84.0f, 96.0f, 100.0f};
    for (float x : expect) {
        rig.Update();
        EXPECT_NEAR(rig.target.current.x, x, 1e-3f);
        EXPECT_EQ(rig.target.done, 0) << x;
    }
    rig.Update();
    EXPECT_EQ(rig.target.done, 1);
    EXPECT_FLOAT_EQ(rig.target.current.x, 100.0f);
    SvVector t;
    camera_->GetTarget(&t);
    EXPECT_FLOAT_EQ(t.x, 100.0f);
    // Linear, and a jump for any other type; a scalar track truncates.
    struct Case {
        int ease;
        float first;
    } cases[] = {{1, 20.0f}, {2, 36.0f}, {0, 100.0f}, {7, 100.0f}};
    for (const Case& c : cases) {
        CameraRig r(nullptr, nullptr);
        r.eye.ease = c.ease;
        r.MoveTo(&r.eye, vec(100.0f, 0.0f, 0.0f));
        r.Step(&r.eye);
        EXPECT_NEAR(r.eye.current.x, c.first, 1e-3f) << c.ease;
    }
    CameraRig r(nullptr, nullptr);
    r.MoveScalarTo(&r.roll, 1001);
    r.StepScalar(&r.roll);
    EXPECT_EQ(r.roll.current, 360);  // trunc(1001 x 0.36)
}

TEST_F(CameraRigTest, AGoalWithinTheToleranceChangesNothingUnlessForced) {
    CameraRig rig(camera_, screen_);
    rig.MoveTo(&rig.eye, vec(10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 6; ++i)
        rig.Update();
    ASSERT_EQ(rig.eye.done, 1);
    // 10.000001f is the next float above 10, so the two goals do differ, but by less than the
    // tolerance.
    rig.MoveTo(&rig.eye, vec(10.000001f, 0.0f, 0.0f));
    EXPECT_EQ(rig.eye.done, 1);
    EXPECT_FLOAT_EQ(rig.eye.progress, 1.0f);
    rig.MoveTo(&rig.eye, vec(10.000001f, 0.0f, 0.0f), 1);
    EXPECT_EQ(rig.eye.done, 0);
    EXPECT_FLOAT_EQ(rig.eye.progress, 0.0f);
}

TEST_F(CameraRigTest, FieldOfViewZeroIsOrthographic) {
    CameraRig rig(camera_, screen_);
    rig.Update();
    EXPECT_EQ(SvProjection::GetType(&screen_->projection), 0u);
    // Angles are stored as 65536 units to a turn: the default 10922 is about 60 degrees, or 1.047
    // radians.
    EXPECT_NEAR(SvProjection::GetFov(&screen_->projection), 10922.0f * 2.0f * kSvPi / 65536.0f,
                1e-6f);
    rig.SetScalarNow(&rig.fov, 0);
    rig.Update();
    EXPECT_EQ(SvProjection::GetType(&screen_->projection), 1u);
    EXPECT_FLOAT_EQ(SvProjection::GetFov(&screen_->projection), 0.0f);
}

TEST_F(CameraRigTest, MotionLoopCounts) {
    struct Case {
        int loops;
        int updates;  // until the motion ends, or -1 when it does not within 100
    } cases[] = {{0, 3}, {2, 9}, {-1, -1}};
    for (const Case& c : cases) {
        CameraRig rig(camera_, screen_);
        SvCameraMotion motion(nullptr);
        rig.PlayCameraMotion(&motion, 3, 0, 0, c.loops);
        int n = 0;
        // The cap of 100 ends the case of -1 loops, which is still playing by then. Otherwise a
        // motion of 3 frames plays loops + 1 times: 2 loops take 3 x 3 = 9 updates.
        while (rig.motion && n < 100) {
            rig.Update();
            ++n;
        }
        EXPECT_EQ(rig.motion ? -1 : n, c.updates) << c.loops;
    }
}

TEST_F(CameraRigTest, AnEndedMotionRestoresOrKeepsTheTracks) {
    for (int keep : {0, 1}) {
        CameraRig rig(camera_, screen_);
        SvCameraMotion motion(nullptr);
        rig.PlayCameraMotion(&motion, 1, 0, keep, 0);
        // This position plays the part of the motion's pose: the one-frame motion ends on the next
        // update, which reads the camera back into the tracks.
        camera_->SetPosition(5.0f, 6.0f, 7.0f);
        rig.Update();
        ASSERT_EQ(rig.motion, nullptr);
        // The motion's pose was read back from the camera; without keep the saved eye returns.
        EXPECT_FLOAT_EQ(rig.eye.current.x, keep ? 5.0f : 0.0f) << keep;
        EXPECT_FLOAT_EQ(rig.eye.current.z, keep ? 7.0f : 200.0f) << keep;
        EXPECT_EQ(rig.eye.done, 1);
    }
}

// A field-of-view motion that turns the screen orthographic from frame 2 on, else sets
// frame x 0.1 radians.
void applyFov(void*, SvScreen* screen, float frame) {
    SvProjection::SetType(&screen->projection, frame >= 2.0f ? 1 : 0);
    SvProjection::SetFov(&screen->projection, frame * 0.1f);
}

TEST_F(CameraRigTest, AFieldOfViewMotionIsReadBackFromTheProjection) {
    for (int keep : {0, 1}) {
        CameraRig rig(camera_, screen_);
        int motion = 0;
        rig.PlayFovMotion(&motion, applyFov, 4, keep, 0);
        rig.Update();
        EXPECT_EQ(rig.fov.current, 0);  // frame 0: 0 radians
        rig.Update();
        EXPECT_EQ(rig.fov.current, 1043);  // trunc(0.1 x 10430.378)
        rig.Update();
        EXPECT_EQ(rig.fov.current, 0);  // orthographic reads 0
        rig.Update();
        ASSERT_EQ(rig.fovMotion, nullptr);
        // With keep, the last value read stays, 0 from the orthographic frames; without it the
        // 10922 from before the motion returns.
        EXPECT_EQ(rig.fov.current, keep ? 0 : 10922) << keep;
    }
}

TEST_F(CameraRigTest, WhileFrozenSetNowWaitsForTheThaw) {
    CameraRig rig(camera_, screen_);
    rig.freeze = 1;
    // The new value is held back: current stays at the default 200 and done at 0 until the first
    // update after freeze is cleared.
    rig.SetNow(&rig.eye, vec(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(rig.eye.current.z, 200.0f);
    EXPECT_EQ(rig.eye.done, 0);
    rig.Update();
    EXPECT_FLOAT_EQ(rig.eye.current.z, 200.0f);
    rig.freeze = 0;
    rig.Update();
    EXPECT_FLOAT_EQ(rig.eye.current.z, 3.0f);
    EXPECT_EQ(rig.eye.done, 1);
}

TEST_F(CameraRigTest, OrbitModeKeepsTheEyeWhereItWas) {
    CameraRig rig(camera_, screen_);
    rig.SetNow(&rig.eye, vec(30.0f, 40.0f, 40.0f));
    rig.SetNow(&rig.target, vec(10.0f, 0.0f, 20.0f));
    rig.SetMode(1);
    // The eye lies (20, 40, 20) from the target: equal x and z give 45 degrees around y, the
    // height is 40 and the horizontal distance is sqrt(20^2 + 20^2) = 28.28.
    EXPECT_NEAR(rig.orbitAngles.current.y, 45.0f, 0.01f);
    EXPECT_FLOAT_EQ(rig.orbitOffset.current.y, 40.0f);
    EXPECT_NEAR(rig.orbitOffset.current.z, std::sqrt(800.0f), 1e-4f);
    rig.Update();
    SvVector e;
    camera_->GetPosition(&e);
    EXPECT_NEAR(e.x, 30.0f, 0.01f);
    EXPECT_NEAR(e.y, 40.0f, 0.01f);
    EXPECT_NEAR(e.z, 40.0f, 0.01f);
    // Leaving orbit mode turns the angle and offset back into an eye position, so the view does
    // not jump.
    rig.SetMode(0);
    EXPECT_NEAR(rig.eye.current.x, 30.0f, 0.01f);
}

}  // namespace
