#pragma once
// The trial installer's shared state: the copy job, the flags its task, copy thread, power
// callback and the exit path share without a lock (single aligned words), and the removal of
// partly copied files that the exit path runs.
// Module of the application frame; it may use platform/io.
#include <cstdint>

#include "platform/io/Io.h"

struct TrialCopyJob {
    uint32_t done[2];  // bytes copied of EBOOT.PBP and DOCUMENT.DAT
    uint32_t total;
    int32_t copyState;
    int32_t sourceHandle;
    int32_t destHandle;
    int32_t copyResult;
    void* buffer;
    int32_t bytesRead;
    int32_t bytesWritten;
    int32_t fileIndex;
};

struct TrialInstallerShared {
    TrialCopyJob job;
    int32_t cancelFlag;
    int32_t callbackId;
    int32_t abortFlag;
    int32_t stickPresent;
    int32_t stepMirror;  // the task's step, written at the start of every update
};

TrialInstallerShared& GetTrialInstallerShared();

// The two destinations of the copy, in file-index order.
extern const char* const kTrialDestinations[2];

// Unless the installation is idle (step 0) or done (step 9): closes the destination handle and
// removes each destination file that exists.
void TrialInstallerRemovePartialFiles();

// A read or write that holds the calling thread for as long as the medium takes to transfer
// the bytes, as the console's own calls do (the main thread draws its frames meanwhile): the
// request is queued on the handle and waited for. The bytes moved, or the error.
int TrialBlockingRead(SceUID fd, void* data, SceSize size);
int TrialBlockingWrite(SceUID fd, const void* data, SceSize size);
// Closes a handle of the copy (nothing for 0 or below); a transfer still queued on it, when its
// thread was stopped during one, is waited for first.
void TrialCloseHandle(int32_t* handle);

// The file calls of the installer whose failures a medium produces (stat of the folders, the
// destination writes); tests put failing ones in their place.
struct TrialInstallerIo {
    int (*getstat)(const char* path, SceIoStat* stat) = &sceIoGetstat;
    int (*write)(SceUID fd, const void* data, SceSize size) = &TrialBlockingWrite;
};
TrialInstallerIo& GetTrialInstallerIo();
