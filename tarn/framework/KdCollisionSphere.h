#pragma once
// Collision sphere: centre and radius in a 32-byte geometry block.
#include "tarn/framework/KdCollisionShape.h"

class KdCollisionSphere : public KdCollisionShape {
  public:
    KdCollisionSphere();
    KdCollisionSphere(KdCollisionActor* actor, int32_t nodeId, const SvVector* centre,
                      uint32_t flags, const int32_t* attributes, float radius);
    KdCollisionSphere(const KdMclEntry* entry, uint32_t flags);
    ~KdCollisionSphere() override;

    void GetWorldCentre(SvVector* out) override;
    float GetBoundingRadius() override;
    void GetBounds(SvVector* min, SvVector* max) override;
    int TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    int TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    void DrawDebug(uint32_t colour) override;

    // Flags stored as given.
    int Set(KdCollisionActor* actor, int32_t nodeId, const SvVector* centre, uint32_t flags,
            const int32_t* attributes, float radius);
    int SetCentre(float x, float y, float z);
    void GetLocalCentre(SvVector* out) const;
    float GetRadius() const;
    float GetRadiusSq() const { return radiusSq_; }

    // The sphere ray test on an explicit centre and radius (shared with the capsule's ends).
    static int RayTest(KdCollisionRayHit* hit, const KdCollisionRay* ray, const SvVector* centre,
                       float radiusSq);

  private:
    KdCollisionSphereGeometry* geometry() const {
        return static_cast<KdCollisionSphereGeometry*>(geometry_);
    }
    float radiusSq_ = 0.0f;
};
