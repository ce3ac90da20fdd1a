#include <gtest/gtest.h>

#include <cmath>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/tests/CameraTestSupport.h"
#include "tarn/vok/CameraRig.h"

TEST_F(CameraTest, ParamRowFourIsRefused) {
    cams_->pitch = 100;
    cams_->params = vec(1, 2, 3);
    EXPECT_EQ(cams_->SetParamRow(4), 0);
    EXPECT_EQ(cams_->row, 0);
    EXPECT_EQ(cams_->pitch, 100);
    EXPECT_FLOAT_EQ(cams_->params.y, 2.0f);
    EXPECT_EQ(cams_->SetParamRow(1), 1);
    EXPECT_EQ(cams_->row, 1);
    EXPECT_EQ(cams_->pitch, 0);
    // The unbound holder's rows are (0, 200, 200, 1).
    EXPECT_FLOAT_EQ(cams_->params.y, 200.0f);
    EXPECT_FLOAT_EQ(cams_->params.z, 200.0f);
}

TEST_F(CameraTest, AnUnforcedFocusWithin180FramesIsIgnored) {
    soldier(1, 100, 0, 100);
    soldier(2, 200, 0, 200);
    // Armed units (camera class 5): a unit without a weapon ends the focus before its hold.
    CameraWorld::units[1].cameraClass = CameraWorld::units[2].cameraClass = 5;
    BmGetSlgGameInfo()->gaze[5][0][1] = 12.0f;
    cams_->FocusUnit(1, 0);
    EXPECT_FLOAT_EQ(cams_->params.y, 12.0f);
    EXPECT_EQ(cams_->focusUnit, 1);
    EXPECT_EQ(cams_->row, 4);
    EXPECT_FLOAT_EQ(cams_->focusHold, 180.0f);
    cams_->FocusUnit(2, 0);
    EXPECT_EQ(cams_->focusUnit, 1);
    cams_->FocusUnit(2, 1);
    EXPECT_EQ(cams_->focusUnit, 2);
    // 90 updates of 2 frames wear the hold off; then an unforced focus is taken.
    for (int i = 0; i < 89; ++i)
        cams_->Update();
    cams_->FocusUnit(1, 0);
    EXPECT_EQ(cams_->focusUnit, 2);
    cams_->Update();
    EXPECT_FLOAT_EQ(cams_->focusHold, 0.0f);
    cams_->FocusUnit(1, 0);
    EXPECT_EQ(cams_->focusUnit, 1);
    // The focus placement is the unit's close-up: the snap puts the camera on it.
    cams_->Update();
    SvVector at;
    camera_->GetTarget(&at);
    EXPECT_FLOAT_EQ(at.y, 5.0f);
    EXPECT_FLOAT_EQ(at.x, 100.0f);
}

TEST_F(CameraTest, AWallPullsTheEyeInFrontOfIt) {
    // Target at (300, 0, 300), eye 40 along +z; near distance 10.
    struct Case {
        float wallAt;  // distance of the wall's near face from the target
        float eyeZ;
    } cases[] = {
        {5.0f, 300.1f},                   // nearer than the near distance: 0.1 from the target
        {25.0f, 300.0f + 25.0f - 10.0f},  // the hit point less the near distance
        {60.0f, 340.0f},                  // beyond the eye and the near distance: no pull
    };
    for (const Case& c : cases) {
        KdCollisionEntity* wall = sphere(300, 0, 300 + c.wallAt + 3.0f, 3.0f, 0x20);
        SvVector eye = vec(300, 0, 340), target = vec(300, 0, 300);
        cams_->Collide(&eye, &target);
        EXPECT_NEAR(eye.z, c.eyeZ, 1e-4f) << c.wallAt;
        EXPECT_NEAR(eye.x, 300.0f, 1e-4f);
        wall->Kill();
        system_->Cleanup();
    }
}

TEST_F(CameraTest, AShapeNearTheEyePullsItInUnlessItIsTheFollowedUnits) {
    // Target at (300, 0, 300), eye 30 along +z; a shape of the eye-near mask 2 beyond the eye.
    KdCollisionEntity* post = sphere(300, 0, 331, 2.0f, 0x100);
    SvVector eye = vec(300, 0, 330), target = vec(300, 0, 300);
    cams_->Collide(&eye, &target);
    // Its nearest point (300, 0, 329) less the eye direction times 29 - 0.1.
    EXPECT_NEAR(eye.z, 300.1f, 1e-4f);
    EXPECT_NEAR(eye.x, 300.0f, 1e-4f);
    // The same shape as the acting unit's body leaves the eye where it is.
    CameraWorld::entities[post] = {7, 1};
    CameraWorld::acting = 7;
    eye = vec(300, 0, 330);
    cams_->Collide(&eye, &target);
    EXPECT_NEAR(eye.z, 330.0f, 1e-4f);
}

TEST_F(CameraTest, AnEleventhBlockingSoldierStaysVisible) {
    for (int32_t id = 1; id <= 11; ++id)
        soldier(id, 300.0f + 0.5f * float(id), 0, 300);
    const SvVector eye = vec(303, 0, 300);
    cams_->GatherBlockingUnits(&eye);
    EXPECT_EQ(cams_->blockingCount, 10);
    int hidden = 0;
    for (auto& [id, on] : CameraWorld::hidden)
        hidden += on;
    EXPECT_EQ(hidden, 10);
    EXPECT_EQ(CameraWorld::hidden.size(), 10u);
    // Gathering again lists nobody twice.
    cams_->GatherBlockingUnits(&eye);
    EXPECT_EQ(cams_->blockingCount, 10);
    cams_->ReleaseBlockingUnits();
    EXPECT_EQ(cams_->blockingCount, 0);
    for (auto& [id, on] : CameraWorld::hidden)
        EXPECT_EQ(on, 0) << id;
}

TEST_F(CameraTest, RotationInputTurnsAndBothBitsSnapBehindTheUnit) {
    soldier(1, 100, 0, 100);
    CameraWorld::units[1].heading = 0x1000;
    CameraWorld::acting = 1;
    cams_->SetParamRow(1);
    cams_->pitch = 500;
    struct Case {
        uint32_t pad;
        int32_t yaw;
        int32_t pitch;
    } cases[] = {
        {0x400, 0x8000 - 364, 500},  // 1 degree a step, 2 steps: 364 units
        {0x800, 0x8000, 500},
        {0x0, 0x8000, 500},
        {0xC00, 0x9000, 0},
    };
    for (const Case& c : cases) {
        CameraWorld::pad = c.pad;
        cams_->HandleInput();
        EXPECT_EQ(cams_->yaw, c.yaw) << c.pad;
        EXPECT_EQ(cams_->pitch, c.pitch) << c.pad;
    }
    // Input off: nothing.
    cams_->flags |= CamSys::kInputOff;
    CameraWorld::pad = 0x400;
    cams_->HandleInput();
    EXPECT_EQ(cams_->yaw, 0x9000);
}

TEST_F(CameraTest, FollowingPutsTheEyeAtTheRowOffsetTurnedByYaw) {
    soldier(1, 100, 0, 100);
    CameraWorld::acting = 1;
    cams_->SetParamRow(1);
    cams_->params = {0.0f, 30.0f, 40.0f, 1.0f};
    cams_->yaw = 0;
    cams_->flags |= CamSys::kSnap;
    cams_->Update();
    EXPECT_EQ(cams_->followedUnit, 1);
    SvVector eye, at;
    camera_->GetPosition(&eye);
    camera_->GetTarget(&at);
    EXPECT_NEAR(at.x, 100.0f, 1e-4f);
    EXPECT_NEAR(eye.x, 100.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 30.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 140.0f, 1e-3f);
    // A half turn puts it on the other side.
    cams_->yaw = 0x8000;
    cams_->flags |= CamSys::kSnap;
    cams_->Update();
    camera_->GetPosition(&eye);
    EXPECT_NEAR(eye.z, 60.0f, 1e-3f);
    // The release restores the projection it found.
    const int32_t fov = cams_->savedFov;
    SvProjection::SetFov(&screen_->projection, 0.1f);
    cams_->Kill();
    EXPECT_EQ(CamSys::GetInstance(), nullptr);
    EXPECT_NEAR(SvProjection::GetFov(&screen_->projection), float(fov) * 2.0f * kSvPi / 65536.0f,
                1e-3f);
}
