/*
 * Bump allocation over one block: Alloc moves a cursor forward, and Reset takes it back to the
 * start after recording how much was used. Single allocations can't be freed, and every pointer
 * handed out stops being valid at the next Reset. A null memory pointer marks an arena that can't
 * serve, which Alloc, Reset and GetUsed check for.
 */
#include "tarn/sv/system/SvDrawArena.h"

#include <new>

namespace {

SvDrawArena* g_arena = nullptr;

uintptr_t alignUp(uintptr_t v, uintptr_t a) {
    return (v + a - 1) & ~(a - 1);
}

}  // namespace

SvDrawArena::SvDrawArena(void* start, uint32_t bytes) {
    if (!start && bytes) {
        start = ::operator new(bytes, std::nothrow);
        ownMemory = start ? 1 : 0;
    }
    if (!start || bytes < 4)
        return;
    memory = static_cast<uint8_t*>(start);
    size = bytes;
    capacity = bytes;
    current = alignedStart = reinterpret_cast<uint8_t*>(alignUp(uintptr_t(memory), 16));
    endLimit = memory + size - 4;
}

SvDrawArena::~SvDrawArena() {
    if (ownMemory)
        ::operator delete(memory);
}

void SvDrawArenaCreate(void* start, uint32_t size) {
    SvDrawArenaDestroy();
    g_arena = new (std::nothrow) SvDrawArena(start, size);
}

void SvDrawArenaDestroy() {
    delete g_arena;
    g_arena = nullptr;
}

SvDrawArena* SvGetDrawArena() {
    return g_arena;
}

void SvDrawArenaReset(SvDrawArena* a) {
    if (!a || !a->memory)
        return;
    // Counts padding and the spare alignment units as well as the requested bytes.
    a->lastUsed = uint32_t(a->current - a->alignedStart);
    if (a->lastUsed > a->peak)
        a->peak = a->lastUsed;
    a->alignedStart = a->current = reinterpret_cast<uint8_t*>(alignUp(uintptr_t(a->memory), 16));
    a->endLimit = a->memory + a->size - 4;
}

void* SvDrawArenaAlloc(SvDrawArena* a, uint32_t n, uint32_t align) {
    if (!a || !a->memory || align == 0 || (align & (align - 1)))
        return nullptr;
    const uintptr_t at = uintptr_t(a->current);
    // The spare unit covers the shift from aligning the cursor. With the cursor at 0x1014, 20
    // bytes at alignment 16 reserve 16 + 32, so the cursor goes to 0x1044 while the block returned
    // is 0x1020 to 0x1040.
    const uint64_t next = uint64_t(at) + align + alignUp(n, align);
    if (next > uintptr_t(a->endLimit))
        return nullptr;
    a->current = reinterpret_cast<uint8_t*>(uintptr_t(next));
    return reinterpret_cast<void*>(alignUp(at, align));
}

uint32_t SvDrawArenaGetUsed(const SvDrawArena* a) {
    return a && a->memory ? uint32_t(a->current - a->alignedStart) : 0;
}
