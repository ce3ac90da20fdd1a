/*
 * Declares plain float structs and the free functions that work on them, with no classes and no
 * allocation visible in the interface. Matrix builders, quaternion operations and vector
 * operations write their result through the first pointer argument, so the caller supplies the
 * storage, while scalar results are returned. Rotations enter as integer angles, quaternions or
 * matrices, and conversion functions lead from one form to another. The motion sampler uses the
 * quaternion half: it turns key angles into quaternions, then blends those.
 */
#pragma once
// The 3D library's arithmetic: scalar helpers on 16-bit angles (65536 per turn), 4x4 matrix
// builders and operators (column-major, column 3 the translation), the fixed-capacity matrix
// stack, quaternions with three interpolations, and 3- and 4-component vectors.
#include <cstdint>

// With columns stored one after another, the element at row r, column c is m[4 * c + r], so the
// translation sits in m[12], m[13] and m[14].
struct WqMatrix {
    float m[16];
};
struct WqVector {
    float x, y, z, w;
};
struct WqVec3 {
    float x, y, z;
};
// The scalar part comes last. The motion sampler fills this struct from four consecutive key
// floats in this order, so reordering the members would break its brace initialisation.
struct WqQuat {
    float x, y, z, w;
};
// The matrices live in the buffer handed to wqMatStackInit, and base and top are just pointers.
// That buffer has to stay alive for as long as the stack is used.
struct wqMatrixStack {
    uint32_t capacity;
    uint32_t depth;
    WqMatrix* base;
    WqMatrix* top;
};

// The factor is 65536 / (2 * pi), and the next constant is its reciprocal. A quarter turn of
// 1.5707963 radians times 10430.378 gives 16384, which is 65536 / 4.
constexpr float kWqRadToAngle = 10430.378f;
constexpr float kWqAngleToRad = 9.58738e-5f;

float wqTruncate(float x);
float wqCeilMagnitude(float x);
float wqSin(int32_t angle);
float wqCos(int32_t angle);
void wqSinCos(int32_t angle, float* s, float* c);
float wqSqrt(float x);
float wqRecipSqrt(float x);

void wqMatIdentity(WqMatrix* out);
void wqMatRotationY(WqMatrix* out, int32_t angle);
void wqMatRotationZ(WqMatrix* out, int32_t angle);
void wqMatRotationX(WqMatrix* out, int32_t angle);
void wqMatRotationXYZ(WqMatrix* out, int32_t x, int32_t y, int32_t z);
void wqMatRotationXZY(WqMatrix* out, int32_t x, int32_t y, int32_t z);
void wqMatRotationZXY(WqMatrix* out, int32_t x, int32_t y, int32_t z);
void wqMatScaling(WqMatrix* out, float x, float y, float z);
void wqMatTranslation(WqMatrix* out, float x, float y, float z);
void wqMatFromQuat(WqMatrix* out, const WqQuat* q);
void wqMatPerspective(WqMatrix* out, int32_t fov, float aspect, float n, float f);

void wqMatCopy(WqMatrix* dst, const WqMatrix* src);
void wqMatMultiply(WqMatrix* dst, const WqMatrix* a, const WqMatrix* b);
int wqMatInverseOrtho(WqMatrix* dst, const WqMatrix* src);
void wqMatRotateQuat(WqMatrix* dst, const WqMatrix* src, const WqQuat* q);
void wqMatRotateX(WqMatrix* dst, const WqMatrix* src, int32_t angle);
void wqMatRotateY(WqMatrix* dst, const WqMatrix* src, int32_t angle);
void wqMatRotateZ(WqMatrix* dst, const WqMatrix* src, int32_t angle);
void wqMatScale(WqMatrix* dst, const WqMatrix* src, float x, float y, float z);
void wqMatTranslate(WqMatrix* dst, const WqMatrix* src, float x, float y, float z);
void wqMatTranslateLocal(WqMatrix* m, float x, float y, float z);
void wqMatScaleLocal(WqMatrix* m, float x, float y, float z);
void wqMatSetTranslation(WqMatrix* m, const WqVector* v);
void wqMatGetTranslation(WqVector* out, const WqMatrix* m);
void wqMatNormalizeAxis(WqMatrix* m, int axis);
void wqMatTransformPoint(WqVector* out, const WqMatrix* m, const WqVector* in);
void wqMatTransformPoint3(WqVec3* out, const WqMatrix* m, const WqVec3* in);
void wqMatRotateVector(WqVector* out, const WqMatrix* m, const WqVector* in);
void wqMatRotateVector3(WqVec3* out, const WqMatrix* m, const WqVec3* in);

void wqMatStackInit(wqMatrixStack* stack, WqMatrix* buffer, uint32_t capacity);
void wqMatStackReset(wqMatrixStack* stack);
WqMatrix* wqMatStackTop(wqMatrixStack* stack);
void wqMatStackLoad(wqMatrixStack* stack, const WqMatrix* m);
void wqMatStackPush(wqMatrixStack* stack, const WqMatrix* m);
void wqMatStackPop(wqMatrixStack* stack);

void wqQuatCopy(WqQuat* out, const WqQuat* q);
void wqQuatIdentity(WqQuat* out);
void wqQuatMultiply(WqQuat* out, const WqQuat* a, const WqQuat* b);
int wqQuatNormalize(WqQuat* out, const WqQuat* q);
int wqQuatInverse(WqQuat* out, const WqQuat* q);
float wqQuatLog(WqQuat* out, const WqQuat* q);
float wqQuatExp(WqQuat* out, const WqQuat* v);
// For these interpolations t is the fraction of the way from q0 to q1, and callers compute it from
// key times before the call.
int wqQuatNlerp(WqQuat* out, const WqQuat* q0, const WqQuat* q1, float t);
void wqQuatSlerp(WqQuat* out, const WqQuat* q0, const WqQuat* q1, float t);
// Builds the inner control for q from its two neighbours. A squad segment needs this twice, once
// for each end, so four consecutive keys take part in one segment.
void wqQuatSquadControl(WqQuat* out, const WqQuat* qprev, const WqQuat* q, const WqQuat* qnext);
// The two controls sit between the end keys in the argument list: start, control of start, control
// of end, end.
void wqQuatSquad(WqQuat* out, const WqQuat* q0, const WqQuat* a0, const WqQuat* a1,
                 const WqQuat* q1, float t);
void wqQuatFromAxisAngle(WqQuat* out, int32_t angle, float x, float y, float z);
void wqQuatFromMatrix(WqQuat* out, const WqMatrix* m);
void wqQuatFromEulerXYZ(WqQuat* out, int32_t x, int32_t y, int32_t z);
void wqQuatFromEulerXZY(WqQuat* out, int32_t x, int32_t y, int32_t z);
void wqQuatFromEulerZXY(WqQuat* out, int32_t x, int32_t y, int32_t z);
// The sampler passes bits 0xF00 of the node flags as order, unshifted, so order is compared in
// that form and is not a small 0, 1, 2 index.
void wqQuatFromEuler(WqQuat* out, int32_t x, int32_t y, int32_t z, int32_t order);

void wqVec3Copy(WqVec3* out, const WqVec3* v);
void wqVec3Add(WqVec3* out, const WqVec3* a, const WqVec3* b);
void wqVec3Sub(WqVec3* out, const WqVec3* a, const WqVec3* b);
void wqVec3Scale(WqVec3* out, const WqVec3* v, float s);
void wqVec3AddScaled(WqVec3* out, const WqVec3* a, const WqVec3* b, float s);
void wqVec3Cross(WqVec3* out, const WqVec3* a, const WqVec3* b);
float wqVec3Length(const WqVec3* v);
float wqVec3Distance(const WqVec3* a, const WqVec3* b);
int wqVec3Normalize(WqVec3* out, const WqVec3* v);
void wqVecSet(WqVector* out, float x, float y, float z);
void wqVecCopy(WqVector* out, const WqVector* v);
void wqVecAdd(WqVector* out, const WqVector* a, const WqVector* b);
void wqVecSub(WqVector* out, const WqVector* a, const WqVector* b);
void wqVecScale(WqVector* out, const WqVector* v, float s);
void wqVecAddScaled(WqVector* out, const WqVector* a, const WqVector* b, float s);
void wqVecCross(WqVector* out, const WqVector* a, const WqVector* b);
float wqVecDot(const WqVector* a, const WqVector* b);
float wqVecLength(const WqVector* v);
float wqVecLengthSq(const WqVector* v);
int wqVecNormalize(WqVector* out, const WqVector* v);
