// Pixels drawn by small lists: clears, triangles, tests, blending and the output stage.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;

namespace {

// Records short display lists with the sceGu calls, runs them on the GE and compares pixels and
// depth values read back from VRAM. A test goes begin(), clear(), state calls and draws, then
// run(). The list executes only in run(), so a state call acts on the draws recorded after it, and
// pixel() and depth() show results only once run() has returned. Alpha in the frame buffer doubles
// as the stencil: with the stencil test off a draw leaves it alone, so the expected colours carry
// the alpha of the clear and not that of the vertex.
class GeRaster : public GeFixture {};

// The case colours survive their format's quantisation exactly: 0x11 steps fit 4 bits, and 0 and
// 255 fit any width. 5650 stores no alpha, so the 0 passed in reads back as 255.
TEST_F(GeRaster, ClearFillsEveryFormatAndTheDepthBuffer) {
    struct Case {
        int psm;
        uint32_t colour;
        Rgba expect;
    };
    const Case cases[] = {
        {GU_PSM_8888, rgba(10, 20, 30, 40), Rgba{10, 20, 30, 40}},
        {GU_PSM_5650, rgba(255, 0, 255, 0), Rgba{255, 0, 255, 255}},
        {GU_PSM_5551, rgba(0, 255, 0, 255), Rgba{0, 255, 0, 255}},
        {GU_PSM_4444, rgba(0x11, 0x22, 0x33, 0x44), Rgba{0x11, 0x22, 0x33, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psm);
        // Clears guest memory and resets the GE again, so a case can't pass on pixels left by the
        // previous format.
        SetUp();
        begin(c.psm);
        clear(
            c.colour, 0x1234,
            GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_FAST_CLEAR_BIT);
        ASSERT_EQ(run(), host::GeRunResult::Finished);
        // Opposite corners and the centre of the screen, plus x = 63 and 64, the neighbours on
        // either side of a multiple of 64, where a clear drawn in strips could leave a seam.
        for (auto [x, y] : {std::pair{0, 0}, {479, 271}, {240, 136}, {63, 5}, {64, 5}})
            EXPECT_EQ(pixel(x, y), c.expect) << x << "," << y;
        EXPECT_EQ(depth(479, 271), 0x1234);
        // Outside the 480x272 screen the buffer row is untouched.
        EXPECT_EQ(pixel(480, 0), host::decodePixel(host::PixelFormat(c.psm), 0));
    }
}

// The second clear carries another colour on purpose: without the colour and stencil flags neither
// it nor its alpha may reach the buffer, so the first clear's 1, 2, 3 and 255 stay.
TEST_F(GeRaster, ClearOfDepthOnlyKeepsColour) {
    begin();
    clear(rgba(1, 2, 3));
    clear(rgba(200, 200, 200), 777, GU_DEPTH_BUFFER_BIT);
    run();
    EXPECT_EQ(pixel(10, 10), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(depth(10, 10), 777);
}

TEST_F(GeRaster, FlatTriangleUsesTheLastVertexColourAndTopLeftRule) {
    begin();
    clear(0);
    // begin() selects smooth shading, so flat has to be set after it.
    sceGuShadeModel(GU_FLAT);
    auto* v = alloc<Vtx2D>(3);
    v[0] = {rgba(255, 0, 0), 10, 10, 0, 0};
    v[1] = {rgba(0, 255, 0), 50, 10, 0, 0};
    v[2] = {rgba(0, 0, 255), 10, 50, 0, 0};
    sceGuDrawArray(GU_TRIANGLES, kVt2D, 3, nullptr, v);
    run();
    EXPECT_EQ(pixel(12, 12), (Rgba{0, 0, 255, 0}));
    EXPECT_EQ(pixel(10, 10), (Rgba{0, 0, 255, 0}));  // top-left corner is inside
    EXPECT_EQ(pixel(9, 20), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(49, 10), (Rgba{0, 0, 0, 0}));  // beyond the hypotenuse
    // Centres on the diagonal (x + y = 60) belong to the bottom-right edge: left out.
    EXPECT_EQ(pixel(30, 29), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(29, 30), (Rgba{0, 0, 0, 0}));
    // Centre (29.5, 29.5) sums to 59, just inside the diagonal, while (30, 29) and (29, 30) have
    // centres that sum to exactly 60.
    EXPECT_EQ(pixel(29, 29), (Rgba{0, 0, 255, 0}));
    EXPECT_EQ(pixel(28, 20), (Rgba{0, 0, 255, 0}));
}

// Colours are weighted at pixel centres, which the tolerance of 2 allows for. At (0, 0) the centre
// is half a pixel in, so green and blue each weigh 0.5/300 and red 299/300, about 254. At (149, 0)
// green weighs 149.5/300, about 127.
TEST_F(GeRaster, GouraudTriangleInterpolatesColours) {
    begin();
    clear(0);
    auto* v = alloc<Vtx2D>(3);
    v[0] = {rgba(255, 0, 0), 0, 0, 0, 0};
    v[1] = {rgba(0, 255, 0), 300, 0, 0, 0};
    v[2] = {rgba(0, 0, 255), 0, 300, 0, 0};
    sceGuDrawArray(GU_TRIANGLES, kVt2D, 3, nullptr, v);
    run();
    EXPECT_TRUE(near(pixel(0, 0), Rgba{254, 1, 1, 0}, 2)) << pixel(0, 0);
    // Pixel (99,99) has its centre at a third of each axis: equal thirds of all three.
    EXPECT_TRUE(near(pixel(99, 99), Rgba{85, 85, 85, 0}, 2)) << pixel(99, 99);
    EXPECT_TRUE(near(pixel(149, 0), Rgba{127, 127, 0, 0}, 2)) << pixel(149, 0);
}

TEST_F(GeRaster, CornersRoundToSixteenthsAndFarOnesDrawNothing) {
    // Corners take the nearest sixteenth, halves up (-1.513 is -24/16, -0.313 is -5/16); the
    // counts are those pixel centres inside the edges at those sixteenths, by the top-left rule.
    struct FVtx {
        // Field order and sizes must match kVtF: a packed 8888 colour, then three floats.
        uint32_t colour;
        float x, y, z;
    };
    constexpr int kVtF = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D;
    // 2^20 is the first magnitude that draws nothing. The cases put it, or its negative, in
    // different corners and axes, while 1048575 still draws: that triangle covers 20 rows across
    // the whole 480-pixel width, 9600 pixels after the scissor.
    const float far = 1048576.0f, nan = std::nanf("");
    struct Case {
        float v[3][2];
        int pixels;
    };
    const Case cases[] = {
        {{{-1.513f, 1.75f}, {12.3f, -0.761f}, {3.5714285f, 17.15f}}, 109},
        {{{-0.313f, 1.5f}, {19.3f, -1.161f}, {-4.285714f, 32.85f}}, 239},
        {{{-0.713f, 4.25f}, {6.3f, -0.061f}, {3.5714285f, 34.15f}}, 114},
        {{{-1.513f, 12.0f}, {26.3f, -1.411f}, {-3.142857f, 29.25f}}, 191},
        {{{0, 0}, {1048575.0f, 0}, {0, 20}}, 9600},
        {{{far, 0}, {10, 0}, {0, 10}}, 0},
        {{{0, far}, {10, 0}, {0, 10}}, 0},
        {{{0, 0}, {-far, 0}, {0, 10}}, 0},
        {{{0, 0}, {10, far}, {0, 10}}, 0},
        {{{0, 0}, {10, 0}, {far, 10}}, 0},
        {{{0, 0}, {10, 0}, {0, -far}}, 0},
        {{{0, 0}, {10, nan}, {0, 10}}, 0},
    };
    // There is no SetUp() here: begin() starts the list over at the same address and clear(0)
    // wipes the previous triangle, so the count belongs to this case alone.
    for (const Case& c : cases) {
        begin();
        clear(0);
        auto* v = alloc<FVtx>(3);
        for (int i = 0; i < 3; ++i)
            v[i] = {rgba(255, 255, 255), c.v[i][0], c.v[i][1], 0};
        sceGuDrawArray(GU_TRIANGLES, kVtF, 3, nullptr, v);
        run();
        // The triangle is white on black, so a red of 255 marks exactly the covered pixels.
        const int lit = fullRedPixels();
        EXPECT_EQ(lit, c.pixels) << c.v[0][0] << "," << c.v[0][1] << " " << c.v[1][0] << ","
                                 << c.v[1][1] << " " << c.v[2][0] << "," << c.v[2][1];
    }
}

// The two triangles of the strip share the edge (20,0)-(0,20), those of the fan the edge
// (100,100)-(120,120). Each quad is 20 x 20 = 400 pixels, so a gap along the shared edge or an
// extra row or column changes the count.
TEST_F(GeRaster, StripAndFanCoverTheirQuads) {
    begin();
    clear(0);
    auto* s = alloc<Vtx2D>(4);
    s[0] = {rgba(255, 255, 255), 0, 0, 0, 0};
    s[1] = {rgba(255, 255, 255), 20, 0, 0, 0};
    s[2] = {rgba(255, 255, 255), 0, 20, 0, 0};
    s[3] = {rgba(255, 255, 255), 20, 20, 0, 0};
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVt2D, 4, nullptr, s);
    auto* f = alloc<Vtx2D>(4);
    f[0] = {rgba(9, 9, 9), 100, 100, 0, 0};
    f[1] = {rgba(9, 9, 9), 120, 100, 0, 0};
    f[2] = {rgba(9, 9, 9), 120, 120, 0, 0};
    f[3] = {rgba(9, 9, 9), 100, 120, 0, 0};
    sceGuDrawArray(GU_TRIANGLE_FAN, kVt2D, 4, nullptr, f);
    run();
    int strip = 0, fan = 0;
    // 130 goes ten pixels past the fan's far edge at 120, so spill beyond the right or bottom edge
    // is counted too.
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x) {
            strip += pixel(x, y).r == 255;
            fan += pixel(x, y).r == 9;
        }
    EXPECT_EQ(strip, 400);  // shared diagonals drawn once
    EXPECT_EQ(fan, 400);
}

TEST_F(GeRaster, AlphaBlendAndFixedFactors) {
    struct Case {
        // `src` multiplies the source and `dst` the destination. fixA matters only where `src` is
        // GU_FIX, fixB only where `dst` is.
        int op, src, dst;
        uint32_t fixA, fixB;
        Rgba expect;
    };
    // Destination (200, 100, 0) with alpha 96, which the stencil test being off keeps; source
    // (0, 100, 200) with alpha 64.
    const Case cases[] = {
        {GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0, Rgba{150, 100, 50, 96}},
        {GU_ADD, GU_FIX, GU_FIX, 0xffffff, 0xffffff, Rgba{200, 200, 200, 96}},
        {GU_SUBTRACT, GU_FIX, GU_FIX, 0xffffff, 0x808080, Rgba{0, 50, 200, 96}},
        {GU_REVERSE_SUBTRACT, GU_FIX, GU_FIX, 0xffffff, 0xffffff, Rgba{200, 0, 0, 96}},
        {GU_MIN, GU_FIX, GU_FIX, 0, 0, Rgba{0, 100, 0, 96}},
        {GU_MAX, GU_FIX, GU_FIX, 0, 0, Rgba{200, 100, 200, 96}},
        {GU_ABS, GU_FIX, GU_FIX, 0, 0, Rgba{200, 0, 200, 96}},
        {GU_ADD, GU_DST_COLOR, GU_SRC_COLOR, 0, 0, Rgba{0, 78, 0, 96}},
        {GU_ADD, GU_DOUBLE_SRC_ALPHA, GU_FIX, 0, 0, Rgba{0, 50, 100, 96}},
        {GU_ADD, GU_ONE_MINUS_DST_COLOR, GU_ONE_MINUS_SRC_COLOR, 0, 0, Rgba{200, 121, 200, 96}},
        {GU_ADD, GU_DST_ALPHA, GU_ONE_MINUS_DST_ALPHA, 0, 0, Rgba{124, 100, 75, 96}},
        {GU_ADD, GU_ONE_MINUS_DOUBLE_SRC_ALPHA, GU_DOUBLE_DST_ALPHA, 0, 0, Rgba{150, 125, 99, 96}},
        {GU_ADD, GU_FIX, GU_ONE_MINUS_DOUBLE_DST_ALPHA, 0, 0, Rgba{49, 24, 0, 96}},
    };
    // Worked for the first case: alpha 64/255 is about 0.25, so red is 0 + 200 * 0.75 = 150 and
    // blue 200 * 0.25 + 0 = 50. The min, max and abs cases pass zero factors and still expect full
    // values, since those operations ignore the factors. Subtraction clamps at 0: red 0 - 100
    // gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.op << " " << c.src << " " << c.dst);
        SetUp();
        begin();
        clear(rgba(200, 100, 0, 96));
        sceGuEnable(GU_BLEND);
        sceGuBlendFunc(c.op, c.src, c.dst, c.fixA, c.fixB);
        sprite2D(0, 0, 8, 8, rgba(0, 100, 200, 64));
        run();
        // One step of tolerance covers rounding in the factor products.
        EXPECT_TRUE(near(pixel(4, 4), c.expect, 1)) << pixel(4, 4);
    }
}

// The sprites stand side by side, one per condition; a discarded one leaves the clear's red of 1.
TEST_F(GeRaster, AlphaTestDiscardsFragments) {
    begin();
    clear(rgba(1, 1, 1));
    sceGuEnable(GU_ALPHA_TEST);
    sceGuAlphaFunc(GU_GREATER, 0x80, 0xff);
    sprite2D(0, 0, 4, 4, rgba(255, 0, 0, 0x80));  // fails: not greater
    sprite2D(4, 0, 8, 4, rgba(0, 255, 0, 0x81));  // passes
    sceGuAlphaFunc(GU_EQUAL, 0x0f, 0x0f);         // compares the low nibble only
    sprite2D(8, 0, 12, 4, rgba(0, 0, 255, 0xff));
    // At least 0 (of the masked bits) passes every fragment, transparent ones too; greater
    // than 0 does not.
    sceGuAlphaFunc(GU_GEQUAL, 0, 0xff);
    sprite2D(12, 0, 16, 4, rgba(7, 0, 0, 0));
    // The mask applies to the reference as well: 0xf0 & 0x0f is 0, so alpha 0 passes. An unmasked
    // reference would reject it.
    sceGuAlphaFunc(GU_GEQUAL, 0xf0, 0x0f);
    sprite2D(16, 0, 20, 4, rgba(8, 0, 0, 0));
    sceGuAlphaFunc(GU_GREATER, 0, 0xff);
    sprite2D(20, 0, 24, 4, rgba(9, 0, 0, 0));
    // 0x0f stays 15 under the mask 0x1f and is below 16, so the sprite is dropped.
    sceGuAlphaFunc(GU_GEQUAL, 0x10, 0x1f);
    sprite2D(24, 0, 28, 4, rgba(10, 0, 0, 0x0f));
    run();
    EXPECT_EQ(pixel(1, 1).r, 1);
    EXPECT_EQ(pixel(5, 1).g, 255);
    EXPECT_EQ(pixel(9, 1).b, 255);
    EXPECT_EQ(pixel(13, 1).r, 7);
    EXPECT_EQ(pixel(17, 1).r, 8);
    EXPECT_EQ(pixel(21, 1).r, 1);
    EXPECT_EQ(pixel(25, 1).r, 1);
}

// Larger depth is nearer here, hence GU_GEQUAL. Vertices are in through mode, so z goes to the
// depth buffer unscaled: 2000 reads back as 2000.
TEST_F(GeRaster, DepthTestAndDepthMask) {
    begin();
    clear(0, 1000);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sprite2D(0, 0, 10, 10, rgba(255, 0, 0), 2000);  // nearer: drawn, depth written
    sprite2D(0, 0, 10, 10, rgba(0, 255, 0), 1500);  // farther than 2000: hidden
    sprite2D(10, 0, 20, 10, rgba(0, 0, 255), 999);  // farther than the clear: hidden
    // A non-zero mask stops depth writes but not the test: 3000 still passes against 1000, and the
    // buffer keeps 1000.
    sceGuDepthMask(1);
    sprite2D(20, 0, 30, 10, rgba(9, 9, 9), 3000);  // drawn, depth kept
    run();
    EXPECT_EQ(pixel(5, 5), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(depth(5, 5), 2000);
    EXPECT_EQ(pixel(15, 5), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(25, 5).r, 9);
    EXPECT_EQ(depth(25, 5), 1000);
}

TEST_F(GeRaster, StencilTestAndOperations) {
    begin();
    clear(rgba(0, 0, 0, 0));
    sceGuEnable(GU_STENCIL_TEST);
    // Mark a square with stencil 0x55 without touching colour.
    sceGuStencilFunc(GU_ALWAYS, 0x55, 0xff);
    // The third operation applies when the stencil and depth tests both pass, so GU_REPLACE stores
    // the reference 0x55.
    sceGuStencilOp(GU_KEEP, GU_KEEP, GU_REPLACE);
    // Set bits are protected from writing. The top byte stays open because the stencil lives
    // there.
    sceGuPixelMask(0x00ffffff);
    sprite2D(0, 0, 10, 10, rgba(255, 255, 255));
    sceGuPixelMask(0);
    // Draw only where the stencil equals 0x55.
    sceGuStencilFunc(GU_EQUAL, 0x55, 0xff);
    // The increment turns 0x55 into 0x56, which shows that both passes reached the pixel. Outside
    // the square the stencil is 0, the test fails and nothing changes.
    sceGuStencilOp(GU_KEEP, GU_KEEP, GU_INCR);
    sprite2D(0, 0, 20, 20, rgba(0, 200, 0));
    run();
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 200, 0, 0x56}));
    EXPECT_EQ(pixel(15, 15), (Rgba{0, 0, 0, 0}));
}

TEST_F(GeRaster, LogicOpMasksScissorAndColourTest) {
    begin();
    clear(rgba(0xf0, 0x0f, 0xff, 0));
    sceGuEnable(GU_COLOR_LOGIC_OP);
    // Per channel with the clear colour: 0xf0 ^ 0xff = 0x0f, 0x0f ^ 0xff = 0xf0, 0xff ^ 0x0f =
    // 0xf0.
    sceGuLogicalOp(GU_XOR);
    sprite2D(0, 0, 4, 4, rgba(0xff, 0xff, 0x0f, 0));
    // The logic op stays enabled for the rest of the list, so GU_COPY is what lets later sprites
    // store their own colour.
    sceGuLogicalOp(GU_COPY);
    sceGuPixelMask(0x0000ff00);  // green kept
    sprite2D(4, 0, 8, 4, rgba(1, 2, 3, 0));
    sceGuPixelMask(0);
    // The last two arguments are an exclusive end and not a size: columns 10 and 11 are drawn, 12
    // is not.
    sceGuScissor(10, 0, 12, 4);
    sprite2D(8, 0, 16, 4, rgba(7, 7, 7, 0));
    // Without the full scissor back, the colour test sprites from x = 20 on would be clipped away.
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_COLOR_TEST);
    // The mask limits the comparison to red, so green and blue don't matter: red 5 is dropped, red
    // 6 is drawn.
    sceGuColorFunc(GU_NOTEQUAL, 0x000005, 0x0000ff);
    sprite2D(20, 0, 24, 4, rgba(5, 6, 7, 0));  // red equals the reference: dropped
    sprite2D(24, 0, 28, 4, rgba(6, 6, 7, 0));
    run();
    EXPECT_EQ(pixel(1, 1), (Rgba{0x0f, 0xf0, 0xf0, 0}));
    EXPECT_EQ(pixel(5, 1), (Rgba{1, 0x0f, 3, 0}));
    EXPECT_EQ(pixel(9, 1), (Rgba{0xf0, 0x0f, 0xff, 0}));
    EXPECT_EQ(pixel(10, 1), (Rgba{7, 7, 7, 0}));
    EXPECT_EQ(pixel(12, 1), (Rgba{0xf0, 0x0f, 0xff, 0}));
    EXPECT_EQ(pixel(21, 1), (Rgba{0xf0, 0x0f, 0xff, 0}));
    EXPECT_EQ(pixel(25, 1), (Rgba{6, 6, 7, 0}));
}

// 0xCC and 0xAA pair up all four combinations of a source and a destination bit, so the sixteen
// ops give sixteen different results. For example 0xCC & 0xAA = 0x88 for op 1 and 0xCC ^ 0xAA =
// 0x66 for op 6.
TEST_F(GeRaster, EveryLogicOpAndTheAlphaMask) {
    // Source red 0xCC over destination red 0xAA, one 4x4 sprite per op.
    const uint8_t expect[16] = {0x00, 0x88, 0x44, 0xCC, 0x22, 0xAA, 0x66, 0xEE,
                                0x11, 0x99, 0x55, 0xDD, 0x33, 0xBB, 0x77, 0xFF};
    begin();
    clear(rgba(0xAA, 0, 0, 0x30));
    sceGuEnable(GU_COLOR_LOGIC_OP);
    for (int op = 0; op < 16; ++op) {
        sceGuLogicalOp(op);
        sprite2D(4 * op, 0, 4 * op + 4, 4, rgba(0xCC, 0, 0, 0x30));
    }
    // Op 15, which sets all bits, would otherwise still apply to the mask sprites below.
    sceGuDisable(GU_COLOR_LOGIC_OP);
    // Alpha (stencil) bits masked: colour replaced, alpha kept; and the other way round.
    sceGuEnable(GU_STENCIL_TEST);
    sceGuStencilFunc(GU_ALWAYS, 0x99, 0xff);
    // With the stencil test on, the replaced value 0x99 is what goes to alpha, which gives the
    // masks something to block.
    sceGuStencilOp(GU_REPLACE, GU_REPLACE, GU_REPLACE);
    sceGuPixelMask(0xff000000);
    sprite2D(0, 10, 4, 14, rgba(1, 2, 3, 0x99));
    sceGuPixelMask(0x00ffffff);
    sprite2D(4, 10, 8, 14, rgba(1, 2, 3, 0x99));
    // Only the low half of alpha is protected: (0x99 & 0xf0) | (0x30 & 0x0f) = 0x90.
    sceGuPixelMask(0x0f000000);
    sprite2D(8, 10, 12, 14, rgba(1, 2, 3, 0x99));
    run();
    for (int op = 0; op < 16; ++op)
        EXPECT_EQ(pixel(4 * op + 1, 1).r, expect[op]) << "op " << op;
    EXPECT_EQ(pixel(1, 11), (Rgba{1, 2, 3, 0x30}));
    EXPECT_EQ(pixel(5, 11), (Rgba{0xAA, 0, 0, 0x99}));
    EXPECT_EQ(pixel(9, 11), (Rgba{1, 2, 3, 0x90}));
}

TEST_F(GeRaster, LinesAndPoints) {
    begin();
    clear(0);
    auto* v = alloc<Vtx2D>(3);
    v[0] = {rgba(255, 255, 255), 0, 5, 0, 0};
    v[1] = {rgba(255, 255, 255), 10, 5, 0, 0};
    v[2] = {rgba(255, 0, 0), 30, 30, 0, 0};
    sceGuDrawArray(GU_LINES, kVt2D, 2, nullptr, v);
    // The third vertex alone, so the point shares the array but not the line's vertices.
    sceGuDrawArray(GU_POINTS, kVt2D, 1, nullptr, v + 2);
    run();
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixel(x, 5).g, 255) << x;
    EXPECT_EQ(pixel(10, 5).g, 0);  // the last pixel of a line is left out
    EXPECT_EQ(pixel(30, 30).r, 255);
    EXPECT_EQ(pixel(31, 30).r, 0);
}

// The source is the inner 2 x 2 pixels from (1, 1), taken from what the sprite drew earlier in the
// same list. Alpha arrives as 0 and not 4, since the sprite never changed the cleared stencil.
TEST_F(GeRaster, BlockTransferCopiesRectangles) {
    begin();
    clear(0);
    sprite2D(0, 0, 4, 4, rgba(1, 2, 3, 4));
    // The frame buffer starts at the base of VRAM, so source and destination are the same surface
    // with the same stride.
    auto* vram = static_cast<uint8_t*>(guest::toHost(guest::kVramBase));
    sceGuCopyImage(GU_PSM_8888, 1, 1, 2, 2, kStride, vram, 100, 50, kStride, vram);
    run();
    EXPECT_EQ(pixel(100, 50), (Rgba{1, 2, 3, 0}));
    EXPECT_EQ(pixel(101, 51), (Rgba{1, 2, 3, 0}));
    EXPECT_EQ(pixel(102, 50), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel(100, 52), (Rgba{0, 0, 0, 0}));
}

TEST_F(GeRaster, DitherOffsetsSixteenBitColours) {
    begin(GU_PSM_5650);
    clear(0);
    // Row by row, four entries a row: the first goes to pixel (0, 0), the second to (1, 0), and
    // the fifth, 0, to (0, 1).
    const int matrix[16] = {3, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    sceGuSetDither(matrix);
    sceGuEnable(GU_DITHER);
    sprite2D(0, 0, 4, 4, rgba(100, 100, 100));
    run();
    // 100 + 3 = 103 and 100 - 4 = 96, each quantised to 5 and 6 bits.
    EXPECT_EQ(pixel(0, 0), host::decodePixel(host::PixelFormat::P5650,
                                             host::encodePixel(host::PixelFormat::P5650,
                                                               Rgba{103, 103, 103, 255})));
    EXPECT_EQ(pixel(1, 0), host::decodePixel(
                               host::PixelFormat::P5650,
                               host::encodePixel(host::PixelFormat::P5650, Rgba{96, 96, 96, 255})));
    EXPECT_EQ(pixel(0, 1), host::decodePixel(host::PixelFormat::P5650,
                                             host::encodePixel(host::PixelFormat::P5650,
                                                               Rgba{100, 100, 100, 255})));
}

TEST_F(GeRaster, DrawRegionClipsLikeTheScissor) {
    begin();
    clear(0);
    // Here the last two arguments are a width and height, unlike the scissor's: 10 + 20 makes 29
    // the last pixel drawn and 30 the first one left out.
    sceGuDrawRegion(10, 10, 20, 20);
    sprite2D(0, 0, 100, 100, rgba(255, 255, 255));
    run();
    EXPECT_EQ(pixel(9, 15).r, 0);
    EXPECT_EQ(pixel(10, 10).r, 255);
    EXPECT_EQ(pixel(29, 29).r, 255);
    EXPECT_EQ(pixel(30, 15).r, 0);
}

}  // namespace
