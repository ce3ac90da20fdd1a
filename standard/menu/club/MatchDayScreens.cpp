#include "standard/menu/club/MatchDayScreens.h"

namespace {

// The common menus' answer when the player backs out.
constexpr int32_t kListCancel = 10;

}  // namespace

void MatchDayMenuScreen::SetRowEnabled(const int32_t flags[2]) {
    for (int32_t r = 0; r < 2; ++r) {
        enabled_[r] = flags[r] != 0 ? 1 : 0;
        SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
    }
}

void MatchDayMenuScreen::AfterBuild() {
    for (int32_t r = 0; r < 2; ++r) {
        SetRowValue(r, enabled_[r] != 0 ? 0 : 1);
    }
}

int32_t MatchDayMenuScreen::GetDecidedIndex() {
    return decided == kListCancel ? kBackedOut : decided;
}
