#pragma once
// The unit body gauges (screen 20): up to 16 small gauges, each following one unit and showing
// its remaining body value. Message 92 adds a gauge for a unit, 93 removes one (or all).
#include <cstdint>

#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfScreen.h"

// A gauge over a unit: the body value in percent as the frame of sprite scene 9, moved from the
// shown to the new value over 120 ticks of the interface clock; not drawn while its unit is
// missing, acting, in another area or off the screen.
class SlgIfUnitGauge : public IfPartsSprite {
  public:
    static constexpr float kChangeTime = 120.0f;
    static constexpr int32_t kScene = 9;

    SlgIfUnitGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture);
    void SetUserValue(int32_t unitId) override { unitId_ = unitId; }
    int32_t GetUserValue() override { return unitId_; }
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    void AdvanceAnimation() override {}

    float GetShown() const { return shown_; }
    float GetTarget() const { return target_; }
    bool IsShowing() const { return showing_; }

  private:
    int32_t unitId_ = -1;
    float shown_ = -1.0f;
    float target_ = -1.0f;
    float from_ = 0.0f;
    float clock_ = kChangeTime;
    bool showing_ = false;
};

class SlgIfUnitGauges : public SlgIfScreen {
  public:
    static constexpr int32_t kSlots = 16;

    explicit SlgIfUnitGauges(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;
    SlgIfUnitGauge* GetGauge(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? gauges_[slot] : nullptr;
    }

  private:
    int add(int32_t unitId);
    int remove(int32_t unitId);

    SlgIfUnitGauge* gauges_[kSlots] = {};
};
