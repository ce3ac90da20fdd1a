/*
 * Tests the double command buffer: how a region is divided into two lists and three guards, which
 * sizes are refused, and how calls made out of order are reported. The fixture resets the kernel,
 * guest memory and GE before each test and turns the fatal stop into an exception.
 */
#include <gtest/gtest.h>

#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/system/SvCommandBuffer.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

// Thrown by the trap so that control leaves SvStop before it reaches abort, which would end the
// whole test run.
struct Stopped {};

class SvCommandBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetKernel();
        guest::clearArena();
        host::resetGe();
        SvSetErrorTrap([] { throw Stopped{}; });
    }
    void TearDown() override {
        SvCommandBufferDestroy();
        SvSetErrorTrap(nullptr);
    }
    tarnfix::SvReports reports_;
};

TEST_F(SvCommandBufferTest, TwoListsBetweenThreeGuards) {
    tarnfix::GuestBuffer region(512 * 1024);
    SvCommandBufferCreate(region.data(), 512 * 1024);
    SvCommandBuffer* b = SvGetCommandBuffer();
    ASSERT_NE(b, nullptr);
    // Three 64-byte guards leave 524096 of the 524288 bytes; half of that is 262048, and 262016 is
    // the next lower multiple of 64.
    EXPECT_EQ(b->lists[0].size, 262016u);
    EXPECT_EQ(b->lists[1].size, 262016u);
    EXPECT_EQ(b->capacity, 262016u);
    EXPECT_EQ(b->lists[0].start, region.data() + 64);
    EXPECT_EQ(b->lists[1].start, region.data() + 128 + 262016);
    for (const uint32_t* guard : b->guards)
        for (int w = 0; w < 16; ++w)
            EXPECT_EQ(guard[w], 0x46425653u);
    EXPECT_EQ(SvCommandBufferCheckGuards(b), 1);
    // A single flipped bit in the last guard must be enough to fail the check.
    reinterpret_cast<uint8_t*>(b->guards[2])[37] ^= 1;
    EXPECT_EQ(SvCommandBufferCheckGuards(b), 0);
    EXPECT_TRUE(reports_.has(2, 56));
}

TEST_F(SvCommandBufferTest, TinyRegionsStop) {
    tarnfix::GuestBuffer region(512);
    for (uint32_t size : {0u, 100u, 255u, 319u - 64u})
        EXPECT_THROW(SvCommandBufferCreate(region.data(), size), Stopped) << size;
    EXPECT_NO_THROW(SvCommandBufferCreate(region.data(), 256));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SvCommandBufferTest, MisorderedCallsAreReportedAndIgnored) {
    tarnfix::GuestBuffer region(64 * 1024);
    SvCommandBufferCreate(region.data(), 64 * 1024);
    SvCommandBuffer* b = SvGetCommandBuffer();
    // Nothing recorded yet: a send hands nothing to the GE.
    SvCommandBufferSend(b);
    EXPECT_EQ(SvGetGeBusy(), 0);
    SvCommandBufferEnd(b);
    EXPECT_TRUE(reports_.has(4, 51));
    SvCommandBufferBegin(b);
    SvCommandBufferBegin(b);
    EXPECT_EQ(b->current, 0);
    EXPECT_EQ(b->recording, 1);
    EXPECT_EQ(b->begun, 1u);
    // The list is still open here, so neither the swap nor the send may take effect; current stays
    // 0.
    SvCommandBufferSwap(b);
    SvCommandBufferSend(b);
    EXPECT_EQ(b->current, 0);
    SvCommandBufferEnd(b);
    // Counted over the whole test, to show that the repeated begin is reported exactly once.
    int reentered = 0, notEnded = 0;
    for (const auto& r : reports_.all()) {
        reentered += r == std::pair{4, 50};
        notEnded += r == std::pair{4, 52};
    }
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(notEnded, 2);
    // Signal 2 and 3, the finish and the end words.
    EXPECT_GT(b->lists[0].used, 0u);
    EXPECT_EQ(SvCommandBufferCheckOverrun(b), 1);
    SvCommandBufferSend(b);
    EXPECT_EQ(SvGetGeBusy(), 1);
    SvCommandBufferSwap(b);
    EXPECT_EQ(b->current, 1);
    // The swap records the fill of the list just left, which is also the peak as it is the first.
    EXPECT_EQ(b->lastUsed, b->lists[0].used);
    EXPECT_EQ(b->peak, b->lists[0].used);
}

}  // namespace
