/*
 * Shows the own squad's competition statistics as a list, with a growth card and a comment that
 * follow the cursor. Setup builds and sorts entries_, gathers the award or match data that
 * CommentOf needs and then creates the screens. Update is the state machine: it passes the cursor
 * row to ShowRow, which refreshes both cards and the message, and it runs the player card (child
 * 0) or the formation board (child 1) while still following the list's cursor. next_ holds the
 * state to enter once a closing window or a child is done.
 */
#include "standard/menu/player/MenuCtrl_GrowListCompe.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/CompetitionStatsListScreen.h"
#include "standard/menu/player/GrowthPlayerCard.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_growth_lists.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCardGuide = 1;
constexpr int32_t kBoardGuide = 6;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kPacks[2] = {200, 230};
constexpr int32_t kFiles[2] = {7, 5};

int32_t SlotOf(const PlayerListEntry& e) {
    return sim_squad_slot_of_player(sim_state().own.squad, e.member.player_id);
}

}  // namespace

void MenuCtrl_GrowListCompe::Setup(const void* block, uint32_t size) {
    // A null or short block leaves the remaining words at 0: a 4-byte block holding 1 gives mode 1
    // with competition 0. Words 2 to 5 are copied but not read.
    int32_t words[6] = {};
    if (block != nullptr) {
        std::memcpy(words, block, size < sizeof words ? size : sizeof words);
    }
    mode_ = words[0];
    competition_ = words[1];
    // CreateScreens hands entries_ and count_ to the list and the board, so filling and sorting
    // must be finished before it runs. From then on a list row is used directly as an index into
    // entries_.
    BuildEntries();
    count_ = SortPlayersByPosition(entries_, entries_, count_);
    awards_ = growth_comment::FindAwardWinners(competition_);
    if (mode_ == 1) {
        seasonAwards_ = growth_comment::SeasonAwardPlayers(growth_comment::CurrentSeasonAwards(),
                                                           competition_, eleven_);
    } else {
        matches_ = growth_comment::CompetitionMatches(competition_);
    }
    CreateScreens();
}

void MenuCtrl_GrowListCompe::BuildEntries() {
    std::memset(static_cast<void*>(entries_), 0, sizeof entries_);
    const SquadRecord& squad = sim_state().own.squad;
    count_ = 0;
    for (int32_t i = 0; i < kSimSquadSlots && count_ < kMaxEntries; ++i) {
        const SquadMember& m = squad.members[i];
        // Empty slots are skipped, so entries_ is packed: valid ids in slots 0, 2 and 5 become
        // entries 0, 1 and 2.
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        PlayerListEntry& e = entries_[count_++];
        std::memcpy(&e.member, &m, sizeof e.member);
        e.club_id = squad.club_id;
        e.unavailable = 0;
    }
}

void MenuCtrl_GrowListCompe::Init() {
    TaskBase* task = Owner();
    // resourceSet_ pairs this with Terminate: a repeated Init acquires nothing more, and a failed
    // acquire leaves it 0, so Terminate then releases nothing.
    if (task == nullptr || resourceSet_ != 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    ResourceSetRecord* set = task->AcquireResourceSet(kResourceSet, heap, 0);
    if (set == nullptr) {
        return;
    }
    resourceSet_ = 1;
    for (int32_t id : kPacks) {
        task->AddResourceSetMember(set, id, FileBase::kFlagNoQueue, true);
    }
    for (int32_t id : kFiles) {
        task->AddResourceSetMember(set, id, FileBase::kFlagNoQueue, false);
    }
}

void MenuCtrl_GrowListCompe::Terminate() {
    TaskBase* task = Owner();
    if (task == nullptr || resourceSet_ == 0) {
        return;
    }
    task->ReleaseResourceSet(kResourceSet, Heap() != nullptr ? Heap() : task->workHeap);
    resourceSet_ = 0;
}

void MenuCtrl_GrowListCompe::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // These two calls follow SetScreensLayer so that both windows end on their fixed layers,
    // whatever layer the list is given.
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_GrowListCompe::CreateScreens() {
    AllocScreenHandles(5);
    handles_[kList] = AddSystemScreen<CompetitionStatsListScreen>(*this);
    if (auto* list = static_cast<CompetitionStatsListScreen*>(GetScreen(handles_[kList]))) {
        list->SetCompetitionRows(entries_, count_, competition_);
    }
    handles_[kCard] = AddGrowthPlayerCard(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, growth_comment::kMessageFile);
    // The order of creation fixes the child index: the player card is child 0 and the board child
    // 1, as Board, ShowRow and Update expect.
    AllocChildren(2);
    CreatePlayerCard(0, 0, 0);
    FormationBoardData board;
    MenuCtrl_PlayerList::FillBoardFrom(&board, entries_, count_);
    MenuCtrl_FormationBoard::CreateFor(*this, board);
    rowShown_ = -1;
    state_ = 0;
}

MenuCtrl_FormationBoard* MenuCtrl_GrowListCompe::Board() const {
    return dynamic_cast<MenuCtrl_FormationBoard*>(GetChild(1));
}

void MenuCtrl_GrowListCompe::Open() {
    ClearScreensFlags(MenuScreen::kFlagHidden);
    // State 13 is the closing state, so an Open that arrives then must not start the screens
    // opening again.
    if (state_ != 13) {
        OpenScreens();
    }
}

void MenuCtrl_GrowListCompe::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    handles_[kList] = handles_[kCard] = -1;
}

void MenuCtrl_GrowListCompe::Start() {
    for (int32_t h : {handles_[kList], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kCardGuide, kBoardGuide);
    StartScreens();
    // OnCursor builds its message on table_, so the table is fetched before ShowRow is called;
    // resetting messageShown_ forgets the comment sent last.
    table_ = MenuTextFileTable(messages_);
    messageShown_ = -1;
    ShowRow(0);
    OpenMessageWindow(0);
    state_ = 1;
}

// Mode 1 looks at the season awards alone. Otherwise the comment is worked out from the player's
// record in the competition, and competition 0 or a player without a record gives kNone.
int32_t MenuCtrl_GrowListCompe::CommentOf(const PlayerListEntry& e) const {
    const int32_t player = e.member.player_id;
    if (mode_ == 1) {
        return growth_comment::AwardComment(player, seasonAwards_, eleven_);
    }
    if (competition_ == 0) {
        return growth_comment::kNone;
    }
    const PlayerCompetitionRecord* r =
        sim_player_competition_record_of(competition_, e.club_id, player);
    if (r == nullptr) {
        return growth_comment::kNone;
    }
    return growth_comment::CompetitionComment(*r, matches_, player, &awards_,
                                              growth_comment::kCompeteThreshold);
}

void MenuCtrl_GrowListCompe::OnCursor(int32_t row) {
    if (row < 0 || row >= count_) {
        return;
    }
    const int32_t id = CommentOf(entries_[row]);
    // Different rows can have the same comment; the window is then left as it is.
    if (id == messageShown_) {
        return;
    }
    messageShown_ = id;
    // SetMessage gets the address of message_, which itself points at table_; both are members and
    // so outlive this call.
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_GrowListCompe::ShowRow(int32_t row) {
    // Update calls this again and again while the player browses, so an unchanged row returns at
    // once. A cursor outside the list keeps the last valid row on show.
    if (row == rowShown_ || row < 0 || row >= count_) {
        return;
    }
    rowShown_ = row;
    const PlayerListEntry& e = entries_[row];
    const int32_t slot = SlotOf(e);
    if (auto* card = dynamic_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetPlayer(e.member, e.club_id);
        if (auto* growth = dynamic_cast<GrowthPlayerCard*>(card)) {
            if (mode_ == 1) {
                // With 1200 points now and 1000 at the season start, the card gets a gain of 200
                // and a start of 1000.
                const int32_t start = sim_member_season_start_points(slot);
                growth->ShowGrowthDelta(e.member.exp_points - start, start);
            } else {
                growth->ShowGrowthRecord(sim_member_growth_record(slot));
            }
        }
        card->RequestRefresh();
    }
    // The player card child is kept on the same player as the growth card, also while it is
    // running and the cursor moves.
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        card->SetPlayer(e.member, nullptr, e.club_id, 0);
    }
    OnCursor(row);
}

void MenuCtrl_GrowListCompe::OpenHelp() {
    if (HelpScreen* h = GetHelpWindow()) {
        h->ResetDecision();
    }
    OpenScreen(helpWindowHandle_);
}

// Returns 0 while loading, 1 when ready, 2 while running and 3 once closed. State 1 opens the list
// and help window, 2 browses, 3 waits before a change, 5 to 7 run the player card, 9 to 11 run the
// board and 13 leaves.
int32_t MenuCtrl_GrowListCompe::Update() {
    const int32_t list = handles_[kList];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            ClearScreenFlags(list, kAllFlags);
            ClearScreenFlags(helpWindowHandle_, kAllFlags);
            OpenScreen(list);
            OpenHelp();
            SetHelp(kCardGuide, kBoardGuide);
            state_ = 2;
            break;
        case 2: {
            ShowRow(GetScreenCursor(list));
            // The list's decision counts only at status 4. Cancel then leads to 13, and a chosen
            // row to 1, which opens the list again.
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d >= 0) {
                next_ = d == kCancel ? 13 : 1;
                CloseScreen(helpWindowHandle_);
                state_ = 3;
                break;
            }
            const int32_t h = GetScreenDecision(helpWindowHandle_);
            if (h == kCardGuide || h == kBoardGuide) {
                next_ = h == kCardGuide ? 5 : 9;
                CloseScreen(helpWindowHandle_);
                state_ = 3;
            }
            break;
        }
        case 3:
            // After a list decision the list's own status 4 ends this wait; after a help button it
            // normally ends when the help window has reached status 6.
            if (IsScreenStatus(helpWindowHandle_, 6) || IsScreenStatus(list, 4)) {
                // The cursor is still read from the list while a child runs, but enter and cancel
                // must not decide a row there.
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                if (next_ == 13) {
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            break;
        case 5:
            RunCardChild(*this, layer_ + 8);
            // The card is given the shown row again after it has been started; rowShown_ is still
            // -1 when the list is empty, and entries_ must not be indexed with it.
            if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
                card != nullptr && rowShown_ >= 0) {
                card->SetPlayer(entries_[rowShown_].member, nullptr, entries_[rowShown_].club_id,
                                0);
            }
            state_ = 6;
            break;
        case 6: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                next_ = 1;
                state_ = 7;
            } else if (step == CardChildStep::kFollowing) {
                ShowRow(GetScreenCursor(list));
            }
            break;
        }
        case 7:
        case 11:
            state_ = next_;
            break;
        case 9:
            RunChild(1, 0);
            state_ = 10;
            break;
        case 10: {
            const int32_t c = GetScreenCursor(list);
            ShowRow(c < 0 ? 0 : c);
            // The board follows the shown row's player; 0 is passed when no row has been shown.
            if (MenuCtrl_FormationBoard* board = Board()) {
                board->SelectPlayer(rowShown_ >= 0 ? entries_[rowShown_].member.player_id : 0);
            }
            // With no active child left the board has finished, and state 11 leads back to 1,
            // where the list and the help window open again.
            if (GetActiveChild() == nullptr) {
                next_ = 1;
                state_ = 11;
            }
            break;
        }
        case 13:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
