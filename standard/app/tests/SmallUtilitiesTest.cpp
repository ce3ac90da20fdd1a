/*
 * Checks the small helpers for clamping, rounding, string copying, pair sorting and viewport
 * projection against fixed inputs, with most weight on their edge cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/SmallUtilities.h"

namespace {

TEST(SmallUtilities, ClampAndPowerOfTwo) {
    const struct {
        // A count of 0 gives -1 whatever the input, so callers with an empty list get no valid
        // index.
        int32_t in, count, out;
    } clamps[] = {{-5, 10, 0}, {10, 10, 9}, {4, 10, 4}, {0, 0, -1}, {7, 0, -1}};
    for (const auto& c : clamps) {
        int32_t v = c.in;
        ClampIndex(&v, c.count);
        EXPECT_EQ(v, c.out) << c.in << " of " << c.count;
    }
    const struct {
        // Above 0x80000000 no larger power fits in 32 bits, and the result wraps to 1.
        uint32_t in, out;
    } powers[] = {{0, 1}, {1, 1}, {4, 4}, {5, 8}, {0x80000000u, 0x80000000u}, {0x80000001u, 1}};
    for (const auto& p : powers) {
        EXPECT_EQ(NextPowerOfTwo(p.in), p.out) << p.in;
    }
}

TEST(SmallUtilities, BoundedCopyTerminatesOrPads) {
    char d[6];
    std::memset(d, 'x', sizeof d);
    EXPECT_EQ(StrCopyBounded(d, "abcde", 6), 5u);
    EXPECT_STREQ(d, "abcde");
    std::memset(d, 'x', sizeof d);
    EXPECT_EQ(StrCopyBounded(d, "ab", 6), 2u);
    EXPECT_EQ(std::memcmp(d, "ab\0\0\0x", 6), 0);  // padded to size - 1, last byte untouched
    std::memset(d, 'x', sizeof d);
    // The return value is the source's length, so 8 with a size of 6 tells the caller that the
    // text was cut.
    EXPECT_EQ(StrCopyBounded(d, "abcdefgh", 6), 8u);
    EXPECT_STREQ(d, "abcde");
    EXPECT_EQ(StrCopyBounded(d, "abc", 0), 0u);
}

TEST(SmallUtilities, PairSortsAndProjection) {
    KeyPair p[4] = {{1, 30}, {2, 10}, {3, 20}, {4, 10}};
    SortPairsAscending(p, 4);
    // Two pairs share key 10, so only results that do not depend on their order are checked.
    EXPECT_EQ(p[0].key, 10);
    EXPECT_EQ(p[3].value, 1);
    SortPairsDescending(p, 4);
    EXPECT_EQ(p[0].value, 1);
    EXPECT_EQ(p[3].key, 10);

    const ViewportRecord v{240, -136, 1, 2048, 2048, 0, 1808, 1912};
    float out[3];
    // Dividing by w = 2 gives 0.5 for x and y, hence 2048 + 0.5 * 240 = 2168 and 2048 - 0.5 * 136
    // = 1980.
    const float clip[4] = {1, 1, 0, 2};
    ASSERT_EQ(ProjectToViewport(out, clip, &v), 1);
    EXPECT_FLOAT_EQ(out[0], 2048 + 120);
    EXPECT_FLOAT_EQ(out[1], 2048 - 68);
    const float nearZero[4] = {1, 1, 1, 0.00001f};
    EXPECT_EQ(ProjectToViewport(out, nearZero, &v), 0);
    float screen[3];
    // The refused projection left out's x and y alone: 2168 - 1808 = 360 and 1980 - 1912 = 68.
    ASSERT_EQ(ViewportToScreen(screen, out, &v), 1);
    EXPECT_FLOAT_EQ(screen[0], 360);
    EXPECT_FLOAT_EQ(screen[1], 68);
    float fixed = 0;
    GeFixedFromCommand(&fixed, 0x4c007110);
    EXPECT_FLOAT_EQ(fixed, 0x7110 / 16.0f);
}

}  // namespace
