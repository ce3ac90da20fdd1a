#pragma once
// Season reads of the training office and the team detail: a member slot's state flags, slot
// value and recorded sub-ratings, a player's type, the calendar's fixed half-weeks, the own
// club's titles, a club's ranking place and a squad's playing style.
// Module of the season data; it uses the own members' personal records, the master rows, the
// calendar, the club history, the club order and the tactic combinations.
#include <cstdint>

#include "standard/sim/sim_types.h"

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
// The own club's titles: its wins of the competitions the club history counts.
int sim_own_club_title_count();
// The club's 0-based position in the season's club ranking (the own club's from its own
// entry); 238 when it is not listed.
int sim_club_rank_position(int club);
// The index (1..41) of the playing-style record the squad's active tactic meets: the tactic
// combination of master table 84, 1 when none matches.
int sim_team_style(const SquadRecord& squad);
