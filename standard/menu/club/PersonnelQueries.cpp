/*
 * Counts the staff candidates on file, groups member records by position line, and hands both to
 * the personnel hub and the club member list as hooks. The counts read the season state anew at
 * each call, so a non-zero result means a change is possible at that moment.
 * InstallPersonnelQueries ties it together: its lambdas capture nothing and find the concrete
 * panel or card by dynamic_cast.
 */
#include "standard/menu/club/PersonnelQueries.h"

#include <cstring>

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/club/ManagerDetailScreen.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"
#include "standard/menu/club/ScoutDetailScreen.h"
#include "standard/menu/player/MenuCtrl_ClubMemList.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kManagerIdEnd = 679;
constexpr int32_t kScoutIdEnd = 308;
constexpr int32_t kFormerPlayerSlots = 5;
constexpr int32_t kSpecialSlots = 2;
constexpr int32_t kMaxRecords = 23;

// A null list counts as empty. `end` is exclusive, so with 679 the ids 1 to 678 count, while 0 and
// negative ids are taken as free slots.
int32_t CountIds(const StaffCandidate* list, int32_t slots, int32_t end) {
    int32_t n = 0;
    for (int32_t i = 0; list != nullptr && i < slots; ++i) {
        n += list[i].staff_id > 0 && list[i].staff_id < end ? 1 : 0;
    }
    return n;
}

}  // namespace

int32_t CountManagerCandidates() {
    StaffCandidate former[kFormerPlayerSlots];
    // The copy takes its size from the local array, so this stops the build if the block in the
    // season state ever holds a different number of bytes.
    static_assert(sizeof former == sizeof(OwnClubBlock::staff_candidates));
    std::memcpy(former, sim_state().own.staff_candidates, sizeof former);
    return CountIds(sim_manager_candidate_list(), kSimStaffCandidateSlots, kManagerIdEnd) +
           CountIds(former, kFormerPlayerSlots, kManagerIdEnd) +
           CountIds(sim_special_manager_offers(), kSpecialSlots, kManagerIdEnd);
}

int32_t CountScoutCandidates() {
    return CountIds(sim_scout_candidate_list(), kSimStaffCandidateSlots, kScoutIdEnd);
}

int32_t SortMemberRecordsByPosition(MemberRecord* out, const MemberRecord* in, int32_t limit,
                                    int32_t count) {
    if (out == nullptr || in == nullptr || limit <= 0 || count <= 0) {
        return 0;
    }
    limit = limit < kMaxRecords ? limit : kMaxRecords;
    // Records are gathered here first, which is what lets `out` be the same array as `in`. The
    // limit applies in source order before the grouping: with limit 2, a keeper standing third
    // among the valid records is left out.
    MemberRecord scratch[kMaxRecords];
    int32_t lines[kMaxRecords];
    int32_t n = 0;
    for (int32_t i = 0; i < count && n < limit; ++i) {
        if (sim_is_valid_player_id(in[i].player.player_id)) {
            std::memcpy(&scratch[n], &in[i], sizeof(MemberRecord));
            lines[n] = sim_position_line(in[i].player.position);
            ++n;
        }
    }
    int32_t k = 0;
    for (int32_t line = 0; line < 4; ++line) {
        for (int32_t i = 0; i < n; ++i) {
            if (lines[i] == line) {
                std::memcpy(&out[k++], &scratch[i], sizeof(MemberRecord));
            }
        }
    }
    return k;
}

void InstallPersonnelQueries() {
    PersonnelHooks hooks;
    hooks.managerChangePossible = CountManagerCandidates;
    hooks.scoutChangePossible = CountScoutCandidates;
    SetPersonnelHooks(hooks);
    // The club member list's staff panels and cards.
    ClubMemberHooks members;
    members.addManagerPanel = [](MenuCtrl& ctrl) {
        return AddSystemScreen<ManagerDetailPanel>(ctrl);
    };
    members.addScoutPanel = [](MenuCtrl& ctrl) { return AddSystemScreen<ScoutDetailPanel>(ctrl); };
    // A null panel or one of another type fails the cast and the call does nothing; the card hooks
    // below work the same way.
    members.showStaff = [](MenuScreen* panel, const StaffEntry& entry) {
        if (auto* p = dynamic_cast<StaffDetailScreen*>(panel)) {
            p->SetStaff(entry);
        }
    };
    members.setManager = [](MenuCtrl* card, const StaffEntry* entry, int32_t club) {
        if (auto* c = dynamic_cast<MenuCtrl_ManagerCard*>(card)) {
            c->SetManager(entry, club, 0);
        }
    };
    members.setScout = [](MenuCtrl* card, const StaffEntry* entry, int32_t club) {
        if (auto* c = dynamic_cast<MenuCtrl_ScoutCard*>(card)) {
            c->SetScout(entry, club, 0);
        }
    };
    members.requestStaffClose = [](MenuCtrl* card) {
        if (auto* c = dynamic_cast<StaffCardCtrl*>(card)) {
            c->RequestClose();
        }
    };
    members.sortByPosition = SortMemberRecordsByPosition;
    SetClubMemberHooks(members);
}
