/*
 * Checks that a thread attribute can be set to start a new thread on a different core from its
 * creator. Each test first narrows its own thread to one or two cores, so the possible outcomes
 * are known. With two cores the new thread must run on the chosen one; with a single core the
 * attribute must stay untouched.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include "platform/base/HostThreadPlacement.h"

namespace {

// Restricts the calling thread to `cores` for the test's length.
class PinnedCaller {
  public:
    explicit PinnedCaller(const cpu_set_t& cores) {
        // Pid 0 means the calling thread. The old mask is saved before it is narrowed.
        sched_getaffinity(0, sizeof saved_, &saved_);
        pinned_ = sched_setaffinity(0, sizeof cores, &cores) == 0;
    }
    // Runs also when an ASSERT returns early, so later tests get the full set of cores back.
    ~PinnedCaller() { sched_setaffinity(0, sizeof saved_, &saved_); }
    bool pinned() const { return pinned_; }

  private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

// The first `n` cores this thread may use.
bool firstCores(int n, cpu_set_t& out) {
    cpu_set_t all;
    CPU_ZERO(&all);
    CPU_ZERO(&out);
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return false;
    int found = 0;
    for (int i = 0; i < CPU_SETSIZE && found < n; ++i)
        if (CPU_ISSET(i, &all)) {
            CPU_SET(i, &out);
            ++found;
        }
    // False when the host allows fewer than n; `out` then holds only those found.
    return found == n;
}

void* reportCore(void* out) {
    *static_cast<int*>(out) = sched_getcpu();
    return nullptr;
}

TEST(HostThreadPlacement, AThreadStartsOnAnotherCoreThanItsCaller) {
    cpu_set_t two;
    if (!firstCores(2, two))
        GTEST_SKIP() << "this host lets the test use fewer than two cores";
    PinnedCaller caller(two);
    ASSERT_TRUE(caller.pinned());
    for (int round = 0; round < 20; ++round) {
        pthread_attr_t attr;
        ASSERT_EQ(pthread_attr_init(&attr), 0);
        // The scheduler may move the caller between its two cores during the call. The core is
        // read before and after, and only equal readings allow the check that the chosen core is
        // the other one.
        const int before = sched_getcpu();
        ASSERT_TRUE(host::placeBesideCaller(attr));
        const int after = sched_getcpu();
        cpu_set_t placed;
        ASSERT_EQ(pthread_attr_getaffinity_np(&attr, sizeof placed, &placed), 0);
        // One of the caller's two cores: the one it was not on (when it stayed on one).
        ASSERT_EQ(CPU_COUNT(&placed), 1);
        // Ends because the set was just found to hold exactly one core.
        int core = 0;
        while (!CPU_ISSET(core, &placed))
            ++core;
        EXPECT_TRUE(CPU_ISSET(core, &two));
        if (before == after) {
            EXPECT_NE(core, before);
        }
        int ran = -1;
        pthread_t t;
        ASSERT_EQ(pthread_create(&t, &attr, &reportCore, &ran), 0);
        // Joining first makes the value written by the thread visible here.
        pthread_join(t, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_EQ(ran, core);
    }
}

TEST(HostThreadPlacement, ACallerOnOneCoreLeavesTheThreadWhereTheSchedulerPutsIt) {
    cpu_set_t one;
    ASSERT_TRUE(firstCores(1, one));
    PinnedCaller caller(one);
    ASSERT_TRUE(caller.pinned());
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    cpu_set_t before, after;
    ASSERT_EQ(pthread_attr_getaffinity_np(&attr, sizeof before, &before), 0);
    EXPECT_FALSE(host::placeBesideCaller(attr));
    ASSERT_EQ(pthread_attr_getaffinity_np(&attr, sizeof after, &after), 0);
    // A refusal must leave the attribute as it was, so that it can still be used to create a
    // thread.
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    pthread_attr_destroy(&attr);
}

}  // namespace
