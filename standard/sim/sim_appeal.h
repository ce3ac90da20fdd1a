#pragma once
// The club's appeal to a player it courts: forty factors that look at the player as a squad
// member, at the squad of the club he plays for and at the own club, each answering 0 (does
// not apply), 1 (applies) or 2 (applies strongly); the pick of one applying factor to voice,
// and the strong flags of a list. The negotiation talks weigh and voice them.
// Module of the season data; it uses the squads, the history ring, the works, the attendance,
// the competitions, the personal records and the league best elevens.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimAppealFactors = 40;

// 0, 1 or 2 for factor 0..39 of the player at the club (his present club: 0 when he has none);
// any other factor id gives 0. The talk option rating of the negotiation screens is this
// answer (its option ids are the factor ids).
int sim_appeal_factor(int factor, int club, int player);
// The answers of up to 40 factor ids at once (0 for ids outside 0..39), the player's record and
// his club's squad built once.
void sim_appeal_factors(int* answers, const int32_t* factors, int count, int club, int player);
// Over up to 40 factor ids (-1 for an empty place), in order: every applying factor joins the
// pick list, a strongly applying one empties it first. -1 when the list stays empty, else the
// entry chosen by the step's random word.
int sim_appeal_pick(const int32_t* factors, int count, int club, int player);
// flags[i] = 1 when factor ids[i] applies strongly, else 0 (i < count, at most 40).
void sim_appeal_strong_flags(uint8_t* flags, const int32_t* factors, int count, int club,
                             int player);

// The member's mean sub-rating reaches the rating that a club level byte asks: 40 for 0..1,
// 45 for 2..5, 55 for 6..13, 60 for 14..19, 70 for 20..25, 80 for 26..31, never from 32.
bool sim_rating_fits_level(const SquadMember& member, int level_byte);
// The role code of roster flags: 0x10 gives 4, 0x2 gives 1, 0x4 gives 2, 0x8 gives 3, else 0.
int sim_roster_role(uint32_t flags);
// Whether the player stands in the running best eleven of the first division, the second
// division or the own club's lower league.
bool sim_in_best_eleven(int player);
