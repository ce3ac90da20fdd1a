#pragma once
// The sample step tab pack (file 162): "layout" item 0 carrying the strip on its parts 1 and 2,
// and "parts": the 8-tab strip (item 0, tabs on parts 6..13), the 5-tab strip (item 14, tabs on
// 20..24, tints on 19 and 18), the 2-tab strip (item 25, tabs on 32 and 31, tints on 30 and 29)
// and the highlight (item 33, animations 0x10001..0x10003), each a coloured quad.
// Tool module; it uses the layout builders of this folder.
#include <cstdint>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Length of every animation of the pack, in layout ticks (two a program frame).
constexpr uint16_t kStepTabAnimTicks = 8;
// Colour (0xAARRGGBB) of the highlight quad.
constexpr uint32_t kStepTabHighlightColour = 0xFFFFE040u;

Bytes stepTabPack();

}  // namespace stdfix
