#pragma once
// State requests: message handles that ask the battle system to change, store or restore a
// state, end a unit action or post a message to the running state, and handles addressed to
// the current state itself. Construct, fill by position, Send (an invalid request is not sent).
#include <cstdint>

#include "tarn/framework/KdMessage.h"

class SlgSysRequest : public KdMessage {
  public:
    SlgSysRequest(int32_t id);
    // Integer parameter i holds the low 8 bits, sign-extended.
    void SetByte(int i, int32_t value) { SetInt(i, static_cast<int8_t>(value)); }
};

class SlgSysChangeState : public SlgSysRequest {
  public:
    explicit SlgSysChangeState(int32_t state);
    void SetForced() { SetInt(6, 1); }
};

class SlgSysStoreState : public SlgSysRequest {
  public:
    explicit SlgSysStoreState(int32_t state);
};

#define SLG_CHANGE_REQUEST(Name, number)    \
    class Name : public SlgSysChangeState { \
      public:                               \
        Name();                             \
        int CanSend() override;             \
    }
SLG_CHANGE_REQUEST(SlgSysChangeStateBoot, 1);
SLG_CHANGE_REQUEST(SlgSysChangeStateSelectUnit, 2);
SLG_CHANGE_REQUEST(SlgSysChangeStateStartPhase, 3);
SLG_CHANGE_REQUEST(SlgSysChangeStateEndPhase, 4);
SLG_CHANGE_REQUEST(SlgSysChangeStateStartUnitAction, 5);
SLG_CHANGE_REQUEST(SlgSysChangeStateEndUnitAction, 6);
SLG_CHANGE_REQUEST(SlgSysChangeStateEndBattle, 7);
SLG_CHANGE_REQUEST(SlgSysChangeStateMove, 8);
SLG_CHANGE_REQUEST(SlgSysChangeStateReinforce, 22);
SLG_CHANGE_REQUEST(SlgSysChangeStateInterceptCamera, 27);
#undef SLG_CHANGE_REQUEST

#define SLG_STORE_REQUEST(Name)            \
    class Name : public SlgSysStoreState { \
      public:                              \
        Name();                            \
        int CanSend() override;            \
    }
SLG_STORE_REQUEST(SlgSysStoreStateAttack);
SLG_STORE_REQUEST(SlgSysStoreStateOccupy);
SLG_STORE_REQUEST(SlgSysStoreStateClimbLadder);
SLG_STORE_REQUEST(SlgSysStoreStateRepair);
SLG_STORE_REQUEST(SlgSysStoreStateDropOut);
SLG_STORE_REQUEST(SlgSysStoreStateDestroyMapObject);
SLG_STORE_REQUEST(SlgSysStoreStateRideOnVehicle);
SLG_STORE_REQUEST(SlgSysStoreStateKatyusha);
SLG_STORE_REQUEST(SlgSysStoreStateRepairObject);
SLG_STORE_REQUEST(SlgSysStoreStateLiveCamera);
SLG_STORE_REQUEST(SlgSysStoreStateRescue);
#undef SLG_STORE_REQUEST

class SlgSysRestoreState : public SlgSysRequest {
  public:
    SlgSysRestoreState() : SlgSysRequest(10002) {}
};

class SlgSysEndUnitAction : public SlgSysRequest {
  public:
    SlgSysEndUnitAction();
    int CanSend() override { return GetInt(0) >= 0; }
};

class SlgSysPostStateMessage : public SlgSysRequest {
  public:
    SlgSysPostStateMessage(int32_t state, int32_t inner);
    int CanSend() override;
};

class SlgSysPostEndPhaseSelect : public SlgSysPostStateMessage {
  public:
    SlgSysPostEndPhaseSelect();
    int CanSend() override;
};

class SlgSysPostEndPhaseOrder : public SlgSysPostStateMessage {
  public:
    SlgSysPostEndPhaseOrder();
    int CanSend() override;
};

// A handle addressed to the current state at construction (never delivered without one).
class SlgStateRequest : public KdMessage {
  public:
    SlgStateRequest(int32_t id, int32_t state);
    void SetByte(int i, int32_t value) { SetInt(i, static_cast<int8_t>(value)); }

  protected:
    // Whether the system's current state is still `state_`.
    int IsFor() const;

  private:
    int32_t state_;
};

#define SLG_STATE_REQUEST(Name)           \
    class Name : public SlgStateRequest { \
      public:                             \
        Name();                           \
        int CanSend() override;           \
    }
SLG_STATE_REQUEST(SlgStartUnitActionCommand);
SLG_STATE_REQUEST(SlgReinforceCommand);
SLG_STATE_REQUEST(SlgRideOnVehicleCommand);
SLG_STATE_REQUEST(SlgInterceptCameraStart);
SLG_STATE_REQUEST(SlgInterceptCameraShot);
SLG_STATE_REQUEST(SlgInterceptCameraTime);
#undef SLG_STATE_REQUEST
