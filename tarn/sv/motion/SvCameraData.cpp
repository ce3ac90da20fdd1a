/*
 * Stores camera records and builds their view matrix. The accessors copy whole vectors, and
 * nothing is derived until the matrix is built, so the fields can be set in any order beforehand.
 * Building forms the look-at first, then multiplies in the rotation, with its angles converted to
 * integer units.
 */
#include "tarn/sv/motion/SvCameraData.h"

#include <cmath>
#include <cstring>

void SvCameraDataClear(SvCameraData* data) {
    std::memset(data, 0, sizeof *data);
}

int SvCameraDataCopy(SvCameraData* dst, const SvCameraData* src) {
    if (src)
        std::memcpy(dst, src, sizeof *dst);
    else
        SvCameraDataClear(dst);
    return 1;
}

void SvCameraDataRelease(SvCameraData*) {}

void SvCameraDataSetEye(SvCameraData* d, const SvVector* v) {
    d->eye = *v;
}
void SvCameraDataSetTarget(SvCameraData* d, const SvVector* v) {
    d->target = *v;
}
void SvCameraDataSetUp(SvCameraData* d, const SvVector* v) {
    d->up = *v;
}
void SvCameraDataSetRotation(SvCameraData* d, const SvVector* v) {
    d->rotation = *v;
}
void SvCameraDataGetEye(SvVector* out, const SvCameraData* d) {
    *out = d->eye;
}
void SvCameraDataGetTarget(SvVector* out, const SvCameraData* d) {
    *out = d->target;
}
void SvCameraDataGetUp(SvVector* out, const SvCameraData* d) {
    *out = d->up;
}
void SvCameraDataGetRotation(SvVector* out, const SvCameraData* d) {
    *out = d->rotation;
}

int32_t SvRadiansToUnits(float radians) {
    const float units = radians * kSvUnitsPerRadian;
    // Converting a float outside the int32_t range is undefined in C++. The limit is the largest
    // float below 2^31, and NaN needs the isfinite test because it fails every comparison.
    if (!std::isfinite(units) || std::fabs(units) >= 2147483520.0f)
        return 0;
    return int32_t(units);
}

void SvCameraDataBuildView(SvMatrix* out, const SvCameraData* d) {
    SvVector z{}, y{}, x{}, along{};
    SvVec3Sub(&z, &d->eye, &d->target);
    SvVec3Normalize(&z, &z);
    // Removes the part of up that lies along z: z (0, 0, 1) and up (0, 1, 1) leave y = (0, 1, 0).
    SvVec3Scale(&along, &z, SvVec3Dot(&z, &d->up));
    SvVec3Sub(&y, &d->up, &along);
    SvVec3Normalize(&y, &y);
    SvVec3Cross(&x, &y, &z);
    // Axes in rows with their eye offsets, then transposed: axes in the columns and the
    // translation row (-x.eye, -y.eye, -z.eye, 1).
    SvMatrix work;
    const SvVector* axes[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        work.m[r][0] = axes[r]->x;
        work.m[r][1] = axes[r]->y;
        work.m[r][2] = axes[r]->z;
        work.m[r][3] = -SvVec3Dot(axes[r], &d->eye);
    }
    // This row becomes the last column after the transpose, which keeps w at 1 for transformed
    // points.
    work.m[3][0] = work.m[3][1] = work.m[3][2] = 0.0f;
    work.m[3][3] = 1.0f;
    SvMatrix look;
    SvMtxTranspose(&look, &work);
    SvMatrix rot;
    SvMtxIdentity(&rot);
    SvMtxRotateZ(&rot, &rot, SvRadiansToUnits(d->rotation.z));
    SvMtxRotateY(&rot, &rot, SvRadiansToUnits(d->rotation.y));
    SvMtxRotateX(&rot, &rot, SvRadiansToUnits(d->rotation.x));
    SvMtxMultiply(out, &look, &rot);
}
