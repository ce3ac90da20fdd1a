#pragma once
// Season reads of the training office's analysis: a member slot's state flags, slot value and
// recorded sub-ratings, and a player's type.
// Module of the season data; it uses the own members' personal records and the master rows.
#include <cstdint>

// State flag n (0..6) of own slot 0..22 is set; false outside.
bool sim_member_state_flag(int slot, int n);
// The 16-bit slot value of own slot 0..22 (0 outside).
uint16_t sim_member_slot_value(int slot);
// The six sub-ratings recorded for own slot 0..22 (zeros outside).
void sim_member_recorded_ratings(int slot, uint8_t* out6);
// The player's type from his master row (byte 9).
int sim_player_type(int player_id);
// Whether the season calendar fixes the half-week (a training camp occupies it): no rest can
// be marked there.
bool sim_calendar_half_fixed(int month, int week, int half);
