/*
 * Checks how UpdateNowPoses fills the "now" poses, ball and offside lines of a PkbPositions from a
 * snapshot, a decision record and an optional previous snapshot. The fixture starts a full
 * PkbSystem with generated match data, and the tests then shape the shared snapshot s before
 * calling the action system directly. Without a previous snapshot the result comes from the
 * restart and the decided slots; with one, values recorded at the last action can be carried over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class NowPoses : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        // The order matters: factories go in before Start, and the match is set up before the
        // action component is fetched. A fatal assertion here skips the test body, but TearDown
        // still runs.
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        // The setup holds pointers into data, which is why data is a fixture member and not a
        // local.
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        // The cast gives null both for an absent component and for one of another type, so the
        // single assertion below covers both.
        actions =
            dynamic_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
        ASSERT_NE(actions, nullptr);
        s = PkbSnapshot::Template();
        // Tests that pass a previous snapshot give it serial 4, the one just before this.
        s.serial = 5;
        s.side = 0;
        s.role6Slot[0] = s.role6Slot[1] = 0;
    }
    void TearDown() override {
        system.End();
        // Factories are registered on the class, not on an instance, so they would outlast this
        // fixture and leak into the next test.
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Side 0 (in possession) stands at z = 25, side 1 at z = 20 spread across the pitch.
    void Spread() {
        // x runs from -15 for slot 0 to 15 for slot 10 in steps of 3, so no two players of a side
        // share a place.
        PkbDecisionRecord& d = s.decision.record;
        for (int32_t slot = 0; slot < 11; ++slot) {
            d.attack.slots[slot] = {1,  slot,         -1,
                                    -1, {0, 0, 0, 0}, {-15.0f + 3.0f * slot, 0, 25.0f}};
            d.defence.slots[slot] = {1,  slot,         -1,
                                     -1, {0, 0, 0, 0}, {-15.0f + 3.0f * slot, 0, 20.0f}};
        }
    }
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbActionSystem* actions = nullptr;
    PkbSnapshot s{};
};

TEST_F(NowPoses, ThrowInsAndCornersPutNobodyOffside) {
    Spread();
    struct Case {
        int32_t restart;
        int32_t attackerCode;
    };
    // The free kick's line is side 1's second deepest player at z = 20: the attackers at 25 are
    // 5 beyond it.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{4, 2}}) {
        s.restart.kind = c.restart;
        s.restart.spot[0] = 0.0f;
        s.restart.spot[2] = c.restart == 2 ? 31.8f : 0.0f;
        if (c.restart == 1) {
            s.restart.spot[0] = 19.8f;
        }
        // Fresh positions for each case, so nothing computed for one restart can satisfy the
        // checks of the next.
        PkbPositions p = PkbSnapshot::Template().positions;
        actions->UpdateNowPoses(&p, s, s.decision.record, nullptr);
        EXPECT_EQ(p.nowSerial, -1);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot) {
                const float* q = p.players[side][slot].now.position;
                const float dx = q[0] - s.restart.spot[0], dz = q[2] - s.restart.spot[2];
                // Players still at their starting z skip the distance check. The closest start is
                // attacker slot 5 in the corner case: 31.8 - 25 = 6.8 from the spot, already more
                // than 5.9.
                if (std::fabs(q[2] - (side == 0 ? 25.0f : 20.0f)) > 1e-4f) {
                    // moved off the spot: to the restart distance 5.4 + 0.5
                    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 5.9f, 1e-4f);
                }
                EXPECT_EQ(p.players[side][slot].now.offside, side == 0 ? c.attackerCode : 0)
                    << c.restart << " " << side << "/" << slot;
            }
        // Kind 4 is left out because its line follows the defenders at z = 20. For the other two,
        // a line behind the goal line leaves no attacker beyond it.
        if (c.restart != 4) {
            // Both lines lie behind their side's own goal line.
            EXPECT_LT(p.lines[0].now.point[2], -31.8f);
            EXPECT_GT(p.lines[1].now.point[2], 31.8f);
        }
    }
}

TEST_F(NowPoses, BallNeverBelowItsRadius) {
    s.restart.kind = 4;
    s.restart.spot[1] = -2.0f;
    PkbPositions p = PkbSnapshot::Template().positions;
    actions->UpdateNowPoses(&p, s, s.decision.record, nullptr);
    EXPECT_FLOAT_EQ(p.ballNow.position[1], 0.15f);
    // The second call adds a previous snapshot. The ball now comes from its ballAtAction, as z = 7
    // shows, although the restart is still set; the height of 0.05 is again raised to 0.15, and
    // the recorded time of 10 ends as 0.
    PkbSnapshot prev = PkbSnapshot::Template();
    prev.serial = 4;
    prev.stepTimes[0] = 30.0f;
    prev.positions.ballAtAction.time = 10.0f;
    prev.positions.ballAtAction.position[1] = 0.05f;
    prev.positions.ballAtAction.position[2] = 7.0f;
    prev.positions.ballAtAction.state = 3;
    actions->UpdateNowPoses(&p, s, s.decision.record, &prev);
    EXPECT_FLOAT_EQ(p.ballNow.position[1], 0.15f);
    EXPECT_FLOAT_EQ(p.ballNow.position[2], 7.0f);
    EXPECT_FLOAT_EQ(p.ballNow.time, 0.0f);
}

TEST_F(NowPoses, KickOffKeepsEveryoneInHisHalfAndAwayFromTheSpot) {
    PkbDecisionRecord& d = s.decision.record;
    for (int32_t slot = 0; slot < 11; ++slot) {
        // Attackers start from z = 3 down to -7 and defenders from -1 up to 9, so both sides have
        // players in the wrong half and players too near the spot. Attacker slot 5 at (1, -2), for
        // example, is only about 2.2 away.
        d.attack.slots[slot] = {1, slot, -1, -1, {0, 0, 0, 0}, {0.2f * slot, 0, 3.0f - slot}};
        d.defence.slots[slot] = {1, slot, -1, -1, {0, 0, 0, 0}, {0.0f, 0, -1.0f + slot}};
    }
    s.restart.kind = 0;
    PkbPositions p = PkbSnapshot::Template().positions;
    actions->UpdateNowPoses(&p, s, d, nullptr);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbPoseGroup& g = p.players[side][slot].now;
            // Side 0 owns negative z and side 1 positive z; the sign folds both into one test that
            // keeps players at least 0.5 inside their half.
            EXPECT_LE(g.position[2] * (side == 0 ? 1.0f : -1.0f), -0.5f) << side << "/" << slot;
            EXPECT_GE(std::hypot(g.position[0], g.position[2]), 5.9f - 1e-4f);
            // Slot 0 is the role6Slot of both sides, yet only that of side 1, the side without the
            // ball, gets 17.
            EXPECT_EQ(g.state, side == 1 && slot == 0 ? 17 : 1);  // the keeper covers
        }
}

TEST_F(NowPoses, CarriedStepsKeepTheOffsideCodes) {
    Spread();
    PkbSnapshot prev = PkbSnapshot::Template();
    prev.serial = 4;
    prev.positions.actionSerial = 2;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            // The pattern differs by slot and by side: slot 4 gets 1 on side 0 and 2 on side 1.
            // Codes worked out afresh from the Spread positions would not give this mix, so a
            // match proves copying, and to the right side.
            prev.positions.players[side][slot].atAction.offside = (slot + side) % 3;
            prev.positions.players[side][slot].atAction.state = 10;  // persists
        }
    prev.positions.lines[0].atAction.point[2] = -4.0f;
    s.restart.kind = -1;
    PkbPositions p = PkbSnapshot::Template().positions;
    actions->UpdateNowPoses(&p, s, s.decision.record, &prev);  // no ball move: carried
    // The serial is the previous snapshot's actionSerial, 2, not its own serial 4 or the current
    // 5: carried poses keep the serial of the action they came from.
    EXPECT_EQ(p.nowSerial, 2);
    // Far from the defenders at z = 20, so the line too must have been copied.
    EXPECT_FLOAT_EQ(p.lines[0].now.point[2], -4.0f);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            EXPECT_EQ(p.players[side][slot].now.offside, (slot + side) % 3);
            EXPECT_EQ(p.players[side][slot].now.state, 10);
        }
}

}  // namespace
