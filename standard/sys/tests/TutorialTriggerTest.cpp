/*
 * Checks when tutorials become due and when they count as shown, then the preset, age and position
 * code lookups. UpdateByDate arms a tutorial, IsDue asks about it, and Count records a showing
 * until the tutorial's threshold sets its bit in the shown mask. That mask is reached through
 * static methods and is not tied to one trigger object, so the fixture clears it, along with the
 * simulation state, before each test.
 */
#include <gtest/gtest.h>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/PresetLookups.h"
#include "standard/sys/TutorialTrigger.h"

namespace {

class TutorialTriggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim_state_reset();
        TutorialTrigger::SetShownMask(0);
    }
    void SetFlag35(bool on) {
        // Flag 35 is bit 3 of word 1, as 35 = 32 + 3.
        int32_t& word = sim_state().own.game_flags[1];
        word = on ? (word | (1 << 3)) : (word & ~(1 << 3));
    }
    TutorialTrigger trigger_;
};

}  // namespace

TEST_F(TutorialTriggerTest, ThresholdsOfSevenAndOne) {
    // Tutorial 0 is armed on (0, 0, 2, 0); tutorial 1 on (0, 0, 2, 1).
    trigger_.UpdateByDate(0, 0, 2, 0);
    EXPECT_TRUE(trigger_.IsDue(0, -1));
    EXPECT_FALSE(trigger_.IsDue(1, -1));
    // Tutorial 0 stays due through six counts, with n matching the counts made so far. The seventh
    // ends it and sets bit 0 of the mask.
    for (int32_t n = 1; n < 7; ++n) {
        trigger_.Count(0);
        EXPECT_TRUE(trigger_.IsDue(0, n));
    }
    trigger_.Count(0);
    EXPECT_FALSE(trigger_.IsDue(0, -1));
    EXPECT_EQ(TutorialTrigger::ShownMask(), 1u);
    trigger_.UpdateByDate(0, 0, 2, 1);
    EXPECT_TRUE(trigger_.IsDue(1, 0));
    trigger_.Count(1);
    EXPECT_FALSE(trigger_.IsDue(1, -1));
    // Tutorial 1 needs a single count; its bit 1 joins bit 0, giving 3.
    EXPECT_EQ(TutorialTrigger::ShownMask(), 3u);
    // Shown tutorials are not armed again on their date.
    trigger_.UpdateByDate(0, 0, 2, 0);
    EXPECT_FALSE(trigger_.IsDue(0, -1));
    const struct { int32_t tutorial, y, m, w, h; } dates[] = {{2, 0, 1, 0, 1}, {3, 0, 2, 0, 0}};
    for (const auto& d : dates) {
        trigger_.UpdateByDate(d.y, d.m, d.w, d.h);
        EXPECT_TRUE(trigger_.IsDue(d.tutorial, 0)) << d.tutorial;
        trigger_.Count(d.tutorial);
        EXPECT_FALSE(trigger_.IsDue(d.tutorial, -1)) << d.tutorial;
    }
}

TEST_F(TutorialTriggerTest, GameOptionZeroArmsNothing) {
    // With option 0 set, UpdateByDate returns 1 and every tutorial is eligible, yet none is due:
    // being eligible does not arm a tutorial.
    sim_option_set(0, 1);
    EXPECT_EQ(trigger_.UpdateByDate(0, 2, 0, 0), 1);
    for (int32_t i = 0; i < TutorialTrigger::kTutorials; ++i) {
        EXPECT_EQ(trigger_.IsEligible(i), 1) << i;
        EXPECT_FALSE(trigger_.IsDue(i, -1)) << i;
    }
    sim_option_set(0, 0);
    EXPECT_EQ(trigger_.UpdateByDate(0, 0, 0, 0), 0);
    EXPECT_EQ(trigger_.IsEligible(0), 0);
}

TEST_F(TutorialTriggerTest, TutorialFourFollowsFlag35OnAnyDate) {
    SetFlag35(false);
    trigger_.UpdateByDate(3, 7, 1, 1);
    EXPECT_FALSE(trigger_.IsDue(4, -1));
    SetFlag35(true);
    for (int32_t month : {0, 5, 11}) {
        trigger_.UpdateByDate(1, month, 3, 0);
        EXPECT_TRUE(trigger_.IsDue(4, 0)) << month;
    }
    // One count is enough here: the flag is still set at the next update, but the tutorial is not
    // armed again.
    trigger_.Count(4);
    trigger_.UpdateByDate(1, 6, 0, 0);
    EXPECT_FALSE(trigger_.IsDue(4, -1));
}

TEST(PresetLookups, Codes) {
    EXPECT_EQ(PresetIndexA(0xFE, 0xFE, 0xFE), 0);
    EXPECT_EQ(PresetIndexA(2, 3, 1), 5);
    // A triple without a preset also gives 0, the same result as the 0xFE triple above.
    EXPECT_EQ(PresetIndexA(9, 9, 9), 0);
    const uint8_t record[6] = {0, 0, 0, 0, 1, 0};  // (byte 4, byte 3, byte 5) = (1, 0, 0)
    EXPECT_EQ(PresetIndexB(record), 6);
    // The rows fit (age - 16) / 3 rounded down: 18 gives 0, 19 gives 1 and 46 gives 10.
    const struct {
        int32_t age, band;
    } bands[] = {{16, 0}, {18, 0}, {19, 1}, {44, 9}, {45, 9}, {46, 10}};
    for (const auto& b : bands) {
        EXPECT_EQ(AgeBand(b.age), b.band) << b.age;
    }
    // The last two digits are b, and 99999 marks a pair out of range: a = 15 and b = 12 are
    // accepted, 16 and 13 are not.
    const struct {
        int32_t a, b, code;
    } positions[] = {{15, 12, 1012}, {0, 0, 100}, {3, 5, 305}, {16, 0, 99999}, {2, 13, 99999}};
    for (const auto& p : positions) {
        EXPECT_EQ(PositionCode(p.a, p.b), p.code) << p.a << "," << p.b;
    }
    // The code is 2000 + 100 * kind + age band, so kind 7 at age 44 gives 2000 + 700 + 9 = 2709.
    // Age 45 is refused although its band is also 9.
    const struct {
        int32_t kind, age, code;
    } kinds[] = {{7, 44, 2709}, {0, 15, 99999}, {0, 16, 2000},
                 {3, 20, 2301}, {8, 20, 99999}, {2, 45, 99999}};
    for (const auto& k : kinds) {
        EXPECT_EQ(KindAgeCode(k.kind, k.age), k.code) << k.kind << "," << k.age;
    }
}
