#pragma once
// Opening the competitions of a month: participants by competition id, round-robin fixtures of
// leagues and groups, the knockout bracket and its later rounds, each round stamped with the
// calendar step on which it is played.
// Module of the season data; it uses the competitions, the master records and stream 1.
#include <cstdint>

#include "standard/sim/sim_competition.h"

bool sim_competition_may_start(int id, int pass);
void sim_start_month_competitions(int month, int pass);
void sim_competition_participants(int32_t league[20], int32_t groups[16], int32_t knockout[32],
                                  int id);
void sim_league_generate(LeagueBlock* block, int two_legs);
void sim_cup_groups_generate(CupGroupBlock* block, int two_legs);
// Returns the step code of the last fixture written, 0 when nothing was drawn.
int sim_knockout_draw_round(KnockoutBlock* block, int round, int two_legs);

// The qualifiers of the first division for the league cup and the continental groups:
// champion, runner-up, third and the national cup's place.
void sim_competition_qualifiers(int32_t out[4]);
// Draws up to `count` clubs into `out` (zeroed places stay 0) with per-continent quotas
// (quota[c] for continents 1..5, -1 no limit, 0 none); `level_test` asks 7 < level < 32.
// `rule` 1 takes the initial divisions' clubs with quota[1] for the first, quota[2] the second.
int sim_draw_clubs(int32_t* out, int count, const int quota[6], bool level_test, int rule);
