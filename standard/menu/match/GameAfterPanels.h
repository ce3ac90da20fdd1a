#pragma once
// The small screens around the match result's pages (pack 168): MatchResultMenuScreen (the
// four-row menu: finish, match details, competition information, rankings; cancel goes to row
// 0), GameAfterFrameScreen (the frame behind the pages), GameAfterMvpScreen (the best player's
// name and club), GameAfterPageSelectScreen (the four detail pages) and
// GameAfterRankingSelectScreen (the three rankings).
// Module of the match menus; it uses the common menus, view and grid screens of the screen
// framework.
#include <cstdint>

#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class MatchResultMenuScreen : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;

  protected:
    int32_t HeaderTextId() override { return 112; }
    int32_t RowCount() override { return 4; }
    int32_t RowTextId(int32_t row) override { return 113 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    uint32_t ListFlags() override { return 2; }
    void AfterBuild() override;
};

// A view of pack 168's layouts: the base of the frame and the best player's view.
class GameAfterViewScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 168;
    using MenuViewScreen::MenuViewScreen;
    ~GameAfterViewScreen() override { GameAfterViewScreen::ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    bool OpenLayouts();
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
};

class GameAfterFrameScreen : public GameAfterViewScreen {
  public:
    using GameAfterViewScreen::GameAfterViewScreen;
    void OnStart() override;
};

class GameAfterMvpScreen : public GameAfterViewScreen {
  public:
    using GameAfterViewScreen::GameAfterViewScreen;
    // {club id, person id}.
    void SetParams(int32_t club, int32_t person) {
        club_ = club;
        person_ = person;
    }
    void OnStart() override;

  private:
    int32_t club_ = 0;
    int32_t person_ = 0;
};

// A strip of cells on pack 168 with captions of system message table 16.
class GameAfterSelectScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 168;
    struct Layout {
        int32_t gridItem;
        int32_t cursorLayout, cursorPart;
        int32_t frameItem, framePart;
        int32_t cells;
        int32_t firstCell;
        int32_t captionA;  // the first caption's item pair starts here, two items a caption
        int32_t captions[4];
    };
    GameAfterSelectScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout)
        : MenuGridScreen(owner, id, heap), layout_(layout) {}
    ~GameAfterSelectScreen() override { GameAfterSelectScreen::ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    Layout layout_;
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
};

// Cursor 0 the score sheet, 1 the match figures, 2 and 3 the two clubs' rating lists.
class GameAfterPageSelectScreen : public GameAfterSelectScreen {
  public:
    GameAfterPageSelectScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterSelectScreen(owner, id, heap,
                                {171, 41, 43, 227, 179, 4, 178, 182, {74, 75, 76, 77}}) {}
};

// Cursor 0..2: the ranking shown.
class GameAfterRankingSelectScreen : public GameAfterSelectScreen {
  public:
    GameAfterRankingSelectScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : GameAfterSelectScreen(owner, id, heap,
                                {262, 71, 72, 278, 269, 3, 269, 272, {82, 83, 79, 0}}) {}
};
