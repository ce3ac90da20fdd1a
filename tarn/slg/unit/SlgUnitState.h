#pragma once
// The unit-state base every battle unit state derives from: the battle unit, the unit's
// behaviour object and its last request, the completion mark, the start and end log lines, and
// the factory that makes a state object from a state id.
#include <cstdint>

#include "tarn/framework/BmUnitState.h"

class SlgBehaviour;
class SlgUnit;
class KdEntity;

constexpr int32_t kSlgUnitStateInit = 10001;
constexpr int32_t kSlgUnitStateStay = 10002;
constexpr int32_t kSlgUnitStateActiveStart = 10003;
constexpr int32_t kSlgUnitStateActiveEnd = 10004;
constexpr int32_t kSlgUnitStateMove = 10005;
constexpr int32_t kSlgUnitStateDamage = 10006;
constexpr int32_t kSlgUnitStateMoribund = 10007;
constexpr int32_t kSlgUnitStateMedical = 10008;
constexpr int32_t kSlgUnitStateAttack = 10011;
constexpr int32_t kSlgUnitStateRescue = 10012;
constexpr int32_t kSlgUnitStateRepair = 10013;
constexpr int32_t kSlgUnitStateBlownAway = 10016;
constexpr int32_t kSlgUnitStateAiming = 10019;

class SlgUnitState : public BmUnitState {
  public:
    SlgUnitState(SlgUnit* unit, int32_t stateId, const KdMessageRecord* changeMessage);
    ~SlgUnitState() override = default;

    virtual void Hook9() {}
    // Runs the state again (the states that have phases reset them).
    virtual void Restart() {}
    // The state's work is done: completes it and asks for the state that follows.
    virtual void End() = 0;
    virtual void TurnToward(KdEntity* entity);
    virtual void OnFrameBegin() {}
    // The state's suspend operation (nothing in the base).
    virtual void Suspend() {}

    void Complete();
    int IsCompleted() const { return (status & kStatusCompleted) != 0; }
    const char* GetName() const { return name_; }

    // Behaviour-request tests; each passes without a behaviour object.
    int IsBhvStartAccepted() const;
    int IsBhvEnded() const;
    int IsBhvCurrent() const;
    int IsBhvSettled() const;
    // Requests the motion from the behaviour and keeps the request (motion id and result).
    int32_t StartBehaviour(int32_t motionId);

    SlgUnit* slgUnit;
    int32_t word = 0;
    int32_t completed = 0;
    int32_t bhvMotion = -1;
    SlgBehaviour* behaviour;
    int32_t bhvResult = 3;

  protected:
    // The derived constructor's last step, and the derived destructor's first.
    void LogStart(const char* name);
    void LogEnd();

  private:
    int32_t bhvStatus() const;
    const char* name_ = "";
};

// The factory: the state of `stateId` (its row of the thirteen), null for an id without a row
// or when the allocation fails.
SlgUnitState* SlgUnitStateCreate(int32_t stateId, SlgUnit* unit, KdMessageRecord* changeMessage);
// The name of a state id ("" without a row).
const char* SlgUnitStateName(int32_t stateId);
void SlgUnitStateLog(const SlgUnitState* state, const char* name);
void SlgUnitStateLogEnd(const SlgUnitState* state, const char* name);
// The 16-bit yaw (65536 a turn) that faces along (dx, dz), truncated toward zero.
int32_t SlgYawToward(float dx, float dz);

struct SlgUnitStateRow {
    int32_t id;
    const char* name;
    SlgUnitState* (*create)(SlgUnit* unit, KdMessageRecord* message);
};
constexpr int kSlgUnitStateRows = 13;
extern const SlgUnitStateRow kSlgUnitStateTable[kSlgUnitStateRows];
