#pragma once
// The console's kernel services on the host: guest threads on a single-core priority scheduler
// with a virtual clock, semaphores, event flags, lightweight mutexes, callbacks, system time,
// vertical-blank interrupt handlers, clock and power, volatile memory, exit of the game; and
// the host-side hooks other parts of the platform block and time their work with.
// Module of the host layer; it may use platform/base and platform/mem.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/base/Types.h"

// ---- Error codes ----
constexpr int kErrorIllegalPriority = static_cast<int>(0x80020193);
constexpr int kErrorIllegalStackSize = static_cast<int>(0x80020194);
constexpr int kErrorIllegalEntry = static_cast<int>(0x80020192);
constexpr int kErrorIllegalAttr = static_cast<int>(0x80020191);
constexpr int kErrorNoMemory = static_cast<int>(0x80020190);
constexpr int kErrorIllegalMode = static_cast<int>(0x80020195);
constexpr int kErrorIllegalThid = static_cast<int>(0x80020197);
constexpr int kErrorThreadTerminated = static_cast<int>(0x800201AC);
constexpr int kErrorCanNotWait = static_cast<int>(0x800201A7);
constexpr int kErrorFoundHandler = static_cast<int>(0x80020068);
constexpr int kErrorNotFoundHandler = static_cast<int>(0x80020069);
constexpr int kErrorNotDormant = static_cast<int>(0x800201A4);
constexpr int kErrorDormant = static_cast<int>(0x800201A2);
constexpr int kErrorSuspend = static_cast<int>(0x800201A3);
constexpr int kErrorNotSuspend = static_cast<int>(0x800201A5);
constexpr int kErrorNotWait = static_cast<int>(0x800201A6);
constexpr int kErrorUnknownThid = static_cast<int>(0x80020198);
constexpr int kErrorUnknownSemid = static_cast<int>(0x80020199);
constexpr int kErrorUnknownEvfid = static_cast<int>(0x8002019A);
constexpr int kErrorUnknownCbid = static_cast<int>(0x800201A1);
constexpr int kErrorWaitTimeout = static_cast<int>(0x800201A8);
constexpr int kErrorWaitCancel = static_cast<int>(0x800201A9);
constexpr int kErrorWaitDelete = static_cast<int>(0x800201B5);
constexpr int kErrorReleaseWait = static_cast<int>(0x800201AA);
constexpr int kErrorSemaZero = static_cast<int>(0x800201AD);
constexpr int kErrorSemaOverflow = static_cast<int>(0x800201AE);
constexpr int kErrorEventFlagPollFailed = static_cast<int>(0x800201AF);
constexpr int kErrorEventFlagNoMultiPermission = static_cast<int>(0x800201B0);
constexpr int kErrorEventFlagIllegalWaitPattern = static_cast<int>(0x800201B1);
constexpr int kErrorIllegalCount = static_cast<int>(0x800201BD);
constexpr int kErrorLwMutexNotFound = static_cast<int>(0x800201CA);
constexpr int kErrorLwMutexLocked = static_cast<int>(0x800201CB);
constexpr int kErrorLwMutexUnlocked = static_cast<int>(0x800201CC);
constexpr int kErrorLwMutexLockOverflow = static_cast<int>(0x800201CD);
constexpr int kErrorLwMutexUnlockUnderflow = static_cast<int>(0x800201CE);
constexpr int kErrorLwMutexRecursiveNotAllowed = static_cast<int>(0x800201CF);
constexpr int kErrorIllegalContext = static_cast<int>(0x80020064);
constexpr int kErrorIllegalIntrCode = static_cast<int>(0x80020065);
constexpr int kErrorPowerSlotInUse = static_cast<int>(0x80000020);
constexpr int kErrorPowerBadSlot = static_cast<int>(0x80000102);
constexpr int kErrorPowerSlotsFull = static_cast<int>(0x80000022);
constexpr int kErrorPowerEmptySlot = static_cast<int>(0x80000025);
constexpr int kErrorInvalidValue = static_cast<int>(0x800001FE);
constexpr int kErrorVolatileMemLocked = static_cast<int>(0x802B0200);     // in use
constexpr int kErrorVolatileMemNotLocked = static_cast<int>(0x800201AE);  // unlock unheld

// ---- Threads ----
using SceKernelThreadEntry = int (*)(SceSize args, void* argp);

struct SceKernelThreadOptParam {
    SceSize size;
    SceUID stackMpid;
};

// Thread attributes.
constexpr SceUInt PSP_THREAD_ATTR_VFPU = 0x00004000;
constexpr SceUInt PSP_THREAD_ATTR_USER = 0x80000000;
constexpr SceUInt PSP_THREAD_ATTR_CLEAR_STACK = 0x00200000;

// Thread status bits.
constexpr int PSP_THREAD_RUNNING = 1;
constexpr int PSP_THREAD_READY = 2;
constexpr int PSP_THREAD_WAITING = 4;
constexpr int PSP_THREAD_SUSPEND = 8;
constexpr int PSP_THREAD_STOPPED = 16;  // dormant
constexpr int PSP_THREAD_KILLED = 32;

struct SceKernelThreadInfo {
    SceSize size;
    char name[32];
    SceUInt attr;
    int status;
    uint32_t entry;  // guest-visible id of the entry (not a host address)
    uint32_t stack;  // guest address of the stack
    int stackSize;
    uint32_t gpReg;
    int initPriority;
    int currentPriority;
    int waitType;
    SceUID waitId;
    int wakeupCount;
    int exitStatus;
    uint64_t runClocks;
    SceUInt intrPreemptCount;
    SceUInt threadPreemptCount;
    SceUInt releaseCount;
};

SceUID sceKernelCreateThread(const char* name, SceKernelThreadEntry entry, int initPriority,
                             int stackSize, SceUInt attr, SceKernelThreadOptParam* option);
int sceKernelStartThread(SceUID thid, SceSize arglen, void* argp);
int sceKernelExitThread(int status);
int sceKernelExitDeleteThread(int status);
int sceKernelDeleteThread(SceUID thid);
int sceKernelTerminateThread(SceUID thid);
int sceKernelTerminateDeleteThread(SceUID thid);
int sceKernelWaitThreadEnd(SceUID thid, SceUInt* timeout);
int sceKernelWaitThreadEndCB(SceUID thid, SceUInt* timeout);
int sceKernelChangeThreadPriority(SceUID thid, int priority);  // thid 0: the current thread
int sceKernelChangeCurrentThreadAttr(SceUInt clearAttr, SceUInt setAttr);
int sceKernelRotateThreadReadyQueue(int priority);  // 0: the current priority
SceUID sceKernelGetThreadId();
int sceKernelGetThreadCurrentPriority();
int sceKernelReferThreadStatus(SceUID thid, SceKernelThreadInfo* info);
int sceKernelSleepThread();
int sceKernelSleepThreadCB();
int sceKernelWakeupThread(SceUID thid);
int sceKernelCancelWakeupThread(SceUID thid);
int sceKernelDelayThread(SceUInt delayUs);
int sceKernelDelayThreadCB(SceUInt delayUs);
// A suspended thread keeps its place in any wait but is not scheduled until resumed.
int sceKernelSuspendThread(SceUID thid);
int sceKernelResumeThread(SceUID thid);
// Ends the wait of a waiting thread with kErrorReleaseWait.
int sceKernelReleaseWaitThread(SceUID thid);
// The exit status of an ended thread; kErrorNotDormant while it runs (thid 0: the caller).
int sceKernelGetThreadExitStatus(SceUID thid);

// ---- Semaphores ----
struct SceKernelSemaOptParam {
    SceSize size;
};
struct SceKernelSemaInfo {
    SceSize size;
    char name[32];
    SceUInt attr;
    int initCount;
    int currentCount;
    int maxCount;
    int numWaitThreads;
};
constexpr SceUInt PSP_SEMA_ATTR_FIFO = 0;
constexpr SceUInt PSP_SEMA_ATTR_PRIORITY = 0x100;

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initCount, int maxCount,
                           SceKernelSemaOptParam* option);
int sceKernelDeleteSema(SceUID semaid);
int sceKernelSignalSema(SceUID semaid, int signal);
int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout);
int sceKernelWaitSemaCB(SceUID semaid, int signal, SceUInt* timeout);
int sceKernelPollSema(SceUID semaid, int signal);
int sceKernelReferSemaStatus(SceUID semaid, SceKernelSemaInfo* info);

// ---- Event flags ----
struct SceKernelEventFlagOptParam {
    SceSize size;
};
struct SceKernelEventFlagInfo {
    SceSize size;
    char name[32];
    SceUInt attr;
    SceUInt initPattern;
    SceUInt currentPattern;
    int numWaitThreads;
};
constexpr SceUInt PSP_EVENT_WAITMULTIPLE = 0x200;
constexpr SceUInt PSP_EVENT_WAITAND = 0x00;
constexpr SceUInt PSP_EVENT_WAITOR = 0x01;
constexpr SceUInt PSP_EVENT_WAITCLEARALL = 0x10;
constexpr SceUInt PSP_EVENT_WAITCLEAR = 0x20;

SceUID sceKernelCreateEventFlag(const char* name, SceUInt attr, SceUInt bits,
                                SceKernelEventFlagOptParam* option);
int sceKernelDeleteEventFlag(SceUID evid);
int sceKernelSetEventFlag(SceUID evid, SceUInt bits);
int sceKernelClearEventFlag(SceUID evid, SceUInt bits);  // keeps the bits set in `bits`
int sceKernelPollEventFlag(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits);
int sceKernelWaitEventFlag(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits,
                           SceUInt* timeout);
int sceKernelWaitEventFlagCB(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits,
                             SceUInt* timeout);
int sceKernelReferEventFlagStatus(SceUID evid, SceKernelEventFlagInfo* info);

// ---- Lightweight mutexes ----
struct SceKernelLwMutexWork {
    int32_t lockCount;
    SceUID lockThread;
    int32_t attr;
    int32_t numWaitThreads;
    SceUID uid;
    int32_t pad[3];
};
static_assert(sizeof(SceKernelLwMutexWork) == 32);
constexpr SceUInt PSP_LW_MUTEX_ATTR_FIFO = 0;
constexpr SceUInt PSP_LW_MUTEX_ATTR_PRIORITY = 0x100;
constexpr SceUInt PSP_LW_MUTEX_ATTR_RECURSIVE = 0x200;

int sceKernelCreateLwMutex(SceKernelLwMutexWork* work, const char* name, SceUInt attr,
                           int initCount, void* option);
int sceKernelDeleteLwMutex(SceKernelLwMutexWork* work);
int sceKernelLockLwMutex(SceKernelLwMutexWork* work, int count, SceUInt* timeout);
int sceKernelLockLwMutexCB(SceKernelLwMutexWork* work, int count, SceUInt* timeout);
int sceKernelTryLockLwMutex(SceKernelLwMutexWork* work, int count);
int sceKernelUnlockLwMutex(SceKernelLwMutexWork* work, int count);

// ---- Callbacks ----
using SceKernelCallbackFunction = int (*)(int arg1, int arg2, void* arg);
SceUID sceKernelCreateCallback(const char* name, SceKernelCallbackFunction func, void* arg);
int sceKernelDeleteCallback(SceUID cbid);
int sceKernelNotifyCallback(SceUID cbid, int arg2);
int sceKernelCancelCallback(SceUID cbid);
int sceKernelGetCallbackCount(SceUID cbid);
int sceKernelCheckCallback();  // runs the current thread's pending callbacks; returns 1 if any ran
int sceKernelRegisterExitCallback(SceUID cbid);

// ---- Time ----
struct SceKernelSysClock {
    SceUInt32 low;
    SceUInt32 hi;
};
SceUInt64 sceKernelGetSystemTimeWide();
SceUInt32 sceKernelGetSystemTimeLow();
int sceKernelGetSystemTime(SceKernelSysClock* clock);

// ---- Interrupts (vertical blank sub-handlers) ----
constexpr int PSP_VBLANK_INT = 30;
using SceKernelSubIntrHandler = int (*)(int subIntr, void* arg);
int sceKernelRegisterSubIntrHandler(int intno, int no, SceKernelSubIntrHandler handler, void* arg);
int sceKernelReleaseSubIntrHandler(int intno, int no);
int sceKernelEnableSubIntr(int intno, int no);
int sceKernelDisableSubIntr(int intno, int no);

// ---- Clock and power ----
int scePowerSetClockFrequency(int pllFreq, int cpuFreq, int busFreq);
int scePowerSetCpuClockFrequency(int cpuFreq);
int scePowerSetBusClockFrequency(int busFreq);
int scePowerGetCpuClockFrequency();
int scePowerGetCpuClockFrequencyInt();
int scePowerGetBusClockFrequency();
int scePowerGetBusClockFrequencyInt();
// Power callback slots 0..15; slot -1 takes the first free one and returns it.
int scePowerRegisterCallback(int slot, SceUID cbid);
int scePowerUnregisterCallback(int slot);
int scePowerLock(int unknown);
int scePowerUnlock(int unknown);
int scePowerTick(int type);
// Power callback argument bits.
constexpr int PSP_POWER_CB_SUSPENDING = 0x00010000;
constexpr int PSP_POWER_CB_RESUMING = 0x00020000;
constexpr int PSP_POWER_CB_RESUME_COMPLETE = 0x00040000;

// Kernel-named forms of the power calls.
int sceKernelPowerTick(int type);
int sceKernelPowerLock(int type);
int sceKernelPowerUnlock(int type);

// ---- Data cache ----
// Memory is coherent here: the calls only check that the range is guest memory (else
// kErrorIllegalAddr, logged once). Size 0 is always accepted.
constexpr int kErrorIllegalAddr = static_cast<int>(0x800200D3);
int sceKernelDcacheWritebackRange(const void* p, SceSize size);
int sceKernelDcacheWritebackInvalidateRange(const void* p, SceSize size);

// ---- Volatile memory (the 4 MiB partition lent to the game) ----
int sceKernelVolatileMemLock(int unknown, void** ptr, int* size);
int sceKernelVolatileMemTryLock(int unknown, void** ptr, int* size);
int sceKernelVolatileMemUnlock(int unknown);

// ---- Exit ----
void sceKernelExitGame();

namespace host {

// ---- Running guest code ----

// Why the scheduler stopped.
enum class StopReason {
    GameExited,       // sceKernelExitGame
    AllThreadsEnded,  // no guest thread left that could run
    Requested,        // requestStop (frame limit, window closed, test)
    Deadlock,         // every thread waits with no wake-up in sight
};

// Drops every guest object (threads and their stacks, callbacks, timers, vertical-blank
// listeners and handlers, the trace hook), turns real-time pacing off and sets virtual time to 0
// (tests start from a fresh kernel). Semaphores, event flags and lightweight mutexes stay, as
// created (initial count and pattern, no waiters; a lock held by a guest thread is dropped),
// so long-lived host objects that made them keep working; ids are never reused. Must be called
// from a host thread while no guest code runs. Memory blocks other than thread stacks are not
// touched.
void resetKernel();

// Owner id of a lightweight mutex locked from a host thread (never a guest object id).
constexpr SceUID kHostThreadOwner = 0xFF;

// Creates and starts a guest thread from the host (the program entry uses this for the
// module's start thread; tests use it for their scenario's threads).
SceUID startGuestThread(const char* name, HostFunction<int()> body, int priority = 32,
                        int stackSize = 0x4000, SceUInt attr = PSP_THREAD_ATTR_USER);

// Runs guest threads on the calling host thread until one of the stop reasons.
StopReason runScheduler();
// Stops runScheduler at the next switch (callable from guest code and host hooks).
void requestStop();
// One line per guest thread: name, priority, state and what it waits on (diagnostics).
std::string describeThreads();

// Virtual time in microseconds. Besides jumping to the next wake-up when every thread waits,
// it advances by kKernelCallCostUs with each kernel call a guest thread makes (clock reads
// included), so a thread that polls without blocking still lets time, and the threads whose
// delays or time-outs end meanwhile, move on; the runs stay deterministic.
uint64_t nowUs();
constexpr uint64_t kKernelCallCostUs = 1;
// While one lives, the kernel calls of the running guest thread cost no time: platform services
// that use kernel calls inside their own calls (a pad read's delay, an open's priority look-up)
// time themselves.
class FreeKernelCalls {
  public:
    FreeKernelCalls();
    ~FreeKernelCalls();
    FreeKernelCalls(const FreeKernelCalls&) = delete;
    FreeKernelCalls& operator=(const FreeKernelCalls&) = delete;

  private:
    SceUID thread_;
};
// Kernel time-outs (the SceUInt* of the wait calls): up to kInstantTimeoutUs the wait ends at
// once and the time-out word is left as it was; any other time-out lasts at least
// kShortestWaitUs from the wait call's own cost, so the console's shortest wait returns no
// earlier than 205 us after the call.
constexpr SceUInt kInstantTimeoutUs = 3;
constexpr SceUInt kShortestWaitUs = 204;
// True when called from a guest thread (never on a host thread other than the scheduler's,
// whatever guest thread runs meanwhile). On a host thread (the host main thread, test bodies)
// the synchronisation calls still work as far as they need no wait: a semaphore wait or poll
// that can be served, signals, event-flag set/clear/poll and satisfiable waits, lightweight
// mutex lock/try-lock/unlock (owner kHostThreadOwner). A wait that would block returns
// kErrorIllegalContext, logged once per call.
bool onGuestThread();
// Id of the running guest thread, 0 on a host thread.
SceUID currentThread();

// Runs `fn` between threads, at top priority, when virtual time reaches `timeUs` (as an
// interrupt would). Returns an id for cancelTimer. In real-time mode, the scheduler waits on
// the host clock before firing.
using TimerId = uint64_t;
TimerId scheduleAt(uint64_t timeUs, HostFunction<void()> fn);
// As above; a timer with `wakesThreads` false (periodic housekeeping of a device) does not count
// as a possible wake-up when the scheduler looks for a dead-lock.
TimerId scheduleAt(uint64_t timeUs, HostFunction<void()> fn, bool wakesThreads);
void cancelTimer(TimerId id);

// Work to run between threads as soon as possible (an interrupt raised by a device): at the
// next switch when raised by guest code. Callable from other host threads too.
void raiseInterrupt(HostFunction<void()> fn);

// Real-time pacing (windowed runs): when on, the clock does not jump ahead of the host clock.
void setRealtime(bool on);
// Paces virtual time to the host clock while at least one hold is taken, whatever setRealtime
// says: a device that talks to the outside world (the ad hoc network) needs its peers' real time
// to pass between its time-outs.
void holdRealtime();
void releaseRealtime();

// True while an interrupt handler, timer or vertical-blank listener runs.
bool inInterrupt();

// Notifies the registered exit callback (the user asked to quit, e.g. closed the window);
// returns false when the game registered none.
bool notifyExitCallback();
// Notifies every registered power callback with `powerBits` (PSP_POWER_CB_...).
void notifyPowerCallbacks(int powerBits);

// A queue a guest thread can block on from inside a platform call (GE sync, audio output,
// asynchronous I/O waits, vertical-blank waits).
class WaitQueue {
  public:
    HOST_ALLOCATED
    WaitQueue();
    ~WaitQueue();
    WaitQueue(const WaitQueue&) = delete;
    WaitQueue& operator=(const WaitQueue&) = delete;

    // Blocks the current guest thread until woken (returns 0), until `timeoutUs` of virtual
    // time passes (kErrorWaitTimeout), or until the queue is destroyed (kErrorWaitDelete).
    // With `callbacks`, the thread runs its pending callbacks while waiting, as a ...CB wait.
    int wait(std::optional<uint64_t> timeoutUs = std::nullopt, bool callbacks = false);
    // Wakes the first waiter (priority order, then arrival); returns false if none waited.
    bool wakeOne();
    // Wakes every waiter; returns how many.
    int wakeAll();
    int waiting() const;

  private:
    struct Impl;
    Impl* impl_;
};

// Called at each vertical blank (the display registers this to present frames and to wake
// its waiters; the GE and audio may also listen). Listeners run between threads.
void addVblankListener(HostFunction<void(uint64_t vcount)> listener);
// Vertical-blank period in microseconds of virtual time (59.94 Hz).
constexpr double kVblankPeriodUs = 1000000.0 / 59.94;
// Count of vertical blanks since reset.
uint64_t vblankCount();

// Trace of scheduler events for tests: every switch as "name" of the thread switched to.
void setTraceHook(HostFunction<void(const char* event, SceUID thread, const char* name)> hook);

}  // namespace host
