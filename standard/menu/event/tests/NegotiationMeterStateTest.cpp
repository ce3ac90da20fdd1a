// The negotiation meter's values, its segment animation and its decision.
#include <gtest/gtest.h>

#include "standard/menu/event/NegotiationMeterState.h"

namespace {

NegotiationMeterState::Turn TurnOf(int32_t last, int32_t turn, int32_t pct, int32_t bonus) {
    NegotiationMeterState::Turn t;
    t.lastTurn = last;
    t.turn = turn;
    t.values[0] = pct;
    t.values[2] = bonus;
    return t;
}

// Frames until the decision (at most `max`).
int32_t FramesToDecide(NegotiationMeterState& m, int32_t max = 400) {
    int32_t frames = 0;
    while (m.DecidedIndex() < 0 && frames < max) {
        m.Step(false);
        ++frames;
    }
    return frames;
}

// 100 % with a bonus of 15 fills the bar to 100 and no further.
TEST(NegotiationMeterState, BarStopsAtOneHundred) {
    NegotiationMeterState m;
    m.SetValues(TurnOf(0, 1, 100, 15), false);
    m.AnimateSegment(0);
    EXPECT_EQ(m.SegmentAnimation(), 18);
    EXPECT_EQ(m.MarkerAnimation(), 30);
    EXPECT_TRUE(m.MarkerShown());
    // 100 frames of rise (the last finds the target), then 10 frames to settle.
    EXPECT_EQ(FramesToDecide(m), 100 + 10);
    EXPECT_EQ(m.Shown().values[0], 100);
    m.AnimateSegment(2);
    EXPECT_EQ(m.DecidedIndex(), -1);
    FramesToDecide(m);
    EXPECT_EQ(m.Shown().values[2], 0);
    EXPECT_EQ(m.ShownSum(), 100);
    EXPECT_EQ(m.SegmentAnimation(), 65537);
    EXPECT_EQ(m.GetPhase(), NegotiationMeterState::kIdle);
}

// The meter answers -1 until its animation has settled; a falling segment falls; an equal one
// holds; the bonus adds on top of the percentage.
TEST(NegotiationMeterState, DecidesOnlyAfterSettling) {
    NegotiationMeterState m;
    m.SetValues(TurnOf(0, 0, 60, 0), true);
    EXPECT_EQ(m.Shown().values[0], 60);
    EXPECT_EQ(m.DecidedIndex(), -1);
    m.SetValues(TurnOf(1, 3, 55, 10), false);
    EXPECT_EQ(m.TurnAnimation(), 9);
    m.TakeOverTurn();
    EXPECT_EQ(m.TurnAnimation(), 12);
    EXPECT_EQ(m.LastTurnAnimation(), 16);
    m.AnimateSegment(0);
    EXPECT_EQ(m.SegmentAnimation(), 19);
    EXPECT_EQ(m.MarkerAnimation(), 31);
    for (int32_t n = 0; n < 14; ++n) {
        m.Step(false);
        EXPECT_EQ(m.DecidedIndex(), -1) << n;
    }
    m.Step(false);
    EXPECT_EQ(m.DecidedIndex(), 0);
    EXPECT_EQ(m.Shown().values[0], 55);
    m.AnimateSegment(2);
    EXPECT_EQ(FramesToDecide(m), 10 + 10);
    EXPECT_EQ(m.ShownSum(), 65);
    m.AnimateSegment(2);
    EXPECT_EQ(m.SegmentAnimation(), 65537);
    EXPECT_EQ(FramesToDecide(m), 1 + 10);
}

TEST(NegotiationMeterState, PhasesStatusAndLayout) {
    NegotiationMeterState m;
    EXPECT_EQ(m.Status(), 3);
    m.Step(false);
    EXPECT_EQ(m.GetPhase(), NegotiationMeterState::kOpening);
    m.Step(true);
    EXPECT_EQ(m.GetPhase(), NegotiationMeterState::kIdle);
    m.SetValues(TurnOf(0, 0, 40, 20), true);
    MeterSegment s[3];
    float marker = 0;
    m.Layout(10.0f, 200.0f, s, &marker);
    EXPECT_FLOAT_EQ(s[0].value, 10.0f);
    EXPECT_FLOAT_EQ(s[0].scale, 80.0f * 0.125f);
    EXPECT_FLOAT_EQ(s[1].value, 90.0f);
    EXPECT_FLOAT_EQ(s[1].scale, 0.0f);
    EXPECT_FLOAT_EQ(s[2].value, 90.0f);
    EXPECT_FLOAT_EQ(s[2].scale, 40.0f * 0.125f);
    EXPECT_FLOAT_EQ(marker, 90.0f);
    m.AnimateSegment(2);
    m.Layout(10.0f, 200.0f, s, &marker);
    EXPECT_FLOAT_EQ(marker, 130.0f);
    m.Close();
    EXPECT_EQ(m.Status(), 5);
    m.Step(false);
    EXPECT_EQ(m.Status(), 5);
    m.Step(true);
    EXPECT_EQ(m.Status(), 6);
}

}  // namespace
