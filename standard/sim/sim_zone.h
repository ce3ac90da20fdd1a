#pragma once
// Home points of the members on the 65536 x 65536 plane, their drift toward the manager's
// zone, the in-zone flag, the pair distance table that the zone opens, and the drift of
// members away at other clubs.
// Module of the season simulation; it uses the season data and the event queue.
#include "standard/sim/sim_types.h"

// Moves the home point 100 units toward the target; the distance before the move.
float sim_home_point_step(SquadMember& member, int target_x, int target_y);
// All own slots and then the youth members, or only `slot` when `one_member` is set.
void sim_zone_step(bool one_member, int slot);
void sim_away_zone_step();
void sim_pair_tables_clear_slot(int slot);
