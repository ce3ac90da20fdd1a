// The raster workers run every item of a job exactly once, and the call returns only once each
// item's writes are done: for jobs back to back (workers joining warm) and with every job waking
// its workers, items of uneven work (the caller done first, waiting for workers).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/ge/RasterWorkers.h"

namespace {

struct Job {
    std::vector<std::atomic<int>> runs;
    std::vector<uint64_t> out;  // written by the items without atomics: read after run()
    int heavy = 0;              // items below this take far longer than the rest
    explicit Job(int items) : runs(size_t(items)), out(size_t(items)) {}
    static void item(void* self, int i) {
        Job& j = *static_cast<Job*>(self);
        j.runs[size_t(i)].fetch_add(1, std::memory_order_relaxed);
        uint64_t x = uint64_t(i) + 1;
        for (int k = 0, n = i < j.heavy ? 20000 : 50; k < n; ++k)
            x = x * 6364136223846793005ull + 1442695040888963407ull;
        j.out[size_t(i)] = x | 1;
    }
};

TEST(RasterWorkers, EveryItemRunsOnceAndIsDoneWhenTheCallReturns) {
    ge::RasterWorkers& workers = ge::RasterWorkers::instance();
    for (const int64_t warm : {ge::RasterWorkers::kWarmNs, int64_t(0)}) {
        SCOPED_TRACE(::testing::Message() << "warm " << warm << " ns");
        workers.setWarm(warm);
        for (int round = 0; round < 300; ++round) {
            const int items = 1 + round % 23, threads = 2 + round % 7;
            Job job(items);
            job.heavy = round % 3 == 0 ? items / 2 : round % 3 == 1 ? 1 : 0;
            workers.run(items, &Job::item, &job, threads);
            for (int i = 0; i < items; ++i) {
                ASSERT_EQ(job.runs[size_t(i)].load(), 1) << "round " << round << " item " << i;
                ASSERT_NE(job.out[size_t(i)], 0u) << "round " << round << " item " << i;
            }
        }
    }
    workers.setWarm(ge::RasterWorkers::kWarmNs);
}

// Each item waits for all of them to start, so the job ends in time only if every worker it
// wants takes part: sleeping workers are woken by the first to join, not by the caller, and
// workers woken ahead of a job (some of them perhaps still on their way) join it.
TEST(RasterWorkers, EveryWorkerAJobWantsJoinsIt) {
    ge::RasterWorkers& workers = ge::RasterWorkers::instance();
    if (workers.threadCount() < 4)
        GTEST_SKIP() << "fewer than 4 cores";
    struct Gather {
        std::atomic<int> started{0};
        std::atomic<int> met{0};
        int items = 0;
        static void item(void* self, int) {
            Gather& g = *static_cast<Gather*>(self);
            g.started.fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (g.started.load() < g.items && std::chrono::steady_clock::now() < until) {
            }
            if (g.started.load() == g.items)
                g.met.fetch_add(1);
        }
    };
    for (const int64_t warm : {int64_t(0), ge::RasterWorkers::kWarmNs}) {
        workers.setWarm(warm);
        for (int round = 0; round < 30; ++round) {
            Gather g;
            g.items = 2 + round % 3;
            if (round % 2 == 1)
                workers.prepare(round % 5);
            workers.run(g.items, &Gather::item, &g, g.items);
            ASSERT_EQ(g.met.load(), g.items) << "warm " << warm << " round " << round;
        }
    }
    workers.setWarm(ge::RasterWorkers::kWarmNs);
}

}  // namespace
