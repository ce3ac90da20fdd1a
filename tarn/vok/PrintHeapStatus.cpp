/*
 * Prints a heap report to the log in a fixed order: heading, optional block list, totals. The list
 * follows the heap's own links from the newest block, so the heap must not change during the walk.
 */
#include "tarn/vok/PrintHeapStatus.h"

#include "platform/mem/GuestMemory.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

void PrintHeapStatus(const YqHeap* heap, const char* title, int listBlocks) {
    // A null heap prints nothing, not even the heading.
    if (!heap)
        return;
    if (title)
        YqPrintWarning("---- %s ----\n", title);
    else
        YqPrintWarning("------------------------\n");
    if (listBlocks) {
        for (void* b = YqHeapGetNewestBlock(heap); b; b = YqHeapGetNextBlock(b))
            YqPrintWarning("Code:0x%08X, Adr:0x%08X, Size:%8d\n",
                           static_cast<unsigned>(YqHeapGetBlockCaller(b)),
                           static_cast<unsigned>(guest::toGuest(b)),
                           static_cast<int>(YqHeapGetBlockSize(b)));
        YqPrintWarning("------------\n");
    }
    YqHeapStats s{};
    YqHeapGetStats(heap, &s);
    // Prints decimal and hexadecimal, so 4096 also shows as 0x00001000. The decimal is signed:
    // from 0x80000000 up it turns negative, and the hexadecimal remains the one to read.
    auto line = [](const char* name, uint32_t v) {
        YqPrintWarning("%s: %10d (0x%08X)\n", name, static_cast<int>(v), static_cast<unsigned>(v));
    };
    line("    total", s.managedSize);
    line("      use", s.usedBytes);
    line("     free", s.freeBytes);
    line("  use_max", s.largestUsed);
    line(" free_max", s.largestFree);
    line("use_count", s.usedCount);
    YqPrintWarning("------------------------\n");
}
