#pragma once
// InstallProgressScreen: the percent display of the trial installation (pack 196): the main
// item 0 of "parts" on part 1 of "layout" item 0, with the digit item 6 (the display is the
// screen framework's InstallPercentDisplay).
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/InstallPercentDisplay.h"
#include "standard/ui/MenuViewScreen.h"

class InstallProgressScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 196;
    static constexpr int32_t kSlots = InstallPercentDisplay::kSlots;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    void UpdateContents() override { display_.Update(*Input()); }

    void SetCount(int32_t n) { display_.SetCount(n); }
    static int32_t BandFor(int32_t n, int32_t current) {
        return InstallPercentDisplay::BandFor(n, current);
    }
    int32_t GetCount() const { return display_.GetCount(); }
    int32_t GetBand() const { return display_.GetBand(); }
    int32_t GetItemValue() const { return display_.GetItemValue(); }
    int32_t SlotDigit(int32_t k) const { return display_.SlotDigit(k); }

  private:
    ScreenLayoutPack pack_;
    InstallPercentDisplay display_;
};
