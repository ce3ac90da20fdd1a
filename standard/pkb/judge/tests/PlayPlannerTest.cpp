// The play planner's target rows, kick timing, receiver reach and shot aim, on the fixture
// squads' match.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/judge/PkbSkillSystem.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Random source for exact tests: it hands out scripted values in order and then zeros, and logs
// each draw in asked, with the bound for an integer draw and 0 for a float. A cursor advances just
// when a scripted value is taken, so draws made before a script is set do not use it up; a test
// that sets a second script must put the cursor back to 0.
class CountingRandom : public PkbRandom {
  public:
    uint32_t RandA(int32_t n) override {
        asked.push_back(n);
        return next < script.size() ? script[next++] : 0;
    }
    float RandAFloat() override {
        asked.push_back(0);
        return nextFloat < floats.size() ? floats[nextFloat++] : 0.0f;
    }
    std::vector<float> floats;
    size_t nextFloat = 0;
    std::vector<uint32_t> script;
    std::vector<int32_t> asked;
    size_t next = 0;
};

// Sets up a match and one plan input that points into the fixture's own members. Tests change
// frame, positions, timings and roles directly, and the planner sees the change at its next call
// without a new input.
class Planner : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        planner =
            dynamic_cast<PkbPlayPlanner*>(system.GetRegistry().GetComponent(PkbPlayPlanner::kId));
        ASSERT_NE(planner, nullptr);
        L = core->GetPitch()->GetLength();
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot))
                    p->Recompute();
        frame = PkbSnapshot::Template();
        frame.side = 0;
        frame.teamOfSide[0] = 0;
        frame.teamOfSide[1] = 1;
        frame.ballTiming[0] = 1000.0f;
        // A separate copy: later changes must go to positions and not to frame.positions, because
        // the input points at the former.
        positions = frame.positions;
        for (auto& s : timings)
            for (PkbTimingRecord& t : s)
                t = {0.0f, 0.0f};
        in.frame = &frame;
        in.positions = &positions;
        in.timings = timings;
        in.actor = {0, 9};
        in.roles = roles;
        for (PkbRoleRef& r : roles)
            r = kPkbNoRole;
        keeper1 = core->GetTeamState(1)->GetDefaultRoleSlot();
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Puts the acting player on the ground at (x, z). Facing counts 65536 to the full circle, with
    // 0 towards positive z.
    void At(float x, float z, int32_t facing = 0) {
        in.position[0] = x;
        in.position[1] = 0.0f;
        in.position[2] = z;
        in.facing = facing;
    }
    // A teammate in slot 7 as the receiver (role 2), standing at R and planned at W.
    void Receiver(float rx, float rz, float wx, float wz) {
        roles[0] = {2, {0, 7}};
        // The planner finds the receiver through the role list, his point through the attack plan
        // and his present place through positions, so all three must name slot 7.
        PkbPlanSlot& s = frame.decision.record.attack.slots[7];
        s.active = 1;
        s.slot = 7;
        s.target[0] = wx;
        s.target[1] = 0.0f;
        s.target[2] = wz;
        positions.players[0][7].now.position[0] = rx;
        positions.players[0][7].now.position[2] = rz;
        timings[0][7] = {0.0f, 100.0f};  // plenty of free time: he reaches his point
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    CountingRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbPlayPlanner* planner = nullptr;
    float L = 0.0f;
    int32_t keeper1 = -1;
    PkbSnapshot frame{};
    PkbPositions positions{};
    PkbTimingRecord timings[2][11]{};
    PkbRoleRef roles[4]{};
    PkbPlanInput in;
};

}  // namespace

TEST_F(Planner, CodeTableGroupsAndKickKinds) {
    // Group -9 marks a code without a row: valid codes run from 0 to 32. Code 32 lies apart from
    // 12 to 18 but shares their group 2 and kick kind 5.
    struct Case {
        int32_t code, group, kind;
    } cases[] = {{0, 0, -1},  {4, 0, -1},  {5, 1, 0},   {11, 1, 0},  {12, 2, 5},   {18, 2, 5},
                 {19, 3, 18}, {20, 3, 18}, {21, 4, 36}, {22, 4, -1}, {23, 4, -1},  {24, 5, -1},
                 {29, 5, -1}, {30, 6, -1}, {31, 6, 42}, {32, 2, 5},  {33, -9, -1}, {-1, -9, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PkbPlayPlanner::GetCodeKickKind(c.code), c.kind) << c.code;
        const PkbTargetCodeRow* row = PkbTargetCodeTable::Row(c.code);
        if (c.group < 0) {
            EXPECT_EQ(row, nullptr) << c.code;
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->group, c.group) << c.code;
        }
    }
}

TEST_F(Planner, RowsOutsideTheTableWriteTheEmptyTarget) {
    // Filled with other values first, so the checks show that the handler overwrites the whole
    // target. Rows end at 21; row 22 still returns 1, with 255 in both row and code, which makes
    // the first word 0xffff.
    PkbTarget t{1, 2, {1, 2, 3}, 4};
    EXPECT_EQ(planner->RunTargetHandler(&t, 22, in), 1);
    int32_t words[5];
    PkbToWords(words, t);
    EXPECT_EQ(words[0], 0xffff);
    for (int32_t i = 1; i < 5; ++i)
        EXPECT_EQ(words[i], 0) << i;
}

TEST_F(Planner, SidewaysAndCompassRows) {
    // Rows 1 and 12 step 3 towards the centre line, rows 2 and 13 step 3 away from it, so x = 5
    // gives 2 and 8; at x = 0 rows 12 and 13 have no direction and refuse. Rows 0 and 10 go along
    // the pitch with a sign set by the side. Row 0 refuses 30.5 + 3 = 33.5, while row 10 accepts
    // 30.5 + 20 = 50.5.
    struct Case {
        int32_t side;
        float x, z;
        int32_t row;
        int32_t ok;
        int32_t code;
        float tx, tz;
    } cases[] = {
        {0, 0.0f, 0.0f, 12, 0, 25, 0, 0},      {0, 0.0f, 0.0f, 13, 0, 26, 0, 0},
        {0, 5.0f, 0.0f, 12, 1, 25, 2, 0},      {0, 5.0f, 0.0f, 13, 1, 26, 8, 0},
        {1, 5.0f, 0.0f, 12, 1, 25, 2, 0},      {1, -5.0f, 0.0f, 13, 1, 26, -8, 0},
        {0, 5.0f, 0.0f, 1, 1, 1, 2, 0},        {0, -5.0f, 0.0f, 1, 1, 1, -2, 0},
        {1, 5.0f, 0.0f, 1, 1, 1, 2, 0},        {1, -5.0f, 0.0f, 2, 1, 2, -8, 0},
        {0, 0.0f, 0.0f, 0, 1, 0, 0, 3},        {1, 0.0f, 0.0f, 0, 1, 0, 0, -3},
        {0, 0.0f, 0.0f, 3, 1, 3, 0, -3},       {0, 0.0f, 30.5f, 0, 0, 0, 0, 33.5f},
        {0, 0.0f, 30.5f, 11, 0, 24, 0, 33.5f}, {0, 0.0f, 0.0f, 10, 1, 32, 0, 20},
        {1, 0.0f, 0.0f, 10, 1, 32, 0, -20},    {0, 0.0f, 30.5f, 10, 1, 32, 0, 50.5f},
    };
    for (const Case& c : cases) {
        in.side = c.side;
        frame.side = c.side;
        At(c.x, c.z);
        PkbTarget t{};
        EXPECT_EQ(planner->RunTargetHandler(&t, c.row, in), c.ok) << c.row << " " << c.x;
        // Row and code are written for a refused target too; the position is checked for accepted
        // ones alone.
        EXPECT_EQ(t.row, c.row);
        EXPECT_EQ(t.code, c.code) << c.row;
        if (c.ok != 0) {
            EXPECT_NEAR(t.position[0], c.tx, 1e-4f) << c.row << " " << c.x;
            EXPECT_NEAR(t.position[2], c.tz, 1e-4f) << c.row << " " << c.x;
        }
    }
}

// Row 19 keeps the player's facing, while row 20 sets it by side: -32768, half a turn, for side 0
// and 0 for side 1, which in both cases looks away from the goal under attack.
TEST_F(Planner, OnTheSpotRowsFaceByRow) {
    At(3.0f, 4.0f, 1234);
    PkbTarget t{};
    ASSERT_EQ(planner->RunTargetHandler(&t, 19, in), 1);
    EXPECT_EQ(t.code, 23);
    EXPECT_EQ(t.facing, 1234);
    EXPECT_FLOAT_EQ(t.position[0], 3.0f);
    ASSERT_EQ(planner->RunTargetHandler(&t, 17, in), 1);
    EXPECT_EQ(t.code, 22);  // kick kind -1 is no shot kind
    for (int32_t side : {0, 1}) {
        in.side = side;
        ASSERT_EQ(planner->RunTargetHandler(&t, 20, in), 1);
        EXPECT_EQ(t.code, 30);
        EXPECT_EQ(t.facing, side == 0 ? -32768 : 0);
        ASSERT_EQ(planner->RunTargetHandler(&t, 21, in), 1);
        EXPECT_EQ(t.code, 31);
    }
}

// The code is a base for the row plus the direction, in the order ahead, inward, outward, behind.
// Row 5 starts at 5 and row 6 at 12, so inward gives 6 and 13, and behind gives 8 and 15. Row 7
// starts at 9 and refuses a receiver behind the kicker.
TEST_F(Planner, PassRowsByDirectionClass) {
    // Kicker at x = 5; receivers ahead, inward, outward and behind (outside the box).
    struct Case {
        float wx, wz;
        int32_t row;
        int32_t ok;
        int32_t code;
    } cases[] = {
        {5, 15, 5, 1, 5},   {-5, 0.5f, 5, 1, 6}, {15, 0.5f, 5, 1, 7}, {5, -10, 5, 1, 8},
        {5, -10, 6, 1, 15}, {5, -10, 7, 0, 0},   {5, 15, 7, 1, 9},    {-5, 0.5f, 6, 1, 13},
    };
    for (const Case& c : cases) {
        At(5.0f, 0.0f);
        // He already stands on his planned point, so the target is that point, with no running to
        // allow for.
        Receiver(c.wx, c.wz, c.wx, c.wz);
        PkbTarget t{};
        EXPECT_EQ(planner->RunTargetHandler(&t, c.row, in), c.ok) << c.row << " " << c.wx;
        if (c.ok != 0) {
            EXPECT_EQ(t.code, c.code) << c.row << " " << c.wx << " " << c.wz;
            EXPECT_FLOAT_EQ(t.position[0], c.wx);
        }
    }
    // No role-2 entry: no pass.
    roles[0] = kPkbNoRole;
    PkbTarget t{};
    EXPECT_EQ(planner->RunTargetHandler(&t, 5, in), 0);
}

TEST_F(Planner, ReceiverWhoCanRunFourOfSixReachesFourAlongTheLine) {
    // The kicker stands on the receiver's point: the ball takes the least kick time, 2 frames.
    Receiver(0.0f, 0.0f, 6.0f, 0.0f);
    At(6.0f, 0.0f);
    PkbPlayer* p = core->GetTeam(0)->GetPlayerBySlot(7);
    ASSERT_NE(p, nullptr);
    // The run time set below is 2 frames of ball travel plus 100 free frames less the busy ones: 2
    // + 100 - (102 - 4 / A) = 4 / A. At speed A that covers 4 of the 6 units.
    const float A = p->GetRunSpeed(0, frame.action.elapsed + 2.0f);
    ASSERT_GT(A, 0.0f);
    // Run time = travel + free - busy = 4 / A.
    timings[0][7] = {102.0f - 4.0f / A, 100.0f};
    float reach[3], kicker[3];
    ASSERT_EQ(planner->ReceiverReach(reach, kicker, {0, 7}, in), 1);
    EXPECT_NEAR(reach[0], 4.0f, 1e-3f);
    EXPECT_NEAR(reach[2], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(kicker[0], 6.0f);
    // With time enough he gets to his point.
    timings[0][7] = {0.0f, 100.0f};
    ASSERT_EQ(planner->ReceiverReach(reach, kicker, {0, 7}, in), 1);
    EXPECT_FLOAT_EQ(reach[0], 6.0f);
    // Not in the plan: no reach.
    frame.decision.record.attack.slots[7].active = 0;
    EXPECT_EQ(planner->ReceiverReach(reach, kicker, {0, 7}, in), 0);
}

TEST_F(Planner, KickTimesAndInvalidKinds) {
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 0, 40};
    // Over 1 unit a kick takes 2 frames for every kind fast enough to cover it in fewer.
    int32_t fast = 0;
    for (int32_t kind = 0; kind < 52; ++kind) {
        // At 0.5 or faster the one unit takes 2 frames or fewer, and the time is raised to the
        // minimum of 2.
        if (PkbKickKind::Speed(kind, 1.0f, 1.0f) >= 0.5f) {
            ++fast;
            EXPECT_FLOAT_EQ(PkbPlayPlanner::KickTime(kind, a, b, FLT_MAX, 1.0f), 2.0f) << kind;
        }
    }
    EXPECT_GT(fast, 0);
    EXPECT_FLOAT_EQ(PkbPlayPlanner::KickTime(0, a, c, 0.25f, 1.0f), 160.0f);  // capped speed
    EXPECT_GT(PkbPlayPlanner::KickTime(0, a, c, FLT_MAX, 1.0f), 2.0f);
    // Kinds run from 0 to 51. The others tried here give a time of 0 and leave SolveKick's speed
    // at FLT_MAX, so a caller has to test the time before using the speed.
    for (int32_t kind : {-1, 52, 300}) {
        EXPECT_EQ(PkbPlayPlanner::KickTime(kind, a, c, FLT_MAX, 1.0f), 0.0f) << kind;
        float speed = 0.0f;
        EXPECT_EQ(PkbPlayPlanner::SolveKick(&speed, a, b, c, kind, 0.2f, 0, 0, 1.0f), 0.0f);
        EXPECT_EQ(speed, FLT_MAX);
    }
    // A receiver who does not move: the kick goes to where he stands at full speed.
    float speed = 0.0f;
    const float t = PkbPlayPlanner::SolveKick(&speed, a, c, c, 0, 0.0f, 0, 0, 1.0f);
    EXPECT_FLOAT_EQ(t, PkbPlayPlanner::KickTime(0, a, c, speed, 1.0f));
}

TEST_F(Planner, DirectionAndKeeperClasses) {
    const float o[3] = {0, 0, 0};
    // With 65536 units to the circle the limits 9102 and 18204 are about 50 and 100 degrees. (1,
    // 1) lies at 45 and counts as ahead, (1, 0) at 90 as class 1, (-1, 0) on the other side as
    // class 3, and (1, -1) at 135 as class 2, behind.
    struct Case {
        float x, z;
        int32_t cls;
    } cases[] = {{0, 1, 0},  {1, 1, 0},  {1, 0, 1},    {-1, 0, 3},
                 {0, -1, 2}, {1, -1, 2}, {-1, 0.2f, 3}};
    for (const Case& c : cases) {
        const float to[3] = {c.x, 0, c.z};
        EXPECT_EQ(PkbPlayPlanner::DirectionClass(o, to, 9102, 18204), c.cls) << c.x << "," << c.z;
    }
    ASSERT_GE(keeper1, 0);
    float* k = positions.players[1][keeper1].now.position;
    // The keeper on his line, the shooter 10 out: straight on is class 2.
    k[0] = 0.0f;
    k[2] = L / 2;
    At(0.0f, L / 2 - 10.0f);
    EXPECT_EQ(planner->KeeperClass(in), 2);
    // Keeper farther from the goal than the shooter.
    k[2] = L / 2 - 20.0f;
    EXPECT_EQ(planner->KeeperClass(in), 5);
    // Shooter out to the right, keeper off to the left of his line to him: q = 0 - kx > 2.
    k[0] = -3.0f;
    k[2] = L / 2;
    At(10.0f, L / 2 - 10.0f);
    EXPECT_EQ(planner->KeeperClass(in), 1);
    k[0] = 1.0f;  // within 2 of the line, on the other side
    // The shooter's line to the goal centre meets the goal line at x = 0, so the keeper's offset
    // is 0 - 1 = -1, inside the band of 2; before, it was 0 - (-3) = 3, outside it.
    EXPECT_EQ(planner->KeeperClass(in), 2);
}

TEST_F(Planner, ShotAimsByWeightsOrByTheSetPiece) {
    At(0.0f, L / 2 - 10.0f);
    positions.players[1][keeper1].now.position[2] = L / 2;
    // Situation 19: class 4. Every goal point lies ahead (sector 0, factor 10).
    frame.decision.record.attack.situation = 19;
    random.script = {0};
    PkbTarget t{};
    ASSERT_EQ(planner->RunTargetHandler(&t, 8, in), 1);
    EXPECT_EQ(t.code, 19);
    // One draw is made over the sum of all twelve weights: 28 x 10 = 280. Point 0 owns the draws 0
    // to 9 through its weight 1 x 10, so 0 picks it and 10 picks point 1.
    EXPECT_EQ(random.asked,
              (std::vector<int32_t>{(1 + 3 + 6 + 1 + 1 + 2 + 1 + 1 + 2 + 1 + 3 + 6) * 10}));
    float g[3];
    planner->GoalPoint(g, 0, 0);
    EXPECT_FLOAT_EQ(t.position[0], g[0]);
    EXPECT_FLOAT_EQ(t.position[1], g[1]);
    // A draw of 10 passes point 0 (weight 10): point 1.
    random.script = {10};
    random.next = 0;
    ASSERT_EQ(planner->RunTargetHandler(&t, 8, in), 1);
    planner->GoalPoint(g, 1, 0);
    EXPECT_FLOAT_EQ(t.position[1], g[1]);
    // A valid set-piece step takes its preset point without a draw.
    random.asked.clear();
    // The second value carries the goal point in its upper byte: 7 << 8 selects point 7.
    frame.aim = {2, 7 << 8};
    ASSERT_EQ(planner->RunTargetHandler(&t, 9, in), 1);
    EXPECT_EQ(t.code, 20);
    EXPECT_TRUE(random.asked.empty());
    planner->GoalPoint(g, 7, 0);
    EXPECT_FLOAT_EQ(t.position[0], g[0]);
    EXPECT_FLOAT_EQ(t.position[1], g[1]);
}

TEST_F(Planner, GoalPointsAndRoleReferences) {
    const PkbPitch* pitch = core->GetPitch();
    const float half = pitch->Value(10) / 2, h = pitch->Value(11);
    float g[3];
    // Point numbers are column x 3 + row. Point 11 is column 3, row 2, at 0.8 of the half width
    // and 0.9 of the height; point 3 is column 1, row 0, at 0.1 of the height. Side 1 aims at the
    // goal at -L / 2.
    planner->GoalPoint(g, 11, 0);
    EXPECT_FLOAT_EQ(g[0], half * 0.8f);
    EXPECT_FLOAT_EQ(g[1], h * 0.9f);
    EXPECT_FLOAT_EQ(g[2], L / 2);
    planner->GoalPoint(g, 3, 1);
    EXPECT_FLOAT_EQ(g[0], half * 0.2f);
    EXPECT_FLOAT_EQ(g[1], h * 0.1f);
    EXPECT_FLOAT_EQ(g[2], -L / 2);
    const PkbRoleRef refs[4] = {{2, {0, 3}}, {255, {0, 4}}, {7, {1, 5}}, {9, {1, 6}}};
    PkbPair out[8];
    // The output is indexed by role and not by list position. Roles 255 and 9 do not fit into the
    // eight entries and are skipped, which leaves 2, and entries without a role hold kPkbNoPair.
    EXPECT_EQ(PkbPlayPlanner::ListRoleRefs(out, refs), 2);
    EXPECT_EQ(out[2], (PkbPair{0, 3}));
    EXPECT_EQ(out[7], (PkbPair{1, 5}));
    EXPECT_EQ(out[0], kPkbNoPair);
}

TEST_F(Planner, KickToARunningReceiverMeetsHimOrFallsBackToTheNeededSpeed) {
    const float F[3] = {0, 0, 0}, Q[3] = {0, 0, 20}, P[3] = {0, 0, 30};
    const float m = PkbKickKind::Speed(0, 20.0f, 1.0f);
    ASSERT_GT(m, 0.0f);
    // A receiver as fast as the ball: the meeting has no solution (v^2 = o^2), so the kick goes
    // at the needed speed n = D / (r + t) with r = |Q - P| / v.
    const float busy = 100.0f;
    // The receiver has 10 units to run and 100 busy frames, the ball 20 units to cover, so n is
    // just under 0.2 and the kick takes over 100 frames, far above the minimum of 2.
    const float n = 20.0f / (10.0f / m + busy);
    float speed = 0.0f;
    const float t = PkbPlayPlanner::SolveKick(&speed, F, P, Q, 0, m, busy, 0.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_FLOAT_EQ(speed, n);
    EXPECT_FLOAT_EQ(t, std::max(20.0f / n, 2.0f));
    // A slow receiver running from beyond Q back towards the kicker: they meet on his way.
    const float v = 0.1f;
    const float slowBusy = 10.0f;
    const float t2 = PkbPlayPlanner::SolveKick(&speed, F, P, Q, 0, v, slowBusy, 0.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(t2));
    EXPECT_GT(t2, 0.0f);
    EXPECT_GT(speed, 0.0f);
    EXPECT_LE(speed, m);
}

TEST_F(Planner, AimZoneOfAStraightLowBall) {
    // From 10 in front of the goal, straight at its centre, facing the goal: a low ball passes
    // just right of the centre line of the goal (column 2) in the lowest row.
    const float F[3] = {0, 0, L / 2 - 10.0f}, G[3] = {0, 0, L / 2 - 9.0f}, T[3] = {0, 0, L / 2};
    const int32_t z = planner->AimZone(F, G, T, 0, 0);
    // Zones are numbered column x 3 + row like the goal points, so the remainder is the row and
    // the quotient the column.
    EXPECT_EQ(z % 3, 0);
    // A ball through the centre passes close to the border of columns 1 and 2, so either is
    // accepted.
    EXPECT_TRUE(z / 3 == 1 || z / 3 == 2) << z;
    // Aimed well to the side: the outer column.
    const float Gw[3] = {3.0f, 0, L / 2 - 9.0f};
    const int32_t w = planner->AimZone(F, Gw, T, 0, 0);
    EXPECT_TRUE(w / 3 == 0 || w / 3 == 3) << w;
}

TEST_F(Planner, TwoWayPickDrawsOnlyWhatItNeeds) {
    // The first draw decides between g and the other two: 0.2 takes g, 0.7 does not. The second,
    // made when both v and w are valid, takes w at 0.3 and v at 0.6. -1 and 1148 both count as
    // invalid; an invalid g costs no draw of its own, and a valid g without an alternative is
    // returned even on 0.9.
    struct Case {
        int32_t g, v, w;
        std::vector<float> draws;
        int32_t result;
        size_t used;
    } cases[] = {
        {10, 20, 30, {0.2f}, 10, 1},       {10, 20, 30, {0.7f, 0.3f}, 30, 2},
        {10, 20, 30, {0.7f, 0.6f}, 20, 2}, {-1, 20, 30, {0.3f}, 30, 1},
        {1148, 20, -1, {}, 20, 0},         {10, -1, 30, {0.9f}, 30, 1},
        {-1, -1, 1148, {}, -1, 0},         {10, -1, -1, {0.9f}, 10, 1},
    };
    for (const Case& c : cases) {
        random.floats = c.draws;
        random.nextFloat = 0;
        random.asked.clear();
        EXPECT_EQ(planner->TwoWayPick(c.g, c.v, c.w), c.result) << c.g << " " << c.v << " " << c.w;
        EXPECT_EQ(random.asked.size(), c.used) << c.g << " " << c.v << " " << c.w;
    }
}

TEST_F(Planner, PlaysWithoutARowInTheMotionSetsHaveNoMotion) {
    At(0.0f, 0.0f);
    PkbTarget t = kPkbNoTarget;
    t.position[2] = 3.0f;
    // Plays run from 0 to 52, so these three lie just past the end; each is tried with rows 0 to
    // 21.
    for (int32_t play = 53; play <= 55; ++play)
        for (int32_t row = 0; row < 22; ++row) {
            t.row = static_cast<uint8_t>(row);
            t.code = row <= 4 ? static_cast<uint8_t>(row) : 5;
            PkbMotionChoice c{};
            EXPECT_EQ(planner->ChooseMotion(&c, t, play, in), 0) << play << " " << row;
            EXPECT_EQ(planner->FindAnyMotion(&c, t, play, in, false), 0) << play << " " << row;
        }
    PkbMotionChoice c{};
    t.row = 22;
    EXPECT_EQ(planner->ChooseMotion(&c, t, 0, in), 0);
}

TEST_F(Planner, ABasicChoiceReceivesOneUnitPastTheTargetAndAMotionOfItsSet) {
    At(1.0f, 2.0f, 500);
    PkbTarget t{0, 0, {1.0f, 0.0f, 5.0f}, 0};
    PkbMotionChoice c{};
    ASSERT_EQ(planner->BasicMotionChoice(&c, t, in), 1);
    EXPECT_EQ(c.start[0], 1.0f);
    EXPECT_EQ(c.start[2], 2.0f);
    EXPECT_EQ(c.startFacing, 500);
    EXPECT_EQ(c.anchor, 255);
    // The way from start to target goes from (1, 2) to (1, 5), and the receiving point lies 1
    // further in the same direction, at z = 6.
    EXPECT_FLOAT_EQ(c.receive[2], 6.0f);
    EXPECT_EQ(c.kickValue, FLT_MAX);
    // Some play has a row-0 motion; the choice takes set 1, flags 2, and it is valid.
    bool found = false;
    for (int32_t play = 0; play < 53 && !found; ++play) {
        if (planner->ChooseMotion(&c, t, play, in) == 1) {
            found = true;
            EXPECT_TRUE(PkbPlayPlanner::ValidMotion(c.motion));
            EXPECT_EQ(c.flags, 2);
        }
    }
    EXPECT_TRUE(found);
    in.actor = kPkbNoPair;
    EXPECT_EQ(planner->BasicMotionChoice(&c, t, in), 0);
}

TEST_F(Planner, PassHeightByDistanceAndTheOpponentsNearThePath) {
    At(0.0f, 0.0f);
    struct Case {
        float z;        // the receiver stands at his planned point straight ahead
        int opponents;  // at the midpoint of the pass
        int32_t row;
    };
    // The limit is on the squared distance: 99 stays below 100 and gives the ground pass despite
    // two opponents, while 11 x 11 = 121 lets the opponents decide.
    const Case cases[] = {
        {std::sqrt(99.0f), 2, 5},  // below 100: the ground pass
        {11.0f, 0, 5},             // the midpoint test finds nobody
        {11.0f, 2, 6},             // two opponents on the path: lofted
        {0.5f, 0, -1},             // too close
    };
    for (const Case& c : cases) {
        Receiver(0.0f, c.z, 0.0f, c.z);
        // Opponents outside the case are both inactive in the defence plan and moved to (30, 40),
        // clear of a pass along x = 0; the others stand 0.1 apart at half its length.
        for (int32_t k = 0; k < 11; ++k) {
            frame.decision.record.defence.slots[k].active = k < c.opponents ? 1 : 0;
            positions.players[1][k].now.position[0] = k < c.opponents ? 0.1f * k : 30.0f;
            positions.players[1][k].now.position[2] = k < c.opponents ? c.z * 0.5f : 40.0f;
        }
        PkbTarget out = kPkbNoTarget;
        const int32_t ok = planner->ChoosePassHeight(&out, {0, 7}, 0, in, false);
        if (c.row < 0) {
            EXPECT_EQ(ok, 0) << c.z;
        } else {
            EXPECT_EQ(out.row, c.row) << c.z << " " << c.opponents;
        }
    }
}

TEST_F(Planner, SkillKindsFitTheirTargetRows) {
    struct Case {
        int32_t kind;
        std::vector<int8_t> rows;
    };
    const Case cases[] = {{0, {8, 9}},
                          {5, {8}},
                          {4, {9}},
                          {12, {5, 8}},
                          {14, {11, 12, 13, 14, 15}},
                          {33, {8, 9, 5, 6}},
                          {37, {20}},
                          {57, {11, 15}},
                          {59, {0, 1, 2, 3, 4}},
                          {34, {}},
                          {58, {}}};
    for (const Case& c : cases) {
        // A kind's rows come as five entries, filled up with -1. Kinds 34 and 58 have a list
        // without rows, which is not the same as the null pointer for a kind outside 0 to 59.
        const int8_t* rows = PkbPlayPlanner::GetSkillKindRow(c.kind);
        ASSERT_NE(rows, nullptr) << c.kind;
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(rows[i], i < static_cast<int32_t>(c.rows.size()) ? c.rows[i] : -1)
                << c.kind << " " << i;
    }
    EXPECT_EQ(PkbPlayPlanner::GetSkillKindRow(60), nullptr);
    EXPECT_EQ(PkbPlayPlanner::GetSkillKindRow(-1), nullptr);
}

TEST_F(Planner, ASkillsMotionComesFromItsKindsList) {
    At(0.0f, 0.0f, 0);
    PkbTarget t{0, 0, {0.0f, 0.0f, 5.0f}, 0};  // straight ahead: sector 0
    const auto one = PkbMotionListSet::One();
    // Here side is 1 for the acting side and 0 for the other, and list is the place in motion set
    // 1 from which the kind's motion must come.
    struct Case {
        int32_t row, kind, side, list;  // list -1: no motion
    };
    const Case cases[] = {
        {0, 17, 1, 5},  {2, 44, 1, 11}, {0, 29, 0, 6},
        {0, 31, 0, 0},  {0, 17, 0, -1},  // kind 17 has a list for the acting side only
        {0, 29, 1, -1},                  // and kind 29 for the other side only
    };
    for (const Case& c : cases) {
        t.row = static_cast<uint8_t>(c.row);
        for (int32_t play = 0; play < 53; ++play) {
            PkbMotionChoice m{};
            const int32_t ok = planner->ChooseSkillMotion(&m, t, play, in, c.kind, c.side);
            // The expected motion is the first id of that list. Where a play holds an invalid id
            // there, the call must report 0 instead of returning it.
            const int32_t id = c.list >= 0 ? one.At(play)->lists[c.list].ids[0] : -1;
            EXPECT_EQ(ok, PkbPlayPlanner::ValidMotion(id) ? 1 : 0) << c.kind << " " << play;
            if (ok != 0) {
                EXPECT_EQ(m.motion, id);
                EXPECT_EQ(m.flags, 2);
            }
        }
    }
    // Rows 10 and 19 have no skill motion for any kind.
    for (int32_t row : {10, 19})
        for (int32_t kind = 0; kind < 60; ++kind)
            for (int32_t side = 0; side < 2; ++side) {
                t.row = static_cast<uint8_t>(row);
                PkbMotionChoice m{};
                EXPECT_EQ(planner->ChooseSkillMotion(&m, t, 0, in, kind, side), 0);
            }
}

TEST_F(Planner, AFoulReactionIsSetNinesMotionOfTheSanctionCode) {
    At(0.0f, 0.0f, 0);
    PkbTarget t{0, 0, {0.0f, 0.0f, 5.0f}, 0};
    const auto nine = PkbMotionListSet::Nine();
    int32_t found = 0;
    for (int32_t play = 0; play < 53; ++play)
        for (int32_t code = 0; code < 14; ++code) {
            PkbMotionChoice m{};
            // The sanction code serves directly as an index into the first list of set 9, so the
            // test itself must not look up codes 12 and 13.
            const int32_t id = code < 12 ? nine.At(play)->lists[0].ids[code] : -1;
            const int32_t ok = planner->FoulMotion(&m, t, play, in, code);
            // Codes 12 and 13 find no entry: set 9 has twelve.
            EXPECT_EQ(ok, PkbPlayPlanner::ValidMotion(id) ? 1 : 0) << play << " " << code;
            if (ok != 0) {
                EXPECT_EQ(m.motion, id);
                EXPECT_EQ(m.flags, 0);
                EXPECT_EQ(m.startFacing, 0);
                ++found;
            }
        }
    EXPECT_GT(found, 0);
    // Without an acting player the reaction starts from the empty start.
    in.actor = kPkbNoPair;
    for (int32_t play = 0; play < 53; ++play) {
        const int32_t id = nine.At(play)->lists[0].ids[3];
        if (!PkbPlayPlanner::ValidMotion(id))
            continue;
        PkbMotionChoice m{};
        ASSERT_EQ(planner->FoulMotion(&m, t, play, in, 3), 1);
        EXPECT_EQ(m.motion, id);
        EXPECT_EQ(m.anchor, 255);
        EXPECT_EQ(m.kickValue, 0.0f);
        EXPECT_EQ(m.start[2], 0.0f);
        break;
    }
}

TEST_F(Planner, SkillCandidatesOfThePlaysParticipants) {
    At(0.0f, 0.0f, 0);
    PkbTarget t{8, 0, {0.0f, 0.0f, 5.0f}, 0};
    PkbMotionChoice own{};
    // Motion 100 marks this plan, so that its copy in a candidate can be recognised.
    own.motion = 100;
    // Gives the player in that slot one selected play style, which decides the skills he offers.
    auto style = [&](int32_t side, int32_t slot, int32_t id) {
        SquadMember* m = core->GetTeam(side)->GetPlayerBySlot(slot)->GetMember();
        m->play_style_index = 0;
        m->play_styles[0] = id;
    };
    PkbSkillCandidate table[2][5];
    auto count = [&](int32_t side) {
        int32_t n = 0;
        for (const PkbSkillCandidate& c : table[side])
            n += c.used;
        return n;
    };
    // Style 4 makes the actor in role 1 offer one skill, and style 0 gives the opponent in role 3
    // none.
    roles[0] = {1, {0, 9}};
    roles[1] = {3, {1, 4}};
    style(0, 9, 4);
    style(1, 4, 0);
    // Codes 52, -1 and 200 have no skill row; code 33 (kind 38) copies the candidate's plan.
    ASSERT_TRUE(planner->ListSkillCandidates(table, t, 0, own, in));
    ASSERT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(table[0][0].skill, 33);
    EXPECT_EQ(table[0][0].role, 1);
    EXPECT_EQ(table[0][0].plan.motion, 100);
    // Plays 42 and 46 and target code 22 take no skill.
    EXPECT_FALSE(planner->ListSkillCandidates(table, t, 42, own, in));
    EXPECT_FALSE(planner->ListSkillCandidates(table, t, 46, own, in));
    PkbTarget t22 = t;
    t22.code = 22;
    EXPECT_FALSE(planner->ListSkillCandidates(table, t22, 0, own, in));
    // Five a side at most; kind 38 ignores the side; role 3 sits out the shoot-out.
    style(0, 9, 5);
    roles[2] = {2, {0, 8}};
    style(0, 8, 5);
    style(1, 4, 5);
    ASSERT_TRUE(planner->ListSkillCandidates(table, t, 0, own, in));
    // Side 0 now has two participants with style 5 and still stops at five.
    EXPECT_EQ(count(0), 5);
    EXPECT_EQ(count(1), 5);
    frame.period.period = 4;
    ASSERT_TRUE(planner->ListSkillCandidates(table, t, 0, own, in));
    EXPECT_EQ(count(1), 0);
    roles[0].role = 7;  // role 7 is never asked
    roles[2].role = 7;
    // Period 4 is still set, so role 3 remains out as well; with nobody left to ask, the call
    // returns false.
    EXPECT_FALSE(planner->ListSkillCandidates(table, t, 0, own, in));
}
