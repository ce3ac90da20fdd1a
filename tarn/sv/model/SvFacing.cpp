/*
 * Turns nodes towards the eye and directions into rotation triples. The aim functions pick an axis
 * and a target and leave the arc to one shared helper, which turns the node without moving it. The
 * face functions multiply the node by the view first, then turn the result by an angle measured
 * from node to eye.
 */
#include "tarn/sv/model/SvFacing.h"

#include <cmath>

namespace {

// Radians as angle units; not finite or out of the 32-bit range reads 0.
int32_t units(float radians) {
    // The bound is the largest float below 2^31; casting a value beyond the 32-bit range would be
    // undefined.
    const float u = radians * kSvUnitsPerRadian;
    if (!std::isfinite(u) || std::fabs(u) >= 2147483520.0f)
        return 0;
    return int32_t(u);
}

enum class Axis { X, Y, Z };

float aim(SvMatrix* dst, const SvMatrix* src, const SvVector& local, const SvVector& target,
          const SvMatrix* fixedTurn, Axis fallback) {
    SvVector a, t;
    SvMtxTransformVector(&a, src, &local);
    SvVec3Normalize(&a, &a);
    SvVec3Normalize(&t, &target);
    if (fixedTurn)
        SvMtxTransformVector(&t, fixedTurn, &t);
    const float d = SvVec3Dot(&a, &t);
    // With d the cosine of the arc, s is twice the cosine of half the arc, so c / s has the length
    // of the half-angle sine and s / 2 is w. For d = 0, s is 1.414 and w is 0.707, a quarter turn.
    const float s = std::sqrt((d + 1.0f) * 2.0f);
    // Near opposite directions the cross product vanishes and s nears zero. The negated test also
    // takes a NaN s, which arises when rounding puts d just below -1.
    if (!(s >= 0.01f)) {
        if (fallback == Axis::X)
            SvMtxRotateX(dst, src, 0x8000);
        else if (fallback == Axis::Y)
            SvMtxRotateY(dst, src, 0x8000);
        else
            SvMtxRotateZ(dst, src, 0x8000);
        return d;
    }
    SvVector c;
    SvVec3Cross(&c, &a, &t);
    const SvQuat q = {c.x / s, c.y / s, c.z / s, s / 2.0f};
    SvMatrix r;
    SvQuatToMatrix(&r, &q);
    SvMtxTurnInPlace(dst, src, &r);
    return d;
}

SvMatrix rows(const SvVector& r0, const SvVector& r1, const SvVector& r2) {
    SvMatrix m;
    SvMtxIdentity(&m);
    const SvVector* r[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] = r[i]->x;
        m.m[i][1] = r[i]->y;
        m.m[i][2] = r[i]->z;
    }
    return m;
}

// The viewer's position v = e - p and dst = src x view.
SvVector faceSetUp(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src) {
    SvMatrix inv;
    SvMtxIdentity(&inv);
    SvMtxInverse(&inv, view);
    SvVector e, p, v;
    SvMtxGetTranslation(&e, &inv);
    SvMtxGetTranslation(&p, src);
    SvVec3Between(&v, &e, &p);
    SvMtxMultiply(dst, src, view);
    return v;
}

}  // namespace

// The copy of src lets dst be the same matrix; r is read while dst is written and must not overlap
// it.
void SvMtxTurnInPlace(SvMatrix* dst, const SvMatrix* src, const SvMatrix* r) {
    // src x T(-p) x R x T(p): the 3x3 part becomes src's times R, the position stays.
    const SvMatrix s = *src;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst->m[i][j] = s.m[i][0] * r->m[0][j] + s.m[i][1] * r->m[1][j] + s.m[i][2] * r->m[2][j];
    for (int i = 0; i < 3; ++i)
        dst->m[i][3] = s.m[i][3];
    for (int j = 0; j < 4; ++j)
        dst->m[3][j] = s.m[3][j];
}

float SvMtxAimAxisX(SvMatrix* dst, const SvMatrix* src) {
    const SvVector target = {src->m[3][0], 0.0f, src->m[3][2], 1.0f};
    // The quarter turn about Y leaves the X axis sideways to the line of sight. A node at (0, 0,
    // -5) gives (1, 0, 0), so an unrotated one stays as it is.
    const SvMatrix turn = rows({0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0});
    return aim(dst, src, {1, 0, 0, 1}, target, &turn, Axis::Y);
}

float SvMtxAimAxisY(SvMatrix* dst, const SvMatrix* src) {
    const SvVector target = {0.0f, src->m[3][1], src->m[3][2], 1.0f};
    const SvMatrix turn = rows({1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0});
    return aim(dst, src, {0, 1, 0, 1}, target, &turn, Axis::Z);
}

float SvMtxAimAxisNegZ(SvMatrix* dst, const SvMatrix* src) {
    const SvVector target = {src->m[3][0], src->m[3][1], src->m[3][2], 1.0f};
    return aim(dst, src, {0, 0, -1, 1}, target, nullptr, Axis::X);
}

void SvMtxFaceAboutX(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src) {
    const SvVector v = faceSetUp(dst, view, src);
    SvMtxRotateX(dst, dst, units(std::atan2(v.z, v.y)));
}

void SvMtxFaceAboutY(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src) {
    const SvVector v = faceSetUp(dst, view, src);
    // A viewer on +Z gives angle 0, one on +X a quarter turn.
    SvMtxRotateY(dst, dst, units(std::atan2(v.x, v.z)));
}

void SvMtxFaceAboutZ(SvMatrix* dst, const SvMatrix* view, const SvMatrix* src) {
    const SvVector v = faceSetUp(dst, view, src);
    SvMtxRotateZ(dst, dst, units(std::atan2(v.y, v.x)));
}

void SvVec3Between(SvVector* out, const SvVector* a, const SvVector* b) {
    SvVec3Sub(out, a, b);
}

float SvVec3LengthXYZ(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

float SvVec3Len(const SvVector* v) {
    return SvVec3Magnitude(v);
}

// The square root is never negative, which keeps x within a quarter turn either way: (0, 1, 0)
// gives about -0x4000.
void SvRotFromDirXYZ(SvRot* out, float x, float y, float z) {
    out->y = units(std::atan2(x, z));
    out->x = -units(std::atan2(y, std::sqrt(x * x + z * z)));
    out->z = 0;
    out->w = 0;
}

void SvRotFromDir(SvRot* out, const SvVector* v) {
    SvRotFromDirXYZ(out, v->x, v->y, v->z);
}

void SvRotFromPoints(SvRot* out, const SvVector* target, const SvVector* origin) {
    SvVector d;
    SvVec3Between(&d, target, origin);
    SvRotFromDir(out, &d);
}
