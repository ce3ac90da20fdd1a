#pragma once
// StartStaffCandidates: the candidates of the new-game set-up's manager and scout steps, one a
// master-table row with a valid id, in table order, at most 50: the 28-byte records the staff
// list takes (kind, whole contract cost, staff entry) and, for each, the table row it came
// from. The steps store that row as the choice, since the set-up mission builds the season
// from the row (a skipped row would otherwise shift every later choice onto the wrong person).
// Module of the start and system menus; it reads the season data's master tables.
#include <cstdint>

#include "standard/menu/club/StaffOffer.h"

class StartStaffCandidates {
  public:
    static constexpr int32_t kMax = 50;
    enum Step : int32_t { kManager = 0, kScout = 1 };

    // The candidate table of a step: managers 15 (new club) / 18 (existing club), scouts 16 / 19.
    static int32_t TableOf(int32_t step, bool existingClub);
    // Fills `out` (and `rows`, the table row of each) from the step's table; the count.
    static int32_t Build(int32_t step, bool existingClub, StaffOffer* out, int32_t* rows);
};
