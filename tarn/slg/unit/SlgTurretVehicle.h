#pragma once
// The vehicle that turns a turret and a gun toward target angles at its turn speed: it keeps
// the muzzle matrices shots and the aim read, plays the engine loop and the dust, charge, smoke
// and exit effects, and steps the track, hatch-figure and fire motions. Angles are unsigned
// 16-bit turn units held in 32-bit words; timers count frames.
#include <cstdint>

#include "tarn/slg/unit/SlgVehicle.h"

class SvModelObject;
class SvMotion;

// The reference track speed: dust, track rates and the move state's speeds are relative to it.
constexpr float kSlgTrackSpeedReference = 0.059135f;

// The dust effect of a ground code (compared unsigned), -1 for none.
int32_t SlgGetDustEffect(int32_t groundCode);

class SlgTurretVehicle : public SlgVehicle {
  public:
    static constexpr int32_t kNodeCount = 8;
    static constexpr int32_t kTurretYawNode = 1;
    static constexpr int32_t kGunNode = 2;
    static constexpr int32_t kMainMuzzleNode = 5;
    static constexpr int32_t kSecondMuzzleNode = 6;

    SlgTurretVehicle(Task* parent, BmMember* member);
    ~SlgTurretVehicle() override;

    // ---- Frame ----
    void Phase1Begin() override;
    void Phase2Begin() override;
    void Draw() override;
    void Kill() override;
    // The pose from the motion, with the turret's angles written over it.
    void EvaluatePose() override;
    // The collision of the unit's first model package, with the special shape remembered.
    int SetupVehicleCollision();
    // Builds the second body model and the part models from model packages 1..4 (none are
    // handed in yet), hangs them and looks the nodes up.
    void SetupResources();
    void LookUpNodes();

    // ---- Turret ----
    // World yaw and pitch of the gun; answers the body yaw.
    int32_t GetTurretAngles(int32_t* yaw, int32_t* pitch);
    void SetTurretTarget(int32_t worldYaw, int32_t pitch) override;
    void SetTurretAngles(int32_t worldYaw, int32_t pitch);
    void AimTurretAlong(const SvVector* direction) override;
    void ClearTurretTarget();
    int IsTurretAligned(float toleranceDegrees) const;
    void GetTurretAim(int32_t* yaw, int32_t* pitch) override { GetTurretAngles(yaw, pitch); }
    void SetTurretAim(int32_t yaw, int32_t pitch) override { SetTurretAngles(yaw, pitch); }
    int IsTurretAimed(float toleranceDegrees) const override {
        return IsTurretAligned(toleranceDegrees);
    }
    void StartFire(const BmWeaponEntry* weapon) override { StartFireMotion(weapon); }
    void StopFire() override { StopLoopedFire(); }
    int IsFiring() const override { return IsFireActive(); }
    float GetFireProgress() const override { return GetFireTime(); }
    void RestTurret() override { ClearTurretTarget(); }
    // The model the turret nodes live in: part 1, else the body's model object.
    SvModelObject* GetTurretModel() const;
    // The main muzzle in model space with the turret posed at (worldYaw, pitch).
    void GetTurretMatrix(int32_t worldYaw, int32_t pitch, SvMatrix* out);
    void GetMuzzleTransform(SvMatrix* out, SvVector* pivotOnBarrel, SvVector* direction);
    int32_t GetBodyYaw();
    // One frame of the turret turn (step 4 of the frame update).
    void StepTurret(float frameStep);

    // ---- Fire, smoke, exit, hatch, tracks ----
    void StartFireMotion(const BmWeaponEntry* weapon);
    void StopLoopedFire();
    float GetFireTime() const { return fireTime; }
    int IsFireActive() const { return fireActive; }
    int IsFireThresholdPassed() const { return fireTime >= fireThreshold; }
    void StartExitSequence();
    int IsExitEffectLive() const { return sequenceEffect != -1; }
    void StartSmokeSequence();
    void StartHatchMotion();
    float GetHatchTime() const { return hatchTime; }
    int IsHatchActive() const { return hatchState != 0; }
    void SetTrackSpeeds(float side, float forward) override {
        sideSpeed = side;
        forwardSpeed = forward;
    }
    float GetSideSpeed() const { return sideSpeed; }
    float GetForwardSpeed() const { return forwardSpeed; }
    void SetMoveMotion(int32_t m) override { moveMotion = m; }
    int32_t GetMoveMotion() const override { return moveMotion; }
    SvModelObject* GetPartModel(int32_t index) const {
        return index >= 0 && index < 4 ? parts[index] : nullptr;
    }
    // The steps of the frame update, in its order.
    void StepExit(float frameStep);
    void StepDust();
    void StepSmoke(float frameStep);
    void StepFire(float frameStep);
    void StepTrackMotion();
    void StepHatch(float frameStep);
    void StepEngine();

    int32_t hidden = 0;
    int32_t moveMotion = 0;
    int32_t currentMoveMotion = 0;
    int32_t motionPlayMode = 1;
    float sideSpeed = 0.0f;
    float forwardSpeed = 0.0f;
    SvModelObject* bodyModel2 = nullptr;
    SvModelObject* parts[4] = {};
    int32_t hatchState = 0;
    float hatchTime = 0.0f;
    int32_t exitActive = 0;
    float exitTime = 0.0f;
    int32_t sequenceEffect = -1;
    int32_t dustEffect = -1;
    int32_t dustGround = 0;
    int32_t engineSe = -1;
    float engineVolume = 0.0f;
    int8_t nodes[kNodeCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t turretYaw = 0;
    int32_t turretYawTarget = 0;
    int32_t turretStep = 1000;
    int32_t gunPitch = 0;
    int32_t gunPitchTarget = 0;
    int32_t gunStep = 500;
    int32_t fireType = 24;
    float fireTime = 0.0f;
    float fireDuration = 30.0f;
    float fireThreshold = 0.0f;
    int32_t fireActive = 0;
    int32_t smokeActive = 0;
    int32_t groundCode = -1;
    // The first collision shape of model package 0 whose attribute 0 is 2001.
    const void* specialShape = nullptr;

  protected:
    // The effects the sequences start, stop and watch (the battle's effect manager; a missing
    // manager starts nothing). Answers the handle, -1 for none.
    virtual int HasEffects() const;
    virtual int32_t StartUnitEffect(int32_t effectId, int32_t a, int32_t b, int32_t c);
    virtual void StopEffect(int32_t handle, int fade, float frames);
    virtual int IsEffectEnded(int32_t handle);
    virtual void StartChargeEffect(const BmWeaponEntry* weapon);
    // Motion `index` of model package `package`'s set (none are handed in yet: null).
    virtual SvMotion* GetPackageMotion(int32_t package, int32_t index);

  private:
    int32_t turnSpeed() const;
    void poseTurret();
    void writeNodeRotation(int32_t node, int axis, int32_t angle);
    int nodeMatrix(int32_t node, SvMatrix* out);
    float frameStep() const;
    void releaseModels();
    int exitStarted_ = 0;
    int dustFading_ = 0;
};
