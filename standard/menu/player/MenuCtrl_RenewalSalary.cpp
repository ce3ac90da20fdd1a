/*
 * Adapts the shared player list so that it keeps offering contract talks until nobody is left
 * waiting. Setup builds the rows and CountPending matches them against a fresh candidate table.
 * Deciding a row pushes the talk, and Open recounts when the list is opened again, closing it once
 * the count reaches zero. IsUnavailable is the common test behind both the row state and the
 * count, so the two agree.
 */
#include "standard/menu/player/MenuCtrl_RenewalSalary.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kTalkHeld = 0x400u;
constexpr uint32_t kNotListed = 0x8000u | 0x10000u;
constexpr int32_t kTalkKind = 2;
constexpr int32_t kBoardMembers = 23;

}  // namespace

void MenuCtrl_RenewalSalary::Setup(const void*, uint32_t) {
    count_ = BuildList(entries_);
    count_ =
        SortPlayersByPosition(entries_, entries_, count_ < kBoardMembers ? count_ : kBoardMembers);
    messageFile_ = kRenewalFile;
    messageId_ = kRenewalMessage;
    listKind_ = 0;
    // The count walks entries_ up to count_, so it has to follow the building and sorting of the
    // rows.
    CountPending();
    CreateScreens();
}

bool MenuCtrl_RenewalSalary::Accept(const SquadMember& m) {
    return (m.flags & kNotListed) == 0;
}

// The talk flag is read from the season data, not from the row's copy, which may predate a talk. A
// held talk refuses the player even if he is still in the candidate table; unused candidate
// entries are skipped by the id check.
int32_t MenuCtrl_RenewalSalary::IsUnavailable(const PlayerListEntry& e) {
    const int32_t id = e.member.player_id;
    const SquadMember* m = sim_own_member_by_player(id);
    if (m != nullptr && m->player_id == id && (m->flags & kTalkHeld) != 0) {
        return 1;
    }
    for (const RenewalCandidate& c : candidates_) {
        if (sim_is_valid_player_id(c.player_id) && c.player_id == id) {
            return 0;
        }
    }
    return 1;
}

void MenuCtrl_RenewalSalary::RefreshEntry(PlayerListEntry& entry) {
    const SquadMember* m = sim_own_member_by_player(entry.member.player_id);
    if (m != nullptr && m->player_id == entry.member.player_id) {
        entry.member = *m;
    }
    entry.unavailable = IsUnavailable(entry);
}

// With 20 rows and three candidates among them, one of whom has had his talk, the result is 2.
int32_t MenuCtrl_RenewalSalary::CountPending() {
    sim_list_renewal_candidates(candidates_);
    pending_ = 0;
    for (int32_t i = 0; i < count_; ++i) {
        if (sim_is_valid_player_id(entries_[i].member.player_id) &&
            IsUnavailable(entries_[i]) == 0) {
            ++pending_;
        }
    }
    return pending_;
}

// State 13 means the list is already leaving, so a further call must not reopen it.
void MenuCtrl_RenewalSalary::Open() {
    if (state_ == 13) {
        return;
    }
    if (CountPending() <= 0) {
        PopAndCloseScreens();
        state_ = 13;
        return;
    }
    MenuCtrl_PlayerList::Open();
}

void MenuCtrl_RenewalSalary::Start() {
    MenuCtrl_PlayerList::Start();
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(Handle(kPrompt)))) {
        prompt->SetMessageText(MessageTableGetTextOrBlank(table_, kLeaveQuestion));
    }
}

int32_t MenuCtrl_RenewalSalary::OnDecide() {
    const int32_t block[3] = {kTalkKind, entries_[decided_].member.player_id, 0};
    MenuPushRequest r{"EV_TRANSFER", 2097152u, "MenuCtrl_EvTransfer", block, sizeof block, 39, 1};
    // If the push fails, the list is opened again and no talk is counted.
    if (!MenuPushController(*this, "renewal list", r)) {
        OpenScreen(Handle(kList));
        return 2;
    }
    ++talks_;
    CloseScreens();
    return 3;
}

int32_t MenuCtrl_RenewalSalary::OnResume() {
    // Open counted the players still waiting; the rows keep their order.
    return 1;
}

// The pending count decides between asking first (10) and leaving at once (13, the state Open also
// uses).
int32_t MenuCtrl_RenewalSalary::OnCancel() {
    if (pending_ >= 1) {
        return 10;
    }
    PopAndCloseScreens();
    return 13;
}
