#include <gtest/gtest.h>

#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

TEST(SvMemorySegment, BestFitAtTheHighEndAndMerges) {
    tarnfix::SvReports reports;
    SvMemorySegment seg;
    SvMemorySegmentCreate(&seg, 0x1000, 0x100, 16, 8);
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 0x40), 0x10C0u);
    EXPECT_EQ(seg.freeList->start, 0x1000u);
    EXPECT_EQ(seg.freeList->size, 0xC0u);
    const uint32_t b = SvMemorySegmentAlloc(&seg, 0x40);
    EXPECT_EQ(b, 0x1080u);
    // Freeing two neighbours in either order leaves one block.
    EXPECT_EQ(SvMemorySegmentFree(&seg, 0x10C0), 1);
    EXPECT_EQ(SvMemorySegmentFree(&seg, b), 1);
    ASSERT_NE(seg.freeList, nullptr);
    EXPECT_EQ(seg.freeList->size, 0x100u);
    EXPECT_EQ(seg.freeList->next, nullptr);
    // A request whose high-end placement is the block start takes the whole block.
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 0xF8), 0x1000u);
    EXPECT_EQ(seg.freeList, nullptr);
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 1), 0u);
    EXPECT_EQ(SvMemorySegmentFree(&seg, 0x1234), 0);
    EXPECT_TRUE(reports.has(3, 105));
    SvMemorySegmentDestroy(&seg, 0);
}

TEST(SvMemorySegment, NodePoolLimitsSplits) {
    SvMemorySegment seg;
    SvMemorySegmentCreate(&seg, 0x10000, 0x10000, 16, 3);
    EXPECT_NE(SvMemorySegmentAlloc(&seg, 0x100), 0u);
    EXPECT_NE(SvMemorySegmentAlloc(&seg, 0x100), 0u);
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 0x100), 0u);  // all three nodes in use
    SvMemorySegmentDestroy(&seg, 0);
    tarnfix::SvReports reports;
    SvMemorySegmentCreate(&seg, 0x10000, 0, 16, 3);
    EXPECT_TRUE(reports.has(3, 104));
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 16), 0u);
}

TEST(SvScratch, StackOfSixteenByteUnits) {
    tarnfix::SvReports reports;
    alignas(64) static uint8_t block[1024];
    SvScratchInit(block, sizeof block);
    EXPECT_EQ(SvScratchGetSize(), 1024u);
    void* a = SvScratchAlloc(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(SvScratchGetUsed(), 16u);
    void* b = SvScratchAlloc(3);
    EXPECT_EQ(static_cast<uint8_t*>(a) - static_cast<uint8_t*>(b), 64);
    SvScratchFree(b);
    SvScratchFree(a);
    EXPECT_EQ(SvScratchGetUsed(), 0u);
    EXPECT_EQ(SvScratchGetPeak(), 80u);
    EXPECT_EQ(SvScratchAlloc(64), nullptr);
    EXPECT_TRUE(reports.has(2, 24));
    SvScratchReset();
}

}  // namespace
