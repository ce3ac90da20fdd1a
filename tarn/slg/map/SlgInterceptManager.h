#pragma once
// The interception manager (tag "SITM"): the enemy units that may fire at the acting unit while
// it acts. Each frame it tests one candidate, keeps the nearest few chosen to fire, starts their
// attacks and turns the others that see the acting unit toward it. In a network battle the leader
// decides who drives the fire and the aim of each unit through fire and aim claims (category 3
// packets); every machine keeps both lists.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class BmMember;
struct SlgNetCmdHeader;

// What the manager asks of a battle unit.
struct SlgInterceptUnitInfo {
    int32_t side = -1;
    int32_t state = 0;  // the unit state id (10002 STAY, 10011 attack)
    int down = 0;
    int vehicle = 0;  // its data source reports a vehicle
    int32_t hp = 0;
    int32_t area = -1;  // its member's battle area
    int excluded = 0;   // its member's record has flag 2
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t heading = 0;
    float bodyRadius = 0.0f;
    BmMember* member = nullptr;
    float reengageTime = 0.0f;  // frames before a waiting interceptor may fire again
    int32_t viewAngle = 0;      // 16-bit angle
};

// The units, the battle and the attack server as the manager reaches them (the unit system
// installs them; without them no unit exists and nothing fires).
struct SlgInterceptHooks {
    int (*findUnit)(int32_t unitId, SlgInterceptUnitInfo* out);
    int32_t (*actingUnit)();
    // The units of the squads hostile to the acting unit, in squad list order; the count.
    int32_t (*hostileUnits)(int32_t* out, int32_t max);
    int (*hostile)(int32_t side, int32_t otherSide);
    int (*canIntercept)(int32_t unitId, int32_t targetId);
    int (*sees)(int32_t viewerId, int32_t unitId);
    // A post-state message (1601, 1603, 1901, 1902) with two values.
    void (*postStateMessage)(int32_t unitId, int32_t state, int32_t message, int32_t a, int32_t b);
    void (*changeState)(int32_t unitId, int32_t state);
    void (*setInterceptTarget)(int32_t unitId, int32_t targetId);
    // Starts the unit's interception attack at the target with the slot's rounds: the attack id,
    // -1 when none was made.
    int32_t (*startAttack)(int32_t unitId, int32_t slot, int32_t rounds, int32_t targetId);
    // The unit message 10011 (rounds, 1, target, 0, attack id).
    void (*attackMessage)(int32_t unitId, int32_t rounds, int32_t targetId, int32_t attackId);
    int (*eventActive)();
    int (*holdWord)();
    int (*interceptionDisabled)();
    float (*frameTime)();
    float (*nearDistance)();
    int32_t (*selectionSize)();
};
void SlgSetInterceptHooks(const SlgInterceptHooks* hooks);

struct SlgInterceptEntry {
    int32_t unitId = -1;
    float delay = 0.0f;
    int32_t state = 0;  // 0 idle, 1 waiting, 2 paused, 3 firing
    int32_t fireAnswer = 0;
    int32_t aimAsked = 0;
    int32_t reserved = 0;
    int32_t decision = 0;
    float distance = 0.0f;
    int32_t targetId = -1;
    int32_t ready = 1;
    int8_t area = -1;
};

struct SlgInterceptClaim {
    int32_t owner;
    int32_t unitId;
    int32_t fresh;
    SlgInterceptClaim* next;
};

class SlgInterceptManager {
  public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kSuspended = 0x2;
    static constexpr int32_t kMaxEntries = 160;
    static constexpr uint8_t kEventScript = 2;

    static SlgInterceptManager* GetInstance();
    SlgInterceptManager();
    ~SlgInterceptManager();
    SlgInterceptManager(const SlgInterceptManager&) = delete;
    SlgInterceptManager& operator=(const SlgInterceptManager&) = delete;

    void Rebuild();
    void End(int force);
    void Update();
    int AddEntry(int32_t unitId, const SlgInterceptEntry* previous, int32_t previousCount);
    int OnUnitRemoved(int32_t unitId);
    int32_t GetEntryState(int32_t unitId, int32_t targetId) const;
    void OnInterceptorEvent(int32_t unitId, int32_t event);
    void Suspend(uint8_t reasons);
    void Resume(uint8_t reasons);
    // The category 3 packets (installed as the battle's handlers while a manager lives).
    static void Receive(SlgNetCmdHeader* packet);

    int ClaimFire(int32_t member, int32_t unitId, int handover);
    int ClaimAim(int32_t member, int32_t unitId);
    int RemoveFireClaim(int32_t member, int32_t unitId);
    int DropAimClaim(int32_t unitId);
    // The owner of a unit's fire or aim claim (-1 none).
    int32_t FireClaimOwner(int32_t unitId) const;
    int32_t AimClaimOwner(int32_t unitId) const;

    const SlgInterceptEntry* FindEntry(int32_t unitId) const;
    int32_t GetEntryCount() const { return entryCount; }
    const SlgInterceptEntry& GetEntry(int32_t i) const { return entries[i]; }
    // The unit id in selection slot i (-1 empty).
    int32_t GetSelected(int32_t i) const { return i >= 0 && i < selectionSize ? selection[i] : -1; }

    uint32_t tag;
    uint32_t flags = 0;
    int32_t firingCount = 0;
    int32_t engagedCount = 0;
    SlgInterceptEntry entries[kMaxEntries];
    int32_t entryCount = 0;
    int32_t firstFirer = -1;
    // The chosen interceptors by unit id, nearest first (the table moves under removals).
    int32_t* selection = nullptr;
    SlgInterceptClaim* fireClaims = nullptr;
    SlgInterceptClaim* aimClaims = nullptr;
    int32_t testCountdown = 0;
    int32_t selectionSize = 1;
    int32_t actingUnitId = -1;
    SvVector actingPosition = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t suspendMask = 0;

  private:
    SlgInterceptEntry* findEntry(int32_t unitId);
    bool isSelected(int32_t unitId) const;
    void unselect(int32_t unitId);
    void clearSelection();
    void removeEntryAt(int32_t i);
    void resetEntry(SlgInterceptEntry& e, int notify);
    void pauseEntry(SlgInterceptEntry& e);
    void resumeEntry(SlgInterceptEntry& e);
    void publishEntry(const SlgInterceptEntry& e);
    int fire(SlgInterceptEntry& e, int32_t targetId);
    void decideAim(SlgInterceptEntry& e, const SlgInterceptUnitInfo& acting, int32_t actingId);
    int canIntercept(int32_t unitId, int32_t actingId) const;
    void releaseFireClaim(const SlgInterceptEntry& e);
    void releaseAllFireClaims(int32_t member);
    void releaseAllAimClaims(int32_t member);
    void setClaimAnswer(int32_t unitId, int32_t value, bool fire);
    void dropLostClaims();
    void sendAimTurns(int32_t actingId, const SlgInterceptUnitInfo& acting);
    void applyEntryNotice(int32_t unitId, int32_t targetId, int32_t state, int remove);
    void receive(SlgNetCmdHeader* packet);
};
