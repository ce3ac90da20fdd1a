#pragma once
// Screen elements computed from game data rather than taken from a layout's pictures: the
// six-ability radar charts, a marker in a 5 x 5 grid and a round dot placed by 16-bit
// coordinates. A part modifier of the owning screen lays each out at its part (the current 2D
// colour as tint, the current translation as centre) and draws it as untextured, alpha-blended
// triangles at depth -1.
// Module of the screen framework; it draws through the 3D library's screen-space primitives.
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct ManagerMaster;
struct ScoutMaster;

// One coloured screen-space vertex (colour 0xRRGGBBAA).
struct WidgetVertex {
    float x, y;
    uint32_t colour;
};
static_assert(sizeof(WidgetVertex) == 12);

// A colour of floats 0..1 times a tint of 0..255, channel by channel, truncated and packed
// 0xRRGGBBAA.
uint32_t WidgetTint(const float* colour4, const float* tint4);

class AbilityHexChart {
  public:
    DECLARE_HEAP_ALLOCATED
    AbilityHexChart();
    virtual ~AbilityHexChart() = default;
    void Start() {}
    // Radius k = value[order[k]] x scale, order 0, 1, 3, 2, 5, 4.
    void SetValues(int32_t scheme, const uint8_t* six);
    void SetScale(float s) { scale_ = s; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    void Layout(const float* tint4, float x, float y);
    // 18 vertices as six triangles; nothing while hidden.
    void Draw() const;
    const WidgetVertex* Vertices() const { return vertices_; }
    float Radius(int32_t k) const { return radii_[k]; }

  protected:
    bool hidden_ = false;
    int32_t scheme_ = 0;
    WidgetVertex vertices_[18] = {};
    float radii_[6] = {};
    float scale_ = 0.2525f;
};

// The same chart without a hidden flag, with its own scheme numbering (from entry 4 of the
// scheme table); its values come as a record whose first word points at six bytes.
class AbilityHexChartAlt : public AbilityHexChart {
  public:
    void SetScheme(int32_t n) { scheme_ = n + 4; }
    void SetValues(const uint8_t* six);
};

// A four-axis style chart (top, right, bottom, left) of four triangles: centre colour
// (1, 0.7, 0, 0.7) and edge colour (1, 1, 0, 0.7), tinted. Its values are five counters A..E
// taken from a staff master record; four of them give the radii.
class FourAxisChart {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~FourAxisChart() = default;
    void Layout(const float* tint4, float x, float y);
    // 12 vertices as four triangles.
    void Draw() const;
    const WidgetVertex* Vertices() const { return vertices_; }
    float Radius(int32_t k) const { return radii_[k]; }
    // Counter k (0..4 = A..E) of the last record.
    int32_t Counter(int32_t k) const { return counters_[k]; }

  protected:
    int32_t counters_[5] = {};
    float radii_[4] = {};
    WidgetVertex vertices_[12] = {};
};

// Manager chart: every counter limited to 20; radii top B, right C, bottom A, left D (each plus
// one) times 1.1904762, so 20 reaches 25.
class ManagerStyleChart : public FourAxisChart {
  public:
    void SetFromManager(const ManagerMaster* manager);
};

// Scout chart: A limited to 50, B..E to 30; radii top (A + 1) x 0.49019608, right D, bottom C
// and left B (each plus one) x 0.8064516.
class ScoutStyleChart : public FourAxisChart {
  public:
    void SetFromScout(const ScoutMaster* scout);
};

class GridMarker {
  public:
    // In a 44 x 44 grid of 5 x 5 cells: x, y of the cell and the size of the level.
    void Place(int32_t cell, int32_t level);
    int32_t x = 0, y = 0, size = 0;
    int32_t extra[2] = {-1, -1};
};

// A disc with a colour gradient from its centre to its rim, clipped to a rectangle; drawn as a
// strip of 25 point pairs at the sprite batch's depth, outside the batch.
class GradientDisc {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~GradientDisc() = default;
    // Keeps the clip rectangle; inner colour (1, 0.7, 0, 0.7) and rim colour (1, 0.7, 0.3, 0.7)
    // tinted.
    void Layout(int32_t x, int32_t y, int32_t width, int32_t height, const float* tint4);
    void Draw() const;
    // The strip of 50 vertices around centre offset + (x, y).
    void BuildStrip(WidgetVertex* out50) const;
    float offsetX = 0, offsetY = 0, radius = 0;
    uint32_t InnerColour() const { return inner_; }
    uint32_t RimColour() const { return rim_; }

  private:
    uint32_t inner_ = 0;
    uint32_t rim_ = 0;
    int32_t clip_[4] = {};
};

class PositionDot {
  public:
    DECLARE_HEAP_ALLOCATED
    virtual ~PositionDot() = default;
    void SetPosition(uint16_t u, uint16_t v);
    void SetColorIndex(int32_t n) { colourIndex_ = n < 0 || n > 3 ? 0 : n; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    void Layout(const float* tint4, float x, float y);
    // A fan of triangles around the screen position; nothing while hidden.
    void Draw() const;
    float ScreenX() const { return screenX_; }
    float ScreenY() const { return screenY_; }
    uint32_t Colour() const { return colour_; }
    // The triangles of the fan (three vertices each) into `out`, at most `capacity` vertices;
    // the number written.
    int32_t BuildFan(WidgetVertex* out, int32_t capacity) const;

  private:
    int32_t colourIndex_ = 0;
    bool hidden_ = false;
    int32_t radius_ = 30;  // tenths of a pixel
    uint32_t colour_ = 0;
    float boxW_ = 36.0f, boxH_ = 36.0f, boxX_ = 4.0f, boxY_ = 4.0f;
    float posX_ = 0, posY_ = 0;
    float screenX_ = 0, screenY_ = 0;
};
