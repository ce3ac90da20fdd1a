/*
 * Remembers each player's latest unit pick for the hold time and turns picks that share the local
 * player's battle area into pending job kinds. RegisterPick sets those marks and Phase1Begin ages
 * the picks. Phase2Begin applies the marks to the acting member, but only while the manager is
 * active, so marks made earlier wait for Activate. Reset drops the marks, clears the member's bits
 * and ends the active state.
 */
#include "tarn/slg/battle/SlgBuddyEffectManager.h"

#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgBuddyEffectManager* g_buddy = nullptr;
SlgBuddyHooks g_hooks;

const char* const kNames[11] = {"INFANTRY",  "SNIPER",  "STORM_TROOPS", "MACHINE_GUN",
                                "ARTILLERY", "MORTAL",  "SUPPORTER",    "PERFORMER",
                                "ENGINEER",  "SWORDER", "VEHICLE"};

float frameStep() {
    return g_hooks.frameStep ? g_hooks.frameStep() : SvGetFrameInterval();
}

// The bonus pair of a job kind: the second value when the local player's own pick is of it.
float bonus(int32_t kind, int own) {
    // The kind indexes the table unchecked; Phase2Begin passes only 0 and 6.
    const BmSlgGameInfo* info = BmGetSlgGameInfo();
    return info ? info->buddyPairs[kind][own ? 1 : 0] : 0.0f;
}

constexpr SlgBuddyEffectManager::Pick kFree = {0, -1, -1, 0.0f};

}  // namespace

void SlgBuddySetHooks(const SlgBuddyHooks* hooks) {
    g_hooks = hooks ? *hooks : SlgBuddyHooks{};
}

// Each kind has its own bit, so several effects can be combined in one word: kind 6 gives 1 << 6 =
// 64.
uint32_t SlgBuddyBit(int32_t kind) {
    return kind >= 0 && kind <= 10 ? 1u << kind : 0u;
}

const char* SlgBuddyName(int32_t kind) {
    return kind >= 0 && kind <= 10 ? kNames[kind] : nullptr;
}

SlgBuddyEffectManager* SlgBuddyEffectManager::GetInstance() {
    return g_buddy;
}

SlgBuddyEffectManager::SlgBuddyEffectManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SBMG"));
    if (g_buddy)
        YqPrintWarning("[WRR] multi create SlgBuddyEffectManager");
    // The newest instance takes over the global pointer, which is why the destructor clears it
    // only when it still points to the dying object.
    g_buddy = this;
    ClearAllPicks();
    ClearFlags(kSkipPhase2);
}

SlgBuddyEffectManager::~SlgBuddyEffectManager() {
    if (g_buddy == this)
        g_buddy = nullptr;
}

float SlgBuddyEffectManager::HoldTime() {
    // Without a positive limit, 5 seconds give 5 * 59.94 = 299.7 ticks.
    const float seconds = g_hooks.limitTime ? g_hooks.limitTime() : 0.0f;
    // Seconds in ticks of the display's refresh, the units the frame step counts in.
    return (seconds > 0.0f ? seconds : 5.0f) * 59.94f;
}

void SlgBuddyEffectManager::RegisterPick(int32_t player, int32_t unitId) {
    int8_t area = -1;
    int32_t kind = -1;
    if (player < 0 || player > 3 || !g_hooks.unitPick || !g_hooks.unitPick(unitId, &area, &kind))
        return;
    // Stored before the local player is looked up, so the pick is there to be matched when the
    // local player picks later.
    picks[player] = {1, area, kind, 0.0f};
    const int32_t local = g_hooks.localPlayer ? g_hooks.localPlayer() : -1;
    if (local < 0 || local > 3)
        return;
    auto mark = [this](int32_t k) {
        if (k >= 0 && k < kKinds)
            pending[k] = 1;
    };
    // Matching works in either order. If the local player picks second, the partners' kinds
    // already held for that area are marked; if a partner picks second, just its kind is. The
    // local player's own kind is not marked by its own pick.
    if (player == local) {
        for (int32_t p = 0; p < 4; ++p)
            if (p != local && picks[p].used && picks[p].area == area)
                mark(picks[p].jobKind);
    } else if (picks[local].used && picks[local].area == area) {
        mark(kind);
    }
}

void SlgBuddyEffectManager::ClearPick(int32_t player) {
    if (player >= 0 && player <= 3)
        picks[player] = kFree;
}

void SlgBuddyEffectManager::ClearAllPicks() {
    for (Pick& p : picks)
        p = kFree;
}

int SlgBuddyEffectManager::IsOwnKind(int32_t kind) const {
    const int32_t local = g_hooks.localPlayer ? g_hooks.localPlayer() : -1;
    return local >= 0 && local <= 3 && picks[local].jobKind == kind ? 1 : 0;
}

void SlgBuddyEffectManager::Phase1Begin() {
    const float hold = HoldTime();
    const float step = frameStep();
    for (Pick& p : picks) {
        if (!p.used)
            continue;
        p.age += step;
        // Expiry clears only the used flag; the job kind stays readable for IsOwnKind until the
        // slot is cleared or picked again.
        if (p.age > hold)
            p.used = 0;
    }
}

void SlgBuddyEffectManager::Phase2Begin() {
    if (!active)
        return;
    int32_t unitId = -1;
    BmMember* m = g_hooks.actingMember ? g_hooks.actingMember(&unitId) : nullptr;
    for (int32_t k = 0; k < kKinds; ++k) {
        if (!pending[k])
            continue;
        // The mark is consumed even when there is no acting member, so that effect is not applied
        // later.
        pending[k] = 0;
        if (!m)
            continue;
        m->SetBuddyBits(m->GetBuddyBits() | SlgBuddyBit(k));
        if (g_hooks.send)
            g_hooks.send(unitId, static_cast<int32_t>(SlgBuddyBit(k)), 0);
        if (k == 0) {
            float move = m->GetRemainingMove() + bonus(0, IsOwnKind(0));
            const float base = m->GetMoveBase();
            // Kept within 0 and the member's base: 50 left plus a bonus of 200 with a base of 150
            // gives 150.
            move = move < 0.0f ? 0.0f : (move > base ? base : move);
            m->SetRemainingMove(move);
        } else if (k == 6) {
            m->ClampHp(m->GetHp() + static_cast<int32_t>(bonus(6, IsOwnKind(6))));
        }
    }
}

void SlgBuddyEffectManager::Reset() {
    for (int32_t& p : pending)
        p = 0;
    int32_t unitId = -1;
    if (BmMember* m = g_hooks.actingMember ? g_hooks.actingMember(&unitId) : nullptr) {
        m->SetBuddyBits(0);
        if (g_hooks.send)
            g_hooks.send(unitId, 0, 1);
    }
    active = 0;
}
