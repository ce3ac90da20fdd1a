#pragma once
// FaceEditPreview: the 3D preview of the face editor, hosted by task row 10. It holds the
// 52-byte face parameter block it shows; this version counts its steps and draws nothing yet.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class FaceEditPreview {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kParamsSize = 52;

    void SetParams(const uint8_t params[kParamsSize]);
    void GetParams(uint8_t out[kParamsSize]) const;
    void Step() { ++steps; }
    void Draw() { ++draws; }

    uint8_t params[kParamsSize] = {};
    int32_t steps = 0;
    int32_t draws = 0;
};
