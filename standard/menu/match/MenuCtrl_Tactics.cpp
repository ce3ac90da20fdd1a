#include "standard/menu/match/MenuCtrl_Tactics.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/menu/match/tactics/ListScreens.h"
#include "standard/menu/match/tactics/PatternScreens.h"
#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/menu/match/tactics/StrategyViewPages.h"
#include "standard/menu/match/tactics/SystemMenuScreens.h"
#include "standard/menu/match/tactics/TacticsMenuScreens.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/system/MenuFileRegistry.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/PresetLookups.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kTacticsRow = 3;
constexpr int32_t kGuide = 30;
constexpr int32_t kTextsFile = 437;
constexpr int32_t kCancel = 10000;
constexpr int32_t kBoard = 0;
constexpr int32_t kBoardShortcut = 9;
constexpr int32_t kHeader = 2;
constexpr uint32_t kReopenFlags =
    MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;

}  // namespace

void MenuCtrl_Tactics::Setup(const void* block, uint32_t size) {
    if (block != nullptr && size >= sizeof params_) {
        std::memcpy(&params_, block, sizeof params_);
    }
    CreateScreens();
}

TaskMenuTactics* MenuCtrl_Tactics::Task() const {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

// The live record is the task's to hand out; the controller writes it on a commit only.
SquadRecord* MenuCtrl_Tactics::Live() const {
    return const_cast<SquadRecord*>(params_.sourceSquad);
}

void MenuCtrl_Tactics::Commit() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(Live()), params_.workingSquad, sizeof(SquadRecord));
    }
}

void MenuCtrl_Tactics::Revert() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(params_.workingSquad), Live(), sizeof(SquadRecord));
    }
}

int32_t MenuCtrl_Tactics::LineupMessage(int32_t result) {
    switch (result) {
        case 2:
            return 10211;
        case 3:
            return 10212;
        case 4:
            return 10210;
        case 5:
            return 10213;
        default:
            return -1;
    }
}

void MenuCtrl_Tactics::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, 200);
    SetScreenLayer(helpWindowHandle_, 201);
    SetScreenLayer(mainMenu_, layer);
    SetScreenLayer(strategy_[kStrategyMenu], layer);
    SetScreenLayer(strategy_[kDetail], layer);
    for (int32_t which : {kStrategyView0, kStrategyView1, kStrategyInfo, kPresetsA, kPresetsB}) {
        SetScreenLayer(strategy_[which], layer + 1);
    }
    SetScreenLayer(strategy_[kStrategyPages], layer + 2);
    SetScreenLayer(systems_, layer + 3);
    for (int32_t handle : formations_) {
        SetScreenLayer(handle, layer + 3);
    }
    SetScreenLayer(lineupSet_, layer + 2);
    SetScreenLayer(pattern_, layer + 3);
    SetScreenLayer(listTabs_, layer + 4);
    SetScreenLayer(memberList_, layer + 4);
}

void MenuCtrl_Tactics::CreateScreens() {
    AllocScreenHandles(3 + kStrategyScreens + 4 + 2 + 2);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    mainMenu_ = task->AddNode<TacticsMainMenuScreen>(heap);
    AddScreenHandle(mainMenu_);
    strategy_[kStrategyMenu] = task->AddNode<SimpleSettingMenuScreen>(heap);
    strategy_[kStrategyPages] = task->AddNode<SimpleSettingPageScreen>(heap);
    strategy_[kStrategyView0] = task->AddNode<SimpleSettingPitchScreen>(heap);
    strategy_[kStrategyView1] = task->AddNode<SenjutsuSliderScreen>(heap);
    strategy_[kStrategyInfo] = task->AddNode<SimpleSettingInfoScreen>(heap);
    strategy_[kPresetsA] = task->AddNode<SimpleSettingChoiceScreenA>(heap);
    strategy_[kPresetsB] = task->AddNode<SimpleSettingChoiceScreenB>(heap);
    strategy_[kDetail] = task->AddNode<DetailSettingScreen>(heap);
    for (int32_t handle : strategy_) {
        AddScreenHandle(handle);
    }
    systems_ = task->AddNode<SystemMenuScreen>(heap);
    AddScreenHandle(systems_);
    for (int32_t group = 0; group < 3; ++group) {
        formations_[group] = task->AddNode<SystemMenuOptionScreen>(heap, group);
        AddScreenHandle(formations_[group]);
    }
    listTabs_ = task->AddNode<ListTabScreen>(heap);
    AddScreenHandle(listTabs_);
    memberList_ = task->AddNode<ListPlayerScreen>(heap);
    AddScreenHandle(memberList_);
    lineupSet_ = task->AddNode<PatternSetScreen>(heap);
    AddScreenHandle(lineupSet_);
    pattern_ = task->AddNode<PatternScreen>(heap);
    AddScreenHandle(pattern_);
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    text_.Acquire(*this, kTextFile);
    texts_ = MenuAcquireFile(task, kTextsFile, heap);
    if (texts_ != nullptr) {
        AddResourceWait(texts_);
    }
    AllocChildren(1);
    CreatePlayerCard(0, 0, 1);
    state_ = 0;
}

void MenuCtrl_Tactics::UpdateMenuRows() {
    uint8_t rows[kMainRows];
    for (int32_t r = 0; r < kMainRows; ++r) {
        // The automatic selection is not offered during a match.
        rows[r] = params_.mode == 2 && r == 5 ? 0 : 1;
    }
    if (auto* menu = dynamic_cast<TacticsMainMenuScreen*>(GetScreen(mainMenu_))) {
        menu->SetRowFlags(rows);
        menu->SetShortcutState(true);
    }
}

void MenuCtrl_Tactics::ReopenMenu() {
    UpdateMenuRows();
    ShowScreen(mainMenu_);
}

void MenuCtrl_Tactics::ShowScreen(int32_t handle) {
    ClearScreenFlags(handle, kReopenFlags);
    OpenScreen(handle);
}

void MenuCtrl_Tactics::HideScreen(int32_t handle) {
    SetScreenFlags(handle, MenuScreen::kFlagHidden);
}

// The task's views and the strategy screens redraw from the work copy.
void MenuCtrl_Tactics::RefreshViews() {
    if (TaskMenuTactics* t = Task()) {
        if (auto* board = dynamic_cast<TopWindowFormationScreen*>(t->GetScreen(kBoard))) {
            board->Refresh();
        }
        for (int32_t i = 1; i < TaskMenuTactics::kScreens; ++i) {
            if (auto* view = dynamic_cast<TacticsViewScreen*>(t->GetScreen(i))) {
                view->Refresh();
            }
        }
    }
    for (int32_t which : {kStrategyView0, kStrategyView1}) {
        if (auto* view = dynamic_cast<SimpleSettingViewScreen*>(GetScreen(strategy_[which]))) {
            view->Refresh();
        }
    }
    if (auto* info = dynamic_cast<SimpleSettingInfoScreen*>(GetScreen(strategy_[kStrategyInfo]))) {
        info->Refresh();
    }
    for (int32_t which : {kPresetsA, kPresetsB}) {
        if (auto* list = dynamic_cast<SimpleSettingChoiceScreen*>(GetScreen(strategy_[which]))) {
            list->Refresh();
        }
    }
    if (auto* detail = dynamic_cast<DetailSettingScreen*>(GetScreen(strategy_[kDetail]))) {
        detail->Refresh();
    }
}

void MenuCtrl_Tactics::FollowCursor(int32_t handle) {
    const int32_t cursor = GetScreenCursor(handle);
    if (cursor != followedCursor_) {
        followedCursor_ = cursor;
        RefreshViews();
    }
}

void MenuCtrl_Tactics::Open() {
    OpenScreens();
    if (TaskMenuTactics* t = Task()) {
        t->ShowScreens();
        for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
            if (MenuScreen* s = t->GetScreen(i)) {
                s->Open();
            }
        }
    }
}

void MenuCtrl_Tactics::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
    if (texts_ != nullptr) {
        RemoveResourceWait(texts_);
    }
    MenuReleaseFile(Owner(), texts_);
    texts_ = nullptr;
    DestroyChildren();
}

void MenuCtrl_Tactics::Start() {
    SetScreenInput(mainMenu_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    for (int32_t handle : strategy_) {
        SetScreenInput(handle, GetPadState());
    }
    for (int32_t handle : {systems_, formations_[0], formations_[1], formations_[2]}) {
        SetScreenInput(handle, GetPadState());
        if (auto* list = dynamic_cast<SystemListScreenBase*>(GetScreen(handle))) {
            list->SetSquad(params_.workingSquad);
        }
        HideScreen(handle);
    }
    SquadRecord* work = params_.workingSquad;
    for (int32_t which : {kStrategyView0, kStrategyView1}) {
        if (auto* view = dynamic_cast<SimpleSettingViewScreen*>(GetScreen(strategy_[which]))) {
            view->SetSquad(work);
        }
    }
    if (auto* info = dynamic_cast<SimpleSettingInfoScreen*>(GetScreen(strategy_[kStrategyInfo]))) {
        info->SetSquad(work);
        info->SetTexts(texts_);
    }
    for (int32_t which : {kPresetsA, kPresetsB}) {
        if (auto* list = dynamic_cast<SimpleSettingChoiceScreen*>(GetScreen(strategy_[which]))) {
            list->SetSquads(work, Live());
            list->SetTexts(texts_);
        }
    }
    if (auto* detail = dynamic_cast<DetailSettingScreen*>(GetScreen(strategy_[kDetail]))) {
        detail->SetSquad(work);
    }
    for (int32_t handle : strategy_) {
        HideScreen(handle);
    }
    StartScreens();
    SetScreenCursor(mainMenu_, menuCursor_);
    for (int32_t handle : {listTabs_, memberList_, lineupSet_, pattern_}) {
        SetScreenInput(handle, GetPadState());
        HideScreen(handle);
    }
    for (int32_t handle : {lineupSet_, pattern_}) {
        if (auto* s = dynamic_cast<PatternGridScreen*>(GetScreen(handle))) {
            s->SetSquad(params_.workingSquad);
        }
    }
    if (auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_))) {
        list->SetSquads(params_.workingSquad, Live());
        list->SetMode(0);
    }
    if (params_.workingSquad != nullptr) {
        SetScreenCursor(systems_, SystemListScreenBase::IndexOfSystem(
                                      sim_active_tactic(*params_.workingSquad).formation_id));
    }
    UpdateMenuRows();
    if (const MessageWindow::Message* m = text_.Message()) {
        SetMessage(m, kGuide, kGuide);
    }
    OpenMessageWindow(0);
    state_ = 1;
}

int32_t MenuCtrl_Tactics::CheckLineupAndExit(bool forced) {
    if (state_ == 0 || state_ == kExitState) {
        return 0;
    }
    const int32_t mode = params_.mode;
    const auto* reference = static_cast<const SquadRecord*>(params_.teamData);
    if (forced && mode == 2 && reference != nullptr && Live() != nullptr && Live() != reference) {
        std::memcpy(static_cast<void*>(Live()), reference, sizeof(SquadRecord));
    }
    int32_t result = 0;
    if (mode == 1 || mode == 2) {
        result = LineupCheck(params_.sourceSquad, static_cast<const uint8_t*>(params_.matchData),
                             reference, params_.count, mode == 1);
    }
    if (result != 0 && !forced) {
        lastMessage_ = LineupMessage(result);
        if (lastMessage_ >= 0) {
            text_.ShowTimed(*this, lastMessage_, 0);
        }
        return result;
    }
    if (TaskMenu* menu = MatchMenuTask()) {
        menu->PopScreen();
    }
    CloseScreens();
    if (mode >= 1 && mode <= 3) {
        if (TaskMenuTactics* t = Task()) {
            t->CloseScreens();
        }
    }
    state_ = kExitState;
    return result;
}

int32_t MenuCtrl_Tactics::Update() {
    if (TaskMenuTactics* t = Task(); t != nullptr && t->IsExitRequested()) {
        CheckLineupAndExit(true);
    }
    if (state_ >= 6 && state_ <= 11) {
        return UpdateSystems();
    }
    if (state_ >= 12 && state_ <= 23) {
        return UpdateStrategy();
    }
    if (state_ >= 29 && state_ <= 30) {
        return UpdatePriorityLists();
    }
    if (state_ >= 31 && state_ <= 37) {
        return UpdatePatterns();
    }
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case 1: {
            const int32_t decision = GetScreenDecision(mainMenu_);
            if (decision < 0) {
                return 2;
            }
            menuCursor_ = GetScreenCursor(mainMenu_);
            if (decision == 0) {
                // Strategy: the menu, the board and the header make way for the group.
                CloseScreen(mainMenu_);
                if (TaskMenuTactics* t = Task()) {
                    t->CloseScreen(kBoard);
                    t->CloseScreen(kHeader);
                }
                state_ = 12;
            } else if (decision == 1) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                ShowScreen(systems_);
                followedCursor_ = GetScreenCursor(systems_);
                state_ = 6;
            } else if (decision == 3) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                listTab_ = GetScreenCursor(listTabs_) < 0 ? 0 : GetScreenCursor(listTabs_);
                if (auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_))) {
                    list->SetMode(0);
                    list->SetPriorityList(ListTabScreen::ListOfTab(listTab_));
                }
                ShowScreen(listTabs_);
                ShowScreen(memberList_);
                state_ = 29;
            } else if (decision == 6) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                const bool choose = CanChooseLineupSet();
                if (auto* set = dynamic_cast<PatternSetScreen*>(GetScreen(lineupSet_))) {
                    set->SetMode(choose ? 0 : 2);
                }
                ShowScreen(lineupSet_);
                if (!choose) {
                    SetScreenFlags(lineupSet_, MenuScreen::kFlagInputOff);
                }
                state_ = choose ? 31 : 32;
            } else if ((decision > 1 && decision < kMainRows) || decision == kBoardShortcut) {
                // Play styles, game plans, the automatic selection and the board shortcut
                // are not built here yet.
                static bool logged[kMainRows + 1] = {};
                const int32_t slot = decision == kBoardShortcut ? kMainRows : decision;
                if (!logged[slot]) {
                    logged[slot] = true;
                    std::fprintf(stderr, "MenuCtrl_Tactics: decision %d opens nothing yet\n",
                                 static_cast<int>(decision));
                }
                ReopenMenu();
            } else if (CheckLineupAndExit(false) != 0) {
                ReopenMenu();
            }
            return 2;
        }
        case kExitState: {
            TaskMenuTactics* t = Task();
            const bool taskClosed = params_.mode == 0 || t == nullptr || t->AreScreensStatus(6);
            return AreScreensStatus(6) && taskClosed ? 3 : 2;
        }
        case 57:
            return 3;
        default:
            return 2;
    }
}

void MenuCtrl_Tactics::UpdateStrategyPage() {
    const bool second = GetScreenCursor(strategy_[kStrategyPages]) == 1;
    const int32_t shown = strategy_[second ? kStrategyView1 : kStrategyView0];
    const int32_t other = strategy_[second ? kStrategyView0 : kStrategyView1];
    if (GetScreen(shown) == nullptr) {
        HideScreen(other);
        ShowScreen(shown);
    }
}

// The strategy menu, the pages, the view under the pages cursor and the info.
void MenuCtrl_Tactics::OpenStrategyGroup() {
    for (int32_t which : {kStrategyMenu, kStrategyPages, kStrategyInfo}) {
        ShowScreen(strategy_[which]);
    }
    HideScreen(strategy_[kStrategyView0]);
    HideScreen(strategy_[kStrategyView1]);
    UpdateStrategyPage();
}

void MenuCtrl_Tactics::CloseStrategyGroup() {
    for (int32_t which :
         {kStrategyMenu, kStrategyPages, kStrategyView0, kStrategyView1, kStrategyInfo}) {
        CloseScreen(strategy_[which]);
    }
}

bool MenuCtrl_Tactics::StrategyGroupClosed() const {
    for (int32_t which :
         {kStrategyMenu, kStrategyPages, kStrategyView0, kStrategyView1, kStrategyInfo}) {
        if (!Closed(strategy_[which])) {
            return false;
        }
    }
    return true;
}

void MenuCtrl_Tactics::HideStrategyGroup() {
    for (int32_t which :
         {kStrategyMenu, kStrategyPages, kStrategyView0, kStrategyView1, kStrategyInfo}) {
        HideScreen(strategy_[which]);
    }
}

// States 12-23: the strategy menu, the group A and B presets and the detail sliders.
int32_t MenuCtrl_Tactics::UpdateStrategy() {
    TaskMenuTactics* t = Task();
    const bool groupB = state_ >= 18 && state_ <= 20;
    const int32_t presets = strategy_[groupB ? kPresetsB : kPresetsA];
    switch (state_) {
        case 12: {
            const bool taskClosed =
                t == nullptr || (t->IsScreenStatus(kBoard, 6) && t->IsScreenStatus(kHeader, 6));
            if (Closed(mainMenu_) && taskClosed) {
                HideScreen(mainMenu_);
                OpenStrategyGroup();
                state_ = 13;
            }
            break;
        }
        case 13: {
            UpdateStrategyPage();
            const int32_t decision = GetScreenDecision(strategy_[kStrategyMenu]);
            if (decision == kCancel || decision == 2) {
                CloseStrategyGroup();
                state_ = decision == kCancel ? 14 : 21;
            } else if (decision == 0 || decision == 1) {
                SetScreenFlags(strategy_[kStrategyMenu], MenuScreen::kFlagInputOff);
                CloseScreen(strategy_[kStrategyInfo]);
                state_ = decision == 0 ? 15 : 18;
            } else if (decision >= 0) {
                ShowScreen(strategy_[kStrategyMenu]);
            }
            break;
        }
        case 14:
            if (StrategyGroupClosed()) {
                HideStrategyGroup();
                ReopenMenu();
                if (t != nullptr) {
                    for (int32_t i : {kBoard, kHeader}) {
                        if (MenuScreen* s = t->GetScreen(i)) {
                            s->ClearFlags(kReopenFlags);
                            s->Open();
                        }
                    }
                }
                state_ = 1;
            }
            break;
        case 15:
        case 18:
            if (Closed(strategy_[kStrategyInfo])) {
                HideScreen(strategy_[kStrategyInfo]);
                ShowScreen(presets);
                followedCursor_ = GetScreenCursor(presets);
                state_ += 1;
            }
            break;
        case 16:
        case 19: {
            const int32_t decision = GetScreenDecision(presets);
            if (decision < 0) {
                FollowCursor(presets);
                break;
            }
            if (decision == kCancel) {
                Revert();
            } else {
                Commit();
            }
            RefreshViews();
            CloseScreen(presets);
            state_ += 1;
            break;
        }
        case 17:
        case 20:
            if (Closed(presets)) {
                HideScreen(presets);
                ShowScreen(strategy_[kStrategyInfo]);
                ShowScreen(strategy_[kStrategyMenu]);
                state_ = 13;
            }
            break;
        case 21:
            if (StrategyGroupClosed()) {
                HideStrategyGroup();
                ShowScreen(strategy_[kDetail]);
                ShowScreen(strategy_[kStrategyView0]);
                state_ = 22;
            }
            break;
        case 22: {
            const int32_t detail = strategy_[kDetail];
            const int32_t decision = GetScreenDecision(detail);
            if (decision < 0) {
                auto* screen = dynamic_cast<DetailSettingScreen*>(GetScreen(detail));
                if (screen != nullptr && screen->Changed()) {
                    RefreshViews();
                }
            } else if (decision == kCancel || decision == 6) {
                if (decision == kCancel) {
                    Revert();
                } else {
                    Commit();
                }
                RefreshViews();
                CloseScreen(detail);
                CloseScreen(strategy_[kStrategyView0]);
                state_ = 23;
            } else {
                SetScreenCursor(detail, 6);
                ShowScreen(detail);
            }
            break;
        }
        case 23:
            if (Closed(strategy_[kDetail]) && Closed(strategy_[kStrategyView0])) {
                HideScreen(strategy_[kDetail]);
                HideScreen(strategy_[kStrategyView0]);
                OpenStrategyGroup();
                state_ = 13;
            }
            break;
        default:
            break;
    }
    return 2;
}

// Hides the closed screen and reopens the main menu.
void MenuCtrl_Tactics::BackToMenu(int32_t handle) {
    HideScreen(handle);
    ReopenMenu();
    state_ = 1;
}

// States 6-11: the formation systems, then the formations of the chosen system.
int32_t MenuCtrl_Tactics::UpdateSystems() {
    const int32_t group = formationGroup_;
    const int32_t list = group >= 0 && group < 3 ? formations_[group] : -1;
    switch (state_) {
        case 6: {
            const int32_t decision = GetScreenDecision(systems_);
            if (decision < 0) {
                FollowCursor(systems_);
            } else if (decision >= SystemListScreenBase::kSystems) {
                Revert();
                RefreshViews();
                CloseScreen(systems_);
                state_ = 8;
            } else {
                systemRow_ = decision;
                formationGroup_ = SystemListScreenBase::GroupOfRow(decision);
                RefreshViews();
                CloseScreen(systems_);
                state_ = 7;
            }
            break;
        }
        case 7:
            if (Closed(systems_)) {
                if (list < 0) {
                    BackToMenu(systems_);
                    break;
                }
                HideScreen(systems_);
                if (auto* s = dynamic_cast<SystemMenuOptionScreen*>(GetScreen(list))) {
                    s->SetSystem(SystemListScreenBase::SystemOfRow(systemRow_));
                }
                ShowScreen(list);
                followedCursor_ = GetScreenCursor(list);
                state_ = 9;
            }
            break;
        case 8:
        case 10:
            if (Closed(state_ == 8 ? systems_ : list)) {
                BackToMenu(state_ == 8 ? systems_ : list);
            }
            break;
        case 9: {
            const int32_t decision = GetScreenDecision(list);
            if (decision < 0) {
                FollowCursor(list);
                break;
            }
            auto* s = dynamic_cast<SystemMenuOptionScreen*>(GetScreen(list));
            const int32_t formation = s != nullptr ? s->FormationAt(decision) : -1;
            if (formation >= 0 && formation < SystemListScreenBase::kFormations) {
                Commit();
                state_ = 10;
            } else {
                state_ = 11;
            }
            RefreshViews();
            CloseScreen(list);
            break;
        }
        case 11:
            if (Closed(list)) {
                HideScreen(list);
                ShowScreen(systems_);
                followedCursor_ = GetScreenCursor(systems_);
                state_ = 6;
            }
            break;
        default:
            break;
    }
    return 2;
}

// States 29-30: the tabs and the member list act as one screen; every answer commits.
int32_t MenuCtrl_Tactics::UpdatePriorityLists() {
    auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_));
    if (state_ == 30) {
        if (Closed(listTabs_) && Closed(memberList_)) {
            HideScreen(listTabs_);
            BackToMenu(memberList_);
        }
        return 2;
    }
    const int32_t decision = GetScreenDecision(memberList_);
    if (decision >= 0 && !IsScreenStatus(memberList_, 4)) {
        return 2;  // the answer settles first
    }
    if (decision < 0) {
        const bool picked = list != nullptr && list->Picked() >= 0;
        if (picked) {
            SetScreenFlags(listTabs_, MenuScreen::kFlagInputOff);
        } else {
            ClearScreenFlags(listTabs_, MenuScreen::kFlagInputOff);
        }
        const int32_t tab = GetScreenCursor(listTabs_);
        if (!picked && tab >= 0 && tab != listTab_) {
            listTab_ = tab;
            if (list != nullptr) {
                list->SetPriorityList(ListTabScreen::ListOfTab(tab));
            }
            RefreshViews();
        }
        return 2;
    }
    if (decision == kCancel && (list == nullptr || list->Picked() < 0)) {
        Commit();
        RefreshViews();
        CloseScreen(listTabs_);
        CloseScreen(memberList_);
        state_ = 30;
        return 2;
    }
    if (decision == kCancel) {
        list->CancelPick();
        list->Revert();
    } else {
        Commit();
        RefreshViews();
    }
    if (list != nullptr) {
        list->Redraw();
        list->ResetDecision();
    }
    EnableInput();
    return 2;
}

// States 31-37: the line-up set (when offered), then the pattern of the active set.
int32_t MenuCtrl_Tactics::UpdatePatterns() {
    auto* set = dynamic_cast<PatternSetScreen*>(GetScreen(lineupSet_));
    switch (state_) {
        case 31: {
            const int32_t decision = GetScreenDecision(lineupSet_);
            if (decision < 0) {
                break;
            }
            if (decision == kCancel) {
                Revert();
                RefreshViews();
                state_ = 34;
            } else {
                lineupAnswer_ = decision;
                state_ = 33;
            }
            CloseScreen(lineupSet_);
            break;
        }
        case 32:
            if (IsScreenStatus(lineupSet_, 3)) {
                CloseScreen(lineupSet_);
                state_ = 33;
            }
            break;
        case 33:
            if (Closed(lineupSet_)) {
                if (set != nullptr) {
                    set->SetMode(lineupAnswer_ == 1 ? 4 : 3);
                }
                ShowScreen(lineupSet_);
                SetScreenFlags(lineupSet_, MenuScreen::kFlagInputOff);
                ShowScreen(pattern_);
                if (params_.workingSquad != nullptr) {
                    SetScreenCursor(pattern_,
                                    sim_active_lineup(*params_.workingSquad).active_tactic);
                }
                state_ = 35;
            }
            break;
        case 34:
            if (Closed(lineupSet_)) {
                BackToMenu(lineupSet_);
            }
            break;
        case 35: {
            const int32_t decision = GetScreenDecision(pattern_);
            if (decision < 0) {
                break;
            }
            auto* pattern = dynamic_cast<PatternScreen*>(GetScreen(pattern_));
            if (decision == kCancel) {
                Revert();
                RefreshViews();
                if (CanChooseLineupSet() && set != nullptr) {
                    set->Commit();
                }
                state_ = 37;
            } else {
                Commit();
                RefreshViews();
                if (pattern != nullptr) {
                    pattern->Refresh();
                }
                state_ = 36;
            }
            CloseScreen(pattern_);
            CloseScreen(lineupSet_);
            break;
        }
        case 36:
        case 37:
            if (Closed(pattern_) && Closed(lineupSet_)) {
                HideScreen(pattern_);
                if (state_ == 37 && CanChooseLineupSet()) {
                    if (set != nullptr) {
                        set->SetMode(1);
                    }
                    ShowScreen(lineupSet_);
                    state_ = 31;
                } else {
                    BackToMenu(lineupSet_);
                }
            }
            break;
        default:
            break;
    }
    return 2;
}
