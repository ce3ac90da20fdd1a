/*
 * Feeds the control's cursor, decision and events into the phase that GetStatus and
 * GetDecisionFlag report.
 */
#include "standard/menu/club/HotSpotScreen.h"

void HotSpotScreen::Update() {
    if (pendingCursor >= 0 && control.GetPhase() != 4) {
        control.SetCursor(pendingCursor);
        pendingCursor = -1;
    }
    BeginKindUpdate(offsetX, offsetY);
    int32_t hovered = -1;
    int32_t decided = -1;
    const int32_t event = control.Update(TestFlags(kFlagCursorInactive), &hovered, &decided);
    EndKindUpdate();
    // While a decision stands, cursor moves and new decisions are ignored until it is refused or
    // reset.
    if (decidedSpot < 0) {
        if (hovered != cursorSpot) {
            OnCursorMoved(hovered);
            cursorSpot = hovered;
        }
        decidedSpot = decided;
    }
    if (event == 0) {
        return;
    }
    // An event ends the current step: opening (0 to 1), deciding (1 to 2, unless CanDecide
    // refuses) or closing (3 to 4).
    if (phase == 0) {
        phase = 1;
    } else if (phase == 1) {
        if (CanDecide(decidedSpot)) {
            phase = 2;
        } else {
            decidedSpot = -1;
            control.ResetDecision();
        }
    } else if (phase == 3) {
        phase = 4;
    }
}

void HotSpotScreen::ResetDecision() {
    if (phase == 2) {
        control.ResetDecision();
        decidedSpot = -1;
        phase = 1;
    } else if (phase == 3 || phase == 4) {
        control.Reset();
        decidedSpot = -1;
        phase = 0;
    }
}
