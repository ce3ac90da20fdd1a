#pragma once
// The draw arena: a bump allocator over the graphics block's draw-arena region, reset at every
// frame begin, for the frame's primitive packets. Each allocation reserves one alignment unit
// more than it returns.
#include <cstdint>

class SvDrawArena {
  public:
    // Over [start, start + size), or over memory of its own from the default allocator when
    // start is null.
    SvDrawArena(void* start, uint32_t size);
    virtual ~SvDrawArena();
    SvDrawArena(const SvDrawArena&) = delete;
    SvDrawArena& operator=(const SvDrawArena&) = delete;

    uint8_t* memory = nullptr;
    uint8_t* current = nullptr;
    uint8_t* alignedStart = nullptr;
    int ownMemory = 0;
    uint32_t size = 0;
    uint8_t* endLimit = nullptr;  // memory + size - 4
    uint32_t capacity = 0;
    uint32_t lastUsed = 0;
    uint32_t peak = 0;
};

void SvDrawArenaCreate(void* start, uint32_t size);
void SvDrawArenaDestroy();
SvDrawArena* SvGetDrawArena();
void SvDrawArenaReset(SvDrawArena* arena);
// `alignment` a power of two; 0 when the arena is full (nothing reported).
void* SvDrawArenaAlloc(SvDrawArena* arena, uint32_t size, uint32_t alignment);
// Bytes taken since the last reset.
uint32_t SvDrawArenaGetUsed(const SvDrawArena* arena);
