#pragma once
// The radiation attack kind ("ATKF", kind 2): hits every unit and map object whose parts lie on
// a ray of the weapon's raw range inside a horizontal fan in front of the attacker.
#include <cstdint>

#include "tarn/slg/battle/SlgActOnceShot.h"
#include "tarn/slg/battle/SlgAttackServer.h"

// One target as the fan test sees it: the fan origin, the first and second part (radius -1
// none), the ray length, the margin about the ray, the fan width, pitch and heading (16-bit
// angles) and whether the whole target must lie in the fan.
struct SlgRadiationTarget {
    SvVector origin;
    SvVector partA;
    SvVector partB;
    float radiusA = -1.0f;
    float radiusB = -1.0f;
    float length = 0.0f;
    float margin = 0.0f;
    int32_t width = 0;
    int32_t pitch = 0;
    int32_t heading = 0;
    int32_t whole = 0;
};

class SlgRadiationAttackParam : public SlgAttackParam {
  public:
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override;
};

class SlgRadiationAttack : public SlgAttack {
  public:
    SlgRadiationAttack(const SlgRadiationAttackParam& param, const SlgAttackRecord* record);
    SlgAttackShot* CreateShot() override;

    int32_t muzzleEffect = -1;
};

// The muzzle effect taken over from the attack is `effect`; the hit search is the act.
class SlgRadiationShot : public SlgActOnceShot {
  public:
    explicit SlgRadiationShot(SlgAttack* owner);

    // 0 when the first part is hit, 1 the second, -1 neither; `out` takes the ray point nearest
    // the part that was hit.
    static int32_t TestTarget(const SlgRadiationTarget& target, SvVector* out);

  protected:
    void Act() override;
};
