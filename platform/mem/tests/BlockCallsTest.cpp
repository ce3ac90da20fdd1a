// Partition and memory-block calls answer bad arguments with the console's codes.
#include <gtest/gtest.h>

#include <string>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

// Each test starts and ends with no blocks held, so the exact addresses and free totals it expects
// don't depend on the tests run before it.
class BlockCalls : public ::testing::Test {
  protected:
    void SetUp() override { host::resetMemoryBlocks(); }
    void TearDown() override { host::resetMemoryBlocks(); }
};

// The aligned block types take a number in the address argument, so a plain value such as 0x300
// has to be dressed as a pointer.
void* ptr(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

TEST_F(BlockCalls, PartitionAllocationCodes) {
    struct Case {
        const char* what;
        SceUID partition;
        const char* name;
        int type;
        SceSize size;
        void* addr;
        int result;  // 0: a block
    };
    // Both addresses lie in the user partition, 0x08800000 to 0x0A000000, so only alignment tells
    // them apart: 0x08810100 is a multiple of 256, 0x08820010 is 0x10 past one.
    void* aligned = guest::toHost(0x08810100);
    void* unaligned = guest::toHost(0x08820010);
    // Each failing row breaks one rule and keeps the other arguments good, so its code can only
    // come from that rule. The size 0x01800100 is 256 bytes more than the whole user partition of
    // 0x01800000; the alignment 0x300 is not a power of two.
    const Case cases[] = {
        {"user", 2, "b", PSP_SMEM_Low, 256, nullptr, 0},
        {"volatile", 5, "b", PSP_SMEM_Low, 256, nullptr, 0},
        {"user 6", 6, "b", PSP_SMEM_High, 256, nullptr, 0},
        {"kernel", 1, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D6)},
        {"3", 3, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D6)},
        {"4", 4, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D6)},
        {"0", 0, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D2)},
        {"7", 7, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D2)},
        {"-1", -1, "b", PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x800200D2)},
        {"null name", 2, nullptr, PSP_SMEM_Low, 256, nullptr, static_cast<int>(0x80020001)},
        {"size 0", 2, "b", PSP_SMEM_Low, 0, nullptr, static_cast<int>(0x800200D9)},
        {"too large", 2, "b", PSP_SMEM_Low, 0x01800100, nullptr, static_cast<int>(0x800200D9)},
        {"align 0x300", 2, "b", PSP_SMEM_LowAligned, 256, ptr(0x300), static_cast<int>(0x800200E4)},
        {"align 0", 2, "b", PSP_SMEM_HighAligned, 256, nullptr, static_cast<int>(0x800200E4)},
        {"bad type", 2, "b", 7, 256, nullptr, static_cast<int>(0x800200D8)},
        {"at 256-aligned", 2, "b", PSP_SMEM_Addr, 256, aligned, 0},
        {"at unaligned", 2, "b", PSP_SMEM_Addr, 256, unaligned, static_cast<int>(0x800200D9)},
    };
    // A block that was granted is freed within its own turn, so every row meets empty partitions
    // and the total checked after the loop counts only the block made there.
    for (const Case& c : cases) {
        const SceUID id =
            sceKernelAllocPartitionMemory(c.partition, c.name, c.type, c.size, c.addr);
        if (c.result == 0) {
            EXPECT_GT(id, 0) << c.what;
            EXPECT_EQ(sceKernelFreePartitionMemory(id), 0) << c.what;
        } else {
            EXPECT_EQ(id, c.result) << c.what;
        }
    }
    // Partition 6 is the user partition's memory.
    const SceUID six = sceKernelAllocPartitionMemory(6, "six", PSP_SMEM_High, 0x1000, nullptr);
    ASSERT_GT(six, 0);
    // The partition ends at 0x0A000000, so a high block of 0x1000 bytes starts at 0x0A000000 -
    // 0x1000 = 0x09FFF000.
    EXPECT_EQ(guest::toGuest(sceKernelGetBlockHeadAddr(six)), 0x09FFF000u);
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0x01800000u - 0x1000u);
}

// The system software's own blocks come from kernel memory, whatever the game holds.
TEST_F(BlockCalls, SystemBlocksComeFromKernelMemory) {
    // Takes the user partition to its last byte, so the system block that follows can't be served
    // from there.
    const SceUID all = sceKernelAllocPartitionMemory(2, "all", PSP_SMEM_Low, 0x01800000, nullptr);
    ASSERT_GT(all, 0);
    const SceUID sys = host::allocSystemBlock("sys", PSP_SMEM_High, 300);
    ASSERT_GT(sys, 0);
    const uint32_t at = guest::toGuest(sceKernelGetBlockHeadAddr(sys));
    EXPECT_GE(at, 0x08000000u);
    EXPECT_LT(at, 0x08400000u);
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0u);
    EXPECT_EQ(sceKernelFreePartitionMemory(sys), 0);
    // A system block takes no address argument, so placement at an address is refused as a bad
    // type.
    EXPECT_EQ(host::allocSystemBlock("sys", PSP_SMEM_Addr, 256), static_cast<int>(0x800200D8));
}

TEST_F(BlockCalls, MemoryBlocksLowAndHigh) {
    // The low block starts at the partition's base; the high one ends at its top, 0x0A000000 -
    // 0x2000 = 0x09FFE000.
    const SceUID low = sceKernelAllocMemoryBlock("low", 0, 0x1000, nullptr);
    const SceUID high = sceKernelAllocMemoryBlock("high", 1, 0x2000, nullptr);
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    void* p = nullptr;
    EXPECT_EQ(sceKernelGetMemoryBlockPtr(low, &p), 0);
    EXPECT_EQ(guest::toGuest(p), 0x08800000u);
    EXPECT_EQ(sceKernelGetMemoryBlockPtr(high, &p), 0);
    EXPECT_EQ(guest::toGuest(p), 0x09FFE000u);
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0x01800000u - 0x3000u);

    // The calls run here, in order, while the table is built and both blocks are still held. That
    // makes a request for 0x01800000 bytes too large, since only 0x01800000 - 0x3000 are free. The
    // null output row uses a live block, so the pointer is its only bad argument.
    const std::pair<std::string, int> cases[] = {
        {"null name", sceKernelAllocMemoryBlock(nullptr, 0, 0x100, nullptr)},
        {"type 2", sceKernelAllocMemoryBlock("b", 2, 0x100, nullptr)},
        {"type -1", sceKernelAllocMemoryBlock("b", -1, 0x100, nullptr)},
        {"size 0", sceKernelAllocMemoryBlock("b", 0, 0, nullptr)},
        {"too large", sceKernelAllocMemoryBlock("b", 0, 0x01800000, nullptr)},
        {"ptr of unknown", sceKernelGetMemoryBlockPtr(12345, &p)},
        {"free unknown", sceKernelFreeMemoryBlock(12345)},
        {"null out", sceKernelGetMemoryBlockPtr(low, nullptr)},
    };
    // Matched to the calls above by index: a row added to one table needs its partner at the same
    // place in the other.
    const int expected[] = {
        static_cast<int>(0x80020001), static_cast<int>(0x800200D8), static_cast<int>(0x800200D8),
        static_cast<int>(0x800200D9), static_cast<int>(0x800200D9), static_cast<int>(0x800200CB),
        static_cast<int>(0x800200CB), static_cast<int>(0x800200D3),
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second, expected[i]) << cases[i].first;

    EXPECT_EQ(sceKernelFreeMemoryBlock(low), 0);
    EXPECT_EQ(sceKernelFreeMemoryBlock(low), static_cast<int>(0x800200CB));
    EXPECT_EQ(sceKernelFreeMemoryBlock(high), 0);
    // The whole partition being free again also shows that none of the refused allocations above
    // kept any memory.
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0x01800000u);
}

// Memory blocks and partition blocks are one id space; a memory block's option record gives
// its size, which must be 4.
TEST_F(BlockCalls, MemoryBlockIdsAndOptions) {
    // The record really occupies 8 bytes, yet a stated size of 8 is refused: the call wants the
    // value 4, not the size of what the caller holds.
    struct Option {
        uint32_t size;
        uint32_t more;
    };
    struct Case {
        uint32_t size;
        int result;  // 0: a block
    };
    const Case options[] = {
        {4, 0},
        {0, static_cast<int>(0x800200D2)},
        {8, static_cast<int>(0x800200D2)},
        {3, static_cast<int>(0x800200D2)},
        {0xFFFFFFFF, static_cast<int>(0x800200D2)},
    };
    for (const Case& c : options) {
        Option opt{c.size, 0};
        const SceUID id = sceKernelAllocMemoryBlock("opt", PSP_SMEM_Low, 0x100, &opt);
        if (c.result == 0) {
            EXPECT_GT(id, 0) << c.size;
            EXPECT_EQ(sceKernelFreeMemoryBlock(id), 0) << c.size;
        } else {
            EXPECT_EQ(id, c.result) << c.size;
        }
    }
    // Refused options must leave no block behind.
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0x01800000u);

    // One block from each family of calls, at opposite ends of the partition: the low one at its
    // base, the high one at 0x0A000000 - 0x200 = 0x09FFFE00. Each is then looked up through the
    // other family's call.
    const SceUID part = sceKernelAllocPartitionMemory(2, "part", PSP_SMEM_Low, 0x100, nullptr);
    const SceUID block = sceKernelAllocMemoryBlock("block", PSP_SMEM_High, 0x200, nullptr);
    ASSERT_GT(part, 0);
    ASSERT_GT(block, 0);
    void* p = nullptr;
    EXPECT_EQ(sceKernelGetMemoryBlockPtr(part, &p), 0);
    EXPECT_EQ(guest::toGuest(p), 0x08800000u);
    EXPECT_EQ(guest::toGuest(sceKernelGetBlockHeadAddr(block)), 0x09FFFE00u);

    struct Free {
        const char* what;
        int (*call)(SceUID);
        SceUID* id;
        int result;
    };
    SceUID ids[] = {part, block};
    // The order of the rows matters. Each block is first freed through the other family's call,
    // then once more through its own, which must no longer know the id.
    const Free frees[] = {
        {"a partition block as a memory block", sceKernelFreeMemoryBlock, &ids[0], 0},
        {"it again", sceKernelFreePartitionMemory, &ids[0], static_cast<int>(0x800200CB)},
        {"a memory block as a partition block", sceKernelFreePartitionMemory, &ids[1], 0},
        {"it again", sceKernelFreeMemoryBlock, &ids[1], static_cast<int>(0x800200CB)},
    };
    for (const Free& f : frees)
        EXPECT_EQ(f.call(*f.id), f.result) << f.what;
    EXPECT_EQ(sceKernelTotalFreeMemSize(), 0x01800000u);

    // A freed id still answers the pointer call, with 0, leaving the pointer alone; one never
    // handed out is unknown.
    for (const SceUID freed : {part, block}) {
        // The pointer starts out at an address neither block had, so any write to it by the call
        // would show.
        void* keep = guest::toHost(0x08900000);
        EXPECT_EQ(sceKernelGetMemoryBlockPtr(freed, &keep), 0) << freed;
        EXPECT_EQ(guest::toGuest(keep), 0x08900000u) << freed;
    }
    // Counts on no id as far as 100 above the latest block's having been handed out since the
    // reset.
    EXPECT_EQ(sceKernelGetMemoryBlockPtr(block + 100, &p), static_cast<int>(0x800200CB));
    // Unlike the pointer call, the head address call gives null for a freed block.
    EXPECT_EQ(sceKernelGetBlockHeadAddr(part), nullptr);
}

}  // namespace
