#pragma once
// The library allocator: blocks from the heap the game gives the library (null without one).
#include <cstdint>

class YqHeap;

void FrSetHeap(YqHeap* heap);
YqHeap* FrGetHeap();
void* FrAlloc(uint32_t size);
void FrFree(void* block);
