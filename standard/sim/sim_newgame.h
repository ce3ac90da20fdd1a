#pragma once
// The new-game set-up of the season state: the first step of every new game, the two set-up
// clubs (228 and 229), the own club founded from a new-club record or taken over from an
// existing club, the rival, and the finish (division lists, the fictitious last season and
// the club order).
// Module of the season data; it uses the squads, line-ups, competitions, club order, division
// lists and the personnel share's new-game steps.
#include <cstdint>

// The mission's records.
constexpr int32_t kSetUpClubRecordSize = 64;  // club, town, template row, name, short name
constexpr int32_t kNewClubRecordSize = 488;
constexpr int32_t kExistingClubRecordSize = 700;

void sim_new_game_init();
// Writes the live roster of the record's club from its master row and a template row of
// table 20; the names and town of clubs 228 and 229 go into the state. False for a null record.
bool sim_set_up_club(const uint8_t* record);
void sim_start_with_new_club(const uint8_t* record);
void sim_start_with_club(const uint8_t* record);
// The rival club with story stage 2 and the rival level floors.
void sim_set_rival(int club);
void sim_new_game_finish();
