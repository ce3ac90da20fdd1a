#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/model/PkbComponent9.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

constexpr uint32_t Pack(int32_t x128, int32_t y64, int32_t z128) {
    return (static_cast<uint32_t>(x128) & 0x7ffu) | ((static_cast<uint32_t>(y64) & 0x3ffu) << 11) |
           ((static_cast<uint32_t>(z128) & 0x7ffu) << 21);
}

// A motion database of 1148 empty motions; the motions the tests use get animation 0 (the
// ball from frame 2 to 10, role A from 0 to 20 one unit ahead of the root) or animation 1
// (the same with two animation values, frame 4 code 1 and frame 3 code 5).
struct TestMotions {
    std::vector<PkbMotionRow> motions;
    PkbAnimRow anims[2] = {{0, 1, {1, 2}, {-1, -1}, {-1, -1}, {0, 0}, {0, 0}, 0},
                           {1, 1, {1, 2}, {-1, -1}, {-1, -1}, {4, 3}, {1, 5}, 0}};
    PkbAnimPoint points[2][3] = {
        {{2, 10, 0, 0, 0, 0}, {0, 20, 0, 0, Pack(0, 0, 128), Pack(0, 0, 256)}, {}},
        {{2, 10, 0, 0, 0, 0}, {0, 20, 0, 0, Pack(0, 0, 128), Pack(0, 0, 256)}, {}},
    };
    TestMotions() : motions(PkbMotionTables::kMotions) {
        for (int32_t i = 0; i < PkbMotionTables::kMotions; ++i) {
            PkbMotionRow& r = motions[i];
            r = {static_cast<int16_t>(i), 140, -1, 0, -1, 0, {}};
            for (auto& v : r.variants)
                v = {-1, 0, 0, 0, 0, 0, 0};
        }
    }
    // Role `role` takes part; variant 1 (and only it) moves the ball.
    void Set(int32_t motion, int32_t role, int16_t animation) {
        PkbMotionRow& r = motions[motion];
        r.roleA = static_cast<int8_t>(role);
        for (int32_t v = 0; v < 4; ++v)
            r.variants[v] = {animation, 0, 0, static_cast<int8_t>(v == 1 ? 1 : 0), 0, 10, 0};
    }
    void Install() {
        PkbMotionTables t;
        t.motions = motions.data();
        t.motionCount = PkbMotionTables::kMotions;
        t.animations = anims;
        t.points = points;
        t.animationCount = 2;
        PkbOutcomeJudge::SetTables(t);
    }
};

// The match's draws, with a queue of scripted values taken first.
class ScriptedRandom : public PkbRandom {
  public:
    uint32_t RandA(int32_t n) override {
        if (ints.empty())
            return PkbRandom::RandA(n);
        const uint32_t v = ints.front();
        ints.erase(ints.begin());
        return v;
    }
    float RandAFloat() override {
        if (floats.empty())
            return PkbRandom::RandAFloat();
        const float v = floats.front();
        floats.erase(floats.begin());
        return v;
    }
    std::vector<uint32_t> ints;
    std::vector<float> floats;
};

class ActionSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        motions.Set(474, 1, 0);  // the shots' motion
        motions.Set(402, 2, 1);
        motions.Install();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        actions =
            dynamic_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
        ASSERT_NE(actions, nullptr);
        keeper[0] = core->GetTeamState(0)->GetDefaultRoleSlot();
        keeper[1] = core->GetTeamState(1)->GetDefaultRoleSlot();
    }
    void TearDown() override {
        system.End();
        PkbOutcomeJudge::SetTables(PkbMotionTables{});
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }

    // A previous record: serial 7, side 0 in possession, the chosen action of the kind with
    // its role 1 on side 0 slot 9 ending at (1, 0, 2) facing 100, role 4 on side 1 slot 3.
    PkbSnapshot Previous(int32_t kind) {
        PkbSnapshot p = PkbSnapshot::Template();
        p.serial = 7;
        p.side = 0;
        p.teamOfSide[0] = 0;
        p.teamOfSide[1] = 1;
        p.period = {0, -1, -1, 100.0f};
        p.stepTimes[0] = 30.0f;
        p.possessionTime = 500.0f;
        p.choice.tail.actionKind = kind;
        p.choice.roleFlags[1] = 1;
        p.choice.roles[1] = {0, 9};
        p.choice.schedule[1].second = {0.0f, {1.0f, 0.0f, 2.0f}, 100, 0};
        p.choice.roleFlags[4] = 1;
        p.choice.roles[4] = {1, 3};
        p.choice.schedule[4].second = {0.0f, {-3.0f, 0.0f, 4.0f}, 200, 0};
        p.choice.schedule[0].second = {0.0f, {5.0f, 0.0f, 6.0f}, 300, 0};
        p.ballEnd = {{7.0f, 0.0f, 8.0f}, 400, 255};
        p.positions.ballNow.position[2] = 3.0f;
        return p;
    }
    PkbSnapshot Start(const PkbSnapshot& prev) {
        PkbSnapshot s = PkbSnapshot::Template();
        EXPECT_EQ(actions->StartSnapshot(&s, prev.serial + 1, &prev, nullptr), 1);
        return s;
    }
    PkbStepArgs Args(PkbSnapshot* s, const PkbSnapshot& prev) {
        return {&s->outcome, &s->side, s->ballTiming, &s->nextCode, &s->action, s->timings, &prev};
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    TestMotions motions;
    ScriptedRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbActionSystem* actions = nullptr;
    int32_t keeper[2] = {0, 0};
};

TEST(PlayRecord, TemplateHoldsTheEmptyValues) {
    const PkbSnapshot& t = PkbSnapshot::Template();
    EXPECT_EQ(t.serial, -1);
    const int32_t restart[9] = {-1, 0, -1, -1, 0, 0, 0, 0, -1};
    EXPECT_EQ(std::memcmp(&t.restart, restart, sizeof restart), 0);
    EXPECT_EQ(t.deadBall.code, -1);
    EXPECT_EQ(t.deadBall.sanction, 255);
    EXPECT_EQ(t.action.serial, -1);
    EXPECT_EQ(t.action.side, -1);
    EXPECT_EQ(t.action.candidate[0], 0xffff);
    EXPECT_EQ(t.action.motion, 0xffff);
    EXPECT_EQ(t.action.tail.actionKind, 255);
    EXPECT_EQ(t.action.opposing6, (PkbPair{-1, 0}));
    for (const PkbPlayEvent& e : t.events) {
        EXPECT_EQ(e.serial, -1);
        EXPECT_EQ(e.motion, 0xffff);
        EXPECT_EQ(e.word, 0);
    }
    EXPECT_EQ(t.positions.players[1][10].moves[3].state, 255);
    EXPECT_EQ(t.positions.players[1][10].moves[3].continues, -1);
}

TEST_F(ActionSystem, NullRecordsWriteNothing) {
    PkbSnapshot prev = Previous(0);
    PkbSnapshot s = PkbSnapshot::Template();
    EXPECT_EQ(actions->StartSnapshot(nullptr, 1, &prev, nullptr), 0);
    EXPECT_EQ(actions->StartSnapshot(&s, 1, nullptr, nullptr), 0);
    EXPECT_EQ(s.serial, -1);
    EXPECT_EQ(actions->StartFirstSnapshot(nullptr, 1, kPkbNoRestart, nullptr, nullptr), 0);
}

TEST_F(ActionSystem, CarriesOrKeepsTheActionInProgress) {
    // Kind 36 carries; its row has no motion, so the reach is 0.
    PkbSnapshot prev = Previous(36);
    PkbSnapshot s = Start(prev);
    EXPECT_EQ(s.serial, 8);
    EXPECT_EQ(s.action.serial, 7);
    EXPECT_EQ(s.action.side, 0);
    EXPECT_EQ(s.action.tail.actionKind, 36);
    EXPECT_FLOAT_EQ(s.action.ballStart[2], 3.0f);
    EXPECT_EQ(s.outcome.reach, 0.0f);
    EXPECT_EQ(s.outcome.type, 6);
    // Role 4 is a player of the other side, but only roles 6 and 3 are remembered.
    EXPECT_EQ(s.action.opposing6, (PkbPair{-1, 0}));

    // Kind 19 does not carry: moving the ball restarts from the template, otherwise the
    // action in progress goes on for the step's duration.
    prev = Previous(19);
    prev.action = PkbEmptyActionState();
    prev.action.serial = 3;
    prev.action.elapsed = 12.0f;
    prev.choice.roleFlags[0] = 1;
    s = Start(prev);
    EXPECT_EQ(s.action.serial, -1);
    EXPECT_EQ(s.action.elapsed, 0.0f);
    prev.choice.roleFlags[0] = 0;
    s = Start(prev);
    EXPECT_EQ(s.action.serial, 3);
    EXPECT_FLOAT_EQ(s.action.elapsed, 42.0f);
}

TEST_F(ActionSystem, EventRecords) {
    PkbSnapshot prev = Previous(19);
    prev.eventWord = 9;
    prev.eventByte = 2;
    prev.choice.motion = 55;
    for (int32_t i = 0; i < 3; ++i) {
        prev.events[i] = PkbFreePlayEvent();
        prev.events[i].serial = i;
        prev.events[i].word = 1;
    }
    // All three in use: none is added.
    PkbSnapshot s = Start(prev);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.events[i].serial, i);
    // A free record in the middle: the used ones move up and the new event follows them.
    prev.events[1].word = 0;
    s = Start(prev);
    EXPECT_EQ(s.events[0].serial, 0);
    EXPECT_EQ(s.events[1].serial, 2);
    EXPECT_EQ(s.events[2].serial, 7);
    EXPECT_EQ(s.events[2].motion, 55);
    EXPECT_EQ(s.events[2].word, 9);
    EXPECT_EQ(s.events[2].roles[4], (PkbPair{1, 3}));
    // A carried action frees the others and opens the new event first.
    prev.choice.tail.actionKind = 0;
    s = Start(prev);
    EXPECT_EQ(s.events[0].serial, 7);
    EXPECT_EQ(s.events[1].word, 0);
}

TEST_F(ActionSystem, ChoosesTheMotionVariant) {
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, 1), 1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, 0), 1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, 5), -1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(1148, 1), -1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(-1, 1), -1);
    // Outside 0..7 the database is not asked: even an empty one gives 1.
    PkbOutcomeJudge::SetTables(PkbMotionTables{});
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, 8), 1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, -1), 1);
    EXPECT_EQ(PkbActionSystem::ChooseMotionVariant(474, 1), -1);
}

TEST_F(ActionSystem, PossessionTimeFromTheFirstSnapshot) {
    PkbSnapshot first = PkbSnapshot::Template();
    PkbRestartSetup restart{0, 0, -1, -1, 0.0f, {0, 0, 0}, 0};
    const uint8_t score[2] = {1, 2};
    ASSERT_EQ(actions->StartFirstSnapshot(&first, 0, restart, score, nullptr), 1);
    EXPECT_EQ(first.possessionTime, 180000.0f);
    EXPECT_EQ(first.changed, 0);
    EXPECT_EQ(first.side, 0);
    EXPECT_EQ(first.outcome.type, 15);
    EXPECT_EQ(first.outcome.target.role, 1);
    EXPECT_EQ(first.outcome.target.pair.side, 0);
    EXPECT_FLOAT_EQ(first.outcome.reach, 5.4f);
    EXPECT_EQ(first.score[0], 1);
    EXPECT_EQ(first.score[1], 2);
    EXPECT_EQ(first.deadBall.code, -1);

    // The kick-off passes to role 1 of side 0: no change of side.
    first.choice = Previous(0).choice;
    first.stepTimes[0] = 25.0f;
    PkbSnapshot next = Start(first);
    EXPECT_EQ(next.side, 0);
    EXPECT_EQ(next.changed, 0);
    EXPECT_EQ(next.possessionTime, 180025.0f);
    EXPECT_EQ(next.score[0], 1);
}

TEST_F(ActionSystem, FirstSnapshotFacings) {
    struct Case {
        int32_t kind;
        float spot[3];
        int32_t side;
        int32_t type;
        int32_t facing;
        uint8_t reference;
    };
    const Case cases[] = {
        {1, {20.8f, 0, 5}, 0, 16, -16384, 255},  // throw-in: straight into the pitch
        {0, {0, 0, 0}, 1, 15, 0x8000, 0},        // kick-off of side 1
        {3, {5, 0, -28}, 0, 17, 0, 0},
    };
    for (const Case& c : cases) {
        PkbSnapshot s = PkbSnapshot::Template();
        const PkbRestartSetup r{c.kind, 0, -1, -1, 0.0f, {c.spot[0], c.spot[1], c.spot[2]}, c.side};
        ASSERT_EQ(actions->StartFirstSnapshot(&s, 0, r, nullptr, nullptr), 1);
        EXPECT_EQ(s.outcome.type, c.type) << c.kind;
        EXPECT_LE(std::abs(s.outcome.ball.facing - c.facing), 1) << c.kind;
        EXPECT_EQ(s.outcome.ball.reference, c.reference) << c.kind;
    }
}

TEST_F(ActionSystem, ScoreFollowsTheDeadBall) {
    // A shot of side 0 whose keeper is beaten: the next code is 1, a goal for team 0.
    PkbSnapshot prev = Previous(13);
    prev.choice.roleFlags[6] = 1;
    prev.choice.roles[6] = {1, 5};
    prev.choice.roleFlags[3] = 1;
    prev.choice.roles[3] = {1, 6};
    prev.choice.params.target[2] = 33.0f;
    prev.positions.ballAtAction.position[2] = 25.0f;
    prev.score[0] = 2;
    PkbSnapshot s = Start(prev);
    EXPECT_EQ(s.nextCode, 1);
    EXPECT_EQ(s.deadBall.code, 2);
    EXPECT_EQ(s.score[0], 3);
    EXPECT_EQ(s.score[1], 0);
    // The ball in play changes nothing.
    s = Start(Previous(0));
    EXPECT_EQ(s.deadBall.code, -1);
    EXPECT_EQ(s.score[0], 0);
}

TEST_F(ActionSystem, DispatchAndDefaultOutcome) {
    for (int32_t kind : {37, 255, -1}) {
        PkbSnapshot prev = Previous(kind);
        PkbSnapshot s = Start(prev);
        EXPECT_EQ(s.outcome.type, 4) << kind;
        EXPECT_EQ(s.outcome.ball.facing, 400) << kind;
        EXPECT_EQ(s.side, 0) << kind;
    }
    // Kinds 5, 6 and 7 hand the ball to role 4, of the other side.
    for (int32_t kind : {5, 6, 7}) {
        PkbSnapshot prev = Previous(kind);
        PkbSnapshot s = Start(prev);
        EXPECT_EQ(s.outcome.type, 0) << kind;
        EXPECT_EQ(s.outcome.target.role, 1) << kind;
        EXPECT_EQ(s.outcome.target.pair, (PkbPair{1, 3})) << kind;
        EXPECT_FLOAT_EQ(s.outcome.ball.position[0], -3.0f) << kind;
        EXPECT_EQ(s.side, 1) << kind;
        EXPECT_EQ(s.changed, 1) << kind;
        EXPECT_EQ(s.possessionTime, 0.0f) << kind;
    }
}

TEST_F(ActionSystem, Timing) {
    // Motion 402: the ball ends at frame 10, role 2 at 20.
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(19, 402, 1), 0.0f);
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(31, 402, 1), 0.0f);
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(4, 402, 1), 10.0f);
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(1, 402, 1), 20.0f);
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(36, 402, 1), 10.0f);
    // Role 5 takes no part: the ball's end counts.
    EXPECT_EQ(PkbActionSystem::GetHandoverFrame(8, 402, 1), 10.0f);
    EXPECT_EQ(PkbActionSystem::GetRoleEndFrame(402, 4, 2), 0.0f);

    float t[3];
    PkbActionSystem::ComputeActionTimes(t, 402, 1, 37, 12.0f);
    EXPECT_EQ(t[0], 12.0f);
    EXPECT_EQ(t[1], 0.0f);
    EXPECT_EQ(t[2], 12.0f);
    PkbActionSystem::ComputeActionTimes(t, 402, 1, 1, 5.0f);
    EXPECT_EQ(t[0], 25.0f);
    EXPECT_EQ(t[1], 20.0f);

    // The ball is free at the first animation value of code 0-2 (4), not at frame 3 (code 5).
    EXPECT_EQ(PkbActionSystem::GetBallFreeFrame(402, 1), 4.0f);
    PkbSnapshot s = PkbSnapshot::Template();
    EXPECT_EQ(PkbActionSystem::GetRestartDelay(&s, 402, 1), 0.0f);
    s.restart.kind = 1;
    EXPECT_EQ(PkbActionSystem::GetRestartDelay(&s, 402, 1), 0.0f);
    s.restart.kind = 5;
    EXPECT_EQ(PkbActionSystem::GetRestartDelay(&s, 402, 1), 4.0f);
}

TEST_F(ActionSystem, FacingFilters) {
    // Ball straight ahead along +z from the origin: rc = -facing.
    PkbSnapshot s = PkbSnapshot::Template();
    s.action.ballStart[2] = 10.0f;
    const PkbRoleRef player{1, {0, 4}};
    auto run = [&](PkbActionSystem::Filter f, int32_t rc, int32_t* out) {
        const PkbPlacement p{{0, 0, 0}, -rc, 255};
        *out = 123456;
        return actions->ApplyFilter(f, out, 0, p, player, s);
    };
    using F = PkbActionSystem::Filter;
    int32_t out = 0;
    EXPECT_EQ(run(F::kBallOnPositiveSide, 8192, &out), 1);
    EXPECT_EQ(run(F::kBallAhead, 8192, &out), 0);
    EXPECT_EQ(run(F::kBallAhead, -8192, &out), 1);
    EXPECT_EQ(run(F::kBallOnNegativeSide, -8192, &out), 0);
    EXPECT_EQ(run(F::kBallBehindPositive, -30000, &out), 0);
    EXPECT_EQ(run(F::kBallBehindNegative, -30000, &out), 1);
    EXPECT_EQ(out, 30000 - 2694);
    EXPECT_EQ(run(F::kFacingWithinThird, 30000, &out), 1);
    EXPECT_EQ(out, -30000 + 8155);
    EXPECT_EQ(run(F::kBallSidePositive, 0, &out), 1);
    EXPECT_EQ(out, -8192);
    EXPECT_EQ(run(F::kBallSideNegative, 0, &out), 1);
    EXPECT_EQ(out, 8192);
    EXPECT_EQ(run(F::kKeepFacing, 77, &out), 1);
    EXPECT_EQ(out, -77);

    // Preset 3 for side 1 is a full turn, the same as 0; for side 0 half a turn.
    int32_t facing = 0;
    const float pos[3] = {0, 0, 0};
    EXPECT_EQ(actions->GetPresetFacing(&facing, 3, pos, 1, s), 1);
    EXPECT_EQ(facing, 0x10000);
    EXPECT_EQ(facing & 0xffff, 0);
    EXPECT_EQ(actions->GetPresetFacing(&facing, 3, pos, 0, s), 1);
    EXPECT_EQ(facing, 0x8000);
    EXPECT_EQ(actions->GetPresetFacing(&facing, 6, pos, 0, s), 0);
    // x = 0 counts as the positive half.
    EXPECT_EQ(actions->GetPresetFacing(&facing, 1, pos, 0, s), 1);
    EXPECT_EQ(facing, -16384);
    EXPECT_EQ(actions->GetPresetFacing(&facing, 2, pos, 0, s), 1);
    EXPECT_EQ(facing, 16384);
    // On the attacked goal centre: the base facing plus the side's turn.
    const float goal[3] = {0, 0, -31.8f};
    EXPECT_EQ(actions->GetPresetFacing(&facing, 4, goal, 1, s), 1);
    EXPECT_EQ(facing, 0x8000);
}

TEST_F(ActionSystem, StepWorkers) {
    // Role 0 is the ball: placed, type 0, neither side nor timing touched.
    PkbSnapshot prev = Previous(0);
    PkbSnapshot s = PkbSnapshot::Template();
    s.side = 5;
    s.ballTiming[1] = 9.0f;
    s.nextCode = 3;
    ASSERT_EQ(actions->StepBallToRole(Args(&s, prev), 0), 1);
    EXPECT_FLOAT_EQ(s.outcome.ball.position[0], 5.0f);
    EXPECT_EQ(s.outcome.ball.facing, 300);
    EXPECT_EQ(s.outcome.type, 0);
    EXPECT_EQ(s.side, 5);
    EXPECT_EQ(s.ballTiming[1], 9.0f);
    EXPECT_EQ(s.nextCode, 3);
    PkbStepArgs missing = Args(&s, prev);
    missing.previous = nullptr;
    EXPECT_EQ(actions->StepBallToRole(missing, 1), 0);

    // Shots of side 0 that the keeper of side 1 holds.
    struct Case {
        int32_t previousType;
        bool r6;
        bool keeperBusy;
        int32_t type;
        int32_t nextCode;
    };
    const Case cases[] = {
        {0, false, false, 8, -1},
        {20, false, false, 13, -1},
        {0, false, true, 8, -1},  // no R6: the keeper holds even when busy
        {0, true, true, 4, 1},    // R6 valid and the keeper busy: the ball runs loose
    };
    for (const Case& c : cases) {
        prev = Previous(13);
        prev.outcome.type = c.previousType;
        s = PkbSnapshot::Template();
        s.action = prev.action;
        s.action.tail.actionKind = 13;
        if (c.r6)
            s.action.opposing6 = {1, 2};
        if (c.keeperBusy)
            s.timings[1][keeper[1]] = {50.0f, 0.0f};
        s.nextCode = -1;
        ASSERT_EQ(actions->StepShotHeld(Args(&s, prev)), 1);
        if (!c.r6) {
            EXPECT_EQ(s.outcome.type, c.type) << c.previousType;
            EXPECT_EQ(s.outcome.target.role, 3);
            EXPECT_EQ(s.outcome.target.pair, (PkbPair{1, keeper[1]}));
        } else {
            EXPECT_TRUE(s.outcome.type == 4 || s.outcome.type == 5) << s.outcome.type;
        }
        EXPECT_EQ(s.nextCode, c.nextCode);
        EXPECT_EQ(s.action.clockMode, 2);
    }

    // A free-kick shot with a shot kick kind and no R6.
    int32_t shotKind = -1;
    for (int32_t k = 0; k < PkbKickKind::kKinds && shotKind < 0; ++k)
        if (PkbKickKind::IsShot(k))
            shotKind = k;
    ASSERT_GE(shotKind, 0);
    prev = Previous(13);
    prev.outcome.type = 19;
    s = PkbSnapshot::Template();
    s.action.params.kickKind = shotKind;
    ASSERT_EQ(actions->StepShotHeld(Args(&s, prev)), 1);
    EXPECT_EQ(s.outcome.type, 12);
    EXPECT_EQ(s.nextCode, -1);
}

TEST_F(ActionSystem, APenaltyKickBindsTheDefendingKeeperToItsRoleSix) {
    // Plays 47 and 48 are the penalty kicks; their plans bind the kicker alone, their motions
    // (as the shipped tables give them) also have the keeper's role 6.
    for (const int32_t play : {47, 48}) {
        const int32_t motion = PkbPlayTable::Row(play)->motion;
        motions.Set(motion, 1, 0);
        motions.motions[motion].roleB = 6;
    }
    motions.Set(PkbPlayTable::Row(43)->motion, 1, 0);
    motions.Install();
    for (const int32_t play : {47, 48}) {
        const int32_t motion = PkbPlayTable::Row(play)->motion;
        ASSERT_TRUE(PkbOutcomeJudge::IsTakingPart(motion, 1, 6)) << play;
        for (const int32_t side : {0, 1}) {
            PkbSnapshot s = Previous(13);
            s.side = side;
            PkbActionChoice c = s.choice;
            c.motion = motion;
            c.roles[1] = {side, 9};
            actions->BindKeeperRole(&c, s);
            EXPECT_EQ(c.roles[6], (PkbPair{1 - side, keeper[1 - side]})) << play << " " << side;
            EXPECT_EQ(c.roleFlags[6], 1);
            // The keeper already in the action (he holds the ball and kicks) is not bound twice.
            PkbActionChoice own = s.choice;
            own.motion = motion;
            own.roles[1] = {1 - side, keeper[1 - side]};
            actions->BindKeeperRole(&own, s);
            EXPECT_FALSE(own.roles[6].IsPlayer());
        }
    }
    // A shot of the kicker alone (play 43) binds nobody.
    PkbSnapshot s = Previous(13);
    PkbActionChoice c = s.choice;
    c.motion = PkbPlayTable::Row(43)->motion;
    actions->BindKeeperRole(&c, s);
    EXPECT_FALSE(c.roles[6].IsPlayer());
    EXPECT_EQ(c.roleFlags[6], 0);
}

TEST_F(ActionSystem, BallTimingIsNeverNegative) {
    PkbActionState st = PkbEmptyActionState();
    st.tail.actionKind = 13;  // motion 474: the ball from frame 2 to 10
    st.motion = 474;
    st.params.kickKind = 0;
    st.params.maxBallSpeed = 2.0f;
    st.ballStart[2] = -10.0f;
    const PkbPlacement ball{{0, 0, 10}, 0, 0};
    float t[3];
    for (float elapsed : {0.0f, 1.0e6f}) {
        st.elapsed = elapsed;
        actions->ComputeBallTiming(t, 0, ball, st, kPkbNoRole, nullptr);
        EXPECT_GE(t[0], 0.0f) << elapsed;
        EXPECT_EQ(t[2], 2.0f);
        EXPECT_EQ(t[1], 10.0f + t[0]);
    }
    EXPECT_EQ(t[0], 0.0f);
    // A motion id of 1148 or more stops before the kick time.
    st.motion = 1148;
    st.elapsed = 0.0f;
    actions->ComputeBallTiming(t, 0, ball, st, kPkbNoRole, nullptr);
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[1], 10.0f);
}

TEST_F(ActionSystem, RestartSetups) {
    const PkbRestartSetup untouched{9, 9, 9, 9, 9.0f, {9, 9, 9}, 9};
    PkbDeadBallRecord r = kPkbBallInPlay;
    for (int32_t code : {14, -1}) {
        PkbRestartSetup s = untouched;
        r.code = code;
        actions->SetupRestart(&s, r);
        EXPECT_EQ(std::memcmp(&s, &untouched, sizeof s), 0) << code;
    }
    struct Case {
        int32_t code;
        int32_t lastSide;
        float ball[3];
        int32_t kind;
        int32_t side;
        float spot[3];
    };
    const Case cases[] = {
        {4, 1, {0, 0, 0}, 2, 0, {19.6f, 0, 31.6f}},
        {4, 0, {0, 0, 0}, 2, 1, {-19.6f, 0, -31.6f}},
        {8, 0, {25, 0, 40}, 1, 1, {20.8f, 0, 30.8f}},
        {8, 1, {-25, 0, -3}, 1, 0, {-20.8f, 0, -3}},
    };
    for (const Case& c : cases) {
        r = kPkbBallInPlay;
        r.code = c.code;
        r.first = {c.lastSide, 2};
        std::memcpy(r.spot, c.ball, sizeof r.spot);
        PkbRestartSetup s = kPkbNoRestart;
        actions->SetupRestart(&s, r);
        EXPECT_EQ(s.kind, c.kind) << c.code;
        EXPECT_EQ(s.side, c.side) << c.code;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(s.spot[i], c.spot[i], 1e-4f) << c.code << " " << i;
    }
    // Shoot-out kicks alternate the period; counter A counts completed pairs.
    r = kPkbBallInPlay;
    r.code = 12;
    r.period = 4;
    r.counterA = 0;
    r.counterB = 0;
    const int32_t expected[4][3] = {{5, 0, 1}, {4, 1, 0}, {5, 1, 1}, {4, 2, 0}};
    for (const auto& e : expected) {
        PkbRestartSetup s = kPkbNoRestart;
        actions->SetupRestart(&s, r);
        EXPECT_EQ(s.kind, 5);
        EXPECT_EQ(s.period, e[0]);
        EXPECT_EQ(s.counterA, e[1]);
        EXPECT_EQ(s.counterB, e[2]);
        r.code = r.code == 12 ? 13 : 12;
        r.period = s.period;
        r.counterA = s.counterA;
        r.counterB = s.counterB;
    }
}

TEST_F(ActionSystem, DeadBallCodes) {
    struct Case {
        int32_t nextCode;
        float from[3];
        float to[3];
        int32_t code;
    };
    const Case cases[] = {
        {2, {5, 0, 20}, {5, 0, 31.8f}, 7},  // exactly on the goal line
        {2, {-5, 0, 20}, {-5, 0, 31.8f}, 6}, {2, {5, 0, 20}, {25, 0, 20}, 8},  // over the touchline
        {3, {5, 0, 20}, {5, 0, 31.8f}, 4},  // the other side touched last
        {4, {0, 0, 28}, {0, 0, 28}, 10},    // foul inside the box
        {4, {0, 0, 0}, {0, 0, 0}, 9},        {6, {0, 0, 0}, {0, 0, 0}, 13},
        {0, {0, 0, 0}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        PkbSnapshot prev = Previous(0);
        std::memcpy(prev.positions.ballAtAction.position, c.from, sizeof c.from);
        PkbStepOutcome outcome = prev.outcome;
        std::memcpy(outcome.ball.position, c.to, sizeof c.to);
        PkbDeadBallRecord r = kPkbBallInPlay;
        const int32_t got =
            actions->ClassifyDeadBall(&r, prev, prev.choice, prev.positions, prev.period, 0,
                                      prev.action, 0.0f, outcome, c.nextCode, prev.score);
        EXPECT_EQ(r.code, c.code) << c.nextCode << " " << c.to[0] << " " << c.to[2];
        EXPECT_EQ(got, c.code >= 0 ? 1 : 0);
    }
    // A foul judged in the frame of side 1: (0, 0, -28) is inside its box.
    PkbSnapshot prev = Previous(0);
    prev.side = 1;
    prev.positions.ballAtAction.position[2] = -28.0f;
    PkbDeadBallRecord r = kPkbBallInPlay;
    actions->ClassifyDeadBall(&r, prev, prev.choice, prev.positions, prev.period, 1, prev.action,
                              0.0f, prev.outcome, 4, prev.score);
    EXPECT_EQ(r.code, 10);
    // Role 4 of the choice is the other side's player: the offender.
    EXPECT_EQ(r.third, (PkbPair{1, 3}));
    EXPECT_EQ(r.sanction, 255);  // a foul the step did not draw carries no sanction
    // The foul drawn in the step carries its sanction to the stoppage.
    prev.choice.tail.sanction = 7;
    r = kPkbBallInPlay;
    actions->ClassifyDeadBall(&r, prev, prev.choice, prev.positions, prev.period, 1, prev.action,
                              0.0f, prev.outcome, 4, prev.score);
    EXPECT_EQ(r.code, 10);
    EXPECT_EQ(r.sanction, 7);
    // Without a player of the other side in the action nobody fouled: play goes on, since a
    // free kick for no side would never be taken.
    for (int32_t role = 0; role < 8; ++role)
        prev.choice.roleFlags[role] = role == 1 ? 1 : 0;  // the holder alone
    r = kPkbBallInPlay;
    EXPECT_EQ(actions->ClassifyDeadBall(&r, prev, prev.choice, prev.positions, prev.period, 1,
                                        prev.action, 0.0f, prev.outcome, 4, prev.score),
              0);
    EXPECT_EQ(r.code, -1);
}

TEST_F(ActionSystem, PlacementGeometry) {
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, 474, 1);  // role 1 one unit ahead of the root
    const PkbPlacement root{{1, 0, 2}, 16384, 255};
    PkbPlacement out;
    PkbActionSystem::Reanchor(&out, root, info, 255);
    EXPECT_EQ(std::memcmp(out.position, root.position, sizeof out.position), 0);
    PkbActionSystem::Reanchor(&out, root, info, 1);
    EXPECT_NEAR(out.position[0], 2.0f, 1e-5f);
    EXPECT_NEAR(out.position[2], 2.0f, 1e-5f);
    EXPECT_EQ(out.reference, 1);

    float p[3] = {9, 9, 9};
    int32_t f = 9;
    EXPECT_EQ(PkbActionSystem::RoleStartPlacement(p, &f, root, info, 8), 0);
    EXPECT_EQ(p[0], 9.0f);
    EXPECT_EQ(f, 9);
    EXPECT_EQ(PkbActionSystem::RoleEndPlacement(p, &f, root, info, 1), 1);
    EXPECT_NEAR(p[0], 3.0f, 1e-5f);  // offset 2 is two units ahead

    EXPECT_EQ(PkbActionSystem::GetPlayWeight(56), 1.0f);
    EXPECT_EQ(PkbActionSystem::GetPlayWeight(0), 0.5f);
    const float q[3] = {0, 0, 5}, line[3] = {0, 0, 5};
    EXPECT_EQ(PkbActionSystem::AheadLevel(q, line, {0, 1}, nullptr, kPkbNoPair, true), 2);
    EXPECT_EQ(PkbActionSystem::AheadLevel(q, line, {0, 1}, nullptr, kPkbNoPair, false), 0);
}

TEST_F(ActionSystem, KeepsPosesInsideThePitch) {
    // Half width 19.8, half length 31.8.
    PkbPlacement pose{{19.5f, 0, 31.5f}, 1000, 255};
    const PkbPlacement entry = pose;
    EXPECT_EQ(actions->KeepPoseInPitch(&pose, -1, 0, 0, 0x8000, 0x8000, 19.8f), 0);
    EXPECT_EQ(std::memcmp(&pose, &entry, sizeof pose), 0);
    EXPECT_EQ(actions->KeepPoseInPitch(nullptr, -1, 0, 0, 0x8000, 0x8000, 1.0f), 0);

    // A point in the corner: both axes blocked, the player faces 1/8 turn off the axes.
    struct Corner {
        float x, z;
        int32_t facing;
    };
    for (const Corner& c : {Corner{19.5f, 31.5f, 40960}, Corner{-19.5f, -31.5f, 8192},
                            Corner{-19.5f, 31.5f, 24576}, Corner{19.5f, -31.5f, 57344}}) {
        pose = {{c.x, 0, c.z}, 1000, 255};
        ASSERT_EQ(actions->KeepPoseInPitch(&pose, -1, 0, 0, 0x8000, 0x8000, 1.0f), 1);
        EXPECT_EQ(pose.facing & 0xffff, c.facing);
        EXPECT_FLOAT_EQ(std::fabs(pose.position[0]), 18.8f);
        EXPECT_FLOAT_EQ(std::fabs(pose.position[2]), 30.8f);
        EXPECT_EQ(pose.reference, 255);
    }
    // A turn limit keeps the facing near the entry facing.
    pose = {{19.5f, 0, 31.5f}, 40000, 255};
    actions->KeepPoseInPitch(&pose, -1, 0, 0, 500, 500, 1.0f);
    EXPECT_EQ(pose.facing, 40500);

    // Modes 1 and 2 only move the pose, with or without an offset.
    struct Move {
        int32_t mode;
        float x, z;
        uint8_t reference;
    };
    for (const Move& m : {Move{1, 19.5f, 0, 255}, Move{2, 19.5f, 0, 255}, Move{1, 0, 31.5f, 1},
                          Move{2, 0, -31.5f, 1}, Move{1, -19.7f, 31.7f, 1}}) {
        pose = {{m.x, 0, m.z}, 5000, m.reference};
        ASSERT_EQ(actions->KeepPoseInPitch(&pose, 474, 1, m.mode, 0x8000, 0x8000, 1.0f), 1);
        EXPECT_EQ(pose.facing, 5000) << m.mode;
        EXPECT_EQ(pose.reference, m.reference);
        EXPECT_LE(std::fabs(pose.position[0]), 19.8f);
        EXPECT_LE(std::fabs(pose.position[2]), 31.8f);
    }
    // With an offset, mode 0 turns the player so that his root stays inside: a player whose
    // point is near the +z goal line, facing -z with his root beyond it, turns back.
    pose = {{0, 0, 31.5f}, 0x8000, 1};
    ASSERT_EQ(actions->KeepPoseInPitch(&pose, 474, 1, 0, 0x8000, 0x8000, 1.0f), 1);
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, 474, 1);
    PkbPlacement rootPose;
    PkbActionSystem::Reanchor(&rootPose, pose, info, 255);
    EXPECT_LE(rootPose.position[2], 30.8f + 1e-3f);
    EXPECT_NE(pose.facing & 0xffff, 0x8000);
    EXPECT_NEAR(pose.position[2], 31.5f, 1e-3f);
}

TEST_F(ActionSystem, BallPointsAndApproach) {
    PkbSnapshot s = PkbSnapshot::Template();
    s.restart.spot[0] = 4.0f;
    PkbScheduleGroup g{};
    ASSERT_EQ(actions->GetBallStartPoint(&g, nullptr, nullptr, s), 1);
    EXPECT_EQ(g.position[0], 4.0f);
    EXPECT_FLOAT_EQ(g.position[1], 0.15f);  // the ball radius
    EXPECT_EQ(g.tag, 255);
    const PkbScheduleGroup entry{10.0f, {1, 2, 3}, 77, 5};
    const float late = 25.0f;
    ASSERT_EQ(actions->GetBallStartPoint(&g, &entry, &late, s), 1);
    EXPECT_EQ(g.time, 0.0f);
    EXPECT_EQ(g.position[1], 2.0f);
    EXPECT_EQ(g.facing, 77);
    EXPECT_EQ(actions->GetBallStartPoint(nullptr, &entry, &late, s), 0);

    // Without the ball in the action, a stoppage ends the path at the outcome's ball.
    PkbScheduleGroup path[2] = {entry, {}};
    s.deadBall.code = 8;
    s.stepTimes[0] = 33.0f;
    s.outcome.ball = {{9, 0, 9}, 1234, 0};
    ASSERT_EQ(actions->GetBallPath(path, s, s.choice), 1);
    EXPECT_EQ(path[1].time, 33.0f);
    EXPECT_EQ(path[1].facing, 1234);
    EXPECT_FLOAT_EQ(path[1].position[1], 0.15f);
    s.deadBall.code = -1;
    ASSERT_EQ(actions->GetBallPath(path, s, s.choice), 1);
    EXPECT_EQ(path[1].facing, 77);

    // b = 0 writes only the far point.
    PkbActionSystem::ApproachPoints ap{};
    ap.first = 9;
    ap.near[0] = 99.0f;
    ap.nearFacing = 99;
    int32_t reached = -1;
    const float from[3] = {0, 0, 10}, target[3] = {0, 0, 0}, look[3] = {10, 0, 10};
    ASSERT_EQ(PkbActionSystem::ComputeApproachPoints(&ap, &reached, from, 500, target, look, 7.0f,
                                                     2.0f, 0.0f, 2.0f, false),
              1);
    EXPECT_EQ(reached, 0);
    EXPECT_FLOAT_EQ(ap.far[2], 4.0f);
    EXPECT_EQ(ap.farFacing, 500);
    EXPECT_EQ(ap.value, 7.0f);
    EXPECT_EQ(ap.first, 9);
    EXPECT_EQ(ap.near[0], 99.0f);
    EXPECT_EQ(ap.nearFacing, 99);
    // Within reach of the near point, facing the look-at point.
    ASSERT_EQ(PkbActionSystem::ComputeApproachPoints(&ap, &reached, from, 500, target, look, 7.0f,
                                                     4.0f, 6.0f, 1.0f, true),
              1);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(ap.first, 0);
    EXPECT_FLOAT_EQ(ap.near[2], 6.0f);
    EXPECT_EQ(ap.farFacing, 16384);
}

}  // namespace

// ---- Ball play-out ----

TEST_F(ActionSystem, InterceptWindowCases) {
    const float B[3] = {0, 0, 0}, T[3] = {0, 0, 30};
    const float P[3] = {5, 0, 15};
    struct Case {
        const char* name;
        float target[3];
        float ball, run, extra, kickerDelay;
        int32_t result;
    };
    const Case cases[] = {
        {"start and target closer than 0.05", {0.03f, 0, 0.03f}, 1.0f, 0.5f, 100.0f, 0.0f, 0},
        {"as fast as the ball", {0, 0, 30}, 1.0f, 1.0f, 100.0f, 0.0f, 0},
        {"faster than the ball", {0, 0, 30}, 1.0f, 1.5f, 100.0f, 0.0f, 0},
        {"ball never passes within reach", {0, 0, 30}, 1.0f, 0.5f, 0.0f, 0.0f, 0},
        {"window after the ball is there", {0, 0, 30}, 1.0f, 0.5f, 100.0f, 20.0f, 0},
        {"reached on the way", {0, 0, 30}, 1.0f, 0.5f, 100.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        float entry[3] = {-1, -1, -1}, exit[3] = {-1, -1, -1}, t0 = -1, t1 = -1;
        EXPECT_EQ(actions->ComputeInterceptWindow(entry, exit, &t0, &t1, {0, 4}, P, c.ball, c.run,
                                                  1.0f, c.extra, 1000.0f, 0.0f, c.kickerDelay, 0.0f,
                                                  B, c.target, 0.0f),
                  c.result)
            << c.name;
        if (c.result == 1) {
            // The player covers 1 + 0.5 t by frame t: he meets the ball at t = 10.914; the
            // window runs to the ball's arrival at the target.
            EXPECT_NEAR(t0, 10.914f, 0.01f);
            EXPECT_NEAR(t1, 30.0f, 0.01f);
            EXPECT_NEAR(entry[2], 10.914f, 0.01f);
            EXPECT_NEAR(exit[2], 30.0f, 0.01f);
        }
    }
    float e[3], x[3], t0, t1;
    EXPECT_EQ(actions->ComputeInterceptWindow(e, x, &t0, &t1, {2, 0}, P, 1.0f, 0.5f, 1.0f, 100.0f,
                                              1000.0f, 0.0f, 0.0f, 0.0f, B, T, 0.0f),
              0);
    EXPECT_EQ(actions->ComputeInterceptWindow(nullptr, x, &t0, &t1, {0, 0}, P, 1.0f, 0.5f, 1.0f,
                                              100.0f, 1000.0f, 0.0f, 0.0f, 0.0f, B, T, 0.0f),
              0);
}

TEST_F(ActionSystem, MissTargetByZoneWithoutSpread) {
    const PkbPitch* pitch = core->GetPitch();
    ASSERT_NE(pitch, nullptr);
    const float w = pitch->Value(10) / 2, H = pitch->Value(11), L = pitch->Value(4) / 2;
    auto* planner =
        dynamic_cast<PkbPlayPlanner*>(system.GetRegistry().GetComponent(PkbPlayPlanner::kId));
    ASSERT_NE(planner, nullptr);
    // Lateral offset (in half goal widths) and height (in goal heights) by zone; zone 0 as any
    // zone outside 1-11.
    const float m[12] = {-1.5f, -1.5f, -0.9f, -1.5f, -0.5f, -0.1f,
                         1.5f,  0.5f,  0.1f,  1.5f,  1.5f,  0.9f};
    const float h[12] = {0, 0.8f, 1.3f, 0, 1.5f, 1.5f, 0, 1.5f, 1.5f, 0, 0.8f, 1.3f};
    for (PkbTeam* t : {core->GetTeam(0), core->GetTeam(1)})
        for (int32_t slot = 0; slot < 11; ++slot)
            if (PkbPlayer* p = t->GetPlayerBySlot(slot))
                p->SetMissSpread(0.0f);
    bool seen[12] = {};
    for (int32_t side = 0; side < 2; ++side) {
        const float sign = side == 1 ? -1.0f : 1.0f;
        for (float tx : {-6.0f, -2.0f, -0.5f, 0.5f, 2.0f, 6.0f}) {
            for (float ty : {0.2f, 1.5f, 3.0f}) {
                PkbSnapshot prev = Previous(12);
                prev.side = side;
                PkbActionState st = PkbEmptyActionState();
                st.holder = {side, 9};
                const float start[3] = {1.0f * sign, 0.0f, (L - 16.0f) * sign};
                std::memcpy(st.ballStart, start, sizeof start);
                const float target[3] = {tx * sign, ty, L * sign};
                std::memcpy(st.params.target, target, sizeof target);
                const float G[3] = {0.0f, 0.0f, L * sign};
                const int32_t zone =
                    planner->AimZone(start, G, target, 0x8000 + (side ? 0x8000 : 0), side);
                const int32_t z = (zone >= 1 && zone <= 11) ? zone : 0;
                seen[z] = true;
                PkbPlacement ball{};
                PkbRoleRef t1{}, t2{};
                ASSERT_EQ(actions->ComputeMissTarget(&ball, &t1, &t2, st, prev), 1);
                EXPECT_FLOAT_EQ(ball.position[0], m[z] * w * sign) << zone;
                EXPECT_FLOAT_EQ(ball.position[1], h[z] * H) << zone;
                EXPECT_FLOAT_EQ(ball.position[2], L * sign) << zone;
                EXPECT_EQ(t1.role, 255);
                EXPECT_EQ(t2.pair, (PkbPair{-1, 0}));
            }
        }
    }
    // Zones 6 and 9 miss wide of the +x post at ground level, zone 3 wide of the -x post.
    EXPECT_TRUE(seen[3] || seen[6] || seen[9]);
    PkbPlacement ball{};
    PkbRoleRef t1{}, t2{};
    EXPECT_EQ(actions->ComputeMissTarget(nullptr, &t1, &t2, PkbEmptyActionState(), Previous(12)),
              0);
    (void)ball;
}

TEST_F(ActionSystem, KeeperHoldNeedsRoleThreeTheDefendingSideAndTheKeepersSlot) {
    const int32_t k = keeper[1];
    struct Case {
        PkbRoleRef target;
        bool hold;
    };
    const Case cases[] = {
        {{3, {1, k}}, true},
        {{2, {1, k}}, false},
        {{3, {0, keeper[0]}}, false},
        {{3, {1, (k + 1) % 11}}, false},
    };
    for (const Case& c : cases) {
        PkbSnapshot prev = Previous(19);
        prev.outcome.type = 4;
        prev.outcome.target = c.target;
        prev.outcome.ball.facing = 1234;
        prev.ballTiming[0] = 50.0f;
        PkbSnapshot s = PkbSnapshot::Template();
        s.action = PkbEmptyActionState();
        s.action.tail.actionKind = 19;
        s.action.params.kickKind = 255;
        s.action.clockMode = 2;
        const PkbStepArgs a = Args(&s, prev);
        ASSERT_NE(actions->StepKeeperBallA(a), 0);
        if (!c.hold) {
            // Carried over: the previous outcome, its time left less the step's duration.
            EXPECT_EQ(s.outcome.ball.facing, 1234);
            EXPECT_FLOAT_EQ(s.ballTiming[0], 20.0f);
        } else {
            EXPECT_NE(s.outcome.ball.facing, 1234);
        }
    }
}

TEST_F(ActionSystem, AReceiverOnTheTargetGetsTheTargetPlacement) {
    PkbSnapshot prev = Previous(11);
    PkbActionState st = PkbEmptyActionState();
    st.tail.actionKind = 255;  // no motion: the placement stays at the receiver's role point
    const float target[3] = {4.0f, 0.0f, 9.0f};
    std::memcpy(st.params.target, target, sizeof target);
    st.params.targetFacing = 777;
    PkbPlacement out{};
    // On the target, with no time to spare.
    ASSERT_EQ(
        actions->ComputeReceptionPlacement(&out, {0, 9}, 0, 2, st, nullptr, target, 55, &prev), 1);
    EXPECT_FLOAT_EQ(out.position[0], 4.0f);
    EXPECT_FLOAT_EQ(out.position[2], 9.0f);
    EXPECT_EQ(out.facing, 777);
    EXPECT_EQ(out.reference, 2);
    // Elsewhere without a player to run: he keeps his place and his facing.
    const float away[3] = {-4.0f, 0.0f, 1.0f};
    ASSERT_EQ(actions->ComputeReceptionPlacement(&out, {0, 9}, 5, 2, st, nullptr, away, 55, &prev),
              1);
    EXPECT_FLOAT_EQ(out.position[0], -4.0f);
    EXPECT_FLOAT_EQ(out.position[2], 1.0f);
    EXPECT_EQ(out.facing, 55);
    EXPECT_EQ(
        actions->ComputeReceptionPlacement(&out, {0, 9}, 0, 2, st, nullptr, away, 55, nullptr), 0);
}

TEST_F(ActionSystem, ABallNobodyReachesLeavesThePitch) {
    PkbSnapshot prev = Previous(4);
    for (auto& side : prev.claims)
        for (PkbClaim& c : side)
            c.claimable = 0;
    PkbSnapshot s = Start(prev);
    // Nobody can race for it: no target, the side in possession keeps it, and the next code
    // says it went out off the side in possession's own play.
    EXPECT_EQ(s.outcome.target.role, 255);
    EXPECT_EQ(s.side, 0);
    EXPECT_TRUE(s.nextCode == 2 || s.nextCode == 3 || s.nextCode == 5) << s.nextCode;
    EXPECT_FALSE(core->GetPitch()->IsOnPitch(
        {s.outcome.ball.position[0], 0.0f, s.outcome.ball.position[2]}));
}

TEST_F(ActionSystem, ExtraTimeIsTheBallsTimeLeftAndWhatThePlansPlayersStillNeed) {
    // Motion 402: its variant 1 moves the ball from frame 2; variant 0 does not touch it and
    // takes the ball start of the variant that does. Kind 37 keeps the snapshot's ball timing.
    const PkbSnapshot prev = Previous(11);
    PkbSnapshot s = PkbSnapshot::Template();
    s.side = 0;
    s.teamOfSide[0] = 0;
    s.teamOfSide[1] = 1;
    PkbActionChoice c = s.choice;
    c.tail.actionKind = 37;
    const PkbPlacement at{{0.0f, 0.0f, 0.0f}, 0, 0};
    float times[4];
    struct Case {
        int32_t motion, variant;
        float timeLeft, expected;
    };
    // Without a plan: ceil(max(time left - ball start frame, 0)).
    const Case cases[] = {{402, 1, 30.4f, 29.0f},
                          {402, 1, 1.0f, 0.0f},
                          {402, 0, 30.0f, 28.0f},
                          {0xffff, 255, 30.4f, 31.0f}};
    for (const Case& k : cases) {
        c.motion = k.motion;
        c.tail.variant = k.variant;
        s.ballTiming[0] = k.timeLeft;
        EXPECT_EQ(actions->ComputeExtraTime(times, s, c, at, &prev), k.expected) << k.motion;
    }
    EXPECT_EQ(actions->ComputeExtraTime(nullptr, s, c, at, &prev), 0.0f);
    // With a plan: its acting player already on his schedule point, claimed only within the
    // slack (28 frames), adds nothing; claimed 5 frames beyond it, he adds those 5.
    c.motion = 402;
    c.tail.variant = 1;
    s.ballTiming[0] = 30.0f;
    s.plans.count = 1;
    s.plans.current = 0;
    s.plans.plans[0] = kPkbEmptyPlan;
    s.plans.plans[0].participants[0] = {1, {0, 9}};
    const float point[3] = {2.0f, 0.0f, 5.0f};
    std::memcpy(c.schedule[1].first.position, point, sizeof point);
    std::memcpy(s.positions.players[0][9].now.position, point, sizeof point);
    s.positions.players[0][9].now.time = 0.0f;
    s.claims[0][9].busy = 20.0f;
    EXPECT_EQ(actions->ComputeExtraTime(times, s, c, at, &prev), 28.0f);
    EXPECT_EQ(times[0], 0.0f);
    s.claims[0][9].busy = 33.0f;
    EXPECT_EQ(actions->ComputeExtraTime(times, s, c, at, &prev), 33.0f);
}

TEST_F(ActionSystem, AKickInterceptionNeedsAKickOfAnActionKindAndAPlayer) {
    PkbSnapshot s = Previous(11);
    s.action = PkbEmptyActionState();
    const float start[3] = {1.0f, 0.0f, -2.0f};
    std::memcpy(s.action.ballStart, start, sizeof start);
    float entry[3] = {9, 9, 9}, exit[3] = {9, 9, 9}, t0 = 5.0f, t1 = 5.0f;
    // No action kind in progress (255): nothing to intercept; the points rest at the ball
    // start and both times are 0.
    EXPECT_EQ(actions->ComputeKickInterception(entry, exit, &t0, &t1, {1, 3}, s.action, 38, 1.0f,
                                               0.5f, 100.0f, 0.0f, 0.0f, 6, s, s.positions),
              0);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entry[i], start[i]);
        EXPECT_EQ(exit[i], start[i]);
    }
    EXPECT_EQ(t0, 0.0f);
    EXPECT_EQ(t1, 0.0f);
    // An action kind of 37 or more, a player outside the line-up, a missing output.
    s.action.tail.actionKind = 37;
    EXPECT_EQ(actions->ComputeKickInterception(entry, exit, &t0, &t1, {1, 3}, s.action, 38, 1.0f,
                                               0.5f, 100.0f, 0.0f, 0.0f, 6, s, s.positions),
              0);
    s.action.tail.actionKind = 4;
    EXPECT_EQ(actions->ComputeKickInterception(entry, exit, &t0, &t1, {1, 11}, s.action, 38, 1.0f,
                                               0.5f, 100.0f, 0.0f, 0.0f, 6, s, s.positions),
              0);
    EXPECT_EQ(actions->ComputeKickInterception(nullptr, exit, &t0, &t1, {1, 3}, s.action, 38, 1.0f,
                                               0.5f, 100.0f, 0.0f, 0.0f, 6, s, s.positions),
              0);
}

TEST_F(ActionSystem, ABallCutShortAtTheChosenPlayKeepsItsShareOfTheTime) {
    // The action in progress: kind 4 (motion 402) from the centre towards the outcome's ball
    // 10 units along z.
    PkbSnapshot s = Previous(4);
    s.action = PkbEmptyActionState();
    s.action.motion = 402;
    s.action.tail.actionKind = 4;
    s.action.params.kickKind = 0;
    s.action.params.maxBallSpeed = 100.0f;
    s.action.elapsed = 3.0f;
    s.outcome.ball = {{0.0f, 0.0f, 10.0f}, 0, 0};
    s.outcome.target = kPkbNoRole;
    float R[3];
    ASSERT_TRUE(
        actions->ComputeBallTiming(R, 0, s.outcome.ball, s.action, s.outcome.target, s.timings));
    ASSERT_GT(R[0], 0.0f);
    PkbActionChoice c = s.choice;
    c.motion = 402;
    // {chosen ball point z, share of the time left}: halfway, behind the start, beyond.
    const float cases[][2] = {{5.0f, 0.5f}, {-5.0f, 0.0f}, {20.0f, 1.0f}};
    for (const auto& k : cases) {
        float out[3];
        ASSERT_EQ(actions->ComputeCutTiming(out, c, {{0.0f, 0.0f, k[0]}, 0, 0}, s), 1);
        EXPECT_FLOAT_EQ(out[0], R[0] * k[1]) << k[0];
        EXPECT_FLOAT_EQ(out[1], std::max(R[1] + 3.0f + R[0] * k[1] - R[0], 0.0f)) << k[0];
    }
    // Without a motion to time the ball, nothing is cut.
    s.action.tail.actionKind = 255;
    float out[3];
    EXPECT_EQ(actions->ComputeCutTiming(out, c, s.outcome.ball, s), 0);
    EXPECT_EQ(actions->ComputeCutTiming(nullptr, c, s.outcome.ball, s), 0);
}

namespace {

// A snapshot whose action in progress is a kick of `kick` from the centre spot by side 0's
// slot 9, aimed at `target`, its ball at most half a unit a frame; no motion of its own.
PkbSnapshot AimedKick(int32_t kick, const float target[3], float elapsed) {
    PkbSnapshot s = PkbSnapshot::Template();
    s.action = PkbEmptyActionState();
    s.action.params.kickKind = kick;
    s.action.params.maxBallSpeed = 0.5f;
    s.action.holder = {0, 9};
    s.action.elapsed = elapsed;
    std::memcpy(s.action.params.target, target, sizeof s.action.params.target);
    return s;
}

// Whether a kick kind's ball runs at least half a unit a frame, whatever the kicker (the
// speed of a kicker factor 0 is the kind's least).
bool Rolls(int32_t kick) {
    return PkbKickKind::Speed(kick, 0.0f, 0.0f) >= 0.5f;
}

int32_t RollingKick() {
    for (int32_t k = 0; k < 52; ++k)
        if (Rolls(k))
            return k;
    return -1;
}

void NobodyClaims(PkbSnapshot* prev) {
    for (auto& side : prev->claims)
        for (PkbClaim& c : side)
            c.claimable = 0;
}

}  // namespace

// The scatter's direction w = 4u units, its length f x m x (1 - v^2); one that throws the aim
// off the pitch is mirrored about the target, so it kicks the ball as the opposite scatter
// does. Nobody can reach the ball, which leaves the pitch along its direction.
TEST_F(ActionSystem, AScatterOffThePitchIsMirroredAboutTheTarget) {
    const PkbPitch* pitch = core->GetPitch();
    ASSERT_NE(pitch, nullptr);
    int32_t kick = -1;
    for (int32_t k = 0; k < 52 && kick < 0; ++k)
        if (PkbKickKind::GetScatter(k) > 0.2f)
            kick = k;
    ASSERT_GE(kick, 0);
    // Near the +x touchline: a scatter towards +x (u = 4096, a quarter turn) leaves the pitch,
    // one towards -x (u = 12288) does not.
    const float target[3] = {pitch->GetWidth() / 2 - 1.0f, 0.0f, 10.0f};
    auto kickWith = [&](uint32_t u, float v) {
        PkbSnapshot prev = Previous(12);
        NobodyClaims(&prev);
        PkbSnapshot s = AimedKick(kick, target, 0.0f);
        random.ints = {u};
        random.floats = {v};
        EXPECT_EQ(actions->StepKickAimed(Args(&s, prev)), 1);
        EXPECT_TRUE(random.ints.empty() && random.floats.empty());
        EXPECT_EQ(s.outcome.target.role, 255);
        return s.outcome.ball;
    };
    const PkbPlacement mirrored = kickWith(4096, 0.5f);
    const PkbPlacement opposite = kickWith(12288, 0.5f);
    const PkbPlacement plain = kickWith(4096, 1.0f);  // 1 - v^2 = 0: no scatter
    EXPECT_FLOAT_EQ(mirrored.position[0], opposite.position[0]);
    EXPECT_FLOAT_EQ(mirrored.position[2], opposite.position[2]);
    EXPECT_EQ(mirrored.facing, opposite.facing);
    EXPECT_NE(mirrored.position[2], plain.position[2]);
    // Along z the scatter stays on the pitch and moves the aim further from the ball.
    const PkbPlacement along = kickWith(0, 0.5f);
    EXPECT_NE(along.position[2], plain.position[2]);
}

// Without scatter (v = 1) the ball goes to its aim; its earliest interception time
// max(F / V x C, elapsed) is the reaction time of the players racing for it, so it moves the
// point where a side-1 player ahead of the ball meets it.
TEST_F(ActionSystem, EarliestInterceptionOfAnAimedKick) {
    const int32_t slot = keeper[1] == 3 ? 4 : 3;
    PkbPlayer* racer = core->GetTeam(1)->GetPlayerBySlot(slot);
    ASSERT_NE(racer, nullptr);
    racer->RecomputeMotion();
    ASSERT_GT(racer->GetRunSpeed(1, 530.0f), 0.0f);
    auto prepare = [&](PkbSnapshot* prev) {
        *prev = Previous(12);
        NobodyClaims(prev);
        prev->claims[1][slot].claimable = 1;
        const float at[3] = {0.0f, 0.0f, 30.0f};
        std::memcpy(prev->positions.players[1][slot].atAction.position, at, sizeof at);
    };
    auto kickTo = [&](int32_t kick, float z, float elapsed) {
        PkbSnapshot prev;
        prepare(&prev);
        const float target[3] = {0.0f, 0.0f, z};
        PkbSnapshot s = AimedKick(kick, target, elapsed);
        random.ints = {0};
        random.floats = {1.0f};
        EXPECT_EQ(actions->StepKickAimed(Args(&s, prev)), 1);
        EXPECT_EQ(s.outcome.target.pair, (PkbPair{1, slot})) << kick << " " << z;
        return s.outcome.ball.position[2];
    };
    auto rolled = [&](int32_t kick, float elapsed) {
        PkbSnapshot prev;
        prepare(&prev);
        const float none[3] = {0.0f, 0.0f, 0.0f};
        PkbSnapshot s = AimedKick(kick, none, 0.0f);
        const float d[3] = {0.0f, 0.0f, 1.0f};
        EXPECT_EQ(actions->PlaceBallReceiver(Args(&s, prev), d, elapsed), 1);
        EXPECT_EQ(s.outcome.target.pair, (PkbPair{1, slot})) << kick;
        return s.outcome.ball.position[2];
    };
    const PkbPlayer* kicker = core->GetTeam(0)->GetPlayerBySlot(9);
    ASSERT_NE(kicker, nullptr);
    auto* c9 = dynamic_cast<PkbComponent9*>(system.GetRegistry().GetComponent(PkbComponent9::kId));
    ASSERT_NE(c9, nullptr);
    int32_t still = -1, timed = -1;
    float farD = 0.0f;
    for (int32_t k = 0; k < 52; ++k) {
        float nearK = 0.0f, farK = 0.0f;
        kicker->ApplyKindFactor(&nearK, &farK, static_cast<int8_t>(k));
        if (still < 0 && c9->GetKickFactor(k) == 0.0f && PkbKickKind::Speed(k, 0.0f, 0.0f) > 0.1f)
            still = k;
        if (c9->GetKickFactor(k) > 0.0f && PkbKickKind::Speed(k, 0.0f, 0.0f) > 0.1f &&
            (timed < 0 || farK < farD)) {
            timed = k;
            farD = farK;
        }
    }
    ASSERT_GE(still, 0);
    ASSERT_GE(timed, 0);
    // Kick factor 0: the action's elapsed time, wherever the aim.
    EXPECT_NE(rolled(still, 6.0f), rolled(still, 0.0f));
    EXPECT_FLOAT_EQ(kickTo(still, 20.0f, 6.0f), rolled(still, 6.0f));
    EXPECT_FLOAT_EQ(kickTo(still, 45.0f, 6.0f), rolled(still, 6.0f));
    // An aim beyond the kicker's range counts as one at his range, along the same line.
    const float atRange = kickTo(timed, farD, 0.0f);
    EXPECT_FLOAT_EQ(kickTo(timed, farD + 5.0f, 0.0f), atRange);
    EXPECT_NE(kickTo(timed, farD / 2, 0.0f), atRange);
}

// Equal first reachers: both stand one unit off the ball's line where it is at the end of
// their reaction time, so both meet it then.
TEST_F(ActionSystem, EqualFirstReachersGoToTheSideNotInPossession) {
    const int32_t kick = RollingKick();
    ASSERT_GE(kick, 0);
    const int32_t slots[2] = {keeper[0] == 3 ? 4 : 3, keeper[1] == 3 ? 4 : 3};
    for (int32_t inPossession = 0; inPossession < 2; ++inPossession) {
        PkbSnapshot prev = Previous(12);
        prev.side = inPossession;
        NobodyClaims(&prev);
        const float none[3] = {0.0f, 0.0f, 0.0f};
        PkbSnapshot s = AimedKick(kick, none, 0.0f);
        for (int32_t side = 0; side < 2; ++side) {
            prev.claims[side][slots[side]].claimable = 1;
            const float at[3] = {side == 0 ? -1.0f : 1.0f, 0.0f, 15.0f};
            std::memcpy(prev.positions.players[side][slots[side]].atAction.position, at, sizeof at);
            s.timings[side][slots[side]].busy = 30.0f;  // the ball is at 15 then
        }
        const float d[3] = {0.0f, 0.0f, 1.0f};
        ASSERT_EQ(actions->PlaceBallReceiver(Args(&s, prev), d, 0.0f), 1);
        const int32_t other = 1 - inPossession;
        EXPECT_EQ(s.outcome.target.pair, (PkbPair{other, slots[other]})) << inPossession;
        EXPECT_EQ(s.outcome.second.role, 5);
        EXPECT_EQ(s.outcome.second.pair, (PkbPair{inPossession, slots[inPossession]}));
        EXPECT_EQ(s.side, other);
        EXPECT_NEAR(s.outcome.ball.position[2], 15.0f, 1e-3f);
    }
}

// A ball nobody reaches that heads between the posts leaves over the bar at
// 1.2 x (n + 1) / n goal heights when its kick can rise, else on the ground past a post. Its
// way out ends one unit beyond the goal line, so a start d short of the line travels d + 1.
TEST_F(ActionSystem, AnUnreachableRisingBallLeavesOverTheBar) {
    const PkbPitch* pitch = core->GetPitch();
    ASSERT_NE(pitch, nullptr);
    const float L = pitch->GetLength() / 2, H = pitch->Value(11);
    bool rose = false, grounded = false;
    for (float d : {20.0f, 40.0f}) {
        const float n = d + 1.0f;
        for (int32_t kick = 0; kick < 52; ++kick) {
            PkbSnapshot prev = Previous(12);
            NobodyClaims(&prev);
            const float none[3] = {0.0f, 0.0f, 0.0f};
            PkbSnapshot s = AimedKick(kick, none, 0.0f);
            const float start[3] = {0.0f, 0.0f, L - d};
            std::memcpy(s.action.ballStart, start, sizeof start);
            const float dir[3] = {0.0f, 0.0f, 1.0f};
            ASSERT_EQ(actions->PlaceBallReceiver(Args(&s, prev), dir, 0.0f), 1);
            const float y = s.outcome.ball.position[1];
            if (y != 0.0f) {
                EXPECT_NEAR(y, H * 1.2f * (n + 1.0f) / n, 1e-4f) << kick;
                EXPECT_EQ(PkbKickKind::Column(kick, 24), 0) << kick;
                EXPECT_NEAR(s.outcome.ball.position[0], 0.0f, 1e-4f) << kick;
                rose = true;
            } else {
                // Turned just past a post.
                EXPECT_GT(std::fabs(s.outcome.ball.position[0]), pitch->Value(10) / 2) << kick;
                grounded = true;
            }
            EXPECT_EQ(s.outcome.target.role, 255);
        }
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(grounded);
}
