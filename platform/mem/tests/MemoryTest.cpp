#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

class MemoryBlocks : public ::testing::Test {
  protected:
    void SetUp() override { host::resetMemoryBlocks(); }
    void TearDown() override { host::resetMemoryBlocks(); }
};

uint32_t head(SceUID id) {
    return guest::toGuest(sceKernelGetBlockHeadAddr(id));
}

TEST_F(MemoryBlocks, PlacesLowHighAndAtAddress) {
    const SceUID low =
        sceKernelAllocPartitionMemory(kPartitionUser, "low", PSP_SMEM_Low, 1000, nullptr);
    const SceUID high =
        sceKernelAllocPartitionMemory(kPartitionUser, "high", PSP_SMEM_High, 0x1000, nullptr);
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    EXPECT_EQ(head(low), guest::kUserBase);
    EXPECT_EQ(head(high), guest::kUserBase + guest::kUserSize - 0x1000);

    void* at = guest::toHost(guest::kUserBase + 0x10000);
    const SceUID fixed =
        sceKernelAllocPartitionMemory(kPartitionUser, "at", PSP_SMEM_Addr, 512, at);
    ASSERT_GT(fixed, 0);
    EXPECT_EQ(head(fixed), guest::kUserBase + 0x10000);
    // The same address again is taken.
    EXPECT_EQ(sceKernelAllocPartitionMemory(kPartitionUser, "at2", PSP_SMEM_Addr, 512, at),
              kErrorMemblockAllocFailed);

    // The next low block follows the first, rounded to 256 bytes.
    const SceUID low2 =
        sceKernelAllocPartitionMemory(kPartitionUser, "low2", PSP_SMEM_Low, 1, nullptr);
    EXPECT_EQ(head(low2), guest::kUserBase + 1024);

    const SceUID aligned = sceKernelAllocPartitionMemory(kPartitionUser, "al", PSP_SMEM_LowAligned,
                                                         64, reinterpret_cast<void*>(0x4000));
    ASSERT_GT(aligned, 0);
    EXPECT_EQ(head(aligned) % 0x4000, 0u);

    const char* name = nullptr;
    SceSize size = 0;
    ASSERT_TRUE(host::memoryBlockInfo(low, &name, &size, nullptr));
    EXPECT_STREQ(name, "low");
    EXPECT_EQ(size, 1024u);
}

TEST_F(MemoryBlocks, FreeTotalsAndExhaustion) {
    EXPECT_EQ(sceKernelTotalFreeMemSize(), guest::kUserSize);
    EXPECT_EQ(sceKernelMaxFreeMemSize(), guest::kUserSize);
    const SceUID a =
        sceKernelAllocPartitionMemory(kPartitionUser, "a", PSP_SMEM_Low, 0x100000, nullptr);
    const SceUID b =
        sceKernelAllocPartitionMemory(kPartitionUser, "b", PSP_SMEM_Low, 0x100000, nullptr);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_EQ(sceKernelFreePartitionMemory(a), 0);
    // A hole of 1 MiB at the bottom, the rest above b.
    EXPECT_EQ(sceKernelTotalFreeMemSize(), guest::kUserSize - 0x100000);
    EXPECT_EQ(sceKernelMaxFreeMemSize(), guest::kUserSize - 0x200000);

    const SceUID big = sceKernelAllocPartitionMemory(kPartitionUser, "big", PSP_SMEM_Low,
                                                     guest::kUserSize - 0x100000, nullptr);
    EXPECT_EQ(big, kErrorMemblockAllocFailed);
    const SceUID rest = sceKernelAllocPartitionMemory(kPartitionUser, "rest", PSP_SMEM_High,
                                                      guest::kUserSize - 0x200000, nullptr);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(sceKernelMaxFreeMemSize(), 0x100000u);

    EXPECT_EQ(sceKernelFreePartitionMemory(a), kErrorUnknownUid);
    EXPECT_EQ(sceKernelGetBlockHeadAddr(a), nullptr);
    EXPECT_EQ(sceKernelAllocPartitionMemory(9, "x", PSP_SMEM_Low, 16, nullptr),
              kErrorUnknownPartition);
    EXPECT_EQ(sceKernelAllocPartitionMemory(kPartitionUser, "x", 7, 16, nullptr),
              kErrorIllegalMemblockType);
    EXPECT_EQ(host::partitionFreeTotal(kPartitionVolatile), guest::kVolatileSize);
}

TEST(GuestMemory, ConvertsBothWaysAndKnowsTheMirror) {
    uint8_t* vram = guest::toHost<uint8_t>(guest::kVramBase);
    ASSERT_NE(vram, nullptr);
    EXPECT_EQ(guest::toHost(guest::kVramBase | guest::kUncachedBit), vram);
    EXPECT_EQ(guest::toGuest(vram + 10), guest::kVramBase + 10);
    EXPECT_EQ(guest::toHost(0), nullptr);
    EXPECT_EQ(guest::toGuest(nullptr), 0u);
    EXPECT_TRUE(guest::isValid(guest::kUserBase, 16));
    EXPECT_FALSE(guest::isValid(guest::kVramBase + guest::kVramSize - 4, 16));
    EXPECT_FALSE(guest::isValid(0x00001000));
    // Main memory's ends, as given and through the uncached view.
    const uint32_t mainEnd = 0x0A000000;
    EXPECT_TRUE(guest::isValid(mainEnd - 16, 16));
    EXPECT_FALSE(guest::isValid(mainEnd - 16, 17));
    EXPECT_FALSE(guest::isValid(mainEnd));
    EXPECT_FALSE(guest::isValid(0x08000000 - 1));
    EXPECT_TRUE(guest::isValid(0x08000000, 0x02000000));
    EXPECT_FALSE(guest::isValid(0x08000000, 0xFFFFFFFFu));
    EXPECT_TRUE(guest::isValid((mainEnd - 16) | guest::kUncachedBit, 16));
    EXPECT_EQ(guest::toHost(mainEnd - 1), vram - guest::kVramBase + (mainEnd - 1));
    EXPECT_EQ(guest::toHost(0x08000000 | guest::kUncachedBit), guest::toHost(0x08000000));
    // Host pointers at main memory's ends, and the ranges a host pointer may reach from there.
    uint8_t* const zero = vram - guest::kVramBase;
    EXPECT_EQ(guest::toGuest(zero + 0x08000000), 0x08000000u);
    EXPECT_EQ(guest::toGuest(zero + mainEnd - 1), mainEnd - 1);
    EXPECT_TRUE(guest::contains(zero + 0x08000000, 0x02000000));
    EXPECT_FALSE(guest::contains(zero + 0x08000000, 0x02000001));
    EXPECT_TRUE(guest::contains(zero + mainEnd - 16, 16));
    EXPECT_FALSE(guest::contains(zero + mainEnd - 16, 17));
    EXPECT_TRUE(guest::contains(zero + mainEnd - 1, 0));  // an empty range counts as one byte
    EXPECT_FALSE(guest::contains(zero + mainEnd, 0));
    EXPECT_FALSE(guest::contains(zero + mainEnd));
    EXPECT_FALSE(guest::contains(zero + 0x08000000 - 1));
    EXPECT_FALSE(guest::contains(zero + 0x08000000 - 1, 2));
    EXPECT_TRUE(guest::contains(vram + guest::kVramSize - 4, 4));
    EXPECT_FALSE(guest::contains(vram + guest::kVramSize - 4, 5));
    EXPECT_FALSE(guest::contains(nullptr));

    struct Record {
        uint32_t tag;
        guest::GuestPtr<uint32_t> next;
    };
    static_assert(sizeof(Record) == 8);
    auto* word = guest::toHost<uint32_t>(guest::kUserBase + 0x40);
    Record r{};
    r.next = word;
    EXPECT_EQ(r.next.address(), guest::kUserBase + 0x40);
    *r.next = 7;
    EXPECT_EQ(*word, 7u);
}

TEST(GuestMemory, VramViewsAboveVramAliasIt) {
    uint8_t* vram = guest::toHost<uint8_t>(0x04000000);
    // Views at +2 MiB and +4 MiB, cached and uncached, reach the same bytes.
    for (uint32_t view : {0x04200000u, 0x04400000u, 0x44200000u, 0x44400000u}) {
        EXPECT_EQ(guest::toHost(view + 0x110000), vram + 0x110000) << std::hex << view;
        EXPECT_TRUE(guest::isValid(view + 0x1FFFF0, 16));
        EXPECT_FALSE(guest::isValid(view + 0x1FFFF0, 32));  // a range may not leave its view
    }
    vram[0x154000] = 0x5A;
    EXPECT_EQ(*guest::toHost<uint8_t>(0x04400000 + 0x154000), 0x5A);
    EXPECT_FALSE(guest::isValid(0x04600000));
    EXPECT_FALSE(guest::isValid(0x44600000));
}

TEST(GuestMemoryDeathTest, RefusesForeignPointersAndAddresses) {
    int onHostStack = 0;
    EXPECT_EXIT(guest::toGuest(&onHostStack), ::testing::ExitedWithCode(70),
                "outside guest memory");
    EXPECT_EXIT(guest::toHost(0x00100000), ::testing::ExitedWithCode(70), "outside guest memory");
    uint8_t* const zero = guest::toHost<uint8_t>(0x08000000) - 0x08000000;
    EXPECT_EXIT(guest::toGuest(zero + 0x0A000000), ::testing::ExitedWithCode(70),
                "outside guest memory");
    EXPECT_EXIT(guest::toGuest(zero + 0x08000000 - 1), ::testing::ExitedWithCode(70),
                "outside guest memory");
    EXPECT_FALSE(guest::contains(&onHostStack));
}

// The VmFlags line of the host mapping that holds `p`, from /proc/self/smaps; empty if none.
std::string vmFlagsOf(const void* p) {
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t lo = 0, hi = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> lo >> dash >> hi && dash == '-' && line.find(':') > line.find(' '))
            inside = at >= lo && at < hi;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

TEST(GuestMemory, PagesAreHugeWhereWrittenWholeAndSmallWhereScattered) {
    // Where the host has no huge pages to ask for, there is nothing to check.
    void* probe =
        mmap(nullptr, 4 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool hugePages = madvise(probe, 4 << 20, MADV_HUGEPAGE) == 0;
    munmap(probe, 4 << 20);
    if (!hugePages)
        GTEST_SKIP() << "no transparent huge pages on this host";
    // VRAM and the volatile partition: huge pages.
    for (uint32_t addr : {0x04000000u, 0x041FFFFFu, 0x08400000u, 0x087FFFFFu}) {
        SCOPED_TRACE(addr);
        const std::string flags = vmFlagsOf(guest::toHost(addr));
        ASSERT_FALSE(flags.empty());
        EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    }
    // Huge pages need huge-page-aligned host addresses for the guest's aligned ones.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(guest::toHost(0x04000000)) % (2 << 20), 0u);
    // The kernel and user partitions: small pages, even where the host's default is huge ones.
    for (uint32_t addr : {0x08000000u, 0x083FFFFFu, 0x08800000u, 0x09FFFFFFu}) {
        SCOPED_TRACE(addr);
        const std::string flags = vmFlagsOf(guest::toHost(addr));
        ASSERT_FALSE(flags.empty());
        EXPECT_NE(flags.find(" nh"), std::string::npos) << flags;
        EXPECT_EQ(flags.find(" hg"), std::string::npos) << flags;
    }
    // A byte written into the user partition makes one small page resident, not 2 MiB of them.
    uint8_t* window = static_cast<uint8_t*>(guest::toHost(0x09E00000u));
    auto resident = [&] {
        unsigned char pages[512] = {};
        EXPECT_EQ(mincore(window, 2 << 20, pages), 0);
        int n = 0;
        for (unsigned char page : pages)
            n += page & 1;
        return n;
    };
    const int before = resident();
    window[0x12345] = 1;
    EXPECT_EQ(resident() - before, 1);
    window[0x12345] = 0;
    // Thread stacks are touched sparsely too.
    void* stack = guest::allocStack(64 * 1024);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(vmFlagsOf(stack).find(" hg"), std::string::npos);
    guest::freeStack(stack);
}

TEST(GuestMemory, ZeroClearsEveryByteAndFaultsNoFreshPageIn) {
    // A window of the user partition, dropped first so that its pages are all fresh.
    constexpr size_t kPage = 4096, kWindow = 1 << 20;
    uint8_t* window = static_cast<uint8_t*>(guest::toHost(0x09C00000u));
    auto resident = [&](size_t from, size_t to) {
        unsigned char pages[kWindow / kPage] = {};
        EXPECT_EQ(mincore(window, kWindow, pages), 0);
        int n = 0;
        for (size_t i = from; i < to; ++i)
            n += pages[i] & 1;
        return n;
    };
    struct Case {
        size_t begin, size;
        std::vector<size_t> dirty;  // offsets written first
    };
    const Case cases[] = {
        {0, kWindow, {0, 5 * kPage + 7, 6 * kPage, 100 * kPage - 1, kWindow - 1}},    // whole pages
        {100, 300 * 1024 + 17, {100, 4095, 4096, 40 * kPage + 3, 300 * 1024 + 116}},  // ragged ends
        {3 * kPage + 1, 70 * 1024, {3 * kPage + 1, 20 * kPage}},  // just above the scan size
        {kPage - 8, 16, {kPage - 8, kPage + 7}},                  // across one page boundary
        {50, 60 * 1024, {50, 9 * kPage}},                         // below the scan size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begin);
        ASSERT_EQ(madvise(window, kWindow, MADV_DONTNEED), 0);
        for (size_t at : c.dirty)
            window[at] = 0xA5;
        // Guard bytes around the range stay.
        if (c.begin > 0)
            window[c.begin - 1] = 0x5A;
        window[c.begin + c.size] = 0x5A;
        const int before = resident(0, kWindow / kPage);
        guest::zero(window + c.begin, c.size);
        // A range of 64 KiB or more leaves its fresh pages fresh (looked at before the bytes
        // are read: a read maps a page of zeros).
        if (c.size >= 64 * 1024) {
            EXPECT_EQ(resident(0, kWindow / kPage), before);
        }
        for (size_t i = c.begin; i < c.begin + c.size; ++i)
            ASSERT_EQ(window[i], 0) << i;
        if (c.begin > 0) {
            EXPECT_EQ(window[c.begin - 1], 0x5A);
        }
        EXPECT_EQ(window[c.begin + c.size], 0x5A);
    }
    // Memory outside the arena is cleared as memset does.
    std::vector<uint8_t> host(200 * 1024, 0x77);
    guest::zero(host.data(), host.size());
    EXPECT_EQ(std::count(host.begin(), host.end(), 0), static_cast<long>(host.size()));
    ASSERT_EQ(madvise(window, kWindow, MADV_DONTNEED), 0);
}

TEST(GuestMemory, StacksComeFromTheirRegion) {
    void* a = guest::allocStack(256 * 1024);
    void* b = guest::allocStack(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_GE(guest::toGuest(a), guest::kStackRegionBase);
    EXPECT_EQ(guest::toGuest(b), guest::toGuest(a) + 256 * 1024);
    guest::freeStack(a);
    void* c = guest::allocStack(4096);
    EXPECT_EQ(c, a);
    guest::freeStack(b);
    guest::freeStack(c);
    EXPECT_EQ(guest::allocStack(size_t(guest::kStackRegionSize) + 1), nullptr);
}

}  // namespace
