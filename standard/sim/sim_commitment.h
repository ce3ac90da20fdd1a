#pragma once
// Season commitments: the draw of up to five candidates at the season start, the chosen one in
// the running season record, and its judgement at the four check timings.
// Module of the season simulation; it uses the season data and the history ring.
#include <cstdint>

constexpr int kSimCommitmentKinds = 139;

// {index 0..138, level 1..5, target club, target player, manager, scout}.
struct CommitmentCandidate {
    int32_t index;
    int32_t level;
    int32_t club_id;
    int32_t player_id;
    int32_t manager_id;
    int32_t scout_id;
};
static_assert(sizeof(CommitmentCandidate) == 24);

// Fills up to five candidates (the rest cleared); returns their number.
int sim_commitment_draw(CommitmentCandidate* out5);
// Makes the candidate the running season's commitment; nothing for index or level 0.
void sim_commitment_set(const CommitmentCandidate& candidate);
// Judges the running commitment at a timing (0 season end, 1 joined, 2 extended, 3 renewed).
void sim_commitment_check(int timing);
// The offer condition of a kind: clears the record, writes the index and returns non-zero when
// the kind is offered.
int sim_commitment_offer(CommitmentCandidate* record, int index);
// The achievement grade 0..4 of a kind.
int sim_commitment_grade(int index);

// Replaces the kinds' offer conditions and checks (null: the built-in ones).
using SimCommitmentOffer = int (*)(CommitmentCandidate* record, int index);
using SimCommitmentGrade = int (*)(int index);
void sim_set_commitment_kinds(SimCommitmentOffer offer, SimCommitmentGrade grade);

// Without the conference screen: when the running season has no commitment yet, the first
// drawn candidate becomes it.
void sim_commitment_conference_choice();
