/*
 * Turns pad or stick input into a ground-plane vector relative to the camera, and converts between
 * vectors and angles of 65536 units per turn. The installed source is shared by every call and
 * supplies the camera, the input and the script's hold.
 */
#include "tarn/slg/battle/SlgMoveInput.h"

#include <cmath>

#include "tarn/sv/object/SvModel.h"

namespace {

SlgMoveInputSource g_source;
bool g_installed = false;

// Corrects by one turn at most, so the input must lie within a turn of the range: 40000 becomes
// -25536.
int32_t wrapAngle(int32_t a) {
    if (a > 32767)
        a -= 65536;
    else if (a < -32768)
        a += 65536;
    return a;
}

}  // namespace

void SlgSetMoveInputSource(const SlgMoveInputSource* source) {
    g_installed = source != nullptr;
    g_source = source ? *source : SlgMoveInputSource{};
}

void SlgMovementVector(SvVector* out, int32_t mode) {
    const SvVector zero = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!g_installed || (g_source.scriptHoldsControl && g_source.scriptHoldsControl())) {
        if (out)
            *out = zero;
        return;
    }
    SvVector eye = zero, look = zero;
    if (!g_source.camera || !g_source.camera(&eye, &look)) {
        *out = zero;
        return;
    }
    const float dx = look.x - eye.x, dz = look.z - eye.z;
    // The half turn makes up point away from the camera. Looking along +z gives theta 0x8000, sine
    // 0 and cosine -1, so y = 1 yields z = 1.
    const int32_t theta = int32_t(std::atan2(dx, dz) * kSlgRadToAngle) + 0x8000;
    float s = 0.0f, c = 0.0f;
    SvSinCos(&s, &c, theta);
    float x = 0.0f, y = 0.0f;
    if (mode == 2) {
        const uint32_t held = g_source.heldDirections ? g_source.heldDirections() : 0u;
        if (held & 0x4u)
            x -= 1.0f;
        if (held & 0x8u)
            x += 1.0f;
        if (held & 0x1u)
            y += 1.0f;
        if (held & 0x2u)
            y -= 1.0f;
    } else if (g_source.stick) {
        g_source.stick(&x, &y, 0.3f);
    }
    *out = {x * c - y * s, 0.0f, -x * s - y * c, 1.0f};
}

void SlgRotateVector(SvVector* out, const SvVector* in, int32_t angle) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateY(&m, &m, angle);
    // Copied first so that out and in may be the same vector.
    const SvVector v = *in;
    SvMtxTransformVector(out, &m, &v);
}

void SlgDirectionToAngles(int32_t out[3], const SvVector* v) {
    const float h = std::sqrt(v->x * v->x + v->z * v->z);
    out[0] = out[1] = out[2] = 0;
    if (std::fabs(h) <= 0.001f)
        return;
    out[0] = wrapAngle(int32_t(std::atan2(v->y, h) * kSlgRadToAngle));
    // Near x = 0 the yaw is picked by the sign of z alone.
    if (std::fabs(v->x) <= 0.001f)
        out[1] = v->z > 0.0f ? 32768 : 0;
    else
        out[1] = wrapAngle(-int32_t(std::atan2(v->x, -v->z) * kSlgRadToAngle));
}

float SlgMotionLastFrame(const SvMotion* motion) {
    return motion ? motion->GetLength() - 1.0f : 0.0f;
}
