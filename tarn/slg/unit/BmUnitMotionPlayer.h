#pragma once
// The battle unit's motion player: the end and the wrap of the main motion become the unit's
// flags 0x1 and 0x2, which the unit clears at its next phase-4 step.
#include "tarn/framework/BmUnit.h"
#include "tarn/framework/KdMotionPlayer.h"

class BmUnitMotionPlayer : public KdMotionPlayer {
  public:
    explicit BmUnitMotionPlayer(BmUnit* unit) : KdMotionPlayer(unit), unit_(unit) {}
    void OnMotionFinished() override { unit_->flags |= BmUnit::kMotionFinished; }
    void OnMotionLooped() override { unit_->flags |= BmUnit::kMotionLooped; }
    BmUnit* GetUnit() const { return unit_; }

  private:
    BmUnit* unit_;
};
