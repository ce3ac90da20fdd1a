// Synchronisation calls made from a host thread (test bodies, the host main thread) and on
// objects that outlive a kernel reset.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

using host::StopReason;

// These literals exceed INT_MAX, so the cast turns them into the negative ints that the kernel
// calls return and the comparisons stay int against int.
constexpr int kIllegalContext = static_cast<int>(0x80020064);
constexpr int kSemaZero = static_cast<int>(0x800201AD);
constexpr int kLwLocked = static_cast<int>(0x800201CB);
constexpr int kLwUnlocked = static_cast<int>(0x800201CC);
constexpr int kLwRecursive = static_cast<int>(0x800201CF);
constexpr int kPollFailed = static_cast<int>(0x800201AF);

// Kernel calls made directly in a test body come from the host thread; code handed to
// startGuestThread runs as a guest thread, and only while runScheduler is running.
class HostThreadSync : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetMemoryBlocks();
    }
    void TearDown() override {
        // ARefusedWaitIsLoggedOncePerCall raises the level to Warning; putting it back here keeps
        // later tests quiet.
        host::setLogLevel(host::LogLevel::Quiet);
        host::resetKernel();
    }
};

// Uses EXPECT because an ASSERT cannot return from a function that yields a value. If the status
// call fails, the zeroed struct makes the result 0.
int semaCount(SceUID id) {
    SceKernelSemaInfo info{};
    info.size = sizeof(info);
    EXPECT_EQ(sceKernelReferSemaStatus(id, &info), 0);
    return info.currentCount;
}

// The scheduler cannot suspend a host thread, so a wait either succeeds at once or is refused.
// With a count of 1 and 2 units asked, the wait returns kIllegalContext and the count stays 1:
// nothing is taken in part. A poll never waits, so on an empty semaphore it reports kSemaZero
// instead.
TEST_F(HostThreadSync, SemaphoreWaitsThatCanBeServedTakeTheCount) {
    struct Case {
        const char* call;
        int init;
        int take;
        int result;
        int countAfter;
    };
    const Case cases[] = {
        {"wait", 2, 1, 0, 1},
        {"wait", 2, 2, 0, 0},
        {"wait", 1, 2, kIllegalContext, 1},
        {"wait", 0, 1, kIllegalContext, 0},
        {"waitCB", 1, 1, 0, 0},
        {"waitCB", 0, 1, kIllegalContext, 0},
        {"poll", 1, 1, 0, 0},
        {"poll", 0, 1, kSemaZero, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " init " + std::to_string(c.init));
        // The maximum of 2 leaves room for the extra signal below, since the largest countAfter in
        // the table is 1.
        const SceUID s = sceKernelCreateSema("s", 0, c.init, 2, nullptr);
        ASSERT_GT(s, 0);
        // Passed to the plain wait, to show that a wait with a time limit is refused too and does
        // not run out its 100 µs.
        SceUInt timeout = 100;
        const std::string call = c.call;
        const int r = call == "wait"     ? sceKernelWaitSema(s, c.take, &timeout)
                      : call == "waitCB" ? sceKernelWaitSemaCB(s, c.take, nullptr)
                                         : sceKernelPollSema(s, c.take);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(semaCount(s), c.countAfter);
        // A refused wait must leave no waiter behind. If one were still queued, it would swallow
        // this unit and the count would not rise by one.
        EXPECT_EQ(sceKernelSignalSema(s, 1), 0);
        EXPECT_EQ(semaCount(s), c.countAfter + 1);
        EXPECT_EQ(sceKernelDeleteSema(s), 0);
    }
}

// The guest asks for 2 units while 1 is free, so it queues and the free unit stays in the count.
// The locals are static so that the captureless thread body can reach them.
TEST_F(HostThreadSync, QueuedGuestWaitersComeBeforeTheHost) {
    static SceUID sema;
    static int woke;
    woke = 0;
    sema = sceKernelCreateSema("s", 0, 1, 3, nullptr);
    host::startGuestThread("waiter", [] {
        EXPECT_EQ(sceKernelWaitSema(sema, 2, nullptr), 0);
        ++woke;
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::Deadlock);
    // One unit is free, but the guest thread queued first: the host would have to wait.
    EXPECT_EQ(sceKernelWaitSema(sema, 1, nullptr), kIllegalContext);
    EXPECT_EQ(sceKernelPollSema(sema, 1), kSemaZero);
    // The count becomes 1 + 1 = 2, which serves the queued guest inside this call: the count reads
    // 0 before the guest has run again, and `woke` changes in the next scheduler run.
    EXPECT_EQ(sceKernelSignalSema(sema, 1), 0);
    EXPECT_EQ(semaCount(sema), 0);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(woke, 1);
}

// Follows ownership from host to guest and back. A lockThread of 0xFF marks the host as owner, and
// the host is held to the same rules as a guest: recursion needs the attribute, and an unlock is
// accepted from the owner alone.
TEST_F(HostThreadSync, LightweightMutexHasTheHostAsItsOwner) {
    static SceKernelLwMutexWork rec, plain;
    ASSERT_EQ(sceKernelCreateLwMutex(&rec, "rec", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    ASSERT_EQ(sceKernelCreateLwMutex(&plain, "plain", 0, 0, nullptr), 0);

    EXPECT_EQ(sceKernelLockLwMutex(&rec, 1, nullptr), 0);
    EXPECT_EQ(sceKernelTryLockLwMutex(&rec, 1), 0);
    EXPECT_EQ(rec.lockCount, 2);
    EXPECT_EQ(rec.lockThread, 0xFF);
    EXPECT_EQ(sceKernelLockLwMutex(&plain, 1, nullptr), 0);
    // Without the recursive attribute a second lock by the owner is an error of its own, not a
    // wait, so the code is kLwRecursive and not kIllegalContext.
    EXPECT_EQ(sceKernelLockLwMutex(&plain, 1, nullptr), kLwRecursive);

    // A guest thread finds both held; its lock on `rec` blocks until the host lets go.
    static int got;
    got = 0;
    host::startGuestThread("guest", [] {
        EXPECT_EQ(sceKernelTryLockLwMutex(&plain, 1), kLwLocked);
        EXPECT_EQ(sceKernelUnlockLwMutex(&plain, 1), kLwUnlocked);
        EXPECT_EQ(sceKernelLockLwMutex(&rec, 1, nullptr), 0);
        got = 1;
        sceKernelSleepThread();
        return sceKernelUnlockLwMutex(&rec, 1);
    });
    // The one guest thread is blocked on `rec`, and the scheduler does not count the host as
    // something that could wake it, hence a deadlock.
    EXPECT_EQ(host::runScheduler(), StopReason::Deadlock);
    EXPECT_EQ(got, 0);
    // Lowers the lock count from 2 to 1, so the host is still the owner and the guest stays
    // blocked.
    EXPECT_EQ(sceKernelUnlockLwMutex(&rec, 1), 0);
    EXPECT_EQ(rec.lockThread, 0xFF);
    // The last unlock hands the mutex straight to the waiting guest. Owner and count already
    // describe the guest's lock here, although its code runs only in the next runScheduler.
    EXPECT_EQ(sceKernelUnlockLwMutex(&rec, 1), 0);
    EXPECT_NE(rec.lockThread, 0xFF);
    EXPECT_EQ(rec.lockCount, 1);
    // The guest now sleeps with `rec` locked and nobody to wake it, so this run ends in a deadlock
    // as well.
    EXPECT_EQ(host::runScheduler(), StopReason::Deadlock);
    EXPECT_EQ(got, 1);

    // Held by the sleeping guest thread: the host can neither wait nor take it.
    EXPECT_EQ(sceKernelLockLwMutex(&rec, 1, nullptr), kIllegalContext);
    EXPECT_EQ(sceKernelTryLockLwMutex(&rec, 1), kLwLocked);
    EXPECT_EQ(sceKernelUnlockLwMutex(&rec, 1), kLwUnlocked);
    EXPECT_EQ(sceKernelUnlockLwMutex(&plain, 1), 0);
    EXPECT_EQ(plain.lockCount, 0);
    EXPECT_EQ(sceKernelDeleteLwMutex(&plain), 0);
    EXPECT_EQ(sceKernelLockLwMutex(&plain, 1, nullptr), static_cast<int>(0x800201CA));
}

// An initial count of 1 makes the creating thread the owner, so the host may unlock without having
// called lock.
TEST_F(HostThreadSync, HostCreatesALightweightMutexLocked) {
    SceKernelLwMutexWork work{};
    ASSERT_EQ(sceKernelCreateLwMutex(&work, "m", 0, 1, nullptr), 0);
    EXPECT_EQ(work.lockCount, 1);
    EXPECT_EQ(work.lockThread, 0xFF);
    EXPECT_EQ(sceKernelUnlockLwMutex(&work, 1), 0);
    EXPECT_EQ(work.lockCount, 0);
    EXPECT_EQ(sceKernelDeleteLwMutex(&work), 0);
}

// Each case starts from the pattern 0x5. Bits 0x3 in AND mode lack bit 1, so the wait is refused
// and its clear mode changes nothing. Bits 0x6 in OR mode match through 0x4, and WAITCLEARALL then
// empties the whole pattern, including the 0x1 that was not asked for.
TEST_F(HostThreadSync, EventFlagWaitsThatCanBeServedAct) {
    struct Case {
        SceUInt bits;
        SceUInt mode;
        int result;
        SceUInt patternAfter;
    };
    const Case cases[] = {
        {0x1, PSP_EVENT_WAITAND, 0, 0x5},
        {0x3, PSP_EVENT_WAITAND | PSP_EVENT_WAITCLEAR, kIllegalContext, 0x5},
        {0x5, PSP_EVENT_WAITAND | PSP_EVENT_WAITCLEAR, 0, 0x0},
        {0x6, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL, 0, 0x0},
        {0x2, PSP_EVENT_WAITOR, kIllegalContext, 0x5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const SceUID f = sceKernelCreateEventFlag("f", 0, 0, nullptr);
        EXPECT_EQ(sceKernelSetEventFlag(f, 0x7), 0);
        // The argument is the mask of bits to keep: 0x7 & 0x5 leaves 0x5.
        EXPECT_EQ(sceKernelClearEventFlag(f, 0x5), 0);
        SceUInt seen = 0;
        // A failed poll still reports the pattern it saw.
        EXPECT_EQ(sceKernelPollEventFlag(f, 0x2, PSP_EVENT_WAITOR, &seen), kPollFailed);
        EXPECT_EQ(seen, 0x5u);
        seen = 0;
        EXPECT_EQ(sceKernelWaitEventFlag(f, c.bits, c.mode, &seen, nullptr), c.result);
        if (c.result == 0) {
            EXPECT_EQ(seen, 0x5u);
        }
        SceKernelEventFlagInfo info{};
        info.size = sizeof(info);
        ASSERT_EQ(sceKernelReferEventFlagStatus(f, &info), 0);
        EXPECT_EQ(info.currentPattern, c.patternAfter);
        EXPECT_EQ(sceKernelDeleteEventFlag(f), 0);
    }
}

// The four refused calls give three lines, because the second sceKernelWaitEventFlag repeats a
// call already reported. Both objects are made before the capture starts, so it covers the waits
// alone.
TEST_F(HostThreadSync, ARefusedWaitIsLoggedOncePerCall) {
    const SceUID f = sceKernelCreateEventFlag("f", 0, 0, nullptr);
    const SceUID s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    host::setLogLevel(host::LogLevel::Warning);
    testing::internal::CaptureStderr();
    SceUInt seen = 0;
    EXPECT_EQ(sceKernelWaitEventFlag(f, 1, PSP_EVENT_WAITAND, &seen, nullptr), kIllegalContext);
    EXPECT_EQ(sceKernelWaitEventFlag(f, 1, PSP_EVENT_WAITAND, &seen, nullptr), kIllegalContext);
    EXPECT_EQ(sceKernelWaitSema(s, 1, nullptr), kIllegalContext);
    EXPECT_EQ(sceKernelDelayThread(10), kIllegalContext);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "[host] sceKernelWaitEventFlag: a host thread cannot wait (0x80020064)\n"
              "[host] sceKernelWaitSema: a host thread cannot wait (0x80020064)\n"
              "[host] sceKernelDelayThread: a host thread cannot wait (0x80020064)\n");
}

// The holder changes all three objects: mutex locked twice, semaphore down to 0, flag cleared to
// 0. After the reset they must show their creation values again, that is unlocked, 1 and 0x10.
TEST_F(HostThreadSync, ObjectsMadeBeforeAResetKeepWorking) {
    static SceKernelLwMutexWork mutex;
    static SceUID sema, flag;
    ASSERT_EQ(sceKernelCreateLwMutex(&mutex, "m", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    sema = sceKernelCreateSema("s", 0, 1, 1, nullptr);
    flag = sceKernelCreateEventFlag("f", 0, 0x10, nullptr);
    host::startGuestThread("holder", [] {
        sceKernelLockLwMutex(&mutex, 2, nullptr);
        sceKernelWaitSema(sema, 1, nullptr);
        sceKernelClearEventFlag(flag, 0);
        return sceKernelSleepThread();
    });
    EXPECT_EQ(host::runScheduler(), StopReason::Deadlock);
    host::resetKernel();

    // The holder is gone: the objects are as created and a new id names no old object.
    const SceUID other = sceKernelCreateSema("new", 0, 0, 1, nullptr);
    EXPECT_NE(other, sema);
    EXPECT_EQ(semaCount(sema), 1);
    SceUInt seen = 0;
    EXPECT_EQ(sceKernelPollEventFlag(flag, 0x10, PSP_EVENT_WAITAND, &seen), 0);
    EXPECT_EQ(sceKernelLockLwMutex(&mutex, 1, nullptr), 0);
    // The count is 1 and not 3, so nothing is left of the holder's two locks.
    EXPECT_EQ(mutex.lockCount, 1);
    EXPECT_EQ(sceKernelUnlockLwMutex(&mutex, 1), 0);

    static int ran;
    ran = 0;
    host::startGuestThread("after", [] {
        EXPECT_EQ(sceKernelLockLwMutex(&mutex, 1, nullptr), 0);
        EXPECT_EQ(sceKernelWaitSema(sema, 1, nullptr), 0);
        EXPECT_EQ(sceKernelSignalSema(sema, 1), 0);
        ran = 1;
        return sceKernelUnlockLwMutex(&mutex, 1);
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(ran, 1);

    // A lock the host holds across a reset stays the host's.
    EXPECT_EQ(sceKernelLockLwMutex(&mutex, 1, nullptr), 0);
    // The reset undoes what guest threads held, but the host is no guest thread; the unlock that
    // follows succeeds only if the host is still the owner.
    host::resetKernel();
    EXPECT_EQ(sceKernelUnlockLwMutex(&mutex, 1), 0);
    // These objects survive resets, so they are deleted by hand and not left to TearDown.
    EXPECT_EQ(sceKernelDeleteLwMutex(&mutex), 0);
    EXPECT_EQ(sceKernelDeleteSema(sema), 0);
    EXPECT_EQ(sceKernelDeleteSema(other), 0);
    EXPECT_EQ(sceKernelDeleteEventFlag(flag), 0);
}

// A device thread of the host raises work while the clock is held to the host's: the paced
// wait (ten seconds) ends early, the work runs between threads, and virtual time has moved only
// as far as the host clock. Without the hold, time jumps again.
TEST_F(HostThreadSync, DeviceThreadWakesAHeldClock) {
    static host::WaitQueue* queue = nullptr;
    host::WaitQueue q;
    queue = &q;
    static int woken = -1;
    static uint64_t wokenAt = 0;
    std::atomic<bool> go{false};
    std::thread device([&go] {
        while (!go.load())
            std::this_thread::yield();
        host::raiseInterrupt([] { queue->wakeAll(); });
    });
    host::holdRealtime();
    host::startGuestThread("waiter", [&go] {
        go = true;
        // Ten seconds in microseconds. A result of 0 means woken, so the later check on `woken`
        // rules out a time-out.
        woken = queue->wait(uint64_t(10000000));
        wokenAt = host::nowUs();
        host::releaseRealtime();
        // Unpaced again: ten seconds of virtual time pass at once.
        sceKernelDelayThread(10000000);
        return 0;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    const auto took = std::chrono::steady_clock::now() - start;
    // The device thread refers to `go`, a local of this test, and a std::thread must be joined
    // before it is destroyed.
    device.join();
    EXPECT_EQ(woken, 0);
    EXPECT_LT(wokenAt, 5000000u);
    EXPECT_GE(host::nowUs(), wokenAt + 10000000);
    // Holds only if the paced wait was cut short and the second ten seconds were skipped; either
    // one run in real time would take longer.
    EXPECT_LT(took, std::chrono::seconds(5));
}

// A host thread other than the scheduler's (a device, decoder or loader thread) is never the
// guest, even while a guest thread runs: the game allocator serves only the guest.
TEST_F(HostThreadSync, AnotherHostThreadIsNeverTheGuest) {
    // Each flag starts at the opposite of the expected value, so a thread body that never ran
    // fails the test.
    static bool guestSees = false, otherSees = true, otherSeesAfter = true;
    host::startGuestThread("guest", [] {
        guestSees = host::onGuestThread();
        // Created and joined inside the guest's own code, so a guest thread is current for the
        // whole life of this one.
        std::thread other([] { otherSees = host::onGuestThread(); });
        other.join();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    std::thread after([] { otherSeesAfter = host::onGuestThread(); });
    after.join();
    EXPECT_TRUE(guestSees);
    EXPECT_FALSE(otherSees);
    EXPECT_FALSE(otherSeesAfter);
    EXPECT_FALSE(host::onGuestThread());
}

}  // namespace
