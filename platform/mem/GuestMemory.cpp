#include "platform/mem/GuestMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/base/Log.h"

namespace guest {

namespace {

struct Region {
    uint32_t base;
    uint32_t size;
};

constexpr Region kRegions[] = {
    {kVramBase, kVramSize},
    {kMainBase, kMainEnd - kMainBase},
    {kStackRegionBase, kStackRegionSize},
};

uint8_t* g_base = nullptr;
std::once_flag g_mapOnce;

constexpr size_t kHugePage = size_t(2) << 20;

void mapArena() {
    // Reserved one huge page larger, and its base aligned to one, so that the regions below can
    // be backed by huge pages.
    const size_t reserved = size_t(kArenaSize) + kHugePage;
    void* p =
        mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        host::fatal("cannot reserve the guest arena (%u bytes)", kArenaSize);
    const uintptr_t at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (at + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > at)
        munmap(p, aligned - at);
    munmap(reinterpret_cast<void*>(aligned + kArenaSize), at + reserved - aligned - kArenaSize);
    g_base = reinterpret_cast<uint8_t*>(aligned);
    for (const Region& r : kRegions) {
        if (mprotect(g_base + r.base, r.size, PROT_READ | PROT_WRITE) != 0)
            host::fatal("cannot map guest region 0x%08x", r.base);
    }
    // Page sizes by use (hints: a host may refuse them). VRAM, whose frame and depth buffers are
    // written every frame, and the volatile partition, which a game takes whole: huge pages, one
    // fault where small pages take 512. The kernel and user partitions hold blocks and heaps
    // touched here and there (a tenth to a quarter of their pages in the games' runs): small
    // pages, so that the kernel zeroes only what is used, and a huge page that the host took back
    // (milliseconds to fault in) is not met for a few bytes.
    madvise(g_base + kVramBase, kVramSize, MADV_HUGEPAGE);
    madvise(g_base + kKernelBase, kKernelSize, MADV_NOHUGEPAGE);
    madvise(g_base + kVolatileBase, kVolatileSize, MADV_HUGEPAGE);
    madvise(g_base + kUserBase, kUserSize, MADV_NOHUGEPAGE);
    __atomic_store_n(&detail::g_mappedBase, g_base, __ATOMIC_RELEASE);
}

// Strips the uncached mirror bit of VRAM and main memory.
uint32_t uncachedStripped(uint32_t addr) {
    const uint32_t plain = addr & ~kUncachedBit;
    if ((addr & kUncachedBit) && plain >= kVramBase && plain < kMainEnd)
        return plain;
    return addr;
}

// Folds the two VRAM views above VRAM onto VRAM itself.
uint32_t canonical(uint32_t addr) {
    const uint32_t plain = uncachedStripped(addr);
    if (plain >= kVramMirror1 && plain < kVramMirrorEnd)
        return kVramBase + ((plain - kVramBase) & (kVramSize - 1));
    return plain;
}

bool insideRegion(uint32_t addr, uint64_t size) {
    for (const Region& r : kRegions) {
        if (addr >= r.base && uint64_t(addr) + size <= uint64_t(r.base) + r.size)
            return true;
    }
    return false;
}

// A range given through a VRAM view must stay inside that one view.
bool insideView(uint32_t addr, uint64_t size) {
    const uint32_t plain = uncachedStripped(addr);
    if (plain >= kVramMirror1 && plain < kVramMirrorEnd) {
        const uint32_t viewEnd = kVramBase + ((plain - kVramBase) & ~(kVramSize - 1)) + kVramSize;
        return uint64_t(plain) + size <= viewEnd;
    }
    return insideRegion(plain, size);
}

// Stack region: first-fit over page-granular slots.
std::mutex g_stackLock;
host::HostMap<uint32_t, uint32_t> g_stacksUsed;  // offset -> size

}  // namespace

uint8_t* arenaBase() {
    std::call_once(g_mapOnce, mapArena);
    return g_base;
}

namespace detail {
uint8_t* g_mappedBase = nullptr;
}  // namespace detail

bool detail::isValidSlow(uint32_t addr, uint32_t size) {
    return addr != 0 && insideView(addr, size == 0 ? 1 : size);
}

bool detail::containsSlow(const void* ptr, size_t size) {
    const uint8_t* base = arenaBase();
    const uint8_t* p = static_cast<const uint8_t*>(ptr);
    if (p < base || p >= base + kArenaSize)
        return false;
    return insideRegion(static_cast<uint32_t>(p - base), size == 0 ? 1 : size);
}

void* detail::toHostSlow(uint32_t addr) {
    if (addr == 0)
        return nullptr;
    const uint32_t plain = canonical(addr);
    if (!insideRegion(plain, 1))
        host::fatal("guest address 0x%08x is outside guest memory", addr);
    return arenaBase() + plain;
}

uint32_t canonicalAddress(uint32_t addr) {
    return canonical(addr);
}

uint32_t detail::toGuestSlow(const void* ptr) {
    if (ptr == nullptr)
        return 0;
    const uint8_t* base = arenaBase();
    const uint8_t* p = static_cast<const uint8_t*>(ptr);
    if (p < base || p >= base + kArenaSize || !insideRegion(uint32_t(p - base), 1))
        host::fatal("host pointer %p is outside guest memory", ptr);
    return static_cast<uint32_t>(p - base);
}

void clearArena() {
    uint8_t* base = arenaBase();
    for (const Region& r : {kRegions[0], kRegions[1]}) {
        // Dropping the pages gives zeroed memory on next touch, far cheaper than memset.
        if (madvise(base + r.base, r.size, MADV_DONTNEED) != 0)
            std::memset(base + r.base, 0, r.size);
    }
}

namespace {

// Below this a range is cleared outright.
constexpr size_t kZeroScanMin = size_t(64) << 10;

// The process's page map (/proc/self/pagemap), opened once a process; -1 when there is none.
int pageMap() {
    static std::mutex lock;
    static int fd = -1;
    static pid_t owner = 0;
    std::lock_guard<std::mutex> guard(lock);
    const pid_t self = getpid();  // a child of fork() reads its own map
    if (owner != self) {
        if (fd >= 0)
            close(fd);
        fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        owner = self;
    }
    return fd;
}

}  // namespace

void zero(void* ptr, size_t size) {
    uint8_t* const p = static_cast<uint8_t*>(ptr);
    const int map = size >= kZeroScanMin && contains(ptr, size) ? pageMap() : -1;
    if (map < 0) {
        std::memset(p, 0, size);
        return;
    }
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(p), end = begin + size;
    const uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
    std::memset(p, 0, first - begin);
    std::memset(reinterpret_cast<void*>(last), 0, end - last);
    // The arena is private anonymous memory: a page neither present nor swapped out is zero.
    constexpr uint64_t kBacked = (uint64_t(1) << 63) | (uint64_t(1) << 62);
    uint64_t entries[512];
    for (uintptr_t at = first; at < last;) {
        const size_t want = std::min<size_t>(std::size(entries), (last - at) / page);
        const ssize_t got = pread(map, entries, want * sizeof entries[0],
                                  static_cast<off_t>(at / page * sizeof entries[0]));
        if (got < static_cast<ssize_t>(sizeof entries[0])) {
            std::memset(reinterpret_cast<void*>(at), 0, last - at);
            return;
        }
        const size_t n = static_cast<size_t>(got) / sizeof entries[0];
        for (size_t i = 0; i < n;) {
            size_t j = i;
            while (j < n && (entries[j] & kBacked) != 0)
                ++j;
            if (j > i)
                std::memset(reinterpret_cast<void*>(at + i * page), 0, (j - i) * page);
            while (j < n && (entries[j] & kBacked) == 0)
                ++j;
            i = j;
        }
        at += n * page;
    }
}

void* allocStack(size_t size) {
    constexpr size_t kPage = 4096;
    const size_t rounded = (size + kPage - 1) & ~(kPage - 1);
    if (rounded == 0 || rounded > kStackRegionSize)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_stackLock);
    uint32_t offset = 0;
    for (const auto& [at, used] : g_stacksUsed) {
        if (at - offset >= rounded)
            break;
        offset = at + used;
    }
    if (uint64_t(offset) + rounded > kStackRegionSize)
        return nullptr;
    g_stacksUsed[offset] = static_cast<uint32_t>(rounded);
    return arenaBase() + kStackRegionBase + offset;
}

void freeStack(void* stack) {
    if (stack == nullptr)
        return;
    const uint32_t addr = toGuest(stack);
    std::lock_guard<std::mutex> lock(g_stackLock);
    auto it = g_stacksUsed.find(addr - kStackRegionBase);
    if (it == g_stacksUsed.end())
        host::fatal("freeStack of %p, which is not a guest stack", stack);
    madvise(stack, it->second, MADV_DONTNEED);
    g_stacksUsed.erase(it);
}

}  // namespace guest
