/*
 * Gives a texture surface its own block of pixels and an image that refers to that block by guest
 * address. The constructor sets the created flag last, and a reload requires that flag before it
 * copies. The destructor clears the image and then frees the block.
 */
#include "tarn/sv/object/SvTextureSurface.h"

#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvError.h"
#include "tarn/yq/YqHeap.h"

void* SvGraphicsHeapAlloc(uint32_t size) {
    return YqAllocAlign(size ? size : 1, 16);
}

void SvGraphicsHeapFree(void* block) {
    if (block)
        YqFree(block);
}

SvTextureSurface::SvTextureSurface(uint32_t width, uint32_t height, uint32_t format,
                                   const void* source, uint32_t)
    : SvObject(nullptr) {
    SetTag("HTSF");
    if (IsFailed())
        return;
    // Used only once the limit of 1024 a side holds: the largest surface is 1024 x 1024 x 4 =
    // 4194304 bytes, so the cast to 32 bits loses nothing.
    const uint64_t size = uint64_t(width) * height * 4;
    if (format != 2 || width == 0 || height == 0 || width > 1024 || height > 1024) {
        SvReportObjectError(3, 36);
        flags |= kSvObjectFailed;
        return;
    }
    pixels = static_cast<uint8_t*>(SvGraphicsHeapAlloc(uint32_t(size)));
    // The block must lie in guest memory, as the image is given its guest address below.
    if (!pixels || !guest::contains(pixels) || !SvTexImageCreateRef(&image, 0x41, width, height)) {
        SvGraphicsHeapFree(pixels);
        // Nulled so that the destructor does not free the block a second time.
        pixels = nullptr;
        SvReportObjectError(3, 36);
        flags |= kSvObjectFailed;
        return;
    }
    bytes = uint32_t(size);
    if (source)
        std::memcpy(pixels, source, bytes);
    else
        std::memset(pixels, 0, bytes);
    SvTexImageSetExternal(&image, guest::toGuest(pixels), 0);
    image.desc.levels[0].bufferWidth = uint16_t(width);
    flags |= kSvObjectCreated;
}

SvTextureSurface::~SvTextureSurface() {
    image = SvTexImage{};
    SvGraphicsHeapFree(pixels);
    pixels = nullptr;
}

SvTextureSurface* SvTextureSurfaceCreate(uint32_t width, uint32_t height, uint32_t format,
                                         const void* pixels, uint32_t flags) {
    return new (std::nothrow) SvTextureSurface(width, height, format, pixels, flags);
}

int SvTextureReload(SvTextureSurface* s, const void* source, int) {
    if (!s || !s->IsCreated()) {
        SvReportObjectError(3, 46);
        return 0;
    }
    if (!source) {
        SvReportObjectError(3, 47);
        return 0;
    }
    // The source must hold at least s->bytes bytes, as its length is not passed in.
    std::memcpy(s->pixels, source, s->bytes);
    ++s->reloads;
    return 1;
}
