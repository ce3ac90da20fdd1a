#pragma once
// Grass and foliage ("EGRS"): a model that sways with a looping morph motion. Its model, texture,
// morph motion and optional palette load while its area is active and release when it stops; the
// motion's time runs only while the entity server shows the grass's area.
#include <cstdint>

#include "tarn/slg/map/EnMapStatic.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

class SvMorph;
class SvMorphMotion;

class EnMapGrass : public SlgMapEntityOnEntity {
  public:
    static constexpr uint32_t kRequestedIds = 0x2;
    static constexpr uint32_t kError = 0x40000000;
    // Block 0: placement as scenery; the model at 64, the texture at 72, the morph motion at 96
    // and an optional palette at 104.
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    static constexpr uint32_t kMorphMotion = 96;
    static constexpr uint32_t kPalette = 104;
    // The morph player's target count.
    static constexpr int32_t kMorphTargets = 7;

    explicit EnMapGrass(Task* parent);
    ~EnMapGrass() override;
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    void Draw() override;
    void Kill() override;
    void Hook() override {}

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return step_; }
    float GetMorphTime() const { return time_; }
    SvMorph* GetMorph() const { return morph_; }
    SvMorphMotion* GetMorphMotion() const { return motion_; }
    SvTexture* GetPaletteTexture() const { return palette_.Get(); }

    // The morph time a frame later: `step` frames at the motion's rate over its base, less the
    // whole lengths it passed. A length of 0 or less gives 0; a base of 0 or less leaves the time.
    static float AdvanceMorphTime(float time, const SvMorphMotion* motion, float step);

  private:
    bool apply();
    void release();

    SlgMapParamBlock block_;
    uint32_t objectFlags_ = 0;
    int32_t step_ = 0;
    SvTexture* texture_ = nullptr;  // made over the texture file, when its resource is no texture
    SlgMapPaletteTexture palette_;
    SvMorph* morph_ = nullptr;
    SvMorphMotion* motion_ = nullptr;
    float time_ = 0.0f;
};
