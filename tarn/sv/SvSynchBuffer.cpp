/*
 * Pairs a CPU-side buffer with a GE-side one and copies the first to the second in batches. A
 * caller locks a record, writes through the returned pointer and unlocks it, which queues the
 * record on the manager's linked list; SvSynchBufferFlush later copies the queued records and
 * empties the list. The manager must exist before the unlock for a write to be queued. It links
 * records through their own next field and does not own them.
 */
#include "tarn/sv/SvSynchBuffer.h"

#include <cstring>
#include <new>

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"

namespace {

struct Manager {
    SvSynchBufferData* head = nullptr;
    int failed = 0;
    SceUID sema = -1;
};
Manager* g_manager = nullptr;

// Without a manager or a valid semaphore this does nothing, so callers need no check of their own.
void waitSema() {
    if (g_manager && g_manager->sema >= 0)
        sceKernelWaitSema(g_manager->sema, 1, nullptr);
}
void signalSema() {
    if (g_manager && g_manager->sema >= 0)
        sceKernelSignalSema(g_manager->sema, 1);
}

}  // namespace

void SvSynchBufferCreate(SvSynchBufferData* r, void* cpuData, void* geData, uint32_t size,
                         uint32_t alignment) {
    std::memset(r, 0, sizeof *r);
    if (!geData) {
        // The extra alignment bytes leave room to round the start up. The sum is 64-bit so that an
        // overflowing size takes the failure path instead of wrapping to a small allocation.
        const uint64_t bytes = uint64_t(size) + alignment;
        const uint32_t block =
            bytes > 0xFFFFFFFFu ? 0 : SvDeviceAllocFrameMemory(SvGetDevice(), uint32_t(bytes));
        if (!block) {
            SvReportError(3, 25);
            r->flags = kSvSynchFailed;
            return;
        }
        r->frameBlock = block;
        const uint32_t a = alignment ? alignment : 1;
        // Rounds up to the next multiple: block 0x1004 with alignment 16 gives 0x1010. The
        // unrounded address stays in frameBlock, since that is what must be freed.
        r->geData = guest::toHost<uint8_t>((block + a - 1) / a * a);
    } else {
        r->geData = static_cast<uint8_t*>(geData);
    }
    r->cpuData = static_cast<uint8_t*>(cpuData);
    r->size = size;
    r->alignment = alignment;
}

void SvSynchBufferDestroy(SvSynchBufferData* r, int deleteRecord) {
    if (!r)
        return;
    if (g_manager) {
        // A record still queued leaves the queue first.
        for (SvSynchBufferData** at = &g_manager->head; *at; at = &(*at)->next)
            if (*at == r) {
                *at = r->next;
                break;
            }
    }
    // frameBlock is zero when the caller supplied the GE memory, which is then left to the caller.
    if (r->frameBlock)
        SvDeviceFreeFrameMemory(SvGetDevice(), r->frameBlock);
    std::memset(r, 0, sizeof *r);
    if (deleteRecord)
        delete r;
}

void* SvSynchBufferLock(SvSynchBufferData* r, uint32_t flags) {
    if (flags == 0)
        flags = 3;
    if (flags & 1)
        r->flags |= kSvSynchLockedRead;
    if (flags & 2)
        r->flags |= kSvSynchWritten;
    r->flags |= kSvSynchLocked;
    // Taking the semaphore and releasing it at once just waits for a running flush to finish, so
    // new writes do not mix with its copy.
    if ((r->flags & kSvSynchWritten) && (r->flags & kSvSynchCopying)) {
        waitSema();
        signalSema();
    }
    return r->cpuData;
}

void SvSynchBufferUnlock(SvSynchBufferData* r) {
    // The queued test keeps a record from being linked twice, which would make the list loop back
    // on itself. Read-only locks queue nothing.
    if ((r->flags & kSvSynchWritten) && !(r->flags & kSvSynchQueued) && g_manager) {
        r->next = g_manager->head;
        g_manager->head = r;
        r->flags |= kSvSynchQueued;
    }
    r->flags &= ~(kSvSynchLocked | kSvSynchLockedRead | kSvSynchWritten);
}

int SvSynchBufferManagerCreate() {
    SvSynchBufferManagerDestroy();
    g_manager = new (std::nothrow) Manager;
    if (!g_manager)
        return 0;
    // Initial and maximum count are both 1, so the semaphore acts as a mutex.
    g_manager->sema = sceKernelCreateSema("SvSynchBufferSema", 256, 1, 1, nullptr);
    if (g_manager->sema < 0)
        g_manager->failed = 1;
    return g_manager->failed ? 0 : 1;
}

void SvSynchBufferManagerDestroy() {
    if (!g_manager)
        return;
    if (g_manager->sema >= 0) {
        waitSema();
        signalSema();
        sceKernelDeleteSema(g_manager->sema);
    }
    delete g_manager;
    g_manager = nullptr;
}

bool SvSynchBufferManagerExists() {
    return g_manager != nullptr;
}

void SvSynchBufferFlush() {
    if (!g_manager)
        return;
    waitSema();
    for (SvSynchBufferData* r = g_manager->head; r; r = r->next) {
        r->flags &= ~kSvSynchQueued;
        r->flags |= kSvSynchCopying;
        if (r->geData && r->cpuData && r->size)
            std::memcpy(r->geData, r->cpuData, r->size);
    }
    for (SvSynchBufferData* r = g_manager->head; r;) {
        // The successor is read first because the link is cleared before moving on.
        SvSynchBufferData* next = r->next;
        r->flags &= ~kSvSynchCopying;
        r->next = nullptr;
        r = next;
    }
    g_manager->head = nullptr;
    signalSema();
}
