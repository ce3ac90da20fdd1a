// Textured sprites: every texture format, linear and swizzled storage, CLUT loads and CLUT
// modes, texture functions, and coordinates in through and transformed mode.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;

namespace {

constexpr uint32_t kTexAddr = 0x08C00000;
constexpr uint32_t kClutAddr = 0x08C80000;
constexpr int kW = 32, kH = 16;

Rgba pattern(int x, int y) {
    return Rgba{uint8_t(x * 8), uint8_t(y * 16), uint8_t(((x ^ y) * 8) & 0xff),
                uint8_t(255 - x * 4)};
}
Rgba paletteEntry(int i) {
    return Rgba{uint8_t(i * 16), uint8_t(255 - i), uint8_t(i * 3), 255};
}
uint32_t pack(Rgba c) {
    return rgba(c.r, c.g, c.b, c.a);
}
uint16_t to565(Rgba c) {
    return uint16_t((c.r >> 3) | ((c.g >> 2) << 5) | ((c.b >> 3) << 11));
}

// Texels of `bits` per texel, stored linearly or swizzled (16-byte by 8-row blocks).
struct TexImage {
    int bits;
    std::vector<uint8_t> bytes;
    explicit TexImage(int b) : bits(b), bytes(size_t(kW * kH * b / 8)) {}
    int rowBytes() const { return kW * bits / 8; }
    void set(int x, int y, uint32_t raw) {
        uint8_t* row = bytes.data() + y * rowBytes();
        if (bits == 4) {
            uint8_t& b = row[x / 2];
            b = (x & 1) ? uint8_t((b & 0x0f) | (raw << 4)) : uint8_t((b & 0xf0) | (raw & 0xf));
        } else {
            std::memcpy(row + x * bits / 8, &raw, size_t(bits / 8));
        }
    }
    std::vector<uint8_t> swizzled() const {
        std::vector<uint8_t> out(bytes.size());
        size_t o = 0;
        int rb = rowBytes();
        for (int by = 0; by < kH / 8; ++by)
            for (int bx = 0; bx < rb / 16; ++bx)
                for (int r = 0; r < 8; ++r, o += 16)
                    std::memcpy(&out[o], &bytes[size_t((by * 8 + r) * rb + bx * 16)], 16);
        return out;
    }
};

struct Built {
    std::vector<uint8_t> data;
    std::function<Rgba(int, int)> expect;
    int clutShift = 0, clutMask = 0xff, clutStart = 0;
};

Built build(int psm, bool swizzle) {
    Built b;
    auto finish = [&](const TexImage& img) { b.data = swizzle ? img.swizzled() : img.bytes; };
    if (psm <= GU_PSM_8888) {
        auto fmt = host::PixelFormat(psm);
        TexImage img(psm == GU_PSM_8888 ? 32 : 16);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                img.set(x, y, host::encodePixel(fmt, pattern(x, y)));
        finish(img);
        b.expect = [fmt](int x, int y) {
            return host::decodePixel(fmt, host::encodePixel(fmt, pattern(x, y)));
        };
        return b;
    }
    if (psm >= GU_PSM_T4 && psm <= GU_PSM_T32) {
        static const int kBits[4] = {4, 8, 16, 32};
        TexImage img(kBits[psm - GU_PSM_T4]);
        auto index = [psm](int x, int y) {
            return psm == GU_PSM_T4 ? (x + 3 * y) & 15 : (x + 32 * y) & 255;
        };
        if (psm == GU_PSM_T4)
            b.clutStart = 1;  // entries 16..31
        if (psm == GU_PSM_T16)
            b.clutShift = 4;
        if (psm == GU_PSM_T32) {
            b.clutShift = 8;
            b.clutMask = 0x7f;
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t i = uint32_t(index(x, y));
                uint32_t raw = psm == GU_PSM_T16   ? (i << 4) | 0xf
                               : psm == GU_PSM_T32 ? (i << 8) | 0xab
                                                   : i;
                img.set(x, y, raw);
            }
        finish(img);
        int start = b.clutStart, mask = b.clutMask;
        b.expect = [index, start, mask](int x, int y) {
            return paletteEntry(((index(x, y) & mask) | (start << 4)) & 255);
        };
        return b;
    }
    // DXT: per 4x4 block two colours; texels pick colour 0 or 1 by a checker; DXT3/5 alphas
    // alternate between two values by row.
    int blockBytes = psm == GU_PSM_DXT1 ? 8 : 16;
    b.data.assign(size_t(kW / 4 * kH / 4 * blockBytes), 0);
    auto c0 = [](int bx, int by) {
        return Rgba{uint8_t(0xf8), uint8_t(bx * 32), uint8_t(by * 64), 255};
    };
    auto c1 = [](int bx, int by) { return Rgba{uint8_t(by * 64), 0, uint8_t(0xf8 - bx * 8), 255}; };
    for (int by = 0; by < kH / 4; ++by)
        for (int bx = 0; bx < kW / 4; ++bx) {
            uint8_t* blk = &b.data[size_t((by * (kW / 4) + bx) * blockBytes)];
            uint32_t bits = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    bits |= uint32_t((x + y) & 1) << (y * 8 + x * 2);
            uint16_t a = to565(c0(bx, by)), c = to565(c1(bx, by));
            if (a <= c)
                a = uint16_t(c + 1);  // four-colour mode
            std::memcpy(blk, &bits, 4);
            std::memcpy(blk + 4, &a, 2);
            std::memcpy(blk + 6, &c, 2);
            if (psm == GU_PSM_DXT3) {
                for (int y = 0; y < 4; ++y) {
                    uint16_t row = y & 1 ? 0x3333 : 0xcccc;
                    std::memcpy(blk + 8 + 2 * y, &row, 2);
                }
            } else if (psm == GU_PSM_DXT5) {
                uint64_t codes = 0;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x)
                        codes |= uint64_t(y & 1) << ((y * 4 + x) * 3);
                std::memcpy(blk + 8, &codes, 6);
                blk[14] = 200;
                blk[15] = 40;
            }
        }
    b.expect = [psm, c0, c1](int x, int y) {
        int bx = x / 4, by = y / 4;
        uint16_t a = to565(c0(bx, by)), c = to565(c1(bx, by));
        if (a <= c)
            a = uint16_t(c + 1);
        // End colours: red in the high bits, the low bits zero.
        const uint16_t raw = ((x + y) & 1) ? c : a;
        Rgba out{uint8_t((raw >> 11) << 3), uint8_t(((raw >> 5) & 63) << 2),
                 uint8_t((raw & 31) << 3), 255};
        if (psm == GU_PSM_DXT3)
            out.a = (y & 1) ? 0x30 : 0xc0;
        if (psm == GU_PSM_DXT5)
            out.a = (y & 1) ? 40 : 200;
        return out;
    };
    return b;
}

class GeTexture : public GeFixture {
  protected:
    void texturedSprite(int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                        uint32_t colour = 0xffffffff) {
        auto* v = alloc<Vtx2DT>(2);
        v[0] = {uint16_t(u0), uint16_t(v0), colour, int16_t(x), int16_t(y), 0, 0};
        v[1] = {uint16_t(u1), uint16_t(v1), colour, int16_t(x + w), int16_t(y + h), 0, 0};
        sceGuDrawArray(GU_SPRITES, kVt2DT, 2, nullptr, v);
    }
    void bindTexture(int psm, bool swizzle, const Built& b) {
        std::memcpy(guest::toHost(kTexAddr), b.data.data(), b.data.size());
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(psm, 0, 0, swizzle ? 1 : 0);
        sceGuTexImage(0, kW, kH, kW, guest::toHost(kTexAddr));
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        if (psm >= GU_PSM_T4 && psm <= GU_PSM_T32) {
            auto* pal = static_cast<uint32_t*>(guest::toHost(kClutAddr));
            for (int i = 0; i < 256; ++i)
                pal[i] = pack(paletteEntry(i));
            sceGuClutMode(GU_PSM_8888, unsigned(b.clutShift), unsigned(b.clutMask),
                          unsigned(b.clutStart));
            sceGuClutLoad(256 * 4 / 32, pal);
        }
    }
};

TEST_F(GeTexture, SpriteFromEveryFormatLinearAndSwizzled) {
    for (int psm = GU_PSM_5650; psm <= GU_PSM_DXT5; ++psm) {
        for (bool swizzle : {false, true}) {
            if (psm >= GU_PSM_DXT1 && swizzle)
                continue;  // compressed blocks have one layout
            SCOPED_TRACE(::testing::Message() << "format " << psm << (swizzle ? " swizzled" : ""));
            SetUp();
            begin();
            clear(0);
            Built b = build(psm, swizzle);
            bindTexture(psm, swizzle, b);
            texturedSprite(10, 20, kW, kH, 0, 0, kW, kH);
            ASSERT_EQ(run(), host::GeRunResult::Finished);
            int bad = 0;
            for (int y = 0; y < kH && bad < 3; ++y)
                for (int x = 0; x < kW && bad < 3; ++x)
                    if (pixel(10 + x, 20 + y) != keptAlpha(b.expect(x, y))) {
                        ++bad;
                        ADD_FAILURE() << "texel " << x << "," << y << ": " << pixel(10 + x, 20 + y)
                                      << " expected " << keptAlpha(b.expect(x, y));
                    }
        }
    }
}

TEST_F(GeTexture, ScaledAndFlippedSpritesAndModulate) {
    begin();
    clear(0);
    Built b = build(GU_PSM_8888, false);
    bindTexture(GU_PSM_8888, false, b);
    // Twice the size: each texel covers 2x2 pixels.
    texturedSprite(0, 0, 2 * kW, 2 * kH, 0, 0, kW, kH);
    // Mirrored: u runs from the right edge to the left.
    texturedSprite(100, 0, kW, kH, kW, 0, 0, kH);
    // Modulate by the vertex colour, keeping the texture alpha.
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    texturedSprite(200, 0, kW, kH, 0, 0, kW, kH, rgba(128, 255, 0, 255));
    run();
    EXPECT_EQ(pixel(7, 9), keptAlpha(b.expect(3, 4)));
    EXPECT_EQ(pixel(6, 8), keptAlpha(b.expect(3, 4)));
    EXPECT_EQ(pixel(100, 3), keptAlpha(b.expect(kW - 1, 3)));
    EXPECT_EQ(pixel(131, 3), keptAlpha(b.expect(0, 3)));
    Rgba m = pixel(200 + 20, 5), t = b.expect(20, 5);
    EXPECT_TRUE(near(m, Rgba{uint8_t(t.r / 2), t.g, 0, 0}, 1)) << m << " from " << t;
}

TEST_F(GeTexture, TransformedUvScaleOffsetAndWrap) {
    begin();
    clear(0);
    Built b = build(GU_PSM_8888, false);
    bindTexture(GU_PSM_8888, false, b);
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL})
        sceGuSetMatrix(m, &id);
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    sceGuTexMapMode(GU_TEXTURE_COORDS, 0, 1);
    sceGuTexScale(2.0f, 1.0f);  // the texture repeats twice across
    sceGuTexOffset(0.0f, 0.0f);
    sceGuTexWrap(GU_REPEAT, GU_CLAMP);
    struct V {
        float u, v, x, y, z;
    };
    auto* v = alloc<V>(4);
    // A quad 128 x 32 pixels at the top-left (NDC x -1..-1+128/240).
    float x1 = -1 + 128.0f / 240, y1 = 1 - 32.0f / 136;
    v[0] = {0, 0, -1, 1, 0};
    v[1] = {1, 0, x1, 1, 0};
    v[2] = {0, 1, -1, y1, 0};
    v[3] = {1, 1, x1, y1, 0};
    sceGuDrawArray(GU_TRIANGLE_STRIP, GU_TEXTURE_32BITF | GU_VERTEX_32BITF, 4, nullptr, v);
    run();
    // 128 pixels for two repeats of 32 texels: 2 pixels a texel.
    EXPECT_EQ(pixel(2 * 5, 2 * 3), keptAlpha(b.expect(5, 3)));  // 2 pixels a texel both ways
    EXPECT_EQ(pixel(64 + 2 * 5, 6), pixel(2 * 5, 6));
}

TEST_F(GeTexture, MipLevelFollowsTheSpriteScale) {
    begin();
    clear(0);
    // Level 0: 32x16 of the pattern; level 1: 16x8 of one flat colour.
    Built b = build(GU_PSM_8888, false);
    bindTexture(GU_PSM_8888, false, b);
    auto* l1 = static_cast<uint32_t*>(guest::toHost(kTexAddr + 0x4000));
    for (int i = 0; i < 16 * 8; ++i)
        l1[i] = rgba(1, 2, 3, 4);
    sceGuTexMode(GU_PSM_8888, 1, 0, 0);
    sceGuTexImage(1, kW / 2, kH / 2, kW / 2, l1);
    sceGuTexFilter(GU_NEAREST_MIPMAP_NEAREST, GU_NEAREST);
    sceGuTexLevelMode(GU_TEXTURE_AUTO, 0.0f);
    texturedSprite(0, 0, kW, kH, 0, 0, kW, kH);            // 1:1: level 0
    texturedSprite(100, 0, kW / 2, kH / 2, 0, 0, kW, kH);  // two texels a pixel: level 1
    run();
    EXPECT_EQ(pixel(5, 3), keptAlpha(b.expect(5, 3)));
    EXPECT_EQ(pixel(105, 3), (Rgba{1, 2, 3, 0}));
}

TEST_F(GeTexture, EnvironmentMapAndTextureMatrix) {
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    struct V {
        float u, v, nx, ny, nz, x, y, z;
    };
    auto quad = [&](float x0, float x1) {
        auto* v = alloc<V>(4);
        v[0] = {0, 0, 0, 0, 1, x0, 1, 0};
        v[1] = {1, 0, 0, 0, 1, x1, 1, 0};
        v[2] = {0, 1, 0, 0, 1, x0, 0, 0};
        v[3] = {1, 1, 0, 0, 1, x1, 0, 0};
        sceGuDrawArray(GU_TRIANGLE_STRIP, GU_TEXTURE_32BITF | GU_NORMAL_32BITF | GU_VERTEX_32BITF,
                       4, nullptr, v);
    };
    begin();
    clear(0);
    Built b = build(GU_PSM_8888, false);
    bindTexture(GU_PSM_8888, false, b);
    for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL})
        sceGuSetMatrix(m, &id);
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    // Environment map: u from light 0 (facing the normal: u = 1), v from light 1 (at cos 0.8:
    // v = 0.9, row 14), whatever the vertex coordinates.
    ScePspFVector3 facing{0, 0, 1}, side{0, 0.6f, 0.8f};
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE, &facing);
    sceGuLight(1, GU_DIRECTIONAL, GU_DIFFUSE, &side);
    sceGuTexMapMode(GU_ENVIRONMENT_MAP, 0, 1);
    quad(-1, -0.5f);
    // Mode 3 maps as the environment map does.
    sceGuTexMapMode(3, 0, 1);
    quad(-0.5f, 0);
    // Texture matrix from the UV: u' = 0.25 u + 0.5, v' = v.
    ScePspFMatrix4 t = id;
    t.x.x = 0.25f;
    t.w = {0.5f, 0, 1, 1};
    t.z = {0, 0, 0, 0};
    sceGuSetMatrix(GU_TEXTURE, &t);
    sceGuTexMapMode(GU_TEXTURE_MATRIX, 0, 1);
    sceGuTexProjMapMode(GU_UV);
    quad(0, 1);
    run();
    EXPECT_EQ(pixel(10, 10), keptAlpha(b.expect(kW - 1, 14)));
    EXPECT_EQ(pixel(100, 100), keptAlpha(b.expect(kW - 1, 14)));
    EXPECT_EQ(pixel(200, 100), keptAlpha(b.expect(kW - 1, 14)));
    // The right quad spans 240 pixels for u 0..1, so u' = 0.5 .. 0.75: texels 16..23; its
    // middle row has v just above 0.5.
    EXPECT_EQ(pixel(241, 68), keptAlpha(b.expect(16, 8)));
    EXPECT_EQ(pixel(478, 68), keptAlpha(b.expect(23, 8)));
}

// Two draws with the same registers, a CLUT loaded again from the same address between them
// (and with or without an untextured draw, which reads no CLUT, between them too): the second
// draw reads the new entries. The palette is the frame buffer's row 0, and the first textured
// draw writes it over with its entries rotated by one.
TEST_F(GeTexture, SameRegistersSeeTheClutLoadedAgain) {
    for (bool untexturedBetween : {false, true}) {
        SCOPED_TRACE(untexturedBetween);
        begin();
        sceGuDisable(GU_TEXTURE_2D);  // the last round's list left it on
        clear(0);
        uint32_t colours[8];
        for (int k = 0; k < 8; ++k) {
            colours[k] = rgba(10 * k + 5, 200 - 10 * k, 3 * k, 0);
            sprite2D(k, 0, k + 1, 1, colours[k]);
        }
        auto* texels = static_cast<uint8_t*>(guest::toHost(kTexAddr));
        for (int x = 0; x < 8; ++x)
            texels[x] = uint8_t((x + 1) % 8);
        void* palette = guest::toHost(guest::kVramBase + kFbOffset);
        sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
        sceGuClutLoad(1, palette);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_T8, 0, 0, 0);
        sceGuTexImage(0, 8, 1, 8, texels);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        texturedSprite(0, 0, 8, 1, 0, 0, 8, 1);
        if (untexturedBetween) {
            sceGuDisable(GU_TEXTURE_2D);
            sprite2D(0, 5, 8, 6, rgba(1, 2, 3, 0));
            sceGuEnable(GU_TEXTURE_2D);
        }
        sceGuClutLoad(1, palette);
        texturedSprite(0, 1, 8, 1, 0, 0, 8, 1);
        ASSERT_EQ(run(), host::GeRunResult::Finished);
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(x);
            EXPECT_EQ(pixel(x, 0),
                      host::decodePixel(host::PixelFormat::P8888, colours[(x + 1) % 8]));
            EXPECT_EQ(pixel(x, 1),
                      host::decodePixel(host::PixelFormat::P8888, colours[(x + 2) % 8]));
        }
    }
}

// A texture in the frame buffer's own rows, drawn over by the list itself: its texels as the
// texture cache held them until the list's texture flush, the new ones after it.
TEST_F(GeTexture, TheListsTextureFlushShowsWhatItDrewIntoATexture) {
    begin();
    clear(0);
    const uint32_t red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255),
                   blue = rgba(0, 0, 255, 255);
    sprite2D(0, 100, 4, 104, red);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 4, 4, kStride,
                  guest::toHost(guest::kVramBase + kFbOffset + 100 * kStride * 4));
    sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    texturedSprite(10, 0, 4, 4, 0, 0, 4, 4);
    sceGuDisable(GU_TEXTURE_2D);
    sprite2D(0, 100, 4, 104, green);
    sceGuEnable(GU_TEXTURE_2D);
    texturedSprite(20, 0, 4, 4, 0, 0, 4, 4);  // before the flush
    sceGuTexFlush();
    texturedSprite(30, 0, 4, 4, 0, 0, 4, 4);
    sceGuDisable(GU_TEXTURE_2D);
    sprite2D(0, 100, 4, 104, blue);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexSync();
    texturedSprite(40, 0, 4, 4, 0, 0, 4, 4);
    ASSERT_EQ(run(), host::GeRunResult::Finished);
    // The buffer keeps its alpha (stencil) bytes, 0.
    EXPECT_EQ(pixel(11, 1), rgbOf(0xff0000));
    EXPECT_EQ(pixel(21, 1), rgbOf(0xff0000));
    EXPECT_EQ(pixel(31, 2), rgbOf(0x00ff00));
    EXPECT_EQ(pixel(42, 3), rgbOf(0x0000ff));
}

// Large linear 8888 textures in main memory draw exactly as their copies in VRAM do (which go
// through the decoded-texel cache), in 32- and 16-bit frame buffers, with nearest and linear
// texels, sprites and triangles: at first, after the CPU changed texels between two lists, and
// after a block transfer inside a list wrote some.
TEST_F(GeTexture, LargeLinearTexturesInMainMemoryDrawAsTheirCopiesInVram) {
    constexpr int kSize = 256;
    constexpr size_t kBytes = size_t(kSize) * kSize * 4;
    constexpr uint32_t kVramTex = guest::kVramBase + 0x180000;
    constexpr uint32_t kPatch = 0x08D00000;  // the block transfer's source: 32 x 8 texels
    auto noise = [](uint8_t* p, size_t n, uint32_t seed) {
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            p[i] = uint8_t(seed >> 24);
        }
    };
    auto* mainTexels = static_cast<uint8_t*>(guest::toHost(kTexAddr));
    auto* vramTexels = static_cast<uint8_t*>(guest::toHost(kVramTex));
    noise(mainTexels, kBytes, 5);
    noise(static_cast<uint8_t*>(guest::toHost(kPatch)), 32 * 8 * 4, 9);
    for (int psm : {GU_PSM_8888, GU_PSM_5551}) {
        SCOPED_TRACE(psm);
        // One frame drawn from the texture at `tex`; with `patch`, a block transfer writes
        // texels into it between two draws. Returns the frame buffer's bytes.
        auto frame = [&](uint32_t tex, bool patch) {
            begin(psm);
            clear(rgba(20, 40, 60, 128));
            sceGuEnable(GU_TEXTURE_2D);
            sceGuTexMode(GU_PSM_8888, 0, 0, 0);
            sceGuTexImage(0, kSize, kSize, kSize, guest::toHost(tex));
            sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            for (int filter : {GU_NEAREST, GU_LINEAR}) {
                sceGuTexFilter(filter, filter);
                const int y = filter == GU_NEAREST ? 0 : 136;
                texturedSprite(0, y, 200, 130, 0, 0, 200, 130);
                texturedSprite(210, y, 100, 60, 10, 20, 250, 200, rgba(200, 255, 100, 230));
                auto* t = alloc<Vtx2DT>(3);
                t[0] = {0, 0, 0xffffffff, 320, int16_t(y), 0, 0};
                t[1] = {255, 30, 0xffffffff, 479, int16_t(y + 20), 0, 0};
                t[2] = {40, 255, 0xff80ffff, 330, int16_t(y + 135), 0, 0};
                sceGuDrawArray(GU_TRIANGLES, kVt2DT, 3, nullptr, t);
            }
            if (patch) {
                sceGuCopyImage(GU_PSM_8888, 0, 0, 32, 8, 32, guest::toHost(kPatch), 16, 40, kSize,
                               guest::toHost(tex));
                sceGuDisable(GU_BLEND);
                sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
                sceGuTexFilter(GU_NEAREST, GU_NEAREST);
                texturedSprite(0, 0, 64, 64, 0, 0, 64, 64);
            }
            EXPECT_EQ(run(), host::GeRunResult::Finished);
            const auto* fb = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase));
            return std::vector<uint8_t>(fb,
                                        fb + size_t(kStride) * 272 * (psm == GU_PSM_8888 ? 4 : 2));
        };
        auto same = [&](const char* what, bool patch) {
            SCOPED_TRACE(what);
            std::memcpy(vramTexels, mainTexels, kBytes);
            const std::vector<uint8_t> inMain = frame(kTexAddr, patch);
            const std::vector<uint8_t> inVram = frame(kVramTex, patch);
            EXPECT_EQ(std::memcmp(vramTexels, mainTexels, kBytes), 0);
            EXPECT_TRUE(inMain == inVram);
            return inMain;
        };
        const std::vector<uint8_t> first = same("first", false);
        // Rows 40-47 of the texture: both sprites of nearest texels read them.
        noise(mainTexels + 40 * kSize * 4, kSize * 4 * 8, 7);
        EXPECT_FALSE(same("changed", false) == first);
        same("patched", true);
        // The patch's first texel at (16, 40) lands at pixel (16, 40) of the last sprite.
        const uint32_t raw = *reinterpret_cast<const uint32_t*>(guest::toHost(kPatch));
        Rgba want = host::decodePixel(host::PixelFormat::P8888, raw);
        if (psm == GU_PSM_5551)
            want = host::decodePixel(host::PixelFormat::P5551,
                                     host::encodePixel(host::PixelFormat::P5551, want));
        EXPECT_EQ(keptAlpha(pixel(16, 40)), keptAlpha(want));
    }
}

}  // namespace
