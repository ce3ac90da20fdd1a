/*
 * Supplies the main menu's row texts and values, and fills the two popups with their entries on
 * construction.
 */
#include "standard/menu/player/PersonMenuScreens.h"

int32_t PersonMenuScreen::RowText(int32_t row) {
    static constexpr int32_t kTexts[kRows] = {14, 11, 7, 8, 28, 6, 32};
    // A row outside 0..6 takes the nearest end: -1 gives text 14 and 9 gives text 32.
    return kTexts[row < 0 ? 0 : (row >= kRows ? kRows - 1 : row)];
}

void PersonMenuScreen::SetRowFlags(const int32_t flags[kRows]) {
    for (int32_t r = 0; r < kRows; ++r) {
        SetRowValue(r, flags[r]);
    }
}

PersonStaffPopupScreen::PersonStaffPopupScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : CmnMenuList(owner, id, heap) {
    AddEntry({19, 0});
    AddEntry({20, 0});
}

PersonListPopupScreen::PersonListPopupScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : CmnMenuList(owner, id, heap) {
    AddEntry({15, 0});
    AddEntry({9, 0});
    AddEntry({10, 0});
}
