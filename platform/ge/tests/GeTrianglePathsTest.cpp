// Triangles of the fast paths give the bytes of the general path: textures of every format
// (of one texel value, as flat layout parts use them, and of many), both filters and wraps,
// every texture function, blending off, by source alpha and by every other blend, depth tests
// with and without writes, the alpha test, in through mode, with the same w at every vertex
// and in perspective; rendered with the eight- and four-lane kernels and with the fast paths
// off, frame and depth buffers compared byte for byte. Menus' clears and one-colour layers, which
// the fast paths keep as runs of rows until the list ends, give the same bytes too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/ge/GeRaster.h"
#include "platform/ge/RasterQueue.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;

namespace {

constexpr uint32_t kTexture = 0x08C00000;
constexpr uint32_t kPalette = 0x08C20000;
constexpr int kSpritePath = 1;    // "sprite" in the order of gePathName
constexpr int kTrianglePath = 2;  // "triangle"
constexpr int kAffinePath = 3;    // "triangle-affine"
constexpr int kFillPath = 4;      // "triangle-fill"

// Texture formats of the texture mode register; -1 no texture.
constexpr int kFormats[] = {-1,          GU_PSM_5650, GU_PSM_5551, GU_PSM_4444,
                            GU_PSM_8888, GU_PSM_T4,   GU_PSM_T8,   GU_PSM_T16,
                            GU_PSM_T32,  GU_PSM_DXT1, GU_PSM_DXT3, GU_PSM_DXT5};

// What a triangle list varies beyond its texture and function: every texture linear-filtered;
// every pass blended, by any factors, equation and fixed colours, instead of by source alpha
// or not at all.
struct Mix {
    bool linear = false, anyBlend = false;
    bool oneValue = false;     // every texture of one texel value, magnified linearly too
    bool small = false;        // triangles a few pixels across, as a model's are
    bool shared = false;       // vertex colours sharing channels: grey light, one alpha or blue
    bool dither = false;       // every pass dithered, by a matrix of its own
    bool wholeRows = false;    // the scissor over the buffers' whole rows of 512 pixels
    bool alwaysDepth = false;  // every pass depth-tested, by depthFunc
    int depthFunc = GU_GEQUAL;
    bool noBlend = false;  // every pass unblended
    // No depth test; the depth range's bounds and most vertex depths within three of 16383
    // and 49151 (projected, same w everywhere)
    bool nearRange = false;
    // Every pass as close-up models: nearest texels repeating on both axes, modulated, the
    // texture's alpha, no blend, alpha test or depth write
    bool closeUp = false;
    // Every pass in perspective, of a texture whose texels differ, every triangle's vertex
    // colours their own (grey under one alpha with `shared`)
    bool model = false;
    bool opaque = false;  // every vertex colour of alpha 255
    // Every vertex colour opaque white over textures repeating on both axes, modulated, the
    // texture's alpha, no alpha test
    bool white = false;
};

class GeTrianglePaths : public GeFixture {
  protected:
    void TearDown() override {
        ge::setRasterFastPaths(true);
        ge::setRasterVectorLanes(16);
        host::geSetStatsCounting(false);
    }

    // The frame buffer's bytes (as 32-bit pixels) and the depth buffer's.
    static std::vector<uint8_t> buffers() {
        std::vector<uint8_t> out(size_t(kStride) * 272 * 6);
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset),
                    size_t(kStride) * 272 * 4);
        std::memcpy(out.data() + size_t(kStride) * 272 * 4,
                    guest::toHost(guest::kVramBase + kZbOffset), size_t(kStride) * 272 * 2);
        return out;
    }

    // render() with the fast paths, on one thread and on all, gives the bytes it gives without
    // them, and so does a list drawn while queued whose flush stops the drawing at its third
    // primitive and draws the rest in bands; returns the pixels drawn on path `path` with them
    // (but for that last way).
    template <class Render>
    uint64_t expectGeneralBytesOnThreads(Render&& render, int path) {
        ge::setRasterFastPaths(false);
        const std::vector<uint8_t> general = render();
        ge::setRasterFastPaths(true);
        uint64_t drawn = 0;
        for (int threads : {1, 0}) {
            ge::setRasterThreads(threads);
            host::geSetStatsCounting(true);
            EXPECT_TRUE(render() == general) << "threads " << threads;
            uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
            host::geStats(primitives, pixels);
            drawn += pixels[path];
            host::geSetStatsCounting(false);
        }
        ge::setRasterStreamAlways(true);
        ge::setRasterStreamCutAt(3);
        EXPECT_TRUE(render() == general) << "cut while queued";
        ge::setRasterStreamCutAt(0);
        ge::setRasterStreamAlways(false);
        ge::setRasterThreads(0);
        return drawn;
    }

    // Where one sprite of expectLinearSprites lies: texel coordinates (u0, v0) to (u1, v1) over
    // the pixels (x0, y0) to (x1, y1).
    struct SpriteAt {
        float u0, v0, u1, v1, x0, y0, x1, y1;
    };
    // Linear-filtered sprites placed by `place` over a varied frame buffer from a 64 x 64
    // texture of varied texels and alphas, clamped or wrapping: white and coloured, with and
    // without the texture's alpha, blended and written. For each seed, the bytes of the general
    // path with the sixteen-, eight- and four-lane row kernels, and at least `minPixels` on the
    // sprites' fast rows.
    template <class Place>
    void expectLinearSprites(std::initializer_list<uint32_t> seeds, int draws, uint64_t minPixels,
                             Place place) {
        struct V {
            float u, v;
            uint32_t colour;
            float x, y, z;
        };
        auto render = [&](uint32_t seed) {
            SetUp();
            Lcg g{seed};
            begin(GU_PSM_8888);
            clear(0xff302010u);
            auto* texels = static_cast<uint32_t*>(guest::toHost(kTexture));
            for (int i = 0; i < 64 * 64; ++i)
                texels[i] = g.next() | (g.next() << 24);
            sceGuEnable(GU_TEXTURE_2D);
            sceGuTexMode(GU_PSM_8888, 0, 0, 0);
            sceGuTexImage(0, 64, 64, 64, texels);
            sceGuTexFilter(GU_LINEAR, GU_LINEAR);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            for (int draw = 0; draw < draws; ++draw) {
                sceGuTexFunc(GU_TFX_MODULATE, g.chance(70) ? GU_TCC_RGBA : GU_TCC_RGB);
                sceGuTexWrap(g.range(0, 1), g.range(0, 1));
                if (g.chance(25))
                    sceGuDisable(GU_BLEND);
                else
                    sceGuEnable(GU_BLEND);
                const uint32_t colour = g.chance(30) ? 0xffffffffu : g.next() | (g.next() << 24);
                const SpriteAt at = place(g);
                auto* v = alloc<V>(2);
                v[0] = {at.u0, at.v0, colour, at.x0, at.y0, 0};
                v[1] = {at.u1, at.v1, colour, at.x1, at.y1, 0};
                sceGuDrawArray(
                    GU_SPRITES,
                    GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2,
                    nullptr, v);
            }
            EXPECT_EQ(run(), host::GeRunResult::Finished);
            const auto* fb =
                static_cast<const uint8_t*>(guest::toHost(guest::kVramBase + kFbOffset));
            return std::vector<uint8_t>(fb, fb + size_t(kStride) * 272 * 4);
        };
        for (uint32_t seed : seeds) {
            SCOPED_TRACE(seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(seed);
            ge::setRasterFastPaths(true);
            host::geSetStatsCounting(true);
            for (int lanes : {16, 8, 4}) {
                ge::setRasterVectorLanes(lanes);
                EXPECT_TRUE(render(seed) == general) << "lanes " << lanes;
            }
            uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
            host::geStats(primitives, pixels);
            EXPECT_GT(pixels[kSpritePath], minPixels);  // the sprites took the fast rows
            host::geSetStatsCounting(false);
            ge::setRasterVectorLanes(16);
        }
    }

    // 16 x 16 texels of `psm` at kTexture: all one value when `uniform`, else varied.
    void makeTexture(int psm, bool uniform, Lcg& g) {
        auto* t = static_cast<uint8_t*>(guest::toHost(kTexture));
        const bool dxt = psm >= GU_PSM_DXT1;
        const int bits = psm == GU_PSM_T4                          ? 4
                         : psm == GU_PSM_T8                        ? 8
                         : psm == GU_PSM_8888 || psm == GU_PSM_T32 ? 32
                                                                   : 16;
        if (dxt) {
            // 4 x 4 blocks; one value: equal blocks with every index 0 and one alpha.
            const int blockBytes = psm == GU_PSM_DXT1 ? 8 : 16;
            uint8_t block[16];
            for (uint8_t& b : block)
                b = uint8_t(g.next());
            if (uniform) {
                std::memset(block, 0, 4);
                if (psm == GU_PSM_DXT3)
                    std::memset(block + 8, 0x77, 8);
                if (psm == GU_PSM_DXT5)
                    std::memset(block + 8, 0, 6);
            }
            for (int i = 0; i < 16; ++i) {
                std::memcpy(t + i * blockBytes, block, size_t(blockBytes));
                if (!uniform)
                    for (int k = 0; k < blockBytes; ++k)
                        block[k] = uint8_t(g.next());
            }
            return;
        }
        const int bytes = 16 * 16 * bits / 8;
        const uint32_t value = g.next() | (g.next() << 24);
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = uint8_t(g.next());
            if (uniform)
                b = bits == 4 ? uint8_t((value & 0xf) * 17)
                              : uint8_t(value >> (8 * (i % (bits / 8))));
            t[i] = b;
        }
    }

    // The triangles of one list: one colour on most of them, in the projection of `mode`
    // (0 through, 1 the same w everywhere, 2 perspective).
    void triangles(Lcg& g, int mode, int count, Mix mix = {}) {
        struct V {
            float u, v;
            uint32_t colour;
            float x, y, z;
        };
        const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        const float n = 0.5f, f = 50;
        const ScePspFMatrix4 persp{{1.0f / 1.76f, 0, 0, 0},
                                   {0, 1, 0, 0},
                                   {0, 0, -(f + n) / (f - n), -1},
                                   {0, 0, -2 * f * n / (f - n), 0}};
        sceGuSetMatrix(GU_PROJECTION, mode == 2 ? &persp : &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        for (int i = 0; i < count; ++i) {
            auto* v = alloc<V>(4);
            const uint32_t one = g.next() | (g.next() << 24);
            const bool same = !mix.model && g.chance(75);
            for (int k = 0; k < 4; ++k) {
                V& p = v[k];
                p.colour = same ? one : g.next() | (g.next() << 24);
                if (mix.shared && !same) {
                    // Grey (one value in red, green and blue) under one alpha, or one alpha
                    // and blue with red and green of each vertex's own.
                    const uint32_t grey = (g.next() & 0xff) * 0x010101u;
                    p.colour = (one & 1) || mix.model ? (one & 0xff000000u) | grey
                                                      : (one & 0xffff0000u) | (p.colour & 0xffffu);
                }
                if (mix.opaque)
                    p.colour |= 0xff000000u;
                if (mix.white)
                    p.colour = 0xffffffffu;
                p.u = float(g.range(-40, 300)) / (mode == 0 ? 10.0f : 160.0f);
                p.v = float(g.range(-40, 300)) / (mode == 0 ? 10.0f : 160.0f);
                if (mode == 0) {
                    p.x = float(g.range(-400, 5200)) / 10;
                    p.y = float(g.range(-400, 3000)) / 10;
                    p.z = float(g.range(0, 65535));
                } else {
                    p.x = float(g.range(-130, 130)) / 100;
                    p.y = float(g.range(-130, 130)) / 100;
                    p.z = mode == 1 ? float(g.range(-100, 100)) / 100
                                    : -float(g.range(60, 900)) / 100;
                    // Depths 16383 + j and 49151 - j after the viewport's -32768 z + 32767.
                    if (mix.nearRange && g.chance(80))
                        p.z = (g.chance(50) ? 0.5f : -0.5f) - float(g.range(-3, 3)) / 32768.0f;
                }
            }
            // Small: the other corners a sixtieth as far from the first, spans of a few pixels.
            if (mix.small)
                for (int k = 1; k < 4; ++k) {
                    v[k].x = v[0].x + (v[k].x - v[0].x) / 60;
                    v[k].y = v[0].y + (v[k].y - v[0].y) / 60;
                }
            // Flat layers: a whole-screen or box quad at one depth, as layout parts are drawn.
            if (g.chance(40)) {
                const float z = v[0].z;
                const float x0 = v[0].x, y0 = v[0].y, x1 = v[1].x, y1 = v[1].y;
                const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y0, y1};
                for (int k = 0; k < 4; ++k) {
                    v[k].x = xs[k];
                    v[k].y = ys[k];
                    v[k].z = z;
                }
            }
            const int vt = GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                           (mode == 0 ? GU_TRANSFORM_2D : GU_TRANSFORM_3D);
            sceGuDrawArray(GU_TRIANGLE_STRIP, vt, 4, nullptr, v);
        }
    }

    // Renders the list of `seed` with a texture of `psm` and texture function `fn`; returns the
    // frame and depth buffer bytes.
    std::vector<uint8_t> render(int psm, int fn, uint32_t seed, int fbPsm = GU_PSM_8888,
                                Mix mix = {}) {
        SetUp();
        Lcg g{seed};
        auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
        for (int i = 0; i < 256; ++i)
            pal[i] = rgba(i, 255 - i, (i * 8) & 255, (i * 37) & 255);
        begin(fbPsm);
        clear(0xff302010u, 0x4000);
        if (mix.wholeRows)
            sceGuScissor(0, 0, kStride, 272);
        for (int pass = 0; pass < 6; ++pass) {
            const bool uniform = !mix.model && (mix.oneValue || g.chance(70));
            makeTexture(psm, uniform, g);
            if (psm < 0) {
                sceGuDisable(GU_TEXTURE_2D);
            } else {
                sceGuEnable(GU_TEXTURE_2D);
                sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
                sceGuClutLoad(32, guest::toHost(kPalette));
                sceGuTexMode(psm, 0, 0, 0);
                sceGuTexImage(0, 16, 16, 16, guest::toHost(kTexture));
                sceGuTexFunc(fn,
                             g.chance(50) || mix.closeUp || mix.white ? GU_TCC_RGBA : GU_TCC_RGB);
                if (g.chance(30) && !mix.white)
                    sceGuSendCommandi(0xC9, (fn & 7) | (g.chance(50) ? 0x100 : 0) | 0x10000);
                sceGuTexEnvColor(g.next());
                sceGuTexFilter(
                    (g.chance(80) || mix.closeUp) && !mix.linear ? GU_NEAREST : GU_LINEAR,
                    mix.oneValue ? GU_LINEAR : GU_NEAREST);
                if (mix.closeUp || mix.white)
                    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
                else
                    sceGuTexWrap(g.range(0, 1), g.range(0, 1));
                sceGuTexFlush();
            }
            sceGuShadeModel(g.chance(30) ? GU_FLAT : GU_SMOOTH);
            const int blend = g.range(0, 2);
            if ((blend == 0 && !mix.anyBlend) || mix.noBlend || mix.closeUp) {
                sceGuDisable(GU_BLEND);
            } else if (mix.anyBlend) {
                sceGuEnable(GU_BLEND);
                // Fixed colours at both ends the most: white and black (the colour written, as
                // a game's models blend), white and white (the additive glow of effects), others.
                const bool fixed = g.chance(50);
                const int fixes = g.range(0, 2);
                const uint32_t fixA = fixes < 2 ? 0xffffffu : g.next();
                const uint32_t fixB = fixes == 0 ? 0u : fixes == 1 ? 0xffffffu : g.next();
                sceGuBlendFunc(fixed ? GU_ADD : g.range(0, 7), fixed ? GU_FIX : g.range(0, 15),
                               fixed ? GU_FIX : g.range(0, 15), fixA, fixB);
            } else {
                sceGuEnable(GU_BLEND);
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            }
            if (mix.nearRange) {
                sceGuDisable(GU_DEPTH_TEST);
            } else if (mix.alwaysDepth) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(mix.depthFunc);
            } else if (g.chance(70)) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(g.range(0, 7));
            } else {
                sceGuDisable(GU_DEPTH_TEST);
            }
            sceGuDepthMask(g.chance(30) || mix.closeUp ? 1 : 0);
            if (g.chance(25) && !mix.nearRange)
                sceGuDepthRange(g.range(30000, 65535), g.range(0, 30000));
            else
                sceGuDepthRange(65535, 0);
            if (mix.nearRange) {
                sceGuSendCommandi(0xD6, 16383 + g.range(-2, 2));  // the range's bounds
                sceGuSendCommandi(0xD7, 49151 + g.range(-2, 2));
            }
            if (g.chance(25) && !mix.closeUp && !mix.white) {
                sceGuEnable(GU_ALPHA_TEST);
                sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), 0xff);
            } else {
                sceGuDisable(GU_ALPHA_TEST);
            }
            if (mix.dither) {
                int matrix[16];
                for (int& m : matrix)
                    m = g.range(-8, 7);
                sceGuSetDither(matrix);
                sceGuEnable(GU_DITHER);
            }
            triangles(g,
                      mix.model       ? 2
                      : mix.nearRange ? 1
                                      : g.range(0, 2),
                      mix.small ? 60 : 4, mix);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    }

    uint64_t expectGeneralBytes(int psm, int fn, uint32_t seed, int fbPsm, Mix mix,
                                uint64_t* filled = nullptr);

    // render(fbPsm, seed) of each 16-bit frame buffer and seeds 1 .. `seeds` with the fast paths
    // off, then on one band and on many, expecting the same bytes; returns the pixels of path
    // `path` the fast runs drew.
    template <class Render>
    uint64_t expectGeneralBytesOnBands(Render&& render, uint32_t seeds, int path) {
        uint64_t drawn = 0;
        for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
            for (uint32_t seed = 1; seed <= seeds; ++seed) {
                SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
                drawn += expectGeneralBytesOnThreads([&] { return render(fbPsm, seed); }, path);
            }
        }
        return drawn;
    }
};

// Renders the list of `seed` with the fast paths off, then on with the eight- and the
// four-lane kernels, expecting the same bytes; returns the pixels of the fast triangles and
// adds those of the one-colour fills to `filled`.
uint64_t GeTrianglePaths::expectGeneralBytes(int psm, int fn, uint32_t seed, int fbPsm, Mix mix,
                                             uint64_t* filled) {
    ge::setRasterFastPaths(false);
    const std::vector<uint8_t> general = render(psm, fn, seed, fbPsm, mix);
    ge::setRasterFastPaths(true);
    uint64_t fast = 0;
    for (int lanes : {8, 4}) {
        ge::setRasterVectorLanes(lanes);
        host::geSetStatsCounting(true);
        EXPECT_TRUE(render(psm, fn, seed, fbPsm, mix) == general) << "lanes " << lanes;
        uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
        host::geStats(primitives, pixels);
        fast += pixels[kTrianglePath] + pixels[kAffinePath];
        if (filled)
            *filled += pixels[kFillPath];
        host::geSetStatsCounting(false);
    }
    ge::setRasterVectorLanes(16);
    return fast;
}

TEST_F(GeTrianglePaths, SameBytesAsTheGeneralPathForEveryFormatAndFunction) {
    uint64_t filled = 0;
    for (int psm : kFormats) {
        for (int fn = 0; fn <= 4; ++fn) {
            for (uint32_t seed : {1u, 2u}) {
                const uint32_t s = seed * 1000 + uint32_t(psm + 1) * 10 + uint32_t(fn);
                SCOPED_TRACE(::testing::Message()
                             << "psm " << psm << " fn " << fn << " seed " << s);
                ge::setRasterFastPaths(true);
                ge::setRasterVectorLanes(8);
                host::geSetStatsCounting(true);
                const std::vector<uint8_t> eight = render(psm, fn, s);
                uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
                host::geStats(primitives, pixels);
                filled += pixels[kFillPath];
                host::geSetStatsCounting(false);
                ge::setRasterVectorLanes(4);
                const std::vector<uint8_t> four = render(psm, fn, s);
                ge::setRasterFastPaths(false);
                const std::vector<uint8_t> general = render(psm, fn, s);
                ge::setRasterFastPaths(true);
                ge::setRasterVectorLanes(16);
                EXPECT_TRUE(eight == general);
                EXPECT_TRUE(four == general);
                if (psm < 0 && fn > 0)
                    break;  // without a texture the function does not apply
            }
            if (psm < 0)
                break;
        }
    }
    // The lists reach the one-colour path, and the path's name is the one counted.
    EXPECT_STREQ(host::gePathName(kFillPath), "triangle-fill");
    EXPECT_GT(filled, 100000u);
}

// The same triangles into 16-bit frame buffers (5650, 5551, 4444): the fast paths' pixels
// (one-colour layers filled, the others in eight and in four lanes) stored as the general
// path stores them.
TEST_F(GeTrianglePaths, SixteenBitTrianglesGiveTheGeneralPathsBytes) {
    uint64_t fast = 0, filled = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
        for (int psm : kFormats) {
            for (int fn = 0; fn <= 4; ++fn) {
                const uint32_t s =
                    7000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(fn);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " fn " << fn);
                ge::setRasterFastPaths(true);
                ge::setRasterVectorLanes(8);
                host::geSetStatsCounting(true);
                const std::vector<uint8_t> eight = render(psm, fn, s, fbPsm);
                uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
                host::geStats(primitives, pixels);
                fast += pixels[kTrianglePath] + pixels[kAffinePath];
                filled += pixels[kFillPath];
                host::geSetStatsCounting(false);
                ge::setRasterVectorLanes(4);
                const std::vector<uint8_t> four = render(psm, fn, s, fbPsm);
                ge::setRasterFastPaths(false);
                const std::vector<uint8_t> general = render(psm, fn, s, fbPsm);
                ge::setRasterFastPaths(true);
                ge::setRasterVectorLanes(16);
                EXPECT_TRUE(eight == general);
                EXPECT_TRUE(four == general);
                if (psm < 0)
                    break;  // without a texture the function does not apply
            }
        }
    }
    EXPECT_STREQ(host::gePathName(kTrianglePath), "triangle");
    EXPECT_STREQ(host::gePathName(kAffinePath), "triangle-affine");
    EXPECT_GT(fast, 100000u);
    EXPECT_GT(filled, 100000u);
}

// Linear-filtered triangles of every texel format and texture function into each frame buffer
// format: the eight-lane kernel's bilinear texels and the four-lane path's as the general path
// samples them.
TEST_F(GeTrianglePaths, LinearTrianglesGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {GU_PSM_8888, GU_PSM_4444, GU_PSM_T8, GU_PSM_DXT5})
            for (int fn : {GU_TFX_MODULATE, GU_TFX_REPLACE, GU_TFX_ADD}) {
                const uint32_t s =
                    9000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(fn);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " fn " << fn);
                fast += expectGeneralBytes(psm, fn, s, fbPsm, Mix{true, false});
            }
    EXPECT_GT(fast, 1000000u);
}

// Dithered triangles into 16-bit frame buffers, nearest and linear, of every texture function
// and blend (a sky's or water's passes): each fragment dithered after its blend as the
// general path dithers it.
TEST_F(GeTrianglePaths, DitheredTrianglesGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {-1, GU_PSM_8888, GU_PSM_5650, GU_PSM_T8})
            for (int fn : {GU_TFX_MODULATE, GU_TFX_REPLACE, GU_TFX_DECAL})
                for (bool linear : {false, true}) {
                    // Without a texture neither the function nor the filter applies.
                    if (psm < 0 && (fn != GU_TFX_MODULATE || linear))
                        continue;
                    const uint32_t s = 11000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 +
                                       uint32_t(fn) + (linear ? 5 : 0);
                    SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " psm " << psm
                                                      << " fn " << fn << " linear " << linear);
                    Mix mix;
                    mix.linear = linear;
                    mix.dither = true;
                    fast += expectGeneralBytes(psm, fn, s, fbPsm, mix);
                }
    EXPECT_GT(fast, 200000u);  // the dithered triangles took the fast path
}

// Small dithered triangles (a fogless scenery's many faces), nearest and linear, written and
// blended: their spans four pixels at a time, each lane dithered by its own column of the
// matrix from wherever the span starts, as the general path dithers each fragment.
TEST_F(GeTrianglePaths, SmallDitheredTrianglesGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {-1, GU_PSM_8888, GU_PSM_T8})
            for (int fn : {GU_TFX_MODULATE, GU_TFX_REPLACE})
                for (bool linear : {false, true}) {
                    if (psm < 0 && (fn != GU_TFX_MODULATE || linear))
                        continue;
                    const uint32_t s = 17000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 +
                                       uint32_t(fn) + (linear ? 5 : 0);
                    SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " psm " << psm
                                                      << " fn " << fn << " linear " << linear);
                    Mix mix;
                    mix.linear = linear;
                    mix.small = true;
                    mix.dither = true;
                    fast += expectGeneralBytes(psm, fn, s, fbPsm, mix);
                }
    EXPECT_GT(fast, 20000u);
}

// Triangles a few pixels across, in every projection, of both filters, into 32- and 16-bit
// frame buffers: their short spans (in eight lanes from four pixels) as the general path draws
// them.
TEST_F(GeTrianglePaths, SmallTrianglesGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_4444})
        for (int psm : {-1, GU_PSM_5650, GU_PSM_8888, GU_PSM_T8})
            for (bool linear : {false, true}) {
                const uint32_t s =
                    13000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(linear);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " linear " << linear);
                Mix mix;
                mix.linear = linear;
                mix.small = true;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
            }
    EXPECT_GT(fast, 20000u);
}

// Triangles a few pixels across over the buffers' whole rows, dithered or not: rows of one to
// three pixels and the last pixels of a one-colour fill's depth tests (in eight lanes where the
// row's memory holds eight) and the rows that end within eight pixels of the memory's (left to
// the four-lane and one-pixel code) as the general path draws them.
TEST_F(GeTrianglePaths, ShortRowsToTheMemorysEndGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {-1, GU_PSM_4444, GU_PSM_8888, GU_PSM_T4})
            for (bool dither : {false, true}) {
                if (dither && fbPsm == GU_PSM_8888)
                    continue;
                const uint32_t s =
                    17000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(dither);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " dither " << dither);
                Mix mix;
                mix.small = true;
                mix.wholeRows = true;
                mix.dither = dither;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
            }
    EXPECT_GT(fast, 20000u);
}

// Triangles whose vertex colours share channels (grey light, one alpha or blue, as lit
// models' are), every filter and frame buffer format: the channels worked out once as the
// general path interpolates each.
TEST_F(GeTrianglePaths, TrianglesOfSharedChannelsGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551})
        for (int psm : {-1, GU_PSM_4444, GU_PSM_8888})
            for (bool linear : {false, true}) {
                const uint32_t s =
                    15000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(linear);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " linear " << linear);
                Mix mix;
                mix.linear = linear;
                mix.shared = true;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
            }
    EXPECT_GT(fast, 1000000u);
}

// Depth-tested triangles of every frame-buffer format, by the depth function of models and
// layers (greater or equal) and by others, grey-lit or not, nearest and linear texels and none.
TEST_F(GeTrianglePaths, DepthTestedTrianglesOfEveryFormatGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int func : {GU_GEQUAL, GU_GREATER, GU_LEQUAL})
            for (int psm : {-1, GU_PSM_8888})
                for (bool linear : {false, true}) {
                    const uint32_t s = 17000 + uint32_t(fbPsm) * 100 + uint32_t(func) * 10 +
                                       uint32_t(psm + 1) * 2 + uint32_t(linear);
                    SCOPED_TRACE(::testing::Message()
                                 << "frame buffer " << fbPsm << " func " << func << " psm " << psm
                                 << " linear " << linear);
                    Mix mix;
                    mix.linear = linear;
                    mix.shared = true;
                    mix.alwaysDepth = true;
                    mix.depthFunc = func;
                    fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
                }
    EXPECT_GT(fast, 1000000u);
}

// Unblended one-colour triangles of varying depth into each 16-bit format, by every depth
// function, over a held clear, large and small, to the rows' memory's end: the fills' rows
// (drawn a triangle's rows in one call) as the general path fills them.
TEST_F(GeTrianglePaths, OneColourDepthFillsGiveTheGeneralPathsBytes) {
    uint64_t filled = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int func = 0; func < 8; ++func)
            for (bool small : {false, true}) {
                const uint32_t s =
                    19000 + uint32_t(fbPsm) * 100 + uint32_t(func) * 10 + uint32_t(small);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " func " << func << " small " << small);
                Mix mix;
                mix.noBlend = true;
                mix.alwaysDepth = true;
                mix.depthFunc = func;
                mix.small = small;
                mix.wholeRows = small;
                expectGeneralBytes(-1, GU_TFX_MODULATE, s, fbPsm, mix, &filled);
            }
    EXPECT_GT(filled, 1000000u);
}

// Close-up models (nearest texels repeating, modulated by grey light and other colours, the
// texture's alpha, depth-tested greater or equal without writes, unblended) into each 16-bit
// format, large and small: the eight-lane rows of that form as the general path gives them.
TEST_F(GeTrianglePaths, CloseUpModelsGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {GU_PSM_8888, GU_PSM_5551, GU_PSM_T8})
            for (bool small : {false, true}) {
                const uint32_t s =
                    25000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(small);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " small " << small);
                Mix mix;
                mix.closeUp = true;
                mix.shared = true;
                mix.alwaysDepth = true;
                mix.small = small;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
            }
    EXPECT_GT(fast, 1000000u);
}

// Close-up models as above in perspective on every pass, of textures whose texels differ and
// grey light of each vertex's own: the fixed form's texel fetch as the general path's.
TEST_F(GeTrianglePaths, CloseUpModelsOfVariedTexelsGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_5551, GU_PSM_5650})
        for (int psm : {GU_PSM_8888, GU_PSM_5551, GU_PSM_T8})
            for (bool small : {false, true}) {
                const uint32_t s =
                    26000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(small);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " small " << small);
                Mix mix;
                mix.closeUp = true;
                mix.shared = true;
                mix.model = true;
                mix.alwaysDepth = true;
                mix.small = small;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, mix);
            }
    EXPECT_GT(fast, 200000u);
}

// Models into a 32-bit buffer in perspective, depth-tested greater or equal, blended or not:
// untextured of opaque vertex colours (red, green and blue each interpolated), and textured
// under opaque white, nearest and linear, repeating, of every texel alpha; large and small.
TEST_F(GeTrianglePaths, OpaqueAndWhiteModelsIntoThirtyTwoBitsGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int psm : {-1, GU_PSM_8888, GU_PSM_5551, GU_PSM_T8})
        for (bool linear : {false, true})
            for (bool small : {false, true}) {
                if (psm < 0 && linear)
                    continue;
                const uint32_t s =
                    27000 + uint32_t(psm + 1) * 10 + uint32_t(linear) * 2 + uint32_t(small);
                SCOPED_TRACE(::testing::Message()
                             << "psm " << psm << " linear " << linear << " small " << small);
                Mix mix;
                mix.model = true;
                mix.alwaysDepth = true;
                mix.linear = linear;
                mix.small = small;
                mix.opaque = psm < 0;
                mix.white = psm >= 0;
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, GU_PSM_8888, mix);
            }
    EXPECT_GT(fast, 200000u);
}

// Unblended one-colour triangles without a depth test but within a depth range, their
// vertices on, just inside and just outside its bounds, large and small: the fills' rows (all
// pixels passing when every vertex lies inside by one) as the general path fills them.
TEST_F(GeTrianglePaths, OneColourFillsNearTheDepthRangesBoundsGiveTheGeneralPathsBytes) {
    uint64_t filled = 0;
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (bool small : {false, true})
            for (uint32_t seed : {1u, 2u, 3u}) {
                const uint32_t s = 23000 + uint32_t(fbPsm) * 100 + uint32_t(small) * 10 + seed;
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " small " << small << " seed " << s);
                Mix mix;
                mix.noBlend = true;
                mix.nearRange = true;
                mix.small = small;
                mix.wholeRows = small;
                expectGeneralBytes(-1, GU_TFX_MODULATE, s, fbPsm, mix, &filled);
            }
    EXPECT_GT(filled, 1000000u);
}

// One-colour triangles without a depth test in through mode, their corners on whole and half
// pixels so that edges run along rows and columns of pixel centres (a level edge leaves out its
// row when it is a bottom edge), tall and thin, wide and flat, to the rows' memory's end: the
// fills' rows, found eight at a time, as the general path fills them.
TEST_F(GeTrianglePaths, OneColourFillsOnPixelCentresGiveTheGeneralPathsBytes) {
    struct V {
        uint32_t colour;
        float x, y, z;
    };
    auto render = [&](int fbPsm, uint32_t seed) {
        SetUp();
        Lcg g{seed};
        begin(fbPsm);
        clear(0xff302010u, 0x4000);
        sceGuScissor(0, 0, kStride, 272);
        sceGuDisable(GU_TEXTURE_2D);
        sceGuDisable(GU_BLEND);
        sceGuDisable(GU_DEPTH_TEST);
        sceGuDisable(GU_ALPHA_TEST);
        constexpr int kCount = 200;
        auto* v = alloc<V>(3 * kCount);
        for (int k = 0; k < kCount; ++k) {
            auto half = [&](int lo, int hi) { return float(g.range(2 * lo, 2 * hi)) / 2; };
            const float w = half(0, g.chance(50) ? 6 : 140), h = half(0, g.chance(50) ? 6 : 90);
            const float x0 = half(-10, 520), y0 = half(-10, 280);
            const uint32_t colour = g.next() | (g.next() << 24);
            // A level top or bottom edge, a level side, or any third corner.
            const int shape = g.range(0, 3);
            const float xs[3] = {x0, x0 + w, shape == 2 ? x0 : x0 + half(-20, 20)};
            const float ys[3] = {y0, shape == 0 ? y0 : y0 + half(-20, 20),
                                 shape == 1 ? y0 : y0 + h};
            for (int e = 0; e < 3; ++e) {
                const int at = g.chance(50) ? e : 2 - e;  // both windings
                V& p = v[3 * k + at];
                p.colour = colour;
                p.x = xs[e];
                p.y = ys[e];
                p.z = float(g.range(0, 65535));
            }
        }
        sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 3 * kCount,
                       nullptr, v);
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    const uint64_t filled = expectGeneralBytesOnBands(render, 4, kFillPath);
    EXPECT_GT(filled, 500000u);
}

// Levels of one texel value filtered linearly, magnified and shrunk (the one-colour boxes of
// tarn's battle screens): filled as one colour, with the bytes the general path's bilinear
// texels give.
TEST_F(GeTrianglePaths, LinearLevelsOfOneValueFillAsOneColour) {
    uint64_t filled = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {GU_PSM_8888, GU_PSM_5551, GU_PSM_T4, GU_PSM_DXT1})
            for (int fn : {GU_TFX_MODULATE, GU_TFX_DECAL, GU_TFX_REPLACE}) {
                const uint32_t s =
                    11000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1) * 10 + uint32_t(fn);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " fn " << fn);
                expectGeneralBytes(psm, fn, s, fbPsm, Mix{true, false, true}, &filled);
            }
    EXPECT_GT(filled, 1000000u);
}

// Triangles blended by other factors than source alpha (the colours, the alphas, doubled
// alphas, fixed colours), every blend equation, over each frame buffer format: the fast path's
// fragments, blended one by one, as the general path gives them (its one-colour fills, which
// such blends do not take, aside).
TEST_F(GeTrianglePaths, TrianglesOfEveryBlendGiveTheGeneralPathsBytes) {
    uint64_t fast = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444})
        for (int psm : {-1, GU_PSM_5551, GU_PSM_8888, GU_PSM_T4})
            for (uint32_t seed : {1u, 2u}) {
                const uint32_t s = 11000 + seed * 1000 + uint32_t(fbPsm) * 100 + uint32_t(psm + 1);
                SCOPED_TRACE(::testing::Message()
                             << "frame buffer " << fbPsm << " psm " << psm << " seed " << s);
                fast += expectGeneralBytes(psm, GU_TFX_MODULATE, s, fbPsm, Mix{seed == 2, true});
            }
    EXPECT_GT(fast, 1000000u);
}

// Through-mode sprites of CLUT textures decode only the texel rows they read: sprites along
// the texture's top and bottom edges (wrapping or clamped, both filters), in the middle,
// turned, with a new CLUT before most draws and new texels after a flush, white or coloured,
// with or without the texture's alpha and blending; the same bytes as the general path, which
// decodes every row, with the sixteen-, eight- and four-lane row kernels.
TEST_F(GeTrianglePaths, ThroughClutSpritesReadTheRowsTheyNeed) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    auto render = [&](uint32_t seed) {
        SetUp();
        Lcg g{seed};
        begin(GU_PSM_8888);
        clear(0xff302010u);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuEnable(GU_BLEND);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        auto* texels = static_cast<uint8_t*>(guest::toHost(kTexture));
        for (int i = 0; i < 64 * 64; ++i)
            texels[i] = uint8_t(g.next());
        for (int draw = 0; draw < 40; ++draw) {
            if (g.chance(70)) {
                auto* pal = alloc<uint32_t>(256);
                for (int i = 0; i < 256; ++i)
                    pal[i] = g.next() | (g.next() << 24);
                sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
                sceGuClutLoad(32, pal);
            }
            if (g.chance(10)) {
                texels[g.range(0, 64 * 64 - 1)] ^= 0xff;
                sceGuTexFlush();
            }
            const bool t4 = g.chance(50);
            sceGuTexMode(t4 ? GU_PSM_T4 : GU_PSM_T8, 0, 0, g.chance(30) ? 1 : 0);
            sceGuTexImage(0, t4 ? 128 : 64, t4 ? 32 : 64, t4 ? 128 : 64, texels);
            sceGuTexFunc(GU_TFX_MODULATE, g.chance(70) ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuTexFilter(g.chance(50) ? GU_LINEAR : GU_NEAREST, GU_NEAREST);
            sceGuTexWrap(g.range(0, 1), g.range(0, 1));
            if (g.chance(25))
                sceGuDisable(GU_BLEND);
            else
                sceGuEnable(GU_BLEND);
            // A white fragment takes the texel as it is; others modulate it.
            const uint32_t colour = g.chance(25) ? 0xffffffffu : g.next() | (g.next() << 24);
            const float rows = t4 ? 32.0f : 64.0f;
            auto* v = alloc<V>(4);
            for (int k = 0; k < 2; ++k) {
                // Rows by the top edge, the bottom edge or inside.
                const int where = g.range(0, 2);
                const float base = where == 0 ? -1.5f : where == 1 ? rows - 3.0f : rows / 3;
                const float t = base + float(g.range(0, 40)) / 10;
                const float x0 = float(g.range(0, 400)), y0 = float(g.range(0, 240));
                const float w = float(g.range(1, 60)), h = float(g.range(1, 30));
                const bool turned = g.chance(20);
                v[2 * k] = {float(g.range(0, 100)), t, colour, turned ? x0 + w : x0, y0, 0};
                v[2 * k + 1] = {float(g.range(0, 100)),
                                t + float(g.range(-3, 6)),
                                colour,
                                turned ? x0 : x0 + w,
                                y0 + h,
                                0};
            }
            sceGuDrawArray(GU_SPRITES,
                           GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                           4, nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        const auto* fb = static_cast<const uint8_t*>(guest::toHost(guest::kVramBase + kFbOffset));
        return std::vector<uint8_t>(fb, fb + size_t(kStride) * 272 * 4);
    };
    for (uint32_t seed : {5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        ge::setRasterFastPaths(false);
        const std::vector<uint8_t> general = render(seed);
        ge::setRasterFastPaths(true);
        for (int lanes : {16, 8, 4}) {
            ge::setRasterVectorLanes(lanes);
            EXPECT_TRUE(render(seed) == general) << "lanes " << lanes;
        }
        ge::setRasterVectorLanes(16);
    }
}

// Linear-filtered sprites at one texel a pixel, as text is drawn: glyphs 1 to 11 pixels wide
// from anywhere in a texture of varied texels and alphas (by its edges too, clamped or
// wrapping), at whole and half texel offsets, white and coloured, with and without the
// texture's alpha, blended and written, over a varied frame buffer. The bytes of the general
// path, with the sixteen-, eight- and four-lane row kernels.
TEST_F(GeTrianglePaths, LinearGlyphSpritesGiveTheGeneralPathsBytes) {
    expectLinearSprites({11u, 12u, 13u, 14u}, 120, 2000u, [](Lcg& g) {
        const int w = g.range(1, 11), h = g.range(1, 16);
        // Mostly inside the texture, some by its edges.
        const float u = float(g.chance(20) ? g.range(-2, 2) + (g.chance(50) ? 0 : 64 - w)
                                           : g.range(0, 64 - w)) +
                        (g.chance(25) ? 0.5f : 0.0f);
        const float t = float(g.chance(20) ? g.range(-2, 2) + 64 - h : g.range(0, 64 - h));
        const float x = float(g.range(0, 460)), y = float(g.range(0, 250));
        return SpriteAt{u, t, u + float(w), t + float(h), x, y, x + float(w), y + float(h)};
    });
}

// Lines of text: runs of glyph sprites over the same texel rows, each next glyph at a new
// column and texel, and glyphs that change one of the rows' inputs alone (the first row, the
// row count, a quarter pixel or texel down, the scale down the rows) between them, under
// wraps that change from draw to draw. The bytes of the general path.
TEST_F(GeTrianglePaths, GlyphLinesOverTheSameRowsGiveTheGeneralPathsBytes) {
    constexpr int kDraws = 240;
    expectLinearSprites({31u, 32u, 33u}, kDraws, 4000u, [line = SpriteAt{}, n = 0](Lcg& g) mutable {
        if (n++ % kDraws == 0)
            line = SpriteAt{};  // each render from the start
        const int w = g.range(1, 9);
        line.u0 = float(g.range(0, 64 - w)) + (g.chance(25) ? 0.5f : 0.0f);
        line.u1 = line.u0 + float(w);
        line.x0 = line.x1 + float(g.range(0, 2));
        line.x1 = line.x0 + float(w);
        const int change = line.x1 > 470.0f ? 0 : g.range(0, 12);
        const float h = line.y1 - line.y0;
        if (change == 0) {  // a new line
            const int rows = g.range(1, 16);
            line.x0 = float(g.range(0, 40));
            line.x1 = line.x0 + float(w);
            line.u1 = line.u0 + float(w);
            line.v0 = float(g.chance(20) ? g.range(-2, 2) + 64 - rows : g.range(0, 64 - rows));
            line.v1 = line.v0 + float(rows);
            line.y0 = float(g.range(0, 250));
            line.y1 = line.y0 + float(rows);
        } else if (change == 1) {
            line.y0 += 1.0f;
            line.y1 += 1.0f;
        } else if (change == 2) {
            line.y1 += 1.0f;
            line.v1 += 1.0f;
        } else if (change == 3) {
            line.y0 += 0.25f;
            line.y1 += 0.25f;
        } else if (change == 4) {
            line.v0 += 0.25f;
            line.v1 += 0.25f;
        } else if (change == 5 && h > 0.0f) {
            line.v1 = line.v0 + h * 0.5f;
        }
        return line;
    });
}

// Linear-filtered sprites shrunk to about half, where eight neighbouring pixels read texels up
// to fifteen or sixteen apart (the widest a group of eight takes in one pass, and just past
// it), forwards and flipped, 1 to 24 pixels wide, at quarter-texel offsets, up against the
// texture's right edge and last row. The bytes of the general path, with the sixteen-, eight-
// and four-lane row kernels.
TEST_F(GeTrianglePaths, ShrunkLinearSpritesGiveTheGeneralPathsBytes) {
    expectLinearSprites({41u, 42u, 43u}, 150, 8000u, [](Lcg& g) {
        static constexpr float kScale[] = {1.75f, 1.9f, 2.0f, 2.05f, 2.15f, 2.3f, -2.0f, -2.15f};
        const int w = g.range(1, 24), h = g.range(1, 12);
        const float su = kScale[g.range(0, 7)];
        const float span = std::fabs(su) * float(w);
        const float quarter = float(g.range(0, 3)) / 4;
        // Forwards the sprite starts at u and ends by the right edge or anywhere before it;
        // flipped it starts at the far end.
        const float lo = g.chance(40) ? 64.0f - span - quarter : float(g.range(0, 20)) + quarter;
        const float u = su > 0 ? lo : lo + span;
        const float t = g.chance(40) ? 64.0f - float(h) : float(g.range(0, 50));
        const float x = float(g.range(0, 450)), y = float(g.range(0, 250));
        return SpriteAt{u, t, u + su * float(w), t + float(h), x, y, x + float(w), y + float(h)};
    });
}

// Glyphs whose rows are scaled, as a menu draws its text: 16 texel rows over 12 to 15 pixels,
// grown up to twice, forwards and flipped, so that a row reads the texel rows the row before
// read, the next pair, a pair further on or one row of it again; inside the texture and by its
// last row (clamped: both rows one; wrapping: the next row the first), 1 to 8 pixels wide at
// whole, half and quarter texel offsets, at 1:1 and slightly shrunk along u. The bytes of the
// general path, with the sixteen-, eight- and four-lane row kernels.
TEST_F(GeTrianglePaths, GlyphsOfScaledRowsGiveTheGeneralPathsBytes) {
    expectLinearSprites({51u, 52u, 53u, 54u}, 160, 4000u, [](Lcg& g) {
        static constexpr float kScale[] = {16.0f / 14, 16.0f / 12, 16.0f / 15,  0.9f,
                                           0.75f,      0.5f,       -16.0f / 14, -1.25f};
        const int w = g.range(1, 8), h = g.range(1, 16);
        const float su = g.chance(70) ? 1.0f : 16.0f / 14, sv = kScale[g.range(0, 7)];
        const float span = std::fabs(sv) * float(h);
        const float quarter = float(g.range(0, 3)) / 4;
        const float u = float(g.range(0, 50)) + quarter;
        // Forwards the glyph starts at t; flipped it ends there.
        const float lo = g.chance(30) ? 64.0f - span + float(g.range(-1, 1)) * 0.5f
                                      : float(g.range(0, 40)) + float(g.range(0, 3)) / 4;
        const float t = sv > 0 ? lo : lo + span;
        const float x = float(g.range(0, 460)), y = float(g.range(0, 250));
        return SpriteAt{u, t, u + su * float(w), t + sv * float(h),
                        x, y, x + float(w),      y + float(h)};
    });
}

// Sprites into 16-bit frame buffers (5650, 5551, 4444), in through mode and transformed, as a
// game's debug text draws them: textures of every format, both filters and wraps, every
// texture function with and without doubling and the texture's alpha, white and coloured
// fragments, blending on and off, the alpha test, depth tests with and without writes, the
// depth range; turned sprites and dithering, which the general path draws, among them. Frame
// and depth bytes as the general path gives them, on one thread and on all.
TEST_F(GeTrianglePaths, SixteenBitSpritesGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    auto render = [&](int fbPsm, uint32_t seed) {
        SetUp();
        Lcg g{seed};
        auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
        for (int i = 0; i < 256; ++i)
            pal[i] = g.next() | (g.next() << 24);
        begin(fbPsm);
        clear(g.next() | (g.next() << 24), 0x8000);
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        for (int pass = 0; pass < 12; ++pass) {
            const int psm = kFormats[g.range(0, int(std::size(kFormats)) - 1)];
            makeTexture(psm, g.chance(20), g);
            if (psm < 0) {
                sceGuDisable(GU_TEXTURE_2D);
            } else {
                sceGuEnable(GU_TEXTURE_2D);
                sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
                sceGuClutLoad(32, guest::toHost(kPalette));
                sceGuTexMode(psm, 0, 0, 0);
                sceGuTexImage(0, 16, 16, 16, guest::toHost(kTexture));
                const int fn = g.chance(60) ? GU_TFX_MODULATE : g.range(0, 4);
                sceGuTexFunc(fn, g.chance(60) ? GU_TCC_RGBA : GU_TCC_RGB);
                if (g.chance(20))
                    sceGuSendCommandi(0xC9, uint32_t(fn) | (g.chance(50) ? 0x100 : 0) | 0x10000);
                sceGuTexEnvColor(g.next());
                sceGuTexFilter(g.chance(70) ? GU_NEAREST : GU_LINEAR, GU_NEAREST);
                sceGuTexWrap(g.range(0, 1), g.range(0, 1));
                sceGuTexFlush();
            }
            if (g.chance(60))
                sceGuDisable(GU_BLEND);
            else
                sceGuEnable(GU_BLEND);
            if (g.chance(50)) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(g.range(0, 7));
            } else {
                sceGuDisable(GU_DEPTH_TEST);
            }
            sceGuDepthMask(g.chance(30) ? 1 : 0);
            if (g.chance(20))
                sceGuDepthRange(g.range(30000, 65535), g.range(0, 30000));
            else
                sceGuDepthRange(65535, 0);
            if (g.chance(60)) {
                sceGuEnable(GU_ALPHA_TEST);
                sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), g.chance(80) ? 0xff : 0xf0);
            } else {
                sceGuDisable(GU_ALPHA_TEST);
            }
            if (g.chance(10)) {
                int matrix[16];
                for (int& m : matrix)
                    m = g.range(-8, 7);
                sceGuSetDither(matrix);
                sceGuEnable(GU_DITHER);
            } else {
                sceGuDisable(GU_DITHER);
            }
            const bool through = g.chance(40);
            const uint32_t colour = g.chance(40) ? 0xffffffffu : g.next() | (g.next() << 24);
            const int count = g.range(1, 12);
            auto* v = alloc<V>(size_t(2 * count));
            for (int k = 0; k < count; ++k) {
                const float x0 = float(g.range(-30, 470)), y0 = float(g.range(-30, 260));
                const float w = float(g.range(1, 80)), h = float(g.range(1, 60));
                const bool turned = g.chance(10);
                const float scale = through ? 1.0f : 16.0f;
                const float u0 = float(g.range(-40, 300)) / 10 / scale;
                const float v0 = float(g.range(-40, 300)) / 10 / scale;
                const float z = through ? float(g.range(0, 65535)) : float(g.range(-95, 95)) / 100;
                const float xs[2] = {turned ? x0 + w : x0, turned ? x0 : x0 + w};
                const float ys[2] = {y0, y0 + h};
                for (int e = 0; e < 2; ++e) {
                    V& p = v[2 * k + e];
                    p.u = e == 0 ? u0 : u0 + float(g.range(-10, 200)) / 10 / scale;
                    p.v = e == 0 ? v0 : v0 + float(g.range(-10, 200)) / 10 / scale;
                    p.colour = colour;
                    p.x = through ? xs[e] : xs[e] / 240 - 1;
                    p.y = through ? ys[e] : 1 - ys[e] / 136;
                    p.z = z;
                }
            }
            sceGuDrawArray(GU_SPRITES,
                           GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                               (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                           2 * count, nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        std::vector<uint8_t> out(size_t(kStride) * 272 * 4);
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset),
                    size_t(kStride) * 272 * 2);
        std::memcpy(out.data() + size_t(kStride) * 272 * 2,
                    guest::toHost(guest::kVramBase + kZbOffset), size_t(kStride) * 272 * 2);
        return out;
    };
    const uint64_t fast = expectGeneralBytesOnBands(render, 12, kSpritePath);
    // The sprites reach the fast rows.
    EXPECT_STREQ(host::gePathName(kSpritePath), "sprite");
    EXPECT_GT(fast, 100000u);
}

// Nearest-texel sprites modulated by white, which leaves the texels as they are, and by each
// colour one short of white in one channel, which does not: unblended and without a depth test,
// into each 16-bit frame buffer, rows of 1 to 60 pixels. The bytes the general path gives.
TEST_F(GeTrianglePaths, SpritesModulatedNextToWhiteGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    auto render = [&](int fbPsm, uint32_t colour) {
        SetUp();
        Lcg g{7};
        begin(fbPsm);
        clear(0x80808080u, 0);
        makeTexture(GU_PSM_8888, false, g);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 16, 16, 16, guest::toHost(kTexture));
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuTexWrap(GU_REPEAT, GU_REPEAT);
        sceGuTexFlush();
        sceGuDisable(GU_BLEND);
        sceGuDisable(GU_DEPTH_TEST);
        sceGuDisable(GU_ALPHA_TEST);
        sceGuDisable(GU_DITHER);
        constexpr int kCount = 12;
        auto* v = alloc<V>(2 * kCount);
        for (int k = 0; k < kCount; ++k) {
            const float x0 = float(g.range(0, 400)), y0 = float(g.range(0, 200));
            const float w = float(k < 8 ? k + 1 : g.range(9, 60)), h = float(g.range(1, 60));
            for (int e = 0; e < 2; ++e) {
                V& p = v[2 * k + e];
                p.u = e == 0 ? 0.0f : float(g.range(1, 40));
                p.v = e == 0 ? 0.0f : float(g.range(1, 40));
                p.colour = colour;
                p.x = e == 0 ? x0 : x0 + w;
                p.y = e == 0 ? y0 : y0 + h;
                p.z = 0;
            }
        }
        sceGuDrawArray(GU_SPRITES,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                       2 * kCount, nullptr, v);
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        std::vector<uint8_t> out(size_t(kStride) * 272 * 2);
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset), out.size());
        return out;
    };
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
        for (uint32_t colour : {0xffffffffu, 0xfffffffeu, 0xfffffeffu, 0xfffeffffu, 0xfeffffffu}) {
            SCOPED_TRACE(::testing::Message()
                         << "frame buffer " << fbPsm << " colour " << std::hex << colour);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(fbPsm, colour);
            ge::setRasterFastPaths(true);
            ge::setRasterThreads(1);
            host::geSetStatsCounting(true);
            EXPECT_TRUE(render(fbPsm, colour) == general);
            uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
            host::geStats(primitives, pixels);
            EXPECT_GT(pixels[kSpritePath], 1000u);  // the sprites took the fast rows
            host::geSetStatsCounting(false);
            ge::setRasterThreads(0);
        }
    }
}

// Sprites the size of glyphs and icons, 1 to 20 pixels on a side, unblended and without a depth
// test, into each 16-bit frame buffer: nearest texels one to a pixel, magnified, shrunk and
// flipped (the groups of eight read side by side, picked from sixteen or gathered; the last one
// to seven columns of a row), rows from the texture's last ones and wrapping past it, plain or
// modulated, the alpha test by every function. The bytes the general path gives, on one band
// and on many.
TEST_F(GeTrianglePaths, GlyphSizedSpritesGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    auto render = [&](int fbPsm, uint32_t seed) {
        SetUp();
        Lcg g{seed};
        auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
        for (int i = 0; i < 256; ++i)
            pal[i] = g.next() | (g.next() << 24);
        begin(fbPsm);
        clear(g.next() | (g.next() << 24), 0x8000);
        sceGuDisable(GU_BLEND);
        sceGuDisable(GU_DEPTH_TEST);
        sceGuDisable(GU_DITHER);
        for (int pass = 0; pass < 10; ++pass) {
            const int psm = kFormats[g.range(1, int(std::size(kFormats)) - 1)];
            makeTexture(psm, false, g);
            sceGuEnable(GU_TEXTURE_2D);
            sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
            sceGuClutLoad(32, guest::toHost(kPalette));
            sceGuTexMode(psm, 0, 0, 0);
            sceGuTexImage(0, 16, 16, 16, guest::toHost(kTexture));
            sceGuTexFunc(GU_TFX_MODULATE, g.chance(50) ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuTexFilter(GU_NEAREST, GU_NEAREST);
            sceGuTexWrap(g.range(0, 1), g.range(0, 1));
            sceGuTexFlush();
            if (g.chance(70)) {
                sceGuEnable(GU_ALPHA_TEST);
                sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), g.chance(70) ? 0xff : 0xf0);
            } else {
                sceGuDisable(GU_ALPHA_TEST);
            }
            const uint32_t colour = g.chance(40) ? 0xffffffffu : g.next() | (g.next() << 24);
            const int count = g.range(1, 40);
            auto* v = alloc<V>(size_t(2 * count));
            for (int k = 0; k < count; ++k) {
                const int w = g.range(1, 20), h = g.range(1, 20);
                const float x0 = float(g.range(-10, 470)), y0 = float(g.range(-10, 262));
                // 0: one texel to a pixel; 1: any scale, flipped too.
                const int scale = g.range(0, 1);
                const float u0 = float(g.range(-20, 40)), v0 = float(g.range(-20, 40));
                const float u1 = scale == 0 ? u0 + float(w) : u0 + float(g.range(-300, 300)) / 10;
                const float v1 = scale == 0 ? v0 + float(h) : v0 + float(g.range(-300, 300)) / 10;
                for (int e = 0; e < 2; ++e) {
                    V& p = v[2 * k + e];
                    p.u = e == 0 ? u0 : u1;
                    p.v = e == 0 ? v0 : v1;
                    p.colour = colour;
                    p.x = e == 0 ? x0 : x0 + float(w);
                    p.y = e == 0 ? y0 : y0 + float(h);
                    p.z = 0;
                }
            }
            sceGuDrawArray(GU_SPRITES,
                           GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                           2 * count, nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        std::vector<uint8_t> out(size_t(kStride) * 272 * 2);
        std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset), out.size());
        return out;
    };
    const uint64_t fast = expectGeneralBytesOnBands(render, 10, kSpritePath);
    EXPECT_GT(fast, 100000u);  // the sprites took the fast rows
}

// One-colour layers at a whole-number depth, which the weights give some pixels just under it,
// over a buffer cleared to that depth, one under or one over it, with every depth function and
// without depth writes; in through mode and transformed into a depth range whose edge is the
// layer's depth. Each layer alone: its frame and depth bytes as the general path gives them,
// with the sixteen- and the four-lane kernels.
TEST_F(GeTrianglePaths, WholeNumberDepthLayersGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // mode 0: through at depth 20000; 1, 2: transformed at view depth 1 and -1, 20000 and
    // 40000 in the range 40000 .. 20000, the range's edges.
    // `rightDepth` >= 0: the right half is cleared to that depth after the whole screen.
    auto render = [&](int fbPsm, int mode, int cleared, int func, bool blend, bool toEdge,
                      int rightDepth) {
        SetUp();
        begin(fbPsm);
        if (toEdge)
            sceGuScissor(0, 0, kStride, 272);
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        clear(0xff405060u, cleared);
        if (rightDepth >= 0) {
            sceGuSendCommandi(0xD3, (7u << 8) | 1);
            auto* r = alloc<Vtx2D>(2);
            r[0] = {0xff605040u, 240, 0, int16_t(rightDepth), 0};
            r[1] = {0xff605040u, 480, 272, int16_t(rightDepth), 0};
            sceGuDrawArray(GU_SPRITES, kVt2D, 2, nullptr, r);
            sceGuSendCommandi(0xD3, 0);
        }
        sceGuDepthRange(40000, 20000);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(func);
        sceGuDepthMask(1);
        if (blend) {
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        }
        auto* v = alloc<V>(4);
        const float right = toEdge ? float(kStride) : 451;
        const float xs[4] = {13, 13, right, right}, ys[4] = {7, 263, 7, 263};
        for (int k = 0; k < 4; ++k) {
            v[k] = {0, 0, 0x80c08040u, xs[k], ys[k], 20000};
            if (mode > 0)
                v[k] = {
                    0, 0, 0x80c08040u, xs[k] / 240 - 1, 1 - ys[k] / 136, mode == 1 ? 1.0f : -1.0f};
        }
        sceGuDrawArray(GU_TRIANGLE_STRIP,
                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                           (mode == 0 ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                       4, nullptr, v);
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    uint64_t filled = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5551}) {
        for (int mode = 0; mode <= 2; ++mode) {
            const int layer = mode == 2 ? 40000 : 20000;
            for (int cleared : {layer - 1, layer, layer + 1}) {
                for (int func = 0; func <= 7; ++func) {
                    for (int k = 0; k < 6; ++k) {
                        // Layers up to the rows' last pixel, in 16-bit buffers; over a right
                        // half of another depth (rows held as two runs that may decide apart).
                        const bool blend = k & 1, toEdge = k == 2 || k == 3;
                        const int right = k < 4 ? -1 : cleared == layer ? layer + 1 : layer;
                        if ((toEdge || right >= 0) && fbPsm == GU_PSM_8888)
                            continue;
                        SCOPED_TRACE(::testing::Message()
                                     << "frame buffer " << fbPsm << " mode " << mode << " cleared "
                                     << cleared << " func " << func << " blend " << blend
                                     << " to the edge " << toEdge << " right half " << right);
                        ge::setRasterFastPaths(false);
                        const std::vector<uint8_t> general =
                            render(fbPsm, mode, cleared, func, blend, toEdge, right);
                        ge::setRasterFastPaths(true);
                        host::geSetStatsCounting(true);
                        EXPECT_TRUE(render(fbPsm, mode, cleared, func, blend, toEdge, right) ==
                                    general);
                        uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
                        host::geStats(primitives, pixels);
                        filled += pixels[kFillPath];
                        host::geSetStatsCounting(false);
                        ge::setRasterVectorLanes(4);
                        EXPECT_TRUE(render(fbPsm, mode, cleared, func, blend, toEdge, right) ==
                                    general)
                            << "four lanes";
                        ge::setRasterVectorLanes(16);
                    }
                }
            }
        }
    }
    EXPECT_GT(filled, 1000000u);
}

// One-colour layers at a depth a little over or at a whole number, each as a rectangle of two
// triangles and as one triangle, drawn with depth writes on and off over a buffer cleared at
// the depths the pixels may get and beside them, in every frame buffer format, with every depth
// function: in through mode and transformed through a depth range, as a menu background drawn
// behind 3D views is. Frame and depth bytes as the general path gives them.
TEST_F(GeTrianglePaths, LayersJustOverAWholeDepthGiveTheGeneralPathsBytes) {
    struct V {
        uint32_t colour;
        float x, y, z;
    };
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Through depths, and view depths the range 40000 .. 20000 maps just over 30010 and just
    // under 29990.
    struct Layer {
        bool through;
        float z;
        int near;  // the whole depth the pixels lie at or just under
    };
    const Layer layers[] = {{true, 30010.00390625f, 30010},
                            {true, 20000.0f, 20000},
                            {false, -0.0010004f, 30010},
                            {false, 0.0010004f, 29990}};
    auto render = [&](int fbPsm, const Layer& l, int cleared, int func, bool write, bool strip) {
        SetUp();
        begin(fbPsm);
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        clear(0xff405060u, cleared);
        sceGuDepthRange(40000, 20000);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(func);
        sceGuDepthMask(write ? 0 : 1);
        auto* v = alloc<V>(4);
        const float xs[4] = {0, 0, 480, 480}, ys[4] = {0, 272, 0, 272};
        for (int k = 0; k < 4; ++k)
            v[k] = l.through ? V{0xff3090c0u, xs[k], ys[k], l.z}
                             : V{0xff3090c0u, xs[k] / 240 - 1, 1 - ys[k] / 136, l.z};
        sceGuDrawArray(
            strip ? GU_TRIANGLE_STRIP : GU_TRIANGLES,
            GU_COLOR_8888 | GU_VERTEX_32BITF | (l.through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
            strip ? 4 : 3, nullptr, v);
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_4444})
        for (const Layer& l : layers)
            for (int cleared : {l.near - 1, l.near, l.near + 1})
                for (int func = 0; func <= 7; ++func)
                    for (int k = 0; k < 4; ++k) {
                        const bool write = k & 1, strip = k & 2;
                        SCOPED_TRACE(::testing::Message()
                                     << "frame buffer " << fbPsm << " depth " << l.z << " through "
                                     << l.through << " cleared " << cleared << " func " << func
                                     << " write " << write << " strip " << strip);
                        ge::setRasterFastPaths(false);
                        const std::vector<uint8_t> general =
                            render(fbPsm, l, cleared, func, write, strip);
                        ge::setRasterFastPaths(true);
                        EXPECT_TRUE(render(fbPsm, l, cleared, func, write, strip) == general);
                    }
}

// A menu's frames: clears (whole, in strips, of a part of the screen, masked, of colour or
// depth alone, dithered) and one-colour layers at one depth (screen-wide quads, boxes side by
// side, more of them in a row than a few, boxes as two triangles with sub-pixel edges, rows of
// runs of every length; opaque and translucent), with every depth test, depth writes on and
// off and blending on and off, in through mode and transformed at w = 1; between them the draws
// that need the pixels themselves (a textured triangle, a sprite, a line, a point, a layer of
// varying depth). Layers at whole-number depths (which the weights may round to the number or
// just under it) lie over the depths that clears and layers left, and transformed ones go
// through a depth range. Frame and depth bytes as the general path gives them, on one thread
// and on all, in 32-bit and in 16-bit frame buffers.
TEST_F(GeTrianglePaths, MenuLayersOverClearsGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    auto render = [&](uint32_t seed, int fbPsm) {
        SetUp();
        Lcg g{seed};
        auto* texels = static_cast<uint32_t*>(guest::toHost(kTexture));
        for (int i = 0; i < 16 * 16; ++i)
            texels[i] = g.next() | (g.next() << 24);
        begin(fbPsm);
        // Whole-number depths that clears and layers share.
        const int shared[3] = {g.range(1, 65534), g.range(1, 65534), g.range(1, 65534)};
        auto sharedDepth = [&]() { return shared[g.range(0, 2)] + g.range(-1, 1); };
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 16, 16, 16, texels);
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        // A quad from (x0, y0) to (x1, y1) in pixels at depth z (through) or view z (w = 1).
        auto quad = [&](float x0, float y0, float x1, float y1, float z, uint32_t colour,
                        bool through, bool textured) {
            auto* v = alloc<V>(4);
            const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y0, y1};
            for (int k = 0; k < 4; ++k) {
                v[k] = {float(k & 2) * 4, float(k & 1) * 8, colour, xs[k], ys[k], z};
                if (!through) {
                    v[k].x = xs[k] / 240 - 1;
                    v[k].y = 1 - ys[k] / 136;
                }
            }
            if (textured)
                sceGuEnable(GU_TEXTURE_2D);
            sceGuDrawArray(GU_TRIANGLE_STRIP,
                           GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                               (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                           4, nullptr, v);
            sceGuDisable(GU_TEXTURE_2D);
        };
        auto depthOf = [&](bool through) {
            if (through)
                return g.chance(50) ? float(sharedDepth()) : float(g.range(0, 65535)) + 0.25f;
            return float(g.range(-95, 95)) / 100;
        };
        for (int frame = 0; frame < 3; ++frame) {
            // Clears over what the frame before left and over each other.
            for (int clears = g.range(1, 3); clears > 0; --clears) {
                const uint32_t colour = g.chance(50) ? 0xff000000u : g.next() | (g.next() << 24);
                const int flags = g.chance(50) ? 7 : g.range(1, 7);
                sceGuPixelMask(g.chance(15) ? 0x00ff00ffu : 0);
                if (g.chance(10))
                    sceGuEnable(GU_DITHER);
                if (g.chance(60)) {
                    clear(colour, g.chance(50) ? sharedDepth() : g.range(0, 65535),
                          flags | (g.chance(70) ? GU_FAST_CLEAR_BIT : 0));
                } else {
                    // Clear-mode rectangles over parts of the screen.
                    sceGuSendCommandi(0xD3, (uint32_t(flags) << 8) | 1);
                    for (int k = g.range(1, 4); k > 0; --k) {
                        auto* v = alloc<Vtx2D>(2);
                        const int x0 = g.range(-20, 400), y0 = g.range(-20, 250);
                        v[0] = {colour, int16_t(x0), int16_t(y0), int16_t(g.range(0, 65535)), 0};
                        v[1] = {colour, int16_t(x0 + g.range(1, 300)),
                                int16_t(y0 + g.range(1, 200)), v[0].z, 0};
                        sceGuDrawArray(GU_SPRITES, kVt2D, 2, nullptr, v);
                    }
                    sceGuSendCommandi(0xD3, 0);
                }
                sceGuDisable(GU_DITHER);
                sceGuPixelMask(0);
            }
            for (int layer = 0; layer < 10; ++layer) {
                if (g.chance(60)) {
                    sceGuEnable(GU_DEPTH_TEST);
                    sceGuDepthFunc(g.range(0, 7));
                } else {
                    sceGuDisable(GU_DEPTH_TEST);
                }
                sceGuDepthMask(g.chance(25) ? 1 : 0);
                if (g.chance(70))
                    sceGuEnable(GU_BLEND);
                else
                    sceGuDisable(GU_BLEND);
                const bool through = g.chance(50);
                float z = depthOf(through);
                // Transformed through a depth range of 40000 .. 20000: view depths of quarters
                // give whole numbers (25000 at 0.5), some outside the range.
                const bool ranged = !through && g.chance(40);
                if (ranged) {
                    sceGuDepthRange(40000, 20000);
                    z = float(g.range(-6, 6)) / 4;
                }
                // Opaque colours too: blended, they are written as they are.
                const int alpha = g.chance(40) ? 255 : g.range(0, 255);
                const uint32_t colour = g.next() | (uint32_t(alpha) << 24);
                switch (g.range(0, 13)) {
                    case 0:  // the pixels themselves are needed
                        quad(float(g.range(0, 400)), float(g.range(0, 200)), float(g.range(0, 480)),
                             float(g.range(0, 272)), z, colour, through, true);
                        break;
                    case 1:
                        sprite2D(g.range(0, 400), g.range(0, 200), g.range(0, 480), g.range(0, 272),
                                 colour, g.range(0, 65535));
                        break;
                    case 2: {
                        auto* v = alloc<Vtx2D>(2);
                        v[0] = {colour, int16_t(g.range(0, 479)), int16_t(g.range(0, 271)), 100, 0};
                        v[1] = {colour, int16_t(g.range(0, 479)), int16_t(g.range(0, 271)), 900, 0};
                        sceGuDrawArray(g.chance(50) ? GU_LINES : GU_POINTS, kVt2D, 2, nullptr, v);
                        break;
                    }
                    case 3: {  // depth varying over the layer
                        auto* v = alloc<V>(3);
                        v[0] = {0, 0, colour, float(g.range(0, 480)), float(g.range(0, 272)), 100};
                        v[1] = {0,    0, colour, float(g.range(0, 480)), float(g.range(0, 272)),
                                60000};
                        v[2] = {0, 0, colour, float(g.range(0, 480)), float(g.range(0, 272)), 3000};
                        sceGuDrawArray(
                            GU_TRIANGLES,
                            GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D,
                            3, nullptr, v);
                        break;
                    }
                    case 4:  // boxes side by side along a row, more than a row keeps
                        for (int k = 0; k < 24; ++k)
                            quad(float(k * 19), 100, float(k * 19 + g.range(5, 25)),
                                 float(g.range(110, 200)), z, g.next() | 0xff000000u, through,
                                 false);
                        break;
                    case 5:
                    case 6:
                        quad(0, 0, 480, 272, z, colour, through, false);
                        break;
                    case 7: {
                        // Two triangles of one layer that may overlap, touch or lie apart.
                        auto* v = alloc<V>(4);
                        for (int k = 0; k < 4; ++k) {
                            const float x = float(g.range(-40, 520)), y = float(g.range(-40, 310));
                            v[k] = {
                                0, 0, colour, through ? x : x / 240 - 1, through ? y : 1 - y / 136,
                                z};
                        }
                        sceGuDrawArray(GU_TRIANGLE_STRIP,
                                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                                           (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                                       4, nullptr, v);
                        break;
                    }
                    case 11:
                    case 12: {
                        // Boxes as two triangles: edges on pixel centres, a hair either side or
                        // anywhere, split along either diagonal, in either order; halves that
                        // overlap (both on one side of the box) and boxes with a corner a
                        // sixteenth of a pixel off.
                        auto edge = [&](int lo, int hi) {
                            static constexpr float kFrac[6] = {0.0f,    0.5f,     0.5f - 0.0625f,
                                                               0.5625f, 0.00293f, 0.99f};
                            return float(g.range(lo, hi)) + kFrac[g.range(0, 5)];
                        };
                        const float x0 = edge(-20, 300), y0 = edge(-20, 200);
                        const float x1 = x0 + edge(0, 200), y1 = y0 + edge(0, 100);
                        const float cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
                        const int d = g.range(0, 1);  // the diagonal: corners d and d + 2
                        int order[6] = {d, d + 1, d + 2, d, d + 2, (d + 3) & 3};
                        if (g.chance(20))
                            order[4] = d + 1;  // the halves share a side: they overlap
                        if (g.chance(50))
                            for (int k = 0; k < 3; ++k)
                                std::swap(order[k], order[k + 3]);
                        auto* v = alloc<V>(6);
                        for (int k = 0; k < 6; ++k) {
                            float x = cx[order[k]], y = cy[order[k]];
                            if (k == 5 && g.chance(15))
                                x += 0.0625f;
                            v[k] = {
                                0, 0, colour, through ? x : x / 240 - 1, through ? y : 1 - y / 136,
                                z};
                        }
                        sceGuDrawArray(GU_TRIANGLES,
                                       GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                                           (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                                       6, nullptr, v);
                        break;
                    }
                    case 13:
                        // Runs of every length from 1 to 96 pixels, at every offset from a
                        // 32-byte boundary: boxes beside and over each other.
                        for (int w = 1; w <= 96; ++w) {
                            const float x = float((w * 37) % 300 + g.range(0, 15)),
                                        y = float((w * 11) % 260), h = float(g.range(1, 12));
                            const float w2 = float(g.range(1, 40)), gap = float(g.range(0, 3));
                            quad(x, y, x + float(w), y + h, z, g.next() | 0xff000000u, through,
                                 false);
                            quad(x + float(w) + gap, y, x + float(w) + gap + w2, y + h, z,
                                 g.next() | 0xff000000u, through, false);
                        }
                        break;
                    default:
                        quad(float(g.range(-30, 400)), float(g.range(-30, 200)),
                             float(g.range(0, 520)), float(g.range(0, 300)), z, colour, through,
                             false);
                        break;
                }
                if (ranged)
                    sceGuDepthRange(65535, 0);
            }
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
        for (uint32_t seed = 1; seed <= (fbPsm == GU_PSM_8888 ? 24u : 12u); ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(seed, fbPsm);
            ge::setRasterFastPaths(true);
            for (int threads : {1, 0}) {
                ge::setRasterThreads(threads);
                EXPECT_TRUE(render(seed, fbPsm) == general) << "threads " << threads;
            }
            ge::setRasterThreads(0);
        }
    }
}

// Clear-mode boxes stacked as a staircase over what an earlier list left (bands of rows of
// one colour and depth whose left edges step right, step left or stay, with one right edge),
// strips of other colours side by side after them (up to thirty a row, more than rows keep),
// then one-colour layers at one depth over several bands at once: from a band's left edge, from
// inside a run, to a strip's edge, across many strips; every depth test, with and without depth
// writes, blended and not. Rows that hold the same runs from another first pixel must not take
// each other's results. Frame and depth bytes as the general path gives them, on one thread and
// on all, in 32-bit and 16-bit frame buffers.
TEST_F(GeTrianglePaths, LayersOverStaggeredClearsGiveTheGeneralPathsBytes) {
    struct V {
        uint32_t colour;
        float x, y, z;
    };
    auto render = [&](uint32_t seed, int fbPsm) {
        SetUp();
        Lcg g{seed};
        // What the rows hold before: a clear and boxes of other colours and depths.
        begin(fbPsm);
        clear(0xff204060u, 30000);
        for (int k = 0; k < 12; ++k)
            sprite2D(g.range(0, 400), g.range(0, 240), g.range(20, 480), g.range(20, 272),
                     g.next() | 0xff000000u, g.range(0, 65535));
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        begin(fbPsm);
        auto clearBox = [&](int x0, int y0, int x1, int y1, uint32_t colour, int z) {
            sceGuSendCommandi(0xD3, (7u << 8) | 1);
            auto* v = alloc<Vtx2D>(2);
            v[0] = {colour, int16_t(x0), int16_t(y0), int16_t(z), 0};
            v[1] = {colour, int16_t(x1), int16_t(y1), int16_t(z), 0};
            sceGuDrawArray(GU_SPRITES, kVt2D, 2, nullptr, v);
            sceGuSendCommandi(0xD3, 0);
        };
        const uint32_t colour = g.chance(50) ? 0xff000000u : g.next() | 0xff000000u;
        const int depth = g.range(1, 65534);
        const int bands = g.range(4, 12), height = g.range(1, 6);
        const int right = g.range(200, 300);
        int left = g.range(0, 60);
        std::vector<int> edges;
        for (int b = 0; b < bands; ++b) {
            edges.push_back(left);
            const int y0 = 10 + b * height;
            clearBox(left, y0, right, y0 + height, colour, depth);
            int x = right;
            for (int k = g.chance(50) ? g.range(1, 30) : 0; k > 0 && x < 470; --k) {
                const int w = g.range(1, 12);
                clearBox(x, y0, x + w, y0 + height, g.chance(30) ? colour : g.next() | 0xff000000u,
                         g.chance(70) ? depth : g.range(0, 65535));
                x += w;
            }
            left = std::max(0, left + g.range(-1, 1) * g.range(1, 20));
        }
        for (int layer = 0; layer < 12; ++layer) {
            if (g.chance(70)) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(g.range(0, 7));
            } else {
                sceGuDisable(GU_DEPTH_TEST);
            }
            sceGuDepthMask(g.chance(30) ? 1 : 0);
            if (g.chance(60))
                sceGuEnable(GU_BLEND);
            else
                sceGuDisable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            const int b0 = g.range(0, bands - 1), b1 = std::min(bands, b0 + g.range(1, 6));
            const int x0 = g.chance(40)   ? edges[size_t(b0)]
                           : g.chance(40) ? right + g.range(0, 150)
                                          : g.range(0, 300);
            const int x1 = g.chance(30) ? right : x0 + g.range(1, g.chance(50) ? 60 : 450);
            const float z = float(g.chance(60) ? depth : g.range(0, 65535));
            const uint32_t c = g.next() | (uint32_t(g.chance(50) ? 255 : g.range(0, 255)) << 24);
            auto* v = alloc<V>(4);
            const float xs[4] = {float(x0), float(x0), float(x1), float(x1)};
            const float ys[4] = {float(10 + b0 * height), float(10 + b1 * height),
                                 float(10 + b0 * height), float(10 + b1 * height)};
            for (int k = 0; k < 4; ++k)
                v[k] = {c, xs[k], ys[k], z};
            sceGuDrawArray(GU_TRIANGLE_STRIP, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 4,
                           nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    uint64_t filled = 0;
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5650, GU_PSM_4444}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            filled += expectGeneralBytesOnThreads([&] { return render(seed, fbPsm); }, kFillPath);
        }
    }
    EXPECT_GT(filled, 1000000u);
}

// Pictures drawn a texel to a pixel, as a movie's strips are: quads of two triangles (one, or
// strips side by side) whose texels step one a pixel, or a hair more or less, or by a fraction
// or two a pixel; placed on texel centres, just either side of where nearest texels turn, or
// anywhere; inside the texture and past its edges with either wrap; in through mode and
// transformed with the same w at every vertex; white and coloured, modulate and replace, with
// and without the texture's alpha (of 255 mostly), blending on and off, at one depth (a whole
// number, or not) over a buffer cleared to it, one under or over, with every depth function
// and with and without depth writes. Frame and depth bytes as the general path gives them, in
// 32-bit and 16-bit frame buffers, with the eight- and four-lane kernels.
TEST_F(GeTrianglePaths, PicturesATexelToAPixelGiveTheGeneralPathsBytes) {
    struct V {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    constexpr uint32_t kPicture = 0x08D00000;
    const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Texture formats and their sizes: a large 8888 one (read where it lies), smaller ones.
    struct Texture {
        int psm, size, bits;
    };
    const Texture textures[] = {{GU_PSM_8888, 256, 32}, {GU_PSM_5551, 128, 16}, {GU_PSM_T8, 64, 8}};
    auto render = [&](int fbPsm, uint32_t seed) {
        SetUp();
        Lcg g{seed};
        auto* pal = static_cast<uint32_t*>(guest::toHost(kPalette));
        for (int i = 0; i < 256; ++i)
            pal[i] = rgba(i, 255 - i, (i * 8) & 255, i % 5 == 0 ? 128 : 255);
        const Texture& tex = textures[seed % 3];
        auto* t = static_cast<uint8_t*>(guest::toHost(kPicture));
        for (int i = 0; i < tex.size * tex.size * tex.bits / 8; ++i)
            t[i] = uint8_t(g.next());
        if (tex.psm == GU_PSM_8888)
            for (int i = 3; i < tex.size * tex.size * 4; i += 4)
                t[i] = g.chance(90) ? 255 : t[i];
        begin(fbPsm);
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuDepthRange(65535, 0);
        const int layer = 32500;
        clear(0xff405060u, layer + g.range(-1, 1));
        sceGuEnable(GU_TEXTURE_2D);
        sceGuClutMode(GU_PSM_8888, 0, 0xff, 0);
        sceGuClutLoad(32, pal);
        sceGuTexMode(tex.psm, 0, 0, 0);
        sceGuTexImage(0, tex.size, tex.size, tex.size, t);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        for (int pass = 0; pass < 6; ++pass) {
            sceGuTexFunc(g.chance(70) ? GU_TFX_MODULATE : GU_TFX_REPLACE,
                         g.chance(70) ? GU_TCC_RGBA : GU_TCC_RGB);
            sceGuTexWrap(g.range(0, 1), g.range(0, 1));
            if (g.chance(60)) {
                sceGuEnable(GU_BLEND);
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            } else {
                sceGuDisable(GU_BLEND);
            }
            if (g.chance(80)) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(g.range(0, 7));
            } else {
                sceGuDisable(GU_DEPTH_TEST);
            }
            sceGuDepthMask(g.chance(70) ? 1 : 0);
            const bool through = g.chance(50);
            const uint32_t colour = g.chance(60) ? 0xffffffffu : g.next() | (g.next() << 24);
            // Texels a pixel, and where the first pixel's texel lies.
            const float steps[] = {1, 1 + 1.0f / 65536, 1 - 1.0f / 65536, 1.003f, 0.5f, 2};
            const float scale = steps[g.range(0, 5)];
            // The first pixel centre's place in its texel: the middle, where the next texel
            // starts (63/64: nearest texels turn 1/64 of a texel early), just either side.
            auto place = [&] {
                const float at[] = {
                    0.5f, 0.984375f, 0.984375f - 1.0f / 4096, 0.984375f + 1.0f / 4096, 0.0f, 0.99f};
                return g.chance(20) ? float(g.range(0, 99)) / 100 : at[g.range(0, 5)];
            };
            const int strips = g.chance(50) ? 8 : 1;
            const float x0 = float(g.range(-20, 300)), y0 = float(g.range(-20, 200));
            const float w = float(g.range(8, 260)), h = float(g.range(4, 120));
            const float u0 = float(g.range(-tex.size, 2 * tex.size)) + place() - 0.5f * scale;
            const float v0 = float(g.range(-8, tex.size)) + place() - 0.5f;
            const float z = g.chance(60) ? float(layer) : float(layer) + 0.375f;
            auto* v = alloc<V>(size_t(strips) * 4);
            for (int k = 0; k < strips; ++k) {
                const float xa = x0 + w * float(k) / float(strips),
                            xb = x0 + w * float(k + 1) / float(strips);
                const float xs[4] = {xa, xa, xb, xb}, ys[4] = {y0, y0 + h, y0, y0 + h};
                for (int c = 0; c < 4; ++c) {
                    V& p = v[k * 4 + c];
                    float tu = u0 + (xs[c] - x0) * scale, tv = v0 + (ys[c] - y0);
                    p = {tu, tv, colour, xs[c], ys[c], z};
                    if (!through)
                        p = {tu / float(tex.size), tv / float(tex.size), colour,
                             xs[c] / 240 - 1,      1 - ys[c] / 136,      (32767.5f - z) / 32767.5f};
                }
            }
            for (int k = 0; k < strips; ++k)
                sceGuDrawArray(GU_TRIANGLE_STRIP,
                               GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF |
                                   (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                               4, nullptr, v + k * 4);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        return buffers();
    };
    for (int fbPsm : {GU_PSM_8888, GU_PSM_5551, GU_PSM_5650, GU_PSM_4444}) {
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(fbPsm, seed);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(render(fbPsm, seed) == general);
            ge::setRasterVectorLanes(4);
            EXPECT_TRUE(render(fbPsm, seed) == general) << "four lanes";
            ge::setRasterVectorLanes(16);
        }
    }
}

}  // namespace

// Linear-filtered sprites at any scale: shrunk, stretched, flipped and at 1:1, their texel
// coordinates starting anywhere (past the edges with either wrap, far outside, and at
// coordinates too large to sample, which read texel 0), 1 to 40 pixels wide and tall, white
// and coloured, blended and written. The bytes of the general path, with the sixteen-, eight-
// and four-lane row kernels.
TEST_F(GeTrianglePaths, ScaledLinearSpritesGiveTheGeneralPathsBytes) {
    expectLinearSprites({21u, 22u, 23u, 24u, 25u}, 150, 20000u, [](Lcg& g) {
        const int w = g.range(1, 40), h = g.range(1, 40);
        static constexpr float kScale[] = {1.0f, 0.5f, 2.0f, 1.37f, 0.3f, -1.0f, -0.75f, 3.1f};
        const float su = kScale[g.range(0, 7)], sv = kScale[g.range(0, 7)];
        auto start = [&]() {
            switch (g.range(0, 5)) {
                case 0:
                    return float(g.range(-200, 200)) + 0.37f;
                case 1:
                    return g.chance(50) ? 4e8f : -4e8f;  // too large to sample
                case 2:
                    return float(g.range(-2000, 2000)) + 0.5f;
                default:
                    return float(g.range(0, 64)) + (g.chance(50) ? 0.5f : 0.0f);
            }
        };
        const float u = start(), t = start();
        const float x = float(g.range(-20, 460)), y = float(g.range(-20, 250));
        return SpriteAt{u, t, u + su * float(w), t + sv * float(h),
                        x, y, x + float(w),      y + float(h)};
    });
}

// Strips joined by repeated corners, as models draw them: the joins (two corners at one place)
// draw nothing and count as the general path's triangles of no pixels; the strips give the bytes
// of their other triangles drawn one by one. A draw of joins alone still counts as a draw over
// the clear before it, so the same clear after it is drawn again; joins outside the scissor's
// rows are not counted.
TEST_F(GeTrianglePaths, TrianglesOfOneVertexColourOfEveryFormatGiveTheGeneralPathsBytes) {
    // One colour at the three corners of each triangle, from 8888 colours (whole numbers) and
    // from 5650, 5551 and 4444 ones (mostly not), smooth or flat, alpha-tested or not, through
    // and transformed: only whole colours fill as one colour. Some triangles have one corner
    // whose colour differs in one bit of one channel.
    constexpr int kColourFormats[] = {GU_COLOR_8888, GU_COLOR_5650, GU_COLOR_5551, GU_COLOR_4444};
    uint64_t filled = 0;
    for (int colourFormat : kColourFormats)
        for (bool through : {true, false}) {
            SCOPED_TRACE(::testing::Message() << colourFormat << " " << through);
            auto render = [&] {
                SetUp();
                Lcg g{uint32_t(colourFormat) + (through ? 1 : 0)};
                begin(GU_PSM_8888);
                clear(0xff405060u);
                if (!through) {
                    sceGuOffset(2048 - 240, 2048 - 136);
                    sceGuViewport(2048, 2048, 480, 272);
                    const ScePspFMatrix4 identity{
                        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
                    for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL})
                        sceGuSetMatrix(m, &identity);
                }
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
                for (int draw = 0; draw < 40; ++draw) {
                    sceGuShadeModel(g.chance(25) ? GU_FLAT : GU_SMOOTH);
                    if (g.chance(50))
                        sceGuEnable(GU_BLEND);
                    else
                        sceGuDisable(GU_BLEND);
                    if (g.chance(25)) {
                        sceGuEnable(GU_ALPHA_TEST);
                        sceGuAlphaFunc(g.range(0, 7), g.range(0, 255), 0xff);
                    } else {
                        sceGuDisable(GU_ALPHA_TEST);
                    }
                    const uint32_t colour = g.next() | (g.next() << 24);
                    const int odd = g.chance(30) ? g.range(0, 2) : -1;
                    const uint32_t flip = 1u << g.range(0, colourFormat == GU_COLOR_8888 ? 31 : 15);
                    auto* v = alloc<uint32_t>(12);
                    for (int i = 0; i < 3; ++i) {
                        uint32_t* w = v + 4 * i;
                        w[0] = colourFormat == GU_COLOR_8888 ? colour : colour & 0xffff;
                        if (i == odd)
                            w[0] ^= flip;
                        const float x = float(g.range(0, 470)), y = float(g.range(0, 262));
                        const float at[3] = {through ? x : x / 240.0f - 1.0f,
                                             through ? y : 1.0f - y / 136.0f,
                                             through ? 0.0f : 0.5f};
                        std::memcpy(w + 1, at, sizeof at);
                    }
                    sceGuDrawArray(GU_TRIANGLES,
                                   colourFormat | GU_VERTEX_32BITF |
                                       (through ? GU_TRANSFORM_2D : GU_TRANSFORM_3D),
                                   3, nullptr, v);
                }
                EXPECT_EQ(run(), host::GeRunResult::Finished);
                return buffers();
            };
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render();
            ge::setRasterFastPaths(true);
            host::geSetStatsCounting(true);
            EXPECT_TRUE(render() == general);
            uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
            host::geStats(primitives, pixels);
            filled += pixels[kFillPath];
            host::geSetStatsCounting(false);
        }
    EXPECT_GT(filled, 100000u);
}

TEST_F(GeTrianglePaths, JoinsOfTriangleStripsDrawNothing) {
    constexpr int kGeneralPath = 6;   // "triangle-general"
    constexpr int kSkippedClear = 9;  // "clear-skipped"
    struct V {
        uint32_t colour;
        float x, y, z;
    };
    Lcg g{7};
    // Three quads of four corners, the last corner of one and the first of the next repeated.
    std::vector<V> strip;
    std::vector<bool> repeated;
    for (int quad = 0; quad < 3; ++quad) {
        for (int i = 0; i < 4; ++i) {
            const V v{g.next() | 0xff000000u, float(20 + 90 * quad + 60 * (i / 2)) + 0.25f,
                      float(30 + 70 * (i & 1) + 20 * quad) + 0.5f, float(g.range(100, 60000))};
            if (quad > 0 && i == 0) {
                strip.push_back(v);
                repeated.push_back(true);
            }
            strip.push_back(v);
            repeated.push_back(false);
            if (quad < 2 && i == 3) {
                strip.push_back(v);
                repeated.push_back(true);
            }
        }
    }
    // The same quads at one depth: their joins stay in the queue.
    std::vector<V> flat = strip;
    for (V& v : flat) {
        v.z = 500;
        v.y += 120;
    }
    // The strips' triangles in the order and winding a strip gives them, less the joins.
    std::vector<V> triangles;
    int joins = 0;
    for (const std::vector<V>* s : {&strip, &flat})
        for (size_t i = 2; i < s->size(); ++i) {
            const size_t a = i & 1 ? i - 1 : i - 2, b = i & 1 ? i - 2 : i - 1;
            if (repeated[i] || repeated[i - 1] || repeated[i - 2]) {
                ++joins;
                continue;
            }
            triangles.insert(triangles.end(), {(*s)[a], (*s)[b], (*s)[i]});
        }
    ASSERT_EQ(joins, 16);  // four a join
    constexpr int kVt = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D;
    auto render = [&](bool asStrips) {
        SetUp();
        begin(GU_PSM_8888);
        clear(0xff203040u, 0);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(GU_GEQUAL);
        host::geSetStatsCounting(true);
        if (asStrips) {
            for (const std::vector<V>* s : {&strip, &flat}) {
                V* v = alloc<V>(s->size());
                std::copy(s->begin(), s->end(), v);
                sceGuDrawArray(GU_TRIANGLE_STRIP, kVt, int(s->size()), nullptr, v);
            }
        } else {
            V* v = alloc<V>(triangles.size());
            std::copy(triangles.begin(), triangles.end(), v);
            sceGuDrawArray(GU_TRIANGLES, kVt, int(triangles.size()), nullptr, v);
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
        host::geStats(primitives, pixels);
        host::geSetStatsCounting(false);
        EXPECT_EQ(primitives[kGeneralPath], asStrips ? uint64_t(joins) : 0u);
        EXPECT_EQ(pixels[kGeneralPath], 0u);
        return buffers();
    };
    const std::vector<uint8_t> oneByOne = render(false);
    EXPECT_TRUE(render(true) == oneByOne);

    // A clear, a draw of joins alone (at different depths) and the same clear again.
    for (bool joinsBetween : {false, true}) {
        SCOPED_TRACE(joinsBetween);
        SetUp();
        begin(GU_PSM_8888);
        host::geSetStatsCounting(true);
        clear(0xff203040u, 0);
        if (joinsBetween) {
            V* v = alloc<V>(4);
            v[0] = {0xffffffffu, 10, 10, 100};
            v[1] = {0xffffffffu, 10, 10, 200};
            v[2] = {0xffffffffu, 40, 10, 300};
            v[3] = {0xffffffffu, 40, 10, 400};
            sceGuDrawArray(GU_TRIANGLE_STRIP, kVt, 4, nullptr, v);
            // Joins below the scissor are not counted, as no primitive there is.
            V* below = alloc<V>(4);
            std::copy(v, v + 4, below);
            for (int i = 0; i < 4; ++i)
                below[i].y = 300;
            sceGuDrawArray(GU_TRIANGLE_STRIP, kVt, 4, nullptr, below);
        }
        clear(0xff203040u, 0);
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        uint64_t primitives[host::kGePathCount], pixels[host::kGePathCount];
        host::geStats(primitives, pixels);
        host::geSetStatsCounting(false);
        EXPECT_EQ(primitives[kSkippedClear], joinsBetween ? 0u : 1u);
        EXPECT_EQ(primitives[kGeneralPath], joinsBetween ? 2u : 0u);
    }
}
