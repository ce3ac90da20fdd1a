/*
 * Replaces the global operator new and delete for the whole program. The forms of new end in
 * allocate, directly or through allocateOrThrow, and the forms of delete end in release. The two
 * sides share only the hook pointer: allocate picks a heap by the calling thread, while release
 * picks by the block's address, so a block may be freed on another kind of thread than the one
 * that made it.
 */
#include "platform/host/GameAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/host/HeapFallbacks.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace host {

namespace {

std::atomic<const GameAllocator*> g_allocator{nullptr};

void* hostAllocate(std::size_t size) noexcept {
    // malloc(0) may return nullptr, which allocateOrThrow would take for exhausted memory and turn
    // into bad_alloc, so zero bytes become one.
    return std::malloc(size ? size : 1);
}

// The game's heap on a guest thread once the game has set one, the host allocator otherwise.
void* allocate(std::size_t size, const void* caller) noexcept {
    const GameAllocator* game = g_allocator.load(std::memory_order_acquire);
    if (game && game->allocate && onGuestThread()) {
        bool heapFull = false;
        if (void* p = game->allocate(size, caller, &heapFull))
            return p;
        // A nullptr with the flag still false goes to the host allocator uncounted.
        if (heapFull)
            noteHeapFallback(size, game->heapName ? game->heapName() : nullptr);
    }
    return hostAllocate(size);
}

void* allocateOrThrow(std::size_t size, const void* caller) {
    if (void* p = allocate(size, caller))
        return p;
    throw std::bad_alloc();
}

void release(void* p, const void* caller) noexcept {
    if (!p)
        return;
    // Guest blocks must not reach std::free, which did not hand them out; with no release hook
    // they are left as they are.
    if (guest::contains(p)) {
        const GameAllocator* game = g_allocator.load(std::memory_order_acquire);
        if (game && game->release)
            game->release(p, caller);
        return;
    }
    std::free(p);
}

}  // namespace

void setGameAllocator(const GameAllocator* allocator) {
    // Pairs with the acquire loads, so a thread that sees the pointer also sees the fields filled
    // in before this call.
    g_allocator.store(allocator, std::memory_order_release);
}

}  // namespace host

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ALLOCATOR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GAME_ALLOCATOR_ASAN 1
#endif

#ifdef GAME_ALLOCATOR_ASAN
// Game heaps hand out memory again without the sanitizer's knowledge, so a poisoned array
// cookie left by an earlier new[] in a block would be reported when the block's next owner
// writes it: no cookie poisoning.
extern "C" const char* __asan_default_options() {
    return "poison_array_cookie=0";
}
#endif

// The return address is taken here, in the operator itself, so that the hook gets the code that
// called new and not a helper of this file.
void* operator new(std::size_t size) {
    return host::allocateOrThrow(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return host::allocateOrThrow(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return host::allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return host::allocate(size, __builtin_return_address(0));
}
void operator delete(void* p) noexcept {
    host::release(p, __builtin_return_address(0));
}
void operator delete[](void* p) noexcept {
    host::release(p, __builtin_return_address(0));
}
void operator delete(void* p, std::size_t) noexcept {
    host::release(p, __builtin_return_address(0));
}
void operator delete[](void* p, std::size_t) noexcept {
    host::release(p, __builtin_return_address(0));
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    host::release(p, __builtin_return_address(0));
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    host::release(p, __builtin_return_address(0));
}
