// The tarn_psp program: the module as the console's loader would start it, on the host layer.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// The calling code address is recorded with each block. Guest code allocates from the system heap
// once it exists; host code (and guest code before the heap) from the host allocator. A block is
// returned to whichever owns it.
void* allocate(std::size_t size, uint32_t caller) {
    if (host::onGuestThread() && KdSystemGetHeap() && size <= 0xFFFFFFF0u) {
        if (void* p = KdSystemHeapNew(static_cast<uint32_t>(size), caller))
            return p;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void release(void* p, uint32_t caller) {
    if (!p)
        return;
    if (!guest::contains(p)) {
        std::free(p);
        return;
    }
    // A block of a system heap that has ended goes with the heap.
    if (KdSystemGetHeap())
        KdSystemHeapDelete(p, caller);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size, YQ_CALLER());
}
void* operator new[](std::size_t size) {
    return allocate(size, YQ_CALLER());
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, YQ_CALLER());
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size, YQ_CALLER());
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p, YQ_CALLER());
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p, YQ_CALLER());
}
void operator delete(void* p) noexcept {
    release(p, YQ_CALLER());
}
void operator delete[](void* p) noexcept {
    release(p, YQ_CALLER());
}
void operator delete(void* p, std::size_t) noexcept {
    release(p, YQ_CALLER());
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p, YQ_CALLER());
}

int main(int argc, char** argv) {
    const host::ModuleInfo module{"tarn_psp", &TarnModuleStart, 32, 0x1000, PSP_THREAD_ATTR_USER};
    return host::programMain(argc, argv, module);
}
