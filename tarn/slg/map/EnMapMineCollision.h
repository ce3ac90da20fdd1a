#pragma once
// The collision of a laid mine ("GMIC"): a body sphere, a small solid core and a trigger sphere
// (attribute 501) that reports the units touching the mine. Its radii follow the mine kind.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgMapCollision.h"

class KdCollisionEntity;

// Contact and outer radii (squared) and the trigger sphere's radius of a mine kind.
struct EnMapMineRadii {
    float contactSquared;
    float outerSquared;
    float trigger;
};
EnMapMineRadii EnMapMineRadiiOf(int32_t kind);

class EnMapMineCollision : public SlgMapCollision, public SlgGimmickCollision {
  public:
    static constexpr int32_t kTriggerAttribute = 501;
    static constexpr uint32_t kFailed = 0x40000000;

    // `mine` is the entity that owns the actor; `kind` the mine kind of the payload.
    EnMapMineCollision(int32_t instanceId, KdCollisionEntity* mine, int32_t kind);
    ~EnMapMineCollision() override;
    void DestroyOwner() override { delete this; }
    // Binds the actor to `mine` again (a mine made anew for the instance); shapes already built
    // are kept.
    void Init(KdCollisionEntity* mine, int32_t kind);
    // After the explosion: no area, not active.
    void LeavePlay() override;

    uint32_t GetObjectFlags() const { return objectFlags_; }

  private:
    uint32_t objectFlags_ = 0;
};
