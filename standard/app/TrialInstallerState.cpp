/*
 * Turns queued file requests into calls that block, and gives the copy and the exit path one
 * shared job record, so the removal can close the destination handle before it deletes the files.
 */
#include "standard/app/TrialInstallerState.h"

#include "platform/io/Io.h"

const char* const kTrialDestinations[2] = {"ms0:/PSP/GAME/XKTS40217/EBOOT.PBP",
                                           "ms0:/PSP/GAME/XKTS40217/DOCUMENT.DAT"};

namespace {

int WaitTransfer(SceUID fd, int started) {
    // A negative start code means nothing was queued, so there is no transfer to wait for; the
    // error is passed on as it is.
    if (started < 0) {
        return started;
    }
    SceInt64 result = 0;
    const int r = sceIoWaitAsync(fd, &result);
    return r < 0 ? r : static_cast<int>(result);
}

}  // namespace

int TrialBlockingRead(SceUID fd, void* data, SceSize size) {
    return WaitTransfer(fd, sceIoReadAsync(fd, data, size));
}

int TrialBlockingWrite(SceUID fd, const void* data, SceSize size) {
    return WaitTransfer(fd, sceIoWriteAsync(fd, data, size));
}

// The handle ends as 0, so a second call does nothing.
void TrialCloseHandle(int32_t* handle) {
    if (*handle > 0 && sceIoClose(*handle) == kErrorIoAsyncBusy) {
        SceInt64 result = 0;
        sceIoWaitAsync(*handle, &result);
        sceIoClose(*handle);
    }
    *handle = 0;
}

TrialInstallerShared& GetTrialInstallerShared() {
    static TrialInstallerShared shared{};
    return shared;
}

TrialInstallerIo& GetTrialInstallerIo() {
    static TrialInstallerIo io;
    return io;
}

void TrialInstallerRemovePartialFiles() {
    TrialInstallerShared& s = GetTrialInstallerShared();
    if (s.stepMirror == 0 || s.stepMirror == 9) {
        return;
    }
    TrialCloseHandle(&s.job.destHandle);
    for (const char* path : kTrialDestinations) {
        SceIoStat st;
        if (sceIoGetstat(path, &st) >= 0) {
            sceIoRemove(path);
        }
    }
}
