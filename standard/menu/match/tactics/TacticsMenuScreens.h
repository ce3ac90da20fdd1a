#pragma once
// The tactics controller's small menus: the seven-row main menu on "cmn_menu_02_layout" (header
// text 63; rows can be greyed and the shortcut button turned off), the game plan switch popup
// (texts 76, 72), the automatic selection popup (texts 77, 78, 79) and the compare card, the
// second player card that may show a face beside the select card's.
// Module of the match menus; it uses the screen framework's common menus and player cards.
#include <cstdint>

#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/PlayerCard.h"

class TacticsMainMenuScreen : public CmnMenuScreen02 {
  public:
    static constexpr int32_t kRowCount = 7;
    // The option bit that blocks the board shortcuts. It is the menu's own: on the list it would
    // be the ignored-decide bit and block every row, so the list never gets it.
    static constexpr uint32_t kShortcutOffBit = 0x4;
    struct Row {
        int32_t textId;
        int32_t style;
        int32_t enabled;
    };
    using CmnMenuScreen02::CmnMenuScreen02;
    ~TacticsMainMenuScreen() override = default;

    // Rows above 6 answer as row 6; negative rows as row 0.
    static const Row& RowOf(int32_t row);
    // One byte per row: 0 shows the row greyed (value 1), anything else enabled (value 0);
    // an open menu redraws the rows at once.
    void SetRowFlags(const uint8_t flags[kRowCount]);
    // Set: the board shortcuts act. The rows keep deciding either way.
    void SetShortcutState(bool enabled);
    bool ShortcutsAllowed() const { return (options_ & kShortcutOffBit) == 0; }
    uint32_t OptionWord() const { return options_; }

  protected:
    int32_t HeaderTextId() override { return 63; }
    int32_t RowCount() override { return kRowCount; }
    int32_t RowTextId(int32_t row) override { return RowOf(row).textId; }
    int32_t RowStyle(int32_t row) override { return RowOf(row).style; }
    uint32_t ListFlags() override { return options_ & ~kShortcutOffBit; }
    void AfterBuild() override;

  private:
    uint32_t options_ = 1u | kShortcutOffBit;
};

// A popup of fixed entries (text id, alignment); the decided index is the entry, 6 its cancel.
class TacticsPopupMenu : public CmnMenuList {
  public:
    static constexpr int32_t kCancel = 6;
    TacticsPopupMenu(TaskBase* owner, int32_t id, CHeap* heap, const Entry* entries, int32_t count);
    ~TacticsPopupMenu() override = default;
};

class TacticsGamePlanSwitchMenu : public TacticsPopupMenu {
  public:
    TacticsGamePlanSwitchMenu(TaskBase* owner, int32_t id, CHeap* heap);
};

class TacticsAutoSelectMenu : public TacticsPopupMenu {
  public:
    TacticsAutoSelectMenu(TaskBase* owner, int32_t id, CHeap* heap);
};

// The select card's variant (the plain card keeping child part 7); its face photo comes from
// photo slot 1 so the two cards can show faces together.
class PlayerCompareCard : public PlainPlayerCard {
  public:
    static constexpr int32_t kCardKind = 8;
    PlayerCompareCard(TaskBase* owner, int32_t id, CHeap* heap)
        : PlainPlayerCard(owner, id, heap, 7) {}
    ~PlayerCompareCard() override = default;
    int32_t FacePhotoSlot() { return PhotoSlot(); }

  protected:
    int32_t PhotoSlot() override { return 1; }
};
