/*
 * These tests pin down how a ball's step from a previous to a current position is judged against
 * the pitch lines and the goal nets. The line test needs only two vectors and sorts the step into
 * area 0, 1 or 2. The net tests run on a fixture that has a heap current before a ball is created.
 * They pass a motion and its previous position to one call, which returns a number for the surface
 * hit, or -1, and fills a result with corrected positions, velocity and scaling factors.
 */
#include "standard/gmsc/gmsc_goal.h"

#include <cmath>

#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

WqVector V(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

TEST(GoalLine, Areas) {
    struct Case {
        WqVector previous, position;
        int32_t area;
    };
    // Each limit is bracketed from both sides: z 330 is still area 0 and 331 is 2, while x -528.5
    // is still 0 and -530 is 1.
    const Case cases[] = {
        {V(0, 0, 0), V(0, 0, 0), 0},
        {V(-520, 5, 328), V(-520, 5, 330), 0},  // inside the ball's margin
        {V(0, 0, 330), V(0, 0, 331), 2},
        {V(-520, 5, 328), V(-520, 5, 331), 2},  // over the touch line
        {V(-525, 5, 10), V(-530, 5, 10), 1},    // into the goal at -x
        {V(-525, 30, 10), V(-530, 30, 10), 2},  // over the bar
        {V(-525, 5, 50), V(-530, 5, 50), 2},    // wide of the post
        {V(525, 5, 10), V(530, 5, 10), 1},      // the goal at +x
        {V(525, 5, -36), V(530, 5, -36), 1},
        {V(-528, 5, 10), V(-528.5f, 5, 10), 0},  // inside the ball's margin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gmsc_ball_area(&c.previous, &c.position), c.area)
            << c.position.x << " " << c.position.y << " " << c.position.z;
    }
    // This point gives area 1 when it comes from x -525, so the zeros below can only be due to the
    // null argument.
    const WqVector p = V(-530, 5, 10);
    EXPECT_EQ(gmsc_ball_area(nullptr, &p), 0);
    EXPECT_EQ(gmsc_ball_area(&p, nullptr), 0);
}

using GoalNet = GmscTest;

TEST_F(GoalNet, TheBackNetHoldsTheBallInside) {
    struct Case {
        WqVector previous, position;
    };
    const Case cases[] = {
        {V(-540, 10, 5), V(-550, 10, 5)},
        {V(-543, 23, 0), V(-547, 23.5f, 0)},  // y clamped to 22.845
        {V(-544, 2, 30), V(-549, 1, 36.5f)},  // z clamped to 35.35
        {V(540, 10, 5), V(550, 10, 5)},       // the other goal, mirrored
    };
    for (const Case& c : cases) {
        GmscBall* ball = GmscBall::Create();
        ASSERT_NE(ball, nullptr);
        const GmscBallMotion motion = {c.position, V(-300, 40, 20)};
        GmscNetResult out{};
        EXPECT_EQ(gmsc_ball_net(&out, ball, &motion, &c.previous, true, false), 0) << c.position.x;
        // The sign folds the +x goal onto the -x one, so a single expected plane, -544.175, serves
        // both.
        const float sign = c.position.x < 0 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(out.position.x * sign, -544.175f);
        EXPECT_LE(std::fabs(out.position.z), 35.35f);
        EXPECT_GE(out.position.y, 1.65f);
        EXPECT_LE(out.position.y, 22.845f);
        // The previous position moves along with the corrected one, keeping the step's length in
        // x: from -540 to -550 the step is -10, so previous.x becomes -534.175.
        EXPECT_FLOAT_EQ(out.previous.x, out.position.x - (c.position.x - c.previous.x));
        // The ball takes the scaled velocity.
        EXPECT_FLOAT_EQ(ball->state.position.vx, -300.0f * out.factors.x);
        EXPECT_FLOAT_EQ(ball->state.position.vy, 40.0f * out.factors.y);
        EXPECT_FLOAT_EQ(out.factors.y, 0.5f);
        GmscBall::Destroy(ball);
    }
    // Straight into the back: x falls to 0.025 of its speed, z to 0.8.
    const WqVector q = V(-540, 10, 5);
    const GmscBallMotion motion = {V(-550, 10, 5), V(-300, 40, 20)};
    GmscNetResult out{};
    // With a null ball the result is still filled in; -300 * 0.025 gives the -7.5 expected below.
    ASSERT_EQ(gmsc_ball_net(&out, nullptr, &motion, &q, true, false), 0);
    EXPECT_FLOAT_EQ(out.factors.x, 0.025f);
    EXPECT_FLOAT_EQ(out.factors.z, 0.8f);
    EXPECT_FLOAT_EQ(out.velocity.x, -7.5f);
    EXPECT_FLOAT_EQ(out.position.y, 10.0f);
    EXPECT_FLOAT_EQ(out.position.z, 5.0f);
}

TEST_F(GoalNet, SideAndRoofFromOutside) {
    // Against the side net from outside: z is set outside the net and the test stops there.
    const WqVector q = V(-535, 10, -40);
    const GmscBallMotion side = {V(-535, 10, -36), V(0, 0, 100)};
    GmscNetResult out{};
    ASSERT_EQ(gmsc_ball_net(&out, nullptr, &side, &q, false, false), 1);
    EXPECT_FLOAT_EQ(out.position.z, -38.65f);
    EXPECT_FLOAT_EQ(out.factors.y, 0.6f);
    EXPECT_FLOAT_EQ(out.factors.x, 0.8f);
    EXPECT_FLOAT_EQ(out.factors.z, 0.1f);
    // Onto the roof from above.
    const WqVector r = V(-535, 27, 0);
    const GmscBallMotion roof = {V(-536, 24, 0), V(-10, -50, 0)};
    ASSERT_EQ(gmsc_ball_net(&out, nullptr, &roof, &r, false, false), 3);
    EXPECT_FLOAT_EQ(out.position.y, 24.825f);
    EXPECT_FLOAT_EQ(out.factors.x, 0.8f * 0.9f);
    // The negative factor turns the fall into a very small rise: -50 * -0.00005 is 0.0025.
    EXPECT_FLOAT_EQ(out.factors.y, -0.05f * 0.001f);
}

TEST_F(GoalNet, ABallThatCrossesNoPlaneIsLeftAlone) {
    GmscBall* ball = GmscBall::Create();
    ASSERT_NE(ball, nullptr);
    ball->state.position.vx = 3.0f;
    const WqVector q = V(-540, 10, 5);
    // The step ends at x -541, short of the back plane at -544.175.
    const GmscBallMotion motion = {V(-541, 10, 5), V(-60, 0, 0)};
    GmscNetResult out{};
    // A marker value shows that a miss leaves the caller's result unwritten, as vx 3 does for the
    // ball.
    out.position.x = 123.0f;
    EXPECT_EQ(gmsc_ball_net(&out, ball, &motion, &q, true, false), -1);
    EXPECT_EQ(out.position.x, 123.0f);
    EXPECT_EQ(ball->state.position.vx, 3.0f);
    EXPECT_EQ(gmsc_ball_net(nullptr, ball, &motion, &q, true, false), -1);
    GmscBall::Destroy(ball);
}

}  // namespace
