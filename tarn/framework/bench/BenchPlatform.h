#pragma once
// One platform start for every benchmark of the program: the system heap as the default heap,
// the game heaps, the graphics object manager (collision containers and effect instances are
// graphics objects), and a frame time of 1.0.
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"

inline void benchPlatform() {
    static bool started = [] {
        kdtest::startHost(0);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        BmGameHeapsCreate();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        return true;
    }();
    (void)started;
}
