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
    if (decided < 0) {
        if (lastCursor != cursor) {
            OnCursorMoved(cursor);
        }
        if (selection >= 0) {
            if (AcceptSelection(selection) != 0) {
                decided = selection;
            } else {
                control.Reactivate();
            }
        }
        lastCursor = cursor;
    }
    if (done == 0) {
        return;
    }
    if (phase == 0) {
        phase = 1;
    } else if (phase == 1) {
        if (ConfirmDecision(selection) != 0) {
            phase = 2;
        } else {
            decided = -1;
            control.Resume();
        }
    } else if (phase == 2) {
        decisionFlag = 1;
    } else if (phase == 3) {
        phase = 4;
    }
}

void MenuListScreen::SetCursor(int32_t index) {
    const int32_t count = control.GetEntryCount();
    if (index >= count) {
        index = count > 0 ? count - 1 : 0;
    }
    lastCursor = index;
    control.SetCursor(index);
}

int32_t MenuListScreen::GetStatus() {
    return KindStatus(phase);
}

void MenuListScreen::ResetDecision() {
    if (phase == 2) {
        control.Resume();
        phase = 1;
    } else if (phase == 3 || phase == 4) {
        control.Reopen();
        phase = 0;
    } else {
        return;
    }
    decided = -1;
    decisionFlag = 0;
}

void MenuListScreen::Close() {
    control.Close();
    phase = 3;
}

void MenuListScreen::SetSortLayer(int32_t layer) {
    sortLayer = layer;
    control.SetLayer(static_cast<uint8_t>(layer));
}

void MenuListScreen::SetOffset(const float point[2]) {
    offsetX = point[0];
    offsetY = point[1];
}
