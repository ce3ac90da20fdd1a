#include "standard/app/TrialInstallerState.h"

#include "platform/io/Io.h"

const char* const kTrialDestinations[2] = {"ms0:/PSP/GAME/XKTS40217/EBOOT.PBP",
                                           "ms0:/PSP/GAME/XKTS40217/DOCUMENT.DAT"};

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
    if (s.job.destHandle > 0) {
        sceIoClose(s.job.destHandle);
    }
    s.job.destHandle = 0;
    for (const char* path : kTrialDestinations) {
        SceIoStat st;
        if (sceIoGetstat(path, &st) >= 0) {
            sceIoRemove(path);
        }
    }
}
