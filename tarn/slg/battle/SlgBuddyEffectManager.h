#pragma once
// The buddy-effect manager (tag "SBMG"): players who pick units in the same battle area within
// the hold time become buddies, and the local player's acting unit receives the effect of its
// partner's job kind while its action runs. The units, the local player, the packets and the
// debug settings come through hooks the upper battle folders install.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class BmMember;

struct SlgBuddyHooks {
    // A unit's battle area and its member's job kind (10 for a vehicle); 0 for an unknown unit.
    int (*unitPick)(int32_t unitId, int8_t* area, int32_t* jobKind) = nullptr;
    // The acting unit's member and id; null without one.
    BmMember* (*actingMember)(int32_t* unitId) = nullptr;
    // The local player's number (0..3; other values: none).
    int32_t (*localPlayer)() = nullptr;
    // The buddy-effect packet {unit id, effect bit, reset flag} to the other players.
    void (*send)(int32_t unitId, int32_t bit, int32_t reset) = nullptr;
    // The "Buddy" debug group's "Limit Time" in seconds (0 reads as 5).
    float (*limitTime)() = nullptr;
    // The battle frame step (0 reads as the display frame interval).
    float (*frameStep)() = nullptr;
};
void SlgBuddySetHooks(const SlgBuddyHooks* hooks);

// The effect bit of a job kind (0 outside 0..10) and its name (null outside).
uint32_t SlgBuddyBit(int32_t kind);
const char* SlgBuddyName(int32_t kind);

class SlgBuddyEffectManager : public KdUnit {
  public:
    static constexpr int32_t kKinds = 11;
    struct Pick {
        int32_t used;
        int8_t area;
        int32_t jobKind;
        float age;
    };

    static SlgBuddyEffectManager* GetInstance();
    explicit SlgBuddyEffectManager(Task* parent);
    ~SlgBuddyEffectManager() override;
    void Phase1Begin() override;
    void Phase2Begin() override;

    void RegisterPick(int32_t player, int32_t unitId);
    void ClearPick(int32_t player);
    void ClearAllPicks();
    void Activate() { active = 1; }
    void Reset();
    int IsOwnKind(int32_t kind) const;
    // The hold time in frame-step units.
    static float HoldTime();

    int32_t active = 0;
    Pick picks[4];
    int32_t pending[kKinds] = {};
};
