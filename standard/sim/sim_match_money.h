#pragma once
// What the own club's match brings in: the gate and the other match-day income, the supporters
// it wins or loses, and the crowd and supporter figures of the month and the season.
// Module of the season data; it uses the funds, the history ring and the match-day header.
#include <cstdint>

#include "standard/sim/sim_match_result.h"

// Income record: word 0 the crowd it was reckoned from, words 1..5 the amounts booked as money
// kinds 3 (gate), 13 (catering), 13 (goods), 4 (broadcast) and 8 (match-day costs, negative).
struct MatchIncome {
    int32_t crowd;
    int32_t items[5];
};
static_assert(sizeof(MatchIncome) == 24);
constexpr int kSimIncomeKinds[5] = {3, 13, 13, 4, 8};

// Post-match record: word 0 the supporter change, then the own outcome (2 won, 3 lost, 1
// drawn), the goals for and against and the crowd.
struct PostMatchRecord {
    int32_t supporter_change;
    int32_t outcome;
    int32_t goals_for;
    int32_t goals_against;
    int32_t crowd;
    int32_t reserved[3];
};
static_assert(sizeof(PostMatchRecord) == 32);

// The crowd of the own match: the header's base crowd and its two pairs of additions, at least
// 0.
int sim_match_attendance();
void sim_match_income(MatchIncome* out, const MatchResultBlock* result);
void sim_post_match_record(PostMatchRecord* out);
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

// The income part of the recording: the supporter tally and run, the crowd into the calendar
// step of the fixture, the month's and season's mean crowd and the two money totals.
void sim_match_income_record(int step_code, const PostMatchRecord& post, int crowd,
                             const MatchIncome& income);
