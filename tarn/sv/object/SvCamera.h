/*
 * Gives the camera many thin entry points over a few out-of-line ones: the vector, single-axis and
 * eye-only forms just forward their arguments. A motion object pairs motion data with a frame
 * number; the caller sets the frame, then passes the motion to ApplyMotion or ApplyMotionRelative
 * of a camera.
 */
#pragma once
// The camera object: eye, target, up and roll, with the view matrix rebuilt lazily; camera
// motions applied absolutely or on top of the current view.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/motion/SvCameraData.h"
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tarn/sv/object/SvObject.h"

class SvCameraMotion;

class SvCamera : public SvObject {
  public:
    // Two pairs are kept: GetPosition and GetTarget read the effective members, so code that
    // touches eye or target directly may see other values.
    SvVector eye, effectiveEye;
    SvVector target, effectiveTarget;
    SvVector up;
    int32_t roll = 0;
    int32_t dirty = 1;
    SvMatrix view;
    SvCameraData core;

    SvCamera();
    // "HCAM" chunk; anything else fails (error 103).
    explicit SvCamera(SvChunkHeader* chunk);
    ~SvCamera() override;

    void SetPosition(float x, float y, float z);
    // The pointer is read at once and not kept by this overload, and it must not be null.
    void SetPosition(const SvVector* v) { SetPosition(v->x, v->y, v->z); }
    void SetTarget(float x, float y, float z);
    void SetTarget(const SvVector* v) { SetTarget(v->x, v->y, v->z); }
    void SetUp(const SvVector* v);
    void SetRoll(int32_t r);
    void AddRoll(int32_t d);
    void Set(const SvVector* eyeAt, const SvVector* targetAt, int32_t r);
    void SetEyeTarget(const SvVector* eyeAt, const SvVector* targetAt);
    void GetPosition(SvVector* out) const { *out = effectiveEye; }
    void GetTarget(SvVector* out) const { *out = effectiveTarget; }
    void GetUp(SvVector* out) const { *out = up; }
    void GetRoll(int32_t* out) const { *out = roll; }
    int32_t GetRoll() const { return roll; }
    void Move(int moveEye, int moveTarget, float dx, float dy, float dz);
    void MoveLocal(int moveEye, int moveTarget, float x, float y, float z);
    void MoveLocalEye(const SvVector* v) { MoveLocal(1, 0, v->x, v->y, v->z); }
    void Turn(int32_t a, int32_t b, int32_t c);
    // The Y angle goes second, as in OrbitY; OrbitX puts its angle first.
    void TurnY(int32_t a) { Turn(0, a, 0); }
    void Orbit(int32_t a, int32_t b, int32_t c);
    void OrbitX(int32_t a) { Orbit(a, 0, 0); }
    void OrbitY(int32_t a) { Orbit(0, a, 0); }
    const SvMatrix* GetViewMatrix();
    void GetViewMatrixCopy(SvMatrix* out);
    int ApplyMotion(SvCameraMotion* motion);
    int ApplyMotionRelative(SvCameraMotion* motion);

    // View matrix rebuilds since construction (diagnostics and tests).
    int rebuilds = 0;

  private:
    void defaults();
    void rebuild();
    void rotateAbout(SvVector* d, const SvVector* axis, int32_t angle) const;
    void turnOrOrbit(bool orbit, int32_t a, int32_t b, int32_t c);
};

class SvCameraMotion : public SvObject {
  public:
    const SvMotionHeader* data = nullptr;
    float frame = 0.0f;

    explicit SvCameraMotion(SvChunkHeader* chunk);
    ~SvCameraMotion() override;
    // Stored as given, with no clamp to the length of the motion.
    void SetFrame(float f) { frame = f; }
    float GetFrame() const { return frame; }
};
