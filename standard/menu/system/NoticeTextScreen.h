#pragma once
// NoticeTextScreen: a notice of one centred text of up to 64 characters (pack 260): item 6 of
// "parts" on part 3 of "layout" item 2, the text between parts 8 and 9, answered by enter (0)
// or cancel (1). Variant 1 (the default) and negative variants close by themselves after the
// time limit.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"

class NoticeTextScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 260;
    static constexpr int32_t kMaxChars = 64;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    // Before the screen starts.
    void SetVariant(int32_t variant) { variant_ = variant; }
    // Shown from now on; kept until the screen starts when it has not yet.
    void SetText(const char16_t* text);
    const char16_t* GetText() const { return text_; }

  private:
    ScreenLayoutPack pack_;
    int32_t variant_ = 1;
    bool started_ = false;
    char16_t text_[kMaxChars + 1] = {};
};
