/*
 * Takes enter or cancel only in phase 3, with enter winning when both are pressed, and reports
 * loading as 0, ready as 1 and otherwise the phase itself.
 */
#include "standard/app/SystemDialogQuestionStandIn.h"

void SystemDialogQuestionStandIn::Update() {
    if (phase_ != 3) {
        return;
    }
    if (input.IsEnterPressed()) {
        decided_ = 0;
        phase_ = 4;
    } else if (input.IsCancelPressed()) {
        decided_ = 1;
        phase_ = 4;
    }
}

int32_t SystemDialogQuestionStandIn::GetStatus() {
    if (state == kLoading) {
        return 0;
    }
    if (state == kReady) {
        return 1;
    }
    return phase_;
}

void SystemDialogQuestionStandIn::ResetDecision() {
    decided_ = -1;
    if (state == kStarted) {
        phase_ = 3;
    }
}
