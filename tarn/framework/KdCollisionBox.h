#pragma once
// Collision box: an oriented box (centre, rotation about X, Y and Z, half extents) in a 48-byte
// geometry block, with its world frame and inverse cached for boxes that do not move (kept apart,
// so that the many moving boxes stay small in the collision heap).
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdCollisionShape.h"

class KdCollisionBox : public KdCollisionShape {
  public:
    KdCollisionBox();
    KdCollisionBox(KdCollisionActor* actor, int32_t nodeId, const SvVector* centre,
                   const SvRot* rotation, const SvVector* halfExtents, uint32_t flags,
                   const int32_t* attributes);
    KdCollisionBox(const KdMclEntry* entry, uint32_t flags);
    ~KdCollisionBox() override;

    void CacheWorld() override;
    void GetWorldCentre(SvVector* out) override;
    float GetBoundingRadius() override;
    void GetBounds(SvVector* min, SvVector* max) override;
    int TestRay(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    int TestSegment(KdCollisionRayHit* hit, const KdCollisionRay* ray) override;
    void DrawDebug(uint32_t colour) override;

    int SetCentre(float x, float y, float z);
    int SetExtents(float x, float y, float z);
    int SetRotation(int32_t x, int32_t y, int32_t z);
    // Box frame: source matrix, centre, then rotations about Z, Y and X.
    void GetFrame(SvMatrix* out) const;
    void GetWorldCorners(SvVector corners[8]) const;
    void GetWorldAxes(SvVector* x, SvVector* y, SvVector* z) const;
    const KdCollisionBoxGeometry* GetGeometry() const { return geometry(); }
    // Closest point of the box to p; 1 when p lies inside.
    int ClosestPoint(const SvVector* p, SvVector* out) const;

  private:
    KdCollisionBoxGeometry* geometry() const {
        return static_cast<KdCollisionBoxGeometry*>(geometry_);
    }
    // Frame and inverse, made by CacheWorld (collision heap) for boxes that do not move.
    SvMatrix* cache_ = nullptr;
};
