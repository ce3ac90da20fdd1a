/*
 * Copies the squad members with valid player ids into cleared records, each with the squad's club
 * id, and then sorts them in place by position.
 */
#include "standard/menu/info/ClubScoreSquad.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl.h"

int32_t CollectClubScoreSquad(InfoPlayerRecord out[kClubScoreRecords]) {
    std::memset(static_cast<void*>(out), 0, sizeof(InfoPlayerRecord) * kClubScoreRecords);
    const SquadRecord& squad = sim_state().own.squad;
    int32_t n = 0;
    for (const SquadMember& m : squad.members) {
        // Skipped members leave no gap, since n advances only on a copy; it also stops writes past
        // the 23 records.
        if (n < kClubScoreRecords && sim_is_valid_player_id(m.player_id)) {
            std::memcpy(&out[n].member, &m, sizeof m);
            out[n].club_id = squad.club_id;
            ++n;
        }
    }
    return MenuCtrl::SortPlayersByPosition(out, out, n);
}
