/*
 * Decides when the acting unit's potential slots fire, applies their effects and releases them
 * again. Start takes the baselines, then each Phase1Begin releases slots, refreshes the conditions
 * and releases once more. The refresh methods keep one bit per slot in satisfied_; Trigger gathers
 * the slots of a timing, check rolls the chance and reads that bit, and fire enables the slot and
 * reports it. Some refresh methods call Trigger themselves, so a refresh can fire a potential.
 * Battle state is reached through g_hooks, where each hook is tested for null before use.
 */
#include "tarn/slg/battle/SlgPotentialManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

// The potential record's fields as the member's table entries hold them: the category is the
// entry's polarity, the effect code its category (what `BmMember::HasPotential` tests), the
// timing code its effect type, the release code its scope, the rate its chance and the once
// flag its limit.

namespace {

SlgPotentialManager* g_potentials = nullptr;
SlgPotentialHooks g_hooks;

constexpr int32_t kSlots = 8;
constexpr uint32_t kStatusBits = 0x40000100u;
// Timings that the first timing 0 trigger goes on to try when no slot of timing 0 fires.
constexpr int32_t kFirstTimings[6] = {1, 3, 4, 7, 13, 15};

int potentialSwitch() {
    return g_pBmGameInfo && g_pBmGameInfo->IsFlagSet(1);
}

// A hook that is not installed reads as 0.
int on(int (*hook)()) {
    return hook ? hook() : 0;
}

bool enabledSlot(const BmMember* m, int32_t slot) {
    return (m->GetPotentialMask() >> slot) & 1u;
}

// Which watcher a condition code needs (0: decided once or by the trigger's value).
uint32_t watcherOf(int32_t c) {
    if (c == 2 || c == 3)
        return SlgPotentialManager::kWatchMove;
    if (c >= 6 && c <= 9)
        return SlgPotentialManager::kWatchHealth;
    if ((c >= 10 && c <= 11) || (c >= 14 && c <= 23) || (c >= 30 && c <= 66) ||
        (c >= 75 && c <= 78))
        return SlgPotentialManager::kWatchSurroundings;
    if (c >= 26 && c <= 29)
        return SlgPotentialManager::kWatchStatus;
    if (c >= 67 && c <= 70)
        return SlgPotentialManager::kWatchAim;
    if (c == 71)
        return SlgPotentialManager::kWatchWeapon;
    if (c == 24)
        return SlgPotentialManager::kWatchEvent;
    // Codes such as 4, 5, 12 and 74 end here: refresh, check or chooseWatchers settles them
    // without a watcher.
    return 0;
}

float distance(const SvVector& a, const SvVector& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void SlgPotentialSetHooks(const SlgPotentialHooks* hooks) {
    // The table is copied, so the caller's struct need not outlive the call; null clears every
    // hook.
    g_hooks = hooks ? *hooks : SlgPotentialHooks{};
}

const SlgPotentialHooks& SlgPotentialGetHooks() {
    return g_hooks;
}

SlgPotentialManager* SlgPotentialManager::GetInstance() {
    return g_potentials;
}

SlgPotentialManager::SlgPotentialManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SPTM"));
    if (g_potentials)
        YqPrintWarning("[WRR] multi create SlgPotentialManager");
    // The newest instance takes over, which is why the destructor clears the pointer only if it
    // still refers to the object being destroyed.
    g_potentials = this;
    // The phase stays off until Start clears this flag.
    SetFlags(kSkipPhase1);
}

SlgPotentialManager::~SlgPotentialManager() {
    if (g_potentials == this)
        g_potentials = nullptr;
}

void SlgPotentialManager::Reset() {
    // event4_ is not reset here, so a value set before Start survives it; Stop clears it
    // separately.
    firstTrigger_ = 1;
    firstRefresh_ = 1;
    watchers_ = satisfied_ = known_ = fired_ = latch_ = 0;
    moveStart_ = moveLast_ = 0.0f;
    moveWatch_ = 0;
    // Negative means no sample yet; refreshHealth then uses the current HP as the previous one.
    healthLast_ = -1;
    savedPos_ = {};
    savedPosValid_ = 0;
    savedHeight_ = 0.0f;
    heightWatch_ = 0;
    eventLatch_ = 0;
    std::fill(std::begin(previous_), std::end(previous_), 0);
    std::fill(std::begin(current_), std::end(current_), 0);
    lastFired_ = nullptr;
}

int SlgPotentialManager::actingUnit(SlgPotentialUnit* out) const {
    // Requires a member as well, so callers can use u.member without a test of their own.
    return g_hooks.acting && g_hooks.acting(out) && out->member;
}

void SlgPotentialManager::Start() {
    if (!potentialSwitch() || started_)
        return;
    Reset();
    // Without an acting unit the baselines are left for the first Phase1Begin that finds one,
    // because firstRefresh_ stays set.
    if (SlgPotentialUnit u; actingUnit(&u))
        refresh(u, 1);
    ClearFlags(kSkipPhase1);
    started_ = 1;
}

void SlgPotentialManager::Stop() {
    if (!started_)
        return;
    event4_ = 0;
    // Both -1 values are wildcards: the acting unit, and whichever potentials it has enabled.
    // Packets are sent for the slots released.
    DeactivateById(-1, -1, 1);
    Reset();
    SetFlags(kSkipPhase1);
    started_ = 0;
}

void SlgPotentialManager::Phase1Begin() {
    if (!started_)
        return;
    SlgPotentialUnit u;
    if (!actingUnit(&u) || !u.canAct)
        return;
    // Scope 1 goes before the refresh, so a potential that the refresh fires stays on until the
    // next pass.
    Deactivate(1);
    if (!g_pBmGameInfo)
        return;
    refresh(u, 0);
    // Scope 2 goes after the refresh because Deactivate keeps those slots while their condition
    // holds, and needs the new bits for that.
    Deactivate(2);
}

// ---- Firing ----

int SlgPotentialManager::Trigger(int32_t timing, int32_t value) {
    if (!started_ || on(g_hooks.interfaceBlocking))
        return 0;
    SlgPotentialUnit u;
    if (!actingUnit(&u) || !u.canAct)
        return 0;
    const BmMember* m = u.member;
    // Slot order, except that conditions 6, 7 and 8 go first in ascending order.
    int32_t order[kSlots];
    int32_t n = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = m->GetPotential(s);
        if (p && p->effectType == timing && !(p->limited && ((fired_ >> s) & 1u)))
            order[n++] = s;
    }
    // Conditions 6, 7 and 8 rank 0, 1 and 2, and the rest 3. Slots 0 to 3 with conditions 12, 8, 9
    // and 6 are tried as 3, 1, 0, 2, since the stable sort leaves equal ranks in slot order.
    auto rank = [m](int32_t s) {
        const int32_t c = m->GetPotential(s)->condition;
        return c >= 6 && c <= 8 ? c - 6 : 3;
    };
    std::stable_sort(order, order + n, [&](int32_t a, int32_t b) { return rank(a) < rank(b); });
    // One call fires one slot at most. A slot that passes check but is refused by fire does not
    // end the search.
    for (int32_t i = 0; i < n; ++i)
        if (check(u, order[i], timing, value) && fire(u, order[i], 1))
            return 1;
    if (timing != 0 || !firstTrigger_)
        return 0;
    // Cleared before the nested calls. It is reached only when timing 0 fired nothing, so a
    // successful timing 0 trigger leaves the fallback available for a later one.
    firstTrigger_ = 0;
    // Six entries are enough, as only distinct values from kFirstTimings are stored.
    int32_t seen[6];
    int32_t count = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = m->GetPotential(s);
        if (!p || std::find(seen, seen + count, p->effectType) != seen + count ||
            std::find(std::begin(kFirstTimings), std::end(kFirstTimings), p->effectType) ==
                std::end(kFirstTimings))
            continue;
        seen[count++] = p->effectType;
    }
    // Timings are tried in the order the slots first show them, not in table order: slots with
    // timings 7, 1 and 7 try 7, then 1.
    for (int32_t i = 0; i < count; ++i)
        if (Trigger(seen[i], 0))
            return 1;
    return 0;
}

int SlgPotentialManager::check(const SlgPotentialUnit& u, int32_t slot, int32_t timing,
                               int32_t value) {
    const BmMember* m = u.member;
    const BmPotentialEntry* p = m->GetPotential(slot);
    if (p->limited && ((fired_ >> slot) & 1u))
        return 0;
    const float bonus =
        (m->GetFlags() & 0x80) && g_hooks.bonus ? g_hooks.bonus(m->GetJobKind()) : 0.0f;
    // Level 2 is neutral and each level above it is worth 3 points, counted against the chance for
    // polarity 1 and 3. Chance 50 at level 4 without a bonus gives 0.56, or 0.44 for those
    // polarities.
    const float level = static_cast<float>(m->GetPotentialLevel(slot) - 2) * 0.03f;
    const float extra = p->polarity == 1 || p->polarity == 3 ? -level - bonus : bonus + level;
    // The roll comes before the condition, so a random number is drawn even when the condition
    // turns out not to hold, and a failed roll leaves the condition bits untouched.
    if (SvRandFloat(1.0f) > static_cast<float>(p->chance) * 0.01f + extra &&
        !SlgDamageDebugOn("Always Invoke Potential"))
        return 0;
    const int32_t c = p->condition;
    // No condition: the chance alone decides.
    if (c == -1)
        return 1;
    if (c == 5)
        setSatisfied(slot, !on(g_hooks.playerFlag));
    else if (c >= 6 && c <= 8 && timing == 6)
        refreshHealth(u);
    else if ((c == 12 && (value & 0x2)) || (c == 13 && (value & 0x4)) ||
             (c == 72 && (value & 0x10)) || (c == 73 && (value & 0x8)))
        setSatisfied(slot, 1);
    // Bits raised by the trigger's value stay set until Reset; the others follow the latest
    // refresh or hook result.
    return (satisfied_ >> slot) & 1u;
}

int SlgPotentialManager::fire(const SlgPotentialUnit& u, int32_t slot, int sendPacket) {
    BmMember* m = u.member;
    const BmPotentialEntry* p = m->GetPotential(slot);
    // Repeats the limit test because ActivateById comes here without going through check. Category
    // 41 is also refused while the member has potential 3.
    if (!p || (p->limited && ((fired_ >> slot) & 1u)) || (p->category == 41 && m->HasPotential(3)))
        return 0;
    // A slot already on keeps its values once.
    if (!enabledSlot(m, slot))
        m->EnablePotential(slot);
    if (p->polarity >= 0 && p->polarity <= 4 && g_hooks.voice)
        g_hooks.voice(u.unitId, p->polarity == 1 || p->polarity == 3 ? 301002 : 301001);
    if (!on(g_hooks.interfaceSpecial) && !on(g_hooks.noticesOff) && g_hooks.notice)
        g_hooks.notice(u.unitId, p);
    if (g_hooks.effectLine)
        g_hooks.effectLine(u.unitId, p);
    lastFired_ = p;
    // Condition 28 compares against the height at the moment of firing, so that height is stored
    // here for refreshStatus. Without a position the height watch stays off.
    if (p->condition == 28) {
        SvVector at;
        heightWatch_ = g_hooks.position && g_hooks.position(u.unitId, &at);
        savedHeight_ = heightWatch_ ? at.y : 0.0f;
    }
    // Set for unlimited slots too: refreshMove and refreshMovement hold back their triggers once
    // any bit is set.
    fired_ |= 1u << slot;
    // Potentials of timing 6 are not sent, whatever the caller asks for.
    if (sendPacket && p->effectType != 6 && g_hooks.send)
        g_hooks.send(u.unitId, p->id, 1);
    applyEffect(u, p);
    return 1;
}

void SlgPotentialManager::applyEffect(const SlgPotentialUnit& u, const BmPotentialEntry* p) {
    BmMember* m = u.member;
    // Turns the rate into whole percent, so 0.3 becomes 30. A rate that rounds to 0 uses the
    // fallback instead.
    auto gauge = [&](int32_t fallback) {
        const int32_t rate =
            static_cast<int32_t>(std::lround(BmGetPotentialRate(p->id, 0) * 100.0f));
        if (g_hooks.addActionGauge)
            g_hooks.addActionGauge(u.unitId, rate != 0 ? rate : fallback);
    };
    switch (p->category) {
        case 0:
        case 8: {
            // Drops the remaining move to 0, or to the base if that is negative. The watch is
            // switched off so that refreshMove does not take the drop for movement spent.
            const float base = m->GetMoveBase();
            m->SetRemainingMove(base < 0.0f ? base : 0.0f);
            moveWatch_ = 0;
            break;
        }
        case 1:
        case 23: {
            // The inner max keeps the upper bound from falling below 0, since std::clamp is
            // undefined when its bounds are reversed.
            const float g = std::clamp(m->GetMoveRange(), 0.0f, std::max(0.0f, m->GetMoveBase()));
            m->SetRemainingMove(g);
            // The refilled amount becomes the new full value, so the half mark is measured from
            // here.
            moveStart_ = moveLast_ = g;
            moveWatch_ = 1;
            break;
        }
        case 2:
            gauge(100);
            break;
        case 3:
            gauge(50);
            break;
        case 4:
            if (g_hooks.addActionGauge)
                g_hooks.addActionGauge(u.unitId, -1);
            break;
        case 6:
            if (g_hooks.tellMoveState)
                g_hooks.tellMoveState();
            break;
        case 22:
        case 25:
            // Both categories address the same bits: 22 passes 1 and 25 passes 0.
            if (g_hooks.setUnitStatus)
                g_hooks.setUnitStatus(u.unitId, kStatusBits, p->category == 22);
            break;
        case 39:
            for (int32_t s = 0; s <= 4; ++s)
                if (m->GetWeaponCount(s) > 0)
                    m->ConsumeWeaponCount(s, 1);
            break;
        case 40:
            for (int32_t s = 0; s <= 4; ++s)
                if (m->GetCountSlot(s) == s)
                    m->RefillWeaponCount(s);
            break;
        case 41: {
            // Read once before the loop, so each slot gets the same amount even though the counts
            // change on the way.
            const int32_t n = m->GetWeaponCount(-1);
            for (int32_t s = 0; s <= 4; ++s)
                if (m->GetWeaponCount(s) > 0)
                    m->ConsumeWeaponCount(s, -n);
            break;
        }
        default:
            break;
    }
}

int SlgPotentialManager::ActivateById(int32_t unitId, int32_t potentialId, int sendPacket) {
    SlgPotentialUnit u;
    // Needs neither Start nor a passed check: chance and condition are not consulted, and the unit
    // need not be the acting one.
    if (!potentialSwitch() || !g_hooks.unit || !g_hooks.unit(unitId, &u) || !u.canAct || !u.member)
        return 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = u.member->GetPotential(s);
        if (p && p->id == potentialId)
            return fire(u, s, sendPacket);
    }
    YqPrintWarning(
        "\n[SlgPotentialManager]: error not equip potential! [char_id = %d][ "
        "potential_id = %d]\n",
        u.charId, potentialId);
    return 0;
}

int SlgPotentialManager::Deactivate(int32_t releaseCode) {
    SlgPotentialUnit u;
    if (!actingUnit(&u))
        return 0;
    BmMember* m = u.member;
    int any = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = m->GetPotential(s);
        if (!p || !enabledSlot(m, s))
            continue;
        const int32_t rc = p->scope;
        // Release code 5 covers scopes 3 and 4 besides its own.
        const bool match = rc == releaseCode || (releaseCode == 5 && (rc == 3 || rc == 4));
        // A scope 2 slot stays on while its condition holds. A slot with condition -1 has no such
        // bit, so this test does not keep it on.
        if (!match || (rc == 2 && ((satisfied_ >> s) & 1u)))
            continue;
        m->DisablePotential(s);
        if (g_hooks.send)
            g_hooks.send(u.unitId, p->id, 0);
        any = 1;
    }
    return any;
}

int SlgPotentialManager::DeactivateById(int32_t unitId, int32_t potentialId, int sendPacket) {
    SlgPotentialUnit u;
    // The acting unit comes with its member already tested; a unit looked up by id needs the test
    // here.
    const int found =
        unitId == -1 ? actingUnit(&u) : g_hooks.unit && g_hooks.unit(unitId, &u) && u.member;
    if (!found)
        return 0;
    BmMember* m = u.member;
    int any = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = m->GetPotential(s);
        if (!p || !enabledSlot(m, s) || (potentialId != -1 && p->id != potentialId))
            continue;
        m->DisablePotential(s);
        if (sendPacket && g_hooks.send)
            g_hooks.send(u.unitId, p->id, 0);
        any = 1;
    }
    return any;
}

// ---- Conditions ----

void SlgPotentialManager::setSatisfied(int32_t slot, int on) {
    satisfied_ = on ? satisfied_ | (1u << slot) : satisfied_ & ~(1u << slot);
}

// Bit s stands for slot s, and both bounds are included. Conditions 2, 3 and 2 in slots 0 to 2
// give 0x5 for the range 2 to 2.
uint32_t SlgPotentialManager::slotsOf(const BmMember* m, int32_t first, int32_t last) const {
    uint32_t bits = 0;
    for (int32_t s = 0; s < kSlots; ++s)
        if (const BmPotentialEntry* p = m->GetPotential(s);
            p && p->condition >= first && p->condition <= last)
            bits |= 1u << s;
    return bits;
}

void SlgPotentialManager::chooseWatchers(const SlgPotentialUnit& u) {
    const BmMember* m = u.member;
    const int32_t counter = g_hooks.battleCounter ? g_hooks.battleCounter() : 0;
    const BmBattleArea* area = m->GetBattleArea();
    watchers_ = known_ = 0;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* p = m->GetPotential(s);
        if (!p || p->condition == -1)
            continue;
        const int32_t c = p->condition;
        watchers_ |= watcherOf(c);
        // Stays -1 for a condition that cannot be settled now. The others are decided once, at the
        // first refresh, so a later change of the counter or area is not seen until Reset.
        int holds = -1;
        if (c == 0)
            holds = counter < 3;
        else if (c == 1)
            holds = counter > 3;
        else if (c == 25)
            holds = area && (area->flags[0][0] & 1);
        else if (c == 74)
            holds = 1;
        if (holds >= 0) {
            known_ |= 1u << s;
            setSatisfied(s, holds);
        }
    }
}

void SlgPotentialManager::refresh(const SlgPotentialUnit& u, int initial) {
    // Takes the baselines that later refreshes compare with, so state already present at the start
    // does not count as a change.
    if (firstRefresh_) {
        firstRefresh_ = 0;
        chooseWatchers(u);
        moveStart_ = moveLast_ = u.member->GetRemainingMove();
        moveWatch_ = 1;
        healthLast_ = u.member->GetHp();
        latch_ = g_hooks.unitStatus ? g_hooks.unitStatus(u.unitId) : 0u;
        savedPosValid_ = g_hooks.position && g_hooks.position(u.unitId, &savedPos_);
        if (g_hooks.surroundings && (watchers_ & kWatchSurroundings)) {
            g_hooks.surroundings(u.unitId, current_);
            // Makes both snapshots equal, so refreshSurroundings triggers only on a later
            // difference.
            std::copy(std::begin(current_), std::end(current_), std::begin(previous_));
        }
    }
    const uint32_t event4 = slotsOf(u.member, 4, 4);
    // Written in both directions and before the early return, so the initial refresh carries
    // event4_ too.
    satisfied_ = event4_ ? satisfied_ | event4 : satisfied_ & ~event4;
    if (initial)
        return;
    if (watchers_ & kWatchMove)
        refreshMove(u);
    if (watchers_ & kWatchHealth)
        refreshHealth(u);
    if (watchers_ & kWatchSurroundings)
        refreshSurroundings(u);
    if (watchers_ & kWatchAim)
        refreshAim(u);
    if (watchers_ & kWatchStatus)
        refreshStatus(u);
    if (watchers_ & kWatchWeapon)
        refreshWeapon(u);
    if (watchers_ & kWatchEvent)
        refreshEvent(u);
    // Runs without a watcher bit, and last, so a potential fired earlier in the pass already holds
    // it back.
    refreshMovement(u);
}

void SlgPotentialManager::refreshMove(const SlgPotentialUnit& u) {
    const float g = u.member->GetRemainingMove();
    if (!moveWatch_ || g == moveLast_)
        return;
    const float g1 = moveLast_;
    moveLast_ = g;
    const bool empty = std::fabs(g) <= 0.001f;
    // True only on the sample that crosses the half mark. From a start of 10, going from 6 to 5
    // counts, and going on to 4 does not.
    const bool half = moveStart_ > 0.0f && g1 / moveStart_ > 0.5f && g / moveStart_ <= 0.5f;
    const uint32_t emptySlots = slotsOf(u.member, 2, 2), halfSlots = slotsOf(u.member, 3, 3);
    // The empty bits drop again when move is regained, while the half bits stay set once raised.
    satisfied_ = empty ? satisfied_ | emptySlots : satisfied_ & ~emptySlots;
    if (half)
        satisfied_ |= halfSlots;
    if (((empty && emptySlots) || (half && halfSlots)) && fired_ == 0 && enabled_)
        Trigger(5, 0);
}

void SlgPotentialManager::refreshHealth(const SlgPotentialUnit& u) {
    const BmMember* m = u.member;
    const int32_t a = m->GetHp(), max = m->GetMaxHp();
    const int32_t p = healthLast_ < 0 ? a : healthLast_;
    healthLast_ = a;
    // Guards the divisions below; the new sample has already been stored.
    if (max <= 0)
        return;
    const float r = static_cast<float>(a) / static_cast<float>(max);
    const float pr = static_cast<float>(p) / static_cast<float>(max);
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* e = m->GetPotential(s);
        if (!e)
            continue;
        switch (e->condition) {
            case 6:
                setSatisfied(s, a == 0);
                break;
            case 7:
                if (r <= 0.3f && pr > 0.5f)
                    setSatisfied(s, 1);
                else if (r > 0.5f)
                    setSatisfied(s, 0);
                break;
            case 8:
                // Set on crossing down to half and cleared only above it. With a maximum of 100,
                // going from 60 to 50 sets the bit, 40 keeps it and 51 clears it.
                if (r <= 0.5f && pr > 0.5f)
                    setSatisfied(s, 1);
                else if (r > 0.5f)
                    setSatisfied(s, 0);
                break;
            case 9:
                setSatisfied(s, a == max);
                break;
            default:
                break;
        }
    }
}

void SlgPotentialManager::refreshSurroundings(const SlgPotentialUnit& u) {
    if (!g_hooks.surroundings)
        return;
    g_hooks.surroundings(u.unitId, current_);
    if (std::equal(std::begin(current_), std::end(current_), std::begin(previous_)))
        return;
    // Stored before the triggers, so one change is acted on once even if nothing fires.
    std::copy(std::begin(current_), std::end(current_), std::begin(previous_));
    const int sides = slotsOf(u.member, 55, 57) != 0;
    // Timing 4 is a fallback, tried only when timing 1 fired nothing and a slot has a condition
    // from 55 to 57.
    if (!Trigger(1, 0) && sides)
        Trigger(4, 0);
}

void SlgPotentialManager::refreshAim(const SlgPotentialUnit& u) {
    SvVector target, at;
    const int known = g_hooks.aimTarget && g_hooks.aimTarget(&target) && g_hooks.position &&
                      g_hooks.position(u.unitId, &at);
    // The 0 is only a filler. It would pass the near limits, which is why known is tested with
    // each condition below.
    const float d = known ? distance(target, at) : 0.0f;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* e = u.member->GetPotential(s);
        if (!e || e->condition < 67 || e->condition > 70)
            continue;
        const int32_t c = e->condition;
        // The limits overlap: at a distance of 30 condition 69 holds, while 68 and 70 do not.
        // Condition 67 looks at height alone.
        const bool holds = known && ((c == 67 && target.y > at.y) || (c == 68 && d <= 25.0f) ||
                                     (c == 69 && d <= 50.0f) || (c == 70 && d >= 500.0f));
        setSatisfied(s, holds);
    }
}

void SlgPotentialManager::refreshStatus(const SlgPotentialUnit& u) {
    const uint32_t st = g_hooks.unitStatus ? g_hooks.unitStatus(u.unitId) : 0u;
    // Keeps only bits that were off at the last sample: a latch of 0x8 and a status of 0x28 leave
    // 0x20, which satisfies condition 27 but not 26.
    const uint32_t rose = st & ~latch_;
    latch_ = st;
    SvVector at;
    const bool climbed =
        heightWatch_ && g_hooks.position && g_hooks.position(u.unitId, &at) && at.y > savedHeight_;
    const uint32_t before = satisfied_;
    for (int32_t s = 0; s < kSlots; ++s) {
        const BmPotentialEntry* e = u.member->GetPotential(s);
        if (!e)
            continue;
        if ((e->condition == 26 && (rose & 0x8)) || (e->condition == 27 && (rose & 0x20)) ||
            (e->condition == 28 && climbed))
            setSatisfied(s, 1);
    }
    // The loop only raises bits, so a difference means a condition has newly come true. One
    // trigger serves however many did.
    if (satisfied_ != before)
        Trigger(2, 0);
}

void SlgPotentialManager::refreshWeapon(const SlgPotentialUnit& u) {
    const int32_t kind = SlgWeaponType(u.member->GetWeapon(-1));
    const uint32_t slots = slotsOf(u.member, 71, 71);
    const bool holds = kind == 11 || kind == 18 || kind == 19;
    // Written both ways, so switching to a weapon of another type drops the bit again.
    satisfied_ = holds ? satisfied_ | slots : satisfied_ & ~slots;
}

void SlgPotentialManager::refreshEvent(const SlgPotentialUnit& u) {
    if (eventLatch_ || !g_hooks.actionEvent || !g_hooks.actionEvent(u.unitId))
        return;
    // Latched before the trigger, so the event is taken once per run and ignored until Reset,
    // whether or not a potential fires.
    eventLatch_ = 1;
    satisfied_ |= slotsOf(u.member, 24, 24);
    Trigger(7, 0);
}

void SlgPotentialManager::refreshMovement(const SlgPotentialUnit& u) {
    if (!g_hooks.battleState || g_hooks.battleState() != 8 || !enabled_ || fired_ != 0)
        return;
    SvVector at;
    if (!g_hooks.position || !g_hooks.position(u.unitId, &at))
        return;
    // Without a baseline the first position only becomes one, and no movement is reported.
    if (!savedPosValid_) {
        savedPos_ = at;
        savedPosValid_ = 1;
        return;
    }
    // The saved position is left alone for small steps, so they add up: two steps of 0.06 in one
    // direction make 0.12 and count as movement.
    if (distance(at, savedPos_) <= 0.1f)
        return;
    savedPos_ = at;
    // Timing 13 gets its turn only when timing 12 fires nothing.
    if (!Trigger(12, 0))
        Trigger(13, 0);
}
