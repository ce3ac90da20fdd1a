#pragma once
// The program's global operator new and delete: guest threads allocate from the game's current
// heap through a hook the game installs, host threads (and guest threads before the game has a
// heap) from the host allocator. A game heap that cannot serve is never hidden: each fallback to
// the host allocator is counted, logged once, and the program entry fails the run on it.
// Module of the host layer; it may use platform/base, platform/mem and platform/kernel.
// Linking a call of setGameAllocator pulls in the operator definitions (they share one object).
#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

struct GameAllocator {
    // Serve from the game's heap. Return nullptr to let the host allocator serve; set
    // *heapFull when a game heap exists but cannot serve (that fallback is counted).
    void* (*allocate)(std::size_t size, const void* caller, bool* heapFull);
    // Return a block that lies in guest memory to the game.
    void (*release)(void* p, const void* caller);
    // Name of the heap that serves now, for the fallback report (may return nullptr).
    const char* (*heapName)();
};

// Installs the game's hook; nullptr: the host allocator only. The hook must outlive its use.
void setGameAllocator(const GameAllocator* allocator);

struct HeapFallbacks {
    uint64_t count;
    uint64_t bytes;
    std::string lastHeap;
};
// Allocations a full game heap left to the host allocator since the last reset.
HeapFallbacks heapFallbacks();
void resetHeapFallbacks();

}  // namespace host
