#pragma once
// The camera data record of the graphics library (80 bytes, the layout of "SVCA" data; camera
// motions animate it slot by slot) with its accessors and the view matrix built from it.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvCameraData {
    SvVector eye;
    SvVector target;
    SvVector up;
    SvVector rotation;  // radians x, y, z (z the roll), applied after the look-at
    float extra[4];     // copied, not read here
};
static_assert(sizeof(SvCameraData) == 80 && offsetof(SvCameraData, rotation) == 48);

void SvCameraDataClear(SvCameraData* data);
// A null source clears the destination. Returns 1.
int SvCameraDataCopy(SvCameraData* dst, const SvCameraData* src);
void SvCameraDataRelease(SvCameraData* data);
void SvCameraDataSetEye(SvCameraData* data, const SvVector* v);
void SvCameraDataSetTarget(SvCameraData* data, const SvVector* v);
void SvCameraDataSetUp(SvCameraData* data, const SvVector* v);
void SvCameraDataSetRotation(SvCameraData* data, const SvVector* v);
void SvCameraDataGetEye(SvVector* out, const SvCameraData* data);
void SvCameraDataGetTarget(SvVector* out, const SvCameraData* data);
void SvCameraDataGetUp(SvVector* out, const SvCameraData* data);
void SvCameraDataGetRotation(SvVector* out, const SvCameraData* data);
// Look-at of eye, target and up (up straightened against the view direction), followed by the
// rotation about Z, Y and X in view space.
void SvCameraDataBuildView(SvMatrix* out, const SvCameraData* data);
// Radians as angle units, truncated; a value that is not finite or leaves the 32-bit range
// counts as 0.
int32_t SvRadiansToUnits(float radians);
