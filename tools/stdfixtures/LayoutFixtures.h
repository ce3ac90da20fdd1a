#pragma once
// The sample layouts of the shared menu parts pack (file 155): animated items with pictures,
// pattern entries, sub-pictures, named parts with ids and numbers, and the named and cursor
// state animations 0x10000..0x10010.
// Tool module; it uses the layout builder of StdFixtures.
#include <cstdint>
#include <string>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kCorePartsPack = 155;

// An animated item: root "base" at (x, y) with no picture; "frame" (picture 0, 32 x 16, at
// (8, 4)) whose colour runs from opaque red at frame 0 to opaque blue at frame 20 and whose x
// runs from 8 to 48; "mark" (two fixed green quads of 8 x 8 at (0, 24) and (12, 24)); "num"
// (picture 1, hidden at start). Animations: 0x10000 "DefaultAnim" and 0x10001..0x10010
// "state_<n>" (n = id - 0x10000), each 20 frames long.
QlvItemDesc animatedItem(const std::string& name, int32_t id, float x, float y);
// The colours and places of animatedItem's "frame" at frame t (0..20).
uint32_t animatedFrameColour(int32_t t);  // 0xAARRGGBB
float animatedFrameX(int32_t t);

// File 155: "cursor" (items "yes_no_cursor" and "list_cursor_short", and the common screens'
// cursors), "position_icon", "system_icon", the resident screens' layouts
// (residentScreenLayouts) and the common screens' (commonScreenLayouts), each with a white
// 16 x 16 texture.
Bytes corePartsPack();

}  // namespace stdfix
