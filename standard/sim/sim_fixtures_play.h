#pragma once
// Match days: the step's fixtures are played by the text match (the own club's are collected
// into the own-match list for the match missions), each result is recorded into its fixture
// and the competition's player records, and the own club's match day is set up and closed.
// Module of the season data; it uses the competitions, the squads, line-ups and text match.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_types.h"

struct OwnMatchEntry {
    int32_t competition;
    uint8_t round;
    uint8_t reserved[3];
    FixtureRecord* fixture;
    int32_t deciding;  // 1 when this match decides a two-legged tie or is a final
    int32_t first_leg_home;
    int32_t first_leg_away;
};

constexpr int kSimOwnMatchEntries = 4;

// The own-club match list of the current step.
OwnMatchEntry* sim_own_match_list();
OwnMatchEntry* sim_own_match_current();
void sim_own_match_set_current(int index);  // -1 for none

void sim_play_step_fixtures(OwnMatchEntry list[4], int step, int play);
// Rule bytes 0..7 of a competition (byte 1 is 23 with unlimited substitutions).
void sim_competition_rules(uint8_t out[8], int competition);
void sim_record_result(FixtureRecord* f, MatchResultBlock* result, int competition,
                       const uint8_t rules[8], int deciding, const int32_t first_leg[2]);
bool sim_man_of_the_match(MatchResultBlock* result);
void sim_mark_match_eligibility(SquadRecord* squads, int competition, int friendly);
void sim_limit_bench(SquadRecord* squads, int competition);
void sim_post_suspension_notice(int competition);
void sim_run_text_match(MatchResultBlock* result, SquadRecord* a, SquadRecord* b,
                        const uint8_t rules[8], int deciding, const int32_t first_leg[2]);
// The competition record of a member of the own club (null when the own club is not listed).
PlayerCompetitionRecord* sim_player_competition_record(int competition, int club, int slot);
bool sim_member_suspended(int competition, int club, int slot);

// The own club's match day: the set-up scan (fees, start notices, suspension notice, crowd)
// and event phase 30; 1 when the own club plays on the step.
int sim_own_match_day_begin(int step);
// The scan with play (every other match of the step); 1 when an own match exists.
int sim_own_match_step(int step);
// The match mission's road through an own match: the first own entry of the step still to
// play becomes current and is prepared (both squads, conditions, line-ups, eligibility; 0 when
// there is none); the text match plays it into the result block (null without a prepared
// entry); the result goes into the season data (sim_match_after).
int sim_match_prepare();
MatchResultBlock* sim_match_play_text();
void sim_match_apply_result(int skip);
// Plays the own club's matches of the step with the text match, where no match mission runs
// (headless seasons), and records them.
void sim_own_matches_play_text();
// Counters after the own club's match and event phase 31.
void sim_own_match_day_end();
bool sim_own_club_in_competition(int competition_id);
// Bookings of a member in a competition: his yellow count, 127 while suspended.
int sim_member_competition_bookings(int player_id, int competition_id);
