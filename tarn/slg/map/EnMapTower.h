#pragma once
// The tower ("GTWE"): a static structure with a ladder. Its collision ("GTWC") tells the
// climbing rules where the ladder's two ends are and whether someone stands on the platform.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollisionModel.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/SvMath.h"

class EnMapTower : public SlgMapObjectEntity {
  public:
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    static constexpr uint32_t kCollision = 96;

    explicit EnMapTower(Task* parent);
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override { Step(); }
    // 0 wait for the request, 1 wait for the resources, 2 bind, 3 static.
    void Step();
    void Kill() override;
    int32_t GetStep() const { return step_; }

  private:
    SlgMapParamBlock block_;
    SlgMapObjectInterface interface_;
    int32_t step_ = 0;
    bool enabled_ = false;
};

class SlgMapCollisionTower : public SlgMapCollisionModel {
  public:
    static constexpr uint32_t kTag = 0x47545743;  // "GTWC"
    // Units the ladder's foot stands off from the tower.
    static constexpr float kFootOffset = 7.0f;

    SlgMapCollisionTower(int32_t instanceId, KdCollisionEntity* owner, uint64_t collisionId)
        : SlgMapCollisionModel(instanceId, owner, collisionId) {}
    // The foot (attribute 300) pushed 7 units away from the top (the shapes flagged 0x20,
    // raised by their height).
    void OnShapesReady() override;
    // The end to climb to: the top when the foot is as near or nearer, else the foot; null
    // until the ends are known.
    const SvVector* GetLadderEnd(const SvVector* position) const;
    const SvVector* Query6(const SvVector* position) override { return GetLadderEnd(position); }
    // 1 when a living unit stands on the platform (a shape of attribute 301).
    int IsPlatformOccupied();
    int32_t Query8() override { return IsPlatformOccupied(); }
    const SvVector& GetFoot() const { return foot_; }
    const SvVector& GetTop() const { return top_; }

  private:
    SvVector foot_ = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector top_ = {0.0f, 0.0f, 0.0f, 1.0f};
    bool computed_ = false;
};
