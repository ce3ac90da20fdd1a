#pragma once
// A club's result in a competition and the competition record of one of its players by player
// id, for the screens that show them.
// Module of the season data; it uses the competition blocks, the standings and the squads.
#include <cstdint>

#include "standard/sim/sim_competition.h"

struct CompetitionResult {
    int32_t competition;
    int32_t found;  // 1 when the club plays in the competition's live block
    int32_t round;
    int32_t place;  // league: the 1-based row of the club in the standings
    int32_t stage[2];
};
static_assert(sizeof(CompetitionResult) == 24);

// Fills the club's result in competition `id` and returns the block's finished byte (0 for an
// id that is no running competition, which leaves the result zero but for its id). Cup groups
// and knockouts give the found flag only: their places and rounds are not kept here.
int sim_club_competition_result(CompetitionResult* out, int id, int club);

// The record of the player in the club's block of competition `id`: his slot in the own squad
// for the own club, in the club's roster otherwise. None when the club is not in the block or
// the player is not in the club.
const PlayerCompetitionRecord* sim_player_competition_record_of(int id, int club, int player_id);
