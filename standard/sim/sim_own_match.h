#pragma once
// The own club's match day around the match itself: finding and preparing the own matches of
// the step, the pre-match form of a squad, the match eligibility of the own squad, and the
// recording of a played own match into the history record, the club counters and the members.
// Module of the season data; it uses the competitions, the squads and the own-club records.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_types.h"

// The match-day set-up record of the own match (136 bytes, never saved).
struct MatchDayHeader {
    int32_t competition;
    uint8_t rules[8];
    int32_t entry_words[3];  // deciding-leg word and the first leg's goals of the list entry
    int32_t crowd;
    int32_t conditions[9];
    int32_t coin;
    uint8_t big_crowd;
    uint8_t underdog;
    uint8_t income;  // 1 when the match earns gate income
    uint8_t prepared;
    int32_t side_codes[4];
    int32_t match_load;  // 1 or 2 add to the members' fatigue after the match
    int32_t base_crowd;
    int32_t crowd_additions[4];
    uint8_t reserved[24];
};
static_assert(sizeof(MatchDayHeader) == 136);

MatchDayHeader* sim_match_day_header();
// The set-up record of the current own match, as its preparation filled it; null when no own
// match is current.
MatchDayHeader* sim_match_setup_record();

// Fatigue, condition bonus and mood of every member of a squad before a match; a fixed
// sequence from the fixture's step code and the player ids, so every preparation of a fixture
// gives the same form.
void sim_match_pre_form(SquadRecord& squad, const SquadRecord& other, int competition,
                        const FixtureRecord* fixture, int big_crowd);

// The own matches of the current step without play (1 when one was found), and with every
// other match of the step played (1 when an own match exists; the header is then prepared).
int sim_own_matches_find();
int sim_own_matches_prepare();
// The counters after the own match, and the prepared mark cleared.
void sim_own_match_day_close();
// Bench limit of the match squads, then the own side's match eligibility into the live squad.
void sim_match_eligibility_copy();

// Before kick-off: both match squads with their limits, the conditions, the eligibility, the
// opponent's pre-match form and line-up, and the header.
void sim_match_kickoff_setup();

// Records the own club's played match into the history record, the club counters, the member
// statistics and the form meters.
// With income, the supporter change, the stored attendance's crowd and broadcast and the gate
// of the income record are kept too.
void sim_match_record(int competition, const FixtureRecord* fixture, const MatchResultBlock* result,
                      const MatchDayHeader* header, const SupporterChangeRecord* change,
                      const MatchIncomeRecord* income, int with_income);
// After the own match: the result into the fixture and, unless skipped, the post-match record,
// the supporters and the income of a match the own club hosts, and the recording; then the
// match experience.
void sim_match_after(int skip);

// The side (0 home, 1 away) for which the own club's current match, with this result, decides
// its competition: the winner of a one-off or knockout final, the club that secures a league
// title by it (sim_match_decides_title on the stored standings); 2 when it decides nothing or
// the result is of another match. Changes nothing.
int sim_match_decides_competition(const MatchResultBlock* result);

// Counters of the own club that no saved record names elsewhere (state offsets in the .cpp).
constexpr int kSimAllTimeMax = 99999999;
int32_t* sim_all_time_counters();       // 17 words
uint8_t* sim_own_match_run_counters();  // 40 bytes
// The row 0..4 of a league-kind competition (1, 2, 7, 8, 9) in the history record, else -1.
int sim_league_kind_row(int competition);
