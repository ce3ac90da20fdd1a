/*
 * Tests the segment allocator, the scratch stack and the draw arena with small regions whose
 * results can be worked out by hand. Segment addresses are plain numbers with no memory behind
 * them, while the other two allocators get static aligned blocks. Error reports are checked
 * through a report collector that lives for part or all of a test.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

TEST(SvMemorySegment, BestFitAtTheHighEndAndMerges) {
    tarnfix::SvReports reports;
    SvMemorySegment seg;
    SvMemorySegmentCreate(&seg, 0x1000, 0x100, 16, 8);
    // The range ends at 0x1100, and 0x1100 - 0x40 = 0x10C0 is already aligned.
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
    // The placement 0x1100 - 0xF8 = 0x1008 rounded down to 0x1000, so the 8 spare bytes went with
    // the block and not even one byte is left.
    EXPECT_EQ(SvMemorySegmentAlloc(&seg, 1), 0u);
    SvMemorySegmentDestroy(&seg, 0);
}

// Freeing an address that no block in use starts at reports (3, 105) and stops in the trap;
// the segment is left as it was.
TEST(SvMemorySegment, FreeOfAnUnknownAddressStops) {
    struct Stopped {};
    tarnfix::SvReports reports;
    SvSetErrorTrap([] { throw Stopped{}; });
    SvMemorySegment seg;
    SvMemorySegmentCreate(&seg, 0x1000, 0x100, 16, 8);
    const uint32_t a = SvMemorySegmentAlloc(&seg, 0x40);
    // In turn: outside the range, inside the block in use, and the start of a block that is free.
    for (uint32_t bad : {0x1234u, a + 0x10, 0x1000u}) {
        EXPECT_THROW(SvMemorySegmentFree(&seg, bad), Stopped) << std::hex << bad;
        EXPECT_TRUE(reports.has(3, 105));
    }
    EXPECT_EQ(SvMemorySegmentFree(&seg, a), 1);
    EXPECT_EQ(seg.freeList->size, 0x100u);
    SvSetErrorTrap(nullptr);
    SvMemorySegmentDestroy(&seg, 0);
}

TEST(SvMemorySegment, NodePoolLimitsSplits) {
    SvMemorySegment seg;
    // One node describes the whole range and each split needs another, so three nodes allow two
    // splits however much space remains.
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
    // Block a starts at offset 1024, just past its header. Block b takes four units, so the top
    // falls from 1008 to 944 and b starts at 960.
    EXPECT_EQ(static_cast<uint8_t*>(a) - static_cast<uint8_t*>(b), 64);
    // Reverse order of allocation, as the stack requires.
    SvScratchFree(b);
    SvScratchFree(a);
    EXPECT_EQ(SvScratchGetUsed(), 0u);
    // 16 bytes for a plus 64 for b; frees do not lower the peak.
    EXPECT_EQ(SvScratchGetPeak(), 80u);
    // 64 units and the header make 1040 bytes, more than the whole block.
    EXPECT_EQ(SvScratchAlloc(64), nullptr);
    EXPECT_TRUE(reports.has(2, 24));
    SvScratchReset();
}

TEST(SvDrawArena, EachAllocationReservesOneAlignmentUnitMore) {
    alignas(16) static uint8_t region[256];
    SvDrawArena arena(region, sizeof region);
    struct Case {
        uint32_t size, alignment, advance;
    };
    // The advance is the size rounded up to the alignment plus one more alignment: 17 at 16 gives
    // 32 + 16 = 48. Together the five cases use 184 bytes.
    for (const Case& c :
         {Case{1, 16, 32}, Case{16, 16, 32}, Case{17, 16, 48}, Case{3, 4, 8}, Case{0, 64, 64}}) {
        uint8_t* before = arena.current;
        auto* p = static_cast<uint8_t*>(SvDrawArenaAlloc(&arena, c.size, c.alignment));
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(arena.current - before, std::ptrdiff_t(c.advance)) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
        EXPECT_GE(p, before);
    }
    EXPECT_EQ(SvDrawArenaGetUsed(&arena), 184u);
    // The end limit lies 4 bytes before the region's end.
    EXPECT_EQ(SvDrawArenaAlloc(&arena, 52, 16), nullptr);
    // This needs 48 bytes and reaches 232, within the limit of 252. The refused request before it
    // needed 80 and would have reached 264.
    EXPECT_NE(SvDrawArenaAlloc(&arena, 32, 16), nullptr);
    EXPECT_EQ(SvDrawArenaAlloc(&arena, 1, 16), nullptr);
    SvDrawArenaReset(&arena);
    EXPECT_EQ(arena.lastUsed, 232u);
    EXPECT_EQ(arena.peak, 232u);
    EXPECT_EQ(SvDrawArenaGetUsed(&arena), 0u);
    // A reset with nothing allocated since the last one clears lastUsed but keeps the peak.
    SvDrawArenaReset(&arena);
    EXPECT_EQ(arena.lastUsed, 0u);
    EXPECT_EQ(arena.peak, 232u);
    // Without a region the arena takes memory of its own.
    SvDrawArenaCreate(nullptr, 128);
    ASSERT_NE(SvGetDrawArena(), nullptr);
    EXPECT_EQ(SvGetDrawArena()->ownMemory, 1);
    EXPECT_NE(SvDrawArenaAlloc(SvGetDrawArena(), 8, 8), nullptr);
    SvDrawArenaDestroy();
    EXPECT_EQ(SvGetDrawArena(), nullptr);
}

}  // namespace
