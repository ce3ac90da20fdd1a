#pragma once
// The vehicle whose turret and gun are nodes of its one body model (tag "SVCL"): the turret
// slews its yaw and the gun's pitch toward targets at the turret record's speed, aims at
// points, times its attack animation and runs the destruction sequence (effect 27, sound
// 300072, hidden 30 frames in unless the wreck stays).
#include <cstdint>

#include "tarn/slg/unit/SlgVehicle.h"

class SlgSingleModelVehicle : public SlgVehicle {
  public:
    static constexpr uint32_t kYawNodeId = 0x1210111;
    static constexpr uint32_t kPitchNodeId = 0x3212121;
    static constexpr uint32_t kMuzzleNodeId = 0x4212121;

    SlgSingleModelVehicle(Task* parent, BmMember* member);
    ~SlgSingleModelVehicle() override;

    void Phase1Begin() override;
    void Phase2End() override;
    void Phase4Begin() override;
    void Draw() override;
    void Kill() override;
    // Finds the three nodes and whether the wreck stays.
    void SetUpResources();

    int32_t GetTurretAngles(int32_t* outYaw, int32_t* outPitch);
    void SetTurretTarget(int32_t worldYaw, int32_t pitch) override;
    void SetTurretAngles(int32_t worldYaw, int32_t pitch);
    // The pitch toward the point, in radians; the targets take the point's direction.
    float AimAt(const SvVector* point);
    int IsTurretOnTarget(float degrees) const;
    // The muzzle node's world matrix (an empty first row reads as the identity), its position
    // and forward direction; 0 without a muzzle node.
    int GetMuzzleTransform(SvMatrix* out, SvVector* position, SvVector* direction);
    void StepTurret(float frameStep);

    void StartAttackAnimation(const BmWeaponEntry* weapon);
    void StopAttackAnimation() {
        attackAnimMode = 0;
        attackAnimTime = 0.0f;
    }
    float GetAttackAnimTime() const { return attackAnimMode == 0 ? 0.0f : attackAnimTime; }
    int IsAttackAnimating() const { return attackAnimMode != 0; }
    // Returns whether the pose is applied this frame.
    int StepAttackAnimation(float frameStep);

    void StartDestruction();
    int IsDestructionEffectOn() const { return destructionEffect != -1; }
    void StepDestruction(float frameStep);
    void SetLinkedValue(int32_t v) { linkedValue = v; }
    int32_t GetLinkedValue() const { return 0; }
    SlgSingleModelVehicle* GetSelfVehicle() { return this; }

    int32_t keepsWreck = 0;
    int32_t hiddenAfterDestruction = 0;
    int32_t destroying = 0;
    float destructionTime = 0.0f;
    int32_t destructionEffect = -1;
    int32_t linkedValue = 0;
    int32_t turretYaw = 0;
    int32_t targetYaw = 0;
    int32_t yawSpeed = 1000;
    int32_t gunPitch = 0;
    int32_t targetPitch = 0;
    int32_t pitchSpeed = 500;
    int8_t yawNode = 0, pitchNode = 0, muzzleNode = 0;
    int32_t lastWeaponType = 0;
    int32_t attackAnimMode = 0;
    float attackAnimTime = 0.0f;
    float attackAnimLength = 30.0f;

  protected:
    // The battle's effect manager (none: nothing starts, and an effect counts as ended).
    virtual int32_t StartUnitEffect(int32_t effect);
    virtual void StopEffect(int32_t handle);
    virtual int IsEffectEnded(int32_t handle);
    // The turret record's integer turn speed, its flags and loop time (the vehicle record's).
    virtual int32_t GetTurretTurnSpeed() const;
    virtual float GetTurretLoopTime() const;

  private:
    void applyPose();
    int32_t bodyHeading();
    bool started_ = false;
};
