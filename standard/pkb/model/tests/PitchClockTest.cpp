/*
 * Pins the numbers the match clock and the pitch must produce: points and distances, period
 * bounds, the swap of ends and the verdict on a drawn tie. The first test binds a clock to its own
 * zeroed record and random source; the others take clock and pitch from the fixture's core. The
 * tie test edits the fixture's info data between calls and the clock reads it afresh, so its
 * statements build on one another and can't be reordered.
 */
#include <gtest/gtest.h>

#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/model/tests/ModelTestSupport.h"

namespace {

// Records which slot of the random interface the clock draws through.
class SlotRandom : public PkbRandom {
  public:
    // Answers 4 whatever the range, against 99 from Rand, so the value alone tells which of the
    // two was called.
    uint32_t RandA(int32_t n) override {
        lastA = n;
        return 4;
    }
    float RandAFloat() override { return 0.25f; }
    uint32_t Rand(int32_t n) override {
        (void)n;
        return 99;
    }
    int32_t lastA = -1;
};

TEST(MatchClock, DrawsThroughTheFourthAndFifthSlots) {
    PkbClockRecord record{};
    PkbMatchClock clock;
    // An unbound clock draws 0, so this has to run before Bind.
    EXPECT_EQ(clock.Rand(5), 0u);
    clock.Bind(&record);
    SlotRandom random;
    clock.SetTiming(PkbMatchClock::MatchTiming(&random));
    // 4 rather than 99 shows the integer draw goes through RandA, and lastA shows that the range 5
    // is passed on unchanged.
    EXPECT_EQ(clock.Rand(5), 4u);
    EXPECT_EQ(random.lastA, 5);
    EXPECT_EQ(clock.RandFloat(), 0.25f);
}

// The pitch's points are the geometry helpers' vectors: its corners map onto the corners of
// the normalised pitch.
TEST_F(MatchModel, PitchPointsGoThroughTheGeometryHelpers) {
    const PkbPitch& pitch = *core->GetPitch();
    // The z limits come first, then the x limits. In the cases below v grows with z while u runs
    // against x: pitchMin gives u = 1, v = -1.
    const PkbBounds bounds{pitch.pitchMin.z, pitch.pitchMax.z, pitch.pitchMin.x, pitch.pitchMax.x};
    const struct {
        const PkbVec3* point;
        float u, v;
    } cases[] = {{&pitch.pitchMin, 1.0f, -1.0f},
                 {&pitch.pitchMax, -1.0f, 1.0f},
                 {&pitch.centre, 0.0f, 0.0f},
                 {&pitch.goalCentrePos, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        PkbVec2 out;
        PkbToNormalized(&out, c.point, &bounds);
        EXPECT_NEAR(out.u, c.u, 1e-6f) << c.point->x << " " << c.point->z;
        EXPECT_NEAR(out.v, c.v, 1e-6f) << c.point->x << " " << c.point->z;
    }
    PkbVec3 box[2];
    // The larger corner is passed first, so the box is right only if minimum and maximum are
    // worked out per axis instead of copied in order.
    const PkbVec3 pair[2] = {pitch.pitchMax, pitch.pitchMin};
    PkbBoundsOf(box, pair);
    EXPECT_FLOAT_EQ(box[0].x, -19.8f);
    EXPECT_FLOAT_EQ(box[1].z, 31.8f);
}

TEST_F(MatchModel, PitchDistancesAndPushOut) {
    PkbPitch& pitch = *core->GetPitch();
    EXPECT_FLOAT_EQ(pitch.GetLength(), 63.6f);
    EXPECT_FLOAT_EQ(pitch.pitchMax.x, 19.8f);
    EXPECT_FLOAT_EQ(pitch.goalCentrePos.z, 31.8f);
    EXPECT_FLOAT_EQ(pitch.postsNeg[3].y, 2.4f);
    EXPECT_NEAR(pitch.DistanceToGoalNeg({0, 0, 0}), 31.8f, 1e-5f);
    // On the goal line the distance runs to the near end of the goal mouth: 10 - 6.76 puts that
    // end at x = 3.24. In the next case x = -2 lies inside the mouth, so only z counts: 31.8 - 20
    // = 11.8.
    EXPECT_NEAR(pitch.DistanceToGoalNeg({10, 0, -31.8f}), 6.76f, 1e-5f);
    EXPECT_NEAR(pitch.DistanceToGoalPos({-2, 0, 20}), 11.8f, 1e-5f);
    // A point on the pitch moves across its nearest line to 1 beyond it: x = 19 is 0.8 from the
    // touchline and goes to 19.8 + 1 = 20.8. A point already outside keeps x and z, but its height
    // still drops to 0.
    const struct {
        PkbVec3 in, out;
    } cases[] = {{{19, 0, 0}, {20.8f, 0, 0}},
                 {{0, 0, 31}, {0, 0, 32.8f}},
                 {{-19, 3, 5}, {-20.8f, 0, 5}},
                 {{25, 4, 1}, {25, 0, 1}}};
    for (const auto& c : cases) {
        PkbVec3 p = c.in;
        pitch.PushOutside(&p);
        EXPECT_NEAR(p.x, c.out.x, 1e-5f) << c.in.x << " " << c.in.z;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_NEAR(p.z, c.out.z, 1e-5f) << c.in.x << " " << c.in.z;
    }
    // A segment that stays on the pitch touches no boundary.
    PkbVec3 out{7, 7, 7};
    EXPECT_FALSE(pitch.ClampSegment(&out, {0, 0, 0}, {5, 0, 5}));
    // On a false result the output keeps its old value, so callers must test the result before
    // using it.
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_TRUE(pitch.ClampSegment(&out, {0, 0, 0}, {0, 0, 40}));
    // The clamp uses the same margin as PushOutside: 31.8 + 1.
    EXPECT_NEAR(out.z, 32.8f, 1e-5f);
    // Running along the touchline counts as inside on x.
    EXPECT_GT(pitch.TimeToBoundary({19.8f, 0, 0}, {0, 0, 1}), 31.0f);
    // Without a record every dimension counts as 0.
    PkbPitch unbound;
    EXPECT_EQ(unbound.DistanceToGoalNeg({0, 0, 3}), 3.0f);
}

TEST_F(MatchModel, PeriodsAndMatchTime) {
    PkbMatchClock& clock = *core->GetClock();
    // Two periods of 81000 and two of 27000 follow each other without a gap; the last two have no
    // length and sit at 216000.
    const float starts[] = {0, 81000, 162000, 189000, 216000, 216000};
    const float ends[] = {81000, 162000, 189000, 216000, 216000, 216000};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(clock.GetPeriodStart(k), starts[k]) << k;
        EXPECT_EQ(clock.GetPeriodEnd(k), ends[k]) << k;
    }
    // An index outside 0..5 gives 0 instead of reading past the table.
    EXPECT_EQ(clock.GetPeriodStart(6), 0.0f);
    EXPECT_EQ(clock.GetPeriodLength(-1), 0.0f);
    EXPECT_FLOAT_EQ(clock.GetRecord()->timeScale, 22.5f);
    // Mode 0 adds the period's start without a limit: 81000 + 90000 = 171000. Modes 1 and 2 stop
    // one short of the period's end, 162000 - 1.
    EXPECT_EQ(clock.ToMatchTime({1, -1, -1, 90000}, 0), 171000.0f);
    EXPECT_EQ(clock.ToMatchTime({1, -1, -1, 90000}, 1), 161999.0f);
    EXPECT_EQ(clock.ToMatchTime({1, -1, -1, 90000}, 2), 161999.0f);
    EXPECT_EQ(clock.ToMatchTime({0, -1, -1, 300}, 1), 300.0f);
}

TEST_F(MatchModel, EndsChangeEveryPeriod) {
    PkbMatchClock& clock = *core->GetClock();
    const int32_t side0[] = {0, 1, 0, 1, 0, 1};
    const int32_t side2[] = {-1, 0, -1, 0, -1, 0};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(clock.GetEndOfSide(0, k), side0[k]) << k;
        EXPECT_EQ(clock.GetEndOfSide(1, k), 1 - side0[k]) << k;
        EXPECT_EQ(clock.GetEndOfSide(2, k), side2[k]) << k;
        // With two sides the swap is its own inverse, so one table serves both directions.
        EXPECT_EQ(clock.GetSideOfEnd(0, k), side0[k]) << k;
    }
    EXPECT_EQ(clock.GetEndOfSide(0, 6), -1);
    EXPECT_EQ(clock.GetSideOfEnd(2, 0), -1);
    EXPECT_EQ(clock.GetKickoffEnd(1), 0);
}

TEST_F(MatchModel, TieRulesDecideWhenTheMatchIsOver) {
    PkbMatchClock& clock = *core->GetClock();
    const int32_t afterSecondHalf[] = {1};
    const int32_t afterFirstHalf[] = {0};
    const int32_t afterExtraTime[] = {3};
    EXPECT_FALSE(clock.IsOverAfter(afterFirstHalf, 1, 0));
    EXPECT_TRUE(clock.IsOverAfter(afterSecondHalf, 2, 1));
    // A draw: extra time follows while the rules allow it, then the shoot-out.
    EXPECT_FALSE(clock.IsOverAfter(afterSecondHalf, 1, 1));
    EXPECT_FALSE(clock.IsOverAfter(afterExtraTime, 1, 1));
    data.info.tieRules[5] = 0;
    // Switching off entry 5 alone ends the drawn match after period 1, although entry 6 is still 1
    // here.
    EXPECT_TRUE(clock.IsOverAfter(afterSecondHalf, 1, 1));
    data.info.tieRules[6] = 0;
    EXPECT_TRUE(clock.IsOverAfter(afterExtraTime, 1, 1));
    // The first leg of a two-legged tie allows neither.
    data.info.tieRules[5] = data.info.tieRules[6] = 1;
    data.info.tieRules[3] = 1;
    EXPECT_FALSE(clock.ExtraTimeAllowed());
    data.info.tieFlag = 1;
    EXPECT_TRUE(clock.ShootoutAllowed());
    // Aggregate with the other leg (word B for side 0, word A for side 1), then shoot-out goals.
    data.info.tieWordB = 1;
    // Side 0 has 1 + 1 = 2 on aggregate against 1. Once word A is 1 too it stands 2-2, and -1
    // means undecided until the shoot-out goals 3-4 settle it.
    EXPECT_EQ(clock.DecideTie(1, 1, 0, 0), 0);
    data.info.tieWordA = 1;
    EXPECT_EQ(clock.DecideTie(1, 1, 0, 0), -1);
    EXPECT_EQ(clock.DecideTie(1, 1, 3, 4), 1);
    data.info.tieRules[7] = 1;  // away goals: side 0's other-leg goals against side 1's now
    // The aggregate is level at 3-3, so away goals decide: 1 for side 0 against 2 for side 1.
    EXPECT_EQ(clock.DecideTie(2, 2, 0, 0), 1);
    EXPECT_EQ(clock.GetInfoCode(), 7);
    EXPECT_TRUE(clock.IsInfoWordCOne());
}

}  // namespace
