#pragma once
// A texture surface object over pixels the caller made: the pixels are copied into the
// surface's own block of the graphics heap, and a reload sends new pixels into it.
#include <cstdint>

#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvObject.h"

// Graphics heap: the default heap of the platform layer, 16-byte aligned blocks.
void* SvGraphicsHeapAlloc(uint32_t size);
void SvGraphicsHeapFree(void* block);

class SvTextureSurface : public SvObject {
  public:
    SvTexImage image{};
    SvClutImage clut{};
    uint8_t* pixels = nullptr;
    uint32_t bytes = 0;
    int32_t reloads = 0;

    // Format 2: 32-bit colour. Failure reports error 36 and marks the object failed.
    SvTextureSurface(uint32_t width, uint32_t height, uint32_t format, const void* pixels,
                     uint32_t flags);
    ~SvTextureSurface() override;
};

SvTextureSurface* SvTextureSurfaceCreate(uint32_t width, uint32_t height, uint32_t format,
                                         const void* pixels, uint32_t flags);
// Copies pixels into the surface again; errors 46 (no surface) and 47 (no pixels).
int SvTextureReload(SvTextureSurface* surface, const void* pixels, int flag);
