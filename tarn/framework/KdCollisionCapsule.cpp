/*
 * Turns a segment with a radius into a shape that answers bounds, ray and segment queries. The end
 * points are stored in the geometry block in the space of the source matrix, and queries that need
 * world positions go through GetWorldSegment, which hands out the cached, the transformed or the
 * raw pair. Set and the record constructor also refresh the squared radius and squared length that
 * the tests read. Once CacheWorld has run, its points are used until Set or another CacheWorld
 * call, so a cached capsule that moves has to be cached again.
 */
#include "tarn/framework/KdCollisionCapsule.h"

#include <cmath>

#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdCollisionSphere.h"

namespace {
constexpr char kHeapText[] = "[KdCollisionCapsule] KdCollisionHeapAlloc Failed.";
constexpr float kEpsilon = 0.0001f;

float lengthSqOf(const KdCollisionCapsuleGeometry* g) {
    const SvVector d{g->points[1].x - g->points[0].x, g->points[1].y - g->points[0].y,
                     g->points[1].z - g->points[0].z, 0.0f};
    return SvVec3Dot(&d, &d);
}
}  // namespace

KdCollisionCapsule::KdCollisionCapsule()
    : KdCollisionShape(nullptr, -1, 0, kKdShapeCapsule, nullptr) {
    if (record_)
        geometry_ = ownGeometry(sizeof(KdCollisionCapsuleGeometry), kHeapText);
    if (geometry_)
        geometry()->points[0].w = geometry()->points[1].w = 1.0f;
}

KdCollisionCapsule::KdCollisionCapsule(const KdMclEntry* entry, uint32_t flags)
    : KdCollisionShape(entry, flags) {
    geometry_ = recordGeometry(entry, kKdShapeCapsule);
    // A record that yields no capsule geometry leaves the shape disabled, with both squared values
    // still 0.
    if (!geometry_) {
        flags_ &= ~kEnabled;
        return;
    }
    radiusSq_ = geometry()->radius * geometry()->radius;
    lengthSq_ = lengthSqOf(geometry());
}

KdCollisionCapsule::~KdCollisionCapsule() = default;

int KdCollisionCapsule::Set(KdCollisionActor* actor, int32_t nodeId, const SvVector* p0,
                            const SvVector* p1, uint32_t flags, const int32_t* attributes,
                            float radius) {
    // Drop the cached world points first, or GetWorldSegment would go on returning the old
    // position.
    state_ &= ~kWorldCached;
    place(actor, nodeId, flags, attributes);
    // Without a block only the placement changes, and the result is 1 all the same.
    if (!geometry_)
        return 1;
    geometry()->points[0] = *p0;
    geometry()->points[1] = *p1;
    geometry()->points[0].w = geometry()->points[1].w = 1.0f;
    geometry()->radius = radius;
    // Both squares have to follow every change of the block, since the ray and segment tests read
    // them and not the stored values.
    radiusSq_ = radius * radius;
    lengthSq_ = lengthSqOf(geometry());
    return 1;
}

void KdCollisionCapsule::GetWorldSegment(SvVector* p0, SvVector* p1) const {
    if (state_ & kWorldCached) {
        *p0 = world_[0];
        *p1 = world_[1];
        return;
    }
    // With no block both ends collapse to the origin, so callers still get defined points.
    if (!geometry_) {
        SvVec4Set(p0, 0.0f, 0.0f, 0.0f, 1.0f);
        *p1 = *p0;
        return;
    }
    // With no owner the stored points already count as world points.
    if (owner_) {
        SvMatrix m;
        GetSourceMatrix(&m);
        SvMtxTransformPoint(p0, &m, &geometry()->points[0]);
        SvMtxTransformPoint(p1, &m, &geometry()->points[1]);
        p0->w = p1->w = 1.0f;
        return;
    }
    *p0 = geometry()->points[0];
    *p1 = geometry()->points[1];
}

void KdCollisionCapsule::CacheWorld() {
    // Cleared first, since GetWorldSegment would otherwise copy world_ onto itself and keep the
    // old points.
    state_ &= ~kWorldCached;
    GetWorldSegment(&world_[0], &world_[1]);
    state_ |= kWorldCached;
}

// Works on the stored points, before the source matrix; GetWorldCentre is the world counterpart.
void KdCollisionCapsule::GetMidpoint(SvVector* out) const {
    if (!geometry_) {
        SvVec4Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    SvVec3Lerp(out, &geometry()->points[0], &geometry()->points[1], 0.5f);
    out->w = 1.0f;
}

float KdCollisionCapsule::GetLength() const {
    return std::sqrt(lengthSq_);
}

float KdCollisionCapsule::GetRadius() const {
    return geometry_ ? geometry()->radius : 0.0f;
}

void KdCollisionCapsule::GetWorldCentre(SvVector* out) {
    SvVector p0, p1;
    GetWorldSegment(&p0, &p1);
    SvVec3Lerp(out, &p0, &p1, 0.5f);
    out->w = 1.0f;
}

float KdCollisionCapsule::GetBoundingRadius() {
    // Half the axis plus one end cap, measured from the midpoint: length 4 and radius 1 give 3.
    return GetLength() * 0.5f + GetRadius();
}

void KdCollisionCapsule::GetBounds(SvVector* min, SvVector* max) {
    SvVector p0, p1;
    GetWorldSegment(&p0, &p1);
    const float r = GetRadius();
    SvVec4Set(min, std::fmin(p0.x, p1.x) - r, std::fmin(p0.y, p1.y) - r, std::fmin(p0.z, p1.z) - r,
              1.0f);
    SvVec4Set(max, std::fmax(p0.x, p1.x) + r, std::fmax(p0.y, p1.y) + r, std::fmax(p0.z, p1.z) + r,
              1.0f);
}

int KdCollisionCapsule::TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!IsUsable())
        return 0;
    SvVector p0, p1;
    GetWorldSegment(&p0, &p1);
    const SvVector d{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z, 0.0f};
    const SvVector m{ray->origin.x - p0.x, ray->origin.y - p0.y, ray->origin.z - p0.z, 0.0f};
    const SvVector& n = ray->offset;
    const float md = SvVec3Dot(&m, &d);
    const float nd = SvVec3Dot(&n, &d);
    // dd comes from the stored points while d is in world space, so the formulas below rely on a
    // source matrix that keeps lengths.
    const float dd = lengthSq_;
    auto endSphere = [&](const SvVector& c) {
        return KdCollisionSphere::RayTest(hit, ray, &c, radiusSq_);
    };
    // md and md + nd place the ray's start and end along the axis, on a scale where 0 is p0 and dd
    // is p1. If both lie before p0, only the sphere there can be hit; the next test does the same
    // beyond p1.
    if (md < 0.0f && md + nd < 0.0f)
        return endSphere(p0);
    if (md > dd && md + nd > dd)
        return endSphere(p1);
    // Leading term of the quadratic for the endless cylinder around the axis. It nears 0 when the
    // ray runs along the axis or the capsule has no length; the division by it is then avoided and
    // the end sphere nearer to the origin decides.
    const float a = ray->length * ray->length * dd - nd * nd;
    if (std::fabs(a) < kEpsilon)
        return endSphere(KdDistanceSq(&ray->origin, &p0) <= KdDistanceSq(&ray->origin, &p1) ? p0
                                                                                            : p1);
    const float k = dd * SvVec3Dot(&m, &n) - md * nd;
    const float disc = k * k - a * (dd * (SvVec3Dot(&m, &m) - radiusSq_) - md * md);
    // The end spheres lie within the endless cylinder, so a ray that misses it misses them too.
    if (disc < 0.0f)
        return 0;
    // The smaller root is the entry point. Axis (0,0,0) to (0,2,0), radius 1, origin (-3,1,0),
    // offset (6,0,0): a = 144, k = -72, disc = 576, so t = (72 - 24) / 144 = 1/3, which is x = -1.
    const float t = (-k - std::sqrt(disc)) / a;
    if (md + t * nd < 0.0f)
        return endSphere(p0);
    if (md + t * nd > dd)
        return endSphere(p1);
    if (t < 0.0f || t > 1.0f)
        return 0;
    if (hit) {
        // Has to run before the closest point search, which reads hit->point to find the axis
        // point the normal starts from.
        setRayHit(hit, ray, ray->length * t);
        SvVector axis;
        KdClosestPointOnSegment(&hit->point, &p0, &p1, &axis, nullptr, 0);
        setHitNormalFrom(hit, axis);
    }
    return 1;
}

int KdCollisionCapsule::TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) {
    if (!IsUsable())
        return 0;
    SvVector p0, p1, c1, c2;
    GetWorldSegment(&p0, &p1);
    // c2 is the point on the capsule's axis, and a distance equal to the radius still counts as a
    // hit.
    if (KdClosestPointsSegments(&ray->origin, &ray->end, &p0, &p1, &c1, &c2) > radiusSq_)
        return 0;
    if (hit)
        setSegmentHit(hit, ray, c2);
    return 1;
}
