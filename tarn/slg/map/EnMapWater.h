#pragma once
// A water surface ("EWAT"): static scenery whose two texture layers scroll while it is shown.
#include <cstdint>

#include "tarn/slg/map/EnMapStatic.h"

class EnMapWater : public EnMapStatic {
  public:
    // Its block "EnMapWater": the scroll speeds, then the offsets, each of layer 0 u and v and
    // layer 1 u and v.
    explicit EnMapWater(Task* parent);
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    void Draw() override;

    // Layer 0 u, layer 0 v, layer 1 u, layer 1 v, each in 0..1.
    float GetOffset(int32_t i) const { return i >= 0 && i < 4 ? offsets_[i] : 0.0f; }

  private:
    float speeds_[4] = {};
    float offsets_[4] = {};
};

// Wraps a texture offset into 0..1.
float SlgMapWrapOffset(float offset);
