#pragma once
// The 139 commitment kinds: for each, the offer condition that sets a candidate's level (and
// targets) and the achievement check that grades it, over the season records, the season
// figures, the squad, the staff, the works and the year record.
// Module of the season simulation; it uses the history ring, the squads, the works, the
// attendance figures and the year record.
#include "standard/sim/sim_commitment.h"

// Offer condition of a kind (index 0..138): non-zero when offered, with the record's level
// and targets set.
int sim_commitment_kind_offer(CommitmentCandidate* record, int index);
// Achievement grade 0..4 of a kind on the running season, for the running commitment's level
// and targets.
int sim_commitment_kind_grade(int index);

// The grade scales A..F (0..5) by level 1..5; 0 for a level they do not list.
int sim_commitment_scale(int scale, int level);
