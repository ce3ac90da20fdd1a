#pragma once
// The season's game flags: 192 bits in the own-club block, set by season events and read by
// the tutorial trigger and the event screens.
// Module of the season data; it uses the season state.
#include <cstdint>

// Flags outside 0..191 read as clear.
bool sim_game_flag_test(int flag);
// Flags outside 0..191 are ignored.
void sim_game_flag_set(int flag);
