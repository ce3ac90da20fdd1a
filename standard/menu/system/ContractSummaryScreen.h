#pragma once
// ContractSummaryScreen: the figures of the first-squad contract step (pack 248,
// "contract_layout" and "contract_parts"): the annual salary of the player under the cursor and
// the chosen players by line (keepers, defenders, midfielders, forwards) with their sum. It never
// answers.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"

class ContractSummaryScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 248;
    static constexpr int32_t kFigures = 6;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetFigures(int32_t salary, int32_t keepers, int32_t defenders, int32_t midfielders,
                    int32_t forwards, int32_t total);
    int32_t Figure(int32_t i) const { return i >= 0 && i < kFigures ? figures_[i] : 0; }

  private:
    void Refresh();

    ScreenLayoutPack pack_;
    int32_t figures_[kFigures] = {};
    bool started_ = false;
};
