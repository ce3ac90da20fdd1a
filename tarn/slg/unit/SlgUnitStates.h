#pragma once
// The thirteen unit states. Each carries its id, tag and name; the standing states (STAY and
// MORIBUND) stay until a change, every other state completes at its first update and asks for
// STAY. The states' own phases (set-up, motions, attacks, damage) come with their own work.
#include "tarn/slg/unit/SlgStayTurn.h"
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
SLG_UNIT_STATE_CLASS(SlgUnitStateMove)
SLG_UNIT_STATE_CLASS(SlgUnitStateActiveStart)
SLG_UNIT_STATE_CLASS(SlgUnitStateActiveEnd)
SLG_UNIT_STATE_CLASS(SlgUnitStateAttack)
SLG_UNIT_STATE_CLASS(SlgUnitStateDamage)
SLG_UNIT_STATE_CLASS(SlgUnitStateBlownAway)
SLG_UNIT_STATE_CLASS(SlgUnitStateMoribund)
SLG_UNIT_STATE_CLASS(SlgUnitStateRepair)
SLG_UNIT_STATE_CLASS(SlgUnitStateMedical)
SLG_UNIT_STATE_CLASS(SlgUnitStateRescue)
#undef SLG_UNIT_STATE_CLASS

// STAY: the unit stands; it takes the turn requests of a standing unit (messages 1600-1603)
// and turns toward their target each update.
class SlgUnitStateStay : public SlgUnitStateBasic {
  public:
    SlgUnitStateStay(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;
    int OnChangeState(KdMessageRecord* message);
    int OnRotateAngleY(KdMessageRecord* message) { return turn.OnRotateAngleY(message); }
    int OnStopRotateAngleY(KdMessageRecord* message) { return turn.OnStopRotateAngleY(message); }
    int OnRotateHeadAngleXY(KdMessageRecord* message) { return turn.OnRotateHeadAngleXY(message); }
    int IsTurnFinished() const { return turn.IsTurnFinished(); }

    SlgStayTurn turn;
};

// AIMING: the unit aims while the player (or the AI) turns the aim: a soldier raises its
// weapon's aim motion, the aim rotation turns a soldier's body or a vehicle's turret, and the
// acting unit tells the other members of its aim every 4 time units. CANCEL ends it in STAY.
class SlgUnitStateAiming : public SlgUnitState {
  public:
    static constexpr int32_t kMsgChangeAimRot = 1800;
    static constexpr int32_t kMsgCancel = 1801;
    static constexpr int32_t kMsgChangeEquip = 1802;

    SlgUnitStateAiming(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateAiming() override;
    void Update() override;
    void End() override;
    int OnChangeAimRot(KdMessageRecord* message);
    int OnCancel(KdMessageRecord* message);
    int OnChangeEquip(KdMessageRecord* message);

    int32_t phase = 0;
    int32_t subPhase = 0;
    int32_t cancelled = 0;
    int32_t elevation = 0;
    int32_t yaw = 0;
    uint32_t rotSerial = 0;
    float sendTimer = 4.0f;
    int32_t weaponSlot = -1;
    int32_t weaponType = -1;
    int32_t aimMotion = -1;

  private:
    // The aim start of a soldier; 1 when it is over.
    int aimStart();
    void sendRotation();
    void takeWeapon();
};
