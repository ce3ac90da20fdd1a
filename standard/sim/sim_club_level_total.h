#pragma once
// sim_club_level_total: a squad's level for the level gauges: the club level (0..15), the mean
// level of its members above level 3 (0..15, 0 when none qualifies) and their total (0..32).
// Module of the season data; it uses the member levels.
#include "standard/sim/sim_types.h"

struct SimClubLevelTotal {
    int club;
    int members;
    int total;
};

SimClubLevelTotal sim_club_level_total(const SquadRecord& squad);
