// The standard program: the module as the console's loader would start it, on the host layer.
#include <cstdlib>
#include <new>

#include "platform/host/ProgramMain.h"
#include "standard/app/AppSystem.h"
#include "standard/core/MemoryManager.h"

// Global allocation of the program goes to the game's current heap (see MemOperatorNew).
void* operator new(std::size_t size) {
    return MemOperatorNew(size);
}
void* operator new[](std::size_t size) {
    return MemOperatorNew(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return MemOperatorNew(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return MemOperatorNew(size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    MemOperatorDelete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    MemOperatorDelete(p);
}
void operator delete(void* p) noexcept {
    MemOperatorDelete(p);
}
void operator delete[](void* p) noexcept {
    MemOperatorDelete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    MemOperatorDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    MemOperatorDelete(p);
}

int main(int argc, char** argv) {
    const host::ModuleInfo module{kModuleName, &module_start, 32, 0x1000, PSP_THREAD_ATTR_USER};
    return host::programMain(argc, argv, module);
}
