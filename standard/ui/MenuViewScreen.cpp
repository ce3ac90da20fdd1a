/*
 * Steps a view screen through its phases as its control's ticks report completion: 0 opening, 1
 * awaiting an answer, 2 answered, 3 closing, 4 closed. Close and ResetDecision change the phase
 * from outside.
 */
#include "standard/ui/MenuViewScreen.h"

void MenuViewScreen::Update() {
    BeginKindUpdate(offsetX, offsetY);
    UpdateContents();
    int32_t reported = -1;
    const int32_t done = control.Tick(&reported);
    EndKindUpdate();
    // The first answer reported is held until it is refused or reset.
    if (answer < 0) {
        answer = reported;
    }
    if (done == 0) {
        return;
    }
    if (phase == 0) {
        phase = 1;
    } else if (phase == 1) {
        if (ConfirmAnswer(control.GetAnswer()) != 0) {
            phase = 2;
        } else {
            // A refused answer is forgotten and the phase stays 1, so another can be given.
            answer = -1;
            control.Reopen();
        }
    } else if (phase == 3) {
        phase = 4;
    }
}

int32_t MenuViewScreen::GetStatus() {
    return KindStatus(phase);
}

void MenuViewScreen::ResetDecision() {
    // An answered screen resumes at phase 1, while a closing or closed one opens again from phase
    // 0.
    if (phase == 2) {
        control.Reopen();
        phase = 1;
    } else if (phase == 3 || phase == 4) {
        control.Open();
        phase = 0;
    } else {
        return;
    }
    answer = -1;
}

void MenuViewScreen::Close() {
    control.Close();
    phase = 3;
}

void MenuViewScreen::SetSortLayer(int32_t layer) {
    sortLayer = layer;
    control.SetLayer(static_cast<uint8_t>(layer));
}

void MenuViewScreen::SetOffset(const float point[2]) {
    offsetX = point[0];
    offsetY = point[1];
}
