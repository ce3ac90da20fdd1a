#pragma once
// The disc drive: medium check, activation of "disc0:", waits for drive states (with and
// without time-out and callbacks), the drive callback with its state bits, the error state and
// the disc information; and the host controls that take the disc out and put it back.
// Activation spins the disc up on virtual time; "disc0:" is readable only while the drive is
// ready. Module of the host layer; it may use platform/base, platform/kernel and platform/io.
#include <cstdint>

#include "platform/base/Types.h"

// Drive state bits.
constexpr int PSP_UMD_NOT_PRESENT = 0x01;
constexpr int PSP_UMD_PRESENT = 0x02;
constexpr int PSP_UMD_CHANGED = 0x04;
constexpr int PSP_UMD_INITING = 0x08;
constexpr int PSP_UMD_INITED = 0x10;
constexpr int PSP_UMD_READY = 0x20;

constexpr int PSP_UMD_MODE_POWERON = 0x01;
constexpr int PSP_UMD_MODE_POWERCUR = 0x02;

// Disc types.
constexpr uint32_t PSP_UMD_TYPE_GAME = 0x10;
constexpr uint32_t PSP_UMD_TYPE_VIDEO = 0x20;
constexpr uint32_t PSP_UMD_TYPE_AUDIO = 0x40;

constexpr int kErrorUmdNoDisc = static_cast<int>(0x80210003);
constexpr int kErrorUmdInvalid = static_cast<int>(0x80010016);

struct pspUmdInfo {
    uint32_t size;  // sizeof(pspUmdInfo)
    uint32_t type;
};
static_assert(sizeof(pspUmdInfo) == 8);

// 1 when a disc is in the drive.
int sceUmdCheckMedium();
// Makes "disc0:" readable: the drive spins a present disc up and then reports it ready. A disc
// put in later while activated becomes ready the same way.
int sceUmdActivate(int mode, const char* drive);
// No drive name is kErrorUmdInvalid; a name other than "disc0:" kErrorIoNoDevice.
int sceUmdDeactivate(int mode, const char* drive);
// Current state bits.
int sceUmdGetDriveStat();
// Block until any of the `stat` bits is set; a time-out of 0 waits without limit. A `stat` of 0
// or with bits other than the states (PSP_UMD_CHANGED among them) is kErrorUmdInvalid.
int sceUmdWaitDriveStat(int stat);
int sceUmdWaitDriveStatWithTimer(int stat, SceUInt timeoutUs);
int sceUmdWaitDriveStatCB(int stat, SceUInt timeoutUs);
// Ends every wait for drive states with kErrorWaitCancel, but the wait whose callback calls it.
int sceUmdCancelWaitDriveStat();
// The drive callback is told the new state bits at every change.
int sceUmdRegisterUMDCallBack(SceUID cbid);
int sceUmdUnRegisterUMDCallBack(SceUID cbid);
int sceUmdGetErrorStat();
int sceUmdGetDiscInfo(pspUmdInfo* info);

namespace host {

// Time the drive takes from activation (or insertion while activated) to ready.
constexpr uint64_t kUmdSpinUpUs = 100000;

// Fresh drive: a disc is present when "disc0:" has a folder; not activated; no callback.
// Call after resetKernel and resetIo.
void resetUmd();
// Takes the disc out: "disc0:" handles go stale, the callback hears PSP_UMD_NOT_PRESENT.
void ejectDisc();
// Puts it back (false without a disc folder); while activated the drive spins it up again.
bool insertDisc();
// The value sceUmdGetErrorStat reports.
void setUmdErrorStat(int error);

}  // namespace host
