#pragma once
// The message server process ("MessageServer"): owns the fixed pool of messages (its size is
// word 1 of the system configuration table), the free and in-use lists and the lock that
// guards them and every client queue; in phase 1 it drops its reference to handled and
// cancelled messages.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/yq/YqSynchCriticalSection.h"

class MessageServer : public KdUnit {
  public:
    explicit MessageServer(Task* parent);
    ~MessageServer() override;

    KdMessageRecord* AllocMessage(int32_t id);
    void ReleaseMessage(KdMessageRecord* message);
    void Phase1Begin() override;

    YqSynchCriticalSection& Lock() { return lock_; }
    int32_t GetPoolSize() const { return poolSize_; }
    int32_t GetUseCount() const { return useCount_; }
    int32_t GetPeakCount() const { return peakCount_; }
    KdMessageRecord* GetPool() const { return pool_; }

  private:
    void fail();

    KdMessageRecord* free_ = nullptr;
    KdMessageRecord* used_ = nullptr;
    int32_t poolSize_ = 0;
    int32_t useCount_ = 0;
    int32_t peakCount_ = 0;
    KdMessageRecord* pool_ = nullptr;
    YqSynchCriticalSection lock_;
};

extern MessageServer* g_pMessageServer;
