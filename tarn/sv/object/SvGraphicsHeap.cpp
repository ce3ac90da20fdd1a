/*
 * Forwards to the platform heap, raising zero sizes to one byte.
 */
#include "tarn/sv/object/SvGraphicsHeap.h"

#include "tarn/yq/YqHeap.h"

void* SvGraphicsHeapAlloc(uint32_t size) {
    return YqAllocAlign(size ? size : 1, 16);
}

void SvGraphicsHeapFree(void* block) {
    if (block)
        YqFree(block);
}
