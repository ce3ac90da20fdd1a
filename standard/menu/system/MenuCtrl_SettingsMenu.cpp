/*
 * Drives the settings menu as a state machine: Update does one step per call and the number in
 * state_ selects it. A choice in the list is kept in decision_ and next_, and state 3 finishes
 * with the list before control enters next_. After a close, the code waits for status 6 before it
 * goes on, so most actions take one state to start them and another to wait. Choices that open
 * another menu push a controller above this one and let this one end with result 3; Open later
 * turns the parked state into the one to resume from.
 */
#include "standard/menu/system/MenuCtrl_SettingsMenu.h"

#include <cstdio>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/SettingsScreens.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/YesNoPrompt.h"

// The general layer is set first and the exceptions after it, since the reverse order would put
// every screen back on p. With p = 10 the sub-menu gets 11, while the prompt gets 202 whatever p
// is.
void MenuCtrl_SettingsMenu::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    SetWindowLayers();
    SetScreenLayer(sub_, p + 1);
    SetScreenLayer(prompt_, 202);
}

void MenuCtrl_SettingsMenu::CreateScreens() {
    AllocScreenHandles(6);
    list_ = AddSystemScreen<SettingsMenuListScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    dialog_ = AddSystemScreen<InstallDataSettingScreen>(*this);
    sub_ = AddSystemScreen<SettingsSubMenuList>(*this);
    CreateMessageWindow(Heap());
    guide_.Acquire(*this, kMessageFile);
    // State 0 makes Update report on loading until Start moves the machine to state 1.
    state_ = 0;
}

// Maps a state in which the menu was left to the one that shows the matching screen again: 12,
// entered after a push from the sub-menu, becomes 9, so the player returns to the sub-menu and not
// to the list. States without an entry, such as 0 before Start, stay as they are.
void MenuCtrl_SettingsMenu::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
        case 17:
        case 18:
            state_ = 1;
            break;
        case 8:
            state_ = 5;
            break;
        case 12:
            state_ = 9;
            break;
        case 16:
            state_ = 13;
            break;
        default:
            break;
    }
}

void MenuCtrl_SettingsMenu::ReleaseScreens() {
    ReleaseScreenHandles();
    guide_.Release(*this);
}

void MenuCtrl_SettingsMenu::Start() {
    for (int32_t h : {list_, prompt_, dialog_, sub_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    // All four screens are hidden after the start and the list alone is uncovered; the others stay
    // hidden until their own state clears the flags.
    for (int32_t h : {list_, prompt_, dialog_, sub_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    ClearScreenFlags(list_, MenuScreen::kFlagHidden);
    guide_.Forget();
    guide_.Show(*this, 10);
    OpenMessageWindow(0);
    state_ = 1;
}

bool MenuCtrl_SettingsMenu::OpenAbove(const char* screenId, uint32_t heapBytes,
                                      const char* className, const void* block, uint32_t size,
                                      uint32_t flags) {
    MenuPushRequest r{screenId, heapBytes, className, block, size};
    r.flags = flags;
    return MenuPushController(*this, "settings menu", r);
}

// Passes a block of five integers in which only the second varies: 1 for the save entry of the
// list, 4 for the versus team. The block is a local array, so its pointer is good only until
// OpenAbove returns.
void MenuCtrl_SettingsMenu::OpenSaveMenu(int32_t type) {
    const int32_t request[5] = {0, type, 0, 0, 0};
    OpenAbove("SETSAVE", 1572864, "MenuCtrl_SettingSave", request, sizeof request, 1);
}

int32_t MenuCtrl_SettingsMenu::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        // Also the way back from the prompt, the sub-menu and pushed menus, so it hides all four
        // screens again before it opens the list instead of relying on what the last state left.
        case 1:
            for (int32_t h : {list_, prompt_, dialog_, sub_}) {
                SetScreenFlags(h, MenuScreen::kFlagHidden);
            }
            ClearScreenFlags(list_, 0x1F);
            OpenScreen(list_);
            ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
            ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
            state_ = 2;
            break;
        case 2: {
            const int32_t cursor = GetScreenCursor(list_);
            // Guide pages 10 to 15 belong to list rows 0 to 5: cursor 3 shows page 13. A cursor
            // outside the rows, such as -1, falls back to page 10.
            guide_.Show(*this, 10 + (cursor >= 0 && cursor <= 5 ? cursor : 0));
            const int32_t rc = GetScreenDecision(list_);
            if (rc < 0) {
                break;
            }
            decision_ = rc;
            switch (rc) {
                case 0:
                    // Entry 0 closes everything at once, so state 3 takes a separate branch for it
                    // and pushes the save menu only after all screens have reached status 6.
                    CloseScreens();
                    next_ = 4;
                    break;
                case 1:
                    next_ = 9;
                    break;
                case 2:
                    OpenAbove("SCREENSHOT", 1048576, "MenuCtrl_ScreenShot", nullptr, 0, 1);
                    next_ = 4;
                    break;
                case 3:
                    OpenAbove("OPTMENU", 524288, "MenuCtrl_OptMenu", nullptr, 0, 0);
                    next_ = 4;
                    break;
                case 4:
                    next_ = 13;
                    break;
                case 5:
                    action_ = 5;
                    next_ = 5;
                    break;
                default:
                    next_ = 17;
                    break;
            }
            state_ = 3;
            break;
        }
        case 3:
            // For the other entries the list is still open and has to reach status 4 first. Then
            // it loses its input, and next_ decides what is closed: everything for a pushed menu
            // (4) or the way out (17), nothing for the sub-menu, prompt and dialog, which open
            // with the list behind them.
            if (decision_ != 0) {
                if (!IsScreenStatus(list_, 4)) {
                    break;
                }
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
                GetScreenCursorPos(list_, cursorPos_);
                if (next_ == 4) {
                    CloseScreens();
                } else if (next_ == 9) {
                    // The sub-menu is anchored at the cursor position just read, so it follows the
                    // row that opened it.
                    SetScreenAnchor(sub_, cursorPos_);
                } else if (next_ == 17) {
                    PopAndCloseScreens();
                }
            } else {
                if (!AreScreensStatus(6)) {
                    break;
                }
                SetScreensFlags(MenuScreen::kFlagHidden);
                OpenSaveMenu(1);
            }
            state_ = next_;
            break;
        case 4:
            return AreScreensStatus(6) ? 3 : 2;
        case 5:
            // The return to the title passes here twice, first with message 23 and then, once
            // secondConfirmation_ is 1, with message 24. The default cursor is 1, while only
            // answer 0 confirms.
            lastPrompt_ = secondConfirmation_ != 0 ? 24 : 23;
            if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
                p->SetMessageId(lastPrompt_);
                p->SetDefaultCursor(1);
            }
            ClearScreenFlags(prompt_, 0x1F);
            OpenScreen(prompt_);
            state_ = 6;
            break;
        case 6: {
            const int32_t a = GetScreenDecision(prompt_);
            if (a < 0) {
                break;
            }
            // Any answer but 0 refuses and resets both fields, so the next attempt starts at the
            // first question again. The second consent closes all screens here, because state 17
            // waits for every one of them.
            if (a != 0) {
                action_ = -1;
                secondConfirmation_ = 0;
            } else if (action_ == 5 && secondConfirmation_ != 0) {
                CloseScreens();
            }
            CloseScreen(prompt_);
            state_ = 7;
            break;
        }
        case 7:
            if (!IsScreenStatus(prompt_, 6)) {
                break;
            }
            // Three ways on: a refusal returns to the list, the second consent sends game-flow
            // request 3, and the first consent goes back to state 5 for the second question.
            if (action_ == -1) {
                OpenScreen(list_);
                state_ = 1;
            } else if (secondConfirmation_ != 0) {
                if (gGameFlowRequest != nullptr) {
                    gGameFlowRequest->Request(3);
                }
                state_ = 17;
            } else {
                secondConfirmation_ = 1;
                state_ = 5;
            }
            break;
        case 9:
            ClearScreenFlags(sub_, 0x1F);
            OpenScreen(sub_);
            state_ = 10;
            break;
        case 10: {
            const int32_t cursor = GetScreenCursor(sub_);
            guide_.Show(*this, 20 + (cursor == 1 ? 1 : 0));
            const int32_t rc = GetScreenDecision(sub_);
            if (rc < 0) {
                break;
            }
            subDecision_ = rc;
            if (rc == 1) {
                CloseScreens();
                next_ = 12;
                state_ = 11;
            } else if (rc == 0) {
                // A versus team needs more than seven players.
                if (sim_squad_member_count(sim_state().own.squad) > 7) {
                    // Eight members are the least that pass. With seven, notice 50 appears and the
                    // sub-menu is reopened while the state stays 10, so the player can choose
                    // again.
                    CloseScreens();
                    next_ = 12;
                    state_ = 11;
                } else {
                    lastNotice_ = 50;
                    guide_.ShowTimed(*this, 50, 1);
                    OpenScreen(sub_);
                }
            } else {
                CloseScreen(sub_);
                OpenScreen(list_);
                // Page 11 is the guide of list row 1, the row that leads to this sub-menu.
                guide_.Show(*this, 11);
                next_ = 1;
                state_ = 11;
            }
            break;
        }
        case 11:
            // next_ tells the two exits of state 10 apart: 12 waits for all screens and then
            // pushes a menu, 1 waits for the sub-menu alone because the list is already open
            // again.
            if (next_ == 12) {
                if (!AreScreensStatus(6)) {
                    break;
                }
                if (subDecision_ == 1) {
                    OpenAbove("MEIKAN_SELECT", 1703936, "MenuCtrl_MeikanSelect", nullptr, 0, 9);
                } else {
                    SetScreensFlags(MenuScreen::kFlagHidden);
                    OpenSaveMenu(4);
                }
                state_ = 12;
            } else if (IsScreenStatus(sub_, 6)) {
                state_ = 1;
            }
            break;
        case 12:
            return AreScreensStatus(6) ? 3 : 2;
        case 13: {
            ClearScreenFlags(dialog_, 0x1F);
            OpenScreen(dialog_);
            if (auto* d = static_cast<InstallDataSettingScreen*>(GetScreen(dialog_))) {
                // Dialog option 0 stands for installed data on, the inverse of the stored mode.
                // State 15 applies the same inversion: mode 1 shows option 0, and option 0 is
                // written back as 1.
                d->SetInitial(0, FileIsInstalledDataMode() != 0 ? 0 : 1);
                d->ApplyInitial();
                d->ShowOption();
            }
            state_ = 14;
            break;
        }
        case 14:
            guide_.Show(*this, GetScreenCursor(dialog_) == 1 ? 700 : 40);
            // Any decision of 0 or more ends the dialog; what state 15 stores is the dialog's
            // option, not this value.
            if (GetScreenDecision(dialog_) >= 0) {
                CloseScreen(dialog_);
                state_ = 15;
            }
            break;
        case 15:
            if (IsScreenStatus(dialog_, 6)) {
                SetScreenFlags(dialog_, MenuScreen::kFlagHidden);
                if (auto* d = static_cast<InstallDataSettingScreen*>(GetScreen(dialog_))) {
                    FileSetInstalledDataMode(d->GetOption() == 0 ? 1 : 0);
                }
                // This path returns to state 2 and skips the flag reset of state 1, so the
                // input-off flag set in state 3 must be lifted here or the list would keep it.
                ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                OpenScreen(list_);
                state_ = 2;
            }
            break;
        case 17:
            if (AreScreensStatus(6)) {
                SetScreensFlags(MenuScreen::kFlagHidden);
                return 3;
            }
            break;
        case 8:
        case 16:
        case 18:
            return 3;
        default:
            break;
    }
    return 2;
}
