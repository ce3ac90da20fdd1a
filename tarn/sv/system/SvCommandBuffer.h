#pragma once
// The frame's GE command buffer: two display lists in one region, between three guard blocks,
// so that the GE draws one list while the other is recorded. One instance, made at graphics
// start-up. Misordered calls are reported and change nothing.
#include <cstdint>

#include "platform/ge/Ge.h"

// Each guard word holds the bytes "SVBF" in memory order.
constexpr uint32_t kSvCommandGuardWord = 0x46425653;

struct SvCommandList {
    uint8_t* start;
    uint32_t size;
    uint32_t used;  // bytes of the last finished list
    uint32_t peak;
};

struct SvCommandBuffer {
    uint8_t* regionBase;
    uint32_t regionSize;
    SvCommandList lists[2];
    uint32_t* guards[3];
    int current;
    int recording;
    uint64_t begun;
    uint32_t capacity;
    uint32_t lastUsed;
    uint32_t peak;
    alignas(16) uint8_t stacks[128];  // four GE call stacks
    PspGeListArgs args;
};

// A region whose size rounded down to 64 is 255 bytes or less stops the program; so does one
// that cannot hold the layout (after reporting (4, 48)).
void SvCommandBufferCreate(void* base, uint32_t size);
void SvCommandBufferDestroy();
SvCommandBuffer* SvGetCommandBuffer();

void SvCommandBufferBegin(SvCommandBuffer* buffer);
void SvCommandBufferEnd(SvCommandBuffer* buffer);
void SvCommandBufferSend(SvCommandBuffer* buffer);
void SvCommandBufferSwap(SvCommandBuffer* buffer);
// 1 while the list's bytes stay below its size, else (2, 55) and 0.
int SvCommandBufferCheckOverrun(SvCommandBuffer* buffer);
// 1 while all three guards hold their word, else (2, 56) and 0.
int SvCommandBufferCheckGuards(SvCommandBuffer* buffer);

// Set when a list goes to the GE, cleared by the GE's end-of-list signal.
int SvGetGeBusy();
void SvSetGeBusy(int busy);
