#pragma once
// The settings menu's screens: SettingsMenuListScreen (its six rows on the common menu
// layouts), SettingsSubMenuList (the two rows beside the versus row) and
// InstallDataSettingScreen (the installed-data setting: an option row and a confirm row).
// Module of the start and system menus; it uses the list screen kind, the common pack (file
// 155), the installed-data pack (file 197) and the common texts.
#include <cstdint>

#include "standard/sys/Font.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

// A list on "cmn_menu_layout" and "cmn_menu_parts": a header and rows of common texts. The
// decision is the row, or the cancel result (the row count) when cancelled.
class CommonTextListScreen : public MenuListScreen {
  public:
    CommonTextListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t header,
                         const int32_t* texts, const int32_t* styles, int32_t rows, uint32_t flags);
    ~CommonTextListScreen() override { ReleaseResources(); }
    void ReleaseResources() override;
    void OnStart() override;
    int32_t Rows() const { return rows_; }

  private:
    static constexpr int32_t kMaxRows = 6;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart entries_[kMaxRows];
    int32_t headerText_;
    int32_t texts_[kMaxRows] = {};
    int32_t styles_[kMaxRows] = {};
    int32_t rows_;
    uint32_t flags_;
};

class SettingsMenuListScreen : public CommonTextListScreen {
  public:
    SettingsMenuListScreen(TaskBase* owner, int32_t id, CHeap* heap);
};

class SettingsSubMenuList : public CommonTextListScreen {
  public:
    SettingsSubMenuList(TaskBase* owner, int32_t id, CHeap* heap);
};

class InstallDataSettingScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 197;
    static constexpr int32_t kNone = 255;

    InstallDataSettingScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuScreen(owner, id, heap) {}
    ~InstallDataSettingScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t index) override { row_ = index == 1 ? 1 : 0; }
    int32_t GetDecidedIndex() override { return decidedRow_ == kNone ? -1 : decidedRow_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return row_; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float*) override {}
    int32_t GetPageRow() override { return -1; }

    void SetInitial(int32_t row, int32_t option) {
        initialRow_ = row;
        initialOption_ = option;
    }
    void ApplyInitial();
    void ShowOption();
    // The decided option (0 on, 1 off).
    int32_t GetOption() const { return decidedOption_; }
    int32_t GetChosen() const { return option_; }

  private:
    void Play(DrawObjectQlvBase* o, int32_t id);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* main_ = nullptr;
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* cursor_ = nullptr;
    DrawObjectQlvBase* options_[2] = {};
    Font title_;
    bool titleMade_ = false;
    int32_t phase_ = 7;
    int32_t row_ = 0;
    int32_t option_ = 0;
    int32_t initialRow_ = 0;
    int32_t initialOption_ = 0;
    int32_t decidedRow_ = kNone;
    int32_t decidedOption_ = kNone;
};
