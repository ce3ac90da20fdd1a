/*
 * Stores the capsule's end points and radius in the shared geometry block, and keeps beside it
 * values derived from them. Set writes both together, so a change made straight to the block would
 * leave the derived ones stale.
 */
#pragma once
// Collision capsule: a segment with a radius in a 48-byte geometry block.
#include "tarn/framework/KdCollisionShape.h"

class KdCollisionCapsule : public KdCollisionShape {
  public:
    KdCollisionCapsule();
    KdCollisionCapsule(const KdMclEntry* entry, uint32_t flags);
    ~KdCollisionCapsule() override;

    void CacheWorld() override;
    void GetWorldCentre(SvVector* out) override;
    float GetBoundingRadius() override;
    void GetBounds(SvVector* min, SvVector* max) override;
    int TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    int TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    void DrawDebug(uint32_t colour) override;

    int Set(KdCollisionActor* actor, int32_t nodeId, const SvVector* p0, const SvVector* p1,
            uint32_t flags, const int32_t* attributes, float radius);
    void GetWorldSegment(SvVector* p0, SvVector* p1) const;
    // In the space of the stored points, unlike GetWorldCentre.
    void GetMidpoint(SvVector* out) const;
    float GetLength() const;
    float GetRadius() const;
    float GetRadiusSq() const { return radiusSq_; }
    float GetLengthSq() const { return lengthSq_; }

  private:
    KdCollisionCapsuleGeometry* geometry() const {
        return static_cast<KdCollisionCapsuleGeometry*>(geometry_);
    }
    // End points in world space, meaningful only while kWorldCached is set in state_.
    SvVector world_[2] = {};
    // Stays 0, like lengthSq_, until Set or the record constructor has geometry to work from.
    float radiusSq_ = 0.0f;
    float lengthSq_ = 0.0f;
};
