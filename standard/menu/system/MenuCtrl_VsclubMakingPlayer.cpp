/*
 * Exchanges players between a pool list and the club's squad list, then stores the result. Update
 * dispatches on state_; ListActive serves both lists with the roles swapped, and an exchange needs
 * one picked row from each. Go changes the state and raises an entry mark that the new state sees
 * in the next Update. The done button leads to a prompt and a yes to Commit, which writes the
 * squad to the club image and the season data and releases the pool's packages. States 4 and 5
 * then build the edit player's face.
 */
#include "standard/menu/system/MenuCtrl_VsclubMakingPlayer.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MissionVersusEdit.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/LoadedGameImages.h"
#include "standard/menu/system/VersusDoneButtonScreen.h"
#include "standard/menu/system/VersusPlayerListScreen.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kGuide = 4010;
constexpr int32_t kNoPlayers = 4011;
constexpr int32_t kNoPlayersToPick = 4012;
constexpr int32_t kSecondEditPlayer = 100;
constexpr int32_t kSecondEditPlayerWithFace = 110;
constexpr int32_t kAlreadyInSquad = 201;
constexpr int32_t kCancelled = 10000;
constexpr uint32_t kCardFlag = 16;

void MoveSound() {
    MenuPlaySeOfBank(0, 1);
}

}  // namespace

MenuCtrl_VsclubMakingPlayer::MenuCtrl_VsclubMakingPlayer(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

MenuCtrl_VsclubMakingPlayer::~MenuCtrl_VsclubMakingPlayer() {
    // Covers a controller destroyed while state 5 still waits for the face. After a normal end
    // state 5 has already called Term, so this is a second call.
    faceMaker_.Term();
}

void MenuCtrl_VsclubMakingPlayer::Setup(const void* /*block*/, uint32_t /*size*/) {
    record_ = VsclubWorkImage();
    // The packages stay in the mission's slots and only their addresses are kept here. They are
    // used until Commit releases the edit players and clears the table.
    if (MissionVersusEdit* mission = VsclubMission()) {
        uint8_t* slots[kVersusPoolRecords];
        mission->GetEditPlayerSlots(slots);
        for (int32_t i = 0; i < kVersusPoolRecords; ++i) {
            poolRecords_[i] = reinterpret_cast<EditPlayerPackage*>(slots[i]);
        }
    }
    CreateScreens();
}

VersusPoolListScreen* MenuCtrl_VsclubMakingPlayer::Pool() const {
    // The cast is unchecked and relies on pool_ being the handle CreateScreens got for this screen
    // type.
    return static_cast<VersusPoolListScreen*>(GetScreen(pool_));
}

VersusSquadListScreen* MenuCtrl_VsclubMakingPlayer::Squad() const {
    return static_cast<VersusSquadListScreen*>(GetScreen(squad_));
}

void MenuCtrl_VsclubMakingPlayer::CreateScreens() {
    messages_.Acquire(*this, kMessageFile);
    AllocScreenHandles(30);
    pool_ = AddSystemScreen<VersusPoolListScreen>(*this);
    squad_ = AddSystemScreen<VersusSquadListScreen>(*this);
    done_ = AddSystemScreen<VersusDoneButtonScreen>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    AllocChildren(1);
    // The card is child 0, the index ListActive runs and ShowOnCard looks up.
    CreatePlayerCard(0, 0, 1);
    state_ = 0;
}

void MenuCtrl_VsclubMakingPlayer::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // These follow the common layer, which would otherwise replace them: both lists on 65, the
    // button on 64, the prompt on 202.
    SetScreenLayer(pool_, 65);
    SetScreenLayer(squad_, 65);
    SetScreenLayer(done_, 64);
    SetScreenLayer(prompt_, 202);
}

void MenuCtrl_VsclubMakingPlayer::Start() {
    StartScreens();
    for (int32_t h : {pool_, squad_, done_, prompt_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(1, -1);
    // Everything stays hidden while the lists are filled; state 1 clears the flag again.
    SetScreensFlags(MenuScreen::kFlagHidden);
    if (VersusPoolListScreen* pool = Pool()) {
        pool->Fill(poolRecords_);
    }
    if (VersusSquadListScreen* squad = Squad(); squad != nullptr && record_ != nullptr) {
        squad->Fill(*record_);
    }
    state_ = 1;
}

void MenuCtrl_VsclubMakingPlayer::Open() {
    OpenScreens();
}

void MenuCtrl_VsclubMakingPlayer::ReleaseScreens() {
    DestroyChildren();
    messages_.Release(*this);
    ReleaseScreenHandles();
}

// entered_ is a mark for one pass. Update moves it to enteredSeen_ at its end, so the new state
// finds it set in the next Update only. Going to the state that is already active counts as an
// entry too, which ListActive uses after a refused exchange.
void MenuCtrl_VsclubMakingPlayer::Go(int32_t next) {
    state_ = next;
    entered_ = 1;
}

// A target equal to the top of the history is a way back and pops it; otherwise the current state
// is pushed. From kSquad to kButton with an empty history, kSquad goes to index 0 and depth_
// becomes 1.
void MenuCtrl_VsclubMakingPlayer::PushHistory(int32_t target) {
    if (depth_ > 0 && history_[depth_ - 1] == target) {
        --depth_;
    } else {
        if (depth_ == kHistoryDepth) {
            // Full: the oldest entry makes way, so the history never grows past its table.
            std::memmove(history_, history_ + 1, sizeof history_[0] * (kHistoryDepth - 1));
            --depth_;
        }
        history_[depth_++] = state_;
    }
    Go(target);
}

void MenuCtrl_VsclubMakingPlayer::Activate(int32_t h) {
    ClearScreenFlags(h, 0xFFFFFFFFu);
    OpenScreen(h);
}

// Gives the decided row, or -1 both for no decision yet and for a cancel (10000); row 3 comes back
// as 3. Code that must tell the two apart reads the decision itself.
int32_t MenuCtrl_VsclubMakingPlayer::Pick(int32_t h) const {
    const int32_t d = GetScreenDecision(h);
    return d == -1 || d == kCancelled ? -1 : d;
}

void MenuCtrl_VsclubMakingPlayer::Notice(int32_t id) {
    lastNotice_ = id;
    if (!messages_.ShowTimed(*this, id, 1)) {
        MenuPlaySe(8);
    }
}

// Made to be called pass after pass, one step at a time. For a row with a player the window opens
// only from status 6, so one that is still closing is picked up later. Otherwise an open window is
// closed, left alone while it reports 5, and blanked and hidden at 6.
void MenuCtrl_VsclubMakingPlayer::FollowHelp(bool player) {
    const int32_t h = helpWindowHandle_;
    if (player) {
        if (IsScreenStatus(h, 6)) {
            SetHelp(1, -1);
            Show(h);
            OpenScreen(h);
        }
    } else if (IsScreenStatus(h, 6)) {
        SetHelp(-1, -1);
        Hide(h);
    } else if (!IsScreenStatus(h, 5)) {
        CloseScreen(h);
    }
}

void MenuCtrl_VsclubMakingPlayer::ShowOnCard(VersusPlayerListScreen* list, int32_t row) {
    auto* card = static_cast<MenuCtrl_PlayerCard*>(GetChild(0));
    if (card == nullptr || list == nullptr) {
        return;
    }
    // The row's member, own-squad mark and package are dereferenced below, so a row without a
    // player has to end here.
    if (!list->RowHoldsPlayer(row)) {
        card->RequestClose();
        return;
    }
    const SquadMember& m = *list->RowMember(row);
    const bool own = *list->RowOwnSquad(row) != 0;
    const bool edit =
        sim_is_edit_player_id(m.player_id) || sim_is_edit_player_with_face_id(m.player_id);
    EditPlayerPackage* package = *list->RowPackage(row);
    // An edit player that is not the club's own is shown from its package. The copy takes sizeof
    // cardBuffer_ bytes, so a package must be at least that large. All others go through
    // SetPlayer, with the club record only for own players.
    if (!own && edit && package != nullptr) {
        std::memcpy(cardBuffer_, package, sizeof cardBuffer_);
        card->SetRecord(*reinterpret_cast<const SquadMember*>(cardBuffer_), nullptr, 0);
        return;
    }
    card->SetPlayer(m, own && record_ != nullptr ? &record_->club_record : nullptr, 0, 0);
}

bool MenuCtrl_VsclubMakingPlayer::ExchangeAllowed() {
    VersusPoolListScreen* pool = Pool();
    VersusSquadListScreen* squad = Squad();
    const SquadMember* pm = pool != nullptr ? pool->RowMember(Pick(pool_)) : nullptr;
    const SquadMember* qm = squad != nullptr ? squad->RowMember(Pick(squad_)) : nullptr;
    if (pm == nullptr || qm == nullptr) {
        return false;
    }
    const int32_t p = pm->player_id;
    const int32_t q = qm->player_id;
    // p comes in and q goes out. The squad may hold one edit player, so a second is refused, but
    // an edit player may replace an edit player because the number stays at one.
    if (sim_is_edit_player_id(p) && !sim_is_edit_player_id(q) && squad->HasEditPlayer()) {
        Notice(kSecondEditPlayer);
        return false;
    }
    // The same rule, counted separately, for edit players with a face.
    if (sim_is_edit_player_with_face_id(p) && !sim_is_edit_player_with_face_id(q) &&
        squad->HasEditPlayerWithFace()) {
        Notice(kSecondEditPlayerWithFace);
        return false;
    }
    // Equal ids pass, because the player going out makes room for the one coming in.
    if (p != q && squad->ContainsPlayer(p)) {
        Notice(kAlreadyInSquad);
        return false;
    }
    return true;
}

// One body for both lists: self is the list being worked in, other the one that waits. The pool
// and squad pointers are kept beside them because an exchange always goes from pool to squad,
// whichever list was decided last.
void MenuCtrl_VsclubMakingPlayer::ListActive(bool onSquad) {
    const int32_t self = onSquad ? squad_ : pool_;
    const int32_t other = onSquad ? pool_ : squad_;
    const int32_t selfState = onSquad ? kSquad : kPool;
    const int32_t otherState = onSquad ? kPool : kSquad;
    auto* selfList = static_cast<VersusPlayerListScreen*>(GetScreen(self));
    auto* otherList = static_cast<VersusPlayerListScreen*>(GetScreen(other));
    VersusPoolListScreen* pool = Pool();
    VersusSquadListScreen* squad = Squad();
    if (selfList == nullptr || otherList == nullptr || pool == nullptr || squad == nullptr) {
        return;
    }
    const bool poolPlayers = pool->HasPlayers();
    PadState* pad = GetPadState();
    // First pass after Go. The history starts afresh from this list, and 255 in lastCursor_ makes
    // the comparison below report a move, so the card follows the current row.
    if (enteredSeen_ != 0) {
        depth_ = 0;
        Activate(self);
        lastCursor_ = 255;
    }
    const int32_t cursor = GetScreenCursor(self);
    if (cursor != lastCursor_) {
        cursorMoved_ = 1;
        lastCursor_ = cursor;
    }
    // While the card is in use the help window is left alone; the card's end clears cardRequested_
    // again.
    if (cardRequested_ == 0) {
        FollowHelp(selfList->RowHoldsPlayer(cursor));
    }
    const bool running = CardRunning();
    // Decision 1 on the help window asks for the card, which starts only when none is running and
    // the row holds a player.
    if (GetScreenDecision(helpWindowHandle_) == 1) {
        OpenScreen(helpWindowHandle_);
        CloseScreen(helpWindowHandle_);
        if (!running && selfList->RowHoldsPlayer(cursor)) {
            RunChild(0, 0);
            ShowOnCard(selfList, cursor);
            cardRequested_ = 1;
            cursorMoved_ = 1;
        }
    }
    // Comparing with the previous pass catches the moment the card ends; the help window then
    // comes back.
    if (cardWasRunning_ != 0 && !CardRunning()) {
        OpenScreen(helpWindowHandle_);
        cardRequested_ = 0;
    }
    if (closeCardRequest_ != 0) {
        closeCardRequest_ = 0;
        if (auto* card = static_cast<MenuCtrl_PlayerCard*>(GetActiveChild())) {
            card->RequestClose();
        }
    }
    // A cursor move turns the running card to the new row, and ShowOnCard closes it if that row
    // holds no player.
    if (cursorMoved_ != 0 && CardRunning()) {
        ShowOnCard(selfList, cursor);
    }
    cursorMoved_ = 0;
    if (CardRunning()) {
        SetScreenFlags(pool_, kCardFlag);
        SetScreenFlags(squad_, kCardFlag);
    } else {
        ClearScreenFlags(pool_, kCardFlag);
        ClearScreenFlags(squad_, kCardFlag);
    }
    cardWasRunning_ = CardRunning() ? 1 : 0;

    const int32_t d = GetScreenDecision(self);
    if (d == -1) {
        // The pool lies to the left of the squad, so Left leaves the squad and Right leaves the
        // pool.
        const bool sideways = pad != nullptr && pad->IsPressed(onSquad ? kPadLeft : kPadRight);
        // Down leaves the list only from its last row: with 18 rows, from cursor 17.
        const bool down = pad != nullptr && (pad->IsPressed(kPadDown) || pad->IsRepeat(kPadDown)) &&
                          cursor == selfList->RowCount() - 1;
        // A marked row in the other list means an exchange is half done. Left and Right then no
        // longer leave this list; a cancel takes the mark back.
        if (sideways && !otherList->HasMarker()) {
            if (onSquad && !poolPlayers) {
                Notice(kNoPlayersToPick);
                return;
            }
            MoveSound();
            Inactive(self);
            Go(otherState);
        } else if (down && !(poolPlayers && otherList->HasMarker())) {
            MoveSound();
            Inactive(self);
            // Leaving the squad with an empty pool is not recorded, since DoneActive then goes to
            // kSquad on Up without asking the history.
            if (!onSquad || poolPlayers) {
                PushHistory(kButton);
            } else {
                Go(kButton);
            }
        }
        return;
    }
    if (d == kCancelled) {
        if (CardRunning()) {
            // The first cancel only closes the card, in the next pass. Reopening the list lets it
            // take a new decision.
            closeCardRequest_ = 1;
            OpenScreen(self);
            return;
        }
        // With a pick waiting in the other list, a cancel withdraws it and returns there; without
        // one it leads to the done button.
        const int32_t otherPick = Pick(other);
        if (otherPick >= 0) {
            otherList->Unmark(otherPick);
            cursorMoved_ = 1;
            Inactive(self);
            Go(otherState);
        } else {
            OpenScreen(self);
            Inactive(self);
            if (!onSquad || poolPlayers) {
                PushHistory(kButton);
            } else {
                Go(kButton);
            }
        }
        return;
    }
    // A row was decided.
    if (CardRunning()) {
        OpenScreen(self);
        return;
    }
    if (onSquad && !poolPlayers) {
        OpenScreen(self);
        Notice(kNoPlayersToPick);
        return;
    }
    // First of the two picks. This list is marked but not reopened, so its decision stays and can
    // be read through Pick while the other list is active.
    if (Pick(other) < 0) {
        if (onSquad) {
            squad->FillTexts();
        }
        selfList->Mark(d);
        Inactive(self);
        Go(otherState);
        return;
    }
    // A refusal enters this list again for another row; the pick and its mark in the other list
    // remain.
    if (!ExchangeAllowed()) {
        Go(selfState);
        return;
    }
    // Both rows are read before Activate reopens the lists below.
    const int32_t poolRow = Pick(pool_);
    const int32_t squadRow = Pick(squad_);
    // The four values of the pool row go together. ShowOnCard chooses its source from them, so a
    // player must not be paired with another row's package.
    squad->SwapWith(squadRow, pool->RowMember(poolRow), pool->RowPackage(poolRow),
                    pool->RowPackageFlag(poolRow), pool->RowOwnSquad(poolRow));
    squad->FillTexts();
    pool->Rebuild();
    otherList->Unmark(onSquad ? poolRow : squadRow);
    // Both lists are reopened to drop the two picks; otherwise Pick on the other list would still
    // give a row and the next decision would count as a second pick.
    Activate(pool_);
    Activate(squad_);
    Inactive(pool_);
    // When the rebuilt pool has no players left, no further exchange is possible and the done
    // button is next.
    if (pool->HasPlayers()) {
        Go(kSquad);
    } else {
        Inactive(squad_);
        Go(kButton);
    }
}

void MenuCtrl_VsclubMakingPlayer::DoneActive() {
    PadState* pad = GetPadState();
    VersusPoolListScreen* pool = Pool();
    const bool poolPlayers = pool != nullptr && pool->HasPlayers();
    if (enteredSeen_ != 0) {
        Activate(done_);
        // The lists can be left with the card still running, so it is asked to close on entry.
        if (auto* card = static_cast<MenuCtrl_PlayerCard*>(GetActiveChild())) {
            card->RequestClose();
        }
    }
    FollowHelp(false);
    const int32_t d = GetScreenDecision(done_);
    if (d == -1) {
        if (pad == nullptr) {
            return;
        }
        // Right and Up act while held, Left only on a fresh press, so holding Left does not repeat
        // the notice.
        if (pad->IsHeld(kPadRight)) {
            Inactive(done_);
            Go(kSquad);
        } else if (pad->IsPressed(kPadLeft)) {
            if (poolPlayers) {
                Inactive(done_);
                Go(kPool);
            } else {
                Notice(kNoPlayersToPick);
            }
        } else if (pad->IsHeld(kPadUp)) {
            MoveSound();
            Inactive(done_);
            if (poolPlayers && depth_ > 0) {
                Go(history_[--depth_]);
            } else {
                Go(kSquad);
            }
        }
        return;
    }
    // Any decision on the button opens the prompt, whatever its value.
    Activate(prompt_);
    PushHistory(kPrompt);
}

void MenuCtrl_VsclubMakingPlayer::PromptStep() {
    // Works over several passes: with promptClosing_ at 0 it waits for an answer, with 1 for the
    // prompt to close after a no.
    if (promptClosing_ == 0) {
        if (IsScreenStatus(prompt_, 4) && !TestScreenFlags(prompt_, MenuScreen::kFlagHidden)) {
            if (GetScreenDecision(prompt_) == 0) {
                CloseScreens();
                Go(kCommit);
                return;
            }
            CloseScreen(prompt_);
            promptClosing_ = 1;
        }
        return;
    }
    if (IsScreenStatus(prompt_, 6)) {
        promptClosing_ = 0;
        Hide(prompt_);
        Activate(done_);
        // emptyPool_ tells which button state to return to. kEmptyPool runs its set-up again,
        // including the notice.
        Go(emptyPool_ != 0 ? kEmptyPool : kButton);
    }
}

void MenuCtrl_VsclubMakingPlayer::Commit() {
    if (VersusSquadListScreen* squad = Squad(); squad != nullptr && record_ != nullptr) {
        // Has to come first: the copies below read record_, so they would otherwise store the
        // squad as it was before the exchanges.
        squad->WriteBack(*record_);
        SeasonState& s = sim_state();
        std::memcpy(s.own.squad.members, record_->squad.members, sizeof s.own.squad.members);
        s.own.edit_player = record_->edit_player;
        s.own.edit_player_2 = record_->edit_player_2;
        std::memcpy(s.edit_face, record_->edit_face, sizeof s.edit_face);
    }
    if (MissionVersusEdit* mission = VsclubMission()) {
        // This ends the use of the packages poolRecords_ points to, so the table is cleared right
        // after and no later state can follow an old address.
        mission->ReleaseEditPlayers();
    }
    for (EditPlayerPackage*& p : poolRecords_) {
        p = nullptr;
    }
    // If the talk screen cannot be opened, the controller pops itself; the states after kCommitted
    // follow in both cases.
    if (!OpenVsclubTalk(*this, VsclubTalk::kToManager)) {
        PopAndCloseScreens();
    }
    Go(kCommitted);
}

int32_t MenuCtrl_VsclubMakingPlayer::Update() {
    PadState* pad = GetPadState();
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            ClearScreensFlags(MenuScreen::kFlagHidden);
            OpenMessageWindow(0);
            Inactive(pool_);
            Inactive(done_);
            Hide(prompt_);
            VersusPoolListScreen* pool = Pool();
            // State 6 leads on to kSquad one pass later. An empty pool goes to kEmptyPool, where
            // the lists are not entered.
            Go(pool != nullptr && pool->HasPlayers() ? 6 : kEmptyPool);
            break;
        }
        case 6:
            Go(kSquad);
            break;
        case kSquad:
            ListActive(true);
            break;
        case kPool:
            ListActive(false);
            break;
        case kButton:
            DoneActive();
            break;
        case kCommit:
            Commit();
            break;
        case kPrompt:
            PromptStep();
            break;
        case kEmptyPool:
            for (int32_t h : {pool_, squad_, done_, prompt_}) {
                Inactive(h);
            }
            Hide(prompt_);
            // Only the button is made active again. emptyPool_ stays set, so a no on the prompt
            // comes back to this state.
            Activate(done_);
            Notice(kNoPlayers);
            emptyPool_ = 1;
            Go(kEmptyPoolWait);
            break;
        case kEmptyPoolWait:
            if (GetScreenDecision(done_) != -1) {
                Activate(prompt_);
                // No history is kept here, as PromptStep finds its way back through emptyPool_.
                Go(kPrompt);
            } else if (pad != nullptr && (pad->IsPressed(kPadUp) || pad->IsPressed(kPadRight) ||
                                          pad->IsPressed(kPadLeft))) {
                Notice(kNoPlayers);
            }
            break;
        case kCommitted:
            ClearScreensFlags(0xFFFFFFFFu);
            SetScreensFlags(8);
            CloseScreens();
            Go(4);
            break;
        case 4:
            if (record_ != nullptr) {
                // The face parameters lie kEditPlayerFaceParamsAt bytes into the edit player that
                // Commit has just written back, so this state must come after it. Without a club
                // image there is nothing to build and the step goes straight to kDone.
                faceMaker_.Init(MemRootHeap(kHeapMode), 1);
                faceMaker_.SetFaceParams(reinterpret_cast<const uint8_t*>(&record_->edit_player) +
                                         kEditPlayerFaceParamsAt);
                Go(5);
            } else {
                Go(kDone);
            }
            break;
        case 5:
            if (faceMaker_.IsReady()) {
                if (gEditFaceManager != nullptr) {
                    // Both images are handed over before Term ends the maker that built them.
                    // Without a face manager the maker is still ended.
                    gEditFaceManager->SetFaceImage(0, faceMaker_.BuildFaceImage());
                    gEditFaceManager->SetFaceData(0, faceMaker_.FaceTextureImage());
                }
                faceMaker_.Term();
                Go(kDone);
            }
            break;
        case kDone:
            // Reports 3 only when all screens have closed, and by then the face work is over as
            // well.
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    // Runs after the switch, so a Go made in this pass is seen by its target in the next one and
    // by no later pass. Moving it before the switch would show the mark to the state being left.
    enteredSeen_ = entered_;
    entered_ = 0;
    // The closing states are left out, so the guide is not shown again once the message window is
    // being closed.
    if (state_ != kCommitted && state_ != 4 && state_ != 5 && state_ != kDone) {
        messages_.Show(*this, kGuide);
    }
    for (int32_t h : {pool_, squad_, done_, prompt_}) {
        // Hides a list, button or prompt that has finished closing, so the states above need not
        // wait for it themselves.
        if (IsScreenStatus(h, 6) && !TestScreenFlags(h, MenuScreen::kFlagHidden)) {
            Hide(h);
        }
    }
    return 2;
}
