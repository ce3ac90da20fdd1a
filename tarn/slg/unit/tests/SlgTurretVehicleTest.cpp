// The turret vehicle: alignment, the turn at its step, the fire, smoke and exit sequences, the
// dust by track speed and the engine's fade, stepped through the unit's real frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

constexpr float kR = 0.059135f;

// A vehicle whose effects are recorded: every started effect lives until `ended` marks it.
class RecordingVehicle : public SlgEnTurretVehicle {
  public:
    RecordingVehicle(Task* parent, BmMember* m) : SlgEnTurretVehicle(parent, m) {}
    struct Stop {
        int32_t handle;
        int fade;
        float frames;
    };
    std::vector<int32_t> started;
    std::vector<Stop> stops;
    std::vector<int32_t> ended;

  protected:
    int HasEffects() const override { return 1; }
    int32_t StartUnitEffect(int32_t id, int32_t, int32_t, int32_t) override {
        started.push_back(id);
        return static_cast<int32_t>(started.size()) + 100;
    }
    void StopEffect(int32_t handle, int fade, float frames) override {
        stops.push_back({handle, fade, frames});
    }
    int IsEffectEnded(int32_t handle) override {
        for (int32_t h : ended)
            if (h == handle)
                return 1;
        return 0;
    }
};

class SlgTurretVehicleTest : public UnitTestBase {
  protected:
    RecordingVehicle* vehicle(int32_t turnSpeed) {
        BmGetVehicle(3)->turnLimitB = turnSpeed;
        auto* v = new RecordingVehicle(root_, vehicleMember());
        v->unitId = 77;
        return v;
    }
    // A weapon entry whose record has the type at 16.
    const BmWeaponEntry* weapon(int32_t type) {
        record_.assign(128, 0);
        record_[16] = static_cast<uint8_t>(type);
        entry_.record = record_.data();
        return &entry_;
    }
    std::vector<uint8_t> record_;
    BmWeaponEntry entry_;
};

TEST_F(SlgTurretVehicleTest, AlignmentToleranceIsHalfTheDegreesEachWay) {
    auto* v = vehicle(2000);
    struct Case {
        float tolerance;
        int32_t difference;
        int aligned;
    };
    const Case cases[] = {{5, 0, 1},      {5, 455, 1},    {5, 456, 0},    {5, 65079, 0},
                          {5, 65080, 1},  {5, 0xffff, 1}, {0, 0, 1},      {0, 1, 0},
                          {0, 0xfffe, 0}, {0, 0xffff, 1}, {0, 0x8000, 0}, {90, 8000, 1}};
    for (const Case& c : cases) {
        v->turretYawTarget = 1000;
        v->turretYaw = (1000 + c.difference) & 0xffff;
        v->gunPitch = v->gunPitchTarget = 0;
        EXPECT_EQ(v->IsTurretAligned(c.tolerance), c.aligned) << c.tolerance << " " << c.difference;
    }
    // Any pitch error refuses.
    v->turretYaw = v->turretYawTarget;
    v->gunPitch = 1;
    EXPECT_EQ(v->IsTurretAligned(5), 0);
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, TurretTurnsAtItsStepAndSnapsInsideIt) {
    struct Case {
        int32_t speed, yaw, target, pitch, pitchTarget;
        int32_t yawAfter, pitchAfter;
    };
    const Case cases[] = {
        // Inside the step either way: snaps.
        {2000, 0, 1500, 0, 0, 1500, 0},
        {2000, 1500, 0, 0, 0, 0, 0},
        // Half a turn apart: turns by +step; the gun by half the step.
        {2000, 0, 0x8000, 0, 0x4000, 2000, 1000},
        // Short way round is down.
        {2000, 10000, 0, 3000, 0, 8000, 2000},
        // A turn speed below 100 a frame turns 100; the gun 50.
        {40, 0, 0x4000, 0, 0x4000, 100, 50},
    };
    for (const Case& c : cases) {
        auto* v = vehicle(c.speed);
        v->turretYaw = c.yaw;
        v->turretYawTarget = c.target;
        v->gunPitch = c.pitch;
        v->gunPitchTarget = c.pitchTarget;
        frame();
        EXPECT_EQ(v->turretYaw, c.yawAfter) << c.yaw << " -> " << c.target;
        EXPECT_EQ(v->gunPitch, c.pitchAfter) << c.pitch << " -> " << c.pitchTarget;
        v->Kill();
        frame();
    }
}

TEST_F(SlgTurretVehicleTest, TargetsAreRelativeToTheBody) {
    auto* v = vehicle(2000);
    v->GetRotationRef()->y = 0x4000;
    v->MarkMatrixDirty();
    v->SetTurretTarget(0x5000, 0x10010);
    EXPECT_EQ(v->turretYawTarget, 0x1000);
    EXPECT_EQ(v->gunPitchTarget, 0x10);
    EXPECT_EQ(v->turretYaw, 0);
    v->SetTurretAngles(0x3000, 0x20);
    EXPECT_EQ(v->turretYaw, 0xf000);
    int32_t yaw = -1, pitch = -1;
    EXPECT_EQ(v->GetTurretAngles(&yaw, &pitch), 0x4000);
    EXPECT_EQ(yaw, 0x3000);
    EXPECT_EQ(pitch, 0x20);
    v->ClearTurretTarget();
    EXPECT_EQ(v->turretYawTarget, 0);
    EXPECT_EQ(v->gunPitchTarget, 0);
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, FireMotionsByWeaponType) {
    auto* v = vehicle(2000);
    // Charged types: the threshold passes at 144 frames, the motion ends at 230.
    for (int32_t type : {35, 36, 40}) {
        v->StartFireMotion(weapon(type));
        int frames = 0;
        for (; frames < 143; ++frames)
            frame();
        EXPECT_FALSE(v->IsFireThresholdPassed()) << type;
        frame();
        ++frames;
        EXPECT_TRUE(v->IsFireThresholdPassed()) << type;
        for (; frames < 229; ++frames)
            frame();
        EXPECT_TRUE(v->IsFireActive()) << type;
        frame();
        EXPECT_FALSE(v->IsFireActive()) << type;
        EXPECT_FLOAT_EQ(v->GetFireTime(), 0.0f);
    }
    // Ordinary types take 30 frames; type 26 loops until stopped.
    v->StartFireMotion(weapon(3));
    for (int i = 0; i < 29; ++i)
        frame();
    EXPECT_TRUE(v->IsFireActive());
    frame();
    EXPECT_FALSE(v->IsFireActive());
    v->StartFireMotion(weapon(26));
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_TRUE(v->IsFireActive());
    v->StopLoopedFire();
    EXPECT_FALSE(v->IsFireActive());
    // Types outside 0..50 are ignored.
    v->fireType = 7;
    v->StartFireMotion(weapon(51));
    EXPECT_EQ(v->fireType, 7);
    EXPECT_FALSE(v->IsFireActive());
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, DustStartsAtThreeTenthsAndFadesAtTwo) {
    const struct {
        int32_t ground, effect;
    } kinds[] = {{0, 30}, {3, 30}, {9, 30},  {6, 58}, {12, 58},
                 {1, -1}, {2, -1}, {-1, -1}, {13, -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(SlgGetDustEffect(k.ground), k.effect) << k.ground;

    auto* v = vehicle(2000);
    v->groundCode = 6;
    v->SetTrackSpeeds(0.0f, 0.25f * kR);
    frame();
    EXPECT_TRUE(v->started.empty());
    v->SetTrackSpeeds(-0.3f * kR, 0.0f);
    frame();
    ASSERT_EQ(v->started.size(), 1u);
    EXPECT_EQ(v->started[0], 58);
    // 0.25 R keeps it playing; 0.2 R fades it over 60 frames, once.
    v->SetTrackSpeeds(0.25f * kR, 0.0f);
    frame();
    EXPECT_TRUE(v->stops.empty());
    v->SetTrackSpeeds(0.2f * kR, -0.2f * kR);
    frame();
    frame();
    ASSERT_EQ(v->stops.size(), 1u);
    EXPECT_EQ(v->stops[0].fade, 1);
    EXPECT_FLOAT_EQ(v->stops[0].frames, 60.0f);
    // Once it has ended it is released; a new one needs 0.3 R again.
    v->ended.push_back(v->dustEffect);
    frame();
    EXPECT_EQ(v->dustEffect, -1);
    v->SetTrackSpeeds(0.25f * kR, 0.0f);
    frame();
    EXPECT_EQ(v->started.size(), 1u);
    v->SetTrackSpeeds(0.3f * kR, 0.0f);
    frame();
    EXPECT_EQ(v->started.size(), 2u);
    // Another ground under it fades it too.
    const size_t stops = v->stops.size();
    v->groundCode = 0;
    frame();
    EXPECT_EQ(v->stops.size(), stops + 1);
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, SmokeAndExitSequences) {
    auto* v = vehicle(2000);
    // Smoke: effect 72, then the sequence ends past 180 frames; it blocks the fire motion.
    v->StartSmokeSequence();
    frame();
    ASSERT_EQ(v->started.size(), 1u);
    EXPECT_EQ(v->started[0], 72);
    for (int i = 0; i < 180; ++i)
        frame();
    EXPECT_TRUE(v->smokeActive);
    frame();
    EXPECT_FALSE(v->smokeActive);
    EXPECT_FALSE(v->IsFireActive());
    // Exit: effect 27 at once, hidden at 30 frames, ended with its effect.
    EXPECT_TRUE(v->IsExitEffectLive());  // the smoke's effect is still held
    v->started.clear();
    v->StartExitSequence();
    EXPECT_FALSE(v->IsExitEffectLive());  // stopped at once
    ASSERT_FALSE(v->stops.empty());
    EXPECT_EQ(v->stops.back().fade, 0);
    frame();
    ASSERT_FALSE(v->started.empty());
    EXPECT_EQ(v->started.back(), 27);
    for (int i = 0; i < 29; ++i)
        frame();
    EXPECT_EQ(v->hidden, 0);
    frame();
    EXPECT_EQ(v->hidden, 1);
    EXPECT_TRUE(v->exitActive);
    v->ended.push_back(v->sequenceEffect);
    frame();
    EXPECT_FALSE(v->exitActive);
    EXPECT_FALSE(v->IsExitEffectLive());
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, EngineVolumeFadesOutsideTheMoveState) {
    auto* v = vehicle(2000);
    v->engineVolume = 0.5f;
    // 0.5 x 0.75^21 is still above 0.001; the 22nd frame snaps it to 0.
    for (int i = 0; i < 21; ++i)
        frame();
    EXPECT_GT(v->engineVolume, 0.001f);
    frame();
    EXPECT_FLOAT_EQ(v->engineVolume, 0.0f);
    EXPECT_EQ(v->engineSe, -1);
    v->Kill();
    frame();
}

TEST_F(SlgTurretVehicleTest, AVehicleTurnsAboutYThenXThenZ) {
    auto* v = vehicle(2000);
    *v->GetPositionRef() = {10.0f, 2.0f, -5.0f, 1.0f};
    *v->GetRotationRef() = {0x1000, 0x2000, 0x800, 0};
    v->MarkMatrixDirty();
    SvMatrix expected;
    SvMtxIdentity(&expected);
    SvMtxTranslate(&expected, &expected, v->GetPositionRef());
    SvMtxRotateY(&expected, &expected, 0x2000);
    SvMtxRotateX(&expected, &expected, 0x1000);
    SvMtxRotateZ(&expected, &expected, 0x800);
    const SvMatrix* m = v->GetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m->m[i][j], expected.m[i][j], 1e-5f) << i << j;
    // A soldier turns about Z, Y and X: the two differ for this rotation.
    Soldier* s = unit(0);
    *s->GetPositionRef() = *v->GetPositionRef();
    *s->GetRotationRef() = *v->GetRotationRef();
    s->MarkMatrixDirty();
    float difference = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            difference += std::fabs(s->GetMatrix()->m[i][j] - m->m[i][j]);
    EXPECT_GT(difference, 0.01f);
    // A change of position marks it for rebuilding.
    v->GetPositionRef()->x = 20.0f;
    v->MarkMatrixDirty();
    EXPECT_FLOAT_EQ(v->GetMatrix()->m[3][0], 20.0f);
    v->Kill();
    frame();
}

}  // namespace
