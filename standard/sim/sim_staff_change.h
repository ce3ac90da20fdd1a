#pragma once
// The manager and scout change: the renewal terms offered to the person employed, the
// renewal, the hire of a candidate and the removal of the one hired from the candidate lists.
// Module of the season simulation; it uses the season data, the staff market's salaries, the
// game and event flags, the regional knowledge, the commitment check and the dispatcher.
#include <cstdint>

struct StaffEntry;

// The own squad's manager is 621 (622).
bool sim_is_manager_621();
bool sim_is_manager_622();
// Renewal terms of the employed manager (scout): the salary with one renewal step more and
// 1..3 years (random stream 1).
void sim_manager_renewal_offer(int32_t* years, int32_t* salary);
void sim_scout_renewal_offer(int32_t* years, int32_t* salary);
// Salary and years into the employed manager's (scout's) entry, one renewal more; the manager
// is recorded as the last renewed one and the commitment check of timing 3 runs.
void sim_renew_manager(int years, int32_t salary);
void sim_renew_scout(int years, int32_t salary);
// A new manager (scout) under contract: flags 33 / 36 for an outgoing 621 / 622, the entry
// rebuilt for the id with years and salary (appointment counter 0); for a manager then event
// phase 28, four more knowledge of his country's region, event flag 44 and event phase 4.
void sim_hire_manager(int id, int years, int32_t salary);
void sim_hire_scout(int id, int years, int32_t salary);
// Clears the first entry of the id in the scouting list, then the first in the former-player
// list (with its age), then the first in the special list. The scout: in its list only.
void sim_remove_manager_candidate(int id);
void sim_remove_scout_candidate(int id);
