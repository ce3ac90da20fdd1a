#pragma once
// The five division lists (first and second division, regional leagues A, B and C) with the
// fictitious last season of a new game, and the season turnover at the year start: the
// year-end awards, the lists rebuilt from the final tables, promotion and relegation, the own
// club's season flags and the regional pathway.
// Module of the season data; it uses the competitions and their standings, the awards, the
// history ring, the game flags and the discontent groups.
#include <cstdint>

// The year-end award winners kept in a season record (its further words): first division
// scorer, assists, young player, best player; then scorer, assists and best player of each
// regional league.
constexpr int kSimAwardWinnersOffset = 884;
constexpr int kSimAwardWinners = 13;

void sim_division_lists_init();
void sim_season_turnover();
// Kind 1: among the first three of the first division's final table; kind 5: one of the four
// continental qualifiers; any other kind: false.
bool sim_qualifies_for(int kind, int club);
