#pragma once
// Geometric helpers of the collision layer, the height field and the battle map, on the
// graphics library's four-float vectors (x, y and z used).
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

// Geometry block of a collision box: centre (offset from the actor), rotation angles about
// X, Y and Z (angle units) and half extents.
struct KdCollisionBoxGeometry {
    SvVector centre;
    int32_t rotation[4];
    float halfExtents[4];
};
static_assert(sizeof(KdCollisionBoxGeometry) == 48);
static_assert(offsetof(KdCollisionBoxGeometry, rotation) == 16 &&
              offsetof(KdCollisionBoxGeometry, halfExtents) == 32);

float KdTripleProduct(const SvVector* a, const SvVector* b, const SvVector* c);
float KdCross2D(float ax, float az, float bx, float bz, float cx, float cz);
float KdDistanceSqXZ(const SvVector* a, const SvVector* b);
float KdDistance(const SvVector* a, const SvVector* b);
float KdDistanceSq(const SvVector* a, const SvVector* b);
// Segments a-b and c-d in the x-z plane: 1 with the crossing point in out, else 0.
int KdSegmentIntersectXZ(const SvVector* a, const SvVector* b, const SvVector* c, const SvVector* d,
                         SvVector* out);
// Squared distance from p to segment a-b (to the line through them when unclamped).
float KdClosestPointOnSegment(const SvVector* p, const SvVector* a, const SvVector* b,
                              SvVector* closest, SvVector* offset, int unclamped);
float KdClosestPointsSegments(const SvVector* p1, const SvVector* q1, const SvVector* p2,
                              const SvVector* q2, SvVector* c1, SvVector* c2);
// Closest point on a box placed by the actor's world matrix; 1 when the point lies inside
// (then out lies on a face: +x, else +z for non-negative z, else -z).
int KdClosestPointOnBox(const SvVector* point, const SvMatrix* actorWorld,
                        const KdCollisionBoxGeometry* box, SvVector* out);
