#pragma once
// Synch buffers: a CPU-side buffer that game code writes during the frame and a GE-side copy
// in frame memory; every buffer written since the last copy is copied at the next frame begin.
#include <cstdint>

constexpr uint32_t kSvSynchLocked = 1u << 0;
constexpr uint32_t kSvSynchLockedRead = 1u << 1;
constexpr uint32_t kSvSynchWritten = 1u << 2;
constexpr uint32_t kSvSynchCopying = 1u << 29;
constexpr uint32_t kSvSynchQueued = 1u << 30;
constexpr uint32_t kSvSynchFailed = 1u << 31;

struct SvSynchBufferData {
    SvSynchBufferData* next;
    uint32_t flags;
    uint32_t frameBlock;  // frame memory to return, 0 when the GE side was given
    uint8_t* geData;
    uint8_t* cpuData;
    uint32_t size;
    uint32_t alignment;
};

void SvSynchBufferCreate(SvSynchBufferData* record, void* cpuData, void* geData, uint32_t size,
                         uint32_t alignment);
void SvSynchBufferDestroy(SvSynchBufferData* record, int deleteRecord);
void* SvSynchBufferLock(SvSynchBufferData* record, uint32_t flags);
void SvSynchBufferUnlock(SvSynchBufferData* record);
// Manager (one per program): 1 on success.
int SvSynchBufferManagerCreate();
void SvSynchBufferManagerDestroy();
bool SvSynchBufferManagerExists();
void SvSynchBufferFlush();
