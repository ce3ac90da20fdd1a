#pragma once
// What the tactics screens ask of the season data: whether a manager has mastered a formation
// system, reordering a priority list or a game plan's list, and a club's two level gauges.
// Module of the season data; it uses the line-up edits and the club level totals.
#include <cstdint>

#include "standard/sim/sim_club_level_total.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_office.h"

struct ManagerMaster;

// True when the manager's record marks formation system 0..7 (its skill byte is set); false
// outside 0..7 or without a record.
bool sim_manager_masters_system(const ManagerMaster* manager, int system);

// Swap positions i and j of priority list 0..4 / of game plan 0..2's list in the active set,
// only when both hold member slots.
inline void sim_priority_list_swap(SquadRecord& squad, int list, int i, int j) {
    sim_lineup_order_swap(squad, list, i, j);
}
inline void sim_plan_list_swap(SquadRecord& squad, int plan, int i, int j) {
    sim_setpiece_swap(squad, plan, i, j);
}

// The tactic style id of the squad's active tactic.
inline int sim_tactic_style(const SquadRecord& squad) {
    return sim_team_style(squad);
}

// The club level and the average member level, 0..15 each.
inline void sim_team_levels(int32_t out[2], const SquadRecord& squad) {
    const SimClubLevelTotal t = sim_club_level_total(squad);
    out[0] = t.club;
    out[1] = t.members;
}
