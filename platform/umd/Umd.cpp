/*
 * Models one disc drive as a single shared record of flags, from which the state bits are worked
 * out on demand and never stored. Activation, deactivation, ejection, insertion and the end of a
 * spin-up all finish in changed(), which sets whether "disc0:" is ready, notifies the callback and
 * wakes the waiting threads. A woken thread tests the bits again itself and goes back to waiting
 * if they do not suit it. The spin-up runs on a kernel timer, so the drive becomes ready only as
 * virtual time passes. resetUmd replaces the record without going through changed().
 */
#include "platform/umd/Umd.h"

#include <cstring>
#include <memory>
#include <optional>

#include "platform/base/HostAllocator.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"

namespace {

struct Drive {
    bool initialised = false;
    bool present = false;
    bool activated = false;
    bool ready = false;  // spun up
    bool spinning = false;
    host::TimerId spinTimer = 0;
    // Raised by each resetUmd, so a spin-up timer from before the reset can tell that it no longer
    // counts.
    uint64_t epoch = 0;
    SceUID callback = 0;
    int errorStat = 0;
    // Threads in a drive-state wait, and whether a cancel has ended that wait.
    host::HostMap<SceUID, bool> cancelled;
    std::unique_ptr<host::WaitQueue> waiters;
};

// The disc folder is looked up here once, at first use; a folder configured later is noticed only
// by resetUmd or insertDisc.
Drive& drive() {
    static Drive d;
    if (!d.initialised) {
        d.initialised = true;
        d.present = !host::deviceRoot("disc0:").empty();
    }
    return d;
}

// The tests run from the strongest condition down: without a disc the answer is 0x01 even when
// activated. An activated drive with a disc gives 0x0A while spinning up and 0x32 once ready.
int driveStat(const Drive& d) {
    if (!d.present)
        return PSP_UMD_NOT_PRESENT;
    if (!d.activated)
        return PSP_UMD_PRESENT;
    if (d.ready)
        return PSP_UMD_PRESENT | PSP_UMD_INITED | PSP_UMD_READY;
    return PSP_UMD_PRESENT | PSP_UMD_INITING;
}

void changed() {
    Drive& d = drive();
    // Readiness is set before anyone is told, so a callback or a woken thread finds "disc0:"
    // already matching the state.
    host::setDeviceReady("disc0:", d.present && d.activated && d.ready);
    if (d.callback != 0) {
        host::FreeKernelCalls free;
        sceKernelNotifyCallback(d.callback, driveStat(d));
    }
    if (d.waiters)
        d.waiters->wakeAll();
}

// Cancels only while spinning, because spinTimer keeps its old id after the timer has fired.
void stopSpin(Drive& d) {
    if (d.spinning)
        host::cancelTimer(d.spinTimer);
    d.spinning = false;
}

void spinUp() {
    Drive& d = drive();
    stopSpin(d);
    d.ready = false;
    d.spinning = true;
    const uint64_t epoch = d.epoch;
    d.spinTimer = host::scheduleAt(host::nowUs() + host::kUmdSpinUpUs, [epoch] {
        // A timer from before a reset, or one whose spin was stopped, does nothing. Two spins of
        // the same epoch look alike here, so a restart relies on stopSpin cancelling the first
        // timer.
        Drive& dr = drive();
        if (dr.epoch != epoch || !dr.spinning)
            return;
        dr.spinning = false;
        dr.ready = true;
        changed();
    });
}

bool isDrive(const char* name) {
    return name != nullptr && std::strcmp(name, "disc0:") == 0;
}

// The states a wait can ask for (a change is no state to wait for).
constexpr int kWaitableBits =
    PSP_UMD_NOT_PRESENT | PSP_UMD_PRESENT | PSP_UMD_INITING | PSP_UMD_INITED | PSP_UMD_READY;

int waitStatUntil(int stat, SceUInt timeoutUs, bool callbacks, SceUID self);

int waitStat(int stat, SceUInt timeoutUs, bool callbacks) {
    // The waitable bits add up to 0x3B, so 0x04, 0x40 and -1 are all refused, even if another
    // requested bit is already set.
    if (stat == 0 || (stat & ~kWaitableBits) != 0)
        return kErrorUmdInvalid;
    // A callback of this wait may wait for the drive itself: the outer wait's mark is kept.
    Drive& d = drive();
    const SceUID self = host::currentThread();
    const auto outer = d.cancelled.find(self);
    const std::optional<bool> outerMark =
        outer != d.cancelled.end() ? std::optional<bool>(outer->second) : std::nullopt;
    // There is one mark per thread, so a nested wait overwrites it. Putting the old value back
    // afterwards lets a cancel that had already hit the outer wait still end it.
    d.cancelled[self] = false;
    const int r = waitStatUntil(stat, timeoutUs, callbacks, self);
    Drive& after = drive();
    if (outerMark)
        after.cancelled[self] = *outerMark;
    else
        after.cancelled.erase(self);
    return r;
}

int waitStatUntil(int stat, SceUInt timeoutUs, bool callbacks, SceUID self) {
    Drive& d = drive();
    // The deadline is fixed once, so wake-ups for other state changes do not lengthen the wait.
    const std::optional<uint64_t> deadline =
        timeoutUs != 0 ? std::optional<uint64_t>(host::nowUs() + timeoutUs) : std::nullopt;
    while ((driveStat(d) & stat) == 0) {
        if (!host::onGuestThread())
            return kErrorIllegalContext;
        std::optional<uint64_t> left;
        if (deadline) {
            const uint64_t now = host::nowUs();
            if (now >= *deadline)
                return kErrorWaitTimeout;
            left = *deadline - now;
        }
        if (!d.waiters)
            d.waiters = std::make_unique<host::WaitQueue>();
        const int r = d.waiters->wait(left, callbacks);
        // The mark is tested first, so a cancelled wait reports the cancel even if its state has
        // been reached meanwhile.
        if (d.cancelled[self])
            return kErrorWaitCancel;
        // The state may arrive just as the time runs out; it then wins and the result is 0.
        if (r == kErrorWaitTimeout && (driveStat(d) & stat) != 0)
            break;
        if (r < 0)
            return r;
    }
    return 0;
}

}  // namespace

int sceUmdCheckMedium() {
    return drive().present ? 1 : 0;
}

int sceUmdActivate(int mode, const char* name) {
    if (!isDrive(name))
        return kErrorUmdInvalid;
    if (mode != PSP_UMD_MODE_POWERON && mode != PSP_UMD_MODE_POWERCUR)
        return kErrorUmdInvalid;
    Drive& d = drive();
    // A repeated activation neither restarts the spin-up nor notifies the callback.
    if (d.activated)
        return 0;
    d.activated = true;
    if (d.present)
        spinUp();
    changed();
    return 0;
}

int sceUmdDeactivate(int mode, const char* name) {
    if (name == nullptr)
        return kErrorUmdInvalid;
    if (!isDrive(name))
        return kErrorIoNoDevice;
    if (mode != PSP_UMD_MODE_POWERON && mode != PSP_UMD_MODE_POWERCUR)
        return kErrorUmdInvalid;
    Drive& d = drive();
    if (!d.activated)
        return 0;
    stopSpin(d);
    d.activated = false;
    d.ready = false;
    changed();
    return 0;
}

int sceUmdGetDriveStat() {
    return driveStat(drive());
}

int sceUmdWaitDriveStat(int stat) {
    return waitStat(stat, 0, false);
}

int sceUmdWaitDriveStatWithTimer(int stat, SceUInt timeoutUs) {
    return waitStat(stat, timeoutUs, false);
}

int sceUmdWaitDriveStatCB(int stat, SceUInt timeoutUs) {
    return waitStat(stat, timeoutUs, true);
}

int sceUmdRegisterUMDCallBack(SceUID cbid) {
    host::FreeKernelCalls free;
    // The count is asked for only to learn whether the id names a callback. The drive has one
    // slot, so a new registration replaces the previous one.
    if (sceKernelGetCallbackCount(cbid) < 0)
        return kErrorUmdInvalid;  // not a callback
    drive().callback = cbid;
    return 0;
}

int sceUmdUnRegisterUMDCallBack(SceUID cbid) {
    Drive& d = drive();
    if (d.callback == 0 || d.callback != cbid)
        return kErrorUmdInvalid;
    d.callback = 0;
    return 0;
}

int sceUmdCancelWaitDriveStat() {
    Drive& d = drive();
    // Called from a callback that a drive wait runs, it leaves that very wait alone.
    const SceUID self = host::currentThread();
    for (auto& [thread, cancelled] : d.cancelled) {
        if (thread != self)
            cancelled = true;
    }
    if (d.waiters)
        d.waiters->wakeAll();
    return 0;
}

int sceUmdGetErrorStat() {
    return drive().errorStat;
}

int sceUmdGetDiscInfo(pspUmdInfo* info) {
    if (info == nullptr || info->size != sizeof(pspUmdInfo))
        return kErrorUmdInvalid;
    if (!drive().present)
        return kErrorUmdNoDisc;
    info->type = PSP_UMD_TYPE_GAME;
    return 0;
}

namespace host {

void resetUmd() {
    Drive& d = drive();
    stopSpin(d);
    // The epoch is carried over the fresh record; starting again at 0 could make an old timer's
    // epoch match.
    const uint64_t epoch = d.epoch + 1;
    d = Drive{};
    d.initialised = true;
    d.epoch = epoch;
    d.present = !deviceRoot("disc0:").empty();
    setDeviceReady("disc0:", false);
}

void ejectDisc() {
    Drive& d = drive();
    if (!d.present)
        return;
    stopSpin(d);
    // activated stays set, which is why insertDisc can spin the drive up without a new activation.
    d.present = false;
    d.ready = false;
    changed();
}

bool insertDisc() {
    Drive& d = drive();
    if (d.present)
        return true;
    if (deviceRoot("disc0:").empty())
        return false;
    d.present = true;
    if (d.activated)
        spinUp();
    changed();
    return true;
}

void setUmdErrorStat(int error) {
    drive().errorStat = error;
}

}  // namespace host
