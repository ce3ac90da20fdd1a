// The AIMING unit state: aim rotations turn a vehicle's turret (stale serials dropped for a unit
// that is not acting), and CANCEL ends in STAY.
#include <gtest/gtest.h>

#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

class SlgUnitAimingTest : public UnitTestBase {
  protected:
    SlgEnTurretVehicle* aimingVehicle() {
        BmGetVehicle(3)->turnLimitB = 2000;
        auto* v = new SlgEnTurretVehicle(root_, vehicleMember());
        v->unitId = 91;
        v->RequestChangeState(kSlgUnitStateAiming);
        frame();
        EXPECT_EQ(v->GetStateId(), kSlgUnitStateAiming);
        return v;
    }
    void rotate(SlgUnit* u, int32_t elevation, int32_t yaw, int32_t serial) {
        SlgUnitPostMessage m(u, kSlgUnitStateAiming, 1800);
        m.SetParam0(elevation);
        m.SetParam1(yaw);
        m.SetParam2(serial);
        m.Send();
        frame();
    }
};

TEST_F(SlgUnitAimingTest, AimRotationsTurnTheTurretAndStaleOnesAreDropped) {
    SlgEnTurretVehicle* v = aimingVehicle();
    rotate(v, 0x100, 0x2000, 7);
    EXPECT_EQ(v->turretYawTarget, 0x2000);
    EXPECT_EQ(v->gunPitchTarget, 0x100);
    // Serial 5 after 7, on a unit that is not acting: ignored.
    rotate(v, 0x200, 0x3000, 5);
    EXPECT_EQ(v->turretYawTarget, 0x2000);
    rotate(v, 0x200, 0x3000, 8);
    EXPECT_EQ(v->turretYawTarget, 0x3000);
    // The turret turns toward it at its step.
    for (int i = 0; i < 20 && !v->IsTurretAligned(0.0f); ++i)
        frame();
    EXPECT_EQ(v->turretYaw, 0x3000);
    EXPECT_EQ(v->gunPitch, 0x200);
    v->Kill();
    frame();
}

TEST_F(SlgUnitAimingTest, CancelEndsInStay) {
    SlgEnTurretVehicle* v = aimingVehicle();
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(v->GetStateId(), kSlgUnitStateAiming) << "aiming stays until cancelled";
    SlgUnitPostMessage cancel(v, kSlgUnitStateAiming, 1801);
    cancel.Send();
    for (int i = 0; i < 6 && v->GetStateId() == kSlgUnitStateAiming; ++i)
        frame();
    EXPECT_EQ(v->GetStateId(), kSlgUnitStateStay);
    v->Kill();
    frame();
}

}  // namespace
