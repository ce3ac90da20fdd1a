#pragma once
// The HP gauge that follows a unit: the unit's HP in percent as the frame of sprite scene 9,
// moved from the shown value towards the new one over 60 time units, held until 120, after
// which (or whenever it cannot show) it reports message 93 with its unit to the manager; a
// gauge without a unit reports nothing.
#include <cstdint>

#include "tarn/if/IfPartsSprite.h"

class SlgIfHpGauge : public IfPartsSprite {
  public:
    static constexpr int32_t kScene = 9;
    static constexpr float kMoveTime = 60.0f;
    static constexpr float kShowTime = 120.0f;

    using IfPartsSprite::IfPartsSprite;

    // The unit to follow (-1 none); without the unit the gauge stops playing.
    void SetUserValue(int32_t unitId) override;
    int32_t GetUserValue() override { return unitId_; }
    // Placement and animation, every frame.
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    void AdvanceAnimation() override {}

    int32_t GetStartValue() const { return start_; }
    int32_t GetDelta() const { return delta_; }
    float GetAnimTimer() const { return timer_; }

  private:
    void reportDone();
    void restart(int32_t hp, int32_t maxHp);

    int32_t unitId_ = -1;
    int32_t start_ = 0;
    int32_t delta_ = 0;
    float timer_ = 0.0f;
    bool placed_ = false;
};
