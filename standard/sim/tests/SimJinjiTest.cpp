// The personnel thread: its busy flag, the poll that joins it and the start guard.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/sim/sim_jinji.h"

namespace {

std::vector<int32_t> gBodies;

// A body that takes a while: the main thread's polls meet its busy flag.
void SlowBody(int32_t body) {
    gBodies.push_back(body);
    sceKernelDelayThread(50000);
}

}  // namespace

// Polls before the body has ended answer 1 and leave the thread alone; the first poll after
// the end answers 0 and deletes it, and a later poll answers 0 with no thread. A start while
// a thread has not been polled to its end starts nothing.
TEST(SimJinji, PollJoinsOnceTheBodyHasEnded) {
    host::resetPlatform();
    sim_jinji_set_body_hook(SlowBody);
    struct Seen {
        int32_t start = -2, startAgain = 0, firstPoll = -1, endPoll = -1, laterPoll = -1;
        int busyPolls = 0;
        int32_t altStart = -2, altPoll = -1;
    } seen;
    host::startGuestThread("user_main", [&seen] {
        seen.start = sim_jinji_start();
        seen.firstPoll = sim_jinji_poll();
        seen.startAgain = sim_jinji_start_alt();  // refused: the month body still runs
        int32_t r = 1;
        while ((r = sim_jinji_poll()) == 1 && seen.busyPolls < 1000) {
            ++seen.busyPolls;
            sceKernelDelayThread(16666);  // a frame
        }
        seen.endPoll = r;
        seen.laterPoll = sim_jinji_poll();
        seen.altStart = sim_jinji_start_alt();
        while ((seen.altPoll = sim_jinji_poll_alt()) == 1) {
            sceKernelDelayThread(16666);
        }
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    sim_jinji_set_body_hook(nullptr);
    EXPECT_GE(seen.start, 0);
    EXPECT_EQ(seen.firstPoll, 1);  // the worker (priority 111) has not run yet
    EXPECT_EQ(seen.startAgain, -1);
    EXPECT_GE(seen.busyPolls, 2);  // 50 ms of body: three frames of polls
    EXPECT_EQ(seen.endPoll, 0);
    EXPECT_EQ(seen.laterPoll, 0);
    EXPECT_GE(seen.altStart, 0);
    EXPECT_EQ(seen.altPoll, 0);
    EXPECT_EQ(gBodies, (std::vector<int32_t>{0, 1}));
}
