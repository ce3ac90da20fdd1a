// Claim times, move schedules and the placement of a candidate's actor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Works on two snapshots, the present one and the previous step, each with its own claims. The
// schedules join them: motion begun in the previous step is carried over before new segments are
// added.
class Schedules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        actions =
            dynamic_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
        ASSERT_NE(actions, nullptr);
        frame = PkbSnapshot::Template();
        frame.side = 0;
        frame.teamOfSide[0] = 0;
        frame.teamOfSide[1] = 1;
        // The previous step starts as an exact copy, so the tests set just the end times, states
        // and durations in which the two steps should differ.
        prev = frame;
        // With current at -1 no plan is chosen. Tests that need one set current to an index and
        // count to match.
        plans.current = -1;
        plans.count = 0;
        // Plan number 1 differs from index 0, which the tests use for the chosen plan, so by
        // default a player belongs to some other plan.
        for (auto& side : claims)
            for (PkbClaim& e : side)
                e = {1, 1, 255, 0.0f};
        for (auto& side : prevClaims)
            for (PkbClaim& e : side)
                e = {1, 1, 255, 0.0f};
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Adds up the used flags, which are 0 or 1, and so gives the number of segments in the
    // schedule.
    static int32_t Used(const PkbPlayerPlan& p) {
        int32_t n = 0;
        for (const PkbMoveSegment& m : p.moves)
            n += m.used;
        return n;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbActionSystem* actions = nullptr;
    PkbSnapshot frame{};
    PkbSnapshot prev{};
    PkbPlanList plans{};
    PkbClaim claims[2][11]{};
    PkbClaim prevClaims[2][11]{};
};

}  // namespace

TEST_F(Schedules, WithoutAPreviousRecordEveryPlayerHasOneStillSegment) {
    PkbPositions& block = frame.positions;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbPoseGroup& g = block.players[side][slot].now;
            // A negative now time must not reach the segment: its start is expected to be 0.
            g.time = -3.5f;
            g.position[0] = static_cast<float>(slot);
            g.position[2] = static_cast<float>(side * 10);
            g.state = 6;
        }
    // A value that cannot be the answer shows that the call resets the earliest start even without
    // a previous record.
    block.earliestStart = 99.0f;
    actions->BuildAllMoveSchedules(&block, frame, plans, claims, nullptr, nullptr);
    EXPECT_EQ(block.earliestStart, 0.0f);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbPlayerPlan& p = block.players[side][slot];
            // One segment of duration 0 at the now position keeps the player where he stands, with
            // his state 6 carried over. The x and z values differ by slot and side, so mixed-up
            // players would show.
            ASSERT_EQ(Used(p), 1);
            EXPECT_EQ(p.moves[0].start, 0);
            EXPECT_EQ(p.moves[0].duration, 0);
            EXPECT_EQ(p.moves[0].x, static_cast<float>(slot));
            EXPECT_EQ(p.moves[0].z, static_cast<float>(side * 10));
            EXPECT_EQ(p.moves[0].state, 6);
            EXPECT_EQ(p.moves[0].continues, 0);
            // The empty segment fills the rest.
            EXPECT_EQ(p.moves[1].state, 255);
            // The value -1 tells an empty segment from a real one, which holds 0 for a new move or
            // 1 for a continued one.
            EXPECT_EQ(p.moves[1].continues, -1);
        }
}

TEST_F(Schedules, APlayerOfAnotherPlanOnlyContinuesHisMotionAndShortSegmentsAreDropped) {
    // Plan number 1, ball in play: the continuing segment from o to his now time, nothing else.
    // o = previous end time - previous step duration.
    prev.stepTimes[0] = 10.0f;
    // The previous step lasted 10, so an end time of 12 gives o = 2. With a now time C of 5 the
    // segment starts at 2 and lasts 3, and with 2.5 the remaining half frame is rounded up to 1.
    struct Case {
        float prevEnd;
        float nowTime;
        int32_t segments;
        int16_t start;
        int16_t duration;
    };
    const Case cases[] = {
        {12.0f, 5.0f, 1, 2, 3},    // o = 2, C - o = 3
        {12.0f, 2.005f, 0, 0, 0},  // C - o = 0.005: under 0.01, never added
        {12.0f, 2.5f, 1, 2, 1},    // half a frame still takes one (ceil)
        {FLT_MAX, 5.0f, 0, 0, 0},  // unset end time: o is huge, nothing continues
    };
    for (const Case& c : cases) {
        // A new plan for each case makes sure that a counted segment comes from this call and not
        // from an earlier case.
        PkbPlayerPlan plan{};
        plan.now.time = c.nowTime;
        plan.now.state = 12;  // no play-state row: no present-motion segment
        prevClaims[0][4].busy = c.prevEnd;
        prev.positions.players[0][4].now.state = 12;
        const float first = actions->BuildMoveSchedule(&plan, {0, 4}, frame, plans, claims[0][4],
                                                       &prevClaims[0][4], &prev, &prev.positions);
        ASSERT_EQ(Used(plan), c.segments) << c.prevEnd << " " << c.nowTime;
        if (c.segments == 1) {
            EXPECT_EQ(plan.moves[0].start, c.start);
            EXPECT_EQ(plan.moves[0].duration, c.duration);
            EXPECT_EQ(plan.moves[0].continues, 1);
            // The function returns the start of the first segment, or 0 when nothing was added. A
            // result of 0 therefore does not tell whether a segment exists.
            EXPECT_EQ(first, static_cast<float>(c.start));
        } else {
            EXPECT_EQ(first, 0.0f);
        }
    }
}

TEST_F(Schedules, UnsetTimesSaturateAndSegmentsOfOneStartCollapse) {
    // A dead ball without a motion adds the move to the action-time pose from max(Q, o).
    frame.deadBall.code = 3;
    frame.choice.motion = 0xffff;
    frame.stepTimes[0] = 8.0f;
    prev.stepTimes[0] = 10.0f;
    PkbPlayerPlan plan{};
    plan.now.time = 5.0f;
    plan.now.state = 12;
    // The action-time pose is the goal of the added move. Its x of 3 tells that move from the
    // continuing segment, which ends at the now pose with x = 0.
    plan.atAction.time = 8.0f;
    plan.atAction.position[0] = 3.0f;
    prevClaims[0][2].busy = 12.0f;  // o = 2
    claims[0][2].busy = 2.0f;       // Q = 2: the same start as the continuing segment
    prev.positions.players[0][2].now.state = 12;
    actions->BuildMoveSchedule(&plan, {0, 2}, frame, plans, claims[0][2], &prevClaims[0][2], &prev,
                               &prev.positions);
    ASSERT_EQ(Used(plan), 1);  // the later of the two at start 2 goes
    // The continuing segment runs from 2 to the now time 5, so its duration is 3. The added move
    // would start at max(2, 2) = 2 as well, and of two segments with one start the earlier one in
    // the list stays.
    EXPECT_EQ(plan.moves[0].start, 2);
    EXPECT_EQ(plan.moves[0].duration, 3);
    EXPECT_EQ(plan.moves[0].x, 0.0f);
    EXPECT_EQ(plan.moves[1].used, 0);

    // The largest float as the free time: the start saturates at the 16-bit limit.
    claims[0][2].busy = FLT_MAX;
    actions->BuildMoveSchedule(&plan, {0, 2}, frame, plans, claims[0][2], &prevClaims[0][2], &prev,
                               &prev.positions);
    // The starts 2 and 32767 now differ, so nothing collapses and both segments remain. The plan
    // is reused, which shows that the schedule is built anew and not appended to.
    ASSERT_EQ(Used(plan), 2);
    EXPECT_EQ(plan.moves[1].start, 32767);
    EXPECT_EQ(plan.moves[1].x, 3.0f);
}

TEST_F(Schedules, ClaimTimesTakeTheStepDurationTheRoleEndAndTheStateFloor) {
    frame.stepTimes[0] = 20.0f;
    frame.restart.kind = 1;  // a throw-in: no restart delay
    frame.choice.motion = 0xffff;
    PkbTimingRecord timings[2][11]{};
    plans.current = 0;
    plans.count = 1;
    plans.plans[0] = kPkbEmptyPlan;
    // The schedule is indexed by role, so entry 2 belongs to the player whose claim below names
    // role 2.
    frame.choice.schedule[2].second.time = 14.0f;
    frame.choice.schedule[2].second.tag = 12;  // a state without a play-state row
    claims[0][0] = {1, 1, 255, FLT_MAX};       // unset: the step duration
    claims[0][1] = {1, 1, 255, 3.0f};          // now time negative: max(now, busy - idle)
    frame.positions.players[0][1].now.time = -4.0f;
    frame.positions.players[0][1].now.state = 12;
    // Busy until 6 with an idle time of 1 gives 6 - 1 = 5. That beats the now time of -4, and the
    // claim's own 3 is replaced.
    timings[0][1] = {6.0f, 1.0f};
    claims[0][2] = {1, 0, 2, 0.0f};  // in the chosen plan: the end of his role
    frame.positions.players[0][0].now.state = 12;
    // The claims are updated in place, and the three players take three different paths through
    // one call.
    EXPECT_EQ(PkbActionSystem::UpdateClaimTimes(claims, frame, timings, frame.choice, plans,
                                                frame.positions),
              1);
    EXPECT_EQ(claims[0][0].busy, 20.0f);
    EXPECT_EQ(claims[0][1].busy, 5.0f);
    // Plan number 0 equals plans.current, so the end of role 2 at 14 replaces his old end time of
    // 0. The same claim with another plan number would not look at the role's schedule.
    EXPECT_EQ(claims[0][2].busy, 14.0f);
}

TEST_F(Schedules, TheTurnTowardsTheTargetIsLimitedByTheTurnRateAndTheBallSpan) {
    PkbPlacement out{};
    const PkbPlacement given{{1.0f, 0.0f, 2.0f}, 0, 255};
    PkbMotionInfo info{};
    info.points[0].startFrame = 10;
    info.points[0].endFrame = 12;  // a span of 2 frames
    PkbPair parts[8];
    for (PkbPair& p : parts)
        p = kPkbNoPair;
    // The list is indexed by role, so the partner of the turn is found at entry 1. The other
    // entries hold no player.
    parts[1] = {0, 5};  // role 1: a player of the side in possession
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    PkbPlayer* partner = core->GetTeam(0)->GetPlayerBySlot(5);
    ASSERT_NE(partner, nullptr);
    partner->Recompute();
    // The limits below are computed with 273 facing units per frame. Checking the value first
    // makes a change in the fixture's data fail here and not as a puzzling angle.
    ASSERT_EQ(partner->GetMotion(1), 273.0f);
    PkbPlan plan = kPkbEmptyPlan;
    plan.first.play = 36;  // flag C clear: no keep-in, the mode -1 is returned
    PkbMotionChoice eval{};
    eval.motion = -1;
    eval.flags = 2;  // face the target
    eval.direction = 20000;
    const PkbActionSystem::PkbVariantChoice v{0, 1.0f, 5};
    struct Case {
        uint8_t ballFlag;
        int32_t facing;
    };
    // The wanted turn is 20000, but 2 frames at 273 allow just 546, so the facing ends there. With
    // the ball flag clear there is no span to turn in, and the facing stays 0.
    const Case cases[] = {{1, 273 * 2}, {0, 0}};
    for (const Case& c : cases) {
        info.ballFlag = c.ballFlag;
        // The -1 returned here is the play's keep-in mode and a normal result. Failure is reported
        // as 0, as the call with the missing team shows.
        EXPECT_EQ(
            actions->ComputeActionPlacement(&out, given, frame, plan, 0, eval, v, info, parts), -1);
        EXPECT_EQ(out.facing, c.facing);
        EXPECT_EQ(out.position[0], 1.0f);
        EXPECT_EQ(out.reference, 255);
    }
    // A partner whose team is missing: 0, with the root placement only.
    eval.direction = -20000;
    info.ballFlag = 1;
    // Side 0 now names a team that was not set up, so the partner of role 1 cannot be resolved and
    // his turn rate is unknown.
    frame.teamOfSide[0] = 7;
    EXPECT_EQ(actions->ComputeActionPlacement(&out, given, frame, plan, 0, eval, v, info, parts),
              0);
    // The wanted turn of -20000 is dropped entirely, while the given position is still written, so
    // out holds a usable placement even when the call returns 0.
    EXPECT_EQ(out.facing, 0);
    EXPECT_EQ(out.position[2], 2.0f);
}

// The indirect kinds 5 to 7 are a part of the quarter-turn kinds 5 to 10. Kinds 17 and 21 turn
// without being indirect.
TEST_F(Schedules, SnapRowsMarkTheQuarterTurnAndTheIndirectKinds) {
    for (int32_t k = 0; k < 22; ++k) {
        const bool quarter = (k >= 5 && k <= 10) || k == 17 || k == 21;
        const bool indirect = k >= 5 && k <= 7;
        EXPECT_EQ(PkbActionSystem::GetSnapRow(k).quarterTurn, quarter ? 1 : 0) << k;
        EXPECT_EQ(PkbActionSystem::GetSnapRow(k).indirect, indirect ? 1 : 0) << k;
    }
    // Kind 22 comes right after the last kind of the loop. Kind 21 has the quarter turn and 22
    // does not, so an index past the end is not cut back to the last row.
    EXPECT_EQ(PkbActionSystem::GetSnapRow(22).quarterTurn, 0);
}

TEST_F(Schedules, TheFirstParticipantOfTheChosenPlanContinuesThenMovesToHisRole) {
    prev.stepTimes[0] = 10.0f;
    plans.current = 0;
    plans.count = 1;
    plans.plans[0] = kPkbEmptyPlan;
    plans.plans[0].participants[0] = {2, {0, 3}};
    // Plan 0 is the chosen one and role 2 matches the participant entry above. Both are needed for
    // the player to follow his role's schedule.
    claims[0][3] = {1, 0, 2, 0.0f};
    prevClaims[0][3].busy = 12.0f;  // o = 2
    PkbScheduleGroup& g = frame.choice.schedule[2].second;
    // The last value packs two numbers: the low byte holds state 7 and the bits above it variant
    // 1. The checks at the end expect them unpacked.
    g = {12.0f, {4.0f, 0.0f, 6.0f}, 100, 7 | (1 << 8)};
    PkbPlayerPlan plan{};
    plan.now.time = 5.0f;
    plan.now.state = 12;
    prev.positions.players[0][3].now.state = 12;
    // The result is the start of the continued motion, o = 12 - 10 = 2, and not the start of the
    // move to his role at 5.
    EXPECT_EQ(actions->BuildMoveSchedule(&plan, {0, 3}, frame, plans, claims[0][3],
                                         &prevClaims[0][3], &prev, &prev.positions),
              2.0f);
    ASSERT_EQ(Used(plan), 2);
    EXPECT_EQ(plan.moves[0].start, 2);
    EXPECT_EQ(plan.moves[0].duration, 3);
    EXPECT_EQ(plan.moves[0].continues, 1);
    // The move begins where the continued motion ends, at 5, and lasts until the role's time of
    // 12, which gives 12 - 5 = 7. The segments follow each other without a gap.
    EXPECT_EQ(plan.moves[1].start, 5);
    EXPECT_EQ(plan.moves[1].duration, 7);
    EXPECT_EQ(plan.moves[1].x, 4.0f);
    EXPECT_EQ(plan.moves[1].z, 6.0f);
    EXPECT_EQ(plan.moves[1].facing, 100);
    EXPECT_EQ(plan.moves[1].state, 7);
    EXPECT_EQ(plan.moves[1].variant, 1);
    EXPECT_EQ(plan.moves[1].continues, 0);
}

TEST_F(Schedules, CandidateListNeedsTheChosenPlanAndHoldsAtMostTwenty) {
    auto* planner =
        dynamic_cast<PkbPlayPlanner*>(system.GetRegistry().GetComponent(PkbPlayPlanner::kId));
    ASSERT_NE(planner, nullptr);
    PkbCandidate list[PkbPlayRecord::kCandidates];
    // Starting from 99 shows that an empty result also writes the count, and the entries are set
    // to the empty candidate.
    uint8_t count = 99;
    PkbTimingRecord timings[2][11]{};
    const PkbPlanInput base;
    // No chosen plan: nothing is asked, the list is empty.
    EXPECT_EQ(actions->BuildCandidates(list, &count, plans, frame, timings, claims, frame.positions,
                                       base),
              0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list[0].source, PkbEmptyCandidate().source);

    // A play whose kind list offers kind 0 and which has a row-0 motion.
    PkbPlanInput probe;
    probe.frame = &frame;
    probe.positions = &frame.positions;
    probe.actor = {0, 1};
    const PkbTarget t0{0, 0, {0.0f, 0.0f, 3.0f}, 0};
    int32_t play = -1;
    // Looks for a play by its properties instead of fixing a number, so the test does not depend
    // on which table row offers kind 0. The search stops at the first play that also yields a
    // motion.
    for (int32_t p = 0; p < 53 && play < 0; ++p) {
        const PkbPlayRow* row = PkbPlayTable::Row(p);
        bool offers = false;
        for (int32_t i = 0; i < row->targetCount && i < 16; ++i)
            offers = offers || row->targets[i] == 0;
        PkbMotionChoice c;
        if (offers && planner->ChooseMotion(&c, t0, p, probe) == 1)
            play = p;
    }
    ASSERT_GE(play, 0);
    plans.current = 0;
    plans.count = PkbPlanList::kPlans;
    // The receivers run through slots 1 to 10 and then start again, so slot 0 is never used and
    // plan 10 has the same receiver as plan 0.
    for (int32_t i = 0; i < plans.count; ++i) {
        PkbPlan& plan = plans.plans[i];
        plan = kPkbEmptyPlan;
        plan.first.play = static_cast<uint8_t>(play);
        plan.target = t0;
        plan.receiver = {0, 1 + i % 10};
        plan.participants[0] = {1, {0, 1 + i % 10}};
    }
    // No player of side 0 may be offside in the first call, since a dropped actor would shift the
    // order checked below.
    for (int32_t slot = 0; slot < 11; ++slot)
        frame.positions.players[0][slot].now.offside = 0;
    // The function returns the count that it also writes. gtest takes both operands by reference,
    // so count is read after the call has filled it.
    EXPECT_EQ(actions->BuildCandidates(list, &count, plans, frame, timings, claims, frame.positions,
                                       base),
              count);
    // The play's own kinds first, then the other plans in order until 20 exist.
    ASSERT_EQ(count, 20);
    // Candidates of the play itself have source 0 and no actor. Their number depends on the play
    // found above, so it is counted here.
    int32_t own = 0;
    while (own < count && list[own].source == 0 && list[own].actor == kPkbNoPair)
        ++own;
    // The sources continue with 1 because plan 0 is the chosen one and is already covered. With
    // two own candidates, entry 2 comes from plan 1 and entry 3 from plan 2.
    for (int32_t i = own; i < count; ++i)
        EXPECT_EQ(list[i].source, i - own + 1) << i;
    // An offside actor is dropped.
    frame.positions.players[0][2].now.offside = 2;
    uint8_t fewer = 0;
    actions->BuildCandidates(list, &fewer, plans, frame, timings, claims, frame.positions, base);
    for (int32_t i = 0; i < fewer; ++i)
        EXPECT_FALSE(list[i].actor == (PkbPair{0, 2})) << i;
}

TEST_F(Schedules, ActionTimePosesRunTowardsTheSidePlanTargetsFacingTheBall) {
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            if (PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot))
                p->Recompute();
    frame.outcome.ball.position[2] = 10.0f;  // the ball point ahead: every target faces +z
    // The inputs point at the fixture's record, plans and claims, so the changes made inside the
    // loop are seen without filling them again.
    PkbActionSystem::PkbActionTimeInputs in;
    in.decision = &frame.decision.record;
    in.plans = &plans;
    in.claims = claims;
    struct Case {
        float targetZ;
        float stepTime;  // frames the action lasts
        float busy;      // the player's end time
        uint8_t state;
        float atZ;
    };
    // With 100 frames he reaches a target 2 away in either direction. With 0.001 frames he hardly
    // moves, which the tolerance of the position check allows for. When the action ends at 5 and
    // he is busy until 5, no time is left to run.
    const Case cases[] = {
        {2.0f, 100.0f, 0.0f, 6, 2.0f},    // ahead, in time: arrived facing his run
        {-2.0f, 100.0f, 0.0f, 7, -2.0f},  // behind, in time
        {-2.0f, 0.001f, 0.0f, 3, 0.0f},   // behind, not in time
        {2.0f, 5.0f, 5.0f, 2, 0.0f},      // no free time: he stays where he is
    };
    for (const Case& c : cases) {
        PkbPlayerPlan& plan = frame.positions.players[0][5];
        // Both poses are cleared for each case, because the function may keep values of the
        // previous action-time pose.
        plan.now = {};
        plan.now.state = 12;
        plan.atAction = {};
        // Side 0 is attacking, so his target is read from the attack plan at the index of his own
        // slot.
        frame.decision.record.attack.slots[5].target[0] = 0.0f;
        frame.decision.record.attack.slots[5].target[2] = c.targetZ;
        frame.stepTimes[0] = c.stepTime;
        claims[0][5] = {1, 1, 255, c.busy};
        ASSERT_EQ(actions->UpdateActionTimePose(&plan, {0, 5}, in, frame), 1);
        EXPECT_EQ(plan.atAction.state, c.state) << c.targetZ << " " << c.stepTime;
        EXPECT_NEAR(plan.atAction.position[2], c.atZ, 1e-3f) << c.targetZ << " " << c.stepTime;
        EXPECT_EQ(plan.atAction.time, std::max(c.stepTime, c.busy));
        // He faces the ball ahead of him even when he runs backwards to z = -2, so the facing does
        // not follow the direction of the run.
        EXPECT_EQ(plan.atAction.facing, 0);
    }
    // An inactive assignment keeps the previous action-time pose.
    PkbPlayerPlan& plan = frame.positions.players[0][5];
    plan.atAction.position[2] = 7.0f;
    claims[0][5].claimable = 0;
    // The return value 0 means that the pose was left alone. The depth of 7 set just above could
    // not come from a new computation.
    EXPECT_EQ(actions->UpdateActionTimePose(&plan, {0, 5}, in, frame), 0);
    EXPECT_EQ(plan.atAction.position[2], 7.0f);

    // An action that does not move the ball: the action-time codes are the now codes.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            frame.positions.players[side][slot].now.offside = (side + slot) % 3;
            // The starting value -1 is not among the codes 0 to 2 given above, so a player who was
            // left out would be noticed.
            frame.positions.players[side][slot].atAction.offside = -1;
        }
    frame.positions.nowSerial = 41;
    frame.choice.roleFlags[0] = 0;
    actions->UpdateActionTimePoses(&frame.positions, frame, in);
    // The action-time codes now describe the same moment as the now codes, so their serial is
    // taken over along with them.
    EXPECT_EQ(frame.positions.actionSerial, 41);
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            EXPECT_EQ(frame.positions.players[side][slot].atAction.offside, (side + slot) % 3);
}

TEST_F(Schedules, TeammatesWhoAreBusyOffsideInactiveOrInThePlanAreNeverCandidates) {
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            if (PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot))
                p->Recompute();
    // The holder (slot 1) at the centre spot, teammates spread ahead of him at their points,
    // the opponents far away.
    frame.ballTiming[0] = 40.0f;
    for (int32_t slot = 0; slot < 11; ++slot) {
        PkbPoseGroup& g = frame.positions.players[0][slot].now;
        // Teammates stand 2 apart, from x = -10 for slot 0 to x = 10 for slot 10, at a depth of 6.
        // The opponents at depth 30 are too far away to affect who can be reached.
        g.position[0] = -10.0f + 2.0f * slot;
        g.position[2] = slot == 1 ? 0.0f : 6.0f;
        g.offside = 0;
        PkbPlanSlot& e = frame.decision.record.attack.slots[slot];
        e.active = 1;
        e.slot = slot;
        std::copy(g.position, g.position + 3, e.target);
        frame.positions.players[1][slot].now.position[2] = 30.0f;
    }
    // The targets were copied inside the loop, so this moves the holder's present position but not
    // his planned point.
    frame.positions.players[0][1].now.position[0] = 0.0f;
    PkbTimingRecord timings[2][11]{};
    for (auto& side : timings)
        for (PkbTimingRecord& t : side)
            t = {0.0f, 100.0f};
    // A chosen plan whose play offers pass kind 5 (only through teammates).
    int32_t play = -1;
    for (int32_t p = 0; p < 53 && play < 0; ++p) {
        const PkbPlayRow* row = PkbPlayTable::Row(p);
        for (int32_t i = 0; i < row->targetCount && i < 16; ++i)
            if (row->targets[i] == 5)
                play = p;
    }
    ASSERT_GE(play, 0);
    plans.current = 0;
    plans.count = 1;
    plans.plans[0] = kPkbEmptyPlan;
    plans.plans[0].first.play = static_cast<uint8_t>(play);
    plans.plans[0].participants[0] = {1, {0, 1}};
    claims[0][1].plan = 0;  // the holder is in the plan
    PkbCandidate list[PkbPlayRecord::kCandidates];
    uint8_t count = 0;
    const PkbPlanInput base;
    // Runs the whole list again and keeps the slots of entries with source -1, which are the
    // passes to teammates outside the plans. The other sources are not the subject here.
    auto actors = [&]() {
        std::vector<int32_t> out;
        actions->BuildCandidates(list, &count, plans, frame, timings, claims, frame.positions,
                                 base);
        for (int32_t i = 0; i < count; ++i)
            if (list[i].source == -1)
                out.push_back(list[i].actor.slot);
        return out;
    };
    const std::vector<int32_t> all = actors();
    // The rules below each need a player of their own, so at least four must be candidates to
    // begin with.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::count(all.begin(), all.end(), 1), 0);  // the plan's own player
    // Take four of them out, one by each rule.
    const int32_t busy = all[0], offside = all[1], inactive = all[2], planned = all[3];
    timings[0][busy] = {100.0f, 0.0f};
    frame.positions.players[0][offside].now.offside = 2;
    claims[0][inactive].claimable = 0;
    // Plan number 0 is the chosen plan, so this teammate now counts as one of its players, like
    // the holder.
    claims[0][planned].plan = 0;
    const std::vector<int32_t> left = actors();
    for (int32_t slot : {busy, offside, inactive, planned})
        EXPECT_EQ(std::count(left.begin(), left.end(), slot), 0) << slot;
    // Exactly four entries are gone, so the changes neither removed another teammate nor let a new
    // one in.
    EXPECT_EQ(left.size() + 4, all.size());
}
