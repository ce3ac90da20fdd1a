/*
 * Checks the geometry and clock helpers against numbers worked out by hand, with a tolerance where
 * rounding enters. The tests share no state and can run in any order. Among the inputs are null
 * out pointers, a vector that points straight up, a rectangle without extent in z and a matrix row
 * of zeros.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "standard/pkb/core/PkbGeometry.h"

namespace {

TEST(Geometry, FramesToClock) {
    int32_t minutes = -1;
    int32_t seconds = -1;
    EXPECT_FLOAT_EQ(PkbFramesToClock(&minutes, &seconds, 3725.0f), 5.0f);
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 4);
    // Just under a minute: 59 seconds take 1770 frames and 29.5 remain, so the fraction is kept
    // even when both pointers are null.
    EXPECT_FLOAT_EQ(PkbFramesToClock(nullptr, nullptr, 1799.5f), 29.5f);
}

TEST(Geometry, GridToNormalized) {
    struct Case {
        int32_t column, row;
        float u, v;
    };
    // Two opposite corners, the centre and a point between: column 15 gives 5 / 10 and row 4 gives
    // 4 / 8, both 0.5.
    const Case cases[] = {{10, 8, 0, 0}, {0, 16, -1, -1}, {20, 0, 1, 1}, {15, 4, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        PkbVec2 out;
        PkbGridToNormalized(&out, c.column, c.row);
        EXPECT_FLOAT_EQ(out.u, c.u) << c.column << "," << c.row;
        EXPECT_FLOAT_EQ(out.v, c.v) << c.column << "," << c.row;
    }
}

TEST(Geometry, FlatNormalize) {
    const PkbVec3 in{3, 7, 4};
    PkbVec3 out;
    // x = 3 and z = 4 make a ground length of 5, so the factor is 1 / 5; the height of 7 plays no
    // part in it.
    EXPECT_FLOAT_EQ(PkbFlatNormalize(&out, &in), 0.2f);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.y, 7.0f);
    EXPECT_FLOAT_EQ(out.z, 0.8f);
    const PkbVec3 up{0, 5, 0};
    EXPECT_EQ(PkbFlatNormalize(&out, &up), 0.0f);
    EXPECT_FALSE(std::isnan(out.x));
}

TEST(Geometry, NormalizedRoundTrip) {
    // The limits along z come first: z spans -31.8 to 31.8 and x spans -19.8 to 19.8.
    const PkbBounds bounds{-31.8f, 31.8f, -19.8f, 19.8f};
    const PkbVec3 points[] = {{0, 2, 0}, {-19.8f, 0, -31.8f}, {5.5f, 1, 12.25f}};
    for (const PkbVec3& p : points) {
        PkbVec2 n;
        PkbToNormalized(&n, &p, &bounds);
        PkbVec3 back;
        PkbToWorld(&back, &n, &bounds);
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        // Height is lost on the way, so the points at y = 2 and y = 1 come back on the ground.
        EXPECT_EQ(back.y, 0.0f);
        EXPECT_NEAR(back.z, p.z, 1e-4f);
    }
    PkbVec2 corner;
    const PkbVec3 x0z0{-19.8f, 0, -31.8f};
    PkbToNormalized(&corner, &x0z0, &bounds);
    EXPECT_FLOAT_EQ(corner.u, 1.0f);
    EXPECT_FLOAT_EQ(corner.v, -1.0f);
    // A flat rectangle answers 0 on its empty axis.
    const PkbBounds flat{1, 1, -2, 2};
    const PkbVec3 inside{1.0f, 0, 1};
    PkbVec2 n;
    PkbToNormalized(&n, &inside, &flat);
    EXPECT_FLOAT_EQ(n.u, -0.5f);
    EXPECT_EQ(n.v, 0.0f);
}

TEST(Geometry, RotationAndBounds) {
    const PkbVec3 yAxis{0, 1, 0};
    PkbMatrix3 m;
    PkbAxisRotation(&m, &yAxis, 16384);
    const float expected[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << i;
    }
    // Row lengths are 5, 0 and 2; the middle row would turn into NaN if it were divided by its
    // length.
    const PkbMatrix3 rows{{3, 0, 4, 0, 0, 0, 0, 2, 0}};
    PkbMatrix3 unit;
    PkbNormalizeRows(&unit, &rows);
    const float unitExpected[9] = {0.6f, 0, 0.8f, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(unit.m[i], unitExpected[i]) << i;
    }
    // The smaller x is in the second vector and the smaller y in the first, so returning either
    // input whole would fail.
    const PkbVec3 pair[2] = {{1, -2, 3}, {-1, 2, 5}};
    PkbVec3 box[2];
    PkbBoundsOf(box, pair);
    EXPECT_EQ(box[0].x, -1);
    EXPECT_EQ(box[0].y, -2);
    EXPECT_EQ(box[0].z, 3);
    EXPECT_EQ(box[1].x, 1);
    EXPECT_EQ(box[1].y, 2);
    EXPECT_EQ(box[1].z, 5);
}

}  // namespace
