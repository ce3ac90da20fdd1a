#pragma once
// One platform start for every benchmark of the program: the system heap as the default heap,
// the game heaps, and a frame time of 1.0.
#include "platform/host/PlatformReset.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

inline void benchPlatform() {
    static bool started = [] {
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(0);
        static uint32_t config[36] = {};
        config[1] = 64;
        KdSystemSetConfigTable(config);
        KdSystemCreateHeap();
        YqSetDefaultHeap(KdSystemGetHeap());
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        BmGameHeapsCreate();
        return true;
    }();
    (void)started;
}
