/*
 * Starts script events through the installed hooks and holds back those that cannot start yet.
 * QueueEvent and RaisePending form a first-in, first-out queue, while Insert and raiseFrom use two
 * lists sorted by key, whose head is raised first. These paths meet in Raise, which also switches
 * the interface mode once an event has started; IsEventRunning switches it back.
 */
#include "tarn/slg/map/SlgEventTriggers.h"

#include <new>

namespace {
const SlgEventScriptHooks* g_hooks = nullptr;
}  // namespace

void SlgSetEventScriptHooks(const SlgEventScriptHooks* hooks) {
    g_hooks = hooks;
}

SlgEventTriggers::SlgEventTriggers() {
    const char* name = g_hooks && g_hooks->missionBooter ? g_hooks->missionBooter() : nullptr;
    // A nonempty name can only have come from g_hooks, so the pointer needs no second test.
    // booterSet_ makes the destructor release only a booter that was set here.
    if (name && *name && g_hooks->setBooter) {
        g_hooks->setBooter(name);
        booter_ = name;
        booterSet_ = 1;
    }
}

SlgEventTriggers::~SlgEventTriggers() {
    // The value -1 empties the whole list.
    Remove(0, -1);
    Remove(1, -1);
    if (booterSet_ && g_hooks && g_hooks->releaseBooter)
        g_hooks->releaseBooter(booter_);
    while (Pending* p = pending_) {
        pending_ = p->next;
        delete p;
    }
}

int SlgEventTriggers::Raise(int32_t event, int32_t a, int32_t b) {
    // Event numbers outside 1..16 are refused before the script side is asked.
    if (event < 1 || event > 16 || !g_hooks || !g_hooks->startEvent)
        return 0;
    if (!g_hooks->startEvent(event, a, b))
        return 0;
    if (g_hooks->setInterfaceMode)
        g_hooks->setInterfaceMode(2);
    return 1;
}

void SlgEventTriggers::QueueEvent(int32_t event, int32_t a, int32_t b) {
    auto* p = new (std::nothrow) Pending{event, a, b, nullptr};
    if (!p)
        return;
    Pending** at = &pending_;
    while (*at)
        at = &(*at)->next;
    *at = p;
}

// Starts at most one event per call and discards those that fail on the way. With 17, 3, 4 queued,
// 17 is refused and dropped; if 3 starts, the call answers 1 and 4 stays for later.
int SlgEventTriggers::RaisePending() {
    while (Pending* p = pending_) {
        // Unlinked before Raise, so a hook that queues another event finds a consistent list.
        pending_ = p->next;
        const int started = Raise(p->event, p->a, p->b);
        delete p;
        if (started)
            return 1;
    }
    return 0;
}

void SlgEventTriggers::Insert(int32_t list, int32_t value, int32_t key) {
    if (list != 0 && list != 1)
        return;
    // Values are unique within a list; inserting a known value changes nothing, not even its key.
    for (Keyed* n = lists_[list]; n; n = n->next)
        if (n->value == value)
            return;
    auto* node = new (std::nothrow) Keyed{key, value, nullptr};
    if (!node)
        return;
    Keyed** at = &lists_[list];
    // Ascending by key, with equal keys in order of insertion: keys 5, 2, 5 are stored as 2, first
    // 5, second 5.
    while (*at && (*at)->key <= key)
        at = &(*at)->next;
    node->next = *at;
    *at = node;
}

void SlgEventTriggers::Remove(int32_t list, int32_t value) {
    if (list != 0 && list != 1)
        return;
    for (Keyed** at = &lists_[list]; *at;) {
        if (value == -1 || (*at)->value == value) {
            Keyed* n = *at;
            *at = n->next;
            delete n;
            if (value != -1)
                return;
            continue;
        }
        at = &(*at)->next;
    }
}

// Raises the event with the lowest key as its first argument. The entry is removed whether or not
// the event started, so the answer 1 means only that the list had an entry.
int SlgEventTriggers::raiseFrom(int32_t list, int32_t event) {
    Keyed* head = lists_[list];
    if (!head)
        return 0;
    Raise(event, head->key, -1);
    Remove(list, head->value);
    return 1;
}

int SlgEventTriggers::RaiseFromList0() {
    return raiseFrom(0, 5);
}

int SlgEventTriggers::RaiseFromList1() {
    return raiseFrom(1, 4);
}

int SlgEventTriggers::IsEventRunning() {
    if (g_hooks && g_hooks->isEventActive && g_hooks->isEventActive())
        return 1;
    // Asking has a side effect: with no event active and child 26 showing, the interface goes back
    // to mode 0.
    if (g_hooks && g_hooks->showsChild26 && g_hooks->showsChild26() && g_hooks->setInterfaceMode)
        g_hooks->setInterfaceMode(0);
    return 0;
}

int SlgEventTriggers::IsScriptReady() const {
    // Without a booter there is nothing to wait for. With one, a negative state or an absent hook
    // means not ready.
    if (!booterSet_)
        return 1;
    return g_hooks && g_hooks->booterState && g_hooks->booterState() >= 0 ? 1 : 0;
}

void SlgEventTriggers::Step() {
    if (g_hooks && g_hooks->stepBooter)
        g_hooks->stepBooter();
}

int32_t SlgEventTriggers::CountList(int32_t list) const {
    int32_t n = 0;
    if (list == 0 || list == 1)
        for (const Keyed* k = lists_[list]; k; k = k->next)
            ++n;
    return n;
}

int32_t SlgEventTriggers::GetListValue(int32_t list, int32_t i) const {
    if (list != 0 && list != 1)
        return -1;
    // An index that is negative or past the end never reaches zero within the list and yields -1.
    for (const Keyed* k = lists_[list]; k; k = k->next, --i)
        if (i == 0)
            return k->value;
    return -1;
}
