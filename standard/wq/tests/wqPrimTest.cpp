#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/wqLibrary.h"

namespace {

using wqtest::GeWords;
using wqtest::Last;

struct Vertex3 {
    float x, y, z;
};

class WqPrimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        const int size[2] = {480, 272};
        wqInitScreen(size);
        WqMatrix p;
        wqMatPerspective(&p, 8192, 1.7647059f, 1.0f, 10000.0f);
        GeWords([&] { wqSetProjection(&p, 0); });
        wqSetPrimBlendMode(0);
    }

    // Address of the vertices of the last draw of a list (base and vertex address words).
    template <typename T>
    static const T* Vertices(const std::vector<uint32_t>& words) {
        const uint32_t addr =
            static_cast<uint32_t>((Last(words, 0x10) & 0x0F0000) << 8 | Last(words, 0x01));
        return guest::toHost<const T>(addr);
    }
};

TEST_F(WqPrimTest, ScreenPointsProjectOntoTheirPixel) {
    const float centre[2] = {240.0f, 136.0f};
    for (float depth : {-1.0f, -7.5f, -300.0f}) {
        std::vector<uint32_t> w = GeWords([&] {
            wqBeginPrim(0, 0);
            EXPECT_EQ(wqDrawPrimPolygon(0, centre, 1, depth), 1);
        });
        EXPECT_EQ(Last(w, 0x12), 0x180);
        EXPECT_EQ(Last(w, 0x04), 3 << 16 | 1);  // triangles, one vertex
        const Vertex3* v = Vertices<Vertex3>(w);
        EXPECT_NEAR(v->x, 0.0f, 1e-6f) << depth;
        EXPECT_NEAR(v->y, 0.0f, 1e-6f) << depth;
        EXPECT_FLOAT_EQ(v->z, depth);
    }
    // The right edge at depth -1 lies on the projection's x bound.
    const float right[2] = {480.0f, 136.0f};
    std::vector<uint32_t> w = GeWords([&] { wqDrawPrimPolygon(1, right, 1, -1.0f); });
    EXPECT_EQ(Last(w, 0x04), 4 << 16 | 1);
    EXPECT_NEAR(Vertices<Vertex3>(w)->x * wqProjectionMatrix.m[0], 1.0f, 1e-5f);
    // In front of the near distance nothing is drawn or emitted.
    std::vector<uint32_t> none =
        GeWords([&] { EXPECT_EQ(wqDrawPrimPolygon(0, centre, 1, -0.5f), 0); });
    EXPECT_TRUE(none.empty());
}

// Every point of a batch, in each vertex form, lands exactly (to the bit) where the projection
// formula puts it: q = P11 d + P15, x' = ((x - w/2) 2 / w q - P8 d - P12) / P0,
// y' = ((h/2 - y) 2 / h q - P9 d - P13) / P5, with the colour and texture words beside it.
TEST_F(WqPrimTest, EveryPointOfABatchProjectsByTheFormula) {
    struct Point {
        float x, y;
        uint32_t rgba;
        float u, v;
    };
    const Point points[5] = {{0, 0, 0x11223344u, 0.0f, 1.0f},
                             {479.5f, 271.25f, 0xFF000080u, 0.125f, 0.5f},
                             {17.3f, 200.9f, 0x80808080u, 1.0f, 0.0f},
                             {-40.0f, 300.0f, 0x00FF00FFu, -0.5f, 2.0f},
                             {240.0f, 136.0f, 0xDEADBEEFu, 0.75f, 0.25f}};
    const float* P = wqProjectionMatrix.m;
    const float w = 480.0f, h = 272.0f;
    for (int mode = 0; mode < 3; ++mode) {
        for (float depth : {-1.0f, -13.7f, -9999.0f}) {
            // The points in the mode's input form: x, y, then the colour, then u and v.
            const size_t inWords = mode == 0 ? 2 : mode == 1 ? 3 : 5;
            std::vector<uint32_t> in;
            for (const Point& pt : points) {
                const float words[5] = {pt.x, pt.y, 0.0f, pt.u, pt.v};
                for (size_t i = 0; i < inWords; ++i) {
                    uint32_t word;
                    std::memcpy(&word, &words[i], 4);
                    in.push_back(i == 2 ? pt.rgba : word);
                }
            }
            std::vector<uint32_t> words = GeWords([&] {
                wqBeginPrim(mode, 0);
                EXPECT_EQ(wqDrawPrimPolygon(1, in.data(), 5, depth), 1);
            });
            const uint32_t* v = Vertices<uint32_t>(words);
            const size_t outWords = mode == 0 ? 3 : mode == 1 ? 4 : 6;
            for (size_t i = 0; i < 5; ++i) {
                const Point& pt = points[i];
                const uint32_t* out = v + i * outWords;
                const float q = P[11] * depth + P[15];
                const float want[3] = {((pt.x - w / 2) * 2 / w * q - P[8] * depth - P[12]) / P[0],
                                       ((h / 2 - pt.y) * 2 / h * q - P[9] * depth - P[13]) / P[5],
                                       depth};
                if (mode == 2) {
                    EXPECT_EQ(std::memcmp(out, &pt.u, 4), 0) << i;
                    EXPECT_EQ(std::memcmp(out + 1, &pt.v, 4), 0) << i;
                    out += 2;
                }
                if (mode >= 1) {
                    EXPECT_EQ(*out, __builtin_bswap32(pt.rgba)) << i;
                    ++out;
                }
                EXPECT_EQ(std::memcmp(out, want, 12), 0) << "mode " << mode << " point " << i;
            }
        }
    }
}

TEST_F(WqPrimTest, ColouredAndTexturedPointsAndLines) {
    struct Coloured {
        float x, y;
        uint32_t rgba;
    } pts[2] = {{240, 136, 0x11223344u}, {0, 0, 0xFF000080u}};
    std::vector<uint32_t> w = GeWords([&] {
        wqBeginPrim(1, 0);
        wqDrawPrimLines(1, pts, 2, -10.0f);
    });
    EXPECT_EQ(Last(w, 0x12), 0x19C);
    EXPECT_EQ(Last(w, 0x04), 2 << 16 | 2);  // line strip
    const uint32_t* v = Vertices<uint32_t>(w);
    EXPECT_EQ(v[0], 0x44332211u);  // red becomes the low byte
    EXPECT_EQ(v[4], 0x800000FFu);
    EXPECT_EQ(Last(w, 0x50), 1);  // smooth for coloured points
    struct Textured {
        float x, y;
        uint32_t rgba;
        float u, v;
    } tp = {240, 136, 0xAABBCCDDu, 0.25f, 0.75f};
    w = GeWords([&] {
        wqBeginPrim(2, 0);
        wqDrawPrimPolygon(0, &tp, 1, -3.0f);
    });
    EXPECT_EQ(Last(w, 0x12), 0x19F);
    const float* f = Vertices<float>(w);
    EXPECT_FLOAT_EQ(f[0], 0.25f);
    EXPECT_FLOAT_EQ(f[1], 0.75f);
    uint32_t c;
    std::memcpy(&c, &f[2], 4);
    EXPECT_EQ(c, 0xDDCCBBAAu);
    EXPECT_FLOAT_EQ(f[5], -3.0f);
    // Lines in one colour: plain vertices, the batch colour from the four floats.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    w = GeWords([&] {
        wqBeginPrimLines(red, 0);
        wqDrawPrimLines(0, pts, 1, -10.0f);
    });
    EXPECT_EQ(Last(w, 0x56), 0x0000FF);
    EXPECT_EQ(Last(w, 0x58), 127);
    EXPECT_EQ(Last(w, 0x04), 1 << 16 | 1);
}

TEST_F(WqPrimTest, BlendModesReachTheBatch) {
    std::vector<uint32_t> w = GeWords([] {
        wqSetPrimBlendMode(0);
        wqBeginPrim(0, 1);
    });
    EXPECT_EQ(Last(w, 0xDF), 2 | 10 << 4 | 0 << 8);
    EXPECT_EQ(Last(w, 0xE0), 0);
    EXPECT_EQ(Last(w, 0xE1), 0xFFFFFF);
    EXPECT_EQ(Last(w, 0x56), 0xFFFFFF);  // white for plain points
    EXPECT_EQ(Last(w, 0xDB), 7 | 0 << 8 | 0xFF << 16);
    EXPECT_EQ(Last(w, 0xDE), 7);
    w = GeWords([] {
        wqSetPrimBlendMode(1);
        wqBeginPrim(1, 1);
    });
    EXPECT_EQ(Last(w, 0xDF), 2 | 3 << 4);
    EXPECT_EQ(Last(w, 0xE1), 0);
    EXPECT_EQ(Last(w, 0x56), 0);  // opaque black under vertex colours
    EXPECT_EQ(Last(w, 0x58), 0xFF);
    w = GeWords([] { wqBeginPrim(0, 0); });
    EXPECT_EQ(Last(w, 0xDF), -1);
}

TEST_F(WqPrimTest, TwoDimensionalDrawsBypassTheTransform) {
    std::vector<uint32_t> w = GeWords([&] {
        auto* v = static_cast<int16_t*>(wqAllocDisplayListMemory(16));
        const int16_t corners[8] = {0, 0, 0, 0, 10, 10, 0, 0};
        std::memcpy(v, corners, sizeof corners);
        wqBegin2D(0x100);
        EXPECT_EQ(wqIs2D(), 1);
        wqDraw2D(6, v, 2);
        wqEnd2D();
    });
    EXPECT_EQ(Last(w, 0x12), 0x100 | 0x800000);
    EXPECT_EQ(Last(w, 0x50), 0);  // flat for exactly 0x100
    EXPECT_EQ(wqIs2D(), 0);
}

TEST_F(WqPrimTest, SimpleBatchesLookAtAndListMemory) {
    std::vector<uint32_t> w = GeWords([] {
        wqReset3D();
        wqSet3DLighting(2, 0xFF102030, 0x80010203, 0xFF404040);
    });
    EXPECT_TRUE(w.empty());                    // inactive: kept only
    w = GeWords([] { wqBegin3D(0x180, 1); });  // no normals: unlit in the diffuse colour
    EXPECT_EQ(Last(w, 0x56), 0x102030);
    EXPECT_EQ(Last(w, 0x55), 0x102030);
    EXPECT_EQ(Last(w, 0x58), 0xFF);
    EXPECT_EQ(Last(w, 0x57), 0x102030);
    EXPECT_EQ(Last(w, 0x9B), 0);
    w = GeWords([] {
        wqReset3D();
        wqSet3DLighting(2, 0xFF102030, 0x80010203, 0xFF404040);
        wqBegin3D(0x180 | 0x60, 2);  // normals: lit with specular
    });
    EXPECT_EQ(Last(w, 0x57), 0x404040);
    EXPECT_EQ(Last(w, 0x55), 0x010203);
    EXPECT_EQ(Last(w, 0x58), 0x80);
    EXPECT_EQ(Last(w, 0x9B), 1);
    wqReset3D();

    float camera[14] = {};
    camera[7] = 10.0f;  // eye (0, 0, 10), target the origin, up (0, 1, 0)
    camera[12] = 1.0f;
    WqMatrix m;
    wqMatLookAt(&m, camera);
    const float expect[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.m[i], expect[i], 1e-6f) << i;
    }

    uint8_t* a = nullptr;
    uint8_t* b = nullptr;
    w = GeWords([&] {
        a = static_cast<uint8_t*>(wqAllocDisplayListMemory(5));
        b = static_cast<uint8_t*>(wqAllocDisplayListMemory(5));
    });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b - a, 16);  // 8 bytes, then the base and jump words of the next block
    // The list jumps to the first word after each block.
    const uint32_t after = guest::toGuest(a + 8);
    EXPECT_EQ(w[1], 0x08000000u | (after & 0xFFFFFF));
}

}  // namespace
