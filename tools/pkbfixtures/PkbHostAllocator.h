#pragma once
// The host heap as the engine's allocator, for headless tests and benchmarks.
#include <cstddef>
#include <cstdlib>

#include "standard/pkb/core/PkbAppLink.h"

class PkbHostAllocator : public PkbAllocator {
  public:
    void* Alloc(size_t size) override { return std::malloc(size); }
    void* AllocAligned(size_t size, size_t alignment) override {
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    void Free(void* block) override { std::free(block); }
};
