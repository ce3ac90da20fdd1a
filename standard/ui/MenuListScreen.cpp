/*
 * Ticks the list control at the screen's offset and stores the page row and cursor position that
 * come back, for controllers to read between updates.
 */
#include "standard/ui/MenuListScreen.h"

void MenuListScreen::Update() {
    BeginKindUpdate(offsetX, offsetY);
    int32_t selection = 0;
    int32_t cursor = 0;
    float position[2] = {cursorX, cursorY};
    const int32_t done =
        control.Tick(&selection, &cursor, &pageRow, position, TestFlags(kFlagCursorInactive));
    cursorX = position[0];
    cursorY = position[1];
    EndKindUpdate();
    FollowTick(done, selection, cursor);
}

void MenuListScreen::SetCursor(int32_t index) {
    const int32_t count = control.GetEntryCount();
    // With 5 entries, index 9 becomes 4.
    if (index >= count) {
        index = count > 0 ? count - 1 : 0;
    }
    lastCursor = index;
    control.SetCursor(index);
}
