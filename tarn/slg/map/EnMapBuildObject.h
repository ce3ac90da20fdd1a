#pragma once
// The build object ("GBOE"): a structure constructed during a battle. Until its Construct it
// is not drawn and only its "before" shapes collide; the Construct shows it with two effects at
// its marker nodes and a sound, and swaps its shapes to the "after" set. Its collision
// ("GBOC") records the two work points units build from.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollisionModel.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/SvMath.h"

class EnMapBuildObject : public SlgMapObjectEntity, public SlgGimmickEntity {
  public:
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    static constexpr uint32_t kCollision = 96;
    static constexpr int32_t kConstructSound = 301037;

    explicit EnMapBuildObject(Task* parent);
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override { Step(); }
    void Step();
    void Kill() override;
    void ShowConstruct() override;

    int32_t GetState() const { return state_; }
    int32_t GetMarker(int32_t i) const { return markers_[i & 1]; }
    const SlgMapParamBlock& GetBlock() const { return block_; }

  private:
    SlgMapParamBlock block_;
    SlgMapObjectInterface interface_;
    int32_t state_ = 0;
    int32_t markers_[2] = {-1, -1};
    bool enabled_ = false;
};

class EnMapBuildObjectCollision : public SlgMapCollisionModel {
  public:
    EnMapBuildObjectCollision(int32_t instanceId, KdCollisionEntity* owner, uint64_t collisionId)
        : SlgMapCollisionModel(instanceId, owner, collisionId) {}
    // The shape set of the data object's built state; the centres of the work points.
    void OnShapesReady() override;
    // The work point farther from `position` (B when both are as far); null before the shapes.
    const SvVector* SelectWorkPoint(const SvVector* position) const;

  private:
    SvVector points_[2] = {};
    bool valid_ = false;
};
