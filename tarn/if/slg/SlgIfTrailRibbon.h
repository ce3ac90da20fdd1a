#pragma once
// The trail ribbon overlay: a textured ribbon whose head snaps to its target and whose tail
// follows its own with a lag, wider at the tail the longer it is. Its points are world points:
// it is drawn where the world view (`SlgIfSetWorldView`) places them, in screen pixels.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

struct SvTexImage;
struct SvClutImage;

class SlgIfTrailRibbon : public IfParts {
  public:
    static constexpr int kVertices = 8;

    SlgIfTrailRibbon(int16_t id, IfProduct* owner, SvTextureSurface* texture);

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
    // The last drawn vertices, in screen pixels (valid while `IsOnScreen`).
    const SvTexturedVertex* GetScreenVertices() const { return screen_; }
    bool IsOnScreen() const { return onScreen_; }
    // The picture: an image and its colour table (a texture object's entry).
    void SetPicture(const SvTexImage* image, const SvClutImage* clut) {
        image_ = image;
        clut_ = clut;
    }

  private:
    const SvTexImage* image_ = nullptr;
    const SvClutImage* clut_ = nullptr;
    bool onScreen_ = false;
    SvTexturedVertex screen_[kVertices] = {};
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
