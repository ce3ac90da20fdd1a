#pragma once
// The game heaps: a 512 KB work heap and the sound, AI, effect and collision heaps by index
// (index 0 stands for the default heap), each over a block of the system allocator.
#include <cstdint>

class YqHeap;

enum BmGameHeapIndex : int32_t {
    kBmHeapDefault = 0,
    kBmHeapSound = 1,
    kBmHeapAi = 2,
    kBmHeapEffect = 3,
    kBmHeapCollision = 4,
    kBmHeapCount = 5
};

// Made once; a block or heap that cannot be made stops the game in the error trap.
void BmGameHeapsCreate();
void BmGameHeapsDestroy();
int BmGameHeapsExist();
void* BmGameHeapsAlloc(uint32_t size);
void BmGameHeapsFree(void* block);
YqHeap* BmGameHeapsGetWorkHeap();
// The heap of an index (none for index 0 and out of range).
YqHeap* BmGameHeapsGet(int32_t index);
// The name of a heap index in the heap status display.
const char* BmGameHeapsName(int32_t index);
// A data buffer from the work heap (the default heap while there is none), 16-byte aligned;
// null on failure. BmWorkFree releases it.
void* BmWorkAlloc(uint32_t size);
void BmWorkFree(void* buffer);
