// Semaphores, event flags, lightweight mutexes and callbacks.
#include <cstring>

#include "platform/kernel/KernelInternal.h"

using namespace kern;

namespace {

// Code that may block or read K().current asks this first, because a host thread has no running
// guest thread behind it.
bool guestContext() {
    return host::onGuestThread();
}

// Inside an interrupt handler nothing may wait, not even a wait that could be served at once.
bool inHandler() {
    // The count is a depth, so nested handlers stay covered until the outermost one returns.
    return K().interruptDepth > 0;
}

// Lock owner of the caller: the running guest thread, or the host's pseudo owner.
SceUID selfId() {
    // K().current is read only on a guest thread. The host's pseudo owner is one fixed id, which
    // findLwMutex also uses to tell a host lock from a guest one after a kernel reset.
    return guestContext() ? K().current->uid : host::kHostThreadOwner;
}

void copyName(char* out, size_t n, std::string_view name) {
    // Zeroing the whole field first ends the name with a zero byte and leaves no old bytes behind
    // it. At most n - 1 characters are copied, so n must be at least 1, or n - 1 would wrap.
    std::memset(out, 0, n);
    std::memcpy(out, name.data(), std::min(name.size(), n - 1));
}

// A null name becomes an empty one, which sceKernelCreateCallback relies on as it does not refuse
// null. Longer names are cut to 31 characters, so a 40-character name loses its last 9.
std::string nameOf(const char* name) {
    return name ? std::string(name).substr(0, 31) : std::string();
}

// A new object of one kind with its id and name.
template <class T>
std::unique_ptr<T> newObject(const char* name) {
    auto obj = std::make_unique<T>();
    obj->uid = newUid();
    obj->name = nameOf(name);
    return obj;
}

template <class Map, class T>
SceUID addObject(Map& map, std::unique_ptr<T> obj) {
    // The id is read before the move, since obj is null once the map has taken it.
    const SceUID id = obj->uid;
    map.emplace(id, std::move(obj));
    return id;
}

// Removes object `id`, ending its waits; false when there is none.
template <class Map>
bool deleteWithWaiters(Map& map, SceUID id) {
    auto it = map.find(id);
    if (it == map.end())
        return false;
    // The object leaves the table before its waiters wake, so a woken thread that looks up the id
    // no longer finds it. The local owner keeps the object alive while releaseAll works on its
    // wait list.
    auto obj = std::move(it->second);
    map.erase(it);
    obj->waiters.releaseAll(kErrorWaitDelete);
    preemptIfNeeded();
    return true;
}

Sema* findSema(SceUID id) {
    return findIn(K().semas, id);
}

EventFlag* findFlag(SceUID id) {
    return findIn(K().flags, id);
}

// The id sits in the program's own work area, so the kernel's record is accepted only if both the
// id and the address of the work area agree. A work area copied to another address is therefore
// not found.
LwMutex* findLwMutex(SceKernelLwMutexWork* work) {
    if (work == nullptr)
        return nullptr;
    State& s = K();
    LwMutex* m = s.lastLwMutex;
    // The cached mutex passes the same two tests as one from the map. The cache is a plain
    // pointer, so whoever destroys a mutex must clear it.
    if (m == nullptr || m->uid != work->uid || m->work != work) {
        auto it = s.lwMutexes.find(work->uid);
        if (it == s.lwMutexes.end() || it->second->work != work)
            return nullptr;
        m = it->second.get();
        s.lastLwMutex = m;
    }
    // A reset does not write to the work areas; each is brought up to date here, on the first
    // lookup that sees a newer epoch. A lock of the host owner survives, because its holder did
    // not go away with the guest threads.
    if (m->epoch != s.epoch) {
        // First use since a kernel reset: the guest thread that held it is gone.
        m->epoch = s.epoch;
        if (work->lockThread != host::kHostThreadOwner) {
            work->lockCount = 0;
            work->lockThread = 0;
        }
        work->numWaitThreads = 0;
    }
    return m;
}

// Hands the count to waiters in queue order while it suffices.
void serveSema(Sema* s) {
    // The walk stops at the first waiter that cannot be served, so a later, smaller request does
    // not overtake it. With count 3 and waiters wanting 2, 2 and 1, the first takes 2, the second
    // needs more than the 1 left, and the third stays queued too. The count is taken here on the
    // waiter's behalf, so the woken thread takes nothing itself.
    for (WaitState* ws : s->waiters.snapshot()) {
        if (s->count < ws->count)
            break;
        s->count -= ws->count;
        finishWait(ws, 0);
    }
}

int waitSema(SceUID id, int signal, SceUInt* timeout, bool cb) {
    if (inHandler())
        return kErrorIllegalContext;
    Sema* s = findSema(id);
    if (s == nullptr)
        return kErrorUnknownSemid;
    // A request above maxCount could not be met by any signal, so it is refused instead of being
    // queued.
    if (signal <= 0 || signal > s->maxCount)
        return kErrorIllegalCount;
    if (cb && guestContext())
        runCallbacks(K().current);
    // The count alone is not enough: a newcomer must not pass threads already queued. With count 1
    // and a waiter wanting 2, a request for 1 joins the queue.
    if (s->count >= signal && s->waiters.empty()) {
        s->count -= signal;
        return 0;
    }
    // This comes before the host check, so a host thread with such a short time-out gets the
    // time-out error and not the refusal.
    if (instantTimeout(timeout))
        return kErrorWaitTimeout;
    if (!guestContext())
        return refuseHostWait(cb ? "sceKernelWaitSemaCB" : "sceKernelWaitSema");
    WaitState ws;
    // The count must be set before the wait is queued, because serveSema reads it from the list.
    ws.count = signal;
    enqueueWait(ws, s->waiters, (s->attr & PSP_SEMA_ATTR_PRIORITY) != 0, WaitKind::Sema, id, cb,
                timeout);
    const int r = waitOn(ws);
    // Only `ws` is used after the wait, not `s`: the semaphore may have been deleted meanwhile,
    // which is one way the wait ends.
    writeRemaining(timeout, ws.deadline);
    return r;
}

// Event flag condition; on success applies the clear mode and returns true.
bool matchFlag(EventFlag* f, SceUInt bits, SceUInt mode, SceUInt* seen) {
    // With pattern 0101 and bits 0011, an OR wait succeeds on the one shared bit, while the
    // default needs both bits and fails.
    const bool ok =
        (mode & PSP_EVENT_WAITOR) ? (f->pattern & bits) != 0 : (f->pattern & bits) == bits;
    if (!ok)
        return false;
    *seen = f->pattern;
    // The pattern was copied to `seen` before this, so the caller gets the value that satisfied
    // it. From pattern 0x0F with bits 0x03, clear-all leaves 0 and clear leaves 0x0C; if both
    // modes are given, clear-all wins.
    if (mode & PSP_EVENT_WAITCLEARALL)
        f->pattern = 0;
    else if (mode & PSP_EVENT_WAITCLEAR)
        f->pattern &= ~bits;
    return true;
}

// Waiting for all bits is the absence of the OR mode, so a mode of 0 is valid.
constexpr SceUInt kFlagModes = PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL | PSP_EVENT_WAITCLEAR;

// The checks a poll and a wait share, in the console's order: the mode, the pattern, the
// flag, then a second waiter on a flag that allows one.
int checkFlagRequest(SceUID id, SceUInt bits, SceUInt mode, EventFlag** out) {
    if ((mode & ~kFlagModes) != 0)
        return kErrorIllegalMode;
    // Zero bits would match any pattern in an all-bits wait and none in an OR wait.
    if (bits == 0)
        return kErrorEventFlagIllegalWaitPattern;
    EventFlag* f = findFlag(id);
    if (f == nullptr)
        return kErrorUnknownEvfid;
    // This refuses the request even if the pattern would satisfy it at once, and it applies to
    // polls as well.
    if (!f->waiters.empty() && (f->attr & PSP_EVENT_WAITMULTIPLE) == 0)
        return kErrorEventFlagNoMultiPermission;
    *out = f;
    return 0;
}

int waitFlag(SceUID id, SceUInt bits, SceUInt mode, SceUInt* outBits, SceUInt* timeout, bool cb) {
    if (inHandler())
        return kErrorIllegalContext;
    EventFlag* f = nullptr;
    if (const int bad = checkFlagRequest(id, bits, mode, &f))
        return bad;
    if (cb && guestContext())
        runCallbacks(K().current);
    SceUInt seen = 0;
    if (matchFlag(f, bits, mode, &seen)) {
        if (outBits)
            *outBits = seen;
        return 0;
    }
    if (instantTimeout(timeout))
        return kErrorWaitTimeout;
    if (!guestContext())
        return refuseHostWait(cb ? "sceKernelWaitEventFlagCB" : "sceKernelWaitEventFlag");
    WaitState ws;
    ws.bits = bits;
    ws.mode = mode;
    // Attribute bit 0x100 selects priority order for the queue; without it waiters are kept in
    // order of arrival.
    enqueueWait(ws, f->waiters, (f->attr & 0x100) != 0, WaitKind::EventFlag, id, cb, timeout);
    const int r = waitOn(ws);
    // The flag is looked up again because it may be gone by now, in which case the pattern reads
    // 0. On success the value comes from `ws`, since the waiter's clear mode may already have
    // changed the flag.
    if (outBits) {
        // On time-out or deletion the caller still sees the pattern of the moment.
        EventFlag* now = findFlag(id);
        *outBits = r == 0 ? ws.pattern : (now ? now->pattern : 0);
    }
    writeRemaining(timeout, ws.deadline);
    return r;
}

// Internal to this file: lockLwMutex turns it into a wait and sceKernelTryLockLwMutex into
// kErrorLwMutexLocked, so programs do not see it.
constexpr int kLwMutexBusy = 1;  // held by another thread

// A mutex without the recursive attribute is taken and given back one count at a time.
int checkLwCount(const LwMutex* m, int count) {
    if (count <= 0 || (count > 1 && (m->attr & PSP_LW_MUTEX_ATTR_RECURSIVE) == 0))
        return kErrorIllegalCount;
    return 0;
}

// Takes the lock at once when it is free or already the caller's; kLwMutexBusy otherwise.
int takeLwMutex(LwMutex* m, int count, SceUID self) {
    // The lock state lives in the program's work area, not in the LwMutex, which holds the
    // attributes and the queue. A lockCount of 0 alone means free.
    SceKernelLwMutexWork* work = m->work;
    if (work->lockCount == 0) {
        work->lockCount = count;
        work->lockThread = self;
        return 0;
    }
    if (work->lockThread != self)
        return kLwMutexBusy;
    // The owner is refused here instead of being told the mutex is busy, as it would otherwise
    // wait for itself.
    if ((m->attr & PSP_LW_MUTEX_ATTR_RECURSIVE) == 0)
        return kErrorLwMutexRecursiveNotAllowed;
    // Subtracting on the right keeps the test itself from overflowing, as checkLwCount has made
    // sure that count is at least 1. With lockCount at INT32_MAX and count 1, the comparison holds
    // and the lock is refused.
    if (work->lockCount > INT32_MAX - count)
        return kErrorLwMutexLockOverflow;
    work->lockCount += count;
    return 0;
}

int lockLwMutex(SceKernelLwMutexWork* work, int count, SceUInt* timeout, bool cb) {
    if (inHandler())
        return kErrorIllegalContext;
    LwMutex* m = findLwMutex(work);
    if (m == nullptr)
        return kErrorLwMutexNotFound;
    if (const int bad = checkLwCount(m, count))
        return bad;
    if (cb && guestContext())
        runCallbacks(K().current);
    const int now = takeLwMutex(m, count, selfId());
    // Success and the recursion and overflow errors all end the call here; only a mutex held by
    // another owner goes on to wait.
    if (now != kLwMutexBusy)
        return now;
    if (instantTimeout(timeout))
        return kErrorWaitTimeout;
    if (!guestContext())
        return refuseHostWait(cb ? "sceKernelLockLwMutexCB" : "sceKernelLockLwMutex");
    WaitState ws;
    ws.count = count;
    enqueueWait(ws, m->waiters, (m->attr & PSP_LW_MUTEX_ATTR_PRIORITY) != 0, WaitKind::LwMutex,
                m->uid, cb, timeout);
    ++work->numWaitThreads;
    // No second attempt follows the wait: sceKernelUnlockLwMutex has already written this thread's
    // count and id into the work area when the result is 0.
    const int r = waitOn(ws);
    // Deletion sets the work area's uid to 0, so this lookup then fails and `m` is not touched.
    // The number is taken from the list, not decremented, which makes it right after a time-out as
    // well as after a hand-over.
    if (findLwMutex(work) == m)
        work->numWaitThreads = static_cast<int32_t>(m->waiters.size());
    writeRemaining(timeout, ws.deadline);
    return r;
}

}  // namespace

namespace kern {

// Only the waits end here; the objects stay in their tables with their ids. Lightweight mutexes
// are finished off later, when findLwMutex notices the new epoch.
void resetSync() {
    State& s = K();
    for (auto& [id, sema] : s.semas)
        sema->waiters.releaseAll(kErrorWaitDelete);
    for (auto& [id, flag] : s.flags)
        flag->waiters.releaseAll(kErrorWaitDelete);
    for (auto& [id, m] : s.lwMutexes)
        m->waiters.releaseAll(kErrorWaitDelete);
}

}  // namespace kern

// ---- Semaphores ----

SceUID sceKernelCreateSema(const char* name, SceUInt attr, int initCount, int maxCount,
                           SceKernelSemaOptParam* /*option*/) {
    // Every exported call here charges its time first, even if it then fails. A timer may fire
    // inside and let another thread run, so objects must be looked up after this and not before.
    chargeCall();
    if (name == nullptr)
        return kErrorIllegalCount;
    if (maxCount <= 0 || initCount > maxCount)
        return kErrorIllegalCount;
    if ((attr & ~PSP_SEMA_ATTR_PRIORITY) != 0)
        return kErrorIllegalAttr;
    auto s = newObject<Sema>(name);
    s->attr = attr;
    s->initCount = s->count = initCount;
    s->maxCount = maxCount;
    return addObject(K().semas, std::move(s));
}

int sceKernelDeleteSema(SceUID semaid) {
    chargeCall();
    return deleteWithWaiters(K().semas, semaid) ? 0 : kErrorUnknownSemid;
}

int sceKernelSignalSema(SceUID semaid, int signal) {
    chargeCall();
    Sema* s = findSema(semaid);
    if (s == nullptr)
        return kErrorUnknownSemid;
    // A count of 0 changes nothing; a negative one lowers the count, which may go below 0.
    const int64_t next = int64_t(s->count) + signal;
    // The sum is made in 64 bits so that a large signal cannot wrap. A signal over the limit is
    // refused whole, without regard to waiters: with count 0, maxCount 1 and two threads waiting
    // for 1 each, a signal of 2 fails and wakes neither.
    if (next > s->maxCount)
        return kErrorSemaOverflow;
    if (next < INT32_MIN)
        return kErrorIllegalCount;
    s->count = static_cast<int>(next);
    // Waiters are served before the preemption check, so a woken thread of higher priority can run
    // before this call returns.
    if (signal > 0)
        serveSema(s);
    preemptIfNeeded();
    return 0;
}

int sceKernelWaitSema(SceUID semaid, int signal, SceUInt* timeout) {
    chargeCall();
    return waitSema(semaid, signal, timeout, false);
}

int sceKernelWaitSemaCB(SceUID semaid, int signal, SceUInt* timeout) {
    chargeCall();
    return waitSema(semaid, signal, timeout, true);
}

int sceKernelPollSema(SceUID semaid, int signal) {
    chargeCall();
    Sema* s = findSema(semaid);
    if (s == nullptr)
        return kErrorUnknownSemid;
    // There is no test against maxCount as in waitSema: the count cannot exceed it, so too large a
    // request simply finds too little. A poll does not block, so interrupt handlers may use it.
    if (signal <= 0)
        return kErrorIllegalCount;
    if (s->count < signal || !s->waiters.empty())
        return kErrorSemaZero;
    s->count -= signal;
    return 0;
}

int sceKernelReferSemaStatus(SceUID semaid, SceKernelSemaInfo* info) {
    chargeCall();
    Sema* s = findSema(semaid);
    if (s == nullptr)
        return kErrorUnknownSemid;
    if (info == nullptr)
        return kErrorIllegalCount;
    // The result is built in a zeroed local and copied out in one go; whatever size the caller had
    // put in the structure is overwritten.
    SceKernelSemaInfo out{};
    out.size = sizeof(out);
    copyName(out.name, sizeof(out.name), s->name);
    out.attr = s->attr;
    out.initCount = s->initCount;
    out.currentCount = s->count;
    out.maxCount = s->maxCount;
    out.numWaitThreads = static_cast<int>(s->waiters.size());
    *info = out;
    return 0;
}

// ---- Event flags ----

SceUID sceKernelCreateEventFlag(const char* name, SceUInt attr, SceUInt bits,
                                SceKernelEventFlagOptParam* /*option*/) {
    chargeCall();
    if (name == nullptr)
        return kErrorIllegalAttr;
    if ((attr & ~(PSP_EVENT_WAITMULTIPLE | 0x100u)) != 0)
        return kErrorIllegalAttr;
    auto f = newObject<EventFlag>(name);
    f->attr = attr;
    f->initPattern = f->pattern = bits;
    return addObject(K().flags, std::move(f));
}

int sceKernelDeleteEventFlag(SceUID evid) {
    chargeCall();
    return deleteWithWaiters(K().flags, evid) ? 0 : kErrorUnknownEvfid;
}

int sceKernelSetEventFlag(SceUID evid, SceUInt bits) {
    chargeCall();
    EventFlag* f = findFlag(evid);
    if (f == nullptr)
        return kErrorUnknownEvfid;
    f->pattern |= bits;
    // Waiters are served in queue order; a clearing waiter can leave nothing for the next.
    for (WaitState* ws : f->waiters.snapshot()) {
        // Unlike serveSema, the walk goes on past a waiter that is not satisfied, since a later
        // one may want other bits. If two threads wait for bit 1 and the first clears it, setting
        // bit 1 wakes the first and leaves the second queued.
        SceUInt seen = 0;
        if (matchFlag(f, ws->bits, ws->mode, &seen)) {
            ws->pattern = seen;
            finishWait(ws, 0);
        }
    }
    preemptIfNeeded();
    return 0;
}

int sceKernelClearEventFlag(SceUID evid, SceUInt bits) {
    chargeCall();
    EventFlag* f = findFlag(evid);
    if (f == nullptr)
        return kErrorUnknownEvfid;
    // `bits` names the bits to keep, not those to clear: pattern 0x0F with bits 0x03 becomes 0x03.
    // Removing bits cannot satisfy a waiter, so the queue is not walked.
    f->pattern &= bits;
    return 0;
}

int sceKernelPollEventFlag(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits) {
    chargeCall();
    EventFlag* f = nullptr;
    if (const int bad = checkFlagRequest(evid, bits, wait, &f))
        return bad;
    SceUInt seen = 0;
    if (matchFlag(f, bits, wait, &seen)) {
        if (outBits)
            *outBits = seen;
        return 0;
    }
    // A failed poll still reports the current pattern, but a request refused by checkFlagRequest
    // leaves outBits alone.
    if (outBits)
        *outBits = f->pattern;
    return kErrorEventFlagPollFailed;
}

int sceKernelWaitEventFlag(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits,
                           SceUInt* timeout) {
    chargeCall();
    return waitFlag(evid, bits, wait, outBits, timeout, false);
}

int sceKernelWaitEventFlagCB(SceUID evid, SceUInt bits, SceUInt wait, SceUInt* outBits,
                             SceUInt* timeout) {
    chargeCall();
    return waitFlag(evid, bits, wait, outBits, timeout, true);
}

int sceKernelReferEventFlagStatus(SceUID evid, SceKernelEventFlagInfo* info) {
    chargeCall();
    EventFlag* f = findFlag(evid);
    if (f == nullptr)
        return kErrorUnknownEvfid;
    if (info == nullptr)
        return kErrorIllegalCount;
    SceKernelEventFlagInfo out{};
    out.size = sizeof(out);
    copyName(out.name, sizeof(out.name), f->name);
    out.attr = f->attr;
    out.initPattern = f->initPattern;
    out.currentPattern = f->pattern;
    out.numWaitThreads = static_cast<int>(f->waiters.size());
    *info = out;
    return 0;
}

// ---- Lightweight mutexes ----

int sceKernelCreateLwMutex(SceKernelLwMutexWork* work, const char* name, SceUInt attr,
                           int initCount, void* /*option*/) {
    chargeCall();
    if (work == nullptr || name == nullptr)
        return kErrorIllegalCount;
    // Attribute bit 0 is accepted (and means nothing here), as the console accepts it.
    constexpr SceUInt kAttrs = 1u | PSP_LW_MUTEX_ATTR_PRIORITY | PSP_LW_MUTEX_ATTR_RECURSIVE;
    if ((attr & ~kAttrs) != 0)
        return kErrorIllegalAttr;
    if (initCount < 0 || (initCount > 1 && (attr & PSP_LW_MUTEX_ATTR_RECURSIVE) == 0))
        return kErrorIllegalCount;
    // A mutex created locked needs an owner, and a handler has no thread of its own to name;
    // creating it unlocked is allowed there.
    if (initCount > 0 && inHandler())
        return kErrorIllegalContext;
    auto m = newObject<LwMutex>(name);
    m->attr = attr;
    // Stamping the current epoch keeps the first lookup from taking this for a mutex from before a
    // reset and dropping its initial lock.
    m->epoch = K().epoch;
    m->work = work;
    // The work area is written only after all checks, so a failed creation leaves it as it was.
    // Its uid and the address in m->work form the pair that findLwMutex compares.
    std::memset(work, 0, sizeof(*work));
    work->uid = m->uid;
    work->attr = static_cast<int32_t>(attr);
    work->lockCount = initCount;
    work->lockThread = initCount > 0 ? selfId() : 0;
    addObject(K().lwMutexes, std::move(m));
    return 0;
}

int sceKernelDeleteLwMutex(SceKernelLwMutexWork* work) {
    chargeCall();
    LwMutex* found = findLwMutex(work);
    if (found == nullptr)
        return kErrorLwMutexNotFound;
    // The entry surely exists, as findLwMutex has just found it. Ownership moves to a local so
    // that the object outlives its table entry while the waiters are released. A mutex may be
    // deleted while locked.
    auto m = std::move(K().lwMutexes[found->uid]);
    K().lwMutexes.erase(m->uid);
    // findLwMutex has just left this mutex in the cache, and the pointer would dangle after the
    // return.
    K().lastLwMutex = nullptr;
    m->waiters.releaseAll(kErrorWaitDelete);
    // The uid must be 0 before another thread can run, because a released waiter checks the work
    // area in lockLwMutex.
    work->uid = 0;
    work->lockCount = 0;
    work->lockThread = 0;
    work->numWaitThreads = 0;
    preemptIfNeeded();
    return 0;
}

int sceKernelLockLwMutex(SceKernelLwMutexWork* work, int count, SceUInt* timeout) {
    chargeCall();
    return lockLwMutex(work, count, timeout, false);
}

int sceKernelLockLwMutexCB(SceKernelLwMutexWork* work, int count, SceUInt* timeout) {
    chargeCall();
    return lockLwMutex(work, count, timeout, true);
}

int sceKernelTryLockLwMutex(SceKernelLwMutexWork* work, int count) {
    chargeCall();
    LwMutex* m = findLwMutex(work);
    if (m == nullptr)
        return kErrorLwMutexNotFound;
    if (const int bad = checkLwCount(m, count))
        return bad;
    const int r = takeLwMutex(m, count, selfId());
    return r == kLwMutexBusy ? kErrorLwMutexLocked : r;
}

int sceKernelUnlockLwMutex(SceKernelLwMutexWork* work, int count) {
    chargeCall();
    LwMutex* m = findLwMutex(work);
    if (m == nullptr)
        return kErrorLwMutexNotFound;
    if (const int bad = checkLwCount(m, count))
        return bad;
    // Only the owner may unlock, and host threads count as one owner among themselves.
    if (work->lockCount == 0 || work->lockThread != selfId())
        return kErrorLwMutexUnlocked;
    if (count > work->lockCount)
        return kErrorLwMutexUnlockUnderflow;
    work->lockCount -= count;
    // A recursive lock taken with count 3 and given back by 2 stays with its owner at 1; nobody
    // wakes until the count reaches 0.
    if (work->lockCount == 0) {
        work->lockThread = 0;
        // The lock passes straight to the first waiter, with the count it asked for, before that
        // thread runs. No other thread can therefore take it in between, and no one else needs
        // waking.
        if (WaitState* ws = m->waiters.front()) {
            work->lockCount = ws->count;
            work->lockThread = ws->thread->uid;
            finishWait(ws, 0);
            work->numWaitThreads = static_cast<int32_t>(m->waiters.size());
            preemptIfNeeded();
        }
    }
    return 0;
}

// ---- Callbacks ----

SceUID sceKernelCreateCallback(const char* name, SceKernelCallbackFunction func, void* arg) {
    chargeCall();
    if (!host::onGuestThread())
        return kErrorIllegalContext;
    if (func == nullptr)
        return kErrorIllegalEntry;
    auto cb = newObject<Callback>(name);
    cb->func = func;
    cb->arg = arg;
    // The callback belongs to the thread that creates it, and only that thread's waits and checks
    // run it.
    cb->owner = host::currentThread();
    return addObject(K().callbacks, std::move(cb));
}

int sceKernelDeleteCallback(SceUID cbid) {
    chargeCall();
    if (K().callbacks.erase(cbid) == 0)
        return kErrorUnknownCbid;
    // The exit callback and the power slots hold bare ids, so they are cleared along with the
    // object and do not keep a dead one.
    if (K().exitCallback == cbid)
        K().exitCallback = 0;
    for (SceUID& slot : K().powerSlots) {
        if (slot == cbid)
            slot = 0;
    }
    return 0;
}

int sceKernelNotifyCallback(SceUID cbid, int arg2) {
    chargeCall();
    Callback* cb = findCallback(cbid);
    if (cb == nullptr)
        return kErrorUnknownCbid;
    // Notifications add up in the count, but only the last argument is kept: after notifying with
    // 5 and then 9, the count is 2 and the argument 9.
    ++cb->notifyCount;
    cb->notifyArg = arg2;
    // The owner runs it when it waits with callbacks (now, if it already does).
    Thread* owner = findThread(cb->owner);
    // The owner is made ready without finishWait, so its wait is not over: waitOn runs the
    // callbacks and then goes on waiting. A wait that is already done is left out, because
    // finishing it has readied the thread.
    if (owner && owner->state == ThreadState::Waiting && owner->wait && owner->wait->callbacks &&
        !owner->wait->done) {
        makeReady(owner);
        preemptIfNeeded();
    }
    return 0;
}

int sceKernelCancelCallback(SceUID cbid) {
    chargeCall();
    Callback* cb = findCallback(cbid);
    if (cb == nullptr)
        return kErrorUnknownCbid;
    // Pending notifications are dropped without being run; the callback itself stays registered.
    cb->notifyCount = 0;
    cb->notifyArg = 0;
    return 0;
}

int sceKernelGetCallbackCount(SceUID cbid) {
    chargeCall();
    Callback* cb = findCallback(cbid);
    if (cb == nullptr)
        return kErrorUnknownCbid;
    return cb->notifyCount;
}

int sceKernelCheckCallback() {
    chargeCall();
    if (!host::onGuestThread())
        return kErrorIllegalContext;
    // This lets a thread run its pending callbacks without entering a wait.
    return runCallbacks(K().current) ? 1 : 0;
}

int sceKernelRegisterExitCallback(SceUID cbid) {
    chargeCall();
    if (findCallback(cbid) == nullptr)
        return kErrorUnknownCbid;
    // There is a single place for the exit callback, so a new registration replaces the former
    // one.
    K().exitCallback = cbid;
    return 0;
}
