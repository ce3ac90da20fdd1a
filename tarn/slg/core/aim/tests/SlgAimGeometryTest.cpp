// The lob solve, the trajectory record and the aim geometry.
#include <gtest/gtest.h>

#include <cstring>

#include <cmath>

#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/core/aim/tests/SlgAimLinkScope.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

// Checks the mathematics behind aiming, from the lob solvers and the point on a trajectory up to
// the aim angles, the camera placement and the manager's trajectory building that rest on such
// sums. Gravity is 98 units per second squared, heights in the solvers are relative to the muzzle,
// and pitch is negative upward. The tests with units share one trajectory manager, whose camera
// side mirrors the sideways offset, and the gaze table of the game info, which they write before
// asking for a camera. Input without a solution must give a failure value and never a NaN.
TEST(SlgLobSolveTest, DistancesAndNoArc) {
    struct Case {
        float a, b, c, e, want;
    };
    // The target lies a away at height b, the apex is c high and the ground is at e. In the second
    // row the apex is 10 away, and the way down is 10 x sqrt((5 + 2) / 5) = 11.832, together
    // 21.832. With b equal to e the arc comes down on the target itself, so the result is a. The
    // value -1 stands for no arc.
    const Case cases[] = {
        {10.0f, 5.0f, 5.0f, 0.0f, 20.0f},      // target at the apex: the single slope
        {10.0f, 5.0f, 5.0f, -2.0f, 21.8322f},  // ... coming down 2 below the muzzle
        {10.0f, -2.0f, 5.0f, -2.0f, 10.0f},    // a target on the ground is reached
        {10.0f, 0.0f, -1.0f, 0.0f, -1.0f},     // apex below the muzzle
        {0.0f, 0.0f, 5.0f, -2.0f, -1.0f},      // a = 0
        {10.0f, 0.0f, 0.0f, -2.0f, -1.0f},     // c = 0
        {10.0f, 6.0f, 5.0f, 0.0f, -1.0f},      // above the apex: D < 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.e);
        const float got = SlgSolveLobDistance(c.a, c.b, c.c, c.e);
        // An apex height of zero or a negative root could turn into infinity or NaN, which a
        // caller testing for -1 would miss.
        EXPECT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, c.want, 0.001f);
    }
}

TEST(SlgLobSolveTest, FlightTimeAndItsFailures) {
    // Marker values that no solution here produces, so that an output left untouched can be told
    // apart.
    float vy = -7.0f, t = -7.0f;
    // Climbing 49 takes vy = sqrt(2 x 98 x 49) = 98, which is one second up; falling the same 49
    // takes another second.
    ASSERT_EQ(SlgSolveLobFlight(&vy, &t, 49.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(vy, 98.0f);
    EXPECT_FLOAT_EQ(t, 2.0f);
    // Apex below: no climb, and the shot falls 49 in one second.
    ASSERT_EQ(SlgSolveLobFlight(&vy, &t, -3.0f, 49.0f), 1);
    EXPECT_FLOAT_EQ(vy, 0.0f);
    EXPECT_FLOAT_EQ(t, 1.0f);
    // T = 0 fails as no root does; neither touches the outputs.
    vy = t = -7.0f;
    EXPECT_EQ(SlgSolveLobFlight(&vy, &t, 0.0f, 0.0f), 0);
    // With no climb the shot starts at its highest point, and ground 5 above the muzzle is never
    // met.
    EXPECT_EQ(SlgSolveLobFlight(&vy, &t, -1.0f, -5.0f), 0);
    EXPECT_FLOAT_EQ(vy, -7.0f);
    EXPECT_FLOAT_EQ(t, -7.0f);
}

TEST(SlgLobSolveTest, PointsFollowGravity98) {
    SlgTrajectory r;
    SvMtxIdentity(&r.matrix);
    const SvVector launch = {1.0f, 2.0f, 3.0f, 1.0f};
    // The launch point is held in the translation of the record's matrix; there is no separate
    // field for it.
    SvMtxSetTranslation(&r.matrix, &launch);
    r.velocity = {10.0f, 98.0f, -4.0f, 1.0f};
    SvVector p;
    SlgGetTrajectoryPoint(&p, &r, 2.0f);
    // After 2 seconds x is 1 + 10 x 2 = 21 and z is 3 - 4 x 2 = -5. The climb of 98 x 2 is
    // cancelled by the fall of 98 / 2 x 4, so y is back at the launch height.
    EXPECT_FLOAT_EQ(p.x, 21.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f + 196.0f - 196.0f);
    EXPECT_FLOAT_EQ(p.z, -5.0f);
}

TEST(SlgAimPoseTest, PoseIndexTable) {
    struct Case {
        int32_t type, v0, v1;
    };
    // The columns are the weapon type, the pose for variant 0 and the pose for a non-zero variant.
    // Type 0 gives 0 or 1, type 3 gives 2 for both, and types without a pose give -1.
    const Case cases[] = {{0, 0, 1},    {1, 0, 1},    {3, 2, 2},    {5, 3, 4},    {8, 5, 6},
                          {10, 7, 8},   {12, 9, 9},   {13, 10, 11}, {17, 12, 13}, {18, 14, 14},
                          {19, 15, 15}, {20, 16, 17}, {23, 18, 19}, {32, 20, 21}, {31, 22, 23},
                          {33, 24, 25}, {24, 26, 26}, {26, 26, 26}, {25, 27, 27}, {27, 28, 28},
                          {35, 5, 5},   {41, 5, 5},   {42, -1, -1}, {28, -1, -1}, {30, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetAimPoseIndex(c.type, 0), c.v0);
        // The 7 shows that the variant is not used as an offset: type 0 still gives pose 1.
        EXPECT_EQ(GetAimPoseIndex(c.type, 7), c.v1);
    }
    EXPECT_EQ(GetAimPoseIndex(-1, 0), -1);
    // A negative variant is refused even where the type has a pose.
    EXPECT_EQ(GetAimPoseIndex(0, -1), -1);
}

TEST(SlgAimPoseTest, TurnRatioGuards) {
    SvVector v = {0.0f, 0.0f, 5.0f, 0.0f};
    SlgTurnByOffsetRatio(&v, 0.0f, 0.0f, 1.0f);  // 0/0 turns nothing
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 5.0f);
    // The ratio 9 / 3 = 3 is no sine of an angle. Cut to 1 it means 90 degrees, which takes the
    // vector from +z to +x at its full length.
    SlgTurnByOffsetRatio(&v, 9.0f, 3.0f, 1.0f);  // clamped to 90 degrees
    EXPECT_NEAR(v.x, 5.0f, 0.01f);
    EXPECT_NEAR(v.z, 0.0f, 0.01f);
}

class SlgAimUnitTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        // Constructing the manager also makes it the one GetInstance returns, so code under test
        // that asks for the instance meets this object.
        manager_ = new SlgTrajectoryManager(root_);
    }
    SlgTrajectoryManager* manager_ = nullptr;
};

TEST_F(SlgAimUnitTest, ManagerStartsAsDescribed) {
    EXPECT_EQ(SlgTrajectoryManager::GetInstance(), manager_);
    EXPECT_EQ(manager_->cameraSide, -1);
    EXPECT_EQ(manager_->aimActive, 0);
    EXPECT_EQ(SlgTrajectoryManager::GetLobPitch(), -3640);
    EXPECT_FLOAT_EQ(manager_->trajectory.matrix.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(manager_->trajectory.velocity.w, 1.0f);
    manager_->ToggleCameraSide();
    EXPECT_EQ(manager_->cameraSide, 1);
    manager_->ToggleCameraSide();
    EXPECT_EQ(manager_->cameraSide, -1);
}

TEST_F(SlgAimUnitTest, TargetWithoutChestNodeUsesItsWorldPosition) {
    auto* shooter = unit(0);
    auto* target = unit(1);
    *target->GetPositionRef() = {30.0f, 4.0f, -2.0f, 1.0f};
    target->MarkMatrixDirty();
    SvVector p;
    ASSERT_EQ(SlgGetUnitAimPosition(shooter, target, &p, 0, 1), 1);
    // Without the chest node the target's world position is used.
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    // A null target is answered with 0, so a caller has to check the result before using the
    // point.
    EXPECT_EQ(SlgGetUnitAimPosition(shooter, nullptr, &p, 0, 1), 0);
}

TEST_F(SlgAimUnitTest, PointAtThePivotKeepsTheAngles) {
    auto* shooter = unit(0);
    *shooter->GetPositionRef() = {5.0f, 1.0f, 5.0f, 1.0f};
    shooter->MarkMatrixDirty();
    // Arbitrary starting angles: a point at the pivot gives no direction, and the caller's values
    // must survive.
    int32_t pitch = 123, yaw = 456;
    const SvVector at = {5.0f, 1.0f, 5.0f, 1.0f};
    GetAimAngles(manager_, shooter, &at, nullptr, kSlgAimDirect, &pitch, &yaw);
    EXPECT_EQ(pitch, 123);
    EXPECT_EQ(yaw, 456);
    // Straight ahead along +x, level: a quarter turn; behind: made non-negative.
    const SvVector east = {25.0f, 1.0f, 5.0f, 1.0f};
    GetAimAngles(manager_, shooter, &east, nullptr, kSlgAimDirect, &pitch, &yaw);
    EXPECT_NEAR(yaw, 16384, 1);
    EXPECT_EQ(pitch, 0);
    // The point is 20 back along x and 20 up. That is 45 degrees of climb, -8192, and a yaw of
    // -16384, which becomes 65536 - 16384 = 49152.
    const SvVector west = {-15.0f, 21.0f, 5.0f, 1.0f};
    GetAimAngles(manager_, shooter, &west, nullptr, kSlgAimDirect, &pitch, &yaw);
    EXPECT_NEAR(yaw, 49152, 1);
    EXPECT_NEAR(pitch, -8192, 1);
}

TEST_F(SlgAimUnitTest, AimCameraSitsBehindThePivotByTheGazeEntry) {
    auto* shooter = unit(0);
    shooter->member->PutWeapon(0, 44);  // type 0: pose 0
    shooter->member->SelectWeapon(0);
    // Bound as a reference so that the writes below reach the table the camera code reads. The
    // indices are pose, stance and component: sideways, up, back.
    float(&gaze)[29][4][4] = BmGetSlgGameInfo()->gaze;
    const float standing[3] = {0.0f, 5.0f, 20.0f}, low[3] = {0.0f, 2.0f, 10.0f};
    for (int c = 0; c < 3; ++c) {
        gaze[0][0][c] = standing[c];
        gaze[0][1][c] = low[c];
    }
    struct Case {
        uint32_t status;
        SvVector point, camera, look;
    };
    const Case cases[] = {
        // Straight ahead: the camera 20 behind a pivot 5 up.
        {0, {0.0f, 0.0f, 100.0f, 1.0f}, {0.0f, 5.0f, -20.0f, 1.0f}, {0.0f, 5.0f, 0.0f, 1.0f}},
        // A quarter turn to +x: the camera 20 toward -x.
        {0, {100.0f, 0.0f, 0.0f, 1.0f}, {-20.0f, 5.0f, 0.0f, 1.0f}, {0.0f, 5.0f, 0.0f, 1.0f}},
        // Crouching takes the second vector.
        {kSlgStatusCrouch,
         {0.0f, 0.0f, 100.0f, 1.0f},
         {0.0f, 2.0f, -10.0f, 1.0f},
         {0.0f, 2.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        setStatus(shooter, c.status);
        SvVector camera, look;
        ASSERT_EQ(GetAimCameraPlacement(manager_, shooter, &c.point, &camera, &look), 1);
        // The look point is the pivot raised by the second component, and the camera lies the
        // third component behind it against the aim direction: for +x, 0 - 20 = -20.
        EXPECT_NEAR(camera.x, c.camera.x, 0.01f) << c.point.x;
        EXPECT_NEAR(camera.y, c.camera.y, 0.01f) << c.point.x;
        EXPECT_NEAR(camera.z, c.camera.z, 0.01f) << c.point.x;
        EXPECT_NEAR(look.x, c.look.x, 0.01f);
        EXPECT_NEAR(look.y, c.look.y, 0.01f);
        EXPECT_NEAR(look.z, c.look.z, 0.01f);
    }
    // A sideways offset puts camera and look point on the camera's side.
    setStatus(shooter, 0);
    gaze[0][0][0] = 3.0f;
    // The point is far off so that a turn making up for the sideways offset stays small: 3 / 1000
    // over the 20 units back is 0.06, inside the tolerance of 0.1.
    const SvVector ahead = {0.0f, 0.0f, 1000.0f, 1.0f};
    SvVector left, right, look;
    GetAimCameraPlacement(manager_, shooter, &ahead, &left, &look);
    // The side is a factor of -1 or 1 on the sideways offset, so the same 3 now puts the camera at
    // +3.
    manager_->ToggleCameraSide();
    GetAimCameraPlacement(manager_, shooter, &ahead, &right, &look);
    EXPECT_NEAR(left.x, -3.0f, 0.1f);
    EXPECT_NEAR(right.x, 3.0f, 0.1f);
}

TEST_F(SlgAimUnitTest, APose2SoldierUsesTheGazeOfPose20) {
    auto* shooter = unit(0);
    shooter->member->PutWeapon(0, 44);
    shooter->member->SelectWeapon(0);
    BmWeaponEntry* entry = shooter->GetWeapon(0x80);
    const uint8_t* saved = entry->record;
    alignas(4) uint8_t record[128] = {};
    // The record is copied and the type changed in the copy, which leaves the original weapon data
    // as it was.
    std::memcpy(record, saved, sizeof(record));
    const int32_t type = 2;
    std::memcpy(record + 16, &type, 4);
    entry->record = record;
    float(&gaze)[29][4][4] = BmGetSlgGameInfo()->gaze;
    // Pose 2 gets a different height, so that taking the wrong entry would give a look point at 1
    // instead of 7.
    gaze[2][0][1] = 1.0f;
    gaze[20][0][1] = 7.0f;
    gaze[20][0][2] = 30.0f;
    const SvVector ahead = {0.0f, 0.0f, 100.0f, 1.0f};
    SvVector camera, look;
    ASSERT_EQ(GetAimCameraPlacement(manager_, shooter, &ahead, &camera, &look), 1);
    EXPECT_NEAR(look.y, 7.0f, 0.01f);
    EXPECT_NEAR(camera.z, -30.0f, 0.01f);
    // A weapon type without a pose: no placement.
    const int32_t none = 28;
    // No new selection is needed: the type is read from the record on every placement.
    std::memcpy(record + 16, &none, 4);
    EXPECT_EQ(GetAimCameraPlacement(manager_, shooter, &ahead, &camera, &look), 0);
    // The local record ends with this function, so the entry must not keep pointing at it.
    entry->record = saved;
}

TEST_F(SlgAimUnitTest, LobOfDistanceZeroFliesStraightUpAndDown) {
    auto* shooter = unit(0);
    *shooter->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    shooter->MarkMatrixDirty();
    SlgTrajectory r;
    // An unlikely value, to show that the build writes the lifetime itself.
    r.lifetime = -9;
    ASSERT_EQ(manager_->BuildTrajectory(&r, shooter, 0x2000, 0, 0, 1, 0.0f, 49.0f), 1);
    EXPECT_FLOAT_EQ(r.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(r.velocity.z, 0.0f);
    EXPECT_FLOAT_EQ(r.velocity.y, 98.0f);
    // Flight of 2 seconds plus 120 ticks.
    EXPECT_EQ(r.lifetime, static_cast<int32_t>(2.0f * SlgGetTicksPerSecond()) + 120);
    EXPECT_GT(r.lifetime, 120);
    ASSERT_EQ(manager_->BuildTrajectory(&r, shooter, 0x4000, 0, 30, 1, 20.0f, 49.0f), 1);
    EXPECT_EQ(r.lifetime, 30);
    // The flight again lasts 2 seconds, so a distance of 20 needs 10 per second, and the yaw
    // 0x4000 puts it all on x.
    EXPECT_NEAR(r.velocity.x, 10.0f, 0.001f);
    EXPECT_NEAR(r.velocity.z, 0.0f, 0.001f);
    // Apex at the muzzle with the ground there: T = 0 fails.
    EXPECT_EQ(manager_->BuildTrajectory(&r, shooter, 0, 0, 0, 1, 5.0f, 0.0f), 0);
    // A target with no reachable arc gives the same -1 as the lob solver, not a distance of 0.
    EXPECT_FLOAT_EQ(manager_->LobDistanceTo(shooter, &shooter->startPosition, 0, 0, 10.0f), -1.0f);
}

}  // namespace

namespace {

TEST_F(SlgAimUnitTest, BootServerHookMakesTheManager) {
    // The manager from SetUp has to go first, or the last check would pass without the hook doing
    // anything.
    delete manager_;
    EXPECT_EQ(SlgTrajectoryManager::GetInstance(), nullptr);
    // The hook is installed by this object, so it has to stay in scope while the hook is fetched
    // and called.
    const aimtest::ScopedAimLink link;
    ASSERT_NE(SlgGetBootServerHook(), nullptr);
    SlgGetBootServerHook()(root_);
    EXPECT_NE(SlgTrajectoryManager::GetInstance(), nullptr);
}

}  // namespace
