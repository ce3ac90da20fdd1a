#pragma once
// Line-up sets of a squad and their building from the manager's master record: the eleven and
// the bench (through the solver), the three tactics, the five order lists and the set-piece
// lists; the limits records and the manager's allowed tactic settings.
// Module of the season data; it uses the solver, scores, parameter math and positions.
#include <cstdint>

#include "standard/sim/sim_types.h"

int sim_lineup_options_init(SimLineupLimits* limits, int kind);
int sim_lineup_limits_open(SimLineupLimits* limits);

// The active set (index clamped into 0..1) and its active tactic (index clamped into 0..2).
LineupSet& sim_active_lineup(SquadRecord& squad);
const LineupSet& sim_active_lineup(const SquadRecord& squad);
TacticRecord& sim_active_tactic(SquadRecord& squad);
const TacticRecord& sim_active_tactic(const SquadRecord& squad);
void sim_set_active_lineup(SquadRecord& squad, int index);

const ManagerMaster* sim_manager_master_of(const StaffEntry& staff);
// Raw bytes of a manager's master record by the offsets the line-up code reads.
int sim_manager_template(const ManagerMaster* manager, int tactic);
bool sim_manager_has_trait(const ManagerMaster* manager, int code);

void sim_manager_setting_range(int* centre, int* low, int* high, int setting,
                               const ManagerMaster* manager);
int sim_manager_setting_allowed(int setting, int value, const ManagerMaster* manager);
int sim_manager_formation_skill(int formation_id, const ManagerMaster* manager);
int sim_trait_setting_shift(int* setting, int* step, int trait_code);

// Stable insertion sort in place; the swap element is local to the call.
void sim_sort_small(void* array, int count, int element_size,
                    int (*compare)(const void* a, const void* b));
void sim_copy_base_condition_weights(float* buffer12);

void sim_lineup_build(LineupSet& set, SquadRecord& squad, bool variants, bool match_state_rule,
                      const float* condition_weights, const float* aptitude_weights,
                      const SimLineupLimits& limits, bool full_eleven);
// The five order lists and the set-piece lists of a set from its squad's members.
void sim_lineup_build_lists(LineupSet& set, const SquadRecord& squad);
// The tactic of a manager's template: formation entries and formation id.
void sim_tactic_from_template(TacticRecord& tactic, int template_id);
