#pragma once
// One cell (one point) of the command point gauge: three stacked sprites whose motions show the
// cell opening, resting, filling, being consumed, marked as a pending cost or closing. A
// stopped layer is neither drawn nor advanced.
#include <cstdint>

#include "tarn/if/IfParts.h"

class SlgIfGaugeCell : public IfParts {
  public:
    static constexpr int32_t kLayers = 3;

    SlgIfGaugeCell(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    ~SlgIfGaugeCell() override;

    void Draw(const SvVector* colour, float alpha) override;
    void SetState(int32_t state) override;
    void AdvanceAnimation() override;

    int32_t GetCellState() const { return state_; }
    uint32_t GetStoppedLayers() const { return stopped_; }
    SvSpriteObject* GetLayer(int32_t i) const {
        return i >= 0 && i < kLayers ? layers_[i] : nullptr;
    }

  private:
    SvSpriteObject* layer(int32_t i);
    void play(int32_t i, int32_t motion);
    void deleteLayer(int32_t i);

    uint32_t stopped_ = 0;
    SvSpriteObject* layers_[kLayers] = {};
    SvSprite* spriteData_;
    SvObject* texture_;
    int32_t state_ = 0;
};
