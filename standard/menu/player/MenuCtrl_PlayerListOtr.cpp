/*
 * Lists another club's players, and in the extended class lets the user make an offer for one.
 * Entries are taken from the club's squad, which is built in a shared work record and is there
 * only inside WithClubSquad. The plain list closes on a decision or a cancel, while the extended
 * one keeps the list open under a popup and waits in its own state for the choice. An accepted
 * choice becomes one of the two negotiation targets and is reported through result_.
 */
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"

#include <cstring>

#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_OfferPopup.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/MenuScreen.h"

namespace {

// The roster flags that rule out an offer: 0x10000000, 0x4000, 0x2000, 0x1000 and 0x800 together.
constexpr uint32_t kBlocked = 0x10007800u;
constexpr int32_t kBoardMembers = 23;
constexpr int32_t kOldAge = 43;

// The club's squad in the match squad work record (marked and cleared around its use).
template <class F>
void WithClubSquad(int32_t club, F&& use) {
    sim_match_squads_mark();
    if (SquadRecord* squad = sim_build_squad(club, sim_match_squad(0))) {
        use(*squad);
    }
    sim_match_squads_clear();
}

}  // namespace

// Gives 0 when the club has no squad. Members with an invalid id are skipped without leaving a
// gap, and those beyond kMaxEntries are dropped.
int32_t BuildOtherClubEntries(PlayerListEntry* entries, int32_t club) {
    int32_t n = 0;
    WithClubSquad(club, [&](const SquadRecord& squad) {
        for (const SquadMember& m : squad.members) {
            if (!sim_is_valid_player_id(m.player_id) || n >= MenuCtrl_PlayerList::kMaxEntries) {
                continue;
            }
            PlayerListEntry& e = entries[n++];
            std::memcpy(&e.member, &m, sizeof e.member);
            e.club_id = squad.club_id;
            e.offer_state = 3;
            e.value = 0;
            e.unavailable = 0;
        }
    });
    return n;
}

void MenuCtrl_PlayerListOtr::Setup(const void* block, uint32_t size) {
    OtherClubListParams params{};
    // A missing or short block is not read in part; the list is then set up from the empty
    // parameters.
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    Setup(params);
}

void MenuCtrl_PlayerListOtr::Setup(const OtherClubListParams& p) {
    result_ = p.result;
    club_ = p.clubId;
    messageFile_ = p.messageFile;
    messageId_ = p.messageId;
    noDecision_ = p.noDecision;
    noCancel_ = p.noCancel;
    listKind_ = 1;
    TakeEntries(p.entries, p.count);
    // Comes last, after the list kind and entries are set. The call is virtual, so the extended
    // class also makes its popup here.
    CreateScreens();
}

// Places past the last entry stay zero, and an invalid club leaves the whole board zero.
void MenuCtrl_PlayerListOtr::FillBoard(FormationBoardData* data) const {
    std::memset(data, 0, sizeof *data);
    if (!ValidClub()) {
        return;
    }
    const int32_t n = count_ < kBoardMembers ? count_ : kBoardMembers;
    for (int32_t i = 0; i < n; ++i) {
        const SquadMember& m = entries_[i].member;
        FormationBoardMember& b = data->members[i];
        b.x = m.home_x;
        b.y = m.home_y;
        b.number = m.shirt_number;
        b.kind = sim_position_line(m.position);
        b.playerId = m.player_id;
    }
    WithClubSquad(club_, [&](const SquadRecord& squad) {
        if (const ManagerMaster* manager = sim_manager_master_of(squad.manager)) {
            // zone_cell counts along rows of five: cell 13 is column 3, row 2.
            data->zoneColumn = manager->zone_cell % 5;
            data->zoneRow = manager->zone_cell / 5;
            data->zoneLevel = manager->style_class;
        }
    });
}

// The return value is the next state; 13 is the closing one, which Update of the extended class
// also enters after an offer.
int32_t MenuCtrl_PlayerListOtr::OnDecide() {
    PopAndCloseScreens();
    return 13;
}

int32_t MenuCtrl_PlayerListOtr::OnCancel() {
    PopAndCloseScreens();
    return 13;
}

// ---- with offers ----

int32_t MenuCtrl_PlayerListOtrEx::CursorMessage(uint32_t flags, int32_t willingness) {
    // Unblocked players are graded by willingness: 0 gives 210, 35 gives 212, 80 gives 214 and 81
    // gives 215.
    if ((flags & kBlocked) == 0) {
        static constexpr int32_t kSteps[5] = {0, 20, 40, 60, 80};
        for (int32_t k = 0; k < 5; ++k) {
            if (willingness <= kSteps[k]) {
                return 210 + k;
            }
        }
        return 215;
    }
    // The tests run in order of precedence, so flags 0x5000 give 231 and not 230. A player blocked
    // by 0x2000 alone ends at 210.
    if ((flags & 0x4000u) != 0) {
        return 231;
    }
    if ((flags & 0x1000u) != 0) {
        return 230;
    }
    if ((flags & 0x800u) != 0) {
        return 220;
    }
    return (flags & 0x10000000u) != 0 ? 240 : 210;
}

void MenuCtrl_PlayerListOtrEx::CreateScreens() {
    // The base makes the card and the board first, which puts the popup in slot 2, where Popup and
    // RunChild look for it.
    MenuCtrl_PlayerListOtr::CreateScreens();
    CreateChild<MenuCtrl_OfferPopup>();
}

MenuCtrl_OfferPopup* MenuCtrl_PlayerListOtrEx::Popup() const {
    return dynamic_cast<MenuCtrl_OfferPopup*>(GetChild(2));
}

// Gives 0 for a player who can get an offer and 1 for one who cannot, such as anyone aged 43 or
// more. A roster entry with a different player id counts as having no flags.
int32_t MenuCtrl_PlayerListOtrEx::RowValue(const PlayerListEntry& e) {
    const RosterEntry* r = sim_club_roster_entry(e.club_id, e.member.player_id);
    const uint32_t flags = r != nullptr && r->player_id == e.member.player_id ? r->flags : 0;
    const bool open = (flags & kBlocked) == 0 && e.member.age < kOldAge &&
                      sim_offer_willingness(e.club_id, e.member.player_id) > 0;
    return open ? 0 : 1;
}

void MenuCtrl_PlayerListOtrEx::OnCursor(int32_t index) {
    if (index < 0 || index >= count_) {
        return;
    }
    const PlayerListEntry& e = entries_[index];
    const RosterEntry* r = sim_club_roster_entry(e.club_id, e.member.player_id);
    const uint32_t flags = r != nullptr && r->player_id == e.member.player_id ? r->flags : 0;
    SetMessageOnce(&table_,
                   CursorMessage(flags, sim_offer_willingness(e.club_id, e.member.player_id)));
}

int32_t MenuCtrl_PlayerListOtrEx::OnDecide() {
    MenuCtrl_OfferPopup* popup = Popup();
    if (popup == nullptr) {
        return MenuCtrl_PlayerListOtr::OnDecide();
    }
    const int32_t list = Handle(kList);
    SetScreenFlags(list, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
    float at[2] = {0, 0};
    GetScreenCursorPos(list, at);
    at[0] += 4;
    // The popup opens below the cursor, but above it from row 7 on: at height 200, row 6 puts it
    // at 214 and row 7 at 152.
    at[1] += GetScreenLastCursor(list) > 6 ? -48 : 14;
    popup->SetParams(entries_[decided_], at, PopupMode());
    RunChild(2, 0);
    SetHelp(-1, -1);
    return kPopupState;
}

void MenuCtrl_PlayerListOtrEx::MakeOffer(const PlayerListEntry& e, int32_t choice) {
    PersonnelRequest target{};
    target.player_id = e.member.player_id;
    target.club_id = static_cast<uint16_t>(e.club_id);
    target.source = kSourceRoster;
    target.age = e.member.age;
    target.mode = choice;
    // Both targets are cleared first, so that at most the new one is set afterwards. Choice 2
    // fills target a, any other target b.
    if (sim_negotiation_a_is_set()) {
        sim_clear_negotiation_a();
    }
    if (sim_negotiation_b_is_set()) {
        sim_clear_negotiation_b();
    }
    if (choice == 2) {
        sim_set_negotiation_a(target);
    } else {
        sim_set_negotiation_b(target, 1);
    }
}

int32_t MenuCtrl_PlayerListOtrEx::Update() {
    if (state_ != kPopupState) {
        return MenuCtrl_PlayerListOtr::Update();
    }
    // The list stays locked until the popup has closed; its choice is read only after that.
    if (GetActiveChild() != nullptr) {
        return 2;
    }
    MenuCtrl_OfferPopup* popup = Popup();
    choice_ = popup != nullptr ? popup->GetChoice() : 0;
    if (choice_ == 1 || choice_ == 2) {
        MakeOffer(entries_[decided_], choice_);
        PopAndCloseScreens();
        // The caller's result is written only when an offer was made, and a null pointer means
        // nobody asked for it.
        if (result_ != nullptr) {
            *result_ = 1;
        }
        state_ = 13;
    } else {
        const int32_t list = Handle(kList);
        // Without an offer the lock from OnDecide is lifted, and state 2 hands the list back to
        // the base Update.
        ClearScreenFlags(list, 31);
        OpenScreen(list);
        SetHelp(1, BoardGuide());
        state_ = 2;
    }
    return 2;
}
