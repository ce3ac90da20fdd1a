#pragma once
// The season data's side of a new game: the reset, the two generated rival clubs (228 and
// 229), the start from the new-game record of a new club (488 bytes) or an existing club (700
// bytes), the game setting and the completion. The records are kept as handed in; what the
// season data builds from them is the season's own work.
// Module of the season data; it uses the season state.
#include <cstdint>

constexpr int32_t kRivalClubRecordSize = 64;
constexpr int32_t kNewClubRecordSize = 488;
constexpr int32_t kExistingClubRecordSize = 700;

void sim_new_game_reset();
// Record +0 club id (228 or 229), +4 town id, +8 index (0 or 1), +12 name (16 UTF-16 units),
// +44 short name (10 units). A record of another club id is refused (false).
bool sim_setup_rival_club(const uint8_t* record);
void sim_start_new_club(const uint8_t* record);
void sim_start_existing_club(const uint8_t* record);
void sim_set_game_setting(int32_t value);
void sim_new_game_complete();

// What the new game handed in: the rival record of index 0 or 1 (null before one), the start
// record and its size (0 before one), the game setting, and whether the set-up completed.
const uint8_t* sim_rival_club_setup(int32_t index);
const uint8_t* sim_new_game_record(int32_t* size);
int32_t sim_game_setting();
bool sim_new_game_completed();
