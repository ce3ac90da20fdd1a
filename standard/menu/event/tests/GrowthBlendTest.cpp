// The growth card's blend and the growth talk's message variant.
#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/event/GrowthBlend.h"

namespace {

// Checks the growth card's animation by stepping a blend between two sets of values, and the talk
// variant through a table of inputs. The values built here need at least six ratings, since the
// index is unchecked, each within 0..255 to survive the byte cast.
GrowthBlend::Values Of(std::vector<int> ratings, int progress, int16_t x, int16_t y) {
    GrowthBlend::Values v;
    for (size_t i = 0; i < 6; ++i) {
        v.ratings[i] = static_cast<uint8_t>(ratings[i]);
    }
    v.progress = progress;
    v.marker[0] = x;
    v.marker[1] = y;
    return v;
}

// 21 blended steps, the last at 105 % of the rise (a rating held to 0..255), then the exact
// values; the owner's wait ends at step 20; nothing moves before the start.
TEST(GrowthBlend, TwentyOneStepsOvershootThenExact) {
    GrowthBlend b;
    b.SetOld(Of({100, 200, 250, 100, 10, 20}, 0, 10, 50));
    b.SetNew(Of({140, 255, 254, 40, 0, 0}, 100, 30, 10));
    b.Step();
    EXPECT_EQ(b.Counter(), 0);
    EXPECT_EQ(b.Shown().ratings[0], 100);
    b.Start();
    for (int n = 1; n <= 19; ++n) {
        b.Step();
    }
    EXPECT_FALSE(b.Done());
    b.Step();  // 20: x = 1.0
    EXPECT_TRUE(b.Done());
    EXPECT_EQ(b.Shown().ratings[0], 140);
    EXPECT_EQ(b.Shown().progress, 100);
    b.Step();  // 21: x = 1.05
    EXPECT_EQ(b.Counter(), 21);
    // At x = 1.05 the first rating is 100 + 40 * 1.05 = 142 and the falling fourth 100 - 60 * 1.05
    // = 37; the second would reach 257 and the last -1, so both are held.
    const std::vector<int> overshoot = {142, 255, 254, 37, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(b.Shown().ratings[i], overshoot[i]) << i;
    }
    // Progress is not held to 100 as ratings are to their byte range.
    EXPECT_EQ(b.Shown().progress, 105);
    EXPECT_EQ(b.Shown().marker[0], 31);
    EXPECT_EQ(b.Shown().marker[1], 8);
    // The 22nd step swaps the overshoot for the exact values while the counter stays at 21.
    b.Step();
    EXPECT_EQ(b.Counter(), 21);
    const std::vector<int> exact = {140, 255, 254, 40, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(b.Shown().ratings[i], exact[i]) << i;
    }
    EXPECT_EQ(b.Shown().progress, 100);
    EXPECT_EQ(b.Shown().marker[0], 30);
    // New old values restart the animation.
    b.SetOld(Of({1, 2, 3, 4, 5, 6}, 7, 0, 0));
    // SetOld alone shows the old values, with no step needed.
    EXPECT_EQ(b.Counter(), 0);
    EXPECT_EQ(b.Started(), 0);
    EXPECT_EQ(b.Shown().ratings[5], 6);
}

TEST(GrowthTalkVariant, AmountBucketsAndClassBase) {
    struct Row {
        int amount, own, record;
        bool below;
        int variant;
    };
    // Amounts from 30, 50, 70 and 90 each add 5, so 89 still gives 15 + 4 = 19. With below set,
    // own equal to record adds 2 and own above it 3.
    const Row rows[] = {
        {29, 0, 0, false, 4},  {30, 0, 0, false, 9},  {50, 0, 0, false, 14}, {70, 0, 0, false, 19},
        {90, 0, 0, false, 24}, {89, 0, 0, false, 19}, {30, 3, 5, true, 5},   {31, 3, 5, true, 6},
        {10, 5, 5, true, 2},   {10, 6, 5, true, 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GrowthTalkVariant(r.amount, r.own, r.record, r.below), r.variant)
            << r.amount << " " << r.own << " " << r.record;
    }
}

}  // namespace
