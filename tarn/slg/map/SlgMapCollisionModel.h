#pragma once
// The collision model ("MSMP"): a gimmick collision whose shapes come from one collision
// resource, built once the resource has loaded and the owner has its model; the build object
// and the tower build on it.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollision.h"

class KdCollisionEntity;
struct SvVector;

class SlgMapCollisionModel : public SlgMapCollision {
  public:
    static constexpr uint32_t kTag = 0x4D534D50;  // "MSMP"
    static constexpr uint32_t kNoActor = 0x40000000;

    SlgMapCollisionModel(int32_t instanceId, KdCollisionEntity* owner, uint64_t collisionId);
    ~SlgMapCollisionModel() override;

    void DestroyOwner() override { delete this; }
    void ClearEntity(SlgMapEntity* entity) override;
    void Update() override { Step(); }
    // 0 enable, 1 wait for the resource, 2 build the shapes once the owner has its model, 3.
    void Step();
    // Called once the shapes are built.
    virtual void OnShapesReady() {}

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return step_; }
    uint32_t GetTag() const { return tag_; }

  protected:
    KdCollisionEntity* GetOwnerEntity() const { return owner_; }

  private:
    void disable();

    uint32_t tag_ = kTag;
    uint32_t objectFlags_ = 0;
    KdCollisionEntity* owner_;
    uint64_t collisionId_;
    int32_t step_ = 0;
    bool enabled_ = false;
};

// Of two points, the one farther from `position` (the second when both are as far).
const SvVector* SlgFartherPoint(const SvVector* position, const SvVector* a, const SvVector* b);
