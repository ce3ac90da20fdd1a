#pragma once
// The route strip overlay: a textured band through 27 points that scrolls along itself, its
// ends faded, drawn at the position of an object the owner screen names. Its points are world
// points: it is drawn where the world view (`SlgIfSetWorldView`) places them, in screen pixels.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

struct SvTexImage;
struct SvClutImage;

class SlgIfRouteStrip : public IfParts {
  public:
    static constexpr int kPoints = 27;

    SlgIfRouteStrip(int16_t id, IfProduct* owner, SvTextureSurface* texture);

    void Draw(const SvVector* colour, float alpha) override;
    // A word kept for the owner; the strip does not read it.
    void SetSource(uint32_t source) { source_ = source; }
    uint32_t GetSource() const { return source_; }
    // The position the strip is drawn at (null: the origin); the owner keeps it alive.
    void SetPositionObject(const SvVector* position) { positionObject_ = position; }
    void SetPoint(int i, const SvVector& p) {
        if (i >= 0 && i < kPoints)
            points_[i] = p;
    }
    const SvVector& GetPoint(int i) const { return points_[i >= 0 && i < kPoints ? i : 0]; }
    // Radians about the vertical axis.
    void SetStripAngle(float radians) { angle_ = radians; }
    float GetPhase() const { return phase_; }
    float GetStripAngle() const { return angle_; }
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
    SvTexturedVertex vertices_[kPoints * 2] = {};
    SvTexturedVertex screen_[kPoints * 2] = {};
    uint32_t source_ = 0;
    SvVector points_[kPoints] = {};
    float phase_ = 0.0f;
    float angle_ = 0.0f;
    const SvVector* positionObject_ = nullptr;
};
