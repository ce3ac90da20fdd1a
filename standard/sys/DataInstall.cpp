#include "standard/sys/DataInstall.h"

#include "platform/kernel/Kernel.h"

namespace {

// Single aligned words shared with the install thread and the callbacks, as on one core.
volatile uint32_t gControlFlags = 0;
volatile int32_t gStickRemoved = 1;

constexpr SceUInt kPauseStepMicros = 1024;

}  // namespace

void DataInstallPause() {
    gControlFlags = gControlFlags | kDataInstallCancel | kDataInstallPauseBit;
    while ((gControlFlags & kDataInstallInWrite) != 0) {
        sceKernelDelayThread(kPauseStepMicros);
    }
}

void DataInstallCancel() {
    gControlFlags = gControlFlags | kDataInstallCancel;
}

uint32_t DataInstallControlFlags() {
    return gControlFlags;
}

void DataInstallBeginWrite() {
    if ((gControlFlags & (kDataInstallCancel | kDataInstallPauseBit)) ==
        (kDataInstallCancel | kDataInstallPauseBit)) {
        sceKernelSleepThread();  // the exit path paused the install: nothing wakes it
    }
    gControlFlags = gControlFlags | kDataInstallInWrite;
}

void DataInstallEndWrite() {
    gControlFlags = gControlFlags & ~kDataInstallInWrite;
}

void DataInstallSetStickRemoved(bool removed) {
    gStickRemoved = removed ? 1 : 0;
}

bool DataInstallIsStickRemoved() {
    return gStickRemoved != 0;
}

void DataInstallResetState() {
    gControlFlags = 0;
    gStickRemoved = 1;
}
