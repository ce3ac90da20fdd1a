#pragma once
// The influence gauge (screen 15): the local side's influence level 0..5 with its number, a bar
// for the progress inside the level and a mark that replaces the number at the top level. When
// the gauge word changes the bar runs towards it, crossing level boundaries with a flash and a
// sound. Its parts come from layout 6 of the battle sprite model; the level number is cut from
// the model's digit strip (texture 1).
#include <cstdint>

#include "tarn/if/slg/SlgIfPictures.h"
#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfInfluenceGauge : public SlgIfScreen {
  public:
    static constexpr int32_t kTopLevel = 5;

    explicit SlgIfInfluenceGauge(SlgInterfaceManager* manager);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfProductMemo* TakeMemo() override;
    void SetMemo(IfProductMemo* memo) override;

    int IsRising() const { return rising_; }
    int IsStarted() const { return started_; }
    int32_t GetFrameMode() const { return frameMode_; }
    // The level shown and the bar (0..100).
    int32_t GetLevel() const { return level_; }
    int32_t GetBar() const { return bar_; }
    int IsTopMarkShown() const { return topMark_; }
    int IsBusy();

  private:
    void setLevel(int32_t level, int32_t barValue);
    void setBar(int32_t value);
    void runStep();
    void levelChange();
    void flash(int32_t motion);
    int32_t target() const;

    int32_t rising_ = 0;
    int32_t started_ = 0;
    int32_t frameMode_ = 0;
    int32_t level_ = 0;
    int32_t bar_ = 0;
    int32_t topMark_ = 0;
    // A flash without its part: the level changes on the next step.
    bool pendingChange_ = false;
    // The picture of the model's texture object 1.
    SlgIfPictures pictures_;
};
