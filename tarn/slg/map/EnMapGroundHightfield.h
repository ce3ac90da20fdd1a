#pragma once
// The collision of a piece of ground: two height-field resources (the heights and their
// attribute maps) that go into the collision world of the map area while the area is active.
#include <cstdint>
#include <memory>

#include "tarn/slg/map/SlgMapCollision.h"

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
