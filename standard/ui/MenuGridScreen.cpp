/*
 * Ticks the grid control inside the 2D update frame, then hands the result to FollowTick before
 * the AfterUpdate hook runs.
 */
#include "standard/ui/MenuGridScreen.h"

void MenuGridScreen::Update() {
    BeginKindUpdate(offsetX, offsetY);
    int32_t selection = 0;
    int32_t cursor = 0;
    const int32_t done = control.Tick(&selection, &cursor, TestFlags(kFlagCursorInactive));
    EndKindUpdate();
    FollowTick(done, selection, cursor);
    AfterUpdate();
}

void MenuGridScreen::SetCursor(int32_t index) {
    lastCursor = index;
    control.SetCursor(index, TestFlags(kFlagCursorInactive));
}
