#pragma once
// One platform start for every benchmark of the program: the system heap as the default heap,
// the game heaps, and a frame time of 1.0.
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/yq/YqHeap.h"

inline void benchPlatform() {
    static bool started = [] {
        kdtest::startHost(0);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        BmGameHeapsCreate();
        return true;
    }();
    (void)started;
}
