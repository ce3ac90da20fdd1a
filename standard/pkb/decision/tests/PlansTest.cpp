/*
 * Checks the planning stages of the decision object one by one: building and updating a side's
 * plan, balancing zones, selecting attack and defence tasks, assigning markers and finishing the
 * targets. The fixture first spreads both teams over fixed places, and the tests then set ball,
 * restart, period or plan entries in the shared frame and in Record() before calling a stage
 * directly. Results are read back from the plan, the record or the positions block handed to the
 * call, since the stages write through their pointers. Expected coordinates are mostly derived
 * from the pitch and the cell grid, so they follow the pitch's size. Stages that use history get a
 * previous snapshot as well, and several tests pass null to pin down what happens without one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/decision/tests/DecisionFixture.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

class Plans : public Decision {
  protected:
    // The base set-up has to come first, because the lines after it already use the system and
    // core it provides. The grid and pitch pointers stored here are borrowed, not owned.
    void SetUp() override {
        Decision::SetUp();
        auto* timeline =
            dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
        // A null here means that the component is absent or of another type. The fatal check
        // leaves SetUp before the pointer is used, and gtest then skips the test body.
        ASSERT_NE(timeline, nullptr);
        grid = &timeline->GetGrid();
        pitch = core->GetPitch();
        L = pitch->GetLength();
        W = pitch->GetWidth();
        // The players' motion values, as the match start gives them.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot))
                    p->Recompute();
        // Gives two facing groups with no two players on the same place: x runs from -15 to 15 by
        // slot, side 0 takes z -5 to -15 and side 1 takes z 5 to 15. Slot 4, for example, stands
        // at x -3 and z -9 or 9. Several tests rely on these places without setting their own.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot) {
                float* p = frame.positions.players[side][slot].atAction.position;
                p[0] = -15.0f + 3.0f * slot;
                p[2] = side == 0 ? -5.0f - slot : 5.0f + slot;
                // Both poses must agree, or a stage reading the current pose would see another
                // place than one reading the pose at the action. The height in p[1] is copied as
                // it was.
                std::memcpy(frame.positions.players[side][slot].now.position, p, sizeof(float) * 3);
            }
    }
    // Compares floats exactly, because two runs on equal input must give identical plans and not
    // merely close ones. Height is left out of the comparison.
    static void ExpectSamePlans(const PkbDecisionRecord& a, const PkbDecisionRecord& b) {
        for (int32_t p = 0; p < 2; ++p) {
            const PkbSidePlan& x = p == 0 ? a.attack : a.defence;
            const PkbSidePlan& y = p == 0 ? b.attack : b.defence;
            for (int32_t i = 0; i < 11; ++i) {
                EXPECT_EQ(x.slots[i].slot, y.slots[i].slot);
                EXPECT_EQ(x.slots[i].secondCell, y.slots[i].secondCell);
                EXPECT_EQ(x.slots[i].target[0], y.slots[i].target[0]);
                EXPECT_EQ(x.slots[i].target[2], y.slots[i].target[2]);
            }
        }
        // The counts are checked fatally so that the loop runs over entries valid in both records.
        // A failure leaves this helper only; the calling test goes on.
        ASSERT_EQ(a.attack.attackCount, b.attack.attackCount);
        for (int32_t i = 0; i < a.attack.attackCount; ++i)
            EXPECT_EQ(a.attack.attack[i].slot, b.attack.attack[i].slot);
        ASSERT_EQ(a.threatCount, b.threatCount);
        for (int32_t i = 0; i < a.threatCount; ++i)
            EXPECT_EQ(a.threats[i].marker, b.threats[i].marker);
    }
    // Distance over the ground; the height at index 1 is ignored.
    static float Flat(const float a[3], const float b[3]) {
        return std::hypot(a[0] - b[0], a[2] - b[2]);
    }
    const AreaCellGrid* grid = nullptr;
    const PkbPitch* pitch = nullptr;
    float L = 0.0f, W = 0.0f;
};

TEST_F(Plans, ShapedRunsFollowTheirDepthAndLateralRules) {
    PkbPositions positions = PkbSnapshot::Template().positions;
    positions.lines[1].atAction.point[2] = 20.0f;  // the other side's line at z 20
    // The player's own x is put far outside, so that lateral rule 4 has to pull it back to the
    // edge value instead of passing it through.
    positions.players[0][4].atAction.position[0] = 40.0f;
    // With the ball at (2, 10) the expected numbers follow directly: 10 + 4 = 14 for the least
    // depth, 2 - 4 = -2 for lateral rule 0 and 2 + 5 = 7 for lateral rule 7.
    frame.outcome.ball.position[0] = 2.0f;
    frame.outcome.ball.position[2] = 10.0f;
    const float zs = pitch->spotPos.z, gw = pitch->Value(10), edge = W * 0.5f - 1.0f;
    // The rows test one axis at a time: depth 9 leaves z alone, and laterals 3 and 9 leave x
    // alone. Here x and z are the starting target, ex and ez the shaped one.
    struct Case {
        int32_t depth, lateral;
        float x, z;
        float ex, ez;
    };
    const Case cases[] = {
        {0, 3, 10.0f, 5.0f, 10.0f, 14.0f},   // at least 4 ahead of the ball
        {0, 3, 10.0f, 25.0f, 10.0f, 19.5f},  // and 0.5 short of the line
        {1, 3, 10.0f, 0.0f, 10.0f, std::fmin(19.5f, zs)},
        {2, 3, 10.0f, 0.0f, 10.0f, zs},
        {9, 0, 10.0f, 3.0f, -2.0f, 3.0f},  // x = 0 is within 4 of the ball: 4 to its left
        {9, 1, 0.0f, 3.0f, gw * 0.5f + 5.0f, 3.0f},
        {9, 2, 0.0f, 3.0f, -(gw * 0.5f + 5.0f), 3.0f},
        {9, 4, 0.0f, 3.0f, edge, 3.0f},  // the player's own x, kept off the touchline
        {9, 5, 0.0f, 3.0f, W * 0.5f - 5.0f, 3.0f},
        {9, 7, 3.0f, 3.0f, 7.0f, 3.0f},  // kept 5 outside the ball's x
        {9, 9, 3.0f, 3.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        // The target is shaped in place, so each case needs a fresh one.
        float t[3] = {c.x, 0.0f, c.z};
        decision->ShapeRunTarget(t, {0, 4}, c.depth, c.lateral, &frame, &positions);
        EXPECT_FLOAT_EQ(t[0], c.ex) << c.depth << "/" << c.lateral;
        EXPECT_FLOAT_EQ(t[2], c.ez) << c.depth << "/" << c.lateral;
    }
    // Without a previous frame rows 27 and 37 shape (2, 0) and (4, 2); with one they take the
    // previous final position.
    float t[3] = {10.0f, 0.0f, 0.0f};
    // The arguments point at t, so every RunAttackMove call below rewrites the same target and
    // starts from the result of the call before.
    PkbDecision::MoveArgs m{t, {0, 4}, &frame, &Record().attack, nullptr, &positions, nullptr};
    ASSERT_EQ(decision->RunAttackMove(27, m), 1);
    // Lateral rule 0 again: x 10 ends 4 to the left of the ball's x of 2.
    EXPECT_FLOAT_EQ(t[0], -2.0f);
    EXPECT_FLOAT_EQ(t[2], zs);
    ASSERT_EQ(decision->RunAttackMove(37, m), 1);
    EXPECT_FLOAT_EQ(t[0], -(gw * 0.5f + 5.0f));
    PkbSnapshot prev = PkbSnapshot::Template();
    // Side and slot match the pair {0, 4} in the arguments, so slot 4's final position is the one
    // expected back.
    prev.side = 0;
    prev.decision.record.attack.finals[4][0] = 6.0f;
    prev.decision.record.attack.finals[4][2] = 8.0f;
    m.previous = &prev;
    ASSERT_EQ(decision->RunAttackMove(27, m), 1);
    EXPECT_FLOAT_EQ(t[0], 6.0f);
    EXPECT_FLOAT_EQ(t[2], 8.0f);
}

TEST_F(Plans, FreshKickOffTargetsAreFreeCellCentres) {
    frame.restart.kind = 0;
    frame.outcome.ball.position[0] = frame.outcome.ball.position[2] = 0.0f;
    PkbPositions scratch = PkbSnapshot::Template().positions;
    // The index serves as plan kind and as side at once: team 0 attacks and team 1 defends.
    for (int32_t kind = 0; kind < 2; ++kind) {
        PkbSidePlan& plan = kind == 0 ? Record().attack : Record().defence;
        ASSERT_EQ(decision->BuildSidePlan(&plan, &Record(), kind, kind, &frame, &scratch), 1);
        // Declared inside the loop, so a cell must be unique within one side; the two sides may
        // use the same cell.
        std::set<int32_t> cells;
        int32_t active = 0;
        for (const PkbPlanSlot& s : plan.slots) {
            if (s.active == 0) {
                continue;
            }
            ++active;
            float c[3];
            // The return value shows that the slot names a real cell. Without this check c could
            // be compared without having been filled.
            ASSERT_EQ(grid->CellCentre(c, s.secondCell), 1);
            EXPECT_FLOAT_EQ(s.target[0], c[0]);
            EXPECT_FLOAT_EQ(s.target[2], c[2]);
            // insert reports false in second when the cell is already in the set, which reveals
            // two players sent to one place.
            EXPECT_TRUE(cells.insert(s.secondCell).second) << "shared cell " << s.secondCell;
        }
        // Inactive slots are skipped above, so without this count a plan with nobody active would
        // pass.
        EXPECT_EQ(active, 11);
    }
    // Without a plan nothing is built.
    EXPECT_EQ(decision->BuildSidePlan(nullptr, &Record(), 0, 0, &frame, &scratch), 0);
}

TEST_F(Plans, PenaltyKeeperStartsOnHisLineAndTargetsStayOnThePitch) {
    frame.restart.kind = 5;
    frame.restart.spot[2] = L * 0.5f - 11.0f;
    // The ball lies on the restart spot, 11 in front of the goal line at +z.
    frame.outcome.ball.position[2] = frame.restart.spot[2];
    PkbPositions scratch = PkbSnapshot::Template().positions;
    ASSERT_EQ(decision->BuildSidePlan(&Record().defence, &Record(), 1, 1, &frame, &scratch), 1);
    // Side 1's own goal line is at +z in world coordinates.
    EXPECT_FLOAT_EQ(scratch.players[1][keeper[1]].now.position[2], L * 0.5f - 0.5f);
    for (const PkbPlanSlot& s : Record().defence.slots) {
        // Depth may reach the goal line but not pass it, while sideways half a unit beyond the
        // touchline is still accepted.
        EXPECT_LE(std::fabs(s.target[2]), L * 0.5f);
        EXPECT_LE(std::fabs(s.target[0]), W * 0.5f + 0.5f);
    }
}

TEST_F(Plans, ShootOutLinesBothSidesUp) {
    // This period value alone asks for the line-up; no restart is set in this test.
    frame.period.period = 4;
    PkbPositions scratch = PkbSnapshot::Template().positions;
    ASSERT_EQ(decision->BuildSidePlan(&Record().attack, &Record(), 0, 0, &frame, &scratch), 1);
    // Team 0 of plan kind 0: from (-5, 0, 15) a step of -1 per slot.
    for (int32_t i = 0; i < 11; ++i) {
        const PkbPlanSlot& s = Record().attack.slots[i];
        ASSERT_EQ(s.active, 1);
        EXPECT_EQ(s.zones[0], 3);
        EXPECT_EQ(s.zones[1], 2);
        EXPECT_EQ(s.cell, s.secondCell);
        // The row is compared by cell and not by coordinate, so a target may sit anywhere that
        // maps to the same cell. Slot 10, the last one, belongs at x -15.
        const float p[3] = {-5.0f - static_cast<float>(i), 0.0f, 15.0f};
        EXPECT_EQ(s.cell, grid->IndexAtPoint(p)) << i;
    }
}

TEST_F(Plans, ZoneBalanceLetsATeamMateCoverButNeverTheKeeper) {
    PkbSidePlan& plan = Record().attack;
    // The region holds the depth bounds first and the sideways bounds after them. It spans the
    // whole pitch here, so no player falls outside it.
    plan.region[0] = -L * 0.5f;
    plan.region[1] = L * 0.5f;
    plan.region[2] = -W * 0.5f;
    plan.region[3] = W * 0.5f;
    plan.situation = 2;  // a free code: every take-over is favoured
    PkbPositions& positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        PkbPlanSlot& s = plan.slots[i];
        s.active = 1;
        s.slot = i;
        const float c[3] = {-15.0f + 3.0f * i, 0.0f, -20.0f + 2.0f * i};
        s.cell = grid->IndexAtPoint(c);
        // Entries 0 and 2 are depth bands, 1 and 3 lateral ones. Each pair starts equal, which
        // means that everybody is in the band he was planned for: slots 0 to 3 in the back, 4 to 7
        // in the middle, 8 to 10 in front.
        s.zones[0] = s.zones[2] = static_cast<int8_t>(i < 4 ? 0 : (i < 8 ? 1 : 2));
        s.zones[1] = s.zones[3] = 2;
        // Each player stands on the centre of his own cell, so nobody is nearer to a team-mate's
        // place than its owner and the first call must change nothing.
        grid->CellCentre(positions.players[0][i].atAction.position, s.cell);
    }
    // The opponents crowd the back band.
    for (PkbPlayerPlan& p : positions.players[1])
        p.atAction.position[2] = -20.0f;
    const PkbSidePlan before = plan;
    decision->BalanceZones(&plan, 0, 0, &frame, &positions, nullptr);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(plan.slots[i].slot, before.slots[i].slot);
    // A back-band player gone 250 up the pitch: the keeper stands on his cell, a team-mate 101
    // short of it, everybody else far away; only the team-mate may cover.
    const int32_t out = keeper[0] == 1 ? 2 : 1, mate = keeper[0] == 9 ? 10 : 9;
    // The second depth band now differs from the planned one, which marks this player as away from
    // his zone.
    plan.slots[out].zones[2] = 3;
    float cell[3];
    grid->CellCentre(cell, plan.slots[out].cell);
    // The shift must come before the three placements below. Done afterwards, it would carry the
    // absent player, the keeper and the team-mate away as well.
    for (PkbPlayerPlan& p : positions.players[0])
        p.atAction.position[2] += 400.0f;
    positions.players[0][out].atAction.position[2] = cell[2] + 250.0f;
    // At distance zero the keeper would win any choice made by distance alone, so the check on his
    // slot proves that he is excluded.
    std::memcpy(positions.players[0][keeper[0]].atAction.position, cell, sizeof cell);
    float* m = positions.players[0][mate].atAction.position;
    m[0] = cell[0];
    // The owner is 250 from the cell and the team-mate 101, a gain of 149 that clears the margin
    // of 100. With the 151 used further down the gain is 99, and the take-over must not happen.
    m[2] = cell[2] + 101.0f;
    // Balancing edits the plan in place, so it works on a copy and the same starting plan serves
    // the second attempt.
    PkbSidePlan tried = plan;
    decision->BalanceZones(&tried, 0, 0, &frame, &positions, nullptr);
    EXPECT_EQ(tried.slots[keeper[0]].slot, keeper[0]);
    // The array index is the player, while the slot field names whose place he fills. A take-over
    // therefore shows as an index that differs from the slot, together with the other player's
    // cell.
    EXPECT_EQ(tried.slots[mate].slot, out);
    EXPECT_EQ(tried.slots[mate].cell, before.slots[out].cell);
    // 151 short of the cell the margin of 100 is not met: nobody covers.
    m[2] = cell[2] + 151.0f;
    tried = plan;
    decision->BalanceZones(&tried, 0, 0, &frame, &positions, nullptr);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(tried.slots[i].slot, before.slots[i].slot);
}

TEST_F(Plans, AttackingTasksByListRowAndLimit) {
    PkbPositions positions = frame.positions;
    PkbSidePlan& plan = Record().attack;
    for (int32_t i = 0; i < 11; ++i)
        Activate(&plan, i, -15.0f + 3.0f * i, 0.0f);
    Record().depthZone = 1;
    // Code 9 has no list and code 20 an empty one: every finishing code is a behaviour row's.
    for (int32_t code : {9, 20}) {
        plan.situation = code;
        ASSERT_EQ(decision->SelectAttackCandidates(&plan, &Record(), &frame, frame.timings,
                                                   &positions, nullptr),
                  1);
        EXPECT_EQ(plan.attackCount, 0);
        for (int32_t o = 0; o < 11; ++o) {
            const PkbPlayer* p = core->GetTeam(0)->GetPlayerBySlot(o);
            const auto* row = PkbBehaviourTable::At(1, 0, 0, p->GetPositionCode());
            // The expected code is looked up through each player's position code; 255 stands for a
            // position that has no row.
            EXPECT_EQ(plan.finishing[o], row != nullptr ? row->bytes[5] : 255) << o;
        }
    }
    // A style or position code outside 0..13 is no row.
    EXPECT_EQ(PkbBehaviourTable::At(1, 0, 0, 14), nullptr);
    EXPECT_EQ(PkbBehaviourTable::At(1, 0, 0, -1), nullptr);
    // The empty entries.
    EXPECT_EQ(plan.attack[0].kind, -1);
    // An unused entry carries -1 in kind and hold but 0 in slot. Slot 0 is also a real player, so
    // the slot alone cannot tell whether an entry is empty.
    EXPECT_EQ(plan.attack[0].hold, -1);
    EXPECT_EQ(plan.attack[0].slot, 0);
    EXPECT_EQ(decision->SelectAttackCandidates(nullptr, &Record(), &frame, frame.timings,
                                               &positions, nullptr),
              0);
}

TEST_F(Plans, DefendingTasksByZone) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        Activate(&Record().attack, i, -15.0f + 3.0f * i, 0.0f);
        Activate(&Record().defence, i, -15.0f + 3.0f * i, 3.0f);
    }
    Record().defence.situation = 0;  // no row: the zone lists
    // One defender stands between the ball and his goal, the others far from it.
    const int32_t challenger = keeper[1] == 2 ? 3 : 2;
    for (int32_t i = 0; i < 11; ++i)
        positions.players[1][i].atAction.position[2] = i == challenger ? 30.0f : -20.0f;
    positions.players[1][challenger].atAction.position[0] = 0.0f;
    for (const int32_t zone : {0, 3}) {
        // The zone is written by hand and the ball moved to match it, because candidate selection
        // is called alone here, without the build that precedes it.
        Record().depthZone = static_cast<int8_t>(zone);
        Record().lane = 0;
        frame.outcome.ball.position[2] = zone == 3 ? 25.0f : -25.0f;
        ASSERT_EQ(decision->SelectDefenceCandidates(&Record().defence, &Record().attack, &Record(),
                                                    &frame, frame.timings, &positions, nullptr),
                  1);
        if (zone == 0) {
            EXPECT_EQ(Record().defence.defenceCount, 0);
        } else {
            ASSERT_EQ(Record().defence.defenceCount, 1);
            EXPECT_EQ(Record().defence.defence[0].kind, 0);
            // With the ball at z 25 and side 1's goal at +z, only the player at z 30 is between
            // them; those at z -20 are on the far side.
            EXPECT_EQ(Record().defence.defence[0].slot, challenger);
        }
    }
}

TEST_F(Plans, NoThreatsInTheShootOut) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        Activate(&Record().attack, i, 0.0f, -30.0f);
        Activate(&Record().defence, i, 0.0f, -30.0f);
    }
    // A leftover count from earlier work; the call has to clear it even though it assigns nobody.
    Record().threatCount = 3;
    frame.period.period = 5;
    ASSERT_EQ(decision->AssignMarkers(&Record(), &frame, frame.timings, &positions, nullptr), 1);
    EXPECT_EQ(Record().threatCount, 0);
    for (const PkbThreat& t : Record().threats) {
        EXPECT_EQ(t.mode, -1);
        EXPECT_EQ(t.depthBand, 255);
        // FLT_MIN is the smallest positive normal float, so an empty entry scores just above zero
        // and not far below it.
        EXPECT_EQ(t.score, FLT_MIN);
    }
    // In open play the same crowd at the defenders' goal is marked, the keeper never in a
    // mode other than the designated attacker's or cover.
    frame.period.period = 1;
    ASSERT_EQ(decision->AssignMarkers(&Record(), &frame, frame.timings, &positions, nullptr), 1);
    EXPECT_GT(Record().threatCount, 0);
    // The order is only roughly descending: a following score may be higher by less than 1. A 5.0
    // before a 5.9 passes, a 5.0 before a 6.0 does not.
    for (int32_t i = 0; i + 1 < Record().threatCount; ++i)
        EXPECT_GT(Record().threats[i].score - Record().threats[i + 1].score, -1.0f);
}

TEST_F(Plans, FinalTargetsKeepOffTheBallAndTheSpot) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        Activate(&Record().attack, i, -15.0f + 3.0f * i, 20.0f);
        Activate(&Record().defence, i, -15.0f + 3.0f * i, 20.0f);
    }
    for (uint8_t& f : Record().attack.finishing)
        f = 255;
    frame.outcome.reach = 1.0f;  // g = 2.5
    // The targets at z 20 are 40 or more from the ball, far beyond g + 5 = 7.5.
    frame.outcome.ball.position[2] = 60.0f;
    // In open play players at least g + 5 from the ball keep their targets exactly.
    const PkbDecisionRecord before = Record();
    ASSERT_EQ(decision->FinishTargets(&Record(), &frame, &positions), 1);
    for (int32_t i = 0; i < 11; ++i) {
        if (i != keeper[0]) {  // the keeper is spread whatever his distance
            EXPECT_EQ(Record().attack.slots[i].target[0], before.attack.slots[i].target[0]);
        }
        if (i != keeper[1]) {
            EXPECT_EQ(Record().defence.slots[i].target[2], before.defence.slots[i].target[2]);
        }
        // The finished target is also stored in finals, where attack rows 27 and 37 look for it
        // when this record belongs to the previous frame.
        EXPECT_EQ(Record().attack.finals[i][0], Record().attack.slots[i].target[0]);
    }
    // At a restart far from everybody only the spread moves the targets: a quarter cell
    // outwards (inwards for the defending side), odd and even slots apart in depth, the keepers
    // only sideways.
    frame.restart.kind = 4;
    frame.restart.spot[2] = -30.0f;
    // Starts again from the unfinished record; Record() has been through one finish already, and
    // its keepers have moved.
    PkbDecisionRecord spread = before;
    ASSERT_EQ(decision->FinishTargets(&spread, &frame, &positions), 1);
    const float q = grid->GetCellSize() / 4.0f;
    for (int32_t i = 0; i < 11; ++i) {
        const float* a0 = before.attack.slots[i].target;
        const float* a1 = spread.attack.slots[i].target;
        const float* d1 = spread.defence.slots[i].target;
        // Slot 5 has x 0, which counts as the positive side: the attacker moves by +q and the
        // defender by -q.
        const float out = a0[0] < 0.0f ? -q : q;
        EXPECT_FLOAT_EQ(a1[0] - a0[0], out) << i;
        // Both plans were given the same starting targets, so the attack's old value can stand in
        // for the defence's.
        EXPECT_FLOAT_EQ(d1[0] - a0[0], -out) << i;
        const float dz = i % 2 == 1 ? q : -q;
        EXPECT_FLOAT_EQ(a1[2] - a0[2], i == keeper[0] ? 0.0f : dz) << i;
        EXPECT_FLOAT_EQ(d1[2] - a0[2], i == keeper[1] ? 0.0f : dz) << i;
    }
    // At a free kick everybody ends at least the restart distance from the spot.
    frame.restart.kind = 4;
    frame.restart.spot[0] = 0.0f;
    frame.restart.spot[2] = 20.0f;
    // On the spot itself there is no direction in which to push the player away, so this covers a
    // distance of zero.
    Record().attack.slots[5].target[0] = 0.0f;  // right on the spot
    ASSERT_EQ(decision->FinishTargets(&Record(), &frame, &positions), 1);
    // The half unit is a margin on top of the pitch's distance, and the small tolerance in the
    // checks allows for float rounding.
    const float distance = pitch->Value(13) + 0.5f;
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_GE(Flat(Record().attack.slots[i].target, frame.restart.spot), distance - 1e-4f);
        EXPECT_GE(Flat(Record().defence.slots[i].target, frame.restart.spot), distance - 1e-4f);
    }
    // At a penalty both sides stay behind the penalty line; the defending keeper is exempt.
    frame.restart.kind = 5;
    frame.restart.spot[0] = pitch->spotPos.x;
    frame.restart.spot[2] = pitch->spotPos.z;
    ASSERT_EQ(decision->FinishTargets(&Record(), &frame, &positions), 1);
    // The attack goes towards +z, so staying behind the line means a z no greater than this one.
    const float zp = L * 0.5f - pitch->Value(6) - 0.5f;
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_LE(Record().attack.slots[i].target[2], zp + 1e-4f);
        if (i != keeper[1]) {
            EXPECT_LE(Record().defence.slots[i].target[2], zp + 1e-4f);
        }
    }
}

TEST_F(Plans, TargetCodeGroupsAndTheHoldersChoice) {
    struct Case {
        int32_t code, group;
    };
    // Takes both ends of each range, where a shifted bound would show: 4 and 5, for example, fall
    // in different groups. 256 + 12 must land in the group of 12, so the bits above the low byte
    // do not count.
    for (const Case& c :
         {Case{0, 0}, Case{4, 0}, Case{5, 1}, Case{11, 1}, Case{12, 2}, Case{18, 2}, Case{19, 3},
          Case{20, 3}, Case{21, 4}, Case{23, 4}, Case{24, 5}, Case{29, 5}, Case{30, 6}, Case{31, 6},
          Case{32, 2}, Case{33, 0}, Case{-1, 0}, Case{256 + 12, 2}})
        EXPECT_EQ(PkbDecision::GetTargetCodeGroup(c.code), c.group) << c.code;
    PkbScoreSheet sheet{};
    PkbDecision::ChoiceArgs args{&sheet, &frame,    nullptr,         frame.candidates,
                                 0,      &Record(), &frame.positions};
    EXPECT_EQ(decision->ChooseCandidateAction(args), -1);  // no candidates
    // The count is no longer zero, so the empty list cannot explain the result; situation 21 is
    // expected to give no choice either.
    args.candidateCount = 2;
    Record().attack.situation = 21;
    EXPECT_EQ(decision->ChooseCandidateAction(args), -1);
}

TEST_F(Plans, BuildAndUpdateRepeatAndLeaveTheFramesBlock) {
    frame.restart.kind = 1;
    frame.restart.spot[0] = W * 0.5f;
    frame.restart.spot[2] = 5.0f;
    frame.outcome.ball.position[0] = W * 0.5f;
    frame.outcome.ball.position[2] = 5.0f;
    // Two separate copies keep the first build from influencing the second, and leave the frame as
    // a reference for the byte comparison.
    PkbSnapshot a = frame, b = frame;
    ASSERT_EQ(decision->BuildPlans(&a.decision.record, &a, a.timings), 1);
    ASSERT_EQ(decision->BuildPlans(&b.decision.record, &b, b.timings), 1);
    ExpectSamePlans(a.decision.record, b.decision.record);
    // Building may move players only in working storage; the positions inside the snapshot passed
    // in must keep every byte.
    EXPECT_EQ(std::memcmp(&a.positions, &frame.positions, sizeof a.positions), 0);
    // The restart's taker becomes the outcome's target.
    EXPECT_EQ(a.outcome.target.role, 1);
    EXPECT_EQ(a.outcome.target.pair.side, 0);
    PkbSnapshot next = a;
    next.serial = a.serial + 1;
    // The restart is over in the following frame, so the update continues the plans in open play
    // from snapshot a.
    next.restart = kPkbNoRestart;
    ASSERT_EQ(decision->UpdatePlans(&next.decision.record, &next, next.timings, &a), 1);
    for (const PkbSidePlan* plan : {&next.decision.record.attack, &next.decision.record.defence})
        for (const PkbPlanSlot& s : plan->slots) {
            // Updated targets stay half a unit inside the lines, which is stricter than the limits
            // checked for a freshly built penalty plan.
            EXPECT_LE(std::fabs(s.target[0]), W * 0.5f - 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(s.target[2]), L * 0.5f - 0.5f + 1e-4f);
        }
    EXPECT_EQ(decision->UpdatePlans(&next.decision.record, &next, next.timings, nullptr), 0);
}

}  // namespace

namespace {

TEST_F(Plans, HoldCountsGoDownWhileTheTakerKeepsHisKind) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i)
        Activate(&Record().attack, i, -15.0f + 3.0f * i, 0.0f);
    for (auto& side : frame.timings)
        for (PkbTimingRecord& t : side)
            t = {0.0f, 0.0f};
    // An outfield slot, so the keeper's special handling cannot affect the result.
    const int32_t x = keeper[0] == 6 ? 7 : 6;
    PkbSnapshot prev = PkbSnapshot::Template();
    prev.side = 0;
    PkbSidePlan& before = prev.decision.record.attack;
    Record().attack.situation = 15;  // receivers first: kind 15 goes on with its holder
    struct Case {
        // The values are kind, hold count and slot. The second entry of the first case is an empty
        // one.
        PkbAttackCandidate held[2];
        int8_t hold;
    };
    for (const Case& c : {Case{{{15, 5, x}, {-1, -1, 0}}, 4},    // one less than before
                          Case{{{17, 5, x}, {15, 3, x}}, 8}}) {  // he held another kind first
        before.attackCount = 2;
        before.attack[0] = c.held[0];
        before.attack[1] = c.held[1];
        ASSERT_EQ(decision->SelectAttackCandidates(&Record().attack, &Record(), &frame,
                                                   frame.timings, &positions, &prev),
                  1);
        ASSERT_GE(Record().attack.attackCount, 1);
        EXPECT_EQ(Record().attack.attack[0].kind, 15);
        EXPECT_EQ(Record().attack.attack[0].slot, x);
        EXPECT_EQ(Record().attack.attack[0].hold, c.hold);
        // Kind 15's finishing code.
        EXPECT_EQ(Record().attack.finishing[x], 3);
    }
}

TEST_F(Plans, DefendersOnOtherTasksNeverMark) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        // Each attacker is put 0.5 beside a defender, so every busy defender would be an obvious
        // marker if his task did not rule him out.
        float* d = positions.players[1][i].atAction.position;
        Activate(&Record().defence, i, d[0], d[2]);
        Activate(&Record().attack, i, d[0] + 0.5f, d[2]);  // every attacker next to a defender
        // Target and pose are made equal, so it makes no difference which of them a distance is
        // measured from.
        std::memcpy(positions.players[0][i].atAction.position, Record().attack.slots[i].target,
                    sizeof(float) * 3);
    }
    for (PkbPlanSlot& s : Record().defence.slots) {
        s.zones[0] = s.zones[2] = 1;
        s.zones[1] = s.zones[3] = 2;
    }
    const int32_t free = keeper[1] == 3 ? 4 : 3;
    int32_t n = 0;
    const int8_t kinds[] = {7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22, 23};
    for (int32_t i = 0; i < 11; ++i)
        if (i != free && i != keeper[1]) {
            // Everyone but the keeper and the free player gets a task, nine in all, and the count
            // stored after the loop must cover them.
            Record().defence.defence[n] = {kinds[n % 12], i};
            ++n;
        }
    Record().defence.defenceCount = n;
    ASSERT_EQ(decision->AssignMarkers(&Record(), &frame, frame.timings, &positions, nullptr), 1);
    EXPECT_GT(Record().threatCount, 0);
    int32_t marked = 0;
    for (int32_t i = 0; i < Record().threatCount; ++i) {
        const int32_t m = Record().threats[i].marker;
        // A marker of -1 means that the threat stays unmarked, which most must be with one
        // defender available.
        EXPECT_TRUE(m == free || m == -1) << m;
        marked += m == free ? 1 : 0;
    }
    // The free player must take exactly one attacker: zero would mean he was ruled out too, two
    // that he was used twice.
    EXPECT_EQ(marked, 1);
}

}  // namespace

namespace {

TEST_F(Plans, APreviousMarkerKeepsHisAttackerAndCountsTheTime) {
    PkbPositions positions = frame.positions;
    for (int32_t i = 0; i < 11; ++i) {
        float* d = positions.players[1][i].atAction.position;
        Activate(&Record().defence, i, d[0], d[2]);
        Activate(&Record().attack, i, d[0] + 0.5f, d[2]);
        std::memcpy(positions.players[0][i].atAction.position, Record().attack.slots[i].target,
                    sizeof(float) * 3);
    }
    for (PkbPlanSlot& s : Record().defence.slots) {
        s.zones[0] = s.zones[2] = 1;
        s.zones[1] = s.zones[3] = 2;
    }
    // Copied after the plans are set up, so the first assignment, made without history, becomes
    // the past of the steps below.
    PkbSnapshot prev = frame;
    ASSERT_EQ(
        decision->AssignMarkers(&prev.decision.record, &prev, prev.timings, &positions, nullptr),
        1);
    ASSERT_GT(prev.decision.record.threatCount, 0);
    ASSERT_GE(prev.decision.record.threats[0].marker, 0);
    // The length of one step, which is added to a kept marker's time.
    frame.stepTimes[0] = 2.0f;
    for (int32_t step = 1; step <= 2; ++step) {
        // Each step starts from the frame and not from the last result, so markers and times can
        // carry over only through the previous snapshot.
        PkbSnapshot next = frame;
        ASSERT_EQ(
            decision->AssignMarkers(&next.decision.record, &next, next.timings, &positions, &prev),
            1);
        const PkbDecisionRecord& a = prev.decision.record;
        const PkbDecisionRecord& b = next.decision.record;
        ASSERT_EQ(a.threatCount, b.threatCount);
        for (int32_t i = 0; i < b.threatCount; ++i) {
            EXPECT_EQ(b.threats[i].marker, a.threats[i].marker);
            if (b.threats[i].marker >= 0) {
                // The time adds up over the steps: 2 after the first and 4 after the second.
                EXPECT_FLOAT_EQ(b.threats[i].time, 2.0f * static_cast<float>(step));
            }
        }
        // Without this hand-over the second step would again follow the first assignment, and the
        // time would stay at 2.
        prev = next;
    }
}

}  // namespace

namespace {

TEST_F(Plans, AFreshRestartsTakerStartsOnTheSpot) {
    frame.restart.kind = 1;
    frame.restart.spot[0] = W * 0.5f;
    frame.restart.spot[2] = -4.0f;
    frame.outcome.ball.position[0] = W * 0.5f;
    frame.outcome.ball.position[2] = -4.0f;
    PkbPositions scratch = PkbSnapshot::Template().positions;
    ASSERT_EQ(decision->BuildSidePlan(&Record().attack, &Record(), 0, 0, &frame, &scratch), 1);
    // Read after the build, because building the attacking plan is what writes the taker into the
    // outcome.
    const int32_t t = frame.outcome.target.pair.slot;
    EXPECT_EQ(frame.outcome.target.role, 1);
    EXPECT_EQ(frame.outcome.target.pair.side, 0);
    // Fatal, since the slot is used as an array index right below.
    ASSERT_TRUE(t >= 0 && t <= 10);
    EXPECT_EQ(Record().attack.slots[t].slot, t);
    // The check above does not stop the test, so the positions are compared only if the taker
    // still fills his own place. One coordinate is read from each pose, as both have to be on the
    // spot.
    if (Record().attack.slots[t].slot == t) {
        EXPECT_FLOAT_EQ(scratch.players[0][t].now.position[0], W * 0.5f);
        EXPECT_FLOAT_EQ(scratch.players[0][t].atAction.position[2], -4.0f);
    }
    // The defending plan picks no taker.
    const PkbRoleRef before = frame.outcome.target;
    ASSERT_EQ(decision->BuildSidePlan(&Record().defence, &Record(), 1, 1, &frame, &scratch), 1);
    EXPECT_EQ(frame.outcome.target.pair.slot, before.pair.slot);
}

}  // namespace

namespace {

TEST_F(Plans, ARunThroughTheBallCircleIsPushedAside) {
    PkbPositions positions = frame.positions;
    // The runner must not be the keeper, whose depth is not spread.
    const int32_t j = keeper[0] == 4 ? 5 : 4;
    for (int32_t i = 0; i < 11; ++i) {
        Activate(&Record().attack, i, -15.0f + 3.0f * i, -20.0f);
        Activate(&Record().defence, i, -15.0f + 3.0f * i, 20.0f);
    }
    // From (0, 0) to (0, 10) past the ball at (1, 5) with g = 2.5: the path's nearest point
    // (0, 5) lies 1.5 inside the circle at tm = 0.5, so the push is 1.5 / 0.5 = 3 away from it.
    Activate(&Record().attack, j, 0.0f, 10.0f);
    float* P = positions.players[0][j].atAction.position;
    P[0] = P[1] = P[2] = 0.0f;
    frame.outcome.reach = 1.0f;
    frame.outcome.ball.position[0] = 1.0f;
    frame.outcome.ball.position[2] = 5.0f;
    ASSERT_EQ(decision->FinishTargets(&Record(), &frame, &positions), 1);
    const float q = grid->GetCellSize() / 4.0f;
    // The spread follows the push: x is already -3, so outwards means a further -q, whereas the
    // original x of 0 would have given +q. Both ends of the run are about 5.1 from the ball,
    // inside g + 5 = 7.5, so the spread applies in open play too.
    EXPECT_FLOAT_EQ(Record().attack.slots[j].target[0], -3.0f - q);
    EXPECT_FLOAT_EQ(Record().attack.slots[j].target[2], 10.0f + (j % 2 == 1 ? q : -q));
}

}  // namespace

namespace {

TEST_F(Plans, UpdatedTargetBandsComeFromThePreviousPoses) {
    PkbSnapshot prev = frame;
    prev.side = 0;
    PkbSidePlan& plan = Record().attack;
    // The first call serves to fill the plan's region, whose corners are needed to place the two
    // players; the second then reads their bands.
    ASSERT_EQ(decision->UpdateSidePlan(&plan, &Record(), 0, 0, &frame, &prev.positions, &prev), 1);
    // Side 0's frame is the world's: the region's corner at xmin and zmax is depth band 3 and
    // lateral band 4; its opposite corner band 0 and 0.
    const int32_t a = keeper[0] == 3 ? 4 : 3, b = keeper[0] == 8 ? 9 : 8;
    float* pa = prev.positions.players[0][a].atAction.position;
    // The region's order is zmin, zmax, xmin, xmax. Depth bands rise with z, while lateral bands
    // rise as x falls, so the corner at xmin and zmax has the highest band on both axes.
    pa[0] = plan.region[2];
    pa[2] = plan.region[1];
    float* pb = prev.positions.players[0][b].atAction.position;
    pb[0] = plan.region[3];
    pb[2] = plan.region[0];
    ASSERT_EQ(decision->UpdateSidePlan(&plan, &Record(), 0, 0, &frame, &prev.positions, &prev), 1);
    // The frame's own players were not moved, so these bands can only come from the previous
    // positions.
    EXPECT_EQ(plan.slots[a].zones[2], 3);
    EXPECT_EQ(plan.slots[a].zones[3], 4);
    EXPECT_EQ(plan.slots[b].zones[2], 0);
    EXPECT_EQ(plan.slots[b].zones[3], 0);
    // Without a previous frame there is no update.
    EXPECT_EQ(decision->UpdateSidePlan(&plan, &Record(), 0, 0, &frame, &prev.positions, nullptr),
              0);
}

}  // namespace
