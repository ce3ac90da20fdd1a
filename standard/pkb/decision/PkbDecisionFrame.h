#pragma once
// Side frames of the decision code: side 1 sees the pitch with x and z negated.
#include <cmath>
#include <cstdint>

namespace pkbdecision {

inline float Sign(int32_t side) {
    return side == 1 ? -1.0f : 1.0f;
}

inline void ToFrame(float out[3], const float p[3], int32_t side) {
    out[0] = p[0] * Sign(side);
    out[1] = p[1];
    out[2] = p[2] * Sign(side);
}

// Distance in x and z.
inline float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

inline float FlatSquared(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

}  // namespace pkbdecision
