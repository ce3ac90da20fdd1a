#pragma once
// The background decompression worker: an 8-slot ring of gzip requests served in submission
// order by the thread "decompress" under the semaphore "decompress info modify"; and the
// immediate inflate and the thread and event-flag helpers.
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"
#include "standard/core/MemoryManager.h"

// Unpacks gzip data into destination, at most capacity bytes, on the caller's thread. Returns
// the bytes written or a negative error of the deflate library (0 when an argument is null).
int32_t DecompressInflate(void* destination, uint32_t capacity, const void* source);

class DecompressWorker {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr int kSlots = 8;
    static constexpr int kPriority = 33;
    static constexpr int kWaitPriority = 31;
    // Result of GetResult for a ticket that is not in the ring.
    static constexpr int32_t kUnknownTicket = static_cast<int32_t>(0x80000001);

    enum SlotState : int32_t { kFree = 0, kQueued = 1, kRunning = 2, kDone = 3 };
    struct Slot {
        int32_t state;
        void* destination;
        uint32_t capacity;
        const void* source;
        int32_t ticket;
        int32_t result;  // the inflate's result once done
    };

    DecompressWorker() = default;
    virtual ~DecompressWorker();

    void Start();
    void Stop();
    int32_t Submit(void* destination, uint32_t capacity, const void* source);
    bool IsDone(int32_t ticket);
    // False at once when the request is done or the ticket is not in the ring; otherwise waits
    // for it (the worker raised to 31) and returns true.
    bool Wait(int32_t ticket);
    bool Release(int32_t ticket);
    void Cancel(int32_t ticket);
    // The inflate result of a done request (bytes written or a negative error), 0 while it is
    // not done, kUnknownTicket for a ticket not in the ring.
    int32_t GetResult(int32_t ticket);

    int32_t Count() const { return count_; }
    const Slot& SlotAt(int i) const { return slots_[i]; }
    // Ticket order of the ring, oldest first (tests and reports).
    int OrderedTickets(int32_t* out);
    void SetLastTicket(int32_t t) { lastTicket_ = t; }

  private:
    static int ThreadEntry(SceSize args, void* argp);
    void Run();
    int Find(int32_t ticket) const;  // slot index or -1
    void Remove(int index);
    void Lock();
    void Unlock();

    Slot slots_[kSlots] = {};
    SceUID thread_ = 0;
    SceUID sema_ = 0;
    int32_t lastTicket_ = 0;
    int32_t write_ = 0;
    int32_t count_ = 0;
    int32_t run_ = 0;
};

SceUID StartThread(const char* name, SceKernelThreadEntry entry, int priority, int stackSize,
                   SceUInt attributes, SceSize argSize = 0, void* args = nullptr);
SceUID CreateEventFlag(const char* name, SceUInt initialPattern);
int WaitEventFlag(SceUID flag, SceUInt pattern, SceUInt mode);
int SetEventFlag(SceUID flag, SceUInt pattern);
