/*
 * Shows a squad as a list with a player card that follows the cursor, and opens a detailed card or
 * a formation board as a child on request. A Setup call fills and sorts the entries and creates
 * the screens, Start puts them to work, and Update then runs a state machine once per pass. The
 * list, the card and both children read the same entry array, so an index means the same player in
 * all of them. Decide, cancel and resume steps return the next state, and Open turns a paused
 * state into the one to continue from.
 */
#include "standard/menu/player/MenuCtrl_PlayerList.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/GrowthPlayerCard.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCardGuide = 1;
constexpr int32_t kBoardGuide = 6;
// The low five flag bits together, used to clear whatever a screen was given before it is opened
// again.
constexpr uint32_t kAllFlags = 31;
// The board has room for 23 players, and the own squad list is cut to the same number.
constexpr int32_t kBoardMembers = 23;

}  // namespace

void MenuCtrl_PlayerList::Setup(const void* block, uint32_t size) {
    PlayerListParams params{};
    // A missing or short block leaves the parameters zeroed. The entries pointer is then null,
    // which selects the own squad below.
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    if (params.entries == nullptr) {
        SetupOwnSquad();
        return;
    }
    Setup(params);
}

void MenuCtrl_PlayerList::Setup(const PlayerListParams& p) {
    messageFile_ = p.messageFile;
    messageId_ = p.messageId;
    noDecision_ = p.noDecision;
    noCancel_ = p.noCancel;
    tint_ = p.tint;
    listKind_ = p.listKind;
    TakeEntries(p.entries, p.count);
    CreateScreens();
}

void MenuCtrl_PlayerList::TakeEntries(const PlayerListEntry* entries, int32_t count) {
    // A negative count becomes 0 and one above kMaxEntries is cut to it.
    const int32_t n = count < 0 ? 0 : (count > kMaxEntries ? kMaxEntries : count);
    // Clears the slots past the count too, because the cards accept any index below kMaxEntries.
    // The source must not be entries_ itself, as it would be wiped before the sort reads it.
    std::memset(static_cast<void*>(entries_), 0, sizeof entries_);
    count_ = entries != nullptr ? SortPlayersByPosition(entries_, entries, n) : 0;
}

void MenuCtrl_PlayerList::SetupOwnSquad(int32_t messageFile, int32_t messageId) {
    count_ = BuildList(entries_);
    // The cut to 23 comes before the sort, so it follows squad slot order: with 25 accepted
    // players, the last two are dropped whatever their position.
    count_ =
        SortPlayersByPosition(entries_, entries_, count_ < kBoardMembers ? count_ : kBoardMembers);
    messageFile_ = messageFile;
    messageId_ = messageId;
    listKind_ = 0;
    CreateScreens();
}

// The output must have room for kMaxEntries entries, since all of it is cleared. Invalid ids and
// members refused by Accept are skipped without leaving gaps, so an entry's index can differ from
// its squad slot.
int32_t MenuCtrl_PlayerList::BuildList(PlayerListEntry* entries) {
    std::memset(static_cast<void*>(entries), 0, sizeof(PlayerListEntry) * kMaxEntries);
    const SquadRecord& squad = sim_state().own.squad;
    int32_t n = 0;
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& m = squad.members[i];
        if (!sim_is_valid_player_id(m.player_id) || !Accept(m)) {
            continue;
        }
        PlayerListEntry& e = entries[n++];
        std::memcpy(&e.member, &m, sizeof e.member);
        e.club_id = squad.club_id;
        // Set before FillTint, which is given the whole entry and so sees the current flag.
        // RefreshEntry keeps the same order.
        e.unavailable = IsUnavailable(e);
        FillTint(e.tint, e);
    }
    return n;
}

void MenuCtrl_PlayerList::RefreshEntry(PlayerListEntry& entry) {
    entry.unavailable = IsUnavailable(entry);
    FillTint(entry.tint, entry);
}

// The returned value becomes the next state. State 13 waits until the closing screens are done and
// then ends the update.
int32_t MenuCtrl_PlayerList::OnDecide() {
    PopAndCloseScreens();
    return 13;
}

int32_t MenuCtrl_PlayerList::OnCancel() {
    PopAndCloseScreens();
    return 13;
}

// The cursor is ignored here: the same message is kept for all rows.
void MenuCtrl_PlayerList::OnCursor(int32_t) {
    SetMessageOnce(&table_, messageId_);
}

// Compares the id alone, not the table, so the same id from another table changes nothing until
// messageShown_ is reset. The message is kept in a member because its address is passed on.
void MenuCtrl_PlayerList::SetMessageOnce(const MessageTable* table, int32_t id) {
    if (id == messageShown_) {
        return;
    }
    messageShown_ = id;
    message_ = MessageWindow::Message{table, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_PlayerList::FillBoard(FormationBoardData* data) const {
    FillBoardFrom(data, entries_, count_);
}

void MenuCtrl_PlayerList::FillBoardFrom(FormationBoardData* data, const PlayerListEntry* entries,
                                        int32_t count) {
    std::memset(data, 0, sizeof *data);
    const int32_t n = count < kBoardMembers ? count : kBoardMembers;
    for (int32_t i = 0; i < n; ++i) {
        const SquadMember& m = entries[i].member;
        FormationBoardMember& b = data->members[i];
        b.x = m.home_x;
        b.y = m.home_y;
        b.number = m.shirt_number;
        b.kind = sim_position_line(m.position);
        b.playerId = m.player_id;
    }
    if (const ManagerMaster* manager = sim_manager_master_of(sim_state().own.squad.manager)) {
        // zone_cell counts cells along rows of five, so cell 13 is column 3, row 2. Without a
        // manager the zone fields stay zero.
        data->zoneColumn = manager->zone_cell % 5;
        data->zoneRow = manager->zone_cell / 5;
        data->zoneLevel = manager->style_class;
    }
}

void MenuCtrl_PlayerList::CreateScreens() {
    // Five handles: the list, the card, the prompt, the message window and the help window.
    AllocScreenHandles(5);
    if (listKind_ == 1) {
        // The four-column list has no tint and no unavailable rows: the flags do not apply.
        handles_[kList] = AddSystemScreen<PlayerListBasicScreen>(*this);
        if (auto* list = static_cast<PlayerListBasicScreen*>(GetScreen(handles_[kList]))) {
            if (!IgnoresUnavailable()) {
                list->SetOptions(0, noDecision_, noCancel_);
            }
            list->SetPlayers(entries_, count_);
        }
    } else {
        handles_[kList] = AddSystemScreen<PlayerListScreen>(*this);
        if (auto* list = static_cast<PlayerListScreen*>(GetScreen(handles_[kList]))) {
            list->SetOptions(noDecision_, noCancel_, tint_);
            list->SetPlayers(entries_, count_);
        }
    }
    handles_[kCard] =
        UseAltCard() ? AddGrowthPlayerCard(*this) : AddSystemScreen<PlayerStyleCard>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, messageFile_);
    // The children are found by index later: 0 is the player card and 1 the formation board.
    // Creating them in another order would break Board and RunChild(1, 0).
    AllocChildren(ChildSlots());
    CreatePlayerCard(0, 0, 0);
    FormationBoardData board;
    FillBoard(&board);
    MenuCtrl_FormationBoard::CreateFor(*this, board);
    // No row has index -1, so the first ShowEntry and ShowOnCard calls are sure to load a player.
    cardEntry_ = -1;
    childEntry_ = -1;
    state_ = 0;
}

MenuCtrl_FormationBoard* MenuCtrl_PlayerList::Board() const {
    return dynamic_cast<MenuCtrl_FormationBoard*>(GetChild(1));
}

void MenuCtrl_PlayerList::SetLayer(int32_t layer) {
    layer_ = layer;
    // Moves all the screens first. The windows and the prompt are then put back on their fixed
    // layers, which this call would undo if it came last.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kPrompt], kHelpWindowLayer);
}

// A pause is recorded in state_, and this picks where to continue: 6 and 14 refresh the rows
// through state 1, 7 returns to the card in state 5, and 3 lets OnResume decide. In state 13 the
// screens are closing and are not reopened.
void MenuCtrl_PlayerList::Open() {
    if (state_ == 3) {
        state_ = OnResume();
    } else if (state_ == 6 || state_ == 14) {
        state_ = 1;
    } else if (state_ == 7) {
        state_ = 5;
    }
    if (state_ != 13) {
        OpenScreens();
    }
}

void MenuCtrl_PlayerList::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PlayerList::Start() {
    // The card is left out because it follows the list and takes no input of its own.
    for (int32_t h :
         {handles_[kList], handles_[kPrompt], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kCardGuide, BoardGuide());
    StartScreens();
    // StartScreens covers the prompt as well, so it is hidden again until state 10 clears its
    // flags.
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    // Forces the next SetMessageOnce to set its text even if the id is the same as before.
    messageShown_ = -1;
    SetMessageOnce(&table_, messageId_);
    OpenMessageWindow(0);
    ShowEntry(0);
    state_ = 1;
}

void MenuCtrl_PlayerList::ShowEntry(int32_t index) {
    // The limit is kMaxEntries, not count_, so an empty list can still show entry 0, which is
    // blank. Showing the same index twice does nothing, even if the entry has changed.
    if (index == cardEntry_ || index < 0 || index >= kMaxEntries) {
        return;
    }
    cardEntry_ = index;
    if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetPlayer(entries_[index].member, entries_[index].club_id);
    }
    if (UseAltCard()) {
        OnCardShown(entries_[index]);
    }
}

// Does for the child card what ShowEntry does for the list's own card, with a separate remembered
// index. current_ points into entries_, so it sees later changes to that entry.
void MenuCtrl_PlayerList::ShowOnCard(int32_t index) {
    if (index == childEntry_ || index < 0 || index >= kMaxEntries) {
        return;
    }
    childEntry_ = index;
    current_ = &entries_[index];
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        card->SetPlayer(current_->member, nullptr, current_->club_id, 0);
    }
}

void MenuCtrl_PlayerList::RefreshRows() {
    if (listKind_ == 1) {
        if (auto* list = static_cast<PlayerListBasicScreen*>(GetScreen(handles_[kList]));
            list != nullptr && !IgnoresUnavailable()) {
            for (int32_t i = 0; i < count_; ++i) {
                list->SetRowValue(i, entries_[i].unavailable);
            }
        }
        return;
    }
    if (auto* list = static_cast<PlayerListScreen*>(GetScreen(handles_[kList]))) {
        list->Reload(entries_, count_);
        // Puts the list back on the layer chosen in SetLayer after its rows have been reloaded.
        SetScreenLayer(handles_[kList], layer_);
    }
}

void MenuCtrl_PlayerList::OpenHelp() {
    // Opened again without the answer it gave before closing.
    if (HelpScreen* h = GetHelpWindow()) {
        h->ResetDecision();
    }
    OpenScreen(helpWindowHandle_);
}

int32_t MenuCtrl_PlayerList::ListDecision() const {
    // A decision counts only in status 4; otherwise -1 says there is none.
    return IsScreenStatus(handles_[kList], 4) ? GetScreenDecision(handles_[kList]) : -1;
}

// State 0 returns 1 once everything is loaded and 0 before that. Later states return 2 while
// running and 3 when the controller pauses or ends.
int32_t MenuCtrl_PlayerList::Update() {
    const int32_t list = handles_[kList];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        // Recomputes the availability and tint of all rows, so states that lead back through here
        // pick up changes made meanwhile.
        case 1:
            for (int32_t i = 0; i < count_; ++i) {
                RefreshEntry(entries_[i]);
            }
            RefreshRows();
            state_ = 2;
            break;
        case 2: {
            const int32_t d = ListDecision();
            const int32_t c = GetScreenCursor(list);
            // The card and the message are updated before the decision is handled, so they already
            // match the row that was decided.
            ShowEntry(c);
            OnCursor(c);
            SetHelp(kCardGuide, BoardGuide());
            // The help window's answer is looked at only while the list has no decision, so the
            // list wins if both arrive in one pass.
            if (d < 0) {
                const int32_t h = GetScreenDecision(helpWindowHandle_);
                if (h >= 0) {
                    CloseScreen(helpWindowHandle_);
                }
                if (h == kCardGuide) {
                    // Stops the list entirely, because state 4 has to wait for the help window to
                    // close before the card can open.
                    SetScreenFlags(list, MenuScreen::kFlagInputOff);
                    state_ = 4;
                } else if (h == kBoardGuide && BoardGuide() == kBoardGuide) {
                    // Enter and Cancel are blocked but the cursor still moves, which lets the
                    // board in state 8 follow the selected row.
                    SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                    RunChild(1, 0);
                    state_ = 8;
                }
            } else if (d == kCancel) {
                state_ = OnCancel();
            } else if (d < count_ && (IgnoresUnavailable() || entries_[d].unavailable == 0)) {
                // Stored before OnDecide runs, so that step can tell which row was taken.
                decided_ = d;
                state_ = OnDecide();
            } else {
                // Refused: the list asks again.
                decided_ = d;
                OpenScreen(list);
            }
            break;
        }
        case 3:
            return IsScreenStatus(list, 4) || IsScreenStatus(list, 6) ? 3 : 2;
        case 4:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                // Exchanges the full input stop for one on Enter and Cancel, so the cursor can
                // change the player while the card is open.
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                RunCardChild(*this, layer_ + 8);
                ShowOnCard(cardEntry_);
                state_ = 5;
            }
            break;
        case 5: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                state_ = 6;
            } else if (step == CardChildStep::kFollowing) {
                const int32_t c = GetScreenCursor(list);
                ShowEntry(c);
                ShowOnCard(c);
                OnCursor(c);
            }
            break;
        }
        case 6:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            OpenHelp();
            state_ = 2;
            break;
        // Returns 3 without changing the state, since Open needs it to know where to continue.
        case 7:
        case 14:
            return 3;
        case 8: {
            int32_t c = GetScreenCursor(list);
            // A list without a cursor counts as row 0. Past the last entry, the board is given
            // player id 0 below.
            c = c < 0 ? 0 : c;
            ShowEntry(c);
            ShowOnCard(c);
            if (MenuCtrl_FormationBoard* board = Board()) {
                board->SelectPlayer(c < count_ ? entries_[c].member.player_id : 0);
            }
            // The board has closed itself, so the list gets Enter and Cancel back and the help
            // window is opened again.
            if (GetActiveChild() == nullptr) {
                ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                OpenHelp();
                state_ = 2;
            }
            break;
        }
        case 10:
            SetScreenFlags(list, MenuScreen::kFlagInputOff);
            ClearScreenFlags(handles_[kPrompt], kAllFlags);
            OpenScreen(handles_[kPrompt]);
            SetHelp(-1, -1);
            state_ = 11;
            break;
        case 11: {
            const int32_t a =
                IsScreenStatus(handles_[kPrompt], 4) ? GetScreenDecision(handles_[kPrompt]) : -1;
            if (a != 0 && a != 1) {
                break;
            }
            CloseScreen(handles_[kPrompt]);
            // LeaveOnFirstAnswer selects which answer leaves: 0 when it is true, 1 when it is
            // false. The other one goes back to the list through state 12.
            if ((LeaveOnFirstAnswer() ? 0 : 1) == a) {
                PopAndCloseScreens();
                state_ = 13;
            } else {
                state_ = 12;
            }
            break;
        }
        case 12:
            // Also removes the input stop set in state 10; without this the reopened list would
            // not react.
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            state_ = 2;
            break;
        case 13:
            // Reports the end only when all screens have reached status 6, so the closing can play
            // out first.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
