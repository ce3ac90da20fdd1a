#pragma once
// The character style of a text cell, interned whole by the text manager and hashed over its
// 24 halfwords. Colours are 0xAABBGGRR.
#include <cstddef>
#include <cstdint>

struct VokTextStyle {
    float size;
    float advance;  // glyph width in pixels; the tab position of a tab cell
    float spacing;
    uint32_t colour;
    uint8_t verticalAlign;  // 0 top, 1 centre, 2 bottom of the line height
    uint8_t decorationType;
    uint8_t fontSlot;
    uint8_t effectKind;  // 0..7
    float effectParams[3];
    float effectTime;
    uint32_t reserved;
    float decorationOffset;
    uint32_t decorationColour;
};
static_assert(sizeof(VokTextStyle) == 48);
static_assert(offsetof(VokTextStyle, verticalAlign) == 16 &&
              offsetof(VokTextStyle, effectParams) == 20 &&
              offsetof(VokTextStyle, decorationColour) == 44);
