/*
 * Searches the own squad first, copying its members whole, and then the rosters of the regular
 * clubs, whose entries are converted to member records. Both passes append to the same array and
 * share one count. The array is finally grouped in place, and the sort's result is returned as the
 * count.
 */
#include "standard/menu/info/NationalSquad.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl.h"

int32_t CollectNationalSquad(const int32_t ids[kNationalSquadIds],
                             InfoPlayerRecord out[kNationalSquadIds]) {
    std::memset(static_cast<void*>(out), 0, sizeof(InfoPlayerRecord) * kNationalSquadIds);
    // The number of valid ids is the most that can be found: with 23 of them the search ends at
    // the 23rd record. It is at most 33, so out cannot overflow.
    int32_t target = 0;
    for (int32_t k = 0; k < kNationalSquadIds; ++k) {
        target += sim_is_valid_player_id(ids[k]) ? 1 : 0;
    }
    int32_t n = 0;
    // Whether the id is one of the squad's valid ids.
    const auto listed = [&](int32_t id) {
        for (int32_t k = 0; k < kNationalSquadIds; ++k) {
            if (ids[k] == id) {
                return true;
            }
        }
        return false;
    };
    const SquadRecord& own = sim_state().own.squad;
    for (const SquadMember& m : own.members) {
        if (n >= target) {
            break;
        }
        // The validity check is needed beside the lookup, because listed also matches invalid ids
        // that stand in the list.
        if (sim_is_valid_player_id(m.player_id) && listed(m.player_id)) {
            std::memcpy(&out[n].member, &m, sizeof m);
            out[n].club_id = own.club_id;
            ++n;
        }
    }
    for (int32_t club = 0; club < 238 && n < target; ++club) {
        if (!sim_is_regular_club(club)) {
            continue;
        }
        const ClubRoster& roster = sim_state().rosters[club];
        for (const RosterEntry& e : roster.entries) {
            if (n >= target) {
                break;
            }
            const int32_t id = static_cast<int32_t>(e.player_id);
            if (sim_is_valid_player_id(id) && listed(id)) {
                sim_build_member_from_roster(out[n].member, club, e);
                out[n].club_id = club;
                ++n;
            }
        }
    }
    return MenuCtrl::SortPlayersByPosition(out, out, n);
}
