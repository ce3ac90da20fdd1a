#include "tarn/ferrolin/FrAlloc.h"

#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

namespace {
YqHeap* g_heap = nullptr;
}

void FrSetHeap(YqHeap* heap) {
    g_heap = heap;
}

YqHeap* FrGetHeap() {
    return g_heap;
}

void* FrAlloc(uint32_t size) {
    return g_heap ? g_heap->AllocAlign(size, 16, YQ_CALLER()) : nullptr;
}

void FrFree(void* block) {
    if (block)
        YqFree(block, YQ_CALLER());
}
