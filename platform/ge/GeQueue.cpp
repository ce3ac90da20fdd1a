// The list queue of the GE and the sceGe* calls: lists run between guest threads (from an
// interrupt raised when a list is queued or its stall address moves), in queue order, until
// one stalls or pauses; finish and signal callbacks run in that interrupt.
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/ge/GeEngine.h"
#include "platform/ge/RasterWorkers.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

constexpr int kMaxLists = 64;
constexpr int kMaxCallbacks = 16;

struct GeList {
    HOST_ALLOCATED
    int id = 0;
    int state = PSP_GE_LIST_QUEUED;
    int cbid = -1;
    // Paused by a pause signal that reached the stall address before its finish: its handler
    // has not run, and continue and break are refused until the stall moves on.
    bool pausedAtStall = false;
    ge::GeEngine::ListContext ctx;
};

struct Queue {
    host::HostDeque<std::unique_ptr<GeList>> lists;  // queue order; the front one draws
    PspGeCallbackData callbacks[kMaxCallbacks] = {};
    bool callbackUsed[kMaxCallbacks] = {};
    int nextId = 1;
    bool processing = false;
    bool again = false;
    // Created on first use and kept: a woken waiter may still be leaving wait().
    host::WaitQueue* drawWaiters = nullptr;
    host::WaitQueue* listWaiters = nullptr;
    int lastSignal = -1, lastFinish = -1;
    // Ids of lists completed since the last draw sync: still known, no longer changeable.
    host::HostVector<int> completed;
    int inHandler = 0;    // depth of signal and finish handlers running
    int handlerPeek = 0;  // what a draw-sync peek reads inside the innermost one
};

Queue& queue() {
    static Queue q;
    return q;
}

GeList* findList(int id) {
    for (auto& l : queue().lists)
        if (l->id == id)
            return l.get();
    return nullptr;
}

uint32_t guestAddr(const void* p) {
    return p ? guest::toGuest(p) : 0;
}

// Runs a handler inside which a draw-sync peek reads `peek`.
void deliver(int cbid, bool finish, int id, int peek) {
    Queue& q = queue();
    if (cbid < 0 || cbid >= kMaxCallbacks || !q.callbackUsed[cbid])
        return;
    const PspGeCallbackData cb = q.callbacks[cbid];
    const int outer = q.handlerPeek;
    ++q.inHandler;
    q.handlerPeek = peek;
    if (finish && cb.finish_func)
        cb.finish_func(id, cb.finish_arg);
    if (!finish && cb.signal_func)
        cb.signal_func(id, cb.signal_arg);
    q.handlerPeek = outer;
    --q.inHandler;
}

bool completedSinceSync(int id) {
    const auto& done = queue().completed;
    return std::find(done.begin(), done.end(), id) != done.end();
}

// Asks for a GE run between threads. Every request raises its own interrupt (a run with
// nothing to do is cheap), so no request is lost when the kernel is reset in between.
void schedule() {
    Queue& q = queue();
    if (q.processing) {
        q.again = true;
        return;
    }
    host::raiseInterrupt([] { host::geProcessQueue(); });
}

void complete(Queue& q) {
    std::unique_ptr<GeList> done = std::move(q.lists.front());
    q.lists.pop_front();
    done->state = PSP_GE_LIST_COMPLETED;
    if (q.completed.size() >= size_t(kMaxLists))
        q.completed.erase(q.completed.begin());
    q.completed.push_back(done->id);
    if (q.listWaiters)
        q.listWaiters->wakeAll();
}

int enqueue(const void* list, void* stall, int cbid, PspGeListArgs* args, bool head) {
    Queue& q = queue();
    if (!list)
        return kErrorGeInvalidAddr;
    uint32_t addr = guestAddr(list);
    if ((addr & 3) != 0 || !guest::isValid(addr, 4))
        return kErrorGeInvalidAddr;
    if (int(q.lists.size()) >= kMaxLists)
        return kErrorGeOutOfMemory;
    // A list cannot go before the running one while that one waits at its stall address.
    if (head && !q.lists.empty() && q.lists.front()->state == PSP_GE_LIST_STALLING)
        return kErrorGeInvalidValue;
    auto l = std::make_unique<GeList>();
    l->id = q.nextId;
    q.nextId = q.nextId >= 0x7fff ? 1 : q.nextId + 1;
    l->cbid = cbid;
    l->ctx.pc = addr;
    l->ctx.stall = guestAddr(stall);
    if (args && args->size >= 16 && args->numStacks > 0)
        l->ctx.maxDepth = int(std::min<uint32_t>(std::max<uint32_t>(args->numStacks, 8), 32));
    else
        l->ctx.maxDepth = 32;
    int id = l->id;
    if (head && !q.lists.empty() && q.lists.front()->state != PSP_GE_LIST_QUEUED)
        q.lists.insert(q.lists.begin() + 1, std::move(l));
    else if (head)
        q.lists.push_front(std::move(l));
    else
        q.lists.push_back(std::move(l));
    schedule();
    return id;
}

// Lets a host thread (no scheduler running) see the GE's work done before a sync returns.
void runIfHost() {
    if (!host::onGuestThread())
        host::geProcessQueue();
}

}  // namespace

namespace host {

void resetGe() {
    Queue& q = queue();
    q.lists.clear();
    if (q.listWaiters)
        q.listWaiters->wakeAll();
    if (q.drawWaiters)
        q.drawWaiters->wakeAll();
    std::memset(q.callbacks, 0, sizeof q.callbacks);
    std::memset(q.callbackUsed, 0, sizeof q.callbackUsed);
    q.nextId = 1;
    q.processing = q.again = false;
    q.completed.clear();
    q.inHandler = 0;
    q.handlerPeek = 0;
    ge::engine().reset();
}

void geProcessQueue() {
    Queue& q = queue();
    if (q.processing) {
        q.again = true;
        return;
    }
    q.processing = true;
    ge::GeEngine& e = ge::engine();
    do {
        q.again = false;
        while (!q.lists.empty()) {
            GeList* l = q.lists.front().get();
            if (l->state == PSP_GE_LIST_PAUSED)
                break;
            l->state = PSP_GE_LIST_DRAWING;
            ge::GeEngine::Stop stop = e.run(l->ctx);
            if (stop == ge::GeEngine::Stop::Stall) {
                l->state = PSP_GE_LIST_STALLING;
                break;
            }
            if (stop == ge::GeEngine::Stop::Signal) {
                // The GE is still drawing the list.
                deliver(l->cbid, false, l->ctx.signal, PSP_GE_LIST_DRAWING);
                continue;
            }
            if (stop == ge::GeEngine::Stop::Pause) {
                if (l->ctx.stall != 0 && l->ctx.pc == l->ctx.stall) {
                    // The list stalls before its finish: the pause handler waits.
                    l->state = PSP_GE_LIST_PAUSED;
                    l->pausedAtStall = true;
                    break;
                }
                // The handler sees the list paused; a continue there lets it go on.
                l->state = PSP_GE_LIST_PAUSED;
                deliver(l->cbid, false, l->ctx.signal, PSP_GE_LIST_PAUSED);
                break;
            }
            int cbid = l->cbid;
            bool finished = stop == ge::GeEngine::Stop::Finish;
            int id = l->ctx.signal;
            complete(q);
            // The handler sees the list done, and the GE idle when no other list waits.
            if (finished)
                deliver(cbid, true, id,
                        q.lists.empty() ? PSP_GE_LIST_COMPLETED : PSP_GE_LIST_DRAWING);
        }
    } while (q.again);
    q.processing = false;
    if (q.lists.empty() && q.drawWaiters)
        q.drawWaiters->wakeAll();
}

GeRunResult geExecuteList(uint32_t list, uint32_t stall) {
    Queue& q = queue();
    ge::GeEngine::ListContext ctx;
    ctx.pc = list;
    ctx.stall = stall;
    q.lastSignal = q.lastFinish = -1;
    for (;;) {
        switch (ge::engine().run(ctx)) {
            case ge::GeEngine::Stop::Signal:
                q.lastSignal = ctx.signal;
                continue;
            case ge::GeEngine::Stop::Pause:
                q.lastSignal = ctx.signal;
                return GeRunResult::Paused;
            case ge::GeEngine::Stop::Finish:
                q.lastFinish = ctx.signal;
                return GeRunResult::Finished;
            case ge::GeEngine::Stop::End:
                return GeRunResult::Ended;
            case ge::GeEngine::Stop::Stall:
                return GeRunResult::Stalled;
            default:
                return GeRunResult::Error;
        }
    }
}

int geLastSignal() {
    return queue().lastSignal;
}
int geLastFinish() {
    return queue().lastFinish;
}
uint64_t geDrawnPixels() {
    return ge::engine().pixelsDrawn;
}
static_assert(kGePathCount == ge::kRasterPathCount);
void geSetStatsCounting(bool on) {
    ge::engine().countStats = on;
}
const char* gePathName(int path) {
    return path >= 0 && path < kGePathCount ? ge::rasterPathName(ge::RasterPath(path)) : "";
}
void geStats(uint64_t primitives[kGePathCount], uint64_t pixels[kGePathCount]) {
    const ge::RasterStats& s = ge::engine().stats;
    for (int i = 0; i < kGePathCount; ++i) {
        primitives[i] = s.primitives[i];
        pixels[i] = s.pixels[i];
    }
}
void geSetWorkLimit(uint64_t limit) {
    ge::engine().workLimit = limit ? limit : uint64_t(1) << 32;
}

}  // namespace host

unsigned int sceGeEdramGetSize() {
    return guest::kVramSize;
}
void* sceGeEdramGetAddr() {
    return guest::toHost(guest::kVramBase);
}

int sceGeSetCallback(PspGeCallbackData* cb) {
    Queue& q = queue();
    if (!cb)
        return kErrorGeInvalidValue;
    for (int i = 0; i < kMaxCallbacks; ++i) {
        if (!q.callbackUsed[i]) {
            q.callbackUsed[i] = true;
            q.callbacks[i] = *cb;
            return i;
        }
    }
    return kErrorGeOutOfMemory;
}

int sceGeUnsetCallback(int cbid) {
    Queue& q = queue();
    if (cbid < 0 || cbid >= kMaxCallbacks || !q.callbackUsed[cbid])
        return kErrorGeInvalidId;
    q.callbackUsed[cbid] = false;
    return 0;
}

int sceGeListEnQueue(const void* list, void* stall, int cbid, PspGeListArgs* arg) {
    return enqueue(list, stall, cbid, arg, false);
}
int sceGeListEnQueueHead(const void* list, void* stall, int cbid, PspGeListArgs* arg) {
    return enqueue(list, stall, cbid, arg, true);
}

int sceGeListDeQueue(int qid) {
    Queue& q = queue();
    for (auto it = q.lists.begin(); it != q.lists.end(); ++it) {
        if ((*it)->id != qid)
            continue;
        // The running list (drawing, stalled or paused at the front) cannot be taken off.
        if (it == q.lists.begin() && (*it)->state != PSP_GE_LIST_QUEUED)
            return kErrorGeBusy;
        q.lists.erase(it);
        if (q.listWaiters)
            q.listWaiters->wakeAll();
        schedule();
        return 0;
    }
    // A completed list stays known (and busy) until the next draw sync.
    return completedSinceSync(qid) ? kErrorGeBusy : kErrorGeInvalidId;
}

int sceGeListUpdateStallAddr(int qid, void* stall) {
    GeList* l = findList(qid);
    if (!l)
        return completedSinceSync(qid) ? kErrorGeAlreadyDone : kErrorGeInvalidId;
    l->ctx.stall = guestAddr(stall);
    if (l->state == PSP_GE_LIST_STALLING)
        l->state = PSP_GE_LIST_QUEUED;
    if (l->pausedAtStall && l->ctx.pc != l->ctx.stall)
        l->pausedAtStall = false;
    schedule();
    return 0;
}

int sceGeListSync(int qid, int syncType) {
    runIfHost();
    GeList* l = findList(qid);
    // A completed list is known until the next draw sync; after it a peek finds no such list,
    // and a wait has nothing to wait for.
    if (!l) {
        if (qid <= 0 || (syncType == PSP_GE_SYNC_PEEK && !completedSinceSync(qid)))
            return kErrorGeInvalidId;
        return PSP_GE_LIST_COMPLETED;
    }
    if (syncType == PSP_GE_SYNC_PEEK)
        return l->state;
    if (!host::onGuestThread())
        return l->state;  // nothing can make progress
    Queue& q = queue();
    if (!q.listWaiters)
        q.listWaiters = new host::WaitQueue;
    while (findList(qid))
        q.listWaiters->wait();
    return PSP_GE_LIST_COMPLETED;
}

int sceGeDrawSync(int syncType) {
    Queue& q = queue();
    // Inside a handler: drawing for a signal, paused for a pause, done for the last finish.
    if (syncType == PSP_GE_SYNC_PEEK && q.inHandler > 0)
        return q.handlerPeek;
    runIfHost();
    if (q.lists.empty()) {
        q.completed.clear();  // their ids are forgotten now
        return PSP_GE_LIST_COMPLETED;
    }
    if (syncType == PSP_GE_SYNC_PEEK)
        return q.lists.front()->state;
    if (!host::onGuestThread())
        return q.lists.front()->state;
    if (!q.drawWaiters)
        q.drawWaiters = new host::WaitQueue;
    while (!q.lists.empty())
        q.drawWaiters->wait();
    q.completed.clear();
    return PSP_GE_LIST_COMPLETED;
}

int sceGeContinue() {
    Queue& q = queue();
    if (q.lists.empty())
        return 0;
    GeList* l = q.lists.front().get();
    if (l->pausedAtStall)
        return kErrorGeBusy;
    if (l->state == PSP_GE_LIST_PAUSED) {
        l->state = PSP_GE_LIST_QUEUED;
        schedule();
    }
    return 0;
}

int sceGeBreak(int /*mode*/, void* /*param*/) {
    Queue& q = queue();
    if (q.lists.empty())
        return kErrorGeInvalidId;
    GeList* l = q.lists.front().get();
    if (l->pausedAtStall)
        return kErrorGeBusy;
    l->state = PSP_GE_LIST_PAUSED;
    return l->id;
}

unsigned int sceGeGetCmd(int cmd) {
    if (cmd < 0 || cmd > 255)
        return unsigned(kErrorGeInvalidValue);
    return ge::engine().state().regs[cmd];
}

int sceGeGetMtx(int type, void* matrix) {
    if (!matrix)
        return kErrorGeInvalidAddr;
    const ge::GeState& s = ge::engine().state();
    const float* src;
    size_t n = 12;
    if (type >= 0 && type < 8)
        src = s.bones[type];
    else if (type == 8)
        src = s.world;
    else if (type == 9)
        src = s.view;
    else if (type == 10) {
        src = s.proj;
        n = 16;
    } else if (type == 11)
        src = s.tgen;
    else
        return kErrorGeInvalidValue;
    std::memcpy(matrix, src, n * sizeof(float));
    return 0;
}

namespace {
constexpr int kCtxMatrices = 256;  // words 256.. hold the matrices
}

int sceGeSaveContext(PspGeContext* context) {
    if (!context)
        return kErrorGeInvalidAddr;
    ge::GeEngine& e = ge::engine();
    const ge::GeState& s = e.state();
    uint32_t* w = context->context;
    std::memcpy(w, s.regs, 256 * 4);
    float* f = reinterpret_cast<float*>(w + kCtxMatrices);
    std::memcpy(f, s.world, 48);
    std::memcpy(f + 12, s.view, 48);
    std::memcpy(f + 24, s.proj, 64);
    std::memcpy(f + 40, s.tgen, 48);
    std::memcpy(f + 52, s.bones, 384);
    w[kCtxMatrices + 148] = e.vertexAddr;
    w[kCtxMatrices + 149] = e.indexAddr;
    return 0;
}

int sceGeRestoreContext(const PspGeContext* context) {
    if (!context)
        return kErrorGeInvalidAddr;
    ge::GeEngine& e = ge::engine();
    ge::GeState& s = e.state();
    const uint32_t* w = context->context;
    std::memcpy(s.regs, w, 256 * 4);
    const float* f = reinterpret_cast<const float*>(w + kCtxMatrices);
    std::memcpy(s.world, f, 48);
    std::memcpy(s.view, f + 12, 48);
    std::memcpy(s.proj, f + 24, 64);
    std::memcpy(s.tgen, f + 40, 48);
    std::memcpy(s.bones, f + 52, 384);
    e.vertexAddr = w[kCtxMatrices + 148];
    e.indexAddr = w[kCtxMatrices + 149];
    return 0;
}

namespace ge {

void setRasterThreads(int n) {
    RasterWorkers::instance().setThreads(n);
}
int rasterThreads() {
    return RasterWorkers::instance().threadsSetting();
}

}  // namespace ge
