#pragma once
// Tie rules of a knockout fixture: whether extra time and a shoot-out may be played in this
// match, and which side has won the tie so far, from the competition's rule block.
// Module of the season data; it uses nothing else.
#include <cstdint>

// Rule block bytes: 3 two-legged tie, 5 extra time, 6 shoot-out, 7 away goals count.
// The extra-time / shoot-out byte when byte 3 is 0 or the second-leg flag is set, else 0.
uint8_t sim_tie_extra_time_allowed(const uint8_t* rules, int second_leg);
uint8_t sim_tie_shootout_allowed(const uint8_t* rules, int second_leg);
uint8_t sim_tie_away_goals_rule(const uint8_t* rules);
// value0 for side 0, value1 otherwise.
int sim_tie_leg_value(int side, int value0, int value1);
// A side's goals in this match plus its goals in the other leg.
int sim_tie_aggregate(int side, int goals0, int goals1, int other0, int other1);
// Side 0 played the other leg away; side 1 plays away now.
int sim_tie_away_goals(int side, int goals0, int goals1, int other0, int other1);
// 1 when the tie is decided, with the winner (0 or 1) in *winner; 0 when level (winner 0).
// A null winner gives 0 and writes nothing.
int sim_tie_winner(int* winner, const uint8_t* rules, int goals0, int goals1, int shootout0,
                   int shootout1, int other0, int other1);
