#include "tarn/TarnAllocator.h"

#include <cstddef>

#include "platform/host/GameAllocator.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// The calling code address is recorded with each block. Without a system heap the host serves
// (start-up and shut-down); a heap that cannot serve is a fallback the host counts.
void* allocate(std::size_t size, const void* caller, bool* heapFull) {
    if (!KdSystemGetHeap())
        return nullptr;
    if (size <= 0xFFFFFFF0u) {
        if (void* p = KdSystemHeapNew(static_cast<uint32_t>(size), YqCodeAddress(caller)))
            return p;
    }
    *heapFull = true;
    return nullptr;
}

// A block of a system heap that has ended goes with the heap.
void release(void* p, const void* caller) {
    if (KdSystemGetHeap())
        KdSystemHeapDelete(p, YqCodeAddress(caller));
}

const char* heapName() {
    return "KdSystem";
}

constexpr host::GameAllocator kSystemHeapAllocator = {&allocate, &release, &heapName};

}  // namespace

void TarnInstallAllocator() {
    host::setGameAllocator(&kSystemHeapAllocator);
}
