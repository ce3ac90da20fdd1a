/*
 * Turns the pad and the match state into at most one match request a frame. Poll reaches InputStep
 * only once StartWhenReady answers 3; InputStep picks a code from the buttons, then lets the match
 * state's request word replace it, and returns 1 only when a code was settled.
 */
#include "standard/matchui/MatchScreenControl.h"

#include "standard/pkb/PkbMatchCore.h"
#include "standard/sys/InputManager.h"

int32_t MatchScreenControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    return StartWhenReady() == 3 ? InputStep(request, nextFocus) : 0;
}

int32_t MatchScreenControl::InputStep(MatchRequest& request, int32_t& nextFocus) {
    if (matchCore == nullptr || matchCore->IsComputerMatch()) {
        return 0;
    }
    const int32_t side = matchCore->GetUserSide();
    int32_t code = -1;
    // The lock silences the buttons only. The switch below still runs, so a match state request
    // gets through.
    if (matchCore->inputLock == 0) {
        request.flag = 0;
        if (matchCore->padBlock != 1) {
            const bool versus = matchCore->versus != 0;
            if (input.IsEnterPressed()) {
                code = 4;
                request.flag = 1;
            } else if (input.IsCancelPressed()) {
                code = 21;
            } else if (input.IsPressed(kPadL)) {
                // In a versus match L is taken here without a code, so triangle or square in the
                // same frame is ignored, while R falls through to them.
                code = versus ? -1 : 2;
            } else if (!versus && input.IsPressed(kPadR)) {
                code = 1;
            } else if (input.IsPressed(kPadTriangle)) {
                code = 0;
            } else if (input.IsPressed(kPadSquare)) {
                code = 10;
            }
        }
    }
    bool forced = true;
    switch (matchCore->requestWord) {
        case 10:
            code = 20;
            nextFocus = 12;
            break;
        case 4:
            code = 13;
            break;
        case 7:
            // While held, a button's code survives: enter still goes out as code 4 with flag 1.
            forced = matchCore->state7Hold == 0;
            if (forced) {
                code = 17;
                nextFocus = 10;
            }
            break;
        case 5:
            forced = matchCore->alternateResume == 0;
            if (forced) {
                code = 6;
                nextFocus = 1;
            }
            break;
        default:
            forced = false;
            break;
    }
    if (forced) {
        // Enter may have set the flag in this same frame; a forced code must not carry it.
        request.flag = 0;
        ReleasePad();
    }
    if (code < 0) {
        return 0;
    }
    request.side = side;
    request.kind = 0;
    request.code = code;
    return 1;
}

int32_t MatchScreenControl::Finish(MatchRequest& request, int32_t& nextFocus) {
    const bool closing = matchCore != nullptr && matchCore->closingByte != 0;
    return FinishWith(request, nextFocus, 0, closing ? 26 : 8);
}
