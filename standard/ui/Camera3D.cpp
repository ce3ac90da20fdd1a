/*
 * Copies another camera's whole parameter set, including the far distance, which has no setter of
 * its own.
 */
#include "standard/ui/Camera3D.h"

void Camera3D::CopyFrom(const Camera3D& other) {
    eye = other.eye;
    target = other.target;
    fov = other.fov;
    roll = other.roll;
    nearDistance = other.nearDistance;
    farDistance = other.farDistance;
    aspect = other.aspect;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
}
