// Pixels as the console draws them, one small primitive per case through a command list, the
// pixel read back: compressed texels, texture functions and their doubling, fog, depth after
// the transform and the texture orientation of sprites. Every case gives the same pixel on one
// raster thread and on all, with the fast paths on and off.
#include <gtest/gtest.h>

#include "platform/ge/GeRaster.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;

namespace {

constexpr uint32_t kTex = 0x08C00000;

const ScePspFMatrix4 kIdentity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class GeDrawRules : public GeFixture {
  protected:
    // Identity matrices: x -1..1 spans pixels 0..480, y 1..-1 spans 0..272.
    void transformMode() {
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL, GU_TEXTURE})
            sceGuSetMatrix(m, &kIdentity);
    }
    void TearDown() override {
        ge::setRasterThreads(0);
        ge::setRasterFastPaths(true);
    }
    // Runs `body` in each raster mode: one thread and all, fast paths on and off.
    template <class F>
    void inEveryMode(F&& body) {
        for (bool fast : {true, false})
            for (int threads : {1, 0}) {
                SCOPED_TRACE(::testing::Message()
                             << (fast ? "fast paths" : "general path") << ", threads " << threads);
                ge::setRasterFastPaths(fast);
                ge::setRasterThreads(threads);
                body();
            }
    }
    // A through-mode sprite of w x h pixels at (x, y) whose top-left pixel starts at texel
    // (u, v), one texel a pixel.
    void texelSprite(int x, int y, int w, int h, float u, float v, uint32_t colour = 0xffffffff) {
        struct V {
            float u, v;
            uint32_t colour;
            int16_t x, y, z, pad;
        };
        auto* p = alloc<V>(2);
        p[0] = {u, v, colour, int16_t(x), int16_t(y), 0, 0};
        p[1] = {u + float(w), v + float(h), colour, int16_t(x + w), int16_t(y + h), 0, 0};
        sceGuDrawArray(GU_SPRITES,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                       nullptr, p);
    }
    void bindTexture(int psm, int w, int h, const void* texels, size_t bytes) {
        std::memcpy(guest::toHost(kTex), texels, bytes);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(psm, 0, 0, 0);
        sceGuTexImage(0, w, h, w, guest::toHost(kTex));
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    }
};

// ---- Compressed textures.

struct DxtCase {
    const char* name;
    int psm;
    uint16_t c0, c1;
    int index;      // colour index of the sampled texel
    int alphaCode;  // DXT3: the texel's 4-bit alpha
    uint32_t rgb;   // as the console shows it
    int alpha;      // the texel's alpha, or -1 when not checked
};

TEST_F(GeDrawRules, CompressedTexelsExpandTheirEndColoursAsTheConsoleDoes) {
    const DxtCase cases[] = {
        // End colours: red in the high bits, zero low bits.
        {"white", GU_PSM_DXT1, 0xffff, 0x0000, 0, 0, 0xf8fcf8, -1},
        {"grey", GU_PSM_DXT1, 0x8410, 0x0000, 0, 0, 0x808080, -1},
        {"red high", GU_PSM_DXT1, 0x8410, 0x1fff, 1, 0, 0x18fcf8, -1},
        {"grey dxt3", GU_PSM_DXT3, 0x8410, 0x0000, 0, 0xf, 0x808080, 0xf0},
        {"grey dxt5", GU_PSM_DXT5, 0x8410, 0x0000, 0, 0, 0x808080, -1},
        // Mixes of the expanded end colours.
        {"2/3 mix", GU_PSM_DXT1, 0x8410, 0x1fff, 2, 0, 0x5da9a8, -1},
        {"1/3 mix", GU_PSM_DXT1, 0x8410, 0x1fff, 3, 0, 0x3ad2d0, -1},
        {"2/3 mix dxt3", GU_PSM_DXT3, 0x8410, 0x1fff, 2, 0xf, 0x5da9a8, -1},
        {"1/3 mix dxt5", GU_PSM_DXT5, 0x8410, 0x1fff, 3, 0, 0x3ad2d0, -1},
        // A first colour not above the second: half mix and black, in every format.
        {"white half dxt1", GU_PSM_DXT1, 0xffff, 0xffff, 2, 0, 0xf8fcf8, 0xff},
        {"white black dxt1", GU_PSM_DXT1, 0xffff, 0xffff, 3, 0, 0x000000, 0x00},
        {"white half dxt3", GU_PSM_DXT3, 0xffff, 0xffff, 2, 0xf, 0xf8fcf8, -1},
        {"white black dxt3", GU_PSM_DXT3, 0xffff, 0xffff, 3, 0xf, 0x000000, 0xf0},
        {"white black dxt5", GU_PSM_DXT5, 0xffff, 0xffff, 3, 0, 0x000000, 0xff},
        // DXT3 alphas are sixteenths.
        {"alpha 5", GU_PSM_DXT3, 0x8410, 0x0000, 0, 0x5, 0x808080, 0x50},
        {"alpha 1", GU_PSM_DXT3, 0x8410, 0x0000, 0, 0x1, 0x808080, 0x10},
    };
    for (const DxtCase& c : cases) {
        SCOPED_TRACE(c.name);
        inEveryMode([&] {
            // One 4x4 block, every texel of the same index: the colour half (indices, then
            // the two end colours), then DXT3's 4-bit alphas or DXT5's codes (all 0) and its
            // two reference alphas (0xff).
            uint8_t block[16] = {};
            for (int y = 0; y < 4; ++y)
                block[y] = uint8_t(c.index * 0x55);
            std::memcpy(block + 4, &c.c0, 2);
            std::memcpy(block + 6, &c.c1, 2);
            if (c.psm == GU_PSM_DXT3)
                for (int i = 8; i < 16; ++i)
                    block[i] = uint8_t(c.alphaCode * 0x11);
            if (c.psm == GU_PSM_DXT5)
                block[14] = block[15] = 0xff;
            SetUp();
            begin();
            clear(rgba(0x12, 0x34, 0x56, 0));
            bindTexture(c.psm, 4, 4, block, c.psm == GU_PSM_DXT1 ? 8 : 16);
            sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
            if (c.alpha >= 0) {
                // The texel's alpha shows through the alpha test.
                sceGuEnable(GU_ALPHA_TEST);
                sceGuAlphaFunc(GU_EQUAL, c.alpha, 0xff);
            }
            texelSprite(0, 0, 2, 2, 1, 1);
            run();
            EXPECT_EQ(pixel(0, 0), rgbOf(c.rgb));
        });
    }
}

// ---- Texture functions.

struct TexFnCase {
    const char* name;
    int function;
    bool doubled;
    uint32_t texel;   // 0xAARRGGBB
    uint32_t colour;  // the primitive's, 0xRRGGBB
    uint32_t env;     // 0xRRGGBB
    uint32_t rgb;     // as the console shows it
};

TEST_F(GeDrawRules, TextureFunctionsRoundAndDoubleAsTheConsoleDoes) {
    const TexFnCase cases[] = {
        {"replace doubled", GU_TFX_REPLACE, true, 0xff7f7f7f, 0xffffff, 0, 0xfefefe},
        {"modulate doubled saturates", GU_TFX_MODULATE, true, 0xffffffff, 0x7f7f7f, 0, 0xffffff},
        // A half-alpha mix of i over 0 rounds up.
        {"decal 1", GU_TFX_DECAL, false, 0x7f010101, 0x000000, 0, 0x010101},
        {"decal 0x55", GU_TFX_DECAL, false, 0x7f555555, 0x000000, 0, 0x2b2b2b},
        {"decal 0x7f", GU_TFX_DECAL, false, 0x7f7f7f7f, 0x000000, 0, 0x404040},
        {"blend by colour 1", GU_TFX_BLEND, false, 0xff808080, 0x010101, 0, 0x010101},
        {"blend by colour 0x55", GU_TFX_BLEND, false, 0xff808080, 0x555555, 0, 0x2b2b2b},
        {"blend by colour 0x7f", GU_TFX_BLEND, false, 0xff808080, 0x7f7f7f, 0, 0x404040},
        {"blend by env 1", GU_TFX_BLEND, false, 0xff7f7f7f, 0x000000, 0x010101, 0x010101},
        {"blend by env 0x55", GU_TFX_BLEND, false, 0xff7f7f7f, 0x000000, 0x555555, 0x2b2b2b},
        {"blend by env 0x7f", GU_TFX_BLEND, false, 0xff7f7f7f, 0x000000, 0x7f7f7f, 0x404040},
        // Doubled before the rounding, then saturated.
        {"decal doubled full", GU_TFX_DECAL, true, 0xa9c0c0c0, 0x000000, 0, 0xffffff},
        {"decal doubled", GU_TFX_DECAL, true, 0x94c0c0c0, 0x000000, 0, 0xdfdfdf},
        {"blend doubled 0xdf", GU_TFX_BLEND, true, 0xffe5e5e5, 0xffffff, 0x5f5f5f, 0xdfdfdf},
        {"blend doubled 0xbf", GU_TFX_BLEND, true, 0xfffcfcfc, 0x808080, 0x5f5f5f, 0xbfbfbf},
        {"blend doubled 0xef", GU_TFX_BLEND, true, 0xffd8d8d8, 0xffffff, 0x5f5f5f, 0xefefef},
    };
    for (const TexFnCase& c : cases) {
        SCOPED_TRACE(c.name);
        inEveryMode([&] {
            // A 2x2 8888 texture of one texel; the word's bytes are r, g, b, a.
            const uint32_t t = rgba(int(c.texel >> 16) & 0xff, int(c.texel >> 8) & 0xff,
                                    int(c.texel) & 0xff, int(c.texel >> 24));
            const uint32_t texels[4] = {t, t, t, t};
            SetUp();
            begin();
            clear(0);
            bindTexture(GU_PSM_8888, 2, 2, texels, sizeof texels);
            sceGuTexFunc(c.function, GU_TCC_RGBA);
            if (c.doubled)
                sceGuEnable(GU_FRAGMENT_2X);
            sceGuTexEnvColor(
                rgba(int(c.env >> 16) & 0xff, int(c.env >> 8) & 0xff, int(c.env) & 0xff));
            texelSprite(
                0, 0, 2, 2, 0, 0,
                rgba(int(c.colour >> 16) & 0xff, int(c.colour >> 8) & 0xff, int(c.colour) & 0xff));
            run();
            EXPECT_EQ(pixel(0, 0), rgbOf(c.rgb));
        });
    }
}

// ---- Blending.

TEST_F(GeDrawRules, OneMinusAlphaFactorsTakeOneAs255) {
    struct Case {
        const char* name;
        int psm;
        int src, dst;
        uint32_t dstColour;  // 0xAARRGGBB, the alpha stored as the stencil
        uint32_t srcColour;  // 0xAARRGGBB
        uint32_t rgb;        // as the console shows it
    };
    const Case cases[] = {
        {"alpha + inverse alpha", GU_PSM_8888, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0xaad3c3b3,
         0x01000000, 0xd2c2b2},
        {"inverse double source alpha", GU_PSM_8888, GU_FIX, GU_ONE_MINUS_DOUBLE_SRC_ALPHA,
         0xaad3c3b3, 0x01000000, 0xd1c1b1},
        {"inverse source alpha + zero", GU_PSM_8888, GU_ONE_MINUS_SRC_ALPHA, GU_FIX, 0xaa000000,
         0x01d3c3b3, 0xd2c2b2},
        {"inverse double destination alpha + zero", GU_PSM_8888, GU_ONE_MINUS_DOUBLE_DST_ALPHA,
         GU_FIX, 0x01000000, 0xffd3c3b3, 0xd1c1b1},
        // A 5650 buffer's white reads as (0xf8, 0xfc, 0xf8) and its result comes out one
        // step lower: 0xf0 0xf8 0xf0 read back as 0xf7 0xfb 0xf7.
        {"alpha + inverse alpha in 5650", GU_PSM_5650, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA,
         0x00ffffff, 0x01000000, 0xf7fbf7},
        {"zero + double source alpha in 5650", GU_PSM_5650, GU_FIX, GU_DOUBLE_SRC_ALPHA, 0x00ffffff,
         0x7f000000, 0xf7fbf7},
        {"zero + double source alpha", GU_PSM_8888, GU_FIX, GU_DOUBLE_SRC_ALPHA, 0xaad3c3b3,
         0x7f000000, 0xd2c2b2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inEveryMode([&] {
            auto word = [](uint32_t argb) {
                return rgba(int(argb >> 16) & 0xff, int(argb >> 8) & 0xff, int(argb) & 0xff,
                            int(argb >> 24));
            };
            SetUp();
            begin(c.psm);
            clear(word(c.dstColour));
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, c.src, c.dst, 0, 0);
            sprite2D(0, 0, 4, 4, word(c.srcColour));
            run();
            Rgba got = pixel(1, 1);
            got.a = 0;
            EXPECT_EQ(got, rgbOf(c.rgb));
        });
    }
}

// ---- Depth.

TEST_F(GeDrawRules, ADepthThatMapsToAWholeValueIsThatValueAfterTheTransform) {
    struct Case {
        const char* name;
        bool through;
        int expect;
    };
    const Case cases[] = {{"through", true, 1234}, {"transform", false, 1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inEveryMode([&] {
            SetUp();
            begin();
            clear(0, 0);
            sceGuEnable(GU_DEPTH_TEST);
            sceGuDepthFunc(GU_ALWAYS);
            if (c.through) {
                sprite2D(0, 0, 4, 4, 0xffffffff, 1234);
            } else {
                // w = 7 and z = 7 * 31533 / 32768 (exact in a float): the depth range's scale
                // -32768 and centre 32767 map it to 32767 - 31533 = 1234.
                transformMode();
                ScePspFMatrix4 proj = kIdentity;
                proj.w.w = 7;
                sceGuSetMatrix(GU_PROJECTION, &proj);
                struct V {
                    uint32_t colour;
                    float x, y, z;
                };
                auto* v = alloc<V>(2);
                const float z = 7.0f * 31533.0f / 32768.0f;
                v[0] = {0xffffffff, -7, 7, z};
                v[1] = {0xffffffff, 7 * (-1 + 4.0f / 240), 7 * (1 - 4.0f / 136), z};
                sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 2,
                               nullptr, v);
            }
            run();
            EXPECT_EQ(depth(1, 1), c.expect);
        });
    }
}

// ---- Fog.

TEST_F(GeDrawRules, HalfFogRoundsDown) {
    inEveryMode([&] {
        SetUp();
        begin();
        clear(0);
        transformMode();
        ScePspFMatrix4 proj = kIdentity;
        proj.z.z = 0.1f;  // keeps view z -4 inside the clip volume
        sceGuSetMatrix(GU_PROJECTION, &proj);
        sceGuEnable(GU_FOG);
        sceGuFog(0.0f, 8.0f, rgba(0x88, 0x88, 0x88));
        struct V {
            uint32_t colour;
            float x, y, z;
        };
        // View z -4: half way between the fog's ends.
        auto* v = alloc<V>(2);
        v[0] = {0xffffffff, -1, 1, -4};
        v[1] = {0xffffffff, -1 + 8.0f / 240, 1 - 8.0f / 136, -4};
        sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 2, nullptr,
                       v);
        run();
        EXPECT_EQ(pixel(2, 2), rgbOf(0xc3c3c3));
    });
}

// ---- Sprite orientation.

// A 2x2 texture of four colours A B / C D, drawn as a 2x2 sprite at pixels (10..11, 10..11) from
// corner `first` to corner `second` (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right of
// the screen), the first corner at texture (0, 0) and the second at (1, 1) of the texture.
struct OrientationCase {
    const char* name;
    int first, second;
    const char* expect;  // the pixels top-left, top-right, bottom-left, bottom-right
};

constexpr OrientationCase kOrientations[] = {
    {"top-left to bottom-right", 0, 3, "ABCD"},
    {"bottom-right to top-left", 3, 0, "DCBA"},  // upright, from the other end
    {"top-right to bottom-left", 1, 2, "CADB"},  // a quarter turn clockwise
    {"bottom-left to top-right", 2, 1, "BDAC"},  // a quarter turn anticlockwise
};

TEST_F(GeDrawRules, SpritesTakeTheirOrientationFromTheirCornerOrder) {
    const uint32_t colours[4] = {rgba(200, 0, 0), rgba(0, 200, 0), rgba(0, 0, 200),
                                 rgba(200, 200, 0)};
    // Through mode, and the full transform with one of its stages flipping an axis: the
    // corners are given so that they land on the same screen corners.
    enum Flip { Through, None, Model, View, Projection, Viewport };
    for (Flip flip : {Through, None, Model, View, Projection, Viewport}) {
        for (const OrientationCase& c : kOrientations) {
            SCOPED_TRACE(::testing::Message() << c.name << ", mode " << int(flip));
            inEveryMode([&] {
                SetUp();
                begin();
                clear(0);
                bindTexture(GU_PSM_8888, 2, 2, colours, sizeof colours);
                sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
                auto cornerX = [](int k) { return 10 + 2 * (k & 1); };
                auto cornerY = [](int k) { return 10 + 2 * (k >> 1); };
                if (flip == Through) {
                    struct V {
                        float u, v;
                        int16_t x, y, z, pad;
                    };
                    auto* v = alloc<V>(2);
                    v[0] = {0, 0, int16_t(cornerX(c.first)), int16_t(cornerY(c.first)), 0, 0};
                    v[1] = {2, 2, int16_t(cornerX(c.second)), int16_t(cornerY(c.second)), 0, 0};
                    sceGuDrawArray(GU_SPRITES,
                                   GU_TEXTURE_32BITF | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                                   nullptr, v);
                } else {
                    transformMode();
                    float sx = 1, sy = 1;  // the flipped axis, undone in the vertices
                    ScePspFMatrix4 m = kIdentity;
                    if (flip == Model || flip == Projection)
                        m.x.x = sx = -1;
                    if (flip == View)
                        m.y.y = sy = -1;
                    if (flip == Model)
                        sceGuSetMatrix(GU_MODEL, &m);
                    if (flip == View)
                        sceGuSetMatrix(GU_VIEW, &m);
                    if (flip == Projection)
                        sceGuSetMatrix(GU_PROJECTION, &m);
                    if (flip == Viewport) {
                        sceGuViewport(2048, 2048, 480, -272);
                        sy = -1;
                    }
                    struct V {
                        float u, v, x, y, z;
                    };
                    auto* v = alloc<V>(2);
                    auto at = [&](int k, float t) {
                        return V{t, t, sx * (-1 + float(cornerX(k)) / 240),
                                 sy * (1 - float(cornerY(k)) / 136), 0};
                    };
                    v[0] = at(c.first, 0);
                    v[1] = at(c.second, 1);
                    sceGuDrawArray(GU_SPRITES,
                                   GU_TEXTURE_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 2,
                                   nullptr, v);
                }
                run();
                const Rgba seen[4] = {pixel(10, 10), pixel(11, 10), pixel(10, 11), pixel(11, 11)};
                for (int k = 0; k < 4; ++k) {
                    const uint32_t want = colours[c.expect[k] - 'A'];
                    EXPECT_EQ(seen[k], keptAlpha(host::decodePixel(host::PixelFormat::P8888, want)))
                        << "pixel " << k;
                }
            });
        }
    }
}

// ---- Mip levels in the slope mode.

TEST_F(GeDrawRules, SlopeModeAtOneToOneChoosesTheConsolesLevel) {
    // Four levels of 16, 8, 4 and 2 texels square, each of one colour.
    const uint32_t colours[4] = {rgba(10, 0, 0), rgba(20, 0, 0), rgba(30, 0, 0), rgba(40, 0, 0)};
    struct Case {
        int w;     // the vertices' w
        int bias;  // in sixteenths of a level, as the register holds it
        int level;
    };
    const Case cases[] = {{2, 0, 1}, {2, 8, 2}, {2, 16, 2}, {2, -16, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "w " << c.w << " bias " << c.bias);
        inEveryMode([&] {
            SetUp();
            begin();
            clear(0);
            transformMode();
            ScePspFMatrix4 proj = kIdentity;
            proj.w.w = float(c.w);
            sceGuSetMatrix(GU_PROJECTION, &proj);
            uint32_t addr = kTex;
            sceGuEnable(GU_TEXTURE_2D);
            sceGuTexMode(GU_PSM_8888, 3, 0, 0);
            for (int l = 0; l < 4; ++l) {
                const int size = 16 >> l;
                auto* t = static_cast<uint32_t*>(guest::toHost(addr));
                std::fill(t, t + size * size, colours[l]);
                sceGuTexImage(l, size, size, size, t);
                addr += 0x1000;
            }
            sceGuTexFilter(GU_NEAREST_MIPMAP_NEAREST, GU_NEAREST);
            sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
            sceGuTexLevelMode(GU_TEXTURE_SLOPE, float(c.bias) / 16);
            sceGuTexSlope(2.0f);
            // 16 x 16 pixels for the 16 x 16 texels of level 0.
            struct V {
                float u, v, x, y, z;
            };
            auto* v = alloc<V>(2);
            const float w = float(c.w);
            v[0] = {0, 0, -w, w, 0};
            v[1] = {1, 1, w * (-1 + 16.0f / 240), w * (1 - 16.0f / 136), 0};
            sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 2,
                           nullptr, v);
            run();
            EXPECT_EQ(pixel(5, 5),
                      keptAlpha(host::decodePixel(host::PixelFormat::P8888, colours[c.level])));
        });
    }
}

// ---- Linear filtering.

class GeLinear : public GeDrawRules {
  protected:
    // A 2x2 repeating texture whose columns are `left` and `right` (0xRRGGBB), linear
    // filtering; a 4x1 through-mode sprite whose left edge lies at x = -shift pixels, texel
    // coordinate u0 there, one texel a pixel; or the same quad as a triangle strip. Returns
    // pixel (0, 0).
    Rgba draw(uint32_t left, uint32_t right, float u0, float shift = 0, bool strip = false) {
        auto word = [](uint32_t c) {
            return rgba(int(c >> 16) & 0xff, int(c >> 8) & 0xff, int(c) & 0xff);
        };
        const uint32_t texels[4] = {word(left), word(right), word(left), word(right)};
        SetUp();
        begin();
        clear(0);
        bindTexture(GU_PSM_8888, 2, 2, texels, sizeof texels);
        sceGuTexFilter(GU_LINEAR, GU_LINEAR);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
        struct V {
            float u, v, x, y, z;
        };
        auto* v = alloc<V>(4);
        v[0] = {u0, 0.5f, -shift, 0, 0};
        v[1] = {u0 + 4, 0.5f, 4 - shift, 0, 0};
        v[2] = {u0, 1.5f, -shift, 1, 0};
        v[3] = {u0 + 4, 1.5f, 4 - shift, 1, 0};
        if (!strip)
            v[1] = v[3];
        sceGuDrawArray(strip ? GU_TRIANGLE_STRIP : GU_SPRITES,
                       GU_TEXTURE_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_2D, strip ? 4 : 2,
                       nullptr, v);
        run();
        return pixel(0, 0);
    }
};

constexpr uint32_t kBlue = 0x0000ff, kGreen = 0x00ff00;

TEST_F(GeLinear, TexelAlignedSamplesTakeASixteenthOfTheTexelBefore) {
    for (bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "sprite");
        inEveryMode([&] {
            EXPECT_EQ(draw(kBlue, kGreen, 0, 0, strip), rgbOf(0x000fef));
            EXPECT_EQ(draw(kBlue, kGreen, 1, 0, strip), rgbOf(0x00ef0f));
        });
    }
}

TEST_F(GeLinear, TheSubPixelOffsetMovesTheWeightsInSixteenths) {
    // The sample point moved right by s sixteenths of a pixel (the sprite moved left).
    const uint32_t expect[16] = {0x000fef, 0x0000ff, 0x000fef, 0x001fdf, 0x002fcf, 0x003fbf,
                                 0x004faf, 0x005f9f, 0x006f8f, 0x007f7f, 0x008f6f, 0x009f5f,
                                 0x00af4f, 0x00bf3f, 0x00cf2f, 0x00df1f};
    for (int s = 0; s < 16; ++s) {
        SCOPED_TRACE(s);
        for (bool strip : {false, true})
            inEveryMode([&] {
                EXPECT_EQ(draw(kBlue, kGreen, 0, float(s) / 16, strip), rgbOf(expect[s]))
                    << (strip ? "strip" : "sprite");
            });
    }
}

TEST_F(GeLinear, HalfWayBetweenGreyAndBlackTruncatesNineSixteenthsOfTheGrey) {
    struct Case {
        int grey;
        uint32_t expect;
    };
    const Case cases[] = {{0, 0x000000},   {1, 0x000000},  {2, 0x010101},   {3, 0x010101},
                          {9, 0x050505},   {16, 0x090909}, {128, 0x484848}, {200, 0x707070},
                          {254, 0x8e8e8e}, {255, 0x8f8f8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey);
        const uint32_t grey = uint32_t(c.grey) * 0x010101;
        inEveryMode([&] { EXPECT_EQ(draw(grey, 0x000000, 0.5f), rgbOf(c.expect)); });
    }
}

}  // namespace
