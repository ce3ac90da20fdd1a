#pragma once
// The talk panels built so far: the event title panel (pack 166; title n is the view of item
// 4n of its "parts"), the two-choice grid (pack 203: cells on items 2 and 3 of "layout",
// decision 0 or 1, no cancel) and the tutorial panel (pack 257: the tutorial's name of file
// 412 and its text of file 413).
// Module of the event menus.
#include <cstdint>

#include "standard/menu/system/ScreenLayoutPack.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class EventTitlePanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 166;
    static constexpr int32_t kTitles = 21;
    using MenuViewScreen::MenuViewScreen;
    ~EventTitlePanel() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // Before the start.
    void SetTitle(int32_t n) { title_ = n >= 0 && n < kTitles ? n : 0; }
    int32_t Title() const { return title_; }

  private:
    ScreenLayoutPack pack_;
    int32_t title_ = 0;
};

class TutorialPanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 257;
    static constexpr int32_t kNames = 412;
    static constexpr int32_t kTexts = 413;
    using MenuViewScreen::MenuViewScreen;
    ~TutorialPanel() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // The screen's flag 0x10 when set.
    void SetVariant(int32_t flag);
    // Tutorial n: its name in the text box, its text in the message box (kept for a later
    // start).
    void SetTutorial(int32_t n, int32_t value);
    int32_t Tutorial() const { return tutorial_; }

  private:
    void Apply();

    ScreenLayoutPack pack_;
    FileBase* names_ = nullptr;
    FileBase* texts_ = nullptr;
    MessageTable nameTable_;
    MessageTable textTable_;
    int32_t tutorial_ = -1;
    bool started_ = false;
};

class TwoChoiceGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 203;
    using MenuGridScreen::MenuGridScreen;
    ~TwoChoiceGrid() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // Shown again: a decided grid asks anew.
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
};
