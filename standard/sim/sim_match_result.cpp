#include "standard/sim/sim_match_result.h"

#include "standard/sim/sim_tie.h"

int sim_match_outcome(const uint8_t side0[5], const uint8_t side1[5], const uint8_t* rules,
                      int second_leg, int other0, int other1) {
    const int goals0 = side0[0] + side0[1] + side0[2] + side0[3];
    const int goals1 = side1[0] + side1[1] + side1[2] + side1[3];
    int winner = 0;
    if (second_leg != 0 && rules != nullptr && rules[3] != 0) {
        if (sim_tie_winner(&winner, rules, goals0, goals1, side0[4], side1[4], other0, other1)) {
            return winner == 0 ? 2 : 3;
        }
        return 1;
    }
    if (goals0 != goals1) {
        return goals0 > goals1 ? 2 : 3;
    }
    // A level one-off match is decided on penalties only where its rules play a shoot-out.
    if (rules != nullptr && rules[6] != 0 && side0[4] != side1[4]) {
        return side0[4] > side1[4] ? 2 : 3;
    }
    return 1;
}
