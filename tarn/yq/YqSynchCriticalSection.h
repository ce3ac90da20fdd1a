#pragma once
// The critical section of the program's shared structures, over a system lightweight mutex
// named "YqCS". It is recursive: the holder may lock again, each Lock matched by one Unlock
// (the heap's compaction frees blocks while it holds the heap lock).
#include <cstdint>

#include "platform/kernel/Kernel.h"

class YqSynchCriticalSection {
  public:
    YqSynchCriticalSection();
    virtual ~YqSynchCriticalSection();
    YqSynchCriticalSection(const YqSynchCriticalSection&) = delete;
    YqSynchCriticalSection& operator=(const YqSynchCriticalSection&) = delete;

    int Lock();
    int Unlock();

    static constexpr uint32_t kCreated = 1u << 29;
    static constexpr uint32_t kFailed = 1u << 30;
    uint32_t GetFlags() const { return flags_; }

  private:
    uint32_t tag_;
    uint32_t flags_ = 0;
    uint32_t creator_ = 0;
    SceKernelLwMutexWork work_{};
};

// Holds a critical section for a scope.
class YqSynchLock {
  public:
    explicit YqSynchLock(YqSynchCriticalSection& cs) : cs_(cs) { cs_.Lock(); }
    ~YqSynchLock() { cs_.Unlock(); }
    YqSynchLock(const YqSynchLock&) = delete;
    YqSynchLock& operator=(const YqSynchLock&) = delete;

  private:
    YqSynchCriticalSection& cs_;
};
