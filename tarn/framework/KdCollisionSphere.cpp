/*
 * Implements the sphere shape: a local centre and radius in the geometry block, with the squared
 * radius cached in radiusSq_ for the tests. World queries first move the centre through
 * GetSourceMatrix, then work with the stored radius. Every path that writes the radius must
 * refresh radiusSq_ too, or the ray and segment tests would disagree with GetRadius.
 */
#include "tarn/framework/KdCollisionSphere.h"

#include <cmath>

#include "tarn/framework/KdCollisionGeometry.h"

namespace {
constexpr char kHeapText[] = "[KdCollisionSphere] KdCollisionHeapAlloc Failed.";
}

KdCollisionSphere::KdCollisionSphere() : KdCollisionShape(nullptr, -1, 0, kKdShapeSphere, nullptr) {
    // Geometry is requested only when the base got its record; otherwise geometry_ stays null and
    // IsUsable is false.
    if (record_)
        geometry_ = ownGeometry(sizeof(KdCollisionSphereGeometry), kHeapText);
    if (geometry_)
        geometry()->centre.w = 1.0f;
}

KdCollisionSphere::KdCollisionSphere(KdCollisionActor* actor, int32_t nodeId,
                                     const SvVector* centre, uint32_t flags,
                                     const int32_t* attributes, float radius)
    : KdCollisionShape(actor, nodeId, flags, kKdShapeSphere, attributes) {
    if (record_)
        geometry_ = ownGeometry(sizeof(KdCollisionSphereGeometry), kHeapText);
    if (!geometry_)
        return;
    geometry()->centre = *centre;
    geometry()->centre.w = 1.0f;
    geometry()->radius = radius;
    radiusSq_ = radius * radius;
}

KdCollisionSphere::KdCollisionSphere(const KdMclEntry* entry, uint32_t flags)
    : KdCollisionShape(entry, flags) {
    geometry_ = recordGeometry(entry, kKdShapeSphere);
    // An entry of another type gives no geometry, so the shape is disabled.
    if (!geometry_) {
        flags_ &= ~kEnabled;
        return;
    }
    radiusSq_ = geometry()->radius * geometry()->radius;
}

KdCollisionSphere::~KdCollisionSphere() = default;

int KdCollisionSphere::Set(KdCollisionActor* actor, int32_t nodeId, const SvVector* centre,
                           uint32_t flags, const int32_t* attributes, float radius) {
    place(actor, nodeId, flags, attributes);
    // The placement is already updated here even when there is no geometry to fill, and the result
    // is 1 either way.
    if (!geometry_)
        return 1;
    geometry()->centre = *centre;
    geometry()->centre.w = 1.0f;
    geometry()->radius = radius;
    radiusSq_ = radius * radius;
    return 1;
}

int KdCollisionSphere::SetCentre(float x, float y, float z) {
    if (geometry_)
        SvVec4Set(&geometry()->centre, x, y, z, 1.0f);
    return 1;
}

void KdCollisionSphere::GetLocalCentre(SvVector* out) const {
    if (geometry_)
        *out = geometry()->centre;
    else
        SvVec4Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
}

float KdCollisionSphere::GetRadius() const {
    return geometry_ ? geometry()->radius : 0.0f;
}

void KdCollisionSphere::GetWorldCentre(SvVector* out) {
    SvVector local;
    GetLocalCentre(&local);
    local.w = 1.0f;
    SvMatrix m;
    GetSourceMatrix(&m);
    // Only the centre is transformed; a scale in the matrix does not change the radius.
    SvMtxTransformPoint(out, &m, &local);
    out->w = 1.0f;
}

float KdCollisionSphere::GetBoundingRadius() {
    return GetRadius();
}

void KdCollisionSphere::GetBounds(SvVector* min, SvVector* max) {
    SvVector c;
    GetWorldCentre(&c);
    const float r = GetRadius();
    SvVec4Set(min, c.x - r, c.y - r, c.z - r, 1.0f);
    SvVec4Set(max, c.x + r, c.y + r, c.z + r, 1.0f);
}

// Solves t*t + 2bt + c = 0, which takes the ray direction to be of unit length. With origin
// (0,0,0), direction (0,0,1), centre (0,0,10) and radius 2: b = -10, c = 96, disc = 4, so t = 10 -
// 2 = 8.
int KdCollisionSphere::RayTest(KdCollisionRayHit* hit, const KdCollisionRay* ray,
                               const SvVector* centre, float radiusSq) {
    const SvVector m{ray->origin.x - centre->x, ray->origin.y - centre->y,
                     ray->origin.z - centre->z, 0.0f};
    const float b = SvVec3Dot(&m, &ray->direction);
    const float c = SvVec3Dot(&m, &m) - radiusSq;
    // Positive c means the origin is outside, and positive b that the ray points away from the
    // centre.
    if (c > 0.0f && b > 0.0f)
        return 0;
    const float disc = b * b - c;
    if (disc < 0.0f)
        return 0;
    float t = -b - std::sqrt(disc);
    // A ray that starts inside has its entry point behind the origin, so the hit is put at the
    // origin with distance 0.
    if (t < 0.0f)
        t = 0.0f;
    if (t > ray->length)
        return 0;
    if (hit) {
        setRayHit(hit, ray, t);
        setHitNormalFrom(hit, *centre);
    }
    return 1;
}

int KdCollisionSphere::TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!IsUsable())
        return 0;
    SvVector c;
    GetWorldCentre(&c);
    return RayTest(hit, ray, &c, radiusSq_);
}

int KdCollisionSphere::TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!IsUsable())
        return 0;
    SvVector c, closest;
    GetWorldCentre(&c);
    // The helper's result is compared as a squared distance. The reported point is the one on the
    // segment nearest the centre, which may lie inside the sphere.
    if (KdClosestPointOnSegment(&c, &ray->origin, &ray->end, &closest, nullptr, 0) > radiusSq_)
        return 0;
    if (hit)
        setSegmentHit(hit, ray, closest);
    return 1;
}
