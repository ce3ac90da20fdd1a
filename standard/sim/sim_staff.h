#pragma once
// Skill counts of the staff: the eight skill ids of a manager's or a scout's master record
// counted by the skill class their master table names (table 32 for managers, 33 for scouts).
// The staff detail screens keep the five counts beside the person they show.
// Module of the season data; it uses the master tables.
#include <cstdint>

#include "standard/sim/sim_types.h"

// Clears the five counters and adds 1 to the class (0..4) of each non-zero skill id of the
// record: the eight 32-bit ids from byte 44, classes from table 32 (ids clamped into 0..46).
// A null record leaves the counters cleared.
void sim_manager_skill_counts(int32_t out[5], const ManagerMaster* master);
// The same for a scout: ids from byte 28, classes from table 33 (ids clamped into 0..29).
void sim_scout_skill_counts(int32_t out[5], const ScoutMaster* master);
