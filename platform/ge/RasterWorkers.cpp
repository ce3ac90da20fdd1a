#include "platform/ge/RasterWorkers.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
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
    }
}

void RasterWorkers::work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        wake_.wait(guard, [&] { return generation_ != seen && joined_ < wanted_; });
        seen = generation_;
        ++joined_;
        Job job = job_;
        void* context = context_;
        int items = items_;
        guard.unlock();
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < items;
             i = next_.fetch_add(1, std::memory_order_relaxed))
            job(context, i);
        guard.lock();
        if (++finished_ == joined_)
            done_.notify_one();
    }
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
    {
        std::lock_guard<std::mutex> guard(lock_);
        startWorkers(helpers);
        helpers = std::min(helpers, started_);
        job_ = job;
        context_ = context;
        items_ = items;
        next_.store(0, std::memory_order_relaxed);
        wanted_ = helpers;
        joined_ = 0;
        finished_ = 0;
        ++generation_;
    }
    // Only as many workers as join: waking every idle one would have the rest contend for the
    // lock and go back to sleep.
    for (int i = 0; i < helpers; ++i)
        wake_.notify_one();
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < items;
         i = next_.fetch_add(1, std::memory_order_relaxed))
        job(context, i);
    // Every item is taken; wait for the workers that joined to finish theirs, and stop the
    // ones that have not joined yet from taking this job.
    std::unique_lock<std::mutex> guard(lock_);
    wanted_ = joined_;
    done_.wait(guard, [&] { return finished_ == joined_; });
}

}  // namespace ge
