#pragma once
// What the schedule and match menus show of a month: the own club's match of each of its eight
// steps, the steps a competition spans, and the training camps that begin in it.
// Module of the season data; it uses the competition blocks and the calendar.
#include <cstdint>

#include "standard/sim/sim_competition.h"

// The own club's match of each step slot (week x 2 + half) of a month: league blocks first,
// then cup groups, knockout ties and the calendar match; empty slots hold 0 and null.
void sim_month_fixtures(int32_t competitions[8], const FixtureRecord* fixtures[8], int month);
// Marks with the competition id each step slot of the month within the competition's span
// (opening code 2 to closing code 3 of the calendar table), then the same for its linked
// competition; a span that closes before it opens runs over the season's end.
void sim_competition_month_steps(int32_t out[8], int id, int month);

// A training camp that begins in a month (60 bytes).
struct MonthCamp {
    int32_t camp_id;
    uint8_t start_week;
    uint8_t start_half;
    uint8_t length;  // steps: 4 for a domestic camp, else 6
    uint8_t end_week;
    uint8_t end_half;
    uint8_t pad[3];
    uint8_t end_match[48];  // bytes 28..75 of the calendar step the camp ends on
};
static_assert(sizeof(MonthCamp) == 60);
// At most two camps; answers how many.
int sim_month_camps(MonthCamp out[2], int month);
