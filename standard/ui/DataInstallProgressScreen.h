#pragma once
// DataInstallProgressScreen: the progress screen of the data install: the percent display of
// pack 196 ("install"), the main item 0 of "parts" on part 1 of "layout" item 0 with the digit
// item 6. It answers no button: the install task closes it when the copy is over.
// Module of the screen framework; it uses the screen resource registry and the layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/InstallPercentDisplay.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class DataInstallProgressScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 196;
    using MenuViewScreen::MenuViewScreen;
    ~DataInstallProgressScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    void UpdateContents() override { display_.Update(*Input()); }

    // The whole percent shown (0 to 100).
    void SetCount(int32_t n) { display_.SetCount(n); }
    const InstallPercentDisplay& Display() const { return display_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    InstallPercentDisplay display_;
};
