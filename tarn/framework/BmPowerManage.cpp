/*
 * Carries out power, clock and volatile-memory requests in two tasks that work a step per frame.
 * The power callback only changes suspendState and its notes; BmPowerManage::Phase1Begin then
 * steps the linked controls through suspend or resume, handles a clock or network request and sets
 * the frame interval. BmVMManage locks the volatile memory, lends a fixed region to one block per
 * type and asks blocks to give it back before unlocking. The two meet at suspend, which has active
 * memory released, and at resume, which activates it again. The free functions file requests
 * through the global pointers, which Kill clears.
 */
#include "tarn/framework/BmPowerManage.h"

#include "platform/kernel/Kernel.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

BmPowerManage* g_pBmPowerManage = nullptr;
BmVMManage* g_pBmVMManage = nullptr;

namespace {

constexpr int kSuspendingFlag = 0x10000;
constexpr int kResumeCompleteFlag = 0x40000;

int powerCallback(int, int flags, void*) {
    if (g_pBmPowerManage)
        g_pBmPowerManage->OnPowerCallback(flags);
    return 0;
}

// One pass of a suspend or a resume over the controls: those in `from` or `alsoFrom` move to
// `via`, and each in `via` reaches `to` once its `step` reports done. True when all are done.
bool driveControls(BmPowerControl* controls, int32_t from, int32_t alsoFrom, int32_t via,
                   int32_t to, int (BmPowerControl::*step)()) {
    bool done = true;
    for (BmPowerControl* c = controls; c; c = c->next) {
        // The second source state catches a control cut off midway: a resume that finds one still
        // in kSuspending turns it to kResuming. Its step runs in the same pass and again each pass
        // until it returns nonzero; an empty list counts as done.
        if (c->state == from || c->state == alsoFrom)
            c->state = via;
        if (c->state == via) {
            if ((c->*step)())
                c->state = to;
            else
                done = false;
        }
    }
    return done;
}

BmPowerManage* power() {
    if (!g_pBmPowerManage)
        ErrorDialogPrintf(250, "NO POWER MAN");
    return g_pBmPowerManage;
}

BmVMManage* vm() {
    if (!g_pBmVMManage)
        ErrorDialogPrintf(200, "NO VM MAN");
    return g_pBmVMManage;
}

struct VMType {
    uint32_t offset;
    uint32_t size;
};
// The first three regions lie end to end: 512 K + 2048 K = 2560 K, and 1024 K more makes 3584 K,
// inside the 4096 K minimum. Types 3 and 4 start there with size 0.
constexpr VMType kVMTypes[kBmVMTypes] = {{0, 512 * 1024},
                                         {512 * 1024, 2048 * 1024},
                                         {2560 * 1024, 1024 * 1024},
                                         {3584 * 1024, 0},
                                         {3584 * 1024, 0}};
constexpr int32_t kVMMinimumSize = 4 * 1024 * 1024;

}  // namespace

// ---- Power manager ----

BmPowerManage::BmPowerManage(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("BMPM"));
    g_pBmPowerManage = this;
    ClearFlags(kSkipPhase1);
}

BmPowerManage::~BmPowerManage() {
    if (!killed_)
        Kill();
}

void BmPowerManage::Kill() {
    if (!killed_) {
        killed_ = true;
        unregisterCallback();
        if (controls)
            ErrorDialogPrintf(251, "PM CTRL LEAK");
        // Unlinked controls skip the list work in their destructors, which may run after this
        // manager is gone.
        for (BmPowerControl* c = controls; c; c = c->next)
            c->linked = false;
        controls = nullptr;
        if (g_pBmPowerManage == this)
            g_pBmPowerManage = nullptr;
    }
    Task::Kill();
}

void BmPowerManage::unregisterCallback() {
    // The registration goes before the callback it refers to. Both ids turn to -1, so a second
    // call does nothing.
    if (callbackSlot >= 0)
        scePowerUnregisterCallback(callbackSlot);
    if (callbackId >= 0)
        sceKernelDeleteCallback(callbackId);
    callbackSlot = -1;
    callbackId = -1;
}

bool BmPowerManage::registerCallback() {
    if (callbackSlot >= 0)
        return true;
    // The callback id is kept when the registration below fails, so the next frame retries only
    // that part.
    if (callbackId < 0) {
        SceUID id = sceKernelCreateCallback("Power CB", &powerCallback, nullptr);
        if (id < 0)
            return false;
        callbackId = id;
    }
    int slot = scePowerRegisterCallback(-1, callbackId);
    if (slot < 0)
        return false;
    callbackSlot = slot;
    return true;
}

int BmPowerManage::OnPowerCallback(int flags) {
    YqPrintf("PowMan: CB flag = %x\n", flags);
    if (flags & kSuspendingFlag) {
        YqPrintf("PowMan: CB Suspending\n");
        if (suspendState == kResumeRequested || suspendState == kRunning) {
            suspendState = kSuspendRequested;
            int32_t vmState = g_pBmVMManage ? g_pBmVMManage->state : 0;
            if (vmState == BmVMManage::kActivateRequested || vmState == BmVMManage::kActive) {
                releaseVmAtSuspend = 1;
                activateVmAtResume = 1;
            }
            YqPrintf("PowMan: Req Suspend\n");
        }
    } else if (flags & kResumeCompleteFlag) {
        YqPrintf("PowMan: CB Resume Comp\n");
        if (suspendState == kSuspendRequested || suspendState == kSuspended) {
            suspendState = kResumeRequested;
            YqPrintf("PowMan: CB Req Resume\n");
        }
    }
    return 0;
}

void BmPowerManage::suspendStep() {
    if (suspendState == kSuspendRequested) {
        // The release is asked once, while the controls may need many frames; the state stays
        // kSuspendRequested until driveControls reports them done.
        if (releaseVmAtSuspend) {
            YqPrintf("PowMan: Deactivate VM\n");
            BmVMManageRelease();
            releaseVmAtSuspend = 0;
        }
        YqPrintf("PowMan: Exec Suspend\n");
        if (driveControls(controls, BmPowerControl::kResuming, BmPowerControl::kActive,
                          BmPowerControl::kSuspending, BmPowerControl::kSuspended,
                          &BmPowerControl::Suspend)) {
            YqPrintf("PowMan: Suspend Ok\n");
            suspendState = kSuspended;
        }
    } else if (suspendState == kResumeRequested) {
        if (activateVmAtResume) {
            YqPrintf("PowMan: Activate VM\n");
            BmVMManageActivate();
            activateVmAtResume = 0;
        }
        YqPrintf("PowMan: Exec Resume\n");
        if (driveControls(controls, BmPowerControl::kSuspended, BmPowerControl::kSuspending,
                          BmPowerControl::kResuming, BmPowerControl::kActive,
                          &BmPowerControl::Resume)) {
            YqPrintf("PowMan: Resume Ok\n");
            suspendState = kRunning;
        }
    }
}

bool BmPowerManage::changeClock(int32_t mode) {
    int r = mode == 2 ? scePowerSetClockFrequency(333, 333, 166)
                      : scePowerSetClockFrequency(222, 222, 111);
    return r >= 0;
}

// Works on the one pending request. Network mode 1 is set at once; mode 2 first needs clock mode
// 1. From clock mode 2, a request for network mode 2 sets requestedClockMode to 1, changes to 222
// MHz, then stores clockMode 1 and networkMode 2 and goes idle with kResultDone.
void BmPowerManage::processRequests() {
    if (requestState != kPending)
        return;
    if (requestedNetworkMode != 0) {
        if (requestedNetworkMode == 1) {
            networkMode = 1;
            requestedNetworkMode = 0;
            result = kResultDone;
            requestState = kIdle;
        } else if (requestedNetworkMode == 2) {
            requestedClockMode = 1;  // the network needs 222 MHz; the mode follows the clock
        } else {
            requestedNetworkMode = 0;
            result = kResultInvalid;
            requestState = kIdle;
            return;
        }
    }
    if (requestedClockMode == 0)
        return;
    if (requestedClockMode == 2 && networkMode == 2) {
        requestedClockMode = 0;
        result = kResultRefused;
        requestState = kIdle;
        return;
    }
    if (requestedClockMode != 1 && requestedClockMode != 2) {
        requestedClockMode = 0;
        result = kResultInvalid;
        requestState = kIdle;
        return;
    }
    requestState = kPending;
    if (!changeClock(requestedClockMode)) {
        // Nothing is cleared here: the request stays pending and is tried again next frame.
        YqPrintf("PowMan: Clock change error.\n");
        return;
    }
    clockMode = requestedClockMode;
    requestedClockMode = 0;
    requestState = kIdle;
    result = kResultDone;
    // Stored only after the clock change has worked, so network mode 2 does not show while the
    // clock is still fast.
    if (requestedNetworkMode != 0) {
        networkMode = requestedNetworkMode;
        requestedNetworkMode = 0;
    }
}

void BmPowerManage::applyPacing() {
    int32_t interval = 1;
    // Request 2 gives an interval of 2 at clock mode 2 and 3 at the slower clock; other requests
    // give 1.
    if (pacingRequest == 2)
        interval = clockMode == 2 ? 2 : 3;
    if (interval != appliedInterval) {
        appliedInterval = interval;
        KdSystemSetFrameInterval(interval);
    }
}

// The order matters: without a registered callback nothing runs, and suspend work goes on even
// before the first clock change has worked. That first change sets the start modes and
// kStatusReady, and is retried each frame until it succeeds.
void BmPowerManage::Phase1Begin() {
    if (!registerCallback())
        return;
    suspendStep();
    if (!(GetStatus() & kStatusReady)) {
        if (!changeClock(1))
            return;
        networkMode = 1;
        clockMode = 1;
        requestState = kIdle;
        pacingRequest = 1;
        appliedInterval = 1;
        KdSystemSetFrameInterval(1);
        SetStatus(GetStatus() | kStatusReady);
    }
    processRequests();
    applyPacing();
}

int BmPowerManageRequest(int32_t level) {
    BmPowerManage* pm = power();
    if (!pm)
        return 0;
    pm->pacingRequest = level;
    return 1;
}

// Files a clock change for processRequests. Clock and network share one pending state, so either
// is turned away with 0 while the other waits. Asking for the current mode succeeds at once;
// otherwise result is 0 until the request ends.
int BmPowerManageRequestClock(int32_t mode) {
    BmPowerManage* pm = power();
    if (!pm || pm->requestState != BmPowerManage::kIdle)
        return 0;
    if (mode == pm->clockMode) {
        pm->result = BmPowerManage::kResultDone;
        return 1;
    }
    pm->requestedClockMode = mode;
    pm->result = 0;
    pm->requestState = BmPowerManage::kPending;
    return 1;
}

int BmPowerManageRequestNetworkMode(int32_t mode) {
    BmPowerManage* pm = power();
    if (!pm || pm->requestState != BmPowerManage::kIdle)
        return 0;
    if (mode == pm->networkMode) {
        pm->result = BmPowerManage::kResultDone;
        return 1;
    }
    pm->requestedNetworkMode = mode;
    pm->result = 0;
    pm->requestState = BmPowerManage::kPending;
    return 1;
}

int32_t BmPowerManageGetState() {
    BmPowerManage* pm = power();
    return pm ? pm->requestState : 0;
}

int32_t BmPowerManageGetResult() {
    BmPowerManage* pm = power();
    return pm ? pm->result : 0;
}

int32_t BmPowerManageGetNetworkMode() {
    BmPowerManage* pm = power();
    return pm ? pm->networkMode : 0;
}

int32_t BmPowerManageGetClockMode() {
    BmPowerManage* pm = power();
    return pm ? pm->clockMode : 0;
}

// Joins the manager's list at the head. Without a manager it joins no list and so gets no suspend
// or resume steps.
BmPowerControl::BmPowerControl() {
    BmPowerManage* pm = power();
    if (!pm)
        return;
    next = pm->controls;
    if (next)
        next->prev = this;
    pm->controls = this;
    linked = true;
}

BmPowerControl::~BmPowerControl() {
    if (!linked)
        return;
    BmPowerManage* pm = power();
    if (!pm)
        return;
    (prev ? prev->next : pm->controls) = next;
    if (next)
        next->prev = prev;
    linked = false;
}

// ---- Volatile memory ----

uint32_t BmVMTypeOffset(int32_t type) {
    return type >= 0 && type < kBmVMTypes ? kVMTypes[type].offset : 0;
}

uint32_t BmVMTypeSize(int32_t type) {
    return type >= 0 && type < kBmVMTypes ? kVMTypes[type].size : 0;
}

BmVMManage::BmVMManage(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("BVMM"));
    g_pBmVMManage = this;
    ClearFlags(kSkipPhase1);
    SetStatus(GetStatus() | kStatusReady);
}

BmVMManage::~BmVMManage() {
    if (!killed_)
        Kill();
}

void BmVMManage::Kill() {
    if (!killed_) {
        killed_ = true;
        for (int t = 0; t < kBmVMTypes; ++t) {
            if (slots[t]) {
                ErrorDialogPrintf(203, "VM REMAIN TYPE=%d", t);
                slots[t]->state = BmVMBlock::kInvalid;
                slots[t] = nullptr;
            }
        }
        if (base)
            sceKernelVolatileMemUnlock(0);
        base = nullptr;
        size = 0;
        if (g_pBmVMManage == this)
            g_pBmVMManage = nullptr;
    }
    Task::Kill();
}

void BmVMManage::SetBusy(bool on) {
    SetStatus(on ? (GetStatus() | kBusyBit) : (GetStatus() & ~kBusyBit));
}

// Moves the memory one step towards the requested state. Activation tries the lock each frame
// without waiting; release unlocks only once no block in a slot holds its region. The busy bit
// stays set until the state is reached.
void BmVMManage::Phase1Begin() {
    if (state == kActivateRequested) {
        // The lock is still held if activation overtook an unfinished release, and is then not
        // taken twice.
        if (!base) {
            void* p = nullptr;
            int got = 0;
            if (sceKernelVolatileMemTryLock(0, &p, &got) < 0)
                return;
            if (got < kVMMinimumSize) {
                ErrorDialogPrintf(204, "BAD VM SIZE");
                sceKernelVolatileMemUnlock(0);
                return;
            }
            base = static_cast<uint8_t*>(p);
            size = got;
        }
        state = kActive;
        for (BmVMBlock* b : slots) {
            if (!b)
                continue;
            // Waiting blocks may now allocate; a block asked to release but not yet freed keeps
            // its region and goes back to kAllocated.
            if (b->state == BmVMBlock::kWaiting)
                b->state = BmVMBlock::kAvailable;
            else if (b->state == BmVMBlock::kReleaseAsked)
                b->state = BmVMBlock::kAllocated;
        }
        SetBusy(false);
    } else if (state == kReleaseRequested) {
        ++releaseCounter;
        bool allReleased = true;
        for (int t = 0; t < kBmVMTypes; ++t) {
            BmVMBlock* b = slots[t];
            if (!b)
                continue;
            if (b->state == BmVMBlock::kAvailable)
                b->state = BmVMBlock::kWaiting;
            if (b->state == BmVMBlock::kAllocated) {
                // The first pass only marks the block; from the next one ReleaseRequest is called
                // each pass until the block calls Free. If Free runs inside pass 2's call, the
                // state becomes kWaiting and the unlock can follow in that same pass.
                b->state = BmVMBlock::kReleaseAsked;
                allReleased = false;
            } else if (b->state == BmVMBlock::kReleaseAsked) {
                b->ReleaseRequest();
                // The limit brings an error message only; the wait for the block goes on.
                if (releaseCounter >= releaseLimit)
                    ErrorDialogPrintf(211, "VM FREE REQ TIMEOUT %d", t);
                allReleased = allReleased && b->state != BmVMBlock::kReleaseAsked &&
                              b->state != BmVMBlock::kAllocated;
            }
        }
        if (!allReleased)
            return;
        // A failed unlock keeps base and state, so it is retried next frame.
        if (base && sceKernelVolatileMemUnlock(0) < 0) {
            ErrorDialogPrintf(205, "VM FREE FAIL");
            return;
        }
        base = nullptr;
        size = 0;
        state = kIdle;
        releaseCounter = 0;
        SetBusy(false);
    }
}

int BmVMManageActivate() {
    BmVMManage* m = vm();
    if (!m)
        return 0;
    m->state = BmVMManage::kActivateRequested;
    m->SetBusy(true);
    return 1;
}

int BmVMManageRelease() {
    BmVMManage* m = vm();
    if (!m)
        return 0;
    m->state = BmVMManage::kReleaseRequested;
    m->releaseCounter = 0;
    m->SetBusy(true);
    return 1;
}

int BmVMManageIsActive() {
    BmVMManage* m = vm();
    return m && m->state == BmVMManage::kActive ? 1 : 0;
}

int32_t BmVMManageGetState() {
    BmVMManage* m = vm();
    return m ? m->state : 0;
}

BmVMBlock::BmVMBlock(int32_t t) : type(t) {
    BmVMManage* m = vm();
    if (!m)
        return;
    if (t < 0 || t >= kBmVMTypes) {
        ErrorDialogPrintf(201, "BAD VM TYPE");
        return;
    }
    // Each type has one slot, so a second block of a type gets an error and no slot while the
    // first holds it.
    if (m->slots[t]) {
        ErrorDialogPrintf(202, "VM BUSY");
        return;
    }
    m->slots[t] = this;
    state = m->state == BmVMManage::kActive ? kAvailable : kWaiting;
}

BmVMBlock::~BmVMBlock() {
    if (state == 0 || state == kInvalid)
        return;
    BmVMManage* m = g_pBmVMManage;
    if (!m || type < 0 || type >= kBmVMTypes || m->slots[type] != this) {
        ErrorDialogPrintf(206, "VM BLOCK MANAGE ERROR");
        return;
    }
    m->slots[type] = nullptr;
}

// No search takes place: the type fixes the region, so type 2 gets base + 2560 K and a size of
// 1024 K. The block must be kAvailable, which it becomes only under an active manager.
int BmVMBlock::Alloc() {
    if (state != kAvailable || !g_pBmVMManage || !g_pBmVMManage->base) {
        ErrorDialogPrintf(210, "ALLOC VM FAIL");
        return 0;
    }
    address = g_pBmVMManage->base + kVMTypes[type].offset;
    size = kVMTypes[type].size;
    state = kAllocated;
    return 1;
}

// Gives the region back. During a release the state turns to kWaiting, which lets the manager's
// pass unlock; while active it turns to kAvailable for another Alloc.
void BmVMBlock::Free() {
    if (state != kAllocated && state != kReleaseAsked)
        return;
    address = nullptr;
    size = 0;
    if (!g_pBmVMManage)
        state = kInvalid;
    else
        state = g_pBmVMManage->state == BmVMManage::kActive ? kAvailable : kWaiting;
}

void* BmVMBlock::GetAddress() const {
    // The address stays good after a release request, since the manager keeps the memory locked
    // until the block calls Free.
    return state == kAllocated || state == kReleaseAsked ? address : nullptr;
}
