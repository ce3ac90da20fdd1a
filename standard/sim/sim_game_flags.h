#pragma once
// The season's game flags: 192 bits in the own-club block, set by season events and read by
// the tutorial trigger and the event screens; the word after them (the step notice word), and
// the test of a match that ends the game.
// Module of the season data; it uses the season state and the club ids.
#include <cstdint>

// Flags outside 0..191 read as clear.
bool sim_game_flag_test(int flag);
// Flags outside 0..191 are ignored.
void sim_game_flag_set(int flag);
// True when the step notice word (the game flag word after the 192 flags) holds any bit of
// the mask.
bool sim_flag_word_test(int mask);
// Whether a won match of the club in the competition ends the game: a first-division club of
// the new-game list in competition 12, or a second-division club of that list or the own club
// in competition 11; and flags 19 and 20 set, 21 clear.
bool sim_ending_qualifies(int club, int competition);
