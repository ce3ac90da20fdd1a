#pragma once
// The framework start the tests, fuzz targets and benchmarks of the program share (no test
// framework needed): the configuration table with a message pool of 64 and the system heap as
// the default heap, after a fresh platform and log where the caller has none of its own.
#include <cstdint>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace kdtest {

// 1 when the system heap was made.
inline int startSystemHeap() {
    uint32_t config[36] = {};
    config[1] = 64;
    KdSystemSetConfigTable(config);
    const int made = KdSystemCreateHeap();
    YqSetDefaultHeap(KdSystemGetHeap());
    return made;
}

// The configuration table of the environment server's four roots (capacities 16, 256, 64 and
// 32) with the message pool of 64; the table is kept for the run.
inline void setEnvConfig() {
    static uint32_t config[36] = {};
    config[1] = 64;
    const uint32_t roots[12] = {16, 1, 1, 256, 1, 1, 64, 1, 1, 32, 1, 0};
    for (int i = 0; i < 12; ++i)
        config[3 + i] = roots[i];
    KdSystemSetConfigTable(config);
}

// A fresh platform, the log writing up to `outputLevel`, and the system heap. A heap left by
// an earlier start is dropped first: its memory goes with the old platform.
inline int startHost(int outputLevel) {
    KdSystemDestroyHeap();
    host::resetPlatform();
    YqLogInit();
    YqLogSetOutputLevel(outputLevel);
    return startSystemHeap();
}

}  // namespace kdtest
