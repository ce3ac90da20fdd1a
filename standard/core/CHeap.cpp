/*
 * Carves allocations out of one range of guest memory, with all links kept as 32-bit offsets from
 * the arena base and 0 as the end of a list. Every block is on an address-ordered list (next,
 * prev), and free blocks are also on a second list, likewise in address order. Init makes one free
 * block of the whole range; allocation takes or splits a free block, and Free merges a block with
 * free neighbours, so two free blocks are not left side by side. The word just before a returned
 * pointer leads Free back to the header. The semaphore guards both lists during allocation and
 * freeing.
 */
#include "standard/core/CHeap.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"

namespace {

uint8_t* Base() {
    static uint8_t* base = guest::arenaBase();
    return base;
}

uint32_t ToGuest(const void* p) {
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - Base());
}

void* ToHost(uint32_t a) {
    return Base() + a;
}

uint32_t& WordAt(uint32_t a) {
    return *static_cast<uint32_t*>(ToHost(a));
}

// Adds four bytes to the request and rounds up to a multiple of 4: 100 becomes 104, and 0 becomes
// 4.
uint32_t RoundedSize(uint32_t size) {
    return (size + 4 + 3) & ~3u;
}

// Bytes from address up to the next multiple of alignment.
uint32_t PadTo(uint32_t address, uint32_t alignment) {
    const uint32_t m = address % alignment;
    return m == 0 ? 0 : alignment - m;
}

}  // namespace

CHeapBlock* CHeap::Block(uint32_t address) {
    return address == 0 ? nullptr : static_cast<CHeapBlock*>(ToHost(address));
}

CHeap::CHeap() = default;

CHeap::~CHeap() {
    if (initialised_ != 0) {
        Term();
    }
}

void CHeap::Lock() const {
    // A failed semaphore creation leaves a value that is not positive, and the heap then works
    // without locking.
    if (sema_ > 0) {
        sceKernelWaitSema(sema_, 1, nullptr);
    }
}

void CHeap::Unlock() const {
    if (sema_ > 0) {
        sceKernelSignalSema(sema_, 1);
    }
}

void CHeap::Init(CHeap* parent, const char* name, uint32_t id, void* memory, uint32_t size,
                 uint32_t alignment) {
    if (parent == nullptr) {
        std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
        name_[sizeof name_ - 1] = '\0';
    } else {
        // A child's name is the parent's full name, an arrow and its own name. At most 63 + 2 + 80
        // characters and the terminator go into full, which name_ then cuts to 63.
        char full[160];
        std::snprintf(full, sizeof full, "%s->%.80s", parent->name_, name != nullptr ? name : "");
        std::memcpy(name_, full, sizeof name_ - 1);
        name_[sizeof name_ - 1] = '\0';
    }
    id_ = id;
    // Rounds the alignment up to a power of two, which mask_ relies on: 24 gives 32, and 0 gives
    // 1. The second test stops the shift before the top bit is lost.
    uint32_t a = 1;
    while (a < alignment && a != 0x80000000u) {
        a <<= 1;
    }
    alignment_ = a;
    mask_ = ~(a - 1);
    const uint32_t mem = ToGuest(memory);
    // The start rounds up and the end rounds down, so the heap stays inside the memory it was
    // given.
    start_ = (mem + alignment_ - 1) & mask_;
    end_ = (mem + size) & mask_;
    if (end_ < start_ + kHeaderSize + 8) {
        // Too small to hold a block: the heap stays unusable.
        start_ = end_ = 0;
        // Leaving before initialised_ is set makes allocation return null and Holds return false;
        // no semaphore exists and the parent does not list this heap.
        return;
    }
    CHeapBlock* b = Block(start_);
    std::memset(b, 0, sizeof *b);
    // The size leaves out the header, so a range of 1024 bytes starts as one free block of 988.
    b->size = end_ - start_ - kHeaderSize;
    b->id = id_;
    firstBlock_ = freeFirst_ = freeLast_ = start_;
    sema_ = sceKernelCreateSema("CHeap", 0, 1, 2, nullptr);
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.Append(&childLink_, this);
    }
    initialised_ = 1;
}

void CHeap::Term() {
    initialised_ = 0;
    alignment_ = 32;
    mask_ = static_cast<uint32_t>(-32);
    start_ = end_ = 0;
    freeFirst_ = freeLast_ = firstBlock_ = 0;
    id_ = 0;
    name_[0] = '\0';
    if (sema_ > 0) {
        sceKernelDeleteSema(sema_);
    }
    sema_ = 0;
    childLink_.Unlink();
    parent_ = nullptr;
}

uint32_t CHeap::GapAt(uint32_t address) const {
    return PadTo(address, alignment_);
}

void CHeap::FreeListRemove(uint32_t block) {
    CHeapBlock* b = Block(block);
    if (b->prevFree != 0) {
        Block(b->prevFree)->nextFree = b->nextFree;
    } else {
        freeFirst_ = b->nextFree;
    }
    if (b->nextFree != 0) {
        Block(b->nextFree)->prevFree = b->prevFree;
    } else {
        freeLast_ = b->prevFree;
    }
    b->nextFree = b->prevFree = 0;
}

// An after of 0 puts the block at the front. The caller picks after so that the list stays in
// address order.
void CHeap::FreeListInsertAfter(uint32_t after, uint32_t block) {
    CHeapBlock* b = Block(block);
    b->prevFree = after;
    if (after == 0) {
        b->nextFree = freeFirst_;
        freeFirst_ = block;
    } else {
        b->nextFree = Block(after)->nextFree;
        Block(after)->nextFree = block;
    }
    if (b->nextFree != 0) {
        Block(b->nextFree)->prevFree = block;
    } else {
        freeLast_ = block;
    }
}

// The stored word is the distance from the pointer back to the header. For a block at 0x1000 with
// gap 12 the pointer is 0x1030 and the word at 0x102c holds 48. With gap 0 the word falls on the
// header's backOffset field.
void* CHeap::TakeWhole(uint32_t block, uint32_t gap) {
    FreeListRemove(block);
    CHeapBlock* b = Block(block);
    b->size |= kUsedBit;
    b->gap = gap;
    b->id = id_;
    const uint32_t result = block + kHeaderSize + gap;
    WordAt(result - 4) = gap + kHeaderSize;
    return ToHost(result);
}

uint32_t CHeap::RequestAlignment(uint32_t size, uint32_t alignment) const {
    // The size limit keeps the rounding from overflowing and large sizes out of bit 31, which
    // marks a used block.
    if (initialised_ == 0 || size > 0x7fff0000u) {
        return 0;
    }
    return alignment == 0 ? alignment_ : alignment;
}

// The block must still be on the free list, because the new one is inserted right after it there.
// Its own size is not changed here; the caller shrinks it.
void CHeap::SplitOff(uint32_t block, uint32_t split, uint32_t size) {
    CHeapBlock* b = Block(block);
    CHeapBlock* n = Block(split);
    std::memset(n, 0, sizeof *n);
    n->size = size;
    n->id = id_;
    n->prev = block;
    n->next = b->next;
    if (b->next != 0) {
        Block(b->next)->prev = split;
    }
    b->next = split;
    FreeListInsertAfter(block, split);
}

void* CHeap::Alloc(uint32_t size, uint32_t alignment) {
    return AllocFirstFit(size, alignment, false);
}

void* CHeap::AllocTop(uint32_t size, uint32_t alignment) {
    return AllocFirstFit(size, alignment, true);
}

void* CHeap::AllocFirstFit(uint32_t size, uint32_t alignment, bool fromTop) {
    alignment = RequestAlignment(size, alignment);
    if (alignment == 0) {
        return nullptr;
    }
    const uint32_t r = RoundedSize(size);
    void* result = nullptr;
    Lock();
    for (uint32_t blk = fromTop ? freeLast_ : freeFirst_; blk != 0;
         blk = fromTop ? Block(blk)->prevFree : Block(blk)->nextFree) {
        CHeapBlock* b = Block(blk);
        const uint32_t s = b->size;
        const uint32_t p = PadTo(blk + kHeaderSize, alignment);
        const uint32_t e = r + p;
        // An exact fit needs no split. A block only slightly larger is passed over, since the rest
        // could not hold a header and at least one byte.
        if (s == e) {
            result = TakeWhole(blk, p);
            break;
        }
        // With a block of 1000 bytes at 0x1000 and a request for 100 aligned to 16, r is 104, p is
        // 12 and e is 116. The rest starts 152 bytes past the block with 848 bytes free.
        if (!fromTop && e + kHeaderSize < s) {
            // The low end is taken; the rest stays free above it.
            SplitOff(blk, blk + kHeaderSize + e, s - e - kHeaderSize);
            b->size = e;
            result = TakeWhole(blk, p);
            break;
        }
        // The padding depends on where the new header lands, so a full alignment is reserved for
        // it. With s 1000, r 104 and alignment 16, take is 120, the new block starts at blk + 880
        // and the lower one keeps 844 bytes.
        if (fromTop && e + alignment + kHeaderSize < s) {
            // The high end is taken; the rest stays free below it.
            const uint32_t take = r + alignment;
            const uint32_t nb = blk + s - take;
            SplitOff(blk, nb, take);
            b->size = s - take - kHeaderSize;
            result = TakeWhole(nb, PadTo(nb + kHeaderSize, alignment));
            break;
        }
    }
    Unlock();
    if (result == nullptr) {
        Dump(size);
    }
    return result;
}

void CHeap::Free(void* pointer) {
    if (initialised_ == 0 || pointer == nullptr || !Holds(pointer)) {
        return;
    }
    const uint32_t ptr = ToGuest(pointer);
    if (ptr < start_ + kHeaderSize || (ptr & 3) != 0) {
        return;
    }
    Lock();
    // The word before the pointer may be arbitrary data, so the check below tests its range before
    // it reads a header through blk. Freeing a pointer twice in a row ends there too, as the first
    // call cleared the used bit or wiped the header.
    const uint32_t back = WordAt(ptr - 4);
    const uint32_t blk = ptr - back;
    // A pointer this heap did not hand out is ignored rather than followed.
    if (back < kHeaderSize || back > ptr - start_ || Block(blk)->id != id_ ||
        Block(blk)->gap + kHeaderSize != back || (Block(blk)->size & kUsedBit) == 0) {
        Unlock();
        return;
    }
    CHeapBlock* b = Block(blk);
    b->size &= ~kUsedBit;
    const uint32_t next = b->next;
    const uint32_t prev = b->prev;
    const bool nextFree = next != 0 && (Block(next)->size & kUsedBit) == 0;
    const bool prevFree = prev != 0 && (Block(prev)->size & kUsedBit) == 0;
    // The next block's header becomes free space as well: 116 and 848 bytes join to 116 + 848 + 36
    // = 1000. The used bit was cleared above, so it does not enter the sum.
    if (nextFree) {
        CHeapBlock* n = Block(next);
        // The block takes next's place in the free list.
        b->prevFree = n->prevFree;
        b->nextFree = n->nextFree;
        if (n->prevFree != 0) {
            Block(n->prevFree)->nextFree = blk;
        } else {
            freeFirst_ = blk;
        }
        if (n->nextFree != 0) {
            Block(n->nextFree)->prevFree = blk;
        } else {
            freeLast_ = blk;
        }
        b->size = n->size + b->size + kHeaderSize;
        b->next = n->next;
        if (n->next != 0) {
            Block(n->next)->prev = blk;
        }
        std::memset(n, 0, sizeof *n);
        b->gap = 0;
        b->id = id_;
        // With both neighbours free, all three become one block at prev. The block leaves the free
        // list through the links it has just taken over, so this has to happen before its header
        // is wiped.
        if (prevFree) {
            CHeapBlock* pv = Block(prev);
            pv->size += b->size + kHeaderSize;
            FreeListRemove(blk);
            pv->next = b->next;
            if (b->next != 0) {
                Block(b->next)->prev = prev;
            }
            std::memset(b, 0, sizeof *b);
        }
    } else if (prevFree) {
        // The previous block is already on the free list and keeps its address, so just its size
        // and the block links change.
        CHeapBlock* pv = Block(prev);
        pv->size += b->size + kHeaderSize;
        pv->id = id_;
        pv->next = next;
        if (next != 0) {
            Block(next)->prev = prev;
        }
        std::memset(b, 0, sizeof *b);
    } else {
        // Finds the last free block below this one; 0 means there is none and the block goes to
        // the front.
        uint32_t after = 0;
        for (uint32_t f = freeFirst_; f != 0 && f < blk; f = Block(f)->nextFree) {
            after = f;
        }
        FreeListInsertAfter(after, blk);
        b->gap = 0;
        b->id = id_;
    }
    Unlock();
}

CHeap* CHeap::FirstChild() const {
    return children_.first != nullptr ? children_.first->Get<CHeap>() : nullptr;
}

CHeap* CHeap::NextSibling() const {
    return childLink_.next != nullptr ? childLink_.next->Get<CHeap>() : nullptr;
}

bool CHeap::Holds(const void* pointer) const {
    // The arena test comes first because a 32-bit offset has meaning only for pointers inside the
    // arena.
    if (initialised_ == 0 || !guest::contains(pointer)) {
        return false;
    }
    const uint32_t a = ToGuest(pointer);
    return a >= start_ && a < end_;
}

CHeap* CHeap::FindHolder(const void* pointer) {
    if (!Holds(pointer)) {
        return nullptr;
    }
    // Children are searched first, so the innermost heap wins; this heap is the answer when no
    // child holds the pointer.
    for (CHeap* c = FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (CHeap* h = c->FindHolder(pointer)) {
            return h;
        }
    }
    return this;
}

uint32_t CHeap::FreeTotal() const {
    uint32_t total = 0;
    for (uint32_t f = freeFirst_; f != 0; f = Block(f)->nextFree) {
        total += Block(f)->size;
    }
    return total;
}

// The largest request that fits is smaller than this value: from 100 free bytes, 96 fits when no
// gap is needed, while 100 would need 104.
uint32_t CHeap::FreeMax() const {
    uint32_t best = 0;
    for (uint32_t f = freeFirst_; f != 0; f = Block(f)->nextFree) {
        if (Block(f)->size > best) {
            best = Block(f)->size;
        }
    }
    return best;
}

// Prints a line for each block in address order: header address, returned pointer, size without
// the used bit, and the reserved word. The size argument is the request that failed, before
// rounding.
void CHeap::Dump(uint32_t size) const {
    for (uint32_t blk = firstBlock_; blk != 0 && initialised_ != 0; blk = Block(blk)->next) {
        const CHeapBlock* b = Block(blk);
        std::printf("%s", (b->size & kUsedBit) != 0 ? "USED:" : "FREE:");
        std::printf("%8x:%8x:%8x:%8x\n", blk, blk + b->gap + kHeaderSize, b->size & ~kUsedBit,
                    b->reserved);
    }
    std::printf("no free memory. heap[%s]\n", name_);
    std::printf("alloced size : %d\n", static_cast<int>(size));
    std::fflush(stdout);
}
