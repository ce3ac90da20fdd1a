/*
 * Turns the pad's enter, up and down into coded requests for the match task. Poll settles on a
 * code first and writes the record only when it has one, so an answer of 0 leaves the request and
 * the focus as the caller had them.
 */
#include "standard/matchui/MatchPromptControl.h"

#include "standard/pkb/PkbMatchCore.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuControlServices.h"

int32_t MatchPromptControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    if (StartWhenReady() != 3 || matchCore == nullptr || matchCore->IsComputerMatch()) {
        return 0;
    }
    const int32_t state = matchCore->requestWord;
    if (matchCore->inputLock != 0 && state != 10) {
        return 0;
    }
    int32_t code = -1;
    if (input.IsEnterPressed()) {
        code = state == 10 ? 26 : 7;
    } else if (!input.IsCancelPressed()) {
        if (input.IsPressed(kPadUp) || input.IsRepeat(kPadUp)) {
            code = 24;
        } else if (input.IsPressed(kPadDown) || input.IsRepeat(kPadDown)) {
            code = 25;
        }
    }
    if (code < 0) {
        return 0;
    }
    request.side = matchCore->GetUserSide();
    request.kind = 0;
    request.flag = 0;
    request.code = code;
    // Just the two enter codes give the pad back; after 24 or 25 it stays taken, so the next Poll
    // can read up or down again.
    if (code == 26 || code == 7) {
        nextFocus = 0;
        MenuPlaySe(0);
        ReleasePad();
    }
    return 1;
}

int32_t MatchPromptControl::Finish(MatchRequest& request, int32_t& nextFocus) {
    const bool closing = matchCore != nullptr && matchCore->closingByte != 0;
    return FinishWith(request, nextFocus, 0, closing ? 26 : 18);
}
