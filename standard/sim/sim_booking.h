#pragma once
// The own club's calendar bookings: tournaments entered for a month, single calendar matches,
// training camps with their closing match, the offers of tournaments and camps, and the draws
// of camp and division opponents.
// Module of the season simulation; it uses the season data, the competitions and the camps.
#include <cstdint>

#include "standard/sim/sim_month_view.h"

// Results of the tournament and calendar-match bookings.
enum SimBookingResult : int {
    kSimBooked = 0,
    kSimBookingMatchInWay = 1,
    kSimBookingCampInWay = 2,
    kSimBookingTournamentInWay = 3,
    // A camp that is not open, or whose span runs past the month.
    kSimBookingRefused = 4,
};

constexpr int kSimCampMatchCompetition = 23;

int sim_month_tournament_offers(int32_t* out13, int month);
bool sim_tournament_unlocked(int id);
int sim_book_tournament(int id, int month);
void sim_cancel_tournament(int id, int month);
int sim_book_calendar_match(int month, int week, int half, int competition, int home, int away);
void sim_cancel_calendar_match(int month, int week, int half);
int sim_available_camps(int32_t* out22, int domestic);
bool sim_camp_bookable(int camp);
// kSimBooked, or the first step's conflict of its span (camp, tournament, match), or
// kSimBookingRefused; a refused camp changes nothing.
int sim_book_camp(int camp, int month, int week, int half, int home, int away);
// Cancels a camp of the month given its entry of sim_month_camps.
void sim_cancel_camp(int month, const MonthCamp& camp);
int sim_draw_camp_opponents(int32_t* out6, int camp);
// At most 1,000 passes over the pool; returns the count taken (8, fewer with a short list, or 0
// when the own division is neither 1 nor 2).
int sim_draw_division_opponents(int32_t* out8);
// The year start: the calendar's matches, camps and tournaments and the camp bookings go.
void sim_bookings_year_start();
