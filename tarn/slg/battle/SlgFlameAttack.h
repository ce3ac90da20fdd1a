#pragma once
// The flame attack kind ("ATKT", kind 6): plays the flame; the flame effect reports each unit a
// particle reaches (`FlameHit`), and every unit is hit at most once per attack.
#include <cstdint>

#include "tarn/slg/battle/SlgActOnceShot.h"
#include "tarn/slg/battle/SlgAttackServer.h"

class SlgFlameAttackParam : public SlgAttackParam {
  public:
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override;
};

class SlgFlameAttack : public SlgAttack {
  public:
    SlgFlameAttack(const SlgFlameAttackParam& param, const SlgAttackRecord* record);
    ~SlgFlameAttack() override;
    SlgAttackShot* CreateShot() override;

    // A flame particle reached `unit` at `particle` on the flame's path point `pathPoint`, at
    // `distance` from the attacker: 1 when the unit is hit now.
    int FlameHit(SlgDamageUnit* unit, const SvVector& pathPoint, const SvVector& particle,
                 float distance);
    // The flame attack of an attacker, for the flame effect (null without one).
    static SlgFlameAttack* FindByAttacker(int32_t attackerUnitId);
    int IsHit(int32_t unitId) const;

  private:
    struct HitNode {
        int32_t unitId;
        HitNode* next;
    };
    HitNode* hits_ = nullptr;
};

// The flame's effect is `effect`; its sound plays while it burns.
class SlgFlameShot : public SlgActOnceShot {
  public:
    explicit SlgFlameShot(SlgAttack* owner);
    ~SlgFlameShot() override;

    int32_t flameSound = -1;

  protected:
    void Act() override;
    void EffectEnded() override { stopSound(); }

  private:
    void stopSound();
};

// A stream particle of `attack` reached `target` at `position`, on the stream's step at
// `stepPosition`, at `distance` from the attacker (mode 0): the flame's hit. 1 when the target is
// hit now; 0 for any other kind of attack (logged once).
int ApplyStreamHit(SlgAttack* attack, SlgDamageUnit* target, const SvVector& stepPosition,
                   const SvVector& position, float distance, int32_t mode);
