#pragma once
// The four-corner reticle overlay: four 12 x 12 corner pieces of its texture around the screen
// centre at a distance, rebuilt on every distance, never per frame.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

class SlgIfReticle : public IfParts {
  public:
    static constexpr int kVertices = 16;

    SlgIfReticle(int16_t id, IfProduct* owner, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindSprite), texture_(texture) {}

    // Stores the distance and rebuilds the corners; without a texture there is nothing to show.
    void SetUserValue(int32_t distance) override;
    void Draw(const SvVector* colour, float alpha) override;

    float GetDistance() const { return distance_; }
    // Null until the corners are built.
    const SvTexturedVertex* GetVertices() const { return built_ ? vertices_ : nullptr; }

  private:
    SvTextureSurface* texture_;
    SvTexturedVertex vertices_[kVertices] = {};
    float distance_ = 1.0f;
    bool built_ = false;
};
