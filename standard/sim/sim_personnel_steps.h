#pragma once
// The personnel steps in the order the missions and the personnel thread run them: the month
// and season bodies of "simjinji", the month-end, weekly and season-end steps, the agreed
// signings' arrival, the free-agent list and the trial players' month steps.
// Module of the season simulation; it uses the rosters, contracts, offers and staff market.
#include <cstdint>

// The bodies of the personnel thread (month start, season start).
void sim_personnel_month_body();
void sim_personnel_season_body();

// The month-end step: the loans' countdown, event phase 5 and the staff candidates redrawn
// without the free one.
void sim_personnel_month_end();
// The first-half weekly step: the offers' countdown.
void sim_personnel_week_step();
// The second-half weekly step: kind-4 promise counters.
void sim_personnel_week_end();
// The season-end turnover: lists emptied, every player a year older, retirements, contracts
// run down, out-of-contract players to the pool, the pool refilled.
void sim_personnel_year_end();
// The agreed signings join the own squad (first step of the month body).
void sim_agreements_arrive();

// Free-agent list (months 0, 4 and 8) and its marks.
void sim_free_agent_list_build();
void sim_free_agent_marks(bool on);

// Invites up to `limit` new players to trials (round flag 1 the first round; unfiltered: any
// region); answers how many were invited.
int sim_trial_invite(int round_flag, int limit, int unfiltered);
// The computer clubs' interest in the trial players (week 0 from the season body).
void sim_trial_interest_step(int week);
// Month 1: trial players won by a computer club join its roster; the clubs still courting an
// unsigned player lose their trial bit.
void sim_trial_sign_won();
