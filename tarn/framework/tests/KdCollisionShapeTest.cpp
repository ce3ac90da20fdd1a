/*
 * Checks the collision shapes directly, without a server: pair tests with the push they return,
 * rays and segments, bounds, and shapes that could not get their data. Small helpers build shapes
 * that belong to no actor, and the tests compare results with values worked out by hand. Shape
 * data comes from the collision heap that the base fixture provides, so shapes are created inside
 * the test bodies, after setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/tests/CollisionFixture.h"

namespace {

constexpr uint32_t kFlat = 0x10000;
// The flat test plus bit 0x1, the height range check: the shapes are compared in x and z, but must
// also be close enough in height.
constexpr uint32_t kServer = 0x10001;

std::unique_ptr<KdCollisionSphere> sphere(SvVector c, float r) {
    auto s = std::make_unique<KdCollisionSphere>();
    s->Set(nullptr, -1, &c, 1, nullptr, r);
    return s;
}

std::unique_ptr<KdCollisionCapsule> capsule(SvVector p0, SvVector p1, float r) {
    auto s = std::make_unique<KdCollisionCapsule>();
    s->Set(nullptr, -1, &p0, &p1, 1, nullptr, r);
    return s;
}

std::unique_ptr<KdCollisionBox> box(SvVector c, SvVector half) {
    auto b = std::make_unique<KdCollisionBox>();
    b->SetCentre(c.x, c.y, c.z);
    b->SetExtents(half.x, half.y, half.z);
    return b;
}

// Fills every form of the ray that the tests may read, so that end, offset and length agree. The
// direction must have length 1, or length would not be the distance from origin to end.
KdCollisionRay ray(SvVector origin, SvVector direction, float length) {
    KdCollisionRay r;
    r.origin = origin;
    r.direction = direction;
    r.direction.w = 0.0f;
    r.length = length;
    r.end = vec(origin.x + direction.x * length, origin.y + direction.y * length,
                origin.z + direction.z * length);
    r.offset = {r.end.x - origin.x, r.end.y - origin.y, r.end.z - origin.z, 0.0f};
    return r;
}

}  // namespace

class CollisionShapeTest : public CollisionTest {};

TEST_F(CollisionShapeTest, PairTestsPushTheFirstShapeOut) {
    struct Case {
        const char* name;
        // Shapes are stored as functions and made when a case runs: the list is copied into the
        // vector, which unique pointers would not allow, and each case gets fresh shapes.
        std::function<std::unique_ptr<KdCollisionShape>()> a, b;
        SvVector offset;
        uint32_t flags;
        int hit;
        // How far the first shape must move to leave the second. Spheres 0.5 apart with radii 1 +
        // 1 give 1.5, directed away from the second; swapping the two shapes turns the sign.
        SvVector push;
    };
    auto unit = [] { return box(vec(0, 0, 0), vec(1, 1, 1)); };
    // Touching counts as a hit in the 3D test but fails the height range check. For a tall capsule
    // that check looks at its ends: a sphere at height 5 is 5 from both, more than the radii
    // allow. A sphere whose centre is inside a box is pushed through the nearest face and clear by
    // its radius, 0.5 + 1 = 1.5. A long capsule over a box only takes the movement back, and two
    // boxes report a hit without a push.
    const std::vector<Case> cases = {
        {"spheres exactly R apart touch", [] { return sphere(vec(0, 0, 0), 1); },
         [] { return sphere(vec(2, 0, 0), 1); }, vec(0, 0, 0), 0, 1, vec(0, 0, 0)},
        {"heights exactly R apart meet in 3D", [] { return sphere(vec(0, 0, 0), 1); },
         [] { return sphere(vec(0, 2, 0), 1); }, vec(0, 0, 0), 0, 1, vec(0, 0, 0)},
        {"heights exactly R apart fail the range check", [] { return sphere(vec(0, 0, 0), 1); },
         [] { return sphere(vec(0, 2, 0), 1); }, vec(0, 0, 0), 0x1, 0, vec(0, 0, 0)},
        {"sphere far above hits flat", [] { return sphere(vec(0, 100, 0), 1); },
         [] { return sphere(vec(0.5f, 0, 0), 1); }, vec(0, 0, 0), kFlat, 1, vec(-1.5f, 0, 0)},
        {"sphere far above misses with the range check", [] { return sphere(vec(0, 100, 0), 1); },
         [] { return sphere(vec(0.5f, 0, 0), 1); }, vec(0, 0, 0), kServer, 0, vec(0, 0, 0)},
        {"offset moves the first sphere", [] { return sphere(vec(-3, 0, 0), 1); },
         [] { return sphere(vec(0, 0, 0), 1); }, vec(1.5f, 0, 0), kServer, 1, vec(-0.5f, 0, 0)},
        {"sphere beside a tall capsule's middle misses with the range check",
         [] { return sphere(vec(0.8f, 5, 0), 0.5f); },
         [] { return capsule(vec(0, 0, 0), vec(0, 10, 0), 0.5f); }, vec(0, 0, 0), kServer, 0,
         vec(0, 0, 0)},
        {"sphere beside a tall capsule's middle hits flat",
         [] { return sphere(vec(0.8f, 5, 0), 0.5f); },
         [] { return capsule(vec(0, 0, 0), vec(0, 10, 0), 0.5f); }, vec(0, 0, 0), kFlat, 1,
         vec(0.2f, 0, 0)},
        {"capsule against sphere is the swapped test",
         [] { return capsule(vec(0, 0, 0), vec(0, 10, 0), 0.5f); },
         [] { return sphere(vec(0.8f, 5, 0), 0.5f); }, vec(0, 0, 0), kFlat, 1, vec(-0.2f, 0, 0)},
        {"capsule against a vertical capsule",
         [] { return capsule(vec(-2, 0, 0), vec(2, 0, 0), 0.5f); },
         [] { return capsule(vec(0, 0, 0.8f), vec(0, 5, 0.8f), 0.5f); }, vec(0, 0, 0), kServer, 1,
         vec(0, 0, -0.2f)},
        {"vertical capsule against a capsule",
         [] { return capsule(vec(0, 0, 0.8f), vec(0, 5, 0.8f), 0.5f); },
         [] { return capsule(vec(-2, 0, 0), vec(2, 0, 0), 0.5f); }, vec(0, 0, 0), kServer, 1,
         vec(0, 0, 0.2f)},
        {"sphere outside a box face", [] { return sphere(vec(1.5f, 0, 0), 1); }, unit, vec(0, 0, 0),
         0, 1, vec(0.5f, 0, 0)},
        {"sphere centre inside a box", [] { return sphere(vec(0.5f, 0, 0), 1); }, unit,
         vec(0, 0, 0), 0, 1, vec(1.5f, 0, 0)},
        {"sphere beside a box, flat", [] { return sphere(vec(1.5f, 7, 0), 1); }, unit, vec(0, 0, 0),
         kFlat, 1, vec(0.5f, 0, 0)},
        {"box against a sphere is the swapped test", unit,
         [] { return sphere(vec(1.5f, 0, 0), 1); }, vec(0, 0, 0), 0, 1, vec(-0.5f, 0, 0)},
        {"capsule core over a box undoes the movement",
         [] { return capsule(vec(-10, 0, 1.5f), vec(10, 0, 1.5f), 1); }, unit, vec(0.25f, 0, 0),
         kServer, 1, vec(-0.25f, 0, 0)},
        {"capsule beside a box misses",
         [] { return capsule(vec(-10, 0, 3.5f), vec(10, 0, 3.5f), 1); }, unit, vec(0, 0, 0),
         kServer, 0, vec(0, 0, 0)},
        {"vertical capsule against a box is its nearer end sphere",
         [] { return capsule(vec(1.5f, 0, 0), vec(1.5f, 20, 0), 1); }, unit, vec(0, 0, 0), kFlat, 1,
         vec(0.5f, 0, 0)},
        {"box overlapping a box has no push", unit,
         [] { return box(vec(1.5f, 0, 0), vec(1, 1, 1)); }, vec(0, 0, 0), kServer, 1, vec(0, 0, 0)},
        {"boxes apart", unit, [] { return box(vec(2.5f, 0, 0), vec(1, 1, 1)); }, vec(0, 0, 0),
         kServer, 0, vec(0, 0, 0)},
        {"boxes at different heights fail the range check", unit,
         [] { return box(vec(0, 3, 0), vec(1, 1, 1)); }, vec(0, 0, 0), kServer, 0, vec(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = c.a();
        auto b = c.b();
        // Starts with values no case expects, so a hit that leaves the push unwritten fails, even
        // where the expected push is zero.
        SvVector push = vec(9, 9, 9);
        const SvVector offset{c.offset.x, c.offset.y, c.offset.z, 0.0f};
        ASSERT_EQ(a->TestShape(b.get(), &offset, &push, c.flags), c.hit);
        // After a miss the push has no meaning and is not compared.
        if (!c.hit)
            continue;
        EXPECT_NEAR(push.x, c.push.x, 1e-5f);
        EXPECT_NEAR(push.y, c.push.y, 1e-5f);
        EXPECT_NEAR(push.z, c.push.z, 1e-5f);
    }
}

TEST_F(CollisionShapeTest, RaysReportDistancePointAndNormal) {
    KdCollisionRayHit hit{};
    auto s = sphere(vec(0, 0, 0), 2);
    auto inside = ray(vec(1, 0, 0), vec(0, 1, 0), 10);
    ASSERT_EQ(s->TestRay(&hit, &inside), 1);
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    // A ray that starts inside hits at distance 0, and the normal points from the centre to the
    // origin of the ray, whatever its direction.
    EXPECT_FLOAT_EQ(hit.normal.x, 1.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 0.0f);
    // The surface is 8 away, just beyond the length of 7.9.
    auto past = ray(vec(-10, 0, 0), vec(1, 0, 0), 7.9f);
    EXPECT_EQ(s->TestRay(&hit, &past), 0);

    auto b = box(vec(0, 0, 0), vec(1, 1, 1));
    auto above = ray(vec(-5, 2, 0), vec(1, 0, 0), 10);
    EXPECT_EQ(b->TestRay(&hit, &above), 0);
    auto level = ray(vec(-5, 0.5f, 0), vec(1, 0, 0), 10);
    ASSERT_EQ(b->TestRay(&hit, &level), 1);
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_FLOAT_EQ(hit.point.x, -1.0f);
    EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
    // SetExtents keeps a height of 0, so the box is a flat plate and the ray meets it after 5;
    // with a half height of 1 it would be 4. The normal must still point up, even this close to
    // the plate's edge.
    b->SetExtents(1, 0, 1);
    auto down = ray(vec(0.9f, 5, 0.9f), vec(0, -1, 0), 10);
    ASSERT_EQ(b->TestRay(&hit, &down), 1);
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    EXPECT_FLOAT_EQ(hit.normal.x, 0.0f);

    // Along the axis: only the nearer end sphere (radius 1 about y = 0) is met.
    auto c = capsule(vec(0, 0, 0), vec(0, 10, 0), 1);
    auto along = ray(vec(0, -5, 0), vec(0, 1, 0), 20);
    ASSERT_EQ(c->TestRay(&hit, &along), 1);
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, -1.0f);
    auto across = ray(vec(-5, 5, 0), vec(1, 0, 0), 20);
    ASSERT_EQ(c->TestRay(&hit, &across), 1);
    // The side is met at x = -1, after 5 - 1 = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    // Segment tests give the nearest point of the segment or axis and its distance.
    auto seg = ray(vec(-5, 0.5f, 0), vec(1, 0, 0), 10);
    ASSERT_EQ(s->TestSegment(&hit, &seg), 1);
    EXPECT_FLOAT_EQ(hit.point.x, 0.0f);
    // The distance runs along the segment to the point nearest the centre, so it is 5 and not the
    // shorter way to the surface.
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    ASSERT_EQ(c->TestSegment(&hit, &across), 1);
    EXPECT_FLOAT_EQ(hit.point.y, 5.0f);
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);
}

TEST_F(CollisionShapeTest, BoundsFollowTheShapeAndItsFrame) {
    auto c = capsule(vec(0, 0, 0), vec(0, 4, 0), 1);
    // Half the axis length plus the radius: 2 + 1 = 3. For the box it is the half diagonal, the
    // square root of 1 + 4 + 4, also 3.
    EXPECT_FLOAT_EQ(c->GetBoundingRadius(), 3.0f);
    auto b = box(vec(0, 0, 0), vec(1, 2, 2));
    EXPECT_FLOAT_EQ(b->GetBoundingRadius(), 3.0f);
    // A quarter turn about Y swaps the box's x and z.
    b->SetRotation(0, 16384, 0);
    SvVector lo, hi;
    b->GetBounds(&lo, &hi);
    EXPECT_NEAR(lo.x, -2.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 1.0f, 1e-4f);
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector t{10, 0, 0, 1};
    SvMtxTranslate(&m, &m, &t);
    b->SetSourceMatrix(&m);
    SvVector corners[8];
    b->GetWorldCorners(corners);
    // The first corner is on the top face and the fifth on the bottom one; neither the turn about
    // Y nor the shift along x changes these heights.
    EXPECT_NEAR(corners[0].y, 2.0f, 1e-5f);
    EXPECT_NEAR(corners[4].y, -2.0f, 1e-5f);
    SvVector centre;
    b->GetWorldCentre(&centre);
    EXPECT_FLOAT_EQ(centre.x, 10.0f);
}

TEST_F(CollisionShapeTest, ShapesWithoutDataAreNeverTested) {
    // Exhaust the collision heap: the shape reports 7200 and answers no test.
    std::vector<void*> blocks;
    while (void* p = KdCollisionHeapAlloc(16))
        blocks.push_back(p);
    // The heap is full while this shape is made, so it gets no data. Freeing the blocks afterwards
    // does not repair it, but lets the other sphere be built normally.
    KdCollisionSphere orphan;
    EXPECT_EQ(ErrorDialogLastCode(), 7200);
    EXPECT_FALSE(orphan.IsUsable());
    for (void* p : blocks)
        KdCollisionHeapFree(p);
    auto other = sphere(vec(0, 0, 0), 5);
    SvVector push;
    const SvVector zero{0, 0, 0, 0};
    EXPECT_EQ(orphan.TestShape(other.get(), &zero, &push, kServer), 0);
    // Both orders are tried, because the shape without data may be on either side of a test.
    EXPECT_EQ(other->TestShape(&orphan, &zero, &push, kServer), 0);
    auto r = ray(vec(0, 0, 0), vec(1, 0, 0), 10);
    // The null hit shows that the shape answers before it writes a result.
    EXPECT_EQ(orphan.TestRay(nullptr, &r), 0);
    EXPECT_EQ(orphan.GetType(), -1);
}

TEST_F(CollisionShapeTest, ZeroThicknessBoxIsReportedAndMadeUnit) {
    // Only the height is too thin, yet all the half extents are replaced by 1, including those
    // that were 2.
    const SvVector c = vec(0, 0, 0), flat = vec(2, 0.00005f, 2);
    const SvRot rot{0, 0, 0, 0};
    const int32_t attrs[3] = {4, 5, 6};
    KdCollisionBox b(nullptr, 3, &c, &rot, &flat, 0x40, attrs);
    EXPECT_EQ(ErrorDialogLastCode(), 7300);
    EXPECT_STREQ(ErrorDialogLastText(), "[KdCollisionBox] Zero Thickness Box.");
    EXPECT_FLOAT_EQ(b.GetGeometry()->halfExtents[0], 1.0f);
    EXPECT_FLOAT_EQ(b.GetGeometry()->halfExtents[1], 1.0f);
    EXPECT_EQ(b.GetType(), 4);
    // Bit 0x1 is set in addition to the flags passed in, 0x40.
    EXPECT_EQ(b.GetFlags(), 0x41u);
    EXPECT_EQ(b.GetAttribute(0), 4);
    EXPECT_EQ(b.GetAttribute(2), 6);
    // The low part equals the last attribute, 6, and the top bit is set as well.
    EXPECT_EQ(b.GetState(), 0x80000006u);
}
