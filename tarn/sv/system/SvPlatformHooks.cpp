/*
 * Forwards heap and stopwatch calls to a table of callbacks held in one global, with a fallback
 * for each entry that is null.
 */
#include "tarn/sv/system/SvPlatformHooks.h"

#include "platform/kernel/Kernel.h"

namespace {
SvPlatformHooks g_hooks{};
bool g_installed = false;
}  // namespace

void SvSetPlatformHooks(const SvPlatformHooks* hooks) {
    // The table is copied, so the caller's struct need not outlive the call; null clears it again.
    g_hooks = hooks ? *hooks : SvPlatformHooks{};
    g_installed = hooks != nullptr;
}

int SvHasPlatformHooks() {
    return g_installed ? 1 : 0;
}

YqHeap* SvHeapCreate(void* storage, void* area, uint32_t size, uint32_t alignment) {
    if (!g_hooks.heapCreate || !storage || !area || !size)
        return nullptr;
    return g_hooks.heapCreate(storage, area, size, alignment);
}

void SvHeapDestroy(YqHeap* heap) {
    if (heap && g_hooks.heapDestroy)
        g_hooks.heapDestroy(heap);
}

void* SvHeapAlloc(YqHeap* heap, uint32_t size, uint32_t alignment) {
    // A null heap is passed on, since it selects the default heap.
    return g_hooks.alloc ? g_hooks.alloc(heap, size, alignment) : nullptr;
}

void SvHeapFree(void* block) {
    if (block && g_hooks.free)
        g_hooks.free(block);
}

void SvHeapFigures(const YqHeap* heap, uint32_t out[3]) {
    // Cleared first, so the caller reads zeros when no callback fills them in.
    out[0] = out[1] = out[2] = 0;
    if (heap && g_hooks.heapFigures)
        g_hooks.heapFigures(heap, out);
}

uint64_t SvTimerGetElapsed(int index) {
    if (g_hooks.elapsed)
        return g_hooks.elapsed(index);
    return sceKernelGetSystemTimeWide();
}
