/*
 * Runs behaviour units as state machines whose states change on conditions or on request. The
 * manager builds each unit from a data chunk into a numbered slot, and the unit takes a condition
 * group from the manager's list. Each Update picks a target from the current state's transitions
 * or from a queued request, then leaves the old state and enters the new one. Conditions find
 * their unit through the manager's `evaluating` id, which must be set before transitions are
 * evaluated. Track curves are a separate part: keyed values interpolated over time.
 */
#include "tarn/slg/battle/BmBhv.h"

#include <cmath>

#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The manager constructed last. Units pick it up when they are constructed, and conditions look up
// the evaluated unit through it.
CBmBhvManager* g_manager = nullptr;

}  // namespace

// ---- Tracks ----

float CBmBhvTrackNode::CurveValue(float t) const {
    if (keyCount <= 0 || !Enabled())
        return 0.0f;
    // From here on t counts from the track's start. A repeat of zero or less is taken as one pass.
    t -= Start();
    const int32_t repeat = Repeat() > 0 ? Repeat() : 1;
    if (t < 0.0f || t > LastKeyTime() * float(repeat))
        return 0.0f;
    for (int32_t i = 0; i < keyCount; ++i) {
        // A time within 0.001 of a key gives that key's value as it is. This also serves the last
        // key, which has no following key to interpolate towards.
        if (std::fabs(KeyTime(i) - t) <= 0.001f)
            return KeyValue(i);
        if (i + 1 < keyCount && KeyTime(i) < t && t < KeyTime(i + 1)) {
            // Linear between two keys. With a start of 5 and keys (0, 2) and (10, 6), t = 10
            // becomes 5, a is 0.5 and the result is 4.
            const float span = KeyTime(i + 1) - KeyTime(i);
            const float a = span > 0.0f ? (t - KeyTime(i)) / span : 0.0f;
            return KeyValue(i) + (KeyValue(i + 1) - KeyValue(i)) * a;
        }
    }
    return 0.0f;
}

void CBmBhvTrackList::Append(CBmBhvTrackNode* node) {
    // The node itself is linked in and its `next` is overwritten, so it must not be in another
    // list at the time.
    node->next = nullptr;
    if (last)
        last->next = node;
    else
        first = node;
    last = node;
    ++count;
}

CBmBhvTrackNode* CBmBhvTrackList::Find(int16_t id) const {
    for (CBmBhvTrackNode* t = first; t; t = t->next)
        if (t->Id() == id)
            return t;
    return nullptr;
}

// Counts along the links, so the cost grows with i. An index past the end gives null, and a
// negative one gives the first node.
CBmBhvTrackNode* CBmBhvTrackList::At(int32_t i) const {
    CBmBhvTrackNode* t = first;
    for (; t && i > 0; --i)
        t = t->next;
    return t;
}

// ---- States ----

int32_t CBmBhvState::EvaluateTransitions() {
    // Picks the target and notes the change in the owner's from/to fields; the switch itself is
    // left to Update. Returns -1 when the state should stay.
    if (!transitions.hasConditions || !owner || !owner->manager)
        return -1;
    CBmBhvConditionGroup* group = owner->manager->conditions.GetGroup(owner->conditionGroup);
    for (int16_t i = 0; i < transitions.count; ++i) {
        // An entry takes 8 bytes, with the condition id at 2, the kind at 4 and the target at 6.
        // Condition -1 marks an entry that is passed over.
        const uint8_t* e = transitions.entries + 8 * i;
        const int16_t condition = BhvS16(e + 2);
        if (condition == -1 || !BhvEvaluateCondition(group, condition))
            continue;
        // The first entry that holds decides, firing or not.
        const int16_t kind = BhvS16(e + 4), target = BhvS16(e + 6);
        // In state 3, an entry back to 3 that holds hides a later one to 5, even if that would
        // hold too. The order of the entries is thus their priority.
        if (kind != 0 || target == id)
            return -1;
        owner->fromKind = 0;
        owner->fromId = int16_t(id);
        owner->toKind = 0;
        owner->toId = target;
        return target;
    }
    return -1;
}

// ---- Conditions ----

namespace {

// The movement magnitude in percent, or -1 when the condition cannot hold (no acting unit).
int32_t moveMagnitude(CBmBhvMotUnit* unit, int32_t kind, int32_t threshold) {
    // The owner chooses the source: negative for none, 0 for the unit's own moveRate, and anything
    // above for the movement vectors read below.
    const int32_t source = unit->owner ? unit->owner->GetBhvMoveSource(unit->sideCheck) : -1;
    if (source < 0)
        return -1;
    if (source == 0)
        return int32_t(unit->moveRate * 100.0f);
    SvVector v;
    auto length = [](const SvVector& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
    // Kind 2 tries vector 1 first and falls back to 2 when the first has practically no length.
    // Low thresholds of the other kind start from vector 2 and fall back to 1 only in states 3, 4
    // and 5.
    if (kind == 2) {
        SlgMovementVector(&v, 1);
        if (std::fabs(length(v)) <= 0.001f)
            SlgMovementVector(&v, 2);
    } else if (threshold < 5) {
        SlgMovementVector(&v, 2);
        const int32_t state = unit->GetCurrentStateId();
        if ((state == 3 || state == 4 || state == 5) && std::fabs(length(v)) <= 0.001f)
            SlgMovementVector(&v, 1);
    } else {
        SlgMovementVector(&v, 1);
    }
    const float l = length(v);
    // Lengths up to 0.001 count as standing still; the rest is cut down to whole percent, so 0.357
    // gives 35.
    return std::fabs(l) <= 0.001f ? 0 : int32_t(l * 100.0f);
}

}  // namespace

int BhvEvaluateCondition(CBmBhvConditionGroup* group, int32_t id) {
    if (!group || id == -1 || !g_manager)
        return 0;
    const uint8_t* record = nullptr;
    // Records take 8 bytes: id at 0, kind at 2, threshold at 4. The first record with the id is
    // used.
    for (int32_t i = 0; i < group->count && !record; ++i)
        if (BhvS16(group->records + 8 * i) == id)
            record = group->records + 8 * i;
    if (!record)
        return 0;
    // The unit comes from `evaluating`, not from the group, so a caller has to set that first, as
    // CBmBhvUnit::Update does.
    auto* unit = g_manager->GetMotUnit(g_manager->evaluating);
    if (!unit)
        return 0;
    const int16_t kind = BhvS16(record + 2);
    const int32_t threshold = BhvS32(record + 4);
    switch (kind) {
        case 1:
            return unit->oneShotFinished != 0;
        case 2:
        case 3: {
            const int32_t m = moveMagnitude(unit, kind, threshold);
            if (m < 0)
                return 0;
            // The threshold is in tenths and the magnitude in percent. With a threshold of 5, a
            // magnitude of 50 satisfies kind 2 and 51 satisfies kind 3.
            return kind == 2 ? m <= threshold * 10 : m > threshold * 10;
        }
        default:
            return 0;
    }
}

CBmBhvConditionList::~CBmBhvConditionList() {
    ClearGroups();
}

int32_t CBmBhvConditionList::AddGroup(CBmBhvUnit* unit) {
    // Takes the lowest free id, starting at 1, so the id of a removed group is given out again.
    // The linked list keeps the order of creation instead.
    int32_t id = 1;
    while (id <= kGroups && groups[id])
        ++id;
    if (id > kGroups) {
        YqPrintError("[Bhv] error: Behavior condition num is capacity over.\n");
        YqErrorTrap();
    }
    auto* g = new CBmBhvConditionGroup();
    g->list = this;
    g->id = int16_t(id);
    g->unit = unit;
    if (last)
        last->next = g;
    else
        first = g;
    last = g;
    groups[id] = g;
    ++count;
    return id;
}

CBmBhvConditionGroup* CBmBhvConditionList::GetGroup(int32_t id) const {
    return id >= 1 && id <= kGroups ? groups[id] : nullptr;
}

int CBmBhvConditionList::RemoveGroup(int32_t id) {
    CBmBhvConditionGroup* g = GetGroup(id);
    if (!g)
        return 0;
    // The list is singly linked, so the predecessor has to be found before g can be taken out. It
    // also becomes the new `last` when g was at the end, or null when g was alone.
    CBmBhvConditionGroup* prev = nullptr;
    for (CBmBhvConditionGroup* p = first; p && p != g; p = p->next)
        prev = p;
    (prev ? prev->next : first) = g->next;
    if (last == g)
        last = prev;
    groups[id] = nullptr;
    --count;
    delete g;
    return 1;
}

int CBmBhvConditionList::ClearGroups() {
    for (CBmBhvConditionGroup* g = first; g;) {
        CBmBhvConditionGroup* next = g->next;
        delete g;
        g = next;
    }
    first = last = nullptr;
    // With the table emptied, a later RemoveGroup for an old id finds nothing and returns 0
    // instead of deleting the group twice.
    for (auto*& g : groups)
        g = nullptr;
    count = 0;
    return 1;
}

// ---- Behaviour unit ----

CBmBhvUnit::CBmBhvUnit(int32_t id) : manager(g_manager), unitId(id), tag(YqMakeTag("TUBB")) {
    // Without a manager at construction the unit gets no condition group, and EvaluateTransitions
    // then answers -1.
    if (manager)
        conditionGroup = manager->conditions.AddGroup(this);
}

CBmBhvUnit::~CBmBhvUnit() {
    // Reaches into the manager's list, so the manager must still be alive when the unit is
    // destroyed.
    if (manager)
        manager->conditions.RemoveGroup(conditionGroup);
}

CBmBhvState* CBmBhvUnit::FindState(int32_t id) const {
    for (CBmBhvState* s = states; s; s = s->next)
        if (s->id == id)
            return s;
    return nullptr;
}

void CBmBhvUnit::Update() {
    if (flags & kNoUpdate)
        return;
    if (!current) {
        // The first update only enters the starting state: the one named by initialId, or the
        // first in the list when that is -1. Conditions and motion wait for the next call.
        CBmBhvState* s = initialId != -1 ? FindState(initialId) : states;
        if (!s)
            return;
        current = s;
        toKind = 0;
        toId = int16_t(s->id);
        s->Enter();
        StartTransition();
        return;
    }
    int32_t target = -1;
    if ((flags & kReady) && !(flags & (kNoConditions | kBusy))) {
        // Must come before EvaluateTransitions, because the conditions look the unit up by this
        // id.
        if (manager)
            manager->evaluating = unitId;
        target = current->EvaluateTransitions();
    }
    // A queued request replaces whatever the conditions chose. While kBusy is set it stays queued.
    if (pending && !(flags & kBusy)) {
        target = pendingId;
        pending = 0;
    }
    if (target != -1) {
        if (CBmBhvState* next = FindState(target)) {
            if (!(flags & kNoLeave)) {
                // The old state is left and its blend settled while `current` still points to it;
                // Enter below runs with `current` already on the new state.
                current->Leave();
                SettleBlend();
            }
            previousId = current->id;
            current = next;
            if (!(flags & kNoEnter)) {
                next->Enter();
                StartTransition();
            }
            flags |= kReady;
        } else if (!(flags & kReady) && current) {
            // A request for an id without a state changes nothing: the unit stays ready.
            toKind = 0;
            toId = int16_t(current->id);
            flags |= kReady;
        }
    }
    if (!(flags & kNoMotionUpdate))
        UpdateMotion();
}

void CBmBhvUnit::queueRequest(int32_t id) {
    pending = 1;
    pendingId = id;
    // The previous goal becomes the origin: after a change to 2, a request for 5 is noted as 2 to
    // 5. Clearing kReady holds back the condition checks until Update has dealt with the request.
    fromKind = toKind;
    fromId = toId;
    toKind = 0;
    toId = int16_t(id);
    flags &= ~kReady;
}

int32_t CBmBhvUnit::RequestBehavior(int32_t id) {
    // Returns 0 when the unit is not ready, 1 when it is already in that state and 3 when the
    // request was queued. Whether the id has a state is found out only in Update.
    if (!IsReady())
        return 0;
    if (current && current->id == id)
        return 1;
    queueRequest(id);
    return 3;
}

void CBmBhvUnit::RenameId(int32_t kind, int32_t oldId, int32_t newId) {
    const auto n = int16_t(newId);
    auto swap16 = [&](int16_t& v) {
        if (v == oldId)
            v = n;
    };
    // Kind 0 renames states and kind 1 the 16-bit references the states hold. The from and to ids
    // change only where their recorded kind matches, since the same number can stand for different
    // things in the two kinds.
    if (kind == 0) {
        for (CBmBhvState* s = states; s; s = s->next)
            if (s->id == oldId)
                s->id = newId;
        if (previousId == oldId)
            previousId = newId;
        if (initialId == oldId)
            initialId = newId;
    }
    if (fromKind == kind)
        swap16(fromId);
    if (toKind == kind)
        swap16(toId);
    if (kind == 1)
        for (CBmBhvState* s = states; s; s = s->next)
            for (int16_t i = 0; i < s->refCount; ++i)
                if (BhvS16(s->refs + 2 * i) == oldId)
                    BhvSetS16(s->refs + 2 * i, n);
}

// ---- Manager ----

CBmBhvUnitTable::~CBmBhvUnitTable() = default;

int CBmBhvUnitTable::RemoveUnit(int32_t id) {
    if (count == 0 || id < 1 || id > kUnits || !units[id])
        return 0;
    // Forgotten before the delete, so lastCreated does not point to a freed unit.
    if (lastCreated == units[id])
        lastCreated = nullptr;
    delete units[id];
    units[id] = nullptr;
    --count;
    return 1;
}

int CBmBhvUnitTable::ClearUnits() {
    for (int32_t i = 1; i <= kUnits; ++i) {
        delete units[i];
        units[i] = nullptr;
    }
    lastCreated = nullptr;
    count = 0;
    return 1;
}

CBmBhvManager::CBmBhvManager() {
    g_manager = this;
}

CBmBhvManager::~CBmBhvManager() {
    // Units go first, because each one's destructor removes its group from `conditions`;
    // ClearGroups then frees what is left.
    ClearUnits();
    conditions.ClearGroups();
    // A manager constructed later may have taken over g_manager, and that one must stay
    // registered.
    if (g_manager == this)
        g_manager = nullptr;
}

int32_t CBmBhvManager::CreateUnit(uint8_t* data, size_t length) {
    // The chunk is fixed up in place before ReadBhvData reads the same buffer at the end.
    FixupBhvChunk(data, length);
    int32_t id = 1;
    while (id <= kUnits && units[id])
        ++id;
    if (id > kUnits) {
        YqPrintError("[Bhv] error: Behavior unit num is capacity over.\n");
        YqErrorTrap();
    }
    auto* unit = new CBmBhvMotUnit(id);
    // The unit is in its slot before its data are read, so it can already be found by id during
    // the reading.
    units[id] = unit;
    lastCreated = unit;
    ++count;
    ReadBhvData(unit, data, length);
    return id;
}

CBmBhvUnit* CBmBhvManager::GetUnit(int32_t id) const {
    return id >= 1 && id <= kUnits ? units[id] : nullptr;
}

CBmBhvMotUnit* CBmBhvManager::GetMotUnit(int32_t id) const {
    CBmBhvUnit* u = GetUnit(id);
    // The tag decides whether the downcast is valid. The base constructor sets a different tag, so
    // a plain CBmBhvUnit gives null here.
    return u && u->tag == YqMakeTag("TMUB") ? static_cast<CBmBhvMotUnit*>(u) : nullptr;
}

CBmBhvManager* GetBhvManager() {
    return g_manager;
}
