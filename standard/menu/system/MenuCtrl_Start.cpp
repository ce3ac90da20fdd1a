/*
 * Runs the title sequence from the logo over the press-start prompt to the title menu and its
 * sub-menus, as a state machine in Update. A screen change follows one pattern: wait for status 4,
 * read the decision, close, wait for status 6, then hide the old screen and show the next. Choices
 * leave through SetChoice, which keeps the last one and passes it to the sink, and the controller
 * reports 3 once the closing screens are done. The logo overlay runs beside this on its own
 * counter.
 */
#include "standard/menu/system/MenuCtrl_Start.h"

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/system/NetworkMenuGrid.h"
#include "standard/menu/system/NewGameMenuGrid.h"
#include "standard/menu/system/PressStartScreen.h"
#include "standard/menu/system/TitleLogoOverlayScreen.h"
#include "standard/menu/system/TitleLogoScreen.h"
#include "standard/menu/system/TitleMenuGrid.h"
#include "standard/menu/system/VersusClubMenuGrid.h"
#include "standard/ui/TopBar.h"

namespace {

// One sink for the whole program, not one per controller: it stays in place until SetChoiceSink
// replaces it. While it is null, a choice is only kept in choice_.
void (*gChoiceSink)(int32_t) = nullptr;

// Choice for each row of the title menu: row 1 gives 2, row 4 gives 5. Value 1 is absent because
// it comes from the new-game menu.
constexpr int32_t kTitleChoices[5] = {0, 2, 3, 4, 5};

}  // namespace

MenuCtrl_Start::MenuCtrl_Start(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = 0;
}

void MenuCtrl_Start::SetChoiceSink(void (*sink)(int32_t choice)) {
    gChoiceSink = sink;
}

void MenuCtrl_Start::CreateScreens() {
    AllocScreenHandles(kScreens);
    handles_[kPressStart] = AddSystemScreen<PressStartScreen>(*this);
    handles_[kLogo] = AddSystemScreen<TitleLogoScreen>(*this);
    handles_[kLogoOverlay] = AddSystemScreen<TitleLogoOverlayScreen>(*this);
    handles_[kTitleMenu] = AddSystemScreen<TitleMenuGrid>(*this);
    handles_[kNewGameMenu] = AddSystemScreen<NewGameMenuGrid>(*this);
    handles_[kNetworkMenu] = AddSystemScreen<NetworkMenuGrid>(*this);
    handles_[kVersusClubMenu] = AddSystemScreen<VersusClubMenuGrid>(*this);
}

// The versus-club menu lies one layer above the network menu, which stays open beneath it. With
// priority 10 the logo and the press-start prompt get 11, the overlay and the three other menus
// 12, the versus-club menu 13.
void MenuCtrl_Start::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    SetScreenLayer(handles_[kLogo], priority + 1);
    SetScreenLayer(handles_[kLogoOverlay], priority + 2);
    SetScreenLayer(handles_[kPressStart], priority + 1);
    for (int32_t s : {kTitleMenu, kNewGameMenu, kNetworkMenu}) {
        SetScreenLayer(handles_[s], priority + 2);
    }
    SetScreenLayer(handles_[kVersusClubMenu], priority + 3);
}

void MenuCtrl_Start::Start() {
    for (int32_t s = 0; s < kScreens; ++s) {
        // The overlay takes no pad input, as it only plays in front of the logo.
        if (s != kLogoOverlay) {
            SetScreenInput(handles_[s], GetPadState());
        }
    }
    StartScreens();
    // Both the hook and the bar it returns can be null; the title then starts without a bar to
    // hide.
    if (MenuCtrlGetTaskHooks().residentTopBar != nullptr) {
        if (TopBar* bar = MenuCtrlGetTaskHooks().residentTopBar()) {
            bar->SetFlags(MenuScreen::kFlagHidden);
        }
    }
    // Only the logo stays visible; state 1 waits for it to reach status 3 before it shows anything
    // else.
    for (int32_t s :
         {kPressStart, kLogoOverlay, kTitleMenu, kNewGameMenu, kNetworkMenu, kVersusClubMenu}) {
        Hide(s);
    }
    state_ = 1;
}

void MenuCtrl_Start::Show(int32_t screen) {
    ClearScreenFlags(handles_[screen], MenuScreen::kFlagHidden);
    OpenScreen(handles_[screen]);
}

void MenuCtrl_Start::Hide(int32_t screen) {
    SetScreenFlags(handles_[screen], MenuScreen::kFlagHidden);
}

void MenuCtrl_Start::SetChoice(int32_t choice) {
    choice_ = choice;
    if (gChoiceSink != nullptr) {
        gChoiceSink(choice);
    }
}

// Counts only while the overlay is visible and at status 3. The comparison is strict, so with
// interval 900 the close comes on the 901st count; the next interval is then chosen, wrapping from
// index 4 to 0. Once the closed overlay reaches status 6, the other branch opens it again.
void MenuCtrl_Start::TickOverlay() {
    if (Is(kLogoOverlay, 3) && !TestScreenFlags(handles_[kLogoOverlay], MenuScreen::kFlagHidden)) {
        if (++overlayCounter_ > kOverlayIntervals[overlayIndex_]) {
            CloseScreen(handles_[kLogoOverlay]);
            overlayCounter_ = 0;
            overlayIndex_ = (overlayIndex_ + 1) % 5;
        }
    } else if (Is(kLogoOverlay, 6) &&
               !TestScreenFlags(handles_[kLogoOverlay], MenuScreen::kFlagHidden)) {
        OpenScreen(handles_[kLogoOverlay]);
    }
}

int32_t MenuCtrl_Start::Update() {
    int32_t result = 2;
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            if (Is(kLogo, 3)) {
                Show(kLogoOverlay);
                Show(kPressStart);
                state_ = 2;
            }
            break;
        case 2:
            if (Is(kPressStart, 4)) {
                CloseScreen(handles_[kPressStart]);
                state_ = 3;
            }
            break;
        case 3:
            if (Is(kPressStart, 6)) {
                Hide(kPressStart);
                Show(kTitleMenu);
                state_ = 4;
            }
            break;
        case 4:
            if (Is(kTitleMenu, 4)) {
                int32_t d = Decision(kTitleMenu);
                if (d < 0 || d > 4) {
                    d = 0;
                }
                // For rows 0 and 3 this choice is provisional: the sink receives it before the
                // sub-menu opens, and going back does not withdraw it. Only the last choice before
                // the controller ends counts.
                SetChoice(kTitleChoices[d]);
                CloseScreen(handles_[kTitleMenu]);
                // Row 0 leads to the new-game menu (6) and row 3 to the network menu (7); rows 1,
                // 2 and 4 are final and only wait in state 5 for the menu to close.
                state_ = d == 0 ? 6 : (d == 3 ? 7 : 5);
            }
            break;
        // The choice has already been sent in these three states, so only the closing of the menu
        // it came from is awaited.
        case 5:
        case 10:
        case 13: {
            const int32_t s =
                state_ == 5 ? kTitleMenu : (state_ == 10 ? kNewGameMenu : kNetworkMenu);
            if (Is(s, 6)) {
                state_ = 17;
                result = 3;
            }
            break;
        }
        case 6:
        case 7:
            if (Is(kTitleMenu, 6)) {
                Hide(kTitleMenu);
                Show(state_ == 6 ? kNewGameMenu : kNetworkMenu);
                state_ = state_ == 6 ? 8 : 11;
            }
            break;
        case 8:
            if (Is(kNewGameMenu, 4)) {
                const int32_t d = Decision(kNewGameMenu);
                CloseScreen(handles_[kNewGameMenu]);
                // Only 0 and 1 are choices here; everything else, a negative result included,
                // returns to the title menu through state 9.
                if (d == 3 || d < 0 || d > 1) {
                    state_ = 9;
                } else {
                    SetChoice(d);
                    state_ = 10;
                }
            }
            break;
        case 9:
        case 12:
            if (Is(state_ == 9 ? kNewGameMenu : kNetworkMenu, 6)) {
                Hide(state_ == 9 ? kNewGameMenu : kNetworkMenu);
                Show(kTitleMenu);
                state_ = 4;
            }
            break;
        case 11:
            if (Is(kNetworkMenu, 4)) {
                const int32_t d = Decision(kNetworkMenu);
                if (d == 4 || d < 0 || d > 1) {
                    CloseScreen(handles_[kNetworkMenu]);
                    state_ = 12;
                } else if (d == 1) {
                    // The network menu is not closed for this step. State 15 can therefore reopen
                    // it without clearing a hidden flag, and state 14 has to close both menus when
                    // a choice is final.
                    Show(kVersusClubMenu);
                    state_ = 14;
                } else {
                    CloseScreen(handles_[kNetworkMenu]);
                    SetChoice(4);
                    state_ = 13;
                }
            }
            break;
        case 14:
            if (Is(kVersusClubMenu, 4)) {
                const int32_t d = Decision(kVersusClubMenu);
                if (d == 3 || d < 0 || d > 1) {
                    CloseScreen(handles_[kVersusClubMenu]);
                    state_ = 15;
                } else {
                    CloseScreen(handles_[kNetworkMenu]);
                    CloseScreen(handles_[kVersusClubMenu]);
                    SetChoice(d == 0 ? 8 : 9);
                    state_ = 16;
                }
            }
            break;
        case 15:
            if (Is(kVersusClubMenu, 6)) {
                Hide(kVersusClubMenu);
                OpenScreen(handles_[kNetworkMenu]);
                state_ = 11;
            }
            break;
        case 16:
            if (Is(kNetworkMenu, 6) && Is(kVersusClubMenu, 6)) {
                state_ = 17;
                result = 3;
            }
            break;
        case 17:
            return 3;
        default:
            break;
    }
    // State 1 is left out because the overlay is not shown yet. The call that moves from 1 to 2
    // already ticks it, since state_ is read after the switch.
    if (state_ < 0 || state_ > 1) {
        TickOverlay();
    }
    return result;
}
