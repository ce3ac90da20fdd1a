/*
 * Implements the matrix, matrix stack, quaternion and vector arithmetic. Matrices are column-major
 * and act on column vectors, so in a product a * b the right-hand b takes effect first, and the
 * translation sits in elements 12 to 14. Integer angles count 65536 to a full turn, and
 * quaternions keep the scalar in w. Operations build their result from copies or temporaries
 * before storing it, so an output may be the same object as an input. The Euler matrix and
 * quaternion builders follow the same rotation orders and can be exchanged for each other.
 */
#include "standard/wq/wqMath.h"

#include <cmath>
#include <cstring>

namespace {

inline float& E(WqMatrix* m, int row, int col) {
    return m->m[4 * col + row];
}
inline float E(const WqMatrix* m, int row, int col) {
    return m->m[4 * col + row];
}

// Computes a * b in a local matrix, which lets callers accumulate into one of the operands.
void MulInto(WqMatrix* dst, const WqMatrix& a, const WqMatrix& b) {
    WqMatrix r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.m[4 * c + row] = a.m[row] * b.m[4 * c] + a.m[4 + row] * b.m[4 * c + 1] +
                               a.m[8 + row] * b.m[4 * c + 2] + a.m[12 + row] * b.m[4 * c + 3];
        }
    }
    *dst = r;
}

// Quaternion of a turn about one coordinate axis (0 to 2). It uses the half angle: 16384, a
// quarter turn, gives sine and cosine of 8192, both about 0.7071. A zero angle yields the exact
// identity.
WqQuat AxisQuat(int axis, int32_t angle) {
    WqQuat q{0.0f, 0.0f, 0.0f, 1.0f};
    if (angle == 0) {
        return q;
    }
    float s, c;
    wqSinCos(angle >> 1, &s, &c);
    (&q.x)[axis] = s;
    q.w = c;
    return q;
}

float Dot4(const WqQuat* a, const WqQuat* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

}  // namespace

// Rounds towards zero by flooring the magnitude and restoring the sign: -2.7 gives -2.
float wqTruncate(float x) {
    return (x < 0.0f ? -1.0f : 1.0f) * std::floor(std::fabs(x));
}

// Rounds away from zero: -2.1 gives -3.
float wqCeilMagnitude(float x) {
    return (x < 0.0f ? -1.0f : 1.0f) * std::ceil(std::fabs(x));
}

// 16384 units are a quarter turn, so 8192 becomes 0.5 quarters, or 45 degrees, and gives about
// 0.7071.
float wqSin(int32_t angle) {
    const float quarters = static_cast<float>(angle) * (1.0f / 16384.0f);
    return std::sin(quarters * 1.57079632679f);
}

float wqCos(int32_t angle) {
    const float quarters = static_cast<float>(angle) * (1.0f / 16384.0f);
    return std::cos(quarters * 1.57079632679f);
}

void wqSinCos(int32_t angle, float* s, float* c) {
    *s = wqSin(angle);
    *c = wqCos(angle);
}

float wqSqrt(float x) {
    return std::sqrt(x);
}

// The argument has to be positive; zero gives infinity.
float wqRecipSqrt(float x) {
    return 1.0f / std::sqrt(x);
}

void wqMatIdentity(WqMatrix* out) {
    std::memset(out, 0, sizeof *out);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

namespace {

// The rotation by angle that turns axis a towards axis b.
void PlaneRotation(WqMatrix* out, int32_t angle, int a, int b) {
    float s, c;
    wqSinCos(angle, &s, &c);
    // Starting from the identity leaves the third axis and the translation unaffected.
    wqMatIdentity(out);
    // Column a receives the image of axis a: for a quarter turn with a = 0 and b = 1 it becomes
    // (0, 1, 0).
    out->m[a * 4 + a] = c;
    out->m[a * 4 + b] = s;
    out->m[b * 4 + a] = -s;
    out->m[b * 4 + b] = c;
}

}  // namespace

void wqMatRotationX(WqMatrix* out, int32_t angle) {
    PlaneRotation(out, angle, 1, 2);
}

// The axes run 2 to 0, not 0 to 2, which keeps the turning sense consistent with X and Z.
void wqMatRotationY(WqMatrix* out, int32_t angle) {
    PlaneRotation(out, angle, 2, 0);
}

void wqMatRotationZ(WqMatrix* out, int32_t angle) {
    PlaneRotation(out, angle, 0, 1);
}

// Builds Z * Y * X, so a vector is turned about x first, then y, then z; the name lists the order
// of application.
void wqMatRotationXYZ(WqMatrix* out, int32_t x, int32_t y, int32_t z) {
    WqMatrix r, t;
    wqMatRotationZ(&r, z);
    wqMatRotationY(&t, y);
    MulInto(&r, r, t);
    wqMatRotationX(&t, x);
    MulInto(out, r, t);
}

// Builds Y * Z * X: x is applied first, then z, then y.
void wqMatRotationXZY(WqMatrix* out, int32_t x, int32_t y, int32_t z) {
    WqMatrix r, t;
    wqMatRotationY(&r, y);
    wqMatRotationZ(&t, z);
    MulInto(&r, r, t);
    wqMatRotationX(&t, x);
    MulInto(out, r, t);
}

// Builds Y * X * Z: z is applied first, then x, then y.
void wqMatRotationZXY(WqMatrix* out, int32_t x, int32_t y, int32_t z) {
    WqMatrix r, t;
    wqMatRotationY(&r, y);
    wqMatRotationX(&t, x);
    MulInto(&r, r, t);
    wqMatRotationZ(&t, z);
    MulInto(out, r, t);
}

void wqMatScaling(WqMatrix* out, float x, float y, float z) {
    wqMatIdentity(out);
    out->m[0] = x;
    out->m[5] = y;
    out->m[10] = z;
}

void wqMatTranslation(WqMatrix* out, float x, float y, float z) {
    wqMatIdentity(out);
    out->m[12] = x;
    out->m[13] = y;
    out->m[14] = z;
}

// Multiplies the matrix of "q times v" by that of "v times the conjugate of q", which together
// rotate v. Nothing is normalized, so q must have length 1; a length of 2 would scale the whole
// result by 4.
void wqMatFromQuat(WqMatrix* out, const WqQuat* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    const WqMatrix a = {{w, z, -y, -x, -z, w, x, -y, y, -x, w, -z, x, y, z, w}};
    const WqMatrix b = {{w, z, -y, x, -z, w, x, y, y, -x, w, z, -x, -y, -z, w}};
    MulInto(out, a, b);
}

// The view looks down -z and depth after the divide runs from -1 at the near plane to 0 at the far
// plane. With n = 1 and f = 101, z = -1 gives (0.01 - 1.01) / 1 = -1 and z = -101 gives 0. The
// field of view, the aspect and f - n must not be zero.
void wqMatPerspective(WqMatrix* out, int32_t fov, float aspect, float n, float f) {
    const double half = static_cast<double>(fov >> 1) * (2.0 * 3.14159265358979323846 / 65536.0);
    const float cot = static_cast<float>(1.0 / std::tan(half));
    std::memset(out, 0, sizeof *out);
    out->m[0] = cot / aspect;
    out->m[5] = cot;
    out->m[10] = -n / (f - n);
    // Puts -z into w, which makes the later divide shrink distant points.
    out->m[11] = -1.0f;
    out->m[14] = -(f * n) / (f - n);
}

void wqMatCopy(WqMatrix* dst, const WqMatrix* src) {
    if (dst != src) {
        std::memmove(dst, src, sizeof *dst);
    }
}

void wqMatMultiply(WqMatrix* dst, const WqMatrix* a, const WqMatrix* b) {
    MulInto(dst, *a, *b);
}

// Inverts by transposing the 3x3 part, which is right only for a pure rotation with translation;
// scale or shear needs a general inverse.
int wqMatInverseOrtho(WqMatrix* dst, const WqMatrix* src) {
    // The copy is needed for inverting in place, as the transpose would otherwise read elements
    // already overwritten.
    const WqMatrix s = *src;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            E(dst, r, c) = E(&s, c, r);
        }
    }
    for (int r = 0; r < 3; ++r) {
        // The new translation is the old one, negated and turned by the transposed rotation; with
        // no rotation, 5 along x becomes -5.
        E(dst, r, 3) = -(E(&s, 0, r) * s.m[12] + E(&s, 1, r) * s.m[13] + E(&s, 2, r) * s.m[14]);
    }
    dst->m[3] = dst->m[7] = dst->m[11] = 0.0f;
    dst->m[15] = s.m[15];
    return 1;
}

// The rotation goes on the right, so it acts in the local space of src, before src itself.
void wqMatRotateQuat(WqMatrix* dst, const WqMatrix* src, const WqQuat* q) {
    WqMatrix r;
    wqMatFromQuat(&r, q);
    MulInto(dst, *src, r);
}

namespace {

// Rotation of two columns of an existing matrix (rows 0-2): a' = c a + s b, b' = c b - s a.
void RotateColumns(WqMatrix* dst, const WqMatrix* src, int32_t angle, int colA, int colB, int other,
                   bool flip) {
    // A zero angle copies the matrix whole, bottom row included, while a real turn into another
    // matrix sets that row to 0, 0, 0, 1.
    if (angle == 0) {
        wqMatCopy(dst, src);
        return;
    }
    float s, c;
    wqSinCos(angle, &s, &c);
    // Y passes its columns as 0 and 2, opposite to its turn from axis 2 to axis 0, so the sine
    // changes sign.
    if (flip) {
        s = -s;
    }
    const WqMatrix in = *src;
    for (int r = 0; r < 3; ++r) {
        const float a = E(&in, r, colA);
        const float b = E(&in, r, colB);
        E(dst, r, colA) = c * a + s * b;
        E(dst, r, colB) = c * b - s * a;
    }
    // In place, the untouched column and the translation are already where they belong.
    if (dst != src) {
        for (int r = 0; r < 3; ++r) {
            E(dst, r, other) = E(&in, r, other);
            E(dst, r, 3) = E(&in, r, 3);
        }
        dst->m[3] = dst->m[7] = dst->m[11] = 0.0f;
        dst->m[15] = 1.0f;
    }
}

}  // namespace

// Equals src times an X rotation, but only columns 1 and 2 have to be recomputed.
void wqMatRotateX(WqMatrix* dst, const WqMatrix* src, int32_t angle) {
    RotateColumns(dst, src, angle, 1, 2, 0, false);
}

void wqMatRotateY(WqMatrix* dst, const WqMatrix* src, int32_t angle) {
    // Y: column 0' = c col0 - s col2, column 2' = s col0 + c col2.
    RotateColumns(dst, src, angle, 0, 2, 1, true);
}

void wqMatRotateZ(WqMatrix* dst, const WqMatrix* src, int32_t angle) {
    RotateColumns(dst, src, angle, 0, 1, 2, false);
}

// Scales src's own axes by multiplying its first three columns; the translation is copied
// unscaled.
void wqMatScale(WqMatrix* dst, const WqMatrix* src, float x, float y, float z) {
    const WqMatrix s = *src;
    for (int r = 0; r < 4; ++r) {
        dst->m[r] = s.m[r] * x;
        dst->m[4 + r] = s.m[4 + r] * y;
        dst->m[8 + r] = s.m[8 + r] * z;
        dst->m[12 + r] = s.m[12 + r];
    }
}

// Moves along the axes of src: the offset passes through its 3x3 part before it is added to the
// old translation.
void wqMatTranslate(WqMatrix* dst, const WqMatrix* src, float x, float y, float z) {
    const WqMatrix s = *src;
    // The first 12 floats are the three axis columns, which a translation does not change.
    std::memcpy(dst->m, s.m, 12 * sizeof(float));
    for (int r = 0; r < 3; ++r) {
        dst->m[12 + r] = s.m[r] * x + s.m[4 + r] * y + s.m[8 + r] * z + s.m[12 + r];
    }
    dst->m[15] = 1.0f;
}

// In-place counterpart of wqMatTranslate that leaves the bottom row as it is.
void wqMatTranslateLocal(WqMatrix* m, float x, float y, float z) {
    for (int r = 0; r < 3; ++r) {
        m->m[12 + r] += m->m[r] * x + m->m[4 + r] * y + m->m[8 + r] * z;
    }
}

// Works on rows 0 to 2 only, unlike wqMatScale, which scales the bottom row too.
void wqMatScaleLocal(WqMatrix* m, float x, float y, float z) {
    for (int r = 0; r < 3; ++r) {
        m->m[r] *= x;
        m->m[4 + r] *= y;
        m->m[8 + r] *= z;
    }
}

void wqMatSetTranslation(WqMatrix* m, const WqVector* v) {
    m->m[12] = v->x;
    m->m[13] = v->y;
    m->m[14] = v->z;
}

void wqMatGetTranslation(WqVector* out, const WqMatrix* m) {
    *out = {m->m[12], m->m[13], m->m[14], 1.0f};
}

// Brings one axis column back to length 1, removing scale along it. Other axis numbers are
// ignored, and a zero column stays zero.
void wqMatNormalizeAxis(WqMatrix* m, int axis) {
    if (axis < 0 || axis > 2) {
        return;
    }
    WqVec3 v{m->m[4 * axis], m->m[4 * axis + 1], m->m[4 * axis + 2]};
    wqVec3Normalize(&v, &v);
    m->m[4 * axis] = v.x;
    m->m[4 * axis + 1] = v.y;
    m->m[4 * axis + 2] = v.z;
}

// Treats the input as a point whatever its w, and takes the matrix's bottom row as 0, 0, 0, 1, so
// there is no perspective divide.
void wqMatTransformPoint(WqVector* out, const WqMatrix* m, const WqVector* in) {
    const float x = in->x, y = in->y, z = in->z;
    *out = {m->m[0] * x + m->m[4] * y + m->m[8] * z + m->m[12],
            m->m[1] * x + m->m[5] * y + m->m[9] * z + m->m[13],
            m->m[2] * x + m->m[6] * y + m->m[10] * z + m->m[14], 1.0f};
}

void wqMatTransformPoint3(WqVec3* out, const WqMatrix* m, const WqVec3* in) {
    const float x = in->x, y = in->y, z = in->z;
    *out = {m->m[0] * x + m->m[4] * y + m->m[8] * z + m->m[12],
            m->m[1] * x + m->m[5] * y + m->m[9] * z + m->m[13],
            m->m[2] * x + m->m[6] * y + m->m[10] * z + m->m[14]};
}

// Leaves the translation out, as suits directions and normals. The result still gets w = 1, like
// the other vector operations.
void wqMatRotateVector(WqVector* out, const WqMatrix* m, const WqVector* in) {
    const float x = in->x, y = in->y, z = in->z;
    *out = {m->m[0] * x + m->m[4] * y + m->m[8] * z, m->m[1] * x + m->m[5] * y + m->m[9] * z,
            m->m[2] * x + m->m[6] * y + m->m[10] * z, 1.0f};
}

void wqMatRotateVector3(WqVec3* out, const WqMatrix* m, const WqVec3* in) {
    const float x = in->x, y = in->y, z = in->z;
    *out = {m->m[0] * x + m->m[4] * y + m->m[8] * z, m->m[1] * x + m->m[5] * y + m->m[9] * z,
            m->m[2] * x + m->m[6] * y + m->m[10] * z};
}

// The buffer is the caller's and must hold capacity + 1 matrices, because the base entry exists at
// depth 0 and each push adds one above it.
void wqMatStackInit(wqMatrixStack* stack, WqMatrix* buffer, uint32_t capacity) {
    stack->capacity = capacity;
    stack->depth = 0;
    stack->base = stack->top = buffer;
    wqMatIdentity(stack->top);
}

void wqMatStackReset(wqMatrixStack* stack) {
    stack->depth = 0;
    stack->top = stack->base;
    wqMatIdentity(stack->top);
}

WqMatrix* wqMatStackTop(wqMatrixStack* stack) {
    return stack->top;
}

void wqMatStackLoad(wqMatrixStack* stack, const WqMatrix* m) {
    wqMatCopy(stack->top, m);
}

// Copies m, or duplicates the top when m is null, onto a new level. At full depth nothing is
// pushed, so callers have to keep their nesting within the capacity for pops to match.
void wqMatStackPush(wqMatrixStack* stack, const WqMatrix* m) {
    if (stack->depth >= stack->capacity) {
        return;
    }
    // Read before the top moves, since afterwards it would refer to the new, unwritten slot.
    const WqMatrix value = m != nullptr ? *m : *stack->top;
    ++stack->top;
    *stack->top = value;
    ++stack->depth;
}

// The base matrix can't be popped; at depth 0 the call does nothing.
void wqMatStackPop(wqMatrixStack* stack) {
    if (stack->depth == 0) {
        return;
    }
    --stack->top;
    --stack->depth;
}

void wqQuatCopy(WqQuat* out, const WqQuat* q) {
    *out = *q;
}

void wqQuatIdentity(WqQuat* out) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
}

// Product a * b: as rotations, b is applied first and a second, just as with the matrices.
void wqQuatMultiply(WqQuat* out, const WqQuat* a, const WqQuat* b) {
    const WqQuat A = *a, B = *b;
    out->x = A.w * B.x + B.w * A.x + (A.y * B.z - A.z * B.y);
    out->y = A.w * B.y + B.w * A.y + (A.z * B.x - A.x * B.z);
    out->z = A.w * B.z + B.w * A.z + (A.x * B.y - A.y * B.x);
    out->w = A.w * B.w - (A.x * B.x + A.y * B.y + A.z * B.z);
}

// Returns 0 and an all-zero quaternion when the length is zero, otherwise 1.
int wqQuatNormalize(WqQuat* out, const WqQuat* q) {
    const float len = std::sqrt(Dot4(q, q));
    if (len == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    const float k = 1.0f / len;
    *out = {q->x * k, q->y * k, q->z * k, q->w * k};
    return 1;
}

// Divides the conjugate by the squared length, so it also inverts non-unit quaternions: (0, 0, 0,
// 2) becomes (0, 0, 0, 0.5). A zero quaternion gives zeros.
int wqQuatInverse(WqQuat* out, const WqQuat* q) {
    const float n = Dot4(q, q);
    if (n == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    *out = {-q->x / n, -q->y / n, -q->z / n, q->w / n};
    return 0;
}

// Turns a unit quaternion into its axis times half its angle in radians, with w = 0. A quarter
// turn about z gives about 0.785 in z. The sine of the half angle is returned.
float wqQuatLog(WqQuat* out, const WqQuat* q) {
    // Rounding can carry w slightly past 1, where acos would yield a NaN.
    const float w = q->w > 1.0f ? 1.0f : (q->w < -1.0f ? -1.0f : q->w);
    const int32_t h = static_cast<int32_t>(std::acos(w) * kWqRadToAngle);
    const float s = wqSin(h);
    // With no sine there is no axis to divide out, so the logarithm becomes zero; the identity
    // ends up here.
    if (s <= 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return s;
    }
    const float k = static_cast<float>(h) * kWqAngleToRad;
    *out = {k * q->x / s, k * q->y / s, k * q->z / s, 0.0f};
    return s;
}

// Reverses wqQuatLog: the vector's length is the half angle and its direction the axis, while the
// input's w is ignored. The length is returned.
float wqQuatExp(WqQuat* out, const WqQuat* v) {
    const float a = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    float s, c;
    wqSinCos(static_cast<int32_t>(a * kWqRadToAngle), &s, &c);
    // A zero vector has no direction to divide by, and the cosine of 0 makes the result the
    // identity.
    if (a <= 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, c};
        return a;
    }
    *out = {s * v->x / a, s * v->y / a, s * v->z / a, c};
    return a;
}

int wqQuatNlerp(WqQuat* out, const WqQuat* q0, const WqQuat* q1, float t) {
    const float u = 1.0f - t;
    WqQuat r;
    // q and -q are the same rotation, so q1 is negated when it lies on the far side. Halfway
    // between w = 1 and w = -1 this gives 1, where a plain blend would cancel to zero.
    if (Dot4(q0, q1) <= 0.0f) {
        r = {q0->x * u - q1->x * t, q0->y * u - q1->y * t, q0->z * u - q1->z * t,
             q0->w * u - q1->w * t};
    } else {
        r = {q0->x * u + q1->x * t, q0->y * u + q1->y * t, q0->z * u + q1->z * t,
             q0->w * u + q1->w * t};
    }
    // The blend is shorter than length 1 between its ends, so it is rescaled; the result is 0 if
    // nothing was left to rescale.
    return wqQuatNormalize(out, &r);
}

void wqQuatSlerp(WqQuat* out, const WqQuat* q0, const WqQuat* q1, float t) {
    float d = Dot4(q0, q1);
    float sign = 1.0f;
    // Flips the sign of q1's weight to take the shorter way round.
    if (d < 0.0f) {
        d = -d;
        sign = -1.0f;
    }
    const WqQuat a = *q0, b = *q1;
    if (d < 0.99999f) {
        // Approximates the spherical weights without acos or sine. The constant is 2 * sqrt(2),
        // which makes k zero at d = 1. For d = 0 and t = 0.5, k is -0.8284 and g is -0.4142, so A
        // and B both come to 0.7071. At t = 0 and t = 1 the weights are exactly 1, 0 and 0, 1
        // before scaling.
        const float k = 2.0f - 2.828427f * wqRecipSqrt(1.0f + d);
        const float g = k * t;
        const float A = (1.0f - t) * (1.0f - g);
        const float B = t - (1.0f - t) * g;
        // For unit inputs this is the reciprocal length of the weighted sum, so the result comes
        // out at length 1.
        const float l = wqRecipSqrt(A * A + B * B + 2.0f * A * B * d);
        const float wa = A * l, wb = sign * B * l;
        *out = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    } else {
        // Nearly equal rotations are blended linearly, as the arc and the chord hardly differ
        // there.
        const float wa = 1.0f - t, wb = sign * t;
        *out = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
}

// Inner control point for wqQuatSquad at key q: the logarithms of the steps to both neighbours,
// taken relative to q, are summed, multiplied by -1/4 and applied to q. It gives matching tangents
// on either side of the key.
void wqQuatSquadControl(WqQuat* out, const WqQuat* qprev, const WqQuat* q, const WqQuat* qnext) {
    WqQuat inv, t, a, b;
    wqQuatInverse(&inv, q);
    wqQuatMultiply(&t, &inv, qprev);
    wqQuatLog(&a, &t);
    wqQuatMultiply(&t, &inv, qnext);
    wqQuatLog(&b, &t);
    WqQuat sum{-0.25f * (a.x + b.x), -0.25f * (a.y + b.y), -0.25f * (a.z + b.z),
               -0.25f * (a.w + b.w)};
    WqQuat e;
    wqQuatExp(&e, &sum);
    wqQuatMultiply(out, q, &e);
}

// Blends the key arc with the control arc. The weight 2t(1 - t) is 0 at both ends, so the curve
// passes through q0 and q1, and peaks at 0.5 in the middle.
void wqQuatSquad(WqQuat* out, const WqQuat* q0, const WqQuat* a0, const WqQuat* a1,
                 const WqQuat* q1, float t) {
    WqQuat p, q;
    wqQuatSlerp(&p, q0, q1, t);
    wqQuatSlerp(&q, a0, a1, t);
    wqQuatSlerp(out, &p, &q, 2.0f * t * (1.0f - t));
}

// The axis may have any nonzero length. A zero axis leaves x, y and z at 0 with w the cosine of
// the half angle.
void wqQuatFromAxisAngle(WqQuat* out, int32_t angle, float x, float y, float z) {
    WqVec3 axis{x, y, z};
    wqVec3Normalize(&axis, &axis);
    float s, c;
    wqSinCos(angle >> 1, &s, &c);
    *out = {axis.x * s, axis.y * s, axis.z * s, c};
}

// Expects a pure rotation in the 3x3 part; scale would distort the result.
void wqQuatFromMatrix(WqQuat* out, const WqMatrix* m) {
    const float* e = m->m;
    const float tr = e[0] + e[5] + e[10];
    // For a rotation the trace plus 1 is 4w squared, so r is 2w, and the differences across the
    // diagonal divided by 4w give x, y and z.
    if (tr > 0.0f) {
        const float r = std::sqrt(tr + 1.0f);
        const float k = 0.5f / r;
        *out = {(e[6] - e[9]) * k, (e[8] - e[2]) * k, (e[1] - e[4]) * k, r / 2.0f};
        return;
    }
    // With w small or zero, the largest diagonal element picks the component to solve for first,
    // which keeps the divisor away from zero. A half turn about x has diagonal 1, -1, -1: i is 0,
    // r is 2 and the result is (1, 0, 0, 0).
    int i = 0;
    if (e[5] > e[0]) {
        i = 1;
    }
    if (e[10] > e[5 * i]) {
        i = 2;
    }
    // Successor of each axis in cyclic order, so one set of formulas serves all three cases.
    const int next[3] = {1, 2, 0};
    const int j = next[i], k = next[j];
    const float r = std::sqrt(e[5 * i] - (e[5 * j] + e[5 * k]) + 1.0f);
    float q[3];
    q[i] = r / 2.0f;
    const float f = r == 0.0f ? 0.0f : 0.5f / r;
    const float w = (e[4 * j + k] - e[4 * k + j]) * f;
    q[j] = (e[4 * j + i] + e[4 * i + j]) * f;
    q[k] = (e[4 * k + i] + e[4 * i + k]) * f;
    *out = {q[0], q[1], q[2], w};
}

// Same order as wqMatRotationXYZ: x first, then y, then z.
void wqQuatFromEulerXYZ(WqQuat* out, int32_t x, int32_t y, int32_t z) {
    const WqQuat qx = AxisQuat(0, x), qy = AxisQuat(1, y), qz = AxisQuat(2, z);
    WqQuat t;
    wqQuatMultiply(&t, &qz, &qy);
    wqQuatMultiply(out, &t, &qx);
}

// Same order as wqMatRotationXZY: x first, then z, then y.
void wqQuatFromEulerXZY(WqQuat* out, int32_t x, int32_t y, int32_t z) {
    const WqQuat qx = AxisQuat(0, x), qy = AxisQuat(1, y), qz = AxisQuat(2, z);
    WqQuat t;
    wqQuatMultiply(&t, &qy, &qz);
    wqQuatMultiply(out, &t, &qx);
}

// Same order as wqMatRotationZXY: z first, then x, then y.
void wqQuatFromEulerZXY(WqQuat* out, int32_t x, int32_t y, int32_t z) {
    const WqQuat qx = AxisQuat(0, x), qy = AxisQuat(1, y), qz = AxisQuat(2, z);
    WqQuat t;
    wqQuatMultiply(&t, &qy, &qx);
    wqQuatMultiply(out, &t, &qz);
}

// 0x100 selects XZY and 0x400 ZXY; any other order value falls back to XYZ.
void wqQuatFromEuler(WqQuat* out, int32_t x, int32_t y, int32_t z, int32_t order) {
    if (order == 0x100) {
        wqQuatFromEulerXZY(out, x, y, z);
    } else if (order == 0x400) {
        wqQuatFromEulerZXY(out, x, y, z);
    } else {
        wqQuatFromEulerXYZ(out, x, y, z);
    }
}

void wqVec3Copy(WqVec3* out, const WqVec3* v) {
    *out = *v;
}

void wqVec3Add(WqVec3* out, const WqVec3* a, const WqVec3* b) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
}

void wqVec3Sub(WqVec3* out, const WqVec3* a, const WqVec3* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}

void wqVec3Scale(WqVec3* out, const WqVec3* v, float s) {
    *out = {v->x * s, v->y * s, v->z * s};
}

void wqVec3AddScaled(WqVec3* out, const WqVec3* a, const WqVec3* b, float s) {
    *out = {a->x + b->x * s, a->y + b->y * s, a->z + b->z * s};
}

void wqVec3Cross(WqVec3* out, const WqVec3* a, const WqVec3* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}

float wqVec3Length(const WqVec3* v) {
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

float wqVec3Distance(const WqVec3* a, const WqVec3* b) {
    WqVec3 d;
    wqVec3Sub(&d, b, a);
    return wqVec3Length(&d);
}

// A zero vector gives zeros and the result 0, so no division by zero takes place.
int wqVec3Normalize(WqVec3* out, const WqVec3* v) {
    const float len = wqVec3Length(v);
    if (len == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    // Rounding in the division could leave a component just beyond 1, so each is held within -1 to
    // 1.
    auto clamp1 = [](float f) { return f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f); };
    *out = {clamp1(v->x / len), clamp1(v->y / len), clamp1(v->z / len)};
    return 1;
}

void wqVecSet(WqVector* out, float x, float y, float z) {
    *out = {x, y, z, 1.0f};
}

// Copies all four components, w included, whereas the arithmetic below sets w itself.
void wqVecCopy(WqVector* out, const WqVector* v) {
    std::memmove(out, v, 16);
}

void wqVecAdd(WqVector* out, const WqVector* a, const WqVector* b) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z, 1.0f};
}

void wqVecSub(WqVector* out, const WqVector* a, const WqVector* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z, 1.0f};
}

// The factor applies to x, y and z; w is set to 1, not scaled.
void wqVecScale(WqVector* out, const WqVector* v, float s) {
    *out = {v->x * s, v->y * s, v->z * s, 1.0f};
}

void wqVecAddScaled(WqVector* out, const WqVector* a, const WqVector* b, float s) {
    *out = {a->x + b->x * s, a->y + b->y * s, a->z + b->z * s, 1.0f};
}

void wqVecCross(WqVector* out, const WqVector* a, const WqVector* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x, 1.0f};
}

// Uses x, y and z only, as do the lengths below, so the w of 1 does not count.
float wqVecDot(const WqVector* a, const WqVector* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

float wqVecLength(const WqVector* v) {
    return std::sqrt(wqVecLengthSq(v));
}

// Spares the square root where only lengths are compared.
float wqVecLengthSq(const WqVector* v) {
    return v->x * v->x + v->y * v->y + v->z * v->z;
}

// On success w is 1; a zero vector gives zeros in all four components, w too, and the result 0.
int wqVecNormalize(WqVector* out, const WqVector* v) {
    const float len = wqVecLength(v);
    if (len == 0.0f) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0;
    }
    *out = {v->x / len, v->y / len, v->z / len, 1.0f};
    return 1;
}
