#pragma once
// Tactic combinations: which of the named combinations of master table 84 the active tactic
// of a squad qualifies for, from its settings, formation, the starters' play styles and their
// mean parameters.
// Module of the season data; it uses the master records, line-up sets and queries.
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_types.h"

int sim_tactic_combination(const SquadRecord& squad);

// The evaluations of the active tactic that the match engine reads: the combination row, the
// manager's skill with its formation, and whether the manager allows setting 0..5.
inline int sim_tactic_value(const SquadRecord& squad) {
    return sim_tactic_combination(squad);
}
inline int sim_tactic_score(const SquadRecord& squad) {
    return sim_tactic_formation_skill(squad);
}
inline bool sim_tactic_setting_check(int setting, const SquadRecord& squad) {
    return sim_tactic_setting_allowed(setting, squad);
}
int sim_starter_param_mean(const SquadRecord& squad, int param);
