#pragma once
// The ball against the goal lines and the nets: where the ball is (in play, in a goal, out of
// play) and how a net stops a ball that flies into it. Positions are {x, y, z} in scene units
// with y up; the goals lie at x = -527 and x = +527.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct GmscBall;

struct GmscBallMotion {
    WqVector position;
    WqVector velocity;
};

// What the net did to a ball: the corrected position, that position less the step's
// displacement (where the ball goes on from), the velocity factors and the scaled velocity.
struct GmscNetResult {
    WqVector position;
    WqVector previous;
    WqVector factors;
    WqVector velocity;
};

int32_t gmsc_ball_area(const WqVector* previous, const WqVector* position);
bool gmsc_ball_in_goal(const WqVector* previous, const WqVector* position);
// The net plane (0 back, 1 and 2 sides, 3 roof) that stopped the ball, or -1 (out untouched).
// The scaled velocity is handed to the ball when one is given.
int32_t gmsc_ball_net(GmscNetResult* out, GmscBall* ball, const GmscBallMotion* motion,
                      const WqVector* previous, bool inside, bool keep);
