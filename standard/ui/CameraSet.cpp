/*
 * Turns a camera into view and projection matrices and carries world points through them to screen
 * coordinates. Build overwrites the shared lookAt, view and projection, so the latest ApplyCamera
 * or valid ActivateSlot decides what WorldToScreen and ScreenLengthOfHeight measure. Until one of
 * them has run, both matrices are the identity set by the constructor.
 */
#include "standard/ui/CameraSet.h"

#include <cmath>

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqVisibility.h"

CameraSet::CameraSet() {
    wqMatIdentity(&view);
    wqMatIdentity(&projection);
    viewport.Capture();
}

void CameraSet::SetCamera(int32_t n, const Camera3D& camera) {
    if (n >= 0 && n < kSlots) {
        slots[n].CopyFrom(camera);
    }
}

const Camera3D* CameraSet::GetSlot(int32_t n) const {
    return n >= 0 && n < kSlots ? &slots[n] : nullptr;
}

void CameraSet::ApplyCamera(const Camera3D& camera) {
    current.CopyFrom(camera);
    Build(current, false);
}

// Builds straight from the slot and leaves current as it was, so current need not match the
// matrices afterwards. An index outside 0..7 changes neither the matrices nor the GE.
void CameraSet::ActivateSlot(int32_t n) {
    if (n >= 0 && n < kSlots) {
        Build(slots[n], true);
    }
}

void CameraSet::Build(const Camera3D& camera, bool toGe) {
    lookAt.zero = 0;
    lookAt.fov = camera.fov;
    // The record holds the fixed screen ratio, about 1.765; the projection below takes
    // camera.aspect instead.
    lookAt.aspect = 480.0f / 272.0f;
    lookAt.nearDistance = camera.nearDistance;
    lookAt.farDistance = camera.farDistance;
    const float eye[3] = {camera.eye.x, camera.eye.y, camera.eye.z};
    const float target[3] = {camera.target.x, camera.target.y, camera.target.z};
    for (int i = 0; i < 3; ++i) {
        lookAt.eye[i] = eye[i];
        lookAt.target[i] = target[i];
    }
    // Up: the view direction crossed with world up, crossed back with the direction; the roll
    // is not applied.
    WqVector d;
    // With a direction of (0, 0, -5), n is (0, 0, -1), a becomes (1, 0, 0), b (0, 5, 0) and up (0,
    // 1, 0). The length of d only scales b, which the last normalise removes.
    wqVecSub(&d, &camera.target, &camera.eye);
    d.w = 0.0f;
    WqVector n;
    wqVecNormalize(&n, &d);
    const WqVector worldUp = {0.0f, 1.0f, 0.0f, 0.0f};
    WqVector a;
    wqVecCross(&a, &n, &worldUp);
    WqVector b;
    wqVecCross(&b, &a, &d);
    WqVector up;
    wqVecNormalize(&up, &b);
    lookAt.up[0] = up.x;
    lookAt.up[1] = up.y;
    lookAt.up[2] = up.z;
    wqMatLookAt(&view, &lookAt);
    if (toGe) {
        wqSetClipRange(camera.nearDistance, camera.farDistance);
    }
    wqMatPerspective(&projection, camera.fov, camera.aspect, camera.nearDistance,
                     camera.farDistance);
    // These two elements multiply view z in ProjectView, so after the divide by w they shift the
    // picture equally at every depth. They must be written after wqMatPerspective fills the matrix
    // and before wqSetProjection loads it.
    projection.m[8] = camera.offsetX;
    projection.m[9] = camera.offsetY;
    if (toGe) {
        wqSetProjection(&projection, 0);
    }
}

// Takes a point already in view space. The matrix is stored by columns, with the translation in
// elements 12 to 14. On 0, out is left unwritten.
int32_t CameraSet::ProjectView(float out[3], const WqVector& v) const {
    const float* p = projection.m;
    const float cx = p[0] * v.x + p[4] * v.y + p[8] * v.z + p[12];
    const float cy = p[1] * v.x + p[5] * v.y + p[9] * v.z + p[13];
    const float cz = p[2] * v.x + p[6] * v.y + p[10] * v.z + p[14];
    const float cw = p[3] * v.x + p[7] * v.y + p[11] * v.z + p[15];
    if (std::fabs(cw) <= 0.00001f) {
        return 0;
    }
    // With scaleX 240, translateX 2048 and offsetX 1808, a cx / cw of 0.5 gives 120 + 2048 - 1808
    // = 360. Depth has no offset to take away.
    out[0] = viewport.scaleX * (cx / cw) + viewport.translateX - viewport.offsetX;
    out[1] = viewport.scaleY * (cy / cw) + viewport.translateY - viewport.offsetY;
    out[2] = viewport.scaleZ * (cz / cw) + viewport.translateZ;
    return 1;
}

int32_t CameraSet::WorldToScreen(float out[3], const WqVector& point) const {
    WqVector v;
    wqMatTransformPoint(&v, &view, &point);
    return ProjectView(out, v);
}

float CameraSet::ScreenLengthOfHeight(const WqVector& point, float h) const {
    float s0[3];
    if (WorldToScreen(s0, point) == 0) {
        return 0.0f;
    }
    WqVector v;
    // WorldToScreen does not hand back its view-space point, so it is computed again here. Adding
    // h to view y measures along the camera's vertical, not along world up.
    wqMatTransformPoint(&v, &view, &point);
    v.y += h;
    float s1[3];
    if (ProjectView(s1, v) == 0) {
        return 0.0f;
    }
    const float dx = s1[0] - s0[0], dy = s1[1] - s0[1], dz = s1[2] - s0[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
