#pragma once
// The sample competition information pack (file 174): "taikai_info_layout" (the tab carrier
// item 0, the table list item 2 with its header, bar, arrows and rows 9..14, the fixtures list
// item 15 with rows 22..25, the group list item 26) and "taikai_info_parts" (the tab strip 16,
// the table header 37 and row 62, the movement mark 87, the fixtures header 92 and row 103, the
// score frames and digits, the article strip 29 with its title box 34..35, the group header 363 and
// row 389, the bracket mains 301, 259 and 176 with their slot panels, emblem parts, logo parts and
// highlights, the half picture 576 of a 32-club draw with its animations 577 and 578). Each item is
// a coloured quad with the parts and animations the screens look up. Tool module; it uses the
// layout builders of this folder.
#include <cstdint>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr uint16_t kTaikaiInfoAnimTicks = 2;
// Colours (0xAARRGGBB) of the table header and of a table row.
constexpr uint32_t kTaikaiHeaderColour = 0xFF304868u;
constexpr uint32_t kTaikaiRowColour = 0xFFD8E0E8u;
// Colour of the article strip (parts item 29).
constexpr uint32_t kTaikaiArticleColour = 0xFF805030u;

Bytes taikaiInfoPack();

}  // namespace stdfix
