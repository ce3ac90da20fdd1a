#pragma once
// Geometry and time helpers of the match engine: pitch coordinates, rotation matrices, clock.
#include <cstdint>

struct PkbVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
struct PkbVec2 {
    float u = 0.0f;
    float v = 0.0f;
};
// A rectangle of the pitch: limits along z, then along x.
struct PkbBounds {
    float z0, z1, x0, x1;
};
// Nine floats in row order.
struct PkbMatrix3 {
    float m[9];
};

// x0 maps to u = +1 and x1 to u = -1; z0 to v = -1 and z1 to v = +1. An axis of zero extent
// answers 0 on that axis.
void PkbToNormalized(PkbVec2* out, const PkbVec3* world, const PkbBounds* bounds);
// The inverse of PkbToNormalized, on the ground (y = 0).
void PkbToWorld(PkbVec3* out, const PkbVec2* normalized, const PkbBounds* bounds);
// Scales x and z to unit length in the ground plane, y unchanged; returns the scale factor.
// A vector with no ground extent is left as it is and 0 is returned.
float PkbFlatNormalize(PkbVec3* out, const PkbVec3* v);
// Rotation about a unit axis by a 16-bit angle (65536 a turn).
void PkbAxisRotation(PkbMatrix3* out, const PkbVec3* axis, int32_t angle);
// Each row scaled to length 1; a zero row stays zero.
void PkbNormalizeRows(PkbMatrix3* out, const PkbMatrix3* m);
// out[0] = componentwise minimum, out[1] = componentwise maximum of the two vectors.
void PkbBoundsOf(PkbVec3 out[2], const PkbVec3 pair[2]);
// Whole minutes and seconds of a frame count (30 frames a second); returns the frames left.
// Either out pointer may be null.
float PkbFramesToClock(int32_t* minutes, int32_t* seconds, float frames);
// A formation cell (columns 0-20, rows 0-16) onto -1..+1, row 0 at v = +1.
void PkbGridToNormalized(PkbVec2* out, int32_t column, int32_t row);
