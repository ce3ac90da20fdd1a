// A movie's frame as the games draw it: a picture of 8888 texels drawn a texel to a pixel in
// strips of two triangles side by side, or a little stretched, or a part of it reading the
// texture's last texels or past them, white and modulated, at a whole depth or between two, over a
// 16-bit frame buffer and a depth buffer holding every kind of depth (either side of 32768, the
// ends, the strips' own), with every depth function, with and without depth writes, blending and
// the texture's alpha; the texels opaque in whole runs of sixteen and not. Frame and depth bytes as
// the general path gives them, with the sixteen-, eight- and four-lane kernels. Also over a
// held clear (one depth, or a few from cleared boxes), with a menu layer or without, and with
// two triangles of one draw over the same pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ge/GeRaster.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;

namespace {

constexpr uint32_t kPicture = 0x08D00000;  // 512 x 512 texels of 8888

class GeMovieStrips : public GeFixture {
  protected:
    void TearDown() override {
        ge::setRasterFastPaths(true);
        ge::setRasterVectorLanes(16);
    }

    // The frame of `seed` in a frame buffer of `fbPsm`: its frame and depth buffer bytes.
    // `held`: the strips come after a clear and a one-colour layer in the same list. `turned`:
    // some strips drawn from their right side (the first triangle on the right of each row),
    // some as a list of their two triangles, the second reaching one depth further.
    std::vector<uint8_t> render(int fbPsm, uint32_t seed, bool held = false, bool turned = false) {
        SetUp();
        Lcg g{seed}, turns{seed * 7919u};
        // The buffers' bytes before the list: 16-bit pixels of every value, depths near the
        // layer the strips are drawn at, either side of 32768 and at the ends.
        auto* fb = static_cast<uint16_t*>(guest::toHost(guest::kVramBase + kFbOffset));
        auto* zb = static_cast<uint16_t*>(guest::toHost(guest::kVramBase + kZbOffset));
        const int layers[] = {100, 32767, 32768, 40000, 65000};
        const int layer = layers[seed % 5];
        for (int i = 0; i < kStride * 272; ++i) {
            fb[i] = uint16_t(g.next());
            const int pick = g.range(0, 9);
            zb[i] = uint16_t(pick < 6   ? layer + g.range(-1, 1)
                             : pick < 8 ? g.range(0, 65535)
                             : pick < 9 ? 0
                                        : 65535);
        }
        // Texels: opaque but for a few, or but for some whole rows.
        auto* t = static_cast<uint32_t*>(guest::toHost(kPicture));
        const bool fewClear = g.chance(50);
        for (int y = 0; y < 512; ++y) {
            const bool rowClear = !fewClear && y % 7 == 3;
            for (int x = 0; x < 512; ++x) {
                const uint32_t alpha =
                    rowClear || (fewClear && g.chance(2)) ? g.next() & 0xff : 255;
                t[y * 512 + x] = (g.next() & 0xffffffu) | (alpha << 24);
            }
        }
        begin(fbPsm);
        if (held) {
            // Depths at and beside the strips' and far from them; boxes of other depths cut
            // some rows into runs.
            auto nearLayer = [&]() {
                const int pick = g.range(0, 4);
                return pick < 3 ? layer + pick - 1 : pick == 3 ? 0 : 65535;
            };
            clear(
                g.next(), nearLayer(),
                GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | (g.chance(50) ? GU_FAST_CLEAR_BIT : 0));
            for (int box = g.range(0, 3); box > 0; --box) {
                const int x0 = g.range(0, 400), y0 = g.range(0, 250);
                sceGuScissor(x0, y0, x0 + g.range(1, 200), y0 + g.range(1, 100));
                clear(g.next(), nearLayer());
            }
            sceGuScissor(0, 0, 480, 272);
            if (g.chance(50)) {
                // A menu layer before the picture (a picture alone holds the clear too).
                sceGuDisable(GU_DEPTH_TEST);
                auto* v = alloc<Vtx2D>(3);
                const uint32_t colour = g.next() | 0xff000000u;
                v[0] = {colour, 10, 10, 0, 0};
                v[1] = {colour, 60, 10, 0, 0};
                v[2] = {colour, 10, 40, 0, 0};
                sceGuDrawArray(GU_TRIANGLES, kVt2D, 3, nullptr, v);
            }
        }
        const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        sceGuSetMatrix(GU_PROJECTION, &id);
        sceGuSetMatrix(GU_VIEW, &id);
        sceGuSetMatrix(GU_MODEL, &id);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 512, 512, 512, t);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuTexWrap(GU_CLAMP, GU_CLAMP);
        struct V {
            float u, v;
            uint32_t colour;
            float x, y, z;
        };
        for (int pass = 0; pass < 4; ++pass) {
            sceGuTexFunc(GU_TFX_MODULATE, g.chance(70) ? GU_TCC_RGBA : GU_TCC_RGB);
            if (g.chance(70)) {
                sceGuEnable(GU_BLEND);
                sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            } else {
                sceGuDisable(GU_BLEND);
            }
            if (g.chance(85)) {
                sceGuEnable(GU_DEPTH_TEST);
                sceGuDepthFunc(g.range(0, 7));
            } else {
                sceGuDisable(GU_DEPTH_TEST);
            }
            sceGuDepthMask(g.chance(60) ? 1 : 0);
            // The movie's eight strips of 64 pixels, or of 60 (rows of a last group of twelve),
            // over the screen, or a part of it.
            const bool whole = g.chance(60);
            const int strips = whole ? 8 : g.range(1, 3);
            const float x0 = whole ? 0.0f : float(g.range(-10, 300));
            const float y0 = whole ? 0.0f : float(g.range(-10, 200));
            const float w = whole ? (g.chance(50) ? 512.0f : 480.0f) : float(g.range(1, 200));
            const float h = whole ? 272.0f : float(g.range(1, 80));
            // Partial pictures read from anywhere in the texture, its last texels among them,
            // or a few pixels past them (clamped to the last).
            const bool corner = !whole && g.chance(30);
            const float past = corner && g.chance(50) ? float(g.range(1, 8)) : 0.0f;
            const float u0 = whole    ? 0.0f
                             : corner ? 512.0f - w + past
                                      : float(g.range(0, 300)),
                        v0 = whole    ? 0.0f
                             : corner ? 512.0f - h + past
                                      : float(g.range(0, 300));
            // A picture a little wider than its texels: only short spans read a texel a pixel.
            const float stretch = g.chance(15) ? 64.0f / 65.0f : 1.0f;
            // A whole depth, or one between two (each pixel's own depth decides between them).
            const float z = g.chance(60) ? float(layer) : float(layer) + 0.375f;
            auto* v = alloc<V>(size_t(strips) * 4);
            for (int k = 0; k < strips; ++k) {
                const float xa = x0 + w * float(k) / float(strips),
                            xb = x0 + w * float(k + 1) / float(strips);
                const bool right = turned && turns.chance(50);
                const float xl = right ? xb : xa, xr = right ? xa : xb;
                const float xs[4] = {xl, xl, xr, xr}, ys[4] = {y0, y0 + h, y0, y0 + h};
                for (int c = 0; c < 4; ++c)
                    v[k * 4 + c] = {(u0 + (xs[c] - x0) * stretch) / 512.0f,
                                    (v0 + ys[c] - y0) / 512.0f,
                                    0xffffffffu,
                                    xs[c] / 240 - 1,
                                    1 - ys[c] / 136,
                                    (32767.5f - z) / 32767.5f};
            }
            for (int k = 0; k < strips; ++k) {
                if (turned && turns.chance(50)) {
                    // The strip's two triangles in one list, the first's pixels at one depth,
                    // the second's at it and the next (its last vertex deeper).
                    auto* q = alloc<V>(6);
                    for (int c = 0; c < 6; ++c) {
                        q[c] = v[k * 4 + (c < 3 ? c : c - 2)];
                        const float at = float(layer) + (c == 5 ? 1.375f : 0.5f);
                        q[c].z = (32767.5f - at) / 32767.5f;
                    }
                    sceGuDrawArray(
                        GU_TRIANGLES,
                        GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 6,
                        nullptr, q);
                    continue;
                }
                sceGuDrawArray(
                    GU_TRIANGLE_STRIP,
                    GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 4,
                    nullptr, v + k * 4);
            }
            if (held && g.chance(40)) {
                // Two triangles of one draw over the same pixels, the second reading other
                // texels: each pixel takes the first's draw, then the second's.
                auto* o = alloc<V>(6);
                const float dx = float(g.range(-30, 30)), du = float(g.range(1, 40));
                const float xs[6] = {100, 100, 200, 100 + dx, 100 + dx, 200 + dx};
                const float ys[6] = {20, 220, 20, 30, 230, 30};
                for (int c = 0; c < 6; ++c)
                    o[c] = {(xs[c] + (c >= 3 ? du : 0.0f)) / 512.0f,
                            ys[c] / 512.0f,
                            0xffffffffu,
                            xs[c] / 240 - 1,
                            1 - ys[c] / 136,
                            (32767.5f - z) / 32767.5f};
                sceGuDrawArray(
                    GU_TRIANGLES,
                    GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 6,
                    nullptr, o);
            }
        }
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        const size_t fbBytes = size_t(kStride) * 272 * (fbPsm == GU_PSM_8888 ? 4 : 2);
        std::vector<uint8_t> out(fbBytes + size_t(kStride) * 272 * 2);
        std::memcpy(out.data(), fb, fbBytes);
        std::memcpy(out.data() + fbBytes, zb, size_t(kStride) * 272 * 2);
        return out;
    }
};

TEST_F(GeMovieStrips, SixteenBitFramesGiveTheGeneralPathsBytes) {
    for (int fbPsm : {GU_PSM_5551, GU_PSM_5650, GU_PSM_4444}) {
        for (uint32_t seed = 1; seed <= 15; ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(fbPsm, seed);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(render(fbPsm, seed) == general);
            ge::setRasterVectorLanes(8);
            EXPECT_TRUE(render(fbPsm, seed) == general) << "eight lanes";
            ge::setRasterVectorLanes(4);
            EXPECT_TRUE(render(fbPsm, seed) == general) << "four lanes";
            ge::setRasterVectorLanes(16);
        }
    }
}

// A held clear's depths answer the strips' depth tests as the depth buffer would; a strip's
// two triangles are drawn row by row together.
TEST_F(GeMovieStrips, FramesOverAHeldClearGiveTheGeneralPathsBytes) {
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444, GU_PSM_8888}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(fbPsm, seed, true);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(render(fbPsm, seed, true) == general);
            ge::setRasterVectorLanes(8);
            EXPECT_TRUE(render(fbPsm, seed, true) == general) << "eight lanes";
            ge::setRasterVectorLanes(16);
        }
    }
}

// The same with strips drawn from their right side and with a strip's second triangle reaching
// one depth further than its first: each triangle's held depths answer its own test.
TEST_F(GeMovieStrips, TurnedFramesOverAHeldClearGiveTheGeneralPathsBytes) {
    for (int fbPsm : {GU_PSM_5650, GU_PSM_5551, GU_PSM_4444}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(::testing::Message() << "frame buffer " << fbPsm << " seed " << seed);
            ge::setRasterFastPaths(false);
            const std::vector<uint8_t> general = render(fbPsm, seed, true, true);
            ge::setRasterFastPaths(true);
            EXPECT_TRUE(render(fbPsm, seed, true, true) == general);
        }
    }
}

}  // namespace
