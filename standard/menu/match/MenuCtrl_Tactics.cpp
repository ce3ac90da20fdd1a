/*
 * Runs the tactics menu as one numbered state machine: Update passes each frame to the helper that
 * owns the current range of states, which reads a screen's decision, opens or closes screens and
 * sets the next state. Edits are made in params_.workingSquad; Commit copies that record over the
 * live squad, Revert copies the live squad back, and RefreshViews redraws afterwards. Setup fills
 * params_ before it creates the screens. The board, the header and the graph belong to the
 * TaskMenuTactics task and are looked up again for each use.
 */
#include "standard/menu/match/MenuCtrl_Tactics.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/menu/match/tactics/GameplanScreens.h"
#include "standard/menu/match/tactics/ListScreens.h"
#include "standard/menu/match/tactics/PatternScreens.h"
#include "standard/menu/match/tactics/PlaystyleScreen.h"
#include "standard/menu/match/tactics/StrategySettingScreens.h"
#include "standard/menu/match/tactics/StrategyViewPages.h"
#include "standard/menu/match/tactics/SystemMenuScreens.h"
#include "standard/menu/match/tactics/TacticsMenuScreens.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/system/MenuFileRegistry.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/PresetLookups.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kTacticsRow = 3;
constexpr int32_t kGuide = 30;
constexpr int32_t kTextsFile = 437;
constexpr int32_t kCancel = 10000;
constexpr int32_t kBoard = 0;
constexpr int32_t kBoardShortcut = 9;
constexpr int32_t kHeader = 2;
constexpr int32_t kGraph = 3;
constexpr int32_t kBoardGuide = 37;
// ShowScreen clears these together, so a screen comes back visible and taking input whichever of
// them had been set.
constexpr uint32_t kReopenFlags =
    MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
// Set without the hidden flag, these leave a screen visible as a backdrop while another one takes
// the pad.
constexpr uint32_t kInputFlags = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
// Board modes: the menu's one (no input), swapping members, moving starters, play styles.
constexpr int32_t kBoardIdle = 0;
constexpr int32_t kBoardSwap = 1;
constexpr int32_t kBoardMove = 2;
constexpr int32_t kBoardStyles = 6;
// The cards: the member under the cursor, then the two of a comparison.
constexpr int32_t kCursorCard = 0;
constexpr int32_t kSelectCard = 1;
constexpr int32_t kCompareCard = 2;
constexpr int32_t kPromptText = 20200;
// The help window's answer that starts the player-card child.
constexpr int32_t kHelpDetail = 1;
constexpr int32_t kBoardPlanPick = 7;
// The help window's answer that switches a game plan on or off.
constexpr int32_t kPlanToggle = 7;
// The editor's cell that names the tactic a plan switches to.
constexpr int32_t kPlanTacticCell = 6;
// The choice value that asks for a player (from the plan's list, or on the board).
constexpr int32_t kAskPlayer = 6;

// Both ends are included, so In(state_, 4, 5) covers exactly the states 4 and 5.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

}  // namespace

void MenuCtrl_Tactics::Setup(const void* block, uint32_t size) {
    // A missing or short block leaves params_ as it was, and the screens are created all the same.
    // A longer block is accepted and only its leading part is read.
    if (block != nullptr && size >= sizeof params_) {
        std::memcpy(&params_, block, sizeof params_);
    }
    CreateScreens();
}

// The task is found by its row and checked by type on each call, so the result is null when the
// manager is gone or the row holds something else. Callers test it and do not store it beyond the
// call.
TaskMenuTactics* MenuCtrl_Tactics::Task() const {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

// The live record is the task's to hand out; the controller writes it on a commit only.
SquadRecord* MenuCtrl_Tactics::Live() const {
    return const_cast<SquadRecord*>(params_.sourceSquad);
}

// Copies the whole squad record, so everything changed in the work copy since the last commit goes
// live at once, not just the latest edit. Nothing happens when either record is missing or both
// pointers name the same one, as memcpy must not be given overlapping memory.
void MenuCtrl_Tactics::Commit() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(Live()), params_.workingSquad, sizeof(SquadRecord));
    }
}

// The counterpart of Commit: the work copy returns to the last committed state. It drops every
// uncommitted edit, so a flow that wants to keep a step must commit before a later screen can be
// cancelled.
void MenuCtrl_Tactics::Revert() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(params_.workingSquad), Live(), sizeof(SquadRecord));
    }
}

// Turns a LineupCheck result into a message id; result 3 gives 10212, for example. The ids do not
// follow the order of the results, and -1 means that there is no text to show.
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
    // The layer is kept because Open, Start and the return from a tutorial apply the layers again
    // without being given one.
    layer_ = layer;
    ApplyLayers();
}

void MenuCtrl_Tactics::ApplyLayers() {
    const int32_t layer = layer_;
    // The common layer goes on first and the lines below raise single screens above it. Put later,
    // this call would flatten the stacking of popups, lists, cards and prompt.
    SetScreensLayer(layer);
    SetWindowLayers();
    SetScreenLayer(mainMenu_, layer);
    SetScreenLayer(strategy_[kStrategyMenu], layer);
    SetScreenLayer(strategy_[kDetail], layer);
    for (int32_t which : {kStrategyView0, kStrategyView1, kStrategyInfo, kPresetsA, kPresetsB}) {
        SetScreenLayer(strategy_[which], layer + 1);
    }
    SetScreenLayer(autoSelect_, layer + 1);
    SetScreenLayer(planSwitch_, layer + 1);
    SetScreenLayer(plans_, layer + 2);
    for (int32_t handle : editors_) {
        SetScreenLayer(handle, layer + 2);
    }
    for (int32_t handle : choices_) {
        SetScreenLayer(handle, layer + 3);
    }
    SetScreenLayer(strategy_[kStrategyPages], layer + 2);
    SetScreenLayer(systems_, layer + 3);
    for (int32_t handle : formations_) {
        SetScreenLayer(handle, layer + 3);
    }
    SetScreenLayer(lineupSet_, layer + 2);
    SetScreenLayer(pattern_, layer + 3);
    for (int32_t handle : {cards_[0], cards_[1], cards_[2], listTabs_, memberList_}) {
        SetScreenLayer(handle, layer + 4);
    }
    SetScreenLayer(playStyle_, layer + 5);
    // The prompt gets the highest offset of the controller's own screens set here, two above the
    // play styles, since it asks about something shown beneath it.
    SetScreenLayer(prompt_, layer + 7);
    if (TaskMenuTactics* t = Task()) {
        // Indexed like the task's screens. For layer 10 the board gets 11, the header 10 and the
        // graph 14, while screen 1 gets 201 whatever the layer is.
        const int32_t layers[TaskMenuTactics::kScreens] = {layer + 1, 201, layer, layer + 4};
        for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
            if (MenuScreen* screen = t->GetScreen(i)) {
                screen->SetSortLayer(layers[i]);
            }
        }
    }
}

void MenuCtrl_Tactics::CreateScreens() {
    AllocScreenHandles(3 + kStrategyScreens + 4 + 2 + 2 + 7 + 9);
    TaskBase* task = Owner();
    // Without an owner no node can be added; the method stops in state 0 before any handle is set.
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    FindPendingTutorial();
    mainMenu_ = task->AddNode<TacticsMainMenuScreen>(heap);
    AddScreenHandle(mainMenu_);
    autoSelect_ = task->AddNode<TacticsAutoSelectMenu>(heap);
    AddScreenHandle(autoSelect_);
    cards_[kCursorCard] = task->AddNode<PlayerStyleCard>(heap);
    cards_[kSelectCard] = task->AddNode<PlainPlayerCard7>(heap);
    cards_[kCompareCard] = task->AddNode<PlayerCompareCard>(heap);
    for (int32_t handle : cards_) {
        AddScreenHandle(handle);
    }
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
    // The index given to each screen is also its place in formations_, and UpdateSystems uses the
    // group of the chosen system as that index.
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
    playStyle_ = task->AddNode<PlaystyleScreen>(heap);
    AddScreenHandle(playStyle_);
    planSwitch_ = task->AddNode<TacticsGamePlanSwitchMenu>(heap);
    AddScreenHandle(planSwitch_);
    plans_ = task->AddNode<GameplanScreen>(heap);
    AddScreenHandle(plans_);
    // The place in editors_ is the plan number, and the place in choices_ is the kind that
    // FieldChoiceKind returns. Reordering either list would open the wrong screen.
    editors_[0] = task->AddNode<GameplanRowScreen1>(heap);
    editors_[1] = task->AddNode<GameplanRowScreen2>(heap);
    editors_[2] = task->AddNode<GameplanRowScreen3>(heap);
    choices_[0] = task->AddNode<GameplanOptionPick>(heap);
    choices_[1] = task->AddNode<GameplanConditionPick>(heap);
    choices_[2] = task->AddNode<GameplanValuePick>(heap);
    choices_[3] = task->AddNode<GameplanModePick>(heap);
    for (int32_t handle : editors_) {
        AddScreenHandle(handle);
    }
    for (int32_t handle : choices_) {
        AddScreenHandle(handle);
    }
    prompt_ = task->AddNode<YesNoPrompt>(heap);
    AddScreenHandle(prompt_);
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    text_.Acquire(*this, kTextFile);
    texts_ = MenuAcquireFile(task, kTextsFile, heap);
    // The wait is registered only for a file that was obtained; ReleaseScreens makes the same test
    // before it removes the wait.
    if (texts_ != nullptr) {
        AddResourceWait(texts_);
    }
    AllocChildren(1);
    // The card is child 0, the index that ShowPlayerDetail passes to RunChild and GetChild.
    CreatePlayerCard(0, 0, 1);
    state_ = 0;
}

// Computes which rows and shortcuts may be used and passes them to the menu screen. The flags are
// also kept in the controller, because state 1 tests them again when a decision arrives. Run this
// whenever the pending tutorial changes or the menu comes back.
void MenuCtrl_Tactics::UpdateMenuRows() {
    const bool pending = tutorial_ >= 0;
    for (int32_t r = 0; r < kMainRows; ++r) {
        // A pending tutorial leaves only the strategy; the automatic selection is not offered
        // during a match.
        rows_[r] = pending ? (r == 0 ? 1 : 0) : (params_.mode == 2 && r == 5 ? 0 : 1);
    }
    shortcuts_ = !pending;
    if (auto* menu = dynamic_cast<TacticsMainMenuScreen*>(GetScreen(mainMenu_))) {
        menu->SetRowFlags(rows_);
        menu->SetShortcutState(shortcuts_);
    }
}

void MenuCtrl_Tactics::ReopenMenu() {
    UpdateMenuRows();
    ShowScreen(mainMenu_);
}

void MenuCtrl_Tactics::ShowScreen(int32_t handle) {
    // The flags go before the opening, so that the screen does not open while still hidden or
    // without input.
    ClearScreenFlags(handle, kReopenFlags);
    OpenScreen(handle);
}

// Only sets the hidden flag and does not close anything. The flows call CloseScreen first, wait
// until Closed reports true and then hide, which lets the closing finish on screen.
void MenuCtrl_Tactics::HideScreen(int32_t handle) {
    SetScreenFlags(handle, MenuScreen::kFlagHidden);
}

// The task's views and the strategy screens redraw from the work copy.
void MenuCtrl_Tactics::RefreshViews() {
    if (TaskMenuTactics* t = Task()) {
        // The board has a type of its own and is handled apart; the loop below starts at 1 and
        // reaches the task's other views. The casts skip a screen that is absent or of another
        // type.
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

// Redraws when the cursor of a list has moved since the last call, not on each frame. The
// remembered cursor is shared by the lists, so a flow that opens one stores that list's cursor
// first; otherwise the old value of another list would be compared.
void MenuCtrl_Tactics::FollowCursor(int32_t handle) {
    const int32_t cursor = GetScreenCursor(handle);
    if (cursor != followedCursor_) {
        followedCursor_ = cursor;
        RefreshViews();
    }
}

void MenuCtrl_Tactics::Open() {
    if (state_ == 58) {
        return;  // back from a tutorial: the screens stay as they were
    }
    OpenScreens();
    if (TaskMenuTactics* t = Task()) {
        t->ShowScreens();
        for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
            // The graph is left closed and hidden unless it was visible before, as the other task
            // screens are opened here.
            if (MenuScreen* s = t->GetScreen(i); s != nullptr && i == kGraph && !graphVisible_) {
                s->SetFlags(MenuScreen::kFlagHidden);  // shown on the pad's R only
            } else if (s != nullptr) {
                s->Open();
            }
        }
    }
    ApplyLayers();
    // The menu is being opened again after it was left. It starts as Start would: directly on the
    // board when flagA asks for it and a board exists, otherwise on the main menu.
    if (state_ == kExitState) {
        if (params_.flagA != 0 && HaveBoard()) {
            HideScreen(mainMenu_);
            OpenBoard(kBoardSwap, nullptr);
            state_ = 4;
        } else {
            ReopenMenu();
            state_ = 1;
        }
    }
}

void MenuCtrl_Tactics::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
    if (texts_ != nullptr) {
        // The wait is taken off before the file is released, so the controller does not keep
        // waiting on a released file.
        RemoveResourceWait(texts_);
    }
    MenuReleaseFile(Owner(), texts_);
    texts_ = nullptr;
    DestroyChildren();
}

// Connects the pad, hands each screen the squad and texts it works on, and hides what the main
// menu does not show. Screens are given the work copy; the presets and the member list also get
// the live record to compare with or return to. It ends in state 1, or in state 4 when the board
// is to open at once.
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
    // menuCursor_ holds the row of the last decision, so the menu starts there.
    SetScreenCursor(mainMenu_, menuCursor_);
    for (int32_t handle :
         {listTabs_, memberList_, lineupSet_, pattern_, playStyle_, autoSelect_, prompt_}) {
        SetScreenInput(handle, GetPadState());
        HideScreen(handle);
    }
    for (int32_t handle : cards_) {
        HideScreen(handle);  // shown with the board and the member list, taking no input
    }
    for (int32_t handle : {autoSelect_, planSwitch_}) {
        if (auto* popup = dynamic_cast<CmnMenuList*>(GetScreen(handle))) {
            popup->SetAnchorOffset(1);
        }
    }
    for (int32_t handle : {planSwitch_, plans_, editors_[0], editors_[1], editors_[2], choices_[0],
                           choices_[1], choices_[2], choices_[3]}) {
        SetScreenInput(handle, GetPadState());
        HideScreen(handle);
    }
    for (int32_t handle : editors_) {
        if (auto* editor = dynamic_cast<GameplanRowScreen*>(GetScreen(handle))) {
            editor->SetSquad(params_.workingSquad);
            editor->SetTexts(texts_);
        }
    }
    for (int32_t handle : choices_) {
        if (auto* list = dynamic_cast<GameplanPickScreen*>(GetScreen(handle))) {
            list->SetTexts(texts_);
        }
    }
    if (TaskMenuTactics* t = Task()) {
        // The graph shows on the pad's R only.
        if (MenuScreen* graph = t->GetScreen(kGraph)) {
            graph->SetFlags(MenuScreen::kFlagHidden);
        }
        graphVisible_ = false;
    }
    if (TopWindowFormationScreen* board = Board()) {
        board->Input()->Attach(GetPadState());
        board->SetMode(kBoardIdle);
        // During a match the board also needs the reference squad and the number of substitutions
        // left. In the other modes both keep the board's own values.
        if (params_.mode == 2) {
            board->referenceSquad = static_cast<const SquadRecord*>(params_.teamData);
            board->substitutionsLeft = params_.count;
        }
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
    // The system list starts on the system of the formation in use, not on its first row.
    if (params_.workingSquad != nullptr) {
        SetScreenCursor(systems_, SystemListScreenBase::IndexOfSystem(
                                      sim_active_tactic(*params_.workingSquad).formation_id));
    }
    UpdateMenuRows();
    if (const MessageWindow::Message* m = text_.Message()) {
        SetMessage(m, kGuide, kGuide);
    }
    OpenMessageWindow(0);
    ApplyLayers();
    state_ = 1;
    // State 1 is set first and replaced only if a board is there; without one the normal menu
    // stays usable.
    if (params_.flagA != 0 && HaveBoard()) {
        HideScreen(mainMenu_);
        OpenBoard(kBoardSwap, nullptr);
        state_ = 4;
    }
}

// Tries to leave the tactics menu and returns the result of the line-up check, 0 meaning that
// nothing stood in the way. An unforced call with a bad line-up stays and shows a message; a
// forced one leaves whatever the result. While loading or already leaving it does nothing, so
// Update may repeat a forced call on each frame.
int32_t MenuCtrl_Tactics::CheckLineupAndExit(bool forced) {
    if (state_ == 0 || state_ == kExitState) {
        return 0;
    }
    const int32_t mode = params_.mode;
    const auto* reference = static_cast<const SquadRecord*>(params_.teamData);
    // On a forced exit during a match the live squad is first overwritten with the reference, so
    // the changes committed in this menu are dropped before the check runs.
    if (forced && mode == 2 && reference != nullptr && Live() != nullptr && Live() != reference) {
        std::memcpy(static_cast<void*>(Live()), reference, sizeof(SquadRecord));
    }
    int32_t result = 0;
    // The other modes are not checked: result stays 0 and the menu closes.
    if (mode == 1 || mode == 2) {
        result = LineupCheck(params_.sourceSquad, static_cast<const uint8_t*>(params_.matchData),
                             reference, params_.count, mode == 1);
    }
    // The result goes back to the caller even without a message. State 1 reopens the main menu on
    // a nonzero value, which would otherwise stay locked on its decision.
    if (result != 0 && !forced) {
        lastMessage_ = LineupMessage(result);
        if (lastMessage_ >= 0) {
            text_.ShowTimed(*this, lastMessage_, 0);
        }
        return result;
    }
    Leave();
    return result;
}

// Pops the menu entry, starts the closing and enters the exit state, where UpdateState waits for
// the screens to finish. It does no check of its own; CheckLineupAndExit does that before calling
// it.
void MenuCtrl_Tactics::Leave() {
    if (TaskMenu* menu = MatchMenuTask()) {
        menu->PopScreen();
    }
    CloseScreens();
    // In mode 0 the task's screens stay open, and the exit state accordingly does not wait for
    // them.
    if (params_.mode >= 1 && params_.mode <= 3) {
        if (TaskMenuTactics* t = Task()) {
            t->CloseScreens();
        }
    }
    state_ = kExitState;
}

int32_t MenuCtrl_Tactics::Update() {
    // Looks again only while a tutorial is pending, which unlocks the rows once it is no longer
    // due. When none is left, the search stops for this menu.
    if (tutorial_ >= 0) {
        FindPendingTutorial();
    }
    if (TaskMenuTactics* t = Task(); t != nullptr && t->IsExitRequested()) {
        CheckLineupAndExit(true);
    }
    const int32_t result = UpdateState();
    // Graph and pair lines react to the pad only while the controller is running, not during the
    // loading wait (0 or 1) or after the end (3).
    if (result == 2) {
        UpdateOverlays();
    }
    return result;
}

// The ranges handed to the helpers do not overlap, so the order of these tests does not matter. A
// new state must be given a number outside them or be handled by the helper that owns the range.
// The switch below keeps the main menu, the exit and the tutorial states.
int32_t MenuCtrl_Tactics::UpdateState() {
    if (In(state_, 4, 5)) {
        return UpdateBoard();
    }
    if (In(state_, 24, 28)) {
        return UpdatePlayStyles();
    }
    if (In(state_, 51, 55)) {
        return UpdateAutoSelect();
    }
    if (In(state_, 2, 3) || In(state_, 38, 43)) {
        return UpdateGamePlans();
    }
    if (In(state_, 44, 46)) {
        return UpdatePlanMembers();
    }
    if (In(state_, 48, 50)) {
        return UpdatePlanBoard();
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
            // Reports 1 once the screens have status 1 and the text files are loaded. state_ stays
            // 0 here; Start moves it on.
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case 1: {
            const int32_t decision = GetScreenDecision(mainMenu_);
            // No row has been chosen yet. The guide follows the cursor, a due tutorial may take
            // over, and only then is the pad's board shortcut looked at.
            if (decision < 0) {
                UpdateGuide();
                if (TryTutorial(6, 20)) {
                    return 2;
                }
                // The board shortcut of the pad: members swapped on the board.
                if (shortcuts_ && GetPadState() != nullptr && GetPadState()->IsPressed(kPadRight) &&
                    HaveBoard()) {
                    OpenBoard(kBoardSwap, nullptr);
                    state_ = 4;
                }
                return 2;
            }
            // Taken before any screen changes, so that the row can be restored when the screens
            // are started again.
            menuCursor_ = GetScreenCursor(mainMenu_);
            const bool row = decision >= 0 && decision < kMainRows;
            // The menu can report a decision for a row that is switched off, so the flags are
            // tested again here. The reopening makes it ready for the next answer.
            if ((row && rows_[decision] == 0) || (decision == kBoardShortcut && !shortcuts_)) {
                ReopenMenu();  // a disabled row or a blocked shortcut
            } else if (decision == kBoardShortcut) {
                if (HaveBoard()) {
                    // This shortcut opens the board for moving starters; the pad's right key above
                    // opens the same state 4 for swapping members.
                    OpenBoard(kBoardMove, nullptr);
                    state_ = 4;
                } else {
                    ReopenMenu();
                }
            } else if (decision == 2) {
                if (HaveBoard()) {
                    // The position of the menu cursor is passed on so that the board can put its
                    // own cursor near it.
                    float at[2] = {0, 0};
                    if (MenuScreen* menu = GetScreen(mainMenu_)) {
                        menu->GetCursorPosition(at);
                    }
                    OpenBoard(kBoardStyles, at);
                    state_ = 24;
                } else {
                    ReopenMenu();
                }
            } else if (decision == 5) {
                SetScreenFlags(mainMenu_, kInputFlags);
                float at[2] = {0, 0};
                if (MenuScreen* menu = GetScreen(mainMenu_)) {
                    menu->GetCursorPosition(at);
                }
                SetScreenAnchor(autoSelect_, at);
                ShowScreen(autoSelect_);
                state_ = 51;
            } else if (decision == 0) {
                // Strategy: the menu, the board and the header make way for the group.
                CloseScreen(mainMenu_);
                // Both belong to the task and must be closed there. State 12 waits for them as
                // well as for the main menu before the strategy screens appear.
                if (TaskMenuTactics* t = Task()) {
                    t->CloseScreen(kBoard);
                    t->CloseScreen(kHeader);
                }
                state_ = 12;
            } else if (decision == 1) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                ShowScreen(systems_);
                // Storing the cursor at the opening stops FollowCursor from taking the first frame
                // for a cursor move.
                followedCursor_ = GetScreenCursor(systems_);
                state_ = 6;
            } else if (decision == 3) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                // A negative cursor means that no tab is selected yet, and the first tab is used.
                listTab_ = GetScreenCursor(listTabs_) < 0 ? 0 : GetScreenCursor(listTabs_);
                if (auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_))) {
                    list->SetMode(0);
                    list->SetPriorityList(ListTabScreen::ListOfTab(listTab_));
                }
                ShowScreen(listTabs_);
                ShowScreen(memberList_);
                ShowScreen(cards_[kCursorCard]);
                // The value -2 matches neither a member slot nor -1 for an empty card, so the next
                // ShowCard is sure to feed this card.
                cardSlots_[kCursorCard] = -2;
                // Must be set before FollowCards, which reads the cursor from the member list in
                // state 29 and from the board in the other states.
                state_ = 29;
                FollowCards();
            } else if (decision == 6) {
                SetScreenFlags(mainMenu_,
                               MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                // When the set can be chosen, state 31 waits for the answer. Otherwise the set is
                // shown without input, and state 32 closes it by itself as soon as it is open.
                const bool choose = CanChooseLineupSet();
                if (auto* set = dynamic_cast<PatternSetScreen*>(GetScreen(lineupSet_))) {
                    set->SetMode(choose ? 0 : 2);
                }
                ShowScreen(lineupSet_);
                if (!choose) {
                    SetScreenFlags(lineupSet_, MenuScreen::kFlagInputOff);
                }
                state_ = choose ? 31 : 32;
            } else if (decision == 4) {
                SetScreenFlags(mainMenu_, kInputFlags);
                float at[2] = {0, 0};
                if (MenuScreen* menu = GetScreen(mainMenu_)) {
                    menu->GetCursorPosition(at);
                }
                SetScreenAnchor(planSwitch_, at);
                ShowScreen(planSwitch_);
                // Any decision not handled above asks to leave. A refused line-up brings the menu
                // back with its message still showing.
                state_ = 2;
            } else if (CheckLineupAndExit(false) != 0) {
                ReopenMenu();
            }
            return 2;
        }
        case kExitState: {
            // The task's screens count as closed in mode 0, where Leave did not close them, and
            // when the task is gone; otherwise the exit would never finish.
            TaskMenuTactics* t = Task();
            const bool taskClosed = params_.mode == 0 || t == nullptr || t->AreScreensStatus(6);
            return AreScreensStatus(6) && taskClosed ? 3 : 2;
        }
        case 57:
            return 3;
        case 58:
            // Back from the tutorial.
            if (TaskMenuTactics* t = Task()) {
                t->SetScreensLayer(6);
            }
            // The flow goes on in the state that TryTutorial interrupted, and the layers it
            // changed are restored.
            state_ = savedState_;
            ApplyLayers();
            return 2;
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

// True only when all five screens of the group have closed. The preset lists and the detail
// sliders are not part of it and are waited for in their own states.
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
    // The states 18 to 20 repeat 15 to 17 for the second list of presets. Both share the cases
    // below and advance with state_ += 1, so the two triples must stay parallel: 18 leads to 19,
    // 20 and back to 13.
    const bool groupB = state_ >= 18 && state_ <= 20;
    const int32_t presets = strategy_[groupB ? kPresetsB : kPresetsA];
    switch (state_) {
        case 12: {
            // A missing task counts as closed, or the flow would stop here for good.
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
            if (TryTutorial(5, 19)) {
                break;
            }
            const int32_t decision = GetScreenDecision(strategy_[kStrategyMenu]);
            // A cancel and the detail entry both close the whole group; the next state decides
            // whether the main menu or the sliders follow.
            if (decision == kCancel || decision == 2) {
                CloseStrategyGroup();
                state_ = decision == kCancel ? 14 : 21;
            } else if (decision == 0 || decision == 1) {
                // The strategy menu stays visible without input while only the info screen gives
                // way to the preset list.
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
                    // Just the two task screens that state 1 closed are opened again; the graph
                    // keeps its own state.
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
            // The record is settled before the redraw, so the views show either the preset now
            // live or the earlier settings.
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
                // ShowScreen also removes the input lock that state 13 put on the menu.
                ShowScreen(strategy_[kStrategyMenu]);
                state_ = 13;
            }
            break;
        case 21:
            if (StrategyGroupClosed()) {
                HideStrategyGroup();
                ShowScreen(strategy_[kDetail]);
                // The sliders are accompanied by the first view only, and state 23 waits for
                // exactly these two.
                ShowScreen(strategy_[kStrategyView0]);
                state_ = 22;
            }
            break;
        case 22: {
            const int32_t detail = strategy_[kDetail];
            const int32_t decision = GetScreenDecision(detail);
            if (decision < 0) {
                auto* screen = dynamic_cast<DetailSettingScreen*>(GetScreen(detail));
                // The screen tells when a slider has changed the squad, which saves a redraw on
                // frames without a change.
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
    // Stays -1 until a valid group has been chosen; state 7 then goes back to the menu in place of
    // opening a list.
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
                // Choosing a system commits nothing. The row is kept for SetSystem, and the record
                // goes live only with a formation in state 9.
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
            // State 8 waits for the system list and state 10 for the formation list; both then
            // return to the main menu.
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
            // An answer that names no formation gives a value out of range and leads back to the
            // system list. That way neither commits nor reverts, so the squad is settled by the
            // next answer there.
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
        // The tabs, the list and the cards were closed together and must all have finished before
        // they are hidden.
        if (Closed(listTabs_) && Closed(memberList_) && CardsClosed()) {
            HideScreen(listTabs_);
            HideCards();
            SetHelp(-1, -1);
            BackToMenu(memberList_);
        }
        return 2;
    }
    ShowPlayerDetail();
    const int32_t decision = GetScreenDecision(memberList_);
    if (decision >= 0 && !IsScreenStatus(memberList_, 4)) {
        return 2;  // the answer settles first
    }
    if (decision < 0) {
        // While a member is picked the tabs take no input, so a pick cannot be carried into
        // another priority list.
        const bool picked = list != nullptr && list->Picked() >= 0;
        if (picked) {
            SetScreenFlags(listTabs_, MenuScreen::kFlagInputOff);
        } else {
            ClearScreenFlags(listTabs_, MenuScreen::kFlagInputOff);
        }
        const int32_t tab = GetScreenCursor(listTabs_);
        // The list is refilled only when the tab has really changed; tab 2 after tab 1 loads once
        // and then stays quiet.
        if (!picked && tab >= 0 && tab != listTab_) {
            listTab_ = tab;
            if (list != nullptr) {
                list->SetPriorityList(ListTabScreen::ListOfTab(tab));
            }
            RefreshViews();
        }
        FollowCards();
        return 2;
    }
    // A cancel leaves the screen only when no member is picked. With a pick it falls through to
    // TakeMemberListAnswer, which just drops the pick.
    if (decision == kCancel && (list == nullptr || list->Picked() < 0)) {
        Commit();
        RefreshViews();
        CloseScreen(listTabs_);
        CloseScreen(memberList_);
        CloseCards();
        state_ = 30;
        return 2;
    }
    TakeMemberListAnswer(decision);
    return 2;
}

// An answer of the member list that does not leave it: a cancel drops the pick and takes the
// list back from the reference, any other answer commits; the list redraws for the next one.
void MenuCtrl_Tactics::TakeMemberListAnswer(int32_t decision) {
    auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_));
    if (list != nullptr && decision == kCancel) {
        list->CancelPick();
        list->Revert();
    } else {
        Commit();
        RefreshViews();
    }
    if (list != nullptr) {
        list->Redraw();
        // The old decision is cleared after the redraw; without this the next frame would handle
        // the same answer again.
        list->ResetDecision();
    }
    EnableInput();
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
                // The answer is kept because the set screen closes first; state 33 uses it to
                // choose the mode in which the set is shown again beside the pattern.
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
                // Set after ShowScreen, which clears the input flag. The set is only there to be
                // seen while the pattern takes the answers.
                SetScreenFlags(lineupSet_, MenuScreen::kFlagInputOff);
                ShowScreen(pattern_);
                if (params_.workingSquad != nullptr) {
                    // The cursor starts on the tactic in use in the active line-up.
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
                // A cancelled pattern goes back to the choice of the set if there was one to make.
                // A confirmed pattern, or a set that cannot be chosen, ends at the main menu.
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

// The popup's first three answers run against the criterion numbers: 0, 1 and 2 become 3, 2 and 1.
// Any other answer gives 0.
int32_t MenuCtrl_Tactics::AutoCriterion(int32_t answer) {
    switch (answer) {
        case 0:
            return 3;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return 0;
    }
}

void MenuCtrl_Tactics::ShowMessage(int32_t id) {
    lastMessage_ = id;
    text_.ShowTimed(*this, id, 0);
}

TopWindowFormationScreen* MenuCtrl_Tactics::Board() const {
    TaskMenuTactics* t = Task();
    return t != nullptr ? dynamic_cast<TopWindowFormationScreen*>(t->GetScreen(kBoard)) : nullptr;
}

bool MenuCtrl_Tactics::HaveBoard() {
    if (Board() != nullptr) {
        return true;
    }
    // The flag is static, so the note is printed once for the whole run of the program, however
    // often a board is asked for.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "MenuCtrl_Tactics: the task's board takes no board modes\n");
    }
    return false;
}

// The board over the main menu (input off underneath), with its cards and help icons.
void MenuCtrl_Tactics::OpenBoard(int32_t mode, const float* near) {
    TopWindowFormationScreen* board = Board();
    if (board == nullptr) {
        return;
    }
    SetScreenFlags(mainMenu_, kInputFlags);
    // Opened by OpenScreen and not by ShowScreen, since ShowScreen would clear the input flags
    // just set. The menu therefore stays visible beneath the board.
    OpenScreen(mainMenu_);
    board->ClearFlags(kInputFlags | MenuScreen::kFlagHidden);
    // The mode is set before the cursor is placed and the board is opened, so both already happen
    // in the new mode.
    board->SetMode(mode);
    if (near != nullptr) {
        board->PlaceCursorNear(near[0], near[1]);
    }
    board->Open();
    // Only swapping compares two members, so the two comparison cards are opened for that mode
    // alone.
    if (mode == kBoardSwap) {
        ShowScreen(cards_[kSelectCard]);
        ShowScreen(cards_[kCompareCard]);
    }
    SetHelp(1, mode >= 1 && mode <= 3 ? 15 : -1);
    ShowScreen(cards_[kCursorCard]);
    for (int32_t& slot : cardSlots_) {
        slot = -2;  // fed again
    }
    FollowCards();
    text_.Show(*this, kBoardGuide);
}

// Shows the member of a slot on one of the three cards, or blanks the card for a negative slot. A
// blanked card stays open and is merely not drawn, so it can return without an opening.
void MenuCtrl_Tactics::ShowCard(int32_t card, int32_t slot) {
    // A card is fed again only when its slot number differs. To refresh a card whose slot is
    // unchanged, set cardSlots_ to -2 first, as OpenBoard does.
    if (cardSlots_[card] == slot) {
        return;
    }
    cardSlots_[card] = slot;
    const SquadRecord* squad = params_.workingSquad;
    auto* view = dynamic_cast<PlayerCard*>(GetScreen(cards_[card]));
    // A slot is used as an index into members only after this test, so -1 from an empty row or
    // cell ends here.
    if (slot < 0 || squad == nullptr || view == nullptr) {
        SetScreenFlags(cards_[card], MenuScreen::kFlagNoDraw);
        return;
    }
    ClearScreenFlags(cards_[card], MenuScreen::kFlagNoDraw);
    view->SetPlayer(squad->members[slot], squad->club_id);
}

// The cursor card shows the picked member, or the one under the cursor; swapping on the board,
// a pick and another member under the cursor show the pair of comparison cards instead.
void MenuCtrl_Tactics::FollowCards() {
    int32_t cursor = -1;
    int32_t picked = -1;
    bool compare = false;
    if (state_ == 29) {
        auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_));
        cursor = list != nullptr ? list->SlotAtRow(GetScreenCursor(memberList_)) : -1;
        SetHelp(cursor >= 0 ? 1 : -1, -1);
    } else if (TopWindowFormationScreen* board = Board()) {
        cursor = board->SlotAtCursor(board->cursor);
        picked = board->pick.Valid() ? board->SlotAtCursor(board->pick) : -1;
        const int32_t mode = board->GetMode();
        // With slot 4 picked and the cursor on slot 12, the select card shows 4, the compare card
        // 12, and the cursor card goes blank. With the cursor back on slot 4 the two are equal and
        // the cursor card alone shows 4.
        compare =
            (mode == kBoardSwap || mode == 3) && picked >= 0 && cursor >= 0 && cursor != picked;
        // The move icon appears only for a starter who may move from the cell under the cursor.
        const bool moves =
            mode >= 1 && mode <= 3 && cursor >= 0 && board->StarterMayMove(board->cursor);
        SetHelp(cursor >= 0 ? 1 : -1, moves ? 15 : -1);
    }
    if (compare) {
        ShowCard(kCursorCard, -1);
        ShowCard(kSelectCard, picked);
        ShowCard(kCompareCard, cursor);
    } else {
        ShowCard(kCursorCard, picked >= 0 ? picked : cursor);
        ShowCard(kSelectCard, -1);
        ShowCard(kCompareCard, -1);
    }
}

void MenuCtrl_Tactics::CloseCards() {
    for (int32_t handle : cards_) {
        CloseScreen(handle);
    }
}

bool MenuCtrl_Tactics::CardsClosed() const {
    for (int32_t handle : cards_) {
        if (!Closed(handle)) {
            return false;
        }
    }
    return true;
}

void MenuCtrl_Tactics::HideCards() {
    for (int32_t card = 0; card < 3; ++card) {
        HideScreen(cards_[card]);
        // The value -1 marks the card as empty. The next opening sets -2 on the cards it wants
        // fed; the others stay empty, as ShowCard with -1 then returns at once.
        cardSlots_[card] = -1;
    }
}

// States 4-5: the board opened by a shortcut (or at the start).
int32_t MenuCtrl_Tactics::UpdateBoard() {
    TopWindowFormationScreen* board = Board();
    // No detail card may be started while the board is already closing in state 5.
    if (state_ == 4) {
        ShowPlayerDetail();
    }
    if (state_ == 5) {
        if (CardsClosed()) {
            HideCards();
            if (board != nullptr) {
                board->SetMode(kBoardIdle);
                // The board stays visible behind the main menu and merely loses its input.
                board->SetFlags(kInputFlags);
            }
            SetHelp(-1, -1);
            ReopenMenu();
            state_ = 1;
        }
        return 2;
    }
    // The board can disappear with its task; the cards are then closed and the flow returns
    // through state 5.
    if (board == nullptr) {
        CloseCards();
        state_ = 5;
        return 2;
    }
    const int32_t decision = board->GetDecidedIndex();
    // The board locks the pad on each answer it takes: its input goes on again for the next.
    if ((decision >= TopWindowFormationScreen::kPicked &&
         decision <= TopWindowFormationScreen::kPickDropped) ||
        decision == TopWindowFormationScreen::kRefused) {
        board->ClearFlags(MenuScreen::kFlagInputOff);
    }
    switch (decision) {
        case TopWindowFormationScreen::kBack:
            if (params_.flagA != 0) {
                // Opened on the board: leaving it leaves the tactics menu.
                board->SetMode(kBoardIdle);
                Leave();
            } else {
                CloseCards();
                state_ = 5;
            }
            break;
        case TopWindowFormationScreen::kPicked:
        case TopWindowFormationScreen::kPickDropped:
            FollowCards();
            break;
        case TopWindowFormationScreen::kMoveCancelled:
            // The starter was moved cell by cell in the work copy, so the whole move is undone by
            // going back to the last commit.
            Revert();
            RefreshViews();
            FollowCards();
            break;
        case TopWindowFormationScreen::kDone:
            Commit();
            RefreshViews();
            FollowCards();
            break;
        case TopWindowFormationScreen::kCellMoved:
            // A single step is redrawn but not committed. The commit comes with kDone, so that the
            // move can still be cancelled as a whole.
            RefreshViews();
            break;
        case TopWindowFormationScreen::kJustOpened:
            // Clears the report of the opening so that it is handled once; the cards can now read
            // the cursor of the open board.
            board->ClearJustOpened();
            FollowCards();
            break;
        case TopWindowFormationScreen::kCursorMoved:
            FollowCards();
            break;
        case TopWindowFormationScreen::kRefused:
            // The reasons do not map to the messages in order: 3 gives 10202, 4 gives 10200 and 5
            // gives 10201. Any other reason is refused without a text.
            if (board->refusal == 3) {
                ShowMessage(10202);
            } else if (board->refusal == 4) {
                ShowMessage(10200);
            } else if (board->refusal == 5) {
                ShowMessage(10201);
            }
            break;
        default:
            break;
    }
    return 2;
}

// States 24-28: a member picked on the board in its play-style mode, then its play styles.
int32_t MenuCtrl_Tactics::UpdatePlayStyles() {
    TopWindowFormationScreen* board = Board();
    auto* styles = dynamic_cast<PlaystyleScreen*>(GetScreen(playStyle_));
    switch (state_) {
        case 24: {
            ShowPlayerDetail();
            // Without a board there is nobody to choose, so the flow closes its card and leaves
            // through state 25.
            if (board == nullptr) {
                CloseScreen(cards_[kCursorCard]);
                state_ = 25;
                break;
            }
            const int32_t decision = board->GetDecidedIndex();
            if (decision == TopWindowFormationScreen::kBack) {
                board->SetFlags(MenuScreen::kFlagInputOff);
                CloseScreen(cards_[kCursorCard]);
                state_ = 25;
            } else if (decision == TopWindowFormationScreen::kPicked) {
                // The picked cell counts first; if the pick is no longer valid, the cell under the
                // cursor is used.
                const LineupReference at = board->pick.Valid() ? board->pick : board->cursor;
                styleSlot_ = board->SlotAtCursor(at);
                SquadRecord* work = params_.workingSquad;
                // An empty cell or a missing record opens nothing. The input must be given back
                // here, as the board locks itself on a pick.
                if (styleSlot_ < 0 || work == nullptr || styles == nullptr) {
                    board->ClearFlags(MenuScreen::kFlagInputOff);
                    break;
                }
                board->SetFlags(MenuScreen::kFlagInputOff);
                // Both pointers name the same member in the work copy. They point into the record,
                // so it must stay in place while the screen is open.
                styles->SetRecords(&work->members[styleSlot_], &work->members[styleSlot_]);
                styles->SetMode(0);
                ShowScreen(playStyle_);
                state_ = 26;
            } else if (decision == TopWindowFormationScreen::kJustOpened) {
                board->ClearJustOpened();
                FollowCards();
            } else if (decision == TopWindowFormationScreen::kCursorMoved) {
                FollowCards();
            }
            break;
        }
        case 25:
            if (Closed(cards_[kCursorCard])) {
                HideCards();
                if (board != nullptr) {
                    board->SetMode(kBoardIdle);
                    board->SetFlags(kInputFlags);
                }
                SetHelp(-1, -1);
                ReopenMenu();
                state_ = 1;
            }
            break;
        case 26: {
            const int32_t decision = GetScreenDecision(playStyle_);
            if (decision < 0) {
                break;
            }
            // Remembered beyond this state, because the board is reopened two states later and
            // clears different flags after a commit and after a cancel.
            styleCommitted_ = decision != PlaystyleScreen::kCancel;
            if (styleCommitted_) {
                Commit();
            } else {
                Revert();
            }
            RefreshViews();
            CloseScreen(playStyle_);
            if (styleCommitted_ && styles != nullptr) {
                styles->ShowChosen();
            }
            state_ = styleCommitted_ ? 27 : 28;
            break;
        }
        case 27:
        case 28:
            if (Closed(playStyle_)) {
                HideScreen(playStyle_);
                if (board != nullptr) {
                    board->ClearFlags(styleCommitted_ ? kInputFlags : MenuScreen::kFlagInputOff);
                    // The mode is set again before the opening, which readies the board for the
                    // next member; the flow stays in play styles until the board is left.
                    board->SetMode(kBoardStyles);
                    board->Open();
                }
                state_ = 24;
            }
            break;
        default:
            break;
    }
    return 2;
}

// States 51-55: the automatic selection by the popup's criterion, then its confirmation.
int32_t MenuCtrl_Tactics::UpdateAutoSelect() {
    switch (state_) {
        case 51: {
            const int32_t decision = GetScreenDecision(autoSelect_);
            if (decision < 0) {
                break;
            }
            if (decision == TacticsPopupMenu::kCancel) {
                CloseScreen(autoSelect_);
                state_ = 55;
                break;
            }
            // The selection is written into the work copy before the question is asked, so the
            // views can show the proposed line-up. The live squad is untouched until the prompt is
            // answered with yes.
            if (SquadRecord* work = params_.workingSquad) {
                SimLineupLimits limits = {7, 3, 1, 1};
                sim_lineup_options_init(&limits, work->active_lineup == 1 ? 1 : 0);
                sim_lineup_auto_pick(*work, AutoCriterion(decision), params_.mode == 1, limits,
                                     false);
            }
            RefreshViews();
            const MessageWindow::Message* m = text_.Message();
            if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(prompt_));
                prompt != nullptr && m != nullptr && m->table != nullptr) {
                char16_t text[YesNoPrompt::kTextCapacity] = {};
                // One place less than the buffer holds is offered; as the buffer starts zeroed,
                // the last character remains a terminator.
                MessageFormatToBuffer(text, YesNoPrompt::kTextCapacity - 1, *m->table, kPromptText);
                prompt->SetMessageText(text);
            }
            SetScreenFlags(autoSelect_, MenuScreen::kFlagInputOff);
            ShowScreen(prompt_);
            state_ = 52;
            break;
        }
        case 52: {
            const int32_t answer = GetScreenDecision(prompt_);
            // The answer is used only once the prompt has reached status 4.
            if (answer < 0 || !IsScreenStatus(prompt_, 4)) {
                break;
            }
            if (answer == YesNoScreenBase::kYes) {
                Commit();
                RefreshViews();
                CloseScreen(autoSelect_);
                state_ = 54;
            } else {
                // A refusal brings back the earlier line-up and then, through state 53, the popup,
                // so another criterion can be tried.
                Revert();
                RefreshViews();
                state_ = 53;
            }
            CloseScreen(prompt_);
            break;
        }
        case 53:
            if (Closed(prompt_)) {
                HideScreen(prompt_);
                ShowScreen(autoSelect_);
                state_ = 51;
            }
            break;
        case 54:
        case 55:
            if (Closed(autoSelect_) && Closed(prompt_)) {
                HideScreen(prompt_);
                BackToMenu(autoSelect_);
            }
            break;
        default:
            break;
    }
    return 2;
}

// In the club menus, unless play is restricted, the first due of the tutorials 0-6.
void MenuCtrl_Tactics::FindPendingTutorial() {
    int32_t pending = -1;
    if (params_.mode == 0 && params_.flagB == 0 && gTutorialTrigger != nullptr) {
        // The loop stops at the first hit, so with 2 and 5 both due, 2 is pending.
        for (int32_t n = 0; n <= 6 && pending < 0; ++n) {
            if (gTutorialTrigger->IsDue(0, n)) {
                pending = n;
            }
        }
    }
    if (pending != tutorial_) {
        tutorial_ = pending;
        // In state 0 the menu is still being set up; Start updates the rows itself later.
        if (state_ != 0) {
            UpdateMenuRows();
        }
    }
}

// Starts the tutorial screen if the given index is the pending one, and returns true when it has
// taken over. The caller must then leave its state alone: state_ is already 58 and the interrupted
// state lies in savedState_.
bool MenuCtrl_Tactics::TryTutorial(int32_t index, int32_t parameter) {
    if (tutorial_ != index || gTutorialTrigger == nullptr) {
        return false;
    }
    TaskMenu* menu = MatchMenuTask();
    if (menu == nullptr) {
        return false;
    }
    // The counting comes after all the tests, so a tutorial that cannot be opened is not counted.
    gTutorialTrigger->Count(0);
    menu->OpenEvTutorial(parameter, 0);
    if (TaskMenuTactics* t = Task()) {
        t->SetScreensLayer(0);
    }
    savedState_ = state_;
    state_ = 58;
    return true;
}

// The main menu's guide: the row's own, or why the row takes no decision.
void MenuCtrl_Tactics::UpdateGuide() {
    const int32_t row = GetScreenCursor(mainMenu_);
    if (row < 0 || row >= kMainRows) {
        return;
    }
    // An enabled row 3 shows guide 33. A disabled row shows 40 while a tutorial is pending,
    // otherwise 41.
    text_.Show(*this, RowEnabled(row) ? kGuide + row : (tutorial_ >= 0 ? 40 : 41));
}

// The task's graph on R and the board's pair lines on L, where the flow leaves them room.
void MenuCtrl_Tactics::UpdateOverlays() {
    TaskMenuTactics* t = Task();
    if (t == nullptr) {
        return;
    }
    const PadState* pad = GetPadState();
    const bool child = GetActiveChild() != nullptr;
    // These are the states in which the graph has no place: loading, strategy, play styles and
    // priority lists (12 to 30), game plans (38 to 50) and the exit. A running child hides it as
    // well.
    const bool graphOff =
        child || state_ == 0 || In(state_, 12, 30) || In(state_, 38, 50) || state_ == kExitState;
    const bool toggleGraph = pad != nullptr && pad->IsPressed(kPadR);
    if (MenuScreen* graph = t->GetScreen(kGraph)) {
        // Entering such a state closes a visible graph without a key press. It does not come back
        // by itself afterwards; R has to be pressed again.
        if (graphVisible_ && (graphOff || toggleGraph)) {
            t->CloseScreen(kGraph);
            graphVisible_ = false;
            graphClosing_ = true;
        } else if (!graphVisible_ && !graphOff && toggleGraph) {
            graph->ClearFlags(kReopenFlags);
            graph->Open();
            graphVisible_ = true;
            graphClosing_ = false;
        }
        // The hidden flag waits until the closing has finished. Reopening clears graphClosing_, so
        // a graph opened again in the meantime is not hidden.
        if (graphClosing_ && t->IsScreenStatus(kGraph, 6)) {
            graph->SetFlags(MenuScreen::kFlagHidden);
            graphClosing_ = false;
        }
    }
    // Narrower than the rule for the graph: in 24 and 25 and in 48 to 50 the board itself is in
    // use, so its lines may still be switched.
    const bool linesOff = child || state_ == 0 || In(state_, 12, 23) || In(state_, 26, 30) ||
                          In(state_, 38, 47) || state_ == kExitState;
    if (!linesOff && pad != nullptr && pad->IsPressed(kPadL)) {
        if (TopWindowFormationScreen* board = Board()) {
            pairLines_ = !pairLines_;
            board->SetPairLines(pairLines_);
        }
    }
}

// Returns the address of a plan's on/off byte, which is the first byte of takers in that plan's
// set_pieces entry. It points into the active line-up of the work copy, so a write is not live
// before a Commit, and the pointer should not be kept once the active line-up may change. Null
// means no squad or no such plan.
uint8_t* MenuCtrl_Tactics::PlanSwitch(int32_t plan) const {
    SquadRecord* work = params_.workingSquad;
    if (work == nullptr || plan < 0 || plan >= 3) {
        return nullptr;
    }
    return reinterpret_cast<uint8_t*>(sim_active_lineup(*work).set_pieces[plan].takers);
}

void MenuCtrl_Tactics::RefreshEditor(int32_t plan) {
    if (auto* editor = dynamic_cast<GameplanRowScreen*>(
            GetScreen(plan >= 0 && plan < 3 ? editors_[plan] : -1))) {
        editor->Refresh();
    }
}

// The editor of the plan being edited takes input again.
void MenuCtrl_Tactics::ReopenEditor() {
    const int32_t editor = plan_ >= 0 && plan_ < 3 ? editors_[plan_] : -1;
    RefreshEditor(plan_);
    ShowScreen(editor);
    state_ = 40;
}

void MenuCtrl_Tactics::PreviewTactic() {
    SquadRecord* work = params_.workingSquad;
    auto* editor = dynamic_cast<GameplanRowScreen*>(GetScreen(editors_[plan_]));
    if (work == nullptr || editor == nullptr) {
        return;
    }
    LineupSet& set = sim_active_lineup(*work);
    // Saved even if the cell names no tactic, so that EndPreviewTactic can restore without knowing
    // whether anything was changed.
    savedTactic_ = set.active_tactic;
    const int32_t named = editor->GetField(kPlanTacticCell);
    // The cell counts from 1 and the tactics from 0: a 2 makes tactic 1 active. Other values leave
    // the active tactic as it is.
    if (named >= 1 && named <= 3) {
        set.active_tactic = static_cast<uint8_t>(named - 1);
    }
}

void MenuCtrl_Tactics::EndPreviewTactic() {
    SquadRecord* work = params_.workingSquad;
    if (work != nullptr && savedTactic_ >= 0) {
        sim_active_lineup(*work).active_tactic = static_cast<uint8_t>(savedTactic_);
    }
    // With -1 stored, a second call or a call without a preview changes nothing.
    savedTactic_ = -1;
}

// States 2-3 and 38-43: the switch popup, the plan menu, a plan's editor and its choice lists.
int32_t MenuCtrl_Tactics::UpdateGamePlans() {
    SquadRecord* work = params_.workingSquad;
    auto* editor = plan_ >= 0 && plan_ < 3
                       ? dynamic_cast<GameplanRowScreen*>(GetScreen(editors_[plan_]))
                       : nullptr;
    switch (state_) {
        case 2: {
            const int32_t answer = GetScreenDecision(planSwitch_);
            if (answer < 0) {
                break;
            }
            CloseScreen(planSwitch_);
            if (answer == TacticsPopupMenu::kCancel || work == nullptr) {
                state_ = 3;
                break;
            }
            // The plans as a whole: the first entry switches them on, the second off.
            sim_active_lineup(*work).plan_usage = answer == 0 ? 1 : 0;
            Commit();
            RefreshViews();
            // Switching the plans off needs no further screen, so the flow ends; switching them on
            // goes on to the plan menu.
            if (answer != 0) {
                state_ = 3;
                break;
            }
            ShowScreen(plans_);
            for (int32_t handle : editors_) {
                ShowScreen(handle);
                // Must follow ShowScreen, which clears these flags. The three editors are then
                // visible beside the plan menu but take no input.
                SetScreenFlags(handle, kInputFlags);
            }
            SetHelp(-1, kPlanToggle);
            OpenScreen(helpWindowHandle_);
            state_ = 38;
            break;
        }
        case 3:
            if (Closed(planSwitch_)) {
                BackToMenu(planSwitch_);
            }
            break;
        case 38: {
            const int32_t cursor = GetScreenCursor(plans_);
            // The help window's answer switches the plan under the cursor. The byte changes in the
            // work copy, and the window is opened again to take the next answer.
            if (GetScreenDecision(helpWindowHandle_) == kPlanToggle) {
                if (uint8_t* on = PlanSwitch(cursor)) {
                    *on = *on != 0 ? 0 : 1;
                    RefreshEditor(cursor);
                }
                OpenScreen(helpWindowHandle_);
            }
            const int32_t decision = GetScreenDecision(plans_);
            if (decision < 0) {
                break;
            }
            if (decision >= 0 && decision < 3) {
                plan_ = decision;
                // Entering a plan's editor switches that plan on; it can be switched off again
                // there with the help key.
                if (uint8_t* on = PlanSwitch(plan_)) {
                    *on = 1;
                }
                SetScreenFlags(plans_, kInputFlags);
                ReopenEditor();
                break;
            }
            // Leaving the plan menu commits, whichever answer led out, so switches made here are
            // kept and not reverted.
            Commit();
            RefreshViews();
            CloseScreen(plans_);
            for (int32_t handle : editors_) {
                CloseScreen(handle);
            }
            state_ = 39;
            break;
        }
        case 39: {
            bool closed = Closed(plans_);
            for (int32_t handle : editors_) {
                closed = closed && Closed(handle);
            }
            if (closed) {
                for (int32_t handle : editors_) {
                    HideScreen(handle);
                }
                // The popup was closed in state 2 when the plans opened, but not hidden then.
                HideScreen(planSwitch_);
                SetHelp(-1, -1);
                BackToMenu(plans_);
            }
            break;
        }
        case 40: {
            if (GetScreenDecision(helpWindowHandle_) == kPlanToggle) {
                if (uint8_t* on = PlanSwitch(plan_)) {
                    *on = *on != 0 ? 0 : 1;
                    RefreshEditor(plan_);
                }
                OpenScreen(helpWindowHandle_);
            }
            const int32_t decision = GetScreenDecision(editors_[plan_]);
            if (decision < 0 || editor == nullptr) {
                break;
            }
            SetScreenFlags(editors_[plan_], kInputFlags);
            if (decision == GameplanRowScreen::kCancel) {
                OpenScreen(editors_[plan_]);  // shown without input beside the plan menu
                ShowScreen(plans_);
                state_ = 38;
                break;
            }
            const int32_t kind = editor->FieldChoiceKind(decision);
            // The kind is used as an index into choices_, so only 0 to 3 may pass.
            if (kind < 0 || kind >= 4) {
                ReopenEditor();  // a cell without a choice
                break;
            }
            // The cell and the kind are kept because the choice may lead through the member list
            // or the board before the value is stored.
            planCell_ = decision;
            choiceKind_ = kind;
            ShowScreen(choices_[kind]);
            state_ = 42;
            break;
        }
        case 42: {
            const int32_t list = choices_[choiceKind_];
            const int32_t decision = GetScreenDecision(list);
            if (decision < 0) {
                break;
            }
            if (decision == GameplanPickScreen::kCancel) {
                RefreshViews();
                CloseScreen(list);
                state_ = 43;
                break;
            }
            auto* pick = dynamic_cast<GameplanPickScreen*>(GetScreen(list));
            const int32_t value = pick != nullptr ? pick->ValueOf(decision) : -1;
            // The same value 6 asks for a player in two kinds of list: among the values it opens
            // the plan's own member list, among the conditions it leads to the board.
            if (choiceKind_ == GameplanPickScreen::kValue && value == kAskPlayer) {
                // A player of the plan's own list.
                if (auto* members = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_))) {
                    members->SetMode(1);
                    members->SetPlanList(plan_);
                }
                SetScreenFlags(list, kInputFlags);
                ShowScreen(memberList_);
                state_ = 44;
                break;
            }
            if (choiceKind_ == GameplanPickScreen::kCondition && value == kAskPlayer &&
                HaveBoard()) {
                // A player on the board, with the plan's tactic on it.
                SetScreenFlags(list, kInputFlags);
                HideScreen(plans_);
                for (int32_t handle : editors_) {
                    HideScreen(handle);
                }
                // The preview comes before the redraw, so that the board opens on the tactic named
                // by the plan. UpdatePlanBoard has to end it again.
                PreviewTactic();
                RefreshViews();
                OpenBoard(kBoardPlanPick, nullptr);
                state_ = 48;
                break;
            }
            // A value of -1 stands for no valid choice and stores nothing. A condition of 6 also
            // arrives here when there is no board, and is then stored as it is.
            if (editor != nullptr && value >= 0) {
                editor->SetField(planCell_, value);
                Commit();
                RefreshViews();
            }
            CloseScreen(list);
            state_ = 43;
            break;
        }
        case 43:
            if (Closed(choices_[choiceKind_])) {
                HideScreen(choices_[choiceKind_]);
                ReopenEditor();
            }
            break;
        default:
            break;
    }
    return 2;
}

// States 44-46: the plan's member list; each answer commits, its back stores the choice.
int32_t MenuCtrl_Tactics::UpdatePlanMembers() {
    auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_));
    const int32_t choice = choices_[choiceKind_];
    if (state_ == 46) {
        if (Closed(memberList_) && Closed(choice)) {
            HideScreen(memberList_);
            HideScreen(choice);
            if (list != nullptr) {
                // The member list is shared with the priority lists, so it goes back to their mode
                // before the editor returns.
                list->SetMode(0);
            }
            ReopenEditor();
        }
        return 2;
    }
    const int32_t decision = GetScreenDecision(memberList_);
    if (decision < 0 || !IsScreenStatus(memberList_, 4)) {
        return 2;
    }
    // With no pick left, the back key finishes the choice: the cell gets the value that stands for
    // a player, while the list itself was already committed answer by answer.
    if (decision == kCancel && (list == nullptr || list->Picked() < 0)) {
        if (auto* editor = dynamic_cast<GameplanRowScreen*>(GetScreen(editors_[plan_]))) {
            editor->SetField(planCell_, kAskPlayer);
        }
        Commit();
        RefreshViews();
        CloseScreen(memberList_);
        CloseScreen(choice);
        state_ = 46;
        return 2;
    }
    TakeMemberListAnswer(decision);
    return 2;
}

// States 48-50: a player picked on the board for a plan's condition.
int32_t MenuCtrl_Tactics::UpdatePlanBoard() {
    TopWindowFormationScreen* board = Board();
    const int32_t choice = choices_[choiceKind_];
    if (state_ == 49 || state_ == 50) {
        // The cards close over several frames; the editors and the plan menu come back only after
        // that.
        if (!CardsClosed()) {
            return 2;
        }
        HideCards();
        for (int32_t handle : editors_) {
            ShowScreen(handle);
            SetScreenFlags(handle, kInputFlags);
        }
        ShowScreen(plans_);
        SetScreenFlags(plans_, kInputFlags);
        SetHelp(-1, kPlanToggle);
        // After a picked player the choice list is finished and closes. After a return without one
        // it opens again, so another condition can be chosen.
        if (state_ == 49) {
            CloseScreen(choice);
            state_ = 43;
        } else {
            ShowScreen(choice);
            state_ = 42;
        }
        return 2;
    }
    // Without a board the decision is set to 0, which takes the same way back as leaving the
    // board.
    const int32_t decision = board != nullptr ? board->GetDecidedIndex() : 0;
    if (decision == TopWindowFormationScreen::kPicked || decision == 0) {
        const LineupReference at = board != nullptr && board->pick.Valid() ? board->pick
                                   : board != nullptr                      ? board->cursor
                                                                           : LineupReference{};
        const int32_t slot = board != nullptr ? board->SlotAtCursor(at) : -1;
        // Must run before the Commit below, or the tactic shown only for the preview would become
        // the active one in the live squad.
        EndPreviewTactic();
        if (decision == TopWindowFormationScreen::kPicked && slot >= 0) {
            if (auto* editor = dynamic_cast<GameplanRowScreen*>(GetScreen(editors_[plan_]))) {
                // The cell first gets the value for a chosen player and then the slot of that
                // player; a cell without a member under it changes neither.
                editor->SetField(planCell_, kAskPlayer);
                editor->SetFieldPlayer(planCell_, slot);
            }
            Commit();
        }
        RefreshViews();
        if (board != nullptr) {
            board->SetMode(kBoardIdle);
            board->SetFlags(kInputFlags);
        }
        CloseCards();
        state_ = decision == TopWindowFormationScreen::kPicked ? 49 : 50;
        return 2;
    }
    if (decision == TopWindowFormationScreen::kJustOpened) {
        board->ClearJustOpened();
    }
    // A missing board has given 0 and returned above, so board is not null here. The input is
    // released for the next answer.
    if (decision >= 0) {
        board->ClearFlags(MenuScreen::kFlagInputOff);
        FollowCards();
    }
    return 2;
}

// Runs the player card as a child over the board or the member list. It has three phases: starting
// the child on the help window's answer, feeding it while it is active, and giving the input back
// on the first call after it has closed. detailRunning_ tells the last phase from an ordinary
// frame.
void MenuCtrl_Tactics::ShowPlayerDetail() {
    int32_t slot = -1;
    const SquadRecord* squad = params_.workingSquad;
    // In state 29 the member list is in front, so board is set to null on purpose; the branches
    // below use that to tell which screen to lock.
    TopWindowFormationScreen* board = state_ == 29 ? nullptr : Board();
    if (state_ == 29) {
        auto* list = dynamic_cast<ListPlayerScreen*>(GetScreen(memberList_));
        slot = list != nullptr ? list->SlotAtRow(GetScreenCursor(memberList_)) : -1;
    } else if (board != nullptr) {
        slot = board->SlotAtCursor(board->cursor);
        // On the board the card must match what the board displays, so its own squad is taken and
        // not the work copy.
        squad = board->Shown();
    }
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetActiveChild())) {
        // The open card follows the cursor, but is fed only when the slot changes. An empty cell
        // leaves the last member on it.
        if (slot >= 0 && squad != nullptr && slot != detailSlot_) {
            card->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
            detailSlot_ = slot;
        }
        return;
    }
    detailSlot_ = -1;
    if (detailRunning_) {
        // The child has closed: the board and the help window take their answers again.
        detailRunning_ = false;
        if (board != nullptr) {
            board->ClearFlags(MenuScreen::kFlagNoEnterCancel);
        } else if (state_ == 29) {
            ClearScreenFlags(memberList_, MenuScreen::kFlagNoEnterCancel);
        }
        ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
        OpenScreen(helpWindowHandle_);
        return;
    }
    const int32_t answer = GetScreenDecision(helpWindowHandle_);
    if (answer == kHelpDetail && slot >= 0 && squad != nullptr) {
        if (board != nullptr) {
            // Only enter and cancel are blocked, so the cursor can still move and the card can
            // follow it.
            board->SetFlags(MenuScreen::kFlagNoEnterCancel);
        } else {
            SetScreenFlags(memberList_, MenuScreen::kFlagNoEnterCancel);
        }
        // The child is run first and given its player afterwards; detailSlot_ then keeps the next
        // frame from feeding the same member again.
        RunChild(0, 0);
        if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
            card->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
            detailSlot_ = slot;
        }
        detailRunning_ = true;
        SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    } else if (answer >= 0 && answer != kPlanToggle) {
        OpenScreen(helpWindowHandle_);
    }
}
