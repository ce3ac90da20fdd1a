/*
 * Exercises the ball's motion on a bare record and a match-sized pitch, with no match running.
 * Entries posted to the ball wait in a queue inside its record, and an update then carries the
 * ball from its own ballTime to the requested frame, taking up the entries on the way. Bounces,
 * kick solutions, lift ratios and net crossings are also checked by calling their functions
 * directly, apart from the queue. Results are read straight from the record, so the tests depend
 * on its layout as well as on the motion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "standard/pkb/PkbBallMotion.h"
#include "standard/pkb/model/PkbPitch.h"

namespace {

// Gravity as a change of vertical velocity per frame, about -0.01444. A rebound of 0.06 is
// therefore 0.0456 once the frame's gravity has been added.
constexpr float kG = -13.0f / 900.0f;

struct BallFixture {
    PkbBallRecord record{};
    PkbBall ball;
    PkbPitchRecord pitchRecord{};
    PkbPitch pitch;
    PkbBallPitch physics;
    PkbBallMotion motion;

    BallFixture() {
        // The ball works on this fixture's own record, which is why tests can write f.record and
        // then update through f.ball. Copying a fixture would leave the copy's ball bound to the
        // first record.
        ball.Bind(&record);
        pitch.Bind(&pitchRecord);
        pitch.SetDimensions(PkbPitch::kMatchDimensions);
        // Derived from the pitch, so the dimensions have to be set first.
        physics = PkbBallPitch::Of(pitch);
        PkbBallMotion::Place(ball, 0, {1.0f, 0.15f, 2.0f});
        // Place leaves the mode at -1. With 0 stored here, a first update in mode 0 is a plain
        // advance and not a mode change.
        record.ballMode = 0;
    }
    // Writes position, velocity and time only. Acceleration, mode and queued entries keep their
    // values, so a test that needs others sets them itself.
    void Set(const PkbVec3& p, const PkbVec3& v, int32_t time) {
        record.position[0] = p.x;
        record.position[1] = p.y;
        record.position[2] = p.z;
        record.velocity[0] = v.x;
        record.velocity[1] = v.y;
        record.velocity[2] = v.z;
        record.ballTime = time;
    }
};

TEST(BallMotion, AFrameWithoutEntriesAdvancesToNowAndAZeroGapChangesNothing) {
    BallFixture f;
    f.Set({1.0f, 10.0f, 2.0f}, {0.1f, 0.0f, 0.0f}, 0);
    // Ten frames at 0.1 take x from 1 to 2. The start height of 10 keeps the ball clear of the
    // ground, so no bounce interferes.
    f.motion.Update(f.ball, f.physics, 0, 10);
    EXPECT_NEAR(f.record.position[0], 2.0f, 1e-5f);
    EXPECT_EQ(f.record.ballTime, 10);
    EXPECT_NEAR(f.record.framesSinceKick, 10.0f, 0.0f);
    const PkbBallRecord before = f.record;
    f.motion.Update(f.ball, f.physics, 0, 10);
    // Compares the whole record bytewise, so a repeated update for the same frame may not even
    // touch a counter.
    EXPECT_EQ(std::memcmp(&before, &f.record, sizeof before), 0);
}

TEST(BallMotion, AKickFliesTheGapFirstAndAPlaceTeleports) {
    BallFixture f;
    f.Set({1.0f, 10.0f, 2.0f}, {0.1f, 0.0f, 0.0f}, 90);
    // No play record answers the kick: the ball is only carried to frame 100.
    PkbBallMotion::PostEntry(f.ball, PkbBallEntry::Kick(100, 7, 0, 0, 3, 10, 20.0f, {}, 0));
    f.motion.Update(f.ball, f.physics, 0, 100);
    // The ball's time was 90 and the kick is due at 100, so the ten frames between them are flown
    // with the old velocity: 1 + 10 x 0.1 = 2.
    EXPECT_NEAR(f.record.position[0], 2.0f, 1e-5f);
    EXPECT_EQ(f.record.commandCount, 0);

    BallFixture g;
    g.Set({1.0f, 10.0f, 2.0f}, {0.1f, 0.0f, 0.0f}, 90);
    PkbBallMotion::PostEntry(g.ball, PkbBallEntry::Place(100, {5.0f, 0.15f, 6.0f}));
    g.motion.Update(g.ball, g.physics, 0, 100);
    // Exact comparison: the ten frames before the place must leave no trace in the position.
    EXPECT_EQ(g.record.position[0], 5.0f);
    EXPECT_EQ(g.record.position[1], 0.15f);
    EXPECT_EQ(g.record.position[2], 6.0f);
    EXPECT_EQ(g.record.velocity[0], 0.0f);
    EXPECT_EQ(g.record.framesSinceKick, 0.0f);
}

TEST(BallMotion, GroundContactBouncesOrRolls) {
    struct Case {
        float vy, ay, expectedVy;
    };
    // -0.1: rebound 0.06 plus gravity; -0.02: gravity + 0.012 <= 0 rolls; a lifting
    // acceleration keeps a small rebound bouncing.
    const Case cases[] = {{-0.1f, 0.0f, 0.06f + kG},
                          {-0.02f, 0.0f, 0.0f},
                          {-0.02f, 0.01f, 0.6f * (0.02f - 0.01f) + kG}};
    for (const Case& c : cases) {
        BallFixture f;
        // The start is only 0.01 above the resting height of 0.15, so a single step brings each
        // case to the ground. The rebound keeps 0.6 of the falling speed: 0.02 gives 0.012, which
        // gravity outweighs, so the ball rolls with no vertical velocity.
        f.Set({1.0f, 0.16f, 2.0f}, {0.3f, c.vy, 0.0f}, 0);
        f.record.acceleration[1] = c.ay;
        PkbBallMotion::StepPhysics(f.record, f.physics, 1);
        EXPECT_EQ(f.record.position[1], 0.15f) << c.vy;
        EXPECT_NEAR(f.record.velocity[1], c.expectedVy, 1e-6f) << c.vy;
        EXPECT_NEAR(f.record.velocity[0], 0.3f, 1e-6f);
    }
    EXPECT_NEAR(0.06f + kG, 0.0456f, 1e-4f);
}

TEST(BallMotion, AStraightKickEndsOnItsTarget) {
    BallFixture f;
    f.Set({1.0f, 0.15f, 2.0f}, {}, 0);
    PkbBallKick kick{};
    kick.side = 0;
    kick.slot = 4;
    kick.actionKind = 11;  // solver 0, a curving kind
    kick.target = {-4.0f, 0.15f, 24.0f};
    kick.flightFrames = 40.0f;
    kick.curveRoll = 5;
    // The request leaves its start unset; the kick fills it in from the ball's current position,
    // as the start.z of 2 read back below shows.
    PkbBallMotion::ApplyKick(f.record, f.physics, kick);
    // The sideways acceleration bends the path, yet the launch velocity must allow for it so that
    // 40 steps, the kick's flightFrames, still end on the target.
    EXPECT_NE(f.record.acceleration[0], 0.0f);
    EXPECT_EQ(f.record.spinRate, 546);
    PkbBallMotion::StepPhysics(f.record, f.physics, 40);
    EXPECT_NEAR(f.record.position[0], -4.0f, 1e-3f);
    EXPECT_NEAR(f.record.position[1], 0.15f, 1e-3f);
    EXPECT_NEAR(f.record.position[2], 24.0f, 1e-3f);
    // The kick block keeps the request: start and target.
    PkbBallKick kept;
    std::memcpy(static_cast<void*>(&kept), f.record.ballBlock, sizeof kept);
    EXPECT_EQ(kept.start.z, 2.0f);
    EXPECT_EQ(kept.target.z, 24.0f);
}

// A roll-to runs the ball from its own start point to its destination over its frames, wherever
// the ball stood before (a special action takes the ball over mid-flight).
TEST(BallMotion, ARollRunsFromItsStartToItsDestination) {
    for (const int32_t mode : {1, 0}) {
        BallFixture f;
        f.Set({10.0f, 1.4f, 10.0f}, {0.5f, 0.0f, 0.5f}, 0);
        // Already in the mode that the update asks for, so no mode change clears the motion first.
        f.record.ballMode = mode;
        PkbBallMotion::PostEntry(
            f.ball, PkbBallEntry::RollTo(5, {0.0f, 0.15f, 0.0f}, {3.0f, 0.15f, 6.0f}, 3));
        // The roll starts at frame 5 and lasts 3, so frame 8 is its last. Its velocity is the
        // distance over the frames: 3 / 3 = 1 in x and 6 / 3 = 2 in z.
        f.motion.Update(f.ball, f.physics, mode, 8);
        EXPECT_NEAR(f.record.position[0], 3.0f, 1e-5f) << mode;
        EXPECT_NEAR(f.record.position[2], 6.0f, 1e-5f) << mode;
        EXPECT_NEAR(f.record.velocity[0], 1.0f, 1e-6f) << mode;
        EXPECT_NEAR(f.record.velocity[2], 2.0f, 1e-6f) << mode;
    }
}

TEST(BallMotion, LiftRatioByDistance) {
    struct Case {
        int32_t kind;
        float distance, lift;
    };
    // The rows beyond 35 fit 35 / distance capped at 0.5: 140 gives 0.25, 70 gives 0.5, and 36
    // gives about 0.97, cut to 0.5. The rows at 35 and 20 expect 0.4 and 0.3 instead.
    const Case cases[] = {{0, 35.0f, 0.4f},
                          {9, 20.0f, 0.3f},
                          {0, 70.0f, 0.5f},
                          {0, 140.0f, 0.25f},
                          {10, 36.0f, 35.0f / 36.0f > 0.5f ? 0.5f : 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PkbBallMotion::LiftRatio(c.kind, c.distance), c.lift, 1e-6f)
            << c.kind << " " << c.distance;
    }
}

TEST(BallMotion, TheQueueHoldsFourAndAPlaceReplacesQueuedPlaces) {
    BallFixture f;
    for (int32_t t = 1; t <= 5; ++t) {
        PkbBallMotion::PostEntry(f.ball, PkbBallEntry::SetMotion(t, {}, {}));
    }
    EXPECT_EQ(f.record.commandCount, 4);
    // Word 0 is the entry's time. The last one kept is from frame 4, so a full queue drops the
    // newcomer and not its oldest entry.
    EXPECT_EQ(f.record.commands[3][0], 4);

    BallFixture g;
    PkbBallMotion::PostEntry(g.ball, PkbBallEntry::Place(1, {}));
    PkbBallMotion::PostEntry(g.ball, PkbBallEntry::SetMotion(2, {}, {}));
    PkbBallMotion::PostEntry(g.ball, PkbBallEntry::Place(3, {}));
    ASSERT_EQ(g.record.commandCount, 2);
    // Word 4 is the kind, 3 for a set-motion and 0 for a place. The place at frame 1 is gone, so
    // the set-motion moved to the front and the new place follows it.
    EXPECT_EQ(g.record.commands[0][4], 3);
    EXPECT_EQ(g.record.commands[1][4], 0);
    // Earlier than a queued entry, or of no kind: refused.
    PkbBallMotion::PostEntry(g.ball, PkbBallEntry::SetMotion(2, {}, {}));
    PkbBallEntry bad = PkbBallEntry::SetMotion(9, {}, {});
    // Frame 9 is later than everything queued, so only the kind can cause the refusal.
    bad.kind = 5;
    PkbBallMotion::PostEntry(g.ball, bad);
    EXPECT_EQ(g.record.commandCount, 2);
}

TEST(BallMotion, TheNetsStopABallBelowTheBar) {
    BallFixture f;
    const float back = f.physics.back[1][0].z;
    ASSERT_NEAR(back, 33.0f, 1e-4f);
    const auto low =
        PkbBallMotion::HitNet(f.physics, {0.0f, 1.0f, back - 0.3f}, {0.0f, 1.0f, back + 0.3f});
    EXPECT_EQ(low.netClass, 1);
    // The contact lies 0.15, the ball's resting height, in front of the net: 33 - 0.15 = 32.85.
    EXPECT_NEAR(low.contact.z, back - 0.15f, 1e-4f);
    EXPECT_FALSE(low.descending);
    const auto high = PkbBallMotion::HitNet(f.physics, {0.0f, 3.0f, 31.0f}, {0.0f, 2.5f, 34.0f});
    EXPECT_EQ(high.netClass, 0);
    // Through the side net of goal 0: the nearer of the crossings.
    const auto side =
        PkbBallMotion::HitNet(f.physics, {-4.0f, 0.5f, -32.5f}, {-2.0f, 0.5f, -32.5f});
    EXPECT_EQ(side.netClass, 2);
    EXPECT_NEAR(side.contact.x, -3.24f - 0.15f, 1e-4f);
    // A ball in play meets no net.
    EXPECT_EQ(PkbBallMotion::HitNet(f.physics, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}).netClass, 0);
}

TEST(BallMotion, ModeChangesAndPlacement) {
    BallFixture f;
    f.record.acceleration[0] = 0.2f;
    PkbBallMotion::Place(f.ball, 40, {3.0f, 0.15f, 4.0f});
    EXPECT_EQ(f.record.ballMode, -1);
    EXPECT_EQ(f.record.ballTime, 40);
    EXPECT_EQ(f.record.acceleration[0], 0.0f);
    // Mode 1 clears the motion and follows linearly.
    f.Set({3.0f, 0.15f, 4.0f}, {0.5f, 0.0f, 0.0f}, 40);
    f.motion.Update(f.ball, f.physics, 1, 50);
    EXPECT_EQ(f.record.ballMode, 1);
    // The 0.5 velocity would have carried the ball to 8 over these ten frames; entering mode 1
    // dropped it before any travel.
    EXPECT_EQ(f.record.position[0], 3.0f);
    PkbBallMotion::PostEntry(f.ball, PkbBallEntry::SetMotion(50, {0.5f, 0.0f, 0.0f}, {}));
    f.motion.Update(f.ball, f.physics, 1, 54);
    // Four frames at 0.5 from x 3.
    EXPECT_NEAR(f.record.position[0], 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(PkbBallMotion{}.KickHeightFactor(14), 0.6f);
}

}  // namespace
