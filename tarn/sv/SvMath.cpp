/*
 * Does the vector, integer rotation, matrix and quaternion arithmetic, plus table-free sine and
 * cosine and small random streams. Matrices act on row vectors: rows 0 to 2 hold the axes, row 3
 * the translation, and a product applies its left factor first. Angles are integers with 65536
 * units to the turn; they become floats in SvSinCos, which the matrix rotations and the quaternion
 * builders share. Euler triples turn into quaternions by multiplying one quaternion per axis, and
 * come back by way of a matrix. The only state kept between calls is the three random seeds.
 */
#include "tarn/sv/SvMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Coefficients of an odd polynomial for sine, close to the series terms -1/6, 1/120, -1/5040 and
// 1/362880. They fit only arguments from about -pi/2 to pi/2, so SvSinCos must fold the angle
// first.
constexpr float kC3 = -0.16666657f;
constexpr float kC5 = 0.0083330255f;
constexpr float kC7 = -0.00019807414f;
constexpr float kC9 = 2.601887e-6f;
constexpr float kHalfPi = 1.57079632679490f;

// Sine of t in radians. Cosine comes from here too: the caller passes an argument shifted by a
// quarter turn.
float oddPoly(float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float t5 = t3 * t2;
    const float t7 = t5 * t2;
    const float t9 = t7 * t2;
    return t + kC3 * t3 + kC5 * t5 + kC7 * t7 + kC9 * t9;
}

constexpr uint64_t kRandMul = 6364136223846793005ull;

// Linear congruential step modulo 2^64. The result is the upper half of the new state with its top
// bit cleared, so 0 to 2^31 - 1. From state 0 the first step gives state 1 and returns 0; the
// second returns 0x5851F42D.
uint32_t stepStream(uint64_t& state) {
    state = state * kRandMul + 1;
    return static_cast<uint32_t>(state >> 32) & 0x7FFFFFFFu;
}

// A feeds SvRandFloat and B feeds SvRandInt, so drawing floats does not shift the integer
// sequence. C is not stepped here; it remembers the last seed handed to the C library.
uint64_t g_randA = 0;
uint64_t g_randB = 0;
uint64_t g_randC = 0;

// Quaternion of a rotation about one axis by a half angle given in units.
SvQuat axisQuat(int axis, int32_t half) {
    float s, c;
    SvSinCos(&s, &c, half);
    SvQuat q{0.0f, 0.0f, 0.0f, c};
    if (axis == 0)
        q.x = s;
    else if (axis == 1)
        q.y = s;
    else
        q.z = s;
    return q;
}

// Forms qz * qy * qx, which turns about x first, then y, then z. The arguments are already half
// angles.
void quatFromHalvesXYZ(SvQuat* q, int32_t hx, int32_t hy, int32_t hz) {
    const SvQuat qx = axisQuat(0, hx), qy = axisQuat(1, hy), qz = axisQuat(2, hz);
    SvQuat t;
    SvQuatMultiply(&t, &qz, &qy);
    SvQuatMultiply(q, &t, &qx);
}

// Radians to units, then once more through the unit size, as the game stores its triples.
int32_t radiansToStoredUnits(double r) {
    // Both casts cut toward zero. The trip back through floats can land just under n and so give a
    // value one unit nearer zero, which makes this differ from a single conversion.
    const int32_t n = static_cast<int32_t>(static_cast<float>(r) * kSvUnitsPerRadian);
    const float back = static_cast<float>(n) * kSvRadiansPerUnit * kSvUnitsPerRadian;
    return static_cast<int32_t>(back);
}

}  // namespace

// ---- Vectors ----

void SvVec3Zero(SvVector* v) {
    *v = {0.0f, 0.0f, 0.0f, 1.0f};
}
void SvVec3Set(SvVector* v, float x, float y, float z) {
    *v = {x, y, z, 1.0f};
}
void SvVec4Set(SvVector* v, float x, float y, float z, float w) {
    *v = {x, y, z, w};
}
void SvVec4Copy(SvVector* dst, const SvVector* src) {
    *dst = *src;
}
void SvVec4MemCopy(SvVector* dst, const SvVector* src) {
    std::memcpy(dst, src, sizeof(SvVector));
}
void SvVec2Set(SvVector2* v, float x, float y) {
    *v = {x, y};
}
// The in-place forms change x, y and z and leave w as it was; SvVec3Sum and SvVec3Diff write w = 1
// instead.
void SvVec3AddInPlace(SvVector* v, const SvVector* a) {
    v->x += a->x;
    v->y += a->y;
    v->z += a->z;
}
void SvVec3SubInPlace(SvVector* v, const SvVector* a) {
    v->x -= a->x;
    v->y -= a->y;
    v->z -= a->z;
}
void SvVec3MulInPlace(SvVector* v, const SvVector* a) {
    v->x *= a->x;
    v->y *= a->y;
    v->z *= a->z;
}
void SvVec3AddXYZ(SvVector* v, float x, float y, float z) {
    v->x += x;
    v->y += y;
    v->z += z;
}
void SvVec3ScaleInPlace(SvVector* v, float s) {
    v->x *= s;
    v->y *= s;
    v->z *= s;
}
SvVector* SvVec3AddAssign(SvVector* v, const SvVector* a) {
    SvVec3AddInPlace(v, a);
    return v;
}
SvVector* SvVec3SubAssign(SvVector* v, const SvVector* a) {
    SvVec3SubInPlace(v, a);
    return v;
}
SvVector* SvVec3MulAssign(SvVector* v, const SvVector* a) {
    SvVec3MulInPlace(v, a);
    return v;
}
SvVector* SvVec3ScaleAssign(SvVector* v, float s) {
    SvVec3ScaleInPlace(v, s);
    return v;
}
void SvVec3Sum(SvVector* out, const SvVector* a, const SvVector* b) {
    const SvVector t{a->x + b->x, a->y + b->y, a->z + b->z, 1.0f};
    *out = t;
}
void SvVec3Diff(SvVector* out, const SvVector* a, const SvVector* b) {
    const SvVector t{a->x - b->x, a->y - b->y, a->z - b->z, 1.0f};
    *out = t;
}
// With b null this is out += a. Either way out keeps its own w.
void SvVec3Add(SvVector* out, const SvVector* a, const SvVector* b) {
    if (!b) {
        SvVec3AddInPlace(out, a);
        return;
    }
    // All three results are computed before the first store, so out may be the same vector as a or
    // b.
    const float x = a->x + b->x, y = a->y + b->y, z = a->z + b->z;
    out->x = x;
    out->y = y;
    out->z = z;
}
void SvVec3Sub(SvVector* out, const SvVector* a, const SvVector* b) {
    if (!b) {
        SvVec3SubInPlace(out, a);
        return;
    }
    const float x = a->x - b->x, y = a->y - b->y, z = a->z - b->z;
    out->x = x;
    out->y = y;
    out->z = z;
}
// A null v scales out itself; w is not touched.
void SvVec3Scale(SvVector* out, const SvVector* v, float s) {
    if (!v)
        v = out;
    const float x = v->x * s, y = v->y * s, z = v->z * s;
    out->x = x;
    out->y = y;
    out->z = z;
}
void SvVec3Scaled(SvVector* out, const SvVector* v, float s) {
    const SvVector t{v->x * s, v->y * s, v->z * s, 1.0f};
    *out = t;
}
// Multiplies by one reciprocal, so s must not be 0, and the last bit can differ from dividing each
// component.
void SvVec3Divided(SvVector* out, const SvVector* v, float s) {
    const float r = 1.0f / s;
    const SvVector t{v->x * r, v->y * r, v->z * r, 1.0f};
    *out = t;
}
// Toggles the sign bits directly, so 0 becomes -0; w is set to 1.
void SvVec3Negate(SvVector* out, const SvVector* v) {
    auto flip = [](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        bits ^= 0x80000000u;
        std::memcpy(&f, &bits, 4);
        return f;
    };
    const SvVector t{flip(v->x), flip(v->y), flip(v->z), 1.0f};
    *out = t;
}
// t is not clamped: values outside 0 to 1 extrapolate along the line through a and b. w of out
// stays.
void SvVec3Lerp(SvVector* out, const SvVector* a, const SvVector* b, float t) {
    const float u = 1.0f - t;
    const float x = a->x * u + b->x * t, y = a->y * u + b->y * t, z = a->z * u + b->z * t;
    out->x = x;
    out->y = y;
    out->z = z;
}
void SvVec3Cross(SvVector* out, const SvVector* a, const SvVector* b) {
    const float x = a->y * b->z - a->z * b->y;
    const float y = a->z * b->x - a->x * b->z;
    const float z = a->x * b->y - a->y * b->x;
    out->x = x;
    out->y = y;
    out->z = z;
}
float SvVec3Dot(const SvVector* a, const SvVector* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}
float SvVec3GetLengthSq(const SvVector* v) {
    return v->x * v->x + v->y * v->y + v->z * v->z;
}
float SvVec3Length(const SvVector* v) {
    return std::sqrt(SvVec3GetLengthSq(v));
}
float SvVec3Magnitude(const SvVector* v) {
    return SvVec3Length(v);
}
float SvVec3GetLength(const SvVector* v) {
    return SvVec3Length(v);
}
// A null in normalizes out in place. For example (3, 0, 4) has d = 25 and becomes (0.6, 0, 0.8).
void SvVec3Normalize(SvVector* out, const SvVector* in) {
    if (!in)
        in = out;
    const float d = in->x * in->x + in->y * in->y + in->z * in->z;
    // A zero vector has no direction and would divide by 0, so it passes through unchanged, and an
    // exact unit vector needs no work. This path copies w along with the rest, while the path
    // below leaves the w of out alone.
    if (d == 0.0f || d == 1.0f) {
        if (out != in)
            *out = *in;
        return;
    }
    const float len = std::sqrt(d);
    const float x = in->x / len, y = in->y / len, z = in->z / len;
    out->x = x;
    out->y = y;
    out->z = z;
}
// Directions get w = 0 here, whatever the array element holds; points made by SvVec3Set get 1.
void SvVecArrayGetDir(SvVector* out, const SvVector* array, int i) {
    *out = {array[i].x, array[i].y, array[i].z, 0.0f};
}
void SvVecArraySetDir(SvVector* array, int i, const SvVector* v) {
    array[i] = {v->x, v->y, v->z, 0.0f};
}

// ---- Rotation triples (plain 32-bit integer arithmetic, wrapping as the hardware does) ----

namespace {
// Goes through unsigned because signed overflow is undefined in C++. The wrap is harmless to an
// angle: 2^32 units are a whole number of 65536-unit turns, so the direction stays the same.
int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

void SvRotZero(SvRot* r) {
    r->x = r->y = r->z = 0;
}
// Writes x, y and z only; the fourth member of the triple keeps its value, whereas SvRotDiff sets
// it to 0.
void SvRotSet(SvRot* r, int32_t x, int32_t y, int32_t z) {
    r->x = x;
    r->y = y;
    r->z = z;
}
void SvRotCopy(SvRot* dst, const SvRot* src) {
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}
void SvRotAddInPlace(SvRot* r, const SvRot* a) {
    r->x = wrapAdd(r->x, a->x);
    r->y = wrapAdd(r->y, a->y);
    r->z = wrapAdd(r->z, a->z);
}
SvRot* SvRotAddAssign(SvRot* r, const SvRot* a) {
    SvRotAddInPlace(r, a);
    return r;
}
void SvRotSubInPlace(SvRot* r, const SvRot* a) {
    r->x = wrapSub(r->x, a->x);
    r->y = wrapSub(r->y, a->y);
    r->z = wrapSub(r->z, a->z);
}
void SvRotDiff(SvRot* out, const SvRot* a, const SvRot* b) {
    const SvRot t{wrapSub(a->x, b->x), wrapSub(a->y, b->y), wrapSub(a->z, b->z), 0};
    *out = t;
}

// ---- Matrices ----

void SvMtxIdentity(SvMatrix* m) {
    *m = {};
    m->m[0][0] = m->m[1][1] = m->m[2][2] = m->m[3][3] = 1.0f;
}
// dst must not be src: elements above the diagonal would be overwritten before they are read for
// the ones below it.
void SvMtxTranspose(SvMatrix* dst, const SvMatrix* src) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst->m[r][c] = src->m[c][r];
}
void SvMtxGetTranslation(SvVector* v, const SvMatrix* m) {
    v->x = m->m[3][0];
    v->y = m->m[3][1];
    v->z = m->m[3][2];
}
// Also forces the corner element to 1, so the matrix has an affine last row afterwards.
void SvMtxSetTranslation(SvMatrix* m, const SvVector* v) {
    m->m[3][0] = v->x;
    m->m[3][1] = v->y;
    m->m[3][2] = v->z;
    m->m[3][3] = 1.0f;
}
void SvMtxCopyWithTranslation(SvMatrix* dst, const SvMatrix* src, const SvVector* v) {
    // The vector is saved first because v may point into dst, whose old contents the matrix copy
    // replaces.
    const SvVector t = *v;
    *dst = *src;
    SvMtxSetTranslation(dst, &t);
}
// Takes rows 0 to 2 with all four columns and leaves row 3 of dst alone. SvMtxCopyTranslation is
// the counterpart that takes row 3 whole.
void SvMtxCopyRotation(SvMatrix* dst, const SvMatrix* src) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            dst->m[r][c] = src->m[r][c];
}
void SvMtxCopyTranslation(SvMatrix* dst, const SvMatrix* src) {
    for (int c = 0; c < 4; ++c)
        dst->m[3][c] = src->m[3][c];
}
// Treats p as having w = 1 and ignores its stored w. The w of out is the computed one, which a
// projection needs for its divide. The input is read before the store, so out may be p.
void SvMtxTransformPoint(SvVector* out, const SvMatrix* m, const SvVector* p) {
    const float x = p->x, y = p->y, z = p->z;
    float r[4];
    for (int c = 0; c < 4; ++c)
        r[c] = x * m->m[0][c] + y * m->m[1][c] + z * m->m[2][c] + m->m[3][c];
    *out = {r[0], r[1], r[2], r[3]};
}
void SvMtxProjectPoint(SvVector* out, const SvMatrix* m, const SvVector* p) {
    SvMtxTransformPoint(out, m, p);
    // A point on or behind the eye plane has no usable quotient; the factor 1e9 throws it far off
    // instead of dividing by zero or mirroring it. With x = 2, a w of 4 gives 0.5, and a w of -1
    // gives 2e9.
    const float f = out->w <= 0.0f ? 1e9f : 1.0f / out->w;
    // Only x and y are scaled; z and w stay as transformed, so the caller can still test w.
    out->x *= f;
    out->y *= f;
}
void SvMtxProjectPoints(SvVector* out, const SvMatrix* m, const SvVector* in, int count) {
    for (int i = 0; i < count; ++i)
        SvMtxProjectPoint(&out[i], m, &in[i]);
}
// Leaves row 3 out, so directions turn and scale but do not move. The result has w = 1.
void SvMtxTransformVector(SvVector* out, const SvMatrix* m, const SvVector* v) {
    const float x = v->x, y = v->y, z = v->z;
    float r[3];
    for (int c = 0; c < 3; ++c)
        r[c] = x * m->m[0][c] + y * m->m[1][c] + z * m->m[2][c];
    *out = {r[0], r[1], r[2], 1.0f};
}

namespace {
// dst rows i and j = (c * ri + s * rj, -s * ri + c * rj) of src; other rows copied.
void rotateRows(SvMatrix* dst, const SvMatrix* src, int i, int j, float c, float s) {
    // The copy allows dst and src to be the same matrix, since both new rows need both old ones.
    const SvMatrix a = *src;
    *dst = a;
    for (int k = 0; k < 4; ++k) {
        dst->m[i][k] = c * a.m[i][k] + s * a.m[j][k];
        dst->m[j][k] = -s * a.m[i][k] + c * a.m[j][k];
    }
}
}  // namespace

// Puts the rotation to the left of src, so it acts before src does, about the local x axis; row 3
// is kept. With src the identity and angle 0x4000, c is about 0 and s about 1: row 1 becomes (0,
// 0, 1, 0), so y turns into z.
void SvMtxRotateX(SvMatrix* dst, const SvMatrix* src, int32_t angle) {
    float s, c;
    SvSinCos(&s, &c, angle);
    rotateRows(dst, src, 1, 2, c, s);
}
void SvMtxRotateY(SvMatrix* dst, const SvMatrix* src, int32_t angle) {
    float s, c;
    SvSinCos(&s, &c, angle);
    // Rows (c, 0, -s) and (s, 0, c): row 0 = c r0 - s r2, row 2 = s r0 + c r2.
    rotateRows(dst, src, 2, 0, c, s);
}
void SvMtxRotateZ(SvMatrix* dst, const SvMatrix* src, int32_t angle) {
    float s, c;
    SvSinCos(&s, &c, angle);
    rotateRows(dst, src, 0, 1, c, s);
}
// SvQuatToMatrix expects unit length, hence the normalization first; q must not be all zeros. The
// rotation acts before src, as in the single-axis forms.
void SvMtxRotateQuat(SvMatrix* dst, const SvMatrix* src, const SvQuat* q) {
    SvQuat n;
    SvQuatNormalize(&n, q);
    SvMatrix r;
    SvQuatToMatrix(&r, &n);
    SvMtxMultiply(dst, &r, src);
}
// Moves along the matrix's own axes: v is carried through rows 0 to 2 and added to row 3. Those
// rows are only read, so no copy of m is needed.
void SvMtxTranslateInPlace(SvMatrix* m, const SvVector* v) {
    for (int k = 0; k < 3; ++k)
        m->m[3][k] += v->x * m->m[0][k] + v->y * m->m[1][k] + v->z * m->m[2][k];
    m->m[3][3] = 1.0f;
}
void SvMtxTranslate(SvMatrix* dst, const SvMatrix* src, const SvVector* v) {
    // Both inputs are copied because dst may be src or may contain v.
    const SvMatrix a = *src;
    const SvVector t = *v;
    SvMtxCopyRotation(dst, &a);
    for (int k = 0; k < 3; ++k)
        dst->m[3][k] = t.x * a.m[0][k] + t.y * a.m[1][k] + t.z * a.m[2][k] + a.m[3][k];
    dst->m[3][3] = 1.0f;
}
// With row vectors the product applies a first and then b. The local result lets out be either
// input.
void SvMtxMultiply(SvMatrix* out, const SvMatrix* a, const SvMatrix* b) {
    SvMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] +
                        a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    *out = r;
}
// Builds the transposed cofactors in inv, with index 4 * row + column, and divides by the
// determinant. Returns 0 and leaves out untouched when the determinant is exactly 0; a tiny
// nonzero one is still inverted. out may be src.
int SvMtxInverse(SvMatrix* out, const SvMatrix* src) {
    const float* m = &src->m[0][0];
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along row 0, reusing the four cofactors already stored in the first column of inv.
    // For a diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 8, so the first element comes out as
    // 0.5.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f)
        return 0;
    const float r = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        (&out->m[0][0])[i] = inv[i] * r;
    return 1;
}

// ---- Quaternions ----

void SvQuatCopy(SvQuat* dst, const SvQuat* src) {
    *dst = *src;
}
void SvQuatSet(SvQuat* q, float x, float y, float z, float w) {
    *q = {x, y, z, w};
}
// The axis need not be of unit length, as a copy is normalized in place. A zero axis stays zero
// and leaves only the cosine in w.
void SvQuatFromAxisAngle(SvQuat* q, const SvVector* axis, int32_t angle) {
    // Halving has to come before SvSinCos cuts the angle to 16 bits. A full turn, 0x10000, halves
    // to 0x8000 and gives w = -1; cutting first would lose that sign. Odd angles round down.
    const int32_t h = angle >> 1;
    float s, c;
    SvSinCos(&s, &c, h);
    SvVector n = *axis;
    SvVec3Normalize(&n, nullptr);
    *q = {n.x * s, n.y * s, n.z * s, c};
}
// For a unit quaternion this is also the inverse rotation.
void SvQuatConjugate(SvQuat* dst, const SvQuat* src) {
    *dst = {-src->x, -src->y, -src->z, src->w};
}
// Product a * b, which rotates by b first and then by a: the reverse of the order in
// SvMtxMultiply. out may be a or b.
void SvQuatMultiply(SvQuat* out, const SvQuat* a, const SvQuat* b) {
    const SvQuat r{
        a->w * b->x + a->x * b->w + a->y * b->z - a->z * b->y,
        a->w * b->y - a->x * b->z + a->y * b->w + a->z * b->x,
        a->w * b->z + a->x * b->y - a->y * b->x + a->z * b->w,
        a->w * b->w - a->x * b->x - a->y * b->y - a->z * b->z,
    };
    *out = r;
}
// src must not be all zeros, as its length is the divisor.
void SvQuatNormalize(SvQuat* dst, const SvQuat* src) {
    const float len =
        std::sqrt(src->x * src->x + src->y * src->y + src->z * src->z + src->w * src->w);
    *dst = {src->x / len, src->y / len, src->z / len, src->w / len};
}
// Blends componentwise and does not normalize: halfway between two unit quaternions with dot
// product 0 the length is only about 0.707. Callers that need unit length must normalize the
// result.
void SvQuatLerp(SvQuat* out, const SvQuat* a, const SvQuat* b, float t) {
    const float d = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    const float u = 1.0f - t;
    SvQuat r;
    // q and -q are the same rotation, so b is negated to take the shorter way round. In this case
    // t = 1 therefore gives -b, not b.
    if (d <= 0.0f)
        r = {a->x * u - b->x * t, a->y * u - b->y * t, a->z * u - b->z * t, a->w * u - b->w * t};
    else
        r = {a->x * u + b->x * t, a->y * u + b->y * t, a->z * u + b->z * t, a->w * u + b->w * t};
    *out = r;
}
void SvQuatSlerp(SvQuat* out, const SvQuat* a, const SvQuat* b, float t) {
    float d = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    SvQuat e = *b;
    if (d < 0.0f) {
        d = -d;
        e = {-e.x, -e.y, -e.z, -e.w};
    }
    float ka, kb;
    // Near d = 1 the sine of theta approaches 0 and the quotients below lose their precision, and
    // a d rounded above 1 would make acos return NaN. Linear weights are close enough there. For d
    // = 0.5 theta is 60 degrees, and t = 0.5 gives both weights 0.577.
    if (d > 0.9995f) {
        ka = 1.0f - t;
        kb = t;
    } else {
        const float theta = std::acos(d);
        const float st = std::sin(theta);
        ka = std::sin((1.0f - t) * theta) / st;
        kb = std::sin(t * theta) / st;
    }
    const SvQuat r{a->x * ka + e.x * kb, a->y * ka + e.y * kb, a->z * ka + e.z * kb,
                   a->w * ka + e.w * kb};
    // Only the linear weights shorten the result, so only that branch normalizes. At t = 0 or 1 it
    // is already one of the inputs and is passed on unaltered.
    if (d > 0.9995f && t != 0.0f && t != 1.0f)
        SvQuatNormalize(out, &r);
    else
        *out = r;
}
// q must have unit length. The signs suit row vectors: a quarter turn about z has z = w = 0.707,
// which makes row 0 about (0, 1, 0), so x turns into y. Row 3 and column 3 stay those of the
// identity.
void SvQuatToMatrix(SvMatrix* m, const SvQuat* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    SvMtxIdentity(m);
    m->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    m->m[0][1] = 2.0f * (x * y + w * z);
    m->m[0][2] = 2.0f * (x * z - w * y);
    m->m[1][0] = 2.0f * (x * y - w * z);
    m->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    m->m[1][2] = 2.0f * (y * z + w * x);
    m->m[2][0] = 2.0f * (x * z + w * y);
    m->m[2][1] = 2.0f * (y * z - w * x);
    m->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}
void SvQuatFromMatrix(SvQuat* q, const SvMatrix* mtx) {
    const auto& m = mtx->m;
    // For a pure rotation with corner element 1 this sum is 4 * w * w, so the test asks whether w
    // is at least 0.5 in size and hence a good divisor. Then s is 4w.
    const float t = m[0][0] + m[1][1] + m[2][2] + m[3][3];
    if (t >= 1.0f) {
        const float s = 2.0f * std::sqrt(t);
        *q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, s / 4.0f};
        return;
    }
    // With w small, the largest diagonal element marks the largest of x, y and z. Starting from
    // that one keeps s well away from 0; the others follow from sums and differences of mirrored
    // elements.
    int i;
    if (m[0][0] <= m[1][1])
        i = m[1][1] >= m[2][2] ? 1 : 2;
    else
        i = m[0][0] >= m[2][2] ? 0 : 2;
    // The next two axes in cyclic order, for example i = 2 gives j = 0 and k = 1. The order fixes
    // the sign of w below.
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const float s = 2.0f * std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float v[3];
    v[i] = s / 4.0f;
    v[j] = (m[i][j] + m[j][i]) / s;
    v[k] = (m[i][k] + m[k][i]) / s;
    *q = {v[0], v[1], v[2], (m[j][k] - m[k][j]) / s};
}
void SvQuatFromRotXYZ(SvQuat* q, const SvRot* r) {
    quatFromHalvesXYZ(q, r->x >> 1, r->y >> 1, r->z >> 1);
}
void SvQuatFromRadXYZ(SvQuat* q, const SvVector* rad) {
    // The cast cuts toward zero, while the shift in SvQuatFromRotXYZ rounds down: -3 units halve
    // to -1 here and to -2 there.
    auto half = [](float a) { return static_cast<int32_t>(a * 0.5f * kSvUnitsPerRadian); };
    quatFromHalvesXYZ(q, half(rad->x), half(rad->y), half(rad->z));
}
// Forms qy * qx * qz, so the turn about z comes first, then x, then y.
void SvQuatFromRotZXY(SvQuat* q, const SvRot* r) {
    const SvQuat qx = axisQuat(0, r->x >> 1), qy = axisQuat(1, r->y >> 1),
                 qz = axisQuat(2, r->z >> 1);
    SvQuat t;
    SvQuatMultiply(&t, &qy, &qx);
    SvQuatMultiply(q, &t, &qz);
}
// Undoes SvQuatFromRotXYZ through the matrix, for a unit q. y lands between minus and plus a
// quarter turn, so the triple may differ from the one that built q and still mean the same
// rotation.
void SvQuatToRotXYZ(SvRot* r, const SvQuat* q) {
    SvMatrix mtx;
    SvQuatToMatrix(&mtx, q);
    const auto& m = mtx.m;
    const float a = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]);
    double x, y, z;
    // a is the size of the cosine of y. When it is nearly 0, x and z turn about the same line and
    // cannot be told apart, so z is set to 0 and x takes the whole turn.
    if (a <= 1.9073486e-6f) {
        x = std::atan2(double(-m[2][1]), double(m[1][1]));
        y = std::atan2(double(-m[0][2]), double(a));
        z = 0.0;
    } else {
        x = std::atan2(double(m[1][2]), double(m[2][2]));
        y = std::atan2(double(-m[0][2]), double(a));
        z = std::atan2(double(m[0][1]), double(m[0][0]));
    }
    *r = {radiansToStoredUnits(x), radiansToStoredUnits(y), radiansToStoredUnits(z), 0};
}
void SvQuatToRotZXY(SvRot* r, const SvQuat* q) {
    SvMatrix mtx;
    SvQuatToMatrix(&mtx, q);
    const auto& m = mtx.m;
    const float d = std::sqrt(m[2][2] * m[2][2] + m[2][0] * m[2][0]);
    double x, y, z;
    x = std::atan2(double(-m[2][1]), double(d));
    // Here d is the size of the cosine of x. When it vanishes, y and z merge; y is set to 0 and z
    // takes the combined turn.
    if (d <= 1.9073486e-6f) {
        y = 0.0;
        z = std::atan2(double(-m[1][0]), double(m[0][0]));
    } else {
        y = std::atan2(double(m[2][0]), double(m[2][2]));
        z = std::atan2(double(m[0][1]), double(m[1][1]));
    }
    *r = {radiansToStoredUnits(x), radiansToStoredUnits(y), radiansToStoredUnits(z), 0};
}
// Shortest rotation taking a to b, both of unit length. s is twice the cosine of half the angle,
// and dividing the cross product by it leaves the axis times the half-angle sine. Perpendicular
// vectors give s = 1.414 and w = 0.707. Opposite vectors make s 0, so they must not be passed.
void SvQuatFromVectors(SvQuat* q, const SvVector* a, const SvVector* b) {
    SvVector c;
    SvVec3Cross(&c, a, b);
    const float s = std::sqrt(2.0f * (1.0f + SvVec3Dot(a, b)));
    *q = {c.x / s, c.y / s, c.z / s, s / 2.0f};
}
void SvQuatRotateVector(SvVector* out, const SvQuat* q, const SvVector* v) {
    SvMatrix m;
    SvQuatToMatrix(&m, q);
    SvMtxTransformVector(out, &m, v);
}

// ---- Sine, cosine and random numbers ----

void SvSinCos(float* sinOut, float* cosOut, int32_t angle) {
    // Keeps one turn; negative angles wrap properly, -1 becoming 0xFFFF.
    const uint32_t a = static_cast<uint32_t>(angle) & 0xFFFFu;
    const uint32_t q = a / 0x4000u;
    const float x = static_cast<float>(a);
    // Slope and offset per quadrant fold the angle into the range oddPoly accepts. Sine uses the
    // angle, pi minus it (quadrants 1 and 2), or it minus 2 pi; cosine uses pi/2 minus it, then it
    // minus 3 pi/2. For 0x6000 (135 degrees, quadrant 1) the arguments are pi/4 and -pi/4, giving
    // 0.707 and -0.707.
    static const float kS[4] = {kSvRadiansPerUnit, -kSvRadiansPerUnit, -kSvRadiansPerUnit,
                                kSvRadiansPerUnit};
    static const float bS[4] = {0.0f, kSvPi, kSvPi, -2.0f * kSvPi};
    static const float kC[4] = {-kSvRadiansPerUnit, -kSvRadiansPerUnit, kSvRadiansPerUnit,
                                kSvRadiansPerUnit};
    static const float bC[4] = {kHalfPi, kHalfPi, -3.0f * kHalfPi, -3.0f * kHalfPi};
    const float s = x * kS[q] + bS[q];
    const float c = x * kC[q] + bC[q];
    // Either output may be null when only the other is wanted.
    if (sinOut)
        *sinOut = oddPoly(s);
    if (cosOut)
        *cosOut = oddPoly(c);
}

// Draws from 0 up to and including max: the largest values of h round up to 2^31 as floats, which
// yields max itself.
float SvRandFloat(float max) {
    const uint32_t h = stepStream(g_randA);
    return static_cast<float>(h) * max * 4.656612873077393e-10f;  // 2^-31
}
// A count of 0 (a data table's empty range) steps the stream and draws 0 instead of dividing by
// zero.
uint32_t SvRandInt(uint32_t n) {
    const uint32_t r = stepStream(g_randB);
    return n != 0 ? r % n : 0;
}
// The returned value is the complete state of the stream, so passing it back later resumes the
// sequence where it stopped.
uint64_t SvSetRandSeedA(uint64_t seed) {
    const uint64_t old = g_randA;
    g_randA = seed;
    return old;
}
uint64_t SvSetRandSeedB(uint64_t seed) {
    const uint64_t old = g_randB;
    g_randB = seed;
    return old;
}
// Returns the seed of the previous call, not the C library's current position, so restoring it
// restarts that sequence. Only the low 32 bits reach srand.
uint64_t SvSetCRandSeed(uint64_t seed) {
    const uint64_t old = g_randC;
    g_randC = seed;
    std::srand(static_cast<unsigned>(seed & 0xFFFFFFFFu));
    return old;
}
// After this the first SvRandFloat and the first SvRandInt both return 0, because one step from
// state 0 leaves the upper half empty.
void SvSetRandSeeds() {
    SvSetRandSeedA(0);
    SvSetRandSeedB(0);
    SvSetCRandSeed(0);
}

uint64_t SvRandStream::SetSeed(uint64_t seed) {
    const uint64_t old = state_;
    state_ = seed;
    return old;
}
// Same draw as SvRandInt but on the object's own state, which also advances when n is 0.
uint32_t SvRandStream::NextInt(uint32_t n) {
    const uint32_t r = stepStream(state_);
    return n != 0 ? r % n : 0;
}

void SvRandomInit(SvRandom* stream) {
    SvRandomSeed(stream, 0, 0);
}
void SvRandomSeed(SvRandom* stream, uint32_t low, uint32_t high) {
    stream->low = low;
    stream->high = high;
}
// Joins the two halves into a 64-bit state, draws once and splits the new state again, so the
// sequence matches a SvRandStream with the same seed.
uint32_t SvRandomBelow(SvRandom* stream, uint32_t n) {
    SvRandStream s;
    s.SetSeed(uint64_t(stream->high) << 32 | stream->low);
    const uint32_t r = s.NextInt(n);
    // SetSeed hands back the state it replaces, which is how the advanced state is read out; the 0
    // goes into a local that is then dropped.
    const uint64_t state = s.SetSeed(0);
    stream->low = static_cast<uint32_t>(state);
    stream->high = static_cast<uint32_t>(state >> 32);
    return r;
}
