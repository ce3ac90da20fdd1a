#pragma once
// The player thread "ux_sndp_thread": renders one grain of the synthesizer at a time into a
// double buffer and writes it to wave channel 2, until asked to stop; then it waits for the
// channel to drain and ends. Start and Stop hold the lock "ux_sound_mutex".
#include <cstdint>

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"

// The layer's lock, created by its first user and deleted by its last.
class UxSoundMutex {
  public:
    static int Acquire();  // 0, or the creation's error (logged)
    static void Release();
    static void Lock();
    static void Unlock();
    static bool Exists();
};

class UxPlayerThread {
  public:
    static constexpr int kPriority = 16;
    static constexpr int kStackSize = 4096;
    static constexpr int kGrain = 1024;
    static constexpr int kChannel = 2;

    // The singleton; null when it is already claimed.
    static UxPlayerThread* Claim();

    virtual ~UxPlayerThread();
    virtual void StopAndReset();
    virtual void Hook2() {}
    // Creates and starts the thread; false (logged) when either fails.
    virtual bool Start();
    virtual void Stop();
    virtual void OnUpdate() {}
    virtual void Hook6() {}

    SceUID GetThreadId() const { return threadId_; }
    bool IsRunning() const { return running_ != 0; }
    bool IsStarted() const { return started_ != 0; }
    int32_t GetMode() const { return word2_; }
    // The code of the last failed Start.
    int32_t GetLastError() const { return lastError_; }

  private:
    UxPlayerThread() = default;
    static int Entry(SceSize args, void* argp);
    int Loop();

    uint8_t inUse_ = 0;
    uint8_t started_ = 0;
    int32_t word2_ = 2;
    SceUID threadId_ = -1;
    int32_t lastError_ = 0;
    volatile int32_t running_ = 0;
    int16_t buffers_[2][kGrain * 2] = {};
};
