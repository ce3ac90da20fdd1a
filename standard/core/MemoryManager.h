#pragma once
// The allocation interface of the program: four root heaps "INSTANCE", "RESIDENT", "MODE" and
// "SOUND" in system memory blocks, the stack of current heaps that allocations and operator new
// use, two lendable scratch buffers and the 256 KB file-load buffer.
// Module of the program core, the lowest of the program's libraries (heaps, lists, random
// streams and the manager pointers): every other one may use it; it may use platform/base,
// platform/mem and platform/kernel only.
#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/core/CHeap.h"

class MemoryManager {
  public:
    static constexpr int kRootHeaps = 4;
    static constexpr int kStackDepth = 16;
    static constexpr uint32_t kScratchSize = 0x20000;
    static constexpr uint32_t kFileLoadBufferSize = 0x40000;

    struct RootHeapSpec {
        const char* name;
        uint32_t size;
        uint32_t alignment;
    };
    static const RootHeapSpec kRootHeapTable[kRootHeaps];

    MemoryManager();
    virtual ~MemoryManager();

    void Init();
    void Term();
    void Update() {}
    void SetExtraHeap(CHeap* heap) { extraHeap_ = heap; }
    CHeap* GetExtraHeap() const { return extraHeap_; }

    bool CreateRootHeap(int n);
    void DestroyRootHeap(int n);
    CHeap* RootHeap(int n) { return (n >= 0 && n < kRootHeaps) ? &roots_[n] : nullptr; }

    void Push(CHeap* heap);
    void Pop();
    CHeap* Current() const { return current_; }
    int Depth() const { return depth_; }

    // The heap whose range holds the pointer (deepest child), or null.
    CHeap* FindHeap(const void* pointer);
    void Free(void* pointer);

    void AllocScratchBuffers(CHeap* heap);
    void FreeScratchBuffers(CHeap* heap);
    void* TakeScratchBuffer();
    void ReturnScratchBuffer();

    void* TakeFileLoadBuffer();
    void ReturnFileLoadBuffer(void* pointer);

  private:
    CHeap* stack_[kStackDepth] = {};
    int depth_ = 0;
    CHeap* current_ = nullptr;
    CHeap roots_[kRootHeaps];
    SceUID rootBlocks_[kRootHeaps] = {};
    void* scratch_[2] = {};
    int nextScratch_ = 0;
    void* fileLoadBuffer_ = nullptr;
    void* fileLoadBufferHome_ = nullptr;
    SceUID fileLoadBlock_ = 0;
    CHeap* extraHeap_ = nullptr;
};

// The one memory manager (constructed before main runs).
MemoryManager& GetMemoryManager();

// Root heap indices.
constexpr int kHeapInstance = 0;
constexpr int kHeapResident = 1;
constexpr int kHeapMode = 2;
constexpr int kHeapSound = 3;

void* MemAlloc(size_t size, const char* file = nullptr, int line = 0);
void* MemAllocAligned(size_t size, uint32_t alignment, const char* file = nullptr, int line = 0);
void* MemAllocTop(size_t size, const char* file = nullptr, int line = 0);
void* MemAllocTopAligned(size_t size, uint32_t alignment, const char* file = nullptr, int line = 0);
void MemFree(void* pointer);
// How many MemAlloc calls (of every form) the program has made: tests check that a loop that
// must not allocate leaves it unchanged.
uint64_t MemAllocCalls();
void MemPushHeap(CHeap* heap);
void MemPopHeap();
CHeap* MemRootHeap(int n);
CHeap* MemCurrentHeap();

// What the program's global operator new asks of the game (the host layer calls these on guest
// threads): a block of the current heap, or nullptr while no heap is current; *heapFull is set
// when the current heap cannot serve (after its dump), and the host then serves and counts it.
void* MemOperatorNew(size_t size, bool* heapFull);
// Returns a guest block of operator new to its heap (nothing before the heaps first exist).
void MemOperatorDelete(void* pointer);
// Name of the heap operator new uses now (nullptr while none is current).
const char* MemCurrentHeapName();

// Scope guard that makes a heap current for its lifetime.
class HeapScope {
  public:
    explicit HeapScope(CHeap* heap) { MemPushHeap(heap); }
    ~HeapScope() { MemPopHeap(); }
    HeapScope(const HeapScope&) = delete;
    HeapScope& operator=(const HeapScope&) = delete;
};

// Class-level allocation on the current heap (tasks, missions, scenes, managers).
#define DECLARE_HEAP_ALLOCATED                                \
    static void* operator new(size_t size) noexcept {         \
        return MemAlloc(size);                                \
    }                                                         \
    static void* operator new(size_t, void* where) noexcept { \
        return where;                                         \
    }                                                         \
    static void operator delete(void* p) noexcept {           \
        MemFree(p);                                           \
    }                                                         \
    static void operator delete(void*, void*) noexcept {}
