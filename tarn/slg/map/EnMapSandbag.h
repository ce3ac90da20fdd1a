#pragma once
// The sandbag wall ("GSBE"): a breakable map object that soldiers break by walking into it and
// the repair action rebuilds, any number of times. Both go through its gimmick state, so every
// member plays the same change; the wall shows it: a fade of the intact wall to half, then the
// broken model, with a dust effect and a sound while its area is shown, and at once otherwise.
// Its collision ("GSBC") swaps the intact shapes for the broken ones.
#include <cstdint>

#include "tarn/slg/map/SlgMapObjectBreakable.h"

class EnMapSandbag : public SlgMapObjectBreakable {
  public:
    enum Step : int32_t {
        kWaitRequest = 0,
        kLoading = 1,
        kBind = 2,
        kIdle = 4,
        kBreakRequested = 5,
        kBreakShown = 6,
        kBreakFade = 7,
        kBreakDust = 8,
        kBreakEnd = 9,
        kRepairShown = 10,
        kRepairWait = 11,
        kRepairDust = 12,
        kRepairEnd = 13,
    };
    // The dust effect of variants 0, 1 and 2; the break sound.
    static constexpr int32_t kDustEffects[3] = {33, 34, 35};
    static constexpr int32_t kBreakSound = 400001;

    explicit EnMapSandbag(Task* parent);
    static KdEntity* Create(Task* parent);

    int SetBrokenDisplay() override;
    int SetRepairedDisplay() override;
    int AttachMapData(uint64_t* extraIds, int32_t payloadSize) override;
    void Step() override;
    void Draw() override;
    void Kill() override;
    void OnCollisionContact(KdCollisionHit* hit) override;

    int32_t GetDisplayStep() const { return step_; }
    float GetAlpha() const { return colour_[3]; }
    int32_t GetVariant() const { return sandbag_[1].GetInt(0); }

  private:
    // Sandbag block 0: broken model and broken collision; block 1: variant and stronghold id.
    static constexpr uint32_t kBrokenModel = 0;
    static constexpr uint32_t kBrokenCollision = 8;

    void setModel(uint64_t id);
    int startShow(int32_t shown, int32_t hidden);

    SlgMapParamBlock sandbag_[2];
    uint64_t extraIds_[2] = {};
    int32_t step_ = kWaitRequest;
    int32_t dust_ = -1;
    float colour_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float timer_ = 0.0f;
    bool requested_ = false;
};

class SlgMapCollisionSandbag : public SlgMapObjectBreakableCollision {
  public:
    SlgMapCollisionSandbag(int32_t instanceId, SlgMapObjectBreakable* owner, uint64_t intactId,
                           uint64_t brokenId);
    // The shape set of the data object's state, once the shapes are built.
    void OnShapesBuilt() override;
};

// Registers the map gimmick entities' type names ("EnMapSandbag", "EnMapStronghold", "EnMapTower",
// "EnMapBuildObject", "EnMapBreakable", "EnMapTopple", "EnMapPresetMine", "EnMapWarpPoint",
// "EnMapGroundHightfield", "EnMapStatic", "EnMapWater", "EnMapWatermill", "EnMapSkyGlobe",
// "EnMapSkyPlane") with the entity creators
// and makes the mine manager make `EnMapMine`s; the map scene calls it before it builds an area.
void SlgMapRegisterGimmickEntities();
