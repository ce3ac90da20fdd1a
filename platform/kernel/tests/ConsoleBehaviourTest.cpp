// Kernel calls as the console answers them: the cost of a call in virtual time, yields,
// priority bounds, lock counts, short time-outs, semaphore counts, error codes, suspension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/tests/ThreadInfo.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

using host::StopReason;

// Guest threads append here in the order they run, and tests compare the whole list, so it serves
// as a record of scheduling order.
std::vector<std::string> g_log;

void note(const std::string& s) {
    g_log.push_back(s);
}

// Kernel state is global to the process, so it is reset on both sides of a test: before, to start
// from known state, and after, to leave no threads or objects behind.
class ConsoleKernel : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetMemoryBlocks();
        g_log.clear();
    }
    void TearDown() override { host::resetKernel(); }
};

// Runs `body` on a guest thread of priority 32 until every thread has ended.
void runGuest(host::HostFunction<int()> body) {
    host::startGuestThread("main", std::move(body), 32);
    // A body that stays blocked, or leaves another thread blocked, does not give this stop reason
    // and so fails the test that called it.
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// The thread is created but not started; the caller starts it with sceKernelStartThread. Errors
// come back as the negative id, which the priority test relies on. The entry is a plain function
// pointer, so lambdas passed here cannot capture, and what they share with a test has to be
// static.
SceUID newThread(const char* name, SceKernelThreadEntry entry, int priority) {
    return sceKernelCreateThread(name, entry, priority, 0x1000, PSP_THREAD_ATTR_USER, nullptr);
}

TEST_F(ConsoleKernel, EachKernelCallCostsOneMicrosecond) {
    runGuest([] {
        const uint64_t t0 = sceKernelGetSystemTimeWide();
        const uint64_t t1 = sceKernelGetSystemTimeWide();
        // Both reads charge their own microsecond before sampling, so the difference is the cost
        // of the second read alone.
        EXPECT_EQ(t1 - t0, 1u);
        for (int i = 0; i < 10; ++i)
            sceKernelGetThreadId();
        // Ten id calls plus this clock read itself make 11.
        EXPECT_EQ(sceKernelGetSystemTimeWide() - t1, 11u);
        // Kernel calls inside a platform service are the service's own business.
        const uint64_t t2 = host::nowUs();
        {
            host::FreeKernelCalls free;
            for (int i = 0; i < 10; ++i)
                sceKernelGetThreadId();
        }
        // Reading host::nowUs costs no virtual time, so an unchanged value shows that the ten
        // calls inside the scope were free.
        EXPECT_EQ(host::nowUs(), t2);
        return 0;
    });
}

TEST_F(ConsoleKernel, PollingTheClockLetsAnExpiredDelayRun) {
    static bool woke;
    static uint64_t wokeAt;
    // Statics keep their value when the test is repeated in one process, so the flag is cleared by
    // hand.
    woke = false;
    host::startGuestThread(
        "high",
        [] {
            sceKernelDelayThread(100);
            wokeAt = host::nowUs();
            woke = true;
            return 0;
        },
        20);
    host::startGuestThread(
        "poller",
        [] {
            // Never blocks: only the cost of each clock read moves time on.
            for (int i = 0; i < 100000 && !woke; ++i)
                sceKernelGetSystemTimeLow();
            // The loop bound makes a clock that fails to wake the other thread end in a failed
            // comparison and not in a hang.
            note(woke ? "woke while polling" : "never woke");
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"woke while polling"}));
    // The delay call costs 1 µs and then waits 100, so 101 is the earliest wake; the upper bound
    // leaves 2 µs for the polling call during which the delay runs out.
    EXPECT_GE(wokeAt, 101u);
    EXPECT_LE(wokeAt, 103u);
}

// A thread that sets the priority it already has goes behind its equals. Were the call a no-op,
// the log would read a0, a1, b0.
TEST_F(ConsoleKernel, ChangingToTheSamePriorityYields) {
    static bool byId;
    for (const bool id : {false, true}) {
        // SetUp runs once per test, not per loop pass, so the second pass needs its own reset.
        host::resetKernel();
        g_log.clear();
        byId = id;
        host::startGuestThread("a", [] {
            note("a0");
            // Id 0 stands for the calling thread; the second pass names the same thread by its
            // real id and must behave alike.
            EXPECT_EQ(sceKernelChangeThreadPriority(byId ? sceKernelGetThreadId() : 0, 32), 0);
            note("a1");
            return 0;
        });
        // note returns nothing, so the comma supplies the int that the thread function has to
        // return.
        host::startGuestThread("b", [] { return note("b0"), 0; });
        EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
        EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "b0", "a1"})) << "by id " << id;
    }
}

// The table sits on both edges of the allowed range, 7/8 and 0x77/0x78, and is used twice: for
// creating threads and for changing the priority of a running one.
TEST_F(ConsoleKernel, UserPrioritiesAre8To0x77) {
    const std::pair<int, int> cases[] = {
        {1, static_cast<int>(0x80020193)},
        {7, static_cast<int>(0x80020193)},
        {8, 0},
        {0x20, 0},
        {0x77, 0},
        {0x78, static_cast<int>(0x80020193)},
        {126, static_cast<int>(0x80020193)},
    };
    // The guest body captures nothing, so it reaches the local table through a static pointer.
    // This works because runGuest returns only after the scheduler has stopped, while the table is
    // still alive.
    static const std::pair<int, int>* table;
    table = cases;
    for (const auto& [priority, result] : cases) {
        SCOPED_TRACE(priority);
        const SceUID t = newThread(
            "t", [](SceSize, void*) { return 0; }, priority);
        if (result == 0) {
            EXPECT_GT(t, 0);
            // The thread was never started, so it can be deleted straight away.
            EXPECT_EQ(sceKernelDeleteThread(t), 0);
        } else {
            EXPECT_EQ(t, result);
        }
    }
    runGuest([] {
        // The bound must match the number of rows in the table, which the pointer no longer
        // carries.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(sceKernelChangeThreadPriority(0, table[i].first), table[i].second)
                << table[i].first;
        }
        // 0x77 was the last accepted value; reading it back after 0x78 and 126 shows that a
        // refused change leaves the priority alone.
        EXPECT_EQ(sceKernelGetThreadCurrentPriority(), 0x77);
        return 0;
    });
}

// Without the recursive attribute a count other than 1 is refused, and so is a second lock by the
// holder. Attribute 1 behaves like 0 in this respect.
TEST_F(ConsoleKernel, PlainLightweightMutexCountsAreOne) {
    constexpr int kIllegalCount = static_cast<int>(0x800201BD);
    constexpr int kRecursive = static_cast<int>(0x800201CF);
    static SceKernelLwMutexWork plain, one, rec;
    ASSERT_EQ(sceKernelCreateLwMutex(&plain, "plain", 0, 0, nullptr), 0);
    ASSERT_EQ(sceKernelCreateLwMutex(&one, "attr1", 1, 0, nullptr), 0);
    ASSERT_EQ(sceKernelCreateLwMutex(&rec, "rec", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    runGuest([] {
        struct Case {
            SceKernelLwMutexWork* m;
            const char* step;
            int count;
            int result;
        };
        // The rows form one sequence and depend on their order, since each starts from the lock
        // state left by those before it. The refused unlock of 2 leaves plain held, so the unlock
        // of 1 after it succeeds. On rec, 2 + 1 locks are undone by a single unlock of 3.
        const Case cases[] = {
            {&plain, "lock", 2, kIllegalCount},
            {&plain, "trylock", 2, kIllegalCount},
            {&plain, "lock", 1, 0},
            {&plain, "trylock", 1, kRecursive},
            {&plain, "unlock", 2, kIllegalCount},
            {&plain, "unlock", 1, 0},
            {&one, "trylock", 1, 0},
            {&one, "trylock", 1, kRecursive},
            {&one, "unlock", 1, 0},
            {&rec, "trylock", 2, 0},
            {&rec, "trylock", 1, 0},
            {&rec, "unlock", 3, 0},
        };
        for (const Case& c : cases) {
            // Made a std::string so that the comparisons below look at the text and not at
            // pointers.
            const std::string step = c.step;
            const int r = step == "lock"      ? sceKernelLockLwMutex(c.m, c.count, nullptr)
                          : step == "trylock" ? sceKernelTryLockLwMutex(c.m, c.count)
                                              : sceKernelUnlockLwMutex(c.m, c.count);
            EXPECT_EQ(r, c.result) << step << " " << c.count;
        }
        return 0;
    });
}

// Four kinds of wait, none of which can be satisfied, are run with each time-out. Up to 3 µs the
// call fails at once and leaves the time-out word as it was; from 4 to 150 it lasts the shortest
// wait and the word becomes 0; 500 is waited out in full.
TEST_F(ConsoleKernel, ShortTimeoutsEndAtOnceOrAfterTheShortestWait) {
    struct Case {
        SceUInt timeout;
        uint64_t minElapsed;
        uint64_t maxElapsed;
        SceUInt wordAfter;
    };
    // Elapsed runs from just before the wait call to just after its return (the call's own
    // cost included); the shortest wait returns no earlier than 205 µs after the call.
    static const Case cases[] = {
        {0, 0, 2, 0},      {1, 0, 2, 1},      {3, 0, 2, 3},       {4, 205, 207, 0},
        {10, 205, 207, 0}, {99, 205, 207, 0}, {150, 205, 207, 0}, {500, 500, 503, 0},
    };
    static SceUID sema, flag;
    static SceKernelLwMutexWork mutex;
    // Nothing ever signals the semaphore or sets the flag, so waits on them can end only by
    // time-out.
    sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    flag = sceKernelCreateEventFlag("f", 0, 0, nullptr);
    ASSERT_EQ(sceKernelCreateLwMutex(&mutex, "m", 0, 0, nullptr), 0);
    host::startGuestThread(
        "holder",
        [] {
            // The holder takes the mutex and then sleeps without unlocking it, which keeps the
            // lock attempts below from succeeding.
            sceKernelLockLwMutex(&mutex, 1, nullptr);
            return sceKernelSleepThread();
        },
        20);
    host::startGuestThread(
        "sleeper", [] { return sceKernelSleepThread(); }, 20);
    // This holds the id of the thread named "end", not of the one named "sleeper"; it is the
    // thread whose end is awaited below and never comes.
    static SceUID sleeper;
    sleeper = host::startGuestThread(
        "end", [] { return sceKernelSleepThread(); }, 20);
    host::startGuestThread("main", [] {
        for (const Case& c : cases) {
            for (int kind = 0; kind < 4; ++kind) {
                // A fresh copy for each wait, because the kernel writes the remaining time back
                // into it.
                SceUInt word = c.timeout;
                SceUInt bits = 0xDEAD;
                // host::nowUs is free, so the two reads add nothing to the measured time.
                const uint64_t t0 = host::nowUs();
                const int r = kind == 0   ? sceKernelWaitSema(sema, 1, &word)
                              : kind == 1 ? sceKernelWaitEventFlag(flag, 1, 0, &bits, &word)
                              : kind == 2 ? sceKernelLockLwMutex(&mutex, 1, &word)
                                          : sceKernelWaitThreadEnd(sleeper, &word);
                const uint64_t elapsed = host::nowUs() - t0;
                SCOPED_TRACE("timeout " + std::to_string(c.timeout) + " kind " +
                             std::to_string(kind));
                EXPECT_EQ(r, static_cast<int>(0x800201A8));
                EXPECT_GE(elapsed, c.minElapsed);
                EXPECT_LE(elapsed, c.maxElapsed);
                EXPECT_EQ(word, c.wordAfter);
                // The out-bits are checked for the time-out of 0 alone, where the marker value
                // must survive.
                if (kind == 1 && c.timeout == 0) {
                    EXPECT_EQ(bits, 0xDEADu);
                }
            }
        }
        // The other three threads sleep for good, so the scheduler has to be told to stop; it
        // would not reach AllThreadsEnded.
        host::requestStop();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::Requested);
}

// A signal adds its count, whatever the sign: 1 with -3 gives -2, and -2 with 1 gives -1. Going
// over the maximum of 5 is refused and changes nothing, so 5 with 1 stays 5.
TEST_F(ConsoleKernel, SemaphoreCountsMayBeZeroOrNegative) {
    struct Case {
        int init;
        int signal;
        int result;
        int countAfter;
    };
    const Case cases[] = {
        {1, 0, 0, 1},
        {1, -3, 0, -2},
        {-2, 1, 0, -1},
        {-2, 0, 0, -2},
        {5, 1, static_cast<int>(0x800201AE), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.init) + " " + std::to_string(c.signal));
        const SceUID s = sceKernelCreateSema("s", 0, c.init, 5, nullptr);
        ASSERT_GT(s, 0);
        EXPECT_EQ(sceKernelSignalSema(s, c.signal), c.result);
        SceKernelSemaInfo info{};
        info.size = sizeof(info);
        ASSERT_EQ(sceKernelReferSemaStatus(s, &info), 0);
        EXPECT_EQ(info.initCount, c.init);
        EXPECT_EQ(info.currentCount, c.countAfter);
        // Comes last because a successful poll takes 1 from the count. It succeeds just where at
        // least 1 is left, so zero and negative counts fail alike.
        EXPECT_EQ(sceKernelPollSema(s, 1), c.countAfter >= 1 ? 0 : static_cast<int>(0x800201AD));
    }
}

// Logs the notification count it is given, so the test sees both that it ran and how many notices
// it stood for.
int countCallback(int count, int, void*) {
    note("callback " + std::to_string(count));
    return 0;
}

TEST_F(ConsoleKernel, WaitThreadEndCBOnAnEndedThreadRunsCallbacks) {
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback("cb", countCallback, nullptr);
        const SceUID child = newThread(
            "child", [](SceSize, void*) { return 5; }, 16);
        // Priority 16 beats the 32 of the body, so the child is over before this call returns.
        EXPECT_EQ(sceKernelStartThread(child, 0, nullptr), 0);  // runs to its end at once
        sceKernelNotifyCallback(cb, 0);
        // Nothing is left to wait for, yet the CB form still delivers the pending callback. The
        // log proves that this happens before the call returns: "callback 1" stands ahead of
        // "after".
        EXPECT_EQ(sceKernelWaitThreadEndCB(child, nullptr), 5);
        note("after");
        return 0;
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"callback 1", "after"}));
}

TEST_F(ConsoleKernel, ErrorCodesAsTheConsoleGivesThem) {
    runGuest([] {
        const SceUID f = sceKernelCreateEventFlag("f", 0, 1, nullptr);
        SceUInt bits = 0;
        // The kernel calls run while the table is being built, from top to bottom, and the loop
        // below merely compares. Order matters for the two vfpu rows: the first sets the attribute
        // and the second takes it away again. The rows with a bad id show that pattern 0 is
        // reported ahead of the unknown id.
        const std::pair<const char*, std::pair<int, int>> cases[] = {
            {"wait pattern 0, bad id",
             {sceKernelWaitEventFlag(12345, 0, 0, &bits, nullptr), 0x800201B1}},
            {"poll pattern 0, bad id", {sceKernelPollEventFlag(12345, 0, 0, &bits), 0x800201B1}},
            {"poll pattern 0", {sceKernelPollEventFlag(f, 0, 0, &bits), 0x800201B1}},
            {"start thid 0", {sceKernelStartThread(0, 0, nullptr), 0x80020197}},
            {"wait end thid 0", {sceKernelWaitThreadEnd(0, nullptr), 0x80020197}},
            {"attr vfpu on", {sceKernelChangeCurrentThreadAttr(0, 0x4000), 0}},
            {"attr vfpu off", {sceKernelChangeCurrentThreadAttr(0x4000, 0), 0}},
            {"attr other set", {sceKernelChangeCurrentThreadAttr(0, 0x00200000), 0x80020191}},
            {"attr other clear", {sceKernelChangeCurrentThreadAttr(0x80000000, 0), 0x80020191}},
            {"own exit status", {sceKernelGetThreadExitStatus(0), 0x800201A4}},
        };
        for (const auto& [what, rc] : cases)
            EXPECT_EQ(rc.first, static_cast<int>(rc.second)) << what;
        SceKernelThreadInfo info{};
        info.size = sizeof(info);
        EXPECT_EQ(sceKernelReferThreadStatus(0, &info), 0);
        // For a thread that is still running, the status field carries the same code that
        // sceKernelGetThreadExitStatus returns.
        EXPECT_EQ(info.exitStatus, static_cast<int>(0x800201A4));
        EXPECT_EQ(info.attr & 0x4000u, 0u);
        // A time-out of 0 leaves the out-bits alone.
        bits = 0xDEAD;
        SceUInt zero = 0;
        // The flag was created with pattern 1, so bit 2 is not set and the wait can only time out.
        EXPECT_EQ(sceKernelWaitEventFlag(f, 2, 0, &bits, &zero), static_cast<int>(0x800201A8));
        EXPECT_EQ(bits, 0xDEADu);
        return 0;
    });
}

// Checks come in the order mode, then pattern, then waiters, then whether the bits are set. The
// first row is wrong in both mode and pattern, and the mode error wins.
TEST_F(ConsoleKernel, EventFlagRequestsAreCheckedModeFirstAndOneWaiterUnlessMultiple) {
    static SceUID single, multiple;
    single = sceKernelCreateEventFlag("single", 0, 0, nullptr);
    multiple = sceKernelCreateEventFlag("multiple", 0x200, 0, nullptr);
    // A first waiter on each flag, woken at the end.
    for (SceUID* f : {&single, &multiple}) {
        // The lambda copies f, a pointer to one of the two statics, so it stays valid after the
        // loop variable is gone.
        host::startGuestThread(
            "waiter",
            [f] {
                SceUInt bits = 0;
                return sceKernelWaitEventFlag(*f, 0x80, PSP_EVENT_WAITOR, &bits, nullptr);
            },
            20);
    }
    host::startGuestThread("main", [] {
        struct Case {
            const char* what;
            bool poll;
            SceUID* flag;
            SceUInt pattern;
            SceUInt mode;
            int result;
        };
        // Both flags already have a waiter here. On "single" even a poll is refused for that
        // reason; on "multiple" the poll gets further and fails because bit 1 is not set.
        const Case cases[] = {
            {"poll, bad mode, pattern 0", true, &multiple, 0, 0x2, static_cast<int>(0x80020195)},
            {"wait, bad mode, pattern 0", false, &multiple, 0, 0x2, static_cast<int>(0x80020195)},
            {"poll, bad mode 0x40", true, &multiple, 0, 0x40, static_cast<int>(0x80020195)},
            {"poll, pattern 0", true, &multiple, 0, 0, static_cast<int>(0x800201B1)},
            {"wait, pattern 0", false, &multiple, 0, 0, static_cast<int>(0x800201B1)},
            {"poll, second waiter", true, &single, 1, 0, static_cast<int>(0x800201B0)},
            {"wait, second waiter", false, &single, 1, 0, static_cast<int>(0x800201B0)},
            {"poll, multiple", true, &multiple, 1, 0, static_cast<int>(0x800201AF)},
        };
        for (const Case& c : cases) {
            SceUInt bits = 0;
            // Gives the wait a limit, so a request accepted by mistake ends in a wrong result and
            // not in a hang.
            SceUInt timeout = 1000;
            const int r = c.poll
                              ? sceKernelPollEventFlag(*c.flag, c.pattern, c.mode, &bits)
                              : sceKernelWaitEventFlag(*c.flag, c.pattern, c.mode, &bits, &timeout);
            EXPECT_EQ(r, c.result) << c.what;
        }
        // Setting 0x80 satisfies the two first waiters; without it they would stay blocked and the
        // scheduler could not report that all threads ended.
        EXPECT_EQ(sceKernelSetEventFlag(single, 0x80), 0);
        EXPECT_EQ(sceKernelSetEventFlag(multiple, 0x80), 0);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// The status is a set of bits: 4 for waiting and 8 for suspended, so 12 means both.
int threadStatus(SceUID t) {
    return threadInfo(t).status;
}

// Suspension lies on top of the state a thread is in: a ready thread does not run, and a waiting
// one can have its wait ended without running.
TEST_F(ConsoleKernel, SuspendedThreadsRunOnlyAfterResume) {
    static SceUID sema;
    sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    runGuest([] {
        // Priority 40 is below the body's 32, so this thread, once started, stays ready while the
        // body runs. The waiter at 16 runs at once and blocks on the semaphore.
        const SceUID ready = newThread(
            "ready", [](SceSize, void*) { return note("ready ran"), 0; }, 40);
        const SceUID waiter = newThread(
            "waiter",
            [](SceSize, void*) {
                note("waiter " + std::to_string(sceKernelWaitSema(sema, 1, nullptr)));
                return 0;
            },
            16);
        EXPECT_EQ(sceKernelSuspendThread(ready), static_cast<int>(0x800201A2));  // dormant
        sceKernelStartThread(ready, 0, nullptr);
        sceKernelStartThread(waiter, 0, nullptr);
        EXPECT_EQ(sceKernelSuspendThread(ready), 0);
        // A second suspend is an error and not a nested count, so one resume is enough later on.
        EXPECT_EQ(sceKernelSuspendThread(ready), static_cast<int>(0x800201A3));
        // The calling thread cannot suspend itself, whether named by 0 or by its own id.
        EXPECT_EQ(sceKernelSuspendThread(0), static_cast<int>(0x80020197));
        EXPECT_EQ(sceKernelSuspendThread(sceKernelGetThreadId()), static_cast<int>(0x80020197));
        EXPECT_EQ(sceKernelSuspendThread(99999), static_cast<int>(0x80020198));
        EXPECT_EQ(sceKernelResumeThread(sceKernelGetThreadId()), static_cast<int>(0x800201A5));
        EXPECT_EQ(threadStatus(ready), 8);  // suspended
        EXPECT_EQ(sceKernelSuspendThread(waiter), 0);
        EXPECT_EQ(threadStatus(waiter), 12);  // waiting and suspended
        sceKernelSignalSema(sema, 1);         // its wait ends, but it stays suspended
        EXPECT_EQ(threadStatus(waiter), 8);
        // Gives up the processor for 100 µs. Either of the other threads would log now if
        // suspension did not hold it back, so "main delayed" must come first.
        sceKernelDelayThread(100);
        note("main delayed");
        EXPECT_EQ(sceKernelResumeThread(waiter), 0);  // priority 16: runs at once
        // Resumed but still of lower priority than the body, so it logs last, after the body has
        // ended.
        EXPECT_EQ(sceKernelResumeThread(ready), 0);
        EXPECT_EQ(sceKernelResumeThread(ready), static_cast<int>(0x800201A5));
        note("main resumed both");
        return 0;
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"main delayed", "waiter 0", "main resumed both",
                                               "ready ran"}));
}

// The thread entries return the result of their wait, so the exit status shows what a released
// wait returned.
TEST_F(ConsoleKernel, ReleaseWaitEndsAnyWaitAndExitStatusReadsTheEnd) {
    static SceUID sema;
    sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    runGuest([] {
        const SceUID semaWaiter = newThread(
            "sema", [](SceSize, void*) { return sceKernelWaitSema(sema, 1, nullptr); }, 16);
        const SceUID delayer = newThread(
            "delay", [](SceSize, void*) { return sceKernelDelayThread(1000000); }, 16);
        const SceUID readyOne = newThread(
            "ready", [](SceSize, void*) { return 3; }, 40);
        // Not started yet, so there is no exit status to read and the dormant error comes back.
        EXPECT_EQ(sceKernelGetThreadExitStatus(readyOne), static_cast<int>(0x800201A2));
        for (SceUID t : {semaWaiter, delayer, readyOne})
            sceKernelStartThread(t, 0, nullptr);
        EXPECT_EQ(sceKernelGetThreadExitStatus(semaWaiter), static_cast<int>(0x800201A4));
        const uint64_t t0 = sceKernelGetSystemTimeWide();
        // The released thread has priority 16 and runs to its end before the body goes on, which
        // is why its exit status can be read below without waiting.
        EXPECT_EQ(sceKernelReleaseWaitThread(semaWaiter), 0);
        EXPECT_EQ(sceKernelReleaseWaitThread(delayer), 0);
        // The delay was for 1000000 µs; less than 100 elapsed shows that it was cut short and not
        // waited out.
        EXPECT_LT(sceKernelGetSystemTimeWide() - t0, 100u);
        // This thread is ready at priority 40 and has not run yet, so there is no wait to release.
        EXPECT_EQ(sceKernelReleaseWaitThread(readyOne), static_cast<int>(0x800201A6));
        EXPECT_EQ(sceKernelReleaseWaitThread(sceKernelGetThreadId()), static_cast<int>(0x80020197));
        EXPECT_EQ(sceKernelReleaseWaitThread(99999), static_cast<int>(0x80020198));
        EXPECT_EQ(sceKernelGetThreadExitStatus(semaWaiter), static_cast<int>(0x800201AA));
        EXPECT_EQ(sceKernelGetThreadExitStatus(delayer), static_cast<int>(0x800201AA));
        // Blocking here finally lets the ready thread run. Its result of 3 comes from the wait and
        // can still be read afterwards.
        EXPECT_EQ(sceKernelWaitThreadEnd(readyOne, nullptr), 3);
        EXPECT_EQ(sceKernelGetThreadExitStatus(readyOne), 3);
        EXPECT_EQ(sceKernelGetThreadExitStatus(99999), static_cast<int>(0x80020198));
        return 0;
    });
}

}  // namespace

namespace {

TEST_F(ConsoleKernel, CacheCallsCheckTheRangeAndPowerCallsAnswer) {
    constexpr int kIllegalAddr = static_cast<int>(0x800200D3);
    // Static storage of the host program, which lies outside guest memory, unlike the array on the
    // guest stack below.
    static uint8_t hostBytes[64];
    runGuest([] {
        uint8_t onStack[64] = {};  // guest threads' stacks are guest memory
        void* vram = guest::toHost(0x04000000);
        // The last 0x40 bytes below 0x0A000000: a size of 0x40 ends exactly at the top and passes,
        // 0x41 runs one byte over and fails.
        void* userTop = guest::toHost(0x09FFFFC0);
        struct Case {
            const void* p;
            SceSize size;
            int result;
        };
        // The last two rows repeat bad pointers with size 0, which must succeed because an empty
        // range touches nothing.
        const Case cases[] = {
            {onStack, sizeof(onStack), 0},
            {vram, 0x1000, 0},
            {userTop, 0x40, 0},
            {userTop, 0x41, kIllegalAddr},
            {hostBytes, 64, kIllegalAddr},
            {nullptr, 16, kIllegalAddr},
            {nullptr, 0, 0},
            {hostBytes, 0, 0},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(sceKernelDcacheWritebackRange(c.p, c.size), c.result) << c.size;
            EXPECT_EQ(sceKernelDcacheWritebackInvalidateRange(c.p, c.size), c.result) << c.size;
        }
        EXPECT_EQ(sceKernelPowerLock(0), 0);
        EXPECT_EQ(sceKernelPowerUnlock(0), 0);
        for (int type : {0, 6})
            EXPECT_EQ(sceKernelPowerTick(type), 0);
        return 0;
    });
}

}  // namespace
