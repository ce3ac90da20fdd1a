/*
 * Resolves a squad's active line-up into player ids for the match presentation. Build passes each
 * starter and bench place through MatchPlaceSlot, so one test decides who can play.
 */
#include "standard/matchui/MatchTeamRecord.h"

#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_types.h"

int32_t MatchPlaceSlot(const SquadRecord& squad, int32_t slot) {
    if (slot < 0 || slot >= kSimSquadSlots) {
        return -1;
    }
    const SquadMember& m = squad.members[slot];
    if (!sim_member_is_available(m) || (m.match_state != 1 && m.match_state != 2)) {
        return -1;
    }
    return slot;
}

namespace {

// The player id of a line-up place, or -1 when the place cannot play in this match.
int32_t PlaceId(const SquadRecord& squad, int32_t slot) {
    const int32_t s = MatchPlaceSlot(squad, slot);
    return s >= 0 ? squad.members[s].player_id : -1;
}

}  // namespace

void MatchTeamRecord::Build(const SquadRecord* from) {
    *this = MatchTeamRecord{};
    // Without a squad the places keep the cleared value 0, not the -1 of a place that cannot play.
    if (from == nullptr) {
        return;
    }
    squad = from;
    club = from->club_id;
    // An active_lineup other than 1 reads line-up 0, so the index stays within 0 and 1.
    const LineupSet& lineup = from->lineups[from->active_lineup == 1 ? 1 : 0];
    for (int32_t i = 0; i < kStarters; ++i) {
        starters[i] = PlaceId(*from, lineup.starters[i]);
        kickOff[i] = starters[i];
    }
    for (int32_t i = 0; i < kBench; ++i) {
        bench[i] = PlaceId(*from, lineup.bench[i]);
    }
    keeperSlot = sim_lineup_keeper_slot(*from);
    priorityPick = sim_lineup_order_pick(*from, 0, true);
}
