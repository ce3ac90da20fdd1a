#pragma once
// Edits of a squad's line-up: tactic choice, formations, moving a formation entry on the
// pitch grid, exchanges of starters, substitutes and places, keeping the line-up, order lists
// and set-piece lists in step with joining and leaving members, and the automatic pick.
// Module of the season data; it uses the solver, line-up sets, queries and positions.
#include <cstdint>

#include "standard/sim/sim_types.h"

// {count, lowest allowed, highest allowed}: entries 0..3 the lines, 4..16 the position codes.
struct SimPositionCounts {
    int32_t entries[17][3];
};

void sim_lineup_count_positions(SimPositionCounts* counts, const SquadRecord& squad);
void sim_lineup_update_formation_id(SquadRecord& squad, const SimPositionCounts& counts);
void sim_lineup_sync_positions(SquadRecord& squad);
int sim_lineup_move_allowed(const SimPositionCounts& counts, const SquadRecord& squad, int from,
                            int to);
void sim_lineup_allowed_moves(uint8_t* out13, const SquadRecord& squad, int from);
int sim_lineup_select_tactic(SquadRecord& squad, int index);
int sim_lineup_apply_formation(SquadRecord& squad, int template_id, int players);
int sim_lineup_move_entry(SquadRecord& squad, int position, int column_step, int row_step);
int sim_lineup_swap_places(SquadRecord& squad, int a, int b);
int sim_lineup_swap_starter_bench(SquadRecord& squad, int position, int entry);
int sim_lineup_swap_starter_matchday_bench(SquadRecord& squad, int position, int entry);
int sim_lineup_swap_bench(SquadRecord& squad, int a, int b);
void sim_lineup_add_member(SquadRecord& squad, int slot);
void sim_lineup_remove_member(SquadRecord& squad, int slot);
void sim_lineup_order_swap(SquadRecord& squad, int list, int a, int b);
void sim_lineup_order_add(SquadRecord& squad, int slot);
void sim_lineup_order_remove(SquadRecord& squad, int slot);
void sim_setpiece_swap(SquadRecord& squad, int record, int a, int b);
void sim_setpiece_add(SquadRecord& squad, int slot);
void sim_setpiece_remove(SquadRecord& squad, int slot);
void sim_lineup_assign_places(int32_t* place_map11, const LineupSet& set,
                              const SquadMember* members, const uint8_t* mask,
                              const FormationEntry* entries, const float* condition_weights,
                              const float* aptitude_weights, int club_id, int count);
void sim_lineup_auto_pick(SquadRecord& squad, int mode, bool in_match,
                          const SimLineupLimits& limits, bool full_eleven);
