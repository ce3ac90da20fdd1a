#pragma once
// What a match asks of the season data about its fixture and line-ups: the tie rules of the
// fixture's rule block, and line-up changes made during play.
// Module of the season data; it uses line-up sets and the tie rules.
#include <cstdint>

#include "standard/sim/sim_range.h"
#include "standard/sim/sim_tie.h"
#include "standard/sim/sim_types.h"

// Swaps a starter position (0..10) with a bench entry (0..6) of the active set; false for
// indices out of range.
bool sim_lineup_swap(SquadRecord& squad, int position, int entry);
// The two weight tables a match's line-up choices use: condition weights, aptitude weights.
const float* sim_rating_weights();
// A member's rating for a formation entry of the active tactic, or against a formation place
// given as data (0 for null data); the weight tables as sim_member_score_for_place takes them.
int sim_member_slot_rating(const SquadMember& member, const FormationEntry& entry,
                           const float* weights_a, const float* weights_b);
int sim_member_data_rating(const SquadMember& member, const FormationEntry* data,
                           const float* weights_a, const float* weights_b);
// Chooses the formation entry each member flagged in on_pitch (23 bytes) takes among the first
// n entries of the tactic, with the solver of the line-up code: writes one {member slot or -1,
// entry} pair per entry 0..n-1 into out (11 pairs) and returns n (clamped into 0..11).
int sim_assign_formation(SimValuePair* out, const SquadMember* members, const uint8_t* on_pitch,
                         const float* weights_a, const float* weights_b, const TacticRecord& tactic,
                         int club, const SimLineupLimits& options, int n);
// Rewrites the active tactic's formation entries from preset formation 0..35 for a number of
// players; false for a preset out of range.
bool sim_set_formation(SquadRecord& squad, int formation, int players);
// Sets the active tactic (0..2) of the active set; false when out of range or unchanged.
bool sim_set_active_tactic(SquadRecord& squad, int tactic);
