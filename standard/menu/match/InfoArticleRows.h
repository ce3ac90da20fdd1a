#pragma once
// What the magazine's article screens pick from the season data: the score digit animation of
// a match report, the result class of a fixture from one side's view, and the column's weighted
// club and grade picks from stream 5 seeded with the month and the own club.
// Module of the match menus; it uses the random streams and the fixtures.
#include <cstdint>

#include "standard/sim/sim_competition.h"

// The score digit animation of a side's goals: the character code of "GHIJKLMNOP"[goals], goals
// of 10 or more shown as 9.
int32_t InfoMatchScoreAnim(int32_t goals);

// The result class of a fixture for side A (0 home, 1 away) against the other side.
int32_t InfoResultClass(const FixtureRecord& f, int32_t sideA);

struct InfoColumnPick {
    int32_t club;
    int32_t grade;  // 0..4
};
// n draws (at most 16) of stream 5 seeded with `seed`; the streams are left as they were (they
// are season data).
void InfoSeededDraws(uint32_t seed, uint32_t* out, int32_t n);

// The six picks of the column (tables 1001..1006), drawing from stream 5 seeded with
// month + own club; the streams are left as they were.
void InfoColumnPicks(int32_t month, int32_t ownClub, InfoColumnPick out[6]);
