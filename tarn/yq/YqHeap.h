#pragma once
// The heap: one contiguous area in guest memory with an in-band layout. Each block carries a
// 48-byte header with a marker word so that every free is verified; blocks are taken best-fit
// from a free list kept in ascending size and cut from the high end of the chosen block;
// freed blocks merge with free neighbours at once. Every block records its caller tag and a
// 64-bit allocation serial. All heaps share one recursive global lock. The header words are
// 32-bit guest addresses.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"

struct YqHeapBlock;

struct YqHeapArea {
    char magic[4];  // "BHQY"
    uint32_t format;
    guest::GuestPtr<YqHeapArea> self;
    uint32_t managedSize;
    uint32_t alignment;
    guest::GuestPtr<YqHeapBlock> firstBlock;
    guest::GuestPtr<YqHeapBlock> freeList;
    guest::GuestPtr<YqHeapBlock> usedList;
    uint32_t blockCount;
    uint32_t usedCount;
    uint32_t freeCount;
    uint32_t creator;
    uint32_t serialLow;  // the serial the next allocation receives (two words: 4-byte aligned)
    uint32_t serialHigh;
    uint32_t usedBytes;
    uint32_t reserved;
};
static_assert(sizeof(YqHeapArea) == 64);
static_assert(offsetof(YqHeapArea, alignment) == 16 && offsetof(YqHeapArea, blockCount) == 32 &&
              offsetof(YqHeapArea, creator) == 44 && offsetof(YqHeapArea, serialLow) == 48 &&
              offsetof(YqHeapArea, usedBytes) == 56);

struct YqHeapBlock {
    uint8_t marker[4];  // "YQH" and the state
    uint32_t caller;
    guest::GuestPtr<YqHeapBlock> listPrev;
    guest::GuestPtr<YqHeapBlock> listNext;
    guest::GuestPtr<YqHeapBlock> addrPrev;
    guest::GuestPtr<YqHeapBlock> addrNext;
    guest::GuestPtr<YqHeapArea> heap;
    uint32_t dataSize;
    uint32_t serialLow;  // allocation serial, low and high words
    uint32_t serialHigh;
    uint32_t reserved0;
    uint32_t reserved1;
};
static_assert(sizeof(YqHeapBlock) == 48);
static_assert(offsetof(YqHeapBlock, caller) == 4 && offsetof(YqHeapBlock, addrPrev) == 16 &&
              offsetof(YqHeapBlock, heap) == 24 && offsetof(YqHeapBlock, dataSize) == 28 &&
              offsetof(YqHeapBlock, serialLow) == 32);

constexpr uint32_t kYqHeapHeaderSize = 48;
constexpr uint32_t kYqHeapAreaHeaderSize = 64;
constexpr uint8_t kYqBlockFree = 0x00;
constexpr uint8_t kYqBlockUsed = 0x80;
constexpr uint8_t kYqBlockAlign = 0xC0;
constexpr uint64_t kYqHeapFirstSerial = 16;

struct YqHeapStats {
    uint32_t managedSize;
    uint32_t blockCount;
    uint32_t usedBytes;
    uint32_t largestUsed;
    uint32_t usedCount;
    uint32_t freeBytes;
    uint32_t largestFree;
    uint32_t freeCount;
};

class YqHeap {
  public:
    // Heap objects made with new live in the default heap; delete frees them through YqFree.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    YqHeap();
    YqHeap(void* area, uint32_t size, uint32_t alignment, uint32_t creator = 0);
    virtual ~YqHeap();
    YqHeap(const YqHeap&) = delete;
    YqHeap& operator=(const YqHeap&) = delete;

    void* Alloc(uint32_t size, uint32_t caller = 0);
    void* AllocAlign(uint32_t size, uint32_t alignment, uint32_t caller = 0);
    void Free(void* data, uint32_t caller = 0);

    static constexpr uint32_t kFormatted = 1u << 29;
    static constexpr uint32_t kFormatFailed = 1u << 30;
    uint32_t GetFlags() const { return flags_; }
    YqHeapArea* GetArea() const { return area_; }
    const uint32_t* TagWord() const { return &tag_; }

  private:
    uint32_t tag_;
    uint32_t flags_ = 0;
    uint32_t zero0_ = 0;
    uint32_t zero1_ = 0;
    uint32_t creator_ = 0;
    YqHeapArea* area_ = nullptr;
};

// Default heap and the global allocation functions.
void YqSetDefaultHeap(YqHeap* heap);
YqHeap* YqGetDefaultHeap();
void* YqAlloc(uint32_t size, uint32_t caller = 0);
void* YqAllocAlign(uint32_t size, uint32_t alignment, uint32_t caller = 0);
void YqFree(void* data, uint32_t caller = 0);
void YqHeapSystemInit();
void YqHeapSystemTerm();
// Called with the bounds of a formatted heap's area when the heap is destroyed, before anything
// of it is torn down, so that owners of blocks inside can let them go first. One hook; none
// clears it.
using YqHeapEndHook = void (*)(const void* begin, const void* end);
void YqSetHeapEndHook(YqHeapEndHook hook);
YqHeapEndHook YqGetHeapEndHook();

// Area operations.
int YqHeapAreaFormat(void* area, uint32_t size, uint32_t alignment, uint32_t creator);
void* YqHeapAreaAlloc(YqHeapArea* area, uint32_t size, uint32_t caller);
void* YqHeapAreaAllocAlign(YqHeapArea* area, uint32_t size, uint32_t alignment, uint32_t caller);
void YqHeapAreaFree(void* data, uint32_t caller);
uint32_t YqHeapAreaGetAlignment(const YqHeapArea* area);

// Statistics and block queries.
void YqHeapGetStats(const YqHeap* heap, YqHeapStats* stats);
void YqHeapGetQuickStats(const YqHeap* heap, YqHeapStats* stats);
uint32_t YqHeapGetBlockCaller(const void* data, uint32_t caller = 0);
uint64_t YqHeapGetBlockSerial(const void* data, uint32_t caller = 0);
uint32_t YqHeapGetBlockSize(const void* data, uint32_t caller = 0);
void* YqHeapGetNewestBlock(const YqHeap* heap, uint32_t caller = 0);
void* YqHeapGetNextBlock(const void* data, uint32_t caller = 0);

// Compaction: slides used blocks towards the high end. The ask callback returns flags (bit 2
// move this block, bit 1 stop after it); without one every candidate moves. Returns the
// number of moved blocks.
using YqHeapCompactAsk = int (*)(void* oldData, void* newData, void* user);
using YqHeapCompactMoved = void (*)(void* oldData, void* newData, void* user);
int YqHeapCompact(YqHeap* heap, YqHeapCompactAsk ask, YqHeapCompactMoved moved, void* user,
                  uint32_t caller = 0);
