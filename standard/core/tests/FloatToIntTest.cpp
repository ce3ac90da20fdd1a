/*
 * Runs a table of floats through TruncToInt32, covering both limits, the infinities and
 * not-a-number.
 */
#include "standard/core/FloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FloatToInt, TruncatesTowardZeroAndSaturates) {
    // 2147483648 does not fit a 32-bit int, so the minimum is written as -2147483647 - 1.
    const struct {
        float in;
        int32_t out;
    } cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.0f, 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, 2147483647},
        {1e30f, 2147483647},
        {-2147483648.0f, -2147483647 - 1},
        {-1e30f, -2147483647 - 1},
        {INFINITY, 2147483647},
        {-INFINITY, -2147483647 - 1},
        {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncToInt32(c.in), c.out) << c.in;
}
