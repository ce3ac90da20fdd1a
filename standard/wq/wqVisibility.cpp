/*
 * Classifies bounding spheres and boxes against the view volume and turns the result into a
 * visibility code for whole models. A test moves the centre into view space, where visible points
 * have negative z, checks the near and far distances first, then the side planes or, in parallel
 * mode, the bounds derived from them. The model functions build the matrix of node 0, at rest or
 * posed by a motion, and send the set's sphere through the scaled sphere test. The side planes and
 * the projection mode are shared state that must be current before a call.
 */
#include "standard/wq/wqVisibility.h"

#include <algorithm>
#include <cmath>

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqMotion.h"
#include "standard/wq/wqNode.h"

namespace {

float gNear = 1.0f;
float gFar = 10000.0f;

// The visible range runs from -gNear down to -gFar, widened by the reach of the volume. With near
// 1 and reach 2, z = 2 lies beyond 1 and is outside, while z = 0 is above -3 and crosses the near
// plane. A large volume can set both bits.
int NearFar(float z, float reach) {
    if (z > reach - gNear || z < -gFar - reach) {
        return kWqOutside;
    }
    int bits = 0;
    if (z > -gNear - reach) {
        bits |= kWqCrossNear;
    }
    if (z < reach - gFar) {
        bits |= kWqCrossFar;
    }
    return bits;
}

// A volume that crosses just a side plane has no bit of its own, so it yields 0, which means
// partly inside.
int Result(bool crossed, int bits) {
    return !crossed && bits == 0 ? kWqInside : bits;
}

// The side planes are top and bottom (acting on y) then the two sides (acting on x).
bool ActsOnY(int plane) {
    return plane < 2;
}

// Parallel mode: the sums of each pair are the upper then the lower bound (top, bottom;
// right, left).
int Slabs(const WqVector& p, float rx, float ry, int bits) {
    const WqPlane2* pl = wqFrustumSidePlanes;
    const float top = pl[0].a + pl[0].b, bottom = pl[1].a + pl[1].b;
    const float right = pl[2].a + pl[2].b, left = pl[3].a + pl[3].b;
    if (p.y - ry > top || p.y + ry < bottom || p.x - rx > right || p.x + rx < left) {
        return kWqOutside;
    }
    const bool crossed = p.y + ry > top || p.y - ry < bottom || p.x + rx > right || p.x - rx < left;
    return Result(crossed, bits);
}

WqVector Place(const WqVector* centre, const WqMatrix* m) {
    const WqVector c{centre->x, centre->y, centre->z, 1.0f};
    WqVector p;
    wqMatTransformPoint(&p, m, &c);
    return p;
}

// Folds the frustum code into the model code: 16 becomes 1 through the shift, 2 stays 2, and 4, 8
// or 12 lose their bits in the mask and become 0.
int SphereCode(const WqNodeSet* set, const WqMatrix& l) {
    const WqVector centre{set->centre[0], set->centre[1], set->centre[2], 1.0f};
    const int c = wqSphereInFrustumScaled(&centre, &l, set->radius);
    return (c | ((c >> 4) & 1)) & 3;
}

}  // namespace

// The range is given as positive distances. It is stored twice so that users of wqScreenRect see
// the same values as the tests here.
void wqSetClipRange(float nearDistance, float farDistance) {
    gNear = nearDistance;
    gFar = farDistance;
    wqScreenRect.nearZ = nearDistance;
    wqScreenRect.farZ = farDistance;
}

float wqClipNear() {
    return gNear;
}

float wqClipFar() {
    return gFar;
}

int wqSphereInFrustum(const WqVector* centre, const WqMatrix* m, float radius) {
    const WqVector p = Place(centre, m);
    const int bits = NearFar(p.z, radius);
    if (bits == kWqOutside) {
        return kWqOutside;
    }
    if (wqProjectionIsOrtho == 1) {
        return Slabs(p, radius, radius, bits);
    }
    bool crossed = false;
    for (int i = 0; i < 4; ++i) {
        const WqPlane2& pl = wqFrustumSidePlanes[i];
        // Positive values lie outside the plane. Comparing d with the radius treats it as a
        // distance, which requires a and b to form a unit vector.
        const float d = pl.a * (ActsOnY(i) ? p.y : p.x) + pl.b * p.z;
        if (d > radius) {
            return kWqOutside;
        }
        crossed = crossed || d > -radius;
    }
    return Result(crossed, bits);
}

int wqSphereInFrustumScaled(const WqVector* centre, const WqMatrix* m, float radius) {
    // A zero radius reports partly inside without testing the position, so such a volume is not
    // rejected wherever it lies.
    if (radius == 0.0f) {
        return 0;
    }
    return wqSphereInFrustum(centre, m, radius * wqMatMaxScale(m));
}

int wqBoxInFrustum(const WqVector* centre, const WqMatrix* m, float hx, float hy, float hz) {
    const float* e = m->m;
    const WqVector p = Place(centre, m);
    // The reach along view z is the sum of the absolute z parts of the three scaled half axes,
    // which covers the furthest corner at any rotation.
    const float g = std::fabs(hx * e[2]) + std::fabs(hy * e[6]) + std::fabs(hz * e[10]);
    const int bits = NearFar(p.z, g);
    if (bits == kWqOutside) {
        return kWqOutside;
    }
    if (wqProjectionIsOrtho == 1) {
        const float rx = std::fabs(hx * e[0]) + std::fabs(hy * e[4]) + std::fabs(hz * e[8]);
        const float ry = std::fabs(hx * e[1]) + std::fabs(hy * e[5]) + std::fabs(hz * e[9]);
        return Slabs(p, rx, ry, bits);
    }
    bool crossed = false;
    for (int i = 0; i < 4; ++i) {
        const float a = wqFrustumSidePlanes[i].a, b = wqFrustumSidePlanes[i].b;
        const int r = ActsOnY(i) ? 1 : 0;
        // The half axes are projected on the plane normal the same way. The length of the normal
        // scales k and d alike, so this test needs no unit normal.
        const float k = std::fabs(hx * (a * e[r] + b * e[2])) +
                        std::fabs(hy * (a * e[4 + r] + b * e[6])) +
                        std::fabs(hz * (a * e[8 + r] + b * e[10]));
        const float d = a * (ActsOnY(i) ? p.y : p.x) + b * p.z;
        if (d > k) {
            return kWqOutside;
        }
        crossed = crossed || d > -k;
    }
    return Result(crossed, bits);
}

// Gives an upper bound of the stretch, from the largest squared row length plus twice the largest
// row overlap. Perpendicular rows of lengths 2, 3 and 1 give sqrt(9 + 0) = 3; skewed rows raise
// the bound, so the sphere may be too large but not too small.
float wqMatMaxScale(const WqMatrix* m) {
    const float* e = m->m;
    auto dot = [e](int a, int b) {
        return e[4 * a] * e[4 * b] + e[4 * a + 1] * e[4 * b + 1] + e[4 * a + 2] * e[4 * b + 2];
    };
    const float len = std::max({dot(0, 0), dot(1, 1), dot(2, 2)});
    const float cross =
        std::max({std::fabs(dot(0, 1)), std::fabs(dot(0, 2)), std::fabs(dot(1, 2))});
    return std::sqrt(len + 2.0f * cross);
}

// Composes translation, rotation and node offset in that order, each skipped when its flag is set;
// changing the order would move the sphere.
int wqModelRestVisibility(const WqNodeSet* set, const WqMatrix* m) {
    const WqNode& n = wqNodeSetNodes(set)[0];
    WqMatrix l = *m;
    if ((n.flags & kWqNodeNoTranslate) == 0) {
        wqMatTranslateLocal(&l, n.translation[0], n.translation[1], n.translation[2]);
    }
    if ((n.flags & kWqNodeNoRotate) == 0) {
        wqMatRotateEulerOrder(&l, n.angles, n.flags);
    }
    if ((n.flags & kWqNodeWorldPalette) == 0) {
        const WqMatrix s = l;
        wqMatMultiply(&l, &s, &n.offset);
    }
    return SphereCode(set, l);
}

int wqModelMotionVisibility(const WqNodeSet* set, const WqMotion* motion, const WqMatrix* m,
                            float t) {
    WqMatrix l = *m;
    wqMotionNodeMatrix(&l, m, &wqNodeSetNodes(set)[0], 0, motion, 0, t);
    return SphereCode(set, l);
}

int wqModelVisibility(const WqNodeSet* set, const WqMotion* motion, const WqMatrix* m, float t) {
    if (motion == nullptr) {
        return wqModelRestVisibility(set, m);
    }
    if ((motion->flags & kWqMotionNodes) == 0) {
        return -1;
    }
    float x = t;
    // When the time mapping yields no usable time, the model is judged at rest instead.
    if (wqMotionMapTime(&x, motion->flags & kWqTimeModeMask, motion->start, motion->end, t)) {
        return wqModelMotionVisibility(set, motion, m, x);
    }
    return wqModelRestVisibility(set, m);
}
