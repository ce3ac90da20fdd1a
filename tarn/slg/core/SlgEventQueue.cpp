#include "tarn/slg/core/SlgEventQueue.h"

#include "tarn/slg/core/SlgSystem.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgEventQueue* g_queue = nullptr;
}  // namespace

SlgEventQueue* SlgEventQueue::GetInstance() {
    return g_queue;
}

SlgEventQueue* SlgEventQueue::Create() {
    if (!g_queue)
        g_queue = new SlgEventQueue();
    return g_queue;
}

void SlgEventQueue::Delete() {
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

int SlgEventQueue::postHead(int32_t kind) {
    Pending* p = list(kind);
    if (!p || p->count == 0)
        return 0;
    const Event e = p->events[p->head];
    p->head = (p->head + 1) % kPendingSize;
    --p->count;
    SlgRaiseBattleScriptEvent(kind, e.a, e.b);
    return 1;
}

int SlgEventQueue::Process() {
    if (IsBusy())
        return 0;
    return postHead(5) || postHead(4);
}

int32_t SlgEventQueue::GetPendingCount(int32_t kind) const {
    const Pending* p = list(kind);
    return p ? p->count : 0;
}
