/*
 * Checks the static plan readers of PkbOutcomeJudge and its stamina charging against small
 * hand-written motion, animation and point tables. A motion row names an animation for each of its
 * four variants, and that index leads on to the animation row and its three points, so an expected
 * number often combines several tables. SetTables installs them as state shared by the whole
 * process, which is why they are cleared after use. The static readers need no match; the charging
 * test must call StartMatch first to get its components.
 */
#include <gtest/gtest.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match_result.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kStarters;

// Builds a packed offset with x in bits 0 to 10, y in bits 11 to 20 and z in bits 21 to 31, as
// two's complement in steps of 1/128, 1/64 and 1/128. Pack(64, 0, 128) is 0x10000040 and stands
// for (0.5, 0, 1). x and z must lie in -1024..1023 and y in -512..511, or the masks cut off their
// top bits.
constexpr uint32_t Pack(int32_t x128, int32_t y64, int32_t z128) {
    return (static_cast<uint32_t>(x128) & 0x7ffu) | ((static_cast<uint32_t>(y64) & 0x3ffu) << 11) |
           ((static_cast<uint32_t>(z128) & 0x7ffu) << 21);
}

// Motion 0: roles 1 and 3; variant 1 mirrored, variant 3 without the ball (over an animation
// whose ball has no part). Motion 1: role 2
// only, over an animation that also has a role B point.
const PkbMotionRow kMotions[2] = {
    {0,
     5,
     1,
     7,
     3,
     9,
     {{0, 0, 2, 1, -1, 15, 30},
      {1, 1, 2, 1, -1, 19, 24},
      {0, 0, 2, 1, -1, 24, 19},
      {2, 0, 3, 0, -1, 30, 15}}},
    {1,
     6,
     2,
     4,
     -1,
     0,
     {{0, 0, 1, 1, 4, 24, 0},
      {0, 0, 1, 1, 4, 24, 0},
      {0, 0, 1, 1, 4, 24, 0},
      {0, 0, 1, 1, 4, 24, 0}}},
};
const PkbAnimRow kAnims[3] = {{0, 1, {3, 4}, {5, 6}, {-1, -1}, {0, 0}, {0, 0}, 0},
                              {1, 1, {1, 2}, {2, 1}, {-1, -1}, {0, 0}, {0, 0}, 0},
                              {2, 1, {1, 2}, {2, 1}, {-1, -1}, {0, 0}, {0, 0}, 0}};
// Each animation has a point for the ball, then role A, then role B, beginning with its start and
// end frame. In row 0 role B runs from frame 5 to 25 and so sets the length of motion 0.
const PkbAnimPoint kPoints[3][3] = {
    {{0, 10, 0, 0, 0, 0}, {2, 20, 0, 0, 0, 0}, {5, 25, 0, 0, 0, 0}},
    {{0, 8, 32, 0, 0, 0}, {0, 12, 0, 0, Pack(64, 0, 128), 0}, {0, 14, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0}, {1, 18, 0, 0, 0, 0}, {1, 22, 0, 0, 0, 0}},
};

class OutcomeJudge : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        PkbMotionTables tables;
        tables.motions = kMotions;
        tables.motionCount = 2;
        tables.animations = kAnims;
        tables.points = kPoints;
        tables.animationCount = 3;
        PkbOutcomeJudge::SetTables(tables);
        pkbfixtures::BuildMatchData(&data);
    }
    void TearDown() override {
        // The system ends first, while tables and factories are still in place; then both are
        // emptied, because they outlive the fixture and later tests would otherwise inherit them.
        system.End();
        PkbOutcomeJudge::SetTables(PkbMotionTables{});
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Sets up the match from the squads as they stand now, so a test must change them before this
    // call. A failing ASSERT leaves just this function, and the caller carries on.
    void StartMatch(MatchResultBlock* result) {
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        setup.result = result;
        ASSERT_TRUE(system.SetupMatch(setup));
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        judge =
            dynamic_cast<PkbOutcomeJudge*>(system.GetRegistry().GetComponent(PkbOutcomeJudge::kId));
        ASSERT_NE(judge, nullptr);
    }
    PkbPlayer* Ready(int32_t side, int32_t slot) {
        PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot);
        p->Recompute();
        return p;
    }

    // Members are destroyed in reverse order, so the system goes before the random source, the
    // squads and the world it works with.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbOutcomeJudge* judge = nullptr;
};

// BuildPlan returns false for consistent data and true when the row and its animation disagree;
// the plan is filled in both cases.
TEST_F(OutcomeJudge, PlansFromMotionRows) {
    PkbMotionPlan plan;
    EXPECT_FALSE(PkbOutcomeJudge::BuildPlan(0, &plan));
    const uint8_t takesPart[8] = {0, 1, 0, 1, 0, 0, 0, 0};
    const uint8_t tags[8] = {255, 7, 255, 9, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(plan.takesPart, takesPart, 8), 0);
    EXPECT_EQ(std::memcmp(plan.tags, tags, 8), 0);
    EXPECT_EQ(plan.contestRule, 5);
    EXPECT_EQ(plan.infos[0].entries[1].time, 15);
    EXPECT_EQ(plan.infos[0].entries[3].time, 30);
    EXPECT_EQ(plan.infos[0].entries[1].pair1, 3);
    EXPECT_EQ(plan.infos[0].entries[3].pair2, 6);
    EXPECT_EQ(plan.infos[0].points[3].endFrame, 25);
    // Mirrored: x of the offsets and the angles change sign.
    const PkbMotionPoint& a = plan.infos[1].points[1];
    // The packed x is 64, so 64 / 128 = 0.5, negated by the mirror; z is 128 / 128 = 1 and keeps
    // its sign.
    EXPECT_FLOAT_EQ(a.offset1[0], -0.5f);
    EXPECT_FLOAT_EQ(a.offset1[1], 0.0f);
    EXPECT_FLOAT_EQ(a.offset1[2], 1.0f);
    // Angle code 32 gives 32 x 256 = 8192, negated by the mirror.
    EXPECT_EQ(plan.infos[1].points[0].angle1, -8192);

    // Role B absent: every other role stays empty, the duration is role A's end; the
    // animation's role B point makes the data inconsistent.
    EXPECT_TRUE(PkbOutcomeJudge::BuildPlan(1, &plan));
    for (int32_t r = 0; r < 8; ++r) {
        if (r == 2)
            continue;
        EXPECT_EQ(plan.infos[0].entries[r].pair1, 255) << r;
        EXPECT_EQ(plan.infos[0].entries[r].time, 0) << r;
        if (r != 0) {
            EXPECT_EQ(plan.infos[0].points[r].endFrame, 0) << r;
        }
    }
    EXPECT_EQ(PkbOutcomeJudge::GetDuration(1, 0), 20);
    EXPECT_EQ(PkbOutcomeJudge::GetDuration(0, 0), 25);

    EXPECT_EQ(PkbOutcomeJudge::GetRoleTag(0, 3), 9);
    EXPECT_EQ(PkbOutcomeJudge::GetRoleTag(0, 2), -1);
    // The arguments are motion, variant and role, with role 0 as the ball: it takes part in
    // variant 0 but not in variant 3, where role 3 still does.
    EXPECT_TRUE(PkbOutcomeJudge::IsTakingPart(0, 0, 0));
    EXPECT_FALSE(PkbOutcomeJudge::IsTakingPart(0, 3, 0));
    EXPECT_TRUE(PkbOutcomeJudge::IsTakingPart(0, 3, 3));
    EXPECT_EQ(PkbOutcomeJudge::GetMotion(2), nullptr);
    EXPECT_EQ(PkbOutcomeJudge::GetMotion(-1), nullptr);
}

TEST_F(OutcomeJudge, ChargesEveryParticipantAndTheResultShowsTheActions) {
    // Line-up slot 6 of side 1 is empty.
    data.squads[1].lineups[data.squads[1].active_lineup].starters[6] = -1;
    MatchResultBlock block{};
    StartMatch(&block);
    PkbPlayer* a = Ready(0, 2);
    PkbPlayer* b = Ready(1, 5);
    PkbPlayer* anyOf0 = Ready(0, 0);
    PkbPlayer* anyOf1 = Ready(1, 0);
    const float drainA = a->GetMotion(35);
    const float drainB = b->GetMotion(35);
    // A drain of zero would let the stamina checks below pass whatever was charged.
    ASSERT_GT(drainA, 0.0f);
    ASSERT_GT(drainB, 0.0f);

    // One entry per role, each a side and a line-up slot; side -1 marks a role without a player.
    // Role 1 is slot 2 of side 0 and role 3 is slot 5 of side 1.
    int32_t list[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {1, 5}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    // Each participant pays his drain times his time in the variant, here 15 for role 1 and 30 for
    // role 3, out of a full 9999.
    judge->ChargeStamina(0, 0, list);
    EXPECT_EQ(a->GetActionCount(), 1);
    EXPECT_FLOAT_EQ(a->GetStaminaSpent(), drainA * 15.0f);
    EXPECT_FLOAT_EQ(a->GetStamina(), 9999.0f - drainA * 15.0f);
    EXPECT_EQ(b->GetActionCount(), 1);
    EXPECT_FLOAT_EQ(b->GetStaminaSpent(), drainB * 30.0f);
    // Variant 3 has the two times swapped, so role 1 pays 30 more and his total becomes 15 + 30 =
    // 45 drains.
    judge->ChargeStamina(0, 3, list);
    EXPECT_EQ(a->GetActionCount(), 2);
    EXPECT_FLOAT_EQ(a->GetStaminaSpent(), drainA * 45.0f);

    // Nobody stands in for a role without its player: an entry that names no line-up slot and
    // an empty slot charge nobody, nor does a motion without a row.
    const int32_t d0 = anyOf0->GetActionCount();
    const int32_t d1 = anyOf1->GetActionCount();
    // Side 7 does not exist, and slot 6 of side 1 was emptied before the start.
    int32_t odd[8][2] = {{-1, 0}, {7, 0}, {-1, 0}, {1, 6}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    judge->ChargeStamina(0, 0, odd);
    EXPECT_EQ(anyOf0->GetActionCount(), d0);
    EXPECT_EQ(anyOf1->GetActionCount(), d1);
    judge->ChargeStamina(2, 0, list);
    EXPECT_EQ(a->GetActionCount(), 2);

    // The result shows the low byte of each player's count.
    b->GetRecord()->actionCount = 258;
    // 258 is 0x102, so its low byte is 2. Side 0 shows 2 as well, there as the plain count of two
    // charges.
    core->WriteResult();
    EXPECT_EQ(block.sides[0].players[kStarters[2]].actions, 2);
    EXPECT_EQ(block.sides[1].players[kStarters[5]].actions, 2);
    EXPECT_EQ(block.sides[0].players[kStarters[7]].actions, 0);
}

}  // namespace

namespace {

// Runs without the fixture, since it calls static functions alone. Motion rows without animations
// are enough for the kick kinds, and the test has to clear the tables itself at the end.
TEST(KickKindOfMotion, ReadsTheVariantsKickKind) {
    PkbMotionTables tables;
    tables.motions = kMotions;
    tables.motionCount = 2;
    PkbOutcomeJudge::SetTables(tables);
    const PkbKickVec from{0.0f, 0.0f, 0.0f};
    const PkbKickVec right{1.0f, 0.0f, 5.0f};
    EXPECT_EQ(PkbKickKind::OfMotion(1, 2), 4);
    EXPECT_EQ(PkbKickKind::OfMotion(0, 0), -1);
    EXPECT_EQ(PkbKickKind::OfMotion(2, 0), -1);
    // Motion 1's kind 4 is of group 1: code 43 towards the right gives 3.
    EXPECT_EQ(PkbKickKind::ChooseForAction(0, 1, 0, 43, from, right, false, 1.0f), 3);
    EXPECT_EQ(PkbKickKind::ChooseForAction(0, 1148, 0, 43, from, right, false, 1.0f), -1);
    EXPECT_EQ(PkbKickKind::ChooseForAction(0, 1, 4, 43, from, right, false, 1.0f), -1);
    PkbOutcomeJudge::SetTables(PkbMotionTables{});
}

}  // namespace

namespace {

// Variants 0, 1 and 3 of motion 0 point at animations 0, 1 and 2, so with two animation rows
// installed variant 3 shows the case of a missing animation.
TEST_F(OutcomeJudge, AnimationReadersAndFinishing) {
    const PkbAnimRow anims[2] = {{0, 3, {0, 0}, {0, 0}, {-1, -1}, {0, 12}, {0, 9}, 1},
                                 {1, 0, {0, 0}, {0, 0}, {-1, -1}, {7, 0}, {5, 0}, 0}};
    PkbMotionTables tables = PkbOutcomeJudge::GetTables();
    tables.animations = anims;
    tables.animationCount = 2;
    PkbOutcomeJudge::SetTables(tables);
    // Speed code c gives c x 0.5 + 0.5; an animation beyond the table gives 0.
    EXPECT_FLOAT_EQ(PkbOutcomeJudge::GetAnimSpeed(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(PkbOutcomeJudge::GetAnimSpeed(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(PkbOutcomeJudge::GetAnimSpeed(0, 3), 0.0f);
    EXPECT_TRUE(PkbOutcomeJudge::HasAnimFlag(0, 0));
    EXPECT_FALSE(PkbOutcomeJudge::HasAnimFlag(0, 3));
    float value = 0.0f;
    int32_t code = 0;
    EXPECT_FALSE(PkbOutcomeJudge::GetAnimValue(&value, &code, 0, 0, 0));  // value 0: none
    EXPECT_FALSE(PkbOutcomeJudge::GetAnimValue(&value, &code, 0, 0, 1));  // code 9: not below 8
    // The value is written even though its code is refused, so a caller must go by the return
    // value and not by the output.
    EXPECT_EQ(value, 12.0f);
    EXPECT_TRUE(PkbOutcomeJudge::GetAnimValue(&value, &code, 0, 1, 0));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(code, 5);
    PkbOutcomeJudge::SetTables(PkbMotionTables{});
}

// A part has started from its start frame on and finished from its end frame on, both inclusive.
// An absent part counts as finished but not as started.
TEST_F(OutcomeJudge, FinishingAndParticipation) {
    // Motion 0, variant 0: the ball ends at 10, role 1 at 20, role 3 at 25.
    EXPECT_FALSE(PkbOutcomeJudge::IsMotionFinished(0, 0, 24));
    EXPECT_TRUE(PkbOutcomeJudge::IsMotionFinished(0, 0, 25));
    PkbMotionPlan plan;
    PkbOutcomeJudge::BuildPlan(0, &plan);
    EXPECT_TRUE(PkbOutcomeJudge::HasStarted(plan, 0, 3, 5));
    EXPECT_FALSE(PkbOutcomeJudge::HasStarted(plan, 0, 3, 4));
    for (int32_t frame : {0, 10, 200}) {
        EXPECT_FALSE(PkbOutcomeJudge::HasStarted(plan, 3, 0, frame));  // no ball in variant 3
        EXPECT_TRUE(PkbOutcomeJudge::HasFinished(plan, 3, 0, frame));
    }
    EXPECT_TRUE(PkbOutcomeJudge::HasFinished(plan, 0, 2, 0));  // role 2 takes no part
    uint8_t flags[8];
    EXPECT_FALSE(PkbOutcomeJudge::GetParticipation(flags, 0, 3));
    const uint8_t expected[8] = {0, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(flags, expected, 8), 0);
    PkbOutcomeJudge::ClearParticipation(flags);
    EXPECT_EQ(std::memcmp(flags, "\0\0\0\0\0\0\0\0", 8), 0);
    PkbMotionPoint point;
    PkbOutcomeJudge::BuildPoint(&point, 0, 1, 1);
    EXPECT_FLOAT_EQ(point.offset1[0], -0.5f);
}

}  // namespace

namespace {

TEST_F(OutcomeJudge, PackedOffsetsUnpackSigned) {
    struct Case {
        int32_t x128, y64, z128;
        float x, y, z;
    };
    // Expected values are x / 128, y / 64 and z / 128, for instance -256 / 128 = -2 and 9 / 64 =
    // 0.140625. In the last row x = -1 sets all eleven of its bits right below y, so an overlap of
    // the fields would show in y.
    const Case cases[] = {{64, 0, 128, 0.5f, 0.0f, 1.0f},
                          {-128, -64, -256, -1.0f, -1.0f, -2.0f},
                          {1023, 511, -1024, 1023.0f / 128, 511.0f / 64, -8.0f},
                          {-1, 9, 1, -1.0f / 128, 0.140625f, 1.0f / 128}};
    for (const Case& c : cases) {
        PkbAnimPoint points[1][3] = {{{0, 10, 0, 0, Pack(c.x128, c.y64, c.z128), 0},
                                      {0, 12, 0, 0, Pack(c.x128, c.y64, c.z128), 0},
                                      {0, 14, 0, 0, 0, 0}}};
        PkbMotionTables tables = PkbOutcomeJudge::GetTables();
        tables.points = points;
        tables.animationCount = 1;
        PkbOutcomeJudge::SetTables(tables);
        PkbMotionPoint point;
        PkbOutcomeJudge::BuildPoint(&point, 0, 0, 0);  // variant 0: animation 0, not mirrored
        EXPECT_FLOAT_EQ(point.offset1[0], c.x) << c.x128;
        EXPECT_FLOAT_EQ(point.offset1[1], c.y) << c.y64;
        EXPECT_FLOAT_EQ(point.offset1[2], c.z) << c.z128;
        PkbOutcomeJudge::BuildPoint(&point, 0, 0, 1);
        EXPECT_FLOAT_EQ(point.offset1[2], c.z);
    }
}

}  // namespace
