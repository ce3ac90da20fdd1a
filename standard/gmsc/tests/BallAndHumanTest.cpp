/*
 * Checks the numbers behind the match ball's flight and the motion of a human, without drawing
 * anything. A flight request goes into PlanFlight, which fills the path and derives the out time
 * and the goal hit from it. Step then reads the path at state.replayTime and writes position,
 * camera, spin and heading, so the replay tests plan first and set the time afterwards. The ball
 * tests share one ball_ made afresh for each test. The human part covers reset values, motion
 * timing, look-at heights and the segment-plane test used for a body with a radius.
 */
#include <cmath>

#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_ball.h"
#include "standard/gmsc/tests/GmscTestSupport.h"

namespace {

// Builds a request between two fixed points: group 2 with human -1 stands for no actor at either
// end. The struct is zeroed first, so bounces and curve stay 0 unless a test sets them.
GmscBallFlight Flight(float x0, float y0, float z0, float x1, float y1, float z1, float frames) {
    GmscBallFlight f{};
    f.start[0] = x0;
    f.start[1] = y0;
    f.start[2] = z0;
    f.end[0] = x1;
    f.end[1] = y1;
    f.end[2] = z1;
    f.frames = frames;
    f.timeScale = 1.0f;
    f.sourceGroup = 2;
    f.targetGroup = 2;
    f.sourceHuman = -1;
    f.targetHuman = -1;
    return f;
}

class Ball : public GmscTest {
  protected:
    void SetUp() override {
        GmscTest::SetUp();
        ball_ = GmscBall::Create();
        // A fatal failure here skips the test body, so the tests use ball_ without checking it
        // again.
        ASSERT_NE(ball_, nullptr);
    }
    void TearDown() override {
        GmscBall::Destroy(ball_);
        GmscTest::TearDown();
    }
    GmscBall* ball_ = nullptr;
};

TEST_F(Ball, CreatedWithItsDefaults) {
    EXPECT_EQ(ball_->state.request.sourceGroup, 2);
    EXPECT_EQ(ball_->state.request.targetGroup, 2);
    EXPECT_EQ(ball_->state.request.sourceHuman, -1);
    EXPECT_EQ(ball_->state.request.targetHuman, -1);
    EXPECT_FLOAT_EQ(ball_->state.spinFactor, 0.6f);
    EXPECT_EQ(ball_->state.history, 1);
    EXPECT_EQ(ball_->pathCount, 0);
    EXPECT_EQ(ball_->goalHitPoint, -1);
    EXPECT_EQ(ball_->outTime, -1.0f);
    EXPECT_FLOAT_EQ(GmscBall::BounceFactor(2, 0.5f), 1.75f);
    EXPECT_FLOAT_EQ(GmscBall::HeightValue(2, 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(GmscBall::HeightValue(0, 7.0f), 1.3f);
    // A kind outside the known ones falls back to kind 0 and its physics set instead of indexing
    // past the sets.
    ball_->SetKind(9);
    EXPECT_EQ(ball_->state.kind, 0);
    EXPECT_EQ(ball_->physics, GmscBall::PhysicsSet(0));
    // The step divides the velocity by 60 and damps only the horizontal part: x gives 60 / 60 x
    // 0.7^(1/60), about 0.994, while y stays exactly 1. Sixty such factors multiply to 0.7.
    const WqVector step = GmscBall::VelocityStep({60, 60, 0, 1}, GmscBall::PhysicsSet(3));
    EXPECT_FLOAT_EQ(step.x, std::pow(0.7f, 1.0f / 60.0f));
    EXPECT_FLOAT_EQ(step.y, 1.0f);
}

TEST_F(Ball, PlansUpTo767Frames) {
    // Both ends are stored, so 767 frames need 768 points and the last index equals the frame
    // count. One frame more is refused with 0, before the path is touched.
    GmscBallFlight f = Flight(0, 1.3f, 0, 10, 1.3f, 0, 767);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    EXPECT_EQ(ball_->pathCount, 768);
    EXPECT_FLOAT_EQ(ball_->path[767].x, 10.0f);
    f.frames = 768;
    EXPECT_EQ(ball_->PlanFlight(&f, 3), 0);
    EXPECT_EQ(ball_->pathCount, 768);  // the old path stays
    EXPECT_FLOAT_EQ(ball_->path[767].x, 10.0f);
    // 1e30f does not fit an int32_t, and converting it would be undefined, so the limit has to
    // hold for the float value itself.
    f.frames = 1e30f;
    EXPECT_EQ(ball_->PlanFlight(&f, 3), 0);
}

TEST_F(Ball, APlannedFlightReachesItsEnd) {
    struct Case {
        int32_t kind;
        uint8_t bounces;
        float curve;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {2, 1, 0}, {1, 0, 30.0f}, {0, 3, 5}};
    for (const Case& c : cases) {
        GmscBallFlight f = Flight(-50, 1.3f, 20, 30, 1.3f, -10, 90);
        f.bounceCount = c.bounces;
        f.curve = c.curve;
        ASSERT_EQ(ball_->PlanFlight(&f, c.kind), 1);
        // 90 frames give points 0 to 90. The path may go on past the requested end, which is why
        // the end is checked at index 90 and not at the last point.
        ASSERT_GE(ball_->pathCount, 91);
        EXPECT_FLOAT_EQ(ball_->path[0].x, -50.0f);
        EXPECT_FLOAT_EQ(ball_->path[90].x, 30.0f);
        EXPECT_FLOAT_EQ(ball_->path[90].z, -10.0f);
        for (int32_t j = 0; j < ball_->pathCount; ++j) {
            // 1.3 is the height of both ends and also the floor: neither bounces nor the part
            // after the end may dip below it.
            ASSERT_GE(ball_->path[j].y, 1.3f) << j;
            ASSERT_TRUE(std::isfinite(ball_->path[j].x));
        }
        EXPECT_EQ(ball_->outTime, -1.0f) << c.kind << " " << int{c.bounces};  // on the pitch
        EXPECT_EQ(ball_->goalHitPoint, -1) << c.kind << " " << int{c.bounces};
    }
    // The side curve bends the flight at mid-course.
    GmscBallFlight f = Flight(0, 1.3f, 0, 100, 1.3f, 0, 60);
    // The straight line has z = 0 throughout, so at frame 30 of 60 the whole offset of 10 comes
    // from the curve.
    f.curve = 10.0f;
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    EXPECT_NEAR(ball_->path[30].z, 10.0f, 0.01f);
}

TEST_F(Ball, OutTimeIsTheCrossingFrame) {
    GmscBallFlight f = Flight(500, 1.3f, 0, 560, 1.3f, 100, 30);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    // Starts at 1 so that path[j - 1] exists. The search finds the first point beyond either line
    // instead of assuming an even speed along the flight.
    int32_t j = 1;
    while (j < ball_->pathCount && std::fabs(ball_->path[j].x) <= 527.0f &&
           std::fabs(ball_->path[j].z) <= 329.0f) {
        ++j;
    }
    ASSERT_LT(j, ball_->pathCount);
    const GmscBallPoint& a = ball_->path[j - 1];
    const GmscBallPoint& b = ball_->path[j];
    // The share of the step from a to b spent before each line. With x going from 526 to 528, tx
    // is (527 - 526) / 2 = 0.5, and the out time is j - 1 + 0.5. The smaller share wins, since the
    // ball is out at the first line it crosses. Both coordinates change in this flight, so neither
    // divisor is zero.
    const float tx = (527.0f - std::fabs(a.x)) / std::fabs(b.x - a.x);
    const float tz = (329.0f - std::fabs(a.z)) / std::fabs(b.z - a.z);
    EXPECT_FLOAT_EQ(ball_->outTime, static_cast<float>(j - 1) + std::fmin(tx, tz));
    // Starting off the pitch: out at once.
    f = Flight(600, 1.3f, 0, 500, 1.3f, 0, 30);
    // The flight ends inside the pitch at x = 500, yet coming back in does not clear the out time.
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    EXPECT_EQ(ball_->outTime, 0.0f);
}

TEST_F(Ball, TheGoalTestRecordsTheFirstHit) {
    GmscBallFlight f = Flight(-500, 5, 0, -540, 5, 0, 20);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    ASSERT_GE(ball_->goalHitPoint, 0);
    EXPECT_EQ(ball_->goalHitResult, 1);
    EXPECT_EQ(ball_->goal, 1);
    const GmscBallPoint* hit = ball_->GetGoalHitPoint();
    ASSERT_NE(hit, nullptr);
    EXPECT_LT(hit->x, -500.0f);
    // Seeded with 9 to show that the query writes 0 before the hit rather than leaving the
    // caller's value.
    int32_t goal = 9;
    // A full frame before the hit point nothing is reported; half a frame later the hit already
    // counts. A replay therefore sees the goal during the step that leads to the hit point, not
    // only on reaching it.
    ball_->state.replayTime = static_cast<float>(ball_->goalHitPoint - 1);
    EXPECT_EQ(ball_->GetGoalHit(&goal), -1);
    EXPECT_EQ(goal, 0);
    ball_->state.replayTime += 0.5f;
    EXPECT_EQ(ball_->GetGoalHit(&goal), 1);
    EXPECT_EQ(goal, 1);
}

TEST_F(Ball, ReplayInterpolatesAndHoldsTheLastPoint) {
    GmscBallFlight f = Flight(0, 1.3f, 0, 30, 1.3f, 0, 10);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    // Time 2.5 lies halfway between points 2 and 3. The camera point is read one frame ahead, at
    // 3.5, hence points 3 and 4 below.
    ball_->state.replayTime = 2.5f;
    ball_->Step();
    EXPECT_FLOAT_EQ(ball_->state.position.x, (ball_->path[2].x + ball_->path[3].x) / 2.0f);
    EXPECT_FLOAT_EQ(ball_->state.draw.w, 1.0f);
    EXPECT_FLOAT_EQ(ball_->state.camera.x, (ball_->path[3].x + ball_->path[4].x) / 2.0f);
    // A ball kicked on the spot rests at once: 11 points.
    f = Flight(8, 1.3f, 4, 8, 1.3f, 4, 10);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    EXPECT_EQ(ball_->pathCount, 11);
    ball_->state.replayTime = 5000.0f;
    // Two rules differ past the last index, 10: the position holds the last point, but the
    // look-ahead falls to the origin. The ball rests at x = 8, so a look-ahead of 0 cannot be the
    // held point.
    ball_->state.lookAheadTime = 20.0f;
    ball_->Step();
    const GmscBallPoint& last = ball_->path[ball_->pathCount - 1];
    EXPECT_FLOAT_EQ(ball_->state.position.x, last.x);
    EXPECT_FLOAT_EQ(ball_->state.lookAhead.x, 0.0f);  // past the path: the origin
    // Each of the two steps added one entry, so the latest position sits in entry 1 and the next
    // free entry is 2.
    EXPECT_EQ(ball_->historyPosition, 2);
    EXPECT_FLOAT_EQ(ball_->historyRing[1].x, last.x);
}

TEST_F(Ball, SpinWrapsAndTheHeadingFollowsMotion) {
    struct Case {
        float angle, want;
    };
    // Exactly one turn either way must come out as 0, not as a full turn; an angle inside the
    // range is left alone.
    const Case cases[] = {{6.2831855f, 0.0f}, {-6.2831855f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        ball_->state.spinAngle = c.angle;
        ball_->state.heading = 0.25f;
        ball_->Step();  // no path: the ball stays at the origin
        EXPECT_EQ(ball_->state.spinAngle, c.want) << c.angle;
        EXPECT_EQ(ball_->state.heading, 0.25f);  // no horizontal motion
    }
    // More than one turn has to go in a single step: about 19.35 radians less three turns leaves
    // 0.5.
    ball_->state.spinAngle = 3.0f * 6.2831855f + 0.5f;
    ball_->Step();
    EXPECT_NEAR(ball_->state.spinAngle, 0.5f, 1e-5f);
    // Moving: the heading is -atan2(dz, dx) and the spin angle falls.
    GmscBallFlight f = Flight(0, 1.3f, 0, 30, 1.3f, 30, 10);
    ASSERT_EQ(ball_->PlanFlight(&f, 3), 1);
    ball_->state.spinAngle = 0.0f;
    ball_->state.replayTime = 5.0f;
    ball_->Step();
    EXPECT_NEAR(ball_->state.heading, -0.7853982f, 1e-5f);
    EXPECT_LT(ball_->state.spinAngle, 0.0f);
    // With x and z rising equally the heading is -atan2(1, 1), or -pi/4. One step may turn the
    // spin back by at most this much, about 27 degrees.
    EXPECT_GE(ball_->state.spinAngle, -0.4712389f);
}

TEST_F(Ball, AttachedFollowsItsTarget) {
    const WqVector hand = {12.0f, 3.0f, -4.0f, 1.0f};
    const int32_t yes = 1;
    ball_->state.mode = GmscBall::kAttached;
    // The ball holds addresses, not values, so the target and both condition words must outlive
    // the step that reads them.
    ball_->state.attachTarget = &hand;
    ball_->state.attachCondition[0] = &yes;
    ball_->state.attachCondition[1] = &yes;
    // Any value other than -1 will do: it shows that an attached step clears an out time left by
    // an earlier flight.
    ball_->outTime = 4.0f;
    ball_->Step();
    EXPECT_FLOAT_EQ(ball_->state.position.x, 12.0f);
    EXPECT_FLOAT_EQ(ball_->state.camera.y, 3.0f);
    EXPECT_EQ(ball_->outTime, -1.0f);
    // A pending plan is made on the next step.
    ball_->state.mode = GmscBall::kPlanPending;
    // The request must be complete before the step, which plans from it and switches the mode to
    // replay by itself.
    ball_->state.request = Flight(0, 1.3f, 0, 10, 1.3f, 0, 20);
    ball_->Step();
    EXPECT_EQ(ball_->state.mode, GmscBall::kReplay);
    EXPECT_GT(ball_->pathCount, 20);
    ball_->StopHistory();
    EXPECT_EQ(ball_->state.history, 0);
    // The plan had moved x above 0 by frame 5, so a 0 here shows that stopping the history also
    // clears the path points.
    EXPECT_FLOAT_EQ(ball_->path[5].x, 0.0f);
}

using HumanTask = GmscTest;

// Human 0 is a real human, so "none" is -1, and attach[1] starts at 1: filling a task with zeros
// does not reset it.
TEST_F(HumanTask, ResetValues) {
    GmscHumanTask* task = GmscHumanTask::Create();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->poseMode, 0);
    EXPECT_EQ(task->main.word2, -1);
    EXPECT_EQ(task->main.motion, -1);
    EXPECT_EQ(task->gazeHuman, -1);
    EXPECT_FLOAT_EQ(task->scale, 1.0f);
    EXPECT_EQ(task->attach[0], 0);
    EXPECT_EQ(task->attach[1], 1);
    GmscHumanTask::Destroy(task);
    GmscHumanTask::Destroy(nullptr);
}

TEST(HumanMotion, AdvanceMotion) {
    struct Case {
        int32_t mode, loop, pingPong;
        float length, dt;
        float time, frame;
        int32_t mirror;
    };
    // Timing: start frame 10, end frame 40.
    const Case cases[] = {
        {2, 0, 0, 30, 45, 30, 40, 0},  // held at the end
        {4, 0, 0, 30, -5, 0, 10, 0},   // held at the start
        {2, 0, 0, 30, 15, 15, 25, 0},
        {2, 1, 1, 30, 45, 15, 25, 1},  // one length removed: mirror inverted
        {2, 1, 1, 30, 75, 15, 25, 0},  // two removed: kept
        {2, 1, 0, 30, 45, 15, 25, 0},
        {2, 1, 1, 30, -15, 15, 25, 1},  // -1 turn
        {2, 0, 0, 0, 5, 5, 7, 0},       // length 0: the frame never changes
        {1, 0, 0, 30, 5, 0, 7, 0},      // other pose modes do not advance
    };
    // Looping removes whole lengths, rounding down: 45 / 30 removes one and leaves 15, while -15 /
    // 30 counts as -1 turn and also gives 15. The frame is 10 + 15 x (40 - 10) / 30 = 25.
    // Ping-pong does not run the frames backwards; an odd number of turns inverts the mirror.
    for (const Case& c : cases) {
        GmscHumanTask task;
        task.Reset();
        task.poseMode = c.mode;
        task.main.loop = c.loop;
        task.main.pingPong = c.pingPong;
        // 7 lies outside the frames 10 to 40, so a result of 7 proves that the frame was not
        // written.
        task.main.frame = 7.0f;
        task.mainTiming = {c.length, 0.0f, 10.0f, 40.0f};
        task.AdvanceMotion(c.dt);
        EXPECT_FLOAT_EQ(task.mainTiming.elapsed, c.time) << c.dt;
        EXPECT_FLOAT_EQ(task.main.frame, c.frame) << c.dt;
        EXPECT_EQ(task.main.mirror, c.mirror) << c.dt;
    }
}

TEST(HumanMotion, LookAtEasesHeadHeights) {
    GmscViewLookAt look{};
    const WqVector base = {1, 2, 3, 1};
    const WqVector eye = {5, 20, 5, 1};
    const WqVector target = {7, 4, 9, 1};
    look.Set(&base, &eye, &target);
    EXPECT_FLOAT_EQ(look.headTarget.y, 5.0f);  // 9 + (4 - 9) x 0.8
    EXPECT_FLOAT_EQ(look.headEye.y, 16.0f);    // 12 + (20 - 12) x 0.5
    EXPECT_FLOAT_EQ(look.ground.y, 0.0f);
    EXPECT_FLOAT_EQ(look.ground.x, 7.0f);
    EXPECT_FLOAT_EQ(look.eye.y, 20.0f);
    // Without an eye or target the heads take their unblended heights, 12 and 9 for this base, and
    // the base's x. The object keeps state between calls, since look.eye is not rewritten.
    look.Set(&base, nullptr, nullptr);
    EXPECT_FLOAT_EQ(look.headEye.y, 12.0f);
    EXPECT_FLOAT_EQ(look.headEye.x, 1.0f);
    EXPECT_FLOAT_EQ(look.headTarget.y, 9.0f);
    EXPECT_FLOAT_EQ(look.eye.y, 20.0f);  // left as it was
}

TEST(HumanMotion, SegmentAgainstPlane) {
    const WqVector plane = {1, 0, 0, 527};  // x = -527
    struct Case {
        WqVector from, to;
        float t;
        float contactX;
    };
    // The signed distance is x + 527, and a hit is where it equals the radius 1.65. From 2 to -3,
    // t = (2 - 1.65) / 5 = 0.07. From -3 to 2 the front side counts again: (3 + 1.65) / 5 = 0.93.
    // A segment wholly behind meets the back side at -1.65: (3 - 1.65) / 1.5 = 0.9. Negative
    // results tell a miss (-1) from a parallel segment (-2).
    const Case cases[] = {
        {{-525, 5, 10, 1}, {-530, 5, 10, 1}, 0.07f, -527.0f},    // from the front
        {{-530, 5, 10, 1}, {-525, 5, 10, 1}, 0.93f, -527.0f},    // across it
        {{-530, 5, 10, 1}, {-528.5f, 5, 10, 1}, 0.9f, -527.0f},  // from the back
        {{-520, 5, 10, 1}, {-521, 5, 10, 1}, -1.0f, 0.0f},       // short of it
        {{-520, 5, 10, 1}, {-520, 9, 30, 1}, -2.0f, 0.0f},       // parallel
    };
    for (const Case& c : cases) {
        WqVector point{}, contact{};
        const float t = GmscSegmentPlaneHit(&point, &contact, &c.from, &c.to, &plane, 1.65f);
        EXPECT_NEAR(t, c.t, 1e-4f) << c.from.x;
        if (t >= 0.0f) {
            EXPECT_NEAR(contact.x, c.contactX, 1e-3f);
            EXPECT_NEAR(point.x, c.from.x + (c.to.x - c.from.x) * t, 1e-3f);
        }
    }
    const WqVector from = {-525, 5, 10, 1};
    const WqVector to = {-530, 5, 10, 1};
    // Both outputs are optional; the returned t does not depend on them.
    EXPECT_NEAR(GmscSegmentPlaneHit(nullptr, nullptr, &from, &to, &plane, 1.65f), 0.07f, 1e-4f);
}

}  // namespace
