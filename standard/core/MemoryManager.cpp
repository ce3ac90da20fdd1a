/*
 * Builds the root heaps and the file-load buffer from system memory blocks and serves the Mem*
 * calls from whichever heap is current. Init makes no heap current, so a caller has to push one
 * before MemAlloc gives anything but null. Allocation follows the current heap, but freeing goes
 * by address: Free asks the heaps which of them holds the pointer, so a block can be released
 * under a different current heap. The operator new hooks also consult two readiness flags kept
 * here.
 */
#include "standard/core/MemoryManager.h"

#include <cstdlib>
#include <new>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {
// Set once the root heaps exist: until then every allocation is the host's (static
// initialisers, the host layer's own set-up).
bool gHeapsReady = false;
// Stays true after Term, unlike gHeapsReady, so a late operator delete still goes through the
// lookup in Free.
bool gHeapsEverReady = false;
}  // namespace

// The row number is the heap index used by kHeapInstance to kHeapSound, so the rows cannot be
// reordered on their own.
const MemoryManager::RootHeapSpec MemoryManager::kRootHeapTable[kRootHeaps] = {
    {"INSTANCE", 0x13e000, 16},
    {"RESIDENT", 0x22c800, 64},
    {"MODE", 0xc1f000, 64},
    {"SOUND", 0x178100, 64},
};

MemoryManager::MemoryManager() = default;
MemoryManager::~MemoryManager() = default;

MemoryManager& GetMemoryManager() {
    // Never destroyed: frees at process exit still find it.
    alignas(MemoryManager) static unsigned char storage[sizeof(MemoryManager)];
    static MemoryManager* manager = new (storage) MemoryManager;
    return *manager;
}

void MemoryManager::Init() {
    for (int n = 0; n < kRootHeaps; ++n) {
        CreateRootHeap(n);
    }
    fileLoadBlock_ = sceKernelAllocPartitionMemory(kPartitionUser, "TempFileLoadBuffer",
                                                   PSP_SMEM_Low, kFileLoadBufferSize, nullptr);
    fileLoadBufferHome_ = fileLoadBlock_ > 0 ? sceKernelGetBlockHeadAddr(fileLoadBlock_) : nullptr;
    fileLoadBuffer_ = fileLoadBufferHome_;
    // Raised last, so MemOperatorNew returns null until the heaps are built.
    gHeapsReady = gHeapsEverReady = true;
}

void MemoryManager::Term() {
    gHeapsReady = false;
    for (int n = 0; n < kRootHeaps; ++n) {
        DestroyRootHeap(n);
    }
    if (fileLoadBlock_ > 0) {
        sceKernelFreePartitionMemory(fileLoadBlock_);
    }
    fileLoadBlock_ = 0;
    fileLoadBuffer_ = fileLoadBufferHome_ = nullptr;
    depth_ = 0;
    current_ = nullptr;
    extraHeap_ = nullptr;
}

bool MemoryManager::CreateRootHeap(int n) {
    if (n < 0 || n >= kRootHeaps || rootBlocks_[n] > 0) {
        return false;
    }
    const RootHeapSpec& heapRow = kRootHeapTable[n];
    // The smallest row, 0x13e000, is already above 0x100000, so all four heaps ask for high
    // memory; a row of 0x100000 or less would ask for low.
    const int type = heapRow.size > 0x100000 ? PSP_SMEM_High : PSP_SMEM_Low;
    const SceUID block =
        sceKernelAllocPartitionMemory(kPartitionUser, heapRow.name, type, heapRow.size, nullptr);
    if (block <= 0) {
        return false;
    }
    rootBlocks_[n] = block;
    roots_[n].Init(nullptr, heapRow.name, static_cast<uint32_t>(n),
                   sceKernelGetBlockHeadAddr(block), heapRow.size, heapRow.alignment);
    return true;
}

void MemoryManager::DestroyRootHeap(int n) {
    if (n < 0 || n >= kRootHeaps || rootBlocks_[n] <= 0) {
        return;
    }
    // The heap's headers live inside the block, so the heap is shut down before its memory goes
    // back.
    roots_[n].Term();
    sceKernelFreePartitionMemory(rootBlocks_[n]);
    rootBlocks_[n] = 0;
}

void MemoryManager::Push(CHeap* heap) {
    if (depth_ >= kStackDepth) {
        host::fatal("heap stack overflow (more than %d pushes)", kStackDepth);
    }
    // The slot keeps the previous heap, not the new one. Pushing null is possible and makes
    // MemAlloc return null until the matching Pop.
    stack_[depth_++] = current_;
    current_ = heap;
}

void MemoryManager::Pop() {
    if (depth_ <= 0) {
        return;
    }
    current_ = stack_[--depth_];
}

CHeap* MemoryManager::FindHeap(const void* pointer) {
    CHeap* found = nullptr;
    for (int n = 0; n < kRootHeaps && found == nullptr; ++n) {
        found = roots_[n].FindHolder(pointer);
    }
    // Asked last, yet its answer wins over a root heap's, which matters when the extra heap lies
    // inside a root heap's range.
    if (extraHeap_ != nullptr) {
        if (CHeap* h = extraHeap_->FindHolder(pointer)) {
            found = h;
        }
    }
    return found;
}

void MemoryManager::Free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    // A pointer that no heap holds is ignored.
    if (CHeap* heap = FindHeap(pointer)) {
        heap->Free(pointer);
    }
}

void MemoryManager::AllocScratchBuffers(CHeap* heap) {
    if (heap == nullptr) {
        return;
    }
    scratch_[0] = heap->Alloc(kScratchSize, heap->GetAlignment());
    scratch_[1] = heap->Alloc(kScratchSize, heap->GetAlignment());
    nextScratch_ = 0;
}

void MemoryManager::FreeScratchBuffers(CHeap* heap) {
    if (heap == nullptr) {
        return;
    }
    heap->Free(scratch_[0]);
    heap->Free(scratch_[1]);
    scratch_[0] = scratch_[1] = nullptr;
    nextScratch_ = 0;
}

// Lends in stack order: scratch_[0], then scratch_[1], then null. ReturnScratchBuffer names no
// buffer and only steps the count back, so the last one taken must be returned first.
void* MemoryManager::TakeScratchBuffer() {
    if (nextScratch_ >= 2) {
        return nullptr;
    }
    return scratch_[nextScratch_++];
}

void MemoryManager::ReturnScratchBuffer() {
    if (nextScratch_ > 0) {
        --nextScratch_;
    }
}

// The pointer itself records the loan: it is null while the buffer is out, so a second taker gets
// null.
void* MemoryManager::TakeFileLoadBuffer() {
    void* b = fileLoadBuffer_;
    fileLoadBuffer_ = nullptr;
    return b;
}

void MemoryManager::ReturnFileLoadBuffer(void* pointer) {
    if (pointer != nullptr && pointer == fileLoadBufferHome_) {
        fileLoadBuffer_ = pointer;
    }
}

namespace {
uint64_t gMemAllocCalls = 0;
}  // namespace

uint64_t MemAllocCalls() {
    return gMemAllocCalls;
}

void* MemAlloc(size_t size, const char*, int) {
    // Counted before the heap is checked, so failed calls count too.
    ++gMemAllocCalls;
    CHeap* heap = GetMemoryManager().Current();
    return heap != nullptr ? heap->Alloc(static_cast<uint32_t>(size), heap->GetAlignment())
                           : nullptr;
}

void* MemAllocAligned(size_t size, uint32_t alignment, const char*, int) {
    ++gMemAllocCalls;
    CHeap* heap = GetMemoryManager().Current();
    return heap != nullptr ? heap->Alloc(static_cast<uint32_t>(size), alignment) : nullptr;
}

void* MemAllocTop(size_t size, const char*, int) {
    ++gMemAllocCalls;
    CHeap* heap = GetMemoryManager().Current();
    return heap != nullptr ? heap->AllocTop(static_cast<uint32_t>(size), heap->GetAlignment())
                           : nullptr;
}

void* MemAllocTopAligned(size_t size, uint32_t alignment, const char*, int) {
    ++gMemAllocCalls;
    CHeap* heap = GetMemoryManager().Current();
    return heap != nullptr ? heap->AllocTop(static_cast<uint32_t>(size), alignment) : nullptr;
}

void MemFree(void* pointer) {
    GetMemoryManager().Free(pointer);
}

void MemPushHeap(CHeap* heap) {
    GetMemoryManager().Push(heap);
}

void MemPopHeap() {
    GetMemoryManager().Pop();
}

CHeap* MemRootHeap(int n) {
    return GetMemoryManager().RootHeap(n);
}

CHeap* MemCurrentHeap() {
    return GetMemoryManager().Current();
}

void* MemOperatorNew(size_t size, bool* heapFull) {
    CHeap* heap = gHeapsReady ? GetMemoryManager().Current() : nullptr;
    if (heap == nullptr) {
        return nullptr;
    }
    // MemAlloc narrows the size to 32 bits: a request of 0x100000010 would be served as 0x10.
    // Larger sizes are therefore reported as a full heap without being tried.
    if (size <= 0xFFFFFFF0u) {
        if (void* p = MemAlloc(size)) {
            return p;
        }
    }
    *heapFull = true;
    return nullptr;
}

void MemOperatorDelete(void* pointer) {
    if (pointer != nullptr && gHeapsEverReady) {
        MemFree(pointer);
    }
}

const char* MemCurrentHeapName() {
    CHeap* heap = gHeapsReady ? GetMemoryManager().Current() : nullptr;
    return heap != nullptr ? heap->GetName() : nullptr;
}
