#pragma once
// The half-week season step: training or camp, special training and study, the zone step,
// the youth squad and the step's closing dispatch phases, and the three checks that end the
// game.
// Module of the season simulation; it uses the season data, training, zones, youth and the
// event dispatcher.

void sim_season_step();
bool sim_funds_negative();
bool sim_squad_too_small();
bool sim_match_day_blocked(int competition_id);
// Whether the own club takes part in a competition; no competition block exists yet, so none.
bool sim_own_club_in_competition(int competition_id);
