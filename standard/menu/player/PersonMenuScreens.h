#pragma once
// The personnel hub's menus: the main menu of seven rows (texts of system message table 3;
// rows 5 and 6 open a popup) whose row values are the hub's row-disabled flags, the staff
// popup (manager, scout) and the player-list popup (edit players, own squad, release).
// Module of the player management menus; it uses the screen framework's common menus.
#include <cstdint>

#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"

class PersonMenuScreen : public CmnMenuScreen {
  public:
    static constexpr int32_t kRows = 7;
    PersonMenuScreen(TaskBase* owner, int32_t id, CHeap* heap) : CmnMenuScreen(owner, id, heap) {}
    // The seven row-disabled flags as row values.
    void SetRowFlags(const int32_t flags[kRows]);

    static int32_t RowText(int32_t row);

  protected:
    int32_t HeaderTextId() override { return 3; }
    int32_t RowCount() override { return kRows; }
    int32_t RowTextId(int32_t row) override { return RowText(row); }
    int32_t RowStyle(int32_t row) override { return row == 5 || row == 6 ? 0 : 1; }
    uint32_t ListFlags() override { return 1; }
};

class PersonStaffPopupScreen : public CmnMenuList {
  public:
    PersonStaffPopupScreen(TaskBase* owner, int32_t id, CHeap* heap);
};

class PersonListPopupScreen : public CmnMenuList {
  public:
    PersonListPopupScreen(TaskBase* owner, int32_t id, CHeap* heap);
};
