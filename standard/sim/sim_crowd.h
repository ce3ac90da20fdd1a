#pragma once
// Crowd of a fixture before it is played (where, how many the ground holds, how many come and
// how many the step's special matches add), the step's special-match outcomes, and the least
// match-day services they use: the crowd word, the conditions record and the special-match
// rewards of a calendar step.
// Module of the season data; it uses the competitions, the venue and the match squads.
#include <cstdint>

#include "standard/sim/sim_attendance.h"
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
// Fills a 9-word conditions record: word 2 the crowd word (raised by the modifiers' public
// percent when `flag`), word 3 the ground's crowd; words 4..7 stay 0 (schedule items add no
// crowd of their own).
void sim_match_conditions(int32_t out[9], int town, int capacity, int population, int has_venue,
                          int competition, int step, const void* home_squad, const void* away_squad,
                          const MatchDayModifiers& modifiers, int flag);
// The step plans the item in one of its two entries.
int sim_step_has_item(int month, int week, int half, int item);
// Clears the two schedule entries of a calendar step (0..95; others are ignored); their items go
// back to the stock.
void sim_schedule_clear_step(int step);

void sim_fixture_crowd_estimate(FixtureCrowd* out, int competition, const FixtureRecord* f,
                                int flag);
// The match-day crowd record of the own club's current match.
FixtureCrowd* sim_match_day_crowd();
int sim_step_special_matches();
