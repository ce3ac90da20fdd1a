/*
 * Folds the validity of the youth members' ids into one flag; after the first hit, no further id
 * is tested.
 */
#include "standard/menu/event/YouthSquad.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"

bool YouthSquadHasPlayer() {
    bool found = false;
    for (const SquadMember& m : sim_state().own.youth_record.members) {
        found = found || sim_is_valid_player_id(m.player_id);
    }
    return found;
}
