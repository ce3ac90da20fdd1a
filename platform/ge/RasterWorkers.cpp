#include "platform/ge/RasterWorkers.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <new>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"

namespace ge {

namespace {
constexpr int kMaxThreads = 64;

// Read once: the C library reads it from a file on each call, and every flush asks.
int coreCount() {
    static const int n = int(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, kMaxThreads));
    return n;
}
}  // namespace

RasterWorkers& RasterWorkers::instance() {
    // Never destroyed: the workers wait on its members for the whole run. Host memory, so the
    // games' operator new is never involved.
    static RasterWorkers* pool = new (host::hostAlloc(sizeof(RasterWorkers))) RasterWorkers();
    return *pool;
}

void RasterWorkers::setThreads(int n) {
    setting_.store(std::clamp(n, 0, kMaxThreads), std::memory_order_relaxed);
}

int RasterWorkers::threadCount() const {
    int n = threadsSetting();
    return n == 0 ? coreCount() : n;
}

void* RasterWorkers::workerMain(void* self) {
    static_cast<RasterWorkers*>(self)->work();
    return nullptr;
}

void RasterWorkers::startWorkers(int n) {
    // pthreads rather than std::thread: std::thread allocates its state through operator new,
    // which on a guest thread is the game's heap.
    while (started_ < n) {
        pthread_t t;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        int rc = pthread_create(&t, &attr, &RasterWorkers::workerMain, this);
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            host::log(host::LogLevel::Warning,
                      "GE: could not start a raster thread (error %d); using %d", rc, started_ + 1);
            setting_.store(started_ + 1, std::memory_order_relaxed);
            return;
        }
        ++started_;
        anyStarted_.store(true, std::memory_order_relaxed);
    }
}

namespace {
// A caller waits this long spinning for the workers of its job before it sleeps: about as long
// as a woken thread takes to start. Beyond it a worker is likely preempted holding its items,
// and the sleeping caller's core can run it.
constexpr int64_t kWaitSpinNs = 40000;
// Spins between offers of the core to other threads (about 25 us).
constexpr uint32_t kSpinsPerYield = 1024;
}  // namespace

template <class Done>
bool RasterWorkers::spinFor(int64_t ns, Done&& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(ns);
    for (uint32_t spins = 0;; ++spins) {
        if (done())
            return true;
        if (spins % 64 == 0 && std::chrono::steady_clock::now() >= until)
            return false;
        if (spins % kSpinsPerYield == kSpinsPerYield - 1)
            sched_yield();
        _mm_pause();
    }
}

bool RasterWorkers::join(uint32_t& seen) {
    uint64_t s = state_.load(std::memory_order_acquire);
    if (uint32_t(s >> 32) == seen)
        return false;
    if (uint32_t(s) == 0) {
        seen = uint32_t(s >> 32);
        return false;
    }
    // Counted busy before the join is taken: the caller, once it has closed the joins, waits
    // for the count to come back to 0.
    busy_.fetch_add(1, std::memory_order_seq_cst);
    s = state_.load(std::memory_order_seq_cst);
    bool joined = false;
    while (!joined && uint32_t(s >> 32) != seen && uint32_t(s) != 0)
        joined = state_.compare_exchange_weak(s, s - 1, std::memory_order_seq_cst);
    seen = uint32_t(s >> 32);
    if (joined) {
        // The first to join wakes the other sleepers wanted (each wake of an idle core costs
        // its waker microseconds, which the caller spends drawing instead).
        for (int i = toWake_.exchange(0, std::memory_order_relaxed); i > 0; --i)
            wake_.notify_one();
        // Written before the job's generation was published, and kept until the caller sees
        // this worker done.
        const Job job = job_;
        void* const context = context_;
        const int items = items_;
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < items;
             i = next_.fetch_add(1, std::memory_order_relaxed))
            job(context, i);
    }
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The caller may sleep on done_: under the lock, so the notice is not lost.
        std::lock_guard<std::mutex> guard(lock_);
        done_.notify_one();
    }
    return joined;
}

void RasterWorkers::work() {
    uint32_t seen = 0;
    for (;;) {
        if (join(seen))
            continue;
        // While a list's flushes keep coming, the next job starts within the warm time: a
        // worker spinning through the gap joins at once, where a woken one starts tens of
        // microseconds late (and its wake costs a system call on each side). Once jobs stop
        // coming (flushes drawn on the calling thread, as on a busy machine), it sleeps.
        warm_.fetch_add(1, std::memory_order_relaxed);
        spinFor(warmNs_.load(std::memory_order_relaxed),
                [&] { return uint32_t(state_.load(std::memory_order_relaxed) >> 32) != seen; });
        warm_.fetch_sub(1, std::memory_order_relaxed);
        if (join(seen))
            continue;
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [&] { return joinable(seen) || ahead_ > 0; });
        // Woken ahead of a job, it wakes the other sleepers prepare() wants, and waits for the
        // job warm.
        int wakes = 0;
        if (ahead_ > 0) {
            --ahead_;
            wakes = aheadToWake_;
            aheadToWake_ = 0;
        }
        guard.unlock();
        for (int i = 0; i < wakes; ++i)
            wake_.notify_one();
    }
}

void RasterWorkers::prepare(int helpers) {
    helpers = std::min(helpers, threadCount() - 1);
    if (helpers <= 0)
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        startWorkers(helpers);
        const int wanted = std::min(helpers, started_) - warm_.load(std::memory_order_relaxed);
        if (wanted <= ahead_)
            return;
        aheadToWake_ += wanted - ahead_ - 1;
        ahead_ = wanted;
    }
    wake_.notify_one();
}

void RasterWorkers::run(int items, Job job, void* context, int maxThreads) {
    if (items <= 0)
        return;
    const int threads = maxThreads > 0 ? std::min(maxThreads, threadCount()) : threadCount();
    int helpers = std::min(threads, items) - 1;
    if (helpers <= 0) {
        for (int i = 0; i < items; ++i)
            job(context, i);
        return;
    }
    int warm = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        startWorkers(helpers);
        helpers = std::min(helpers, started_);
        job_ = job;
        context_ = context;
        items_ = items;
        next_.store(0, std::memory_order_relaxed);
        // Only as many workers as join: waking every idle one would have the rest go back to
        // sleep. A worker spinning warm needs no wake (nor its system call): it sees the job
        // while it spins, or when it checks for one under the lock before it sleeps. The
        // caller wakes a sleeper only when none is warm; the first worker to join wakes the
        // others.
        warm = warm_.load(std::memory_order_relaxed);
        toWake_.store(std::max(helpers - std::max(warm, 1), 0), std::memory_order_relaxed);
        const uint32_t generation = uint32_t(state_.load(std::memory_order_relaxed) >> 32) + 1;
        state_.store(uint64_t(generation) << 32 | uint32_t(helpers), std::memory_order_release);
    }
    if (warm == 0)
        wake_.notify_one();
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < items;
         i = next_.fetch_add(1, std::memory_order_relaxed))
        job(context, i);
    // Every item is taken; stop the workers that have not joined yet from taking this job, and
    // wait for the ones that did to finish theirs.
    state_.fetch_and(~uint64_t(0xffffffffu), std::memory_order_seq_cst);
    toWake_.store(0, std::memory_order_relaxed);
    auto finished = [&] { return busy_.load(std::memory_order_seq_cst) == 0; };
    if (spinFor(std::min(kWaitSpinNs, warmNs_.load(std::memory_order_relaxed)), finished))
        return;
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, finished);
}

}  // namespace ge
