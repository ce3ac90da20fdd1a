#pragma once
// The season close of the own club's history record (its line-up, edit players, club figures
// and their all-time bests, summary code and best-ranked own player), the club level's rise
// and fall by the results of the last seasons, and the squad snapshot of the year start.
// Module of the season data; it uses the history ring, the personal records, the league
// statistics lists, the awards and the rival club levels.
#include <cstdint>

#include "standard/sim/sim_history.h"

void sim_season_close();
// Keeps the best ratios and maxima of a 14-byte set of club figures with their years.
void sim_best_record_update(SimBestRecord* best, const uint8_t* figures);
// Adds a 14-byte set of club figures of the closing season to a best record's totals.
void sim_best_record_add_totals(SimBestRecord* best, const uint8_t* figures);
// The season summary code of the current record.
int sim_season_summary_code();
void sim_season_best_ranked_player();
void sim_club_level_update();
// The current record's squad entries (and, in the first season, the members' season records
// and the year-start ranked list).
void sim_season_squad_register();
void sim_year_start_squad();
