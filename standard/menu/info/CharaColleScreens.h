#pragma once
// The character collection's screens on "chara_colle_layout" / "chara_colle_parts" of pack 195.
// CharaColleGridScreen: the 15 people in four columns, each cell in its met or not-met
// animation; a 16th cell is a placeholder the cursor skips; cancel answers 16.
// CharaColleScreen: the card of a met person: portrait, group picture, three title lines and
// the profile, from the tables of file 416.
// Module of the information and records menus; it uses the grid and view screens.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class CharaColleGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kPeople = 15;
    static constexpr int32_t kCells = 16;
    static constexpr int32_t kCancel = 16;

    using MenuGridScreen::MenuGridScreen;
    ~CharaColleGridScreen() override;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // The 15 met flags; the cells follow at once when the screen runs.
    void SetCollected(const bool collected[kPeople]);
    bool Collected(int32_t cell) const { return cell >= 0 && cell < kPeople && collected_[cell]; }
    // The animation cell i shows: 19 + 6i met, 20 + 6i not met.
    int32_t CellAnimation(int32_t cell) const;

  private:
    void ShowCells();

    ScreenLayoutPack pack_;
    ListPart cells_[kPeople];
    bool made_ = false;
    bool collected_[kPeople] = {};
};

class CharaColleScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 195;
    static constexpr int32_t kCardFile = 416;

    using MenuViewScreen::MenuViewScreen;
    ~CharaColleScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The card of cell 0..14; nothing for other cells.
    void SetCharacter(int32_t cell);
    // The group (0..4) and the message id of a cell; -1 for cells outside the people.
    static int32_t CellGroup(int32_t cell);
    static int32_t CellMessage(int32_t cell);
    int32_t Shown() const { return cell_; }

  private:
    void Show();

    ScreenLayoutPack pack_;
    ScreenTextFile cards_;
    MessageTable tables_[4];
    int32_t cell_ = -1;
    bool made_ = false;
};
