#include "standard/ui/Camera3D.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqVisibility.h"

static_assert(std::is_standard_layout_v<Camera3D>);

Camera3D::Camera3D() = default;

void Camera3D::SetEye(float x, float y, float z) {
    eye_[0] = x;
    eye_[1] = y;
    eye_[2] = z;
}

void Camera3D::SetTarget(float x, float y, float z) {
    target_[0] = x;
    target_[1] = y;
    target_[2] = z;
}

void Camera3D::SetClip(float nearDistance, float farDistance) {
    near_ = nearDistance;
    far_ = farDistance;
}

void Camera3D::Apply(WqMatrix* view) const {
    wqSetClipRange(near_, far_);
    WqMatrix projection;
    wqMatPerspective(&projection, fov_, aspect_, near_, far_);
    wqSetProjection(&projection, 0);
    wqMatLookAt(view, this);
}

float Camera3D::ProjectedRadius(const WqVec3& point, float radius) const {
    WqMatrix view, projection;
    wqMatLookAt(&view, this);
    wqMatPerspective(&projection, fov_, aspect_, near_, far_);
    auto project = [&](const WqVec3& p, float* sx, float* sy) {
        WqVec3 v;
        wqMatTransformPoint3(&v, &view, &p);
        if (!(v.z < -near_)) {
            return false;
        }
        const float w = -v.z;
        *sx = projection.m[0] * v.x / w * wqScreenSize.halfWidth;
        *sy = projection.m[5] * v.y / w * wqScreenSize.halfHeight;
        return true;
    };
    // The offset lies along the view's x axis (the first row of the rotation).
    const WqVec3 side{point.x + view.m[0] * radius, point.y + view.m[4] * radius,
                      point.z + view.m[8] * radius};
    float x0, y0, x1, y1;
    if (!project(point, &x0, &y0) || !project(side, &x1, &y1)) {
        return 0.0f;
    }
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}
