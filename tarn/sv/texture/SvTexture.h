#pragma once
// A texture object ("HTEX"): N entries, each an image and colour table backed by a shared
// texture unit, built from an "HTEX" chunk (one entry per "HTSF" sub-chunk), as a copy of
// another texture object or from texture surfaces. Units are shared by reference; the last holder
// destroys a unit.
#include <cstdint>

#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;
struct SvClutImage;
struct SvTexImage;
struct SvTextureUnit;
class SvClut;
class SvClutSurface;
class SvTextureSurface;

class SvTexture : public SvObject {
  public:
    int32_t count = 0;
    // One block of 3 x N pointers from the system heap: images, colour tables, units.
    void** block = nullptr;
    const SvTexImage** images = nullptr;
    const SvClutImage** cluts = nullptr;
    SvTextureUnit** units = nullptr;

    // From an "HTEX" chunk; failures are reported and mark the object failed.
    explicit SvTexture(const SvChunkHeader* chunk);
    // Shares every unit of the source.
    SvTexture(const SvTexture* source, int copy);
    // Shares the source's units, with the colour tables of a CLUT object's entries; a CLUT
    // object with fewer entries fails (3, 33) before anything is allocated.
    SvTexture(const SvTexture* source, const SvClut* cluts);
    // The entries of n textures in order, sharing their units; a missing or empty source fails
    // (3, 30) before anything is allocated.
    SvTexture(const SvTexture* const* sources, int n);
    // Entry i shares surface i's unit.
    SvTexture(int count, SvTextureSurface* const* surfaces);
    // One entry over a new unit from a size and format word (a canvas, a render target).
    SvTexture(uint32_t width, uint32_t height, int32_t format, const void* pixels, uint32_t flags);
    ~SvTexture() override;

    // Every unit's reference - 1 (destroyed at 0), the arrays freed, count 0.
    void ReleaseEntries();

  private:
    bool allocEntries(int n);
};

SvTexture* SvTextureCreateFromChunk(const SvChunkHeader* chunk);
SvTexture* SvTextureCreateCopy(const SvTexture* source);
SvTexture* SvTextureCreateWithCluts(const SvTexture* source, const SvClut* cluts);
SvTexture* SvTextureCreateFromSurfaces(int count, SvTextureSurface* const* surfaces);
SvTexture* SvTextureCreate(uint32_t width, uint32_t height, int32_t format, const void* pixels);
// Every entry's (or one entry's) colour table from a CLUT surface; null restores the unit's own.
void SvTextureSetClutSurface(SvTexture* texture, const SvClutSurface* surface);
void SvTextureSetEntryClutSurface(SvTexture* texture, int index, const SvClutSurface* surface);
// Entry colour tables from a CLUT object's entry of the same index (or `index`); null gives
// every entry its unit's own table back.
void SvTextureSetClutFrom(SvTexture* texture, const SvClut* cluts);
void SvTextureSetEntryClutFrom(SvTexture* texture, int entry, const SvClut* cluts, int index);
void SvTextureRelease(SvTexture* texture);
// The texture's entries become the draw state's texture table; (3, 59) when it has none.
int SvTextureBind(const SvTexture* texture);
int SvTextureBindEntry(const SvTexture* texture, int index);
