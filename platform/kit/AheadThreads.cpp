#include "platform/kit/AheadThreads.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/base/HostThreadPlacement.h"

namespace kit {

namespace {

std::atomic<uint64_t> g_started{0};

class AheadThread {
  public:
    HOST_ALLOCATED
    // Runs job(arg) on a parked thread or a new one; false when the host starts none.
    static bool start(void (*job)(void*), void* arg) {
        AheadThread* t = nullptr;
        {
            std::lock_guard<std::mutex> hold(parked().lock);
            if (!parked().threads.empty()) {
                t = parked().threads.back();
                parked().threads.pop_back();
            }
        }
        if (t == nullptr && (t = make()) == nullptr)
            return false;
        std::lock_guard<std::mutex> hold(t->lock_);
        t->job_ = job;
        t->arg_ = arg;
        t->wake_.notify_one();
        return true;
    }
    static int parkedCount() {
        std::lock_guard<std::mutex> hold(parked().lock);
        return int(parked().threads.size());
    }
    static void park(int count) {
        for (;;) {
            {
                std::lock_guard<std::mutex> hold(parked().lock);
                if (int(parked().threads.size()) >= count)
                    return;
            }
            AheadThread* t = make();
            if (t == nullptr)
                return;
            std::lock_guard<std::mutex> hold(parked().lock);
            parked().threads.push_back(t);
        }
    }

  private:
    struct Parked {
        HOST_ALLOCATED
        std::mutex lock;
        host::HostVector<AheadThread*> threads;
    };
    static Parked& parked() {
        static Parked* const p = new Parked;  // kept to the end: parked threads outlive statics
        return *p;
    }
    // A new thread waiting for its first job; nullptr when the host starts none.
    static AheadThread* make() {
        auto* t = new AheadThread;
        // pthreads rather than std::thread: std::thread allocates its state through operator
        // new, which on a guest thread is the game's heap.
        pthread_t thread;
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        host::placeBesideCaller(attr);  // decodes beside the game, not in turns with it
        const int rc = pthread_create(&thread, &attr, &AheadThread::main, t);
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            delete t;
            return nullptr;
        }
        g_started.fetch_add(1, std::memory_order_relaxed);
        return t;
    }
    static void* main(void* self) {
        auto* t = static_cast<AheadThread*>(self);
        for (;;) {
            void (*job)(void*) = nullptr;
            void* arg = nullptr;
            {
                std::unique_lock<std::mutex> hold(t->lock_);
                t->wake_.wait(hold, [&] { return t->job_ != nullptr; });
                job = t->job_;
                arg = t->arg_;
                t->job_ = nullptr;
            }
            job(arg);
            std::lock_guard<std::mutex> hold(parked().lock);
            parked().threads.push_back(t);
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    void (*job_)(void*) = nullptr;
    void* arg_ = nullptr;
};

}  // namespace

bool startAhead(void (*job)(void*), void* arg) {
    return AheadThread::start(job, arg);
}

void parkAheadThreads(int count) {
    AheadThread::park(count);
}

uint64_t aheadThreadsStarted() {
    return g_started.load(std::memory_order_relaxed);
}

int aheadThreadsParked() {
    return AheadThread::parkedCount();
}

}  // namespace kit
