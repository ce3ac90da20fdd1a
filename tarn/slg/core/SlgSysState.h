#pragma once
// System states: the base every battle state derives from (a unit with its own action runner),
// the factory that creates a state by number, and the states' log lines.
#include <cstdint>

#include "tarn/framework/KdAction.h"
#include "tarn/framework/KdUnit.h"

class BmSlgGameInfo;
class SlgSystem;

constexpr int32_t kSlgStateBoot = 1;
constexpr int32_t kSlgStateSelectUnit = 2;
constexpr int32_t kSlgStateStartPhase = 3;
constexpr int32_t kSlgStateEndPhase = 4;
constexpr int32_t kSlgStateStartUnitAction = 5;
constexpr int32_t kSlgStateEndUnitAction = 6;
constexpr int32_t kSlgStateEndBattle = 7;
constexpr int32_t kSlgStateMove = 8;
constexpr int32_t kSlgStateAttack = 9;
constexpr int32_t kSlgStateOccupy = 10;

class SlgSysState : public KdUnit, public KdAction {
  public:
    // Phase-skip bits of a suspended state.
    static constexpr uint32_t kSuspendBits = 0x1ff08000u;

    SlgSysState(Task* parent, int32_t number);
    ~SlgSysState() override;

    virtual void Suspend();
    virtual void Resume();
    // Called by the system once per frame while the state is current.
    virtual int FrameHook() { return 0; }

    int32_t GetNumber() const { return number_; }
    int32_t GetAcceptAny() const { return acceptAny_; }
    void SetAcceptAny(int32_t on) { acceptAny_ = on; }
    const char* GetName() const { return name_; }
    int IsFinished() const { return (GetStatus() & kStatusFinished) != 0; }

  protected:
    // The derived constructor's last step and the derived Kill's.
    void LogStart(const char* name);
    void LogEnd();
    void MarkFinished() { SetStatus(GetStatus() | kStatusFinished); }
    // The stored state comes back: the restore is sent, this state is done and its action ends.
    void RestoreAndFinish();

    SlgSystem* owner_;
    BmSlgGameInfo* info_;
    int32_t number_;
    int32_t acceptAny_ = 0;
    const char* name_ = "";
};

// A state of the factory's table that only runs its own phase-1 action.
class SlgSysStateSimple : public SlgSysState {
  public:
    SlgSysStateSimple(Task* parent, int32_t number) : SlgSysState(parent, number) {}
    void Phase1Begin() override {
        ProcessMessages();
        Update();
    }
    void Kill() override;
};

struct SlgSysStateRow {
    int32_t number;
    const char* name;
    SlgSysState* (*create)(Task* parent, KdMessageRecord* message);
};
constexpr int kSlgSysStateRows = 21;
extern const SlgSysStateRow kSlgSysStateTable[kSlgSysStateRows];
// A creator that replaces the table's for one state number, installed by the folders above the
// core whose states need their servers (null removes it).
using SlgSysStateCreator = SlgSysState* (*)(Task* parent, KdMessageRecord* message);
void SlgSetSysStateCreator(int32_t number, SlgSysStateCreator create);
// The name of a state number ("" for a number without a row).
const char* SlgSysStateName(int32_t number);
