#pragma once
// MenuCtrl_MonthTitle: the title card at the start of every month (menu 48, slot
// "CONSTRUCTION"): one MonthTopScreen for the month of the season date; the enter button (by the
// system's assignment) starts a 0.2-second fade to black, and the card finishes once the fade
// covers the screen.
// Module of the club management menus; it uses the screen framework and the season date.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class MonthTopScreen;

class MenuCtrl_MonthTitle : public MenuCtrl {
  public:
    enum State : int32_t { kLoading = 0, kWaiting = 1, kFading = 2 };
    static constexpr float kFadeSeconds = 0.2f;

    using MenuCtrl::MenuCtrl;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override { ReleaseScreenHandles(); }
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Layer() const { return layer_; }
    MonthTopScreen* Card() const;

  private:
    int32_t layer_ = 0;
    int32_t card_ = -1;
    int32_t state_ = kLoading;
};
