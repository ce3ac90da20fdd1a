#pragma once
// TrialStartScreen: the trial installer's start screen (pack 139): item 12 of "parts" on part 1
// of "layout" item 0, answered by enter (0).
// Module of the start and system menus.
#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"

class TrialStartScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 139;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
};
