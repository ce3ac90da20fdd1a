/*
 * Answers the growth lists' lookups from the national side's lists and the own club's per-slot
 * records, clamping slots first so that a slot of 30 reads the last slot, 22, and never runs past
 * the array.
 */
#include "standard/sim/sim_growth_lists.h"

#include <algorithm>

#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_state.h"

int sim_selected_player_ids(int32_t* out23) {
    return sim_own_national_duty(out23);
}

int sim_selection_category(int player_id) {
    // A role above 8 becomes 8, the category for none.
    return std::clamp(sim_national_role_of(player_id), 0, 8);
}

const CampSnapshot& sim_member_camp_record(int slot) {
    return sim_state().own.camp_snapshot[std::clamp(slot, 0, kSimSquadSlots - 1)];
}

int sim_member_recorded_competition(int slot) {
    return sim_competition_experience_record(std::clamp(slot, 0, kSimSquadSlots - 1))->competition;
}

uint16_t sim_member_season_start_points(int slot) {
    return sim_personal(std::clamp(slot, 0, kSimSquadSlots - 1)).start_points;
}
