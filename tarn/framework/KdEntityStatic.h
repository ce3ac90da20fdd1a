#pragma once
// The static models of a scene: one entity per "*StaticModel" record draws a batch of placed
// model instances from a table of the scene package. It enables the resources of all its models,
// waits until they are loaded, builds one model object per placement and then draws the whole
// batch every frame; placements are in world space.
#include <cstdint>

#include "tarn/framework/KdEntity.h"

class SvModelObject;

// A placement of the static model table (read in place; ids are resolved by the scene).
struct KdStaticPlacement {
    uint32_t flags;  // bit 31: the rotation is a quaternion, else Euler angles in degrees
    uint32_t spare0;
    uint32_t attribute;  // render attribute value of the model
    uint32_t spare1;
    float position[4];
    float rotation[4];
    float scale[3];
    uint32_t spare2;
    uint32_t modelLow, modelHigh;
    uint32_t textureLow, textureHigh;
    uint32_t spare3[4];
    uint64_t ModelId() const { return (uint64_t(modelHigh) << 32) | modelLow; }
    uint64_t TextureId() const { return (uint64_t(textureHigh) << 32) | textureLow; }
};
static_assert(sizeof(KdStaticPlacement) == 96);

class KdEntityStatic : public KdEntity {
  public:
    explicit KdEntityStatic(Task* parent);
    ~KdEntityStatic() override;
    void Phase2Begin() override { UpdateLoad(); }
    void Draw() override;
    void Kill() override;

    void UpdateLoad();
    int32_t GetStep() const { return step_; }
    int32_t GetPlacementCount() const { return table_ ? count_ : 0; }
    const KdStaticPlacement* GetPlacement(int32_t i) const {
        return table_ && i >= 0 && i < count_ ? placements_ + i : nullptr;
    }
    SvModelObject* GetModelObject(int32_t i) const {
        return objects_ && i >= 0 && i < objectCount_ ? objects_[i] : nullptr;
    }
    // The world matrix of placement i (translation, rotation, then the scale on rows 0-2).
    static void PlacementMatrix(const KdStaticPlacement* p, SvMatrix* out);

  private:
    void finish();
    void releaseObjects();
    int forEachId(int (*fn)(uint64_t id, void* user), void* user) const;

    const uint32_t* table_ = nullptr;
    KdStaticPlacement* placements_ = nullptr;
    int32_t count_ = 0;
    int32_t step_ = 0;
    SvModelObject** objects_ = nullptr;
    int32_t objectCount_ = 0;
};
