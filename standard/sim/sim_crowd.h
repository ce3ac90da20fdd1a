#pragma once
// Crowd of a fixture before it is played (where, how many the ground holds, how many come and
// how many the step's special matches add), the step's special-match outcomes, and the least
// match-day services they use: the crowd word, the conditions record and the special-match
// rewards of a calendar step.
// Module of the season data; it uses the competitions, the venue and the match squads.
#include <cstdint>

#include "standard/sim/sim_competition.h"

struct FixtureCrowd {
    int32_t venue_kind;
    int32_t capacity;
    int32_t crowd;
    int32_t extra_crowd;
    int32_t step_value;
    int32_t conditions_word;
};
static_assert(sizeof(FixtureCrowd) == 24);

// The crowd word of a match (16-bit scale; its level is the word / 4096, 0..15).
int sim_match_crowd(int competition, int step, int home, int away, int home_level, int away_level);
// Fills a 9-word conditions record: word 2 the crowd word, word 3 the ground's crowd, words
// 4..7 the special matches' additions (signed) from the 60-byte scratch record.
void sim_match_conditions(int32_t out[9], int town, int capacity, int population, int has_venue,
                          int competition, int step, const void* home_squad, const void* away_squad,
                          const int32_t scratch[15], int flag);
// Zeroes the scratch record and fills it from the step's schedule entries (mode 1: crowd
// additions for the conditions; mode 0: the same for the match-day record).
void sim_special_match_rewards(int32_t scratch[15], const CalendarStep* step, int mode);
int sim_special_match_count(int item, int mode);
int sim_step_has_schedule_item(int month, int week, int half, int item);
// Clears the two schedule entries of a calendar step (0..95; others are ignored). The items'
// stock is not kept yet, so nothing goes back to it.
void sim_schedule_clear_step(int step);

void sim_fixture_crowd_estimate(FixtureCrowd* out, int competition, const FixtureRecord* f,
                                int flag);
// The match-day crowd record of the own club's current match.
FixtureCrowd* sim_match_day_crowd();
int sim_step_special_matches();
