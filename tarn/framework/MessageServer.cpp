/*
 * Hands out message records from one pool allocated at start-up and takes them back by reference
 * count. A record moves from the free to the used list in AllocMessage and returns in
 * ReleaseMessage when its last reference goes. The server gives up its own reference in phase 1
 * once the message is handled or cancelled. One server runs at a time; a second one marks itself
 * failed.
 */
#include "tarn/framework/MessageServer.h"

#include <cstring>

#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

MessageServer* g_pMessageServer = nullptr;

namespace {
KdProcessEntry g_messageServerEntry("MessageServer",
                                    [](Task* parent, const char*, int32_t, int32_t) -> Task* {
                                        return new MessageServer(parent);
                                    });
// Links `m` in at the head of the used or the free list.
void pushFront(KdMessageRecord*& head, KdMessageRecord* m) {
    m->prev = nullptr;
    m->next = head;
    if (head)
        head->prev = m;
    head = m;
}

}  // namespace

MessageServer::MessageServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SMSG"));
    if (g_pMessageServer) {
        YqLogWrite("MessageServer is already running.\n", 2);
        fail();
        return;
    }
    g_pMessageServer = this;
    ClearFlags(kSkipPhase1);
    int32_t size = static_cast<int32_t>(KdSystemGetConfigWord(1));
    poolSize_ = size > 0 ? size : 0;
    if (poolSize_ > 0)
        pool_ = static_cast<KdMessageRecord*>(
            YqAlloc(static_cast<uint32_t>(sizeof(KdMessageRecord)) * poolSize_, YQ_CALLER()));
    if (!pool_) {
        YqLogWrite("Message pool allocation failed.\n", 2);
        poolSize_ = 0;
        fail();
        return;
    }
    std::memset(static_cast<void*>(pool_), 0, sizeof(KdMessageRecord) * poolSize_);
    // Built from the back so that pool_[0] ends up at the head: with three records, 2, 1 and 0 are
    // pushed and the list reads 0, 1, 2.
    for (int32_t i = poolSize_ - 1; i >= 0; --i) {
        pool_[i].next = free_;
        if (free_)
            free_->prev = &pool_[i];
        free_ = &pool_[i];
    }
    SetStatus(GetStatus() | kStatusReady);
}

MessageServer::~MessageServer() {
    // A refused second instance owns no pool and must leave the running server alone.
    if (g_pMessageServer != this)
        return;
    // The server's own queue points into the pool: it goes first.
    CancelAll();
    for (KdMessageRecord* m = used_; m;) {
        KdMessageRecord* next = m->next;
        if (m->flags & kKdMsgServerRef) {
            m->flags &= ~kKdMsgServerRef;
            ReleaseMessage(m);
        }
        m = next;
    }
    if (pool_)
        YqFree(pool_, YQ_CALLER());
    pool_ = nullptr;
    g_pMessageServer = nullptr;
}

void MessageServer::fail() {
    SetStatus(GetStatus() | kStatusError | kStatusFinished);
    SetFlags(kInertFlags);
}

KdMessageRecord* MessageServer::AllocMessage(int32_t id) {
    YqSynchLock lock(lock_);
    KdMessageRecord* m = free_;
    if (!m)
        return nullptr;
    free_ = m->next;
    if (free_)
        free_->prev = nullptr;
    pushFront(used_, m);
    // One reference is the server's, marked by kKdMsgServerRef, and the other is the caller's;
    // both must be dropped before the record is reused.
    m->refCount = 2;
    m->queuePrev = m->queueNext = nullptr;
    m->handler = nullptr;
    m->reserved = 0;
    m->id = id;
    m->flags = kKdMsgInUse | kKdMsgServerRef;
    ++useCount_;
    if (useCount_ > peakCount_)
        peakCount_ = useCount_;
    return m;
}

void MessageServer::ReleaseMessage(KdMessageRecord* m) {
    if (!m || --m->refCount > 0)
        return;
    YqSynchLock lock(lock_);
    // A record already back in the free list has its flags cleared and must not be unlinked again.
    if (!(m->flags & kKdMsgInUse))
        return;
    (m->prev ? m->prev->next : used_) = m->next;
    if (m->next)
        m->next->prev = m->prev;
    pushFront(free_, m);
    m->flags = 0;
    if (useCount_ > 0)
        --useCount_;
}

void MessageServer::Phase1Begin() {
    KdMessageRecord* m;
    {
        YqSynchLock lock(lock_);
        m = used_;
    }
    while (m) {
        // Read first, because ReleaseMessage may relink m into the free list.
        KdMessageRecord* next = m->next;
        if ((m->flags & kKdMsgServerRef) && (m->flags & (kKdMsgHandled | kKdMsgCancelled))) {
            m->flags &= ~kKdMsgServerRef;
            ReleaseMessage(m);
        }
        m = next;
    }
    // Runs after the sweep, so a message handled here keeps the server's reference until the next
    // phase 1.
    ProcessMessages();
}
