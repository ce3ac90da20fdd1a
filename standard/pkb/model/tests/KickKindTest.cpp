/*
 * Checks the kick tables and the formulas built on them against expected numbers: speed, curve,
 * the variant picked by distance, curl or action code, and the kick factor of component 9. The
 * PkbKickKind calls are static and take a kind number, with -1 and 52 used as the values just
 * outside the table. The last test does the same for the play state and play class tables. No
 * state is shared between the tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "standard/pkb/model/PkbComponent9.h"
#include "standard/pkb/model/PkbKickKind.h"

namespace {

TEST(KickKind, SpeedCurve) {
    struct Case {
        int32_t kind;
        float distance;
        float factor;
        int32_t thirtieths;
    };
    // Kind 0 rises with distance, from 10 thirtieths at 10 units to 13 at 30 and 15 at 40, while
    // kind 27 stays at 26 from 0 to 90. At factor 0.5, 5 units give the same 10 as 10 units at
    // factor 1.
    const Case cases[] = {
        {0, 30.0f, 1.0f, 13},  {0, 5.0f, 0.5f, 10},  {27, 0.0f, 1.0f, 26},  {27, 25.0f, 1.0f, 26},
        {27, 90.0f, 1.0f, 26}, {24, 5.0f, 1.0f, 9},  {24, 50.0f, 1.0f, 13}, {0, 10.0f, 1.0f, 10},
        {0, 15.0f, 1.0f, 11},  {0, 40.0f, 1.0f, 15}, {2, 39.99f, 1.0f, 16},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PkbKickKind::Speed(c.kind, c.distance, c.factor),
                        static_cast<float>(c.thirtieths) / 30.0f)
            << c.kind << " at " << c.distance;
    }
    // An invalid kind has speed exactly 0, whereas MinSpeed gives 1/3 for it, so code that divides
    // by the speed has to rule out such kinds first.
    EXPECT_EQ(PkbKickKind::Speed(-1, 30.0f, 1.0f), 0.0f);
    EXPECT_EQ(PkbKickKind::Speed(52, 30.0f, 1.0f), 0.0f);
}

TEST(KickKind, CurveNeedsAValidKindAndAFlightTime) {
    const PkbKickVec from{0.0f, 0.0f, 0.0f};
    const PkbKickVec to{0.0f, 0.0f, 30.0f};
    // Kind 16 over 30 units: speed 17 + trunc(2.5) = 19 / 30, time 30 x 30 / 19 = 47.37 frames.
    PkbKickVec v{9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(PkbKickKind::CurveVector(&v, 16, from, to, 1.0f));
    // The values match 47.37 frames times 0.010, 0.003 and 0.005, cut after the third decimal:
    // 0.4737 becomes 0.473. Rounding would give 0.474 and miss the 1e-6 tolerance.
    EXPECT_NEAR(v.x, -0.473f, 1e-6f);
    EXPECT_NEAR(v.y, -0.142f, 1e-6f);
    EXPECT_NEAR(v.z, -0.236f, 1e-6f);
    // No kind, no speed or no divisor: nothing is written.
    for (int32_t kind : {-1, 52, 200}) {
        v = {9.0f, 9.0f, 9.0f};
        EXPECT_FALSE(PkbKickKind::CurveVector(&v, kind, from, to, 1.0f)) << kind;
        EXPECT_EQ(v.x, 9.0f);
    }
    // Kind 16 is valid here, so the zero factor alone causes the refusal. The vector still holds
    // the 9s set in the loop's last pass.
    EXPECT_FALSE(PkbKickKind::CurveVector(&v, 16, from, to, 0.0f));
    EXPECT_EQ(v.z, 9.0f);
}

TEST(KickKind, DistanceVariants) {
    const PkbKickVec origin{0.0f, 0.0f, 0.0f};
    struct Case {
        int32_t kind;
        float distance;
        int32_t side;
        int32_t expected;
    };
    // Kind 13 moves to 14 at 11 units and to 15 at 12.01, the same for either side. Kinds 0 and 17
    // keep their number even at 99 units, and the invalid 60 and -1 come back unchanged instead of
    // as an error value.
    const Case cases[] = {
        {13, 10.0f, 0, 13}, {13, 11.0f, 0, 14}, {13, 12.01f, 0, 15}, {13, 12.01f, 1, 15},
        {5, 35.0f, 0, 5},   {5, 40.0f, 0, 8},   {5, 42.5f, 0, 9},    {7, 20.0f, 0, 7},
        {49, 26.0f, 0, 50}, {0, 99.0f, 0, 0},   {17, 99.0f, 0, 17},  {60, 99.0f, 0, 60},
        {-1, 5.0f, 0, -1},
    };
    for (const Case& c : cases) {
        const PkbKickVec to{0.0f, 0.0f, c.distance};
        EXPECT_EQ(PkbKickKind::ByDistance(c.kind, c.side, origin, to, 1.0f), c.expected)
            << c.kind << " at " << c.distance;
    }
    float nearD = 0.0f;
    float farD = 0.0f;
    PkbKickKind::DistanceRange(&nearD, &farD, 17, 0.5f);
    EXPECT_EQ(nearD, 1000.0f);
    EXPECT_EQ(farD, 1200.0f);
}

TEST(KickKind, CurlSideAndActionOverrides) {
    const PkbKickVec from{0.0f, 0.0f, 0.0f};
    const PkbKickVec right{5.0f, 0.0f, 10.0f};
    const PkbKickVec left{-5.0f, 0.0f, 10.0f};
    struct Case {
        int32_t kind;
        int32_t side;
        int32_t code;
        bool curl;
        const PkbKickVec* to;
        int32_t expected;
    };
    // With curl and code 0 the target's side decides: right gives 4 and left gives 3 for side 0,
    // and side 1 swaps them. Codes 43 and 44 pick a variant without curl, and for these targets it
    // is the opposite one: 43 to the right gives 3.
    const Case cases[] = {
        {0, 0, 43, false, &right, 3},   {0, 0, 0, true, &right, 4},
        {0, 0, 0, true, &left, 3},      {0, 0, 44, false, &left, 4},
        {0, 1, 0, true, &right, 3},     {0, 0, 0, false, &right, 0},
        {5, 0, 0, true, &right, 12},    {5, 0, 43, false, &right, 11},
        {20, 0, 49, false, &right, 21}, {36, 0, 43, true, &right, 37},
        {17, 0, 44, false, &left, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PkbKickKind::ChooseForKind(c.kind, c.side, c.code, from, *c.to, c.curl, 1.0f),
                  c.expected)
            << c.kind << " code " << c.code;
    }
}

TEST(KickKind, ReadersAndTheirNeutralValues) {
    EXPECT_EQ(PkbKickKind::Group(13), 3);
    EXPECT_EQ(PkbKickKind::GetCountC(0), 3);
    EXPECT_TRUE(PkbKickKind::IsShot(27));
    EXPECT_FALSE(PkbKickKind::CanCurl(36));
    EXPECT_FLOAT_EQ(PkbKickKind::GetPercentF(0), 0.4f);
    EXPECT_FLOAT_EQ(PkbKickKind::GetScatter(27), 0.5f);
    EXPECT_FLOAT_EQ(PkbKickKind::MinSpeed(24), 8.0f / 30.0f);
    // Kind 13 passes even when both sides are equal. Kind 0 needs the sides to differ, so 0
    // against 1 passes and 1 against 1 does not.
    EXPECT_TRUE(PkbKickKind::OtherSideOrFlagH(13, 0, 0));
    EXPECT_TRUE(PkbKickKind::OtherSideOrFlagH(0, 0, 1));
    EXPECT_FALSE(PkbKickKind::OtherSideOrFlagH(0, 1, 1));
    // Neutral values differ by reader: -1 for the group, class, flags, count and code, 0 for
    // PercentF and ValueG, but 1 for the scatter and 10/30 for the minimum speed. Callers can't
    // test for one common error value.
    for (int32_t kind : {-1, 52}) {
        EXPECT_EQ(PkbKickKind::Group(kind), -1);
        EXPECT_EQ(PkbKickKind::GetDistanceClass(kind), -1);
        EXPECT_FALSE(PkbKickKind::IsShot(kind));
        EXPECT_EQ(PkbKickKind::GetFlagA(kind), -1);
        EXPECT_EQ(PkbKickKind::GetFlagB(kind), -1);
        EXPECT_EQ(PkbKickKind::GetCountC(kind), -1);
        EXPECT_EQ(PkbKickKind::GetCodeD(kind), -1);
        EXPECT_FALSE(PkbKickKind::HasFlagE(kind));
        EXPECT_EQ(PkbKickKind::GetPercentF(kind), 0.0f);
        EXPECT_EQ(PkbKickKind::GetValueG(kind), 0);
        EXPECT_EQ(PkbKickKind::GetScatter(kind), 1.0f);
        EXPECT_FALSE(PkbKickKind::CanCurl(kind));
        EXPECT_FLOAT_EQ(PkbKickKind::MinSpeed(kind), 1.0f / 3.0f);
        EXPECT_FALSE(PkbKickKind::OtherSideOrFlagH(kind, 0, 1));
    }
    // Columns count the 25 bytes from 0.
    EXPECT_EQ(PkbKickKind::Column(3, 9), 100);
    // The same 8 appears as MinSpeed(24) = 8/30 above, so this column holds thirtieths.
    EXPECT_EQ(PkbKickKind::Column(24, 19), 8);
    EXPECT_EQ(PkbKickKind::Column(51, 24), 0);
    EXPECT_EQ(PkbKickKind::Column(51, 25), 0);
}

TEST(KickKind, KickFactorOfComponent9) {
    PkbComponent9 ball;
    EXPECT_FLOAT_EQ(ball.GetKickFactor(5), 1.0f);  // column 2 = 1
    EXPECT_FLOAT_EQ(ball.GetKickFactor(8), 0.6f);  // column 2 = 0
    EXPECT_FLOAT_EQ(ball.GetKickFactor(14), 0.6f);
    EXPECT_FLOAT_EQ(ball.GetKickFactor(31), 0.6f);
    EXPECT_FLOAT_EQ(ball.GetKickFactor(0), 0.4f);  // column 8 / 100
    EXPECT_FLOAT_EQ(ball.GetKickFactor(9), 0.3f);
    EXPECT_FLOAT_EQ(ball.GetKickFactor(37), 0.0f);
    // Works on a copy, so the table stays intact. The copy differs from kind 0 only in flagB,
    // which shows that a flagB of 2 or -1 alone turns the factor from 0.4 to 0.
    PkbKickKindRow row = *PkbKickKind::Row(0);
    row.flagB = 2;
    EXPECT_FLOAT_EQ(PkbComponent9::KickFactorOfRow(row), 0.0f);
    row.flagB = -1;
    EXPECT_FLOAT_EQ(PkbComponent9::KickFactorOfRow(row), 0.0f);
}

TEST(KickKind, PlayStateAndClassTables) {
    struct Case {
        int32_t code;
        int32_t frames, flagA, flagB, playClass, angle;
    };
    // The angles include both 32768 and -10922, so the row's angle field needs more than 16 bits.
    const Case cases[] = {
        {0, 1, 1, 0, 11, 0},      {5, 30, 1, 1, 0, 0},       {8, 36, 0, 0, 8, 0},
        {15, 16, 1, 1, 5, 32768}, {18, 16, 1, 1, 5, -10922}, {21, 10, 0, 1, 6, 10922},
        {29, 30, 1, 1, 4, 5461},  {31, 60, 1, 1, 9, 0},      {33, 24, 0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        const PkbPlayStateRow* row = PkbPlayStateTable::Row(c.code);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->frames, c.frames) << c.code;
        EXPECT_EQ(PkbPlayStateTable::FlagA(c.code), c.flagA) << c.code;
        EXPECT_EQ(PkbPlayStateTable::FlagB(c.code), c.flagB) << c.code;
        EXPECT_EQ(row->playClass, c.playClass) << c.code;
        EXPECT_EQ(row->angle, c.angle) << c.code;
    }
    // Codes end at 33. Past the ends the row is null, yet the flag readers still answer, FlagA
    // with 0 and FlagB with 1.
    EXPECT_EQ(PkbPlayStateTable::Row(34), nullptr);
    EXPECT_EQ(PkbPlayStateTable::FlagA(-1), 0);
    EXPECT_EQ(PkbPlayStateTable::FlagB(34), 1);
    EXPECT_EQ(PkbPlayClassTable::Second(3), 1);
    EXPECT_EQ(PkbPlayClassTable::First(6), 1);
    EXPECT_EQ(PkbPlayClassTable::Row(10)[2], 1);
    EXPECT_EQ(PkbPlayClassTable::First(7), 0);
    EXPECT_EQ(PkbPlayClassTable::Row(12), nullptr);
    EXPECT_EQ(PkbPlayClassTable::First(12), 0);
    EXPECT_TRUE(PkbIndexChecks::Below34(33));
    EXPECT_FALSE(PkbIndexChecks::Below34(34));
    // 0x106 is 262, but its low byte is 6, which is below 7.
    EXPECT_TRUE(PkbIndexChecks::Below7(0x106));  // the low byte only
    EXPECT_FALSE(PkbIndexChecks::Below22(-1));
}

}  // namespace
