#pragma once
// The supporter count, and the crowd, supporter and money figures of the own club's matches
// kept for the month and the season.
// Module of the season data; it uses the history ring, the calendar and the match day's
// attendance.
#include <cstdint>

#include "standard/sim/sim_attendance.h"

// Adds to the supporter count (0..200,000) and to the season's total, and keeps the change.
void sim_supporters_add(int change);
int sim_supporters_last_change();

// Fields of the history record and the season totals that the recording keeps (offsets in the
// .cpp): the season's supporter total, a month's supporter tally (signed 16 bits), a month's
// and the season's mean crowd, the run of matches that lost supporters and the season's gate
// and broadcast totals.
int32_t sim_season_supporter_total();
int sim_month_supporter_tally(int month);
int32_t sim_month_mean_crowd(int month);
int32_t sim_season_mean_crowd();
int sim_supporter_loss_run();
int32_t sim_season_gate_total();
int32_t sim_season_broadcast_total();

// The crowd of the stored attendance: public, supporters and members of both sides.
int sim_attendance_total(const AttendanceRecord& a);
// The income part of the recording: the supporter tally and run, the stored attendance's crowd
// into the calendar step of the fixture, the month's and season's mean crowd, the gate and the
// broadcast totals.
void sim_match_income_record(int step_code, const SupporterChangeRecord& change,
                             const MatchIncomeRecord& income);
