#pragma once
// The least of the screen framework's 3D camera: eye, target and up at floats 5-13 of the
// record (where the 3D library's look-at reads them), the clip distances, field of view and
// aspect. Applying the camera sets the clip range before the projection, so the frame's
// visibility tests see the camera's distances.
#include <cstdint>

#include "standard/wq/wqMath.h"

class Camera3D {
  public:
    Camera3D();
    void SetEye(float x, float y, float z);
    void SetTarget(float x, float y, float z);
    void SetFov(int32_t angle) { fov_ = angle; }
    void SetClip(float nearDistance, float farDistance);
    // Clip range, projection and the view matrix of the camera.
    void Apply(WqMatrix* view) const;
    // Screen distance between the projections of `point` and of the point offset by `radius`
    // across the view; 0 when the point is not in front of the camera.
    float ProjectedRadius(const WqVec3& point, float radius) const;

    float nearZ() const { return near_; }
    float farZ() const { return far_; }

  private:
    float head_[5] = {};
    float eye_[3] = {0.0f, 0.0f, 10.0f};
    float target_[3] = {0.0f, 0.0f, 0.0f};
    float up_[3] = {0.0f, 1.0f, 0.0f};
    float near_ = 1.0f;
    float far_ = 2000.0f;
    int32_t fov_ = 10923;  // a sixth of a turn
    float aspect_ = 480.0f / 272.0f;
};
