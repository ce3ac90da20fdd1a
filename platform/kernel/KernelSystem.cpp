// System time, the vertical-blank interrupt and its sub-handlers, clock and power, volatile
// memory, and the wait queues the platform blocks guest threads on.
#include <set>

#include "platform/base/Log.h"
#include "platform/kernel/KernelInternal.h"
#include "platform/mem/GuestMemory.h"

using namespace kern;

namespace {

// Live wait queues, so a kernel reset can drop the waits of threads it deletes. Allocated
// once and never freed: queues may outlive static destruction order.
struct QueueBase {
    HOST_ALLOCATED
    WaitList list;
};

// Built on the first call, so a WaitQueue constructed during static initialisation of another file
// already finds a working set.
host::HostSet<QueueBase*>& queues() {
    static auto* set =
        ::new (host::hostAlloc(sizeof(host::HostSet<QueueBase*>))) host::HostSet<QueueBase*>();
    return *set;
}

}  // namespace

// Adds nothing to QueueBase; the base gives the registry a type it can name without reaching into
// WaitQueue.
struct host::WaitQueue::Impl : QueueBase {};

namespace kern {

// Time of the n-th vertical blank: n periods of 1/59.94 s, in whole microseconds.
uint64_t vblankTime(uint64_t n) {
    // Multiplying before dividing, and working from n itself, keeps rounding from adding up: n = 3
    // gives 50050, where three truncated periods of 16683 would give 50049.
    return n * 100000000ull / 5994ull;
}

void fireVblank() {
    State& s = K();
    ++s.vcount;
    // The next blank is set from the count, not from the current time, so a late call does not
    // shift later blanks: once vcount is 1, the timer is due at vblankTime(2) = 33366.
    addTimer(vblankTime(s.vcount + 1), TimerKind::Vblank, fireVblank);
    // Listeners may register more listeners; walk by index.
    for (size_t i = 0; i < s.vblankListeners.size(); ++i) {
        // A copy, because a listener that registers another can make the vector reallocate and
        // leave a reference dangling. A listener added here is still reached in the same pass.
        auto listener = s.vblankListeners[i];
        listener(s.vcount);
    }
    for (int no = 0; no < int(s.subIntr.size()); ++no) {
        // The entry is copied when its turn comes, so a handler may release or replace its own
        // slot while it runs. If it disables a higher-numbered slot, that one is skipped in this
        // same blank; a lower one has already run.
        const SubIntr h = s.subIntr[no];
        if (h.registered && h.enabled && h.handler)
            h.handler(no, h.arg);
    }
}

void resetSystem() {
    for (QueueBase* q : queues())
        q->list.releaseAll(kErrorWaitDelete);
    State& s = K();
    // These waiters hang on a list in State and not on a WaitQueue, so the loop above does not
    // reach them.
    s.volatileWaiters.releaseAll(kErrorWaitDelete);
}

}  // namespace kern

// ---- Wait queues ----

namespace host {

WaitQueue::WaitQueue() : impl_(new Impl) {
    queues().insert(impl_);
}

WaitQueue::~WaitQueue() {
    // Out of the registry first, so a reset cannot meet a dying queue. The waiters are released
    // before the delete because their wait states are linked into the list that is about to be
    // freed.
    queues().erase(impl_);
    impl_->list.releaseAll(kErrorWaitDelete);
    delete impl_;
}

// Blocks the current guest thread until a wake, the deadline or a release ends the wait. The wake
// calls end it with 0, the destructor and resetSystem with kErrorWaitDelete. Outside a guest
// thread there is nothing to block, so the call is refused before anything is queued.
int WaitQueue::wait(std::optional<uint64_t> timeoutUs, bool callbacks) {
    if (!onGuestThread())
        return kErrorIllegalContext;
    // Lives in this stack frame while the list holds its address, so the frame must not be left
    // before the wait has ended.
    WaitState ws;
    ws.kind = WaitKind::Queue;
    ws.callbacks = callbacks;
    // The relative time-out becomes an absolute time: now = 1000 and a time-out of 250 give a
    // deadline of 1250. Without a time-out the deadline keeps its default.
    if (timeoutUs)
        ws.deadline = K().now + *timeoutUs;
    ws.thread = K().current;
    impl_->list.insert(&ws, true);
    return waitOn(ws);
}

bool WaitQueue::wakeOne() {
    WaitState* ws = impl_->list.front();
    if (ws == nullptr)
        return false;
    finishWait(ws, 0);
    return true;
}

int WaitQueue::wakeAll() {
    int n = 0;
    // Walks a snapshot, so changes to the live list while waits are being ended do not disturb the
    // loop.
    for (WaitState* ws : impl_->list.snapshot()) {
        finishWait(ws, 0);
        ++n;
    }
    return n;
}

int WaitQueue::waiting() const {
    return static_cast<int>(impl_->list.size());
}

// Listeners run in order of registration, ahead of the sub-interrupt handlers.
void addVblankListener(HostFunction<void(uint64_t vcount)> listener) {
    K().vblankListeners.push_back(std::move(listener));
}

uint64_t vblankCount() {
    return K().vcount;
}

// True means that the callback was notified, not that it has run. An id that findCallback does not
// know counts the same as no callback.
bool notifyExitCallback() {
    const SceUID cb = K().exitCallback;
    if (cb == 0 || findCallback(cb) == nullptr)
        return false;
    sceKernelNotifyCallback(cb, 0);
    return true;
}

void notifyPowerCallbacks(int powerBits) {
    for (SceUID cb : K().powerSlots) {
        if (cb != 0 && findCallback(cb) != nullptr)
            sceKernelNotifyCallback(cb, powerBits);
    }
}

}  // namespace host

// ---- Time ----

SceUInt64 sceKernelGetSystemTimeWide() {
    // Charged before the clock is read, so the result includes the cost of this call and two reads
    // in a row differ.
    chargeCall();
    return K().now;
}

SceUInt32 sceKernelGetSystemTimeLow() {
    chargeCall();
    // The low word wraps after 2^32 µs, about 71 minutes; an unsigned difference of two reads
    // stays right across one wrap.
    return static_cast<SceUInt32>(K().now);
}

int sceKernelGetSystemTime(SceKernelSysClock* clock) {
    chargeCall();
    if (clock == nullptr)
        return kErrorIllegalCount;
    clock->low = static_cast<SceUInt32>(K().now);
    clock->hi = static_cast<SceUInt32>(K().now >> 32);
    return 0;
}

// ---- Vertical-blank sub-interrupt handlers ----

namespace {

// Shared lookup for the four calls below. A wrong interrupt and a slot out of range both give
// null, which the callers turn into kErrorIllegalIntrCode.
SubIntr* subIntr(int intno, int no) {
    if (intno != PSP_VBLANK_INT || no < 0 || no >= int(K().subIntr.size()))
        return nullptr;
    return &K().subIntr[no];
}

}  // namespace

int sceKernelRegisterSubIntrHandler(int intno, int no, SceKernelSubIntrHandler handler, void* arg) {
    chargeCall();
    SubIntr* s = subIntr(intno, no);
    if (s == nullptr)
        return kErrorIllegalIntrCode;
    // A taken slot is not overwritten; it has to be released first. The new entry starts disabled,
    // so its handler stays silent until sceKernelEnableSubIntr.
    if (s->registered)
        return kErrorFoundHandler;
    *s = SubIntr{true, false, handler, arg};
    return 0;
}

int sceKernelReleaseSubIntrHandler(int intno, int no) {
    chargeCall();
    SubIntr* s = subIntr(intno, no);
    if (s == nullptr)
        return kErrorIllegalIntrCode;
    if (!s->registered)
        return kErrorNotFoundHandler;
    *s = SubIntr{};
    return 0;
}

int sceKernelEnableSubIntr(int intno, int no) {
    chargeCall();
    SubIntr* s = subIntr(intno, no);
    if (s == nullptr)
        return kErrorIllegalIntrCode;
    if (!s->registered)
        return kErrorNotFoundHandler;
    s->enabled = true;
    return 0;
}

int sceKernelDisableSubIntr(int intno, int no) {
    chargeCall();
    SubIntr* s = subIntr(intno, no);
    if (s == nullptr)
        return kErrorIllegalIntrCode;
    if (!s->registered)
        return kErrorNotFoundHandler;
    s->enabled = false;
    return 0;
}

// ---- Clock and power ----

int scePowerSetClockFrequency(int pllFreq, int cpuFreq, int busFreq) {
    // Checked as a whole before anything is stored, so a refused call leaves the three clocks as
    // they were. 222/222/111 passes; 222/333/166 fails because the CPU would outrun the PLL.
    if (pllFreq < 19 || pllFreq > 333 || cpuFreq < 1 || cpuFreq > 333 || busFreq < 1 ||
        busFreq > 166 || cpuFreq > pllFreq)
        return kErrorInvalidValue;
    K().pllFreq = pllFreq;
    K().cpuFreq = cpuFreq;
    K().busFreq = busFreq;
    return 0;
}

int scePowerSetCpuClockFrequency(int cpuFreq) {
    if (cpuFreq < 1 || cpuFreq > 333)
        return kErrorInvalidValue;
    K().cpuFreq = cpuFreq;
    return 0;
}

int scePowerSetBusClockFrequency(int busFreq) {
    if (busFreq < 1 || busFreq > 166)
        return kErrorInvalidValue;
    K().busFreq = busFreq;
    return 0;
}

int scePowerGetCpuClockFrequency() {
    return K().cpuFreq;
}
int scePowerGetCpuClockFrequencyInt() {
    return K().cpuFreq;
}
int scePowerGetBusClockFrequency() {
    return K().busFreq;
}
int scePowerGetBusClockFrequencyInt() {
    return K().busFreq;
}

int scePowerRegisterCallback(int slot, SceUID cbid) {
    State& s = K();
    if (findCallback(cbid) == nullptr)
        return kErrorUnknownCbid;
    // With -1 the first free slot is taken and its index returned, which the caller needs for
    // unregistering. An explicit slot returns 0 instead.
    if (slot == -1) {
        for (int i = 0; i < int(s.powerSlots.size()); ++i) {
            if (s.powerSlots[i] == 0) {
                s.powerSlots[i] = cbid;
                return i;
            }
        }
        return kErrorPowerSlotsFull;
    }
    if (slot < 0 || slot >= int(s.powerSlots.size()))
        return kErrorPowerBadSlot;
    if (s.powerSlots[slot] != 0)
        return kErrorPowerSlotInUse;
    s.powerSlots[slot] = cbid;
    return 0;
}

int scePowerUnregisterCallback(int slot) {
    State& s = K();
    if (slot < 0 || slot >= int(s.powerSlots.size()))
        return kErrorPowerBadSlot;
    if (s.powerSlots[slot] == 0)
        return kErrorPowerEmptySlot;
    s.powerSlots[slot] = 0;
    return 0;
}

int scePowerLock(int /*unknown*/) {
    ++K().powerLocks;
    return 0;
}

int scePowerUnlock(int /*unknown*/) {
    // An unlock without a matching lock leaves the count at 0 and still succeeds.
    if (K().powerLocks > 0)
        --K().powerLocks;
    return 0;
}

int scePowerTick(int /*type*/) {
    return 0;
}

int sceKernelPowerTick(int type) {
    // The time is charged here because the scePower function underneath charges nothing.
    chargeCall();
    return scePowerTick(type);
}

int sceKernelPowerLock(int type) {
    chargeCall();
    return scePowerLock(type);
}

int sceKernelPowerUnlock(int type) {
    chargeCall();
    return scePowerUnlock(type);
}

// ---- Data cache ----

namespace {

int checkCacheRange(const char* call, const void* p, SceSize size) {
    // Tested before the pointer, so an empty range succeeds even at null or at a host address.
    if (size == 0)
        return 0;
    if (p != nullptr && guest::contains(p, size))
        return 0;
    // insert reports true just the first time a call name is seen, so a game that repeats the
    // mistake logs one warning per call name but gets the error each time.
    if (K().cacheRangesLogged.insert(call).second)
        host::log(host::LogLevel::Warning, "%s: range %p+%u is not guest memory", call, p,
                  unsigned(size));
    return kErrorIllegalAddr;
}

}  // namespace

int sceKernelDcacheWritebackRange(const void* p, SceSize size) {
    chargeCall();
    return checkCacheRange("sceKernelDcacheWritebackRange", p, size);
}

int sceKernelDcacheWritebackInvalidateRange(const void* p, SceSize size) {
    chargeCall();
    return checkCacheRange("sceKernelDcacheWritebackInvalidateRange", p, size);
}

// ---- Volatile memory ----

namespace {

void grantVolatile(void** ptr, int* size) {
    if (ptr)
        *ptr = guest::toHost(guest::kVolatileBase);
    if (size)
        *size = static_cast<int>(guest::kVolatileSize);
}

}  // namespace

int sceKernelVolatileMemLock(int /*unknown*/, void** ptr, int* size) {
    chargeCall();
    State& s = K();
    if (s.volatileLocked) {
        if (!host::onGuestThread())
            return kErrorVolatileMemLocked;
        // Blocks until the holder unlocks; the unlock hands the lock over.
        WaitState ws;
        ws.kind = WaitKind::Volatile;
        ws.thread = s.current;
        s.volatileWaiters.insert(&ws, true);
        const int r = waitOn(ws);
        // The wait ended without a hand-over: the lock is not ours, and ptr and size stay
        // untouched.
        if (r < 0)
            return r;
    } else {
        s.volatileLocked = true;
        s.volatileOwner = host::currentThread();
    }
    grantVolatile(ptr, size);
    return 0;
}

int sceKernelVolatileMemTryLock(int /*unknown*/, void** ptr, int* size) {
    chargeCall();
    State& s = K();
    // Refuses whoever holds the lock, the calling thread included.
    if (s.volatileLocked)
        return kErrorVolatileMemLocked;
    s.volatileLocked = true;
    s.volatileOwner = host::currentThread();
    grantVolatile(ptr, size);
    return 0;
}

int sceKernelVolatileMemUnlock(int /*unknown*/) {
    chargeCall();
    State& s = K();
    if (!s.volatileLocked)
        return kErrorVolatileMemNotLocked;
    // With a waiter queued, volatileLocked stays true and just the owner changes, so no other
    // thread can take the lock between this unlock and the waiter's return.
    if (WaitState* ws = s.volatileWaiters.front()) {
        s.volatileOwner = ws->thread->uid;
        finishWait(ws, 0);
        // Comes after the hand-over is complete, since the new holder may run before this call
        // returns.
        preemptIfNeeded();
    } else {
        s.volatileLocked = false;
        s.volatileOwner = 0;
    }
    return 0;
}
