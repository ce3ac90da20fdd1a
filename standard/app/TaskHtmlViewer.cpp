/*
 * Lends the system's web viewer a block of user memory and follows it from start to shutdown. Init
 * takes the memory, Update waits for the caller's start flag and for the volatile heap's release,
 * and Term gives both back.
 */
#include "standard/app/TaskHtmlViewer.h"

#include <cstdio>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/VolatileHeap.h"

TaskHtmlViewer::TaskHtmlViewer(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                               int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    sceneMask = 1u << 6;
}

// Term may already have run; it resets each resource it returns, so a second call does nothing.
TaskHtmlViewer::~TaskHtmlViewer() {
    Term();
}

void TaskHtmlViewer::Init() {
    GetVolatileHeap().RequestDialogRelease();
    releaseAsked_ = 1;
    const SceUID id =
        sceKernelAllocPartitionMemory(kPartitionUser, "qm4blog", PSP_SMEM_Low, kBlockSize, nullptr);
    if (id < 0) {
        std::fprintf(stderr, "web viewer: memory block refused (%08x), not shown\n",
                     static_cast<unsigned>(id));
        finished = 1;
        return;
    }
    blockId_ = id;
    block_ = sceKernelGetBlockHeadAddr(id);
}

void TaskHtmlViewer::Update() {
    if (start == 0 || block_ == nullptr) {
        return;
    }
    // The viewer starts once at most, because the latch stays set.
    if (started == 0 && GetVolatileHeap().IsReleasedForDialog()) {
        viewer_.Start(block_, kBlockSize, 2048);
        started = 1;
    }
    if (started != 0 && viewer_.IsDone()) {
        finished = 1;
    }
    // Also steps before the viewer has started, while the release is awaited.
    viewer_.Step();
}

void TaskHtmlViewer::Draw(int /*sceneSlot*/) {
    viewer_.Draw();
}

void TaskHtmlViewer::Term() {
    if (blockId_ >= 0) {
        sceKernelFreePartitionMemory(blockId_);
        blockId_ = -1;
    }
    block_ = nullptr;
    if (releaseAsked_ != 0) {
        GetVolatileHeap().EndDialogRelease();
        releaseAsked_ = 0;
    }
}
