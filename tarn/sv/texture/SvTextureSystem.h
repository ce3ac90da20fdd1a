#pragma once
// Textures of the graphics library: the texture system that owns the texture heap and the list
// of live texture units, the units (an image and its CLUT with the memory that holds their
// pixels, shared by reference), the texture objects built from "HTEX" texture files and the
// texture surfaces whose entries the draw code binds, the fonts' glyph textures, and the
// render-target switches of off-screen drawing. Module of tarn_psp's graphics library; it may
// use tarn/sv/layers (to install its makers in the multi-part model and the load-buffer
// reader), tarn/sv/object, tarn/sv, tarn/sv/system, tarn/yq, platform/base and platform/mem.
#include <cstdint>

class YqHeap;
struct SvTextureUnit;

struct SvTextureSystem {
    char tag[4];  // "HTXS"
    uint32_t flags;
    uint32_t creator;
    YqHeap* heap;
    SvTextureUnit* units;
    int32_t unitCount;
};

// Clear the system, serial = 10.
int SvTextureSystemPreStart();
void SvTextureSystemPostStop();
// (3, 23) when one is live. Without a heap textures come from the default heap.
int SvTextureSystemCreate(YqHeap* heap);
// A live unit is reported (2, 26); the system goes all the same. (3, 25) when none.
void SvTextureSystemDestroy();
int SvTextureSystemIsLive();
SvTextureSystem* SvTextureSystemGet();
YqHeap* SvTextureSystemGetHeap();
// The texture heap's usage record (8 words; the fifth counts used blocks). (3, 25) without a
// system, (3, 27) without a heap.
int SvTextureSystemGetHeapInfo(uint32_t out[8]);
void* SvTextureAlloc(uint32_t size);
void SvTextureFree(void* block);
// The serial the next unit takes, post-incremented.
uint64_t SvTextureTakeSerial();

// Image format code and bits per pixel of a memory texture's format word; 0 when invalid.
int SvDecodeTextureFormat(int32_t format, uint32_t* code, uint32_t* bits);

// Links the texture system into the graphics system's start-up (before SvSystemInit).
void SvLinkTextureLayer();
