#include "standard/menu/match/tactics/TacticsMenuScreens.h"

namespace {

constexpr TacticsMainMenuScreen::Row kMainRows[TacticsMainMenuScreen::kRowCount] = {
    {66, 1, 1}, {65, 1, 1}, {67, 1, 1}, {68, 1, 1}, {70, 0, 1}, {72, 0, 1}, {69, 1, 1}};

constexpr CmnMenuList::Entry kPlanSwitchEntries[] = {{76, 0}, {72, 0}};
constexpr CmnMenuList::Entry kAutoSelectEntries[] = {{77, 0}, {78, 0}, {79, 0}};

}  // namespace

const TacticsMainMenuScreen::Row& TacticsMainMenuScreen::RowOf(int32_t row) {
    return kMainRows[row < 0 ? 0 : (row >= kRowCount ? kRowCount - 1 : row)];
}

void TacticsMainMenuScreen::AfterBuild() {
    for (int32_t r = 0; r < kRowCount; ++r) {
        SetRowValue(r, RowOf(r).enabled != 0 ? 0 : 1);
    }
}

void TacticsMainMenuScreen::SetRowFlags(const uint8_t flags[kRowCount]) {
    for (int32_t r = 0; r < kRowCount; ++r) {
        SetRowValue(r, flags[r] == 0 ? 1 : 0);
    }
}

void TacticsMainMenuScreen::SetShortcutState(bool enabled) {
    if (enabled) {
        options_ &= ~kShortcutOffBit;
    } else {
        options_ |= kShortcutOffBit;
    }
}

TacticsPopupMenu::TacticsPopupMenu(TaskBase* owner, int32_t id, CHeap* heap, const Entry* entries,
                                   int32_t count)
    : CmnMenuList(owner, id, heap) {
    for (int32_t i = 0; i < count; ++i) {
        AddEntry(entries[i]);
    }
}

TacticsGamePlanSwitchMenu::TacticsGamePlanSwitchMenu(TaskBase* owner, int32_t id, CHeap* heap)
    : TacticsPopupMenu(owner, id, heap, kPlanSwitchEntries, 2) {}

TacticsAutoSelectMenu::TacticsAutoSelectMenu(TaskBase* owner, int32_t id, CHeap* heap)
    : TacticsPopupMenu(owner, id, heap, kAutoSelectEntries, 3) {}
