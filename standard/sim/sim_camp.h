#pragma once
// Training camps: which camps may be offered, the two camp bookings, the squad's snapshot at a
// camp's first step, the countdown of the season step and the gains at a camp's end.
// Module of the season simulation; it uses the season data and the event dispatcher.
#include <cstdint>

#include "standard/sim/sim_links.h"

void sim_camp_open_set(int n);
void sim_camp_open_clear(int n);
bool sim_camp_open_test(int n);
bool sim_camp_is_open(int n);
void sim_camp_book(int camp_id, int start_week, int start_half, int steps);
void sim_camp_unbook(int camp_id, int start_week, int start_half);
bool sim_camp_is_booked(int camp_id, int start_week, int start_half);
int sim_current_camp();
void sim_camp_bookings_clear();
// Squad spirit, 0..99.
int sim_squad_spirit();

struct SeasonState;
// Clamps the bookings' and the calendar's camp ids, the start week and half and the spirit.
int sim_camp_validate(SeasonState& state);
