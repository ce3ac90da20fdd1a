#pragma once
// QlvPart: the run-time node of one part record of a layout item: its id and number, its
// screen position (the base position added down the tree), the size of its picture, its
// colour, its four sort bytes and the modifier bound to it. The least the layout instance and
// its users need; the animation channels and the part's sprite come with the draw runtime.
// Module of the screen framework; it reads the relocated layout image.
#include <cstdint>

#include "standard/wq/wqMath.h"

class PartModifier;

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
};
