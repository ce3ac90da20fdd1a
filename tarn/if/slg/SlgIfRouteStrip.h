#pragma once
// The route strip overlay: a textured band through 27 points that scrolls along itself, its
// ends faded, drawn at the position of an object the owner screen names.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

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

  private:
    SvTextureSurface* texture_;
    SvTexturedVertex vertices_[kPoints * 2] = {};
    uint32_t source_ = 0;
    SvVector points_[kPoints] = {};
    float phase_ = 0.0f;
    float angle_ = 0.0f;
    const SvVector* positionObject_ = nullptr;
};
