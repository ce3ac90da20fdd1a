// Jobs on the kit's parked host threads.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kit/AheadThreads.h"

namespace {

// Jobs that each hold their thread until `count` of them run at once.
struct Gathering {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0, running = 0, done = 0;
    static void job(void* self) {
        auto& g = *static_cast<Gathering*>(self);
        std::unique_lock<std::mutex> hold(g.lock);
        ++g.running;
        g.changed.notify_all();
        g.changed.wait(hold, [&] { return g.running >= g.count; });
        ++g.done;
        g.changed.notify_all();
    }
    void runAtOnce(int n) {
        {
            std::lock_guard<std::mutex> hold(lock);
            count = n;
            running = done = 0;
        }
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(kit::startAhead(&Gathering::job, this));
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return done == n; });
        }
        // Each thread parks once its job has returned.
        while (kit::aheadThreadsParked() < n)
            std::this_thread::yield();
    }
};

TEST(AheadThreads, ParkedThreadsTakeJobsWithoutAThreadStart) {
    const uint64_t before = kit::aheadThreadsStarted();
    kit::parkAheadThreads(3);
    const uint64_t started = kit::aheadThreadsStarted();
    const int parked = kit::aheadThreadsParked();  // more when a load parked them first
    EXPECT_GE(parked, 3);
    EXPECT_LE(started - before, 3u);
    kit::parkAheadThreads(3);  // as many parked already: none started
    EXPECT_EQ(kit::aheadThreadsStarted(), started);

    Gathering g;
    g.runAtOnce(parked);  // as many at once as are parked
    EXPECT_EQ(kit::aheadThreadsStarted(), started);
    g.runAtOnce(parked + 1);  // one more at once needs a thread of its own
    EXPECT_EQ(kit::aheadThreadsStarted(), started + 1);
}

}  // namespace
