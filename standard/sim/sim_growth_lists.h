#pragma once
// What the growth lists read of the season: the own members on the season's selection lists
// and their category there, and per own slot the camp record, the competition recorded and the
// growth points at the season start.
// Module of the season data; it uses the national side's lists and the own club's records.
#include <cstdint>

#include "standard/sim/sim_types.h"

// The own members of the season's selection lists: the national side's lists (only while they
// count in a finals year) and the foreign call-ups; up to 23 ids, the rest 0. Answers the
// number found.
int sim_selected_player_ids(int32_t* out23);
// Category 0..8 of a player on the selection lists (8: none).
int sim_selection_category(int player_id);
// Per own slot (clamped into 0..22).
const CampSnapshot& sim_member_camp_record(int slot);
int sim_member_recorded_competition(int slot);
uint16_t sim_member_season_start_points(int slot);
