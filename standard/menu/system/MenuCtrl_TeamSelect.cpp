/*
 * Runs a club choice as a small step machine: two division tabs switch between two club lists, and
 * the name, data, strength and map panels follow the cursor. The shared base drives the screens,
 * while each derived controller supplies the two lists through BuildLists and acts on the result
 * through Decide. CreateScreens must run before Start, which hides the screens and sets step 1.
 * Update then opens them, polls the active list, and calls Decide once a decided list has reached
 * status 4. The active list and the division are kept in step, since a cursor is only meaningful
 * in its own division's list.
 */
#include "standard/menu/system/MenuCtrl_TeamSelect.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskPanel.h"
#include "standard/menu/system/ClubEmblemListScreen.h"
#include "standard/menu/system/ClubMapScreen.h"
#include "standard/menu/system/ClubPanels.h"
#include "standard/menu/system/DivisionTabScreen.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/sim/sim_club.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
// Put on the list that is not on show. It stays open but is neither drawn nor given input, so
// changing the tab only swaps flags.
constexpr uint32_t kListOff = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;
constexpr int32_t kRivalBackground = 5;

// Null when the hook is not set or has no bar to give, so callers must test the result.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

void ClubChoiceCtrl::CreateScreens() {
    // Seven entries of Screen plus the message window make the eight handles.
    AllocScreenHandles(8);
    handles_[kTabs] = AddSystemScreen<DivisionTabScreen>(*this);
    // Filled before the loop, because each list screen is handed its division's clubs as soon as
    // it is created.
    BuildLists(lists_);
    for (int32_t k = 0; k < 2; ++k) {
        handles_[kList1 + k] = AddSystemScreen<ClubEmblemListScreen>(*this);
        if (auto* list = static_cast<ClubEmblemListScreen*>(GetScreen(handles_[kList1 + k]))) {
            list->SetClubs(lists_[k]);
        }
    }
    handles_[kName] = AddSystemScreen<ClubNamePanel>(*this);
    handles_[kData] = AddSystemScreen<ClubDataPanel>(*this);
    handles_[kStrength] = AddSystemScreen<ClubStrengthPanel>(*this);
    handles_[kMap] = AddSystemScreen<ClubMapScreen>(*this);
    SetScreensDrawLayer(0);
    messageWindow_ = CreateMessageWindow(Heap());
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
}

// The general layer comes first and the exceptions after it, or they would be overwritten. With
// priority 10 the map is at 10, the tabs, lists and data panel at 11, the name and strength panels
// at 12, and the message window at 200.
void ClubChoiceCtrl::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority + 1);
    SetScreenLayer(messageWindow_, kMessageWindowLayer);
    SetScreenLayer(handles_[kName], priority + 2);
    SetScreenLayer(handles_[kStrength], priority + 2);
    SetScreenLayer(handles_[kMap], priority);
}

// Reads the cursor from active_ but looks the club up through division_, so the two must change
// together. A negative cursor leaves the panels on the club they last showed.
void ClubChoiceCtrl::ShowCursorClub() {
    const int32_t cursor = GetScreenCursor(handles_[active_]);
    if (cursor < 0) {
        return;
    }
    const int32_t club = ClubAt(cursor);
    for (Screen s : {kName, kData, kStrength}) {
        if (auto* panel = static_cast<ClubPanel*>(GetScreen(handles_[s]))) {
            panel->SetClub(club);
        }
    }
    if (auto* map = static_cast<ClubMapScreen*>(GetScreen(handles_[kMap]))) {
        map->SetClub(club);
    }
}

void ClubChoiceCtrl::Open() {
    OpenScreens();
    // When opened again while step 3 waits, the choice returns to polling, and the decision is
    // read afresh.
    if (step_ == 3) {
        step_ = 2;
    }
}

void ClubChoiceCtrl::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, textFile_);
}

void ClubChoiceCtrl::Start() {
    // Only the tabs and the two lists take the pad; the panels and the map just display.
    for (int32_t s = kTabs; s <= kList2; ++s) {
        SetScreenInput(handles_[s], GetPadState());
    }
    SetScreenInput(messageWindow_, GetPadState());
    StartScreens();
    division_ = 0;
    active_ = kList1;
    inactive_ = kList2;
    for (int32_t s = 0; s < kScreens; ++s) {
        SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
    }
    table_ = MenuTextFileTable(textFile_);
    step_ = 1;
}

// Returns 0 while loading, 1 when ready to start, 2 while running and 3 when finished.
int32_t ClubChoiceCtrl::Update() {
    switch (step_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            for (int32_t s = 0; s < kScreens; ++s) {
                ClearScreenFlags(handles_[s], MenuScreen::kFlagHidden);
            }
            // Follows the loop that clears the hidden flags, so that both lists are opened but
            // only the active one is seen.
            SetScreenFlags(handles_[inactive_], kListOff);
            for (int32_t s = 0; s < kScreens; ++s) {
                OpenScreen(handles_[s]);
            }
            step_ = 2;
            break;
        case 2: {
            decided_ = GetScreenDecision(handles_[active_]);
            // Runs before the tab test, so after a change of division the panels follow the new
            // list from the next update.
            ShowCursorClub();
            if (decided_ < 0) {
                const int32_t d = GetScreenCursor(handles_[kTabs]);
                if ((d == 0 || d == 1) && d != division_) {
                    division_ = d;
                    active_ = d != 0 ? kList2 : kList1;
                    inactive_ = d != 0 ? kList1 : kList2;
                    ClearScreenFlags(handles_[active_], kListOff);
                    SetScreenFlags(handles_[inactive_], kListOff);
                }
            } else {
                // With the tabs deaf, division_ can't change before step 3 looks decided_ up in
                // that division's list.
                SetScreenFlags(handles_[kTabs], MenuScreen::kFlagInputOff);
                step_ = 3;
            }
            message_ = MessageWindow::Message{&table_, guide_};
            SetGuide(1, &message_, 0);
            break;
        }
        case 3:
            if (IsScreenStatus(handles_[active_], 4)) {
                Decide(ClubAt(decided_));
                step_ = 4;
            }
            break;
        case 4:
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}

void MenuCtrl_TeamSelect::BuildLists(TeamSelectClubs::List lists[2]) {
    TeamSelectClubs::BuildTeamSelect(lists);
}

void MenuCtrl_TeamSelect::Decide(int32_t club) {
    // Stored first, because ApplyChoice reads the club back from the new-game data.
    NewGameSetMissionClub(club);
    ApplyChoice();
    CloseScreens();
}

MenuCtrl_TeamSelect::MenuCtrl_TeamSelect(TaskBase* owner, CHeap* heap)
    : ClubChoiceCtrl(owner, heap, 20) {
    if (TaskPanel* panel = GetPanelTask()) {
        panel->SetStep(1);
    }
}

MenuCtrl_TeamSelect::~MenuCtrl_TeamSelect() {
    if (TaskPanel* panel = GetPanelTask()) {
        panel->SetStep(-1);
    }
}

void MenuCtrl_TeamSelect::ApplyChoice() {
    const int32_t club = NewGameMissionClub();
    const int32_t budget = NewGameClubStartBudget(club);
    NewGameSetMissionFunds(budget);
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFunds(budget, 0, 0);
        bar->SetColours(sim_club_kit_color(club, 0), sim_club_kit2_color(club, 0));
    }
    if (TaskPanel* panel = GetPanelTask()) {
        panel->SetColors(sim_club_kit_color(club, 0), sim_club_kit2_color(club, 0));
    }
    NewGameSetSetupFunds(budget);
    OpenClubEvent(*this, ClubEventNext::kClubEdit);
}

void MenuCtrl_StartRival::BuildLists(TeamSelectClubs::List lists[2]) {
    const bool existing = NewGameExistingClub();
    // The taken-over club is passed only in an existing-club game; otherwise the argument is 0.
    TeamSelectClubs::BuildRival(existing, existing ? NewGameMissionClub() : 0, lists);
}

void MenuCtrl_StartRival::Decide(int32_t club) {
    OpenNext();
    CloseScreens();
    NewGameSetRivalClub(club);
}

void MenuCtrl_StartRival::OpenNext() {
    // A true result means the way back to the set-up menu is already taken, so no event is opened
    // as well.
    if (NewGameReturnToSetupMenu()) {
        return;
    }
    OpenClubEvent(*this, ClubEventNext::kClubSetupMenu, kRivalBackground);
}
