/*
 * Carves a caller's region into two display lists and runs a frame through Begin, End, Send and
 * Swap. The recording flag gates that order: Begin raises it, End lowers it and stores the
 * finished size, and Send and Swap refuse while it is up. Send works on the current list, so it
 * has to come before Swap, which flips the index. The two Check functions look for a list that
 * outgrew its space.
 */
#include "tarn/sv/system/SvCommandBuffer.h"

#include <cstring>

#include "platform/ge/Gu.h"
#include "platform/kernel/Kernel.h"
#include "tarn/sv/system/SvMemorySegment.h"

namespace {

SvCommandBuffer g_buffer;
SvCommandBuffer* g_instance = nullptr;
int g_geBusy = 0;

void fillGuard(uint32_t* guard) {
    for (int w = 0; w < 16; ++w)
        guard[w] = kSvCommandGuardWord;
}

}  // namespace

void SvCommandBufferCreate(void* base, uint32_t size) {
    const uint32_t rounded = size & ~63u;
    if (!base || rounded <= 255)
        SvStop();
    const uintptr_t region = reinterpret_cast<uintptr_t>(base);
    const uintptr_t at = (region + 63) & ~uintptr_t(63);
    // Takes three 64-byte guards off the size, halves the rest and rounds down to 64. For 1024
    // bytes that is (1024 - 192) / 2 = 416, so each list gets 384.
    const uint32_t listSize = ((rounded - 192) / 2) & ~63u;
    const uintptr_t end = at + 3 * 64 + 2 * uintptr_t(listSize);
    // Aligning the start can use up to 63 bytes that the list size did not allow for. With 960
    // bytes starting one past a 64-byte boundary, the layout would end 62 bytes beyond the region.
    if (region + size < end) {
        SvSystemReportCore(4, 48);
        SvStop();
    }
    SvCommandBuffer& b = g_buffer;
    std::memset(&b, 0, sizeof b);
    b.regionBase = static_cast<uint8_t*>(base);
    b.regionSize = size;
    auto* p = reinterpret_cast<uint8_t*>(at);
    for (int i = 0; i < 3; ++i) {
        b.guards[i] = reinterpret_cast<uint32_t*>(p);
        fillGuard(b.guards[i]);
        p += 64;
        if (i < 2) {
            b.lists[i] = {p, listSize, 0, 0};
            p += listSize;
        }
    }
    b.capacity = listSize;
    b.args = {sizeof(PspGeListArgs), nullptr, 4, b.stacks};
    g_instance = &b;
}

void SvCommandBufferDestroy() {
    if (!g_instance)
        return;
    // The GE may still be reading a list in the caller's region, so wait for it before letting go.
    // The region itself is not freed here.
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    g_instance = nullptr;
}

SvCommandBuffer* SvGetCommandBuffer() {
    return g_instance;
}

void SvCommandBufferBegin(SvCommandBuffer* b) {
    if (!b)
        return;
    if (b->recording) {
        SvSystemReportCore(4, 50);
        return;
    }
    SvCommandList& list = b->lists[b->current];
    list.used = 0;
    // GU_SEND only records; nothing is drawn until sceGuSendList queues the list.
    sceGuStart(GU_SEND, list.start, int(list.size));
    if (sceGuGetListPointer() != reinterpret_cast<uint32_t*>(list.start)) {
        SvSystemReportCore(4, 53);
        return;
    }
    sceGuSignal(2, 2);
    b->recording = 1;
    ++b->begun;
}

void SvCommandBufferEnd(SvCommandBuffer* b) {
    if (!b)
        return;
    if (!b->recording) {
        SvSystemReportCore(4, 51);
        return;
    }
    sceGuSignal(2, 3);
    const int size = sceGuFinish();
    if (size < 0) {
        SvSystemReportCore(4, 54);
        return;
    }
    b->lists[b->current].used = uint32_t(size);
    b->recording = 0;
}

void SvCommandBufferSend(SvCommandBuffer* b) {
    if (!b)
        return;
    if (b->recording) {
        SvSystemReportCore(4, 52);
        return;
    }
    const SvCommandList& list = b->lists[b->current];
    if (!list.used)
        return;
    // Raised before the list is queued, so that an end signal arriving at once is not overwritten
    // by a late 1.
    g_geBusy = 1;
    // The GE reads main memory, not the CPU's data cache, so the recorded commands must be written
    // back first.
    sceKernelDcacheWritebackInvalidateRange(list.start, list.size);
    sceGuSendList(GU_TAIL, list.start, &b->args);
}

void SvCommandBufferSwap(SvCommandBuffer* b) {
    if (!b)
        return;
    if (b->recording) {
        SvSystemReportCore(4, 52);
        return;
    }
    SvCommandList& list = b->lists[b->current];
    if (list.used > list.peak)
        list.peak = list.used;
    b->lastUsed = list.used;
    if (list.used > b->peak)
        b->peak = list.used;
    b->current = 1 - b->current;
}

int SvCommandBufferCheckOverrun(SvCommandBuffer* b) {
    if (!b)
        return 1;
    const SvCommandList& list = b->lists[b->current];
    // An open list has no final size yet, so its running length is asked of the library. A list
    // exactly as long as its space already counts as an overrun.
    const uint32_t n = b->recording ? uint32_t(sceGuCheckList()) : list.used;
    if (n < list.size)
        return 1;
    SvSystemReportCore(2, 55);
    return 0;
}

int SvCommandBufferCheckGuards(SvCommandBuffer* b) {
    if (!b)
        return 1;
    for (const uint32_t* guard : b->guards)
        for (int w = 0; w < 16; ++w)
            if (guard[w] != kSvCommandGuardWord) {
                SvSystemReportCore(2, 56);
                return 0;
            }
    return 1;
}

int SvGetGeBusy() {
    return g_geBusy;
}

void SvSetGeBusy(int busy) {
    g_geBusy = busy;
}
