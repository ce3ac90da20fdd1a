/*
 * Carves the game's heaps out of blocks taken from the system allocator. Creation makes the work
 * heap first and then a heap for each table row that has a size, building the heap objects inside
 * one static record. Destruction takes both apart and lets creation run again. Work buffers come
 * from the work heap while it exists and from the default allocator otherwise.
 */
#include "tarn/framework/BmGameHeaps.h"

#include <new>

#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

struct HeapRow {
    uint32_t size;
    uint32_t alignment;
    const char* name;
};
// A size of 0 marks a row without a heap of its own: row 0 only lends its name.
constexpr HeapRow kHeaps[kBmHeapCount] = {
    {0, 0, "DEFAULT"},          {256 * 1024, 64, "SOUND"},     {512 * 1024, 16, "AI"},
    {384 * 1024, 16, "EFFECT"}, {128 * 1024, 16, "COLLISION"},
};
constexpr uint32_t kWorkSize = 512 * 1024;

struct GameHeaps {
    bool made = false;
    void* workBlock = nullptr;
    YqHeap* work = nullptr;
    void* blocks[kBmHeapCount] = {};
    YqHeap* heaps[kBmHeapCount] = {};
    // One slot per heap index plus a last one, slot kBmHeapCount, for the work heap. The heap
    // objects live here, not in the blocks they manage.
    alignas(YqHeap) unsigned char storage[kBmHeapCount + 1][sizeof(YqHeap)];
};
GameHeaps g_heaps;

YqHeap* makeHeap(int slot, void* block, uint32_t size, uint32_t alignment) {
    if (!block)
        YqErrorTrap();
    // Placement new takes no memory for the object, so it must be ended by an explicit destructor
    // call, never by delete.
    auto* heap = new (g_heaps.storage[slot]) YqHeap(block, size, alignment, YQ_CALLER());
    if (heap->GetFlags() & YqHeap::kFormatFailed)
        YqErrorTrap();
    return heap;
}

}  // namespace

void BmGameHeapsCreate() {
    if (g_heaps.made)
        return;
    g_heaps.made = true;
    g_heaps.workBlock = KdSystemAlloc(kWorkSize);
    g_heaps.work = makeHeap(kBmHeapCount, g_heaps.workBlock, kWorkSize, 64);
    for (int i = 0; i < kBmHeapCount; ++i) {
        if (kHeaps[i].size == 0 || g_heaps.heaps[i])
            continue;
        g_heaps.blocks[i] = KdSystemAlloc(kHeaps[i].size);
        g_heaps.heaps[i] = makeHeap(i, g_heaps.blocks[i], kHeaps[i].size, kHeaps[i].alignment);
    }
}

void BmGameHeapsDestroy() {
    for (int i = 0; i < kBmHeapCount; ++i) {
        if (g_heaps.heaps[i]) {
            // The heap object goes before its block, so its destructor still finds the memory it
            // was built over.
            g_heaps.heaps[i]->~YqHeap();
            g_heaps.heaps[i] = nullptr;
        }
        if (g_heaps.blocks[i]) {
            KdSystemFree(g_heaps.blocks[i]);
            g_heaps.blocks[i] = nullptr;
        }
    }
    if (g_heaps.work) {
        g_heaps.work->~YqHeap();
        g_heaps.work = nullptr;
    }
    if (g_heaps.workBlock) {
        KdSystemFree(g_heaps.workBlock);
        g_heaps.workBlock = nullptr;
    }
    g_heaps.made = false;
}

int BmGameHeapsExist() {
    return g_heaps.work ? 1 : 0;
}

void* BmGameHeapsAlloc(uint32_t size) {
    return g_heaps.work ? g_heaps.work->Alloc(size, YQ_CALLER()) : nullptr;
}

void BmGameHeapsFree(void* block) {
    if (block && g_heaps.work)
        g_heaps.work->Free(block, YQ_CALLER());
}

YqHeap* BmGameHeapsGetWorkHeap() {
    return g_heaps.work;
}

YqHeap* BmGameHeapsGet(int32_t index) {
    // Index 0 gives null here, although BmGameHeapsName has a name for it.
    return index > 0 && index < kBmHeapCount ? g_heaps.heaps[index] : nullptr;
}

const char* BmGameHeapsName(int32_t index) {
    return index >= 0 && index < kBmHeapCount ? kHeaps[index].name : "";
}

void* BmWorkAlloc(uint32_t size) {
    if (g_heaps.work)
        return g_heaps.work->AllocAlign(size, 16, YQ_CALLER());
    return YqAllocAlign(size, 16, YQ_CALLER());
}

void BmWorkFree(void* buffer) {
    if (buffer)
        YqFree(buffer, YQ_CALLER());
}
