#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/Log.h"
#include "platform/texture/TextureSampler.h"
#include "platform/texture/tests/TextureTestUtil.h"

namespace {

using host::PixelFormat;
using host::Rgba;
using host::TextureFormat;
using namespace texture_test;

TEST(PixelFormats, DecodeExpandsBitsByReplication) {
    struct Case {
        PixelFormat format;
        uint32_t raw;
        Rgba expected;
    } cases[] = {
        // 5650: red in the low bits, 6-bit green.
        {PixelFormat::P5650, 0x001F, {255, 0, 0, 255}},
        {PixelFormat::P5650, 0x07E0, {0, 255, 0, 255}},
        {PixelFormat::P5650, 0xF800, {0, 0, 255, 255}},
        {PixelFormat::P5650, 0x0010 | (0x20 << 5) | (0x01 << 11), {0x84, 0x82, 0x08, 255}},
        // 5551: alpha is the top bit.
        {PixelFormat::P5551, 0x8000, {0, 0, 0, 255}},
        {PixelFormat::P5551, 0x7FFF, {255, 255, 255, 0}},
        {PixelFormat::P5551, 0x10 | (0x01 << 5) | (0x0F << 10), {0x84, 0x08, 0x7B, 0}},
        // 4444: each nibble times 17.
        {PixelFormat::P4444, 0x1234, {0x44, 0x33, 0x22, 0x11}},
        {PixelFormat::P4444, 0xF00F, {255, 0, 0, 255}},
        // 8888: bytes R, G, B, A in memory order.
        {PixelFormat::P8888, 0x80402010, {0x10, 0x20, 0x40, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::decodePixel(c.format, c.raw), c.expected)
            << "format " << int(c.format) << " raw " << std::hex << c.raw;
    }
}

TEST(PixelFormats, EncodeKeepsTheHighBitsAndRoundTrips) {
    const Rgba c{0x84, 0x82, 0x7B, 0x9F};
    EXPECT_EQ(host::encodePixel(PixelFormat::P5650, c), 0x10u | (0x20u << 5) | (0x0Fu << 11));
    EXPECT_EQ(host::encodePixel(PixelFormat::P5551, c),
              0x10u | (0x10u << 5) | (0x0Fu << 10) | 0x8000u);
    EXPECT_EQ(host::encodePixel(PixelFormat::P4444, c),
              0x8u | (0x8u << 4) | (0x7u << 8) | (0x9u << 12));
    EXPECT_EQ(host::encodePixel(PixelFormat::P8888, c), 0x9F7B8284u);
    EXPECT_EQ(host::encodePixel(PixelFormat::P5551, Rgba{0, 0, 0, 127}), 0u);

    for (PixelFormat f : {PixelFormat::P5650, PixelFormat::P5551, PixelFormat::P4444}) {
        for (uint32_t raw : {0x0000u, 0x1234u, 0xBEEFu, 0xFFFFu})
            EXPECT_EQ(host::encodePixel(f, host::decodePixel(f, raw)), raw);
    }
    EXPECT_EQ(host::bytesPerPixel(PixelFormat::P5650), 2);
    EXPECT_EQ(host::bytesPerPixel(PixelFormat::P8888), 4);
}

// A CLUT whose every entry differs, in 16-bit or 32-bit entries.
struct Clut {
    alignas(4) uint8_t bytes[1024];
    explicit Clut(PixelFormat f) {
        for (int i = 0; i < 512; ++i) {
            if (f == PixelFormat::P8888) {
                if (i < 256) {
                    const uint32_t e = uint32_t(i) | (uint32_t(255 - i) << 8) |
                                       (uint32_t(i ^ 0x5A) << 16) | (uint32_t(i * 7) << 24);
                    std::memcpy(bytes + i * 4, &e, 4);
                }
            } else {
                const uint16_t e = uint16_t(i * 0x9E37u + 0x1234u);
                std::memcpy(bytes + i * 2, &e, 2);
            }
        }
    }
    Rgba entry(PixelFormat f, uint32_t index) const {
        uint32_t raw = 0;
        std::memcpy(&raw, bytes + index * host::bytesPerPixel(f), size_t(host::bytesPerPixel(f)));
        return host::decodePixel(f, raw);
    }
};

// Every texel of a 32x16 image (buffer 64 wide) in each format, linear and swizzled.
TEST(TextureFormats, EveryTexelDecodesLinearAndSwizzled) {
    struct Case {
        TextureFormat format;
        int bits;
        PixelFormat clutFormat;
    } cases[] = {
        {TextureFormat::T5650, 16, PixelFormat::P8888},
        {TextureFormat::T5551, 16, PixelFormat::P8888},
        {TextureFormat::T4444, 16, PixelFormat::P8888},
        {TextureFormat::T8888, 32, PixelFormat::P8888},
        {TextureFormat::Clut4, 4, PixelFormat::P5551},
        {TextureFormat::Clut8, 8, PixelFormat::P8888},
        {TextureFormat::Clut16, 16, PixelFormat::P4444},
        {TextureFormat::Clut32, 32, PixelFormat::P5650},
    };
    constexpr uint32_t kW = 32, kH = 16, kBufW = 64;
    for (const Case& c : cases) {
        const bool indexed = c.format >= TextureFormat::Clut4;
        const Clut clut(c.clutFormat);
        Image img(c.bits, kBufW, kH);
        auto rawAt = [&](uint32_t x, uint32_t y) {
            const uint32_t v = (x * 0x9E3779B1u) ^ (y * 0x85EBCA77u) ^ 0x1F3Du;
            if (c.bits == 4)
                return v & 0xF;
            if (c.bits == 8 || indexed)
                return v & 0xFF;  // indices stay within the CLUT for the wide index formats
            return c.bits == 16 ? v & 0xFFFF : v;
        };
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kBufW; ++x)
                img.set(x, y, rawAt(x, y));

        for (bool swizzled : {false, true}) {
            writeGuest(kTexBase, swizzled ? img.swizzled() : img.bytes);
            host::TextureState s = stateFor(c.format, kTexBase, kW, kH, kBufW);
            s.swizzled = swizzled;
            s.clutCache = clut.bytes;
            s.clutFormat = c.clutFormat;
            int mismatches = 0;
            for (uint32_t y = 0; y < kH; ++y) {
                for (uint32_t x = 0; x < kW; ++x) {
                    const uint32_t raw = rawAt(x, y);
                    const Rgba expected = indexed
                                              ? clut.entry(c.clutFormat, raw)
                                              : host::decodePixel(PixelFormat(int(c.format)), raw);
                    const Rgba got = host::fetchTexel(s, 0, int(x), int(y));
                    if (got != expected && ++mismatches <= 3)
                        ADD_FAILURE()
                            << "format " << int(c.format) << " swizzled " << swizzled << " texel "
                            << x << "," << y << ": " << got << " vs " << expected;
                }
            }
        }
    }
}

TEST(TextureFormats, SwizzledBlocksAreLaidOutAsTheGeExpects) {
    // 8888, 8 texels (two blocks) across, 16 rows: texel (x, y) lives at
    // (y / 8) * 256 + (x / 4) * 128 + (y % 8) * 16 + (x % 4) * 4.
    std::vector<uint8_t> mem(8 * 16 * 4, 0);
    auto put = [&](uint32_t off, uint32_t v) { std::memcpy(&mem[off], &v, 4); };
    put(0 * 256 + 1 * 128 + 3 * 16 + 2 * 4, 0xFF0000FFu);  // texel (6, 3)
    put(1 * 256 + 0 * 128 + 0 * 16 + 1 * 4, 0xFF00FF00u);  // texel (1, 8)
    writeGuest(kTexBase, mem);
    host::TextureState s = stateFor(TextureFormat::T8888, kTexBase, 8, 16, 8);
    s.swizzled = true;
    EXPECT_EQ(host::fetchTexel(s, 0, 6, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 1, 8), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 2, 3), (Rgba{0, 0, 0, 0}));
}

TEST(TextureFormats, ClutIndexUsesShiftMaskAndStart) {
    struct Case {
        TextureFormat format;
        PixelFormat clutFormat;
        int shift, mask, start;
        uint32_t raw;
        uint32_t index;
    } cases[] = {
        {TextureFormat::Clut8, PixelFormat::P8888, 0, 0xFF, 0, 0x37, 0x37},
        {TextureFormat::Clut8, PixelFormat::P8888, 4, 0x0F, 0, 0x37, 0x03},
        {TextureFormat::Clut8, PixelFormat::P8888, 0, 0x0F, 2, 0x37, 0x27},
        // The start is or-ed in, not added.
        {TextureFormat::Clut8, PixelFormat::P8888, 0, 0xFF, 1, 0x37, 0x37},
        // 16-bit entries reach 512 entries; 32-bit ones wrap at 256.
        {TextureFormat::Clut8, PixelFormat::P5551, 0, 0xFF, 0x1F, 0xAB, 0x1FB},
        {TextureFormat::Clut8, PixelFormat::P8888, 0, 0xFF, 0x1F, 0xAB, 0xFB},
        {TextureFormat::Clut4, PixelFormat::P8888, 0, 0xFF, 3, 0x5, 0x35},
        {TextureFormat::Clut4, PixelFormat::P5650, 1, 0xFF, 0, 0xE, 0x07},
        {TextureFormat::Clut4, PixelFormat::P4444, 0, 0x0F, 0x10, 0x9, 0x109},
        {TextureFormat::Clut16, PixelFormat::P4444, 8, 0xFF, 0, 0x12AB, 0x12},
        {TextureFormat::Clut32, PixelFormat::P8888, 24, 0xFF, 0, 0x7F000000, 0x7F},
        {TextureFormat::Clut32, PixelFormat::P5650, 16, 0x3F, 0, 0x00C50000, 0x05},
    };
    const int bitsOf[] = {0, 0, 0, 0, 4, 8, 16, 32};
    for (const Case& c : cases) {
        const Clut clut(c.clutFormat);
        // The texel under test is (1, 0); for CLUT4 that is the high nibble of byte 0.
        Image img(bitsOf[int(c.format)], 2, 1);
        img.set(0, 0, c.format == TextureFormat::Clut4 ? 0xA : 0xA5);
        img.set(1, 0, c.raw);
        writeGuest(kTexBase, img.bytes);
        host::TextureState s = stateFor(c.format, kTexBase, 2, 1, 2);
        s.clutCache = clut.bytes;
        s.clutFormat = c.clutFormat;
        s.clutShift = c.shift;
        s.clutMask = c.mask;
        s.clutStart = c.start;
        EXPECT_EQ(host::fetchTexel(s, 0, 1, 0), clut.entry(c.clutFormat, c.index))
            << "format " << int(c.format) << " raw " << std::hex << c.raw;
    }
}

TEST(TextureFormats, ClutWithoutCacheIsTransparentBlack) {
    const uint8_t texel = 3;
    writeGuest(kTexBase, &texel, 1);
    host::TextureState s = stateFor(TextureFormat::Clut8, kTexBase, 1, 1, 1);
    EXPECT_EQ(host::fetchTexel(s, 0, 0, 0), (Rgba{0, 0, 0, 0}));
}

// ---- DXT blocks, written as the GE stores them.
struct DxtColourBlock {
    uint8_t rows[4];  // 2-bit indices, texel x at bits 2x
    uint16_t c0, c1;  // 565, red in the high bits
};
static_assert(sizeof(DxtColourBlock) == 8);

uint8_t row(int i0, int i1, int i2, int i3) {
    return uint8_t(i0 | (i1 << 2) | (i2 << 4) | (i3 << 6));
}

TEST(TextureFormats, Dxt1FourColourAndThreeColourModes) {
    // Block 0: c0 = grey (0x8410) > c1 (0x1FFF): four colours, the mixes made from the expanded
    // end colours. Block 1: c0 == c1 (white) is the three-colour mode: half way and transparent.
    const DxtColourBlock blocks[2] = {
        {{row(0, 1, 2, 3), row(3, 2, 1, 0), 0, 0}, 0x8410, 0x1FFF},
        {{row(0, 1, 2, 3), 0, 0, 0}, 0xFFFF, 0xFFFF},
    };
    writeGuest(kTexBase, blocks, sizeof(blocks));
    host::TextureState s = stateFor(TextureFormat::Dxt1, kTexBase, 8, 4, 8);
    const Rgba grey{0x80, 0x80, 0x80, 255}, other{0x18, 0xFC, 0xF8, 255};
    const Rgba white{0xF8, 0xFC, 0xF8, 255};
    EXPECT_EQ(host::fetchTexel(s, 0, 0, 0), grey);
    EXPECT_EQ(host::fetchTexel(s, 0, 1, 0), other);
    EXPECT_EQ(host::fetchTexel(s, 0, 2, 0), (Rgba{0x5D, 0xA9, 0xA8, 255}));  // 2/3 c0 + 1/3 c1
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 0), (Rgba{0x3A, 0xD2, 0xD0, 255}));  // 1/3 c0 + 2/3 c1
    EXPECT_EQ(host::fetchTexel(s, 0, 0, 1), (Rgba{0x3A, 0xD2, 0xD0, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 1), grey);
    EXPECT_EQ(host::fetchTexel(s, 0, 2, 3), grey);

    EXPECT_EQ(host::fetchTexel(s, 0, 4, 0), white);
    EXPECT_EQ(host::fetchTexel(s, 0, 5, 0), white);
    EXPECT_EQ(host::fetchTexel(s, 0, 6, 0), white);               // half way
    EXPECT_EQ(host::fetchTexel(s, 0, 7, 0), (Rgba{0, 0, 0, 0}));  // transparent black
}

TEST(TextureFormats, Dxt1BlocksFollowTheBufferWidth) {
    // Four blocks of solid colours in a 8x8 texture: 2 blocks a row. Red is in the high bits.
    const uint16_t colours[4] = {0x001F, 0x07E0, 0xF800, 0xFFFF};
    DxtColourBlock blocks[4];
    for (int i = 0; i < 4; ++i)
        blocks[i] = {{0, 0, 0, 0}, colours[i], 0};
    writeGuest(kTexBase, blocks, sizeof(blocks));
    host::TextureState s = stateFor(TextureFormat::Dxt1, kTexBase, 8, 8, 8);
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 3), (Rgba{0, 0, 0xF8, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 4, 0), (Rgba{0, 0xFC, 0, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 0, 4), (Rgba{0xF8, 0, 0, 255}));
    EXPECT_EQ(host::fetchTexel(s, 0, 7, 7), (Rgba{0xF8, 0xFC, 0xF8, 255}));
}

TEST(TextureFormats, Dxt3AlphaInSixteenthsAndDxt1sColourModes) {
    struct Block {
        DxtColourBlock colour;
        uint16_t alphaRows[4];
    } block = {{{row(0, 1, 2, 3), 0, 0, 0}, 0xFFFF, 0xFFFF}, {0x8F50, 0, 0, 0xF000}};
    static_assert(sizeof(Block) == 16);
    writeGuest(kTexBase, &block, sizeof(block));
    host::TextureState s = stateFor(TextureFormat::Dxt3, kTexBase, 4, 4, 4);
    EXPECT_EQ(host::fetchTexel(s, 0, 0, 0), (Rgba{0xF8, 0xFC, 0xF8, 0x00}));
    EXPECT_EQ(host::fetchTexel(s, 0, 1, 0), (Rgba{0xF8, 0xFC, 0xF8, 0x50}));
    // c0 == c1: index 2 is half way and index 3 black, its alpha the block's.
    EXPECT_EQ(host::fetchTexel(s, 0, 2, 0), (Rgba{0xF8, 0xFC, 0xF8, 0xF0}));
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 0), (Rgba{0, 0, 0, 0x80}));
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 3), (Rgba{0xF8, 0xFC, 0xF8, 0xF0}));
}

TEST(TextureFormats, Dxt5InterpolatedAlphaInBothModes) {
    struct Block {
        DxtColourBlock colour;
        uint8_t codes[6];  // 3-bit alpha indices, texel (x, y) at bits 3 * (4y + x)
        uint8_t a0, a1;
    };
    static_assert(sizeof(Block) == 16);
    // Texels 0..7 (rows 0 and 1) carry alpha codes 0..7.
    const Block blocks[2] = {
        {{{0, 0, 0, 0}, 0x07E0, 0}, {0x88, 0xC6, 0xFA, 0, 0, 0}, 200, 100},
        {{{0, 0, 0, 0}, 0x07E0, 0}, {0x88, 0xC6, 0xFA, 0, 0, 0}, 100, 200},
    };
    writeGuest(kTexBase, blocks, sizeof(blocks));
    host::TextureState s = stateFor(TextureFormat::Dxt5, kTexBase, 8, 4, 8);
    // a0 > a1: six interpolated alphas at sevenths, truncated.
    const uint8_t eight[8] = {200, 100, 185, 171, 157, 142, 128, 114};
    // a0 <= a1: four at fifths, then 0 and 255.
    const uint8_t six[8] = {100, 200, 120, 140, 160, 180, 0, 255};
    for (uint32_t k = 0; k < 8; ++k) {
        const int x = int(k % 4), y = int(k / 4);
        EXPECT_EQ(host::fetchTexel(s, 0, x, y), (Rgba{0, 0xFC, 0, eight[k]})) << "code " << k;
        EXPECT_EQ(host::fetchTexel(s, 0, x + 4, y), (Rgba{0, 0xFC, 0, six[k]})) << "code " << k;
    }
    EXPECT_EQ(host::fetchTexel(s, 0, 3, 3).a, 200);
}

TEST(TextureFormats, InvalidLevelAddressSamplesTransparentBlackAndLogsOnce) {
    host::setLogLevel(host::LogLevel::Warning);
    testing::internal::CaptureStderr();
    const Rgba none{0, 0, 0, 0};
    // Unmapped, null, and a level that starts in the user partition but runs past its end.
    // Addresses differ between runs of the test, as each is reported only once a process.
    static uint32_t run = 0;
    const uint32_t step = 4 * run++;
    const uint32_t bad[] = {0x00001000u + step, 0u, guest::kMainEnd - 64 + step};
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t addr : bad) {
            host::TextureState s = stateFor(TextureFormat::T8888, addr, 8, 8, 8);
            EXPECT_EQ(host::fetchTexel(s, 0, 0, 0), none);
            EXPECT_EQ(host::sampleTexture(s, 0.5f, 0.5f, 0.0f), none);
            s.magFilter = host::TextureFilter::Linear;
            EXPECT_EQ(host::sampleTexture(s, 0.5f, 0.5f, 0.0f), none);
        }
    }
    // A huge buffer width does not wrap the range check around.
    host::TextureState s =
        stateFor(TextureFormat::T8888, guest::kUserBase + step, 512, 512, 0xFFFFFF);
    EXPECT_EQ(host::sampleTexture(s, 0.9f, 0.9f, 0.0f), none);
    const std::string err = testing::internal::GetCapturedStderr();
    host::setLogLevel(host::LogLevel::Quiet);
    // One line for each bad address, however often it is sampled.
    for (uint32_t addr : {bad[0], bad[1], bad[2], guest::kUserBase + step}) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08x", addr);
        if (addr == 0 && step != 0)
            continue;  // the null address is reported in the first run only
        size_t lines = 0;
        for (size_t p = err.find(text); p != std::string::npos; p = err.find(text, p + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << text << " in:\n" << err;
    }

    // The same texels just inside the partition are fine.
    std::vector<uint8_t> texels(8 * 8 * 4, 0xFF);
    writeGuest(guest::kMainEnd - 256, texels);
    host::TextureState ok = stateFor(TextureFormat::T8888, guest::kMainEnd - 256, 8, 8, 8);
    EXPECT_EQ(host::fetchTexel(ok, 0, 7, 7), (Rgba{255, 255, 255, 255}));
}

}  // namespace
