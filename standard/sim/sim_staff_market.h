#pragma once
// The staff market: the manager and scout candidates that the change screens offer (drawn at
// every month end and, with a guaranteed free candidate, at the season end and start), their
// salaries and renewal terms.
// Module of the season simulation; it uses the season data and the staff master records.
#include <cstdint>

#include "standard/sim/sim_types.h"

// Salary of a staff entry (candidates extra 0, renewal terms extra 1).
int sim_scout_salary(const StaffEntry& entry, int extra);
// Fills the manager / scout candidate list; with the guaranteed flag one more free candidate of
// level 0 (salary 0) takes the slot after the drawn ones.
void sim_manager_candidates(int guaranteed);
void sim_scout_candidates(int guaranteed);
// Empties both candidate lists.
void sim_staff_candidate_lists_clear();
