#pragma once
// Pair situations between the own players tied together in relation groups: the three relation
// slots of the season event state, the choice of the situation at a season step, and the tests
// of situations 18 to 21 with the parameter-gap test that the other situations build on.
#include <cstdint>

#include "standard/sim/sim_types.h"

// The two players of a situation and a spare word.
struct PairRecord {
    int32_t first_id;
    int32_t second_id;
    int32_t spare;
};
static_assert(sizeof(PairRecord) == 12);

constexpr int kSimPairSituations = 35;

// Relation slot 0..2 (clamped).
PairSlot& sim_pair_slot(int slot);
// True when the group's relation row (master table 57) has a kind other than 2 and 4.
bool sim_relation_group_active(int group);

// Runs the situation tests 0..34, keeps those of the highest priority (master table 93), draws
// one of them (stream 1) and gives its value to the slots of its players. Returns the situation,
// 0 when none applies.
int sim_pair_situation_choose();
// Chooses and stores the situation in the season event state.
void sim_pair_situation_update();
// The stored situation and the second player of the last chosen pair (0 when none).
int sim_pair_situation();
int sim_pair_last_second_player();
// Clears relation slot 0..2 (clamped), or every slot holding a player, choosing again each time.
void sim_pair_slot_clear(int slot);
void sim_pair_slot_clear_player(int player_id);

// A pair (A, B) of one active group g where int(A's value * 1.5) < B's value and B's value is
// at least 70; the value is sub-rating 0 (b set) or 1 (c set alone), else parameter k.
// 1 and a pair drawn among the qualifying A's, 0 when none.
int sim_pair_param_gap(PairRecord* out, int group, int param, bool b, bool c);
// Situations 18 to 21 (1 and a pair when found).
int sim_pair_check_record40(PairRecord* out);
int sim_pair_check_veteran(PairRecord* out);
int sim_pair_check_status(PairRecord* out);
int sim_pair_check_record20(PairRecord* out);
