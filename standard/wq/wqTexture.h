#pragma once
// Texture objects of the 3D library: each texture carries its own GE list that sets up the
// texture state, so binding is one call. Textures come from texture files ("GBIX", "UVRT"),
// from raw pixels with a caller's header, or take their palettes from the shared CLUT pool.
// Records live in guest memory owned by the caller; address words are guest addresses.
#include <cstddef>
#include <cstdint>

struct WqTextureHeader {
    uint16_t format;
    uint16_t extra;
    uint16_t width;
    uint16_t height;
};
static_assert(sizeof(WqTextureHeader) == 8);

constexpr uint32_t kWqTextureCommandWords = 24;

struct WqTexture {
    uint32_t globalIndex[2];
    uint16_t format;
    uint16_t mipCount;
    uint16_t width;
    uint16_t height;
    uint32_t pixels;
    uint32_t palette;
    uint16_t bufferWidth;
    uint8_t paletteSize;
    uint8_t indexed;
    uint8_t headerExtra;
    uint8_t swizzled;
    uint8_t minFilter;
    uint8_t magFilter;
    uint32_t commandCount;
    uint32_t commands[kWqTextureCommandWords];
    uint32_t data;
    uint32_t source;
    uint32_t ownerWord;
    int32_t userWord;
    int32_t clutSlot;
    uint32_t spare;
    int32_t minCode;
    int32_t magCode;
};
static_assert(sizeof(WqTexture) == 164);
static_assert(offsetof(WqTexture, commands) == 36);
static_assert(offsetof(WqTexture, data) == 132);

struct WqTextureTable {
    int32_t count;
    uint32_t entries;  // guest address of the first WqTexture
};

uint32_t wqTextureTableSize(int32_t n);
void wqInitTextureTable(WqTextureTable** out, int32_t n, void* memory);
int wqSetTextureTable(const WqTextureTable* table);
const WqTextureTable* wqGetTextureTable();
WqTexture* wqTextureTableEntry(const WqTextureTable* table, int32_t i);
int wqBindTextureIndex(const void* owner, int32_t i);
int wqBindTexture(const WqTexture* tex);
void wqApplyTextureFilter(const WqTexture* tex);

int32_t wqTexturePixelFormat(uint16_t format);
int32_t wqTextureBitsPerPixel(uint16_t format);
uint16_t wqCountMipLevels(uint16_t format, uint32_t width, uint32_t n);
// Walks the chunks of `size` bytes of `data` into `header`; gives the "UVRT" image data and its
// byte count, or null when the data is no texture file or its chunks leave the data.
const uint8_t* wqParseTextureChunks(WqTextureHeader* header, uint32_t globalIndex[2],
                                    const void* data, uint32_t size, uint32_t* imageBytes);
// Creates a texture from `size` bytes of `data` (a texture file, or raw pixels under the
// header already in `tex`). Returns 1, or 0 for a texture file whose image does not fit it.
int wqCreateTexture(WqTexture* tex, const void* data, uint32_t size, int32_t minCode,
                    int32_t magCode, int32_t userWord, int32_t clutSlot);
void wqSetTextureImage(WqTexture* tex, const void* pixels, const void* palette, int32_t clutSlot);
int wqResetTexture(WqTexture* tex);
void wqBuildTextureList(WqTexture* tex, int32_t clutSlot);

// The shared CLUT pool: small slots of 16 entries (256 bytes of memory each) and large slots of
// 256 entries (1024 bytes each), 128 slots at most.
struct WqClutSlot {
    uint16_t format;
    uint16_t count;
    uint16_t geFormat;
    uint32_t loaded;
    uint32_t memory;
};
constexpr int32_t kWqClutSlots = 128;
void wqInitClutPool(void* smallMemory, int32_t smallCount, void* largeMemory, int32_t largeCount);
// Returns 1 when the palette went to the large region, 0 for the small one, -1 for a slot
// outside the region or more than 256 entries (nothing is copied).
int wqLoadClut(int32_t format, int32_t count, int32_t slot, const void* entries);
const WqClutSlot* wqClutSlot(int large, int32_t slot);
int32_t wqBindClutSlot(const WqTexture* tex, int32_t slot);
// The entries of a "UVPL" chunk of `size` bytes, with its header filled; null when the chunk
// is no palette or its entries leave it.
const uint8_t* wqReadPaletteChunk(WqTextureHeader* header, const void* chunk, uint32_t size);
