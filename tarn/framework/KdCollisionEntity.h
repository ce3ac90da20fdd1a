#pragma once
// The entity that carries a collision actor and offers collision callbacks to its subclasses.
#include <cstdint>

#include "tarn/framework/KdEntity.h"

class KdCollisionActor;
class KdCollisionShape;
class KdCollisionSphere;
class KdContainerCollision;
struct KdCollisionHit;
struct KdMclEntry;

class KdCollisionEntity : public KdEntity {
  public:
    static constexpr uint32_t kOwnsActor = 0x1;

    explicit KdCollisionEntity(Task* parent);
    ~KdCollisionEntity() override;

    void Kill() override;
    void GetLocalReferencePoint(SvVector* out) override;
    float GetCollisionRadius() override;
    virtual void OnContact(int32_t, int32_t, KdCollisionHit*) {}
    virtual void OnTouch(int32_t, KdCollisionHit*) {}
    // Category flags for a collision kind the entity handles itself (no shape is made).
    virtual uint32_t ClaimCollisionKind(uint32_t, const KdMclEntry*) { return 0; }

    void CreateActor();
    int SetActor(KdCollisionActor* actor);
    void DestroyActor();
    void CreateCollision(KdContainerCollision* container);
    void ReleaseShapes();
    void OnReset() {}
    KdCollisionActor* GetActor() const { return actor_; }
    uint32_t GetCollisionFlags() const { return flags_; }

    int32_t GetCollisionGroup() const;
    KdCollisionSphere* GetBoundingSphere() const;
    KdCollisionShape* GetFirstShape() const;
    void EnableCollision();
    void DisableCollision();
    void SetActorFlag4(int flag);
    void SetActorFlag8();
    void ClearActorFlag8();

  private:
    KdCollisionActor* actor_ = nullptr;
    uint32_t flags_ = 0;
};
