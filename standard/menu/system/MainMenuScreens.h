#pragma once
// The main menu's screens: OfficeMenuScreen (the seven office entries on a link cursor, a
// locked entry decided without the decide sound) and ShortcutListScreen (the shortcut
// entries, scrolling past six).
// Module of the start and system menus; it uses the screen kinds, the link cursor and list
// controls, the office pack (file 224), the common cursor and the common texts.
#include <cstdint>

#include "standard/menu/system/MainMenuShortcuts.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/LinkCursorControl.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuScreen.h"

constexpr int32_t kOfficePack = 224;

class OfficeMenuScreen : public MenuScreen {
  public:
    static constexpr int32_t kEntries = 7;

    OfficeMenuScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~OfficeMenuScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override { control.Submit(); }
    void SetCursor(int32_t index) override { control.SetCursor(index); }
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return control.GetCursor(); }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override { control.Close(); }
    void SetSortLayer(int32_t layer) override { control.SetLayer(static_cast<uint8_t>(layer)); }
    void SetOffset(const float*) override {}
    void GetCursorPosition(float*) override {}
    int32_t GetPageRow() override { return -1; }

    void SetLocks(const int32_t* locks);
    // Entry 0 in its match-day variant.
    void SetMatchDay(bool on) { matchDay_ = on; }

    LinkCursorControl control;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    StatePart entries_[kEntries];
    int32_t locks_[kEntries] = {};
    bool matchDay_ = false;
    int32_t decided_ = -1;
};

class ShortcutListScreen : public MenuListScreen {
  public:
    ShortcutListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ShortcutListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Before start: the entries and their count.
    void SetEntries(const MainMenuShortcut* entries, int32_t count);
    int32_t GetCount() const { return count_; }
    bool Scrolls() const { return control.Knob() != nullptr; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    CommonPackLayout icon_;
    ListPart rows_[kMainMenuShortcutMax];
    MainMenuShortcut entries_[kMainMenuShortcutMax] = {};
    int32_t count_ = 0;
};
