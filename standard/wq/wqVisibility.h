#pragma once
// View-volume tests of bounding spheres and boxes against the clip range and the four side
// planes of the projection, and the model tests that place a node set's bounding sphere with
// node 0 at rest or as posed by a motion. Results: 16 outside, 2 inside, otherwise partly
// inside with 0x4 crossing the near plane and 0x8 the far plane.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqNodeSet;
struct WqMotion;

constexpr int kWqOutside = 16;
constexpr int kWqInside = 2;
constexpr int kWqCrossNear = 4;
constexpr int kWqCrossFar = 8;

void wqSetClipRange(float nearDistance, float farDistance);
float wqClipNear();
float wqClipFar();

int wqSphereInFrustum(const WqVector* centre, const WqMatrix* m, float radius);
int wqSphereInFrustumScaled(const WqVector* centre, const WqMatrix* m, float radius);
int wqBoxInFrustum(const WqVector* centre, const WqMatrix* m, float hx, float hy, float hz);
float wqMatMaxScale(const WqMatrix* m);

// 1 outside, 2 entirely inside, 0 partly inside; -1 for a motion without node motion.
int wqModelRestVisibility(const WqNodeSet* set, const WqMatrix* m);
int wqModelMotionVisibility(const WqNodeSet* set, const WqMotion* motion, const WqMatrix* m,
                            float t);
int wqModelVisibility(const WqNodeSet* set, const WqMotion* motion, const WqMatrix* m, float t);
