#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tarn/slg/battle/tests/CameraTestSupport.h"
#include "tarn/vok/CameraRig.h"

TEST_F(CameraTest, AWalledTargetSearchesTwiceThenPutsTheEyeAboveIt) {
    // A wall round the target wider than both searches.
    sphere(300, 0, 300, 60.0f, 0x20);
    SlgActionCamera* cam = SlgActionCamera::Start();
    ASSERT_NE(cam, nullptr);
    const SvVector eye = vec(300, 20, 340), target = vec(300, 0, 300);
    const std::string log = capture([&] { cam->SetEyeAndTarget(&eye, &target, 1); });
    EXPECT_EQ(count(log, "[SlgActionCamera] warning: Cannot put camera. CheckNum[ 1 ]"), 1);
    EXPECT_EQ(count(log, "[SlgActionCamera] warning: Cannot put camera. Check Last"), 1);
    EXPECT_LT(log.find("CheckNum[ 1 ]"), log.find("Check Last"));
    // 1.5 times the first height above the target, 0.1 toward -z.
    EXPECT_FLOAT_EQ(cam->eye.x, 300.0f);
    EXPECT_FLOAT_EQ(cam->eye.y, 30.0f);
    EXPECT_FLOAT_EQ(cam->eye.z, 299.9f);
    EXPECT_EQ(cam->kind, 1);
    EXPECT_EQ(cam->flags & 0x1280u, 0x1080u);
}

TEST_F(CameraTest, TheSearchTakesTheFirstFreeCandidateRoundTheTarget) {
    const SvVector target = vec(300, 0, 300);
    struct Case {
        float wallX, wallZ;  // a wall on the given eye and beside it; none when 0
        float eyeX, eyeZ;
    } cases[] = {
        {0, 0, 300, 340},  // free: the given eye
        // A wall on the given eye: the candidates round the circle are tried in turn.
        {300, 340, 0, 0},
    };
    for (const Case& c : cases) {
        KdCollisionEntity* wall = nullptr;
        if (c.wallX != 0)
            wall = sphere(c.wallX, 0, c.wallZ, 6.0f, 0x20);
        SlgActionCamera* cam = SlgActionCamera::Start();
        const SvVector eye = vec(300, 0, 340);
        cam->SetEyeAndTarget(&eye, &target, 1);
        if (c.eyeX != 0) {
            EXPECT_FLOAT_EQ(cam->eye.x, c.eyeX);
            EXPECT_FLOAT_EQ(cam->eye.z, c.eyeZ);
        } else {
            // Still 40 from the target, clear of the wall by more than the probe sphere.
            const float dx = cam->eye.x - 300.0f, dz = cam->eye.z - 300.0f;
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 40.0f, 1e-3f);
            const float wx = cam->eye.x - c.wallX, wz = cam->eye.z - c.wallZ;
            EXPECT_GT(std::sqrt(wx * wx + wz * wz), 9.0f);
        }
        if (wall) {
            wall->Kill();
            system_->Cleanup();
        }
    }
}

TEST_F(CameraTest, DistanceViewsFromStraightAbove) {
    SlgActionCamera* cam = SlgActionCamera::Start();
    const SvVector target = vec(100, 0, 100), above = vec(100, 50, 100);
    cam->SetDistanceViewSafe(&above, &target, 0, 10.0f, 20.0f);
    EXPECT_EQ(cam->kind, 6);
    EXPECT_FLOAT_EQ(cam->eye.x, 100.0f);
    EXPECT_FLOAT_EQ(cam->eye.y, 10.0f);
    EXPECT_FLOAT_EQ(cam->eye.z, 120.0f);
    cam->SetDistanceView(&above, &target, 0, 10.0f, 20.0f);
    EXPECT_EQ(cam->kind, 2);
    EXPECT_FLOAT_EQ(cam->eye.x, 100.0f);
    EXPECT_FLOAT_EQ(cam->eye.y, 10.0f);
    EXPECT_FLOAT_EQ(cam->eye.z, 100.0f);
}

TEST_F(CameraTest, ActivationHoldsTheCameraSystemAndTheTimerCounts) {
    SlgActionCamera* cam = SlgActionCamera::Start();
    EXPECT_EQ(cam->GetParent(), cams_);
    const SvVector eye = vec(100, 20, 60), target = vec(100, 0, 100);
    cam->SetEyeAndTarget(&eye, &target, 0);
    cam->cameraKind = 3;
    EXPECT_EQ(cam->IsTimeUp(2, 10), 1);  // another kind: at once
    ASSERT_EQ(cam->Activate(), 1);
    EXPECT_EQ(cams_->flags & CamSys::kInputOff, CamSys::kInputOff);
    EXPECT_EQ(cam->IsTimeUp(3, 0), 0);  // no timer running
    cam->StartTimer(0);                 // counts on from -1
    cam->Update();
    EXPECT_EQ(cam->timer, 1);
    EXPECT_EQ(cam->step, 3000);
    EXPECT_EQ(cams_->mode, 1);
    SvVector at;
    camera_->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.z, 60.0f);  // cut into place
    // An event script freezes it.
    CameraWorld::event = 1;
    cam->Update();
    EXPECT_EQ(cam->timer, 1);
    CameraWorld::event = 0;
    for (int i = 0; i < 5; ++i)
        cam->Update();
    EXPECT_EQ(cam->IsTimeUp(3, 11), 1);
    EXPECT_EQ(cam->IsTimeUp(3, 12), 0);
    // An interpolated move: goals only.
    cam->cutToPlace = 0;
    const SvVector next = vec(150, 20, 60);
    cam->SetEyeAndTarget(&next, &target, 0);
    cam->cutToPlace = 0;
    cam->Update();
    EXPECT_FLOAT_EQ(cams_->rig->eye.goal.x, 150.0f);
    EXPECT_FLOAT_EQ(cams_->rig->eye.current.x, 100.0f);
    SlgActionCamera::End();
    EXPECT_EQ(SlgActionCamera::GetInstance(), nullptr);
    EXPECT_EQ(cams_->mode, 2);
    EXPECT_EQ(cams_->actionCameraMark, 0);
    EXPECT_EQ(cams_->flags & CamSys::kInputOff, 0u);
}

TEST_F(CameraTest, StartWhileRunningResetsInsteadOfMakingASecond) {
    cams_->collisionLevel = 1;
    SlgActionCamera* cam = SlgActionCamera::Start();
    soldier(4, 50, 0, 50);
    const SvVector look = vec(0, 0, 0);
    cam->SetUnitCloseUp(4, &look, 0);
    EXPECT_EQ(cam->kind, 4);
    EXPECT_FLOAT_EQ(cams_->rig->nearDistance, 3.0f);
    cam->Activate();
    EXPECT_EQ(cams_->collisionLevel, 2);
    cam->timerRunning = 1;
    EXPECT_EQ(SlgActionCamera::Start(), cam);
    EXPECT_EQ(cam->step, 4000);
    EXPECT_EQ(cam->kind, 0);
    EXPECT_EQ(cam->timerRunning, 0);
    EXPECT_EQ(cams_->collisionLevel, 1);
    EXPECT_FLOAT_EQ(cams_->rig->nearDistance, 10.0f);
    EXPECT_EQ(cams_->flags & CamSys::kInputOff, 0u);
    // A close-up uses the copied eye until the unit reports ready.
    cam->SetUnitCloseUp(4, &look, 0);
    cam->eye.x = 999.0f;
    cam->Activate();
    cam->Update();
    SvVector at;
    camera_->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 50.0f);
    cam->NotifyUnitReady(3, 1);
    EXPECT_EQ(cam->unitReady, 0);
    cam->NotifyUnitReady(4, 1);
    cam->Update();
    camera_->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 999.0f);
}

TEST_F(CameraTest, ACandidateWhoseCapsuleHitsIsRejected) {
    // A round wall of radius 32 about the target: every probe sphere (44.7 and then 37.4 away)
    // is clear of it, every capsule toward the target reaches it.
    sphere(300, 0, 300, 32.0f, 0x20);
    SlgActionCamera* cam = SlgActionCamera::Start();
    const SvVector eye = vec(300, 20, 340), target = vec(300, 0, 300);
    const std::string log = capture([&] { cam->CheckCameraPlace(&eye, &target, 0); });
    EXPECT_EQ(count(log, "CheckNum[ 1 ]"), 1);
    EXPECT_EQ(count(log, "Check Last"), 1);
    EXPECT_FLOAT_EQ(cam->eye.y, 30.0f);
}
