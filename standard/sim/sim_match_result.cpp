#include "standard/sim/sim_match_result.h"

#include "standard/sim/sim_tie.h"

int sim_match_outcome(const uint8_t side0[5], const uint8_t side1[5], const uint8_t* rules,
                      int second_leg, int other0, int other1) {
    const int goals0 = (side0[0] + side0[1] + side0[2] + side0[3]) & 0xFF;
    const int goals1 = (side1[0] + side1[1] + side1[2] + side1[3]) & 0xFF;
    const bool twoLegs = rules != nullptr && rules[3] != 0;
    if (second_leg != 0 && twoLegs) {
        int winner = 0;
        if (sim_tie_winner(&winner, rules, goals0, goals1, side0[4], side1[4], other0, other1)) {
            return winner == 0 ? 2 : 3;
        }
        return 2;  // level in every respect: the home side goes through
    }
    if (goals0 != goals1) {
        return goals0 > goals1 ? 2 : 3;
    }
    // A level single match is decided by its shoot-out bytes only where the rules allow no draw;
    // equal shoot-out bytes go to the home side.
    if (twoLegs || rules == nullptr || rules[6] == 0) {
        return 1;
    }
    return side1[4] > side0[4] ? 3 : 2;
}
