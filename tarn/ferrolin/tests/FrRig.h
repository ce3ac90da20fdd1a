/*
 * Test fixture that builds a clean environment for each test and takes it down again. A test
 * passes built bytes to place and gives the returned address to the library, or uses native to
 * have them checked as native data as well.
 */
#pragma once
// A node library bound to a heap in guest memory, a registry, and loaders of built files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

class FrRig : public ::testing::Test {
  protected:
    // Each step rests on the one before: the kernel block comes from the reset platform, the heap
    // lies in the block, and the library is bound to the heap.
    void SetUp() override {
        host::resetPlatform();
        block_ =
            sceKernelAllocPartitionMemory(kPartitionUser, "fr", PSP_SMEM_Low, 0x100000, nullptr);
        heap_.emplace(sceKernelGetBlockHeadAddr(block_), 0x100000, 16);
        FrInitialize(&*heap_);
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
    }
    void TearDown() override {
        images_.clear();
        delete registry_;
        FrClearRegistry();
        FrResetHooks();
        SvObjectManager::Destroy();
        FrShutdown();
        // Last, because the library is bound to this heap until FrShutdown.
        heap_.reset();
    }
    // A copy of `bytes` in guest memory, kept for the test.
    uint8_t* place(const tarnfix::Bytes& bytes) {
        // Held by pointer, so a growing vector does not move buffers whose addresses were already
        // handed out.
        images_.push_back(std::make_unique<tarnfix::GuestBuffer>(bytes));
        return images_.back()->data();
    }
    void* native(const tarnfix::Bytes& bytes) {
        return FrCheckNativeData(place(bytes), uint32_t(bytes.size()));
    }

    SceUID block_ = -1;
    std::optional<YqHeap> heap_;
    FrNodeRegistry* registry_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> images_;
};
