/*
 * Shared helpers behind the in-match controls' Activate, Poll and Finish. They tie the pad state's
 * lifetime to the screen's input, so the pad is attached after creation and detached before
 * destruction.
 */
#include "standard/matchui/MatchControlProtocol.h"

#include "standard/core/AppGlobals.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuScreen.h"

MatchControlProtocol::MatchControlProtocol() : resources(&PkbResourceManager::Get()) {}

void MatchControlProtocol::TakePad() {
    MenuScreen& screen = Screen();
    // A second TakePad while the pad is held reuses it, so activating a focused control again
    // creates no second one.
    if (padState == nullptr && gInputManager != nullptr) {
        padState = gInputManager->CreatePadState(screen.heap);
    }
    screen.input.Attach(padState);
}

void MatchControlProtocol::ReleasePad() {
    MenuScreen& screen = Screen();
    // Detached first, so the screen's input never points at a destroyed pad state.
    screen.input.Attach(nullptr);
    if (padState != nullptr && gInputManager != nullptr) {
        gInputManager->DestroyPadState(padState);
    }
    padState = nullptr;
}

int32_t MatchControlProtocol::StartWhenReady() {
    MenuScreen& screen = Screen();
    // The status is read before the start: the call that starts the screen returns 1, and a
    // started MatchControl gives 3 from the next call.
    const int32_t status = screen.GetStatus();
    if (status == 1) {
        screen.Start();
    }
    return status;
}

int32_t MatchControlProtocol::UserSide() {
    return matchCore != nullptr ? matchCore->GetUserSide() : 0;
}

bool MatchControlProtocol::PanelMayRun(int32_t state) const {
    return matchCore != nullptr && !matchCore->IsComputerMatch() && matchCore->versus == 0 &&
           matchCore->inputLock == 0 && matchCore->requestWord == state;
}

int32_t MatchControlProtocol::FinishWith(MatchRequest& request, int32_t& nextFocus, int32_t kind,
                                         int32_t code) {
    request.side = UserSide();
    request.kind = kind;
    request.code = code;
    // Focus 0 hands the input to control 0 once the loop next moves the focus.
    nextFocus = 0;
    ReleasePad();
    return 1;
}
