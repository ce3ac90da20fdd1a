#pragma once
// The popups of a condition screen's rows (the player search's conditions, the scout orders):
// the popup of the cursor row drawn beside it, raised for input when the row is decided and
// read back once decided; and the row's line in the message window.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/KeywordListStep.h"
#include "standard/ui/MenuScreen.h"

class MenuCtrl;

// A popup drawn without input or cursor, and one not drawn at all.
constexpr uint32_t kConditionPopupAside =
    MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
constexpr uint32_t kConditionPopupOff = MenuScreen::kFlagNoDraw | kConditionPopupAside;

// Every flag of the screen cleared, and opened.
void RaiseScreen(MenuCtrl& ctrl, int32_t handle);
// Popup `row` of the `count` drawn, the others not; false for a row outside them.
bool ShowRowPopup(MenuCtrl& ctrl, const int32_t* popups, int32_t count, int32_t row);
// The popup's decision with its cursor, or -1 while it is open.
int32_t PopupDecision(const MenuCtrl& ctrl, int32_t popup, int32_t* cursor);
// Line `id` of `table` in the message window unless it is shown already; it replaces the
// keyword explanation of `view`.
void ShowRowLine(MenuCtrl& ctrl, const MessageTable* table, const KeywordListView& view,
                 int32_t id);
