#pragma once
// CHeap: a named heap over a block of guest memory, with address-ordered and free block lists,
// 36-byte block headers, child heaps and its own semaphore "CHeap".
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/core/IntrusiveList.h"

// Header at the start of every block, free or used; addresses are guest addresses.
struct CHeapBlock {
    uint32_t nextFree;
    uint32_t prevFree;
    uint32_t next;
    uint32_t prev;
    uint32_t size;  // bytes after the header up to the next header; bit 31 while used
    uint32_t gap;   // bytes between the header and the returned pointer
    uint32_t reserved;
    uint32_t id;
    uint32_t backOffset;  // back-offset word of a block whose gap is 0
};
static_assert(sizeof(CHeapBlock) == 36);

class CHeap {
  public:
    static constexpr uint32_t kHeaderSize = 36;
    static constexpr uint32_t kUsedBit = 0x80000000u;

    CHeap();
    virtual ~CHeap();
    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;

    void Init(CHeap* parent, const char* name, uint32_t id, void* memory, uint32_t size,
              uint32_t alignment);
    void Term();

    void* Alloc(uint32_t size, uint32_t alignment);
    void* AllocTop(uint32_t size, uint32_t alignment);
    void Free(void* pointer);

    CHeap* FirstChild() const;
    CHeap* NextSibling() const;
    void Dump(uint32_t size) const;

    // True when [start, end) holds the pointer.
    bool Holds(const void* pointer) const;
    // The deepest heap of this tree whose range holds the pointer (this one or a child).
    CHeap* FindHolder(const void* pointer);

    const char* GetName() const { return name_; }
    uint32_t GetAlignment() const { return alignment_; }
    uint32_t GetId() const { return id_; }
    bool IsInitialised() const { return initialised_ != 0; }
    uint32_t Start() const { return start_; }
    uint32_t End() const { return end_; }
    CHeap* Parent() const { return parent_; }

    // Walks of the block lists for checks and reports.
    uint32_t FirstBlock() const { return firstBlock_; }
    uint32_t FirstFree() const { return freeFirst_; }
    uint32_t LastFree() const { return freeLast_; }
    static CHeapBlock* Block(uint32_t address);
    // Bytes free in all free blocks, and the largest free block.
    uint32_t FreeTotal() const;
    uint32_t FreeMax() const;

  private:
    void Lock() const;
    void Unlock() const;
    uint32_t GapAt(uint32_t address) const;
    void FreeListRemove(uint32_t block);
    void FreeListInsertAfter(uint32_t after, uint32_t block);
    void* TakeWhole(uint32_t block, uint32_t gap);
    // Takes the first free block that fits, walking the free list from the bottom or the top.
    void* AllocFirstFit(uint32_t size, uint32_t alignment, bool fromTop);
    // The alignment an allocation of size uses, or 0 when the heap cannot serve it.
    uint32_t RequestAlignment(uint32_t size, uint32_t alignment) const;
    // Makes a free block of size bytes at split, carved from block and linked after it.
    void SplitOff(uint32_t block, uint32_t split, uint32_t size);

    uint32_t start_ = 0;
    uint32_t end_ = 0;
    uint32_t id_ = 0;
    uint32_t alignment_ = 32;
    uint32_t mask_ = static_cast<uint32_t>(-32);
    SceUID sema_ = 0;
    char name_[64] = {};
    uint32_t freeFirst_ = 0;
    uint32_t freeLast_ = 0;
    uint32_t firstBlock_ = 0;
    CHeap* parent_ = nullptr;
    ListLink childLink_;
    IntrusiveList children_;
    int initialised_ = 0;
};
