/*
 * Checks the steps of the decision component one by one against numbers worked out by hand on a
 * pitch of 63.6 by 39.6. A case writes plans, ball and timings into the fixture's frame, calls one
 * step directly and reads back its return value and what it wrote. Plans and positions are kept in
 * pitch coordinates with side 0 playing towards positive z; for side 1 the steps negate x and z,
 * so many cases run mirrored or expect flipped signs. Within a test the blocks build on each
 * other's state, so moving one changes what later ones see.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/decision/tests/DecisionFixture.h"

namespace {

TEST_F(Decision, TeamPlaysVisitTheEntriesBeforeTheFirstEmptyOnesCount) {
    // Tactics rows 5 and 7 carry the effect codes 164 and 166; they point at boosts 10 and 11.
    std::vector<PkbEffectRow> effects(261);
    // With -1 as the default, just two chains lead to a play kind: id 5 by effect 164 to boost 10,
    // and id 7 by effect 166 to boost 11.
    for (PkbEffectRow& e : effects)
        e.boostRow = -1;
    effects[164].boostRow = 10;
    effects[166].boostRow = 11;
    std::vector<PkbBoostRow> boosts(147);
    for (PkbBoostRow& b : boosts)
        b.playKind = -1;
    struct Case {
        uint8_t ids[3];
        int8_t kind10, kind11;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{5, 0, 7}, 4, 6, {4}},     // two nonzero ids: the entry of id 7 is not visited
        {{5, 7, 0}, 4, 6, {4, 6}},  //
        {{5, 7, 0}, 30, 29, {29}},  // kinds 30 and above are dropped
        {{0, 5, 7}, 4, 6, {4}},     // the first two entries: the empty one and id 5
        {{0, 0, 0}, 4, 6, {}},
    };
    for (const Case& c : cases) {
        boosts[10].playKind = c.kind10;
        boosts[11].playKind = c.kind11;
        decision->SetPlayTables({261, effects.data()}, {147, boosts.data()});
        PkbTeamRecord* team = core->GetTeam(0)->GetRecord();
        for (int32_t i = 0; i < 3; ++i)
            team->actions[i].byteA = c.ids[i];
        // A leftover 9 in the first entry shows that the list is cleared before it is filled: the
        // case without ids must still read 255 here.
        Record().attack.playKinds[0] = 9;
        decision->CollectTeamPlays(&Record().attack, &Record().defence, &frame);
        // Kinds are packed from the front and the rest of the twelve entries hold 255. With kinds
        // 30 and 29 the dropped 30 leaves no gap, so 29 lands in entry 0.
        for (int32_t i = 0; i < 12; ++i) {
            const int32_t want = i < static_cast<int32_t>(c.expected.size()) ? c.expected[i] : 255;
            EXPECT_EQ(Record().attack.playKinds[i], want) << int(c.ids[0]) << int(c.ids[1]) << i;
            EXPECT_EQ(Record().defence.playKinds[i], 255);
        }
    }
    // The shipped boosts favour no play kind.
    decision->SetPlayTables(PkbEffectTable::Shipped(), PkbBoostTable::Shipped());
    decision->CollectTeamPlays(&Record().attack, &Record().defence, &frame);
    EXPECT_EQ(Record().attack.playKinds[0], 255);
}

TEST_F(Decision, SituationCodesChooseTheHoldersMethod) {
    // The loop runs two codes past either end of 0 to 20 to see the -1. Codes 9, 19 and 20 answer
    // method 0, the one that draws uniformly.
    for (int32_t code = -2; code <= 22; ++code) {
        const int32_t want = (code < 0 || code > 20) ? -1 : (code == 9 || code >= 19 ? 0 : 1);
        EXPECT_EQ(PkbDecision::GetChoiceMethod(code), want) << code;
    }
    // Two different misses: a code inside the range can answer 255, while one past the range
    // answers -1. Callers must not treat them as one value.
    EXPECT_EQ(PkbDecision::GetCandidateListRow(0), 255);
    EXPECT_EQ(PkbDecision::GetCandidateListRow(8), 10);
    EXPECT_EQ(PkbDecision::GetCandidateListRow(20), 11);
    EXPECT_EQ(PkbDecision::GetCandidateListRow(21), -1);
}

TEST_F(Decision, BusyDefendersAndMarkingRoles) {
    // An outfield slot that cannot be the keeper's, since the keeper gets a role of his own below.
    const int32_t other = keeper[1] == 4 ? 5 : 4;
    Record().defence.defenceCount = 3;
    Record().defence.defence[0] = {8, 2};
    Record().defence.defence[1] = {6, 3};
    Record().defence.defence[2] = {11, other};
    Record().attack.attackCount = 2;
    Record().attack.attack[0] = {35, 8, 2};
    Record().attack.attack[1] = {34, 8, 3};
    PkbTimingRecord timings[2][11];
    // Busy 3 and idle 4 differ from each other and from the values written on exclusion, so an
    // untouched record can be told from a changed one.
    for (auto& side : timings)
        for (PkbTimingRecord& t : side)
            t = {3.0f, 4.0f};
    decision->ExcludeBusyDefenders(timings, &frame, &Record());
    // Kind 8 takes its holder out, kind 6 does not. FLT_MAX busy with no idle time is longer than
    // any ball window, so the availability checks then refuse him.
    EXPECT_EQ(timings[1][2].busy, FLT_MAX);
    EXPECT_EQ(timings[1][2].idle, 0.0f);
    EXPECT_EQ(timings[1][3].busy, 3.0f);
    EXPECT_EQ(timings[0][2].busy, 3.0f);  // the side in possession is left alone

    struct Case {
        int32_t side, slot, expected;
    };
    // The role comes from the kind a slot holds: attacking 35 and defending 11 give 19, defending
    // 8 gives 18, attacking 34 and defending 6 give none. The defending keeper without a task gets
    // 17, the keeper in possession nothing. A side or slot out of range answers -1 too.
    for (const Case& c :
         {Case{0, 2, 19}, Case{0, 3, -1}, Case{1, 2, 18}, Case{1, other, 19}, Case{1, 3, -1},
          Case{1, keeper[1], 17}, Case{0, keeper[0], -1}, Case{2, 0, -1}, Case{1, 11, -1}})
        EXPECT_EQ(decision->GetMarkingRole(c.side, c.slot, &frame), c.expected)
            << c.side << "/" << c.slot;
    // A keeper with a busy defending task answers that task.
    Record().defence.defence[1] = {9, keeper[1]};
    // The task wins over the keeper's default: kind 9 gives 18 where he had 17 before.
    EXPECT_EQ(decision->GetMarkingRole(1, keeper[1], &frame), 18);
    // Candidates store a slot but no side, so the side must be checked against possession. Slot 2
    // holds defending kind 8, yet for side 0, which has the ball, the answer is -1.
    EXPECT_EQ(PkbDecision::DefenceKindOfSlot(&Record(), 0, 2, &frame), -1);
    EXPECT_EQ(PkbDecision::AttackKindOfSlot(&Record(), 0, 2, &frame), 35);
    EXPECT_EQ(PkbDecision::FindDefenceCandidate(&Record().defence, 11)->slot, other);
    EXPECT_EQ(PkbDecision::FindAttackCandidate(&Record().attack, 36), nullptr);
}

TEST_F(Decision, ZonesWingsAndLanes) {
    struct Case {
        float x, z;
        int32_t zone, wing, lane;
    };
    // L = 63.6, W = 39.6: W/4 = 9.9 and W/20 = 1.98.
    for (const Case& c :
         {Case{0.0f, 23.0f, 3, 0, 2}, Case{9.9f, 22.0f, 2, 0, 1}, Case{9.91f, -12.0f, 1, 1, 0},
          Case{-9.9f, -13.0f, 0, 0, 3}, Case{-9.91f, 0.0f, 1, 1, 4}, Case{1.9f, 0.0f, 1, 0, 2},
          Case{2.0f, 0.0f, 1, 0, 1}}) {
        const float p[3] = {c.x, 0.0f, c.z};
        EXPECT_EQ(decision->GetDepthZone(p), c.zone) << c.z;
        // The bound itself still counts as inside: 9.9 is not on the wing, 9.91 is, and the same
        // holds at negative x.
        EXPECT_EQ(decision->IsOnWing(p), c.wing) << c.x;
        // Lanes count from 0 at positive x to 4 at negative x. The middle lane reaches W/20 to
        // either side, so 1.9 is in lane 2 and 2.0 already in lane 1; beyond W/4 the outer lanes 0
        // and 4 begin.
        EXPECT_EQ(decision->GetLane(p), c.lane) << c.x;
    }
    const float wing[3] = {15.0f, 0.0f, 20.0f}, box[3] = {0.0f, 0.0f, 28.0f};
    // The order of the two points matters: from the wing into the middle is a cross, the way back
    // is not.
    EXPECT_EQ(decision->IsCross(0, wing, box), 1);
    EXPECT_EQ(decision->IsCross(0, box, wing), 0);
    const float wing1[3] = {-15.0f, 0.0f, -20.0f}, box1[3] = {0.0f, 0.0f, -28.0f};
    EXPECT_EQ(decision->IsCross(1, wing1, box1), 1);
    // The same points fail for side 0, because they lie in front of its own goal and not the one
    // it attacks.
    EXPECT_EQ(decision->IsCross(0, wing1, box1), 0);
}

TEST_F(Decision, KeeperTargetStaysInsideThePosts) {
    // Goal width 6.48: w = 3.24; penalty-area depth 10.2.
    const float balls[5][3] = {{0.0f, 0.0f, -10.0f},
                               {19.0f, 0.0f, -31.0f},
                               {-19.0f, 0.0f, -31.5f},
                               {3.24f, 0.0f, 0.0f},
                               {-5.0f, 0.0f, 30.0f}};
    for (const float* ball : balls) {
        // The balls are given as side 0 sees them. Negating x and z gives side 1 the same picture,
        // so one set of bounds on absolute values serves both.
        for (int32_t side = 0; side < 2; ++side) {
            frame.outcome.ball.position[0] = side == 0 ? ball[0] : -ball[0];
            frame.outcome.ball.position[2] = side == 0 ? ball[2] : -ball[2];
            float t[3];
            ASSERT_EQ(decision->GetKeeperTarget(t, side, &frame), 1);
            // The sideways limit is 0.5 inside the post, 3.24 - 0.5 = 2.74. In depth he comes out
            // at most 9.7 from the goal line, that is to 22.1. The balls near the corners and
            // behind him press against these limits.
            EXPECT_LE(std::fabs(t[0]), 3.24f - 0.5f + 1e-5f) << ball[0] << "," << ball[2];
            EXPECT_GE(std::fabs(t[2]), 31.8f - 9.7f - 1e-4f);
            EXPECT_LE(std::fabs(t[2]), 31.8f);
        }
    }
    // Straight in front of the goal: m = 21.8 x 9.7 / 63.6, x = m / C with C = -21.8 / 3.24.
    frame.outcome.ball.position[0] = 0.0f;
    frame.outcome.ball.position[2] = -10.0f;
    float t[3];
    decision->GetKeeperTarget(t, 0, &frame);
    // The ball is 31.8 - 10 = 21.8 from the goal line, so m is about 3.32 and C about -6.73. The
    // keeper stands near x = -0.49, z = -28.48: even with a central ball he is a little off the
    // middle.
    const float m = 21.8f * 9.7f / 63.6f, C = -21.8f / 3.24f;
    EXPECT_NEAR(t[0], m / C, 1e-4f);
    EXPECT_LT(t[0], 0.0f);
    EXPECT_NEAR(t[2], -31.8f + m, 1e-4f);
    EXPECT_EQ(decision->GetKeeperTarget(nullptr, 0, &frame), 0);
}

TEST_F(Decision, OffsideLineClampAndLinePoints) {
    // Every outfield defender in the attackers' own half: the line is the halfway line.
    for (int32_t slot = 0; slot < 11; ++slot) {
        Activate(&Record().attack, slot, 0.0f, 10.0f + slot);
        Activate(&Record().defence, slot, 1.0f, slot == keeper[1] ? 30.0f : -2.0f - slot);
    }
    // Targets are held 0.5 short of the line. With the line at z = 0 all eleven come back to -0.5;
    // the keeper at 30 does not count, or the line would lie at 30.
    decision->ClampToOffsideLine(&Record().attack, &Record().defence, 0, &frame);
    for (const PkbPlanSlot& s : Record().attack.slots)
        EXPECT_FLOAT_EQ(s.target[2], -0.5f);
    // The deepest defender other than the keeper sets the line; side 1 in its own frame.
    Activate(&Record().defence, keeper[1] == 0 ? 1 : 0, 0.0f, 12.0f);
    for (int32_t slot = 0; slot < 11; ++slot)
        Activate(&Record().attack, slot, 0.0f, 5.0f + 2.0f * slot);
    // The line is now 12 and the limit 11.5. Slot 10 wanted 5 + 20 = 25 and is pulled back, slot 1
    // at 7 is already behind the limit and keeps its place.
    decision->ClampToOffsideLine(&Record().attack, &Record().defence, 0, &frame);
    EXPECT_FLOAT_EQ(Record().attack.slots[10].target[2], 11.5f);
    EXPECT_FLOAT_EQ(Record().attack.slots[1].target[2], 7.0f);
    // Flipping the clamped targets puts side 0's players in front of the goal that side 1 attacks,
    // so the two plans can change roles in the next call.
    for (PkbPlanSlot& s : Record().attack.slots)
        s.target[2] = -s.target[2];
    const int32_t deep = keeper[1] == 0 ? 1 : 0;
    // Seen by side 1, this target is at +20 and the deepest of the other side's players at 11.5.
    // The limit is 11.5 - 0.5 = 11, which is -11 in pitch coordinates. The keeper at +30 is at -30
    // in that frame, far behind the line, and stays.
    Record().defence.slots[deep].target[2] = -20.0f;
    decision->ClampToOffsideLine(&Record().defence, &Record().attack, 1, &frame);
    // The other side's targets, at negative z now, read in side 1's frame as positive z.
    EXPECT_FLOAT_EQ(Record().defence.slots[deep].target[2], -11.0f);
    EXPECT_FLOAT_EQ(Record().defence.slots[keeper[1]].target[2], 30.0f);

    // The goal-side point lies 8 from the ball towards the defending goal, or is that goal.
    frame.outcome.ball.position[0] = 0.0f;
    frame.outcome.ball.position[2] = -10.0f;
    float p[3];
    decision->GetGoalSidePoint(p, &frame);  // side 1 defends the goal at +z
    EXPECT_FLOAT_EQ(p[2], -2.0f);
    // 25 + 8 = 33 would lie behind the goal line at 31.8, so the point becomes the goal's centre.
    frame.outcome.ball.position[2] = 25.0f;
    decision->GetGoalSidePoint(p, &frame);
    EXPECT_FLOAT_EQ(p[2], 31.8f);
    EXPECT_FLOAT_EQ(p[0], 0.0f);
}

TEST_F(Decision, CellConflictsStepAlongTheirDirection) {
    AreaCellGrid grid;
    // Both edges count: 4 / 0.5 + 1 = 9 columns and 6 / 0.5 + 1 = 13 rows, which puts the centre
    // spot in cell (4, 6).
    grid.SetArea({0.0f, 0.0f, -2.0f, 2.0f, -3.0f, 3.0f, 0.0f}, 0.5f);  // 9 x 13 cells
    decision->BindGrid(&grid);
    int32_t claims[11][2];
    // Ten players claimed the cells (4, 0..9); a player coming from row 0 to (4, 0) walks on.
    for (int32_t row = 0; row < 10; ++row) {
        claims[row][0] = grid.EncodeIndex(4, row);
        claims[row][1] = -1;
    }
    int32_t target = grid.EncodeIndex(4, 0);
    EXPECT_EQ(
        decision->ResolveCellConflict(&target, grid.EncodeIndex(4, 0) - (0 << 16), 0, claims, 10),
        11);
    // Start equals target: the direction comes from the centre spot's cell (4, 6) -> down.
    EXPECT_EQ(target, grid.EncodeIndex(4, 0));
    // The final cell is appended as a new claim even when it repeats an earlier one, as here,
    // where no row lies below row 0. Code reading the claims cannot count on distinct cells.
    EXPECT_EQ(claims[10][0], target);
    target = grid.EncodeIndex(4, 2);
    const int32_t from = grid.EncodeIndex(4, 1);
    // The count 9 hides the claim on row 9, so rows 0 to 8 are taken. Coming from row 1 the step
    // is one row up, and the target goes from 2 past 8 to the free row 9.
    int32_t n = decision->ResolveCellConflict(&target, from, 0, claims, 9);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(target, grid.EncodeIndex(4, 9));  // 7 moves upwards past the claimed rows
    // A full list or a missing cell changes nothing.
    target = grid.EncodeIndex(4, 2);
    // Eleven claims is one for each player, so nothing can be added. The return value is the count
    // after the call, and a refused call hands back the count it was given.
    EXPECT_EQ(decision->ResolveCellConflict(&target, from, 0, claims, 11), 11);
    EXPECT_EQ(decision->ResolveCellConflict(&target, -1, 0, claims, 3), 3);
    EXPECT_EQ(target, grid.EncodeIndex(4, 2));
}

TEST_F(Decision, SortsTreatValuesLessThanOneApartAsEqual) {
    // The distances sort upwards. 3.0 is more than 1 below the others and goes first, while 5.0,
    // 4.5 and 4.9 are equal to the sort and keep their input order.
    PkbBalanceEntry e[4] = {{0, 5.0f}, {1, 4.5f}, {2, 3.0f}, {3, 4.9f}};
    PkbDecision::SortByGoalDistance(e, 4);
    const int32_t order[4] = {2, 0, 1, 3};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(e[i].slot, order[i]) << i;
    PkbThreat t[5];
    // Danger sorts downwards: 3.0 and 2.9 lead, 1.0 stays before 1.5 although it is smaller. 0.2
    // equals 1.0 but not 1.5, so this equality does not carry over from pair to pair. The result
    // depends on the input order and on the sorting method; std::sort would not accept such a
    // comparison.
    const float scores[5] = {1.0f, 1.5f, 3.0f, 0.2f, 2.9f};
    for (int32_t i = 0; i < 5; ++i) {
        t[i] = PkbEmptyThreat();
        t[i].attacker = i;
        t[i].score = scores[i];
    }
    PkbDecision::SortByDanger(t, 5);
    const int32_t danger[5] = {2, 4, 0, 1, 3};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(t[i].attacker, danger[i]) << i;
}

TEST_F(Decision, WingKeepOut) {
    struct Case {
        float target, point, expected;
    };
    for (const Case& c :
         {Case{12.0f, 10.0f, 15.0f}, Case{16.0f, 10.0f, 16.0f}, Case{-3.0f, 10.0f, -3.0f},
          Case{-12.0f, -10.0f, -15.0f}, Case{0.0f, 0.0f, 5.0f}, Case{2.0f, 0.0f, 2.0f}}) {
        // With the point at 10 a target of 12 is pushed to 15, 5 further out than the point. 16 is
        // already past that and -3 is on the other half, so both stay. A point at x = 0 is a case
        // of its own: target 0 goes to 5, but target 2 is left.
        float t[3] = {c.target, 0.0f, 1.0f};
        const float p[3] = {c.point, 0.0f, 0.0f};
        PkbDecision::KeepOutsideOf(t, p);
        EXPECT_FLOAT_EQ(t[0], c.expected) << c.target << " " << c.point;
    }
    PkbPair pair{1, 3};
    PkbDecision::ClearPair(&pair);
    // A cleared pair has -1 in both fields, so neither can be used as an index afterwards.
    EXPECT_EQ(pair.side, -1);
    EXPECT_EQ(pair.slot, -1);
}

}  // namespace

namespace {

TEST_F(Decision, RegionsFollowTheAnchorAndShape) {
    const float L = 63.6f, W = 39.6f;
    // Elements 0 and 1 are the bounds along the pitch, 2 and 3 the bounds across it, the lower one
    // first in each pair.
    float r[4];
    const PkbPlacement spot{{0.0f, 0.0f, 0.0f}, 0, 255};
    ASSERT_EQ(decision->ComputeRegion(r, 0, 0, spot, &frame), 1);
    EXPECT_FLOAT_EQ(r[3] - r[2], W);
    EXPECT_FLOAT_EQ(r[2], -W / 2);
    // About 42.1 deep. The depth depends on the anchor: at the own goal line below it is 0.65 L,
    // about 41.3.
    EXPECT_NEAR(r[1] - r[0], 0.6625f * L, 1e-4f);
    // Across the pitch and along it the region never leaves the touchlines.
    for (float x : {-25.0f, -19.8f, -5.0f, 0.0f, 7.0f, 19.8f, 30.0f})
        for (int32_t shape = 0; shape < 2; ++shape)
            for (int32_t side = 0; side < 2; ++side) {
                // One value serves as both x and z, so the anchors run diagonally over the pitch.
                // -25 and 30 lie outside the touchlines at 19.8 and still have to give a region
                // that ends at them.
                const PkbPlacement a{{x, 0.0f, x}, 0, 255};
                ASSERT_EQ(decision->ComputeRegion(r, shape, side, a, &frame), 1);
                EXPECT_GE(r[2], -W / 2 - 1e-4f);
                EXPECT_LE(r[3], W / 2 + 1e-4f);
                EXPECT_GT(r[1], r[0]);
            }
    // The attacking shape at the own goal line: 0.65 L deep from 0.1 L in front of it.
    const PkbPlacement own{{0.0f, 0.0f, -L / 2}, 0, 255};
    decision->ComputeRegion(r, 0, 0, own, &frame);
    // The region starts at 6.36 - 31.8 = -25.44, not at the anchor itself, and with its depth of
    // 41.34 reaches to 15.9.
    EXPECT_NEAR(r[0], 0.1f * L - L / 2, 1e-4f);
    EXPECT_NEAR(r[1] - r[0], 0.65f * L, 1e-4f);
    EXPECT_EQ(decision->ComputeRegion(nullptr, 0, 0, own, &frame), 0);
}

TEST_F(Decision, FreshRegionsAnchorByRestart) {
    const float L = 63.6f;
    float r[4], expected[4];
    // At a kick-off the ball is ignored: both plans anchor in their own half, defending shape.
    frame.restart.kind = 0;
    // The ball is well off the centre in both directions, so an anchor that used it by mistake
    // would show in the bounds.
    frame.outcome.ball.position[0] = 12.0f;
    frame.outcome.ball.position[2] = 20.0f;
    for (int32_t kind = 0; kind < 2; ++kind)
        for (int32_t side = 0; side < 2; ++side) {
            ASSERT_EQ(decision->AnchorFreshRegion(r, kind, side, &frame), 1);
            // The attacking plan anchors at L/8 = 7.95 inside its own half, the defending one at
            // 3L/8 = 23.85. Side 1's own half is at positive z, hence the changed sign.
            const float z = (kind == 0 ? -L / 8 : -3 * L / 8) * (side == 1 ? -1.0f : 1.0f);
            const PkbPlacement a{{0.0f, 0.0f, z}, 0, 255};
            // The shape argument is 1 for both plans, so even the side that kicks off starts in
            // the defending shape.
            decision->ComputeRegion(expected, 1, side, a, &frame);
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(r[i], expected[i]) << kind << side << i;
        }
    // A goal kick anchors on the centre spot; open play has no fresh region.
    frame.restart.kind = 3;
    ASSERT_EQ(decision->AnchorFreshRegion(r, 0, 0, &frame), 1);
    // The full width shows that the ball at x = 12 was not used, since an anchor there shifts the
    // region, as the next block shows.
    EXPECT_FLOAT_EQ(r[3] - r[2], 39.6f);
    frame.restart.kind = 4;  // on the ball
    ASSERT_EQ(decision->AnchorFreshRegion(r, 1, 0, &frame), 1);
    decision->ComputeRegion(expected, 1, 0, frame.outcome.ball, &frame);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(r[i], expected[i]) << i;
    // A centred region starts at -19.8. This one starts further in, because it is drawn towards
    // the ball at x = 12.
    EXPECT_GT(r[2], -19.8f);
    frame.restart.kind = -1;
    EXPECT_EQ(decision->AnchorFreshRegion(r, 0, 0, &frame), 0);
    // The situation code 1 anchors on the centre; defending codes 15, 16, 18 attack.
    Record().attack.situation = 1;
    ASSERT_EQ(decision->ChooseRegionAnchor(r, 0, 0, &frame, &Record()), 1);
    // The restart kind is still -1 and the ball still at x = 12, so the full width can come just
    // from the situation code.
    EXPECT_FLOAT_EQ(r[2], -19.8f);
    Record().defence.situation = 16;
    frame.outcome.ball.position[0] = 0.0f;
    frame.outcome.ball.position[2] = 0.0f;
    ASSERT_EQ(decision->ChooseRegionAnchor(r, 1, 1, &frame, &Record()), 1);
    // This is the attacking depth, though the plan asked for is the defending one of side 1: its
    // situation code decides the shape here.
    EXPECT_NEAR(r[1] - r[0], 0.6625f * L, 1e-4f);
}

}  // namespace

namespace {

TEST_F(Decision, SituationCodesByOutcome) {
    struct Case {
        int32_t type, period, previousCode;
        uint8_t changed;
        float x, z;
        int32_t attacking, defending;
    };
    // For type 5 the code before picks the pair and the changed flag picks between two outcomes:
    // after 9 it is 3 and 14, or 5 and 16 when changed. Types 16, 19 and 20 also look at the
    // ball's place or the period. Types without a situation answer 255 for both.
    const Case cases[] = {
        {5, 4, 11, 0, 0, 0, 20, 12},         {3, 5, -1, 0, 0, 0, 20, 12},
        {3, 1, 11, 0, 0, 0, 1, 1},           {5, 1, 11, 0, 0, 0, 8, 19},
        {5, 1, 9, 0, 0, 0, 3, 14},           {5, 1, 9, 1, 0, 0, 5, 16},
        {5, 1, 8, 0, 0, 0, 2, 13},           {5, 1, 8, 1, 0, 0, 4, 15},
        {5, 1, 7, 0, 0, 0, 6, 17},           {5, 1, 7, 1, 0, 0, 7, 18},
        {0, 1, -1, 0, 0, 0, 0, 0},           {14, 1, 10, 0, 0, 0, 0, 0},
        {15, 1, -1, 0, 0, 0, 9, 2},          {16, 1, -1, 0, 19.8f, 10, 11, 4},
        {16, 1, -1, 0, 19.8f, -5, 10, 3},    {17, 1, -1, 0, 0, -28, 14, 0},
        {18, 1, -1, 0, 19.8f, 31.8f, 15, 7}, {19, 1, -1, 0, 15, 25, 17, 9},
        {19, 1, -1, 0, 0, 25, 16, 8},        {19, 1, -1, 0, 15, -5, 18, 10},
        {20, 1, -1, 0, 0, 25, 19, 11},       {20, 4, -1, 0, 0, 25, 20, 12},
        {21, 1, -1, 0, 0, 0, 255, 255},      {-1, 1, -1, 0, 0, 0, 255, 255},
    };
    // The follow-up codes after a set piece last one snapshot: 13..19 before give 0 and 0.
    for (int32_t before = 13; before <= 19; ++before) {
        PkbSnapshot prev = PkbSnapshot::Template();
        // Just the defending plan's code is set, so that is the one the step reads from the
        // previous frame.
        prev.decision.record.defence.situation = before;
        frame.outcome.type = 5;
        // -7 is not a code, so an output that is left unwritten fails the checks.
        int32_t a = -7, d = -7;
        ASSERT_EQ(decision->ClassifySituation(&a, &d, &frame, &prev), 1);
        EXPECT_EQ(a, 0) << before;
        EXPECT_EQ(d, 0) << before;
    }
    for (int32_t side = 0; side < 2; ++side)
        for (const Case& c : cases) {
            PkbSnapshot prev = PkbSnapshot::Template();
            prev.decision.record.defence.situation = c.previousCode;
            frame.side = side;
            frame.outcome.type = c.type;
            frame.period.period = c.period;
            frame.changed = c.changed;
            // The table gives the ball as the side in possession sees it. For side 1 it is turned
            // round, and the codes must come out the same.
            const float k = side == 1 ? -1.0f : 1.0f;
            frame.outcome.ball.position[0] = c.x * k;
            frame.outcome.ball.position[2] = c.z * k;
            int32_t a = -7, d = -7;
            // A previous code of -1 means no previous frame at all, so these rows also cover the
            // null pointer.
            ASSERT_EQ(
                decision->ClassifySituation(&a, &d, &frame, c.previousCode < 0 ? nullptr : &prev),
                1);
            EXPECT_EQ(a, c.attacking) << c.type << " " << c.previousCode << " side " << side;
            EXPECT_EQ(d, c.defending) << c.type << " " << c.previousCode << " side " << side;
        }
    // A zone-3 throw-in: a short or a long throw, as a pair.
    frame.side = 0;
    frame.outcome.type = 16;
    frame.restart.kind = 1;
    frame.outcome.ball.position[0] = 19.8f;
    frame.outcome.ball.position[2] = 25.0f;
    int32_t a = 0, d = 0;
    decision->ClassifySituation(&a, &d, &frame, nullptr);
    // No script is set, so a draw would come from the plain source and either throw may result.
    // What must hold is the pairing: 12 goes with 5 and 13 with 6, and a mix would have the two
    // sides play different throws.
    EXPECT_TRUE((a == 12 && d == 5) || (a == 13 && d == 6)) << a << " " << d;
    EXPECT_EQ(decision->ClassifySituation(nullptr, &d, &frame, nullptr), 0);
}

TEST_F(Decision, RestartRoles) {
    const int32_t other = keeper[1] == 4 ? 5 : 4;
    // A restart role can come from an attacking candidate, a defending one or a threat entry that
    // names the slot as marker; the record holds a case of each.
    Record().attack.attackCount = 3;
    Record().attack.attack[0] = {9, 8, 1};
    Record().attack.attack[1] = {20, 8, 2};
    Record().attack.attack[2] = {12, 8, 3};
    Record().defence.defenceCount = 3;
    Record().defence.defence[0] = {3, keeper[1]};
    Record().defence.defence[1] = {8, 2};
    Record().defence.defence[2] = {11, 3};
    Record().threatCount = 1;
    Record().threats[0] = PkbEmptyThreat();
    Record().threats[0].marker = other;
    Record().threats[0].mode = 4;
    struct Case {
        int32_t side, slot, expected;
    };
    // The mapping differs from GetMarkingRole: defending kind 11 gives nothing here, where it
    // gives 19 there. The keeper holds kind 3 and gets 0, not his default role.
    for (const Case& c : {Case{0, 1, 0}, Case{0, 2, 0}, Case{0, 3, -1}, Case{1, keeper[1], 0},
                          Case{1, 2, 18}, Case{1, 3, -1}, Case{1, other, 0}})
        EXPECT_EQ(decision->GetRestartRole(&Record(), {c.side, c.slot}, &frame), c.expected)
            << c.side << "/" << c.slot;
    // Emptying the count is enough to remove the candidates, as entries beyond it are not read.
    // The keeper then falls back to 17.
    Record().defence.defenceCount = 0;
    EXPECT_EQ(decision->GetRestartRole(&Record(), {1, keeper[1]}, &frame), 17);
    // The marker counts with threat mode 4 but not with 3, so the mode decides and not the mere
    // entry.
    Record().threats[0].mode = 3;
    EXPECT_EQ(decision->GetRestartRole(&Record(), {1, other}, &frame), -1);
}

}  // namespace

namespace {

TEST_F(Decision, MoveRowsShiftOneTarget) {
    PkbPositions positions = PkbSnapshot::Template().positions;
    struct Case {
        bool defence;
        int32_t row;
        float x, z;
        float ex, ez;
    };
    // Narrow(5) on 3 stops at 0; Widen(3) on 0 goes to +3.
    for (const Case& c :
         {Case{false, 2, 3, 0, 0, 0}, Case{false, 9, 0, 0, 3, 0}, Case{false, 8, -2, 1, 0, 1},
          Case{false, 3, -1, 1, -6, 1}, Case{false, 1, 1, 1, 1, 6}, Case{true, 10, 1, 1, 1, -2},
          Case{true, 7, 1, 1, 1, 4}, Case{false, 0, 1, 1, 1, 1}}) {
        // Narrowing stops at the middle instead of crossing it: 3 - 5 gives 0, and so does row 8
        // on -2. Widening goes outwards on the player's own half, so row 3 takes -1 to -6; x = 0
        // counts as the positive half. The other rows shift z alone.
        float t[3] = {c.x, 0.0f, c.z};
        const PkbDecision::MoveArgs m{
            t,      {c.defence ? 1 : 0, 4}, &frame, &Record().attack, &Record().defence, &positions,
            nullptr};
        // Attacking row 0 leaves the target alone and still returns 1. The return value says that
        // the row exists, not that the target moved.
        ASSERT_EQ(
            c.defence ? decision->RunDefenceMove(c.row, m) : decision->RunAttackMove(c.row, m), 1);
        EXPECT_FLOAT_EQ(t[0], c.ex) << c.row;
        EXPECT_FLOAT_EQ(t[2], c.ez) << c.row;
    }
    // Rows outside the tables leave the target to the caller.
    float t[3] = {1.0f, 0.0f, 1.0f};
    const PkbDecision::MoveArgs m{t,          {0, 4}, &frame, &Record().attack, &Record().defence,
                                  &positions, nullptr};
    EXPECT_EQ(decision->RunAttackMove(44, m), 0);
    EXPECT_EQ(decision->RunAttackMove(-1, m), 0);
    EXPECT_EQ(decision->RunDefenceMove(31, m), 0);
    // Without a previous record rows 28 to 30 of the defence do nothing; with one they take the
    // previous final position of a player of its side in possession.
    PkbSnapshot prev = PkbSnapshot::Template();
    // Side 1 defends now but had the ball in this previous frame, so the finals of the previous
    // attacking plan belong to its own players.
    prev.side = 1;
    prev.decision.record.attack.finals[4][0] = 2.0f;
    prev.decision.record.attack.finals[4][2] = -7.0f;
    for (int32_t row = 28; row <= 30; ++row) {
        float d[3] = {1.0f, 0.0f, 1.0f};
        PkbDecision::MoveArgs a{d,          {1, 4}, &frame, &Record().attack, &Record().defence,
                                &positions, nullptr};
        decision->RunDefenceMove(row, a);
        EXPECT_FLOAT_EQ(d[0], 1.0f);
        EXPECT_FLOAT_EQ(d[2], 1.0f);
        a.previous = &prev;
        decision->RunDefenceMove(row, a);
        // The finals are stored in pitch coordinates and the move works in the mover's frame, so
        // (2, -7) comes out as (-2, 7).
        EXPECT_FLOAT_EQ(d[0], -2.0f);  // in side 1's frame
        EXPECT_FLOAT_EQ(d[2], 7.0f);
    }
}

TEST_F(Decision, BallPointsWallsAndClosingDown) {
    PkbPositions positions = PkbSnapshot::Template().positions;
    frame.outcome.ball.position[0] = 4.0f;
    frame.outcome.ball.position[2] = 10.0f;
    // Within 2 of the ball point the target keeps x and z; y becomes 0.
    float t[3] = {4.5f, 3.0f, 11.0f};
    // Row 33 gets no defending plan here, so it has to work from the ball alone.
    PkbDecision::MoveArgs m{t, {0, 4}, &frame, &Record().attack, nullptr, &positions, nullptr};
    // The target is 0.5 and 1 away from the ball, about 1.12 in all and so within 2.
    ASSERT_EQ(decision->RunAttackMove(33, m), 1);
    EXPECT_FLOAT_EQ(t[0], 4.5f);
    EXPECT_FLOAT_EQ(t[1], 0.0f);
    EXPECT_FLOAT_EQ(t[2], 11.0f);
    t[0] = 4.0f;
    t[2] = 20.0f;
    decision->RunAttackMove(33, m);
    EXPECT_FLOAT_EQ(t[2], 12.0f);  // pulled onto the line, 2 from the ball

    // The wall: a free kick 3 from the post keeps the target; from afar the wall stands 5.4
    // from the kick towards the near post.
    frame.restart.kind = 4;
    frame.restart.spot[0] = -3.24f;
    frame.restart.spot[2] = 28.8f;  // side 1's own post at world (3.24, 31.8)
    float w[3] = {1.0f, 0.0f, 1.0f};
    PkbDecision::MoveArgs d{w,          {1, 4}, &frame, &Record().attack, &Record().defence,
                            &positions, nullptr};
    decision->RunDefenceMove(20, d);
    EXPECT_FLOAT_EQ(w[0], 1.0f);
    frame.restart.spot[0] = 0.0f;
    frame.restart.spot[2] = 10.0f;
    decision->RunDefenceMove(21, d);
    float spot[3] = {0.0f, 0.0f, -10.0f};  // in side 1's frame
    // The wall player stands 5.4 along the line to the post and 0.9 to the side of it. The two are
    // at right angles, so he is about 5.47 from the kick.
    EXPECT_NEAR(std::hypot(w[0] - spot[0], w[2] - spot[2]), std::hypot(5.4f, 0.9f), 1e-4f);
    // Side 1's own goal is at negative z in its frame, so standing between kick and goal means a
    // smaller z than the kick's -10.
    EXPECT_LT(w[2], spot[2]);

    // Closing down: the nearest attacker, unless another defender marked him last time.
    for (int32_t i = 0; i < 11; ++i) {
        // Everyone starts more than 14 from the defender at the origin, so that the two attackers
        // placed below are the ones that matter.
        positions.players[0][i].atAction.position[0] = 10.0f + i;
        positions.players[0][i].atAction.position[2] = 10.0f;
    }
    // Within reach (2 + the defender's motion value 8) the nearer attacker is taken.
    const float r = core->GetTeam(1)->GetPlayerBySlot(4)->GetMotion(8);
    // The distances below grow by a quarter of r while the reach is 2 + r, so both attackers are
    // within reach for any r that is not negative.
    ASSERT_GE(r, 0.0f);
    const float near = 0.5f + 0.25f * r, far = 1.5f + 0.25f * r;  // distances from the defender
    positions.players[0][6].atAction.position[0] = 0.0f;
    positions.players[0][6].atAction.position[2] = -near;  // world; in side 1's frame at +near
    positions.players[0][7].atAction.position[0] = 0.0f;
    positions.players[0][7].atAction.position[2] = -far;
    float c[3] = {0.0f, 0.0f, 0.0f};
    PkbDecision::MoveArgs cd{c,          {1, 4}, &frame, &Record().attack, &Record().defence,
                             &positions, nullptr};
    decision->RunDefenceMove(12, cd);  // close down (2, 1): 2 closer, but at least 1 away
    // The distance left is near - 2 but not under 1. For example, r = 8 gives near = 2.5, so 1 is
    // left and the target is 1.5 along z.
    EXPECT_FLOAT_EQ(c[2], near - std::max(near - 2.0f, 1.0f));
    PkbSnapshot prev = PkbSnapshot::Template();
    prev.side = 0;
    prev.decision.record.threatCount = 1;
    prev.decision.record.threats[0] = PkbEmptyThreat();
    prev.decision.record.threats[0].attacker = 6;
    prev.decision.record.threats[0].marker = 2;
    prev.decision.record.threats[0].mode = 0;
    // The first call moved the target, which is also the point the distances are measured from, so
    // it goes back to the origin.
    c[0] = c[1] = c[2] = 0.0f;
    cd.previous = &prev;
    decision->RunDefenceMove(12, cd);  // attacker 6 is another's: attacker 7 is taken
    // With r = 8 again far is 3.5, 1.5 is left and the target is 2. Here the plain step of 2
    // applies, where the nearer attacker met the lower limit of 1.
    EXPECT_FLOAT_EQ(c[2], far - std::max(far - 2.0f, 1.0f));
}

TEST_F(Decision, FinishingCodes) {
    PkbPositions positions = PkbSnapshot::Template().positions;
    Activate(&Record().attack, 3, 6.0f, 12.0f);
    positions.players[1][3].atAction.position[2] = -27.0f;  // side 1's depth 27: nearer u - 3
    positions.players[0][3].atAction.position[0] = 1.0f;
    positions.players[0][3].atAction.facing = 16384;  // +x
    const float ball[3] = {-3.0f, 0.0f, 0.0f};
    struct Case {
        int32_t code, side;
        float x, z;
    };
    // Code 2 keeps the planned target and code 0 ends 0.5 ahead of the player at x = 1 in the
    // direction he faces. Codes 4 and 5 aim at 3.24 - 1 = 2.24, one inside either post. Depths
    // take the sign of the side, while code 9 keeps the planned x of 6 unmirrored.
    const float u = 31.8f;
    for (const Case& c :
         {Case{0, 0, 1.5f, 0.0f}, Case{2, 0, 6.0f, 12.0f}, Case{3, 1, 0.0f, -(u - 8)},
          Case{4, 1, -2.24f, -(u - 8)}, Case{5, 1, 2.24f, -(u - 8)}, Case{6, 0, 6.0f, u - 4},
          Case{9, 1, 6.0f, -(u - 4)}}) {
        // Filled with 9, which no case expects, so that a coordinate left unwritten shows.
        float out[3] = {9, 9, 9};
        ASSERT_EQ(decision->RunFinish(c.code, out, Record().attack, 3, c.side, ball, positions), 1);
        EXPECT_NEAR(out[0], c.x, 1e-4f) << c.code;
        EXPECT_NEAR(out[2], c.z, 1e-4f) << c.code;
    }
    float out[3];
    // Three separate refusals: a code past the last one, a slot past 10 and a missing output.
    EXPECT_EQ(decision->RunFinish(10, out, Record().attack, 3, 0, ball, positions), 0);
    EXPECT_EQ(decision->RunFinish(1, out, Record().attack, 11, 0, ball, positions), 0);
    EXPECT_EQ(decision->RunFinish(1, nullptr, Record().attack, 3, 0, ball, positions), 0);
}

}  // namespace

namespace {

TEST_F(Decision, RefreshWritesOnePlansPoints) {
    AreaCellGrid grid;
    grid.SetArea({0.0f, 0.0f, -22.0f, 22.0f, -34.0f, 34.0f, 0.0f}, 0.5f);
    decision->BindGrid(&grid);
    // The restart spot and the ball differ on purpose: the ball's place read back below is 4, the
    // spot's z, and not the ball's own 1.
    frame.restart.spot[2] = 4.0f;
    frame.outcome.ball.position[0] = 1.0f;
    frame.outcome.ball.position[2] = 1.0f;
    for (int32_t slot = 0; slot < 11; ++slot) {
        Activate(&Record().defence, slot, 0.3f + slot, -10.1f);
        const float cellAt[3] = {0.3f + slot, 0.0f, -10.1f};
        // The cell comes from the same point as the target but snaps to the grid, so the two modes
        // give slightly different positions for one plan.
        Record().defence.slots[slot].secondCell = grid.IndexAtPoint(cellAt);
    }
    // Just the target is replaced; secondCell still names the old place at z = -10.1. The cell
    // checks in mode 0 therefore leave this slot out.
    Activate(&Record().defence, 5, 1.0f, 1.0f);  // on the ball
    for (int32_t mode = 0; mode < 2; ++mode) {
        PkbPositions p = PkbSnapshot::Template().positions;
        decision->RefreshPositions(&p, &Record(), &frame, 1, mode);
        EXPECT_FLOAT_EQ(p.ballNow.position[2], 4.0f);
        EXPECT_FLOAT_EQ(p.ballNow.position[1], 0.15f);
        EXPECT_EQ(p.ballAtAction.position[2], p.ballNow.position[2]);
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbPlayerPlan& q = p.players[1][slot];
            // Mode 1 takes the exact targets, mode 0 the centre of the second cell.
            if (mode == 1) {
                EXPECT_FLOAT_EQ(q.now.position[0], Record().defence.slots[slot].target[0]);
            } else if (slot != 5) {
                float c[3];
                // Slot 0, for example, has its target at (0.3, -10.1), and the nearest centre is
                // (0.5, -10).
                grid.CellCentre(c, Record().defence.slots[slot].secondCell);
                EXPECT_FLOAT_EQ(q.now.position[0], c[0]);
                EXPECT_FLOAT_EQ(q.now.position[2], -10.0f);  // cells of 0.5 centred on the spot
            }
            EXPECT_EQ(q.now.state, 255);
            // Both moments of a player get the same values on a refresh, so later steps that read
            // atAction find the new plan too.
            EXPECT_EQ(q.atAction.facing, q.now.facing);
            EXPECT_EQ(q.atAction.position[2], q.now.position[2]);
            EXPECT_EQ(p.players[0][slot].now.state, 255);  // the other side is left alone
            EXPECT_EQ(p.players[0][slot].now.position[0], 0.0f);
        }
        if (mode == 1) {
            // A player standing on the ball has no direction towards it. He gets the facing of his
            // side instead, which for side 1 is half a turn from positive z.
            EXPECT_EQ(p.players[1][5].now.facing, 32768);  // standing on the ball, side 1
        }
        EXPECT_EQ(p.lines[1].atAction.point[2], p.lines[1].now.point[2]);
        EXPECT_GE(p.lines[1].now.slot, 0);
    }
}

}  // namespace

TEST_F(Decision, TaskAvailability) {
    // Ball window: 10 - 4 = 6 frames.
    frame.ballTiming[0] = 10.0f;
    frame.ballTiming[2] = 4.0f;
    struct Case {
        const char* name;
        int32_t side;  // whose availability is asked
        int32_t active;
        PkbPair target;
        PkbPair second;
        float busy;
        float idle;
        int32_t heldKind;  // a candidate of the plan being built, -1 none
        int32_t keptHold;  // hold count of the kept entry, -1 no entry
        int32_t expected;
    };
    // The test is busy - idle against the window of 6, with the limit included: 8 - 2 = 6 passes,
    // 8.5 - 2 = 6.5 fails. Being named as target or second bars a player just when the pair's side
    // is his own. A pair with side -1 names nobody.
    const Case cases[] = {
        {"free attacker", 0, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, -1, -1, 1},
        {"inactive slot", 0, 0, {-1, 0}, {-1, 0}, 0.0f, 0.0f, -1, -1, 0},
        {"ball holder of his side", 0, 1, {0, 4}, {-1, 0}, 0.0f, 0.0f, -1, -1, 0},
        {"second reference of his side", 0, 1, {-1, 0}, {0, 4}, 0.0f, 0.0f, -1, -1, 0},
        {"named for the other side", 0, 1, {1, 4}, {1, 4}, 0.0f, 0.0f, -1, -1, 1},
        {"busy up to the window", 0, 1, {-1, 0}, {-1, 0}, 8.0f, 2.0f, -1, -1, 1},
        {"busy past the window", 0, 1, {-1, 0}, {-1, 0}, 8.5f, 2.0f, -1, -1, 0},
        {"busy for ever", 0, 1, {-1, 0}, {-1, 0}, FLT_MAX, 0.0f, -1, -1, 0},
        {"already holds a candidate", 0, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, 3, -1, 0},
        {"kept with hold left", 0, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, -1, 1, 1},
        {"kept with hold spent", 0, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, -1, 0, 0},
        {"free defender", 1, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, -1, -1, 1},
        {"defender named as target", 1, 1, {1, 4}, {-1, 0}, 0.0f, 0.0f, -1, -1, 0},
        {"defender named for the side on the ball", 1, 1, {0, 4}, {0, 4}, 0.0f, 0.0f, -1, -1, 1},
        {"defender already defending", 1, 1, {-1, 0}, {-1, 0}, 0.0f, 0.0f, 7, -1, 0},
        {"defender busy", 1, 1, {-1, 0}, {-1, 0}, 6.5f, 0.0f, -1, -1, 0},
    };
    const int32_t slot = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh plan for each case, so that a held candidate or an active slot does not leak
        // into the next one.
        PkbSidePlan plan = PkbEmptyDecisionRecord().attack;
        if (c.active != 0) {
            Activate(&plan, slot, 0.0f, 0.0f);
        }
        // The candidate goes into both lists, so the same setup serves the attacker's and the
        // defender's check.
        if (c.heldKind >= 0) {
            plan.attackCount = 1;
            plan.attack[0] = {static_cast<int8_t>(c.heldKind), 1, slot};
            plan.defenceCount = 1;
            plan.defence[0] = {static_cast<int8_t>(c.heldKind), slot};
        }
        frame.outcome.target.pair = c.target;
        frame.outcome.second.pair = c.second;
        for (auto& side : frame.timings)
            for (PkbTimingRecord& t : side)
                t = {0.0f, 0.0f};
        frame.timings[c.side][slot] = {c.busy, c.idle};
        if (c.side == 0) {
            // The kept entry matters to attackers alone. With a hold of 1 it still lets the player
            // serve, with 0 it bars him, and -1 here means that no entry is passed.
            const PkbAttackCandidate kept{15, static_cast<int8_t>(c.keptHold), slot};
            EXPECT_EQ(decision->IsAttackerAvailable(slot, plan, frame, frame.timings,
                                                    c.keptHold >= 0 ? &kept : nullptr),
                      c.expected);
        } else {
            EXPECT_EQ(decision->IsDefenderAvailable(slot, plan, frame, frame.timings), c.expected);
        }
    }
    // A spent entry of another player does not bar this one; a slot outside 0..10 never serves.
    PkbSidePlan plan = PkbEmptyDecisionRecord().attack;
    Activate(&plan, slot, 0.0f, 0.0f);
    frame.outcome.target.pair = kPkbNoPair;
    frame.outcome.second.pair = kPkbNoPair;
    // The hold is spent, but the entry belongs to slot 2, so slot 4 stays available.
    const PkbAttackCandidate other{15, 0, 2};
    EXPECT_EQ(decision->IsAttackerAvailable(slot, plan, frame, frame.timings, &other), 1);
    EXPECT_EQ(decision->IsAttackerAvailable(11, plan, frame, frame.timings, nullptr), 0);
    EXPECT_EQ(decision->IsDefenderAvailable(-1, plan, frame, frame.timings), 0);
}

namespace {

struct TestRow {
    const char* name;
    int32_t defending;  // 0 the attacking table, 1 the defending one
    int32_t kind;
    // A plain function pointer, so the lambdas of the table cannot capture anything. Whatever a
    // row changes has to come in by reference.
    void (*setup)(PkbSnapshot& frame, PkbSnapshot& previous, bool& withPrevious,
                  PkbPositions& positions);
    int32_t expected;  // the taker, -1 none
};

// Appends behind the current count, so the plan must have been emptied first. The default hold of
// 3 is not spent; rows about a spent hold pass 0.
void PutAttack(PkbSidePlan& plan, int32_t kind, int32_t slot, int32_t hold = 3) {
    plan.attack[plan.attackCount++] = {static_cast<int8_t>(kind), static_cast<int8_t>(hold), slot};
}

void PutDefence(PkbSidePlan& plan, int32_t kind, int32_t slot) {
    plan.defence[plan.defenceCount++] = {static_cast<int8_t>(kind), slot};
}

// Plans belong to a role and not to a side: 0 is the plan of whoever had the ball in that frame.
// When the previous side differs from the present one, side 0's earlier players are in plan 1.
PkbSidePlan& Prev(PkbSnapshot& p, int32_t which) {
    return which == 0 ? p.decision.record.attack : p.decision.record.defence;
}

PkbSidePlan& Now(PkbSnapshot& f, int32_t which) {
    return which == 0 ? f.decision.record.attack : f.decision.record.defence;
}

}  // namespace

TEST_F(Decision, CandidateTestRows) {
    // The rows that decide by continuity and hand-over; side 0 has the ball, slot 2 of side 0
    // the ball.
    const TestRow rows[] = {
        {"receiver kept by its holder", 0, 16,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutAttack(Prev(p, 0), 16, 5); },
         5},
        {"receiver not newly given with a previous frame", 0, 16,
         [](PkbSnapshot&, PkbSnapshot&, bool&, PkbPositions&) {}, -1},
        {"receiver ends when its holder holds the ball", 0, 17,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutAttack(Prev(p, 0), 17, 2); },
         -1},
        {"receiver ends when the hold count is spent", 0, 27,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             // Slot 5 would be kept as in the first row; the hold of 0 is the sole reason for the
             // refusal.
             PutAttack(Prev(p, 0), 27, 5, 0);
         },
         -1},
        {"won ball: defending holder takes the paired run", 0, 29,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             // Side 1 had the ball before, so the previous defending plan was side 0's. Its slot 6
             // is the same player who now attacks and can go on with the run.
             p.side = 1;
             PutAttack(Prev(p, 0), 15, 3);
             PutDefence(Prev(p, 1), 1, 6);
         },
         6},
        {"won ball: no paired attacking candidate", 0, 30,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             p.side = 1;
             // Attacking kind 15 was enough for kind 29, but kind 30 wants 17, so the defending
             // holder alone does not qualify.
             PutAttack(Prev(p, 0), 15, 3);  // kind 30 pairs with attacking kind 17
             PutDefence(Prev(p, 1), 2, 6);
         },
         -1},
        {"won ball: possession unchanged", 0, 35,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutDefence(Prev(p, 1), 7, 6); },
         -1},
        {"won ball: stay-up defender hands over", 0, 37,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             p.side = 1;
             PutDefence(Prev(p, 1), 9, 8);
         },
         8},
        {"answer needs the paired attacking task", 1, 2,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutDefence(Prev(p, 1), 2, 4); },
         -1},
        {"answer kept by its holder", 1, 2,
         [](PkbSnapshot& f, PkbSnapshot& p, bool&, PkbPositions&) {
             // The pairing is read from the attacking plan being built now, which is why that plan
             // has to be filled before the defending tests run.
             PutAttack(Now(f, 0), 17, 9);
             PutDefence(Prev(p, 1), 2, 4);
         },
         4},
        {"a defender holding a task is not kept for another", 1, 17,
         [](PkbSnapshot& f, PkbSnapshot& p, bool&, PkbPositions&) {
             PutAttack(Now(f, 0), 27, 9);
             PutDefence(Prev(p, 1), 17, 4);
             // Slot 4 held kind 17 before but already has kind 0 in the present plan, so he cannot
             // be kept.
             PutDefence(Now(f, 1), 0, 4);
             for (int32_t s = 0; s < 11; ++s)
                 if (s != 4) {
                     // With the others inactive a fresh search finds nobody either, so the -1
                     // shows that slot 4 himself was refused.
                     Now(f, 1).slots[s].active = 0;
                 }
         },
         -1},
        {"defending task kept while possession stays", 1, 11,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutDefence(Prev(p, 1), 8, 3); },
         3},
        {"defending task dropped when possession changed", 1, 11,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             // After a change the previous defending plan is the other side's, so its slot 3 is a
             // different man and must not be carried over.
             p.side = 1;
             PutDefence(Prev(p, 1), 8, 3);
         },
         -1},
        {"runner marked by the nearest defender", 1, 14,
         [](PkbSnapshot& f, PkbSnapshot&, bool&, PkbPositions& pos) {
             // Kind 14 answers attacking kind 22, whose holder, slot 7, is the runner to be
             // marked.
             PutAttack(Now(f, 0), 22, 7);
             pos.players[0][7].atAction.position[0] = 10.0f;
             pos.players[0][7].atAction.position[2] = 5.0f;
             for (int32_t s = 0; s < 11; ++s) {
                 pos.players[1][s].atAction.position[0] = -20.0f + static_cast<float>(s);
                 pos.players[1][s].atAction.position[2] = 5.0f;
             }
             // One away from the runner at x = 10; the next nearest, slot 10 at x = -10, is 20
             // away.
             pos.players[1][6].atAction.position[0] = 9.0f;
         },
         6},
        {"runner's marker kept", 1, 13,
         [](PkbSnapshot& f, PkbSnapshot& p, bool&, PkbPositions&) {
             PutAttack(Now(f, 0), 21, 7);
             PutDefence(Prev(p, 1), 13, 5);
         },
         5},
        {"lost ball: attacking holder takes the defending task", 1, 20,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) {
             // The mirror of a won ball: the previous attacking plan was side 1's, so its slot 8
             // now defends and takes over the task.
             p.side = 1;
             PutAttack(Prev(p, 0), 17, 8);
         },
         8},
        {"lost ball: possession unchanged", 1, 20,
         [](PkbSnapshot&, PkbSnapshot& p, bool&, PkbPositions&) { PutAttack(Prev(p, 0), 17, 8); },
         -1},
    };
    for (const TestRow& row : rows) {
        SCOPED_TRACE(row.name);
        PkbSnapshot f = frame;
        f.decision.record = PkbEmptyDecisionRecord();
        for (int32_t s = 0; s < 11; ++s) {
            Activate(&Now(f, 0), s, 0.0f, 0.0f);
            Activate(&Now(f, 1), s, 0.0f, 0.0f);
        }
        f.outcome.target.pair = {0, 2};
        f.outcome.second.pair = kPkbNoPair;
        // Copied after possession and target are set, so by default the previous frame has the
        // same side on the ball. Rows about a change overwrite p.side.
        auto p = std::make_unique<PkbSnapshot>(f);
        p->decision.record = PkbEmptyDecisionRecord();
        bool withPrevious = true;
        auto positions = std::make_unique<PkbPositions>();
        row.setup(f, *p, withPrevious, *positions);
        // 99 is neither a slot nor -1, so a test that finds nobody is seen to write the -1 itself.
        int32_t taker = 99;
        const PkbDecision::TestArgs args{&taker,
                                         &Now(f, 0),
                                         &Now(f, 1),
                                         &f,
                                         f.timings,
                                         positions.get(),
                                         withPrevious ? p.get() : nullptr};
        // The return value and the taker must agree: 1 with a slot from 0 to 10, or 0 with -1.
        const int32_t found = row.defending != 0 ? decision->RunDefenceTest(row.kind, args)
                                                 : decision->RunAttackTest(row.kind, args);
        EXPECT_EQ(taker, row.expected);
        EXPECT_EQ(found, row.expected >= 0 ? 1 : 0);
    }
}

TEST_F(Decision, CandidateSearches) {
    const float W = core->GetPitch()->GetWidth();
    PkbSnapshot f = frame;
    f.decision.record = PkbEmptyDecisionRecord();
    f.outcome.target.pair = {0, 2};
    f.outcome.second.pair = kPkbNoPair;
    auto positions = std::make_unique<PkbPositions>();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t s = 0; s < 11; ++s) {
            // Far from every place used below, so that a player comes within reach of the ball
            // just when a block moves him there.
            positions->players[side][s].atAction.position[0] = 0.0f;
            positions->players[side][s].atAction.position[2] = -100.0f;
        }
    PkbSidePlan& attack = f.decision.record.attack;
    PkbSidePlan& defence = f.decision.record.defence;
    int32_t taker = 99;
    // The arguments hold pointers into f and the positions, so the later changes reach each call
    // without building them again.
    PkbDecision::TestArgs args{&taker, &attack, &defence, &f, f.timings, positions.get(), nullptr};

    // Kinds outside the tables and a missing output.
    EXPECT_EQ(decision->RunAttackTest(38, args), 0);
    EXPECT_EQ(taker, -1);
    taker = 99;
    EXPECT_EQ(decision->RunDefenceTest(24, args), 0);
    EXPECT_EQ(taker, -1);
    PkbDecision::TestArgs none = args;
    none.taker = nullptr;
    EXPECT_EQ(decision->RunAttackTest(15, none), 0);

    // Without a previous frame the receiver is searched; the keeper is never chosen.
    Activate(&attack, keeper[0], 0.0f, 0.0f);
    // The keeper is the one active player, so a search that did not pass over him would succeed
    // here.
    EXPECT_EQ(decision->RunAttackTest(15, args), 0);
    const int32_t field = keeper[0] == 5 ? 6 : 5;
    Activate(&attack, field, 0.0f, 0.0f);
    EXPECT_EQ(decision->RunAttackTest(15, args), 1);
    EXPECT_EQ(taker, field);

    // A run at the ball itself: refused once the ball is within 1 of the touchline (margin 2).
    f.outcome.ball.position[0] = W * 0.5f - 0.5f;
    f.outcome.ball.position[2] = 0.0f;
    // The player stands on the ball itself, so distance cannot be the reason for the refusal; the
    // touchline is.
    positions->players[0][field].atAction.position[0] = f.outcome.ball.position[0];
    positions->players[0][field].atAction.position[2] = 0.0f;
    EXPECT_EQ(decision->RunAttackTest(21, args), 0);
    f.outcome.ball.position[0] = W * 0.5f - 1.5f;
    positions->players[0][field].atAction.position[0] = f.outcome.ball.position[0];
    EXPECT_EQ(decision->RunAttackTest(21, args), 1);
    EXPECT_EQ(taker, field);

    // Stay-up defenders: the far reach works anywhere, 18 only near the attacked goal.
    const int32_t back = keeper[1] == 4 ? 3 : 4;
    // The keeper is active too and must be passed over for the outfield defender.
    Activate(&defence, keeper[1], 0.0f, 0.0f);
    Activate(&defence, back, 0.0f, 0.0f);
    f.outcome.ball.position[0] = 0.0f;
    f.outcome.ball.position[2] = 0.0f;
    EXPECT_EQ(decision->RunDefenceTest(7, args), 1);
    EXPECT_EQ(taker, back);
    // At the centre spot the ball is 31.8 from the goal line, beyond the 18 that kind 9 allows. At
    // 10 from it the same call succeeds, though the defender himself is still at z = -100.
    EXPECT_EQ(decision->RunDefenceTest(9, args), 0);
    f.outcome.ball.position[2] = core->GetPitch()->GetLength() * 0.5f - 10.0f;
    EXPECT_EQ(decision->RunDefenceTest(9, args), 1);
    EXPECT_EQ(taker, back);

    // The challenger is the defender at the goal-side point, unless he marked the ball's player.
    f.outcome.ball.position[2] = 20.0f;
    float g[3];
    decision->GetGoalSidePoint(g, &f);
    // The ball is at z = 20, so the point is at 28, short of the goal line, and the defender
    // stands exactly on it.
    positions->players[1][back].atAction.position[0] = g[0];
    positions->players[1][back].atAction.position[2] = g[2];
    EXPECT_EQ(decision->RunDefenceTest(0, args), 1);
    EXPECT_EQ(taker, back);
    auto previous = std::make_unique<PkbSnapshot>(f);
    previous->decision.record.threatCount = 1;
    previous->decision.record.threats[0] = PkbEmptyThreat();
    previous->decision.record.threats[0].attacker = 2;
    // Slot 2 is the player named as the target on the ball. Having marked him last time rules this
    // defender out, and with the keeper passed over nobody is left.
    previous->decision.record.threats[0].marker = back;
    args.previous = previous.get();
    EXPECT_EQ(decision->RunDefenceTest(0, args), 0);
    EXPECT_EQ(taker, -1);
}
