#pragma once
// What the supporter conference asks of the season rules: its evaluation (the members' yearly
// change with its terms and the twelve complaint penalties), the commitment of the season
// before, the one chosen for the coming season and the club's two levels.
// Module of the season simulation; it uses the members' change and the commitments.
#include <cstdint>

#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_commitment.h"

// The 48-byte evaluation: supporter count, core supporters new, their gain, support level,
// commitment, input and facility terms, the twelve penalties and the commitment grade.
using ConferenceEvaluation = MembersYearRecord;

void sim_conference_evaluate(ConferenceEvaluation* out);
// The commitment of the season before: {kind, class, result 0..4, person, reference 1, 2}.
struct CurrentCommitment {
    int32_t kind;
    int32_t cls;
    int32_t result;
    int32_t person;
    int32_t reference[2];
};
CurrentCommitment sim_current_commitment();
// The coming season's commitment; nothing for a kind or class of 0.
void sim_commitment_commit(const CommitmentCandidate& candidate);
// Club level and squad level (0..15 each) and their sum (0..32).
void sim_club_rating(int32_t* sum, int32_t* clubLevel, int32_t* squadLevel);
