#pragma once
// Start-up shared by the script fuzz targets: the platform and the framework heap once per
// process, quiet logs, and a fresh set of script tasks per input.
#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/script/vm/tests/ScriptRig.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

inline void fuzzScriptStartup() {
    static bool ready = [] {
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(0);
        YqLogSetPrintLevel(1);
        kdtest::startSystemHeap();
        return true;
    }();
    (void)ready;
}
