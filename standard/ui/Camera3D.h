#pragma once
// Camera3D: the parameters of a perspective camera (eye, target, vertical field of view in
// 16-bit angle units, roll, clip distances, aspect and a projection offset). The camera set
// builds the view and projection matrices from them.
// Module of the screen framework; it uses the 3D library's vectors.
#include <cstdint>

#include "standard/wq/wqMath.h"

class Camera3D {
  public:
    Camera3D() = default;
    virtual ~Camera3D() = default;

    void SetEye(const WqVector& v) { wqVecCopy(&eye, &v); }
    void GetEye(WqVector* out) const { wqVecCopy(out, &eye); }
    void SetTarget(const WqVector& v) { wqVecCopy(&target, &v); }
    void GetTarget(WqVector* out) const { wqVecCopy(out, &target); }
    void SetEye(float x, float y, float z) { eye = {x, y, z, 1.0f}; }
    void SetTarget(float x, float y, float z) { target = {x, y, z, 1.0f}; }
    void SetFov(int32_t angle) { fov = angle; }
    int32_t GetFov() const { return fov; }
    // Kept and returned only: the matrices do not turn by it.
    void SetRoll(int32_t angle) { roll = angle; }
    int32_t GetRoll() const { return roll; }
    void SetNear(float d) { nearDistance = d; }
    float GetNear() const { return nearDistance; }
    // No setter: the far distance changes only with a whole camera copied in.
    float GetFar() const { return farDistance; }
    void SetAspect(float a) { aspect = a; }
    float GetAspect() const { return aspect; }
    void SetProjectionOffset(float x, float y) {
        offsetX = x;
        offsetY = y;
    }
    float GetProjectionOffsetX() const { return offsetX; }
    float GetProjectionOffsetY() const { return offsetY; }
    // Every parameter, eye to projection offset.
    void CopyFrom(const Camera3D& other);

    WqVector eye = {0.0f, 0.0f, 1.0f, 1.0f};
    WqVector target = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t fov = 8191;
    int32_t roll = 0;
    float nearDistance = 1.0f;
    float farDistance = 2000.0f;
    float aspect = 480.0f / 272.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
