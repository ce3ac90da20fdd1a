/*
 * Runs heaps inside caller-supplied pieces of guest memory. YqHeapAreaFormat lays an area header
 * and one big free block into the piece; allocation then cuts from the top of the smallest free
 * block that fits, and freeing merges a block with its free neighbours. A block sits in two
 * chains: the address chain of its neighbours, and either the used list (newest first) or the free
 * list (ascending size). YqHeap and the global functions end in areaAlloc, areaAllocAlign and
 * areaFree, which change these chains under one lock shared by all heaps.
 */
#include "tarn/yq/YqHeap.h"

#include <cstring>
#include <new>

#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqMemory.h"
#include "tarn/yq/YqSynchCriticalSection.h"
#include "tarn/yq/YqTag.h"

using guest::GuestPtr;

namespace {

constexpr uint32_t kFormatWord = 12;
constexpr uint32_t kMinAlignment = 4;  // header words are read as 32-bit words

YqHeap* g_defaultHeap = nullptr;
YqHeapEndHook g_heapEndHook = nullptr;

// The global heap lock, built by the platform start-up or the first heap operation, whichever
// comes first, and never destroyed (it outlives every heap user, static destructors included).
alignas(YqSynchCriticalSection) unsigned char g_lockStorage[sizeof(YqSynchCriticalSection)];
YqSynchCriticalSection* g_lock = nullptr;

YqSynchCriticalSection& heapLock() {
    if (!g_lock)
        g_lock = new (g_lockStorage) YqSynchCriticalSection();
    return *g_lock;
}

uint32_t addr(const void* p) {
    return guest::toGuest(p);
}
uint8_t* bytes(void* p) {
    return static_cast<uint8_t*>(p);
}
YqHeapBlock* blockAt(uint32_t a) {
    return guest::toHost<YqHeapBlock>(a);
}
uint8_t* dataOf(YqHeapBlock* b) {
    return bytes(b) + kYqHeapHeaderSize;
}
uint8_t* endOf(YqHeapBlock* b) {
    return dataOf(b) + b->dataSize;
}
bool hasMarker(const YqHeapBlock* b) {
    return b->marker[0] == 'Y' && b->marker[1] == 'Q' && b->marker[2] == 'H';
}
// The fourth marker byte holds the state: used, free, or align for the inner header of an
// over-aligned block. A header swallowed by a merge loses all four bytes, so it no longer passes
// as a block.
bool isState(const YqHeapBlock* b, uint8_t state) {
    return hasMarker(b) && b->marker[3] == state;
}
void setMarker(YqHeapBlock* b, uint8_t state) {
    b->marker[0] = 'Y';
    b->marker[1] = 'Q';
    b->marker[2] = 'H';
    b->marker[3] = state;
}
void clearMarker(YqHeapBlock* b) {
    std::memset(b->marker, 0, 4);
}
uint64_t serialOf(const YqHeapBlock* b) {
    return uint64_t(b->serialHigh) << 32 | b->serialLow;
}
uint64_t areaSerial(const YqHeapArea* a) {
    return uint64_t(a->serialHigh) << 32 | a->serialLow;
}
void setAreaSerial(YqHeapArea* a, uint64_t s) {
    a->serialLow = uint32_t(s);
    a->serialHigh = uint32_t(s >> 32);
}
bool isPowerOfTwoOrZero(uint32_t v) {
    return (v & (v - 1)) == 0;
}
// The order matters: the magic is read only once the pointer is known to be non-null, inside guest
// memory and on a word boundary.
bool validArea(const YqHeapArea* a) {
    return a && guest::contains(a, sizeof(YqHeapArea)) &&
           (reinterpret_cast<uintptr_t>(a) & 3u) == 0 && std::memcmp(a->magic, "BHQY", 4) == 0;
}

// The block header before a data pointer, when it lies in guest memory on a word boundary.
YqHeapBlock* headerBefore(const void* data) {
    if (!data)
        return nullptr;
    const auto* p = static_cast<const uint8_t*>(data) - kYqHeapHeaderSize;
    if ((reinterpret_cast<uintptr_t>(p) & 3u) != 0 || !guest::contains(p, kYqHeapHeaderSize))
        return nullptr;
    return reinterpret_cast<YqHeapBlock*>(const_cast<uint8_t*>(p));
}

// An align header keeps the address of its enclosing block in addrPrev. The address is tested
// before it becomes a pointer, since a damaged header could hold anything; callers must handle the
// null result.
YqHeapBlock* enclosingOf(YqHeapBlock* align) {
    const uint32_t a = align->addrPrev.address();
    if (!guest::isValid(a, kYqHeapHeaderSize) || (a & 3u) != 0)
        return nullptr;
    return blockAt(a);
}

[[noreturn]] void illegalBlock(uint32_t caller) {
    YqPrintErrorAt(caller, "Illegal heap block @ %x", caller);
    YqErrorTrap();
}

// ---- Lists ----

void unlinkFree(YqHeapArea* area, YqHeapBlock* b) {
    if (YqHeapBlock* p = b->listPrev.get())
        p->listNext = b->listNext;
    else
        area->freeList = b->listNext;
    if (YqHeapBlock* n = b->listNext.get())
        n->listPrev = b->listPrev;
    b->listPrev = nullptr;
    b->listNext = nullptr;
}

// A block without listPrev is the list head, so the area's own pointer has to move on instead of a
// neighbour's link.
void unlinkUsed(YqHeapArea* area, YqHeapBlock* b) {
    if (YqHeapBlock* p = b->listPrev.get())
        p->listNext = b->listNext;
    else
        area->usedList = b->listNext;
    if (YqHeapBlock* n = b->listNext.get())
        n->listPrev = b->listPrev;
    b->listPrev = nullptr;
    b->listNext = nullptr;
}

void pushUsed(YqHeapArea* area, YqHeapBlock* b) {
    b->listPrev = nullptr;
    b->listNext = area->usedList;
    if (YqHeapBlock* head = area->usedList.get())
        head->listPrev = GuestPtr<YqHeapBlock>(b);
    area->usedList = GuestPtr<YqHeapBlock>(b);
}

// Inserts before the first entry whose size is not smaller (ascending order).
void insertFree(YqHeapArea* area, YqHeapBlock* b) {
    // Ascending order lets areaAlloc stop at the first fit and YqHeapGetQuickStats take the last
    // entry as the largest. dataSize is the sort key, so a block must leave the list before its
    // size changes. With 64 and 256 listed, 128 goes between them; an equal size goes in front of
    // its twin.
    YqHeapBlock* prev = nullptr;
    YqHeapBlock* cur = area->freeList.get();
    while (cur && cur->dataSize < b->dataSize) {
        prev = cur;
        cur = cur->listNext.get();
    }
    b->listPrev = prev ? GuestPtr<YqHeapBlock>(prev) : GuestPtr<YqHeapBlock>();
    b->listNext = cur ? GuestPtr<YqHeapBlock>(cur) : GuestPtr<YqHeapBlock>();
    if (prev)
        prev->listNext = GuestPtr<YqHeapBlock>(b);
    else
        area->freeList = GuestPtr<YqHeapBlock>(b);
    if (cur)
        cur->listPrev = GuestPtr<YqHeapBlock>(b);
}

void checkArea(YqHeapArea* area, uint32_t caller) {
    if (!validArea(area)) {
        YqPrintErrorAt(caller, "Illegal heap area @ %x", caller);
        YqErrorTrap();
    }
}

void* areaAlloc(YqHeapArea* area, uint32_t size, uint32_t caller) {
    checkArea(area, caller);
    YqSynchLock lock(heapLock());
    // The list ascends by size, so the first block that is large enough is also the smallest one
    // that fits.
    YqHeapBlock* b = area->freeList.get();
    while (b && b->dataSize < size)
        b = b->listNext.get();
    if (!b)
        return nullptr;
    unlinkFree(area, b);
    const uint32_t alignMask = area->alignment - 1;
    // The new block is cut from the top end and its data address rounded down to the area
    // alignment. With the end at 0x1000, size 100 and alignment 16, 0xF9C becomes 0xF90, so the
    // block holds 112 bytes.
    const uint32_t newData = (addr(endOf(b)) - size) & ~alignMask;
    const uint32_t newHeader = newData - kYqHeapHeaderSize;
    YqHeapBlock* used = b;
    // Split only if the rest below keeps its own header plus more than another header's worth of
    // data. Otherwise the whole block is handed out, and its dataSize stays larger than the
    // request.
    if (newHeader > addr(b) + 2 * kYqHeapHeaderSize) {
        used = blockAt(newHeader);
        *used = {};
        used->heap = b->heap;
        // Must be computed before b->dataSize shrinks, because endOf(b) depends on it.
        used->dataSize = uint32_t(endOf(b) - dataOf(used));
        used->addrPrev = GuestPtr<YqHeapBlock>(b);
        used->addrNext = b->addrNext;
        if (YqHeapBlock* n = b->addrNext.get())
            n->addrPrev = GuestPtr<YqHeapBlock>(used);
        b->addrNext = GuestPtr<YqHeapBlock>(used);
        b->dataSize = newHeader - addr(dataOf(b));
        insertFree(area, b);
        // In a split b stays free, so freeCount stands and the block total grows. Without a split
        // one free block simply turns into a used one.
        ++area->blockCount;
        ++area->usedCount;
    } else {
        ++area->usedCount;
        --area->freeCount;
    }
    setMarker(used, kYqBlockUsed);
    used->caller = caller;
    // Serials count up per area and are stored as two 32-bit words in both the area and the block.
    const uint64_t serial = areaSerial(area);
    used->serialLow = uint32_t(serial);
    used->serialHigh = uint32_t(serial >> 32);
    setAreaSerial(area, serial + 1);
    used->reserved0 = used->reserved1 = 0;
    pushUsed(area, used);
    // usedBytes counts headers as well as data; areaFree subtracts the same sum.
    area->usedBytes += used->dataSize + kYqHeapHeaderSize;
    return dataOf(used);
}

void* areaAllocAlign(YqHeapArea* area, uint32_t size, uint32_t alignment, uint32_t caller) {
    if (!isPowerOfTwoOrZero(alignment)) {
        YqPrintFatalAt(caller, "Illegal align %d @ %x.", int(alignment), caller);
        YqErrorTrap();
    }
    checkArea(area, caller);
    // Area data is already aligned this far. An alignment of 0 also ends here and means the area's
    // default.
    if (area->alignment >= alignment)
        return areaAlloc(area, size, caller);
    // Room for the data, a second header and the worst-case shift. The sum is made in 64 bits so
    // that a huge size gives null instead of wrapping to a small request.
    const uint64_t total = uint64_t(size) + alignment + kYqHeapHeaderSize;
    if (total > 0xFFFFFFFFu)
        return nullptr;
    auto* enclosing = static_cast<uint8_t*>(areaAlloc(area, uint32_t(total), caller));
    if (!enclosing)
        return nullptr;
    YqHeapBlock* outer = headerBefore(enclosing);
    // Skips space for the inner header, then rounds up: if enclosing plus the header size is
    // 0x1050 and the alignment is 64, the data starts at 0x1080.
    const uint32_t raised =
        (addr(enclosing) + kYqHeapHeaderSize + alignment - 1) & ~(alignment - 1);
    auto* data = guest::toHost<uint8_t>(raised);
    auto* h = reinterpret_cast<YqHeapBlock*>(data - kYqHeapHeaderSize);
    *h = {};
    // This inner header sits directly before the returned data, so headerBefore finds it first;
    // addrPrev leads from it to the real block. It is in neither the address chain nor a list.
    setMarker(h, kYqBlockAlign);
    h->caller = caller;
    h->addrPrev = GuestPtr<YqHeapBlock>(outer);
    h->heap = outer->heap;
    h->serialLow = outer->serialLow;
    h->serialHigh = outer->serialHigh;
    // The requested size, not that of the enclosing block; YqHeapGetBlockSize reports this value
    // for over-aligned data.
    h->dataSize = size;
    return data;
}

void areaFree(void* data, uint32_t caller) {
    if (!data) {
        YqPrintWarning("INFO: pointer is NULL. @ %x.", caller);
        return;
    }
    YqSynchLock lock(heapLock());
    YqHeapBlock* b = headerBefore(data);
    // For over-aligned data, step out to the enclosing block, which is the one the lists and
    // counters know.
    if (b && isState(b, kYqBlockAlign)) {
        b = enclosingOf(b);
        if (!b || !isState(b, kYqBlockUsed)) {
            YqPrintErrorAt(caller, "Illegal heap align block @ %x", caller);
            YqErrorTrap();
        }
    }
    if (!b || !isState(b, kYqBlockUsed) || !validArea(b->heap.get())) {
        // Reached for a pointer that is no used block, such as one already freed. It is logged and
        // the heap stays unchanged.
        YqPrintFatalAt(caller, "Illegal free call @ %x.", caller);
        return;
    }
    YqHeapArea* area = b->heap.get();
    const uint32_t bytesUsed = b->dataSize + kYqHeapHeaderSize;
    area->usedBytes = area->usedBytes > bytesUsed ? area->usedBytes - bytesUsed : 0;
    b->marker[3] = kYqBlockFree;
    unlinkUsed(area, b);
    YqHeapBlock* next = b->addrNext.get();
    // Merge upwards first: b absorbs the next block's header and data. The neighbour leaves the
    // free list before its space is taken over, as its links live in the header being given up.
    if (next && isState(next, kYqBlockFree)) {
        unlinkFree(area, next);
        b->dataSize = uint32_t(endOf(next) - dataOf(b));
        b->addrNext = next->addrNext;
        if (YqHeapBlock* nn = next->addrNext.get())
            nn->addrPrev = GuestPtr<YqHeapBlock>(b);
        clearMarker(next);
        --area->blockCount;
        --area->freeCount;
    }
    YqHeapBlock* prev = b->addrPrev.get();
    // Merge downwards: the lower block survives and b's header disappears into its data. Freeing a
    // block between two free ones takes blockCount from 3 to 1 and freeCount from 2 to 0, then
    // back to 1 below.
    if (prev && isState(prev, kYqBlockFree)) {
        unlinkFree(area, prev);
        prev->dataSize = uint32_t(endOf(b) - dataOf(prev));
        prev->addrNext = b->addrNext;
        if (YqHeapBlock* nn = b->addrNext.get())
            nn->addrPrev = GuestPtr<YqHeapBlock>(prev);
        clearMarker(b);
        --area->blockCount;
        --area->freeCount;
        b = prev;
    }
    --area->usedCount;
    ++area->freeCount;
    // Inserted only now, when the size is final, so that the block lands at its right place in the
    // order.
    insertFree(area, b);
}

}  // namespace

// ---- YqHeap ----

void* YqHeap::operator new(size_t size) noexcept {
    // The object itself comes from the default heap, which must therefore be set first. As the
    // operator is noexcept, a null result makes the new expression yield null without running the
    // constructor.
    if (size > 0xFFFFFFF0u)
        return nullptr;
    return YqAlloc(uint32_t(size), YQ_CALLER());
}

void YqHeap::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

YqHeap::YqHeap() : tag_(YqMakeTag("HEAP")) {
    creator_ = YQ_CALLER();
}

YqHeap::YqHeap(void* area, uint32_t size, uint32_t alignment, uint32_t creator)
    : tag_(YqMakeTag("HEAP")) {
    creator_ = creator ? creator : YQ_CALLER();
    // The heap object only refers to the area and does not own its memory. If formatting fails,
    // area_ is not set here and kFormatFailed records why allocations return null.
    if (YqHeapAreaFormat(area, size, alignment, creator_)) {
        area_ = static_cast<YqHeapArea*>(area);
        flags_ |= kFormatted;
    } else {
        flags_ |= kFormatFailed;
    }
}

YqHeap::~YqHeap() {
    if (area_ && g_heapEndHook) {
        const YqHeapBlock* first = area_->firstBlock.get();
        // managedSize runs from the first block header to the end of the area, so this is the
        // address just past the formatted memory.
        const char* end = first ? reinterpret_cast<const char*>(first) + area_->managedSize
                                : reinterpret_cast<const char*>(area_ + 1);
        g_heapEndHook(area_, end);
    }
    // Keeps the global functions from reaching a destroyed heap; YqAlloc returns null from here
    // on.
    if (g_defaultHeap == this)
        g_defaultHeap = nullptr;
    YqWriteTag(&tag_, kYqTagDead);
}

void* YqHeap::Alloc(uint32_t size, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    // A heap without an area returns null without the warning that a full heap logs.
    if (!area_)
        return nullptr;
    void* p = areaAlloc(area_, size, caller);
    if (!p)
        YqPrintWarning("heap alloc fail @ %x", caller);
    return p;
}

void* YqHeap::AllocAlign(uint32_t size, uint32_t alignment, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    if (!area_)
        return nullptr;
    void* p = areaAllocAlign(area_, size, alignment, caller);
    if (!p)
        YqPrintWarning("heap alloc align fail @ %x", caller);
    return p;
}

void YqHeap::Free(void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    // area_ is not consulted: the block header names its own area, so the block goes back to where
    // it came from whichever heap object is used.
    areaFree(data, caller);
}

// ---- Global functions ----

void YqSetHeapEndHook(YqHeapEndHook hook) {
    g_heapEndHook = hook;
}

YqHeapEndHook YqGetHeapEndHook() {
    return g_heapEndHook;
}

void YqSetDefaultHeap(YqHeap* heap) {
    g_defaultHeap = heap;
}

YqHeap* YqGetDefaultHeap() {
    return g_defaultHeap;
}

void* YqAlloc(uint32_t size, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    if (!g_defaultHeap) {
        YqPrintWarning("heap alloc fail @ %x", caller);
        return nullptr;
    }
    return g_defaultHeap->Alloc(size, caller);
}

void* YqAllocAlign(uint32_t size, uint32_t alignment, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    if (!g_defaultHeap) {
        // A bad alignment traps even without a default heap, just as it would with one.
        if (!isPowerOfTwoOrZero(alignment)) {
            YqPrintFatalAt(caller, "Illegal align %d @ %x.", int(alignment), caller);
            YqErrorTrap();
        }
        YqPrintWarning("heap alloc fail @ %x", caller);
        return nullptr;
    }
    return g_defaultHeap->AllocAlign(size, alignment, caller);
}

void YqFree(void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    // Stricter than YqHeap::Free: null or a pointer without a valid header traps here, while
    // areaFree would only log it. Callers must test for null first, as operator delete does.
    YqHeapBlock* b = headerBefore(data);
    if (b && isState(b, kYqBlockAlign))
        b = enclosingOf(b);
    if (!b || !hasMarker(b) || !validArea(b->heap.get())) {
        YqPrintFatalAt(caller, "Illegal free call @ %x.", caller);
        YqErrorTrap();
    }
    areaFree(data, caller);
}

void YqHeapSystemInit() {
    g_defaultHeap = nullptr;
    // Calling heapLock here builds the lock during start-up and traps at once if that failed.
    if (heapLock().GetFlags() & YqSynchCriticalSection::kFailed)
        YqErrorTrap();
}

void YqHeapSystemTerm() {
    // Only forgets the default heap; neither that heap nor the lock is destroyed.
    g_defaultHeap = nullptr;
}

// ---- Area operations ----

int YqHeapAreaFormat(void* area, uint32_t size, uint32_t alignment, uint32_t creator) {
    if (!creator)
        creator = YQ_CALLER();
    if (!area) {
        YqPrintErrorAt(creator, "Illegal memory area @ %x", creator);
        YqErrorTrap();
    }
    if (alignment == 0 || !isPowerOfTwoOrZero(alignment)) {
        YqPrintFatalAt(creator, "Illegal align %d @ %x.", int(alignment), creator);
        return 0;
    }
    if (alignment < kMinAlignment)
        alignment = kMinAlignment;
    const uint32_t base = addr(area);
    // A size of 0 is tested as 1 byte here and then rejected by the offset check below.
    if ((base & 3u) != 0 || !guest::isValid(base, size ? size : 1)) {
        YqPrintFatalAt(creator, "too small heap area @ %x", creator);
        return 0;
    }
    // The first data byte lies at least 112 bytes in, moved up to the alignment. With base 0x1000
    // and alignment 32, 0x1070 leaves a remainder of 16, so the offset becomes 128; a size of 1024
    // then leaves 896 data bytes.
    uint64_t offset = 112;
    const uint32_t rem = uint32_t((uint64_t(base) + 112) % alignment);
    if (rem)
        offset += alignment - rem;
    if (offset >= size) {
        YqPrintFatalAt(creator, "too small heap area @ %x", creator);
        return 0;
    }
    auto* a = static_cast<YqHeapArea*>(area);
    *a = {};
    std::memcpy(a->magic, "BHQY", 4);
    a->format = kFormatWord;
    a->self = GuestPtr<YqHeapArea>(a);
    // Counts the first block's header too, which sits just below the aligned data.
    a->managedSize = uint32_t(size - offset + kYqHeapHeaderSize);
    a->alignment = alignment;
    auto* first = reinterpret_cast<YqHeapBlock*>(bytes(area) + offset - kYqHeapHeaderSize);
    *first = {};
    setMarker(first, kYqBlockFree);
    first->heap = GuestPtr<YqHeapArea>(a);
    first->dataSize = uint32_t(size - offset);
    a->firstBlock = GuestPtr<YqHeapBlock>(first);
    a->freeList = GuestPtr<YqHeapBlock>(first);
    a->blockCount = 1;
    a->usedCount = 0;
    a->freeCount = 1;
    a->creator = creator;
    setAreaSerial(a, kYqHeapFirstSerial);
    a->usedBytes = 0;
    return 1;
}

void* YqHeapAreaAlloc(YqHeapArea* area, uint32_t size, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    return areaAlloc(area, size, caller);
}

void* YqHeapAreaAllocAlign(YqHeapArea* area, uint32_t size, uint32_t alignment, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    return areaAllocAlign(area, size, alignment, caller);
}

void YqHeapAreaFree(void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    areaFree(data, caller);
}

uint32_t YqHeapAreaGetAlignment(const YqHeapArea* area) {
    return area ? area->alignment : 0;
}

// ---- Statistics and queries ----

void YqHeapGetStats(const YqHeap* heap, YqHeapStats* stats) {
    *stats = {};
    YqHeapArea* area = heap ? heap->GetArea() : nullptr;
    if (!validArea(area))
        return;
    stats->managedSize = area->managedSize;
    // Walks every block by address, so the chain must not change meanwhile.
    for (YqHeapBlock* b = area->firstBlock.get(); b; b = b->addrNext.get()) {
        ++stats->blockCount;
        if (isState(b, kYqBlockUsed)) {
            // Data bytes only, whereas YqHeapGetQuickStats reports a usedBytes that includes the
            // headers.
            stats->usedBytes += b->dataSize;
            if (b->dataSize > stats->largestUsed)
                stats->largestUsed = b->dataSize;
            ++stats->usedCount;
        } else {
            stats->freeBytes += b->dataSize;
            if (b->dataSize > stats->largestFree)
                stats->largestFree = b->dataSize;
            ++stats->freeCount;
        }
    }
}

void YqHeapGetQuickStats(const YqHeap* heap, YqHeapStats* stats) {
    *stats = {};
    YqHeapArea* area = heap ? heap->GetArea() : nullptr;
    if (!validArea(area))
        return;
    stats->managedSize = area->managedSize;
    stats->blockCount = area->blockCount;
    stats->usedCount = area->usedCount;
    stats->freeCount = area->freeCount;
    stats->usedBytes = area->usedBytes;
    // The area keeps no record of its largest used block, so the quick version reports 0.
    stats->largestUsed = 0;
    for (YqHeapBlock* b = area->freeList.get(); b; b = b->listNext.get()) {
        stats->freeBytes += b->dataSize;
        // Overwritten on each step: the list ascends, so the last value is the largest.
        stats->largestFree = b->dataSize;
    }
}

namespace {
YqHeapBlock* usedBlockOf(const void* data, uint32_t caller) {
    YqHeapBlock* b = headerBefore(data);
    if (b && isState(b, kYqBlockAlign))
        b = enclosingOf(b);
    // Over-aligned data resolves to its enclosing block, and a freed block is refused. The result
    // is never null, as illegalBlock does not return.
    if (!b || !isState(b, kYqBlockUsed))
        illegalBlock(caller);
    return b;
}
}  // namespace

uint32_t YqHeapGetBlockCaller(const void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    return usedBlockOf(data, caller)->caller;
}

uint64_t YqHeapGetBlockSerial(const void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    return serialOf(usedBlockOf(data, caller));
}

uint32_t YqHeapGetBlockSize(const void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    // Does not step out of an align header, so over-aligned data gives the requested size. An
    // ordinary block gives its real size, which may exceed the request.
    YqHeapBlock* b = headerBefore(data);
    if (!b || !hasMarker(b))
        illegalBlock(caller);
    return b->dataSize;
}

void* YqHeapGetNewestBlock(const YqHeap* heap, uint32_t) {
    YqHeapArea* area = heap ? heap->GetArea() : nullptr;
    if (!validArea(area))
        return nullptr;
    // pushUsed adds at the head, so the head is the latest allocation. For an over-aligned one
    // this is the enclosing block's data, not the pointer its owner holds.
    YqHeapBlock* b = area->usedList.get();
    return b ? dataOf(b) : nullptr;
}

void* YqHeapGetNextBlock(const void* data, uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    YqHeapBlock* b = headerBefore(data);
    if (!b || !hasMarker(b))
        illegalBlock(caller);
    // For a used block this is the next older allocation. An align header has no list links and
    // would end the walk at once, so continue with the pointers these two functions return.
    YqHeapBlock* n = b->listNext.get();
    return n ? dataOf(n) : nullptr;
}

// ---- Compaction ----

namespace {

// Moves used block u up into its free upper neighbour so that its header lands at `target`;
// the space left below becomes a free block (merged with a free block below it).
YqHeapBlock* moveBlock(YqHeapArea* area, YqHeapBlock* u, uint8_t* target, uint32_t caller) {
    // The caller guarantees that u is used, that its upper neighbour is free and that target
    // leaves room for a header at u's old place.
    YqHeapBlock* n = u->addrNext.get();
    const GuestPtr<YqHeapBlock> afterFree = n->addrNext;
    uint8_t* freeEnd = endOf(n);
    unlinkFree(area, n);
    --area->freeCount;
    // Links and size are saved before the copy, which can overwrite both u's old header and the
    // free neighbour's.
    const GuestPtr<YqHeapBlock> lp = u->listPrev, ln = u->listNext, ap = u->addrPrev;
    const uint32_t oldSize = u->dataSize;
    uint8_t* old = bytes(u);
    // Old and new ranges may overlap. The header travels along, so serial, caller and list links
    // are kept.
    YqMemMove(target, old, kYqHeapHeaderSize + oldSize);
    auto* moved = reinterpret_cast<YqHeapBlock*>(target);
    moved->dataSize = uint32_t(freeEnd - dataOf(moved));
    // The block may grow by the few bytes that alignment leaves at its upper end.
    area->usedBytes += moved->dataSize - oldSize;
    moved->addrNext = afterFree;
    if (YqHeapBlock* x = afterFree.get())
        x->addrPrev = GuestPtr<YqHeapBlock>(moved);
    if (YqHeapBlock* p = lp.get())
        p->listNext = GuestPtr<YqHeapBlock>(moved);
    else
        area->usedList = GuestPtr<YqHeapBlock>(moved);
    if (YqHeapBlock* q = ln.get())
        q->listPrev = GuestPtr<YqHeapBlock>(moved);

    // The vacated space, as a used block handed to the ordinary free.
    auto* gap = reinterpret_cast<YqHeapBlock*>(old);
    *gap = {};
    setMarker(gap, kYqBlockUsed);
    gap->caller = caller;
    gap->heap = GuestPtr<YqHeapArea>(area);
    gap->dataSize = uint32_t(target - dataOf(gap));
    gap->addrPrev = ap;
    gap->addrNext = GuestPtr<YqHeapBlock>(moved);
    moved->addrPrev = GuestPtr<YqHeapBlock>(gap);
    if (YqHeapBlock* p = ap.get())
        p->addrNext = GuestPtr<YqHeapBlock>(gap);
    else
        area->firstBlock = GuestPtr<YqHeapBlock>(gap);
    // Listed and counted as used so that areaFree can undo exactly this and merge the gap with a
    // free block below. blockCount stays as it is, since the gap replaces the free block that was
    // consumed.
    pushUsed(area, gap);
    ++area->usedCount;
    area->usedBytes += gap->dataSize + kYqHeapHeaderSize;
    // Takes the heap lock again while YqHeapCompact holds it, so the lock must allow nested entry
    // by one thread.
    areaFree(dataOf(gap), caller);
    return moved;
}

}  // namespace

int YqHeapCompact(YqHeap* heap, YqHeapCompactAsk ask, YqHeapCompactMoved moved, void* user,
                  uint32_t caller) {
    if (!caller)
        caller = YQ_CALLER();
    YqHeapArea* area = heap ? heap->GetArea() : nullptr;
    if (!area)
        return 0;
    checkArea(area, caller);
    YqSynchLock lock(heapLock());
    // Starts at the highest block and works down, so the free space left by each move becomes the
    // upper neighbour of the next block below.
    YqHeapBlock* b = area->firstBlock.get();
    while (b && b->addrNext)
        b = b->addrNext.get();
    const uint32_t alignMask = area->alignment - 1;
    int count = 0;
    while (b) {
        YqHeapBlock* n = b->addrNext.get();
        if (isState(b, kYqBlockUsed) && n && isState(n, kYqBlockFree)) {
            // Shifts the data up by the free neighbour's full extent, rounded down. Data at 0x2000
            // with a neighbour of 0x138 bytes including its header and alignment 16 moves to
            // 0x2130, and the 8 spare bytes join the block.
            const uint32_t newData =
                (addr(dataOf(b)) + n->dataSize + kYqHeapHeaderSize) & ~alignMask;
            const uint32_t target = newData - kYqHeapHeaderSize;
            // The move must span at least one header, or the gap left behind could not be
            // described as a block.
            if (target >= addr(dataOf(b))) {
                void* oldData = dataOf(b);
                void* newPtr = guest::toHost(newData);
                // Bit 4 moves the block and bit 2 ends the pass after it, so 6 does both. Without
                // a callback, 5 moves each candidate and goes on. The callback must not allocate
                // or free here, because the target is already fixed.
                const int flags = ask ? ask(oldData, newPtr, user) : 5;
                if (flags & 4) {
                    b = moveBlock(area, b, guest::toHost<uint8_t>(target), caller);
                    // Called after the copy, with the lock still held, so the owner can replace
                    // its pointers; the old address no longer holds the block.
                    if (moved)
                        moved(oldData, newPtr, user);
                    ++count;
                }
                if (flags & 2)
                    break;
            }
        }
        // After a move b is the block at its new place, so this steps to the freed gap and then to
        // the block below it.
        b = b->addrPrev.get();
    }
    return count;
}
