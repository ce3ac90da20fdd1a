#pragma once
// The thirteen unit states. Each carries its id, tag and name; the standing states (STAY and
// MORIBUND) stay until a change, every other state completes at its first update and asks for
// STAY. The states' own phases (set-up, motions, attacks, damage) come with their own work.
#include "tarn/slg/unit/SlgUnitState.h"

class SlgUnitStateBasic : public SlgUnitState {
  public:
    SlgUnitStateBasic(SlgUnit* unit, int32_t id, KdMessageRecord* message, uint32_t tag,
                      const char* name, int standing);
    ~SlgUnitStateBasic() override;
    void Update() override;
    void End() override;

  private:
    int standing_;
};

#define SLG_UNIT_STATE_CLASS(Class)                     \
    class Class : public SlgUnitStateBasic {            \
      public:                                           \
        Class(SlgUnit* unit, KdMessageRecord* message); \
    };
SLG_UNIT_STATE_CLASS(SlgUnitStateInit)
SLG_UNIT_STATE_CLASS(SlgUnitStateStay)
SLG_UNIT_STATE_CLASS(SlgUnitStateMove)
SLG_UNIT_STATE_CLASS(SlgUnitStateActiveStart)
SLG_UNIT_STATE_CLASS(SlgUnitStateActiveEnd)
SLG_UNIT_STATE_CLASS(SlgUnitStateAiming)
SLG_UNIT_STATE_CLASS(SlgUnitStateAttack)
SLG_UNIT_STATE_CLASS(SlgUnitStateDamage)
SLG_UNIT_STATE_CLASS(SlgUnitStateBlownAway)
SLG_UNIT_STATE_CLASS(SlgUnitStateMoribund)
SLG_UNIT_STATE_CLASS(SlgUnitStateRepair)
SLG_UNIT_STATE_CLASS(SlgUnitStateMedical)
SLG_UNIT_STATE_CLASS(SlgUnitStateRescue)
#undef SLG_UNIT_STATE_CLASS
