#pragma once
// The year-end tests of an own squad member that the year-end mission and its screens share:
// both need a valid player id and the member's retire flag (0x8000). The year-end talk takes
// a member who can become one of the staff candidates; the hall of fame a member who meets one
// of the award comment criteria (the condition written with his entry). The hall of fame's 50
// places are the season statistics' player history.
// Module of the season data; it uses the staff candidates, the award comments and the season
// statistics.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimHallOfFamePlaces = 50;

bool sim_year_end_talk_candidate(const SquadMember& member);
// True with the condition met (0..54) written.
bool sim_hall_of_fame_candidate(const SquadMember& member, int* condition);
// The places whose entry's player id is invalid.
int sim_hall_of_fame_free_places();
// The first free place, -1 when all are taken.
int sim_hall_of_fame_first_free();
