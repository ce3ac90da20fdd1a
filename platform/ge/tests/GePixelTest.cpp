// Pixels as the GE writes them: the stencil bits a fragment leaves alone, masked clears,
// stencil steps of every width, blend and doubling rounding, dithering, texel choice, mip
// levels, clip-bound culling, bounding boxes and texture coordinates carried between vertices.
#include <gtest/gtest.h>

#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;

namespace {

constexpr uint32_t kTex = 0x08C00000;

// Rows of a table share this fixture: a row calls SetUp again, opens a list with begin, clears,
// sets GE state, records its draw and calls run, and pixel reads the result after that. Several
// rows switch features on and leave them on, so the repeated SetUp keeps one row from leaking into
// the next. Expected alpha is the stored stencil, hence the many zeros.
class GePixel : public GeFixture {
  protected:
    // A 32x16 8888 texture (two levels: the second 16x8 of one colour) whose texel (x, y)
    // reads (x * 8, y * 16, 0x80, 0xff).
    void bindPattern(bool mip = false) {
        auto* t = static_cast<uint32_t*>(guest::toHost(kTex));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                t[y * 32 + x] = rgba(x * 8, y * 16, 0x80);
        // Level 1 starts right after the 32 * 16 texels of level 0. Its blue is 3 where level 0
        // has 0x80, so one pixel tells which level was sampled.
        auto* l1 = t + 32 * 16;
        for (int i = 0; i < 16 * 8; ++i)
            l1[i] = rgba(1, 2, 3);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, mip ? 1 : 0, 0, 0);
        sceGuTexImage(0, 32, 16, 32, t);
        sceGuTexImage(1, 16, 8, 16, l1);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
        sceGuTexFilter(mip ? GU_NEAREST_MIPMAP_NEAREST : GU_NEAREST, GU_NEAREST);
    }
    // Through mode: positions are screen pixels, and u, v are texels rather than fractions. The
    // vertices are opposite corners, so (u1 - u0) / (x1 - x0) is the texel step per pixel. The
    // casts cut positions to whole pixels.
    void texturedSprite(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                        float v1) {
        // The GE reads coordinates before the position, so the member order is fixed. 8 + 6 bytes
        // round up to 16 because of the floats, which `pad` spells out.
        struct V {
            float u, v;
            int16_t x, y, z, pad;
        };
        auto* v = alloc<V>(2);
        v[0] = {u0, v0, int16_t(x0), int16_t(y0), 0, 0};
        v[1] = {u1, v1, int16_t(x1), int16_t(y1), 0, 0};
        sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_VERTEX_16BIT | GU_TRANSFORM_2D, 2,
                       nullptr, v);
    }
    // Identity matrices and a viewport of `w` x `h` pixels round the screen centre.
    void transformMode(float w = 480, float h = 272) {
        const ScePspFMatrix4 id{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL})
            sceGuSetMatrix(m, &id);
        // The offset is taken from the viewport centre: 2048 - (2048 - 240) = 240, the middle of
        // the screen. Clip x = 1 then lands on 240 + w / 2.
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, int(w), int(h));
    }
};

// Stored stencil reads back as the pixel's alpha. Plain and blended draws must leave it alone; the
// enabled stencil test writes it. A 4444 buffer holds one hex digit, so 0x05 reads as 0x55, and
// 5551 holds one bit, read as 0x00 or 0xFF.
TEST_F(GePixel, WithoutTheStencilTestTheBufferKeepsItsStencilBits) {
    struct Case {
        int psm;
        uint32_t stencil;  // cleared stencil
        bool blend, stencilTest;
        uint8_t expectAlpha;
    };
    const Case cases[] = {
        {GU_PSM_8888, 0x5A, false, false, 0x5A},
        {GU_PSM_8888, 0x5A, true, false, 0x5A},
        {GU_PSM_4444, 0x05, false, false, 0x55},
        {GU_PSM_4444, 0x05, true, false, 0x55},
        {GU_PSM_5551, 0x00, true, false, 0x00},
        {GU_PSM_5551, 0xFF, false, false, 0xFF},
        // With the test on (always, replace by 0x33) the stencil is written.
        {GU_PSM_8888, 0x5A, false, true, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "psm " << c.psm << " blend " << c.blend << " test " << c.stencilTest);
        SetUp();
        begin(c.psm);
        clear(rgba(0, 0, 0, int(c.stencil)));
        // Blended rows need a stencil below 0x80, which gives the sprite alpha 0xff and full
        // white. With alpha 0 the black clear would stay and the red check would fail.
        if (c.blend) {
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        }
        if (c.stencilTest) {
            sceGuEnable(GU_STENCIL_TEST);
            sceGuStencilFunc(GU_ALWAYS, 0x33, 0xff);
            sceGuStencilOp(GU_REPLACE, GU_REPLACE, GU_REPLACE);
        }
        // The fragment's alpha differs from the stored stencil.
        sprite2D(0, 0, 4, 4, rgba(255, 255, 255, c.stencil >= 0x80 ? 0 : 0xff));
        run();
        EXPECT_EQ(pixel(1, 1).a, c.expectAlpha);
        EXPECT_EQ(pixel(1, 1).r, 255);
    }
}

// Bits set in the mask keep the old pixel and the others take the clear value. For red under 0xE9,
// 0x12 & 0xE9 is 0 and 0xff & ~0xE9 is 0x16, so 0x16 results. The flags apply as well: with the
// colour flag alone, the clear's alpha 0xff is not stored.
TEST_F(GePixel, ClearsHonourTheWriteMasksAndStoreTheStencilOfEachWidth) {
    struct Case {
        int psm;
        uint32_t mask;  // pixel mask: bits set are kept
        int flags;
        uint32_t clearColour;
        Rgba expect;
    };
    // The buffer holds (0x12, 0x34, 0x56) with stencil 0 before the masked clear.
    const Case cases[] = {
        {GU_PSM_8888, 0xE90000E9, GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT, rgba(255, 255, 255),
         Rgba{0x16, 0xff, 0xff, 0x16}},
        {GU_PSM_8888, 0x00FF0000, GU_COLOR_BUFFER_BIT, rgba(0, 0, 0, 0xff),
         Rgba{0x00, 0x00, 0x56, 0x00}},
        {GU_PSM_8888, 0xFF000000, GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT, rgba(9, 9, 9, 0xff),
         Rgba{9, 9, 9, 0x00}},
        // A 4444 buffer stores the stencil value's low four bits: 0x3C stores C.
        {GU_PSM_4444, 0, GU_STENCIL_BUFFER_BIT, rgba(0, 0, 0, 0x3C), Rgba{0x11, 0x33, 0x55, 0xCC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "psm " << c.psm << " mask " << std::hex << c.mask);
        SetUp();
        begin(c.psm);
        clear(rgba(0x12, 0x34, 0x56, 0));
        sceGuPixelMask(c.mask);
        clear(c.clearColour, 0, c.flags);
        sceGuPixelMask(0);
        run();
        EXPECT_EQ(pixel(7, 7), c.expect);
        EXPECT_EQ(pixel(479, 271), c.expect);
    }
}

// A step moves the stencil by one unit of its own width and stops at the ends instead of wrapping:
// 4444 goes from 0x5 to 0x6, read as 0x66, and keeps 0xF. In 5551 one step crosses the whole
// range.
TEST_F(GePixel, StencilStepsWorkInEveryStencilWidth) {
    struct Case {
        int psm;
        uint32_t stencil;  // cleared stencil value
        int op;
        uint8_t expectAlpha;  // the stored stencil as it reads back
    };
    const Case cases[] = {
        {GU_PSM_4444, 0x5, GU_INCR, 0x66},  {GU_PSM_4444, 0xF, GU_INCR, 0xFF},
        {GU_PSM_4444, 0x5, GU_DECR, 0x44},  {GU_PSM_4444, 0x0, GU_DECR, 0x00},
        {GU_PSM_5551, 0x00, GU_INCR, 0xFF}, {GU_PSM_5551, 0xFF, GU_DECR, 0x00},
        {GU_PSM_5551, 0xFF, GU_INCR, 0xFF}, {GU_PSM_8888, 0x55, GU_INCR, 0x56},
        {GU_PSM_8888, 0xFF, GU_INCR, 0xFF}, {GU_PSM_8888, 0x00, GU_DECR, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "psm " << c.psm << " stencil " << c.stencil << " op " << c.op);
        SetUp();
        begin(c.psm);
        clear(rgba(0, 0, 0, int(c.stencil)));
        sceGuEnable(GU_STENCIL_TEST);
        sceGuStencilFunc(GU_ALWAYS, 0, 0xff);
        // The third operation applies when the stencil and depth tests both pass; GU_ALWAYS passes
        // whatever is stored, so c.op is the one at work.
        sceGuStencilOp(GU_KEEP, GU_KEEP, c.op);
        sprite2D(0, 0, 4, 4, rgba(255, 0, 0));
        run();
        EXPECT_EQ(pixel(1, 1).a, c.expectAlpha);
    }
}

TEST_F(GePixel, BlendFactorsOneMinusAndTheAlphaOfA5650Buffer) {
    struct Case {
        int psm;
        int src, dst;
        uint32_t fixA, fixB;
        uint32_t dstColour, srcColour;
        Rgba expect;
    };
    // A fixed factor of 0 drops its side of the sum, so those rows show the other factor alone. In
    // the 5650 row the cleared colour stays but reads back in 5 and 6 bits: red 200 is stored as
    // 25 and widens to 25 * 8 + 25 / 4 = 206, green 100 as 25 and widens to 25 * 4 + 25 / 16 =
    // 101.
    const Case cases[] = {
        // One minus source alpha 0xA0 keeps 0x5F of white (one minus an alpha is 255 - a);
        // one minus a colour 0xA0 keeps 0x60 (256 - c).
        {GU_PSM_8888, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0, rgba(255, 255, 255, 0),
         rgba(0, 0, 0, 0xA0), Rgba{0x5F, 0x5F, 0x5F, 0}},
        {GU_PSM_8888, GU_FIX, GU_ONE_MINUS_SRC_COLOR, 0, 0, rgba(255, 255, 255, 0),
         rgba(0xA0, 0xA0, 0xA0, 0), Rgba{0x60, 0x60, 0x60, 0}},
        {GU_PSM_8888, GU_ONE_MINUS_DST_ALPHA, GU_FIX, 0, 0, rgba(0, 0, 0, 0xA0),
         rgba(255, 255, 255, 0), Rgba{0x5F, 0x5F, 0x5F, 0xA0}},
        // A 5650 buffer's alpha reads as 0: the destination is kept whole.
        {GU_PSM_5650, GU_DST_ALPHA, GU_ONE_MINUS_DST_ALPHA, 0, 0, rgba(200, 100, 0),
         rgba(0, 100, 200), Rgba{206, 101, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "psm " << c.psm << " " << c.src << " " << c.dst);
        SetUp();
        begin(c.psm);
        clear(c.dstColour);
        sceGuEnable(GU_BLEND);
        sceGuBlendFunc(GU_ADD, c.src, c.dst, c.fixA, c.fixB);
        sprite2D(0, 0, 4, 4, c.srcColour);
        run();
        EXPECT_EQ(pixel(1, 1), c.expect);
    }
}

TEST_F(GePixel, DitherAppliesToEightBitBuffersAndClears) {
    // The entry is added to the channel: 100 + 3 at (0, 0), 100 - 4 at (1, 0). Read by columns
    // instead, -4 would land on (0, 1), which must stay 100.
    const int matrix[16] = {3, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (bool viaClear : {false, true}) {
        SCOPED_TRACE(viaClear ? "clear" : "sprite");
        SetUp();
        begin();
        clear(0);
        sceGuSetDither(matrix);
        sceGuEnable(GU_DITHER);
        if (viaClear)
            clear(rgba(100, 100, 100, 0), 0, GU_COLOR_BUFFER_BIT);
        else
            sprite2D(0, 0, 4, 4, rgba(100, 100, 100));
        run();
        EXPECT_EQ(pixel(0, 0), (Rgba{103, 103, 103, 0}));
        EXPECT_EQ(pixel(1, 0), (Rgba{96, 96, 96, 0}));
        EXPECT_EQ(pixel(0, 1), (Rgba{100, 100, 100, 0}));
    }
}

// At one texel per pixel, the first pixel's centre samples u = offset + 0.5. Offset 0.484 gives
// 0.984 and still reads texel 0, while 0.488 gives 0.988 and already reads texel 1, so flooring
// the exact value would fail that row.
TEST_F(GePixel, NearestSamplingMovesOnJustBeforeTheTexelBoundary) {
    struct Case {
        float offset;  // texels the sprite's u starts past 0
        int texel;     // column sampled at the first pixel's centre
    };
    const Case cases[] = {{0.0f, 0}, {0.47f, 0}, {0.484f, 0}, {0.488f, 1}, {0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        SetUp();
        begin();
        clear(0);
        bindPattern();
        texturedSprite(0, 0, 16, 1, c.offset, 0.5f, c.offset + 16, 1.5f);
        run();
        EXPECT_EQ(pixel(0, 0).r, c.texel * 8);
    }
}

// Texel 300 is (300 & 0xff, 300 >> 8) = (44, 1) and texel 511 is (0xff, 1). For u = 600.5, texel
// 600 would read (88, 2) and wrapping at 512 would read (88, 0), so the expected colour tells
// clamping from both.
TEST_F(GePixel, TexturesWiderThan512ReadTexel511Beyond) {
    // A 1024x1 texture whose texel x reads (x & 0xff, x >> 8, 0x80).
    for (bool through : {true, false}) {
        SCOPED_TRACE(through ? "through" : "transform");
        SetUp();
        begin();
        clear(0);
        auto* t = static_cast<uint32_t*>(guest::toHost(kTex));
        for (int x = 0; x < 1024; ++x)
            t[x] = rgba(x & 0xff, x >> 8, 0x80);
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 1024, 1, 1024, t);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        struct Sample {
            float u;
            Rgba expect;
        };
        const Sample samples[] = {{300.5f, Rgba{44, 1, 0x80, 0}}, {600.5f, Rgba{0xff, 1, 0x80, 0}}};
        int x = 0;
        for (const Sample& s : samples) {
            if (through) {
                texturedSprite(float(x), 0, float(x + 4), 4, s.u, 0.5f, s.u, 0.5f);
            } else {
                transformMode();
                struct V {
                    float u, v, x, y, z;
                };
                auto* v = alloc<V>(2);
                // Clip x for pixel 8 is 8 / 240 - 1, which the viewport turns back into 8, so both
                // modes are checked at the same pixels. Clip y points up: 1 is the top edge and 1
                // - 4 / 136 lies four pixels down.
                float nx = float(x) / 240 - 1;
                v[0] = {s.u / 1024, 0.5f, nx, 1, 0};
                v[1] = {s.u / 1024, 0.5f, nx + 4.0f / 240, 1 - 4.0f / 136, 0};
                sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_VERTEX_32BITF, 2, nullptr, v);
            }
            x += 8;
        }
        run();
        EXPECT_EQ(pixel(1, 1), samples[0].expect);
        EXPECT_EQ(pixel(9, 1), samples[1].expect);
    }
}

// The larger texel step decides. At 32x11 the u step is 1 but the v step is 16 / 11 = 1.45, whose
// log2, 0.54, must already pick level 1. At 1:1 log2 is 0 and level 0 stays. The slope rows also
// draw at 1:1, with slope 2, and expect level 0.
TEST_F(GePixel, AutomaticMipLevelFollowsTheLargerShrinkAndSlopeWorksInThroughMode) {
    struct Case {
        const char* name;
        bool strip;  // a triangle strip quad, else a sprite
        int width, height;
        bool slope;
        bool level1;  // the flat level 1 is sampled
    };
    // The 32x16 level 0 drawn at width x height pixels.
    const Case cases[] = {
        {"sprite 1:1", false, 32, 16, false, false},
        {"sprite v shrunk", false, 32, 11, false, true},
        {"sprite u shrunk", false, 16, 16, false, true},
        {"strip 1:1", true, 32, 16, false, false},
        {"strip v shrunk", true, 32, 11, false, true},
        {"sprite slope 2", false, 32, 16, true, false},
        {"strip slope 2", true, 32, 16, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        begin();
        clear(0);
        bindPattern(true);
        if (c.slope) {
            sceGuTexLevelMode(GU_TEXTURE_SLOPE, 0.0f);
            sceGuTexSlope(2.0f);
        } else {
            sceGuTexLevelMode(GU_TEXTURE_AUTO, 0.0f);
        }
        if (c.strip) {
            struct V {
                float u, v;
                int16_t x, y, z, pad;
            };
            auto* v = alloc<V>(4);
            int16_t w = int16_t(c.width), h = int16_t(c.height);
            v[0] = {0, 0, 0, 0, 0, 0};
            v[1] = {32, 0, w, 0, 0, 0};
            v[2] = {0, 16, 0, h, 0, 0};
            v[3] = {32, 16, w, h, 0, 0};
            sceGuDrawArray(GU_TRIANGLE_STRIP, GU_TEXTURE_32BITF | GU_VERTEX_16BIT | GU_TRANSFORM_2D,
                           4, nullptr, v);
        } else {
            texturedSprite(0, 0, float(c.width), float(c.height), 0, 0, 32, 16);
        }
        run();
        Rgba p = pixel(5, 3);
        if (c.level1)
            EXPECT_EQ(p, (Rgba{1, 2, 3, 0}));
        else
            EXPECT_NE(p, (Rgba{1, 2, 3, 0}));
    }
}

TEST_F(GePixel, PrimitivesWhollyBeyondOneClipBoundAreCulled) {
    // A viewport of 100x100 pixels round the centre (x 190..290), the scissor the whole screen.
    struct Case {
        int prim;
        int count;
        float x0, x1;  // clip-space x of the primitive's vertices
        bool drawn;
    };
    const Case cases[] = {
        {GU_TRIANGLES, 3, 1.2f, 1.8f, false}, {GU_TRIANGLES, 3, 0.8f, 1.4f, true},
        {GU_SPRITES, 2, 1.2f, 1.8f, false},   {GU_SPRITES, 2, 0.8f, 1.4f, true},
        {GU_LINES, 2, 1.2f, 1.8f, false},     {GU_LINES, 2, 0.8f, 1.4f, true},
        {GU_POINTS, 1, 1.4f, 1.4f, false},
    };
    for (bool clipPlanes : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "prim " << c.prim << " x " << c.x0 << ".." << c.x1
                                              << " clip " << clipPlanes);
            SetUp();
            begin();
            clear(0);
            transformMode(100, 100);
            if (clipPlanes)
                sceGuEnable(GU_CLIP_PLANES);
            else
                sceGuDisable(GU_CLIP_PLANES);
            struct V {
                uint32_t colour;
                float x, y, z;
            };
            auto* v = alloc<V>(3);
            const uint32_t white = rgba(255, 255, 255);
            v[0] = {white, c.x0, 0.0f, 0};
            v[1] = {white, c.x1, c.prim == GU_LINES ? 0.0f : 0.4f, 0};
            v[2] = {white, c.x1, -0.4f, 0};
            // c.count sets how many of the three vertices are read. A point reads v[0] alone, so
            // it has no straddling row.
            sceGuDrawArray(c.prim, GU_COLOR_8888 | GU_VERTEX_32BITF, c.count, nullptr, v);
            run();
            // Pixels the primitive covers outside the viewport, right of x = 290.
            int lit = 0;
            for (int y = 126; y <= 146; ++y)
                for (int x = 291; x < 340; ++x)
                    lit += pixel(x, y).r == 255;
            EXPECT_EQ(lit > 0, c.drawn) << lit;
        }
    }
}

// 0x100 has low bits 0: no vertex is tested and the object is skipped, as with count 0. 300 is
// 0x12C and tests 0x2C = 44 vertices. 0x101 tests just the first, which lies outside, so nothing
// is drawn although the last of the 257 is inside.
TEST_F(GePixel, BoundingBoxTestsTheLowEightBitsOfItsCount) {
    struct Case {
        int count;
        bool lastOnly;  // every vertex but the last lies outside the view, else all inside
        bool drawn;
    };
    const Case cases[] = {{0, false, false},     {1, false, true},     {300, false, true},
                          {0x100, false, false}, {0x100, true, false}, {0x101, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.count << " last only " << c.lastOnly);
        SetUp();
        begin();
        clear(0);
        transformMode();
        auto* box = alloc<float>(3 * 0x200);
        for (int i = 0; i < 3 * 0x200; ++i)
            box[i] = 0.0f;
        if (c.lastOnly)
            for (int i = 0; i + 1 < c.count; ++i)
                box[3 * i] = 5.0f;  // far right of the view
        // The sprite's commands lie between the object's begin and end, and the GE jumps over them
        // when the box is out of view.
        sceGuBeginObject(GU_VERTEX_32BITF, c.count, nullptr, box);
        sprite2D(0, 0, 4, 4, rgba(255, 0, 0));
        sceGuEndObject();
        run();
        EXPECT_EQ(pixel(1, 1).r == 255, c.drawn);
    }
}

// The GE keeps the coordinates of the last vertex that had some, and a textured draw without its
// own samples there. The first sprite's second vertex is read last; its first would give (0, 0,
// 0x80). The coordinates must survive a draw with texturing off and the change to another list.
TEST_F(GePixel, VerticesWithoutCoordinatesReuseTheLastOnesRead) {
    // The last coordinates read are (7.5, 3.5): texel (7, 3) reads (56, 48, 0x80).
    const Rgba texel73{56, 48, 0x80, 0};
    struct Case {
        const char* name;
        bool untexturedFirst;  // the coordinates come from a draw with texturing off
        bool otherList;        // the draw without coordinates runs in a later list
    };
    const Case cases[] = {
        {"same list", false, false},
        {"after an untextured draw", true, false},
        {"in the next list", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        begin();
        clear(0);
        bindPattern();
        if (c.untexturedFirst)
            sceGuDisable(GU_TEXTURE_2D);
        // Drawn away from the pixel checked below, so its own texels cannot pass for the result.
        texturedSprite(100, 100, 104, 104, 0.5f, 0.5f, 7.5f, 3.5f);
        sceGuEnable(GU_TEXTURE_2D);
        if (c.otherList) {
            ASSERT_EQ(run(), host::GeRunResult::Finished);
            sceGuStart(GU_SEND, guest::toHost(kListAddr), 0x100000);
        }
        sprite2D(0, 0, 4, 4, rgba(255, 255, 255));
        run();
        EXPECT_EQ(pixel(1, 1), texel73);
    }
}

}  // namespace
