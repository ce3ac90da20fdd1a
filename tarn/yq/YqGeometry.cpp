/*
 * Works out distances, closest points and normals for points and infinite lines, built on the
 * small vector helpers at the top. Line directions need not be unit length, because the line
 * functions divide by the length or normalise first. A zero direction turns a line into the single
 * point at its origin.
 */
#include "tarn/yq/YqGeometry.h"

#include <cmath>

namespace {
YqVec3 sub(const YqVec3& a, const YqVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float dot(const YqVec3& a, const YqVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
YqVec3 scaled(const YqVec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
YqVec3 add(const YqVec3& a, const YqVec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
YqVec3 normalised(const YqVec3& a) {
    const float len = std::sqrt(dot(a, a));
    return len > 0.0f ? YqVec3{a.x / len, a.y / len, a.z / len} : a;
}
}  // namespace

float YqVecDistanceSq(const YqVec3* a, const YqVec3* b) {
    const YqVec3 d = sub(*a, *b);
    return dot(d, d);
}

float YqVecDistance(const YqVec3* a, const YqVec3* b) {
    return std::sqrt(YqVecDistanceSq(a, b));
}

float YqPointLineDistance(const YqVec3* point, const YqLine* line, YqVec3* closest) {
    const YqVec3 v = sub(*point, line->origin);
    const YqVec3& d = line->direction;
    const float vd = dot(v, d);
    const float dd = dot(d, d);
    // Pythagoras on squared lengths: v = (3, 4, 0) and d = (2, 0, 0) give 25 - 36 / 4 = 16, so the
    // distance is 4.
    float sq = dot(v, v) - (dd > 0.0f ? vd * vd / dd : 0.0f);
    // Rounding can push the difference just below zero for a point on the line, and sqrt would
    // then return NaN.
    if (sq < 0.0f)
        sq = 0.0f;
    if (closest) {
        const YqVec3 n = normalised(d);
        *closest = add(line->origin, scaled(n, dot(v, n)));
    }
    return std::sqrt(sq);
}

float YqLineLineClosest(const YqLine* a, const YqLine* b, YqVec3* onA, YqVec3* onB) {
    const YqVec3 na = normalised(a->direction);
    const YqVec3 nb = normalised(b->direction);
    const float c = dot(na, nb);
    const float s = std::fabs(1.0f - c * c);
    // s is the squared sine of the angle between the lines. Under about 0.6 degrees the divisions
    // by s below would blow up.
    if (s < 0.0001f)
        return YqPointLineDistance(&a->origin, b, nullptr);
    const float e = dot(sub(b->origin, a->origin), na);
    const float f = dot(sub(a->origin, b->origin), nb);
    const YqVec3 pa = add(a->origin, scaled(na, (e + c * f) / s));
    const YqVec3 pb = add(b->origin, scaled(nb, (c * e + f) / s));
    if (onA)
        *onA = pa;
    if (onB)
        *onB = pb;
    return YqVecDistance(&pa, &pb);
}

void YqTriangleNormal(YqVec3* out, const YqVec3* p0, const YqVec3* p1, const YqVec3* p2) {
    const YqVec3 a = sub(*p1, *p0);
    const YqVec3 b = sub(*p2, *p0);
    *out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
