#pragma once
// LayoutPart: the interface of a small drawable unit built from QLV layouts whose animation
// follows a cursor state set by its owner. Owners call Draw and Update every frame, Submit
// when the screen draws, SetState when the cursor or their phase changes.
// Module of the screen framework.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class LayoutPart {
  public:
    DECLARE_HEAP_ALLOCATED
    LayoutPart() = default;
    virtual ~LayoutPart() = default;
    virtual void SetState(int32_t state, int32_t alternate) = 0;
    virtual void Draw() = 0;
    // True when the animations are finished.
    virtual bool Update(int32_t delay) = 0;
    virtual void SetPriority(uint8_t priority) = 0;
    virtual void SetLayer(uint8_t layer) = 0;
    virtual void Restart() = 0;
    virtual void Submit() = 0;
    virtual int32_t GetTag() const { return 0; }
};
