#pragma once
// The records the competition information builds from the season data for its screens: the
// work copy of a competition (its master bytes, the current match-day entry, a copy of its live
// block and its standings), the table record of the league, group and bracket views and the
// fixtures record of one round. Laid out word by word as the screens read them.
// Module of the match menus; it uses the season data's competition blocks.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_competition.h"

// {unused word, mode (1 current, 0 as before the current round), competition id}.
struct CompeInfoParams {
    int32_t unused;
    int32_t mode;
    int32_t competition;
};
static_assert(sizeof(CompeInfoParams) == 12);

struct CompeInfoWork {
    int32_t kind;         // master format: 2 league, 3 cup groups, 4 knockout (id 6: 1)
    int32_t matchDay[6];  // competition, round, fixture word, leg value, first-leg goals
    int32_t homeAway;     // double round robin / two-legged ties
    int32_t groupCount;   // master byte 25
    int32_t clubCount;    // master byte 24
    union {
        LeagueBlock league;
        CupGroupBlock group;
        KnockoutBlock knockout;
    } block;
    union {
        LeagueTable league;
        GroupTables group;
        KnockoutPlaces knockout;
    } snapshot;
};
static_assert(sizeof(CompeInfoWork) == 17076);
static_assert(offsetof(CompeInfoWork, block) == 40);
static_assert(offsetof(CompeInfoWork, snapshot) == 16592);

struct CompeInfoTable {
    static constexpr int32_t kRounds = 5;
    static constexpr int32_t kTies = 32;
    int32_t competition;
    int32_t kind;
    int32_t round;  // knockout: the number of rounds shown
    int32_t groupCount;
    int32_t clubCount;
    int32_t roundCount;
    union {
        struct {
            StandingsRow current[20];
            StandingsRow previous[20];
        } league;
        struct {
            StandingsRow current[4][4];
            StandingsRow previous[4][4];
        } group;
        struct {
            int32_t clubs[32];  // the first round's clubs in tie order
            struct {
                int32_t ties;
                int32_t tie[kTies][3];  // winner slot (0, 1, 2 none yet), first club, second club
            } rounds[kRounds];
        } knockout;
    };
};
static_assert(sizeof(CompeInfoTable) == 2092);
static_assert(offsetof(CompeInfoTable, league) == 24);

struct CompeInfoFixtures {
    static constexpr int32_t kShown = 16;  // the shown fixtures start at slot 16
    int32_t mode;
    int32_t competition;
    int32_t kind;
    int32_t round;
    int32_t ties;
    int32_t roundCount;
    int32_t groupCount;
    int32_t twoLeg;
    int32_t secondLeg;
    FixtureRecord fixtures[32];
};
static_assert(sizeof(CompeInfoFixtures) == 1188);
static_assert(offsetof(CompeInfoFixtures, fixtures) == 36);

// A club id the views show (1..237).
inline bool CompeInfoValidClub(int32_t id) {
    return id > 0 && id < 238;
}
