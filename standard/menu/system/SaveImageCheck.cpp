/*
 * Accepts a stored picture only if header, kind, dimensions and total size pass in turn.
 */
#include "standard/menu/system/SaveImageCheck.h"

#include "standard/sys/TextureImage.h"

bool SaveImageFits(const void* image, uint32_t blockBytes) {
    // A block shorter than a header is refused before the header is looked at.
    if (image == nullptr || blockBytes < kTextureImageHeaderSize || !TextureImageIsValid(image)) {
        return false;
    }
    const uint32_t kind = TextureImageKind(image);
    switch (kind) {
        case kTextureKindDirect:
        case kTextureKindIndex4:
        case kTextureKindIndex8:
        case kTextureKindPalette16:
        case kTextureKindPalette32:
            break;
        default:
            return false;
    }
    const uint32_t width = TextureImageWidth(image);
    const uint32_t height = TextureImageHeight(image);
    if (width == 0 || height == 0 || width > 512 || height > 512) {
        return false;
    }
    const uint32_t pixels = TextureImageSize(width, height, kind | TextureImagePixelFormat(image));
    if (pixels == 0) {
        return false;
    }
    // Summed in 64 bits so the sum cannot wrap; in a 4128-byte block a need of 4128 passes, 4129
    // fails.
    const uint64_t need =
        uint64_t{kTextureImageHeaderSize} + TextureImagePaletteSize(image) + pixels;
    return need <= blockBytes;
}
