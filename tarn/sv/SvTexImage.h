#pragma once
// Texture and CLUT records of the graphics library: texture type codes, creation from GIM image
// data (inside "HTSF"/"HCSF" chunks), blank textures in frame memory, views of the colour and
// depth buffers, and the accessors the draw code uses to program the GE.
#include <cstdint>

#include "platform/mem/GuestMemory.h"

struct SvChunkHeader;

constexpr uint32_t kSvTexAllocated = 1u << 11;
constexpr uint32_t kSvTexDepthTarget = 1u << 12;
constexpr uint32_t kSvTexDepthView = 1u << 13;
constexpr uint32_t kSvTexDrawView = 1u << 14;
constexpr uint32_t kSvTexDisplayView = 1u << 15;
constexpr uint32_t kSvTexSwizzled = 1u << 19;
constexpr uint32_t kSvTexExternal = 1u << 26;
constexpr uint32_t kSvTexFromImage = 1u << 27;
constexpr uint32_t kSvTexOwnsBlock = 1u << 30;
constexpr uint32_t kSvTexCreated = 1u << 31;
constexpr uint32_t kSvClutBlank = 1u << 26;
constexpr uint32_t kSvClutCreated = 1u << 31;
constexpr uint32_t kSvNoClut = 0xFFFF;
constexpr int kSvTexMaxLevels = 8;

struct SvClutDesc {
    uint32_t flags;
    uint16_t mode;  // GE colour mode 0-3
    uint16_t shift;
    uint16_t mask;
    uint16_t start;
    uint16_t count;
    uint8_t reserved;
    uint8_t bits;  // 16 or 32 per entry
    guest::GuestPtr<uint8_t> data;
};

struct SvTexLevel {
    uint16_t width;  // powers of two
    uint16_t height;
    uint16_t bufferWidth;
    uint16_t rows;  // height in texels
    guest::GuestPtr<uint8_t> pixels;
};

struct SvTexDesc {
    uint32_t flags;
    uint16_t psm;
    uint16_t minBufferWidth;
    uint8_t bits;
    uint8_t reserved;
    uint8_t swizzled;
    uint8_t levelCount;
    SvTexLevel levels[kSvTexMaxLevels];
    const SvClutDesc* clut;
};

struct SvTexImage {
    uint32_t flags;  // low byte: type code
    uint32_t format;
    uint32_t reserved;
    uint32_t clutIndex;  // or surface count
    guest::GuestPtr<uint8_t> uploadSource;
    uint32_t uploadSize;
    uint32_t reserved2[2];
    SvTexDesc desc;
    uint32_t ownedBlock;  // frame memory to free, or 0
};

struct SvClutImage {
    uint32_t flags;
    uint32_t reserved;
    uint32_t surfaceCount;
    uint32_t format;
    SvClutDesc desc;
};

// Type code information: internal format and bits per pixel; false for an unknown type.
bool SvTexTypeInfo(uint32_t type, uint32_t* format, uint32_t* bits);
// GE pixel storage mode of an internal format, or -1 (reported as code 13).
int SvTexFormatToPsm(uint32_t format);

int SvTexImageFromHtsf(SvTexImage* texture, SvClutImage* clut, SvChunkHeader* chunk);
int SvClutImageFromHcsf(SvClutImage* clut, SvChunkHeader* chunk);
int SvTexImageFromGim(SvTexImage* texture, SvClutImage* clut, const uint8_t* gim, uint32_t size);
int SvClutImageFromGim(SvClutImage* clut, const uint8_t* gim, uint32_t size);
int SvTexImageCreate(SvTexImage* texture, uint32_t type, uint32_t width, uint32_t height);
int SvTexImageCreateRef(SvTexImage* texture, uint32_t type, uint32_t width, uint32_t height);
int SvTexImageSetup(SvTexImage* texture, uint32_t type, uint32_t w2, uint32_t h2);
void SvTexImageSetExternal(SvTexImage* texture, uint32_t pixels, int swizzled);
// A depth target in frame memory: 16-bit depth the GE can draw into (its texel view is the
// depth mirror, like the depth buffer's).
int SvTexImageCreateDepthTarget(SvTexImage* texture, uint32_t width, uint32_t height);
int SvTexImageFromDisplayBuffer(SvTexImage* texture, uint32_t type);
int SvTexImageFromDrawBuffer(SvTexImage* texture, uint32_t type);
int SvTexImageFromDepthBuffer(SvTexImage* texture, uint32_t type);
void SvTexImageRelease(SvTexImage* texture);
int SvClutImageCreate(SvClutImage* clut, uint32_t format, uint32_t count);
int SvClutImageSetup(SvClutImage* clut, uint32_t type, uint32_t count);
void SvClutImageSetData(SvClutImage* clut, const void* data);
void SvClutImageRelease(SvClutImage* clut);

uint32_t SvTexImageGetWidth(const SvTexImage* texture);
uint32_t SvTexImageGetHeight(const SvTexImage* texture);
uint32_t SvTexImageGetLevelCount(const SvTexImage* texture);
uint8_t* SvTexImageGetLevel(const SvTexImage* texture, uint32_t* w2, uint32_t* h2,
                            uint32_t* bufferWidth, int level);
uint8_t* SvTexImageLockClut(const SvTexImage* texture, uint32_t* count);
void SvTexImageUnlockClut(const SvTexImage* texture);
uint8_t* SvClutImageLock(const SvClutImage* clut, uint32_t* count);
void SvClutImageUnlock(const SvClutImage* clut);
int SvTexImageUpload(SvTexImage* texture);
// The texture units' further creation entry: always 0.
int SvTexImageCreateUnit(SvTexImage* texture);
