/*
 * Drives one player's body record with posted motion entries and checks the position, facing and
 * motion that come out. A case posts entries to the body's queue or sets the animation up
 * directly, then advances the clock through Frame, which keeps all inputs but the time from one
 * call to the next. Results are read from the raw record the body is bound to.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "standard/pkb/PkbPlayerMotion.h"

namespace {

struct PlayerFixture {
    PkbBodyRecord record{};
    PkbPlayerBody body;
    PkbPlayerMotion motion;
    PkbMotionTable table{};
    // The ball lies straight ahead on +z, so a player at the origin facing 0 has nothing to turn
    // to until a case moves it.
    PkbPlayerMotion::Inputs in{0, 0, true, 0.2f, false, {0.0f, 0.0f, 50.0f}};

    PlayerFixture() {
        body.Bind({&record, nullptr, 4});
        PkbPlayerMotion::Place(body, 0, {0.0f, 0.0f, 0.0f}, 0);
    }
    void UseTable() { motion.SetMotionTable(&table); }
    void SetRow(int32_t id, int32_t frames, int8_t kind, uint8_t loops) {
        table.rows[id] = {frames, {}, {}, 0, 0, kind, loops, 0};
        table.present[id] = true;
    }
    void Frame(int32_t now) {
        in.now = now;
        motion.Update(body, in);
    }
};

// Three units in 30 frames make 0.1 a frame, hence 2.9 at frame 29. Both speeds cover the same
// ground: here the speed decides the motion, not the distance.
TEST(PlayerMotion, AThirtyFrameMoveWalksATenthAFrame) {
    for (const float speed : {0.2f, 0.05f}) {
        PlayerFixture f;
        f.in.speed = speed;
        PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Move(0, 0.0f, 3.0f, 0, -1, 30.0f));
        for (int32_t now = 1; now <= 29; ++now) {
            f.Frame(now);
        }
        EXPECT_NEAR(f.record.position2[2], 2.9f, 1e-4f);
        EXPECT_NEAR(f.record.position[2], 2.9f, 1e-4f);
        f.Frame(30);
        EXPECT_NEAR(f.record.position2[2], 3.0f, 1e-4f);
        EXPECT_NEAR(f.record.tailFloats[1], 30.0f, 1e-4f);
        EXPECT_EQ(f.record.actionTime, 0.0f);  // arrived: the time in move is cleared
        // Walking takes set D, running (his speed below the step) set A; straight ahead.
        EXPECT_EQ(f.record.action, speed < 0.1f ? 20 : 28) << speed;
    }
}

TEST(PlayerMotion, TheMinimumStepBringsHimWithinReach) {
    PlayerFixture f;
    PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Move(0, 0.0f, 0.1f, 0, -1, 2.0f));
    f.Frame(1);
    EXPECT_NEAR(f.record.position2[2], 0.06f, 1e-6f);
    EXPECT_EQ(f.record.actionTime, 0.0f);
    f.Frame(2);
    EXPECT_EQ(f.record.position2[2], 0.1f);
}

TEST(PlayerMotion, StandingTurns) {
    struct Case {
        float degrees;
        int32_t motion;
        bool blends;
    };
    const Case cases[] = {{90.0f, 24, false}, {40.0f, 14, true}};
    for (const Case& c : cases) {
        PlayerFixture f;
        const float a = c.degrees * 3.14159265f / 180.0f;
        f.in.ball = {10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)};
        PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Action(0, 0, 0, 0.0f));
        f.Frame(1);
        EXPECT_EQ(f.record.action, c.motion) << c.degrees;
        // Facings count 65536 to a full turn, from +z towards +x, hence 10430.378 a radian. 40
        // degrees gives about 7281, of which the first frame turns an eighth, 910.
        const int32_t wanted =
            static_cast<int32_t>(std::atan2(f.in.ball.x, f.in.ball.z) * 10430.378f);
        EXPECT_EQ(f.record.facing2, c.blends ? wanted / 8 : 0) << c.degrees;
        EXPECT_EQ(f.record.facing, f.record.facing2);
    }
}

TEST(PlayerMotion, ATiredPlayerStandingShowsMotionTwelve) {
    for (const bool tired : {true, false}) {
        PlayerFixture f;
        f.SetRow(9, 30, 1, 1);
        f.UseTable();
        f.in.tired = tired;
        f.Frame(1);
        EXPECT_EQ(f.record.action, tired ? 12 : 9) << tired;
    }
}

TEST(PlayerMotion, ALoopFromTheMiddleWraps) {
    struct Case {
        uint8_t loops;
        float x, frame;
        uint8_t atEnd;
    };
    // From frame 39 of 40 a step of 3 reaches 42; the looping row takes off half its length and
    // goes on at 22, while the other stops at its last frame.
    const Case cases[] = {{1, 1.0f, 20.0f, 0}, {1, 3.0f, 22.0f, 0}, {0, 3.0f, 39.0f, 1}};
    for (const Case& c : cases) {
        PlayerFixture f;
        f.SetRow(14, 40, 3, c.loops);
        f.table.kinds[3].loopFromHalf = 1;
        f.UseTable();
        f.body.SetAction(14, 0);
        f.record.bodyValue = 39.0f;
        f.motion.StepAnimation(f.body, c.x);
        EXPECT_EQ(f.record.bodyValue, c.frame) << c.x;
        EXPECT_EQ(f.record.flags[0], c.atEnd) << c.x;
    }
}

TEST(PlayerMotion, TheQueueHoldsFiveAndAnActionReplacesQueuedActions) {
    PlayerFixture f;
    for (int32_t t = 1; t <= 6; ++t) {
        PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Motion(t, 9, 0, 0.0f));
    }
    EXPECT_EQ(f.record.commandCount, 5);

    PlayerFixture g;
    PkbPlayerMotion::PostEntry(g.body, PkbPlayerEntry::Action(1, 0, 0, 0.0f));
    PkbPlayerMotion::PostEntry(g.body, PkbPlayerEntry::Move(2, 1.0f, 1.0f, 0, -1, 10.0f));
    PkbPlayerMotion::PostEntry(g.body, PkbPlayerEntry::Action(3, 17, 0, 0.0f));
    // Posted last but stamped 1, this move ends up ahead of the action stamped 3, and the move
    // stamped 2 is gone.
    PkbPlayerMotion::PostEntry(g.body, PkbPlayerEntry::Move(1, 1.0f, 1.0f, 0, -1, 10.0f));
    ASSERT_EQ(g.record.commandCount, 2);
    EXPECT_EQ(g.record.commands[0][4], 1);
    EXPECT_EQ(g.record.commands[1][4], 3);
}

TEST(PlayerMotion, APlaceEntryResetsTheMoveAndAModeOneFreezesHim) {
    PlayerFixture f;
    PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Move(0, 0.0f, 3.0f, 0, -1, 30.0f));
    f.Frame(10);
    // The move is a third done here; the place entry must end it, or it would keep pulling him off
    // the new spot.
    PkbPlayerMotion::PostEntry(f.body, PkbPlayerEntry::Place(12, 5.0f, 6.0f, 100));
    f.Frame(12);
    EXPECT_EQ(f.record.position2[0], 5.0f);
    EXPECT_EQ(f.record.position2[2], 6.0f);
    EXPECT_EQ(f.record.tailFloat, 0.0f);
    f.in.mode = 1;
    f.Frame(20);
    EXPECT_EQ(f.record.placeWord, 20);
    EXPECT_EQ(f.record.position2[0], 5.0f);
}

}  // namespace
