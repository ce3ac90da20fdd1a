/*
 * Shows a club's players, manager and, for the own club, scout in one list, with a panel for the
 * row under the cursor and child menus for the cards and the formation board. BuildRecords fills
 * records_ first, and the list, cards and board are then set from it by row index. Update runs the
 * browsing loop in states 1 to 3 and a group of states for each child, where next_ names the state
 * to enter once a screen has closed and pending_ the kind of card still to open. Position sorting
 * and the staff screens come through hooks, which must be set before the menu is set up.
 */
#include "standard/menu/player/MenuCtrl_ClubMemList.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"

namespace {

// One set of hooks serves every instance of the menu, and it is read while screens are made and
// again while the menu runs.
ClubMemberHooks gHooks;

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kHidden = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;
constexpr int32_t kBoardMembers = 23;

void LogMissing(const char* what) {
    static bool logged[3] = {};
    // The first letter picks the slot: "position grouping" uses 0, "card set-up" 1 and "staff
    // panel" 2. A new text starting with p or c would share a slot, and whichever came first would
    // silence the other.
    const int32_t k = what[0] == 'p' ? 0 : (what[0] == 'c' ? 1 : 2);
    if (!logged[k]) {
        std::fprintf(stderr, "club member list: no %s hook; left out\n", what);
        logged[k] = true;
    }
}

}  // namespace

void SetClubMemberHooks(const ClubMemberHooks& hooks) {
    gHooks = hooks;
}

void MenuCtrl_ClubMemList::Setup(const void* block, uint32_t size) {
    int32_t club = sim_state().own.squad.club_id;
    // Without a block, or with one too short for an id, the own club is shown.
    if (block != nullptr && size >= sizeof club) {
        std::memcpy(&club, block, sizeof club);
    }
    SetParams(club);
}

void MenuCtrl_ClubMemList::SetParams(int32_t clubId) {
    club_ = clubId;
    CreateScreens();
}

void MenuCtrl_ClubMemList::BuildRecords() {
    std::memset(static_cast<void*>(records_), 0, sizeof records_);
    count_ = 0;
    const bool own = sim_is_own_club(club_);
    // Copies the valid players to the front of records_, sorts them and appends the manager. The
    // scout is added by the caller, so staff rows follow the players: 20 players take rows 0 to
    // 19, the manager row 20 and the scout row 21.
    auto take = [&](const SquadRecord& squad) {
        for (const SquadMember& m : squad.members) {
            if (!sim_is_valid_player_id(m.player_id)) {
                continue;
            }
            MemberRecord& r = records_[count_++];
            r.kind = MemberRecord::kPlayer;
            r.player = m;
            // The row flag is worked out last because RowFlag reads the record being filled.
            r.rowFlag = RowFlag(r);
        }
        players_ = count_;
        if (gHooks.sortByPosition != nullptr) {
            // Source and target are the same array, so the sort works in place. The count it
            // returns replaces the old one and decides where the manager goes.
            players_ = gHooks.sortByPosition(records_, records_, kBoardMembers, count_);
            count_ = players_;
        } else {
            LogMissing("position grouping");
        }
        MemberRecord& manager = records_[count_];
        manager.kind = MemberRecord::kManager;
        manager.staff = squad.manager;
        manager.rowFlag = RowFlag(manager);
        managerIndex_ = count_++;
    };
    if (own) {
        take(sim_state().own.squad);
        MemberRecord& scout = records_[count_];
        scout.kind = MemberRecord::kScout;
        scout.staff = sim_state().own.scout_staff;
        scout.rowFlag = RowFlag(scout);
        scoutIndex_ = count_++;
    } else {
        // Another club's squad is built in match squad 0 between mark and clear. The members and
        // manager must be copied out before the clear, so take runs inside the pair. If no squad
        // can be built, no rows are added.
        sim_match_squads_mark();
        if (SquadRecord* squad = sim_build_squad(club_, sim_match_squad(0))) {
            take(*squad);
        }
        sim_match_squads_clear();
        scoutIndex_ = -1;
    }
}

void MenuCtrl_ClubMemList::CreateScreens() {
    BuildRecords();
    AllocScreenHandles(6);
    handles_[kList] = AddSystemScreen<ClubMemberListScreen>(*this);
    handles_[kPlayerPanel] = AddSystemScreen<PlayerStyleCard>(*this);
    // The staff panels are added as a pair: if one hook is missing, neither is made.
    if (gHooks.addManagerPanel != nullptr && gHooks.addScoutPanel != nullptr) {
        handles_[kManagerPanel] = gHooks.addManagerPanel(*this);
        handles_[kScoutPanel] = gHooks.addScoutPanel(*this);
    } else {
        LogMissing("staff panel");
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (auto* list = static_cast<ClubMemberListScreen*>(GetScreen(handles_[kList]))) {
        // The list is given the own club's id, not the id of the club on show.
        list->SetMembers(records_, count_, sim_state().own.squad.club_id);
    }
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    AllocChildren(4);
    // The children are made in the slot order that Update computes from its states: 0 player card,
    // 1 manager card, 2 scout card, 3 formation board. Changing this order would open the wrong
    // child.
    CreatePlayerCard(0, 0, 0);
    MenuCtrl* managerCard = CreateManagerCard(0);
    MenuCtrl* scoutCard = CreateScoutCard(0);
    // Null stands for a missing staff member; the scout's hook gets it for every club but the own
    // one.
    const StaffEntry* manager = managerIndex_ >= 0 ? &records_[managerIndex_].staff : nullptr;
    const StaffEntry* scout = scoutIndex_ >= 0 ? &records_[scoutIndex_].staff : nullptr;
    if (gHooks.setManager != nullptr && gHooks.setScout != nullptr) {
        if (managerCard != nullptr) {
            gHooks.setManager(managerCard, manager, club_);
        }
        if (scoutCard != nullptr) {
            gHooks.setScout(scoutCard, scout, club_);
        }
    } else {
        LogMissing("card set-up");
    }
    FormationBoardData board{};
    // The board has 23 places, so with 25 players the last two are left off. Taking the first
    // players_ rows also keeps staff records out, whose union holds no player.
    const int32_t n = players_ < kBoardMembers ? players_ : kBoardMembers;
    for (int32_t i = 0; i < n; ++i) {
        const SquadMember& m = records_[i].player;
        board.members[i] = {m.home_x,    m.home_y, m.shirt_number, sim_position_line(m.position),
                            m.player_id, 0};
    }
    if (manager != nullptr) {
        if (const ManagerMaster* mm = sim_manager_master_of(*manager)) {
            // Cells are numbered row by row, five to a row: cell 13 is column 3, row 2.
            board.zoneColumn = mm->zone_cell % 5;
            board.zoneRow = mm->zone_cell / 5;
            board.zoneLevel = mm->style_class;
        }
    }
    MenuCtrl_FormationBoard::CreateFor(*this, board);
    // With -1 no row counts as shown, so the first ShowRow fills panel and card.
    panelRecord_ = -1;
    cardRecord_ = -1;
    state_ = 0;
}

void MenuCtrl_ClubMemList::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_ClubMemList::Open() {
    OpenScreens();
    // Opening again after leaving or after a finished step starts at browsing.
    if (state_ == 4 || state_ == 22 || state_ == 23) {
        state_ = 1;
    } else if (state_ == 8 || state_ == 12 || state_ == 16 || state_ == 20) {
        // These states step back to the one that runs their child again: 8 to 5, 12 to 9, 16 to 13
        // and 20 to 17.
        state_ -= 3;
    }
    pending_ = 0;
}

void MenuCtrl_ClubMemList::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_ClubMemList::Start() {
    for (int32_t h : {handles_[kList], handles_[kPlayerPanel], handles_[kManagerPanel],
                      handles_[kScoutPanel], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(1, 6);
    StartScreens();
    for (int32_t h : handles_) {
        // Everything is hidden first, then the list and the player panel are shown again, which
        // suits row 0 when it is a player.
        SetScreenFlags(h, kHidden);
    }
    ClearScreenFlags(handles_[kList], kHidden);
    ClearScreenFlags(handles_[kPlayerPanel], kHidden);
    table_ = MenuTextFileTable(messages_);
    message_ = MessageWindow::Message{&table_, kMessageId};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
    ShowRow(0);
    // The staff panels are filled once here and later only shown or hidden, because a club has a
    // single manager and scout row.
    if (gHooks.showStaff != nullptr) {
        for (Screen s : {kManagerPanel, kScoutPanel}) {
            const int32_t i = s == kManagerPanel ? managerIndex_ : scoutIndex_;
            if (MenuScreen* panel = GetScreen(handles_[s]); panel != nullptr && i >= 0) {
                gHooks.showStaff(panel, records_[i].staff);
            }
        }
    }
    state_ = 1;
}

int32_t MenuCtrl_ClubMemList::CursorKind() const {
    const int32_t c = GetScreenCursor(handles_[kList]);
    // A cursor outside the rows counts as a player, so the player panel and its help are used.
    return c >= 0 && c < count_ ? records_[c].kind : MemberRecord::kPlayer;
}

void MenuCtrl_ClubMemList::HelpForKind(int32_t kind) {
    // Help numbers and kinds are crossed: the manager (kind 2) has help 3 and the scout (kind 3)
    // help 2. State 2 of Update turns them back.
    SetHelp(kind == MemberRecord::kManager ? 3 : (kind == MemberRecord::kScout ? 2 : 1), 6);
}

void MenuCtrl_ClubMemList::ShowRow(int32_t row) {
    if (row < 0 || row >= count_) {
        return;
    }
    const MemberRecord& r = records_[row];
    // Only a new player row is sent to the panel, so this can be called on every update.
    if (r.kind == MemberRecord::kPlayer && row != panelRecord_) {
        if (auto* panel = static_cast<PlayerCard*>(GetScreen(handles_[kPlayerPanel]))) {
            panel->SetPlayer(r.player, club_);
        }
    }
    // Staff rows are remembered here but not in cardRecord_. Going from player row 3 to the
    // manager and back therefore fills the panel again, while the card, still on row 3, is left
    // alone.
    panelRecord_ = row;
    if (r.kind == MemberRecord::kPlayer && row != cardRecord_) {
        cardRecord_ = row;
        if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(kPlayerCard))) {
            card->SetPlayer(r.player, nullptr, club_, 0);
        }
    }
}

void MenuCtrl_ClubMemList::ShowPanels() {
    // Shows the panel that fits the cursor's kind, hides the other two and sets the matching help,
    // all from the present cursor, so it can run on every update.
    const int32_t kind = CursorKind();
    ShowRow(GetScreenCursor(handles_[kList]));
    const Screen shown = kind == MemberRecord::kManager ? kManagerPanel
                         : kind == MemberRecord::kScout ? kScoutPanel
                                                        : kPlayerPanel;
    for (Screen s : {kPlayerPanel, kManagerPanel, kScoutPanel}) {
        if (s == shown) {
            ClearScreenFlags(handles_[s], kHidden);
        } else {
            SetScreenFlags(handles_[s], kHidden);
        }
    }
    HelpForKind(kind);
}

// Returns 0 while loading, 1 when loaded, 2 while running and 3 when state 22 finds the screens
// closed. Each child owns a start state, a running state and an end state: 5 to 7, 9 to 11, 13 to
// 15 and 17 to 19.
int32_t MenuCtrl_ClubMemList::Update() {
    const int32_t list = handles_[kList];
    const int32_t help = helpWindowHandle_;
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            ClearScreenFlags(list, 31);
            OpenScreen(list);
            for (Screen s : {kPlayerPanel, kManagerPanel, kScoutPanel}) {
                OpenScreen(handles_[s]);
            }
            ShowPanels();
            // An old help choice would otherwise be read in state 2 and reopen the card just
            // closed.
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 2;
            break;
        case 2: {
            ShowPanels();
            // A decision on the list comes before the help choice, and the handler it calls names
            // the next state.
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d >= 0) {
                next_ = d == kCancel ? OnCancel() : OnDecide(d);
                state_ = 3;
                break;
            }
            const int32_t h = GetScreenDecision(help);
            // Turns the help number into the kind to open: 1 gives 1, 3 gives 2 and 2 gives 3, the
            // last only if there is a scout.
            if (h == 1) {
                pending_ = 1;
            } else if (h == 3) {
                pending_ = 2;
            } else if (h == 2 && scoutIndex_ >= 0) {
                pending_ = 3;
            } else if (h == 6) {
                CloseScreen(help);
                next_ = 17;
                state_ = 3;
                break;
            }
            // pending_ may also come from a card that closed because the cursor reached another
            // kind; its successor then opens without a key press. Kind 2 gives state 9.
            if (pending_ >= 1 && pending_ <= 3) {
                next_ = 1 + 4 * pending_;
                CloseScreen(help);
                state_ = 3;
            }
            break;
        }
        case 3:
            // One condition is enough: after a help choice the help window must close, while after
            // a list decision the list is already at status 4.
            if (!IsScreenStatus(help, 6) && !IsScreenStatus(list, 4)) {
                break;
            }
            SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            if (next_ == 1) {
                ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                state_ = 1;
            } else if (next_ == 17 || next_ == 21) {
                state_ = next_;
            } else if (next_ == 5 || next_ == 9 || next_ == 13) {
                // The row is brought up to date before its card starts.
                ShowRow(GetScreenCursor(list));
                state_ = next_;
            } else {
                // Any other value of next_ ends the menu, and that value becomes the state it
                // leaves in.
                PopAndCloseScreens();
                state_ = next_;
            }
            pending_ = 0;
            break;
        case 5:
        case 9:
        case 13:
        case 17: {
            // The child's slot follows from the state: 5 gives 0, 9 gives 1, 13 gives 2 and 17
            // gives 3.
            const int32_t child = (state_ - 5) / 4;
            RunChild(child, 0);
            if (MenuCtrl* c = GetChild(child); c != nullptr && child == kPlayerCard) {
                c->SetLayer(layer_ + 8);
                // Clearing the remembered row makes ShowRow fill the card anew even for an
                // unchanged cursor.
                cardRecord_ = -1;
                ShowRow(GetScreenCursor(list));
            }
            state_ += 1;
            break;
        }
        case 6: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                next_ = 1;
                state_ = 7;
            } else if (step == CardChildStep::kFollowing) {
                const int32_t kind = CursorKind();
                if (kind == MemberRecord::kPlayer) {
                    // The player card stays open while the cursor moves from player to player; a
                    // staff row needs another card, so this one is asked to close.
                    ShowRow(GetScreenCursor(list));
                } else if (pending_ == 0) {
                    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(kPlayerCard))) {
                        card->RequestClose();
                    }
                    pending_ = kind;
                }
            }
            break;
        }
        case 10:
        case 14: {
            const int32_t own = state_ == 10 ? MemberRecord::kManager : MemberRecord::kScout;
            const int32_t kind = CursorKind();
            // Once pending_ is set the close is not asked for again, though the cursor may keep
            // moving until the card is gone.
            if (kind != own && pending_ == 0) {
                if (gHooks.requestStaffClose != nullptr) {
                    gHooks.requestStaffClose(GetChild(state_ == 10 ? kManagerCard : kScoutCard));
                }
                pending_ = kind;
            }
            // The state ends when no child is active, whether the user closed the card or the
            // cursor left its kind.
            if (GetActiveChild() == nullptr) {
                next_ = 1;
                state_ += 1;
            }
            break;
        }
        case 18:
            ShowPanels();
            if (auto* board = dynamic_cast<MenuCtrl_FormationBoard*>(GetChild(kBoard))) {
                const int32_t c = GetScreenCursor(list);
                // Unlike the cards, the board stays open on every row; a staff row selects player
                // 0.
                board->SelectPlayer(c >= 0 && c < count_ && records_[c].kind == 1
                                        ? records_[c].player.player_id
                                        : 0);
            }
            if (GetActiveChild() == nullptr) {
                next_ = 1;
                state_ = 19;
            }
            break;
        case 7:
        case 11:
        case 15:
        case 19:
            // A card closed for a row of another kind keeps that kind pending: back in state 2
            // its card opens.
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            state_ = next_;
            break;
        case 21:
            OwnStep();
            break;
        case 22:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
