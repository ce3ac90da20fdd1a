/*
 * Callers hand over a buffer pair through Submit, get a ticket, and use that ticket to poll, wait
 * for, release or cancel the job. The worker thread inflates one job per pass and then sleeps
 * until the next wakeup. Both sides share the ring of slots, which is changed under the semaphore,
 * while the inflate itself runs with the semaphore free. Start must come before the first Submit
 * because it clears the ring, and finished jobs keep their slot until they are released or
 * cancelled.
 */
#include "standard/app/DecompressWorker.h"

#include <cstring>

#include "platform/kernel/Kernel.h"
#include "platform/sdk/Deflate.h"

// A job submitted with a null pointer or zero capacity therefore still ends as done, with result
// 0.
int32_t DecompressInflate(void* destination, uint32_t capacity, const void* source) {
    if (destination == nullptr || capacity == 0 || source == nullptr) {
        return 0;
    }
    return sceGzipDecompress(destination, capacity, source, nullptr);
}

// Returns the id of a running thread or a negative error. When the start fails, the thread just
// created is deleted, so the caller has nothing to clean up.
SceUID StartThread(const char* name, SceKernelThreadEntry entry, int priority, int stackSize,
                   SceUInt attributes, SceSize argSize, void* args) {
    const SceUID id = sceKernelCreateThread(name, entry, priority, stackSize, attributes, nullptr);
    if (id < 0) {
        return id;
    }
    const int r = sceKernelStartThread(id, argSize, args);
    if (r < 0) {
        sceKernelDeleteThread(id);
        return r;
    }
    return id;
}

// The wait-multiple attribute lets more than one thread wait on the same flag.
SceUID CreateEventFlag(const char* name, SceUInt initialPattern) {
    return sceKernelCreateEventFlag(name, PSP_EVENT_WAITMULTIPLE, initialPattern, nullptr);
}

// Waits without a timeout and lets the calling thread's callbacks run meanwhile. The matched
// pattern is discarded; only the kernel's status is returned.
int WaitEventFlag(SceUID flag, SceUInt pattern, SceUInt mode) {
    SceUInt out = 0;
    return sceKernelWaitEventFlagCB(flag, pattern, mode, &out, nullptr);
}

int SetEventFlag(SceUID flag, SceUInt pattern) {
    return sceKernelSetEventFlag(flag, pattern);
}

DecompressWorker::~DecompressWorker() {
    if (thread_ > 0) {
        Stop();
    }
}

void DecompressWorker::Lock() {
    if (sema_ > 0) {
        sceKernelWaitSema(sema_, 1, nullptr);
    }
}

void DecompressWorker::Unlock() {
    if (sema_ > 0) {
        sceKernelSignalSema(sema_, 1);
    }
}

// The ring, run_ and the semaphore must be ready before the thread is created, since Run leaves at
// once when run_ is 0 and uses the semaphore through Lock.
void DecompressWorker::Start() {
    std::memset(slots_, 0, sizeof slots_);
    lastTicket_ = 0;
    write_ = 0;
    count_ = 0;
    run_ = 1;
    sema_ = sceKernelCreateSema("decompress info modify", 0x100, 1, 2, nullptr);
    // The kernel copies the argument block to the new thread's stack, so passing the address of a
    // local is enough; ThreadEntry copies the pointer back out.
    DecompressWorker* self = this;
    thread_ = StartThread("decompress", &DecompressWorker::ThreadEntry, kPriority, 4096, 0,
                          sizeof self, &self);
}

// Clears run_ before the wakeup so that the woken loop ends. An inflate in progress is finished
// first, while jobs still queued are not served. The semaphore goes last because the thread may
// use it until it has ended.
void DecompressWorker::Stop() {
    run_ = 0;
    if (thread_ > 0) {
        sceKernelWakeupThread(thread_);
        sceKernelWaitThreadEnd(thread_, nullptr);
        sceKernelDeleteThread(thread_);
    }
    thread_ = 0;
    if (sema_ > 0) {
        sceKernelDeleteSema(sema_);
    }
    sema_ = 0;
}

int DecompressWorker::ThreadEntry(SceSize args, void* argp) {
    if (args < sizeof(DecompressWorker*) || argp == nullptr) {
        return 0;
    }
    DecompressWorker* self;
    std::memcpy(&self, argp, sizeof self);
    self->Run();
    return 0;
}

void DecompressWorker::Run() {
    while (run_ != 0) {
        // This unlocked look only skips needless locking; the scan below repeats the check under
        // the semaphore, and have stays false if nothing is queued.
        if (count_ > 0) {
            Lock();
            Slot job{};
            bool have = false;
            for (int k = 0; k < count_; ++k) {
                // The oldest entry lies count_ slots behind write_, and adding kSlots keeps the
                // index from going negative: with write_ 1 and count_ 3 the scan visits slots 6, 7
                // and 0.
                Slot& s = slots_[(write_ - count_ + k + kSlots) % kSlots];
                if (s.state == kQueued) {
                    s.state = kRunning;
                    // Works from a copy, because Remove can shift entries to other slots while the
                    // inflate runs.
                    job = s;
                    have = true;
                    break;
                }
            }
            Unlock();
            if (have) {
                const int32_t result = DecompressInflate(job.destination, job.capacity, job.source);
                Lock();
                // Looks the job up again by ticket, as its slot may have moved or been removed
                // since; in the latter case the result is dropped.
                const int i = Find(job.ticket);
                if (i >= 0) {
                    slots_[i].state = kDone;
                    slots_[i].result = result;
                }
                Unlock();
            }
        }
        // The kernel counts wakeups sent to a thread that is not asleep, so a Submit during an
        // inflate makes this return at once and the next job gets its pass.
        sceKernelSleepThread();
    }
}

// Expects the caller to hold the lock, and the index is valid only as long as it is held. Tickets
// start at 1, so 0, the failure value of Submit, is never found.
int DecompressWorker::Find(int32_t ticket) const {
    if (ticket <= 0) {
        return -1;
    }
    for (int k = 0; k < count_; ++k) {
        const int i = (write_ - count_ + k + kSlots) % kSlots;
        if (slots_[i].ticket == ticket && slots_[i].state != kFree) {
            return i;
        }
    }
    return -1;
}

// Closes the gap by moving the older entries one slot forward, leaving write_ and the submission
// order as they were. With write_ 5 and count_ 3, removing slot 3 copies slot 2 into 3, clears
// slot 2 and leaves slots 3 and 4. The caller holds the lock.
void DecompressWorker::Remove(int index) {
    const int oldest = (write_ - count_ + kSlots) % kSlots;
    int j = index;
    while (j != oldest) {
        const int prev = (j - 1 + kSlots) % kSlots;
        slots_[j] = slots_[prev];
        j = prev;
    }
    slots_[oldest] = Slot{};
    --count_;
}

// Returns 0 when all eight slots are taken, including by done jobs not yet released. The buffers
// are kept by pointer and must stay valid until the job is done or removed.
int32_t DecompressWorker::Submit(void* destination, uint32_t capacity, const void* source) {
    Lock();
    if (count_ >= kSlots || slots_[write_].state != kFree) {
        Unlock();
        return 0;
    }
    // Wraps to 1 after the largest positive value, so a ticket is never 0 or negative.
    const int32_t ticket = (lastTicket_ >= 0x7fffffff || lastTicket_ < 0) ? 1 : lastTicket_ + 1;
    lastTicket_ = ticket;
    slots_[write_] = {kQueued, destination, capacity, source, ticket, 0};
    write_ = (write_ + 1) % kSlots;
    ++count_;
    Unlock();
    if (thread_ > 0) {
        sceKernelWakeupThread(thread_);
    }
    return ticket;
}

bool DecompressWorker::IsDone(int32_t ticket) {
    Lock();
    const int i = Find(ticket);
    const bool done = i >= 0 && slots_[i].state == kDone;
    Unlock();
    return done;
}

// A 0 can mean either unfinished or a finished job that wrote nothing; IsDone tells the two apart.
int32_t DecompressWorker::GetResult(int32_t ticket) {
    Lock();
    const int i = Find(ticket);
    const int32_t r = i < 0 ? kUnknownTicket : (slots_[i].state == kDone ? slots_[i].result : 0);
    Unlock();
    return r;
}

bool DecompressWorker::Wait(int32_t ticket) {
    Lock();
    const int i = Find(ticket);
    const bool waitable = i >= 0 && slots_[i].state != kDone;
    Unlock();
    if (!waitable) {
        return false;
    }
    // A lower number is a higher priority here, so the worker goes from 33 to 31 for the wait and
    // back afterwards.
    if (thread_ > 0) {
        sceKernelChangeThreadPriority(thread_, kWaitPriority);
    }
    for (;;) {
        Lock();
        const int k = Find(ticket);
        const bool finished = k < 0 || slots_[k].state == kDone;
        Unlock();
        // A ticket removed by another thread also ends the wait, and without a worker thread the
        // loop stops instead of polling forever.
        if (finished || thread_ <= 0) {
            break;
        }
        // Sleeps 10 ms between polls, with the semaphore free so that the worker can store its
        // result.
        sceKernelDelayThread(10000);
    }
    if (thread_ > 0) {
        sceKernelChangeThreadPriority(thread_, kPriority);
    }
    return true;
}

// Frees the slot of a done job only, so the result must be read with GetResult beforehand.
bool DecompressWorker::Release(int32_t ticket) {
    Lock();
    const int i = Find(ticket);
    if (i < 0 || slots_[i].state != kDone) {
        Unlock();
        return false;
    }
    Remove(i);
    Unlock();
    return true;
}

void DecompressWorker::Cancel(int32_t ticket) {
    Lock();
    int i = Find(ticket);
    const bool running = i >= 0 && slots_[i].state == kRunning;
    Unlock();
    if (i < 0) {
        return;
    }
    // A job seen running is waited for, since the inflate is still writing to its destination; a
    // queued or done one is removed directly.
    if (running) {
        Wait(ticket);
    }
    Lock();
    // The index found earlier may be stale after the unlock or the wait, so the ticket is looked
    // up again.
    i = Find(ticket);
    if (i >= 0) {
        Remove(i);
    }
    Unlock();
}

// The out array needs room for up to kSlots tickets.
int DecompressWorker::OrderedTickets(int32_t* out) {
    for (int k = 0; k < count_; ++k) {
        out[k] = slots_[(write_ - count_ + k + kSlots) % kSlots].ticket;
    }
    return count_;
}
