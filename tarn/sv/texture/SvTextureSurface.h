#pragma once
// A texture surface ("HTSF"): one image and colour table backed by one shared texture unit,
// made from an "HTSF" chunk, from an entry of a texture object, or from a size and format
// (fonts, render targets, textures the program fills). The draw code reads `image` and `clut`.
#include <cstdint>

#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;
struct SvTextureUnit;
class SvTexture;

class SvTextureSurface : public SvObject {
  public:
    SvTextureUnit* unit = nullptr;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;

    // One new unit from an "HTSF" chunk; (3, 25) without a texture system, (3, 36) when the
    // unit cannot be made.
    explicit SvTextureSurface(const SvChunkHeader* chunk);
    // Shares entry `index` of a texture: (3, 58) past its entries, (3, 61) for an empty entry.
    SvTextureSurface(const SvTexture* texture, int index);
    // One new unit from a size and format word (format 2: 32-bit colour; top byte 0xF6 a
    // colour render target, 0xF7 a depth render target).
    SvTextureSurface(uint32_t width, uint32_t height, int32_t format, const void* pixels,
                     uint32_t flags = 0);
    ~SvTextureSurface() override;

  private:
    void take(SvTextureUnit* made);
};

// Each gives the new surface, or null (and nothing left behind) when it failed.
SvTextureSurface* SvTextureSurfaceCreateFromChunk(const SvChunkHeader* chunk);
SvTextureSurface* SvTextureSurfaceCreateFromTexture(const SvTexture* texture, int index);
SvTextureSurface* SvTextureSurfaceCreate(uint32_t width, uint32_t height, int32_t format,
                                         const void* pixels, uint32_t flags = 0);
// Unit reference - 1 (destroyed at 0); bit 0 of `deleteFlag` also frees the object.
void SvTextureSurfaceDestroy(SvTextureSurface* surface, int deleteFlag);
// Image and valid colour table of a surface or of a texture object's entry (the texture
// layer's answer to SvTextureLookup).
int SvTextureEntryLookup(const SvObject* object, int entry, const SvTexImage** image,
                         const SvClutImage** clut);
// Sends new pixels into the surface's unit: (3, 46) when it cannot be reloaded, (3, 47) while
// the unit is locked.
int SvTextureReload(SvTextureSurface* surface, const void* pixels, int clut);
