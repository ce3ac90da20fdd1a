#pragma once
// The match preview's two menus: MatchBeforeMenuScreen (title 96, the five rows 97..101: kick
// off, tactics, competition information, opponent, options; row 0 in its own style unless a
// versus match is on) and MatchBeforeKickoffPopup (entries 102 and 103; 6 when cancelled).
// Module of the match menus; it uses the common menus of the screen framework.
#include <cstdint>

#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"

class MatchBeforeMenuScreen : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;
    void SetVersus(int32_t versus) { versus_ = versus; }
    int32_t Versus() const { return versus_; }

  protected:
    int32_t HeaderTextId() override { return 96; }
    int32_t RowCount() override { return 5; }
    int32_t RowTextId(int32_t row) override { return 97 + row; }
    int32_t RowStyle(int32_t row) override { return row == 0 && versus_ != 1 ? 0 : 1; }

  private:
    int32_t versus_ = 0;
};

class MatchBeforeKickoffPopup : public CmnMenuList {
  public:
    static constexpr int32_t kCancel = 6;
    MatchBeforeKickoffPopup(TaskBase* owner, int32_t id, CHeap* heap)
        : CmnMenuList(owner, id, heap) {
        AddEntry({102, 0});
        AddEntry({103, 0});
    }
};
