/*
 * Decides a knockout tie from plain numbers: the rule bytes say what may still be played, and
 * sim_tie_winner compares the sides step by step. The functions keep no state. Number pairs run in
 * side order, 0 then 1, for both matches.
 */
#include "standard/sim/sim_tie.h"

uint8_t sim_tie_extra_time_allowed(const uint8_t* rules, int second_leg) {
    return (rules[3] == 0 || second_leg != 0) ? rules[5] : 0;
}

uint8_t sim_tie_shootout_allowed(const uint8_t* rules, int second_leg) {
    return (rules[3] == 0 || second_leg != 0) ? rules[6] : 0;
}

uint8_t sim_tie_away_goals_rule(const uint8_t* rules) {
    return rules[7];
}

int sim_tie_leg_value(int side, int value0, int value1) {
    return side == 0 ? value0 : value1;
}

int sim_tie_aggregate(int side, int goals0, int goals1, int other0, int other1) {
    return sim_tie_leg_value(side, goals0, goals1) + sim_tie_leg_value(side, other0, other1);
}

int sim_tie_away_goals(int side, int goals0, int goals1, int other0, int other1) {
    (void)goals0;
    (void)other1;
    return sim_tie_leg_value(side, other0, goals1);
}

int sim_tie_winner(int* winner, const uint8_t* rules, int goals0, int goals1, int shootout0,
                   int shootout1, int other0, int other1) {
    if (winner == nullptr) {
        return 0;
    }
    auto decide = [winner](int a, int b) {
        if (a == b) {
            return false;
        }
        *winner = a > b ? 0 : 1;
        return true;
    };
    if (decide(sim_tie_aggregate(0, goals0, goals1, other0, other1),
               sim_tie_aggregate(1, goals0, goals1, other0, other1))) {
        return 1;
    }
    // Goals 1-0 here and 1-2 in the other leg give 2-2; away goals of 1 against 0 then decide for
    // side 0.
    if (sim_tie_away_goals_rule(rules) != 0 &&
        decide(sim_tie_away_goals(0, goals0, goals1, other0, other1),
               sim_tie_away_goals(1, goals0, goals1, other0, other1))) {
        return 1;
    }
    // Level shoot-out scores, such as 0-0, leave the tie open.
    if (decide(shootout0, shootout1)) {
        return 1;
    }
    *winner = 0;
    return 0;
}
