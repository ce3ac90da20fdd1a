/*
 * Runs small sets of guest threads on the kernel's scheduler and checks the order in which they
 * ran and the virtual time they saw. A typical test creates its objects and threads from the host,
 * calls runScheduler, which returns a StopReason once nothing more can run or a stop was asked
 * for, and then compares the shared log with the expected sequence. Threads add to that log
 * through note. Time is virtual, so expected times are exact: a kernel call by a guest thread
 * costs 1 µs, and waits jump to their end. The kernel is reset around each test, since threads,
 * timers and clock are global.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/tests/ThreadInfo.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

using host::StopReason;

// Shared by the tests and cleared in SetUp. The order of the entries is the order in which
// threads, timers, callbacks and interrupts ran.
std::vector<std::string> g_log;

// Makes no kernel call, so logging neither costs virtual time nor gives the scheduler a chance to
// switch threads.
void note(const std::string& s) {
    g_log.push_back(s);
}

class Scheduler : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        host::resetMemoryBlocks();
        g_log.clear();
    }
    void TearDown() override {
        // The hook set by runScenario refers to a vector local to that function, so none may stay
        // installed when the kernel is used again.
        host::setTraceHook(nullptr);
        host::resetKernel();
    }
};

// A lower number is a higher priority. Starting a thread from the host only makes it ready, so all
// four are queued before the first one runs; "a" and "b" share priority 20 and keep their order of
// arrival. In the thread bodies, the comma expression logs and then returns 0.
TEST_F(Scheduler, RunsHigherPriorityFirstAndEqualsInArrivalOrder) {
    host::startGuestThread(
        "low", [] { return note("low"), 0; }, 40);
    host::startGuestThread(
        "a", [] { return note("a"), 0; }, 20);
    host::startGuestThread(
        "mid", [] { return note("mid"), 0; }, 30);
    host::startGuestThread(
        "b", [] { return note("b"), 0; }, 20);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "mid", "low"}));
}

// Rotating with 0 acts on the caller's own priority: the caller goes behind its equals. After "a0"
// the queue is b, c, a, so each thread gets one step per round.
TEST_F(Scheduler, RotatingTheReadyQueueTakesTurnsAmongEquals) {
    for (const char* name : {"a", "b", "c"}) {
        host::startGuestThread(name, [name] {
            for (int i = 0; i < 2; ++i) {
                note(name + std::to_string(i));
                sceKernelRotateThreadReadyQueue(0);
            }
            return 0;
        });
    }
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "b0", "c0", "a1", "b1", "c1"}));
}

// "high" and "equal" run first and block in that order, so the first unit goes to "high" and the
// second to "equal". "equal" has the same priority as "low", so it becomes ready but has to wait
// until "low" ends.
TEST_F(Scheduler, SignalPreemptsForAHigherPriorityWaiterOnly) {
    static SceUID sema;
    sema = sceKernelCreateSema("s", 0, 0, 10, nullptr);
    host::startGuestThread(
        "high",
        [] {
            sceKernelWaitSema(sema, 1, nullptr);
            note("high woke");
            return 0;
        },
        20);
    host::startGuestThread(
        "equal",
        [] {
            sceKernelWaitSema(sema, 1, nullptr);
            note("equal woke");
            return 0;
        },
        40);
    host::startGuestThread(
        "low",
        [] {
            note("low signals");
            sceKernelSignalSema(sema, 1);  // readies "high": it runs before the next line
            note("low after first");
            sceKernelSignalSema(sema, 1);  // readies "equal": no preemption
            note("low after second");
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"low signals", "high woke", "low after first",
                                               "low after second", "equal woke"}));
}

// The child's priority 16 has to be higher than the parent's default, so the child runs to its end
// inside sceKernelStartThread and logs before the parent does.
TEST_F(Scheduler, StartingAHigherPriorityThreadPreempts) {
    host::startGuestThread("parent", [] {
        const SceUID t = sceKernelCreateThread(
            "child",
            [](SceSize len, void* argp) {
                // The length of 2 leaves out the terminating zero of "xy", so the string is built
                // from pointer and length.
                note("child " + std::string(static_cast<const char*>(argp), len));
                return 0;
            },
            16, 0x1000, 0, nullptr);
        char arg[] = "xy";
        sceKernelStartThread(t, 2, arg);
        note("parent");
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child xy", "parent"}));
}

// `arg` must point to the id of the owning thread, as it is dereferenced to see whether the
// callback runs on its owner (on=1). A callback created with a null `arg`, as in
// PowerCallbackSlots, can be notified and counted but must not get to run.
int recordCallback(int count, int arg2, void* arg) {
    note("cb count=" + std::to_string(count) + " arg=" + std::to_string(arg2) +
         " on=" + std::to_string(sceKernelGetThreadId() == *static_cast<SceUID*>(arg)));
    return 0;
}

// The two notifications arrive while the owner is in a plain delay and are merged: one run with
// count 2 and the argument of the last, 8. They stay pending through the plain delay and run as
// soon as the owner enters sceKernelDelayThreadCB.
TEST_F(Scheduler, CallbackRunsOnlyInACallbackWaitOfItsOwner) {
    static SceUID owner, cb;
    owner = host::startGuestThread(
        "owner",
        [] {
            cb = sceKernelCreateCallback("cb", recordCallback, &owner);
            sceKernelDelayThread(100);  // notified meanwhile; a plain wait runs nothing
            note("plain delay over");
            sceKernelDelayThreadCB(100);
            note("cb delay over");
            return 0;
        },
        30);
    host::startGuestThread(
        "other",
        [] {
            sceKernelNotifyCallback(cb, 7);
            sceKernelNotifyCallback(cb, 8);
            sceKernelCheckCallback();  // not the owner: nothing runs here
            note("other notified");
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"other notified", "plain delay over",
                                               "cb count=2 arg=8 on=1", "cb delay over"}));
}

// The callback runs inside the wait, but the wait returns only when the semaphore is signalled.
// The time adds up as follows: create 1, wait 2, notify 3, the delay is called at 4 and ends at
// 504, and the signal makes it 505.
TEST_F(Scheduler, CallbackWaitResumesWaitingAfterTheCallback) {
    static SceUID owner, cb, sema;
    sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    owner = host::startGuestThread("owner", [] {
        cb = sceKernelCreateCallback("cb", recordCallback, &owner);
        const int r = sceKernelWaitSemaCB(sema, 1, nullptr);
        note("wait " + std::to_string(r) + " at " + std::to_string(host::nowUs()));
        return 0;
    });
    host::startGuestThread("other", [] {
        sceKernelNotifyCallback(cb, 1);
        sceKernelDelayThread(500);
        sceKernelSignalSema(sema, 1);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"cb count=1 arg=1 on=1", "wait 0 at 505"}));
}

int deleteAfterFirst(int count, int, void*) {
    note("once " + std::to_string(count));
    return 1;  // non-zero: the callback is deleted
}

TEST_F(Scheduler, CallbackReturningNonZeroIsDeletedAndExitDeleteFreesTheThread) {
    static SceUID cb, child;
    host::startGuestThread("owner", [] {
        cb = sceKernelCreateCallback("once", deleteAfterFirst, nullptr);
        sceKernelNotifyCallback(cb, 0);
        // Returns 1 when a callback ran. The callback deleted itself by returning 1, so its id is
        // unknown on the next line and a second check finds nothing.
        EXPECT_EQ(sceKernelCheckCallback(), 1);
        EXPECT_EQ(sceKernelGetCallbackCount(cb), kErrorUnknownCbid);
        EXPECT_EQ(sceKernelCheckCallback(), 0);
        // Priority 40 is lower than the owner's, so the child does not run until the owner is
        // waiting for it. That order matters: the child deletes itself on exit, and its id means
        // nothing afterwards, but a waiter already in place still receives the 5.
        child = sceKernelCreateThread(
            "child", [](SceSize, void*) { return sceKernelExitDeleteThread(5); }, 40, 0x1000, 0,
            nullptr);
        sceKernelStartThread(child, 0, nullptr);
        EXPECT_EQ(sceKernelWaitThreadEnd(child, nullptr), 5);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"once 1"}));
    SceKernelThreadInfo info{};
    EXPECT_EQ(sceKernelReferThreadStatus(child, &info), kErrorUnknownThid);
}

// The interrupt is raised while "busy" runs and stays pending until "busy" gives way. At that
// switch it runs before any thread is chosen, and its signal readies "high", which at priority 20
// goes before "peer". "busy" went behind "peer" when it rotated, so it comes last.
TEST_F(Scheduler, InterruptRunsBetweenThreadsAndItsWakeUpGoesFirst) {
    static SceUID s;
    s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    host::startGuestThread(
        "high",
        [] {
            sceKernelWaitSema(s, 1, nullptr);
            return note("high"), 0;
        },
        20);
    host::startGuestThread(
        "busy",
        [] {
            host::raiseInterrupt([] {
                EXPECT_FALSE(host::onGuestThread());
                EXPECT_TRUE(host::inInterrupt());
                // Interrupt code has no thread to suspend, so the wait on the empty semaphore is
                // refused and leaves the later signal to "high".
                EXPECT_EQ(sceKernelWaitSema(s, 1, nullptr), kErrorIllegalContext);
                note("interrupt");
                sceKernelSignalSema(s, 1);
            });
            note("busy continues");  // an interrupt waits for the next switch
            sceKernelRotateThreadReadyQueue(0);
            note("busy again");
            return 0;
        },
        40);
    host::startGuestThread(
        "peer", [] { return note("peer"), 0; }, 40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"busy continues", "interrupt", "high", "peer",
                                               "busy again"}));
}

// The threads are started as 300, 100, 200 and wake by end time. For the 100 µs thread: its call
// is the second, at 2, the delay ends at 102, and sceKernelGetSystemTimeWide adds 1 for itself,
// giving 103.
TEST_F(Scheduler, DelaysWakeInVirtualTimeOrder) {
    for (int us : {300, 100, 200}) {
        host::startGuestThread("d", [us] {
            sceKernelDelayThread(us);
            note(std::to_string(us) + "@" + std::to_string(sceKernelGetSystemTimeWide()));
            return 0;
        });
    }
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    // Each kernel call costs 1 µs: the delays start at 1, 2 and 3, the clock read adds 1.
    EXPECT_EQ(g_log, (std::vector<std::string>{"100@103", "200@204", "300@302"}));
}

// The period is 1001/60000 s, about 16683.33 µs. Each blank is placed from the exact multiple and
// rounded down: the third comes at 50050, where adding up a rounded 16683 would give 50049 and
// drift further with every blank.
TEST_F(Scheduler, VerticalBlanksComeAt5994HzOfVirtualTime) {
    static host::WaitQueue* queue;
    host::WaitQueue q;
    queue = &q;
    host::addVblankListener([](uint64_t) { queue->wakeAll(); });
    host::startGuestThread("v", [] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(queue->wait(), 0);
            note(std::to_string(host::vblankCount()) + "@" + std::to_string(host::nowUs()));
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"1@16683", "2@33366", "3@50050"}));
}

// Wake-ups are counted and an id of 0 means the caller. Two wake-ups and two sleeps take the clock
// to 4 without blocking. The third sleep, at 5, blocks; "waker" calls its delay at 6, which ends
// at 56, and its wake-up call makes it 57.
TEST_F(Scheduler, SleepWithPendingWakeupsReturnsAtOnce) {
    static SceUID sleeper;
    sleeper = host::startGuestThread("sleeper", [] {
        sceKernelWakeupThread(0);
        sceKernelWakeupThread(0);
        EXPECT_EQ(sceKernelSleepThread(), 0);
        EXPECT_EQ(sceKernelSleepThread(), 0);
        note("two at " + std::to_string(host::nowUs()));
        sceKernelSleepThread();  // no wake-up left: blocks until "waker"
        note("third at " + std::to_string(host::nowUs()));
        return 0;
    });
    host::startGuestThread(
        "waker",
        [] {
            sceKernelDelayThread(50);
            note("waking");
            sceKernelWakeupThread(sleeper);
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    // Each kernel call costs 1 µs of virtual time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"two at 4", "waking", "third at 57"}));
}

// The first wait takes the only unit at once and leaves the timeout untouched; the second runs out
// its time and writes 0, the time that was left.
TEST_F(Scheduler, SemaphoreTimeoutReturnsTheConsoleCode) {
    host::startGuestThread("t", [] {
        const SceUID s = sceKernelCreateSema("s", 0, 1, 1, nullptr);
        SceUInt timeout = 500;
        EXPECT_EQ(sceKernelWaitSema(s, 1, &timeout), 0);
        EXPECT_EQ(timeout, 500u);
        EXPECT_EQ(sceKernelWaitSema(s, 1, &timeout), kErrorWaitTimeout);
        EXPECT_EQ(timeout, 0u);
        EXPECT_EQ(host::nowUs(), 503u);  // three calls of 1 µs, then the 500 µs wait
        EXPECT_EQ(sceKernelPollSema(s, 1), kErrorSemaZero);
        // The maximum count is 1. A signal of 2 is refused, and a wait for 2 is an error instead
        // of a wait, because the count could never reach it.
        EXPECT_EQ(sceKernelSignalSema(s, 2), kErrorSemaOverflow);
        EXPECT_EQ(sceKernelWaitSema(s, 2, nullptr), kErrorIllegalCount);
        EXPECT_EQ(sceKernelWaitSema(12345, 1, nullptr), kErrorUnknownSemid);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// Timers set for the same time fire in the order they were set, even when a later one reuses the
// storage of a cancelled one: c, d, f at 1000, with b's and a's places freed in between. "e" was
// set after them but is due at 500, so it fires first.
TEST_F(Scheduler, TimersFireByTimeThenOrderSetThroughCancelsAndTimeOuts) {
    // Set, cancelled and set again (each set after a cancel reuses what the cancel freed).
    const host::TimerId a = host::scheduleAt(1000, [] { note("a"); });
    const host::TimerId b = host::scheduleAt(1000, [] { note("b"); });
    host::scheduleAt(1000, [] { note("c"); });
    host::cancelTimer(b);
    host::scheduleAt(1000, [] { note("d"); });
    host::scheduleAt(500, [] { note("e"); });
    host::cancelTimer(a);
    host::cancelTimer(a);  // gone already: nothing
    host::scheduleAt(1000, [] { note("f"); });
    host::startGuestThread("w", [] {
        const SceUID s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
        // Time-outs one after another, each on the timer the last one left; a timer set and
        // cancelled between them.
        for (int i = 0; i < 10; ++i) {
            // Set anew in each round, because a wait that times out leaves 0 in it.
            SceUInt timeout = 300;
            const int r = sceKernelWaitSema(s, 1, &timeout);
            note(r == kErrorWaitTimeout && timeout == 0 ? "timeout" : "r" + std::to_string(r));
            // Due 5 µs ahead, well within the next 300 µs wait, so it would show up in the log if
            // the cancel did not take effect.
            host::cancelTimer(host::scheduleAt(host::nowUs() + 5, [] { note("cancelled"); }));
        }
        note("at " + std::to_string(host::nowUs()));
        // Keeps virtual time running past every timer set above, including the last cancelled one
        // at 3016, so that a stray one would still fire and be logged.
        sceKernelDelayThread(2000);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    // Each wait costs its 1 µs call and its 300 µs: after the create, the waits end at 302,
    // 603, 904, 1205, ... 3011; the host's timers fire in between, by time, then in the order set.
    std::vector<std::string> want = {"timeout", "e", "timeout", "timeout", "c", "d", "f"};
    // Three time-outs are listed above and seven more make up the ten rounds.
    want.resize(want.size() + 7, "timeout");
    want.push_back("at 3011");
    EXPECT_EQ(g_log, want);
}

// The waiter's calls come at 2, 303, 604, 701, 1003 and 1304. The third wait would last until 904,
// but the timer's signal ends it at 700. The fourth ends at 701 + 300 = 1001 together with the
// delay of "high", whose clock read then moves the time to 1002 before the waiter logs.
TEST_F(Scheduler, TimedWaitsOfALoneThreadKeepTheOrderOfEveryWakeUp) {
    static SceUID s;
    s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    host::scheduleAt(700, [] { sceKernelSignalSema(s, 1); });
    host::scheduleAt(1500, [] { note("timer"); });
    host::startGuestThread(
        "high",
        [] {
            sceKernelDelayThread(1000);
            note("high@" + std::to_string(sceKernelGetSystemTimeWide()));
            return 0;
        },
        16);
    host::startGuestThread(
        "waiter",
        [] {
            for (int i = 0; i < 6; ++i) {
                SceUInt timeout = 300;
                const int r = sceKernelWaitSema(s, 1, &timeout);
                // Reads the time with host::nowUs, which costs nothing, whereas the
                // sceKernelGetSystemTimeWide used by "high" adds 1 µs.
                note((r == 0                   ? "sema@"
                      : r == kErrorWaitTimeout ? "timeout@"
                                               : "r@") +
                     std::to_string(host::nowUs()));
            }
            return 0;
        },
        32);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    // The delay ends at 1001, as does the fourth wait (set later): the higher thread runs first.
    // The timer at 1500 fires inside the sixth wait, which then times out.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"timeout@302", "timeout@603", "sema@700", "high@1002",
                                        "timeout@1002", "timeout@1303", "timer", "timeout@1604"}));
}

// A timer removes a thread whose own time-out is still pending. "woke" must not appear, the id is
// unknown at once, and the pending time-out must not keep the scheduler going for a thread that is
// gone.
TEST_F(Scheduler, TimerDeletingAThreadInATimedWaitEndsIt) {
    static SceUID s;
    static SceUID waiter;
    s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    waiter = host::startGuestThread("waiter", [] {
        SceUInt timeout = 10000;
        sceKernelWaitSema(s, 1, &timeout);
        note("woke");
        return 0;
    });
    host::scheduleAt(500, [] {
        EXPECT_EQ(sceKernelTerminateDeleteThread(waiter), 0);
        SceKernelThreadInfo info{};
        info.size = sizeof(info);
        EXPECT_EQ(sceKernelReferThreadStatus(waiter, &info), kErrorUnknownThid);
        // Still 500 after two kernel calls: the 1 µs charge applies to guest threads, not to code
        // run from a timer.
        note("deleted@" + std::to_string(host::nowUs()));
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleted@500"}));
}

// "w" starts first and blocks; the delete by "d" ends its wait with kErrorWaitDelete. Without
// that, "w" would stay blocked and the run would end in a deadlock.
TEST_F(Scheduler, DeletingASemaphoreReleasesItsWaiters) {
    static SceUID s;
    s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    host::startGuestThread("w", [] {
        return note(std::to_string(sceKernelWaitSema(s, 1, nullptr) == kErrorWaitDelete)), 0;
    });
    host::startGuestThread("d", [] { return sceKernelDeleteSema(s); });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"1"}));
}

// `seen` is the pattern at the time of the test, before any clearing. For 0x7 with bits 0x3 and
// WAITCLEAR it is 0x7, and the flag keeps 0x7 & ~0x3 = 0x4. WAITCLEARALL leaves 0 whatever bits
// were asked for. A failed poll clears nothing.
TEST_F(Scheduler, EventFlagModes) {
    struct Case {
        SceUInt pattern, bits, mode;
        int result;
        SceUInt seen, after;
    } cases[] = {
        {0x3, 0x3, PSP_EVENT_WAITAND, 0, 0x3, 0x3},
        {0x1, 0x3, PSP_EVENT_WAITAND, kErrorEventFlagPollFailed, 0x1, 0x1},
        {0x1, 0x3, PSP_EVENT_WAITOR, 0, 0x1, 0x1},
        {0x4, 0x3, PSP_EVENT_WAITOR, kErrorEventFlagPollFailed, 0x4, 0x4},
        {0x7, 0x3, PSP_EVENT_WAITAND | PSP_EVENT_WAITCLEAR, 0, 0x7, 0x4},
        {0x7, 0x1, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEARALL, 0, 0x7, 0x0},
        {0x7, 0x0, PSP_EVENT_WAITOR, kErrorEventFlagIllegalWaitPattern, 0x7, 0x7},
        {0x7, 0x1, 0x8, kErrorIllegalMode, 0x7, 0x7},
    };
    for (const Case& c : cases) {
        const SceUID f = sceKernelCreateEventFlag("f", 0, c.pattern, nullptr);
        // A value that no case expects, so the check below shows that the call wrote to it.
        SceUInt seen = 0xDEAD;
        EXPECT_EQ(sceKernelPollEventFlag(f, c.bits, c.mode, &seen), c.result) << c.mode;
        // For an illegal pattern or mode, the test leaves open what the call does with `seen`; the
        // flag itself must be unchanged.
        if (c.result == 0 || c.result == kErrorEventFlagPollFailed) {
            EXPECT_EQ(seen, c.seen);
        }
        SceKernelEventFlagInfo info{};
        sceKernelReferEventFlagStatus(f, &info);
        EXPECT_EQ(info.currentPattern, c.after) << c.mode;
        sceKernelDeleteEventFlag(f);
    }
}

// One set of 0x7 walks the queue in order, each waiter seeing what the ones before it left.
// "and12" sees 7, "or4clear" sees 7 and removes 0x4, "or4" finds no 0x4 in the remaining 3 and
// stays, "or1" sees 3. All this comes before "set" in the log, as the setter's priority 40 is the
// lowest.
TEST_F(Scheduler, EventFlagWakesEveryMatchingWaiterInOrder) {
    static SceUID f;
    f = sceKernelCreateEventFlag("f", PSP_EVENT_WAITMULTIPLE, 0, nullptr);
    struct W {
        const char* name;
        SceUInt bits, mode;
    };
    // Static, since the thread bodies keep references to the elements and run after the loop that
    // starts them.
    static const W waiters[] = {
        {"and12", 0x3, PSP_EVENT_WAITAND},
        {"or4clear", 0x4, PSP_EVENT_WAITOR | PSP_EVENT_WAITCLEAR},
        {"or4", 0x4, PSP_EVENT_WAITOR},  // its bit was cleared by the waiter before it
        {"or1", 0x1, PSP_EVENT_WAITOR},
    };
    for (const W& w : waiters) {
        host::startGuestThread(w.name, [&w] {
            SceUInt seen = 0;
            SceUInt timeout = 1000;
            // A wait that times out also stores the current pattern, hence the 3 in "or4 timeout
            // 3".
            const int r = sceKernelWaitEventFlag(f, w.bits, w.mode, &seen, &timeout);
            note(std::string(w.name) + (r == 0 ? " ok " : " timeout ") + std::to_string(seen));
            return 0;
        });
    }
    host::startGuestThread(
        "setter",
        [] {
            sceKernelSetEventFlag(f, 0x7);
            note("set");
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"and12 ok 7", "or4clear ok 7", "or1 ok 3", "set",
                                               "or4 timeout 3"}));
}

// The flag lacks PSP_EVENT_WAITMULTIPLE, so a second waiter is refused while the first is queued.
// The second thread then sets the bit itself; otherwise "first" would never end and the stop
// reason would be a deadlock.
TEST_F(Scheduler, EventFlagWithoutMultipleRefusesASecondWaiter) {
    static SceUID f;
    f = sceKernelCreateEventFlag("f", 0, 0, nullptr);
    host::startGuestThread("first",
                           [] { return sceKernelWaitEventFlag(f, 1, 0, nullptr, nullptr); });
    host::startGuestThread("second", [] {
        EXPECT_EQ(sceKernelWaitEventFlag(f, 1, 0, nullptr, nullptr),
                  kErrorEventFlagNoMultiPermission);
        return sceKernelSetEventFlag(f, 1);
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// A lock or unlock moves the count by its argument: 1 + 2 = 3 for the holder, then 3 - 2 = 1,
// which keeps the mutex, and 1 - 1 = 0, which releases it to "taker".
TEST_F(Scheduler, RecursiveLwMutexNeedsEveryUnlock) {
    static SceKernelLwMutexWork* rec;
    static SceKernelLwMutexWork* plain;
    static SceKernelLwMutexWork works[2];
    rec = &works[0];
    plain = &works[1];
    ASSERT_EQ(sceKernelCreateLwMutex(rec, "rec", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    ASSERT_EQ(sceKernelCreateLwMutex(plain, "plain", 0, 0, nullptr), 0);
    host::startGuestThread("holder", [] {
        EXPECT_EQ(sceKernelLockLwMutex(rec, 1, nullptr), 0);
        EXPECT_EQ(sceKernelLockLwMutex(rec, 2, nullptr), 0);
        EXPECT_EQ(rec->lockCount, 3);
        EXPECT_EQ(sceKernelLockLwMutex(plain, 1, nullptr), 0);
        EXPECT_EQ(sceKernelLockLwMutex(plain, 1, nullptr), kErrorLwMutexRecursiveNotAllowed);
        // The plain mutex is locked once, so taking off 2 is refused and the single lock remains
        // for the next line to release.
        EXPECT_EQ(sceKernelUnlockLwMutex(plain, 2), kErrorIllegalCount);
        EXPECT_EQ(sceKernelUnlockLwMutex(plain, 1), 0);
        sceKernelDelayThread(10);  // "taker" now blocks on rec
        EXPECT_EQ(sceKernelUnlockLwMutex(rec, 2), 0);
        note("still held");
        // Makes "taker" ready, but at priority 40 it does not preempt the holder, so "released" is
        // logged before "taken".
        EXPECT_EQ(sceKernelUnlockLwMutex(rec, 1), 0);
        note("released");
        return 0;
    });
    host::startGuestThread(
        "taker",
        [] {
            EXPECT_EQ(sceKernelTryLockLwMutex(rec, 1), kErrorLwMutexLocked);
            EXPECT_EQ(sceKernelUnlockLwMutex(rec, 1), kErrorLwMutexUnlocked);
            EXPECT_EQ(sceKernelLockLwMutex(rec, 1, nullptr), 0);
            note("taken");
            return sceKernelUnlockLwMutex(rec, 1);
        },
        40);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"still held", "released", "taken"}));
    // Deleting leaves the work memory in place, and the calls after it must notice that no mutex
    // belongs to it any more.
    EXPECT_EQ(sceKernelDeleteLwMutex(rec), 0);
    EXPECT_EQ(sceKernelLockLwMutex(rec, 1, nullptr), kErrorLwMutexNotFound);
    EXPECT_EQ(sceKernelTryLockLwMutex(rec, 1), kErrorLwMutexNotFound);
}

// Every call finds the mutex of the work it is given, however the calls before went: after
// another mutex's calls, after the work's mutex was deleted and a new one made in its place,
// and not at all through a copy of a work or a work naming another mutex.
TEST_F(Scheduler, LwMutexCallsFindTheMutexOfTheirWork) {
    static SceKernelLwMutexWork works[2];
    SceKernelLwMutexWork* a = &works[0];
    SceKernelLwMutexWork* b = &works[1];
    ASSERT_EQ(sceKernelCreateLwMutex(a, "a", 0, 0, nullptr), 0);
    ASSERT_EQ(sceKernelCreateLwMutex(b, "b", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    // Calls on the two mutexes alternate, so whatever one call remembers of a mutex must not be
    // applied to the other. The refused second lock on `a` leaves its count at 1, which is why one
    // unlock of 1 is enough.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), 0) << round;
        EXPECT_EQ(sceKernelTryLockLwMutex(b, 1), 0) << round;
        EXPECT_EQ(sceKernelTryLockLwMutex(b, 1), 0) << round;  // b alone is recursive
        EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), kErrorLwMutexRecursiveNotAllowed) << round;
        EXPECT_EQ(sceKernelUnlockLwMutex(a, 1), 0) << round;
        EXPECT_EQ(sceKernelUnlockLwMutex(b, 2), 0) << round;
    }
    // The copy holds the same uid as `a` but lies at another address, which is enough for it not
    // to be found. The real lock on `a` is not affected: its unlock below still succeeds.
    SceKernelLwMutexWork copy = *a;
    EXPECT_EQ(sceKernelTryLockLwMutex(&copy, 1), kErrorLwMutexNotFound);
    EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), 0);
    EXPECT_EQ(sceKernelUnlockLwMutex(&copy, 1), kErrorLwMutexNotFound);
    SceKernelLwMutexWork other = *b;
    // The reverse mix: b's contents with a's uid. The uid exists, but its mutex belongs to the
    // work `a`, so the unlock must not reach it even though `a` is locked at this point.
    other.uid = a->uid;
    EXPECT_EQ(sceKernelUnlockLwMutex(&other, 1), kErrorLwMutexNotFound);
    EXPECT_EQ(sceKernelUnlockLwMutex(a, 1), 0);
    // Deleted after its last use, then made again in the same work: the new one, unlocked.
    EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), 0);
    // Deleted while locked. The mutex made next in the same memory must take over neither that
    // lock nor the old attribute: two locks in a row succeed because the new one is recursive.
    ASSERT_EQ(sceKernelDeleteLwMutex(a), 0);
    EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), kErrorLwMutexNotFound);
    ASSERT_EQ(sceKernelCreateLwMutex(a, "a2", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
    EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), 0);
    EXPECT_EQ(sceKernelTryLockLwMutex(a, 1), 0);
    EXPECT_EQ(a->lockCount, 2);
    EXPECT_EQ(sceKernelUnlockLwMutex(a, 2), 0);
    EXPECT_EQ(sceKernelDeleteLwMutex(b), 0);
    EXPECT_EQ(sceKernelDeleteLwMutex(a), 0);
}

// A scenario with priorities, semaphores, delays, flags and vertical blanks.
std::vector<std::string> runScenario() {
    host::resetKernel();
    std::vector<std::string> trace;
    host::setTraceHook([&](const char* event, SceUID, const char* name) {
        trace.push_back(std::string(event) + ":" + name + "@" + std::to_string(host::nowUs()));
    });
    static SceUID sema, flag;
    sema = sceKernelCreateSema("s", PSP_SEMA_ATTR_PRIORITY, 0, 5, nullptr);
    flag = sceKernelCreateEventFlag("f", PSP_EVENT_WAITMULTIPLE, 0, nullptr);
    // Four workers taking five units each use up exactly the producer's 20 signals, so all of them
    // end. Their priorities are 30 and 31 in turn and their delays 37, 74, 111 and 148 µs, which
    // mixes wake-ups by priority and by time.
    for (int i = 0; i < 4; ++i) {
        host::startGuestThread(("worker" + std::to_string(i)).c_str(),
                               [i] {
                                   for (int n = 0; n < 5; ++n) {
                                       sceKernelWaitSema(sema, 1, nullptr);
                                       sceKernelDelayThread(37 * (i + 1));
                                       sceKernelSetEventFlag(flag, 1u << i);
                                   }
                                   return i;
                               },
                               30 + i % 2);
    }
    host::startGuestThread(
        "producer",
        [] {
            // Pauses after n = 0, 3, 6 and so on, so at most three signals come in a burst. The
            // 1000 µs pause is long enough for the workers to use them up, which keeps the count
            // below its maximum of 5; a signal refused for overflow would leave a worker waiting
            // for good.
            for (int n = 0; n < 20; ++n) {
                sceKernelSignalSema(sema, 1);
                if (n % 3 == 0)
                    sceKernelDelayThread(1000);
            }
            SceUInt seen;
            // Nobody clears the flag, so each worker's bit stays set once it has finished a round,
            // and the wait succeeds even if the workers have ended already.
            sceKernelWaitEventFlag(flag, 0xF, PSP_EVENT_WAITAND, &seen, nullptr);
            return 0;
        },
        35);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    // The hook refers to the local `trace`, so it must be gone before this function returns.
    host::setTraceHook(nullptr);
    return trace;
}

// A waiter whose priority changes moves in a priority-ordered queue; a FIFO queue keeps
// arrival order.
TEST_F(Scheduler, PriorityChangeOfAWaiterReordersAPriorityQueueOnly) {
    const std::pair<SceUInt, std::vector<std::string>> cases[] = {
        {PSP_SEMA_ATTR_PRIORITY, {"c", "a", "b"}},
        {0, {"a", "b", "c"}},
    };
    for (const auto& [attr, expected] : cases) {
        // Both cases run in one test, so the reset and the clearing that SetUp did for the first
        // are repeated for the second.
        host::resetKernel();
        g_log.clear();
        static SceUID sema, last;
        sema = sceKernelCreateSema("s", attr, 0, 5, nullptr);
        // After the loop `last` holds the id of "c", the thread whose priority is changed.
        for (const char* name : {"a", "b", "c"})
            last = host::startGuestThread(
                name, [name] { return sceKernelWaitSema(sema, 1, nullptr), note(name), 0; }, 30);
        // At 40, "ctl" is below all the waiters, so each signal lets the woken thread run at once
        // and the log shows the order in which units were handed out. If all three became ready
        // together, "c" at priority 20 would run first in the FIFO case too.
        host::startGuestThread(
            "ctl",
            [] {
                EXPECT_EQ(sceKernelChangeThreadPriority(last, 20), 0);
                for (int i = 0; i < 3; ++i)
                    sceKernelSignalSema(sema, 1);
                return 0;
            },
            40);
        EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
        EXPECT_EQ(g_log, expected) << "attr " << attr;
    }
}

TEST_F(Scheduler, SameScenarioGivesTheSameTrace) {
    const auto first = runScenario();
    const auto second = runScenario();
    // Two empty or very short traces would also be equal; this makes sure that the scenario really
    // ran.
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(first, second);
}

// Both waits have no time limit, and there is no timer or handler that could signal, so the
// scheduler stops instead of waiting forever.
TEST_F(Scheduler, DeadlockIsReported) {
    static SceUID a, b;
    a = sceKernelCreateSema("a", 0, 0, 1, nullptr);
    b = sceKernelCreateSema("b", 0, 0, 1, nullptr);
    host::startGuestThread("x", [] { return sceKernelWaitSema(a, 1, nullptr); });
    host::startGuestThread("y", [] { return sceKernelWaitSema(b, 1, nullptr); });
    EXPECT_EQ(host::runScheduler(), StopReason::Deadlock);
}

// Threads left blocked in every kind of wait when the scheduler stops are dropped by a reset
// without leaking (the sanitizer's leak check covers this), and the kernel runs again after.
TEST_F(Scheduler, ResetAfterAStopWithBlockedThreadsLeavesNothingBehind) {
    for (const bool deadlock : {true, false}) {
        host::resetKernel();
        static SceUID sema, prio, flag, sleeper;
        static SceKernelLwMutexWork mutex;
        static host::WaitQueue* queue;
        auto q = std::make_unique<host::WaitQueue>();
        queue = q.get();
        sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
        prio = sceKernelCreateSema("p", PSP_SEMA_ATTR_PRIORITY, 0, 1, nullptr);
        flag = sceKernelCreateEventFlag("f", PSP_EVENT_WAITMULTIPLE, 0, nullptr);
        ASSERT_EQ(sceKernelCreateLwMutex(&mutex, "m", 0, 0, nullptr), 0);
        host::startGuestThread("owner", [] {
            sceKernelLockLwMutex(&mutex, 1, nullptr);
            return sceKernelSleepThread();
        });
        // Waits in the callback form; the "end" thread below waits for this one to finish, so one
        // blocked thread depends on another.
        sleeper = host::startGuestThread("sleeper", [] { return sceKernelSleepThreadCB(); });
        host::startGuestThread("sema", [] { return sceKernelWaitSemaCB(sema, 1, nullptr); });
        host::startGuestThread("prio", [] { return sceKernelWaitSema(prio, 1, nullptr); });
        host::startGuestThread("flag", [] {
            SceUInt bits;
            return sceKernelWaitEventFlag(flag, 1, PSP_EVENT_WAITAND, &bits, nullptr);
        });
        host::startGuestThread("mutex", [] { return sceKernelLockLwMutex(&mutex, 1, nullptr); });
        host::startGuestThread("end", [] { return sceKernelWaitThreadEnd(sleeper, nullptr); });
        if (!deadlock) {
            // A platform queue counts as wakeable (devices wake it), so only a stop ends this.
            host::startGuestThread("queue", [] { return queue->wait(); });
            // One second, far beyond the stop at 500 µs, so the thread is still in its delay when
            // the scheduler returns.
            host::startGuestThread("delay", [] { return sceKernelDelayThread(1000000); });
            host::scheduleAt(500, [] { host::requestStop(); });
        }
        EXPECT_EQ(host::runScheduler(), deadlock ? StopReason::Deadlock : StopReason::Requested);
        // Must come before q.reset(): the "queue" thread is still waiting in that queue, and the
        // reset has to drop it while the queue exists.
        host::resetKernel();
        q.reset();
        host::startGuestThread("after", [] { return note("after"), 0; });
        EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"after", "after"}));
}

// The thread's wait has no time limit and no other thread exists, yet an enabled vertical blank
// handler may signal, so the scheduler keeps going from blank to blank. The handler signals at the
// third one.
TEST_F(Scheduler, VblankHandlerCanWakeAThreadSoItIsNoDeadlock) {
    static SceUID s;
    s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    ASSERT_EQ(sceKernelRegisterSubIntrHandler(
                  PSP_VBLANK_INT, 2,
                  [](int, void*) {
                      if (host::vblankCount() == 3)
                          sceKernelSignalSema(s, 1);
                      return 0;
                  },
                  nullptr),
              0);
    // The slot is taken, so a second registration is refused and the first handler stays, as the
    // wake-up at the third blank confirms.
    EXPECT_EQ(sceKernelRegisterSubIntrHandler(PSP_VBLANK_INT, 2, nullptr, nullptr),
              kErrorFoundHandler);
    EXPECT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT, 2), 0);
    host::startGuestThread("w", [] {
        sceKernelWaitSema(s, 1, nullptr);
        note("woke at vblank " + std::to_string(host::vblankCount()));
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"woke at vblank 3"}));
    EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 2), 0);
    EXPECT_EQ(sceKernelReleaseSubIntrHandler(PSP_VBLANK_INT, 2), kErrorNotFoundHandler);
    EXPECT_EQ(sceKernelEnableSubIntr(PSP_VBLANK_INT + 1, 0), kErrorIllegalIntrCode);
}

// sceKernelExitGame does not return to its caller, so the note after it is never logged.
TEST_F(Scheduler, ExitGameStopsTheScheduler) {
    host::startGuestThread("t", [] {
        sceKernelExitGame();
        note("not reached");
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::GameExited);
    EXPECT_TRUE(g_log.empty());
}

// A stop keeps the state: the thread is still in its delay at 1000, and the second runScheduler
// carries on from there until the delay is over.
TEST_F(Scheduler, RequestStopFromATimerAndResume) {
    host::scheduleAt(1000, [] { host::requestStop(); });
    host::startGuestThread("t", [] {
        sceKernelDelayThread(2000);
        note("done");
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::Requested);
    EXPECT_EQ(host::nowUs(), 1000u);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"done"}));
}

TEST_F(Scheduler, ThreadEndsWithItsReturnValueAndTermination) {
    host::startGuestThread("parent", [] {
        const SceUID child = host::startGuestThread(
            "child", [] { return 42; }, 40);
        // The child has priority 40, so it runs only when the parent blocks here. A thread that
        // has ended keeps its id and exit value until it is deleted, which is why the second wait
        // returns 42 at once.
        EXPECT_EQ(sceKernelWaitThreadEnd(child, nullptr), 42);
        EXPECT_EQ(sceKernelWaitThreadEnd(child, nullptr), 42);  // already ended
        SceKernelThreadInfo info{};
        info.size = sizeof(info);
        EXPECT_EQ(sceKernelReferThreadStatus(child, &info), 0);
        EXPECT_EQ(info.status, PSP_THREAD_STOPPED);
        EXPECT_EQ(info.exitStatus, 42);
        EXPECT_EQ(sceKernelDeleteThread(child), 0);
        EXPECT_EQ(sceKernelReferThreadStatus(child, &info), kErrorUnknownThid);

        const SceUID sleeper = host::startGuestThread(
            "sleeper", [] { return sceKernelSleepThread(); }, 40);
        // Lets the lower-priority sleeper run and reach its sleep; before that its status would
        // not be PSP_THREAD_WAITING.
        sceKernelDelayThread(10);
        EXPECT_EQ(sceKernelReferThreadStatus(sleeper, &info), 0);
        EXPECT_EQ(info.status, PSP_THREAD_WAITING);
        // A thread can be deleted only when it is dormant. The refusal changes nothing, and
        // terminating it works from a wait.
        EXPECT_EQ(sceKernelDeleteThread(sleeper), kErrorNotDormant);
        EXPECT_EQ(sceKernelTerminateThread(sleeper), 0);
        EXPECT_EQ(sceKernelWaitThreadEnd(sleeper, nullptr), kErrorThreadTerminated);
        EXPECT_EQ(sceKernelTerminateThread(sleeper), kErrorDormant);
        EXPECT_EQ(sceKernelStartThread(sleeper, 0, nullptr), 0);  // restartable
        // The restarted sleeper has not run yet, as the parent has the higher priority. The
        // wake-up is kept for it, its sleep returns 0 at once, and that 0 replaces the earlier
        // termination code as its exit value.
        EXPECT_EQ(sceKernelWakeupThread(sleeper), 0);
        EXPECT_EQ(sceKernelWaitThreadEnd(sleeper, nullptr), 0);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// Priorities 0 and 127 lie outside the accepted range, and a stack of 0x100 bytes is too small
// where 0x1000 is accepted elsewhere. Each call has a single bad argument, so each error code can
// be tied to its cause.
TEST_F(Scheduler, CreateChecksItsArguments) {
    auto entry = [](SceSize, void*) { return 0; };
    EXPECT_EQ(sceKernelCreateThread("t", entry, 0, 0x1000, 0, nullptr), kErrorIllegalPriority);
    EXPECT_EQ(sceKernelCreateThread("t", entry, 127, 0x1000, 0, nullptr), kErrorIllegalPriority);
    EXPECT_EQ(sceKernelCreateThread("t", entry, 32, 0x100, 0, nullptr), kErrorIllegalStackSize);
    EXPECT_EQ(sceKernelCreateThread("t", nullptr, 32, 0x1000, 0, nullptr), kErrorIllegalEntry);
    EXPECT_EQ(sceKernelStartThread(999999, 0, nullptr), kErrorUnknownThid);
}

TEST_F(Scheduler, StacksAreGuestMemoryAndCountAgainstTheUserPartition) {
    const SceSize before = sceKernelTotalFreeMemSize();
    const SceUID t = sceKernelCreateThread(
        "t",
        [](SceSize, void*) {
            int local = 0;
            // The local variable lives on the running thread's stack, so its address shows where
            // the stack really is.
            EXPECT_TRUE(guest::contains(&local, sizeof(local)));
            EXPECT_NE(guest::toGuest(&local), 0u);
            return 0;
        },
        32, 0x10000, 0, nullptr);
    ASSERT_GT(t, 0);
    // Creating the thread takes exactly the size asked for, before the thread is started; after
    // the delete the free total is back at its old value.
    EXPECT_EQ(before - sceKernelTotalFreeMemSize(), 0x10000u);
    sceKernelStartThread(t, 0, nullptr);
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(sceKernelDeleteThread(t), 0);
    EXPECT_EQ(sceKernelTotalFreeMemSize(), before);
}

// The protection of the host page at guest address `addr`, as /proc/self/maps shows it ("rw-p").
std::string protectionAt(uint32_t addr) {
    const auto at = reinterpret_cast<uintptr_t>(guest::toHost(addr));
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return "no maps";
    std::string found = "unmapped";
    unsigned long from = 0, to = 0;
    // Four characters of protection and the terminating zero, matching the %4s below.
    char perms[5] = {};
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        if (std::sscanf(line, "%lx-%lx %4s", &from, &to, perms) == 3 && at >= from && at < to) {
            found = perms;
            break;
        }
    }
    std::fclose(maps);
    return found;
}

// This is the lowest address of the stack; the guard page is the 4096 bytes just below it.
uint32_t stackOf(SceUID t) {
    return threadInfo(t).stack;
}

// Memory freed by one stack is used again by others of the same or another size. The guard has to
// move along: closed below the new stack, open wherever the new stack covers an old guard.
TEST_F(Scheduler, AFreedStacksGuardPageServesTheNextStackThereAndNoneInsideOne) {
    auto entry = [](SceSize, void*) { return 0; };
    const SceUID a = sceKernelCreateThread("a", entry, 32, 0x1000, 0, nullptr);
    const SceUID b = sceKernelCreateThread("b", entry, 32, 0x1000, 0, nullptr);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const uint32_t stackA = stackOf(a), stackB = stackOf(b);
    // The rest relies on b lying above a, so that a large stack starting in a's place reaches
    // across b's guard page.
    ASSERT_GT(stackB, stackA);
    EXPECT_EQ(protectionAt(stackA - 4096), "---p");
    EXPECT_EQ(protectionAt(stackB - 4096), "---p");
    EXPECT_EQ(protectionAt(stackA), "rw-p");
    EXPECT_EQ(sceKernelDeleteThread(a), 0);
    EXPECT_EQ(sceKernelDeleteThread(b), 0);

    // The same size again takes a's place, guarded as before.
    const SceUID c = sceKernelCreateThread("c", entry, 32, 0x1000, 0, nullptr);
    ASSERT_GT(c, 0);
    EXPECT_EQ(stackOf(c), stackA);
    EXPECT_EQ(protectionAt(stackA - 4096), "---p");
    EXPECT_EQ(sceKernelDeleteThread(c), 0);

    // A larger stack there spans b's old guard page, which must be stack again: all of it takes
    // writes.
    const SceUID d = sceKernelCreateThread("d", entry, 32, 0x200000, 0, nullptr);
    ASSERT_GT(d, 0);
    const uint32_t stackD = stackOf(d);
    ASSERT_EQ(stackD, stackA);
    // Makes sure that the new stack of 0x200000 bytes covers b's old page completely, so the
    // memset below stays inside it.
    ASSERT_LE(stackB + 4096, stackD + 0x200000);
    EXPECT_EQ(protectionAt(stackD - 4096), "---p");
    EXPECT_EQ(protectionAt(stackB - 4096), "rw-p");
    uint8_t* const low = static_cast<uint8_t*>(guest::toHost(stackD));
    // Writes from the bottom of d to the end of b's old page. A guard page left closed in between
    // would crash here.
    std::memset(low, 0xA5, stackB + 4096 - stackD);
    // The offset of the first byte of b's old guard page.
    EXPECT_EQ(low[stackB - 4096 - stackD], 0xA5);
    EXPECT_EQ(sceKernelDeleteThread(d), 0);
}

// "first" locks at 1 and calls its delay at 2, which ends at 102. "second" fails its try at 3 and
// blocks at 4. The unlock at 103 passes the lock on, so "second" continues at 103 without any
// further cost.
TEST_F(Scheduler, VolatileMemoryLockBlocksOtherThreads) {
    host::startGuestThread("first", [] {
        void* p = nullptr;
        int size = 0;
        EXPECT_EQ(sceKernelVolatileMemLock(0, &p, &size), 0);
        EXPECT_EQ(guest::toGuest(p), guest::kVolatileBase);
        EXPECT_EQ(size, 0x400000);
        sceKernelDelayThread(100);
        note("unlock");
        return sceKernelVolatileMemUnlock(0);
    });
    host::startGuestThread("second", [] {
        void* p = nullptr;
        int size = 0;
        EXPECT_EQ(sceKernelVolatileMemTryLock(0, &p, &size), kErrorVolatileMemLocked);
        EXPECT_EQ(sceKernelVolatileMemLock(0, &p, &size), 0);
        note("locked at " + std::to_string(host::nowUs()));
        EXPECT_EQ(sceKernelVolatileMemUnlock(0), 0);
        // Its own unlock on the line before released the lock, so nothing is left to unlock.
        EXPECT_EQ(sceKernelVolatileMemUnlock(0), kErrorVolatileMemNotLocked);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"unlock", "locked at 103"}));
}

TEST_F(Scheduler, PowerCallbackSlots) {
    host::startGuestThread("t", [] {
        const SceUID cb = sceKernelCreateCallback("power", recordCallback, nullptr);
        // Slot -1 asks for a free slot and gets 0, as the next line shows by finding 0 in use.
        // Slot 16 is out of range.
        EXPECT_EQ(scePowerRegisterCallback(-1, cb), 0);
        EXPECT_EQ(scePowerRegisterCallback(0, cb), kErrorPowerSlotInUse);
        EXPECT_EQ(scePowerRegisterCallback(16, cb), kErrorPowerBadSlot);
        EXPECT_EQ(scePowerRegisterCallback(3, cb), 0);
        EXPECT_EQ(scePowerUnregisterCallback(3), 0);
        EXPECT_EQ(scePowerUnregisterCallback(3), kErrorPowerEmptySlot);
        host::notifyPowerCallbacks(PSP_POWER_CB_RESUME_COMPLETE);
        // The callback was in slots 0 and 3, and 3 has been given up, so one notification counts
        // once. It stays pending, as this thread makes no callback wait.
        EXPECT_EQ(sceKernelGetCallbackCount(cb), 1);
        EXPECT_EQ(scePowerSetClockFrequency(333, 333, 166), 0);
        EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), 333);
        EXPECT_EQ(scePowerGetBusClockFrequency(), 166);
        EXPECT_EQ(scePowerSetClockFrequency(333, 400, 166), kErrorInvalidValue);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
}

// "timed" gives up at about 300, so two waiters are left when the timer fires at 500. wakeOne
// takes one of them, and wakeAll returns the number it woke, the remaining 1. A wait result of 0
// means woken.
TEST_F(Scheduler, WaitQueueWakesByPriorityAndTimesOut) {
    static host::WaitQueue* queue;
    host::WaitQueue q;
    queue = &q;
    host::startGuestThread(
        "low", [] { return note("low " + std::to_string(queue->wait())), 0; }, 40);
    host::startGuestThread(
        "high", [] { return note("high " + std::to_string(queue->wait())), 0; }, 20);
    host::startGuestThread(
        "timed",
        [] {
            note("timed " + std::to_string(queue->wait(300) == kErrorWaitTimeout));
            return 0;
        },
        30);
    host::scheduleAt(500, [] {
        EXPECT_EQ(queue->waiting(), 2);
        EXPECT_TRUE(queue->wakeOne());
        EXPECT_EQ(queue->wakeAll(), 1);
    });
    EXPECT_EQ(host::runScheduler(), StopReason::AllThreadsEnded);
    EXPECT_EQ(g_log, (std::vector<std::string>{"timed 1", "high 0", "low 0"}));
}

// The same rule covers semaphores, delays and platform wait queues: outside a guest thread there
// is nothing to suspend, so the call returns an error at once.
TEST_F(Scheduler, BlockingCallsRefuseTheHostThread) {
    const SceUID s = sceKernelCreateSema("s", 0, 0, 1, nullptr);
    EXPECT_EQ(sceKernelWaitSema(s, 1, nullptr), kErrorIllegalContext);
    EXPECT_EQ(sceKernelDelayThread(1), kErrorIllegalContext);
    host::WaitQueue q;
    EXPECT_EQ(q.wait(), kErrorIllegalContext);
}

}  // namespace
