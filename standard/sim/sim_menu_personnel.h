#pragma once
// What the study transfer, shirt number and youth menus ask of the season data: the players
// away on study (the own away list, one entry per squad slot), the study destinations of a
// region, the level gap, the start of a study stay, the squad's shirt numbers and the youth
// marks.
// Module of the season simulation; it uses the season data, the away list and the squads.
#include <cstdint>

#include "standard/sim/sim_types.h"

// The away list entries holding a valid player id.
int32_t sim_study_abroad_count();
// True when the member may go on a study stay: none of the flags 0x20000 (away on study),
// 0x10000 (on loan), 0x4000 (sold), 0x10000000, 0x8000 (retiring) and 0x2000 (leaving) is set,
// and he is not in the study or special-training places.
bool sim_member_study_eligible(const SquadMember& member);
// The second eligibility test alone: the member is in a study or special-training place.
bool sim_member_in_training_place(const SquadMember& member);
// The study destinations of a region (out: room for 37 ids): the table-103 clubs of the region
// that are not the own club and pass the destination test; their count (at most 37).
constexpr int32_t kSimStudyDestinationsMax = 37;
int32_t sim_study_destinations(int32_t* out37, int32_t region);
// 10, 30, 50, 70 or 90: the club's players of the player's line against him.
int32_t sim_study_level_gap(int32_t player, int32_t club);
// The stay of plan kind 0..2 (6, 12 or 24 months) at the club: a loan (sim_loan_out). False
// (nothing changed) for a player not in the own squad, a club outside 1..237 or a plan outside
// 0..2.
bool sim_start_study_transfer(int32_t player, int32_t club, int32_t plan);

// The 128-bit set of shirt numbers in use.
struct SimNumberSet {
    uint32_t bits[4];
};
// Bit n of the set (n clamped into 1..100).
bool sim_number_in_use(const SimNumberSet& set, int32_t n);
// The numbers of the squad's non-empty slots.
void sim_numbers_in_use(const SquadRecord& squad, SimNumberSet& set);
// Slot's member takes number n (clamped into 1..100); refused (false) when n is in use or the
// slot is empty. A number wish of that value is marked met.
bool sim_set_shirt_number(SquadRecord& squad, const SimNumberSet& set, int32_t slot, int32_t n);

// The mark byte of youth member 0..14 (clamped), for a member with a valid player id.
void sim_set_youth_mark(int32_t youth_index, int32_t value);
