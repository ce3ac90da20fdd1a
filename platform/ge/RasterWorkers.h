#pragma once
// Host threads that rasterise screen bands of the GE's queued primitives. Each job is a count
// of items handed out one at a time to the workers and the calling thread; the call returns
// when every item is done. Workers are plain host threads: they never enter the guest kernel
// and allocate nothing.
// Module of the host layer's GE; it may use platform/base.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ge {

class RasterWorkers {
  public:
    using Job = void (*)(void* context, int item);

    static RasterWorkers& instance();

    // Threads a job may use, the calling thread included; 0 means every core.
    void setThreads(int n);
    int threadsSetting() const { return setting_.load(std::memory_order_relaxed); }
    int threadCount() const;
    // Whether any worker thread has been started (by a job or prepare()).
    bool started() const { return anyStarted_.load(std::memory_order_relaxed); }

    // Runs job(context, i) for every i in [0, items) on at most maxThreads threads (0: the
    // setting); items may run in any order and on any thread, each exactly once.
    void run(int items, Job job, void* context, int maxThreads = 0);
    // Wakes sleeping workers so that `helpers` wait warm for a job about to come (run() then
    // finds them spinning, with no wake to pay).
    void prepare(int helpers);

    // How long a worker done with a job waits spinning for the next before it sleeps; a caller
    // spins as long at most (and no more than 40 us) for the workers of its job. Tests set 0:
    // every job wakes its workers.
    static constexpr int64_t kWarmNs = 200000;
    void setWarm(int64_t ns) { warmNs_.store(ns, std::memory_order_relaxed); }

  private:
    RasterWorkers() = default;
    void startWorkers(int n);
    static void* workerMain(void* self);
    void work();
    // Takes one of the joins the job after generation `seen` has left and does its items;
    // false when there is no such job or no join left. `seen` becomes the job looked at.
    bool join(uint32_t& seen);
    // Whether a job after generation `seen` has a join left.
    bool joinable(uint32_t seen) const {
        const uint64_t s = state_.load(std::memory_order_relaxed);
        return uint32_t(s >> 32) != seen && uint32_t(s) != 0;
    }

    std::atomic<int> setting_{0};
    std::mutex lock_;
    std::condition_variable wake_, done_;
    int started_ = 0;  // worker threads running (they never end)
    std::atomic<bool> anyStarted_{false};
    std::atomic<int> toWake_{0};  // sleepers the first worker to join the current job wakes
    // Sleepers prepare() wants warm, and those of them the first woken wakes.
    int ahead_ = 0, aheadToWake_ = 0;
    Job job_ = nullptr;
    void* context_ = nullptr;
    int items_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int64_t> warmNs_{kWarmNs};
    std::atomic<int> warm_{0};  // workers spinning for the next job
    // Spins until done() or `ns` have passed (giving way to other threads now and then on a
    // busy machine); returns done().
    template <class Done>
    static bool spinFor(int64_t ns, Done&& done);
    // The job's generation (bumped for each, under lock_) << 32 | the joins it has left. A
    // worker takes a join with one exchange of it, no lock: warm workers joining at once would
    // otherwise queue for the lock, each sleeping in turn.
    alignas(64) std::atomic<uint64_t> state_{0};
    // Workers that joined the current job and are not done with it (or are about to try).
    alignas(64) std::atomic<int> busy_{0};
};

}  // namespace ge
