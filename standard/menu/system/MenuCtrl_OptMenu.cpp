/*
 * Runs a menu of three pages as a state machine that moves at most one state per Update. State 2
 * shows the top page and 3 waits for a row; 4 then leads to the settings page (5 to 7) or the
 * volume page (8 to 10), and both return to 2. A decision of 10000 on the top page goes through 11
 * to 13, where all screens close and the menu is popped, and from 14 on Update answers 3. Start
 * must run before Update gets past state 0.
 */
#include "standard/menu/system/MenuCtrl_OptMenu.h"

#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/system/OptionPages.h"

void MenuCtrl_OptMenu::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    // Set after the group call, so the message window ends at 200 whatever layer the pages take.
    SetScreenLayer(messageWindowHandle_, 200);
}

void MenuCtrl_OptMenu::CreateScreens() {
    AllocScreenHandles(5);
    top_ = AddSystemScreen<OptionTopMenu>(*this);
    settings_ = AddSystemScreen<OptionSettingsScreen>(*this);
    volume_ = AddSystemScreen<OptionVolumeScreen>(*this);
    CreateMessageWindow(Heap());
    help_.Acquire(*this, kMessageFile);
    state_ = 0;
}

// A menu opened again must not sit in a state that waits for a close, so each of these goes back
// to the state that starts the step. For example 7 becomes 5, which shows the settings page
// afresh.
void MenuCtrl_OptMenu::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
            state_ = 2;
            break;
        case 7:
            state_ = 5;
            break;
        case 10:
            state_ = 8;
            break;
        case 13:
            state_ = 11;
            break;
        case 14:
        case 15:
            state_ = 1;
            break;
        default:
            break;
    }
}

void MenuCtrl_OptMenu::ReleaseScreens() {
    ReleaseScreenHandles();
    help_.Release(*this);
}

void MenuCtrl_OptMenu::Start() {
    for (int32_t h : {top_, settings_, volume_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    help_.Show(*this, 1000);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_OptMenu::ShowPage(int32_t handle) {
    ClearScreenFlags(handle, 0x1F);
    OpenScreen(handle);
}

int32_t MenuCtrl_OptMenu::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            for (int32_t h : {top_, settings_, volume_}) {
                // All three pages start hidden; ShowPage then brings back the one that is wanted.
                SetScreenFlags(h, MenuScreen::kFlagHidden);
            }
            state_ = 2;
            break;
        case 2:
            ShowPage(top_);
            state_ = 3;
            break;
        case 3: {
            help_.Show(*this, GetScreenCursor(top_) == 1 ? 1002 : 1000);
            const int32_t d = GetScreenDecision(top_);
            if (d == 10000) {
                state_ = 11;
            } else if (d == 0 || d == 1) {
                // Kept here because the page is picked an update or more later, once state 4 sees
                // the top page reach status 4.
                topDecision_ = d;
                state_ = 4;
            }
            break;
        }
        case 4:
            if (IsScreenStatus(top_, 4)) {
                // The top page is not hidden under a sub page, it just takes no input; ShowPage
                // clears the low flag bits when state 2 returns to it.
                SetScreenFlags(top_, MenuScreen::kFlagInputOff);
                state_ = topDecision_ == 0 ? 5 : 8;
            }
            break;
        case 5:
            ShowPage(settings_);
            state_ = 6;
            break;
        case 6: {
            const int32_t c = GetScreenCursor(settings_);
            // Rows 0 to 4 give help pages 2000 to 2004, a later row gives 700, and no row gives
            // 1000.
            help_.Show(*this, c < 0 ? 1000 : (c < 5 ? 2000 + c : 700));
            if (GetScreenDecision(settings_) >= 0) {
                CloseScreen(settings_);
                state_ = 7;
            }
            break;
        }
        case 7:
            if (IsScreenStatus(settings_, 6)) {
                SetScreenFlags(settings_, MenuScreen::kFlagHidden);
                state_ = 2;
            }
            break;
        case 8:
            ShowPage(volume_);
            state_ = 9;
            break;
        case 9: {
            const int32_t c = GetScreenCursor(volume_);
            help_.Show(*this, c < 2 ? 4000 + c : 700);
            if (GetScreenDecision(volume_) >= 0) {
                CloseScreen(volume_);
                state_ = 10;
            }
            break;
        }
        case 10:
            if (IsScreenStatus(volume_, 6)) {
                SetScreenFlags(volume_, MenuScreen::kFlagHidden);
                state_ = 2;
            }
            break;
        case 11:
            state_ = 12;
            break;
        case 12:
            CloseScreens();
            state_ = 13;
            break;
        case 13:
            if (AreScreensStatus(6)) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->PopScreen();
                }
                state_ = 14;
            }
            break;
        case 14:
        case 15:
            return 3;
        default:
            break;
    }
    return 2;
}
