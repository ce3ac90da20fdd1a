// The aim controller: attack kinds, weapon values, pad turns and limits, smooth turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

// Drives an aim control through starting, turning, locking, timed turns and zooming, and compares
// its fields and the trajectory manager's with worked numbers. The fixture points the shooter's
// weapon entry at a private record; a test fills that record first and starts a control
// afterwards, because the start reads kind, lifetime, apex and distance from it. Angles are 16-bit
// turns, 65536 to the circle or about 182.04 to the degree, with yaw 0 along +z and a quarter turn
// toward +x. The muzzle line and the choice of a switch target are checked as plain functions
// without a unit.
TEST(SlgAttackKindTest, KindsOfWeaponTypes) {
    // The index is the weapon type and the value its attack kind, so type 11 gives 2 (the lob) and
    // type 2 gives 1 (the scope). Types with -1 have no attack kind.
    const int32_t kinds[] = {0, 0, 1, 1, 1, 0, 4, 4, 4, 0,  0,  2,  2,  0, 3, 3, 3,  3,
                             2, 2, 3, 6, 6, 6, 8, 9, 8, 10, -1, -1, -1, 5, 5, 7, -1, -1};
    for (int32_t type = 0; type < 36; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(SlgGetAttackKind(type), kinds[type]);
    }
    EXPECT_EQ(SlgGetAttackKind(-1), -1);
    // The loop starts at -1 so that the value for "no kind" is also shown not to be a distance
    // aim.
    for (int32_t kind = -1; kind <= 10; ++kind)
        EXPECT_EQ(SlgIsDistanceAimKind(kind), kind == 2 || kind == 7 || kind == 9) << kind;
}

class SlgAimControlTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        manager_ = new SlgTrajectoryManager(root_);
        shooter_ = unit(0);
        shooter_->member->PutWeapon(0, 44);
        shooter_->member->SelectWeapon(0);
        entry_ = shooter_->GetWeapon(0x80);
        ASSERT_NE(entry_, nullptr);
        // The old record pointer is kept because record_ belongs to the fixture and dies with it;
        // TearDown has to put the pointer back before the base class takes the units down.
        saved_ = entry_->record;
        entry_->record = record_;
    }
    void TearDown() override {
        entry_->record = saved_;
        UnitTestBase::TearDown();
    }
    // A weapon record: type, lifetime, apex, ranges and pitch limits in degrees.
    void weapon(int32_t type, float minRange, float maxRange, float down, float up) {
        // Clearing the whole record means that a field outside the parameters, such as the zoom
        // value, must be written after this call or it is lost.
        std::memset(record_, 0, sizeof(record_));
        const int32_t lifetime = 40;
        const float apex = 30.0f;
        std::memcpy(record_ + 16, &type, 4);
        std::memcpy(record_ + 20, &lifetime, 4);
        std::memcpy(record_ + 48, &apex, 4);
        std::memcpy(record_ + 52, &minRange, 4);
        std::memcpy(record_ + 56, &maxRange, 4);
        std::memcpy(record_ + 68, &down, 4);
        std::memcpy(record_ + 72, &up, 4);
    }
    // Starts a control with input on, since Rotate and ToggleZoom do nothing while it is off. The
    // caller fills the weapon record beforehand and owns the returned control.
    SlgAimControl* started(int32_t target = -1) {
        auto* aim = new SlgAimControl(root_, shooter_->GetUnitId());
        aim->Start(target);
        aim->inputEnabled = 1;
        return aim;
    }

    SlgTrajectoryManager* manager_ = nullptr;
    unittest::Soldier* shooter_ = nullptr;
    BmWeaponEntry* entry_ = nullptr;
    const uint8_t* saved_ = nullptr;
    alignas(4) uint8_t record_[128] = {};
};

TEST_F(SlgAimControlTest, StartReadsTheWeaponAndSetsTheManager) {
    weapon(11, 20.0f, 100.0f, 10.0f, 30.0f);
    // The manager begins at -1, so the other side is set first to make the reset by Start visible.
    manager_->cameraSide = 1;
    SlgAimControl* aim = started();
    EXPECT_EQ(aim->attackKind, 2);
    EXPECT_EQ(aim->shotLifetime, 40);
    EXPECT_FLOAT_EQ(aim->apexHeight, 30.0f);
    // A lob begins halfway between its ranges: (20 + 100) / 2 = 60.
    EXPECT_FLOAT_EQ(aim->distance, 60.0f);
    // A lob has a fixed pitch of 20 degrees, 20 x 182.04 = 3640.9 cut to 3640. The record's limits
    // do not clamp it: with the same 10 and 30 a direct aim stops at -1820.
    EXPECT_EQ(aim->pitch, -3640);
    EXPECT_EQ(aim->recomputeLanding, 1);
    EXPECT_EQ(aim->aimChanged, 0);
    EXPECT_EQ(manager_->cameraSide, -1);
    EXPECT_EQ(manager_->aimActive, 1);
    EXPECT_EQ(manager_->targetFlag, 1);
    // Deleting the control is what releases the manager: both flags that Start raised go back to
    // 0.
    delete aim;
    EXPECT_EQ(manager_->aimActive, 0);
    EXPECT_EQ(manager_->targetFlag, 0);
}

TEST_F(SlgAimControlTest, FullAndFineTurnsAndPitchLimits) {
    weapon(0, 0.0f, 100.0f, 10.0f, 30.0f);
    SlgAimControl* aim = started();
    ASSERT_EQ(aim->attackKind, 0);
    aim->yaw = 1000;
    aim->Rotate(0, 1.0f, 0.0f);
    // A full step is 0.5 degrees: 0.5 x 182.04 = 91.02, cut to 91. Positive input lowers the yaw.
    EXPECT_EQ(aim->yaw, 1000 - 91);
    aim->Rotate(1, 1.0f, 0.0f);
    // A fine step is a tenth of that, 0.05 degrees: 9.1, cut to 9.
    EXPECT_EQ(aim->yaw, 1000 - 91 - 9);
    // Yaw wraps from 0 to 0xffff.
    aim->yaw = 0;
    aim->Rotate(1, 1.0f, 0.0f);
    EXPECT_EQ(aim->yaw, 0x10000 - 9);
    aim->Rotate(1, -2.0f, 0.0f);
    // Input -2 adds 0.1 degrees, 18.2 cut to 18: 65527 + 18 = 65545, which wraps to 9.
    EXPECT_EQ(aim->yaw, 9);
    // Pitch stops at -10 and +30 degrees.
    for (int i = 0; i < 200; ++i)
        aim->Rotate(0, 0.0f, 1.0f);
    // 200 steps of 0.5 degrees are 100 degrees, well past either limit. The stop is 10 x 182.04 =
    // 1820.4 cut to 1820, and 30 x 182.04 = 5461.3 cut to 5461 on the other side.
    EXPECT_EQ(aim->pitch, -1820);
    for (int i = 0; i < 200; ++i)
        aim->Rotate(0, 0.0f, -1.0f);
    EXPECT_EQ(aim->pitch, 5461);
    // Input off: nothing turns and the moved flag clears.
    aim->inputEnabled = 0;
    // Raised by hand so that the clearing by a blocked Rotate can be seen.
    aim->aimMoved = 1;
    aim->Rotate(0, 1.0f, 1.0f);
    EXPECT_EQ(aim->pitch, 5461);
    EXPECT_EQ(aim->aimMoved, 0);
    delete aim;
}

// The hook is a plain function pointer and can carry no state, so the messages are gathered in a
// static list. It outlives a test and has to be cleared before use.
std::vector<int32_t>& fineMessages() {
    static std::vector<int32_t> m;
    return m;
}
void onFine(int32_t id, int32_t value, int32_t, const SvVector*, const SvVector*) {
    if (id == 59)
        fineMessages().push_back(value);
}

TEST_F(SlgAimControlTest, EveryTurnOfADirectAimTellsTheDisplayWhetherItWasFine) {
    const SlgAimDisplayHooks hooks = {nullptr, nullptr, &onFine, nullptr};
    SlgSetAimDisplayHooks(&hooks);
    fineMessages().clear();
    weapon(0, 0.0f, 100.0f, 10.0f, 30.0f);
    SlgAimControl* aim = started();
    aim->Rotate(0, 1.0f, 0.0f);
    aim->Rotate(1, 0.0f, 0.0f);
    aim->inputEnabled = 0;
    aim->Rotate(1, 1.0f, 0.0f);
    // Three calls give two messages: 0 for the full turn, then 1 for the fine one even though its
    // input was zero. The third call comes with input off and sends nothing.
    EXPECT_EQ(fineMessages(), (std::vector<int32_t>{0, 1}));
    delete aim;
    // A lob turns its distance: no fine-aim message.
    fineMessages().clear();
    weapon(11, 20.0f, 100.0f, 0.0f, 0.0f);
    aim = started();
    aim->Rotate(1, 1.0f, 1.0f);
    EXPECT_TRUE(fineMessages().empty());
    delete aim;
    // The hooks are shared beyond this test, so they are taken out again to keep onFine from
    // receiving messages of later tests.
    SlgSetAimDisplayHooks(nullptr);
}

TEST_F(SlgAimControlTest, LobDistanceClampsToTheRanges) {
    weapon(11, 20.0f, 100.0f, 0.0f, 0.0f);
    SlgAimControl* aim = started();
    for (int i = 0; i < 200; ++i)
        aim->Rotate(0, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(aim->distance, 100.0f);
    // A fine step moves the distance by 0.2, so the way from 100 down to 20 takes 400 steps; 500
    // leave some to run against the lower range.
    for (int i = 0; i < 500; ++i)
        aim->Rotate(1, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(aim->distance, 20.0f);
    aim->Rotate(1, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(aim->distance, 20.2f);
    // Vertical input on a lob goes into the distance and leaves the pitch as Start set it.
    EXPECT_EQ(aim->pitch, -3640);
    delete aim;
}

TEST_F(SlgAimControlTest, ZoomedScopeTurnsAtTheFieldOfViewRatio) {
    weapon(2, 0.0f, 100.0f, 10.0f, 30.0f);
    SlgAimControl* aim = started();
    ASSERT_EQ(aim->attackKind, 1);
    // The zoom state is set by hand rather than through ToggleZoom, which would also switch the
    // input off until the next frame.
    aim->defaultZoomDegrees = 45.0f;
    aim->zoomDegrees = 10.0f;
    aim->zoomed = 1;
    aim->yaw = 10000;
    aim->Rotate(0, 1.0f, 0.0f);
    // 0.5 degrees x 10 / 45 = 1/9 degree.
    EXPECT_EQ(aim->yaw, 10000 - static_cast<int32_t>(0.5f * (10.0f / 45.0f) * 182.04445f));
    // 0.111 degrees x 182.04 = 20.2, cut to 20; without the zoom the same input would turn 91.
    EXPECT_EQ(10000 - aim->yaw, 20);
    delete aim;
}

TEST_F(SlgAimControlTest, TargetOnTheWrongSideIsNotLocked) {
    // Both units stand 50 away, inside the range of 100, and the pitch limits are wide, so the
    // side is what decides between them.
    weapon(0, 0.0f, 100.0f, 90.0f, 90.0f);
    auto* friendly = unit(0);
    *friendly->GetPositionRef() = {0.0f, 0.0f, 50.0f, 1.0f};
    // The position was written through a reference, so the matrix has to be marked as out of date
    // by hand.
    friendly->MarkMatrixDirty();
    SlgAimControl* aim = started(friendly->GetUnitId());
    EXPECT_EQ(aim->lockedTarget, -1);
    EXPECT_EQ(aim->yaw, 0);
    delete aim;
    auto* hostile = unit(1);
    *hostile->GetPositionRef() = {50.0f, 0.0f, 0.0f, 1.0f};
    hostile->MarkMatrixDirty();
    aim = started(hostile->GetUnitId());
    EXPECT_EQ(aim->lockedTarget, hostile->GetUnitId());
    // Straight along +x is a quarter turn, 65536 / 4 = 16384; the lock turns the aim there within
    // Start.
    EXPECT_NEAR(aim->yaw, 16384, 1);
    delete aim;
}

TEST_F(SlgAimControlTest, AimTurnRunsOverItsFrames) {
    weapon(0, 0.0f, 100.0f, 90.0f, 90.0f);
    SlgAimControl* aim = started();
    aim->pitch = 0;
    aim->yaw = 0xff00;
    // The yaw takes the short way over the wrap: from 0xff00 to 0x100 is 0x200, or 512, and a
    // quarter of that per frame is 128. After one frame it stands at 0xff80, and the pitch at 400
    // / 4 = 100.
    aim->BeginAimTurn(400, 0x100, 0.0f, 4.0f);
    frame();  // time 1 of 4
    EXPECT_EQ(aim->pitch, 100);
    EXPECT_EQ(aim->yaw, 0xff80);
    // This makes five frames for a turn of four, so running past the end values would show.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(aim->pitch, 400);
    EXPECT_EQ(aim->yaw, 0x100);
    EXPECT_EQ(aim->aimTurnActive, 0);
    delete aim;
}

}  // namespace

namespace {

TEST(SlgAimTargetingTest, MuzzleLineIsAtMostThirtyUnits) {
    const SvVector muzzle = {1.0f, 2.0f, 3.0f, 1.0f};
    struct Case {
        SvVector toward;
        float length;
    };
    // The third case lies 40 and 30 away on two axes, a distance of 50 that is cut to 30. In the
    // last one both points coincide and the line has length 0.
    const Case cases[] = {{{1.0f, 2.0f, 13.0f, 1.0f}, 10.0f},
                          {{1.0f, 2.0f, 5003.0f, 1.0f}, 30.0f},
                          {{41.0f, 32.0f, 3.0f, 1.0f}, 30.0f},
                          {{1.0f, 2.0f, 3.0f, 1.0f}, 0.0f}};
    for (const Case& c : cases) {
        SvVector end;
        SlgGetMuzzleLineEnd(&end, &muzzle, &c.toward);
        SvVector d = {end.x - muzzle.x, end.y - muzzle.y, end.z - muzzle.z, 0.0f};
        EXPECT_NEAR(SvVec3Length(&d), c.length, 0.001f);
        // For coinciding points the direction has no length to divide by, so the end must still
        // come out as a number.
        EXPECT_TRUE(std::isfinite(end.x));
    }
}

TEST(SlgAimTargetingTest, SwitchPicksNearestElseFarthestAndNeverStraightAhead) {
    // From yaw 1000: d = 1000 - y. Direction 0 takes d > 0 (yaw below) as the near side.
    const SlgSwitchCandidate cands[] = {{10, 1000}, {11, 900}, {12, 500}, {13, 3000}, {14, 1800}};
    // The result is an index into the array, not an id. The differences from 1000 are 0, 100, 500,
    // -2000 and -800, so direction 0 takes index 1 and direction 1 takes index 4.
    EXPECT_EQ(SlgPickSwitchTarget(cands, 5, 1000, 0), 1);  // the nearest with d > 0
    EXPECT_EQ(SlgPickSwitchTarget(cands, 5, 1000, 1), 4);  // the nearest with d < 0
    // No candidate on the requested side: the farthest on the other.
    const SlgSwitchCandidate above[] = {{20, 1000}, {21, 1800}, {22, 3000}, {23, 2500}};
    // The differences are 0, -800, -2000 and -1500. None is positive, so the search goes round to
    // the far end, index 2.
    EXPECT_EQ(SlgPickSwitchTarget(above, 4, 1000, 0), 2);
    // Only the one straight ahead: nothing.
    EXPECT_EQ(SlgPickSwitchTarget(above, 1, 1000, 0), -1);
    EXPECT_EQ(SlgPickSwitchTarget(above, 0, 1000, 1), -1);
}

TEST_F(SlgAimControlTest, LockedTargetBeyondRangeIsDroppedThatFrame) {
    weapon(0, 0.0f, 100.0f, 90.0f, 90.0f);
    auto* hostile = unit(1);
    *hostile->GetPositionRef() = {50.0f, 0.0f, 0.0f, 1.0f};
    hostile->MarkMatrixDirty();
    SlgAimControl* aim = started(hostile->GetUnitId());
    ASSERT_EQ(aim->lockedTarget, hostile->GetUnitId());
    // The target moves: the aim follows it.
    *hostile->GetPositionRef() = {0.0f, 0.0f, 60.0f, 1.0f};
    hostile->MarkMatrixDirty();
    frame();
    EXPECT_EQ(aim->lockedTarget, hostile->GetUnitId());
    // The lock turns the aim from 16384 to 0 in a single frame, with no timed turn.
    EXPECT_NEAR(aim->yaw, 0, 1);
    // Beyond 100: dropped at once, the aim stays.
    *hostile->GetPositionRef() = {-120.0f, 0.0f, 0.0f, 1.0f};
    hostile->MarkMatrixDirty();
    frame();
    EXPECT_EQ(aim->lockedTarget, -1);
    // Had the aim still followed the target to -x, the yaw would be 49152.
    EXPECT_NEAR(aim->yaw, 0, 1);
    delete aim;
}

TEST_F(SlgAimControlTest, ScopeZoomTogglesTheFieldOfViewUntilTheViewSettles) {
    weapon(2, 0.0f, 300.0f, 10.0f, 30.0f);  // type 2: the scope (kind 1)
    const int16_t zoom = 8;                 // zoom value at level 0
    // Written after weapon(), which zeroes the record.
    std::memcpy(record_ + 88 + 12, &zoom, 2);
    SlgAimControl* aim = started();
    ASSERT_EQ(aim->attackKind, 1);
    aim->defaultZoomDegrees = 45.0f;
    aim->ToggleZoom();
    EXPECT_EQ(aim->zoomed, 1);
    EXPECT_FLOAT_EQ(aim->zoomDegrees, 8.0f);
    EXPECT_EQ(manager_->zoomFlag, 1);
    EXPECT_EQ(aim->inputEnabled, 0);
    EXPECT_NE(aim->flags & SlgAimControl::kZoomChanging, 0);
    // Locked while the view changes; the next frame it settles.
    aim->ToggleZoom();
    // The first toggle switched the input off, so this one is ignored instead of undoing the zoom
    // halfway.
    EXPECT_EQ(aim->zoomed, 1);
    frame();
    EXPECT_EQ(aim->inputEnabled, 1);
    EXPECT_EQ(aim->flags & SlgAimControl::kZoomChanging, 0);
    aim->ToggleZoom();
    EXPECT_EQ(aim->zoomed, 0);
    // Leaving the zoom returns to defaultZoomDegrees, not to a value from the record.
    EXPECT_FLOAT_EQ(aim->zoomDegrees, 45.0f);
    EXPECT_EQ(manager_->zoomFlag, 0);
    // Other kinds do not zoom.
    weapon(0, 0.0f, 300.0f, 10.0f, 30.0f);
    // The same record now holds type 0, and a new control is needed because the kind is taken at
    // Start.
    SlgAimControl* rifle = started();
    rifle->ToggleZoom();
    EXPECT_EQ(rifle->zoomed, 0);
}

}  // namespace
