/*
 * Pins the numeric conventions of the wq math library and its screen helpers: multiplication
 * order, quaternion conversions, degenerate inputs, stack limits and colour packing. Many results
 * are checked against a second route through the library, such as a quaternion's matrix against
 * the one built straight from the angles, and others against worked numbers. Angles are integers
 * with 65536 units to a turn, and a matrix stores its columns one after another, with the
 * translation in floats 12 to 14. The screen test writes library globals, so it sets the screen
 * size before the projection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "standard/wq/wqLibrary.h"

namespace {

void ExpectNear(const WqMatrix& a, const WqMatrix& b, float eps = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "float " << i;
    }
}

// The fourth row is not 0, 0, 0, 1: float 3, for one, is 2 - 2.5 + 0.75 = 0.25. The rotate test
// needs that to tell a copied fourth row from one that was set.
WqMatrix Sample() {
    WqMatrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[i] = static_cast<float>(i * 3 % 7) - 2.5f + static_cast<float>(i) * 0.25f;
    }
    return m;
}

TEST(wqMath, MultiplyWithAliasedDestination) {
    const WqMatrix a = Sample();
    WqMatrix b;
    wqMatRotationXYZ(&b, 1000, -2000, 3000);
    WqMatrix ref, d1 = a, d2 = b;
    wqMatMultiply(&ref, &a, &b);
    // The zero tolerance below demands the same floats as the separate product; a multiply that
    // overwrote an input before its last read would differ.
    wqMatMultiply(&d1, &d1, &b);
    wqMatMultiply(&d2, &a, &d2);
    ExpectNear(d1, ref, 0.0f);
    ExpectNear(d2, ref, 0.0f);
    // A x B applies B first.
    WqMatrix t, r, tr;
    wqMatTranslation(&t, 1, 2, 3);
    wqMatRotationZ(&r, 16384);
    wqMatMultiply(&tr, &t, &r);
    const WqVector p{1, 0, 0, 1};
    WqVector out;
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) and the translation then gives (1, 3, 3); the
    // other order would give (-2, 2, 3).
    wqMatTransformPoint(&out, &tr, &p);
    EXPECT_NEAR(out.x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.y, 3.0f, 1e-6f);
    EXPECT_NEAR(out.z, 3.0f, 1e-6f);
}

TEST(wqMath, RotateOfExistingMatrixCopiesAndSetsTheFourthRow) {
    WqMatrix s = Sample();
    WqMatrix in = s;
    // Angle 0 is a plain copy, so even the unusual fourth row survives; with 5000 below it is
    // replaced by 0, 0, 0, 1.
    wqMatRotateY(&in, &in, 0);
    ExpectNear(in, s, 0.0f);
    WqMatrix d;
    wqMatRotateY(&d, &s, 0);
    ExpectNear(d, s, 0.0f);
    wqMatRotateY(&d, &s, 5000);
    EXPECT_EQ(d.m[3], 0.0f);
    EXPECT_EQ(d.m[7], 0.0f);
    EXPECT_EQ(d.m[11], 0.0f);
    EXPECT_EQ(d.m[15], 1.0f);
    // Equals src x Ry in the 3x3 part and the translation.
    WqMatrix ry, ref;
    wqMatRotationY(&ry, 5000);
    wqMatMultiply(&ref, &s, &ry);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(d.m[4 * c + r], ref.m[4 * c + r], 1e-5f);
        }
    }
}

TEST(wqMath, QuaternionsMatchTheirMatrices) {
    const int32_t a = 12346;  // even, so the half angle is exact
    const WqQuat qz{0, 0, wqSin(a >> 1), wqCos(a >> 1)};
    WqMatrix fromQ, rz;
    wqMatFromQuat(&fromQ, &qz);
    wqMatRotationZ(&rz, a);
    ExpectNear(fromQ, rz);
    const struct {
        int32_t x, y, z, order;
        void (*matrix)(WqMatrix*, int32_t, int32_t, int32_t);
    } cases[] = {{4000, -7000, 15000, 0, &wqMatRotationXYZ},
                 {4000, -7000, 15000, 0x100, &wqMatRotationXZY},
                 {4000, -7000, 15000, 0x400, &wqMatRotationZXY},
                 {0, 9000, 0, 0, &wqMatRotationXYZ}};
    for (const auto& c : cases) {
        WqQuat q;
        wqQuatFromEuler(&q, c.x, c.y, c.z, c.order);
        WqMatrix mq, mr;
        wqMatFromQuat(&mq, &q);
        c.matrix(&mr, c.x, c.y, c.z);
        ExpectNear(mq, mr);
        WqQuat back;
        // q and -q describe the same rotation, so the way back is compared as a matrix and not by
        // components.
        wqQuatFromMatrix(&back, &mr);
        WqMatrix mb;
        wqMatFromQuat(&mb, &back);
        ExpectNear(mb, mr, 1e-4f);
    }
}

TEST(wqMath, InterpolationEdgeCases) {
    const WqQuat q0{0, 0, 0, 1};
    const WqQuat q1{1, 0, 0, 0};  // dot exactly 0
    WqQuat n, s;
    // At a dot of exactly 0 the two functions part ways: nlerp blends towards -q1, slerp towards
    // q1 itself.
    wqQuatNlerp(&n, &q0, &q1, 0.5f);
    EXPECT_LT(n.x, 0.0f);  // the negated q1
    wqQuatSlerp(&s, &q0, &q1, 0.5f);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_NEAR(s.x * s.x + s.w * s.w, 1.0f, 1e-3f);
    const WqQuat q{0.5f, 0.5f, 0.5f, 0.5f};
    wqQuatSlerp(&s, &q, &q, 0.3f);
    EXPECT_NEAR(s.x, 0.5f, 1e-6f);
    EXPECT_NEAR(s.w, 0.5f, 1e-6f);
    WqQuat zero{0, 0, 0, 0}, out;
    EXPECT_EQ(wqQuatNormalize(&out, &zero), 0);
    WqQuat lg;
    wqQuatLog(&lg, &q0);
    EXPECT_EQ(lg.x, 0.0f);
    EXPECT_EQ(lg.w, 0.0f);
}

TEST(wqMath, VectorsAndPerspective) {
    WqVec3 v{0, 0, 0}, o;
    EXPECT_EQ(wqVec3Normalize(&o, &v), 0);
    EXPECT_EQ(o.x, 0.0f);
    v = {3, 0, 0};
    EXPECT_EQ(wqVec3Normalize(&o, &v), 1);
    EXPECT_EQ(o.x, 1.0f);
    // w does not count towards the length, so this point is a zero vector despite its w of 1.
    WqVector p{0, 0, 0, 1}, po;
    EXPECT_EQ(wqVecNormalize(&po, &p), 0);
    EXPECT_EQ(po.w, 0.0f);
    WqMatrix m;
    // Depth runs from -1 at the near plane to 0 at the far one: z = -1 gives (1 - 2) / 1 = -1, z =
    // -2 gives (2 - 2) / 2 = 0.
    wqMatPerspective(&m, 16384, 1.0f, 1.0f, 2.0f);
    EXPECT_NEAR(m.m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6f);
    EXPECT_EQ(m.m[10], -1.0f);
    EXPECT_EQ(m.m[14], -2.0f);
    EXPECT_EQ(m.m[11], -1.0f);
    EXPECT_EQ(m.m[15], 0.0f);
}

TEST(wqMath, StackIgnoresOverflowAndUnderflow) {
    // One matrix more than the limit of 2 given below: the base entry at depth 0 plus two pushes.
    WqMatrix buffer[3];
    wqMatrixStack st;
    wqMatStackInit(&st, buffer, 2);
    WqMatrix t;
    wqMatTranslation(&t, 1, 2, 3);
    wqMatStackPush(&st, &t);
    // A null push repeats the current top, which is why 2.0 is still found there; the third push
    // is past the limit and changes nothing.
    wqMatStackPush(&st, nullptr);
    wqMatStackPush(&st, nullptr);
    EXPECT_EQ(st.depth, 2u);
    EXPECT_EQ(wqMatStackTop(&st)->m[13], 2.0f);
    for (int i = 0; i < 3; ++i) {
        wqMatStackPop(&st);
    }
    EXPECT_EQ(st.depth, 0u);
    EXPECT_EQ(st.top, st.base);
    wqMatStackLoad(&st, &t);
    wqMatStackReset(&st);
    EXPECT_EQ(wqMatStackTop(&st)->m[12], 0.0f);
}

TEST(wqFrame, ScreenGeometryPlanesAndColours) {
    const int size[2] = {480, 272};
    wqInitScreen(size);
    EXPECT_EQ(wqScreenCentreRect.right, 239.0f);
    EXPECT_EQ(wqScreenCentreRect.left, -240.0f);
    EXPECT_EQ(wqScreenCentreRect.bottom, 135.0f);
    EXPECT_EQ(wqScreenCentreRect.top, -136.0f);
    WqMatrix id;
    wqMatIdentity(&id);
    wqSetProjection(&id, 0);
    EXPECT_NEAR(wqFrustumSidePlanes[0].a, 1.0f / std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(wqFrustumSidePlanes[0].b, 1.0f / std::sqrt(2.0f), 1e-6f);
    // The rectangle runs from -136 to 135, so this edge lies a little nearer the centre than the
    // opposite one and its plane is not quite at 45 degrees.
    const float t = 135.0f / 136.0f;
    EXPECT_NEAR(wqFrustumSidePlanes[1].a, -1.0f / std::sqrt(1 + t * t), 1e-6f);
    EXPECT_NEAR(wqFrustumSidePlanes[1].b, t / std::sqrt(1 + t * t), 1e-6f);
    EXPECT_EQ(wqSetDebugPaletteColor(-1), 0xff0000ffu);
    EXPECT_EQ(wqSetDebugPaletteColor(9), 0xff0000ffu);
    EXPECT_EQ(wqColourWord(1.5f, -0.2f, 0.5f, 1.0f), 0xff7f00ffu);
    EXPECT_EQ(wqSetDebugColor3(1, 2, 3), wqSetDebugColor3(1, 2, 3));
    EXPECT_EQ(wqGeFloat(0x3f8000), 1.0f);
}

// Each channel of a colour word: below 0 gives 0, above 1 or not a number 255, else the product
// with 255 truncated; in every channel, and the same as the channel-by-channel form.
TEST(WqColourWord, EachChannelClampsThenTruncates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        uint32_t byte;
    } cases[] = {
        {0.0f, 0x00},          {-0.0f, 0x00},   {-1e-30f, 0x00},  {1e-30f, 0x00},     {0.5f, 0x7F},
        {1.0f / 255.0f, 0x01}, {0.999f, 0xFE},  {1.0f, 0xFF},     {1.0000001f, 0xFF}, {2.0f, 0xFF},
        {-0.5f, 0x00},         {-1.0f, 0x00},   {inf, 0xFF},      {-inf, 0x00},       {nan, 0xFF},
        {-nan, 0xFF},          {3.0e38f, 0xFF}, {-3.0e38f, 0x00},
    };
    for (const auto& c : cases) {
        for (int channel = 0; channel < 4; ++channel) {
            float rgba[4] = {0.25f, 0.5f, 0.75f, 1.0f};  // 0x3F, 0x7F, 0xBF, 0xFF
            rgba[channel] = c.value;
            const int shift = 8 * channel;
            // Swaps one byte of the base colour for the expected one, so a channel that disturbs
            // its neighbours fails too.
            const uint32_t want = (0xFFBF7F3Fu & ~(0xFFu << shift)) | c.byte << shift;
            EXPECT_EQ(wqColourWord(rgba[0], rgba[1], rgba[2], rgba[3]), want)
                << c.value << " in channel " << channel;
            EXPECT_EQ(wqColourWordPerChannel(rgba[0], rgba[1], rgba[2], rgba[3]), want)
                << c.value << " in channel " << channel;
        }
    }
    uint32_t seed = 11;
    for (int i = 0; i < 20000; ++i) {
        float c[4];
        for (float& f : c) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed, shifted and scaled, span -0.5 to just under 1.5, so
            // both clamps and the range between them are exercised.
            f = static_cast<float>(static_cast<int32_t>(seed >> 8) - (1 << 22)) / (1 << 23);
        }
        ASSERT_EQ(wqColourWord(c[0], c[1], c[2], c[3]),
                  wqColourWordPerChannel(c[0], c[1], c[2], c[3]))
            << i;
    }
}

}  // namespace
