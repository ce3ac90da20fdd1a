/*
 * Runs one yes/no question as a small state machine. CreateScreens must come before Start, which
 * fills the prompt and moves from loading to confirm. Update returns 0 while loading, 1 when
 * ready, 2 while running and 3 once the screens have closed. A yes asks for the next controller
 * first and then closes down in two stages; any other decision closes the prompt and opens it
 * again.
 */
#include "standard/menu/system/MenuCtrl_ClubEdit.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/NewGameSetup.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskPanel.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuText.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 0xFFFFFFFFu;

enum State : int32_t {
    kLoading = 0,
    kClosing = 2,
    kWaitClosed = 3,
    kAskAgain = 4,
    kConfirm = 13,
};

// Null when no hook is set, so callers test the result.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

// Null when there is no task manager, or when task 13 is not a TaskPanel.
TaskPanel* Panel() {
    return gTaskManager != nullptr ? dynamic_cast<TaskPanel*>(gTaskManager->GetTask(13)) : nullptr;
}

}  // namespace

// Swaps the top bar for the panel. The club set-up event makes the opposite swap when it runs its
// kAfterClubEdit variant.
MenuCtrl_ClubEdit::MenuCtrl_ClubEdit(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    if (TaskPanel* panel = Panel()) {
        panel->SetVisible(true);
    }
}

MenuCtrl_ClubReEdit::MenuCtrl_ClubReEdit(TaskBase* owner, CHeap* heap)
    : MenuCtrl_ClubEdit(owner, heap) {
    // The base constructor has already run, so the bar and panel are swapped even when there is no
    // set-up record to receive the club.
    if (gNewGameSetup != nullptr) {
        gNewGameSetup->clubId = NewGameMissionClub();
    }
    reEdit_ = 1;
}

void MenuCtrl_ClubEdit::Setup(const void* /*block*/, uint32_t /*size*/) {
    CreateScreens();
}

void MenuCtrl_ClubEdit::CreateScreens() {
    AllocScreenHandles(10);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    messageWindow_ = CreateMessageWindow(Heap());
    state_ = kLoading;
}

void MenuCtrl_ClubEdit::SetLayer(int32_t priority) {
    layer_ = priority;
    // Two layers above the base, the same for prompt and message window. Start calls this again
    // with the stored layer after starting the screens.
    SetScreenLayer(prompt_, priority + 2);
    SetScreenLayer(messageWindow_, priority + 2);
}

void MenuCtrl_ClubEdit::ReleaseScreens() {
    ReleaseMenuTextFile(*this, textFile_);
    ReleaseScreenHandles();
}

void MenuCtrl_ClubEdit::Start() {
    SetScreenInput(prompt_, GetPadState());
    StartScreens();
    SetLayer(layer_);
    table_ = ClubEditMsgTable();
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        prompt->SetMessageText(MessageTable::GetText(&table_, kConfirmMessage, nullptr));
    }
    OpenMessageWindow(0);
    // The message points at table_, so both are members and outlive this call.
    guide_ = MessageWindow::Message{&table_, kDecideGuide};
    SetMessage(&guide_, 0, 0);
    ClearScreenFlags(prompt_, kAllFlags);
    OpenScreen(prompt_);
    state_ = kConfirm;
}

int32_t MenuCtrl_ClubEdit::Update() {
    switch (state_) {
        case kLoading:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case kConfirm:
            if (!IsScreenStatus(prompt_, 4)) {
                break;
            }
            if (GetScreenDecision(prompt_) == 0) {
                CloseScreen(prompt_);
                // The club set-up menu's constructor marks itself as seen, so an edit opened from
                // there leads back to it, while the first pass goes on to the next step.
                const ClubEventNext next = NewGameSetupMenuSeen() ? ClubEventNext::kSetupMenuAgain
                                                                  : ClubEventNext::kAfterClubEdit;
                if (!OpenClubEvent(*this, next)) {
                    std::fprintf(stderr, "CLUB_EDIT: the club set-up event could not be opened\n");
                }
                state_ = kClosing;
            } else {
                // No base menu to return to yet: once closed, the question is asked again.
                CloseScreen(prompt_);
                state_ = kAskAgain;
            }
            break;
        case kAskAgain:
            if (IsScreenStatus(prompt_, 6)) {
                ClearScreenFlags(prompt_, kAllFlags);
                OpenScreen(prompt_);
                state_ = kConfirm;
            }
            break;
        case kClosing:
            // The prompt has to finish closing (status 6) before the message window is hidden and
            // the remaining screens are closed.
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(messageWindow_, MenuScreen::kFlagHidden);
                CloseScreens();
                state_ = kWaitClosed;
            }
            break;
        case kWaitClosed:
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}
