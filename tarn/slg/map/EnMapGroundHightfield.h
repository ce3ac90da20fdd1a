#pragma once
// A piece of ground ("EHFE"): a ground model drawn while its area is shown, and its collision
// ("EHFC"), two height-field resources (the heights and their attribute maps) that go into the
// collision world of the map area while the area is active.
#include <cstdint>
#include <memory>

#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

class KdHeightField;

class EnMapGroundHightfieldCollision : public SlgMapResourceCollision {
  public:
    static constexpr uint32_t kTag = 0x43464845;  // "EHFC"
    static constexpr uint32_t kResourcesEnabled = 0x8000;
    static constexpr uint32_t kWaiting = 0x20000000;
    static constexpr uint32_t kFailed = 0x40000000;
    // The entity's parameter block as far as the collision keeps it; the height-field ids sit at
    // 96 and 104.
    static constexpr uint32_t kBlockSize = 112;

    explicit EnMapGroundHightfieldCollision(int32_t instanceId);
    ~EnMapGroundHightfieldCollision() override;

    void DestroyOwner() override { delete this; }
    void ClearEntity(SlgMapEntity* entity) override;
    // Copies the first 112 bytes of the entity's block (shorter blocks leave the rest zero).
    void SetBlock(const uint8_t* block, uint32_t size);
    uint64_t GetFieldId(int32_t which) const;
    uint32_t GetObjectFlags() const { return objectFlags_; }
    const KdHeightField* GetField() const { return field_.get(); }

  private:
    void EnableResources() override;
    bool IsEnabling() const override;
    // A failed check marks the object failed and builds nothing.
    void Build() override;
    void Release() override;
    bool check() const;

    uint32_t tag_ = kTag;
    uint32_t objectFlags_ = 0;
    uint8_t block_[kBlockSize] = {};
    std::unique_ptr<KdHeightField> field_;
};

class EnMapGroundHightfield : public SlgMapEntityOnEntity {
  public:
    static constexpr uint32_t kPlaced = 0x1;
    static constexpr uint32_t kFailed = 0x40000000;
    // Its block: model id at 64, texture id at 72, the height fields at 96 and 104.
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;

    explicit EnMapGroundHightfield(Task* parent);
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    // Drawn in draw layer 18, ahead of the map's other entities (layer 31).
    void Draw() override;
    void Kill() override;
    void Hook() override {}

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return step_; }

  private:
    void release();

    SlgMapParamBlock block_;
    uint32_t objectFlags_ = 0;
    int32_t step_ = 0;
    bool enabled_ = false;
    SvTexture* texture_ = nullptr;  // made over the texture file, when its resource is no texture
};

// Checks resources a map entity needs: each nonzero id loaded (6040) and of its type (6042),
// and none missing (5011), each report under `name`.
bool SlgMapCheckResources(const uint64_t* ids, const int32_t* types, int32_t count,
                          const char* name);
