/*
 * Converts between pitch coordinates, normalised coordinates and formation cells, and supplies the
 * vector, matrix and clock arithmetic used beside them. The functions keep no state and write
 * their results through pointers. PkbToNormalized and PkbToWorld undo each other in x and z as
 * long as the bounds have a nonzero extent on both axes.
 */
#include "standard/pkb/core/PkbGeometry.h"

#include <cmath>

namespace {

constexpr float kAngleToRadians = 6.28318530717958647692f / 65536.0f;
constexpr float kFramesPerMinute = 1800.0f;
constexpr float kFramesPerSecond = 30.0f;

}  // namespace

void PkbToNormalized(PkbVec2* out, const PkbVec3* world, const PkbBounds* bounds) {
    const float width = bounds->x1 - bounds->x0;
    const float length = bounds->z1 - bounds->z0;
    // u runs against x: with x0 = 0, x1 = 10 and x = 2.5 it is 1 - 2 * 2.5 / 10 = 0.5. Points
    // outside the bounds are not clamped and land beyond -1..+1.
    out->u = width != 0.0f ? 1.0f - 2.0f * (world->x - bounds->x0) / width : 0.0f;
    out->v = length != 0.0f ? 2.0f * (world->z - bounds->z0) / length - 1.0f : 0.0f;
}

void PkbToWorld(PkbVec3* out, const PkbVec2* normalized, const PkbBounds* bounds) {
    out->z = (normalized->v + 1.0f) * (bounds->z1 - bounds->z0) / 2.0f + bounds->z0;
    out->x = (normalized->u - 1.0f) * (bounds->x1 - bounds->x0) / -2.0f + bounds->x0;
    out->y = 0.0f;
}

float PkbFlatNormalize(PkbVec3* out, const PkbVec3* v) {
    const float squared = v->x * v->x + v->z * v->z;
    // Written as a negated test so that a NaN, which fails the comparison, also takes this branch
    // and returns 0.
    if (!(squared > 0.0f)) {
        *out = *v;
        return 0.0f;
    }
    const float r = 1.0f / std::sqrt(squared);
    const PkbVec3 in = *v;
    out->x = in.x * r;
    out->y = in.y;
    out->z = in.z * r;
    return r;
}

void PkbAxisRotation(PkbMatrix3* out, const PkbVec3* axis, int32_t angle) {
    // Only the low 16 bits count, read as signed: 49152 becomes -16384, a quarter turn backwards,
    // and whole turns drop out.
    const float radians =
        static_cast<float>(static_cast<int16_t>(angle & 0xffff)) * kAngleToRadians;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float t = 1.0f - c;
    const float x = axis->x;
    const float y = axis->y;
    const float z = axis->z;
    float* m = out->m;
    // The axis is not normalised here, so it must already have length 1. Row 0 is where the x axis
    // ends up: a quarter turn about y makes it (0, 0, -1).
    m[0] = c + x * x * t;
    m[1] = x * y * t + z * s;
    m[2] = x * z * t - y * s;
    m[3] = x * y * t - z * s;
    m[4] = c + y * y * t;
    m[5] = y * z * t + x * s;
    m[6] = x * z * t + y * s;
    m[7] = y * z * t - x * s;
    m[8] = c + z * z * t;
}

void PkbNormalizeRows(PkbMatrix3* out, const PkbMatrix3* m) {
    const PkbMatrix3 in = *m;
    for (int row = 0; row < 3; ++row) {
        const float* r = &in.m[row * 3];
        const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        for (int col = 0; col < 3; ++col) {
            out->m[row * 3 + col] = length > 0.0f ? r[col] / length : 0.0f;
        }
    }
}

void PkbBoundsOf(PkbVec3 out[2], const PkbVec3 pair[2]) {
    // Both vectors are copied first because out may be the same array as pair, and out[0] is
    // written before the maxima are taken.
    const PkbVec3 a = pair[0];
    const PkbVec3 b = pair[1];
    out[0] = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    out[1] = {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

float PkbFramesToClock(int32_t* minutes, int32_t* seconds, float frames) {
    const float wholeMinutes = std::trunc(frames / kFramesPerMinute);
    // The minutes are removed before dividing: 3725 frames leave 125 after 2 minutes, which is 4
    // whole seconds with 5 frames over.
    const float wholeSeconds = std::trunc(std::fmod(frames, kFramesPerMinute) / kFramesPerSecond);
    if (minutes != nullptr) {
        *minutes = static_cast<int32_t>(wholeMinutes);
    }
    if (seconds != nullptr) {
        *seconds = static_cast<int32_t>(wholeSeconds);
    }
    return frames - kFramesPerMinute * wholeMinutes - kFramesPerSecond * wholeSeconds;
}

void PkbGridToNormalized(PkbVec2* out, int32_t column, int32_t row) {
    out->u = static_cast<float>(column - 10) / 10.0f;
    out->v = -static_cast<float>(row - 8) / 8.0f;
}
