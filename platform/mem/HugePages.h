#pragma once

#include <cstddef>

namespace host {

// The size of a transparent huge page on the host's x86-64 and arm64 kernels.
constexpr size_t kHugePage = size_t(2) << 20;

constexpr size_t hugeRounded(size_t size) {
    return (size + kHugePage - 1) & ~(kHugePage - 1);
}

// Private anonymous memory of hugeRounded(size) bytes starting at a huge-page boundary, with
// protection `prot` and mmap `flags` added to MAP_PRIVATE | MAP_ANONYMOUS; nullptr when the host
// has no room. Release it with munmap of hugeRounded(size) bytes.
void* mapHugeAligned(size_t size, int prot, int flags);

// Asks for huge pages in [at, at + size) (both huge-page aligned): one fault and one zeroing
// per 2 MiB instead of one per 4 KiB page. Only a hint; the memory reads the same either way.
void adviseHugePages(void* at, size_t size);

}  // namespace host
