#pragma once
// The potential manager (tag "SPTM"): watches the acting unit during its action, keeps for each
// of its member's eight potential slots whether the slot's condition holds, and when a battle
// state reports a timing code rolls the potentials of that timing and fires the first that
// succeeds. The member record keeps the enabled slots; the damage calculation and the member's
// values read them there. The units, the interface, the packets and the battle's values come
// through hooks the upper battle folders install.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class BmMember;
struct BmPotentialEntry;

// The acting unit (or a unit by id) as the potentials see it.
struct SlgPotentialUnit {
    int32_t unitId = -1;
    int32_t charId = -1;
    BmMember* member = nullptr;
    int canAct = 0;
};

struct SlgPotentialHooks {
    // The acting unit; 0 without one.
    int (*acting)(SlgPotentialUnit* out) = nullptr;
    // A unit by id; 0 for an unknown id.
    int (*unit)(int32_t unitId, SlgPotentialUnit* out) = nullptr;
    // The battle packet that switches a potential on or off on every machine.
    void (*send)(int32_t unitId, int32_t potentialId, int on) = nullptr;
    // The interface: a blocking screen shows; its special mode; the notice and the effect line.
    int (*interfaceBlocking)() = nullptr;
    int (*interfaceSpecial)() = nullptr;
    void (*notice)(int32_t unitId, const BmPotentialEntry* potential) = nullptr;
    void (*effectLine)(int32_t unitId, const BmPotentialEntry* potential) = nullptr;
    // The voice cue of a notice.
    void (*voice)(int32_t unitId, int32_t sound) = nullptr;
    // The mission kind disables the notices (and with them the counters of new potentials).
    int (*noticesOff)() = nullptr;
    // The unit's action gauge grows by `amount`; a negative amount sets it to its maximum.
    void (*addActionGauge)(int32_t unitId, int32_t amount) = nullptr;
    // The battle's move state is told of a new movement.
    void (*tellMoveState)() = nullptr;
    // The unit record's status word, and setting or clearing bits of it.
    uint32_t (*unitStatus)(int32_t unitId) = nullptr;
    void (*setUnitStatus)(int32_t unitId, uint32_t bits, int on) = nullptr;
    // The number of the running battle state.
    int32_t (*battleState)() = nullptr;
    // A unit's position; 0 when unknown.
    int (*position)(int32_t unitId, SvVector* out) = nullptr;
    // The aim target's position; 0 without one.
    int (*aimTarget)(SvVector* out) = nullptr;
    // 1 while the unit's action event runs.
    int (*actionEvent)(int32_t unitId) = nullptr;
    // The battle's counter (compared with 3) and the current player's flag.
    int32_t (*battleCounter)() = nullptr;
    int (*playerFlag)() = nullptr;
    // The battle table's potential bonus (the second value for job kind 7).
    float (*bonus)(int32_t jobKind) = nullptr;
    // The 28 surroundings counters of the unit.
    void (*surroundings)(int32_t unitId, int32_t counters[28]) = nullptr;
};
void SlgPotentialSetHooks(const SlgPotentialHooks* hooks);
// The installed hooks (to add entries to them).
const SlgPotentialHooks& SlgPotentialGetHooks();

class SlgPotentialManager : public KdUnit {
  public:
    static constexpr int32_t kCounters = 28;
    // Watcher bits chosen from the condition codes.
    enum Watch : uint32_t {
        kWatchMove = 0x1,
        kWatchHealth = 0x2,
        kWatchSurroundings = 0x4,
        kWatchStatus = 0x8,
        kWatchAim = 0x10,
        kWatchWeapon = 0x20,
        kWatchEvent = 0x40,
    };

    static SlgPotentialManager* GetInstance();
    explicit SlgPotentialManager(Task* parent);
    ~SlgPotentialManager() override;
    void Phase1Begin() override;

    void Start();
    void Stop();
    int Trigger(int32_t timing, int32_t value);
    // Without `sendPacket` (a copy of another machine's firing) no battle packet goes out.
    int ActivateById(int32_t unitId, int32_t potentialId, int sendPacket = 1);
    int Deactivate(int32_t releaseCode);
    int DeactivateById(int32_t unitId, int32_t potentialId, int sendPacket);
    void RaiseEvent4() { event4_ = 1; }
    const BmPotentialEntry* GetLastFired() const { return lastFired_; }
    void SetEnabled(int on) { enabled_ = on; }
    int IsEnabled() const { return enabled_; }
    int IsStarted() const { return started_; }
    void Reset();

    uint32_t GetWatchers() const { return watchers_; }
    uint32_t GetSatisfied() const { return satisfied_; }
    uint32_t GetFired() const { return fired_; }
    const int32_t* GetCounters() const { return current_; }

  private:
    int actingUnit(SlgPotentialUnit* out) const;
    int check(const SlgPotentialUnit& u, int32_t slot, int32_t timing, int32_t value);
    int fire(const SlgPotentialUnit& u, int32_t slot, int sendPacket);
    void applyEffect(const SlgPotentialUnit& u, const BmPotentialEntry* p);
    void refresh(const SlgPotentialUnit& u, int initial);
    void chooseWatchers(const SlgPotentialUnit& u);
    void setSatisfied(int32_t slot, int on);
    // The slots whose condition code is one of [first, last] (and the extra code).
    uint32_t slotsOf(const BmMember* m, int32_t first, int32_t last) const;
    void refreshMove(const SlgPotentialUnit& u);
    void refreshHealth(const SlgPotentialUnit& u);
    void refreshStatus(const SlgPotentialUnit& u);
    void refreshAim(const SlgPotentialUnit& u);
    void refreshWeapon(const SlgPotentialUnit& u);
    void refreshEvent(const SlgPotentialUnit& u);
    void refreshSurroundings(const SlgPotentialUnit& u);
    void refreshMovement(const SlgPotentialUnit& u);

    int started_ = 0;
    int enabled_ = 1;
    int firstTrigger_ = 1;
    int firstRefresh_ = 1;
    uint32_t watchers_ = 0;
    uint32_t satisfied_ = 0;
    uint32_t known_ = 0;
    uint32_t fired_ = 0;
    uint32_t latch_ = 0;
    float moveStart_ = 0.0f;
    float moveLast_ = 0.0f;
    int moveWatch_ = 0;
    int32_t healthLast_ = -1;
    SvVector savedPos_ = {};
    int savedPosValid_ = 0;
    float savedHeight_ = 0.0f;
    int heightWatch_ = 0;
    int event4_ = 0;
    int eventLatch_ = 0;
    int32_t previous_[kCounters] = {};
    int32_t current_[kCounters] = {};
    const BmPotentialEntry* lastFired_ = nullptr;
};
