#include <gtest/gtest.h>

#include "tarn/framework/KdCollisionGeometry.h"

namespace {

SvVector v(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

TEST(KdCollisionGeometry, PlanarSegmentIntersection) {
    SvVector a = v(0, 0, 0), b = v(4, 2, 4), c = v(0, 0, 4), d = v(4, 0, 0), out;
    ASSERT_EQ(KdSegmentIntersectXZ(&a, &b, &c, &d, &out), 1);
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f);
    EXPECT_FLOAT_EQ(out.z, 2.0f);
    // Parallel segments never intersect, even overlapping ones.
    SvVector e = v(1, 0, 1), f = v(3, 0, 3);
    EXPECT_EQ(KdSegmentIntersectXZ(&a, &b, &e, &f, &out), 0);
    SvVector g = v(5, 0, 0), h = v(9, 0, -4);  // same line as c-d, beyond it
    EXPECT_EQ(KdSegmentIntersectXZ(&a, &b, &g, &h, &out), 0);
    EXPECT_FLOAT_EQ(KdCross2D(1, 0, 0, 1, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(KdDistanceSqXZ(&a, &b), 32.0f);
    EXPECT_FLOAT_EQ(KdDistance(&a, &b), 6.0f);
    SvVector x = v(1, 0, 0), y = v(0, 1, 0), z = v(0, 0, 2);
    EXPECT_FLOAT_EQ(KdTripleProduct(&x, &y, &z), 2.0f);
}

TEST(KdCollisionGeometry, ClosestPointOnSegment) {
    SvVector a = v(0, 0, 0), b = v(10, 0, 0), closest, offset;
    struct Case {
        SvVector p;
        int unclamped;
        float cx, dsq;
    } cases[] = {
        {v(5, 3, 0), 0, 5, 9},   {v(-4, 3, 0), 0, 0, 25}, {v(14, 3, 0), 0, 10, 25},
        {v(-4, 3, 0), 1, -4, 9}, {v(14, 3, 0), 1, 14, 9},
    };
    for (const Case& k : cases) {
        EXPECT_FLOAT_EQ(KdClosestPointOnSegment(&k.p, &a, &b, &closest, &offset, k.unclamped),
                        k.dsq);
        EXPECT_FLOAT_EQ(closest.x, k.cx);
        EXPECT_FLOAT_EQ(offset.y, 3.0f);
    }
}

TEST(KdCollisionGeometry, ClosestPointsBetweenSegments) {
    SvVector p1 = v(0, 0, 0), q1 = v(10, 0, 0), p2 = v(5, 5, -5), q2 = v(5, 5, 5), c1, c2;
    EXPECT_FLOAT_EQ(KdClosestPointsSegments(&p1, &q1, &p2, &q2, &c1, &c2), 25.0f);
    EXPECT_FLOAT_EQ(c1.x, 5.0f);
    EXPECT_FLOAT_EQ(c2.z, 0.0f);
    // Two degenerate segments give the distance of their start points.
    SvVector d1 = v(1, 1, 1), e1 = v(1.005f, 1, 1), d2 = v(4, 5, 1), e2 = v(4, 5.005f, 1);
    EXPECT_FLOAT_EQ(KdClosestPointsSegments(&d1, &e1, &d2, &e2, &c1, &c2), 25.0f);
    EXPECT_EQ(c1.x, 1.0f);
    EXPECT_EQ(c2.y, 5.0f);
    // One degenerate segment: the point against the other segment.
    EXPECT_FLOAT_EQ(KdClosestPointsSegments(&d1, &e1, &p1, &q1, &c1, &c2), 2.0f);
    EXPECT_FLOAT_EQ(c2.x, 1.0f);
}

TEST(KdCollisionGeometry, ClosestPointOnABox) {
    SvMatrix world;
    SvMtxIdentity(&world);
    const SvVector at = v(10, 0, 0);
    SvMtxSetTranslation(&world, &at);
    KdCollisionBoxGeometry box{{0, 0, 0, 1}, {0, 0x4000, 0, 0}, {1, 2, 3, 0}};  // 90 deg about y
    SvVector out;
    // Outside: clamped onto the surface. Box x runs along world -z after the turn.
    SvVector far = v(10, 0, 20);
    EXPECT_EQ(KdClosestPointOnBox(&far, &world, &box, &out), 0);
    EXPECT_NEAR(out.x, 10.0f, 1e-4f);
    EXPECT_NEAR(out.z, 1.0f, 1e-4f);
    // A point on the surface counts as inside and is moved onto a face.
    SvVector surface = v(10, 2, 0);
    EXPECT_EQ(KdClosestPointOnBox(&surface, &world, &box, &out), 1);
    SvVector inside = v(10.5f, 0, 0);  // box z = 0.5 > 0: the +z face (|x/hx| = 0 < 1/6)
    EXPECT_EQ(KdClosestPointOnBox(&inside, &world, &box, &out), 1);
    EXPECT_NEAR(out.x, 13.0f, 1e-4f);
}

}  // namespace
