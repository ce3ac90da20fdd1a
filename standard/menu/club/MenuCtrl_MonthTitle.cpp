/*
 * Shows one card screen and waits for the enter button, then closes behind a screen fade.
 * CreateScreens must precede Start, which needs the card's handle. Update returns 0 while loading,
 * 1 when ready to start, 2 while showing or fading and 3 once closed.
 */
#include "standard/menu/club/MenuCtrl_MonthTitle.h"

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/MonthTopScreen.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/ScreenFade.h"

void MenuCtrl_MonthTitle::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_MonthTitle::CreateScreens() {
    AllocScreenHandles(1);
    if (Owner() != nullptr) {
        card_ = Owner()->AddNode<MonthTopScreen>(Heap(), sim_state().date.month);
        // With no owner the handle stays at its initial -1.
        AddScreenHandle(card_);
    }
    state_ = kLoading;
}

MonthTopScreen* MenuCtrl_MonthTitle::Card() const {
    return static_cast<MonthTopScreen*>(GetScreen(card_));
}

void MenuCtrl_MonthTitle::Start() {
    StartScreens();
    SetScreenInput(card_, GetPadState());
    state_ = kWaiting;
}

int32_t MenuCtrl_MonthTitle::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kWaiting:
            if (GetPadState() != nullptr && GetPadState()->IsEnterPressed()) {
                if (gScreenFade != nullptr) {
                    gScreenFade->StartFadeOut(0, kFadeSeconds);
                }
                state_ = kFading;
            }
            return 2;
        case kFading:
            // The card closes only under full cover. With no fade object there is nothing to wait
            // for, and it closes on the next Update.
            if (gScreenFade != nullptr && !gScreenFade->IsCovered()) {
                return 2;
            }
            PopAndCloseScreens();
            return 3;
        default:
            return 2;
    }
}
