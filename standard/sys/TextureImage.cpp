/*
 * Reads, sizes, builds and rearranges texture images held in one memory block: a 32-byte header,
 * an inline palette for some kinds, then the pixels. The accessors check the two signatures first,
 * so a null or foreign block yields 0 or null rather than header fields. A format word splits into
 * a kind under the mask 0xFE00 and a pixel format in the low byte, and the size and GE code
 * functions switch on those parts. The swizzle functions share one block copier, which
 * TextureExpandIndexed also uses as its last step.
 */
#include "standard/sys/TextureImage.h"

#include <cstring>

#include "standard/core/ByteOrder.h"

namespace {

// Stores the low byte first, one byte at a time, so the field reads back through LeU16 and `at`
// needs no alignment.
void Put16(void* p, uint32_t at, uint16_t v) {
    uint8_t* b = static_cast<uint8_t*>(p) + at;
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t FormatWord(const void* image) {
    return LeU16(image, 24);
}

// Bit 0x100 or either inline 4-bit kind makes TextureImageSize answer 0, although
// TextureBitsPerPixel still gives those kinds 4 bits.
bool HasSize(uint32_t format) {
    uint32_t kind = format & 0xFE00;
    return (format & 0x100) == 0 && kind != kTextureKindIndex4InlineA &&
           kind != kTextureKindIndex4InlineB;
}

// Blocks of 16 bytes by 8 rows over an image `rowBytes` wide.
void Swizzle(uint8_t* dst, const uint8_t* src, uint32_t rowBytes, uint32_t height, bool forward) {
    // Only whole blocks are copied, so `rowBytes` must be a multiple of 16 and `height` a multiple
    // of 8. With 40 bytes per row, `across` is 2 and the last 8 bytes of each row are skipped.
    uint32_t across = rowBytes / 16;
    uint32_t rows = height / 8;
    uint8_t* out = dst;
    for (uint32_t by = 0; by < rows; ++by) {
        for (uint32_t bx = 0; bx < across; ++bx) {
            for (uint32_t r = 0; r < 8; ++r) {
                // The linear side steps by whole rows and the swizzled side by 16 bytes. With
                // 32-byte rows, the second block's row 1 lies at linear offset 1 * 32 + 16 = 48
                // and at swizzled offset (1 * 8 + 1) * 16 = 144.
                uint8_t* linear = const_cast<uint8_t*>(src) + (by * 8 + r) * rowBytes + bx * 16;
                if (forward) {
                    std::memcpy(out, linear, 16);
                } else {
                    // Going back, the source holds the blocks one after another, so its offset
                    // comes from the block number and `dst` takes the row address.
                    std::memcpy(dst + (by * 8 + r) * rowBytes + bx * 16,
                                src + ((by * across + bx) * 8 + r) * 16, 16);
                }
                out += 16;
            }
        }
    }
}

// Returns red in the lowest byte and alpha in the highest. The 5-bit and 6-bit channels are only
// shifted up, so a full 31 becomes 248 and a full 63 becomes 252, while a 4-bit 15 times 17
// reaches 255.
uint32_t Expand16(uint16_t c, uint32_t pixelFormat) {
    uint32_t r, g, b, a;
    switch (pixelFormat) {
        case 0:  // 5551
            r = (c & 31) << 3, g = ((c >> 5) & 31) << 3, b = ((c >> 10) & 31) << 3;
            a = (c & 0x8000) ? 255 : 0;
            break;
        case 1:  // 5650
            r = (c & 31) << 3, g = ((c >> 5) & 63) << 2, b = ((c >> 11) & 31) << 3, a = 255;
            break;
        default:  // 4444
            r = (c & 15) * 17, g = ((c >> 4) & 15) * 17, b = ((c >> 8) & 15) * 17;
            a = ((c >> 12) & 15) * 17;
            break;
    }
    return r | (g << 8) | (b << 16) | (a << 24);
}

}  // namespace

// The bound on `p` ends the loop for values above 0x80000000, where another shift would give 0 and
// never finish; those return 0x80000000.
uint32_t TextureRoundPow2(uint32_t v) {
    uint32_t p = 1;
    while (p < v && p < 0x80000000u) {
        p <<= 1;
    }
    return p;
}

int32_t TextureBitsPerPixel(uint32_t format) {
    switch (format & 0xFE00) {
        case kTextureKindDirect: {
            uint32_t pf = format & 0xFF;
            // Pixel formats 0 to 2 are the 16-bit ones and 3 is 32-bit; a 0 here makes callers
            // refuse the format.
            return pf <= 2 ? 16 : (pf == 3 ? 32 : 0);
        }
        case kTextureKindIndex4:
        case kTextureKindIndex4InlineA:
        case kTextureKindIndex4InlineB:
            return 4;
        case kTextureKindIndex8:
        case kTextureKindPalette16:
        case kTextureKindPalette32:
            return 8;
        default:
            return 0;
    }
}

int32_t TextureGeFormat(uint32_t format) {
    switch (format & 0xFE00) {
        case kTextureKindDirect:
            return TexturePaletteGeFormat(format & 0xFF);
        case kTextureKindIndex4:
        case kTextureKindIndex4InlineA:
        case kTextureKindIndex4InlineB:
            return 4;
        case kTextureKindIndex8:
        case kTextureKindPalette16:
        case kTextureKindPalette32:
            return 5;
        default:
            return -1;
    }
}

int32_t TexturePaletteGeFormat(uint32_t pixelFormat) {
    // The GE numbers 5650 as 0 and 5551 as 1, the reverse of the image's pixel formats, so the
    // first two entries are swapped.
    static const int32_t kCodes[4] = {1, 0, 2, 3};
    return pixelFormat < 4 ? kCodes[pixelFormat] : -1;
}

uint32_t TextureImageSize(uint32_t width, uint32_t height, uint32_t format) {
    if (!HasSize(format)) {
        return 0;
    }
    // The bit count is 0 for an unknown kind, which carries through to a size of 0. A 100 by 60
    // image at 16 bits counts as 128 by 64, giving 16384 bytes. The sum is done in 64 bits so that
    // a size too large for the result is turned into 0 instead of a small wrapped number.
    uint64_t bits = static_cast<uint64_t>(TextureBitsPerPixel(format));
    uint64_t bytes = bits * TextureRoundPow2(width) * TextureRoundPow2(height) / 8;
    bytes = (bytes + 15) & ~uint64_t(15);
    return bytes > 0xFFFFFFF0u ? 0 : static_cast<uint32_t>(bytes);
}

// Reads up to byte 19 and compares the signatures only; the caller must know the block is that
// long, and sizes and format stay unchecked.
bool TextureImageIsValid(const void* image) {
    if (image == nullptr) {
        return false;
    }
    const uint8_t* b = static_cast<const uint8_t*>(image);
    return std::memcmp(b, "GBIX", 4) == 0 && std::memcmp(b + 16, "UVRT", 4) == 0;
}

uint32_t TextureImageWidth(const void* image) {
    return TextureImageIsValid(image) ? LeU16(image, 28) : 0;
}

uint32_t TextureImageHeight(const void* image) {
    return TextureImageIsValid(image) ? LeU16(image, 30) : 0;
}

// The 0 for an invalid image equals no kind constant, which is how the pixel and palette accessors
// below end up returning null for it.
uint32_t TextureImageKind(const void* image) {
    return TextureImageIsValid(image) ? (FormatWord(image) & 0xFE00) : 0;
}

uint32_t TextureImagePixelFormat(const void* image) {
    return TextureImageIsValid(image) ? (FormatWord(image) & 0xFF) : 0;
}

uint8_t* TextureImagePixels(void* image) {
    if (TextureImageKind(image) != kTextureKindDirect) {
        return nullptr;
    }
    return static_cast<uint8_t*>(image) + kTextureImageHeaderSize;
}

uint8_t* TextureImagePalette(void* image) {
    uint32_t kind = TextureImageKind(image);
    if (kind != kTextureKindPalette16 && kind != kTextureKindPalette32) {
        return nullptr;
    }
    return static_cast<uint8_t*>(image) + kTextureImageHeaderSize;
}

// Covers the 256-colour kinds only; the 16-entry palettes of the inline 4-bit kinds are counted by
// TextureInlinePaletteBytes.
uint32_t TextureImagePaletteSize(const void* image) {
    uint32_t kind = TextureImageKind(image);
    if (kind == kTextureKindPalette16) {
        return 2 * 256;
    }
    if (kind == kTextureKindPalette32) {
        return 4 * 256;
    }
    return 0;
}

uint8_t* TextureImageIndexPixels(void* image) {
    uint32_t kind = TextureImageKind(image);
    if (kind != kTextureKindIndex4 && kind != kTextureKindIndex8 && kind != kTextureKindPalette16 &&
        kind != kTextureKindPalette32) {
        return nullptr;
    }
    return static_cast<uint8_t*>(image) + kTextureImageHeaderSize + TextureImagePaletteSize(image);
}

uint32_t TextureImageBytesPerColour(uint32_t pixelFormat) {
    return pixelFormat <= 2 ? 2 : (pixelFormat == 3 ? 4 : 0);
}

void TextureImageClear(void* image) {
    uint8_t* p = TextureImageIndexPixels(image);
    if (p != nullptr) {
        std::memset(p, 0, TextureImageWidth(image) * TextureImageHeight(image));
    }
}

// Does nothing for an image that is not of the direct kind, and clears 0 bytes when the pixel
// format is above 3.
void TextureImageClearPixels(void* image) {
    uint8_t* p = TextureImagePixels(image);
    if (p != nullptr) {
        std::memset(p, 0,
                    TextureImageWidth(image) * TextureImageHeight(image) *
                        TextureImageBytesPerColour(TextureImagePixelFormat(image)));
    }
}

uint32_t TextureImageBuild(void* buffer, uint32_t bufferSize, uint32_t width, uint32_t height,
                           uint32_t pixelFormat, uint32_t kind) {
    if (buffer == nullptr || width > 0xFFFF || height > 0xFFFF) {
        return 0;
    }
    // The 64-bit products keep 65535 by 65535 at 4 bytes from wrapping, so the comparison with
    // `bufferSize` below is exact.
    uint64_t pixels = static_cast<uint64_t>(width) * height;
    uint64_t colour = TextureImageBytesPerColour(pixelFormat);
    uint64_t need, palette;
    if (kind == kTextureKindDirect && pixelFormat <= 3) {
        need = pixels * colour + 32, palette = 0;
    } else if (kind == kTextureKindPalette16 && pixelFormat <= 2) {
        // 544 is the 32-byte header plus 256 colours of 2 bytes; the 1056 below is the header plus
        // 256 colours of 4 bytes.
        need = pixels + 544, palette = 512;
    } else if (kind == kTextureKindPalette32 && pixelFormat == 3) {
        need = pixels + 1056, palette = 1024;
    } else {
        return 0;
    }
    if (bufferSize < need) {
        return 0;
    }
    uint8_t* b = static_cast<uint8_t*>(buffer);
    std::memset(b, 0, static_cast<size_t>(need));
    std::memcpy(b, "GBIX", 4);
    b[4] = 8;
    std::memcpy(b + 16, "UVRT", 4);
    // The chunk's body: the 8-byte header rest, the palette and the pixels (one byte each for
    // the palette kinds); the texture reader checks the image against it.
    const uint64_t pixelBytes = palette != 0 ? pixels : pixels * colour;
    // A 64 by 32 image with a 16-bit palette needs 2048 + 544 = 2592 bytes, and its chunk length
    // is 2048 + 8 + 512 = 2568: everything after byte 24.
    uint32_t chunk = static_cast<uint32_t>(pixelBytes + 8 + palette);
    std::memcpy(b + 20, &chunk, 4);
    Put16(b, 24, static_cast<uint16_t>(kind | pixelFormat));
    Put16(b, 28, static_cast<uint16_t>(width));
    Put16(b, 30, static_cast<uint16_t>(height));
    return static_cast<uint32_t>(need);
}

void TextureSwizzle32(void* dst, const void* src, uint32_t width, uint32_t height) {
    Swizzle(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), width * 4, height, true);
}

void TextureSwizzle16(void* dst, const void* src, uint32_t width, uint32_t height) {
    Swizzle(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), width * 2, height, true);
}

void TextureUnswizzle8(void* dst, const void* src, uint32_t rowWidth, uint32_t height) {
    Swizzle(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), rowWidth, height, false);
}

void TextureUnswizzle32(void* dst, const void* src, uint32_t rowWidth, uint32_t height) {
    Swizzle(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), rowWidth * 4, height,
            false);
}

// `work` and `dst` must be separate buffers of width * height * 4 bytes each. The sides come from
// the caller, not the header, and the index rows are taken as `width` bytes apart. The final
// swizzle needs a width that is a multiple of 4 and a height that is a multiple of 8. An image
// without a 256-colour inline palette leaves both buffers untouched.
void TextureExpandIndexed(void* image, void* dst, void* work, uint32_t width, uint32_t height) {
    const uint8_t* palette = TextureImagePalette(image);
    const uint8_t* index = TextureImageIndexPixels(image);
    if (palette == nullptr || index == nullptr) {
        return;
    }
    bool wide = TextureImageKind(image) == kTextureKindPalette32;
    uint32_t pf = TextureImagePixelFormat(image);
    uint8_t* out = static_cast<uint8_t*>(work);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t i = index[y * width + x];
            uint32_t c;
            if (wide) {
                // 32-bit palette colours are copied as stored; only 16-bit ones need expanding.
                std::memcpy(&c, palette + 4 * i, 4);
            } else {
                c = Expand16(LeU16(palette, 2u * i), pf);
            }
            std::memcpy(out + 4 * (y * width + x), &c, 4);
        }
    }
    TextureSwizzle32(dst, work, width, height);
}
