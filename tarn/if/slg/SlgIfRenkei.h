#pragma once
// The cooperation display (screen 39, root "renkei"): up to three rows listing the units that
// cooperate in the attack in progress, each with the unit's side mark, class mark and name, and
// a bond mark when its character is bonded with the acting unit's. It builds its parts once and
// then refreshes the rows on a timer.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfRenkei : public SlgIfScreen {
  public:
    static constexpr int32_t kRows = 3;

    explicit SlgIfRenkei(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetShownUnit(int32_t row) const { return row >= 0 && row < kRows ? shown_[row] : -1; }
    IfParts* GetPart(int32_t id) const { return id >= 0 && id < 16 ? parts_[id] : nullptr; }

    int CreateInterface() override;

  private:
    void refresh(IfParts* sender);

    int32_t shown_[kRows] = {-1, -1, -1};
    IfParts* parts_[16] = {};
};
