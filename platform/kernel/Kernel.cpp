// Scheduler core and threads: every guest thread is a fiber on a stack in the guest arena; the
// scheduler itself runs on a kernel fiber (also on a guest stack, so interrupt handlers' locals
// have guest addresses) entered from the host thread that calls runScheduler.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/Log.h"
#include "platform/kernel/KernelInternal.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERNEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KERNEL_ASAN 1
#endif

#ifdef KERNEL_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace kern {

namespace {

#ifdef KERNEL_ASAN
// Floor for a guest thread's host stack: createThread takes the larger of this and four times the
// requested size. AddressSanitizer's redzones enlarge stack frames, so its builds start from a
// higher floor.
constexpr size_t kMinHostStack = 1024 * 1024;
#else
constexpr size_t kMinHostStack = 256 * 1024;
#endif
constexpr size_t kKernelStack = 4 * 1024 * 1024;
// Allocated in addition to the stack size, at the block's low end, because stacks grow downward.
// The usable stack therefore starts at the block address plus kGuardPage.
constexpr size_t kGuardPage = 4096;
// Stack a timed wait leaves free to run timers and interrupts on its thread's own fiber.
constexpr size_t kIdleStackRoom = 128 * 1024;

// Belongs directly before a fiberSwitch, with the bounds of the stack being entered; finishSwitch
// is then the first step on the other side. Without the pair AddressSanitizer would check
// addresses against the wrong stack. In other builds both do nothing.
void startSwitch(void** fakeSave, const void* bottom, size_t size) {
#ifdef KERNEL_ASAN
    __sanitizer_start_switch_fiber(fakeSave, bottom, size);
#else
    (void)fakeSave, (void)bottom, (void)size;
#endif
}
void finishSwitch(void* fake, const void** oldBottom, size_t* oldSize) {
#ifdef KERNEL_ASAN
    __sanitizer_finish_switch_fiber(fake, oldBottom, oldSize);
#else
    (void)fake, (void)oldBottom, (void)oldSize;
#endif
}
// A fiber that ends by switching away never unwinds its frames, so their AddressSanitizer redzones
// stay marked. The marks must be cleared before the same memory serves as a stack again.
void unpoison(void* p, size_t size) {
#ifdef KERNEL_ASAN
    __asan_unpoison_memory_region(p, size);
#else
    (void)p, (void)size;
#endif
}

// Guard pages of freed stacks, still protected. A change of protection takes the process's
// memory map for writing: while other host threads fault pages in or grow their heaps, that
// waits for them (half a millisecond and more while a movie decodes). A stack allocated where
// one was finds its guard in place; one allocated across such pages makes them writable first.
// Made on first use and never destroyed: stacks may be freed after this unit's statics are.
struct IdleGuards {
    HOST_ALLOCATED
    std::mutex lock;
    // Low addresses of freed stacks whose first page is still PROT_NONE. An entry stays until
    // allocFiberStack hands out a block that covers it.
    host::HostVector<uint8_t*> pages;
};
IdleGuards& idleGuards() {
    static IdleGuards* const guards = new IdleGuards();
    return *guards;
}

// Stacks with a guard page at the low end.
uint8_t* allocFiberStack(size_t size) {
    auto* p = static_cast<uint8_t*>(guest::allocStack(size + kGuardPage));
    if (p == nullptr)
        return nullptr;
    bool guarded = false;
    std::lock_guard<std::mutex> hold(idleGuards().lock);
    auto& idle = idleGuards().pages;
    for (auto it = idle.begin(); it != idle.end();) {
        // A guard at exactly p serves again as it is. One further inside the new block now lies in
        // usable stack and would fault when touched, so it is opened. With p = 0x10000 and size =
        // 0x40000 the block ends at 0x51000: a guard at 0x30000 is opened, one at 0x51000 is left
        // alone.
        if (*it == p) {
            guarded = true;
        } else if (*it > p && *it < p + kGuardPage + size) {
            mprotect(*it, kGuardPage, PROT_READ | PROT_WRITE);
        } else {
            ++it;
            continue;
        }
        it = idle.erase(it);
    }
    if (!guarded)
        mprotect(p, kGuardPage, PROT_NONE);
    unpoison(p + kGuardPage, size);
    return p;
}
void freeFiberStack(uint8_t* p) {
    if (p == nullptr)
        return;
    {
        // The guard is listed before the memory is given back. The other way round, another host
        // thread could be given this address while its page is protected but not yet listed.
        std::lock_guard<std::mutex> hold(idleGuards().lock);
        idleGuards().pages.push_back(p);
    }
    guest::freeStack(p);
}

// The kernel fiber and the host context that entered it.
struct KernelFiber {
    uint8_t* stack = nullptr;
    FiberContext ctx;
    FiberContext hostCtx;
    // Cleared by resetKernel, so that the next runScheduler builds a new context that starts at
    // kernelMain, on the same stack.
    bool started = false;
    // True from runScheduler's switch into the kernel fiber until the switch back. It bars a
    // nested runScheduler and a resetKernel while guest stacks are in use.
    bool inside = false;
    std::thread::id hostThread;
    void* fake = nullptr;
    void* hostFake = nullptr;
    // Bounds of the host stack that entered the kernel fiber, reported by finishSwitch and needed
    // to announce the switch back. They are read again on every entry, since the caller may be on
    // another stack by then.
    const void* hostBottom = nullptr;
    size_t hostSize = 0;
    // Passes schedule's result across the fiber switch: kernelMain writes it just before leaving
    // and runScheduler returns it.
    host::StopReason reason = host::StopReason::AllThreadsEnded;
} g_kernel;

// Real-time pacing.
struct Realtime {
    bool on = false;
    // Nested requests for pacing, counted apart from `on`; advanceTo follows the host clock while
    // either is set.
    int holds = 0;
    // When false, the next advanceTo takes a new pair of hostBase and virtBase, which name the
    // same instant on the two clocks.
    bool based = false;
    std::chrono::steady_clock::time_point hostBase;
    uint64_t virtBase = 0;
} g_realtime;

// True on the host thread while it runs the scheduler (guest code and interrupts included);
// every other host thread hands interrupts over under g_raiseLock.
thread_local bool t_schedulerThread = false;

// Guards g_raised and is also the lock g_raiseCv waits with, so a function pushed while advanceTo
// is about to sleep cannot be missed.
std::mutex g_raiseLock;
std::condition_variable g_raiseCv;
host::HostDeque<host::HostFunction<void()>> g_raised;  // raised from other host threads
// Whether g_raised may hold work: set and cleared under g_raiseLock, read without it so that the
// scheduler's checks take the lock only when there is something to take.
std::atomic<bool> g_raisedAny{false};

void* kernelStackBottom() {
    return g_kernel.stack + kGuardPage;
}

}  // namespace

// Created on first use and never destroyed: other modules' static wait queues may be built
// before and destroyed after this unit's statics.
State& makeState() {
    // The lambda runs once even if several threads arrive together. The release store makes the
    // finished State visible to a thread that loads g_state with acquire order.
    static State* const state = [] {
        State* s = new State();
        g_state.store(s, std::memory_order_release);
        return s;
    }();
    return *state;
}

// Ids are counted up and not recycled. resetKernel carries the counter into the new State, so an
// id kept from before a reset does not come to name a new object.
SceUID newUid() {
    return K().nextUid++;
}

void trace(const char* event, Thread* t) {
    if (K().trace)
        K().trace(event, t ? t->uid : 0, t ? t->name.c_str() : "");
}

// ---- Wait lists ----

void WaitList::insert(WaitState* ws, bool byPriority) {
    ws->list = this;
    byPriority_ = byPriority;
    if (byPriority) {
        // A lower number is more urgent. The search stops at the first less urgent waiter, so
        // equals stay in order of arrival: a new 32 put into 16, 32, 32, 48 lands just before the
        // 48.
        auto it = std::find_if(items_.begin(), items_.end(), [&](WaitState* o) {
            return o->thread->priority > ws->thread->priority;
        });
        items_.insert(it, ws);
    } else {
        items_.push_back(ws);
    }
}

void WaitList::remove(WaitState* ws) {
    auto it = std::find(items_.begin(), items_.end(), ws);
    if (it != items_.end())
        items_.erase(it);
    // Cleared even if the wait was not found, so that finishWait and detachWaits do not go back to
    // this list.
    ws->list = nullptr;
}

void WaitList::reorder(WaitState* ws) {
    if (!byPriority_)
        return;
    auto it = std::find(items_.begin(), items_.end(), ws);
    if (it == items_.end())
        return;
    // The caller has already changed the thread's priority, so the entry is out of order and has
    // to be taken out and inserted anew. It lands behind waiters of equal priority.
    items_.erase(it);
    insert(ws, true);
}

void WaitList::releaseAll(int result) {
    // finishWait takes the wait out of items_ as it goes, hence the walk over snapshot() instead
    // of items_ itself.
    for (WaitState* ws : snapshot())
        finishWait(ws, result);
    items_.clear();
}

// ---- Ready queue ----

void makeReady(Thread* t, bool front) {
    // A suspended thread becomes Ready but enters no queue, so it cannot be picked;
    // sceKernelResumeThread calls this again once the flag is off.
    t->state = ThreadState::Ready;
    if (t->suspended)
        return;
    State& s = K();
    auto& q = s.ready[t->priority];
    if (front)
        q.insert(q.begin(), t);
    else
        q.push_back(t);
    // One bit per priority level lets bestReadyPriority skip empty queues. Priority 80 sets bit 16
    // of word 1. The bit, the queue and readyCount have to change together.
    s.readyLevels[t->priority / 64] |= uint64_t{1} << (t->priority % 64);
    ++s.readyCount;
}

namespace {

// Clears a level's bit once its queue has emptied.
void noteLevel(State& s, int priority) {
    if (s.ready[priority].empty())
        s.readyLevels[priority / 64] &= ~(uint64_t{1} << (priority % 64));
}

}  // namespace

void removeReady(Thread* t) {
    State& s = K();
    // The queue is found through t->priority, so a thread must be removed before its priority
    // changes. A thread that is in no queue, such as a suspended one, leaves the counts untouched.
    auto& q = s.ready[t->priority];
    auto it = std::find(q.begin(), q.end(), t);
    if (it != q.end()) {
        q.erase(it);
        --s.readyCount;
        noteLevel(s, t->priority);
    }
}

int bestReadyPriority() {
    const State& s = K();
    // The lowest set bit of the first non-zero word is the most urgent level: word 0 empty and bit
    // 16 lowest in word 1 gives 64 + 16 = 80. With nothing ready the result is kPriorityLevels,
    // which is above any queue index and so never counts as more urgent than a running thread.
    for (size_t w = 0; w < s.readyLevels.size(); ++w) {
        if (s.readyLevels[w] != 0)
            return int(w * 64) + std::countr_zero(s.readyLevels[w]);
    }
    return kPriorityLevels;
}

namespace {

Thread* popReady() {
    const int p = bestReadyPriority();
    if (p == kPriorityLevels)
        return nullptr;
    State& s = K();
    Thread* t = s.ready[p].front();
    s.ready[p].erase(s.ready[p].begin());
    --s.readyCount;
    noteLevel(s, p);
    return t;
}

}  // namespace

// ---- Switching ----

void switchOut(Thread* t) {
    // The caller sets the thread's state, and its queue if it is ready, beforehand, because the
    // kernel fiber picks the next thread from those. Control goes to the point after runThread's
    // fiberSwitch and comes back here when some later runThread resumes t.
    startSwitch(&t->asanFakeStack, kernelStackBottom(), kKernelStack);
    fiberSwitch(t->ctx, g_kernel.ctx);
    finishSwitch(t->asanFakeStack, nullptr, nullptr);
}

namespace {

void freeThread(Thread* t);

// On the kernel fiber: runs `t` until it switches back.
void runThread(Thread* t) {
    // Set before the switch because a thread on its first run finds itself through K().current in
    // threadTrampoline.
    K().current = t;
    t->state = ThreadState::Running;
    ++t->switchCount;
    trace("switch", t);
    startSwitch(&g_kernel.fake, t->hostStack + kGuardPage, t->hostStackSize);
    fiberSwitch(g_kernel.ctx, t->ctx);
    finishSwitch(g_kernel.fake, nullptr, nullptr);
    K().current = nullptr;
    // A handler deleted t while it idled on t's own stack. Now that the kernel fiber runs, the
    // stack can go, and then the Thread itself. t dangles after the reset, so nothing below may
    // look at it.
    if (K().idleFreed) {
        freeFiberStack(K().idleFreed->hostStack);
        K().idleFreed.reset();
        return;
    }
    // A thread that exits and deletes itself cannot free the stack it stands on, so the kernel
    // fiber does it here after the last switch away.
    if (t->state == ThreadState::Dormant && t->deleteWhenEnded)
        freeThread(t);
}

void detachWaits(Thread* t) {
    // Goes from the innermost wait outwards. These records are locals on the thread's stack, as in
    // waitThreadEnd, so no list or timer may still point at them when the stack is reused or
    // freed.
    for (WaitState* ws = t->wait; ws != nullptr; ws = ws->outer) {
        if (ws->list)
            ws->list->remove(ws);
        if (ws->timer)
            host::cancelTimer(ws->timer);
        ws->timer = 0;
        ws->done = true;
    }
    t->wait = nullptr;
}

// Ends a thread (exit, return from entry or termination): it becomes dormant and its
// end-waiters get `status`.
void endThread(Thread* t, int status) {
    detachWaits(t);
    // Has to come before the priority falls back to initPriority below, since removeReady looks in
    // the queue of the current priority.
    if (t->state == ThreadState::Ready)
        removeReady(t);
    t->state = ThreadState::Dormant;
    t->suspended = false;
    t->exitStatus = status;
    t->wakeupCount = 0;
    t->priority = t->initPriority;
    trace("exit", t);
    for (WaitState* ws : t->endWaiters.snapshot())
        finishWait(ws, status);
}

[[noreturn]] void exitCurrent(int status) {
    Thread* t = K().current;
    endThread(t, status);
    // Leave the fiber for good: its fake stack (ASan) is released with a null save slot.
    startSwitch(nullptr, kernelStackBottom(), kKernelStack);
    fiberSwitch(t->ctx, g_kernel.ctx);
    // Not reached by restarting the thread: startThread builds a new context that begins in
    // threadTrampoline instead of continuing here.
    host::fatal("ended guest thread '%s' was resumed", t->name.c_str());
}

void threadTrampoline() {
    // A fiber entered for the first time has no saved fake stack, hence the null handle.
    finishSwitch(nullptr, nullptr, nullptr);
    // fiberInit passes no arguments to its entry function, so the thread is taken from
    // K().current. Ending in exitCurrent keeps the rule that a fiber's entry function does not
    // return.
    Thread* t = K().current;
    const int status = t->entry(t->argLen, t->argPtr);
    exitCurrent(status);
}

// Frees the partition block of a thread's stack, unless the blocks were reset under us.
void freeStackBlock(Thread* t) {
    // The id alone is not taken as proof: the block must also still begin at the address
    // createThread noted. stackBlock is zeroed either way, so a second call frees nothing.
    const char* name = nullptr;
    SceSize size = 0;
    void* head = nullptr;
    if (t->stackBlock > 0 && host::memoryBlockInfo(t->stackBlock, &name, &size, &head) &&
        head == t->stackBlockHead)
        sceKernelFreePartitionMemory(t->stackBlock);
    t->stackBlock = 0;
}

void freeThread(Thread* t) {
    // Callbacks go with their owner. The erase supplies the next iterator because the erased one
    // is no longer valid.
    for (auto it = K().callbacks.begin(); it != K().callbacks.end();) {
        if (it->second->owner == t->uid)
            it = K().callbacks.erase(it);
        else
            ++it;
    }
    if (t == K().idling) {
        // Deleted by a handler run on its own stack: the stack goes once the kernel is back.
        freeStackBlock(t);
        auto it = K().threads.find(t->uid);
        // Ownership moves out before the map entry is erased, so the Thread and its hostStack
        // pointer survive until runThread frees them.
        K().idleFreed = std::move(it->second);
        K().threads.erase(it);
        return;
    }
    freeFiberStack(t->hostStack);
    freeStackBlock(t);
    K().threads.erase(t->uid);
}

}  // namespace

void preemptIfNeeded() {
    Thread* t = K().current;
    // No switch happens inside an interrupt handler. A thread it makes ready stays queued, and the
    // scheduler's loop finds it after the handler returns.
    if (t == nullptr || K().interruptDepth > 0)
        return;
    // Strictly more urgent only: with the current thread at 32, a ready 31 takes over and a ready
    // 32 does not. The displaced thread goes to the front of its queue and so keeps its turn among
    // equals.
    if (bestReadyPriority() < t->priority) {
        makeReady(t, true);
        switchOut(t);
    }
}

// ---- Waiting ----

void finishWait(WaitState* ws, int result) {
    // The first cause to end a wait decides its result. If a time-out and a wake-up both arrive,
    // the later one changes nothing.
    if (ws->done)
        return;
    if (ws->list)
        ws->list->remove(ws);
    if (ws->timer) {
        host::cancelTimer(ws->timer);
        ws->timer = 0;
    }
    ws->done = true;
    ws->result = result;
    Thread* t = ws->thread;
    // A wait that is not the innermost is only marked done. Its thread may be inside a callback
    // that waits for something else, and waitOn sees the mark when that callback returns.
    if (t->wait == ws && t->state == ThreadState::Waiting)
        makeReady(t);
}

uint64_t deadlineFrom(const SceUInt* timeout) {
    if (timeout == nullptr)
        return kNever;
    // A null time-out waits without limit. Any other value is raised to at least kShortestWaitUs
    // and counted from the current virtual time.
    return K().now + std::max(*timeout, host::kShortestWaitUs);
}

// Callers use this to give up at once instead of blocking when the allowed time is too short to be
// worth a wait.
bool instantTimeout(const SceUInt* timeout) {
    return timeout != nullptr && *timeout <= host::kInstantTimeoutUs;
}

void writeRemaining(SceUInt* timeout, uint64_t deadline) {
    // An unlimited wait has nothing to report. With a deadline of 5000 and the clock at 4200 the
    // caller reads back 800; once the deadline has passed it reads 0.
    if (timeout == nullptr || deadline == kNever)
        return;
    *timeout = deadline > K().now ? static_cast<SceUInt>(deadline - K().now) : 0;
}

void enqueueWait(WaitState& ws, WaitList& list, bool byPriority, WaitKind kind, SceUID id, bool cb,
                 SceUInt* timeout) {
    ws.kind = kind;
    ws.objectId = id;
    ws.callbacks = cb;
    ws.deadline = deadlineFrom(timeout);
    // Must be set before the insert, which compares ws->thread->priority when the list is ordered.
    // Nothing blocks yet; waitOn does that.
    ws.thread = K().current;
    list.insert(&ws, byPriority);
}

namespace {
bool idleInPlace(Thread* t, const WaitState& ws);
}  // namespace

int waitOn(WaitState& ws) {
    Thread* t = K().current;
    ws.thread = t;
    // Waits nest when a callback run from this wait blocks in turn. They form a chain from the
    // innermost outwards, and the line after the loop takes this one off again.
    ws.outer = t->wait;
    t->wait = &ws;
    if (ws.deadline != kNever && !ws.done) {
        ws.timer = setTimer(K(), ws.deadline, TimerKind::Timeout, nullptr, &ws);
    }
    for (;;) {
        // Runs on each round, so a thread woken to handle a callback does so and then goes back to
        // waiting unless the wait has ended. The callback may itself end the wait, which is why
        // `done` is tested after it.
        if (ws.callbacks)
            runCallbacks(t);
        if (ws.done)
            break;
        // finishWait queues only a thread in this state, so it is set after the last test of
        // `done`, with nothing in between that could end the wait.
        t->state = ThreadState::Waiting;
        if (!idleInPlace(t, ws))
            switchOut(t);
    }
    t->wait = ws.outer;
    return ws.result;
}

bool runCallbacks(Thread* t) {
    bool ran = false;
    // Walks by id with no heap state: a callback may end the thread or the game, and the
    // stack it runs on is then never unwound. Callbacks notified meanwhile wait for a next pass.
    for (int pass = 0; pass < 64; ++pass) {
        bool any = false;
        for (auto it = K().callbacks.begin(); it != K().callbacks.end();) {
            Callback* cb = it->second.get();
            const SceUID uid = it->first;
            if (cb->owner != t->uid || cb->notifyCount == 0) {
                ++it;
                continue;
            }
            // Count and argument are copied and cleared before the call, so a notification that
            // arrives while the callback runs is kept for a later pass.
            const int count = cb->notifyCount;
            const int arg2 = cb->notifyArg;
            cb->notifyCount = 0;
            cb->notifyArg = 0;
            any = ran = true;
            const int r = cb->func(count, arg2, cb->arg);
            // A non-zero return asks for the callback to be deleted. The id is used because cb may
            // already be gone by then.
            if (r != 0)
                sceKernelDeleteCallback(uid);
            // The callback may have deleted itself or its neighbours, so the old iterator cannot
            // be trusted. The walk goes on from the next higher id: after 12 comes 15, even if 12
            // and 13 have vanished.
            it = K().callbacks.upper_bound(uid);
        }
        if (!any)
            break;
    }
    return ran;
}

Thread* findThread(SceUID uid) {
    return findIn(K().threads, uid);
}

Callback* findCallback(SceUID uid) {
    return findIn(K().callbacks, uid);
}

// ---- Timers ----

void TimerQueue::insert(Timer&& t) {
    // Latest first: the new timer goes before (fires after) every timer of its time or sooner.
    // Searched from the end: a wait's time-out is most often the soonest.
    auto at = items_.end();
    // Stepping past equal times keeps timers of one time in the order they were set. With 50, 30,
    // 10 stored, a new 30 goes before the old one, and popNext, which takes from the end, yields
    // 10, the old 30, then the new one.
    while (at != items_.begin() && std::prev(at)->time <= t.time)
        --at;
    if (at == items_.end())
        items_.push_back(std::move(t));
    else
        items_.insert(at, std::move(t));
}

// An id that is not in the queue, such as that of a timer that already fired, changes nothing.
void TimerQueue::remove(uint64_t id) {
    // A wait's time-out, the usual one cancelled, sits near the end.
    for (auto it = items_.end(); it != items_.begin();) {
        --it;
        if (it->id == id) {
            items_.erase(it);
            return;
        }
    }
}

Timer TimerQueue::popNext() {
    // The queue must not be empty; runDue asks due() first.
    Timer t = std::move(items_.back());
    items_.pop_back();
    return t;
}

// With `timeout` set, runDue ends that wait when the time comes and does not call `fn`; otherwise
// it runs `fn` as an interrupt.
host::TimerId setTimer(State& s, uint64_t time, TimerKind kind, host::HostFunction<void()> fn,
                       WaitState* timeout) {
    const uint64_t id = s.nextTimerId++;
    s.timers.insert(Timer{time, id, kind, std::move(fn), timeout});
    return id;
}

host::TimerId addTimer(uint64_t time, TimerKind kind, host::HostFunction<void()> fn) {
    return setTimer(K(), time, kind, std::move(fn), nullptr);
}

void removeTimer(State& s, uint64_t id) {
    s.timers.remove(id);
}

namespace {

[[gnu::noinline]] bool takeRaisedLocked() {
    std::lock_guard<std::mutex> lock(g_raiseLock);
    // Cleared under the lock that also covers the push and the store in raiseInterrupt, so a
    // function added after this block sets the flag again and is not overlooked.
    g_raisedAny.store(false, std::memory_order_relaxed);
    if (g_raised.empty())
        return false;
    // The functions are only moved over here. They run later from runDue without the lock, in the
    // order they were raised.
    for (auto& fn : g_raised)
        K().interrupts.push_back(std::move(fn));
    g_raised.clear();
    return true;
}

bool takeRaised() {
    return g_raisedAny.load(std::memory_order_acquire) && takeRaisedLocked();
}

void runInterrupt(const host::HostFunction<void()>& fn) {
    // While the depth is above zero guestContext() is false, so waits are refused and
    // preemptIfNeeded does nothing. It is a count because handlers can nest.
    ++K().interruptDepth;
    fn();
    --K().interruptDepth;
}

// Runs raised interrupts and the timers due now.
void runDue() {
    takeRaised();
    for (int guard = 0; guard < 1000000; ++guard) {
        if (!K().interrupts.empty()) {
            // Taken out of the queue before it runs, since a handler may push further interrupts.
            // Pending interrupts all run before the next due timer is looked at.
            auto fn = std::move(K().interrupts.front());
            K().interrupts.pop_front();
            runInterrupt(fn);
            continue;
        }
        State& s = K();
        if (s.timers.due(s.now)) {
            const Timer t = s.timers.popNext();
            if (WaitState* ws = t.timeout) {
                ++s.interruptDepth;
                // The timer has already left the queue, so finishWait must not try to cancel it.
                ws->timer = 0;
                finishWait(ws, kErrorWaitTimeout);
                --s.interruptDepth;
            } else {
                runInterrupt(t.fn);
            }
            continue;
        }
        return;
    }
    host::fatal("interrupt storm: handlers keep raising work at time %llu",
                static_cast<unsigned long long>(K().now));
}

bool anyThreadAlive() {
    for (auto& [uid, t] : K().threads) {
        if (t->state != ThreadState::Dormant)
            return true;
    }
    return false;
}

// Whether anything pending could end some thread's wait.
bool wakeable() {
    // Decides between moving time on and reporting a deadlock. User timers and time-outs count at
    // once and background timers do not. A vertical-blank timer counts only if an enabled handler
    // or a suitable waiting thread could react to it.
    for (const Timer& timer : K().timers) {
        if (timer.kind == TimerKind::User || timer.kind == TimerKind::Timeout)
            return true;
    }
    const bool vblankPending =
        std::any_of(K().timers.begin(), K().timers.end(),
                    [](const Timer& e) { return e.kind == TimerKind::Vblank; });
    if (!vblankPending)
        return false;
    for (const SubIntr& s : K().subIntr) {
        if (s.registered && s.enabled)
            return true;
    }
    for (auto& [uid, t] : K().threads) {
        if (t->state != ThreadState::Waiting || t->wait == nullptr)
            continue;
        // Platform queues are woken by device timers and vertical-blank listeners; in a
        // window the user can close it, which notifies the exit callback.
        if (t->wait->kind == WaitKind::Queue || (t->wait->callbacks && g_realtime.on))
            return true;
    }
    return false;
}

// Moves virtual time to `t`, waiting on the host clock first in real-time mode.
void advanceTo(uint64_t t) {
    if (t <= K().now)
        return;
    if (g_realtime.on || g_realtime.holds > 0) {
        using namespace std::chrono;
        const auto hostNow = steady_clock::now();
        // The first paced step ties the two clocks together. If that happens at virtual time 1000,
        // a later step to 17000 is due 16 ms after hostBase.
        if (!g_realtime.based) {
            g_realtime.based = true;
            g_realtime.hostBase = hostNow;
            g_realtime.virtBase = K().now;
        }
        auto target = g_realtime.hostBase + microseconds(t - g_realtime.virtBase);
        if (hostNow > target + milliseconds(100)) {
            // Far behind (a slow frame): catch up instead of firing a burst.
            g_realtime.hostBase = hostNow - microseconds(t - g_realtime.virtBase);
        } else if (hostNow < target) {
            std::unique_lock<std::mutex> lock(g_raiseLock);
            if (g_raiseCv.wait_until(lock, target, [] { return !g_raised.empty(); })) {
                // Woken by a raised interrupt: time advances only as far as the host clock.
                const auto elapsed =
                    duration_cast<microseconds>(steady_clock::now() - g_realtime.hostBase);
                const uint64_t v = g_realtime.virtBase + uint64_t(elapsed.count());
                // If the base was set at 1000 and the step leads to 17000, an interrupt raised 5
                // ms after the base leaves the clock at about 6000. The clamp keeps rounding or a
                // late wake-up from moving time backwards or past the next timer.
                K().now = std::clamp(v, K().now, t);
                return;
            }
        }
    }
    K().now = t;
}

// The scheduler's steps from the moment `t` blocked in the timed wait `ws`, run on t's own
// fiber while no other thread is ready: time advances from timer to timer until some thread is
// ready. True when that is `t` and it runs on (as runThread would have it); false when the
// kernel fiber must take over from where these steps stopped.
bool idleInPlace(Thread* t, const WaitState& ws) {
    State& s = K();
    // Spares the switches to the kernel fiber and back in the plain case. It needs a pending
    // time-out and an empty ready queue, and leaves paced time to the kernel fiber.
    if (ws.timer == 0 || s.readyCount != 0 || g_realtime.on || g_realtime.holds > 0)
        return false;
    // Handlers run here on t's stack, not the kernel's: only with room to spare.
    const auto* sp = static_cast<const uint8_t*>(__builtin_frame_address(0));
    // The stack grows down towards the guard page, so the distance from this frame to the guard is
    // what the handlers have left.
    if (sp < t->hostStack + kGuardPage + kIdleStackRoom)
        return false;
    // Handlers are to find the same state as on the kernel fiber, where no thread is current.
    // `idling` tells freeThread whose stack is in use meanwhile.
    s.current = nullptr;
    s.idling = t;
    bool resumed = false;
    for (;;) {
        if (s.exited || s.stopRequested)
            break;
        runDue();
        if (s.exited || s.stopRequested || s.idleFreed)
            break;
        if (s.readyCount != 0) {
            // Only if t is the very next to run does it leave the queue here. If another thread is
            // ahead, the queue stays as it is for the kernel fiber to pick from.
            resumed = s.ready[bestReadyPriority()].front() == t;
            if (resumed)
                popReady();
            break;
        }
        // Its pending time-out keeps the wait wakeable.
        if (t->state != ThreadState::Waiting || ws.timer == 0)
            break;
        if (takeRaised())
            continue;
        // The time-out of `ws` is still pending at this point, so the timer queue cannot be empty.
        advanceTo(s.timers.next().time);
    }
    s.idling = nullptr;
    s.current = t;
    // On false waitOn calls switchOut. The kernel fiber then continues in runThread, which frees a
    // deleted thread or returns to schedule.
    if (!resumed)
        return false;
    // From here on, the same bookkeeping as runThread does for a thread it resumes.
    t->state = ThreadState::Running;
    ++t->switchCount;
    trace("switch", t);
    return true;
}

host::StopReason schedule() {
    for (;;) {
        if (K().exited)
            return host::StopReason::GameExited;
        if (K().stopRequested) {
            // Consumed here, so the next runScheduler carries on where this one stopped.
            K().stopRequested = false;
            return host::StopReason::Requested;
        }
        runDue();
        // A handler may have asked for a stop or ended the game; going round again returns before
        // another thread runs.
        if (K().exited || K().stopRequested)
            continue;
        if (Thread* t = popReady()) {
            runThread(t);
            continue;
        }
        if (!anyThreadAlive())
            return host::StopReason::AllThreadsEnded;
        // A last look before judging a deadlock or moving time: another host thread may have
        // raised something since runDue looked.
        if (takeRaised())
            continue;
        if (K().timers.empty() || !wakeable())
            return host::StopReason::Deadlock;
        advanceTo(K().timers.next().time);
    }
}

void kernelMain() {
    finishSwitch(nullptr, &g_kernel.hostBottom, &g_kernel.hostSize);
    for (;;) {
        g_kernel.reason = schedule();
        startSwitch(&g_kernel.fake, g_kernel.hostBottom, g_kernel.hostSize);
        // Control returns from this call at the next runScheduler, and the loop then starts a new
        // schedule(). The function itself never returns, as fiberInit demands.
        fiberSwitch(g_kernel.ctx, g_kernel.hostCtx);
        finishSwitch(g_kernel.fake, &g_kernel.hostBottom, &g_kernel.hostSize);
    }
}

// User threads run at priorities 0x08..0x77.
bool userPriority(int priority) {
    return priority >= 0x08 && priority <= 0x77;
}

// Entry pointers get small ids in order of first use (ReferThreadStatus shows no host address).
uint32_t entryIdOf(const void* p) {
    // The size is read after the insertion, hence the minus one: the first pointer seen gets
    // 0x08804000, the second 0x08804010, and a repeated pointer keeps its id.
    auto [it, added] = K().entryIds.emplace(p, 0);
    if (added)
        it->second = 0x08804000 + 0x10 * uint32_t(K().entryIds.size() - 1);
    return it->second;
}

SceUID createThread(const char* name, host::HostFunction<int(SceSize, void*)> entry,
                    const void* entryKey, int priority, int stackSize, SceUInt attr) {
    if (!userPriority(priority))
        return kErrorIllegalPriority;
    if (stackSize < 0x200)
        return kErrorIllegalStackSize;
    // Rounds up to a multiple of 256: 0x201 becomes 0x300, while 0x200 stays as it is.
    stackSize = (stackSize + 0xFF) & ~0xFF;
    auto t = std::make_unique<Thread>();
    t->uid = newUid();
    t->name = name ? std::string(name).substr(0, 31) : "";
    t->entry = std::move(entry);
    t->entryId = entryIdOf(entryKey);
    t->initPriority = t->priority = priority;
    t->attr = attr;
    t->stackSize = stackSize;
    const std::string blockName = "stack:" + t->name.str();
    // This block takes the requested size from the user partition. The thread's code runs on
    // hostStack, which is allocated separately and is larger.
    t->stackBlock = sceKernelAllocPartitionMemory(kPartitionUser, blockName.c_str(), PSP_SMEM_High,
                                                  SceSize(stackSize), nullptr);
    if (t->stackBlock < 0)
        return kErrorNoMemory;
    t->stackBlockHead = sceKernelGetBlockHeadAddr(t->stackBlock);
    // A request of 0x20000 gives 512 KiB. In a build without AddressSanitizer, requests up to
    // 0x10000 all end at the 256 KiB floor. The next line rounds up to whole pages.
    t->hostStackSize = std::max(kMinHostStack, size_t(stackSize) * 4);
    t->hostStackSize = (t->hostStackSize + 4095) & ~size_t(4095);
    t->hostStack = allocFiberStack(t->hostStackSize);
    if (t->hostStack == nullptr) {
        sceKernelFreePartitionMemory(t->stackBlock);
        return kErrorNoMemory;
    }
    // Copied first, because t is empty once the map has taken it over.
    const SceUID uid = t->uid;
    K().threads.emplace(uid, std::move(t));
    return uid;
}

int startThread(Thread* t, SceSize arglen, const void* argp) {
    if (t->state != ThreadState::Dormant)
        return kErrorNotDormant;
    uint8_t* top = t->hostStack + kGuardPage + t->hostStackSize;
    // A thread can be started again after it ended, and the frames of its last run were never
    // unwound.
    unpoison(t->hostStack + kGuardPage, t->hostStackSize);
    // The argument block is copied to the top of the stack, as the console does.
    const size_t argBytes = (size_t(arglen) + 16) & ~size_t(15);  // keeps a 0 byte after it
    // The argument block rounds up past arglen (5 bytes take 16, and 16 take 32), and at least 64
    // KiB must be left below it for the thread's own frames.
    if (argBytes + 64 * 1024 > t->hostStackSize)
        return kErrorIllegalCount;
    uint8_t* argCopy = top - argBytes;
    std::memset(argCopy, 0, argBytes);
    if (arglen > 0 && argp != nullptr)
        std::memcpy(argCopy, argp, arglen);
    t->argLen = arglen;
    t->argPtr = argp != nullptr ? argCopy : nullptr;
    // Clears the part below the arguments. It has to precede fiberInit, which may write the
    // fiber's first frame into this memory.
    if ((t->attr & PSP_THREAD_ATTR_CLEAR_STACK) != 0)
        std::memset(t->hostStack + kGuardPage, 0, t->hostStackSize - argBytes);
    // The fiber's stack begins 64 bytes below the argument copy and grows away from it, so the
    // thread's frames do not overwrite its arguments.
    fiberInit(t->ctx, t->hostStack + kGuardPage, t->hostStackSize - argBytes - 64,
              threadTrampoline);
    t->everStarted = true;
    t->priority = t->initPriority;
    // Stands as the exit status until endThread stores the real one.
    t->exitStatus = kErrorNotDormant;
    t->suspended = false;
    t->wakeupCount = 0;
    t->asanFakeStack = nullptr;
    makeReady(t);
    return 0;
}

// True while a guest thread itself runs, not a handler that interrupted it. Calls that block need
// this, since only a thread can be switched out.
bool guestContext() {
    return K().current != nullptr && K().interruptDepth == 0;
}

}  // namespace

bool onHostThread() {
    return K().current == nullptr && K().interruptDepth == 0;
}

void chargeCall() {
    // Calls from handlers, from the host, or under FreeKernelCalls cost no virtual time.
    if (!guestContext() || K().current->freeCalls > 0)
        return;
    K().now += host::kKernelCallCostUs;
    // The call's cost may bring a timer due. The switch lets the kernel fiber fire it, and more
    // urgent threads may then run and delete objects, so callers charge before they look anything
    // up.
    if (K().timers.due(K().now)) {
        Thread* t = K().current;
        makeReady(t, true);
        switchOut(t);
    }
}

int refuseHostWait(const char* call) {
    if (K().hostWaitsLogged.insert(call).second)
        host::log(host::LogLevel::Warning, "%s: a host thread cannot wait (0x80020064)", call);
    return kErrorIllegalContext;
}

void resetScheduler() {
    for (auto& [uid, t] : K().threads) {
        // Comes first because the wait records lie on the stack that the next line frees, and
        // lists or timers may still point at them.
        detachWaits(t.get());
        freeFiberStack(t->hostStack);
        freeStackBlock(t.get());
    }
    K().threads.clear();
}

}  // namespace kern

using namespace kern;

// ---- Threads ----

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority,
                             int stackSize, SceUInt attr, SceKernelThreadOptParam* /*option*/) {
    chargeCall();
    if (entry == nullptr)
        return kErrorIllegalEntry;
    // The function pointer is also the key for entryIdOf, so threads created with the same entry
    // report the same entry id.
    return createThread(
        name, [entry](SceSize len, void* argp) { return entry(len, argp); },
        reinterpret_cast<const void*>(entry), initPriority, stackSize, attr);
}

int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp) {
    chargeCall();
    if (thid == 0)
        return kErrorIllegalThid;
    Thread* t = findThread(thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    const int r = startThread(t, arglen, argp);
    // If the new thread is more urgent than the caller, it runs before this call returns.
    if (r == 0)
        preemptIfNeeded();
    return r;
}

int sceKernelExitThread(int status) {
    if (!guestContext())
        return kErrorIllegalContext;
    exitCurrent(status);
}

int sceKernelExitDeleteThread(int status) {
    if (!guestContext())
        return kErrorIllegalContext;
    // Only marks the thread. runThread frees it once the kernel fiber is back on its own stack.
    K().current->deleteWhenEnded = true;
    exitCurrent(status);
}

int sceKernelDeleteThread(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    // This also refuses the calling thread, which is running and therefore not dormant.
    if (t->state != ThreadState::Dormant)
        return kErrorNotDormant;
    freeThread(t);
    return 0;
}

int sceKernelTerminateThread(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (t == K().current)
        return kErrorIllegalThid;
    if (t->state == ThreadState::Dormant)
        return kErrorDormant;
    // Threads waiting for this one to end receive the same code as the result of their wait.
    endThread(t, kErrorThreadTerminated);
    preemptIfNeeded();
    return 0;
}

int sceKernelTerminateDeleteThread(SceUID thid) {
    chargeCall();
    const int r = sceKernelTerminateThread(thid);
    if (r < 0)
        return r;
    return sceKernelDeleteThread(thid);
}

namespace {

int waitThreadEnd(SceUID thid, SceUInt* timeout, bool cb) {
    if (!guestContext())
        return onHostThread()
                   ? refuseHostWait(cb ? "sceKernelWaitThreadEndCB" : "sceKernelWaitThreadEnd")
                   : kErrorIllegalContext;
    if (thid == 0)
        return kErrorIllegalThid;
    Thread* t = findThread(thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (t == K().current)
        return kErrorIllegalThid;
    if (cb)
        runCallbacks(K().current);
    if (t->state == ThreadState::Dormant)
        return t->exitStatus;
    if (instantTimeout(timeout))
        return kErrorWaitTimeout;
    // A local is enough: waitOn does not return before finishWait has taken the record out of the
    // list and cancelled its timer.
    WaitState ws;
    enqueueWait(ws, t->endWaiters, false, WaitKind::ThreadEnd, thid, cb, timeout);
    const int r = waitOn(ws);
    writeRemaining(timeout, ws.deadline);
    return r;
}

int sleepThread(bool cb) {
    if (!guestContext())
        return onHostThread()
                   ? refuseHostWait(cb ? "sceKernelSleepThreadCB" : "sceKernelSleepThread")
                   : kErrorIllegalContext;
    Thread* t = K().current;
    if (cb)
        runCallbacks(t);
    if (t->wakeupCount > 0) {
        // A wake-up that came before the sleep is used up here, one per call, and the thread does
        // not block.
        --t->wakeupCount;
        return 0;
    }
    // This wait is in no list; sceKernelWakeupThread finds it through the thread's innermost wait.
    WaitState ws;
    ws.kind = WaitKind::Sleep;
    ws.callbacks = cb;
    return waitOn(ws);
}

int delayThread(SceUInt us, bool cb) {
    if (!guestContext())
        return onHostThread()
                   ? refuseHostWait(cb ? "sceKernelDelayThreadCB" : "sceKernelDelayThread")
                   : kErrorIllegalContext;
    WaitState ws;
    ws.kind = WaitKind::Delay;
    ws.callbacks = cb;
    // A delay always waits: even 0 lets lower-priority threads run before time moves on.
    ws.deadline = K().now + std::max<SceUInt>(us, 1);
    const int r = waitOn(ws);
    // The time-out is the normal end of a delay and counts as success. Other results, such as a
    // release by sceKernelReleaseWaitThread, are passed on.
    return r == kErrorWaitTimeout ? 0 : r;
}

}  // namespace

int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout) {
    chargeCall();
    return waitThreadEnd(thid, timeout, false);
}
int sceKernelWaitThreadEndCB(SceUID thid, SceUInt* timeout) {
    chargeCall();
    return waitThreadEnd(thid, timeout, true);
}

int sceKernelChangeThreadPriority(SceUID thid, int priority) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    // Zero stands for the caller's own priority, even when thid names another thread.
    if (priority == 0 && K().current)
        priority = K().current->priority;
    if (!userPriority(priority))
        return kErrorIllegalPriority;
    if (t->state == ThreadState::Dormant)
        return kErrorDormant;
    if (t == K().current && guestContext()) {
        // The caller goes to the back of its (new) priority's queue: the same value yields.
        t->priority = priority;
        // Equal priority is enough here, unlike in preemptIfNeeded; that is what lets the call
        // yield.
        if (bestReadyPriority() <= priority) {
            makeReady(t);
            switchOut(t);
        }
        return 0;
    }
    if (t->state == ThreadState::Ready) {
        // Taken out under the old priority and queued under the new one. A suspended thread is in
        // no queue, and makeReady leaves it out again.
        removeReady(t);
        t->priority = priority;
        makeReady(t);
    } else {
        t->priority = priority;
        // A waiter in a priority-ordered list moves to its new place.
        for (WaitState* ws = t->wait; ws != nullptr; ws = ws->outer)
            if (ws->list)
                ws->list->reorder(ws);
    }
    preemptIfNeeded();
    return 0;
}

int sceKernelChangeCurrentThreadAttr(SceUInt clearAttr, SceUInt setAttr) {
    chargeCall();
    Thread* t = K().current;
    if (t == nullptr)
        return kErrorIllegalContext;
    if (((clearAttr | setAttr) & ~PSP_THREAD_ATTR_VFPU) != 0)
        return kErrorIllegalAttr;
    // Clearing comes first, so a bit given in both masks ends up set.
    t->attr = (t->attr & ~clearAttr) | setAttr;
    return 0;
}

int sceKernelRotateThreadReadyQueue(int priority) {
    chargeCall();
    Thread* cur = K().current;
    if (priority == 0) {
        if (cur == nullptr)
            return kErrorIllegalContext;
        priority = cur->priority;
    }
    if (priority < 1 || priority > 126)
        return kErrorIllegalPriority;
    if (cur && guestContext() && cur->priority == priority) {
        // The running thread is not in its own queue, so turning that queue means sending the
        // caller to its back. With nobody else at this level nothing changes.
        if (!K().ready[priority].empty()) {
            makeReady(cur);
            switchOut(cur);
        }
        return 0;
    }
    auto& q = K().ready[priority];
    // The first in line goes last: A, B, C becomes B, C, A. The level's bit and readyCount stay
    // correct because the number of threads is the same.
    if (q.size() > 1)
        std::rotate(q.begin(), q.begin() + 1, q.end());
    preemptIfNeeded();
    return 0;
}

SceUID sceKernelGetThreadId() {
    chargeCall();
    return K().current ? K().current->uid : kErrorIllegalContext;
}

int sceKernelGetThreadCurrentPriority() {
    chargeCall();
    return K().current ? K().current->priority : kErrorIllegalContext;
}

int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (info == nullptr)
        return kErrorIllegalCount;
    // Filled in locally so that a caller with a smaller structure gets just the leading bytes. The
    // zeroed fields also keep the name terminated, as at most its size minus one is copied.
    SceKernelThreadInfo out{};
    out.size = sizeof(out);
    std::strncpy(out.name, t->name.c_str(), sizeof(out.name) - 1);
    out.attr = t->attr;
    switch (t->state) {
        case ThreadState::Dormant:
            out.status = PSP_THREAD_STOPPED;
            break;
        case ThreadState::Ready:
            out.status = t->suspended ? PSP_THREAD_SUSPEND : PSP_THREAD_READY;
            break;
        case ThreadState::Running:
            out.status = PSP_THREAD_RUNNING;
            break;
        case ThreadState::Waiting:
            out.status = PSP_THREAD_WAITING | (t->suspended ? PSP_THREAD_SUSPEND : 0);
            break;
    }
    out.entry = t->entryId;
    out.stack = guest::toGuest(t->hostStack + kGuardPage);
    out.stackSize = t->stackSize;
    out.initPriority = t->initPriority;
    out.currentPriority = t->priority;
    if (t->state == ThreadState::Waiting && t->wait) {
        out.waitType = static_cast<int>(t->wait->kind);
        out.waitId = t->wait->objectId;
    }
    out.wakeupCount = t->wakeupCount;
    out.exitStatus = t->exitStatus;
    out.threadPreemptCount = static_cast<SceUInt>(t->switchCount);
    // A size of 0 asks for the whole structure. Otherwise the smaller of the two sizes is copied
    // and then written back.
    const SceSize size = info->size == 0 ? sizeof(out) : std::min<SceSize>(info->size, sizeof(out));
    std::memcpy(info, &out, size);
    info->size = size;
    return 0;
}

int sceKernelSleepThread() {
    chargeCall();
    return sleepThread(false);
}
int sceKernelSleepThreadCB() {
    chargeCall();
    return sleepThread(true);
}

int sceKernelWakeupThread(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (t->state == ThreadState::Dormant)
        return kErrorDormant;
    // A sleeping thread (innermost wait) wakes; otherwise the wake-up is counted.
    if (t->wait && t->wait->kind == WaitKind::Sleep && !t->wait->done) {
        finishWait(t->wait, 0);
        preemptIfNeeded();
    } else {
        ++t->wakeupCount;
    }
    return 0;
}

int sceKernelCancelWakeupThread(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    const int n = t->wakeupCount;
    t->wakeupCount = 0;
    return n;
}

int sceKernelDelayThread(SceUInt delayUs) {
    chargeCall();
    return delayThread(delayUs, false);
}
int sceKernelDelayThreadCB(SceUInt delayUs) {
    chargeCall();
    return delayThread(delayUs, true);
}

int sceKernelSuspendThread(SceUID thid) {
    chargeCall();
    if (thid == 0 || (K().current && K().current->uid == thid))
        return kErrorIllegalThid;
    Thread* t = findThread(thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (t->state == ThreadState::Dormant)
        return kErrorDormant;
    if (t->suspended)
        return kErrorSuspend;
    // A waiting thread stays in its wait. If that ends during the suspension, makeReady marks the
    // thread Ready without queueing it.
    if (t->state == ThreadState::Ready)
        removeReady(t);
    t->suspended = true;
    return 0;
}

int sceKernelResumeThread(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (!t->suspended)
        return kErrorNotSuspend;
    // Must be off before makeReady, which does not queue a suspended thread. A thread still
    // waiting just goes on waiting.
    t->suspended = false;
    if (t->state == ThreadState::Ready) {
        makeReady(t);
        preemptIfNeeded();
    }
    return 0;
}

int sceKernelReleaseWaitThread(SceUID thid) {
    chargeCall();
    if (thid == 0 || (K().current && K().current->uid == thid))
        return kErrorIllegalThid;
    Thread* t = findThread(thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    WaitState* ws = t->wait;
    // The wait of a thread that called sceKernelExitGame cannot be released, so that thread does
    // not run on.
    if (t->state != ThreadState::Waiting || ws == nullptr || ws->done || ws->kind == WaitKind::Exit)
        return kErrorNotWait;
    finishWait(ws, kErrorReleaseWait);
    preemptIfNeeded();
    return 0;
}

int sceKernelGetThreadExitStatus(SceUID thid) {
    chargeCall();
    Thread* t = findThread(thid == 0 ? host::currentThread() : thid);
    if (t == nullptr)
        return kErrorUnknownThid;
    if (t->state != ThreadState::Dormant)
        return kErrorNotDormant;
    return t->exitStatus;
}

void sceKernelExitGame() {
    K().exited = true;
    if (guestContext()) {
        WaitState ws;
        ws.kind = WaitKind::Exit;
        waitOn(ws);  // never ends: the scheduler stops with GameExited
    }
}

// ---- Host hooks ----

namespace host {

SceUID startGuestThread(const char* name, HostFunction<int()> body, int priority, int stackSize,
                        SceUInt attr) {
    // The entry function shares ownership, so the body lives as long as the Thread does. Its
    // address is the key for entryIdOf.
    auto shared = makeHostShared<HostFunction<int()>>(std::move(body));
    const SceUID uid = createThread(
        name, [shared](SceSize, void*) { return (*shared)(); }, shared.get(), priority, stackSize,
        attr);
    if (uid < 0)
        return uid;
    const int r = startThread(findThread(uid), 0, nullptr);
    if (r < 0)
        return r;
    preemptIfNeeded();
    return uid;
}

StopReason runScheduler() {
    if (g_kernel.inside)
        fatal("runScheduler called from guest code");
    // Allocated once and kept across resets; resetKernel clears only `started`.
    if (g_kernel.stack == nullptr) {
        g_kernel.stack = allocFiberStack(kKernelStack);
        if (g_kernel.stack == nullptr)
            fatal("no room for the kernel stack");
    }
    if (!g_kernel.started) {
        unpoison(kernelStackBottom(), kKernelStack);
        fiberInit(g_kernel.ctx, kernelStackBottom(), kKernelStack, kernelMain);
        g_kernel.started = true;
    }
    // Host time spent outside the scheduler must not count as lag, so pacing starts from a new
    // base.
    g_realtime.based = false;
    g_kernel.inside = true;
    g_kernel.hostThread = std::this_thread::get_id();
    // Set before the switch, since code on the fibers relies on it: raiseInterrupt queues directly
    // and onGuestThread can be true. The fibers run on this host thread and so see the same
    // thread_local.
    t_schedulerThread = true;
    startSwitch(&g_kernel.hostFake, kernelStackBottom(), kKernelStack);
    fiberSwitch(g_kernel.hostCtx, g_kernel.ctx);
    finishSwitch(g_kernel.hostFake, nullptr, nullptr);
    t_schedulerThread = false;
    g_kernel.inside = false;
    return g_kernel.reason;
}

void requestStop() {
    // Takes effect when the scheduler next checks it; a running guest thread continues until it
    // switches out.
    K().stopRequested = true;
}

std::string describeThreads() {
    // Indexed by the numeric value of ThreadState, so the order has to match that enumeration.
    static const char* const kStates[] = {"dormant", "ready", "running", "waiting"};
    std::string out;
    for (auto& [uid, t] : K().threads) {
        char line[160];
        std::snprintf(line, sizeof(line), "thread '%s' (id %d, priority %d): %s%s", t->name.c_str(),
                      int(uid), t->priority, kStates[int(t->state)],
                      t->suspended ? ", suspended" : "");
        out += line;
        if (t->state == ThreadState::Waiting && t->wait) {
            std::snprintf(line, sizeof(line), " wait type 0x%x on id %d%s%s", int(t->wait->kind),
                          int(t->wait->objectId), t->wait->callbacks ? " with callbacks" : "",
                          t->wait->deadline != kNever ? " with time-out" : "");
            out += line;
        }
        out += '\n';
    }
    return out;
}

void resetKernel() {
    if (g_kernel.inside)
        fatal("resetKernel called while the scheduler runs");
    State& s = K();
    resetSync();
    resetSystem();
    resetScheduler();
    // Semaphores, event flags and lightweight mutexes outlive the reset. They are set aside while
    // the State is rebuilt, and semaphore counts and flag patterns return to their initial values
    // below.
    auto semas = std::move(s.semas);
    auto flags = std::move(s.flags);
    auto lwMutexes = std::move(s.lwMutexes);
    const SceUID nextUid = s.nextUid;
    const uint64_t epoch = s.epoch + 1;
    // Rebuilt at the same address, so the pointers held by makeState and g_state stay valid.
    s.~State();
    new (&s) State();
    s.nextUid = nextUid;
    s.epoch = epoch;
    for (auto& [id, sema] : semas)
        sema->count = sema->initCount;
    for (auto& [id, flag] : flags)
        flag->pattern = flag->initPattern;
    s.semas = std::move(semas);
    s.flags = std::move(flags);
    s.lwMutexes = std::move(lwMutexes);
    // Abandons the kernel fiber where it stopped in kernelMain; the next runScheduler starts it
    // from the top.
    g_kernel.started = false;
    g_realtime = Realtime{};
    {
        // Functions other host threads raised before the reset are dropped, as they belong to the
        // old run.
        std::lock_guard<std::mutex> lock(g_raiseLock);
        g_raised.clear();
        g_raisedAny.store(false, std::memory_order_relaxed);
    }
    // The vertical-blank timer runs from reset on.
    addTimer(vblankTime(1), TimerKind::Vblank, fireVblank);
}

uint64_t nowUs() {
    return K().now;
}

// Keeps the id, not a pointer, because the thread may be deleted before the destructor runs. The
// count lets such scopes nest.
FreeKernelCalls::FreeKernelCalls() : thread_(currentThread()) {
    if (Thread* t = findThread(thread_))
        ++t->freeCalls;
}

FreeKernelCalls::~FreeKernelCalls() {
    if (Thread* t = findThread(thread_))
        --t->freeCalls;
}

bool onGuestThread() {
    // Another host thread is never the guest, whatever the scheduler runs meanwhile.
    return t_schedulerThread && guestContext();
}

bool inInterrupt() {
    return K().interruptDepth > 0;
}

SceUID currentThread() {
    return guestContext() ? K().current->uid : 0;
}

TimerId scheduleAt(uint64_t timeUs, HostFunction<void()> fn) {
    return addTimer(timeUs, TimerKind::User, std::move(fn));
}

TimerId scheduleAt(uint64_t timeUs, HostFunction<void()> fn, bool wakesThreads) {
    // A timer that does not wake threads still fires, but it does not keep wakeable() from
    // reporting a deadlock.
    return addTimer(timeUs, wakesThreads ? TimerKind::User : TimerKind::Background, std::move(fn));
}

void cancelTimer(TimerId id) {
    removeTimer(K(), id);
}

void raiseInterrupt(HostFunction<void()> fn) {
    // On the scheduler's thread no lock is needed, as the queue is used there. The function does
    // not run at once but from the next runDue.
    if (t_schedulerThread) {
        K().interrupts.push_back(std::move(fn));
        return;
    }
    // From another host thread (a device thread): hand over under the lock.
    std::lock_guard<std::mutex> lock(g_raiseLock);
    g_raised.push_back(std::move(fn));
    // Stored after the push, so a scheduler that sees the flag finds the function in the queue.
    // The notify then cuts short a wait in advanceTo.
    g_raisedAny.store(true, std::memory_order_release);
    g_raiseCv.notify_all();
}

void setRealtime(bool on) {
    g_realtime.on = on;
    g_realtime.based = false;
}

void holdRealtime() {
    // Only the first hold starts a new time base; nested ones keep the pacing already under way.
    if (g_realtime.holds++ == 0)
        g_realtime.based = false;
}

void releaseRealtime() {
    // A release without a matching hold is ignored, so the count cannot go below zero.
    if (g_realtime.holds > 0)
        --g_realtime.holds;
}

void setTraceHook(HostFunction<void(const char*, SceUID, const char*)> hook) {
    K().trace = std::move(hook);
}

}  // namespace host
