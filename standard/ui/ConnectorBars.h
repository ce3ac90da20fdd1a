#pragma once
// ConnectorBars: thin bars between the parts of a layout instance (a chain of up to 9 parts),
// for a screen that shows connections between its boxes.
// Module of the screen framework; it uses the layout instances and platform/ge.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class DrawObjectQlvBase;

struct ConnectorPoint {
    int32_t partId;
    int32_t flags;  // 0x10 vertical; 4 (without 0x10) runs to the right
};

struct ConnectorBar {
    float x0, y0, x1, y1;
};

class ConnectorBars {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kMaxPoints = 9;

    ConnectorBars() = default;
    virtual ~ConnectorBars() = default;
    // Keeps up to 9 points.
    void SetPoints(const ConnectorPoint* points, int32_t n);
    void SetColour(int32_t index);
    uint32_t GetColourWord() const { return colour_; }
    int32_t GetColourIndex() const { return colourIndex_; }
    int32_t PointCount() const { return pointCount_; }
    // Recomputes the bars from the parts' screen positions; a pair with a missing part is
    // skipped.
    void Layout(const DrawObjectQlvBase* layout);
    void Draw() const;
    // Bars of the last layout (pairs with a missing part are left out).
    int32_t BarCount() const { return drawn_; }
    int32_t PairCount() const { return barCount_; }
    const ConnectorBar& Bar(int32_t i) const { return bars_[i]; }

  private:
    ConnectorPoint points_[kMaxPoints] = {};
    ConnectorBar bars_[kMaxPoints - 1] = {};
    int32_t pointCount_ = 0;
    int32_t barCount_ = 0;
    int32_t drawn_ = 0;
    int32_t colourIndex_ = 0;
    uint32_t colour_ = 0xFF00007Du;
};
