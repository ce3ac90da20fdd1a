#pragma once
// The trail ribbon overlay: a textured ribbon whose head snaps to its target and whose tail
// follows its own with a lag, wider at the tail the longer it is.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

class SlgIfTrailRibbon : public IfParts {
  public:
    static constexpr int kVertices = 8;

    SlgIfTrailRibbon(int16_t id, IfProduct* owner, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindSprite), texture_(texture) {}

    void Draw(const SvVector* colour, float alpha) override;
    // The ribbon's alpha is its alpha byte (80) scaled by this.
    void SetAlpha(float scale) override { alphaScale_ = scale; }
    void SetTargets(const SvVector& head, const SvVector& tail) {
        headTarget_ = head;
        tailTarget_ = tail;
    }
    const SvVector& GetHead() const { return head_; }
    const SvVector& GetTail() const { return tail_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }

  private:
    SvTextureSurface* texture_;
    SvVector headTarget_{0, 0, 0, 1};
    SvVector tailTarget_{0, 0, 0, 1};
    uint8_t alpha_ = 80;
    float alphaScale_ = 0.0f;
    SvVector head_{0, 0, 0, 1};
    SvVector tail_{0, 0, 0, 1};
    SvVector previousHead_{0, 0, 0, 1};
    SvVector previousTail_{0, 0, 0, 1};
    SvTexturedVertex vertices_[kVertices] = {};
};
