#include "standard/sys/TextureImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/wq/wqTexture.h"

namespace {

TEST(TextureImage, SizesAndFormats) {
    struct Case {
        uint32_t w, h, format, size;
    } cases[] = {
        {100, 50, 0x8000 | 3, 32768},                      // 32 * 128 * 64 / 8
        {100, 50, 0x8000 | 1, 16384}, {3, 3, 0x8200, 16},  // 4 * 4 * 4 / 8 = 8, rounded up to 16
        {64, 64, 0x8400, 4096},       {64, 64, 0x8A00 | 1, 4096},
        {64, 64, 0x8600, 0},      // inline 4-bit palette: no byte size
        {64, 64, 0x8100, 0},      // 0x100 bit
        {64, 64, 0x9000, 0},      // unknown kind
        {64, 64, 0x8000 | 7, 0},  // unknown pixel format
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureImageSize(c.w, c.h, c.format), c.size) << std::hex << c.format;
    }
    EXPECT_EQ(TextureGeFormat(0x8000 | 0), 1);
    EXPECT_EQ(TextureGeFormat(0x8000 | 1), 0);
    EXPECT_EQ(TextureGeFormat(0x8C00 | 3), 5);
    EXPECT_EQ(TextureGeFormat(0x8800), 4);
    EXPECT_EQ(TexturePaletteGeFormat(4), -1);
}

TEST(TextureImage, BuildAndAccessors) {
    std::vector<uint8_t> buf(4 * 4 + 1056);
    // 0x8C00 wants pixel format 3; the same buffer one byte short is refused.
    EXPECT_EQ(TextureImageBuild(buf.data(), static_cast<uint32_t>(buf.size()), 4, 4, 1, 0x8C00),
              0u);
    EXPECT_EQ(TextureImageBuild(buf.data(), static_cast<uint32_t>(buf.size()) - 1, 4, 4, 3, 0x8C00),
              0u);
    ASSERT_EQ(TextureImageBuild(buf.data(), static_cast<uint32_t>(buf.size()), 4, 4, 3, 0x8C00),
              buf.size());
    EXPECT_TRUE(TextureImageIsValid(buf.data()));
    EXPECT_EQ(TextureImageWidth(buf.data()), 4u);
    EXPECT_EQ(TextureImageKind(buf.data()), 0x8C00u);
    EXPECT_EQ(TextureImagePalette(buf.data()), buf.data() + 32);
    EXPECT_EQ(TextureImageIndexPixels(buf.data()), buf.data() + 32 + 1024);
    EXPECT_EQ(TextureImagePixels(buf.data()), nullptr);
    uint32_t chunk;
    memcpy(&chunk, buf.data() + 20, 4);
    EXPECT_EQ(chunk, 16u + 8 + 1024);
    buf[16] = 'X';
    EXPECT_FALSE(TextureImageIsValid(buf.data()));
    EXPECT_EQ(TextureImageWidth(buf.data()), 0u);
    EXPECT_EQ(TextureImageIndexPixels(buf.data()), nullptr);
}

TEST(TextureImage, TheChunkHoldsExactlyTheBuiltImage) {
    // The chunk body runs from byte 24 to the end of the image: 8 header bytes, the palette and
    // the pixels, one byte each in the palette kinds; the texture reader takes the image then.
    struct Case {
        uint32_t w, h, format, kind, need;
    } cases[] = {
        {32, 32, 3, 0x8C00, 32 * 32 + 1056},       {256, 128, 3, 0x8C00, 256 * 128 + 1056},
        {16, 16, 1, 0x8A00, 16 * 16 + 544},        {32, 32, 3, 0x8000, 32 * 32 * 4 + 32},
        {128, 128, 3, 0x8000, 128 * 128 * 4 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << std::hex << c.kind);
        std::vector<uint8_t> buf(c.need);
        ASSERT_EQ(TextureImageBuild(buf.data(), c.need, c.w, c.h, c.format, c.kind), c.need);
        uint32_t chunk;
        memcpy(&chunk, buf.data() + 20, 4);
        EXPECT_EQ(chunk, c.need - 24);
        WqTextureHeader header{};
        uint32_t bytes = 0;
        const uint8_t* image = wqParseTextureChunks(&header, nullptr, buf.data(), c.need, &bytes);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, buf.data() + 32);
        EXPECT_EQ(header.width, c.w);
        EXPECT_EQ(bytes, c.need - 32);
    }
}

TEST(TextureImage, SwizzleRoundTripsAndLaysOutBlocks) {
    // 8 pixels of 32 bits by 8 rows: two blocks across.
    std::vector<uint32_t> linear(8 * 8), swz(64), back(64);
    for (uint32_t i = 0; i < 64; ++i) {
        linear[i] = i;
    }
    TextureSwizzle32(swz.data(), linear.data(), 8, 8);
    // First block: rows 0..7 of pixels 0..3; the second block starts with pixel 4 of row 0.
    EXPECT_EQ(swz[4], 8u);
    EXPECT_EQ(swz[32], 4u);
    TextureUnswizzle32(back.data(), swz.data(), 8, 8);
    EXPECT_EQ(back, linear);
}

}  // namespace
