#include "standard/ui/MenuGridScreen.h"

void MenuGridScreen::Update() {
    BeginKindUpdate(offsetX, offsetY);
    int32_t selection = 0;
    int32_t cursor = 0;
    const int32_t done = control.Tick(&selection, &cursor, TestFlags(kFlagCursorInactive));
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
    if (done != 0) {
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
    AfterUpdate();
}

void MenuGridScreen::SetCursor(int32_t index) {
    lastCursor = index;
    control.SetCursor(index, TestFlags(kFlagCursorInactive));
}

int32_t MenuGridScreen::GetStatus() {
    return KindStatus(phase);
}

void MenuGridScreen::ResetDecision() {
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

void MenuGridScreen::Close() {
    control.Close();
    phase = 3;
}

void MenuGridScreen::SetSortLayer(int32_t layer) {
    sortLayer = layer;
    control.SetLayer(static_cast<uint8_t>(layer));
}

void MenuGridScreen::SetOffset(const float point[2]) {
    offsetX = point[0];
    offsetY = point[1];
}
