#pragma once
// The guest arena: one host mapping that plays the console's memory (VRAM, main memory with its
// partitions, and a region for guest thread stacks), with checked conversions between 32-bit
// guest addresses and host pointers, and the typed 4-byte pointer field of in-place records.
// Module of the host layer; it may use platform/base.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace guest {

// Guest address map.
constexpr uint32_t kVramBase = 0x04000000;
constexpr uint32_t kVramSize = 0x00200000;     // 2 MiB of EDRAM
constexpr uint32_t kUncachedBit = 0x40000000;  // uncached mirror of VRAM and main memory
// Two further 2 MiB views of VRAM follow it (cached and uncached); the depth buffer's linear
// view is read through them.
constexpr uint32_t kVramMirror1 = kVramBase + 0x00200000;
constexpr uint32_t kVramMirror2 = kVramBase + 0x00400000;
constexpr uint32_t kVramMirrorEnd = kVramBase + 0x00600000;
constexpr uint32_t kMainBase = 0x08000000;
constexpr uint32_t kKernelBase = 0x08000000;    // kernel memory blocks
constexpr uint32_t kKernelSize = 0x00400000;    // 4 MiB
constexpr uint32_t kVolatileBase = 0x08400000;  // volatile partition
constexpr uint32_t kVolatileSize = 0x00400000;  // 4 MiB
constexpr uint32_t kUserBase = 0x08800000;      // user partition
constexpr uint32_t kUserSize = 0x01800000;      // 24 MiB
constexpr uint32_t kMainEnd = kUserBase + kUserSize;
constexpr uint32_t kStackRegionBase = 0x10000000;  // host stacks of guest threads
constexpr uint32_t kStackRegionSize = 0x10000000;  // 256 MiB
constexpr uint32_t kArenaSize = kStackRegionBase + kStackRegionSize;

// Host address of guest address 0; the arena is mapped once, on first use.
uint8_t* arenaBase();

namespace detail {
// arenaBase() once the arena is mapped, else null: the checks below answer the common case,
// a range of plain main memory, without a call. Read and written with atomic builtins, which
// keep <atomic> out of every file that converts addresses.
extern uint8_t* g_mappedBase;
inline bool plainMain(uint32_t addr, uint32_t size) {
    return addr - kMainBase < kMainEnd - kMainBase && size <= kMainEnd - addr;
}
bool isValidSlow(uint32_t addr, uint32_t size);
void* toHostSlow(uint32_t addr);
bool containsSlow(const void* ptr, size_t size);
uint32_t toGuestSlow(const void* ptr);
// The offset of `ptr` into the mapped arena at `base` when it lies in plain main memory with
// `size` bytes after it (at least one), else an offset outside main memory.
inline uintptr_t mainOffset(const uint8_t* base, const void* ptr, size_t size) {
    const uintptr_t off = reinterpret_cast<uintptr_t>(ptr) - reinterpret_cast<uintptr_t>(base);
    if (base && off - kMainBase < kMainEnd - kMainBase && (size == 0 ? 1 : size) <= kMainEnd - off)
        return off;
    return 0;
}
}  // namespace detail

// True when [addr, addr+size) lies inside one mapped region (VRAM, main memory or stacks),
// either through its cached or its uncached address.
inline bool isValid(uint32_t addr, uint32_t size = 1) {
    if (detail::plainMain(addr, size == 0 ? 1 : size))
        return true;
    return detail::isValidSlow(addr, size);
}
// True when the host range lies inside the arena's mapped regions.
inline bool contains(const void* ptr, size_t size = 1) {
    const uint8_t* const base = __atomic_load_n(&detail::g_mappedBase, __ATOMIC_ACQUIRE);
    return detail::mainOffset(base, ptr, size) != 0 || detail::containsSlow(ptr, size);
}

// Guest address to host pointer. 0 gives nullptr; an address outside the mapped regions is a
// programming error and stops the program with a clear message.
inline void* toHost(uint32_t addr) {
    uint8_t* const base = __atomic_load_n(&detail::g_mappedBase, __ATOMIC_ACQUIRE);
    if (base && detail::plainMain(addr, 1))
        return base + addr;
    return detail::toHostSlow(addr);
}
template <class T>
T* toHost(uint32_t addr) {
    return static_cast<T*>(toHost(addr));
}
// The address with the uncached bit stripped and the VRAM views folded onto VRAM itself: the
// address of the bytes it reaches.
uint32_t canonicalAddress(uint32_t addr);
// Host pointer to guest address. nullptr gives 0; a pointer outside the arena stops the program.
inline uint32_t toGuest(const void* ptr) {
    const uint8_t* const base = __atomic_load_n(&detail::g_mappedBase, __ATOMIC_ACQUIRE);
    if (const uintptr_t off = detail::mainOffset(base, ptr, 1))
        return static_cast<uint32_t>(off);
    return detail::toGuestSlow(ptr);
}

// Zeroes all guest memory (tests start from a fresh machine).
void clearArena();

// Zeroes `size` bytes at `ptr`, as memset would. Guest pages the host has not backed yet read as
// zero already: a large range leaves them untouched, so clearing a fresh block faults nothing in.
void zero(void* ptr, size_t size);

// A 4-byte pointer word of a laid-out record: holds a guest address, reads as a T*.
template <class T>
class GuestPtr {
  public:
    GuestPtr() = default;
    GuestPtr(std::nullptr_t) {}
    explicit GuestPtr(T* ptr) : addr_(toGuest(ptr)) {}
    static GuestPtr fromAddress(uint32_t addr) {
        GuestPtr p;
        p.addr_ = addr;
        return p;
    }

    GuestPtr& operator=(T* ptr) {
        addr_ = toGuest(ptr);
        return *this;
    }
    GuestPtr& operator=(std::nullptr_t) {
        addr_ = 0;
        return *this;
    }

    T* get() const { return static_cast<T*>(toHost(addr_)); }
    T* operator->() const { return get(); }
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    U& operator*() const {
        return *get();
    }
    explicit operator bool() const { return addr_ != 0; }
    uint32_t address() const { return addr_; }
    void setAddress(uint32_t addr) { addr_ = addr; }

    friend bool operator==(const GuestPtr& a, const GuestPtr& b) { return a.addr_ == b.addr_; }

  private:
    uint32_t addr_ = 0;
};

static_assert(sizeof(GuestPtr<int>) == 4);
static_assert(std::is_trivially_copyable_v<GuestPtr<int>>);

// Host stacks of guest threads, taken from the stack region. `size` is rounded up to whole
// pages; returns nullptr when the region is exhausted.
void* allocStack(size_t size);
void freeStack(void* stack);

}  // namespace guest
