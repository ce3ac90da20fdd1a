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
bool sim_step_notice_test(int mask);
void sim_step_notice_set(int bits);
// The step notice word as it was at the end of the previous step.
bool sim_last_step_notice_test(int bits);
// The flag word of the season record n seasons back (n clamped into 0..49).
bool sim_season_flag_test(uint32_t bits, int n);
// The scout event word, cleared at every month end.
void sim_scout_event_set(uint32_t bits);
bool sim_scout_event_test(uint32_t bits);
// The secretaries the club has: bit (index mod 32).
void sim_secretary_add(int index);
bool sim_secretary_known(int index);
// Makes secretary `index` current (0..5; others are refused, false): marks the season record's
// secretary change (history flag 0x20000); a change of secretary restarts her seasons count
// and, from secretary 0 while event flag 398 is clear, wait counter 0's seasons; then the
// season events of phase 24 run.
bool sim_secretary_select(int index);
// Fame points within 0..65534, the attention bonus within 0..15.
void sim_club_fame_add(int amount);
void sim_club_attention_add(int amount);
bool sim_own_club_in_lower_league();
// The player is in the own squad and his season record's year stamp is the year.
bool sim_player_joined_in_year(int player_id, int year);
// Staff candidates: a retiring player named by the first 54 rows of table 94, aged below 43,
// while one of the five slots is free; the add answers 1 when a candidate was added.
bool sim_staff_candidate_possible(int player_id, int age);
int sim_staff_candidate_add(int player_id, int age);
void sim_staff_candidates_clear();
// Whether a won match of the club in the competition ends the game: a first-division club of
// the new-game list in competition 12, or a second-division club of that list or the own club
// in competition 11; and flags 19 and 20 set, 21 clear.
bool sim_ending_qualifies(int club, int competition);
