#pragma once
// Shared state of the kernel's translation units: guest threads as fibers, wait states, the
// ready queue, timers and the object tables. Internal to platform/kernel.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kernel/FiberContext.h"
#include "platform/kernel/Kernel.h"

namespace kern {

constexpr uint64_t kNever = UINT64_MAX;
constexpr int kPriorityLevels = 128;

// Console wait types (as ReferThreadStatus reports them); Queue and Exit are the host's own.
enum class WaitKind : int {
    None = 0,
    Sleep = 1,
    Delay = 2,
    Sema = 3,
    EventFlag = 4,
    ThreadEnd = 9,
    LwMutex = 13,
    Queue = 0x100,
    Exit = 0x101,
    Volatile = 0x102,
};

struct Thread;
struct WaitState;

// Threads waiting on one object, in FIFO or priority order.
class WaitList {
  public:
    void insert(WaitState* ws, bool byPriority);
    void remove(WaitState* ws);
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    WaitState* front() const { return items_.empty() ? nullptr : items_.front(); }
    // Snapshot for walks that may wake (and so unlink) waiters.
    host::HostVector<WaitState*> snapshot() const { return {items_.begin(), items_.end()}; }
    // Ends every wait with `result` (object deleted, kernel reset).
    void releaseAll(int result);
    // Moves `ws` to the place its thread's (changed) priority gives it in a priority-ordered
    // list; a FIFO list keeps arrival order.
    void reorder(WaitState* ws);

  private:
    host::HostVector<WaitState*> items_;  // short lists: a vector inserts and erases cheapest
    bool byPriority_ = false;
};

// One wait of a thread; lives on the waiting thread's stack. Nested waits (a callback that
// waits while its thread is in a callback-enabled wait) chain through `outer`.
struct WaitState {
    Thread* thread = nullptr;
    WaitKind kind = WaitKind::None;
    SceUID objectId = 0;
    WaitList* list = nullptr;
    bool done = false;
    int result = 0;
    bool callbacks = false;
    uint64_t deadline = kNever;
    host::TimerId timer = 0;
    WaitState* outer = nullptr;
    // Per-kind data.
    int count = 0;
    SceUInt bits = 0;
    SceUInt mode = 0;
    SceUInt pattern = 0;  // event flag pattern seen when satisfied
};

enum class ThreadState { Dormant, Ready, Running, Waiting };

struct Thread {
    HOST_ALLOCATED
    SceUID uid = 0;
    host::HostString name;
    host::HostFunction<int(SceSize, void*)> entry;
    uint32_t entryId = 0;
    int initPriority = 0;
    int priority = 0;
    SceUInt attr = 0;
    int stackSize = 0;
    ThreadState state = ThreadState::Dormant;
    bool suspended = false;
    int freeCalls = 0;  // open FreeKernelCalls scopes  // not scheduled; a Ready thread then stays
                        // out of the ready queue
    bool everStarted = false;
    bool deleteWhenEnded = false;

    uint8_t* hostStack = nullptr;  // lowest page is a guard page
    size_t hostStackSize = 0;
    SceUID stackBlock = 0;  // the game's view of its stack in the user partition
    void* stackBlockHead = nullptr;
    FiberContext ctx;
    void* asanFakeStack = nullptr;
    SceSize argLen = 0;
    void* argPtr = nullptr;

    WaitState* wait = nullptr;
    int wakeupCount = 0;
    int exitStatus = kErrorDormant;
    WaitList endWaiters;
    uint64_t switchCount = 0;
};

struct Callback {
    HOST_ALLOCATED
    SceUID uid = 0;
    host::HostString name;
    SceKernelCallbackFunction func = nullptr;
    void* arg = nullptr;
    SceUID owner = 0;
    int notifyCount = 0;
    int notifyArg = 0;
};

struct Sema {
    HOST_ALLOCATED
    SceUID uid = 0;
    host::HostString name;
    SceUInt attr = 0;
    int initCount = 0;
    int count = 0;
    int maxCount = 0;
    WaitList waiters;
};

struct EventFlag {
    HOST_ALLOCATED
    SceUID uid = 0;
    host::HostString name;
    SceUInt attr = 0;
    SceUInt initPattern = 0;
    SceUInt pattern = 0;
    WaitList waiters;
};

struct LwMutex {
    HOST_ALLOCATED
    SceUID uid = 0;
    host::HostString name;
    SceUInt attr = 0;
    SceKernelLwMutexWork* work = nullptr;
    WaitList waiters;
    uint64_t epoch = 0;  // kernel reset the work word was last checked in
};

enum class TimerKind { User, Background, Timeout, Vblank };

struct WaitState;

struct Timer {
    uint64_t time = 0;
    uint64_t id = 0;  // order set: breaks ties of time
    TimerKind kind = TimerKind::User;
    host::HostFunction<void()> fn;
    WaitState* timeout = nullptr;  // a wait's time-out (no fn): ends that wait
};

// Pending timers in (time, id) order, kept latest first in one vector so that the next to fire
// is the last. A queue holds a few timers; a wait's time-out, set and soon cancelled or fired,
// allocates nothing once the vector has grown.
class TimerQueue {
  public:
    bool empty() const { return items_.empty(); }
    const Timer& next() const { return items_.back(); }
    // True when a timer is due at `now`.
    bool due(uint64_t now) const { return !items_.empty() && items_.back().time <= now; }
    // `t.id` must exceed every id queued: it goes after the timers of its time.
    void insert(Timer&& t);
    void remove(uint64_t id);
    Timer popNext();
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    host::HostVector<Timer> items_;
};

struct SubIntr {
    bool registered = false;
    bool enabled = false;
    SceKernelSubIntrHandler handler = nullptr;
    void* arg = nullptr;
};

struct State {
    HOST_ALLOCATED
    SceUID nextUid = 0x100;  // kept across resets: a stale id never names a new object
    uint64_t epoch = 0;      // count of kernel resets
    uint64_t now = 0;
    host::HostMap<SceUID, std::unique_ptr<Thread>> threads;
    host::HostMap<SceUID, std::unique_ptr<Sema>> semas;
    host::HostMap<SceUID, std::unique_ptr<EventFlag>> flags;
    host::HostMap<SceUID, std::unique_ptr<LwMutex>> lwMutexes;
    LwMutex* lastLwMutex = nullptr;  // the one found last (a program locks one many times)
    host::HostMap<SceUID, std::unique_ptr<Callback>> callbacks;
    host::HostMap<const void*, uint32_t> entryIds;

    // A level holds a few threads: vectors take no memory until their first, where deques took
    // 73 KB together (18 pages to fault in) when the kernel's state was made.
    std::array<host::HostVector<Thread*>, kPriorityLevels> ready;
    std::array<uint64_t, kPriorityLevels / 64> readyLevels{};  // bit p: ready[p] not empty
    size_t readyCount = 0;
    Thread* current = nullptr;
    int interruptDepth = 0;
    // The thread whose fiber runs the kernel's idle steps in a timed wait (idleInPlace), and
    // that thread once deleted meanwhile: its stack is freed when the kernel fiber is back.
    Thread* idling = nullptr;
    std::unique_ptr<Thread> idleFreed;

    // Timers by (time, id): equal times fire in the order they were set.
    uint64_t nextTimerId = 1;
    TimerQueue timers;
    host::HostDeque<host::HostFunction<void()>> interrupts;

    uint64_t vcount = 0;
    host::HostVector<host::HostFunction<void(uint64_t)>> vblankListeners;
    std::array<SubIntr, 16> subIntr{};

    bool stopRequested = false;
    bool exited = false;
    SceUID exitCallback = 0;
    std::array<SceUID, 16> powerSlots{};
    int powerLocks = 0;
    int cpuFreq = 222;
    int busFreq = 111;
    int pllFreq = 222;

    SceUID volatileOwner = 0;
    bool volatileLocked = false;
    WaitList volatileWaiters;

    host::HostFunction<void(const char*, SceUID, const char*)> trace;
    host::HostSet<host::HostString> hostWaitsLogged;    // calls a host thread tried to block in
    host::HostSet<host::HostString> cacheRangesLogged;  // cache calls given foreign ranges
};

// The kernel's state, made on first use (makeState) and never destroyed.
inline std::atomic<State*> g_state{nullptr};
State& makeState();
inline State& K() {
    State* const s = g_state.load(std::memory_order_acquire);
    return s != nullptr ? *s : makeState();
}
SceUID newUid();

// Scheduling core (Kernel.cpp).
void makeReady(Thread* t, bool front = false);
void removeReady(Thread* t);
int bestReadyPriority();  // kPriorityLevels when none
// Switches to the kernel fiber; returns when the thread is scheduled again.
void switchOut(Thread* t);
// Preempts the running thread when a ready thread has a higher priority.
void preemptIfNeeded();
// Blocks the running thread on `ws` (already queued by the caller) until it is done,
// running callbacks in between when `ws.callbacks`. Returns ws.result.
int waitOn(WaitState& ws);
// Ends a wait with `result` and readies its thread if that was the wait it blocked in.
void finishWait(WaitState* ws, int result);
// Timeout in microseconds from a guest pointer (nullptr: none) to an absolute deadline; a
// short one lasts the shortest wait.
uint64_t deadlineFrom(const SceUInt* timeout);
// A time-out so short that the wait ends at once, leaving the time-out word alone.
bool instantTimeout(const SceUInt* timeout);
// The virtual-time cost of a kernel call of the running guest thread; a timer that falls due
// meanwhile runs at once, as its interrupt would, and may preempt the caller.
void chargeCall();
void writeRemaining(SceUInt* timeout, uint64_t deadline);
// Queues the running thread's wait `ws` (its per-kind data already set) on `list`, with the
// deadline of `timeout`.
void enqueueWait(WaitState& ws, WaitList& list, bool byPriority, WaitKind kind, SceUID id, bool cb,
                 SceUInt* timeout);
// Runs the pending callbacks of `t` (the running thread); true if any ran.
bool runCallbacks(Thread* t);
void trace(const char* event, Thread* t);

// The object `id` of an object table, or null.
template <class Map>
auto findIn(Map& map, SceUID id) -> decltype(map.begin()->second.get()) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

Thread* findThread(SceUID uid);

// True on a host thread: no guest thread runs and no interrupt handler (the host main thread,
// test bodies). Synchronisation calls that need no wait act at once there.
bool onHostThread();
// The refusal of a wait a host thread would have to block in: logged once per call name.
int refuseHostWait(const char* call);
Callback* findCallback(SceUID uid);

host::TimerId addTimer(uint64_t time, TimerKind kind, host::HostFunction<void()> fn);
// addTimer on a state; with `timeout` set, the timer ends that wait instead of calling `fn`.
host::TimerId setTimer(State& s, uint64_t time, TimerKind kind, host::HostFunction<void()> fn,
                       WaitState* timeout);
// Removes timer `id` (set or already gone).
void removeTimer(State& s, uint64_t id);

// Resets of each unit's state.
void resetScheduler();
void resetSync();
void resetSystem();
void fireVblank();
uint64_t vblankTime(uint64_t n);

}  // namespace kern
