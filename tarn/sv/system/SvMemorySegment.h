#pragma once
// Memory allocators of the graphics library's system layer: a best-fit segment allocator over
// an address range the program does not touch directly (the VRAM left after the frame and depth
// buffers), the 16-byte-unit scratch stack (the draw arena and the per-frame work sit beside
// it).
// Module of tarn_psp's graphics library; it may use platform/base and platform/mem (the
// library core above it installs its error reporters here).
#include <cstdint>

// Reports of the core and object-layer tables, forwarded to the reporters the library core
// installs when it links its tables (none before).
using SvSystemReporter = void (*)(int severity, int code);
void SvSystemSetReporters(SvSystemReporter core, SvSystemReporter object);
void SvSystemReportCore(int severity, int code);
void SvSystemReportObject(int severity, int code);

// The program's stop on a fatal fault (the platform's error trap, installed at its start-up).
// Without one the program aborts.
using SvErrorTrap = void (*)();
void SvSetErrorTrap(SvErrorTrap trap);
[[noreturn]] void SvStop();

struct SvSegmentNode {
    uint32_t flags;  // bit 30: in use
    uint32_t start;
    uint32_t size;
    SvSegmentNode* prev;  // free or used list
    SvSegmentNode* next;
    SvSegmentNode* addrPrev;  // address order
    SvSegmentNode* addrNext;
};

struct SvMemorySegment {
    uint32_t start;
    uint32_t size;
    uint32_t align;
    SvSegmentNode* pool;  // node array, or null when nodes come one by one
    SvSegmentNode* freeNodes;
    SvSegmentNode* first;     // first block in address order
    SvSegmentNode* freeList;  // ascending size
    SvSegmentNode* used;
};

// Errors are reported (3, 104) and leave a segment from which every allocation fails.
void SvMemorySegmentCreate(SvMemorySegment* seg, uint32_t start, uint32_t size, uint32_t align,
                           uint32_t nodes);
void SvMemorySegmentDestroy(SvMemorySegment* seg, int flags);
// Best fit, placed at the high end of the chosen free block; 0 when nothing fits.
uint32_t SvMemorySegmentAlloc(SvMemorySegment* seg, uint32_t size);
// Returns 1; an address never handed out is reported (3, 105) and returns 0.
int SvMemorySegmentFree(SvMemorySegment* seg, uint32_t start);
// Blocks in use (leak check at shutdown).
int SvMemorySegmentUsedCount(const SvMemorySegment* seg);

// Scratch stack in units of 16 bytes over a block; frees go in reverse order.
void SvScratchInit(void* block, uint32_t size);
void SvScratchReset();
void* SvScratchAlloc(uint32_t blocks);
void SvScratchFree(void* block);
uint32_t SvScratchGetSize();
uint32_t SvScratchGetUsed();
uint32_t SvScratchGetPeak();
