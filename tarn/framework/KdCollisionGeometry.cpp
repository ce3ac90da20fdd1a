/*
 * Distance, crossing and closest-point calculations on SvVector, with no state kept between calls.
 * Distances come back squared except from KdDistance, so a caller can compare them with a squared
 * radius and skip the root. KdSegmentIntersectXZ is built on the sign of KdCross2D, and
 * KdClosestPointsSegments hands over to KdClosestPointOnSegment when one of its segments is as
 * short as a point. KdClosestPointOnBox works in the box's own space and transforms the answer
 * back.
 */
#include "tarn/framework/KdCollisionGeometry.h"

#include <cmath>

namespace {
constexpr float kEpsilon = 0.0001f;

float clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}
float distSq(const SvVector& a, const SvVector& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}
}  // namespace

float KdTripleProduct(const SvVector* a, const SvVector* b, const SvVector* c) {
    SvVector ab;
    SvVec3Cross(&ab, a, b);
    return SvVec3Dot(c, &ab);
}

// Twice the signed area of triangle a-b-c, so the sign tells on which side of line a-b the point c
// lies, and 0 means the three are in line. With a (1,0), b (0,1) and c (0,0) the result is 1;
// swapping a and b gives -1.
float KdCross2D(float ax, float az, float bx, float bz, float cx, float cz) {
    return (ax - cx) * (bz - cz) - (az - cz) * (bx - cx);
}

float KdDistanceSqXZ(const SvVector* a, const SvVector* b) {
    const float x = a->x - b->x, z = a->z - b->z;
    return x * x + z * z;
}

float KdDistanceSq(const SvVector* a, const SvVector* b) {
    return distSq(*a, *b);
}

float KdDistance(const SvVector* a, const SvVector* b) {
    return std::sqrt(distSq(*a, *b));
}

int KdSegmentIntersectXZ(const SvVector* a, const SvVector* b, const SvVector* c, const SvVector* d,
                         SvVector* out) {
    const float s1 = KdCross2D(a->x, a->z, b->x, b->z, c->x, c->z);
    const float s2 = KdCross2D(a->x, a->z, b->x, b->z, d->x, d->z);
    // A positive product puts c and d on the same side of a-b. A product of 0 passes, so a segment
    // that only touches the other with its end still counts as crossing.
    if (s1 * s2 > 0.0f)
        return 0;
    const float m = KdCross2D(c->x, c->z, d->x, d->z, a->x, a->z);
    const float n = KdCross2D(c->x, c->z, d->x, d->z, b->x, b->z);
    // For parallel segments m and n are equal, and this test keeps the division below away from
    // zero.
    if (m * n > 0.0f || std::fabs(m - n) <= kEpsilon)
        return 0;
    // With m = 2 and n = -2, t is 0.5, halfway from a to b. The y written to out is therefore the
    // height on a-b, not on c-d.
    const float t = m / (m - n);
    if (out) {
        out->x = a->x + (b->x - a->x) * t;
        out->y = a->y + (b->y - a->y) * t;
        out->z = a->z + (b->z - a->z) * t;
    }
    return 1;
}

float KdClosestPointOnSegment(const SvVector* p, const SvVector* a, const SvVector* b,
                              SvVector* closest, SvVector* offset, int unclamped) {
    const SvVector ab{b->x - a->x, b->y - a->y, b->z - a->z, 0.0f};
    const SvVector ap{p->x - a->x, p->y - a->y, p->z - a->z, 0.0f};
    // Left undivided and compared with the squared length l. For a (0,0,0), b (4,0,0) and p
    // (1,3,0), t is 4 and l is 16, so k is 0.25, the point is (1,0,0) and the result is 9.
    const float t = SvVec3Dot(&ap, &ab);
    SvVector point;
    if (!unclamped && t <= 0.0f) {
        point = *a;
    } else {
        const float l = SvVec3Dot(&ab, &ab);
        if ((t < l || unclamped) && l > 0.0f) {
            const float k = t / l;
            point = {a->x + ab.x * k, a->y + ab.y * k, a->z + ab.z * k, a->w};
        } else if (l > 0.0f) {
            point = *b;
        } else {
            // A segment of zero length has no direction to divide by, so a is the answer,
            // unclamped or not.
            point = *a;
        }
    }
    if (closest)
        *closest = point;
    if (offset)
        *offset = {p->x - point.x, p->y - point.y, p->z - point.z, 0.0f};
    return distSq(*p, point);
}

float KdClosestPointsSegments(const SvVector* p1, const SvVector* q1, const SvVector* p2,
                              const SvVector* q2, SvVector* c1, SvVector* c2) {
    const SvVector d1{q1->x - p1->x, q1->y - p1->y, q1->z - p1->z, 0.0f};
    const SvVector d2{q2->x - p2->x, q2->y - p2->y, q2->z - p2->z, 0.0f};
    const SvVector r{p1->x - p2->x, p1->y - p2->y, p1->z - p2->z, 0.0f};
    const float a = SvVec3Dot(&d1, &d1);
    const float e = SvVec3Dot(&d2, &d2);
    const float c = SvVec3Dot(&d1, &r);
    const float f = SvVec3Dot(&d2, &r);
    SvVector o1, o2;
    if (a < kEpsilon && e < kEpsilon) {
        o1 = *p1;
        o2 = *p2;
    } else if (a < kEpsilon) {
        o1 = *p1;
        const float d = KdClosestPointOnSegment(p1, p2, q2, &o2, nullptr, 0);
        if (c1)
            *c1 = o1;
        if (c2)
            *c2 = o2;
        return d;
    } else if (e < kEpsilon) {
        o2 = *p2;
        const float d = KdClosestPointOnSegment(p2, p1, q1, &o1, nullptr, 0);
        if (c1)
            *c1 = o1;
        if (c2)
            *c2 = o2;
        return d;
    } else {
        const float b = SvVec3Dot(&d1, &d2);
        const float denom = a * e - b * b;
        // A denominator near zero means the segments are almost parallel. Any s would do as a
        // start, so 0 is taken and t follows from it.
        float s = denom >= kEpsilon ? clamp01((f * b - c * e) / denom) : 0.0f;
        float t;
        const float tn = b * s + f;
        // When t has to be clamped to an end of the second segment, the s found above no longer
        // fits and is solved again for that end.
        if (tn < 0.0f) {
            t = 0.0f;
            s = clamp01(-c / a);
        } else if (tn > e) {
            t = 1.0f;
            s = clamp01((b - c) / a);
        } else {
            t = tn / e;
        }
        o1 = {p1->x + d1.x * s, p1->y + d1.y * s, p1->z + d1.z * s, 1.0f};
        o2 = {p2->x + d2.x * t, p2->y + d2.y * t, p2->z + d2.z * t, 1.0f};
    }
    if (c1)
        *c1 = o1;
    if (c2)
        *c2 = o2;
    return distSq(o1, o2);
}

int KdClosestPointOnBox(const SvVector* point, const SvMatrix* actorWorld,
                        const KdCollisionBoxGeometry* box, SvVector* out) {
    SvMatrix frame;
    SvMtxTranslate(&frame, actorWorld, &box->centre);
    SvMtxRotateZ(&frame, &frame, box->rotation[2]);
    SvMtxRotateY(&frame, &frame, box->rotation[1]);
    SvMtxRotateX(&frame, &frame, box->rotation[0]);
    SvMatrix inverse;
    // A frame without an inverse, for instance from a zero scale, gives the point back unchanged
    // with 0.
    if (!SvMtxInverse(&inverse, &frame)) {
        *out = *point;
        return 0;
    }
    SvVector p;
    SvMtxTransformPoint(&p, &inverse, point);
    const float hx = box->halfExtents[0], hy = box->halfExtents[1], hz = box->halfExtents[2];
    bool inside = true;
    // Stays inside only if no axis had to be clamped, so a point exactly on a face counts as
    // inside.
    auto clampAxis = [&inside](float& v, float h) {
        if (v < -h) {
            v = -h;
            inside = false;
        } else if (v > h) {
            v = h;
            inside = false;
        }
    };
    clampAxis(p.x, hx);
    clampAxis(p.y, hy);
    clampAxis(p.z, hz);
    if (inside) {
        const float dx = p.x - box->centre.x, dz = p.z - box->centre.z;
        if (std::fabs(dx / hx) >= std::fabs(dz / hz))
            p.x = hx;
        else if (p.z >= 0.0f)
            p.z = hz;
        else
            p.z = -hz;
    }
    SvMtxTransformPoint(out, &frame, &p);
    return inside ? 1 : 0;
}
