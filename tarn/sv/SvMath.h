#pragma once
// Vectors of four floats (w = 1 for points), row-vector 4x4 matrices (translation in row 3,
// p' = p x M), quaternions (x, y, z, w), rotation triples in angle units of 65536 per turn, the
// table-free sine and cosine, and the three 64-bit linear congruential random streams.
// Everything is single precision as the game computes it.
#include <cstdint>

struct alignas(16) SvVector {
    float x, y, z, w;
};
struct SvVector2 {
    float x, y;
};
struct alignas(16) SvQuat {
    float x, y, z, w;
};
struct alignas(16) SvMatrix {
    float m[4][4];
};
struct SvRot {
    int32_t x, y, z, w;
};
static_assert(sizeof(SvVector) == 16 && sizeof(SvMatrix) == 64 && sizeof(SvRot) == 16);

constexpr float kSvUnitsPerRadian = 10430.378f;
constexpr float kSvRadiansPerUnit = 9.58738e-5f;
constexpr float kSvPi = 3.14159265358979f;

// ---- Vectors ----
void SvVec3Zero(SvVector* v);
void SvVec3Set(SvVector* v, float x, float y, float z);
void SvVec4Set(SvVector* v, float x, float y, float z, float w);
void SvVec4Copy(SvVector* dst, const SvVector* src);
void SvVec4MemCopy(SvVector* dst, const SvVector* src);
void SvVec2Set(SvVector2* v, float x, float y);
void SvVec3AddInPlace(SvVector* v, const SvVector* a);
void SvVec3SubInPlace(SvVector* v, const SvVector* a);
void SvVec3MulInPlace(SvVector* v, const SvVector* a);
void SvVec3AddXYZ(SvVector* v, float x, float y, float z);
void SvVec3ScaleInPlace(SvVector* v, float s);
SvVector* SvVec3AddAssign(SvVector* v, const SvVector* a);
SvVector* SvVec3SubAssign(SvVector* v, const SvVector* a);
SvVector* SvVec3MulAssign(SvVector* v, const SvVector* a);
SvVector* SvVec3ScaleAssign(SvVector* v, float s);
void SvVec3Sum(SvVector* out, const SvVector* a, const SvVector* b);
void SvVec3Diff(SvVector* out, const SvVector* a, const SvVector* b);
// With b null: out.xyz += a.xyz (respectively -=). out.w is untouched.
void SvVec3Add(SvVector* out, const SvVector* a, const SvVector* b);
void SvVec3Sub(SvVector* out, const SvVector* a, const SvVector* b);
// With v null: out.xyz *= s.
void SvVec3Scale(SvVector* out, const SvVector* v, float s);
void SvVec3Scaled(SvVector* out, const SvVector* v, float s);
void SvVec3Divided(SvVector* out, const SvVector* v, float s);
void SvVec3Negate(SvVector* out, const SvVector* v);
void SvVec3Lerp(SvVector* out, const SvVector* a, const SvVector* b, float t);
void SvVec3Cross(SvVector* out, const SvVector* a, const SvVector* b);
float SvVec3Dot(const SvVector* a, const SvVector* b);
float SvVec3Length(const SvVector* v);
float SvVec3Magnitude(const SvVector* v);
float SvVec3GetLength(const SvVector* v);
float SvVec3GetLengthSq(const SvVector* v);
// in null means in = out.
void SvVec3Normalize(SvVector* out, const SvVector* in);
void SvVecArrayGetDir(SvVector* out, const SvVector* array, int i);
void SvVecArraySetDir(SvVector* array, int i, const SvVector* v);

// ---- Rotation triples ----
void SvRotZero(SvRot* r);
void SvRotSet(SvRot* r, int32_t x, int32_t y, int32_t z);
void SvRotCopy(SvRot* dst, const SvRot* src);
void SvRotAddInPlace(SvRot* r, const SvRot* a);
SvRot* SvRotAddAssign(SvRot* r, const SvRot* a);
void SvRotSubInPlace(SvRot* r, const SvRot* a);
void SvRotDiff(SvRot* out, const SvRot* a, const SvRot* b);

// ---- Matrices ----
void SvMtxIdentity(SvMatrix* m);
void SvMtxTranspose(SvMatrix* dst, const SvMatrix* src);
void SvMtxGetTranslation(SvVector* v, const SvMatrix* m);
void SvMtxSetTranslation(SvMatrix* m, const SvVector* v);
void SvMtxCopyWithTranslation(SvMatrix* dst, const SvMatrix* src, const SvVector* v);
void SvMtxCopyRotation(SvMatrix* dst, const SvMatrix* src);
void SvMtxCopyTranslation(SvMatrix* dst, const SvMatrix* src);
void SvMtxTransformPoint(SvVector* out, const SvMatrix* m, const SvVector* p);
void SvMtxProjectPoint(SvVector* out, const SvMatrix* m, const SvVector* p);
void SvMtxProjectPoints(SvVector* out, const SvMatrix* m, const SvVector* in, int count);
void SvMtxTransformVector(SvVector* out, const SvMatrix* m, const SvVector* v);
// dst = R x src: the rotation applies in the local space of src.
void SvMtxRotateX(SvMatrix* dst, const SvMatrix* src, int32_t angle);
void SvMtxRotateY(SvMatrix* dst, const SvMatrix* src, int32_t angle);
void SvMtxRotateZ(SvMatrix* dst, const SvMatrix* src, int32_t angle);
void SvMtxRotateQuat(SvMatrix* dst, const SvMatrix* src, const SvQuat* q);
void SvMtxTranslateInPlace(SvMatrix* m, const SvVector* v);
void SvMtxTranslate(SvMatrix* dst, const SvMatrix* src, const SvVector* v);
// out = a x b (a applies first); out may alias either input.
void SvMtxMultiply(SvMatrix* out, const SvMatrix* a, const SvMatrix* b);
// General 4x4 inverse; returns 0 (and leaves out untouched) for a singular matrix.
int SvMtxInverse(SvMatrix* out, const SvMatrix* m);

// ---- Quaternions ----
void SvQuatCopy(SvQuat* dst, const SvQuat* src);
void SvQuatSet(SvQuat* q, float x, float y, float z, float w);
void SvQuatFromAxisAngle(SvQuat* q, const SvVector* axis, int32_t angle);
void SvQuatConjugate(SvQuat* dst, const SvQuat* src);
void SvQuatMultiply(SvQuat* out, const SvQuat* a, const SvQuat* b);
void SvQuatNormalize(SvQuat* dst, const SvQuat* src);
void SvQuatLerp(SvQuat* out, const SvQuat* a, const SvQuat* b, float t);
void SvQuatSlerp(SvQuat* out, const SvQuat* a, const SvQuat* b, float t);
void SvQuatToMatrix(SvMatrix* m, const SvQuat* q);
void SvQuatFromMatrix(SvQuat* q, const SvMatrix* m);
void SvQuatFromRotXYZ(SvQuat* q, const SvRot* r);
void SvQuatFromRadXYZ(SvQuat* q, const SvVector* rad);
void SvQuatFromRotZXY(SvQuat* q, const SvRot* r);
void SvQuatToRotXYZ(SvRot* r, const SvQuat* q);
void SvQuatToRotZXY(SvRot* r, const SvQuat* q);
void SvQuatFromVectors(SvQuat* q, const SvVector* a, const SvVector* b);
void SvQuatRotateVector(SvVector* out, const SvQuat* q, const SvVector* v);

// ---- Sine, cosine and random numbers ----
void SvSinCos(float* sinOut, float* cosOut, int32_t angle);
float SvRandFloat(float max);
uint32_t SvRandInt(uint32_t n);
uint64_t SvSetRandSeedA(uint64_t seed);
uint64_t SvSetRandSeedB(uint64_t seed);
uint64_t SvSetCRandSeed(uint64_t seed);
void SvSetRandSeeds();

// A caller-owned random stream with the same step as the global ones.
class SvRandStream {
  public:
    SvRandStream() = default;
    uint64_t SetSeed(uint64_t seed);
    uint32_t NextInt(uint32_t n);

  private:
    uint64_t state_ = 0;
};

// A stream of two 32-bit state words (low, high) stepped like `SvRandStream`.
struct SvRandom {
    uint32_t low;
    uint32_t high;
};
void SvRandomInit(SvRandom* stream);
void SvRandomSeed(SvRandom* stream, uint32_t low, uint32_t high);
// Steps the state and gives a number below n (0 for n 0).
uint32_t SvRandomBelow(SvRandom* stream, uint32_t n);
