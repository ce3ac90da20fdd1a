/*
 * Adapts the memory manager's operator new and delete functions to the host layer's allocator
 * hook, so that allocation, release and the heap's name all come from the memory manager.
 */
#include "standard/StandardAllocator.h"

#include <cstddef>

#include "platform/host/GameAllocator.h"
#include "standard/core/MemoryManager.h"

namespace {

void* allocate(std::size_t size, const void*, bool* heapFull) {
    return MemOperatorNew(size, heapFull);
}

void release(void* p, const void*) {
    MemOperatorDelete(p);
}

const char* heapName() {
    return MemCurrentHeapName();
}

constexpr host::GameAllocator kCurrentHeapAllocator = {&allocate, &release, &heapName};

}  // namespace

void StandardInstallAllocator() {
    host::setGameAllocator(&kCurrentHeapAllocator);
}
