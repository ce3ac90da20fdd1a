/*
 * Passes conference requests on to the membership, commitment and squad modules and reshapes their
 * results.
 */
#include "standard/sim/sim_conference.h"

#include <algorithm>

#include "standard/sim/sim_state.h"

void sim_conference_evaluate(ConferenceEvaluation* out) {
    sim_members_year_change(out);
}

CurrentCommitment sim_current_commitment() {
    const int32_t* b = sim_last_commitment_block();
    return {b[0], b[1], b[2], b[3], {b[4], b[5]}};
}

void sim_commitment_commit(const CommitmentCandidate& candidate) {
    sim_commitment_set(candidate);
}

// Both levels are limited before they are added: 18 and 9 become 15 and 9, with a sum of 24. A
// null pointer skips that result.
void sim_club_rating(int32_t* sum, int32_t* clubLevel, int32_t* squadLevel) {
    int combined = 0;
    int club = 0;
    int squad = 0;
    sim_squad_level(&combined, &club, &squad, sim_state().own.squad);
    club = std::clamp(club, 0, 15);
    squad = std::clamp(squad, 0, 15);
    if (clubLevel != nullptr) {
        *clubLevel = club;
    }
    if (squadLevel != nullptr) {
        *squadLevel = squad;
    }
    if (sum != nullptr) {
        *sum = std::clamp(club + squad, 0, 32);
    }
}
