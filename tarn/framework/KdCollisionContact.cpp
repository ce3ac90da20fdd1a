/*
 * Tests two shapes for contact and, on a hit, writes a push for the first one. KdCollisionTestPair
 * replaces missing arguments and brings the pair into the order sphere, capsule, box; testOrdered
 * then picks the helper by shape type. Between round shapes the push is the overlap depth along
 * the line of contact, while two boxes report a hit with a zero push. kKdTestVertical adds a check
 * of the height ranges and kKdTestHorizontal flattens the shapes onto the x-z plane, so the height
 * check has to come before the heights are cleared. The push is written only on a hit.
 */
#include "tarn/framework/KdCollisionContact.h"

#include <cmath>

#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdCollisionSphere.h"

namespace {

constexpr float kEpsilon = 0.0001f;
// Corner index pairs: a ring 0 to 3, a ring 4 to 7, and the four edges that join them. They depend
// on the order in which GetWorldCorners fills its array.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

SvVector diff(const SvVector& a, const SvVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

// Sets push to the direction of v with the given length; a negative length turns it round. v is a
// copy, so the caller's vector keeps its length.
void scaledNormal(SvVector* push, SvVector v, float length) {
    SvVec3Normalize(&v, nullptr);
    SvVec4Set(push, v.x * length, v.y * length, v.z * length, 0.0f);
}

void negate(SvVector* v) {
    v->x = -v->x;
    v->y = -v->y;
    v->z = -v->z;
}

SvVector displaced(const SvVector& p, const SvVector* offset) {
    return {p.x + offset->x, p.y + offset->y, p.z + offset->z, 1.0f};
}

// The limit is on the squared distance, so end points less than 0.01 apart seen from above count
// as vertical.
bool isVertical(const SvVector& p0, const SvVector& p1) {
    return KdDistanceSqXZ(&p0, &p1) < kEpsilon;
}

// Spheres given by centre and radius (A already displaced).
int sphereSphere(SvVector cA, float rA, SvVector cB, float rB, SvVector* push, uint32_t flags) {
    const float r = rA + rB;
    if ((flags & kKdTestVertical) && !(std::fabs(cA.y - cB.y) < r))
        return 0;
    // Clearing the heights has to follow the vertical check, which still needs them.
    if (flags & kKdTestHorizontal)
        cA.y = cB.y = 0.0f;
    const float d2 = KdDistanceSq(&cA, &cB);
    if (d2 > r * r)
        return 0;
    // From B towards A by the depth of overlap: radii 2 and 2 with centres 3 apart give a push of
    // length 1.
    scaledNormal(push, diff(cA, cB), r - std::sqrt(d2));
    return 1;
}

int sphereCapsuleAt(SvVector c, float rA, KdCollisionCapsule* b, SvVector* push, uint32_t flags) {
    SvVector b0, b1;
    b->GetWorldSegment(&b0, &b1);
    const float r = rA + b->GetRadius();
    if ((flags & kKdTestVertical) && !(std::fabs(c.y - b0.y) < r || std::fabs(c.y - b1.y) < r))
        return 0;
    if (flags & kKdTestHorizontal)
        c.y = b0.y = b1.y = 0.0f;
    SvVector closest, d;
    const float d2 = KdClosestPointOnSegment(&c, &b0, &b1, &closest, &d, 0);
    if (d2 > r * r)
        return 0;
    // d is taken to run from the closest axis point to the sphere's centre, which makes the push
    // lead away from the capsule.
    scaledNormal(push, d, r - std::sqrt(d2));
    return 1;
}

int sphereBoxAt(SvVector c, float r, KdCollisionBox* b, SvVector* push, uint32_t flags) {
    SvVector corners[8];
    // The corners serve both the height range and the outline search, and the plain 3D test below
    // goes without them.
    if (flags & (kKdTestVertical | kKdTestHorizontal))
        b->GetWorldCorners(corners);
    if (flags & kKdTestVertical) {
        float lo = corners[0].y, hi = corners[0].y;
        for (int i = 1; i < 8; ++i) {
            lo = std::fmin(lo, corners[i].y);
            hi = std::fmax(hi, corners[i].y);
        }
        if (c.y + r < lo || hi < c.y - r)
            return 0;
    }
    // Seen from above, a probe leaves the box centre towards the sphere, and the farthest box edge
    // it crosses is the outline edge on that side. The sphere is then measured against that one
    // edge.
    if (flags & kKdTestHorizontal) {
        SvVector s;
        b->GetWorldCentre(&s);
        c.y = s.y = 0.0f;
        SvVector dir = diff(c, s);
        SvVec3Normalize(&dir, nullptr);
        const SvVector end{s.x + dir.x * 1000.0f, 0.0f, s.z + dir.z * 1000.0f, 1.0f};
        SvVector best;
        // Starts below 0 so that even a crossing at distance 0 is taken; pair stays at -1 when no
        // edge is crossed.
        float bestDistance = -1.0f;
        int pair[2] = {-1, -1};
        for (const auto& edge : kEdges)
            FarthestEdgeCrossingXZ(&s, &end, corners, edge[0], edge[1], &best, &bestDistance, pair);
        if (pair[0] < 0)
            return 0;
        SvVector e0 = corners[pair[0]], e1 = corners[pair[1]];
        e0.y = e1.y = 0.0f;
        SvVector q, d;
        const float d2 = KdClosestPointOnSegment(&c, &e0, &e1, &q, &d, 0);
        // d pointing back towards the box centre means that the sphere's centre lies within the
        // outline. The negative length turns the push outwards, through the edge and on by the
        // radius. With the box centre at x = 0, the edge at x = 2, c at x = 1.5 and r = 1, the
        // push is +1.5 and c ends at 3, one radius past the edge.
        if (d.x * (q.x - s.x) + d.z * (q.z - s.z) < 0.0f) {
            scaledNormal(push, d, -(r + std::sqrt(d2)));
            return 1;
        }
        if (d2 > r * r)
            return 0;
        scaledNormal(push, d, r - std::sqrt(d2));
        return 1;
    }
    SvVector q;
    const int inside = b->ClosestPoint(&c, &q);
    const float d2 = KdDistanceSq(&c, &q);
    // From inside, the push runs from c to the surface point q and on by the radius, so the
    // direction is the reverse of the outside case below.
    if (inside) {
        scaledNormal(push, diff(q, c), r + std::sqrt(d2));
        return 1;
    }
    if (d2 > r * r)
        return 0;
    scaledNormal(push, diff(c, q), r - std::sqrt(d2));
    return 1;
}

SvVector sphereCentre(KdCollisionSphere* a, const SvVector* offset) {
    SvVector c;
    a->GetWorldCentre(&c);
    return displaced(c, offset);
}

int capsuleCapsule(KdCollisionCapsule* a, KdCollisionCapsule* b, const SvVector* offset,
                   SvVector* push, uint32_t flags) {
    SvVector a0, a1, b0, b1;
    a->GetWorldSegment(&a0, &a1);
    b->GetWorldSegment(&b0, &b1);
    const float rA = a->GetRadius(), rB = b->GetRadius();
    if (flags & kKdTestVertical) {
        const float loA = std::fmin(a0.y, a1.y), hiA = std::fmax(a0.y, a1.y);
        const float loB = std::fmin(b0.y, b1.y), hiB = std::fmax(b0.y, b1.y);
        if (loA - rA > hiB + rB || hiA + rA < loB - rB)
            return 0;
    }
    if (flags & kKdTestHorizontal) {
        // From above a vertical capsule is a circle, so one end point with the radius can stand
        // for the whole of it.
        const bool va = isVertical(a0, a1), vb = isVertical(b0, b1);
        if (va && vb)
            return sphereSphere(displaced(a0, offset), rA, b0, rB, push, flags & ~kKdTestVertical);
        // The height ranges of the whole capsules have passed by now; the end points alone might
        // lie far apart in height, so the vertical flag is taken off.
        if (va)
            return sphereCapsuleAt(displaced(a0, offset), rA, b, push, flags);
        if (vb) {
            const SvVector back{-offset->x, 0.0f, -offset->z, 0.0f};
            // B's sphere against A, with A's end points taken back by the offset.
            const int hit = sphereCapsuleAt(displaced(b0, &back), rB, a, push, flags);
            // The helper's push was meant for B's sphere; reversed, it applies to A.
            if (hit)
                negate(push);
            return hit;
        }
    }
    a0 = displaced(a0, offset);
    a1 = displaced(a1, offset);
    if (flags & kKdTestHorizontal)
        a0.y = a1.y = b0.y = b1.y = 0.0f;
    SvVector cA, cB;
    const float d2 = KdClosestPointsSegments(&a0, &a1, &b0, &b1, &cA, &cB);
    const float r = rA + rB;
    if (d2 > r * r)
        return 0;
    // Along the shortest link between the two axes, from B's point to A's.
    scaledNormal(push, diff(cA, cB), r - std::sqrt(d2));
    return 1;
}

float horizontalDot(const SvVector& a, const SvVector& b) {
    return a.x * b.x + a.z * b.z;
}

// Rectangles A and B in the x-z plane (each two axes with their half extents; d from A's centre
// to B's) lie apart along one of their four axes.
bool rectanglesApart(const SvVector& d, const SvVector& a1, float e1, const SvVector& a2, float e2,
                     const SvVector& b1, float f1, const SvVector& b2, float f2) {
    // Each product serves twice, as the share of B's axis along A's and the reverse, so four
    // values cover all four axes.
    const float b1a1 = std::fabs(horizontalDot(b1, a1)), b2a1 = std::fabs(horizontalDot(b2, a1));
    const float b1a2 = std::fabs(horizontalDot(b1, a2)), b2a2 = std::fabs(horizontalDot(b2, a2));
    // On each axis the shapes are apart when the distance between centres exceeds the sum of both
    // projected half sizes. Two aligned rectangles with half extent 1 and centres 3 apart give 3 >
    // 1 + 1, so they are apart; at 1.5 that axis no longer separates them. One separating axis is
    // enough.
    return std::fabs(horizontalDot(d, a1)) > e1 + f1 * b1a1 + f2 * b2a1 ||
           std::fabs(horizontalDot(d, a2)) > e2 + f1 * b1a2 + f2 * b2a2 ||
           std::fabs(horizontalDot(d, b1)) > f1 + e1 * b1a1 + e2 * b1a2 ||
           std::fabs(horizontalDot(d, b2)) > f2 + e1 * b2a1 + e2 * b2a2;
}

int capsuleBox(KdCollisionCapsule* a, KdCollisionBox* b, const SvVector* offset, SvVector* push,
               uint32_t flags) {
    SvVector p0, p1;
    a->GetWorldSegment(&p0, &p1);
    const float r = a->GetRadius();
    if (flags & kKdTestVertical) {
        SvVector lo, hi;
        b->GetBounds(&lo, &hi);
        if (std::fmax(p0.y, p1.y) + r < lo.y || hi.y < std::fmin(p0.y, p1.y) - r)
            return 0;
        // The range of the whole capsule has been checked, so sphereBoxAt must not reject a single
        // end by its own height.
        flags &= ~kKdTestVertical;
    }
    // A vertical capsule is one circle from above, so a single sphere test settles the pair.
    if ((flags & kKdTestHorizontal) && isVertical(p0, p1)) {
        SvVector c;
        b->GetWorldCentre(&c);
        const SvVector& nearer = KdDistanceSq(&p0, &c) <= KdDistanceSq(&p1, &c) ? p0 : p1;
        return sphereBoxAt(displaced(nearer, offset), r, b, push, flags);
    }
    // The ends go first because they yield a true push direction; the first end that touches
    // decides, and the other is not looked at.
    if (sphereBoxAt(displaced(p0, offset), r, b, push, flags))
        return 1;
    if (sphereBoxAt(displaced(p1, offset), r, b, push, flags))
        return 1;
    // Neither end touches, but the middle may still cross the box. The capsule becomes a rectangle
    // in the x-z plane: u along it with half the length, n across it with the radius.
    SvVector u{p1.x - p0.x, 0.0f, p1.z - p0.z, 0.0f};
    SvVec3Normalize(&u, nullptr);
    const SvVector n{-u.z, 0.0f, u.x, 0.0f};
    SvVector m;
    SvVec3Lerp(&m, &p0, &p1, 0.5f);
    m = displaced(m, offset);
    const float halfLength = a->GetLength() * 0.5f;
    SvVector bx, by, bz, c;
    b->GetWorldAxes(&bx, &by, &bz);
    bx.y = bz.y = 0.0f;
    b->GetWorldCentre(&c);
    const float ex = b->GetGeometry()->halfExtents[0], ez = b->GetGeometry()->halfExtents[2];
    const SvVector d{c.x - m.x, 0.0f, c.z - m.z, 0.0f};
    if (rectanglesApart(d, n, r, u, halfLength, bx, ex, bz, ez))
        return 0;
    // This step finds no depth or direction, so the push takes back the whole offset; with a zero
    // offset it is zero.
    SvVec4Set(push, -offset->x, -offset->y, -offset->z, 0.0f);
    return 1;
}

int boxBox(KdCollisionBox* a, KdCollisionBox* b, const SvVector* offset, SvVector* push,
           uint32_t flags) {
    if (flags & kKdTestVertical) {
        SvVector loA, hiA, loB, hiB;
        a->GetBounds(&loA, &hiA);
        b->GetBounds(&loB, &hiB);
        // Strict comparisons: boxes whose height ranges only touch do not count as meeting.
        if (!(loA.y + offset->y < hiB.y && hiA.y + offset->y > loB.y))
            return 0;
    }
    SvVector ax, ay, az, bx, by, bz, ca, cb;
    a->GetWorldAxes(&ax, &ay, &az);
    b->GetWorldAxes(&bx, &by, &bz);
    a->GetWorldCentre(&ca);
    ca = displaced(ca, offset);
    b->GetWorldCentre(&cb);
    const float exA = a->GetGeometry()->halfExtents[0], ezA = a->GetGeometry()->halfExtents[2];
    const float exB = b->GetGeometry()->halfExtents[0], ezB = b->GetGeometry()->halfExtents[2];
    const SvVector d{cb.x - ca.x, 0.0f, cb.z - ca.z, 0.0f};
    // Only the outlines in the x-z plane are compared here; height counts just through the
    // vertical flag above.
    if (rectanglesApart(d, ax, exA, az, ezA, bx, exB, bz, ezB))
        return 0;
    // Contact is reported without a direction, so callers cannot separate two boxes by this push.
    SvVec4Set(push, 0.0f, 0.0f, 0.0f, 0.0f);
    return 1;
}

// Expects the pair in the order sphere, capsule, box; other orders and unknown types give 0. The
// casts rely on GetType matching the real class.
int testOrdered(KdCollisionShape* a, KdCollisionShape* b, const SvVector* offset, SvVector* push,
                uint32_t flags) {
    const int ta = a->GetType(), tb = b->GetType();
    if (ta == kKdShapeSphere) {
        auto* s = static_cast<KdCollisionSphere*>(a);
        if (tb == kKdShapeSphere) {
            auto* o = static_cast<KdCollisionSphere*>(b);
            SvVector cB;
            o->GetWorldCentre(&cB);
            return sphereSphere(sphereCentre(s, offset), s->GetRadius(), cB, o->GetRadius(), push,
                                flags);
        }
        if (tb == kKdShapeCapsule)
            return sphereCapsuleAt(sphereCentre(s, offset), s->GetRadius(),
                                   static_cast<KdCollisionCapsule*>(b), push, flags);
        if (tb == kKdShapeBox)
            return sphereBoxAt(sphereCentre(s, offset), s->GetRadius(),
                               static_cast<KdCollisionBox*>(b), push, flags);
        return 0;
    }
    if (ta == kKdShapeCapsule) {
        if (tb == kKdShapeCapsule)
            return capsuleCapsule(static_cast<KdCollisionCapsule*>(a),
                                  static_cast<KdCollisionCapsule*>(b), offset, push, flags);
        if (tb == kKdShapeBox)
            return capsuleBox(static_cast<KdCollisionCapsule*>(a), static_cast<KdCollisionBox*>(b),
                              offset, push, flags);
        return 0;
    }
    if (ta == kKdShapeBox && tb == kKdShapeBox)
        return boxBox(static_cast<KdCollisionBox*>(a), static_cast<KdCollisionBox*>(b), offset,
                      push, flags);
    return 0;
}

}  // namespace

void FarthestEdgeCrossingXZ(const SvVector* start, const SvVector* end, const SvVector* corners,
                            int i, int j, SvVector* bestPoint, float* bestDistance,
                            int bestPair[2]) {
    SvVector crossing;
    // Without a crossing the best values stay untouched, so the caller has to set them up before
    // the first edge.
    if (!KdSegmentIntersectXZ(start, end, &corners[i], &corners[j], &crossing))
        return;
    const float d = KdDistanceSq(start, &crossing);
    // On equal distances the edge found first is kept.
    if (d <= *bestDistance)
        return;
    *bestPoint = crossing;
    *bestDistance = d;
    bestPair[0] = i;
    bestPair[1] = j;
}

int KdCollisionTestPair(KdCollisionShape* a, KdCollisionShape* b, const SvVector* offset,
                        SvVector* push, uint32_t flags) {
    if (!a || !b || !a->IsUsable() || !b->IsUsable())
        return 0;
    const SvVector zero{0.0f, 0.0f, 0.0f, 0.0f};
    if (!offset)
        offset = &zero;
    // Lets the helpers write a push without checking for null when the caller only wants to know
    // about contact.
    SvVector scratch;
    if (!push)
        push = &scratch;
    const int ta = a->GetType(), tb = b->GetType();
    // Pairs below the diagonal are the opposite test with the roles swapped.
    const bool swap = (ta == kKdShapeCapsule && tb == kKdShapeSphere) ||
                      (ta == kKdShapeBox && (tb == kKdShapeSphere || tb == kKdShapeCapsule));
    if (!swap)
        return testOrdered(a, b, offset, push, flags);
    // Moving a by the offset places the two shapes relative to each other just as moving b by its
    // opposite does.
    const SvVector back{-offset->x, -offset->y, -offset->z, 0.0f};
    const int hit = testOrdered(b, a, &back, push, flags);
    // The push was worked out for b, so a needs the reverse. For a box against a capsule the
    // helper may return minus back, which is the offset; reversed, it again takes back a's move.
    // Without a hit there is nothing to reverse, as push was not written.
    if (hit)
        negate(push);
    return hit;
}
