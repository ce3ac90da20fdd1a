#pragma once
// The power manager and the volatile-memory manager, two boot processes of level 10 that run
// in phase 1. BmPowerManage handles suspend and resume (through the power callback "Power CB"
// and its power-controlled objects), the CPU clock, a network mode and the frame pacing.
// BmVMManage locks the volatile memory, hands out its fixed blocks by type and gives it back.
#include <cstdint>

#include "platform/base/Types.h"
#include "tarn/framework/Task.h"

class BmPowerControl;
class BmVMBlock;

class BmPowerManage : public Task {
  public:
    // Request states and results.
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kPending = 2;
    static constexpr int32_t kResultDone = 1;
    static constexpr int32_t kResultInvalid = 2;
    static constexpr int32_t kResultRefused = 3;
    // Suspend states.
    static constexpr int32_t kSuspended = 0;
    static constexpr int32_t kResumeRequested = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kSuspendRequested = 3;

    BmPowerManage(Task* parent, int32_t first, int32_t second);
    ~BmPowerManage() override;

    void Phase1Begin() override;
    void Kill() override;

    int32_t requestState = 0;
    int32_t result = 0;
    int32_t networkMode = 0;
    int32_t clockMode = 0;
    int32_t requestedNetworkMode = 0;
    int32_t requestedClockMode = 0;
    int32_t pacingRequest = 1;
    int32_t appliedInterval = 1;
    int32_t suspendState = kRunning;
    BmPowerControl* controls = nullptr;  // newest first
    SceUID callbackId = -1;
    int32_t callbackSlot = -1;
    int32_t releaseVmAtSuspend = 0;
    int32_t activateVmAtResume = 0;

    // The power callback's work (run on the main thread when callbacks are checked).
    int OnPowerCallback(int flags);

  private:
    bool registerCallback();
    void suspendStep();
    void processRequests();
    void applyPacing();
    bool changeClock(int32_t mode);
    void unregisterCallback();
    bool killed_ = false;
};

extern BmPowerManage* g_pBmPowerManage;

int BmPowerManageRequest(int32_t level);
int BmPowerManageRequestClock(int32_t mode);
int BmPowerManageRequestNetworkMode(int32_t mode);
int32_t BmPowerManageGetState();
int32_t BmPowerManageGetResult();
int32_t BmPowerManageGetNetworkMode();
// The clock mode currently set (1 or 2); 0 without the power manager.
int32_t BmPowerManageGetClockMode();

// A power-controlled object: asked to suspend and to resume around a suspend of the handheld.
class BmPowerControl {
  public:
    static constexpr int32_t kSuspended = 0;
    static constexpr int32_t kResuming = 1;
    static constexpr int32_t kActive = 2;
    static constexpr int32_t kSuspending = 3;

    BmPowerControl();
    virtual ~BmPowerControl();
    BmPowerControl(const BmPowerControl&) = delete;
    BmPowerControl& operator=(const BmPowerControl&) = delete;
    // Nonzero when done (asked again every frame until then); an object with nothing to do
    // at a suspend or resume answers done at once.
    virtual int Suspend() { return 1; }
    virtual int Resume() { return 1; }

    BmPowerControl* prev = nullptr;
    BmPowerControl* next = nullptr;
    int32_t state = kActive;
    bool linked = false;
};

// ---- Volatile memory ----

constexpr int kBmVMTypes = 5;
constexpr int32_t kBmVMReleaseLimit = 300;

class BmVMManage : public Task {
  public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kActivateRequested = 1;
    static constexpr int32_t kActive = 2;
    static constexpr int32_t kReleaseRequested = 3;
    static constexpr uint32_t kBusyBit = 0x80000000u;

    BmVMManage(Task* parent, int32_t first, int32_t second);
    ~BmVMManage() override;

    void Phase1Begin() override;
    void Kill() override;

    BmVMBlock* slots[kBmVMTypes] = {};
    uint8_t* base = nullptr;
    int32_t size = 0;
    int32_t state = kIdle;
    int32_t releaseCounter = 0;
    int32_t releaseLimit = kBmVMReleaseLimit;

    void SetBusy(bool on);

  private:
    bool killed_ = false;
};

extern BmVMManage* g_pBmVMManage;

int BmVMManageActivate();
int BmVMManageRelease();
int BmVMManageIsActive();
int32_t BmVMManageGetState();

// Offset and size of a block type within the locked memory.
uint32_t BmVMTypeOffset(int32_t type);
uint32_t BmVMTypeSize(int32_t type);

class BmVMBlock {
  public:
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kAvailable = 2;
    static constexpr int32_t kAllocated = 3;
    static constexpr int32_t kReleaseAsked = 4;
    static constexpr int32_t kInvalid = 5;

    explicit BmVMBlock(int32_t type);
    virtual ~BmVMBlock();
    BmVMBlock(const BmVMBlock&) = delete;
    BmVMBlock& operator=(const BmVMBlock&) = delete;
    // Called every frame while the manager waits for this block to be freed.
    virtual void ReleaseRequest() {}

    int Alloc();
    void Free();
    void* GetAddress() const;

    int32_t type;
    int32_t state = kInvalid;
    void* address = nullptr;
    uint32_t size = 0;
};
