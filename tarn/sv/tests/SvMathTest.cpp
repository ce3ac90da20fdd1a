/*
 * Pins down the numeric behaviour of the vector, matrix, quaternion and random functions, with
 * hand-computed values or by comparing two routes to the same result. Angles are integers with
 * 0x10000 to a full turn, and matrices act on row vectors with the translation in row 3. Where the
 * exact result matters, floats are compared by bit pattern and generator states by value;
 * elsewhere a small tolerance absorbs rounding. The random tests depend on their order of calls,
 * because the seeds are state shared between calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/sv/SvMath.h"

namespace {

// Comparing bit patterns is stricter than ==, which treats -0 and 0 as equal.
uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(SvMath, SinCosOfQuarterTurns) {
    // 0x4000 is a quarter turn and 0x2000 an eighth, where both results are the square root of one
    // half. -0x4000 must give the same as 0xC000.
    struct Case {
        int32_t angle;
        float s, c;
    } cases[] = {{0, 0.0f, 1.0f},
                 {0x4000, 1.0f, 0.0f},
                 {0x8000, 0.0f, -1.0f},
                 {0xC000, -1.0f, 0.0f},
                 {0x10000, 0.0f, 1.0f},
                 {-0x4000, -1.0f, 0.0f},
                 {0x2000, 0.70710677f, 0.70710677f}};
    for (const Case& k : cases) {
        float s, c;
        SvSinCos(&s, &c, k.angle);
        EXPECT_NEAR(s, k.s, 2e-6f) << k.angle;
        EXPECT_NEAR(c, k.c, 2e-6f) << k.angle;
    }
    float s0, c0, s1, c1;
    SvSinCos(&s0, &c0, 0x1234);
    SvSinCos(&s1, &c1, 0x11234);  // only the low 16 bits count
    EXPECT_EQ(bits(s0), bits(s1));
    EXPECT_EQ(bits(c0), bits(c1));
}

TEST(SvMath, NormalizeCopiesZeroAndUnitVectors) {
    // out starts at 9 throughout, so a component the function fails to write shows up. A zero
    // vector has no direction and is copied whole, w included, instead of being divided by its
    // length.
    SvVector zero{0.0f, 0.0f, 0.0f, 7.0f}, out{9.0f, 9.0f, 9.0f, 9.0f};
    SvVec3Normalize(&out, &zero);
    EXPECT_EQ(out.w, 7.0f);
    EXPECT_EQ(out.x, 0.0f);
    SvVector unit{0.0f, 1.0f, 0.0f, 3.0f};
    SvVec3Normalize(&out, &unit);
    EXPECT_EQ(out.w, 3.0f);
    SvVector v{3.0f, 0.0f, 4.0f, 5.0f};
    // A null source normalises in place: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8), while w
    // keeps its 5.
    SvVec3Normalize(&v, nullptr);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_EQ(v.w, 5.0f);
}

TEST(SvMath, VectorOperationsWithNullSecondOperand) {
    SvVector out{1.0f, 2.0f, 3.0f, 4.0f}, a{10.0f, 20.0f, 30.0f, 0.0f};
    // With a null operand, out itself takes that place: x = 1 + 10 and z = 3 + 30. The sums stay
    // in out for the scale below, where y = 22 x 2 = 44.
    SvVec3Add(&out, &a, nullptr);
    EXPECT_EQ(out.x, 11.0f);
    EXPECT_EQ(out.z, 33.0f);
    EXPECT_EQ(out.w, 4.0f);
    SvVec3Scale(&out, nullptr, 2.0f);
    EXPECT_EQ(out.y, 44.0f);
    SvVector n;
    const SvVector z{0.0f, -1.0f, 2.0f, 0.0f};
    SvVec3Negate(&n, &z);
    EXPECT_EQ(bits(n.x), 0x80000000u);  // -0
    EXPECT_EQ(n.y, 1.0f);
    // The source has w = 0, so this 1 is neither copied nor negated but set by the function.
    EXPECT_EQ(n.w, 1.0f);
}

TEST(SvMath, ProjectPointScalesByBillionWhenWIsNotPositive) {
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][3] = 0.0f;  // w = 0 for every point
    const SvVector p{2.0f, 3.0f, 4.0f, 1.0f};
    SvVector out;
    SvMtxProjectPoint(&out, &m, &p);
    // Instead of a division by w, x and y are multiplied by 1e9, so 2 becomes 2e9; z passes
    // through unscaled.
    EXPECT_EQ(out.x, 2e9f);
    EXPECT_EQ(out.y, 3e9f);
    EXPECT_EQ(out.z, 4.0f);
}

TEST(SvMath, RotationMatricesMatchQuaternions) {
    const int32_t angle = 0x1800;
    float hs, hc;
    // A quaternion holds the sine and cosine of half the angle, so a turn of 0x1800 needs those of
    // 0xC00.
    SvSinCos(&hs, &hc, angle >> 1);
    SvMatrix id, r, fromQuat;
    SvMtxIdentity(&id);
    const SvQuat qs[3] = {{hs, 0, 0, hc}, {0, hs, 0, hc}, {0, 0, hs, hc}};
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == 0)
            SvMtxRotateX(&r, &id, angle);
        else if (axis == 1)
            SvMtxRotateY(&r, &id, angle);
        else
            SvMtxRotateZ(&r, &id, angle);
        SvQuatToMatrix(&fromQuat, &qs[axis]);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(r.m[i][j], fromQuat.m[i][j], 1e-5f) << axis << i << j;
    }
}

TEST(SvMath, RotateAppliesInLocalSpaceAndTranslateUsesAxes) {
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector t{10.0f, 0.0f, 0.0f, 1.0f};
    SvMtxSetTranslation(&m, &t);
    SvMtxRotateY(&m, &m, 0x4000);  // translation row untouched
    EXPECT_EQ(m.m[3][0], 10.0f);
    const SvVector step{0.0f, 0.0f, 1.0f, 1.0f};
    SvMtxTranslate(&m, &m, &step);  // one unit along the rotated z axis (old +x)
    EXPECT_NEAR(m.m[3][0], 11.0f, 1e-5f);
    const SvVector p{0.0f, 0.0f, 1.0f, 1.0f};
    SvVector out;
    SvMtxTransformPoint(&out, &m, &p);
    // Local z now points along world +x, so a point one unit out on it lands one past the
    // translation: 11 + 1 = 12.
    EXPECT_NEAR(out.x, 12.0f, 1e-5f);
    SvMatrix inv, prod;
    ASSERT_EQ(SvMtxInverse(&inv, &m), 1);
    SvMtxMultiply(&prod, &m, &inv);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(prod.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST(SvMath, QuaternionLerpFlipsTheOppositeHemisphere) {
    const SvQuat q{0.0f, 0.6f, 0.0f, 0.8f}, negq{0.0f, -0.6f, 0.0f, -0.8f};
    SvQuat out;
    // q and -q are the same rotation. A plain blend halfway between them would be zero and could
    // not be normalised; with one sign flipped, the result is q itself.
    SvQuatLerp(&out, &q, &negq, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 0.6f);
    EXPECT_FLOAT_EQ(out.w, 0.8f);
    const SvQuat a{0.0f, 0.0f, 0.0f, 1.0f};
    SvQuatSlerp(&out, &a, &q, 0.0f);
    EXPECT_FLOAT_EQ(out.w, 1.0f);
    SvQuatSlerp(&out, &a, &q, 1.0f);
    EXPECT_NEAR(out.y, 0.6f, 1e-6f);
}

// Angles come back through trunc(n x 9.58738e-5 x 10430.378) in single precision; the same
// steps in double precision would give one unit less.
TEST(SvMath, QuaternionToRotationTruncatesInSinglePrecision) {
    SvQuat q;
    SvQuatSet(&q, std::sin(0.5f), 0.0f, 0.0f, std::cos(0.5f));  // 1 radian about x
    SvRot r;
    SvQuatToRotXYZ(&r, &q);
    // One radian is 65536 / (2 pi) = 10430.378 units, cut to 10430.
    EXPECT_EQ(r.x, 10430);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 0);
    EXPECT_EQ(r.w, 0);
    SvQuatSet(&q, 0.0f, std::sin(-0.25f), 0.0f, std::cos(-0.25f));  // -0.5 radian about y
    SvQuatToRotZXY(&r, &q);
    // -0.5 x 10430.378 = -5215.19 is cut toward zero; rounding down would give -5216.
    EXPECT_EQ(r.y, -5215);
    EXPECT_EQ(r.x, 0);
}

TEST(SvMath, RotationTriplesRoundTripThroughQuaternions) {
    const SvRot in{0x0C00, -0x0600, 0x2200, 0};
    SvQuat q;
    SvQuatFromRotXYZ(&q, &in);
    SvRot out;
    SvQuatToRotXYZ(&out, &q);
    // Going through a quaternion and truncating loses a little, so 3 units are allowed, about
    // 0.016 degrees.
    EXPECT_NEAR(out.x, in.x, 3);
    EXPECT_NEAR(out.y, in.y, 3);
    EXPECT_NEAR(out.z, in.z, 3);
    SvQuatFromRotZXY(&q, &in);
    SvQuatToRotZXY(&out, &q);
    EXPECT_NEAR(out.x, in.x, 3);
    EXPECT_NEAR(out.y, in.y, 3);
    EXPECT_NEAR(out.z, in.z, 3);
    // The matrix of q turns x first: it equals Rx x Ry x Rz for XYZ triples.
    SvQuatFromRotXYZ(&q, &in);
    SvMatrix m, expect;
    SvQuatToMatrix(&m, &q);
    SvMtxIdentity(&expect);
    // Rotations apply in local space, so a later call multiplies on the left: Z, then Y, then X
    // leaves Rx x Ry x Rz.
    SvMtxRotateZ(&expect, &expect, in.z);
    SvMtxRotateY(&expect, &expect, in.y);
    SvMtxRotateX(&expect, &expect, in.x);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.m[i][j], expect.m[i][j], 2e-5f);
    SvQuat back;
    SvQuatFromMatrix(&back, &m);
    const float dot = back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w;
    // The matrix does not tell q from -q, so the sign of the dot product is ignored.
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

TEST(SvMath, RandomStreams) {
    SvSetRandSeeds();
    EXPECT_EQ(SvRandInt(1000), 0u);  // the state becomes 1
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SvRandInt(1), 0u);
    SvSetRandSeedB(1);  // next state 6364136223846793006: high word 0x5851F42D
    EXPECT_EQ(SvRandInt(1000), 1481765933u % 1000u);
    // The setter returns the state it replaces, which is how the test reads where the stream stood
    // after a draw.
    EXPECT_EQ(SvSetRandSeedB(5), 6364136223846793006ull);
    EXPECT_EQ(SvSetRandSeedB(0), 5u);
    SvRandStream a, b;
    a.SetSeed(77);
    b.SetSeed(77);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.NextInt(1u << 30), b.NextInt(1u << 30));
    // A count of 0 draws 0 and still steps the stream, as a count of 1 does.
    SvSetRandSeedB(1);
    EXPECT_EQ(SvRandInt(0), 0u);
    EXPECT_EQ(SvSetRandSeedB(0), 6364136223846793006ull);
    SvRandStream c;
    c.SetSeed(1);
    EXPECT_EQ(c.NextInt(0), 0u);
    EXPECT_EQ(c.SetSeed(0), 6364136223846793006ull);
    SvSetRandSeedA(0);
    const float f = SvRandFloat(10.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 10.0f);
}

TEST(SvMath, TwoWordStreamStepsTheStateByTheLibraryMultiplier) {
    SvRandom r;
    // Seed with something other than zero first, so that the zeros after the init call prove it
    // cleared both words.
    SvRandomSeed(&r, 7, 7);
    SvRandomInit(&r);
    EXPECT_EQ(r.low, 0u);
    EXPECT_EQ(r.high, 0u);
    // From state 0 the next state is 1: bits 32..62 give 0.
    EXPECT_EQ(SvRandomBelow(&r, 10), 0u);
    EXPECT_EQ(r.low, 1u);
    EXPECT_EQ(r.high, 0u);
    // From 1: 0x5851F42D4C957F2E, bits 32..62 = 0x5851F42D.
    EXPECT_EQ(SvRandomBelow(&r, 1000), 0x5851F42Du % 1000u);
    EXPECT_EQ(r.low, 0x4C957F2Eu);
    EXPECT_EQ(r.high, 0x5851F42Du);
    // The high bit of the state is not part of the number.
    SvRandomSeed(&r, 0xFFFFFFFFu, 0xFFFFFFFFu);
    // The next state is 0xA7AE0BD2B36A80D4. Its top bit is set, so the masked draw, 0x27AE0BD2,
    // differs from the stored high word. A count of 0x80000000 leaves all 31 drawn bits visible.
    const uint64_t next = ~0ull * 0x5851F42D4C957F2Dull + 1;
    EXPECT_EQ(SvRandomBelow(&r, 0), 0u);
    EXPECT_EQ(r.high, uint32_t(next >> 32));
    SvRandomSeed(&r, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(SvRandomBelow(&r, 0x80000000u), uint32_t(next >> 32) & 0x7FFFFFFFu);
}

}  // namespace
