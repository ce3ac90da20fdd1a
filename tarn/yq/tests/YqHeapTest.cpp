/*
 * Exercises a heap that keeps its headers and blocks inside a memory area supplied by the caller,
 * and checks it through returned pointers, block headers, statistics and printed text. The fixture
 * formats a fresh 64 KiB area for a test, and the expected numbers follow from 48-byte block
 * headers and from cutting used blocks off the high end. Blocks allocated one after another from a
 * fresh area therefore lie at falling addresses, which the gap and compaction tests rely on. Fatal
 * errors arrive as a TrapHit exception, so output capture starts before the failing call and is
 * read after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/tests/YqTestSupport.h"

namespace {

constexpr uint32_t kAreaSize = 0x10000;

class YqHeapTest : public YqTestBase {
  protected:
    // Declared before heap_ because members are built in this order: the memory must exist when
    // heap_ formats it and must outlive it.
    PartitionBlock block_{kAreaSize};
    YqHeap heap_{block_.data(), kAreaSize, 16, 0x100};

    YqHeapStats stats() const {
        YqHeapStats s;
        YqHeapGetStats(&heap_, &s);
        return s;
    }
    static uint32_t g(const void* p) { return guest::toGuest(p); }
    // One past the last byte of the area, where the first block cut from a fresh heap ends.
    uint32_t areaEnd() const { return g(block_.data()) + kAreaSize; }
};

TEST_F(YqHeapTest, FreshAreaIsOneFreeBlockAndReturnsToIt) {
    ASSERT_TRUE(heap_.GetFlags() & YqHeap::kFormatted);
    YqHeapArea* area = heap_.GetArea();
    EXPECT_EQ(std::memcmp(area->magic, "BHQY", 4), 0);
    EXPECT_EQ(area->format, 12u);
    EXPECT_EQ(area->self.address(), g(block_.data()));
    EXPECT_EQ(area->creator, 0x100u);
    // The 112 bytes of overhead include the first block's 48-byte header. managedSize counts that
    // header, 65536 - 112 + 48 = 65472, while largestFree counts data only, 65424.
    EXPECT_EQ(area->managedSize, kAreaSize - 112 + 48);
    const YqHeapStats fresh = stats();
    EXPECT_EQ(fresh.blockCount, 1u);
    EXPECT_EQ(fresh.freeCount, 1u);
    EXPECT_EQ(fresh.largestFree, kAreaSize - 112);

    void* p = heap_.Alloc(100, 0x200);
    ASSERT_NE(p, nullptr);
    // Cut from the high end, data start rounded down to the alignment.
    EXPECT_EQ(g(p), (areaEnd() - 100) & ~15u);
    // The rounding slack belongs to the block: if the area ends on a multiple of 16, a request for
    // 100 gives 112 bytes, and usedBytes reads 112 + 48 = 160.
    EXPECT_EQ(YqHeapGetBlockSize(p), areaEnd() - g(p));
    EXPECT_EQ(YqHeapGetBlockCaller(p), 0x200u);
    EXPECT_EQ(area->usedBytes, YqHeapGetBlockSize(p) + 48);
    heap_.Free(p, 0x200);
    const YqHeapStats after = stats();
    EXPECT_EQ(after.blockCount, 1u);
    EXPECT_EQ(after.usedCount, 0u);
    EXPECT_EQ(after.freeCount, 1u);
    EXPECT_EQ(after.largestFree, kAreaSize - 112);
    EXPECT_EQ(area->usedBytes, 0u);
}

TEST_F(YqHeapTest, BestFitTakesTheSmallestFreeBlockThatHolds) {
    // The 64-byte blocks stay in use as separators, so the freed neighbours cannot merge and keep
    // their sizes of 400, 208 and 304.
    void* a = heap_.Alloc(400, 1);
    void* s1 = heap_.Alloc(64, 1);
    void* c = heap_.Alloc(208, 1);
    void* s2 = heap_.Alloc(64, 1);
    void* e = heap_.Alloc(304, 1);
    void* s3 = heap_.Alloc(64, 1);
    ASSERT_TRUE(a && s1 && c && s2 && e && s3);
    heap_.Free(a, 1);
    heap_.Free(c, 1);
    heap_.Free(e, 1);
    EXPECT_EQ(stats().freeCount, 4u);  // three gaps and the rest of the area

    // 300 bytes: the 304-byte gap, not the 400-byte one nor the big remainder; the remainder
    // would keep no more than 48 data bytes, so the whole block is taken.
    void* p = heap_.Alloc(300, 2);
    EXPECT_EQ(p, e);
    // 160 bytes from the 208-byte gap would leave no data bytes beside a header: not split.
    void* q = heap_.Alloc(160, 2);
    EXPECT_EQ(q, c);
    // 192 from the 400-byte gap splits: the used block lies at its high end.
    const uint32_t aEnd = g(a) + 400;
    void* r = heap_.Alloc(192, 2);
    EXPECT_EQ(g(r), aEnd - 192);
    EXPECT_EQ(stats().freeCount, 2u);
    // The address a is still the data start of the lower remainder, so its header can be read
    // there: 160 bytes.
    EXPECT_EQ(YqHeapGetBlockSize(a), 400u - 192u - 48u);  // remainder keeps its header
}

TEST_F(YqHeapTest, SplitNeedsMoreThan48RemainingDataBytes) {
    void* gap = heap_.Alloc(304, 1);
    // guard lies directly below gap and stays allocated; without it the freed gap would merge with
    // the large free block and lose its size of 304.
    void* guard = heap_.Alloc(16, 1);
    ASSERT_TRUE(gap && guard);
    heap_.Free(gap, 1);
    struct Case {
        uint32_t request;
        bool split;
    } cases[] = {{208, false}, {192, true}, {304, false}};
    for (const Case& k : cases) {
        const uint32_t blocksBefore = stats().blockCount;
        void* p = heap_.Alloc(k.request, 3);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(stats().blockCount, blocksBefore + (k.split ? 1 : 0)) << k.request;
        EXPECT_EQ(p == gap, !k.split) << k.request;
        // Freeing merges the pieces again, so the next case meets the same 304-byte gap.
        heap_.Free(p, 3);
    }
}

TEST_F(YqHeapTest, SerialsCountUpAcrossFrees) {
    void* a = heap_.Alloc(32, 1);
    void* b = heap_.Alloc(32, 1);
    EXPECT_EQ(YqHeapGetBlockSerial(a), kYqHeapFirstSerial);
    EXPECT_EQ(YqHeapGetBlockSerial(b), kYqHeapFirstSerial + 1);
    heap_.Free(a, 1);
    void* c = heap_.Alloc(32, 1);
    // Best fit puts c into the gap that a left, yet it gets a new serial: the number belongs to
    // the allocation, not to the place.
    EXPECT_EQ(YqHeapGetBlockSerial(c), kYqHeapFirstSerial + 2);
    void* d = heap_.AllocAlign(32, 256, 1);
    EXPECT_EQ(YqHeapGetBlockSerial(d), kYqHeapFirstSerial + 3);
    // Leak walk: newest first.
    std::vector<uint64_t> serials;
    for (void* p = YqHeapGetNewestBlock(&heap_); p; p = YqHeapGetNextBlock(p))
        serials.push_back(YqHeapGetBlockSerial(p));
    // The first serial is 16 and belonged to a, which is freed and so missing; d, c and b remain.
    EXPECT_EQ(serials, (std::vector<uint64_t>{19, 18, 17}));
}

TEST_F(YqHeapTest, FreeChecksTheBlockHeader) {
    void* a = heap_.Alloc(64, 1);
    void* b = heap_.Alloc(64, 1);
    heap_.Free(a, 0x1234);
    const YqHeapStats before = stats();

    // A second free of the same pointer is printed and changes nothing.
    testing::internal::CaptureStdout();
    heap_.Free(a, 0x1234);
    // The caller value appears twice, as an eight-digit prefix and as plain hex in the text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00001234/Illegal free call @ 1234.\n");
    const YqHeapStats now = stats();
    EXPECT_EQ(std::memcmp(&before, &now, sizeof before), 0);

    // A corrupted marker is caught the same way; the global free stops in the trap.
    auto* header = static_cast<uint8_t*>(b) - 48;
    // Byte 2 belongs to the marker and holds 'H' in an intact block; it is put back below so that
    // the block can be freed.
    header[2] = 'X';
    testing::internal::CaptureStdout();
    heap_.Free(b, 0x1234);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00001234/Illegal free call @ 1234.\n");
    EXPECT_EQ(heap_.GetArea()->usedCount, 1u);  // nothing was unlinked
    testing::internal::CaptureStdout();
    // On a bad pointer heap_.Free prints and returns, while YqFree prints and then throws. Null is
    // illegal for YqFree, but heap_.Free answers it with an INFO line only.
    EXPECT_THROW(YqFree(nullptr, 0x55), TrapHit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00000055/Illegal free call @ 55.\n");
    uint8_t notABlock[64] = {};
    EXPECT_THROW(YqFree(notABlock + 48, 0x55), TrapHit);  // host memory: no heap header
    testing::internal::CaptureStdout();
    EXPECT_THROW(YqHeapGetBlockSize(b, 0x66), TrapHit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00000066/Illegal heap block @ 66\n");
    header[2] = 'H';
    // No heap is passed and this test sets no default heap, yet the block goes back to heap_.
    YqFree(b, 0x1234);
    EXPECT_EQ(stats().usedCount, 0u);

    testing::internal::CaptureStdout();
    heap_.Free(nullptr, 0x77);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INFO: pointer is NULL. @ 77.\n");
}

TEST_F(YqHeapTest, AlignedAllocationUsesAnAlignmentHeader) {
    void* p = heap_.AllocAlign(100, 64, 0x42);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g(p) % 64, 0u);
    // Exactly the requested size, unlike a plain allocation, whose size includes the rounding
    // slack.
    EXPECT_EQ(YqHeapGetBlockSize(p), 100u);
    EXPECT_EQ(YqHeapGetBlockCaller(p), 0x42u);
    const auto* h = static_cast<const YqHeapBlock*>(
        static_cast<const void*>(static_cast<const uint8_t*>(p) - 48));
    EXPECT_EQ(h->marker[3], kYqBlockAlign);
    // The aligned allocation counts as one used block, and freeing p must restore the single free
    // block, so nothing of the alignment padding may stay behind.
    EXPECT_EQ(stats().usedCount, 1u);
    heap_.Free(p, 0x42);
    EXPECT_EQ(stats().blockCount, 1u);
    EXPECT_EQ(stats().usedCount, 0u);
    // A smaller alignment than the heap's is a plain allocation; a bad one stops.
    void* q = heap_.AllocAlign(10, 8, 1);
    EXPECT_EQ(static_cast<uint8_t*>(q)[-48 + 3], kYqBlockUsed);
    heap_.Free(q, 1);
    testing::internal::CaptureStdout();
    // 24 is larger than the heap's own alignment, so the plain path does not apply, and it is not
    // a power of two.
    EXPECT_THROW(heap_.AllocAlign(10, 24, 0x9), TrapHit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00000009/Illegal align 24 @ 9.\n");
}

TEST_F(YqHeapTest, ExhaustionAndTooSmallAreasArePrinted) {
    testing::internal::CaptureStdout();
    // A fresh heap offers 112 bytes less than the area size, so this cannot fit. Running out
    // prints a line and returns null instead of trapping.
    EXPECT_EQ(heap_.Alloc(kAreaSize, 0xAB), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "heap alloc fail @ ab\n");
    YqHeap empty;
    EXPECT_EQ(empty.Alloc(16, 1), nullptr);
    PartitionBlock small(256);
    testing::internal::CaptureStdout();
    // 100 bytes are fewer than the 112 that the headers need, so formatting fails and no area is
    // attached.
    YqHeap tiny(small.data(), 100, 16, 0x7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00000007/too small heap area @ 7\n");
    EXPECT_TRUE(tiny.GetFlags() & YqHeap::kFormatFailed);
    EXPECT_EQ(tiny.GetArea(), nullptr);

    // Without a default heap the global allocation fails.
    testing::internal::CaptureStdout();
    EXPECT_EQ(YqAlloc(16, 0xC), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "heap alloc fail @ c\n");
    YqSetDefaultHeap(&heap_);
    void* p = YqAllocAlign(48, 16, 0xD);
    EXPECT_NE(p, nullptr);
    YqFree(p, 0xD);
}

TEST_F(YqHeapTest, QuickStatsAgreeWithTheWalk) {
    void* a = heap_.Alloc(500, 1);
    void* b = heap_.Alloc(100, 1);
    void* c = heap_.Alloc(300, 1);
    // b lies between two used blocks, so freeing it leaves a gap of its own beside the large free
    // block.
    heap_.Free(b, 1);
    YqHeapStats full, quick;
    YqHeapGetStats(&heap_, &full);
    YqHeapGetQuickStats(&heap_, &quick);
    EXPECT_EQ(quick.blockCount, full.blockCount);
    EXPECT_EQ(quick.usedCount, 2u);
    EXPECT_EQ(quick.freeCount, full.freeCount);
    EXPECT_EQ(quick.freeBytes, full.freeBytes);
    EXPECT_EQ(quick.largestFree, full.largestFree);
    // The quick variant does not find the largest used block and reports 0; the full walk does.
    EXPECT_EQ(quick.largestUsed, 0u);
    // The quick figure includes the headers of the two used blocks, the walk counts data only.
    // With an area end on a multiple of 16 that is 912 against 512 + 304 = 816.
    EXPECT_EQ(quick.usedBytes, full.usedBytes + 2 * 48);
    EXPECT_EQ(full.largestUsed, YqHeapGetBlockSize(a));
    heap_.Free(a, 1);
    heap_.Free(c, 1);
}

// Collects the address pairs given to both callbacks. answer is what ask returns: 5 lets the move
// go ahead, 2 stops the compaction before it.
struct CompactLog {
    std::vector<std::pair<void*, void*>> asked, moved;
    int answer = 5;
};

int ask(void* oldData, void* newData, void* user) {
    auto* log = static_cast<CompactLog*>(user);
    log->asked.emplace_back(oldData, newData);
    return log->answer;
}
void movedCb(void* oldData, void* newData, void* user) {
    static_cast<CompactLog*>(user)->moved.emplace_back(oldData, newData);
}

TEST_F(YqHeapTest, CompactionSlidesUsedBlocksUp) {
    void* top = heap_.Alloc(256, 1);
    void* gap = heap_.Alloc(512, 1);
    void* low = heap_.Alloc(128, 7);
    std::memset(low, 0x5A, 128);
    // The gap now lies between top and low, so low is the one used block with free space directly
    // above it.
    heap_.Free(gap, 1);

    CompactLog refuse;
    refuse.answer = 2;  // stop, do not move
    EXPECT_EQ(YqHeapCompact(&heap_, ask, movedCb, &refuse), 0);
    EXPECT_EQ(refuse.asked.size(), 1u);
    EXPECT_TRUE(refuse.moved.empty());

    CompactLog log;
    EXPECT_EQ(YqHeapCompact(&heap_, ask, movedCb, &log), 1);
    ASSERT_EQ(log.moved.size(), 1u);
    EXPECT_EQ(log.moved[0].first, low);
    void* now = log.moved[0].second;
    // low rises by the gap's data and header, 512 + 48 = 560 bytes.
    EXPECT_GT(g(now), g(low));
    EXPECT_EQ(g(now) + YqHeapGetBlockSize(now) + 48, g(top));  // adjacent to the top block
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(static_cast<uint8_t*>(now)[i], 0x5A);
    EXPECT_EQ(YqHeapGetBlockCaller(now), 7u);
    // Caller and serial move with the block, so it still reports its original allocation. Holders
    // of the old address must switch to the new one.
    EXPECT_EQ(YqHeapGetBlockSerial(now), kYqHeapFirstSerial + 2);
    const YqHeapStats s = stats();
    EXPECT_EQ(s.blockCount, 3u);  // the free space below merged into one block
    EXPECT_EQ(s.freeCount, 1u);
    EXPECT_EQ(s.usedCount, 2u);
    heap_.Free(now, 1);
    heap_.Free(top, 1);
    EXPECT_EQ(stats().blockCount, 1u);
}

TEST_F(YqHeapTest, CompactionOnAGuestThreadTakesTheLockAgainToFree) {
    host::resetKernel();
    int moved = -1;
    void* low = nullptr;
    host::startGuestThread("compact", [&] {
        void* top = heap_.Alloc(256, 1);
        void* gap = heap_.Alloc(512, 1);
        low = heap_.Alloc(128, 1);
        heap_.Free(gap, 1);
        // Null callbacks are accepted: the block moves without a question and without a notice.
        moved = YqHeapCompact(&heap_, nullptr, nullptr, nullptr);
        heap_.Free(top, 1);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(moved, 1);
    // low still holds the address from before the move, so the moved block is not freed here and
    // is the one left in use.
    EXPECT_EQ(stats().usedCount, 1u);
}

TEST_F(YqHeapTest, BadAreasStopInTheTrap) {
    PartitionBlock other(4096);
    YqHeap second(other.data(), 4096, 16);
    // Damages the magic only after a good format, so that Alloc itself has to notice it.
    std::memcpy(second.GetArea()->magic, "XXXX", 4);
    testing::internal::CaptureStdout();
    EXPECT_THROW(second.Alloc(16, 0x31), TrapHit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00000031/Illegal heap area @ 31\n");
    EXPECT_THROW(YqHeapAreaFormat(nullptr, 4096, 16, 0x32), TrapHit);
    // A heap made with new lives in the default heap and is freed by delete.
    YqSetDefaultHeap(&heap_);
    const uint32_t usedBefore = heap_.GetArea()->usedCount;
    // The object and its area are separate: new takes the object's memory from heap_, adding one
    // used block there, while the new heap manages other.
    YqHeap* inner = new YqHeap(other.data(), 4096, 16);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(heap_.GetArea()->usedCount, usedBefore + 1);
    delete inner;
    EXPECT_EQ(heap_.GetArea()->usedCount, usedBefore);
}

TEST_F(YqHeapTest, DestroyedHeapReadsDead) {
    // The local buffer stays in place after the explicit destructor call, which lets the test read
    // the tag word of a destroyed heap.
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    auto* h = new (storage) YqHeap(block_.data(), kAreaSize, 16);
    const uint32_t* tag = h->TagWord();
    EXPECT_EQ(YqReadTag(tag), YqMakeTag("HEAP"));
    h->~YqHeap();
    EXPECT_EQ(YqReadTag(tag), kYqTagDead);
}

}  // namespace
