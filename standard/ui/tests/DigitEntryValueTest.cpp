// The digit wheels' number: carries, borrows, the range and the six-wheel cap.
#include <gtest/gtest.h>

#include <vector>

#include "standard/ui/DigitEntryValue.h"

namespace {

int32_t After(int32_t from, bool up, int32_t digit) {
    DigitEntryValue v(6);
    v.SetRange(48, 200);
    v.SetValue(from);
    if (up) {
        v.Up(digit);
    } else {
        v.Down(digit);
    }
    return v.GetValue();
}

TEST(DigitEntryValue, StepsCarryBorrowAndStayInRange) {
    struct Case {
        int32_t from;
        bool up;
        int32_t digit;
        int32_t to;
    };
    const Case cases[] = {
        {48, true, 0, 49},    // units up
        {150, true, 2, 200},  // 250 held to the maximum
        {59, true, 0, 60},    // 9 carries
        {199, true, 0, 200},  // carries twice
        {200, true, 0, 200},  // at the maximum: nothing
        {100, false, 0, 99},  // borrows from two wheels
        {48, false, 0, 48},   // at the minimum: nothing
        {60, false, 1, 50},   // tens down
        {52, false, 1, 48},   // 42 held to the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(After(c.from, c.up, c.digit), c.to)
            << c.from << (c.up ? " up " : " down ") << c.digit;
    }
    DigitEntryValue v(6);
    v.SetRange(1, 1000);
    v.SetValue(500);
    v.Down(0);
    EXPECT_EQ(v.GetValue(), 499);
    EXPECT_EQ(v.GetDigit(0), 9);
    EXPECT_EQ(v.GetDigit(1), 9);
    EXPECT_EQ(v.GetDigit(2), 4);
}

TEST(DigitEntryValue, ValuesAreBroughtIntoTheRange) {
    DigitEntryValue v(6);
    v.SetRange(48, 200);
    v.SetValue(20);
    EXPECT_EQ(v.GetValue(), 48);
    EXPECT_TRUE(v.IsAtMinimum());
    v.SetValue(900);
    EXPECT_EQ(v.GetValue(), 200);
    EXPECT_TRUE(v.IsAtMaximum());
    // A narrower range takes the value with it.
    v.SetRange(48, 100);
    EXPECT_EQ(v.GetValue(), 100);
    // Funds x 3 / 10 can exceed six wheels: the maximum stops at 999,999 and nothing wraps.
    v.SetRange(0, 3000000);
    EXPECT_EQ(v.Maximum(), 999999);
    v.SetValue(3000000);
    EXPECT_EQ(v.GetValue(), 999999);
    EXPECT_FALSE(v.Up(5));
    EXPECT_EQ(v.GetValue(), 999999);
}

TEST(DigitEntryValue, YearsWheelShowsOnlyItsRange) {
    DigitEntryValue years(1);
    years.SetRange(1, 3);
    years.SetValue(1);
    std::vector<int32_t> shown;
    for (int n = 0; n < 4; ++n) {
        years.Up(0);
        shown.push_back(years.GetDigit(0));
    }
    for (int n = 0; n < 4; ++n) {
        years.Down(0);
        shown.push_back(years.GetDigit(0));
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 3, 3, 2, 1, 1, 1}));
    years.SetValue(0);
    EXPECT_EQ(years.GetValue(), 1);
    years.SetValue(5);
    EXPECT_EQ(years.GetValue(), 3);
}

}  // namespace
