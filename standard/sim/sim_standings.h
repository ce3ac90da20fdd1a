#pragma once
// Standings from fixtures: league tables, group tables and knockout placings, the competition
// end at each step end (archives, prizes, the next knockout round, notices) and the title test.
// Module of the season data; it uses the competitions, the event bits and the own club's money.
#include <cstdint>

#include "standard/sim/sim_competition.h"

struct CompetitionEndNotice {
    int32_t competition;
    int32_t took_part;
    int32_t place;
    int32_t prize;
    int32_t winner;
    int32_t out_in_round;
};
static_assert(sizeof(CompetitionEndNotice) == 24);

void sim_league_table_build(LeagueTable* out, const LeagueBlock* block);
void sim_group_tables_build(GroupTables* out, const CupGroupBlock* block);
void sim_knockout_places_build(KnockoutPlaces* out, KnockoutBlock* block);
bool sim_league_table_of(LeagueTable* out, int id);
bool sim_group_tables_of(GroupTables* out, int id);
bool sim_knockout_places_of(KnockoutPlaces* out, int id);

// Knockout placings, entries counted from 1 (entry n = winner of n clubs); 0 outside.
int sim_knockout_place_entry(const KnockoutPlaces* p, int entry);
int sim_knockout_winner(const KnockoutPlaces* p, int clubs);
int sim_knockout_runner_up(const KnockoutPlaces* p, int clubs);
int sim_knockout_third(const KnockoutPlaces* p, int clubs);
bool sim_knockout_in_last_four(const KnockoutPlaces* p, int clubs, int club);
bool sim_knockout_in_last_eight(const KnockoutPlaces* p, int clubs, int club);
// Write entries n, n - 1 and n - 2 of the placings of n clubs.
void sim_knockout_set_winner(KnockoutPlaces* p, int clubs, int club);
void sim_knockout_set_runner_up(KnockoutPlaces* p, int clubs, int club);
void sim_knockout_set_third(KnockoutPlaces* p, int clubs, int club);

void sim_competitions_step_end();
// Competition-end notices of the step (at most 3).
int sim_competition_end_notice_count();
const CompetitionEndNotice* sim_competition_end_notice(int index);

bool sim_title_secured_in_table(const LeagueTable* table, int rounds, int club);
// Whether a listed club is within the top 3 (or the title, or the bottom 3) of a league block:
// secured, or still possible with best_case set; false for a club that is not listed.
bool sim_league_place_test(const LeagueBlock* block, int club, int best_case, int title,
                           int bottom);
bool sim_league_top3_secured(const LeagueBlock* block, int club);
bool sim_league_top3_possible(const LeagueBlock* block, int club);
bool sim_league_title_secured(const LeagueBlock* block, int club);
bool sim_league_title_possible(const LeagueBlock* block, int club);
bool sim_league_bottom3_certain(const LeagueBlock* block, int club);

struct MatchResultBlock;
// The side (0 or 1) whose club secures the league title with this match, 2 when none: the
// stored standings (as before the step; a table of another competition counts as no results
// yet) with this match and the other results of the current round, against the stored
// standings alone (a title already secured is decided by no match).
int sim_match_decides_title(const MatchResultBlock* result, const LeagueTable* standings,
                            const LeagueBlock* league);
// The side that wins the match's competition with it, 2 when none: the winner of a calendar
// match or of a knockout's counted final, the club that secures a league title.
int sim_trophy_side(const MatchResultBlock* result);
// (The leader's wins - the club's wins) x 3 in the final table of a league; the leader's wins
// x 3 for a club not in it, 0 when the league has no final table.
int sim_points_behind_leader(int id, int club);

// The own club's money: adds to the funds (kept within -99,999,999..99,999,999).
void sim_money_add(int kind, int amount);
