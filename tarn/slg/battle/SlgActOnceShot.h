#pragma once
// A shot that acts in its first update and ends once its effect has ended (states 0 new,
// 1 acting, 2 waiting for the effect, 3 done): the radiation and flame shots.
#include <cstdint>

#include "tarn/slg/battle/SlgAttackServer.h"

class SlgActOnceShot : public SlgAttackShot {
  public:
    explicit SlgActOnceShot(SlgAttack* owner) : SlgAttackShot(owner) {}
    // Stops the effect at once.
    ~SlgActOnceShot() override;
    void Update() final;
    void Draw() override {}

    int32_t state = 0;
    int32_t effect = -1;

  protected:
    virtual void Act() = 0;
    // The effect has ended and was stopped.
    virtual void EffectEnded() {}
};
