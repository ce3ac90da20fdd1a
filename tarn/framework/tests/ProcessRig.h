/*
 * Builds the smallest setting in which processes can run: a heap cut from a guest memory block, a
 * task tree on top of it and a process manager in that tree. A test calls start, launches
 * processes through the manager, steps them with frame or frames, and ends with stop. All of this
 * belongs on a guest thread, so the rig is created inside the body given to runOnGuest, which
 * resets the platform first.
 */
#pragma once
// A small task tree with a process manager, run on a guest thread, for tests of processes.
#include <functional>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

struct ProcessRig {
    static constexpr uint32_t kHeapSize = 0x100000;
    SceUID block = -1;
    YqHeap* heap = nullptr;
    alignas(YqHeap) unsigned char heapStorage[sizeof(YqHeap)];
    TaskSystem* system = nullptr;
    KdProcessManager* manager = nullptr;

    void start() {
        YqLogInit();
        block =
            sceKernelAllocPartitionMemory(kPartitionUser, "rig", PSP_SMEM_Low, kHeapSize, nullptr);
        heap = new (heapStorage) YqHeap(sceKernelGetBlockHeadAddr(block), kHeapSize, 16);
        YqSetDefaultHeap(heap);
        KdSystemSetConfigTable(nullptr);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeScale, 1.0f);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        system = new TaskSystem(0);
        manager = new KdProcessManager(system);
    }
    void frame() {
        system->RunPhase1();
        system->RunPhase2();
        system->RunPhase4();
        system->RunDraw();
        system->Cleanup();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void stop() {
        // The tree goes while the heap is still the default one; the heap object, built by
        // placement new, then needs its destructor called by hand before its block is freed.
        delete system;
        system = nullptr;
        manager = nullptr;
        YqSetDefaultHeap(nullptr);
        heap->~YqHeap();
        sceKernelFreePartitionMemory(block);
    }
};

// Runs `body` on a guest thread of a fresh platform.
inline void runOnGuest(std::function<void()> body) {
    host::resetPlatform();
    host::startGuestThread(
        "test",
        [body] {
            body();
            return 0;
        },
        32, 0x40000);
    host::runScheduler();
}
