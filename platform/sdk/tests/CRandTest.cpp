// The C library generator: the sequence of a seed, seeding again, and the reset.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/sdk/CRand.h"

namespace {

std::vector<int32_t> Draw(int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(sdk::crand());
    }
    return v;
}

TEST(CRand, SeedGivesItsSequenceAndResetStartsAtOne) {
    // Seed 1: state 1 x 6364136223846793005 + 1 = 6364136223846793006, high word 1481765933
    // (0x5851F42D); the next states follow by the same step.
    sdk::csrand(1);
    const std::vector<int32_t> first = Draw(3);
    EXPECT_EQ(first[0], 1481765933);
    for (int32_t v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, sdk::kCRandMax);
    }
    sdk::csrand(1);
    EXPECT_EQ(Draw(3), first);
    sdk::csrand(7);
    EXPECT_NE(Draw(3), first);
    host::resetPlatform();
    EXPECT_EQ(Draw(3), first);
}

}  // namespace
