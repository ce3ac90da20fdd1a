/*
 * Hands out address ranges from a span that it never reads or writes: all bookkeeping sits in
 * separate nodes. Each block's node is on the address-ordered chain and also on either the
 * size-ordered free list or the used list, so allocation splits a free block and freeing merges it
 * with its address neighbours. The scratch stack is separate and works in real memory, moving one
 * global top downward and keeping a header in front of each block. Failures go to reporter
 * callbacks, and a free of an unknown address ends in the stop function.
 */
#include "tarn/sv/system/SvMemorySegment.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kInUse = 1u << 30;

// Both sources give a zeroed node, so a new node counts as free until kInUse is set. In pool mode
// the result is null once the fixed array is used up; there is no fallback to the heap.
SvSegmentNode* takeNode(SvMemorySegment* seg) {
    if (seg->pool) {
        SvSegmentNode* n = seg->freeNodes;
        if (n)
            seg->freeNodes = n->next;
        if (n)
            std::memset(n, 0, sizeof *n);
        return n;
    }
    SvSegmentNode* n = new (std::nothrow) SvSegmentNode{};
    return n;
}

void dropNode(SvMemorySegment* seg, SvSegmentNode* n) {
    if (seg->pool) {
        n->next = seg->freeNodes;
        seg->freeNodes = n;
    } else {
        delete n;
    }
}

// Touches the free or used links alone; the address chain stays valid, which the merge code relies
// on.
void unlinkList(SvSegmentNode*& head, SvSegmentNode* n) {
    if (n->prev)
        n->prev->next = n->next;
    else
        head = n->next;
    if (n->next)
        n->next->prev = n->prev;
    n->prev = n->next = nullptr;
}

void pushFront(SvSegmentNode*& head, SvSegmentNode* n) {
    n->prev = nullptr;
    n->next = head;
    if (head)
        head->prev = n;
    head = n;
}

// Before the first free block whose size is at least the node's.
void insertFree(SvMemorySegment* seg, SvSegmentNode* n) {
    SvSegmentNode* prev = nullptr;
    SvSegmentNode* at = seg->freeList;
    // The strict comparison puts a block ahead of others of equal size, so the block inserted last
    // is the first one reused.
    while (at && at->size < n->size) {
        prev = at;
        at = at->next;
    }
    n->prev = prev;
    n->next = at;
    if (at)
        at->prev = n;
    if (prev)
        prev->next = n;
    else
        seg->freeList = n;
}

struct ScratchState {
    uint8_t* base;
    uint8_t* top;
    uint32_t size;
    uint32_t used;
    uint32_t peak;
};
ScratchState g_scratch;

struct ScratchHeader {
    // Block length in 16-byte units, this header included.
    uint32_t units;
    uint32_t pad[3];
};

SvSystemReporter g_coreReporter = nullptr;
SvSystemReporter g_objectReporter = nullptr;

}  // namespace

void SvSystemSetReporters(SvSystemReporter core, SvSystemReporter object) {
    g_coreReporter = core;
    g_objectReporter = object;
}

void SvSystemReportCore(int severity, int code) {
    if (g_coreReporter)
        g_coreReporter(severity, code);
}

void SvSystemReportObject(int severity, int code) {
    if (g_objectReporter)
        g_objectReporter(severity, code);
}

void SvMemorySegmentCreate(SvMemorySegment* seg, uint32_t start, uint32_t size, uint32_t align,
                           uint32_t nodes) {
    std::memset(seg, 0, sizeof *seg);
    if (size == 0) {
        SvSystemReportCore(3, 104);
        return;
    }
    // Address 0 is the failure result of an allocation, so it must not be handed out. With start
    // 0, size 0x100 and align 16, the start becomes 1 and is then padded to 16, leaving 0xF0
    // bytes.
    if (start == 0) {
        start = 1;
        size -= 1;
    }
    if (align == 0)
        align = 1;
    if (start % align != 0) {
        const uint32_t pad = align - start % align;
        if (pad >= size) {
            SvSystemReportCore(3, 104);
            return;
        }
        start += pad;
        size -= pad;
    }
    seg->start = start;
    seg->size = size;
    seg->align = align;
    if (nodes > 0) {
        seg->pool = new (std::nothrow) SvSegmentNode[nodes]{};
        if (!seg->pool) {
            SvSystemReportCore(3, 104);
            return;
        }
        for (uint32_t i = 0; i < nodes; ++i)
            seg->pool[i].next = i + 1 < nodes ? &seg->pool[i + 1] : nullptr;
        seg->freeNodes = seg->pool;
    }
    SvSegmentNode* n = takeNode(seg);
    if (!n) {
        SvSystemReportCore(3, 104);
        return;
    }
    n->start = start;
    n->size = size;
    // This node stays the lowest block for the segment's whole life: a split adds its new node
    // above, and a merge keeps the lower node. That is why first is not updated elsewhere.
    seg->first = n;
    seg->freeList = n;
}

// Bit 0 of flags also deletes the segment object itself, which must then have come from new.
void SvMemorySegmentDestroy(SvMemorySegment* seg, int flags) {
    if (!seg)
        return;
    if (seg->pool) {
        delete[] seg->pool;
    } else {
        // The address chain reaches free and used blocks alike, so blocks still in use are
        // released too.
        for (SvSegmentNode* n = seg->first; n;) {
            SvSegmentNode* next = n->addrNext;
            delete n;
            n = next;
        }
    }
    std::memset(seg, 0, sizeof *seg);
    if (flags & 1)
        delete seg;
}

uint32_t SvMemorySegmentAlloc(SvMemorySegment* seg, uint32_t n) {
    if (!seg || n == 0)
        return 0;
    SvSegmentNode* blk = seg->freeList;
    // The list ascends by size, so the first block that fits is also the smallest.
    while (blk && blk->size < n)
        blk = blk->next;
    if (!blk)
        return 0;
    const uint32_t b = blk->start, s = blk->size;
    const uint32_t e = b + s - n;
    // Rounding down keeps the start aligned and adds the slack to the block. From 0x1000 with size
    // 0x100 and align 16, a request of 0x41 gives e = 0x10BF, c = 0x10B0 and a block of 0x50
    // bytes.
    const uint32_t c = e - e % seg->align;
    if (c <= b) {
        unlinkList(seg->freeList, blk);
        blk->flags |= kInUse;
        pushFront(seg->used, blk);
        return b;
    }
    // Taken before any list changes, so running out of nodes leaves the segment as it was.
    SvSegmentNode* node = takeNode(seg);
    if (!node)
        return 0;
    // The remainder is smaller and may belong earlier in the size order, so it is taken out here
    // and inserted again after the split.
    unlinkList(seg->freeList, blk);
    node->flags = kInUse;
    node->start = c;
    node->size = b + s - c;
    node->addrPrev = blk;
    node->addrNext = blk->addrNext;
    if (blk->addrNext)
        blk->addrNext->addrPrev = node;
    blk->addrNext = node;
    blk->size = c - b;
    pushFront(seg->used, node);
    insertFree(seg, blk);
    return c;
}

int SvMemorySegmentFree(SvMemorySegment* seg, uint32_t a) {
    if (!seg)
        return 0;
    SvSegmentNode* blk = seg->used;
    while (blk && blk->start != a)
        blk = blk->next;
    if (!blk) {
        // No block in use starts there: the caller's bookkeeping is broken.
        SvSystemReportCore(3, 105);
        SvStop();
    }
    blk->flags &= ~kInUse;
    unlinkList(seg->used, blk);
    SvSegmentNode* next = blk->addrNext;
    // Neighbours on the address chain touch without gaps, so merging just adds sizes. Free blocks
    // are never left side by side, so one step in each direction is enough.
    if (next && !(next->flags & kInUse)) {
        unlinkList(seg->freeList, next);
        blk->size += next->size;
        blk->addrNext = next->addrNext;
        if (next->addrNext)
            next->addrNext->addrPrev = blk;
        dropNode(seg, next);
    }
    SvSegmentNode* prev = blk->addrPrev;
    if (prev && !(prev->flags & kInUse)) {
        unlinkList(seg->freeList, prev);
        prev->size += blk->size;
        prev->addrNext = blk->addrNext;
        if (blk->addrNext)
            blk->addrNext->addrPrev = prev;
        dropNode(seg, blk);
        blk = prev;
    }
    insertFree(seg, blk);
    return 1;
}

int SvMemorySegmentUsedCount(const SvMemorySegment* seg) {
    int count = 0;
    for (const SvSegmentNode* n = seg ? seg->used : nullptr; n; n = n->next)
        ++count;
    return count;
}

void SvScratchInit(void* block, uint32_t size) {
    g_scratch = {};
    if (!block || size < 128)
        return;
    // Both ends are rounded inward to 64 bytes. A block at 0x1010 of 0x200 bytes gives 0x1040 to
    // 0x1200, a size of 0x1C0.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + 63) & ~uintptr_t(63);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~uintptr_t(63);
    if (end <= begin)
        return;
    g_scratch.base = reinterpret_cast<uint8_t*>(begin);
    g_scratch.top = reinterpret_cast<uint8_t*>(end);
    g_scratch.size = static_cast<uint32_t>(end - begin);
}

void SvScratchReset() {
    g_scratch = {};
}

void* SvScratchAlloc(uint32_t n) {
    // One extra unit holds the header, and the 64-bit arithmetic keeps a huge n from wrapping to a
    // small size. For n = 3 this is 64 bytes.
    const uint64_t bytes = (uint64_t(n) + 1) * 16;
    if (!g_scratch.base || bytes > uint64_t(g_scratch.top - g_scratch.base)) {
        SvSystemReportCore(2, 24);
        return nullptr;
    }
    uint8_t* p = g_scratch.top - bytes;
    g_scratch.top = p;
    auto* header = reinterpret_cast<ScratchHeader*>(p);
    header->units = n + 1;
    g_scratch.used = g_scratch.size - static_cast<uint32_t>(g_scratch.top - g_scratch.base);
    if (g_scratch.used > g_scratch.peak)
        g_scratch.peak = g_scratch.used;
    return p + 16;
}

void SvScratchFree(void* block) {
    if (!block || !g_scratch.base)
        return;
    auto* header = reinterpret_cast<ScratchHeader*>(static_cast<uint8_t*>(block) - 16);
    // Moves the top up by the block's own length, which is right only when the block is the latest
    // one still allocated.
    g_scratch.top += uint64_t(header->units) * 16;
    g_scratch.used = g_scratch.size - static_cast<uint32_t>(g_scratch.top - g_scratch.base);
}

uint32_t SvScratchGetSize() {
    return g_scratch.size;
}
uint32_t SvScratchGetUsed() {
    return g_scratch.used;
}
uint32_t SvScratchGetPeak() {
    return g_scratch.peak;
}

namespace {
SvErrorTrap g_errorTrap = nullptr;
}

void SvSetErrorTrap(SvErrorTrap trap) {
    g_errorTrap = trap;
}

// A trap may leave by throwing, as the tests do; if it returns, the program aborts.
void SvStop() {
    if (g_errorTrap)
        g_errorTrap();
    std::abort();
}
