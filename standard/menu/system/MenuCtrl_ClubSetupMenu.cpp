/*
 * Shows a grid of five entries and replaces itself with the step chosen there. Start enters step
 * 4, in which each update polls the grid through MenuStep. When OpenEntry succeeds, step 2 hides
 * the help window and closes the screens, and step 3 waits until they all report status 6 before
 * Update returns 3. A decision that opens nothing makes the grid open again on the following
 * update.
 */
#include "standard/menu/system/MenuCtrl_ClubSetupMenu.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskPanel.h"
#include "standard/menu/system/ClubMenuGridScreen.h"
#include "standard/menu/system/MenuText.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"

namespace {

// One step of the set-up. Two class names are kept because an existing club may need another
// controller under the same screen id.
struct StepEntry {
    const char* screenId;
    uint32_t size;
    const char* newClubClass;
    const char* existingClubClass;
    int32_t background;
};

// Indexed directly by the grid's decision, so the row order must match decisions 0 to 3.
constexpr StepEntry kSteps[4] = {
    {"START_OPTION", 0x40000, "MenuCtrl_StartOption", "MenuCtrl_StartOption", 5},
    {"CLUB_EDIT", 3456 * 1024, "MenuCtrl_ClubEdit", "MenuCtrl_ClubReEdit", kKeepBackground},
    {"STARTMANAGER", 0x400000, "MenuCtrl_StartManager", "MenuCtrl_StartPlayer", kKeepBackground},
    {"STARTRIVAL", 0x200000, "MenuCtrl_StartRival", "MenuCtrl_StartRival", kKeepBackground},
};

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

MenuCtrl_ClubSetupMenu::MenuCtrl_ClubSetupMenu(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {
    // From here on a confirmed club edit returns to this menu instead of running the first-time
    // sequence again.
    NewGameMarkSetupMenuSeen();
    if (TaskPanel* panel = GetPanelTask()) {
        panel->ShowOverlay(0);
    }
    if (TopBar* bar = ResidentTopBar()) {
        bar->ClearFlags(MenuScreen::kFlagHidden);
    }
}

void MenuCtrl_ClubSetupMenu::CreateScreens() {
    AllocScreenHandles(30);
    grid_ = AddSystemScreen<ClubMenuGridScreen>(*this);
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    messageWindow_ = CreateMessageWindow(Heap());
    step_ = 0;
}

void MenuCtrl_ClubSetupMenu::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreenLayer(grid_, priority);
}

void MenuCtrl_ClubSetupMenu::ReleaseScreens() {
    ReleaseMenuTextFile(*this, textFile_);
    ReleaseScreenHandles();
}

void MenuCtrl_ClubSetupMenu::Start() {
    StartScreens();
    SetScreensLayer(layer_);
    step_ = 4;
    SetScreenInput(grid_, GetPadState());
    // The help window sits two layers above the grid, and only here: SetLayer moves just the grid.
    SetScreenLayer(messageWindow_, layer_ + 2);
    OpenMessageWindow(0);
    table_ = ClubEditMsgTable();
}

bool MenuCtrl_ClubSetupMenu::OpenEntry(int32_t decision) {
    // Must be handled before the table lookup, since kSteps has no row 4.
    if (decision == 4) {
        return OpenClubEvent(*this, ClubEventNext::kNone);
    }
    const StepEntry& e = kSteps[decision];
    // Before the manager or first squad step, the top bar and the mission both take the funds held
    // by the set-up.
    if (decision == 2) {
        const int32_t funds = NewGameSetupFunds();
        if (TopBar* bar = ResidentTopBar()) {
            bar->SetFunds(funds, 0, 1);
        }
        NewGameSetMissionFunds(funds);
    }
    const char* cls = NewGameExistingClub() ? e.existingClubClass : e.newClubClass;
    return OpenNextStep(*this, e.screenId, e.size, cls, nullptr, 0, e.background);
}

void MenuCtrl_ClubSetupMenu::MenuStep() {
    if (reopenPending_ != 0) {
        ClearScreenFlags(grid_, 0xFFFFFFFFu);
        OpenScreen(grid_);
    }
    // The decision is read only in status 4 or 5; otherwise -1 stands for no choice yet.
    const int32_t decision =
        (IsScreenStatus(grid_, 4) || IsScreenStatus(grid_, 5)) ? GetScreenDecision(grid_) : -1;
    if (decision >= 0 && decision <= 4) {
        if (OpenEntry(decision)) {
            step_ = 2;
        } else {
            reopenRequest_ = 1;
        }
    } else if (decision != -1) {
        reopenRequest_ = 1;
    }
    const int32_t cursor = GetScreenCursor(grid_);
    // Cursor 3 gives message 2603, and a negative cursor falls back to 2600. As help_ starts at
    // -1, the first pass always sends a message; later ones send only on a change.
    const int32_t help = kHelpBase + (cursor < 0 ? 0 : cursor);
    if (help != help_) {
        help_ = help;
        ++helpSends_;
        message_ = MessageWindow::Message{&table_, help};
        SetMessage(&message_, 0, 0);
    }
}

int32_t MenuCtrl_ClubSetupMenu::Update() {
    switch (step_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 2:
            SetScreenFlags(messageWindow_, MenuScreen::kFlagHidden);
            CloseScreens();
            step_ = 3;
            break;
        case 3:
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        case 4:
            MenuStep();
            break;
        default:
            break;
    }
    // Hands a request made in this update to the next one, so the grid is reopened once per
    // request.
    reopenPending_ = reopenRequest_;
    reopenRequest_ = 0;
    // A closed grid is hidden; the reopening in MenuStep clears all flags first, which undoes
    // this.
    if (IsScreenStatus(grid_, 6) && GetScreen(grid_) != nullptr) {
        SetScreenFlags(grid_, MenuScreen::kFlagHidden);
    }
    return 2;
}
