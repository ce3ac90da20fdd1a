#pragma once
// The sky dome ("ESYG"): a model whose two texture layers scroll horizontally, never culled,
// hidden while the sniper targeting view is open.
#include <cstdint>

#include "tarn/slg/map/SlgMapDisplaySteps.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

class EnMapSkyGlobe : public SlgMapEntityOnEntity {
  public:
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kError = 0x40000000;
    // Its block: position at 16, rotation degrees at 32, the model at 64, the texture at 72, the
    // scroll speeds of layers 0 and 1 at 96 and 100.
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    // Drawn in draw layer 16, behind the ground.
    static constexpr uint16_t kDrawLayer = 16;

    explicit EnMapSkyGlobe(Task* parent);
    ~EnMapSkyGlobe() override;
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    void Draw() override;
    void Kill() override;
    void ExecAtSniperTmodeBegin() override { hidden_ = true; }
    void ExecAtSniperTmodeEnd() override { hidden_ = false; }
    void Hook() override {}

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return steps_.GetStep(); }
    bool IsHidden() const { return hidden_; }
    float GetOffset(int32_t layer) const { return layer == 0 || layer == 1 ? offsets_[layer] : 0; }

  private:
    void apply();
    void release();

    SlgMapParamBlock block_;
    SlgMapDisplaySteps steps_;
    uint32_t objectFlags_ = 0;
    float offsets_[2] = {};
    bool hidden_ = false;
    SvTexture* texture_ = nullptr;  // made over the texture file, when its resource is no texture
};

// A scroll offset after one update: offset + speed x 0.00005 x the frame time, wrapped into 0..1.
float SlgMapSkyScroll(float offset, float speed);
