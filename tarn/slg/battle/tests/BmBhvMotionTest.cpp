/*
 * Steps a behaviour unit through motion sets and transition graphs and compares its own timeline
 * with what the motion player shows. withMotions comes first, as it gives the shared owner its
 * entity, player and motions; a unit is then created from a small description, bound to that owner
 * and updated by hand. Requests made while a motion plays are carried out by a later Update. Tests
 * with several cases clear the units between them, but the owner and its player carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tarn/slg/battle/tests/BhvTestSupport.h"

namespace {

using bhvtest::BhvTest;
using bhvtest::curveTrack;
using bhvtest::motionTrack;
using tarnfix::BhvDesc;

// States 1 and 2 playing motions 0 and 1, and a graph from 1 to 2.
BhvDesc twoStates(float length, float synch, int16_t mode1 = 0) {
    BhvDesc d;
    // The only transition out of state 1 needs condition 1. With the default mode 0 set 1 loops
    // and never ends as a one-shot, so the state then changes only on request.
    d.states = {{1, {{0, 1, 0, 2}}, {}}, {2, {}, {}}};
    d.sets = {{1, mode1, {motionTrack(0, 0)}}, {2, 0, {motionTrack(0, 1)}}};
    tarnfix::BhvGraphDesc g;
    g.fromId = 1;
    g.toId = 2;
    g.length = length;
    g.synch = synch;
    // The two weights run in opposite directions over the same length, so they add up to 1
    // throughout the graph.
    g.tracks = {curveTrack(0, 1, 1.0f, 0.0f, length), curveTrack(1, 2, 0.0f, 1.0f, length)};
    d.graphs = {g};
    d.conditions = {{1, 1, 0}};  // kind 1: the one-shot set has ended
    return d;
}

class BmBhvMotionTest : public BhvTest {
  protected:
    // A unit settled in state 1.
    CBmBhvMotUnit* standing(const BhvDesc& d) {
        CBmBhvMotUnit* u = create(image(d));
        u->BindOwner(&owner);
        // Has to be set before the first update, which enters this state; otherwise the unit would
        // take the head of its state list.
        u->initialId = 1;
        u->Update();
        // The first update starts the set and this one finishes the start, so a later request is
        // not held back. The set's time is now 1, which the update counts in the tests below build
        // on.
        u->Update();
        return u;
    }
};

TEST_F(BmBhvMotionTest, ShortGraphsGoStraightToTheNewSet) {
    withMotions(2);
    // Lengths 0 and 1 skip the graph and land in phase 4, the set itself, with the length as the
    // start time. Length 10 plays the graph in phase 2 and has done one tick of it.
    const struct {
        float length;
        int32_t phase;
        float time;
    } cases[] = {{0.0f, 4, 0.0f}, {1.0f, 4, 1.0f}, {10.0f, 2, 1.0f}};
    for (const auto& c : cases) {
        CBmBhvMotUnit* u = standing(twoStates(c.length, -1.0f));
        ASSERT_EQ(u->QueryState(1), 2) << c.length;
        EXPECT_EQ(u->RequestBehavior(2), 3);
        u->Update();
        EXPECT_EQ(u->GetCurrentStateId(), 2);
        // Zero means the authored graph was found and no default cross-fade took its place.
        EXPECT_EQ(u->defaultGraph, 0);
        EXPECT_EQ(u->phase, c.phase) << c.length;
        EXPECT_FLOAT_EQ(u->time, c.time) << c.length;
        if (c.phase == 4) {
            // The new set's motion is the base, at the to-set start time.
            EXPECT_EQ(entity_->GetMotion(), owner.motions[1]);
            EXPECT_FLOAT_EQ(owner.player->Main().frame, c.time);
            EXPECT_EQ(u->QueryState(2), 2);
            EXPECT_EQ(u->blend.active, 1);
        } else {
            // QueryState answers 1 while the transition into the state still plays and 2 once its
            // set runs.
            EXPECT_EQ(u->QueryState(2), 1);
            EXPECT_EQ(u->currentGraph, u->FindGraph(0, 1, 0, 2));
        }
        manager->ClearUnits();
    }
}

TEST_F(BmBhvMotionTest, AOneShotSetHoldsItsLastFrame) {
    withMotions(2);  // 30 frames: 29 ticks
    CBmBhvMotUnit* u = standing(twoStates(10.0f, -1.0f, 1));
    EXPECT_FLOAT_EQ(u->duration, 29.0f);
    int updates = 0;
    // The limit of 100 ends the loop if the flag is never raised.
    while (!u->oneShotFinished && updates < 100) {
        u->Update();
        ++updates;
    }
    // The set stands at 1 after settling, so 28 updates bring it to 29.
    EXPECT_EQ(updates, 28);
    EXPECT_EQ(u->GetCurrentStateId(), 1);
    EXPECT_FLOAT_EQ(u->time, 29.0f);
    EXPECT_EQ(u->QueryState(1), 3);
    // The last frame is held by stopping both the blend slot and the player's main motion.
    EXPECT_FLOAT_EQ(u->blend.slots[0].speed, 0.0f);
    EXPECT_FLOAT_EQ(owner.player->Main().speed, 0.0f);
    u->Update();  // the kind-1 condition now holds
    EXPECT_EQ(u->GetCurrentStateId(), 2);
}

TEST_F(BmBhvMotionTest, ALoopingSetWrapsAndMarksItsEnd) {
    withMotions(2);
    CBmBhvMotUnit* u = standing(twoStates(10.0f, -1.0f));
    // A looping set lasts the full 30 ticks, one more than the same motion as a one-shot.
    EXPECT_FLOAT_EQ(u->duration, 30.0f);
    // From 1 to 29, one tick short of the end; the next update reaches 30, wraps to 0 and sets the
    // mark at once.
    for (int i = 0; i < 28; ++i)
        u->Update();
    EXPECT_EQ(u->setEnd, 0);
    EXPECT_EQ(u->QueryState(1), 2);
    u->Update();
    EXPECT_EQ(u->setEnd, 1);
    EXPECT_FLOAT_EQ(u->time, 0.0f);
    EXPECT_EQ(u->QueryState(1), 3);
}

// At 30 frames a second (a frame step of 2 display ticks at 59.94 a second) a 60-frame motion
// authored at r frames a second lasts 3600 / r ticks: the timeline counts real ticks, the
// controller's frame follows the authored rate, and both wrap in the same update.
TEST_F(BmBhvMotionTest, EachMotionPlaysAtItsAuthoredRate) {
    // TearDown restores the rate saved in SetUp, so other tests do not see this one.
    SvSetRefreshRate(59.94f);
    owner.frameStep = 2.0f;
    withMotions(0);
    // An update covers 2 ticks, so the updates per cycle are half the duration: 120 ticks take 60.
    const struct {
        float rate, duration;
        int updatesPerCycle;
    } cases[] = {{30.0f, 120.0f, 60}, {60.0f, 60.0f, 30}, {120.0f, 30.0f, 15}};
    int16_t number = 10;
    for (const auto& c : cases) {
        addMotion(number, 60.0f, c.rate);
        BhvDesc d;
        d.states = {{1, {}, {}}};
        d.sets = {{1, 0, {motionTrack(0, number, c.duration)}}};
        ++number;
        CBmBhvMotUnit* u = create(image(d));
        u->BindOwner(&owner);
        u->initialId = 1;
        KdMotionPlayer* p = owner.player;
        // The unit advances its timeline and the player its frame separately, so both have to be
        // stepped for each display frame.
        const auto step = [&] {
            u->Update();
            p->Update(owner.frameStep);
        };
        step();
        ASSERT_EQ(u->phase, 4) << c.rate;
        EXPECT_FLOAT_EQ(u->duration, c.duration) << c.rate;
        const float t0 = u->time, f0 = p->Main().frame;
        for (int i = 0; i < 5; ++i)
            step();
        // Five steps of 2 ticks are 10 ticks at every rate, while the frame moves by the authored
        // rate: at 30 a second about 5.005 frames.
        EXPECT_FLOAT_EQ(u->time - t0, 10.0f) << c.rate;
        EXPECT_NEAR(p->Main().frame - f0, 10.0f * c.rate / 59.94f, 0.001f) << c.rate;
        int setEndAt = -1, wrapAt = -1;
        // Counts on from the five steps above. A wrap shows as a frame lower than the one before,
        // and the limit of 200 is well past the longest cycle of 60. One update of slack covers
        // the start offset and rounding.
        for (int i = 6; i < 200 && (setEndAt < 0 || wrapAt < 0); ++i) {
            const float before = p->Main().frame;
            step();
            if (setEndAt < 0 && u->setEnd)
                setEndAt = i;
            if (wrapAt < 0 && p->Main().frame < before)
                wrapAt = i;
        }
        EXPECT_NEAR(wrapAt, c.updatesPerCycle, 1) << c.rate;
        EXPECT_NEAR(setEndAt, wrapAt, 1) << c.rate;
        manager->ClearUnits();
    }
}

TEST_F(BmBhvMotionTest, TheSixthTrackFindsNoSlot) {
    withMotions(6);
    BhvDesc d;
    d.states = {{1, {}, {}}};
    tarnfix::BhvSetDesc s{1, 0, {}};
    for (int16_t i = 0; i < 6; ++i)
        s.tracks.push_back(motionTrack(i, i));
    d.sets = {s};
    CBmBhvMotUnit* u = create(image(d));
    u->BindOwner(&owner);
    owner.playing = 0;
    EXPECT_EQ(u->RequestBehavior(1), 3);  // nothing plays: switched at once
    // The blend has five slots. The sixth track is left out without failing the request, which
    // still answers 3.
    EXPECT_EQ(u->blend.active, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(u->blend.slots[i].trackId, i);
        EXPECT_EQ(u->blend.slots[i].status, 1);
    }
    EXPECT_TRUE(u->blend.slots[0].base);
    EXPECT_EQ(owner.player->GetLayerSlot(u->blend.slots[4].handle), 4);
    EXPECT_EQ(entity_->GetMotion(), owner.motions[0]);
}

TEST_F(BmBhvMotionTest, SynchFrameThousandFreezesTheOldMotions) {
    withMotions(2);
    // A synch frame of 1000 stops the old motion for the length of the graph, and -1 lets it run
    // on at speed 1.
    const struct {
        float synch;
        float oldSpeed;
    } cases[] = {{1000.0f, 0.0f}, {-1.0f, 1.0f}};
    for (const auto& c : cases) {
        CBmBhvMotUnit* u = standing(twoStates(10.0f, c.synch));
        u->RequestBehavior(2);
        u->Update();
        ASSERT_EQ(u->phase, 2) << c.synch;
        // The old set's slot plays on as the base; the new set's is a layer.
        ASSERT_EQ(u->blend.slots[0].status, 2);
        EXPECT_TRUE(u->blend.slots[0].base);
        EXPECT_FLOAT_EQ(u->blend.slots[0].speed, c.oldSpeed) << c.synch;
        EXPECT_FLOAT_EQ(owner.player->Main().speed, c.oldSpeed) << c.synch;
        EXPECT_EQ(u->blend.slots[1].role, 1);
        EXPECT_FLOAT_EQ(u->graphWeights[0] + u->graphWeights[1], 1.0f);
        // Twelve updates run past the graph's 10 ticks, after which the old slot is gone and the
        // new motion has moved from a layer to the base.
        for (int i = 0; i < 12; ++i)
            u->Update();
        EXPECT_EQ(u->phase, 4);
        EXPECT_EQ(u->blend.active, 1);
        EXPECT_EQ(entity_->GetMotion(), owner.motions[1]);
        manager->ClearUnits();
    }
}

TEST_F(BmBhvMotionTest, ASynchFrameWaitsForTheBaseMotion) {
    withMotions(2);
    CBmBhvMotUnit* u = standing(twoStates(10.0f, 5.0f));
    // The player is not stepped in this test, so its frame stays short of the synch frame 5 until
    // it is set by hand.
    owner.player->SetMainFrame(3.0f);
    u->RequestBehavior(2);
    const std::string out = capture([&] { u->Update(); });
    EXPECT_NE(out.find("Bhv Synch Motion Frame 5.000"), std::string::npos);
    // Mode 4 is the wait: the request is kept, but state 2 answers 0 until the graph starts.
    EXPECT_EQ(u->updateMode, 4);
    EXPECT_EQ(u->QueryState(2), 0);
    EXPECT_TRUE(u->IsRecovering());
    owner.player->SetMainFrame(5.0f);
    u->Update();
    EXPECT_EQ(u->updateMode, 0);
    EXPECT_EQ(u->phase, 2);
    EXPECT_EQ(u->QueryState(2), 1);
}

TEST_F(BmBhvMotionTest, SetMotionsSampleAndTheTwistTurnsItsNode) {
    withMotions(2);
    CBmBhvMotUnit* u = standing(twoStates(10.0f, -1.0f));
    SvMatrix m;
    // Motion 1 moves x from 0 to 1 over 30 frames, so time 15 gives 0.5, and a time of -1 samples
    // the last frame, 29 / 30. Motion 0 does not move, and there is no set 9.
    const struct {
        int32_t set;
        float time, x;
        int ok;
    } cases[] = {
        {2, 15.0f, 0.5f, 1}, {2, -1.0f, 29.0f / 30.0f, 1}, {1, 0.0f, 0.0f, 1}, {9, 0.0f, 0.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(u->SampleSetMotion(c.set, 0, &m, 0, c.time), c.ok) << c.set;
        if (c.ok) {
            EXPECT_NEAR(m.m[3][0], c.x, 1e-4f) << c.set << " " << c.time;
        }
    }
    EXPECT_EQ(u->SampleSetMotion(2, 1, &m, 0, 0.0f), 0);  // no second track
    // The twist turns its node by the angle in degrees (90 here) about the reference x axis.
    EXPECT_EQ(u->SetTwistNode(0), 0);
    EXPECT_EQ(u->SetTwistNode(0x12345), -1);
    u->twistNode = 0;
    u->SetTwist(0.0f, 70.0f, 70.0f);
    // A copy, because ApplyTwist changes the node's matrix in place. At angle 0 the matrix must
    // stay the same to the bit.
    const SvMatrix before = *entity_->GetNodeMatrix(0);
    u->ApplyTwist();
    EXPECT_EQ(std::memcmp(&before, entity_->GetNodeMatrix(0), sizeof(SvMatrix)), 0);
    u->SetTwist(90.0f, 70.0f, 70.0f);
    u->ApplyTwist();
    const SvMatrix* after = entity_->GetNodeMatrix(0);
    // A quarter turn about x leaves the x row alone and moves the y row wholly onto z: the cosine
    // is 0 and the sine 1. The direction of the turn is left open by taking the absolute value.
    EXPECT_NEAR(std::fabs(after->m[1][2]), 1.0f, 1e-3f);
    EXPECT_NEAR(after->m[1][1], 0.0f, 1e-3f);
    EXPECT_NEAR(after->m[0][0], 1.0f, 1e-3f);
}

}  // namespace
