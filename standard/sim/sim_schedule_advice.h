#pragma once
// Schedule advice: the secretary's two items and advice code for a step with a home match (by
// the broadcast class and the strength gap), an away or neutral match (by the broadcast class
// and the travel distance), and two random items for a step without a match.
// Module of the season simulation; it uses the schedule items, their conditions and the
// squads.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_types.h"

// 0 (60,000) .. 4 (8,000 and 0) by the broadcast income.
int sim_broadcast_class(int income);
// 0 (much stronger) .. 4 (much weaker) by the squads' mean sub-ratings.
int sim_strength_gap_class(const SquadRecord& own, const SquadRecord& other);
// 0..2 by the towns' distance; 3 for a club outside the default divisions and the set-up clubs.
int sim_opponent_distance_class(int opponent);
// Two item ids into out (0 none) and the advice code.
int sim_schedule_advice_home(int32_t* out, int broadcast_income, const SquadRecord& own,
                             const SquadRecord& other, const FixtureRecord* fixture);
int sim_schedule_advice_away(int32_t* out, int broadcast_income, const SquadRecord& own,
                             const SquadRecord& other);
// Two random usable items that may be drawn; the number written (0 or 2).
int sim_schedule_random_pair(int32_t* out);
