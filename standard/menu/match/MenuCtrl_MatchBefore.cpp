/*
 * Runs the preview before a match as a state machine driven by Update. Setup reads the opener's
 * block and creates the screens, state 0 holds back until the screens, the resources and the
 * tactics task are there, and Start puts the menu in state 1. OnMenuDecision turns a chosen row
 * into a further state, and Update walks that state back to 1 or on to 4, where it returns 3 once
 * the screens have closed. The opponent's line-up appears on screens owned by the tactics task, so
 * they are looked up anew on each use and may be null. The kick-off choice lives outside the
 * object and outlasts it.
 */
#include "standard/menu/match/MenuCtrl_MatchBefore.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/matchui/MatchOptionControl.h"
#include "standard/menu/match/CompeInfoRecords.h"
#include "standard/menu/match/GameBeforeScreen.h"
#include "standard/menu/match/GameOptionScreen.h"
#include "standard/menu/match/MatchBeforeMenuScreens.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/PresetLookups.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"

namespace {

// Row of the task manager that holds the tactics task. The lookup, the creation in Update and the
// deletion in ReleaseScreens must all name the same row.
constexpr int32_t kTacticsRow = 3;
constexpr uint32_t kHide = MenuScreen::kFlagHidden;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr uint32_t kInactive = MenuScreen::kFlagCursorInactive;
// Unlike kHide, this is used on a screen that stays open: FollowCard blanks the player card with
// it while the cursor is on no member.
constexpr uint32_t kNoDraw = MenuScreen::kFlagNoDraw;
// The tactics task's screens: the board, the top bar, the header and the chart.
constexpr int32_t kBoard = 0;
constexpr int32_t kTopBar = 1;
constexpr int32_t kHeader = 2;
constexpr int32_t kChart = 3;
// The board's mode that shows the opponent.
constexpr int32_t kOpponentMode = 11;
// The player-card child.
constexpr int32_t kDetailChild = 1;
// Written when the popup is answered with anything but cancel, and by SetKickoffChoice. A versus
// kick-off goes past the popup and leaves the value as it was.
uint8_t gKickoffChoice = 0;

}  // namespace

uint8_t MenuCtrl_MatchBefore::KickoffChoice() {
    return gKickoffChoice;
}

void MenuCtrl_MatchBefore::SetKickoffChoice(uint8_t choice) {
    gKickoffChoice = choice;
}

// Gives -1 for 0 and for any other result without a message, so a caller must test the sign before
// showing it. Result 4 gives 11000, while result 1 gives -1 and the menu just reopens.
int32_t MenuCtrl_MatchBefore::KickoffMessage(int32_t result) {
    return result == 4 ? 11000 : result == 2 ? 11001 : result == 3 ? 11002 : -1;
}

// handles_ has no initializer in the class, so it is filled here; -1 stands for a screen that has
// not been created yet.
MenuCtrl_MatchBefore::MenuCtrl_MatchBefore(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    for (int32_t& h : handles_) {
        h = -1;
    }
}

// Looks the task up on every call instead of keeping a pointer, because it is created late in
// Update and deleted in ReleaseScreens. The cast also gives null when the row holds a task of
// another type, so callers must test the result.
TaskMenuTactics* MenuCtrl_MatchBefore::Tactics() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

void MenuCtrl_MatchBefore::Init() {
    static constexpr MatchSetMember kMembers[] = {{5, false},  {7, false},   {20, false},
                                                  {19, false}, {327, false}, {169, true},
                                                  {174, true}, {230, true}};
    MatchMenuAcquireSet(*this, kResourceSet, kMembers, sizeof kMembers / sizeof kMembers[0]);
}

// Must name the same set id as Init, or the resources acquired there stay held.
void MenuCtrl_MatchBefore::Terminate() {
    MatchMenuReleaseSet(*this, kResourceSet);
}

// A missing entry or a missing fixture also counts as side 1, not just an away match.
int32_t MenuCtrl_MatchBefore::UserSideOf(const OwnMatchEntry* entry) {
    // The user plays side 0 at home, side 1 away.
    return entry != nullptr && entry->fixture != nullptr &&
                   sim_fixture_own_side(entry->fixture) == 0
               ? 0
               : 1;
}

// The match index is the distance of the current entry from the start of the season's list: the
// third entry gives 2. Without an entry the word is kNoMatch, which fails the range test in Setup
// and becomes -1 there.
void MenuCtrl_MatchBefore::FillBlock(uint32_t words[kBlockWords]) {
    const OwnMatchEntry* entry = sim_own_match_current();
    const OwnMatchEntry* list = sim_own_match_list();
    words[kBlockMatch] =
        entry != nullptr && list != nullptr ? static_cast<uint32_t>(entry - list) : kNoMatch;
    words[kBlockSide0] = 0;
    words[kBlockSide1] = 1;
    words[kBlockUserSide] = static_cast<uint32_t>(UserSideOf(entry));
    words[kBlockRules] = 0;  // the season keeps no line-up rule pair
}

// Size is in bytes, and all five words must be present, otherwise the block is ignored as a whole.
// The words are copied out because the block comes untyped. Of the five, the match index and the
// user's side are used. The screens are created in either case.
void MenuCtrl_MatchBefore::Setup(const void* block, uint32_t size) {
    if (block != nullptr && size >= 4u * kBlockWords) {
        uint32_t words[kBlockWords];
        std::memcpy(words, block, sizeof words);
        // A match index outside the table of four, or a side other than 0 or 1, is the
        // season's current one.
        matchIndex_ = words[kBlockMatch] < 4u ? static_cast<int32_t>(words[kBlockMatch]) : -1;
        blockSide_ = words[kBlockUserSide] <= 1u ? static_cast<int32_t>(words[kBlockUserSide]) : -1;
    }
    CreateScreens();
}

// Works out the match facts first (competition, side, versus, information), because the menu rows,
// the preview and the information child are all fed from them below.
void MenuCtrl_MatchBefore::CreateScreens() {
    AllocScreenHandles(kHandles);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    // matchIndex_ is 0 to 3 here, as Setup turned everything else into -1. The season's current
    // match may be null, so each use of entry below is guarded.
    const OwnMatchEntry* entry =
        matchIndex_ >= 0 ? &sim_own_match_list()[matchIndex_] : sim_own_match_current();
    competition_ = entry != nullptr ? entry->competition : 0;
    // A valid side in the block wins over the side that the fixture gives.
    userSide_ = blockSide_ >= 0 ? blockSide_ : UserSideOf(entry);
    versus_ = sim_vsmatch_active() ? 1 : 0;
    // A versus match has no competition information, whatever competition_ says.
    infoAvailable_ = versus_ == 0 && MatchCompetitionHasInfo(competition_) ? 1 : 0;
    // Stores the handle twice: under its enum index for calls on one screen, and in the
    // controller's list for calls on the whole set, such as CloseScreens.
    auto add = [&](int32_t i, int32_t handle) {
        handles_[i] = handle;
        AddScreenHandle(handle);
    };
    add(kMenu, task->AddNode<MatchBeforeMenuScreen>(heap));
    if (auto* menu = dynamic_cast<MatchBeforeMenuScreen*>(GetScreen(handles_[kMenu]))) {
        menu->SetVersus(versus_);
        // The value 1 goes to the rows that OnMenuDecision answers with a message instead of an
        // action: row 2 without information, row 4 in a versus match.
        menu->SetRowValue(2, infoAvailable_ != 0 ? 0 : 1);
        menu->SetRowValue(4, versus_ != 0 ? 1 : 0);
    }
    add(kPopup, task->AddNode<MatchBeforeKickoffPopup>(heap));
    if (auto* popup = dynamic_cast<MatchBeforeKickoffPopup*>(GetScreen(handles_[kPopup]))) {
        popup->SetAnchorOffset(1);
    }
    add(kPreview, task->AddNode<GameBeforeScreen>(heap));
    if (auto* preview = dynamic_cast<GameBeforeScreen*>(GetScreen(handles_[kPreview]))) {
        if (entry != nullptr) {
            // params is a local, so its address is valid for the SetMatch call and not beyond this
            // block.
            const GameBeforeParams params{entry, sim_match_squad(0), sim_match_squad(1)};
            preview->SetMatch(&params);
        }
    }
    add(kCard, task->AddNode<PlayerCardMatchScreen>(heap));
    add(kOptions, task->AddNode<GameOptionScreen>(heap));
    handles_[kMessage] = CreateMessageWindow(heap);
    handles_[kHelp] = CreateHelpWindow(heap);
    text_.Acquire(*this, kTextFile);
    // The order of creation fixes the child indexes: the competition information is child 0, the
    // player card is kDetailChild. RunChild depends on both, so a new child belongs after these
    // two.
    AllocChildren(2);
    const CompeInfoParams info{0, 0, competition_};
    CreateChild<MenuCtrl_MatchCompeInfo>(&info, sizeof info);
    CreatePlayerCard(0, 0, 1);
    state_ = 0;
}

// The common layer is set first and the single screens override it, so the order matters. With
// layer_ 10 the menu is at 10, the preview at 11, the popup at 12, the options and the card at 14,
// while the message and help windows stay at the fixed 200 and 201.
void MenuCtrl_MatchBefore::ApplyLayers() {
    SetScreensLayer(layer_);
    SetScreenLayer(handles_[kMessage], 200);
    SetScreenLayer(handles_[kHelp], 201);
    SetScreenLayer(handles_[kMenu], layer_);
    SetScreenLayer(handles_[kPreview], layer_ + 1);
    SetScreenLayer(handles_[kPopup], layer_ + 2);
    SetScreenLayer(handles_[kOptions], layer_ + 4);
    SetScreenLayer(handles_[kCard], layer_ + 4);
    // The tactics task's screens are not in this controller's list and need their own pass. The
    // array follows kBoard, kTopBar, kHeader, kChart: with layer_ 10 that is 11, 201, 10 and 14.
    if (TaskMenuTactics* t = Tactics()) {
        const int32_t layers[TaskMenuTactics::kScreens] = {layer_ + 1, 201, layer_, layer_ + 4};
        for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
            if (MenuScreen* screen = t->GetScreen(i)) {
                screen->SetSortLayer(layers[i]);
            }
        }
    }
}

// In state 0 the value is just stored; Start applies it when the screens are started.
void MenuCtrl_MatchBefore::SetLayer(int32_t layer) {
    layer_ = layer;
    if (state_ != 0) {
        ApplyLayers();
    }
}

// State 4 means the screens were closed for the kick-off or for the tactics menu. Coming back from
// there, the menu needs its flags cleared and state 1, otherwise Update would go on waiting for
// the closed screens.
void MenuCtrl_MatchBefore::Open() {
    OpenScreens();
    if (TaskMenuTactics* t = Tactics()) {
        t->HideScreens();
    }
    ApplyLayers();
    if (state_ == 4) {
        state_ = 1;
        ReopenMenu();
    }
}

void MenuCtrl_MatchBefore::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
    // The test through Tactics() makes sure that the row holds a tactics task before it is
    // deleted, so a task of another type in that row is left alone.
    if (gTaskManager != nullptr && Tactics() != nullptr) {
        gTaskManager->DeleteTask(kTacticsRow, 0);
    }
}

// Brings the screens up with the popup, the options and the card hidden; each is shown again by
// the state that needs it. The card gets no pad, since it just follows the board's cursor.
void MenuCtrl_MatchBefore::Start() {
    for (int32_t i : {kMenu, kPopup, kPreview, kOptions, kMessage, kHelp}) {
        SetScreenInput(handles_[i], GetPadState());
    }
    SetHelp(-1, -1);
    StartScreens();
    // lastCursor_ holds the row last seen in state 1, so a restart returns to that row.
    SetScreenCursor(handles_[kMenu], lastCursor_);
    SetScreenFlags(handles_[kPopup], kHide);
    SetScreenFlags(handles_[kOptions], kHide);
    SetScreenFlags(handles_[kCard], kHide);
    ApplyLayers();
    text_.Forget();
    ShowGuide(10);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_MatchBefore::ShowGuide(int32_t id) {
    text_.Show(*this, id);
}

void MenuCtrl_MatchBefore::ShowTimed(int32_t id) {
    // Kept for LastTimedMessage and not cleared when the message goes away.
    lastTimed_ = id;
    text_.ShowTimed(*this, id, 0);
}

// The way back to the menu from the other states. The flags go first, because the popup, opponent
// and information paths leave the menu with its input off.
void MenuCtrl_MatchBefore::ReopenMenu() {
    ClearScreenFlags(handles_[kMenu], kInputOff | kInactive);
    OpenScreen(handles_[kMenu]);
}

// Leaves the preview: the menu task's entry is popped and both sets of screens are closed, the
// tactics ones separately because their own task holds them. State 4 then waits in Update for this
// controller's screens.
void MenuCtrl_MatchBefore::CloseForKickoff() {
    if (TaskMenu* menu = MatchMenuTask()) {
        menu->PopScreen();
    }
    CloseScreens();
    if (TaskMenuTactics* t = Tactics()) {
        t->CloseScreens();
    }
    state_ = 4;
}

// Called from state 1 with a decision of 0 or more. Each case must either reopen the menu or move
// to another state; one that did neither would leave the menu on its old decision.
void MenuCtrl_MatchBefore::OnMenuDecision(int32_t decision) {
    switch (decision) {
        case 0: {
            const int32_t result =
                LineupCheck(sim_match_squad(userSide_), nullptr, nullptr, 23, true);
            // Any result but 0 stops the kick-off, also one that KickoffMessage has no text for;
            // then the menu reopens without a message.
            if (result != 0) {
                const int32_t message = KickoffMessage(result);
                if (message >= 0) {
                    ShowTimed(message);
                }
                ReopenMenu();
                return;
            }
            if (versus_ != 0) {
                CloseForKickoff();
                return;
            }
            // The menu stays open behind the popup with its input off, so a press reaches the
            // popup alone. Its cursor position becomes the popup's anchor, which ties the popup to
            // the chosen row.
            SetScreenFlags(handles_[kMenu], kInputOff);
            float at[2] = {};
            GetScreenCursorPos(handles_[kMenu], at);
            ClearScreenFlags(handles_[kPopup], kHide);
            SetScreenAnchor(handles_[kPopup], at);
            OpenScreen(handles_[kPopup]);
            if (TaskMenuTactics* t = Tactics()) {
                t->CloseScreens();
            }
            state_ = 2;
            return;
        }
        case 1:
            state_ = 5;
            return;
        case 2:
            // The child is started here, but the menu's input is shut off in state 10, once the
            // menu has reached status 4.
            if (infoAvailable_ != 0) {
                RunChild(0, 0);
                state_ = 10;
            } else {
                ShowTimed(10000);
                ReopenMenu();
            }
            return;
        case 3:
            // The opponent on the board: the preview makes way.
            SetScreenFlags(handles_[kMenu], kInputOff);
            CloseScreen(handles_[kPreview]);
            SetHelp(1, -1);
            // With no slot remembered, the first FollowCard with a member under the cursor counts
            // as a change and loads the card.
            cardSlot_ = -1;
            state_ = 6;
            return;
        case 4:
            if (versus_ != 0) {
                ShowTimed(10001);
                ReopenMenu();
            } else {
                state_ = 13;
            }
            return;
        case 10:
            SetScreenCursor(handles_[kMenu], 0);
            ReopenMenu();
            return;
        default:
            ReopenMenu();
            return;
    }
}

// In state 0 the result is 0 while waiting and 1 when ready; afterwards it is 2 while running and
// 3 when state 4 finds every screen closed. The board toggle runs after the switch, so it sees a
// state set in the same call and can close the board at once.
int32_t MenuCtrl_MatchBefore::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t popup = handles_[kPopup];
    const int32_t options = handles_[kOptions];
    switch (state_) {
        case 0: {
            if (!AreScreensStatus(1) || !AreResourcesLoaded()) {
                return 0;
            }
            // The tactics task is created after the screens and resources are ready. Creation may
            // fail, so readiness is judged by a new lookup and the attempt is repeated on the next
            // call.
            if (Tactics() == nullptr && gTaskManager != nullptr) {
                auto* t = dynamic_cast<TaskMenuTactics*>(
                    gTaskManager->CreateTask(kTacticsRow, 0, Owner()));
                if (t != nullptr) {
                    t->SetMode(1);
                }
            }
            return Tactics() != nullptr ? 1 : 0;
        }
        case 1: {
            const int32_t cursor = GetScreenCursor(menu);
            // A negative cursor changes nothing, so lastCursor_ stays a usable row. Row 3 shows
            // guide 13.
            if (cursor >= 0) {
                lastCursor_ = cursor;
                ShowGuide(10 + cursor);
            }
            const int32_t decision = GetScreenDecision(menu);
            if (decision >= 0) {
                OnMenuDecision(decision);
            }
            break;
        }
        case 2: {
            const int32_t answer = GetScreenDecision(popup);
            if (answer < 0) {
                const int32_t c = GetScreenCursor(popup);
                // No cursor counts as the first entry, so the guide is 20 and not 19.
                ShowGuide(20 + (c < 0 ? 0 : c));
            } else if (answer == MatchBeforeKickoffPopup::kCancel) {
                CloseScreen(popup);
                state_ = 3;
            } else {
                // Cancel and negative answers are already handled above, so what is left is stored
                // as 1 for answer 1 and as 0 for any other.
                gKickoffChoice = answer == 1 ? 1 : 0;
                CloseForKickoff();
            }
            break;
        }
        case 3:
            // Status 6 is the closed state. Hiding the popup earlier would cut its closing short.
            if (IsScreenStatus(popup, 6)) {
                SetScreenFlags(popup, kHide);
                ReopenMenu();
                state_ = 1;
            }
            break;
        case 4:
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        case 5:
            // A missing task passes the test as well, so the state cannot wait forever. The
            // controller gets 2 in a versus match and 0 otherwise; state 4 follows, and Open leads
            // back to the menu afterwards.
            if (TaskMenuTactics* t = Tactics(); t == nullptr || t->IsStarted()) {
                if (t != nullptr) {
                    t->OpenController(0, versus_ != 0 ? 2u : 0u);
                }
                CloseScreens();
                state_ = 4;
            }
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            UpdateOpponentBoard();
            break;
        case 10:
            if (IsScreenStatus(menu, 4)) {
                SetScreenFlags(menu, kInputOff);
                state_ = 11;
            }
            break;
        case 11:
            if (GetActiveChild() == nullptr) {
                state_ = 12;
            }
            break;
        case 12:
            ReopenMenu();
            state_ = 1;
            break;
        case 13:
            ClearScreenFlags(options, kHide);
            OpenScreen(options);
            state_ = 14;
            break;
        case 14: {
            auto* o = dynamic_cast<GameOptionScreen*>(GetScreen(options));
            if (o != nullptr) {
                const int32_t row = o->GetRow();
                // A cursor on a valid option row shows 100 plus the row, so row 2 gives 102. The
                // choice area shows 110, and any other place, or a row out of range, falls back to
                // 14.
                ShowGuide(o->GetCursorArea() == MatchOptionControl::kAreaRows && row >= 0 &&
                                  row < MatchOptionControl::kOptions
                              ? 100 + row
                          : o->GetCursorArea() == MatchOptionControl::kAreaChoice ? 110
                                                                                  : 14);
            }
            if (GetScreenDecision(options) >= 0 || o == nullptr) {
                state_ = 15;
            }
            break;
        }
        case 15: {
            // The answers are taken over after the screen has closed, in one go, and not while the
            // user is still changing them.
            if (!IsScreenStatus(options, 6)) {
                break;
            }
            auto* o = dynamic_cast<GameOptionScreen*>(GetScreen(options));
            if (o != nullptr) {
                const int32_t* result = o->AnswerRecord();
                uint8_t* bytes = MatchOptionBytes();
                for (int32_t i = 0; i < MatchOptionControl::kOptions; ++i) {
                    // Any non-zero answer becomes 1, so the option bytes hold 0 or 1.
                    bytes[i] = result[i] != 0 ? 1 : 0;
                }
                const int32_t decision = GetScreenDecision(options);
                SetMatchOptionChoice(decision == 1 || decision == 2 ? decision : 0);
            }
            SetScreenFlags(options, kHide);
            ReopenMenu();
            state_ = 1;
            break;
        }
        default:
            break;
    }
    UpdateBoardToggle();
    return 2;
}

TopWindowFormationScreen* MenuCtrl_MatchBefore::Board() {
    TaskMenuTactics* t = Tactics();
    return t != nullptr ? dynamic_cast<TopWindowFormationScreen*>(t->GetScreen(kBoard)) : nullptr;
}

// The top bar, the header and the chart show squad `which` (1 the opponent), redrawn.
void MenuCtrl_MatchBefore::SelectViews(int32_t which) {
    SelectTacticsViews(Tactics(), which);
}

// The card shows the opponent's member under the board cursor, or nothing.
void MenuCtrl_MatchBefore::FollowCard(bool refresh) {
    TopWindowFormationScreen* board = Board();
    const SquadRecord* squad = board != nullptr ? board->Shown() : nullptr;
    const int32_t slot = board != nullptr ? board->SlotAtCursor(board->cursor) : -1;
    // The upper bound matters because slot indexes squad->members directly below.
    if (squad == nullptr || slot < 0 || slot >= kSimSquadSlots) {
        cardSlot_ = -1;
        SetScreenFlags(handles_[kCard], kNoDraw);
        return;
    }
    // Loads the player when the slot changed or the caller asks for a refresh, not on every call.
    if (refresh || slot != cardSlot_) {
        if (auto* card = dynamic_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
            card->SetPlayer(squad->members[slot], squad->club_id);
        }
    }
    cardSlot_ = slot;
    ClearScreenFlags(handles_[kCard], kNoDraw);
}

// On the board page the player-card child, started by the help window's detail answer, shows
// the opponent's member under the cursor; the board takes no enter or cancel while it runs.
void MenuCtrl_MatchBefore::FollowDetail(TopWindowFormationScreen* board) {
    const SquadRecord* squad = board->Shown();
    const int32_t slot = board->SlotAtCursor(board->cursor);
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetActiveChild())) {
        // While the card is idle, detailSlot_ keeps its old value, so the change is noticed again
        // on the next call. An empty slot is remembered as well, but the card goes on with the
        // member it has.
        if (slot != detailSlot_ && card->IsIdle() == 0) {
            if (slot >= 0 && squad != nullptr) {
                card->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
            }
            detailSlot_ = slot;
        }
        return;
    }
    detailSlot_ = -1;
    const int32_t help = handles_[kHelp];
    // Starting the child below hides the help window, so a hidden window with no child running
    // means that the child has ended. Help comes back and the board gets enter and cancel again;
    // the answer is read from the next call on.
    if (TestScreenFlags(help, kHide)) {
        ClearScreenFlags(help, kHide);
        SetHelp(slot >= 0 ? 1 : -1, -1);
        OpenScreen(help);
        board->ClearFlags(kInputOff | MenuScreen::kFlagNoEnterCancel);
        return;
    }
    const int32_t answer = GetScreenDecision(help);
    if (answer == 1 && slot >= 0 && squad != nullptr) {
        board->SetFlags(MenuScreen::kFlagNoEnterCancel);
        RunChild(kDetailChild, 0);
        if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(kDetailChild))) {
            card->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
            detailSlot_ = slot;
        }
        SetScreenFlags(help, kHide);
    } else if (answer >= 0) {
        // Other answers, or a detail answer with no member under the cursor, reopen the window so
        // that it can be answered again.
        OpenScreen(help);
    }
}

// States 6-9: the opponent's line-up on the tactics task's board, with its views and the card.
void MenuCtrl_MatchBefore::UpdateOpponentBoard() {
    TaskMenuTactics* t = Tactics();
    TopWindowFormationScreen* board = Board();
    switch (state_) {
        case 6:
            if (t == nullptr || board == nullptr) {
                // No board to show: back to the preview.
                ClearScreenFlags(handles_[kPreview], kHide);
                OpenScreen(handles_[kPreview]);
                ReopenMenu();
                state_ = 1;
                break;
            }
            // State 6 repeats until the tactics task has started; its screens are not touched
            // before that.
            if (!t->IsStarted()) {
                break;
            }
            // Undoes the flags that state 9 leaves on the board, before it is opened.
            board->ClearFlags(kHide | kInputOff | kInactive);
            board->SetMode(kOpponentMode);
            board->Input()->Attach(GetPadState());
            board->Open();
            for (int32_t i : {kTopBar, kHeader}) {
                if (MenuScreen* s = t->GetScreen(i)) {
                    s->ClearFlags(kHide);
                    s->Open();
                }
            }
            ClearScreenFlags(handles_[kCard], kHide);
            OpenScreen(handles_[kCard]);
            board->Refresh();
            SelectViews(1);
            ApplyLayers();
            // Both values must be set in this step. UpdateBoardToggle runs in the same Update, and
            // with boardUp_ at 1 outside states 7 and 8 it would close the board just opened.
            boardUp_ = 1;
            state_ = 7;
            break;
        case 7:
            if (IsScreenStatus(handles_[kPreview], 6)) {
                SetScreenFlags(handles_[kPreview], kHide);
                state_ = 8;
            }
            break;
        case 8: {
            if (board == nullptr) {
                state_ = 9;
                break;
            }
            const int32_t answer = board->GetDecidedIndex();
            if (answer == TopWindowFormationScreen::kBack) {
                board->ClearFlags(kInputOff);
                // Closes all the tactics screens, also those not opened in state 6. The preview
                // opens again while they close, and state 9 cleans up after them.
                for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
                    t->CloseScreen(i);
                }
                CloseScreen(handles_[kCard]);
                ClearScreenFlags(handles_[kPreview], kHide);
                OpenScreen(handles_[kPreview]);
                SetHelp(-1, -1);
                state_ = 9;
                break;
            }
            // The opponent's line-up is for viewing, so a pick or a refusal has no other effect
            // here than giving the board its input back.
            if (answer == TopWindowFormationScreen::kPicked ||
                answer == TopWindowFormationScreen::kRefused) {
                board->ClearFlags(kInputOff);
            } else if (answer == TopWindowFormationScreen::kJustOpened) {
                board->ClearJustOpened();
            }
            FollowCard(answer == TopWindowFormationScreen::kJustOpened ||
                       answer == TopWindowFormationScreen::kCursorMoved);
            FollowDetail(board);
            break;
        }
        case 9: {
            // A missing task counts as closed, so this state still ends. The card is tested on its
            // own because it belongs to this controller.
            const bool closed = t == nullptr || t->AreScreensStatus(6);
            if (closed && IsScreenStatus(handles_[kCard], 6)) {
                if (board != nullptr) {
                    board->SetFlags(kHide | kInputOff | kInactive);
                    // The board is shared with the tactics task, so it is left in mode 0 and not
                    // in the opponent's mode; SelectViews(0) below does the same for the other
                    // views.
                    board->SetMode(0);
                    board->Refresh();
                }
                if (t != nullptr) {
                    for (int32_t i : {kTopBar, kHeader, kChart}) {
                        if (MenuScreen* s = t->GetScreen(i)) {
                            s->SetFlags(kHide);
                        }
                    }
                }
                SetScreenFlags(handles_[kCard], kHide);
                boardUp_ = 0;
                ReopenMenu();
                SetHelp(-1, -1);
                SelectViews(0);
                ApplyLayers();
                state_ = 1;
            }
            break;
        }
        default:
            break;
    }
}

// In the board states the pad's R hides and shows the board again, its L switches the pair
// lines; a running child or leaving the board states closes the board.
void MenuCtrl_MatchBefore::UpdateBoardToggle() {
    TopWindowFormationScreen* board = Board();
    if (board == nullptr) {
        return;
    }
    const bool boardState = state_ == 7 || state_ == 8;
    const bool child = GetActiveChild() != nullptr;
    const PadState* pad = GetPadState();
    const bool r = pad != nullptr && pad->IsPressed(kPadR);
    const int32_t status = board->GetStatus();
    // boardUp_ follows the board's status with a delay. R on a shown board closes it, and at
    // status 6 it is hidden and boardUp_ drops to 0. The next R opens it, and boardUp_ returns to
    // 1 at status 3 or 4. Statuses 2 and 5 are left out so that an opening or closing under way is
    // not started twice.
    if (boardUp_ == 0) {
        if (!boardState || child) {
            return;
        }
        if (status == 3 || status == 4) {
            boardUp_ = 1;
        } else if (r && status != 2) {
            board->ClearFlags(kHide);
            board->Input()->Attach(GetPadState());
            board->Open();
        }
    } else if (status == 6) {
        board->SetFlags(kHide);
        boardUp_ = 0;
    } else if (status != 5 && (r || child || !boardState)) {
        board->Close();
    }
    if (boardState && !child && pad != nullptr && pad->IsPressed(kPadL)) {
        // The setting is not reset on leaving the board, so a later visit toggles from the last
        // value.
        pairLines_ = !pairLines_;
        board->SetPairLines(pairLines_);
    }
}
