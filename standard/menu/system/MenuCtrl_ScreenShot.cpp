/*
 * Shows a message and then a board that the player can photograph until leaving. CreateScreens
 * also creates the screenshot task, which ReleaseScreens deletes. Start opens the message with the
 * board's input off, and phases 1 and 2 wait for a button and for the window to close before the
 * board opens. Phase 3 takes pictures or leaves, and phase 4 waits for the screens to close.
 */
#include "standard/menu/system/MenuCtrl_ScreenShot.h"

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskScreenshot.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/ScreenShotBoardScreen.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/TopBar.h"

namespace {

// Null when no hook is installed, so callers test the result.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

void MenuCtrl_ScreenShot::ApplyLayers() {
    SetScreensLayer(layer_);
    SetScreenLayer(board_, layer_);
    SetScreenLayer(window_, 200);
}

void MenuCtrl_ScreenShot::SetLayer(int32_t priority) {
    layer_ = priority;
    // In phase 0 the layer is just stored; Open and Start apply it.
    if (phase_ != 0) {
        ApplyLayers();
    }
}

void MenuCtrl_ScreenShot::CreateScreens() {
    if (gTaskManager != nullptr) {
        gTaskManager->CreateTask(kScreenshotRow, 0, Owner());
    }
    AllocScreenHandles(2);
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode != nullptr) {
        board_ =
            hooks.addNode(Owner(), Heap(), [](TaskBase* task, int32_t id, CHeap* h) -> TaskNode* {
                return new ScreenShotBoardScreen(task, id, h);
            });
        AddScreenHandle(board_);
    }
    window_ = CreateMessageWindow(Heap());
    guide_.Acquire(*this, kMessageFile);
    phase_ = 0;
}

void MenuCtrl_ScreenShot::Open() {
    OpenScreens();
    ApplyLayers();
    // Opened again after leaving, the menu returns to the board and skips the message.
    if (phase_ == 4) {
        phase_ = 3;
    }
}

void MenuCtrl_ScreenShot::ReleaseScreens() {
    ReleaseScreenHandles();
    board_ = window_ = -1;
    guide_.Release(*this);
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kScreenshotRow, 0);
    }
}

void MenuCtrl_ScreenShot::Start() {
    SetScreenInput(board_, GetPadState());
    SetScreenInput(window_, GetPadState());
    // Keeps the button that dismisses the message from acting on the board; phase 2 clears the
    // flag.
    SetScreenFlags(board_, MenuScreen::kFlagInputOff);
    StartScreens();
    phase_ = 1;
    ApplyLayers();
    guide_.Forget();
    guide_.Show(*this, kMessagePage);
    OpenMessageWindow(0);
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
}

int32_t MenuCtrl_ScreenShot::Update() {
    PadState* pad = GetPadState();
    const bool enter = pad != nullptr && pad->IsEnterPressed();
    const bool cancel = pad != nullptr && pad->IsCancelPressed();
    switch (phase_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (enter || cancel) {
                CloseMessageWindow();
                phase_ = 2;
            }
            return 2;
        case 2:
            // The board opens after the window has closed, so the two are not handled in the same
            // phase.
            if (IsScreenStatus(window_, 6)) {
                SetScreenFlags(window_, MenuScreen::kFlagHidden);
                ClearScreenFlags(board_, MenuScreen::kFlagInputOff);
                OpenScreen(board_);
                phase_ = 3;
            }
            return 2;
        case 3: {
            if (!enter && !cancel) {
                return 2;
            }
            // The pad cannot be null here, since enter or cancel was read from it. The direction
            // must come from the stick: with the down button held as well, enter leaves the menu
            // instead of taking a picture.
            const bool stickDown = pad->IsHeld(kPadStickDown) && !pad->IsHeld(kPadDown);
            if (stickDown && enter) {
                // A picture; the board stays.
                if (auto* task = static_cast<TaskScreenshot*>(TaskRow(kScreenshotRow))) {
                    sound_play_se(0, 3);
                    task->Request();
                    ++pictures_;
                }
                // Stays in phase 3, so more pictures can follow. Enter with the stick down wins
                // even if cancel is pressed in the same update.
                return 2;
            }
            if (enter) {
                sound_play_se(0, 0);
            }
            if (cancel) {
                sound_play_se(0, 2);
            }
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            }
            CloseScreens();
            if (TopBar* bar = ResidentTopBar()) {
                // Undoes the hiding done in Start.
                bar->ClearFlags(MenuScreen::kFlagHidden);
            }
            phase_ = 4;
            return 2;
        }
        case 4:
            // The controller answers 3 once the screens closed in phase 3 have reached status 6.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 2;
    }
}
