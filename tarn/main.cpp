// The tarn_psp program: the module as the console's loader would start it, on the host layer.
#include <cstdlib>
#include <new>

#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// Guest code allocates from the system heap once it exists; host code (and guest code before
// the heap) from the host allocator. A block is returned to whichever owns it.
void* allocate(std::size_t size) {
    if (host::onGuestThread() && KdSystemGetHeap() && size <= 0xFFFFFFF0u) {
        if (void* p = KdSystemHeapNew(static_cast<uint32_t>(size), YQ_CALLER()))
            return p;
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void release(void* p) {
    if (!p)
        return;
    if (!guest::contains(p)) {
        std::free(p);
        return;
    }
    // A block of a system heap that has ended goes with the heap.
    if (KdSystemGetHeap())
        KdSystemHeapDelete(p, YQ_CALLER());
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}

int main(int argc, char** argv) {
    const host::ModuleInfo module{"tarn_psp", &TarnModuleStart, 32, 0x1000, PSP_THREAD_ATTR_USER};
    return host::programMain(argc, argv, module);
}
