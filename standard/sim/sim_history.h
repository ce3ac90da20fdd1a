#pragma once
// The own club's season history ring and the competition history counters of its season
// statistics: the fields the competition code reads and writes.
// Module of the season data; it uses the season state.
#include <cstdint>

#include "standard/sim/sim_state.h"

uint8_t* sim_current_history_record();
void sim_history_flag_set(uint32_t flag);
bool sim_history_flag_test(uint32_t flag);
// Competition history of the own club: titles and completed entries of a competition id.
int sim_competition_history_wins(int id);
int sim_competition_history_entries(int id);
// Records a completed entry with its result byte (and round byte for a knockout exit); a
// result of 1 counts a title.
void sim_competition_history_record(int id, int result, int round);
