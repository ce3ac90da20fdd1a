#pragma once
// Tactic combinations: which of the named combinations of master table 84 the active tactic
// of a squad qualifies for, from its settings, formation, the starters' play styles and their
// mean parameters.
// Module of the season data; it uses the master records, line-up sets and queries.
#include "standard/sim/sim_types.h"

int sim_tactic_combination(const SquadRecord& squad);
int sim_starter_param_mean(const SquadRecord& squad, int param);
