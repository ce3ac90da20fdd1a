#pragma once
// Texture images in memory: the 32-byte "GBIX"/"UVRT" header, byte sizes and GE format codes
// of the format words (pixel format in the low byte, kind in the high byte), the inline
// palettes, building an empty image, and the GE's swizzled layout (blocks of 16 bytes by 8
// rows).
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

constexpr uint32_t kTextureImageHeaderSize = 32;
constexpr uint16_t kTextureKindDirect = 0x8000;
constexpr uint16_t kTextureKindIndex4 = 0x8200;
constexpr uint16_t kTextureKindIndex8 = 0x8400;
constexpr uint16_t kTextureKindIndex4InlineA = 0x8600;
constexpr uint16_t kTextureKindIndex4InlineB = 0x8800;
constexpr uint16_t kTextureKindPalette16 = 0x8A00;
constexpr uint16_t kTextureKindPalette32 = 0x8C00;

// Smallest power of two at or above v (1 for 0).
uint32_t TextureRoundPow2(uint32_t v);
int32_t TextureBitsPerPixel(uint32_t format);
int32_t TextureGeFormat(uint32_t format);
int32_t TexturePaletteGeFormat(uint32_t pixelFormat);
// Bytes of an image of the format with both sides rounded up to powers of two, rounded up to
// 16; 0 for a format without a byte size.
uint32_t TextureImageSize(uint32_t width, uint32_t height, uint32_t format);

bool TextureImageIsValid(const void* image);
uint32_t TextureImageWidth(const void* image);
uint32_t TextureImageHeight(const void* image);
uint32_t TextureImageKind(const void* image);
uint32_t TextureImagePixelFormat(const void* image);
uint8_t* TextureImagePixels(void* image);
uint8_t* TextureImagePalette(void* image);
uint32_t TextureImagePaletteSize(const void* image);
uint8_t* TextureImageIndexPixels(void* image);
uint32_t TextureImageBytesPerColour(uint32_t pixelFormat);
void TextureImageClear(void* image);
void TextureImageClearPixels(void* image);
// Zeroes and writes the header of an image; 0 when the combination or the buffer is refused,
// else the bytes used.
uint32_t TextureImageBuild(void* buffer, uint32_t bufferSize, uint32_t width, uint32_t height,
                           uint32_t pixelFormat, uint32_t kind);

void TextureSwizzle32(void* dst, const void* src, uint32_t width, uint32_t height);
void TextureSwizzle16(void* dst, const void* src, uint32_t width, uint32_t height);
void TextureUnswizzle8(void* dst, const void* src, uint32_t rowWidth, uint32_t height);
void TextureUnswizzle32(void* dst, const void* src, uint32_t rowWidth, uint32_t height);
// Index pixels through the image's inline palette into 32-bit colours in `work`, then swizzled
// into `dst`.
void TextureExpandIndexed(void* image, void* dst, void* work, uint32_t width, uint32_t height);
