#pragma once
// The default heap and object manager the graphics-object fuzz targets run on: quiet logs, a
// heap over a guest buffer of `areaBytes`, a fresh object manager.
#include <cstddef>
#include <cstdint>
#include <new>

#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

struct ObjectFuzzHeap {
    explicit ObjectFuzzHeap(size_t areaBytes) : area(areaBytes) {
        YqLogInit();
        YqLogSetOutputLevel(0);
        heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
        YqSetDefaultHeap(heap);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
    }
    tarnfix::GuestBuffer area;
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap = nullptr;
};
