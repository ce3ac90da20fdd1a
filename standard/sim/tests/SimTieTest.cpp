#include <gtest/gtest.h>

#include "standard/sim/sim_tie.h"

namespace {

struct TieCase {
    uint8_t twoLegs, extraTime, shootout, awayGoals;
    int goals0, goals1, shootout0, shootout1, other0, other1;
    int decided, winner;
};

TEST(SimTie, WinnerByAggregateAwayGoalsThenShootout) {
    // Lost 1-2 away in the first leg, won 1-0 now: side 0 of this match has one away goal.
    const TieCase cases[] = {
        {1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 1, 0},  // 2-2 on aggregate, away goals 1-0
        {1, 1, 1, 0, 1, 0, 0, 0, 1, 2, 0, 0},  // level without away goals
        {1, 1, 1, 1, 1, 0, 0, 0, 2, 1, 1, 0},  // 3-1 on aggregate
        {0, 1, 1, 0, 0, 2, 0, 0, 0, 0, 1, 1},  // one leg, 0-2
        {0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1},  // one leg with away goals: side 1 scored away
        {0, 1, 1, 0, 1, 1, 4, 3, 0, 0, 1, 0},  // shoot-out 4-3
        {0, 1, 1, 0, 1, 1, 2, 4, 0, 0, 1, 1},  // shoot-out 2-4
        {0, 1, 1, 1, 0, 0, 5, 5, 0, 0, 0, 0},  // 5-5 on penalties, all else equal
    };
    for (const TieCase& c : cases) {
        const uint8_t rules[8] = {0, 0, 0, c.twoLegs, 0, c.extraTime, c.shootout, c.awayGoals};
        int winner = 7;
        EXPECT_EQ(sim_tie_winner(&winner, rules, c.goals0, c.goals1, c.shootout0, c.shootout1,
                                 c.other0, c.other1),
                  c.decided)
            << c.goals0 << "-" << c.goals1;
        EXPECT_EQ(winner, c.winner) << c.goals0 << "-" << c.goals1;
    }
    const uint8_t rules[8] = {0, 0, 0, 1, 0, 1, 1, 1};
    EXPECT_EQ(sim_tie_winner(nullptr, rules, 2, 0, 0, 0, 0, 0), 0);
}

TEST(SimTie, ExtraTimeAndShootoutOnlyWhereTheTieCanEnd) {
    const uint8_t twoLegs[8] = {0, 0, 0, 1, 0, 1, 1, 0};
    EXPECT_EQ(sim_tie_extra_time_allowed(twoLegs, 0), 0);
    EXPECT_EQ(sim_tie_shootout_allowed(twoLegs, 0), 0);
    EXPECT_EQ(sim_tie_extra_time_allowed(twoLegs, 1), 1);
    EXPECT_EQ(sim_tie_shootout_allowed(twoLegs, 1), 1);
    const uint8_t oneLeg[8] = {0, 0, 0, 0, 0, 1, 0, 1};
    for (int flag : {0, 1}) {
        EXPECT_EQ(sim_tie_extra_time_allowed(oneLeg, flag), 1);
        EXPECT_EQ(sim_tie_shootout_allowed(oneLeg, flag), 0);
    }
    EXPECT_EQ(sim_tie_away_goals_rule(oneLeg), 1);
    // Side 0's away goals come from the other leg, side 1's from this match.
    EXPECT_EQ(sim_tie_aggregate(0, 1, 0, 2, 3), 3);
    EXPECT_EQ(sim_tie_aggregate(1, 1, 0, 2, 3), 3);
    EXPECT_EQ(sim_tie_away_goals(0, 1, 4, 2, 3), 2);
    EXPECT_EQ(sim_tie_away_goals(1, 1, 4, 2, 3), 4);
}

}  // namespace
