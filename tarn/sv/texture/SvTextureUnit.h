#pragma once
// A texture unit: one texture image and its CLUT with the memory holding their pixels, made
// from an "HTSF" surface chunk or from a size and format, shared by reference between texture
// objects.
#include <cstdint>

#include "tarn/sv/SvTexImage.h"

struct SvChunkHeader;
struct SvTextureSystem;
class SvObject;

constexpr uint32_t kSvUnitFailed = 0x40000000;
constexpr uint32_t kSvUnitPixelsLocked = 0x8000;
constexpr uint32_t kSvUnitClutLocked = 0x4000;
constexpr uint32_t kSvUnitFromParameters = 0x2000;
constexpr uint32_t kSvUnitReady = 0x1000;
constexpr uint32_t kSvUnitHasImage = 0x800;
constexpr uint32_t kSvUnitHasClut = 0x400;

struct SvTextureUnit {
    char tag[4];  // "HTXU", "DEAD" after destruction
    uint32_t flags;
    uint32_t creator;
    SvTextureUnit* next;
    SvTextureUnit* prev;
    int32_t refCount;
    SvTextureSystem* system;
    int32_t format;
    void* blocks[2];  // from the texture heap
    uint64_t serial;
    SvObject* attached;
    SvTexImage image;
    SvClutImage clut;
    const uint8_t* upload;
    uint32_t uploadSize;
    uint16_t bits;

    bool IsFailed() const { return (flags & kSvUnitFailed) != 0; }
};

// Memory for a unit: 16-byte aligned from the default heap.
SvTextureUnit* SvTextureUnitAllocate();
void SvTextureUnitCreateFromChunk(SvTextureUnit* unit, SvTextureSystem* system,
                                  const SvChunkHeader* chunk);
void SvTextureUnitCreate(SvTextureUnit* unit, SvTextureSystem* system, uint32_t width,
                         uint32_t height, int32_t format, const void* pixels);
// Bit 0 of `deleteFlag` frees the unit's memory.
void SvTextureUnitDestroy(SvTextureUnit* unit, int deleteFlag);
int SvTextureUnitConvert(SvTextureUnit* unit, const SvClutImage* clut);
int SvTextureUnitReload(SvTextureUnit* unit, const void* pixels, int clut);
uint8_t* SvTextureUnitLock(SvTextureUnit* unit, int level, uint32_t* width, uint32_t* height,
                           uint32_t* bufferWidth);
void SvTextureUnitUnlock(SvTextureUnit* unit);
uint8_t* SvTextureUnitLockClut(SvTextureUnit* unit, int flag, uint32_t* count);
void SvTextureUnitUnlockClut(SvTextureUnit* unit);
