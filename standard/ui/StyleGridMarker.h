#pragma once
// StyleGridMarker: the marker disc of a staff member's style on a 5 x 5 grid: its cell gives
// the centre, its strength the radius; laid out in the rectangle between two layout parts.
// Module of the screen framework; it uses the data widgets.
#include <cstdint>

#include "standard/ui/DataWidgets.h"

class StyleGridMarker {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~StyleGridMarker() = default;
    // Centre ((cell mod 5) x 8.8 + 5, (cell div 5) x 8.8 + 5) in the grid, radius 22 / 3 x
    // strength (22 / 3 below 1), each truncated.
    void Set(int32_t cell, int32_t strength);
    // The grid rectangle and the marker's colours tinted (0..255 a channel).
    void Layout(int32_t x, int32_t y, int32_t width, int32_t height, const float* tint4);
    void Draw() const { disc_.Draw(); }
    int32_t CentreX() const { return marker_.x; }
    int32_t CentreY() const { return marker_.y; }
    int32_t Radius() const { return marker_.size; }
    const GradientDisc& Disc() const { return disc_; }

  private:
    GridMarker marker_;
    GradientDisc disc_;
};
