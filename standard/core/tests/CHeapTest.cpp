/*
 * Checks how a heap splits, merges, aligns and runs out, using a fresh system block for each test.
 * Several tests walk the block headers through Covered, which checks the links and gives a total
 * to compare with the heap's range. The child-heap test works on the global MemoryManager instead,
 * so it has to pair Init with Term itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"

namespace {

class CHeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetMemoryBlocks();
        block_ =
            sceKernelAllocPartitionMemory(kPartitionUser, "test", PSP_SMEM_Low, 0x10000, nullptr);
        ASSERT_GT(block_, 0);
        mem_ = sceKernelGetBlockHeadAddr(block_);
    }
    void TearDown() override { host::resetMemoryBlocks(); }

    // Sum over all blocks of header plus size, and the number of free blocks; checks the lists.
    static uint32_t Covered(const CHeap& heap, int* freeBlocks) {
        uint32_t sum = 0;
        int free = 0;
        uint32_t prev = 0;
        // Blocks are linked by 32-bit guest addresses, with 0 as the end mark.
        for (uint32_t b = heap.FirstBlock(); b != 0; b = CHeap::Block(b)->next) {
            const CHeapBlock* h = CHeap::Block(b);
            EXPECT_EQ(h->prev, prev);
            const bool isFree = (h->size & CHeap::kUsedBit) == 0;
            if (isFree) {
                ++free;
                // Two free blocks are never adjacent.
                if (h->next != 0) {
                    EXPECT_NE(CHeap::Block(h->next)->size & CHeap::kUsedBit, 0u);
                }
            }
            // The used bit shares a word with the size and must be masked off before summing.
            sum += CHeap::kHeaderSize + (h->size & ~CHeap::kUsedBit);
            prev = b;
        }
        int listed = 0;
        for (uint32_t f = heap.FirstFree(); f != 0; f = CHeap::Block(f)->nextFree) {
            ++listed;
        }
        // The free list and the walk over all blocks must agree, or a free block has been lost or
        // listed twice.
        EXPECT_EQ(listed, free);
        *freeBlocks = free;
        return sum;
    }

    SceUID block_ = 0;
    void* mem_ = nullptr;
};

TEST_F(CHeapTest, TopAllocationOfOneByteIsAlignedAndTakes72Bytes) {
    CHeap heap;
    heap.Init(nullptr, "T", 7, mem_, 0x1000, 64);
    void* p = heap.AllocTop(1, 64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(guest::toGuest(p) % 64, 0u);
    // The word just before the pointer holds the distance back to the block's header, which varies
    // with the alignment gap.
    const uint32_t back = static_cast<uint32_t*>(p)[-1];
    const CHeapBlock* h = CHeap::Block(guest::toGuest(p) - back);
    // The 72 bytes leave out the header; they hold the payload, the back word and the room spent
    // on alignment.
    EXPECT_EQ(h->size, CHeap::kUsedBit | 72u);
    EXPECT_EQ(h->id, 7u);
    EXPECT_EQ(CHeap::Block(h->prev)->size & CHeap::kUsedBit, 0u);  // cut from the top end
    EXPECT_EQ(h->next, 0u);
    int freeBlocks = 0;
    EXPECT_EQ(Covered(heap, &freeBlocks), heap.End() - heap.Start());
}

TEST_F(CHeapTest, BlocksAndHeadersCoverTheRangeThroughMixedUse) {
    CHeap heap;
    // Starting 3 bytes off makes Init align the range itself, so the checks below use End() -
    // Start() and not 0x8000.
    heap.Init(nullptr, "T", 1, static_cast<uint8_t*>(mem_) + 3, 0x8000, 16);
    EXPECT_EQ(heap.Start() % 16, 0u);
    std::vector<void*> ps;
    for (int i = 0; i < 40; ++i) {
        // Every third request comes from the top, with sizes from 1 to 508; the others come from
        // the bottom, with sizes from 12 to 271.
        ps.push_back(i % 3 == 0 ? heap.AllocTop(13 * i + 1, 16) : heap.Alloc(7 * i + 5, 64));
        ASSERT_NE(ps.back(), nullptr);
    }
    for (size_t i = 0; i < ps.size(); i += 2) {
        heap.Free(ps[i]);
    }
    int freeBlocks = 0;
    EXPECT_EQ(Covered(heap, &freeBlocks), heap.End() - heap.Start());
    // The second round has to merge the holes left by the first, until one free block spans the
    // range less a single header.
    for (size_t i = 1; i < ps.size(); i += 2) {
        heap.Free(ps[i]);
    }
    EXPECT_EQ(Covered(heap, &freeBlocks), heap.End() - heap.Start());
    EXPECT_EQ(freeBlocks, 1);
    EXPECT_EQ(heap.FreeTotal(), heap.End() - heap.Start() - CHeap::kHeaderSize);
}

TEST_F(CHeapTest, FreeingTheMiddleOfFreeUsedFreeLeavesOneBlock) {
    CHeap heap;
    // Alignment 4 puts every pointer right after its header (gap 0).
    heap.Init(nullptr, "T", 1, mem_, 0x1000, 4);
    void* a = heap.Alloc(100, 4);
    void* b = heap.Alloc(100, 4);
    void* c = heap.Alloc(100, 4);
    // The 4 bytes taken off are for the back word stored in front of the pointer.
    void* rest = heap.Alloc(heap.FreeMax() - 4, 4);  // exactly fills the rest
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(heap.FirstFree(), 0u);
    // The outer two go first, so that freeing b finds a free neighbour on both sides.
    heap.Free(a);
    heap.Free(c);
    heap.Free(b);
    int freeBlocks = 0;
    Covered(heap, &freeBlocks);
    EXPECT_EQ(freeBlocks, 1);
    const CHeapBlock* f = CHeap::Block(heap.FirstFree());
    EXPECT_EQ(heap.FirstFree(), heap.Start());
    // Each block holds 100 + 4 = 104 bytes. After the merge only the first header remains, and the
    // other two become part of the free size.
    EXPECT_EQ(f->size, 3 * (104u + CHeap::kHeaderSize) - CHeap::kHeaderSize);
    // A double free and a foreign pointer change nothing.
    heap.Free(b);
    int local = 0;
    heap.Free(&local);
    Covered(heap, &freeBlocks);
    EXPECT_EQ(freeBlocks, 1);
}

TEST_F(CHeapTest, ExactFitAndNearFitTakeTheWholeBlockOrSkipIt) {
    CHeap heap;
    heap.Init(nullptr, "T", 1, mem_, 0x1000, 4);
    void* a = heap.Alloc(200, 4);
    // Without this used block, freeing a would merge it with the free tail and the hole would not
    // stay at 204 bytes.
    void* guard = heap.Alloc(16, 4);
    heap.Free(a);
    // The first free block holds 204 bytes after its header (gap 0 at this alignment).
    ASSERT_EQ(CHeap::Block(heap.FirstFree())->size, 204u);
    // 200 + 4 fills the 204-byte hole exactly, so the old address comes back.
    void* exact = heap.Alloc(200, 4);
    EXPECT_EQ(exact, a);
    heap.Free(exact);
    // 204 - (168 + 36) = 0 left: neither exact nor splittable, so the block is skipped.
    void* near = heap.Alloc(164, 4);
    EXPECT_NE(near, a);
    // The search went past the hole and took memory from the tail behind the guard.
    EXPECT_GT(guest::toGuest(near), guest::toGuest(guard));
}

TEST_F(CHeapTest, ExhaustionDumpsAndReturnsNull) {
    CHeap heap;
    heap.Init(nullptr, "SMALL", 1, mem_, 0x200, 4);
    void* all = heap.Alloc(heap.FreeMax() - 4, 4);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap.FirstFree(), 0u);
    // The heap writes its dump to standard output, so the capture surrounds just the failing call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(heap.Alloc(1, 4), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("USED:"), std::string::npos);
    EXPECT_NE(out.find("no free memory. heap[SMALL]\n"), std::string::npos);
    EXPECT_NE(out.find("alloced size : 1\n"), std::string::npos);
    heap.Free(all);
    EXPECT_EQ(heap.FirstFree(), heap.Start());
    EXPECT_EQ(heap.FirstFree(), heap.LastFree());
}

TEST_F(CHeapTest, ChildHeapsAreNamedAndFreedIntoTheDeepestHolder) {
    MemoryManager& mm = GetMemoryManager();
    mm.Init();
    CHeap* mode = mm.RootHeap(kHeapMode);
    EXPECT_STREQ(mode->GetName(), "MODE");
    MemPushHeap(mode);
    // The child's memory is itself a MODE block, so its addresses lie in both heaps and the lookup
    // has to prefer the child.
    void* childMem = MemAllocTopAligned(0x4000, 64);
    MemPopHeap();
    ASSERT_NE(childMem, nullptr);
    CHeap child;
    child.Init(mode, "MAINMENU", 9, childMem, 0x4000, 64);
    EXPECT_STREQ(child.GetName(), "MODE->MAINMENU");
    EXPECT_EQ(mode->FirstChild(), &child);
    MemPushHeap(&child);
    void* p = MemAlloc(100);
    MemPopHeap();
    EXPECT_EQ(mm.FindHeap(p), &child);
    const uint32_t before = child.FreeTotal();
    MemFree(p);
    EXPECT_GT(child.FreeTotal(), before);
    // The child leaves MODE's child list before its memory is freed; otherwise lookups could still
    // descend into it.
    child.Term();
    EXPECT_EQ(mode->FirstChild(), nullptr);
    MemPushHeap(mode);
    MemFree(childMem);
    MemPopHeap();
    mm.Term();
}

TEST_F(CHeapTest, UninitialisedHeapRefusesWork) {
    CHeap heap;
    EXPECT_EQ(heap.Alloc(4, 16), nullptr);
    EXPECT_EQ(heap.AllocTop(4, 16), nullptr);
    // mem_ is real memory that this heap was never given, so the call must leave it alone.
    heap.Free(mem_);
    EXPECT_EQ(heap.GetAlignment(), 32u);
}

}  // namespace
