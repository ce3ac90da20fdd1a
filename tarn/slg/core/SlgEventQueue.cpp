/*
 * Decides whether a battle script event is raised at once, held until the event script has loaded,
 * or queued behind a running script. Create boots the script, Post sorts incoming events, and
 * Process drains what waits: held events first, then kind 5, then kind 4. Only kinds 4 and 5 wait
 * for a running script; once loading is over and the held list is empty, other kinds are raised
 * directly.
 */
#include "tarn/slg/core/SlgEventQueue.h"

#include <new>

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/slg/ai/SlgBattleScriptModule.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgEventQueue* g_queue = nullptr;
SlgScriptServerHooks g_server = {};
constexpr int32_t kBattleModuleSlot = 2;
}  // namespace

void SlgSetScriptServerHooks(const SlgScriptServerHooks* hooks) {
    g_server = hooks ? *hooks : SlgScriptServerHooks{};
}

int SlgBootEventScript() {
    const BmBattleInfo* info = BmGetBattleInfo();
    const char* name = info ? info->GetEventScriptName() : nullptr;
    if (!name || !*name)
        return 0;
    if (!g_server.setBooter || !g_server.setModule) {
        YqPrintWarning("[SLG][Boot] No script server: event script %s not booted.", name);
        return 0;
    }
    if (!g_server.setBooter(name))
        return 0;
    // The booter's set-up releases every slot, so the battle's commands go in after it.
    auto* module = new (std::nothrow) SlgBattleScriptModule;
    // The server owns the module even when it answers 0, so it is not deleted here, and the booter
    // still counts as set.
    if (!module || !g_server.setModule(kBattleModuleSlot, module))
        YqPrintWarning("[SLG][Boot] Battle script commands not installed.");
    return 1;
}

SlgEventQueue* SlgEventQueue::GetInstance() {
    return g_queue;
}

SlgEventQueue* SlgEventQueue::Create() {
    if (!g_queue) {
        g_queue = new SlgEventQueue();
        g_queue->booterSet_ = SlgBootEventScript();
    }
    return g_queue;
}

void SlgEventQueue::Delete() {
    if (g_queue && g_queue->heldCount_ > 0)
        YqPrintWarning("[SLG][Event] %d events not raised: the event script never loaded.",
                       static_cast<int>(g_queue->heldCount_));
    if (g_queue && g_queue->booterSet_ && g_server.releaseBooter)
        g_server.releaseBooter();
    delete g_queue;
    g_queue = nullptr;
}

SlgEventQueue::Pending* SlgEventQueue::list(int32_t kind) {
    return kind == 4 ? &pending_[0] : kind == 5 ? &pending_[1] : nullptr;
}

const SlgEventQueue::Pending* SlgEventQueue::list(int32_t kind) const {
    return kind == 4 ? &pending_[0] : kind == 5 ? &pending_[1] : nullptr;
}

int SlgEventQueue::Post(int32_t kind, int32_t a, int32_t b) {
    if (kind < 1 || kind > 16)
        return 0;
    // A non-empty held list keeps holding new events even after the script has loaded; otherwise a
    // new event would overtake older ones.
    if (heldCount_ > 0 || !IsScriptReady()) {
        if (heldCount_ == kPendingSize) {
            if (!overflowLogged_) {
                overflowLogged_ = true;
                YqPrintWarning("[SLG][Event] Held events full; event %d dropped.",
                               static_cast<int>(kind));
            }
            return 0;
        }
        held_[heldCount_++] = {kind, {a, b}};
        return 0;
    }
    Pending* p = list(kind);
    if (p && (p->count > 0 || IsBusy())) {
        if (p->count == kPendingSize) {
            if (!overflowLogged_) {
                overflowLogged_ = true;
                YqPrintWarning("[SLG][Event] Pending list of kind %d is full; event dropped.",
                               static_cast<int>(kind));
            }
            return 0;
        }
        // Ring buffer write: with head 30 and count 3 the slot is 33 % 32 = 1.
        p->events[(p->head + p->count) % kPendingSize] = {a, b};
        ++p->count;
        return 0;
    }
    return SlgRaiseBattleScriptEvent(kind, a, b);
}

int SlgEventQueue::IsBusy() const {
    return SlgIsEventScriptActive();
}

int SlgEventQueue::IsIdle() const {
    return !IsBusy() && pending_[0].count == 0 && pending_[1].count == 0;
}

int SlgEventQueue::IsScriptReady() const {
    // Without a booterState hook the script counts as loaded, so nothing is held.
    return !booterSet_ || !g_server.booterState || g_server.booterState() >= 0 ? 1 : 0;
}

int SlgEventQueue::postHead(int32_t kind) {
    Pending* p = list(kind);
    if (!p || p->count == 0)
        return 0;
    // The event is copied and removed before the raise, so a Post made during it sees a list
    // already updated. The raise's answer is ignored: an event that starts no script is still used
    // up.
    const Event e = p->events[p->head];
    p->head = (p->head + 1) % kPendingSize;
    --p->count;
    SlgRaiseBattleScriptEvent(kind, e.a, e.b);
    return 1;
}

int SlgEventQueue::RaiseHeld() {
    if (heldCount_ == 0 || IsBusy() || !IsScriptReady())
        return 0;
    int32_t i = 0;
    int started = 0;
    while (i < heldCount_ && !started) {
        const Held h = held_[i++];
        started = SlgRaiseBattleScriptEvent(h.kind, h.event.a, h.event.b);
    }
    // With 5 held and the second one starting a script, i is 2: entries 2..4 move to 0..2 and the
    // count becomes 3.
    for (int32_t k = i; k < heldCount_; ++k)
        held_[k - i] = held_[k];
    heldCount_ -= i;
    // Also 1 when no posted event started a script, which makes Process leave the pending lists
    // for a later call.
    return 1;
}

int SlgEventQueue::Process() {
    if (IsBusy() || !IsScriptReady())
        return 0;
    return RaiseHeld() || postHead(5) || postHead(4);
}

int32_t SlgEventQueue::GetPendingCount(int32_t kind) const {
    const Pending* p = list(kind);
    return p ? p->count : 0;
}
