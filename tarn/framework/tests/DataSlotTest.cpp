/*
 * Checks that slots start empty and that assigning a block clears it and gives each slot its own
 * share, while the block stays with the caller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/DataSlot.h"

namespace {

TEST(DataSlot, TwentyOneSharesOfOneClearedBlock) {
    std::vector<uint8_t> block(13104, 0xAB);
    {
        DataSlot slots[21];
        for (const DataSlot& s : slots) {
            EXPECT_EQ(s.buffer, nullptr);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(s.values[i], 0);
                EXPECT_EQ(s.halves[i], 0);
            }
        }
        DataSlotAssignBlock(slots, block.data());
        // 21 shares of 624 bytes make 13104, so the last one ends exactly with the block.
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(slots[i].buffer, block.data() + i * 624) << i;
        EXPECT_EQ(slots[20].buffer + 624, block.data() + block.size());
    }
    // Cleared, and still the caller's after the slots ended.
    for (uint8_t b : block)
        ASSERT_EQ(b, 0);
}

}  // namespace
