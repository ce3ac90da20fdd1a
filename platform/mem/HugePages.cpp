/*
 * Maps anonymous memory on a 2 MiB boundary and, as a separate step left to the caller, hints that
 * huge pages should back it.
 */
#include "platform/mem/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace host {

void* mapHugeAligned(size_t size, int prot, int flags) {
    const size_t want = hugeRounded(size);
    // Zero here means a size of 0 or one whose rounding wrapped.
    if (want == 0 || want + kHugePage < want)
        return nullptr;
    // Over-reserve by one huge page and trim both ends to the boundary.
    void* p = mmap(nullptr, want + kHugePage, prot, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    // With start at 3 MiB and want 2 MiB, aligned is 4 MiB and 1 MiB goes at each end.
    const size_t tail = (start + want + kHugePage) - (aligned + want);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + want), tail);
    return reinterpret_cast<void*>(aligned);
}

void adviseHugePages(void* at, size_t size) {
#ifdef MADV_HUGEPAGE
    madvise(at, size, MADV_HUGEPAGE);
#else
    (void)at;
    (void)size;
#endif
}

}  // namespace host
