/*
 * Starts and stops the platform layer and lends the graphics library its heap and stopwatch
 * functions through a table of pointers. Start-up runs graphics library, log, heap system, then
 * stopwatches; shut-down takes the heap system, the log and the graphics library down in the
 * opposite order.
 */
#include "tarn/yq/YqSystem.h"

#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/sv/system/SvPlatformHooks.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTimer.h"

YqFsServer* g_pYqFsServer = nullptr;
YqPadServer* g_pYqPadServer = nullptr;
YqMouseServer* g_pYqMouseServer = nullptr;
YqKeyboardServer* g_pYqKeyboardServer = nullptr;
YqVibrateServer* g_pYqVibrateServer = nullptr;

namespace {

// The graphics library supplies the storage that heapCreate builds a YqHeap in, so a YqHeap that
// outgrows it must stop the build here.
static_assert(sizeof(YqHeap) <= kSvHeapObjectBytes && alignof(YqHeap) <= 16);

YqHeap* heapCreate(void* storage, void* area, uint32_t size, uint32_t alignment) {
    auto* heap = new (storage) YqHeap(area, size, alignment);
    // A heap without kFormatted is destroyed again and reported as null; the storage itself stays
    // with the caller.
    if (heap->GetFlags() & YqHeap::kFormatted)
        return heap;
    heap->~YqHeap();
    return nullptr;
}

void heapDestroy(YqHeap* heap) {
    heap->~YqHeap();
}

void* heapAlloc(YqHeap* heap, uint32_t size, uint32_t alignment) {
    // A null heap selects the default allocation functions. Alignments 0 and 1 both take the plain
    // path.
    if (!heap)
        return alignment > 1 ? YqAllocAlign(size, alignment) : YqAlloc(size);
    return alignment > 1 ? heap->AllocAlign(size, alignment) : heap->Alloc(size);
}

void heapFree(void* block) {
    // No heap is passed in, so YqFree has to work from the block alone.
    YqFree(block);
}

void heapFigures(const YqHeap* heap, uint32_t out[3]) {
    YqHeapStats stats{};
    YqHeapGetQuickStats(heap, &stats);
    out[0] = stats.managedSize;
    out[1] = stats.freeBytes;
    out[2] = stats.largestFree;
}

// Handed over by address, so it must have static lifetime.
const SvPlatformHooks kGraphicsHooks{heapCreate, heapDestroy, heapAlloc,
                                     heapFree,   heapFigures, YqTimerGetElapsed};

}  // namespace

void YqInstallGraphicsHooks() {
    SvSetPlatformHooks(&kGraphicsHooks);
}

int YqSystemInit(const uint32_t* configuration, uint32_t argument) {
    // The graphics start-up clears the print function, so it runs before the log hands it one.
    YqInstallGraphicsHooks();
    SvProcessStartup(configuration, argument ? guest::toHost(argument) : nullptr);
    SvSetErrorTrap(YqErrorTrap);
    YqLogInit();
    YqHeapSystemInit();
    g_pYqFsServer = nullptr;
    g_pYqPadServer = nullptr;
    g_pYqMouseServer = nullptr;
    g_pYqKeyboardServer = nullptr;
    g_pYqVibrateServer = nullptr;
    // A stopwatch that was not started has a start of 0 and would report the whole system time as
    // elapsed.
    YqTimerStart(1);
    YqTimerStart(0);
    return 1;
}

void YqSystemTerm() {
    g_pYqVibrateServer = nullptr;
    YqHeapSystemTerm();
    YqLogTerm();
    SvProcessShutdown();
}
