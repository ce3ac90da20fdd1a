#pragma once
// DataInstallMessageScreen: the closing message of the data install, one centred text of up
// to 64 characters on the notice of pack 260 ("yes_no"): item 6 of "parts" on part 3 of
// "layout" item 2, the text between parts 8 and 9. Enter decides 0, cancel 1; it waits for
// the player.
// Module of the screen framework; it uses the screen resource registry and the layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class DataInstallMessageScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 260;
    static constexpr int32_t kMaxChars = 64;
    using MenuViewScreen::MenuViewScreen;
    ~DataInstallMessageScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    // Shown from now on; kept until the screen starts when it has not yet. A longer text is
    // cut at 64 characters.
    void SetText(const char16_t* text);
    const char16_t* GetText() const { return text_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    bool started_ = false;
    char16_t text_[kMaxChars + 1] = {};
};
