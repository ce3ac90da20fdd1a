#include <gtest/gtest.h>
#include <limits>

#include <cmath>

#include "standard/ui/Draw2DContext.h"

namespace {

void ExpectMatrix(const Draw2DState& s, float a, float b, float c, float d, const char* what) {
    EXPECT_NEAR(s.a, a, 1e-3) << what;
    EXPECT_NEAR(s.b, b, 1e-3) << what;
    EXPECT_NEAR(s.c, c, 1e-3) << what;
    EXPECT_NEAR(s.d, d, 1e-3) << what;
}

}  // namespace

TEST(Draw2DContext, RotationByTheMaskedAngle) {
    Draw2DContext ctx;
    ctx.Rotate(0);
    EXPECT_EQ(ctx.CurrentTransform().rotated, 0);
    ExpectMatrix(ctx.CurrentTransform(), 1, 0, 0, 1, "0 degrees");
    // 360 degrees truncates to -65535 units, masked to 1: one unit of a turn.
    ctx.Rotate(360);
    const Draw2DState& s = ctx.CurrentTransform();
    EXPECT_EQ(s.rotated, 1);
    EXPECT_NEAR(s.b, std::sin(6.2831853f / 65536.0f), 1e-6);
    EXPECT_NEAR(s.b0, s.b, 1e-9);
    EXPECT_GT(s.b, 0.0f);
    // After a quarter turn the offset is taken along the rotated axes.
    ctx.ResetTransform();
    ctx.Rotate(90);
    ExpectMatrix(ctx.CurrentTransform(), 0, -1, 1, 0, "90 degrees");
    ctx.Translate(10, 0);
    EXPECT_NEAR(ctx.CurrentTransform().tx, 0, 1e-2);
    EXPECT_NEAR(ctx.CurrentTransform().ty, -10, 1e-2);
    // Scaling leaves the base matrix alone.
    ctx.Scale(2, 3);
    ExpectMatrix(ctx.CurrentTransform(), 0, -2, 3, 0, "scaled");
    EXPECT_NEAR(ctx.CurrentTransform().b0, -1, 1e-3);
    EXPECT_EQ(ctx.CurrentTransform().sx, 2.0f);
    EXPECT_EQ(ctx.CurrentTransform().sy, 3.0f);
}

TEST(Draw2DContext, ColoursAndRectangles) {
    Draw2DContext ctx;
    ctx.MultiplyColourRgba(0xFFFFFFFFu);
    EXPECT_EQ(ctx.CurrentTransform().red, 255.0f);
    // Red is the top byte of an RGBA word.
    ctx.MultiplyColourRgba(0x80FFFFFFu);
    EXPECT_NEAR(ctx.CurrentTransform().red, 128.0f, 1e-3);
    EXPECT_NEAR(ctx.CurrentTransform().green, 255.0f, 1e-3);
    EXPECT_NEAR(ctx.CurrentTransform().blue, 255.0f, 1e-3);
    EXPECT_NEAR(ctx.CurrentTransform().alpha, 255.0f, 1e-3);
    EXPECT_EQ(ArgbToRgba(0x11223344u), 0x22334411u);
    EXPECT_EQ(RgbaToAbgr(0x11223344u), 0x44332211u);
    float c[4];
    ColourFromArgb(c, 0x11223344u);
    EXPECT_EQ(ColourToRgba(c), 0x22334411u);
    ColourFromRgbaSigned(c, -2);
    EXPECT_EQ(ColourToRgba(c), 0xFFFFFFFEu);
    // A rectangle with its origin at its centre sits on the translation.
    ctx.ResetTransform();
    ctx.Translate(100, 50);
    Draw2DPoint q[4];
    ctx.TransformRect(q, 20, 10, 10, 5);
    const Draw2DPoint want[4] = {{90, 45}, {90, 55}, {110, 45}, {110, 55}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].x, want[i].x) << i;
        EXPECT_EQ(q[i].y, want[i].y) << i;
    }
}

// Every kind of channel value gives the low byte of its saturating truncation, in each of the
// four channels: in range, fractions both sides of zero, the limits of 32 bits, infinities and
// not a number.
TEST(Draw2DContext, ColourWordsTakeTheLowByteOfEachTruncatedChannel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        uint32_t byte;
    } cases[] = {
        {0.0f, 0x00},          {-0.0f, 0x00},   {0.99f, 0x00},          {-0.99f, 0x00},
        {1.0f, 0x01},          {127.5f, 0x7F},  {254.999f, 0xFE},       {255.0f, 0xFF},
        {256.0f, 0x00},        {300.7f, 0x2C},  {-1.0f, 0xFF},          {-1.5f, 0xFF},
        {-256.0f, 0x00},       {-300.7f, 0xD4}, {16777217.0f, 0x00},    {2147483520.0f, 0x80},
        {2147483648.0f, 0xFF}, {4.0e9f, 0xFF},  {-2147483520.0f, 0x80}, {-2147483648.0f, 0x00},
        {-4.0e9f, 0x00},       {inf, 0xFF},     {-inf, 0x00},           {nan, 0x00},
        {-nan, 0x00},
    };
    for (const auto& c : cases) {
        for (int channel = 0; channel < 4; ++channel) {
            float rgba[4] = {18.0f, 52.0f, 86.0f, 120.0f};  // 0x12, 0x34, 0x56, 0x78
            rgba[channel] = c.value;
            uint32_t want = 0x12345678u;
            const int shift = 24 - 8 * channel;
            want = (want & ~(0xFFu << shift)) | c.byte << shift;
            EXPECT_EQ(ColourToRgba(rgba), want) << c.value << " in channel " << channel;
            EXPECT_EQ(ColourToRgbaPerChannel(rgba), want) << c.value << " in channel " << channel;
        }
    }
    // Random words of all four channels agree with the channel-by-channel form.
    uint32_t seed = 7;
    for (int i = 0; i < 20000; ++i) {
        float rgba[4];
        for (float& f : rgba) {
            seed = seed * 1664525u + 1013904223u;
            f = static_cast<float>(static_cast<int32_t>(seed)) /
                static_cast<float>(1u << (seed & 31));
        }
        ASSERT_EQ(ColourToRgba(rgba), ColourToRgbaPerChannel(rgba)) << i;
    }
}

TEST(Draw2DContext, KeepMask) {
    Draw2DState part{2, 0.5f, 0.25f, 3, 5, 6, 4, 5, 1, 0.1f, 0.2f, 0.9f, 100, 100, 100, 100, 7, 1};
    const struct {
        uint32_t keep;
        float a, b, c, d, sx, sy, a0;
        int32_t rotated;
    } cases[] = {
        {0, 1, 0, 0, 1, 1, 1, 1, 0},
        {8, 4, 0, 0, 1, 4, 5, 1, 0},
        {16, 1, 0, 0, 5, 4, 5, 1, 0},
        {8 | 16, 4, 0, 0, 5, 4, 5, 1, 0},
        {4, 1, 0.1f, 0.2f, 0.9f, 4, 5, 1, 1},
        {4 | 8, 4, 0.1f, 0.2f, 0.9f, 4, 5, 1, 1},
        {4 | 16, 1, 0.1f, 0.2f, 4.5f, 4, 5, 1, 1},
        {4 | 8 | 16, 2, 0.5f, 0.25f, 3, 4, 5, 1, 1},
    };
    Draw2DContext ctx;
    for (const auto& k : cases) {
        ctx.SetTransform(part, k.keep);
        const Draw2DState& s = ctx.CurrentTransform();
        ExpectMatrix(s, k.a, k.b, k.c, k.d, "matrix");
        EXPECT_EQ(s.sx, k.sx) << k.keep;
        EXPECT_EQ(s.sy, k.sy) << k.keep;
        EXPECT_EQ(s.a0, k.a0) << k.keep;
        EXPECT_EQ(s.rotated, k.rotated) << k.keep;
        EXPECT_EQ(s.tx, 0.0f) << k.keep;
        EXPECT_EQ(s.red, 255.0f) << k.keep;
        EXPECT_EQ(s.value, 0) << k.keep;
    }
    // Without the matrix or either scale, the base matrix is reset as well.
    ctx.SetTransform(part, 0);
    EXPECT_EQ(ctx.CurrentTransform().b0, 0.0f);
    ctx.SetTransform(part, 8);
    EXPECT_EQ(ctx.CurrentTransform().b0, 0.1f);
    // 255 copies the state whole; the value is given by ApplyKeepMask.
    ctx.SetTransform(part, 255);
    const Draw2DState& s = ctx.CurrentTransform();
    EXPECT_EQ(s.tx, 5.0f);
    EXPECT_EQ(s.ty, 6.0f);
    EXPECT_EQ(s.red, 100.0f);
    EXPECT_EQ(s.value, 7);
    ExpectMatrix(s, 2, 0.5f, 0.25f, 3, "whole");
    ctx.ApplyKeepMask(1 | 2 | 4 | 8 | 16 | 32, 9);
    EXPECT_EQ(ctx.CurrentTransform().value, 9);
    EXPECT_EQ(ctx.CurrentTransform().red, 100.0f);
}

TEST(Draw2DContext, StackOfThirtyTwoStates) {
    Draw2DContext ctx;
    EXPECT_FALSE(ctx.PopTransform());
    EXPECT_EQ(ctx.Depth(), 0);
    ctx.Translate(3, 4);
    for (int i = 1; i <= 31; ++i) {
        ASSERT_TRUE(ctx.PushTransform()) << i;
    }
    EXPECT_EQ(ctx.CurrentTransform().tx, 3.0f);  // each push copies the state below
    ctx.Translate(1, 0);
    EXPECT_FALSE(ctx.PushTransform());
    EXPECT_EQ(ctx.Depth(), 31);
    EXPECT_EQ(ctx.CurrentTransform().tx, 4.0f);
    for (int i = 1; i <= 31; ++i) {
        ASSERT_TRUE(ctx.PopTransform()) << i;
    }
    EXPECT_EQ(ctx.CurrentTransform().tx, 3.0f);
    EXPECT_FALSE(ctx.PopTransform());
}
