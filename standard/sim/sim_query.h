/*
 * Declares queries that take the squad by const reference and hand back values or references into
 * it. A returned member reference lives no longer than its squad, apart from the shared zero
 * member given for an empty one. Slots, starter positions and bench entries are separate index
 * spaces, all passed as plain int, so take care not to mix them.
 */
#pragma once
// Read-only questions asked of a squad and its active line-up set: members by slot, player,
// starter position or bench entry, slot and position tests, the active tactic's places,
// order-list picks, the starters' mean sub-ratings, pair levels, home zones, foreign players
// and the match-day checks of a line-up.
// Module of the season data; it uses parameter math, line-up sets and positions.
#include <cstdint>

#include "standard/sim/sim_types.h"

// An empty or invalid slot gives the first filled member instead, so test with
// sim_squad_slot_empty when the difference matters.
const SquadMember& sim_squad_member(const SquadRecord& squad, int slot);
const SquadMember& sim_squad_member_by_player(const SquadRecord& squad, int player_id);
const SquadMember& sim_squad_first_member(const SquadRecord& squad);
const SquadMember& sim_lineup_starter_member(const SquadRecord& squad, int position);
const SquadMember& sim_lineup_bench_member(const SquadRecord& squad, int entry);
// Gives 0 for a slot out of range.
int sim_squad_slot_player(const SquadRecord& squad, int slot);
int sim_squad_slot_of_player(const SquadRecord& squad, int player_id);

bool sim_squad_slot_empty(const SquadRecord& squad, int slot);
bool sim_squad_lacks_player(const SquadRecord& squad, int player_id);
// An index out of range counts as empty here and in the bench form.
bool sim_lineup_starter_empty(const SquadRecord& squad, int position);
bool sim_lineup_bench_empty(const SquadRecord& squad, int entry);
int sim_lineup_starter_slot(const SquadRecord& squad, int position);
int sim_lineup_bench_slot(const SquadRecord& squad, int entry);
int sim_lineup_matchday_bench_slot(const SquadRecord& squad, int entry);
int sim_lineup_first_starter(const SquadRecord& squad);
// Both reverse lookups give -1 when the slot is not in the line-up.
int sim_starter_position_of_slot(const SquadRecord& squad, int slot);
int sim_bench_entry_of_slot(const SquadRecord& squad, int slot);
bool sim_is_starter_slot(const SquadRecord& squad, int slot);
bool sim_member_can_play(const SquadRecord& squad, int slot);
bool sim_player_can_play(const SquadRecord& squad, int player_id);
bool sim_player_is_loaned_in(const SquadRecord& squad, int player_id);
int sim_squad_member_count(const SquadRecord& squad);

int sim_starter_place(const SquadRecord& squad, int position);
int sim_starter_position_code(const SquadRecord& squad, int position);
// Writes two bytes, column then row.
void sim_starter_grid_cell(uint8_t* out2, const SquadRecord& squad, int position);
int sim_lineup_keeper_position(const SquadRecord& squad);
int sim_lineup_keeper_slot(const SquadRecord& squad);
bool sim_tactic_setting_allowed(int setting, const SquadRecord& squad);
int sim_tactic_formation_skill(const SquadRecord& squad);

int sim_lineup_order_pick(const SquadRecord& squad, int list, bool flag);
int sim_lineup_order_pick_player(const SquadRecord& squad, int list, bool flag);
// Writes six bytes, one mean for each sub-rating.
void sim_lineup_mean_ratings(uint8_t* out6, const SquadRecord& squad);
int sim_pair_level(int value);
int sim_member_pair_level(const SquadRecord& squad, int a, int b);
int sim_member_pair_distance_level(const SquadRecord& squad, int a, int b);
// near_flag may be null; manager may not, as it is read at once.
int sim_member_in_zone(uint8_t* near_flag, const ManagerMaster* manager, const SquadMember& member);

// regional_out may be null, and receives 0 or 1. The return value leaves that one player out.
int sim_squad_foreign_count(int* regional_out, const SquadRecord& squad);
bool sim_squad_meets_foreign_rule(const SquadRecord& squad);
bool sim_lineup_keeper_ready(const SquadRecord& squad);
// Only members who are ready to play are charged against the limits.
bool sim_lineup_within_foreign_limits(const SquadRecord& squad, const SimLineupLimits& limits);
bool sim_lineup_complete(const SquadRecord& squad, const SimLineupLimits& limits);
int sim_lineup_changes(int32_t* out_a11, int32_t* out_b11, const SquadRecord& a,
                       const SquadRecord& b);
