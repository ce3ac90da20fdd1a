// The rasteriser gives the same bytes on one thread, on many, and with its fast paths off:
// varied lists (every primitive kind, buffer format, blend, test and clear) rendered each way,
// frame and depth buffers compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/ge/GeRaster.h"
#include "platform/ge/RasterQueue.h"
#include "platform/ge/RasterWorkers.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;

namespace {

constexpr uint32_t kTexture = 0x08C00000;
constexpr uint32_t kClut4 = 0x08C10000;
constexpr uint32_t kPalette = 0x08C20000;

class GeThreads : public GeFixture {
  protected:
    // Runs the list, counted since host::geSetStatsCounting(true); returns the primitives, then
    // the pixels, of each path.
    std::vector<uint64_t> runCounted() {
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
        host::geStats(primitives, pixels);
        host::geSetStatsCounting(false);
        std::vector<uint64_t> stats(primitives, primitives + host::kGePathCount);
        stats.insert(stats.end(), pixels, pixels + host::kGePathCount);
        return stats;
    }

    void makeTextures() {
        auto* t = static_cast<uint32_t*>(guest::toHost(kTexture));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t[y * 64 + x] = rgba(x * 4, y * 4, (x ^ y) * 4, (x + y) * 2);
        auto* c4 = static_cast<uint8_t*>(guest::toHost(kClut4));
        for (int i = 0; i < 128 * 64 / 2; ++i)
            c4[i] = uint8_t(i * 37 + (i >> 5));
        auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
        for (int i = 0; i < 256; ++i)
            pal[i] = rgba(i, 255 - i, (i * 8) & 255, (i & 15) == 0 ? 0 : (i * 37) & 255);
    }

    void randomState(Lcg& g, bool through) {
        sceGuShadeModel(g.chance(30) ? GU_FLAT : GU_SMOOTH);
        if (g.chance(25)) {
            // Source alpha over the destination, the blend of menus and text.
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        } else if (g.chance(50)) {
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(g.range(0, 5), g.range(0, 10), g.range(0, 10), g.next(), g.next());
        } else {
            sceGuDisable(GU_BLEND);
        }
        if (g.chance(40)) {
            sceGuEnable(GU_DEPTH_TEST);
            sceGuDepthFunc(g.range(0, 7));
        } else {
            sceGuDisable(GU_DEPTH_TEST);
        }
        sceGuDepthMask(g.chance(20) ? 1 : 0);
        if (g.chance(25)) {
            sceGuEnable(GU_STENCIL_TEST);
            sceGuStencilFunc(g.range(0, 7), g.range(0, 255), g.range(0, 255));
            sceGuStencilOp(g.range(0, 5), g.range(0, 5), g.range(0, 5));
        } else {
            sceGuDisable(GU_STENCIL_TEST);
        }
        if (g.chance(20)) {
            sceGuEnable(GU_ALPHA_TEST);
            sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), 0xff);
        } else {
            sceGuDisable(GU_ALPHA_TEST);
        }
        if (g.chance(10)) {
            sceGuEnable(GU_COLOR_TEST);
            sceGuColorFunc(g.range(0, 3), g.next(), g.next());
        } else {
            sceGuDisable(GU_COLOR_TEST);
        }
        if (g.chance(10)) {
            sceGuEnable(GU_COLOR_LOGIC_OP);
            sceGuLogicalOp(g.range(0, 15));
        } else {
            sceGuDisable(GU_COLOR_LOGIC_OP);
        }
        sceGuPixelMask(g.chance(15) ? g.next() | (g.next() << 24) : 0);
        if (g.chance(15))
            sceGuEnable(GU_DITHER);
        else
            sceGuDisable(GU_DITHER);
        if (g.chance(60)) {
            sceGuEnable(GU_TEXTURE_2D);
            // Direct colour formats read the 64x64 texels (16-bit ones half of them), CLUT
            // formats the index texels; some swizzled, some with a second, smaller level.
            const int formats[] = {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551,
                                   GU_PSM_4444, GU_PSM_T4,   GU_PSM_T8};
            const int psm = formats[g.range(0, 5)];
            const int mips = g.chance(30) ? 1 : 0;
            sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
            sceGuClutLoad(psm == GU_PSM_T8 ? 32 : 2, guest::toHost(kPalette));
            sceGuTexMode(psm, mips, 0, g.chance(25) ? 1 : 0);
            const uint32_t texels = psm == GU_PSM_T4 || psm == GU_PSM_T8 ? kClut4 : kTexture;
            const int w = psm == GU_PSM_T4 ? 128 : 64;
            sceGuTexImage(0, w, 64, w, guest::toHost(texels));
            if (mips)
                sceGuTexImage(1, w / 2, 32, w / 2, guest::toHost(texels + 0x800));
            const int minFilters[] = {GU_NEAREST,
                                      GU_LINEAR,
                                      GU_NEAREST_MIPMAP_NEAREST,
                                      GU_LINEAR_MIPMAP_NEAREST,
                                      GU_NEAREST_MIPMAP_LINEAR,
                                      GU_LINEAR_MIPMAP_LINEAR};
            sceGuTexFunc(g.range(0, 4), g.chance(50) ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuTexFilter(minFilters[g.range(0, 5)], g.chance(50) ? GU_LINEAR : GU_NEAREST);
            sceGuTexWrap(g.range(0, 1), g.range(0, 1));
        } else {
            sceGuDisable(GU_TEXTURE_2D);
        }
        if (!through && g.chance(30)) {
            sceGuEnable(GU_FOG);
            sceGuFog(0.5f, 3.0f, g.next());
        } else {
            sceGuDisable(GU_FOG);
        }
    }

    // States of menus and text: mostly without the tests, logic op and masks.
    void menuState(Lcg& g) {
        sceGuShadeModel(GU_FLAT);
        const int blend = g.range(0, 3);
        if (blend == 0) {
            sceGuDisable(GU_BLEND);
        } else {
            sceGuEnable(GU_BLEND);
            if (blend == 3)
                sceGuBlendFunc(g.range(0, 5), g.range(0, 10), g.range(0, 10), g.next(), g.next());
            else
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        }
        if (g.chance(20)) {
            sceGuEnable(GU_DEPTH_TEST);
            sceGuDepthFunc(g.range(0, 7));
        } else {
            sceGuDisable(GU_DEPTH_TEST);
        }
        if (g.chance(20)) {
            sceGuEnable(GU_ALPHA_TEST);
            sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), 0xff);
        } else {
            sceGuDisable(GU_ALPHA_TEST);
        }
        if (g.chance(85)) {
            sceGuEnable(GU_TEXTURE_2D);
            if (g.chance(50)) {
                sceGuTexMode(GU_PSM_8888, 0, 0, 0);
                sceGuTexImage(0, 64, 64, 64, guest::toHost(kTexture));
            } else {
                sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
                sceGuClutLoad(2, guest::toHost(kPalette));
                sceGuTexMode(GU_PSM_T4, 0, 0, 0);
                sceGuTexImage(0, 128, 64, 128, guest::toHost(kClut4));
            }
            sceGuTexFunc(g.chance(60) ? GU_TFX_MODULATE : g.range(0, 4),
                         g.chance(50) ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuTexFilter(g.chance(50) ? GU_LINEAR : GU_NEAREST, GU_NEAREST);
            sceGuTexWrap(g.range(0, 1), g.range(0, 1));
        } else {
            sceGuDisable(GU_TEXTURE_2D);
        }
    }

    void menuSprites(Lcg& g) {
        struct V {
            uint16_t u, v;
            uint32_t colour;
            int16_t x, y, z, pad;
        };
        auto* v = alloc<V>(2);
        const int x = g.range(-30, 470), y = g.range(-30, 260), w = g.range(1, 150),
                  h = g.range(1, 120), u = g.range(0, 100), t = g.range(0, 60);
        // White, opaque or translucent colours, and any colour.
        const uint32_t colour = g.chance(30)   ? 0xffffffffu
                                : g.chance(40) ? 0x00ffffffu | (g.next() << 24)
                                               : g.next() | (g.next() << 24);
        const int16_t z = int16_t(g.range(0, 65535));
        v[0] = {uint16_t(u), uint16_t(t), colour, int16_t(x), int16_t(y), z, 0};
        // Many one texel to a pixel, as text and icons are drawn.
        const bool unscaled = g.chance(40);
        v[1] = {uint16_t(u + (unscaled ? w : g.range(-w, 2 * w))),
                uint16_t(t + (unscaled ? h : g.range(-h, 2 * h))),
                colour,
                int16_t(x + w),
                int16_t(y + h),
                z,
                0};
        sceGuDrawArray(GU_SPRITES,
                       GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                       nullptr, v);
    }

    void throughPrims(Lcg& g) {
        struct V {
            uint16_t u, v;
            uint32_t colour;
            int16_t x, y, z, pad;
        };
        const int kinds[] = {GU_SPRITES, GU_TRIANGLES,  GU_TRIANGLE_STRIP, GU_TRIANGLE_FAN,
                             GU_LINES,   GU_LINE_STRIP, GU_POINTS};
        int prim = kinds[g.range(0, 6)];
        int count = prim == GU_SPRITES ? 2 * g.range(1, 3) : prim == GU_POINTS ? 20 : 6;
        auto* v = alloc<V>(size_t(count));
        int cx = g.range(-40, 500), cy = g.range(-40, 300), size = g.range(2, 200);
        for (int i = 0; i < count; ++i)
            v[i] = {uint16_t(g.range(0, 128)),
                    uint16_t(g.range(0, 64)),
                    g.next() | (g.next() << 24),
                    int16_t(cx + g.range(-size, size)),
                    int16_t(cy + g.range(-size, size)),
                    int16_t(g.range(0, 65535)),
                    0};
        sceGuDrawArray(prim, GU_TEXTURE_16BIT | GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D,
                       count, nullptr, v);
    }

    // A perspective camera at the origin looking down -z over the whole screen.
    void perspective() {
        const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        const float n = 0.5f, f = 50;
        const ScePspFMatrix4 proj{{1.0f / 1.76f, 0, 0, 0},
                                  {0, 1, 0, 0},
                                  {0, 0, -(f + n) / (f - n), -1},
                                  {0, 0, -2 * f * n / (f - n), 0}};
        sceGuSetMatrix(GU_PROJECTION, &proj);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
    }

    void transformedPrims(Lcg& g) {
        struct V {
            float u, v;
            uint32_t colour;
            float nx, ny, nz;
            float x, y, z;
        };
        perspective();
        if (g.chance(50)) {
            sceGuEnable(GU_LIGHTING);
            sceGuEnable(GU_LIGHT0);
            ScePspFVector3 dir{0.3f, 0.5f, 1};
            sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &dir);
            sceGuLightColor(0, GU_DIFFUSE | GU_SPECULAR, 0xffc0c0c0);
            sceGuAmbient(0xff202020);
            sceGuSpecular(8);
        } else {
            sceGuDisable(GU_LIGHTING);
        }
        sceGuFrontFace(GU_CW);
        if (g.chance(30))
            sceGuEnable(GU_CULL_FACE);
        else
            sceGuDisable(GU_CULL_FACE);
        const int kinds[] = {GU_TRIANGLES, GU_TRIANGLE_STRIP, GU_SPRITES, GU_LINES, GU_POINTS};
        int prim = kinds[g.range(0, 4)];
        int count = prim == GU_SPRITES ? 4 : prim == GU_POINTS ? 12 : 9;
        auto* v = alloc<V>(size_t(count));
        float cx = float(g.range(-120, 120)) / 100, cy = float(g.range(-100, 100)) / 100;
        float cz = -float(g.range(60, 800)) / 100;  // some vertices pass the near plane
        for (int i = 0; i < count; ++i)
            v[i] = {float(g.range(0, 200)) / 100,
                    float(g.range(0, 200)) / 100,
                    g.next() | (g.next() << 24),
                    0,
                    0,
                    1,
                    cx + float(g.range(-90, 90)) / 100,
                    cy + float(g.range(-90, 90)) / 100,
                    cz + float(g.range(-100, 100)) / 100};
        sceGuDrawArray(prim,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_NORMAL_32BITF | GU_VERTEX_32BITF,
                       count, nullptr, v);
        sceGuDisable(GU_LIGHTING);
        sceGuDisable(GU_CULL_FACE);
    }

    // Renders the varied list of `seed` into a frame buffer of `psm`; returns the frame and
    // depth buffer bytes.
    std::vector<uint8_t> render(int psm, uint32_t seed, bool menu = false) {
        SetUp();
        makeTextures();
        begin(psm);
        Lcg g{seed};
        sceGuClearColor(0xff302010);
        sceGuClearDepth(0x4000);
        sceGuClearStencil(0x5a);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT |
                   GU_FAST_CLEAR_BIT);
        for (int i = 0; i < 160; ++i) {
            if (g.chance(4)) {
                // Clears of part of the buffers, some masked and dithered.
                sceGuPixelMask(g.chance(50) ? g.next() | (g.next() << 24) : 0);
                if (g.chance(30)) {
                    // A matrix whose cells differ, so that each column of four is seen.
                    int matrix[16];
                    for (int& m : matrix)
                        m = g.range(-8, 7);
                    sceGuSetDither(matrix);
                    sceGuEnable(GU_DITHER);
                }
                sceGuScissor(g.range(0, 200), g.range(0, 100), g.range(250, 480),
                             g.range(150, 272));
                clear(g.next() | (g.next() << 24), g.range(0, 65535), g.range(1, 7));
                sceGuScissor(0, 0, 480, 272);
                sceGuPixelMask(0);
                sceGuDisable(GU_DITHER);
                continue;
            }
            if (menu) {
                menuState(g);
                menuSprites(g);
                continue;
            }
            bool through = g.chance(60);
            randomState(g, through);
            if (through)
                throughPrims(g);
            else
                transformedPrims(g);
        }
        const uint64_t before = host::geDrawnPixels();
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        drawn = host::geDrawnPixels() - before;
        int bpp = psm == GU_PSM_8888 ? 4 : 2;
        std::vector<uint8_t> out(size_t(kStride) * 272 * (bpp + 2));
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset),
                    size_t(kStride) * 272 * bpp);
        std::memcpy(out.data() + size_t(kStride) * 272 * bpp,
                    guest::toHost(guest::kVramBase + kZbOffset), size_t(kStride) * 272 * 2);
        return out;
    }

    uint64_t drawn = 0;  // pixels the last render() counted as drawn

    void TearDown() override {
        ge::RasterWorkers::instance().setWarm(ge::RasterWorkers::kWarmNs);
        ge::setRasterStreamAlways(false);
        ge::setRasterStreamCutAt(0);
        ge::setRasterThreads(0);
        ge::setRasterFastPaths(true);
        ge::setRasterVectorLanes(16);
    }
};

TEST_F(GeThreads, SameBytesOnOneThreadOnManyAndWithoutFastPaths) {
    for (int psm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(::testing::Message() << "psm " << psm << " seed " << seed);
            ge::setRasterFastPaths(true);
            ge::setRasterThreads(1);
            const std::vector<uint8_t> one = render(psm, seed);
            const uint64_t drawnOne = drawn;
            ge::setRasterThreads(7);
            const std::vector<uint8_t> seven = render(psm, seed);
            // The count of drawn pixels feeds the list work limit: the same for any threads.
            EXPECT_EQ(drawn, drawnOne);
            ge::setRasterThreads(0);
            const std::vector<uint8_t> all = render(psm, seed);
            EXPECT_EQ(drawn, drawnOne);
            ge::setRasterThreads(1);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> slow = render(psm, seed);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(one == seven);
            EXPECT_TRUE(one == all);
            EXPECT_TRUE(one == slow);
            // The list drew something besides its first clear.
            size_t changed = 0;
            const std::vector<uint8_t> empty = [&] {
                SetUp();
                begin(psm);
                sceGuClearColor(0xff302010);
                sceGuClearDepth(0x4000);
                sceGuClearStencil(0x5a);
                sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT);
                run();
                int bpp = psm == GU_PSM_8888 ? 4 : 2;
                std::vector<uint8_t> out(size_t(kStride) * 272 * bpp);
                std::memcpy(out.data(), guest::toHost(guest::kVramBase), out.size());
                return out;
            }();
            for (size_t i = 0; i < empty.size(); ++i)
                changed += empty[i] != one[i];
            EXPECT_GT(changed, empty.size() / 4);
        }
    }
}

TEST_F(GeThreads, MenuSpritesSameBytesWithAndWithoutFastPaths) {
    for (int psm : {GU_PSM_8888, GU_PSM_5551}) {
        for (uint32_t seed : {3u, 4u, 5u}) {
            SCOPED_TRACE(::testing::Message() << "psm " << psm << " seed " << seed);
            ge::setRasterFastPaths(true);
            ge::setRasterThreads(1);
            const std::vector<uint8_t> one = render(psm, seed, true);
            ge::setRasterThreads(5);
            const std::vector<uint8_t> five = render(psm, seed, true);
            ge::setRasterThreads(1);
            // Rows eight and four pixels at a time where the processor has wider ones.
            ge::setRasterVectorLanes(8);
            const std::vector<uint8_t> eight = render(psm, seed, true);
            ge::setRasterVectorLanes(4);
            const std::vector<uint8_t> four = render(psm, seed, true);
            ge::setRasterVectorLanes(16);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> slow = render(psm, seed, true);
            EXPECT_TRUE(one == five);
            EXPECT_TRUE(one == eight);
            EXPECT_TRUE(one == four);
            EXPECT_TRUE(one == slow);
        }
    }
}

// Through-mode sprites of every vertex format (texture coordinates, colours and positions of
// each size, none, indexed), the same with the fast paths (sprites queued as they decode) and
// without (the general vertex path).
TEST_F(GeThreads, ThroughSpritesOfEveryVertexFormatSameBytesWithAndWithoutFastPaths) {
    auto draw = [&](uint32_t seed) {
        SetUp();
        makeTextures();
        begin(GU_PSM_8888);
        clear(0xff302010u, 0);
        Lcg g{seed};
        sceGuEnable(GU_BLEND);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 64, 64, 64, guest::toHost(kTexture));
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuEnable(GU_DEPTH_TEST);  // the depths matter
        sceGuDepthFunc(GU_GEQUAL);
        const int elem[4] = {0, 1, 2, 4};
        for (int i = 0; i < 80; ++i) {
            const int tc = g.range(0, 3), col = g.chance(20) ? 0 : g.range(4, 7),
                      pos = g.range(1, 3), idx = g.range(0, 2);
            // Each element aligned to its own size, the vertex to the largest.
            int size = 0, align = 1, tcOff = 0, colOff = 0, posOff = 0;
            auto place = [&](int a, int bytes) {
                size = (size + a - 1) & ~(a - 1);
                const int at = size;
                size += bytes;
                align = std::max(align, a);
                return at;
            };
            if (tc)
                tcOff = place(elem[tc], 2 * elem[tc]);
            if (col)
                colOff = place(col == 7 ? 4 : 2, col == 7 ? 4 : 2);
            posOff = place(elem[pos], 3 * elem[pos]);
            size = (size + align - 1) & ~(align - 1);
            const int count = 2 * g.range(1, 4);
            auto* bytes = alloc<uint8_t>(size_t(size * count));
            for (int k = 0; k < count; ++k) {
                uint8_t* v = bytes + k * size;
                const int u = g.range(0, 100), t = g.range(0, 100);
                if (tc == 1) {
                    v[tcOff] = uint8_t(u);
                    v[tcOff + 1] = uint8_t(t);
                } else if (tc == 2) {
                    const uint16_t uv[2] = {uint16_t(u), uint16_t(t)};
                    std::memcpy(v + tcOff, uv, 4);
                } else if (tc == 3) {
                    const float uv[2] = {float(u) + 0.25f, float(t) - 0.5f};
                    std::memcpy(v + tcOff, uv, 8);
                }
                const uint32_t c = g.next() | (g.next() << 24);
                std::memcpy(v + colOff, &c, col == 7 ? 4 : col ? 2 : 0);
                // 8-bit positions reach 127 pixels.
                const int x = pos == 1 ? g.range(-20, 127) : g.range(-40, 500),
                          y = pos == 1 ? g.range(-20, 127) : g.range(-40, 300),
                          z = pos == 1 ? g.range(0, 255) : g.range(0, 65535);
                if (pos == 1) {
                    v[posOff] = uint8_t(int8_t(x));
                    v[posOff + 1] = uint8_t(int8_t(y));
                    v[posOff + 2] = uint8_t(z);
                } else if (pos == 2) {
                    const int16_t p[3] = {int16_t(x), int16_t(y), int16_t(uint16_t(z))};
                    std::memcpy(v + posOff, p, 6);
                } else {
                    const float p[3] = {float(x) + 0.5f, float(y) - 0.25f, float(z)};
                    std::memcpy(v + posOff, p, 12);
                }
            }
            sceGuColor(g.next() | (g.next() << 24));  // for vertices without a colour
            const int vtype = tc | (col << 2) | (pos << 7) | (idx << 11) | GU_TRANSFORM_2D;
            if (idx == 0) {
                sceGuDrawArray(GU_SPRITES, vtype, count, nullptr, bytes);
            } else {
                // Indices in reverse order, one vertex twice, and an odd count (the last
                // index has no partner).
                const int n = count + 1;
                auto* ix = alloc<uint16_t>(size_t(n));
                auto* ix8 = reinterpret_cast<uint8_t*>(ix);
                for (int k = 0; k < n; ++k) {
                    const int at = k == n - 1 ? 0 : count - 1 - k;
                    if (idx == 1)
                        ix8[k] = uint8_t(at);
                    else
                        ix[k] = uint16_t(at);
                }
                sceGuDrawArray(GU_SPRITES, vtype, n, ix, bytes);
            }
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        const auto* fb = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase + kFbOffset));
        const auto* zb = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase + kZbOffset));
        std::vector<uint8_t> out(fb, fb + size_t(kStride) * 272 * 4);
        out.insert(out.end(), zb, zb + size_t(kStride) * 272 * 2);
        return out;
    };
    for (uint32_t seed : {9u, 10u, 11u}) {
        SCOPED_TRACE(seed);
        ge::setRasterFastPaths(true);
        const std::vector<uint8_t> fast = draw(seed);
        ge::setRasterFastPaths(false);
        const std::vector<uint8_t> slow = draw(seed);
        ge::setRasterFastPaths(true);
        EXPECT_TRUE(fast == slow);
    }
}

// Runs of clears over clears, as frames clear colour, then depth and stencil again and again:
// many change nothing the clears before them left, some do (other values, wider, masked,
// dithered, another buffer, a draw in between).
TEST_F(GeThreads, ClearsOverClearsSameBytesWithAndWithoutFastPaths) {
    auto draw = [&](int psm, uint32_t seed) {
        SetUp();
        begin(psm);
        Lcg g{seed};
        int matrix[16];
        for (int& m : matrix)
            m = g.range(-8, 7);
        sceGuSetDither(matrix);
        const int bpp = psm == GU_PSM_8888 ? 4 : 2;
        for (int i = 0; i < 60; ++i) {
            if (g.chance(10)) {
                sceGuDisable(GU_BLEND);
                sprite2D(g.range(0, 400), g.range(0, 200), g.range(400, 480), g.range(200, 272),
                         g.chance(50) ? 0xff302010u : g.next(), g.range(0, 2) * 0x4000);
                continue;
            }
            // The other buffer starts three rows down the first.
            const uintptr_t fb = g.chance(15) ? uintptr_t(kFbOffset) + uintptr_t(3 * kStride * bpp)
                                              : uintptr_t(kFbOffset);
            sceGuDrawBufferList(psm, reinterpret_cast<void*>(fb), kStride);
            sceGuPixelMask(g.chance(15) ? 0x00f0f0f0u | (g.chance(50) ? 0xff000000u : 0) : 0);
            if (g.chance(15))
                sceGuEnable(GU_DITHER);
            else
                sceGuDisable(GU_DITHER);
            if (g.chance(20))
                sceGuScissor(g.range(0, 1) * 64, g.range(0, 1) * 8, 480 - g.range(0, 1) * 32, 272);
            else
                sceGuScissor(0, 0, 480, 272);
            const uint32_t colours[] = {0x00000000u, 0xff302010u, 0x80302010u};
            const int flags = g.range(1, 7) | (g.chance(70) ? GU_FAST_CLEAR_BIT : 0);
            clear(colours[g.range(0, 2)], g.range(0, 1) * 0x4000, flags);
        }
        const uint64_t before = host::geDrawnPixels();
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        drawn = host::geDrawnPixels() - before;
        std::vector<uint8_t> out(size_t(kStride) * 280 * (bpp + 2));
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset),
                    size_t(kStride) * 280 * bpp);
        std::memcpy(out.data() + size_t(kStride) * 280 * bpp,
                    guest::toHost(guest::kVramBase + kZbOffset), size_t(kStride) * 272 * 2);
        return out;
    };
    for (int psm : {GU_PSM_8888, GU_PSM_5551, GU_PSM_4444}) {
        for (uint32_t seed : {6u, 7u, 8u}) {
            SCOPED_TRACE(::testing::Message() << "psm " << psm << " seed " << seed);
            ge::setRasterFastPaths(true);
            ge::setRasterThreads(1);
            const std::vector<uint8_t> one = draw(psm, seed);
            const uint64_t drawnOne = drawn;
            ge::setRasterThreads(7);
            const std::vector<uint8_t> seven = draw(psm, seed);
            EXPECT_EQ(drawn, drawnOne);
            ge::setRasterThreads(1);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> slow = draw(psm, seed);
            EXPECT_EQ(drawn, drawnOne);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(one == seven);
            EXPECT_TRUE(one == slow);
        }
    }
}

// Two frame buffers five rows apart: a row of one is another row of the other, so the draws
// into them must keep their list order whatever the threads.
TEST_F(GeThreads, OverlappingBuffersKeepListOrder) {
    struct V {
        uint32_t colour;
        int16_t x, y, z, pad;
    };
    auto draw = [&](int threads) {
        ge::setRasterThreads(threads);
        SetUp();
        begin(GU_PSM_8888);
        clear(0xff000000u);
        const uint32_t colours[] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u,
                                    0xff00ffffu, 0xffff00ffu, 0xffffff00u};
        for (int i = 0; i < 6; ++i) {
            const uintptr_t offset = (i % 2) ? uintptr_t(5 * kStride * 4) : 0;
            sceGuDrawBufferList(GU_PSM_8888, reinterpret_cast<void*>(offset), kStride);
            auto* v = alloc<V>(2);
            v[0] = {colours[i], 0, 0, 0, 0};
            v[1] = {colours[i], 480, 272, 0, 0};
            sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                           nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        // The last draw, into the lower buffer, covers rows 5 on; the one before it rows 0-4.
        EXPECT_EQ(pixel(100, 4), (host::Rgba{0xff, 0x00, 0xff, 0xff}));
        EXPECT_EQ(pixel(100, 5), (host::Rgba{0x00, 0xff, 0xff, 0xff}));
        EXPECT_EQ(pixel(479, 271), (host::Rgba{0x00, 0xff, 0xff, 0xff}));
        const auto* fb = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase));
        return std::vector<uint8_t>(fb, fb + size_t(kStride) * 280 * 4);
    };
    const std::vector<uint8_t> one = draw(1);
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(draw(7) == one);
}

// With more than one raster thread a list's primitives are drawn by the queue's own thread as
// they are queued. Each list is drawn so twice in a row (the second time its rows are held from
// the start when the first would have held them), and must give the bytes of one thread.
TEST_F(GeThreads, ListsDrawnWhileQueuedGiveTheBytesOfOneThread) {
    const int bpp = 4;
    // Both frame buffers and both depth buffers.
    auto frame = [&] {
        const auto* vram = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase));
        return std::vector<uint8_t>(vram + kFbOffset,
                                    vram + kZbOffset + 0x80000 + kStride * 272 * 2);
    };
    // What the last list left in memory must not pass for what this one draws.
    // Buffers apart from the first ones (their rows never meet).
    constexpr uint32_t kOtherFb = kFbOffset + kStride * 272 * 4, kOtherZb = kZbOffset + 0x80000;
    auto scrub = [] {
        std::memset(guest::toHost(guest::kVramBase + kFbOffset), 0x5a,
                    size_t(kStride) * 272 * bpp * 2);
        std::memset(guest::toHost(guest::kVramBase + kZbOffset), 0xa5,
                    kOtherZb - kZbOffset + size_t(kStride) * 272 * 2);
    };
    struct V {
        uint32_t colour;
        int16_t x, y, z, pad;
    };
    auto layer = [&](int x0, int y0, int x1, int y1, uint32_t colour, int z) {
        auto* v = alloc<V>(6);
        const int16_t xs[] = {int16_t(x0), int16_t(x1), int16_t(x0), int16_t(x1)};
        const int16_t ys[] = {int16_t(y0), int16_t(y0), int16_t(y1), int16_t(y1)};
        const int order[] = {0, 1, 2, 1, 3, 2};
        for (int i = 0; i < 6; ++i)
            v[i] = {colour, xs[order[i]], ys[order[i]], int16_t(z), 0};
        sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 6, nullptr,
                       v);
    };
    // A menu frame: a clear, layers of one colour and boxes, then `tail`.
    auto menu = [&](uint32_t seed, auto tail) {
        SetUp();
        scrub();
        begin(GU_PSM_8888);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(GU_GEQUAL);
        Lcg g{seed};
        sceGuScissor(0, 0, 480, 200);
        clear(
            0xff302010u, 0x1000,
            GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_FAST_CLEAR_BIT);
        // Few enough that rows stay held as runs to the end.
        for (int i = 0; i < 6; ++i) {
            if (g.chance(50)) {
                sceGuEnable(GU_BLEND);
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            } else {
                sceGuDisable(GU_BLEND);
            }
            layer(g.range(-20, 400), g.range(-20, 180), g.range(20, 500), g.range(20, 230),
                  g.next() | (g.next() << 24), g.range(0, 2) * 0x1000);
        }
        tail(g);
        const uint64_t before = host::geDrawnPixels();
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        drawn = host::geDrawnPixels() - before;
        return frame();
    };
    using Tail = std::function<void(Lcg&)>;
    struct Case {
        const char* name;
        Tail tail;
    };
    const Case cases[] = {
        {"rows held to the end", [](Lcg&) {}},
        {"a draw below the clear's rows",
         [&](Lcg&) {
             sceGuScissor(0, 0, 480, 272);
             sceGuDisable(GU_BLEND);
             layer(10, 150, 300, 260, 0xff00ff00u, 0x2000);
         }},
        {"another frame buffer",
         [&](Lcg&) {
             sceGuDrawBufferList(GU_PSM_8888, reinterpret_cast<void*>(uintptr_t(kOtherFb)),
                                 kStride);
             sceGuDisable(GU_BLEND);
             layer(0, 0, 480, 100, 0xffff0000u, 0x3000);
         }},
        {"another depth buffer",
         [&](Lcg&) {
             sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t(kOtherZb)), kStride);
             sceGuDisable(GU_BLEND);
             layer(50, 20, 200, 120, 0xff0000ffu, 0x3000);
         }},
        // More primitives and draws than the queue first has room for.
        {"thousands of draws",
         [&](Lcg& g) {
             sceGuEnable(GU_BLEND);
             for (int i = 0; i < 4500; ++i) {
                 sceGuBlendFunc(GU_ADD, GU_FIX, GU_FIX, g.next() | (g.next() << 16), g.next());
                 sprite2D(g.range(0, 470), g.range(0, 190), g.range(0, 480), g.range(0, 200),
                          g.next() | (g.next() << 24), 0x1000);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn while queued after the last case (the queue's room as that case left it) and
        // after this case on one thread.
        ge::setRasterThreads(4);
        ge::setRasterStreamAlways(true);
        uint64_t before = ge::rasterStreamedBatches();
        const std::vector<uint8_t> first = menu(9, c.tail);
        const uint64_t drawnFirst = drawn;
        EXPECT_GT(ge::rasterStreamedBatches(), before);
        ge::setRasterStreamAlways(false);
        ge::setRasterThreads(1);
        const std::vector<uint8_t> one = menu(9, c.tail);
        EXPECT_TRUE(first == one);
        EXPECT_EQ(drawnFirst, drawn);
        ge::setRasterThreads(4);
        ge::setRasterStreamAlways(true);
        before = ge::rasterStreamedBatches();
        EXPECT_TRUE(menu(9, c.tail) == one);
        EXPECT_EQ(drawnFirst, drawn);
        EXPECT_GT(ge::rasterStreamedBatches(), before);
        // Stopped by the flush at a primitive (in the clear's strips, between and inside the
        // layers' pairs, in the tail), the rest drawn in bands by both threads.
        for (uint32_t at : {1u, 2u, 5u, 14u, 40u}) {
            SCOPED_TRACE(::testing::Message() << "cut at " << at);
            ge::setRasterStreamCutAt(at);
            const uint64_t cut = ge::rasterCutBatches();
            EXPECT_TRUE(menu(9, c.tail) == one);
            EXPECT_EQ(drawnFirst, drawn);
            // On a busy host a batch can end before primitive 40 (where batches end follows
            // how far behind the drawing thread is), so only the earlier cuts must happen.
            if (at < 40) {
                EXPECT_GT(ge::rasterCutBatches(), cut);
            }
        }
        ge::setRasterStreamCutAt(0);
    }
    // The varied lists and the menus of sprites, every primitive kind, format and test.
    ge::setRasterStreamAlways(false);
    for (int psm : {GU_PSM_8888, GU_PSM_5551}) {
        for (bool isMenu : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "psm " << psm << " menu " << isMenu);
            ge::setRasterStreamAlways(false);
            ge::setRasterThreads(1);
            const std::vector<uint8_t> one = render(psm, 11, isMenu);
            const uint64_t drawnOne = drawn;
            ge::setRasterThreads(3);
            ge::setRasterStreamAlways(true);
            for (int round = 0; round < 2; ++round) {
                scrub();
                EXPECT_TRUE(render(psm, 11, isMenu) == one) << "round " << round;
                // The count of drawn pixels feeds the list work limit.
                EXPECT_EQ(drawn, drawnOne);
            }
        }
    }
}

// A battle close-up: hundreds of small textured triangles in perspective over a held clear, a
// list each frame (two flushes: a copy comes between its halves). Their set-up outweighs their
// pixels, so the list is cut into bands; frames drawn back to back keep the band workers warm
// between jobs, frames apart wake them. Each count of threads cuts the rows elsewhere.
TEST_F(GeThreads, CloseUpsOfSmallTrianglesAreDrawnInBandsWithTheBytesOfOneThread) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    std::vector<uint64_t> stats;  // the last closeUp's primitives, then pixels, by path
    auto closeUp = [&](uint32_t seed) {
        SetUp();
        host::geSetStatsCounting(true);
        makeTextures();
        begin(GU_PSM_5650);
        clear(0xff302010u, 0, GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_FAST_CLEAR_BIT);
        perspective();
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(GU_GEQUAL);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 64, 64, 64, guest::toHost(kTexture));
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        Lcg g{seed};
        constexpr int kTriangles = 2400;
        auto* v = alloc<V>(kTriangles * 3);
        for (int i = 0; i < kTriangles; ++i) {
            const float cx = float(g.range(-130, 130)) / 100, cy = float(g.range(-100, 100)) / 100;
            const float cz = -float(g.range(150, 600)) / 100;
            for (int k = 0; k < 3; ++k)
                v[i * 3 + k] = {float(g.range(0, 100)) / 100,
                                float(g.range(0, 100)) / 100,
                                g.next() | 0xff000000u,
                                cx + float(g.range(-12, 12)) / 100,
                                cy + float(g.range(-12, 12)) / 100,
                                cz + float(g.range(-20, 20)) / 100};
        }
        // Two halves with a copy between: the second batch is queued in the storage the first's
        // bands read.
        constexpr int kHalf = kTriangles / 2 * 3;
        sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF, kHalf,
                       nullptr, v);
        sceGuCopyImage(GU_PSM_8888, 0, 0, 8, 8, 8, guest::toHost(kPalette), 0, 0, 8,
                       guest::toHost(kPalette + 0x1000));
        sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF,
                       kTriangles * 3 - kHalf, nullptr, v + kHalf);
        stats = runCounted();
        const auto* vram = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase));
        std::vector<uint8_t> out(vram + kFbOffset, vram + kFbOffset + size_t(kStride) * 272 * 2);
        out.insert(out.end(), vram + kZbOffset, vram + kZbOffset + size_t(kStride) * 272 * 2);
        return out;
    };
    ge::RasterWorkers& workers = ge::RasterWorkers::instance();
    for (const int64_t warm : {ge::RasterWorkers::kWarmNs, int64_t(0)}) {
        SCOPED_TRACE(::testing::Message() << "warm " << warm << " ns");
        workers.setWarm(warm);
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            const int threads = int(seed) * 4 - 1;  // 3, 7, 11, 15
            SCOPED_TRACE(::testing::Message() << threads << " threads");
            ge::setRasterThreads(1);
            const uint64_t bandedBefore = ge::rasterBandedFlushes();
            const std::vector<uint8_t> one = closeUp(seed);
            const std::vector<uint64_t> statsOne = stats;
            EXPECT_EQ(ge::rasterBandedFlushes(), bandedBefore);
            ge::setRasterThreads(threads);
            const std::vector<uint8_t> many = closeUp(seed);
            EXPECT_EQ(ge::rasterBandedFlushes(), bandedBefore + 2);
            EXPECT_TRUE(one == many);
            // --ge-stats counts each primitive once, under the path one thread takes for it.
            EXPECT_EQ(stats, statsOne);
            // The triangles cover a good part of the screen (depths written over the clear's 0).
            const size_t depthAt = size_t(kStride) * 272 * 2;
            size_t written = 0;
            for (size_t i = depthAt; i < one.size(); i += 2)
                written += one[i] != 0 || one[i + 1] != 0;
            EXPECT_GT(written, size_t(480) * 272 / 20);
        }
    }
}

// Sprites that start on every row, under two screen-wide ones that make the batch large enough
// for bands: wherever the rows are cut, each sprite counts once, under the path one thread
// takes for it (a sprite starting on a band's first row has no pixel in the band above).
TEST_F(GeThreads, SpritesOnEveryRowCountOnceUnderTheirPathWhateverTheBands) {
    auto draw = [&](std::vector<uint64_t>& stats) {
        SetUp();
        host::geSetStatsCounting(true);
        begin(GU_PSM_8888);
        clear(0xff000000u, 0);
        sprite2D(0, 0, 480, 272, 0xff204060u);
        sprite2D(0, 0, 480, 272, 0xff604020u);
        for (int y = 0; y < 272; ++y)
            sprite2D((y * 37) % 460, y, (y * 37) % 460 + 12, y + 1 + y % 3,
                     0xff00ff00u | uint32_t(y));
        stats = runCounted();
        const auto* vram = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase));
        return std::vector<uint8_t>(vram + kFbOffset, vram + kFbOffset + size_t(kStride) * 272 * 4);
    };
    std::vector<uint64_t> statsOne, statsMany;
    ge::setRasterThreads(1);
    const std::vector<uint8_t> one = draw(statsOne);
    EXPECT_EQ(statsOne[int(ge::RasterPath::Sprite)], 274u);
    for (int threads = 2; threads <= 15; ++threads) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        ge::setRasterThreads(threads);
        const uint64_t bandedBefore = ge::rasterBandedFlushes();
        EXPECT_TRUE(draw(statsMany) == one);
        EXPECT_EQ(ge::rasterBandedFlushes(), bandedBefore + 1);
        EXPECT_EQ(statsMany, statsOne);
    }
}

TEST_F(GeThreads, SettingReadsBack) {
    ge::setRasterThreads(3);
    EXPECT_EQ(ge::rasterThreads(), 3);
    ge::setRasterThreads(0);
    EXPECT_EQ(ge::rasterThreads(), 0);
}

}  // namespace
