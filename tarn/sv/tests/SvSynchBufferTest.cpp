/*
 * Tests buffers that exist twice, once in CPU memory and once in GE memory. A lock hands out the
 * CPU side, and unlocking after a write queues the buffer. The copy to the GE side waits for a
 * flush, called directly or made by the start of a frame. The buffers need a started system, since
 * their GE side comes from the device's allocator.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

using namespace svtest;

namespace {

class SvSynchBufferTest : public GraphicsFixture {
  protected:
    // The base set-up must run first, because start() builds on it.
    void SetUp() override {
        GraphicsFixture::SetUp();
        start();
    }
    uint8_t cpu_[64] = {};
};

TEST_F(SvSynchBufferTest, WrittenBuffersAreCopiedOnceAtTheFlush) {
    SvSynchBufferData a, b;
    // 32 bytes are asked for at an alignment of 64, so the GE address must be a multiple of 64 and
    // lie in video memory.
    SvSynchBufferCreate(&a, cpu_, nullptr, 32, 64);
    ASSERT_EQ(a.flags & kSvSynchFailed, 0u);
    EXPECT_EQ(guest::toGuest(a.geData) % 64, 0u);
    EXPECT_TRUE(guest::toGuest(a.geData) >= guest::kVramBase &&
                guest::toGuest(a.geData) < guest::kVramBase + guest::kVramSize);
    uint8_t other[16] = {};
    SvSynchBufferCreate(&b, other, nullptr, 16, 16);

    auto* p = static_cast<uint8_t*>(SvSynchBufferLock(&a, 0));
    EXPECT_EQ(p, cpu_);
    EXPECT_EQ(a.flags & 7, 7u);
    std::memset(p, 0x11, 32);
    SvSynchBufferUnlock(&a);
    EXPECT_EQ(a.flags, kSvSynchQueued);
    // A second write lock while the buffer is already queued must not link it again; with one
    // entry in the queue its next pointer stays null.
    SvSynchBufferLock(&a, 2);
    SvSynchBufferUnlock(&a);  // queued once only
    EXPECT_EQ(a.next, nullptr);
    SvSynchBufferLock(&b, 1);  // read only: never queued
    SvSynchBufferUnlock(&b);
    EXPECT_EQ(b.flags, 0u);
    // The unlock only queues, so the GE side must not hold the pattern yet.
    EXPECT_NE(a.geData[0], 0x11);

    SvSynchBufferFlush();
    EXPECT_EQ(a.geData[0], 0x11);
    EXPECT_EQ(a.geData[31], 0x11);
    EXPECT_EQ(a.flags & (kSvSynchCopying | kSvSynchQueued), 0u);
    EXPECT_EQ(a.next, nullptr);
    // Nothing queued: a second flush copies nothing.
    std::memset(cpu_, 0x22, 32);
    SvSynchBufferFlush();
    EXPECT_EQ(a.geData[0], 0x11);
    SvSynchBufferDestroy(&a, 0);
    SvSynchBufferDestroy(&b, 0);
    EXPECT_EQ(SvMemorySegmentUsedCount(device_->allocator), 3);  // the primitive lists only
}

TEST_F(SvSynchBufferTest, FrameBeginFlushesAndFailuresAreMarked) {
    SvSynchBufferData a;
    SvSynchBufferCreate(&a, cpu_, nullptr, 16, 16);
    SvSynchBufferLock(&a, 0);
    cpu_[0] = 0x5A;
    SvSynchBufferUnlock(&a);
    frame();
    EXPECT_EQ(a.geData[0], 0x5A);
    SvSynchBufferDestroy(&a, 0);

    SvSynchBufferData big;
    // A request as large as the whole video memory cannot be met while other blocks are in use.
    // The flags then hold the failure mark and nothing else.
    SvSynchBufferCreate(&big, cpu_, nullptr, guest::kVramSize, 16);
    EXPECT_EQ(big.flags, kSvSynchFailed);
    EXPECT_TRUE(reports_.has(3, 25));
}

}  // namespace
