/*
 * Keeps a camera as eye, target, up and roll and turns them into a view matrix only when one is
 * asked for. Changes set dirty, and GetViewMatrix rebuilds through core when it finds the mark.
 * The effective eye and target follow the plain ones as these are set; ApplyMotionRelative is the
 * exception, writing the view and the effective pair directly and leaving eye and target alone.
 * Roll is counted in units of 65536 to a full turn.
 */
#include "tarn/sv/object/SvCamera.h"

#include <cmath>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

namespace {
// 65536 / 2 pi, so a quarter turn of 1.5708 radians becomes 16384.
constexpr float kRadToAngle = 10430.378f;
constexpr float kTwoPi = 6.2831855f;

void point(SvVector* v, float x, float y, float z) {
    SvVec4Set(v, x, y, z, 1.0f);
}

// An angle in 16-bit turn units; a value from camera data that is not finite or leaves the
// 32-bit range counts as 0.
int32_t toAngle(float units) {
    // The test precedes the cast because converting a float outside the int32_t range is undefined
    // in C++. The bound is the largest float below 2^31.
    if (!std::isfinite(units) || std::fabs(units) >= 2147483520.0f)
        return 0;
    return int32_t(units);
}
}  // namespace

void SvCamera::defaults() {
    point(&eye, 0, 0, 0);
    effectiveEye = eye;
    point(&target, 0, 0, -1);
    effectiveTarget = target;
    point(&up, 0, 1, 0);
    roll = 0;
    dirty = 1;
    SvMtxIdentity(&view);
}

SvCamera::SvCamera() : SvObject(nullptr) {
    SetTag("HCAM");
    defaults();
    SvCameraDataClear(&core);
    if (IsFailed() || !SvCameraDataCopy(&core, nullptr)) {
        SvReportObjectError(3, 103);
        flags |= kSvObjectFailed;
        return;
    }
    flags |= kSvObjectCreated;
}

SvCamera::SvCamera(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HCAM");
    defaults();
    SvCameraDataClear(&core);
    if (IsFailed() || !SvCameraDataLoad(&core, container)) {
        SvReportObjectError(3, 103);
        flags |= kSvObjectFailed;
        return;
    }
    eye = effectiveEye = core.eye;
    target = effectiveTarget = core.target;
    up = core.up;
    // Roll has the opposite sign to the rotation in core, and rebuild negates it again: a z of pi
    // / 2 is kept as -16384 and goes back as pi / 2.
    roll = toAngle(core.rotation.z * -kRadToAngle);
    flags |= kSvObjectCreated;
}

SvCamera::~SvCamera() {
    // The constructors set the created flag only after core has been filled, so it decides whether
    // there is data to release.
    if (IsCreated())
        SvCameraDataRelease(&core);
}

void SvCamera::SetPosition(float x, float y, float z) {
    point(&eye, x, y, z);
    effectiveEye = eye;
    dirty = 1;
}

void SvCamera::SetTarget(float x, float y, float z) {
    point(&target, x, y, z);
    effectiveTarget = target;
    dirty = 1;
}

void SvCamera::SetUp(const SvVector* v) {
    up = *v;
    dirty = 1;
}

void SvCamera::SetRoll(int32_t r) {
    roll = r;
    dirty = 1;
}

void SvCamera::AddRoll(int32_t d) {
    roll += d;
    dirty = 1;
}

void SvCamera::Set(const SvVector* e, const SvVector* t, int32_t r) {
    SetPosition(e);
    SetTarget(t);
    SetRoll(r);
}

void SvCamera::SetEyeTarget(const SvVector* e, const SvVector* t) {
    SetPosition(e);
    SetTarget(t);
}

void SvCamera::Move(int moveEye, int moveTarget, float dx, float dy, float dz) {
    if (moveEye) {
        SvVec3AddXYZ(&eye, dx, dy, dz);
        effectiveEye = eye;
    }
    if (moveTarget) {
        SvVec3AddXYZ(&target, dx, dy, dz);
        effectiveTarget = target;
    }
    dirty = 1;
}

void SvCamera::MoveLocal(int moveEye, int moveTarget, float x, float y, float z) {
    SvRot r;
    SvRotFromDirXYZ(&r, target.x - eye.x, target.y - eye.y, target.z - eye.z);
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateZ(&m, &m, r.z);
    SvMtxRotateY(&m, &m, r.y);
    SvMtxRotateX(&m, &m, r.x);
    SvVector in, out;
    // w = 0 makes this a direction, which a matrix turns but does not translate.
    SvVec4Set(&in, x, y, z, 0.0f);
    SvMtxTransformVector(&out, &m, &in);
    Move(moveEye, moveTarget, out.x, out.y, out.z);
}

void SvCamera::rotateAbout(SvVector* d, const SvVector* axis, int32_t angle) const {
    SvVector n;
    SvVec3Normalize(&n, axis);
    SvQuat q;
    SvQuatFromAxisAngle(&q, &n, angle);
    SvMatrix m;
    SvQuatToMatrix(&m, &q);
    SvVector in = *d, out;
    in.w = 0.0f;
    SvMtxTransformVector(&out, &m, &in);
    d->x = out.x;
    d->y = out.y;
    d->z = out.z;
}

// Orbit swings the eye about the target, and turning swings the target about the eye. The work is
// done on a local offset, so an early return leaves the camera untouched, roll included.
void SvCamera::turnOrOrbit(bool orbit, int32_t a, int32_t b, int32_t c) {
    SvVector d;
    if (orbit)
        SvVec3Sub(&d, &eye, &target);
    else
        SvVec3Sub(&d, &target, &eye);
    SvVector axis1;
    SvVec3Cross(&axis1, &up, &d);
    // With the view along up the cross product vanishes and gives no axis to normalize.
    if (SvVec3GetLengthSq(&axis1) < 1e-7f)
        return;
    rotateAbout(&d, &axis1, a);
    SvVector axis2;
    // Taken from the offset already turned by a. With up +y, an offset along -z and a = 0, axis1
    // is -x and axis2 is +y.
    SvVec3Cross(&axis2, &d, &axis1);
    if (SvVec3GetLengthSq(&axis2) < 1e-7f)
        return;
    rotateAbout(&d, &axis2, b);
    roll += c;
    if (orbit) {
        SvVec3Add(&eye, &target, &d);
        eye.w = 1.0f;
        effectiveEye = eye;
    } else {
        SvVec3Add(&target, &eye, &d);
        target.w = 1.0f;
        effectiveTarget = target;
    }
    dirty = 1;
}

void SvCamera::Turn(int32_t a, int32_t b, int32_t c) {
    turnOrOrbit(false, a, b, c);
}

void SvCamera::Orbit(int32_t a, int32_t b, int32_t c) {
    turnOrOrbit(true, a, b, c);
}

void SvCamera::rebuild() {
    core.eye = eye;
    core.target = target;
    core.up = up;
    SvVec4Set(&core.rotation, 0.0f, 0.0f, -float(roll) * kTwoPi / 65536.0f, 1.0f);
    SvCameraDataBuildView(&view, &core);
    dirty = 0;
    ++rebuilds;
}

const SvMatrix* SvCamera::GetViewMatrix() {
    if (dirty)
        rebuild();
    return &view;
}

void SvCamera::GetViewMatrixCopy(SvMatrix* out) {
    *out = *GetViewMatrix();
}

int SvCamera::ApplyMotion(SvCameraMotion* motion) {
    if (!IsCreated() || !motion || !motion->IsCreated())
        return 0;
    SvCameraMotionEval(&core, motion->data, motion->frame);
    // The motion wrote only to core, which rebuild overwrites from these fields, so the result has
    // to be copied back.
    eye = effectiveEye = core.eye;
    target = effectiveTarget = core.target;
    up = core.up;
    roll = toAngle(core.rotation.z * -kRadToAngle);
    dirty = 1;
    return 1;
}

int SvCamera::ApplyMotionRelative(SvCameraMotion* motion) {
    if (!IsCreated() || !motion || !motion->IsCreated())
        return 0;
    SvCameraData scratch;
    if (!SvCameraDataCopy(&scratch, nullptr)) {
        SvReportObjectError(3, 103);
        return 0;
    }
    // The view may still hold the product of an earlier call. Rebuilding from eye and target keeps
    // motions from piling up.
    dirty = 1;
    const SvMatrix v = *GetViewMatrix();
    SvCameraMotionEval(&scratch, motion->data, motion->frame);
    SvVector span;
    SvVec3Sub(&span, &scratch.target, &scratch.eye);
    // A view matrix does not hold the distance to the target, so it is taken from the motion
    // before scratch is released.
    const float distance = SvVec3Length(&span);
    SvMatrix m;
    SvCameraDataBuildView(&m, &scratch);
    SvCameraDataRelease(&scratch);
    SvMtxMultiply(&view, &v, &m);
    SvMatrix w;
    SvMtxInverse(&w, &view);
    // The inverse of a view is the camera's placement in the world: row 3 is the eye, and -z is
    // the viewing direction.
    SvVec4Set(&effectiveEye, w.m[3][0], w.m[3][1], w.m[3][2], 1.0f);
    SvVector forward, dir;
    SvVec4Set(&forward, 0.0f, 0.0f, -1.0f, 0.0f);
    SvMtxTransformVector(&dir, &w, &forward);
    SvVec4Set(&effectiveTarget, effectiveEye.x + dir.x * distance,
              effectiveEye.y + dir.y * distance, effectiveEye.z + dir.z * distance, 1.0f);
    // Left dirty, the next GetViewMatrix would replace the combined view with one built from eye
    // and target alone.
    dirty = 0;
    return 1;
}

SvCameraMotion::SvCameraMotion(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HCMT");
    if (IsFailed() || !SvCameraMotionLoad(&data, container)) {
        data = nullptr;
        SvReportObjectError(3, 104);
        flags |= kSvObjectFailed;
        return;
    }
    flags |= kSvObjectCreated;
}

SvCameraMotion::~SvCameraMotion() {
    if (IsCreated())
        SvCameraMotionRelease(&data);
}
