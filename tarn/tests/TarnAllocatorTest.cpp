/*
 * Checks where new takes its memory on a guest thread: from the host before the system heap
 * exists, then from that heap, and from the host again when a request does not fit, which is
 * counted as a fallback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/GameAllocator.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/TarnAllocator.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"

namespace {

class TarnAllocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        TarnInstallAllocator();
        host::resetHeapFallbacks();
    }
    void TearDown() override {
        host::setGameAllocator(nullptr);
        host::resetHeapFallbacks();
    }
    // Runs `body` on a guest thread until it returns.
    static void onGuest(std::function<void()> body) {
        // The scheduler runs until the stop request that follows the body, so the body has
        // finished when onGuest returns and may capture the caller's locals by reference.
        host::startGuestThread("alloc", [body] {
            body();
            host::requestStop();
            return 0;
        });
        host::runScheduler();
    }
};

TEST_F(TarnAllocatorTest, GuestThreadsUseTheSystemHeapAndAFullHeapIsCounted) {
    int* before = nullptr;
    onGuest([&] { before = new int(1); });  // no system heap yet: the host serves
    EXPECT_FALSE(guest::contains(before));
    EXPECT_EQ(host::heapFallbacks().count, 0u);
    delete before;

    ASSERT_EQ(KdSystemCreateHeap(), 1);
    int* small = nullptr;
    char* huge = nullptr;
    onGuest([&] {
        small = new int(2);
        // The request is 8388608 bytes, and the fallback record must show exactly that size.
        huge = new char[8u << 20];  // more than the 3.5 MB heap holds
    });
    EXPECT_TRUE(guest::contains(small));
    EXPECT_GE(YqHeapGetBlockSize(small), 4u);
    EXPECT_FALSE(guest::contains(huge));
    const host::HeapFallbacks f = host::heapFallbacks();
    EXPECT_EQ(f.count, 1u);
    EXPECT_EQ(f.bytes, uint64_t(8u << 20));
    EXPECT_EQ(f.lastHeap, "KdSystem");
    YqHeapStats stats{};
    YqHeapGetStats(KdSystemGetHeap(), &stats);
    const uint32_t used = stats.usedCount;
    onGuest([&] {
        // Each block returns to where it came from: only the small one was in the system heap, so
        // its used count falls by one.
        delete small;
        delete[] huge;
    });
    YqHeapGetStats(KdSystemGetHeap(), &stats);
    EXPECT_EQ(stats.usedCount, used - 1);
    KdSystemDestroyHeap();
}

}  // namespace
