/*
 * Prepares the schedule menu's enable flags, passes them to the rows as display values, and
 * translates the common menus' cancel answer into each screen's own code.
 */
#include "standard/menu/club/ScheduleMenuScreens.h"

namespace {

// The common menus' answer when the player backs out.
constexpr int32_t kListCancel = 10;
constexpr int32_t kFriendly = 3;
constexpr int32_t kCamp = 4;
constexpr int32_t kPromotion = 2;

}  // namespace

ScheduleArgs ScheduleArgsFor(int32_t mode, int32_t month, bool promotionTutorialSeen) {
    ScheduleArgs args;
    args.mode = mode == 0 ? 0 : 1;
    for (int32_t& e : args.enabled) {
        e = 1;
    }
    args.enabled[kPromotion] = promotionTutorialSeen ? 1 : 0;
    const int32_t bookable = args.mode == 1 && (month == 1 || month == 6) ? 1 : 0;
    args.enabled[kFriendly] = bookable;
    args.enabled[kCamp] = bookable;
    return args;
}

void ScheduleMenuScreen::SetEnabled(const int32_t enabled[kRows]) {
    for (int32_t r = 0; r < kRows; ++r) {
        enabled_[r] = enabled[r] != 0 ? 1 : 0;
        // The six-row menu has no row for the last flag, so it is stored but not passed on. Row
        // values are inverted: 1 marks a disabled row.
        if (r < RowCount()) {
            SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
        }
    }
}

void ScheduleMenuScreen::AfterBuild() {
    if (RowCount() == kRows) {
        control.SetCancelRow(kRows - 1);
    }
    for (int32_t r = 0; r < RowCount(); ++r) {
        SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
    }
}

int32_t ScheduleMenuScreen::GetDecidedIndex() {
    // The replacement code 8 lies beyond the last row index, 6, so backing out cannot be mistaken
    // for a row.
    return decided == kListCancel ? kBackedOut : decided;
}

int32_t ScheduleCampKindScreen::GetDecidedIndex() {
    return decided == kListCancel ? kBackedOut : decided;
}
