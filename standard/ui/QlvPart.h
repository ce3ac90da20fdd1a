#pragma once
// QlvPart: the run-time node of one part record of a layout item: its id and number, its
// screen position (the base position added down the tree), the size of its picture, its
// colour, its four sort bytes and the modifier bound to it; and its animated values (position,
// rotation, scale, colour, hide value, picture, corner colours), which its tracks and modifier
// set each update before the part's transform is applied to the 2D draw context.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

#include "standard/ui/Draw2DContext.h"
#include "standard/wq/wqMath.h"

class PartModifier;
struct QlvKey;

class QlvPart {
  public:
    void Setup(const uint8_t* record, const uint8_t* picture);
    int32_t GetId() const { return id_; }
    int16_t GetNumber() const { return number_; }
    void GetPosition(float* x, float* y) const;
    // A translation to the part's screen position.
    WqMatrix GetTransform() const;
    // The part colour as the program's colours are (alpha top, red low).
    uint32_t GetTextColor() const;
    // The layout's own priority of the part (the lowest sort byte).
    uint8_t GetSortPriority() const { return sort_[0]; }
    uint8_t GetSortByte(int32_t n) const { return sort_[n & 3]; }
    void SetSortByte(int32_t n, uint8_t value) { sort_[n & 3] = value; }
    int16_t GetWidth() const { return width_; }
    int16_t GetHeight() const { return height_; }
    void SetHeight(int16_t height) { height_ = height; }
    void SetModifier(PartModifier* modifier) { modifier_ = modifier; }
    PartModifier* GetModifier() const { return modifier_; }
    bool IsHidden() const { return hidden_; }
    // Places the part at the parent's position plus its base position, or at an explicit
    // position once one is set.
    void Place(float parentX, float parentY);
    void SetPosition(float x, float y);

    // Property numbers of tracks and modifiers.
    enum Property {
        kX = 0,
        kY = 1,
        kRotation = 2,
        kScaleX = 3,
        kScaleY = 4,
        kColour = 5,
        kHide = 6,
        kPicture = 7,
        kCorner0 = 8,
    };
    // Animated values back to the record's.
    void Reset();
    void SetFloatProperty(int32_t property, float value);
    void SetIntProperty(int32_t property, int32_t value);
    void SetColourProperty(int32_t property, const float* rgba4);
    // One track of the part at a frame (kind 0/3 float, 1 integer, 2 colour).
    void ApplyTrack(uint8_t property, uint8_t kind, const QlvKey* keys, int32_t count, float frame);
    // The tracks of a track set record (8-byte tracks, relocated key pointers).
    void ApplyTrackSet(const uint8_t* trackSet, float frame);
    // Reset, the tracks, the modifier, then the part's transform on the context; returns the
    // drawn colour (0xRRGGBBAA).
    uint32_t Update(float frame, Draw2DContext& ctx, const uint8_t* trackSet);
    void ApplyTransform(Draw2DContext& ctx);

    float GetLocalX() const { return localX_; }
    float GetLocalY() const { return localY_; }
    float GetRotation() const { return rotation_; }
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    uint32_t GetColour() const { return rgba_; }
    uint32_t GetDrawnColour() const { return drawnRgba_; }
    uint8_t GetHideValue() const { return hideValue_; }
    uint8_t GetInheritBits() const { return inherit_; }
    float GetPicture() const { return picture_; }
    uint32_t GetCornerColour(int32_t i) const { return corners_[4 + (i & 3)]; }
    bool HasCornerColours() const { return hasCorners_; }
    const Draw2DState& GetDrawnState() const { return drawn_; }

    QlvPart* child = nullptr;
    QlvPart* sibling = nullptr;

  private:
    int32_t id_ = 0;
    int16_t number_ = 0;
    float baseX_ = 0, baseY_ = 0;
    float x_ = 0, y_ = 0;
    bool placed_ = false;
    bool hidden_ = false;
    uint32_t colour_ = 0xFFFFFFFFu;
    int16_t width_ = 0, height_ = 0;
    uint8_t sort_[4] = {};
    PartModifier* modifier_ = nullptr;
    const uint8_t* record_ = nullptr;
    float localX_ = 0, localY_ = 0;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    uint32_t baseRgba_ = 0xFFFFFFFFu;
    uint32_t rgba_ = 0xFFFFFFFFu;
    uint32_t drawnRgba_ = 0xFFFFFFFFu;
    float basePicture_ = 0;
    float picture_ = 0;
    uint8_t inherit_ = 0;
    uint8_t hideValue_ = 0;
    bool hasCorners_ = false;
    uint32_t corners_[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                            0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    Draw2DState drawn_{};
};
