#pragma once
// VolatileHeap: a CHeap "Volatile" over the system's volatile memory, released around power
// suspends and system utilities and refilled afterwards. Requests are only posted by the power
// callback and the utilities; Step acts on them once a frame.
#include <cstdint>

#include "standard/app/CHeap.h"

class VolatileHeap : public CHeap {
  public:
    VolatileHeap() = default;
    ~VolatileHeap() override = default;

    void Lock();
    void Unlock();
    void Fill();
    void Empty();
    void OnPowerSuspend();
    void OnPowerResume();
    void RequestDialogRelease();
    void EndDialogRelease();
    bool IsReleasedForDialog() const { return state_ == 3 || state_ == 4; }
    // True when the memory is released for a suspend after the step (the frame does no work).
    bool Step();

    int32_t GetState() const { return state_; }
    int32_t GetPowerRequest() const { return powerRequest_; }
    int32_t GetDialogRequest() const { return dialogRequest_; }
    // The GE wait and screen save done before the memory is given up.
    static void SetUnlockHook(void (*beforeUnlock)());

  private:
    int32_t dialogRequest_ = 0;
    int32_t powerRequest_ = 0;
    int32_t state_ = 0;
    void* block_ = nullptr;
    int32_t blockSize_ = 0;
};

VolatileHeap& GetVolatileHeap();
