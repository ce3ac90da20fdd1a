#pragma once
// Shared helpers of the platform-service tests: a trap hook that throws, and heaps over
// partition memory.
#include <gtest/gtest.h>

#include <string>

#include "platform/mem/MemoryBlocks.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

struct TrapHit {};

inline void throwingTrap() {
    throw TrapHit{};
}

// Installs the throwing trap hook and a log that shows warnings, for one test.
class YqTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        YqLogInit();
        YqLogSetOutputLevel(3);
        previousHook_ = YqSetErrorTrapHook(throwingTrap);
    }
    void TearDown() override {
        YqSetErrorTrapHook(previousHook_);
        YqSetDefaultHeap(nullptr);
        YqLogInit();
    }

  private:
    YqErrorTrapHook previousHook_ = nullptr;
};

// A memory block of the user partition.
class PartitionBlock {
  public:
    explicit PartitionBlock(SceSize size) : size_(size) {
        id_ = sceKernelAllocPartitionMemory(kPartitionUser, "yqtest", PSP_SMEM_Low, size, nullptr);
        EXPECT_GT(id_, 0);
        data_ = sceKernelGetBlockHeadAddr(id_);
    }
    ~PartitionBlock() { sceKernelFreePartitionMemory(id_); }
    void* data() const { return data_; }
    SceSize size() const { return size_; }

  private:
    SceUID id_ = 0;
    void* data_ = nullptr;
    SceSize size_;
};
