/*
 * Checks that a matrix stack takes its storage from the right heap and returns it, and that pushes
 * and pops stop at both ends. Each test sets up a default heap before building a stack; declared
 * first, the heap is destroyed last, after the stack has given its matrices back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

// A guest heap of 64 KB set as the default heap for one test.
struct DefaultHeap {
    tarnfix::GuestBuffer area{size_t(64 * 1024)};
    // The heap is constructed in place here, so the destructor must end it by hand. The area comes
    // earlier because the heap's initialiser reads it.
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
    DefaultHeap() { YqSetDefaultHeap(heap); }
    ~DefaultHeap() {
        YqSetDefaultHeap(nullptr);
        heap->~YqHeap();
    }
    uint32_t used() const {
        YqHeapStats s{};
        YqHeapGetStats(heap, &s);
        return s.usedBytes;
    }
};

// The matrices come from the heap given, else from the default heap, and go back to it.
TEST(SvMatrixStack, MatricesComeFromTheGivenHeapOrTheDefaultOne) {
    DefaultHeap fallback;
    DefaultHeap given;  // the default heap from here on
    // Constructing the second heap made it the default, so the first is put back before the counts
    // are taken.
    YqSetDefaultHeap(fallback.heap);
    const uint32_t before[2] = {fallback.used(), given.used()};
    {
        SvMatrixStack own(8, given.heap);
        ASSERT_NE(own.Top(), nullptr);
        // Eight matrices of 64 bytes need at least 512.
        EXPECT_GE(given.used() - before[1], 8u * 64u);
        EXPECT_EQ(fallback.used(), before[0]);
        SvMatrixStack byDefault(8);
        ASSERT_NE(byDefault.Top(), nullptr);
        EXPECT_GE(fallback.used() - before[0], 8u * 64u);
    }
    EXPECT_EQ(fallback.used(), before[0]);
    EXPECT_EQ(given.used(), before[1]);
}

TEST(SvMatrixStack, PushesUpToCapacityAndPopsBack) {
    DefaultHeap heap;
    tarnfix::SvReports reports;
    SvMatrixStack stack(64);
    EXPECT_EQ(std::memcmp(stack.tag, "BASE", 4), 0);
    SvMatrix* top = stack.Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m[0][0], 1.0f);
    EXPECT_EQ(top->m[3][0], 0.0f);
    top->m[3][0] = 5.0f;
    SvMatrix* pushed = stack.Push();
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->m[3][0], 5.0f);  // the new top copies the old one
    pushed->m[3][0] = 9.0f;
    EXPECT_EQ(stack.Pop(), top);
    EXPECT_EQ(top->m[3][0], 5.0f);
    // The pop above went back to depth 0. The base matrix fills one of the 64 places, which leaves
    // 63 pushes; one more fails and moves nothing.
    for (int i = 0; i < 63; ++i)
        ASSERT_NE(stack.Push(), nullptr) << i;
    EXPECT_EQ(stack.Depth(), 63);
    SvMatrix* last = stack.Top();
    EXPECT_EQ(stack.Push(), nullptr);
    EXPECT_TRUE(reports.hasObject(3, 110));
    EXPECT_EQ(stack.Top(), last);
    EXPECT_EQ(stack.Depth(), 63);
}

TEST(SvMatrixStack, PopOnAFreshStackFails) {
    DefaultHeap heap;
    tarnfix::SvReports reports;
    SvMatrixStack stack(4);
    // The base matrix cannot be popped; it stays on top, still the identity.
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_TRUE(reports.hasObject(3, 111));
    EXPECT_EQ(stack.Top()->m[1][1], 1.0f);
    EXPECT_EQ(stack.Depth(), 0);
    SvMatrixStack empty(0);  // no buffer: every push fails
    EXPECT_EQ(empty.Push(), nullptr);
    EXPECT_EQ(empty.Top(), nullptr);
}

}  // namespace
