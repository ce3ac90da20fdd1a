/*
 * Queues messages for a unit state and runs them through the state's handler maps. Receive takes a
 * reference and links the message at the tail; Dispatch looks up the handler, and a finished
 * message is flagged, unlinked and released. Links change under the message server's lock when
 * there is a server, while handlers run outside it.
 */
#include "tarn/framework/BmUnitState.h"

#include <cstring>

#include "tarn/framework/MessageServer.h"
#include "tarn/yq/YqTag.h"

namespace {

void lockQueues(bool on) {
    if (!g_pMessageServer)
        return;
    if (on)
        g_pMessageServer->Lock().Lock();
    else
        g_pMessageServer->Lock().Unlock();
}

void release(KdMessageRecord* m) {
    if (g_pMessageServer)
        g_pMessageServer->ReleaseMessage(m);
}

}  // namespace

BmUnitStateMessages::~BmUnitStateMessages() {
    lockQueues(true);
    KdMessageRecord* m = head_;
    // The whole chain is detached under the lock; cancelling and releasing then work on a private
    // list.
    head_ = tail_ = nullptr;
    lockQueues(false);
    while (m) {
        // Read before the links are cleared and the message is released.
        KdMessageRecord* next = m->queueNext;
        m->queuePrev = m->queueNext = nullptr;
        m->flags |= kKdMsgCancelled;
        release(m);
        m = next;
    }
}

int BmUnitStateMessages::AddMap(const BmUnitStateMapEntry* map) {
    // A null map or a fifth one is refused with 0.
    if (!map || mapCount_ >= kMaxMaps)
        return 0;
    maps_[mapCount_++] = map;
    return 1;
}

const BmUnitStateMapEntry* BmUnitStateMessages::find(int32_t id) const {
    // Searched from the newest map down, so a later map overrides an earlier one for the same id.
    for (int32_t i = mapCount_ - 1; i >= 0; --i)
        for (const BmUnitStateMapEntry* e = maps_[i]; e->id != 0; ++e)
            if (e->id == id)
                return e;
    return nullptr;
}

void BmUnitStateMessages::Receive(KdMessageRecord* message) {
    if (!message)
        return;
    // A message without a map row is flagged and not queued, so no reference is taken.
    if (!find(message->id)) {
        message->flags |= kKdMsgNoHandler | kKdMsgCancelled;
        return;
    }
    message->handler = nullptr;
    message->reserved = 0;
    // This reference belongs to the queue; Dispatch or the destructor hands it back through
    // release().
    ++message->refCount;
    lockQueues(true);
    message->queueNext = nullptr;
    message->queuePrev = tail_;
    (tail_ ? tail_->queueNext : head_) = message;
    tail_ = message;
    lockQueues(false);
}

void BmUnitStateMessages::unlink(KdMessageRecord* m) {
    lockQueues(true);
    (m->queuePrev ? m->queuePrev->queueNext : head_) = m->queueNext;
    (m->queueNext ? m->queueNext->queuePrev : tail_) = m->queuePrev;
    m->queuePrev = m->queueNext = nullptr;
    lockQueues(false);
}

void BmUnitStateMessages::Dispatch() {
    // In arrival order; a handler that answers 0 keeps its message at the head and holds back
    // the messages behind it until the next dispatch.
    while (KdMessageRecord* m = head_) {
        const BmUnitStateMapEntry* e = find(m->id);
        // A row with a null handler counts as done, so its message is consumed.
        const int done = e && e->handler ? (owner_->*(e->handler))(m) : 1;
        if (!done)
            return;
        m->flags |= kKdMsgHandled;
        unlink(m);
        release(m);
    }
}

BmUnitState::BmUnitState(BmUnit* u, int32_t stateId, const KdMessageRecord* message)
    : tag(YqMakeTag("BASE")), messages(this), unit(u), id(stateId) {
    // Only the payload and the id are copied; queue links, flags and the reference count stay zero
    // in the state's copy.
    if (message) {
        std::memcpy(changeMessage.ints, message->ints, sizeof changeMessage.ints);
        std::memcpy(changeMessage.floats, message->floats, sizeof changeMessage.floats);
        std::memcpy(changeMessage.extra, message->extra, sizeof changeMessage.extra);
        std::memcpy(changeMessage.extraBytes, message->extraBytes, sizeof changeMessage.extraBytes);
        changeMessage.id = message->id;
    }
    // Holds just the end row, so it matches nothing, yet it uses one of the four map places and
    // leaves three.
    static const BmUnitStateMapEntry kEmpty[] = {{0, nullptr, nullptr, "BmUnitState"}};
    messages.AddMap(kEmpty);
}

BmUnitState::~BmUnitState() {
    tag = YqMakeTag("DEAD");
}
