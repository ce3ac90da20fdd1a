#pragma once
// The four lights of one 3D scene, loaded into the 3D library's lights before the scene draws,
// and the table of light sets by scene slot.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqMath.h"

class LightSet {
  public:
    DECLARE_HEAP_ALLOCATED
    LightSet() = default;
    virtual ~LightSet() = default;
    void Reset();
    // Loads the four records into library lights 0-3 and uploads them with the top of the
    // world matrix stack as the light view.
    void Apply();

    // The world matrix stack whose top is the view when a set is applied (null: identity).
    static void SetWorldStack(wqMatrixStack* stack);
    static wqMatrixStack* WorldStack();

    LightRecord records[4];
};

class LightSetTable {
  public:
    DECLARE_HEAP_ALLOCATED
    LightSetTable() = default;
    virtual ~LightSetTable() = default;
    // Copies the four records' fields (not their virtual tables) into slot `slot`.
    void SetLights(int slot, const LightSet* lights);
    void Apply(int slot);
    const LightSet& Slot(int slot) const { return sets_[slot]; }

  private:
    LightSet sets_[8];
};
