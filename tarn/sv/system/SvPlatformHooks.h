#pragma once
// What the graphics library takes from the platform layer above it: heaps formatted over the
// regions of its memory block, allocation from them (or from the default heap), their usage
// figures and the stopwatch. The platform start-up installs these before the library's process
// start-up; without them no heap can be made and time comes from the system clock.
#include <cstdint>

class YqHeap;

// Bytes of storage a heap object is built in.
constexpr uint32_t kSvHeapObjectBytes = 64;

struct SvPlatformHooks {
    // Builds a heap object in `storage` over [area, area + size); null when formatting fails.
    YqHeap* (*heapCreate)(void* storage, void* area, uint32_t size, uint32_t alignment);
    void (*heapDestroy)(YqHeap* heap);
    // From the heap, or from the default heap when it is null.
    void* (*alloc)(YqHeap* heap, uint32_t size, uint32_t alignment);
    // Any block of any heap.
    void (*free)(void* block);
    // Managed size, free bytes, largest free block.
    void (*heapFigures)(const YqHeap* heap, uint32_t out[3]);
    // Microseconds of stopwatch `index`.
    uint64_t (*elapsed)(int index);
};

void SvSetPlatformHooks(const SvPlatformHooks* hooks);
int SvHasPlatformHooks();

YqHeap* SvHeapCreate(void* storage, void* area, uint32_t size, uint32_t alignment);
void SvHeapDestroy(YqHeap* heap);
void* SvHeapAlloc(YqHeap* heap, uint32_t size, uint32_t alignment);
void SvHeapFree(void* block);
// Zeros without a heap.
void SvHeapFigures(const YqHeap* heap, uint32_t out[3]);
uint64_t SvTimerGetElapsed(int index);
