/*
 * Hands out blocks of the guest's kernel, user and volatile partitions and answers queries about
 * them. One table keyed by id is the only record of what is in use: free space is not stored but
 * worked out from it as gaps on each request, so freeing a block is just erasing its entry. The
 * guest-facing allocation calls and the host's own all end in allocate(), which checks the
 * request, picks a gap and issues the id. The table and the id counter are shared under one lock.
 */
#include "platform/mem/MemoryBlocks.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/mem/GuestMemory.h"

namespace {

// Block addresses and sizes are multiples of this, and so are the gaps between them: a request for
// 1 byte takes 256.
constexpr uint32_t kGranule = 256;

// `addr` is a guest address; `size` is the rounded size, not the one asked for.
struct Block {
    SceUID partition;
    uint32_t addr;
    uint32_t size;
    host::HostString name;
};

struct Partition {
    uint32_t base;
    uint32_t size;
};

// Guards g_blocks and g_nextId. It is not recursive: the helpers that read the table expect the
// caller to hold it, while allocate() takes it itself and must be called without it.
std::mutex g_lock;
host::HostMap<SceUID, Block> g_blocks;
constexpr SceUID kFirstBlockId = 0x1000;
SceUID g_nextId = kFirstBlockId;

// The partition whose memory an id names (6 shares the user partition's).
SceUID memoryOf(SceUID id) {
    return id == kPartitionUserAlias ? kPartitionUser : id;
}

const Partition* partitionOf(SceUID id) {
    static const Partition kernel{guest::kKernelBase, guest::kKernelSize};
    static const Partition user{guest::kUserBase, guest::kUserSize};
    static const Partition volatileMem{guest::kVolatileBase, guest::kVolatileSize};
    switch (id) {
        case kPartitionKernel:
            return &kernel;
        case kPartitionUser:
            return &user;
        case kPartitionVolatile:
            return &volatileMem;
        default:
            return nullptr;
    }
}

// Used ranges of a partition, ordered by address.
std::map<uint32_t, uint32_t> usedRanges(SceUID partition) {
    // The table is keyed by id, so address order is rebuilt here; the gap walk depends on it.
    std::map<uint32_t, uint32_t> used;
    for (const auto& [id, b] : g_blocks)
        if (b.partition == partition)
            used[b.addr] = b.size;
    return used;
}

// Calls visit(start, size) for each free stretch, lowest first; touching blocks give no empty gap.
// With one block of 0x200 bytes at 0x08800100 in the user partition, the gaps are 0x100 bytes at
// 0x08800000 and 0x017FFD00 bytes at 0x08800300.
template <class Visit>
void forEachGap(const Partition& p, const std::map<uint32_t, uint32_t>& used, Visit visit) {
    uint32_t at = p.base;
    for (const auto& [addr, size] : used) {
        if (addr > at)
            visit(at, addr - at);
        at = addr + size;
    }
    if (p.base + p.size > at)
        visit(at, p.base + p.size - at);
}

uint32_t alignUp(uint32_t v, uint32_t a) {
    return (v + a - 1) / a * a;
}
uint32_t alignDown(uint32_t v, uint32_t a) {
    return v / a * a;
}

}  // namespace

namespace {

SceUID allocate(SceUID partition, const char* name, int type, SceSize size, void* addr) {
    if (name == nullptr)
        return kErrorMemIllegalArgument;
    partition = memoryOf(partition);
    const Partition* p = partitionOf(partition);
    if (p == nullptr)
        return kErrorUnknownPartition;
    if (type < PSP_SMEM_Low || type > PSP_SMEM_HighAligned)
        return kErrorIllegalMemblockType;
    // Bounding the size by the partition also keeps the rounding below from wrapping.
    if (size == 0 || size > p->size)
        return kErrorMemblockAllocFailed;
    const uint32_t want = alignUp(size, kGranule);
    uint32_t align = kGranule;
    if (type == PSP_SMEM_LowAligned || type == PSP_SMEM_HighAligned) {
        // For the aligned types `addr` carries the alignment, not an address: a power of two no
        // larger than the partition. One below 256 is raised to 256.
        const uintptr_t a = reinterpret_cast<uintptr_t>(addr);
        if (a == 0 || (a & (a - 1)) != 0 || a > p->size)
            return kErrorIllegalAlign;
        align = a < kGranule ? kGranule : static_cast<uint32_t>(a);
    }
    uint32_t target = 0;
    if (type == PSP_SMEM_Addr) {
        // Checked first because toGuest() stops the program on a pointer outside guest memory.
        if (!guest::contains(addr))
            return kErrorMemblockAllocFailed;
        target = guest::toGuest(addr);
        if (target % kGranule != 0)
            return kErrorMemblockAllocFailed;
    }

    std::lock_guard<std::mutex> lock(g_lock);
    const auto used = usedRanges(partition);
    bool found = false;
    uint32_t chosen = 0;
    forEachGap(*p, used, [&](uint32_t gap, uint32_t gapSize) {
        const uint64_t gapEnd = uint64_t(gap) + gapSize;
        switch (type) {
            case PSP_SMEM_Low:
            case PSP_SMEM_LowAligned: {
                const uint32_t at = alignUp(gap, align);
                // Gaps come lowest first, so the first fit is kept.
                if (!found && uint64_t(at) + want <= gapEnd) {
                    chosen = at;
                    found = true;
                }
                break;
            }
            case PSP_SMEM_High:
            case PSP_SMEM_HighAligned: {
                if (gapSize < want)
                    break;
                // Aligning down may fall below the gap, hence the test that follows. In an empty
                // user partition, 0x180 bytes aligned to 0x1000 round to 0x200: 0x09FFFE00 goes
                // down to 0x09FFF000.
                const uint32_t at = alignDown(static_cast<uint32_t>(gapEnd - want), align);
                if (at >= gap) {  // the last fitting gap is the highest
                    chosen = at;
                    found = true;
                }
                break;
            }
            case PSP_SMEM_Addr:
                // The whole range must lie in one gap; an address in another partition matches
                // none and the call fails.
                if (target >= gap && uint64_t(target) + want <= gapEnd) {
                    chosen = target;
                    found = true;
                }
                break;
        }
    });
    if (!found)
        return kErrorMemblockAllocFailed;
    const SceUID id = g_nextId++;
    g_blocks[id] = Block{partition, chosen, want, name};
    return id;
}

// The block `id`, or null. Memory blocks and partition blocks share one id space: the calls
// of either kind take the other's ids.
Block* findBlock(SceUID id) {
    auto it = g_blocks.find(id);
    return it == g_blocks.end() ? nullptr : &it->second;
}

// An id handed out before and freed since (ids are never handed out twice).
bool freedId(SceUID id) {
    // With 0x1000 and 0x1001 handed out and 0x1000 freed, only 0x1000 qualifies; 0x1002 was never
    // issued.
    return id >= kFirstBlockId && id < g_nextId && g_blocks.count(id) == 0;
}

}  // namespace

SceUID sceKernelAllocPartitionMemory(SceUID partition, const char* name, int type, SceSize size,
                                     void* addr) {
    if (name == nullptr)
        return kErrorMemIllegalArgument;
    // Kernel blocks come only through host::allocSystemBlock. Other unknown ids get their error
    // from allocate().
    if (partition == kPartitionKernel || partition == 3 || partition == 4)
        return kErrorIllegalPartition;
    return allocate(partition, name, type, size, addr);
}

int sceKernelFreePartitionMemory(SceUID block) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (findBlock(block) == nullptr)
        return kErrorUnknownUid;
    g_blocks.erase(block);
    return 0;
}

void* sceKernelGetBlockHeadAddr(SceUID block) {
    std::lock_guard<std::mutex> lock(g_lock);
    const Block* b = findBlock(block);
    return b ? guest::toHost(b->addr) : nullptr;
}

SceUID sceKernelAllocMemoryBlock(const char* name, int type, SceSize size, void* params) {
    if (name == nullptr)
        return kErrorMemIllegalArgument;
    if (type != PSP_SMEM_Low && type != PSP_SMEM_High)
        return kErrorIllegalMemblockType;
    // The option record holds its own size, a single word.
    if (params != nullptr) {
        uint32_t recordSize = 0;
        std::memcpy(&recordSize, params, sizeof(recordSize));
        if (recordSize != 4)
            return kErrorMemIllegalOption;
    }
    // A null address is fine: the two types let through never read it.
    return allocate(kPartitionUser, name, type, size, nullptr);
}

int sceKernelGetMemoryBlockPtr(SceUID uid, void** ptr) {
    std::lock_guard<std::mutex> lock(g_lock);
    const Block* b = findBlock(uid);
    // Tested before the null check on `ptr`, so a freed id succeeds even with a null `ptr`.
    if (b == nullptr && freedId(uid))
        return 0;  // the pointer is left as it was
    if (b == nullptr)
        return kErrorUnknownUid;
    if (ptr == nullptr)
        return kErrorIllegalAddress;
    *ptr = guest::toHost(b->addr);
    return 0;
}

int sceKernelFreeMemoryBlock(SceUID uid) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (findBlock(uid) == nullptr)
        return kErrorUnknownUid;
    g_blocks.erase(uid);
    return 0;
}

SceSize sceKernelTotalFreeMemSize() {
    return host::partitionFreeTotal(kPartitionUser);
}
SceSize sceKernelMaxFreeMemSize() {
    return host::partitionMaxFree(kPartitionUser);
}

namespace host {

SceUID allocSystemBlock(const char* name, int type, SceSize size) {
    if (type != PSP_SMEM_Low && type != PSP_SMEM_High)
        return kErrorIllegalMemblockType;
    return allocate(kPartitionKernel, name, type, size, nullptr);
}

SceSize partitionFreeTotal(SceUID partition) {
    partition = memoryOf(partition);
    const Partition* p = partitionOf(partition);
    if (p == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(g_lock);
    SceSize total = 0;
    forEachGap(*p, usedRanges(partition), [&](uint32_t, uint32_t size) { total += size; });
    return total;
}

SceSize partitionMaxFree(SceUID partition) {
    partition = memoryOf(partition);
    const Partition* p = partitionOf(partition);
    if (p == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(g_lock);
    SceSize largest = 0;
    // Fragmentation sets this apart from the total: free gaps of 0x100 and 0x300 bytes give 0x300
    // here and 0x400 there.
    forEachGap(*p, usedRanges(partition), [&](uint32_t, uint32_t size) {
        if (size > largest)
            largest = size;
    });
    return largest;
}

bool memoryBlockInfo(SceUID block, const char** name, SceSize* size, void** head) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_blocks.find(block);
    if (it == g_blocks.end())
        return false;
    // The name points into the table's entry, so it must not be used once the block is freed or
    // the table reset.
    if (name)
        *name = it->second.name.c_str();
    if (size)
        *size = it->second.size;
    if (head)
        *head = guest::toHost(it->second.addr);
    return true;
}

void resetMemoryBlocks() {
    std::lock_guard<std::mutex> lock(g_lock);
    // Both are reset together: with the counter left alone, freedId() would take the dropped ids
    // for freed ones. Ids held from before the reset may then name new blocks.
    g_blocks.clear();
    g_nextId = kFirstBlockId;
}

}  // namespace host
