/*
 * Moves messages through two lists per client: Receive appends to the queue, and Dispatch shifts
 * one message at a time to the active list and runs its handler. The queue holds a reference on
 * each message, given back after handling or cancelling. List changes happen under the message
 * server's lock, while handlers and releases run outside the list-locking scopes.
 */
#include "tarn/framework/KdUnit.h"

#include "tarn/framework/MessageServer.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The server's lock guards every client queue; without a server there is nothing to guard.
class QueueLock {
  public:
    QueueLock() : server_(g_pMessageServer) {
        if (server_)
            server_->Lock().Lock();
    }
    ~QueueLock() {
        if (server_)
            server_->Lock().Unlock();
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

  private:
    MessageServer* server_;
};

void releaseMessage(KdMessageRecord* m) {
    if (g_pMessageServer)
        g_pMessageServer->ReleaseMessage(m);
}

}  // namespace

KdMessageClient::~KdMessageClient() {
    CancelAll();
    MapNode* n = maps_;
    while (n) {
        MapNode* next = n->next;
        YqFree(n, YQ_CALLER());
        n = next;
    }
    maps_ = nullptr;
}

void KdMessageClient::CancelAll() {
    KdMessageRecord* lists[2];
    {
        // Both lists are detached under the lock, then walked without it, since no other code can
        // reach them through this client any more.
        QueueLock lock;
        lists[0] = activeHead_;
        lists[1] = queueHead_;
        activeHead_ = activeTail_ = queueHead_ = queueTail_ = current_ = nullptr;
    }
    for (KdMessageRecord* m : lists) {
        while (m) {
            // The link is read before the release, which may return the record to the pool.
            KdMessageRecord* next = m->queueNext;
            m->queuePrev = m->queueNext = nullptr;
            m->flags |= kKdMsgCancelled;
            releaseMessage(m);
            m = next;
        }
    }
}

int KdMessageClient::AddMessageMap(const KdMessageMapEntry* map) {
    auto* node = static_cast<MapNode*>(YqAlloc(sizeof(MapNode), YQ_CALLER()));
    if (!node) {
        YqLogWrite("KdMessageClient: Fail to create message map", 2);
        return 0;
    }
    node->prev = nullptr;
    node->next = maps_;
    // Only the pointer is kept, so the map must outlive the client.
    node->map = map;
    if (maps_)
        maps_->prev = node;
    maps_ = node;
    return 1;
}

void KdMessageClient::Receive(KdMessageRecord* message) {
    if (!message)
        return;
    for (MapNode* n = maps_; n; n = n->next) {
        for (const KdMessageMapEntry* e = n->map; e && e->id != 0; ++e) {
            if (e->id != message->id)
                continue;
            message->handler = e->handler;
            message->reserved = 0;
            // This reference belongs to the queue. A message without a matching entry takes none
            // and is only flagged.
            ++message->refCount;
            QueueLock lock;
            message->queueNext = nullptr;
            message->queuePrev = queueTail_;
            if (queueTail_)
                queueTail_->queueNext = message;
            else
                queueHead_ = message;
            queueTail_ = message;
            return;
        }
    }
    message->flags |= kKdMsgNoHandler | kKdMsgCancelled;
}

void KdMessageClient::unlinkActive(KdMessageRecord* m) {
    QueueLock lock;
    (m->queuePrev ? m->queuePrev->queueNext : activeHead_) = m->queueNext;
    (m->queueNext ? m->queueNext->queuePrev : activeTail_) = m->queuePrev;
    m->queuePrev = m->queueNext = nullptr;
}

// A handler returning 0 keeps its message active and holds back those behind it. With A and B
// queued, A returning 0 ends this call; the next call runs A again and reaches B only once A is
// done. Messages queued by a handler can still run in the same call.
void KdMessageClient::Dispatch() {
    for (;;) {
        KdMessageRecord* m = activeHead_;
        while (m) {
            KdMessageRecord* next = m->queueNext;
            current_ = m;
            // A matched entry with a null handler counts as done, so its message cannot block the
            // queue.
            int done = m->handler ? (owner_->*(m->handler))(m) : 1;
            current_ = nullptr;
            if (done) {
                m->flags |= kKdMsgHandled;
                unlinkActive(m);
                releaseMessage(m);
            }
            m = next;
        }
        KdMessageRecord* moved;
        {
            QueueLock lock;
            if (activeHead_ || !queueHead_)
                return;
            moved = queueHead_;
            queueHead_ = moved->queueNext;
            if (queueHead_)
                queueHead_->queuePrev = nullptr;
            else
                queueTail_ = nullptr;
            moved->queuePrev = moved->queueNext = nullptr;
            activeHead_ = activeTail_ = moved;
        }
    }
}

KdUnit::KdUnit(Task* parent) : Task(parent), KdMessageClient(this) {
    SetTag(YqMakeTag("UNIT"));
}

KdUnit::KdUnit(TaskSystem* system) : Task(system), KdMessageClient(this) {
    SetTag(YqMakeTag("UNIT"));
}

KdUnit::~KdUnit() = default;
