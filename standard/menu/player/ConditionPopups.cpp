/*
 * Shows, raises and reads the popups of a condition list through the menu controller. No state is
 * kept here: visibility lives in the screen flags, and the line last shown lives behind the
 * pointers of the caller's view.
 */
#include "standard/menu/player/ConditionPopups.h"

#include "standard/ui/MenuCtrl.h"

namespace {

constexpr uint32_t kAllFlags = 0x1f;

}  // namespace

void RaiseScreen(MenuCtrl& ctrl, int32_t handle) {
    ctrl.ClearScreenFlags(handle, kAllFlags);
    ctrl.OpenScreen(handle);
}

bool ShowRowPopup(MenuCtrl& ctrl, const int32_t* popups, int32_t count, int32_t row) {
    for (int32_t r = 0; r < count; ++r) {
        // A row outside the range, such as -1, matches no popup, so all of them are hidden.
        if (r == row) {
            ctrl.ClearScreenFlags(popups[r], MenuScreen::kFlagNoDraw);
        } else {
            ctrl.SetScreenFlags(popups[r], MenuScreen::kFlagNoDraw);
        }
    }
    return row >= 0 && row < count;
}

int32_t PopupDecision(const MenuCtrl& ctrl, int32_t popup, int32_t* cursor) {
    // On this path the caller's cursor is left untouched.
    if (!ctrl.IsScreenStatus(popup, 4)) {
        return -1;
    }
    *cursor = ctrl.GetScreenCursor(popup);
    return ctrl.GetScreenDecision(popup);
}

void ShowRowLine(MenuCtrl& ctrl, const MessageTable* table, const KeywordListView& view,
                 int32_t id) {
    // Only the id is compared, so the same id from a different table does not change the message.
    if (id == *view.shownRow) {
        return;
    }
    *view.shownRow = id;
    *view.shownKeyword = -1;
    *view.message = MessageWindow::Message{table, id};
    ctrl.SetMessage(view.message, 0, 0);
}
