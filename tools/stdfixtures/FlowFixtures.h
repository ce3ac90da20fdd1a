#pragma once
// Sample data of the boot and title flow: the in-game dialog's pack (file 137: the frame
// layout "layout" and the panel layout "parts"), the framed loading animation's layout
// "loading" of the common pack (file 155), and the save data's icon and picture (files 88 and
// 92, PNG).
// Tool module; it uses the layout builder of StdFixtures and zlib.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kSystemDialogPack = 137;
// Animation length of the flow layouts' items in layout ticks (two a program frame).
constexpr uint16_t kFlowAnimTicks = 8;
// Colours (0xAARRGGBB) of the dialog's frame and of its three panels (items 0, 2 and 4).
constexpr uint32_t kDialogFrameColour = 0xFF203060u;
constexpr uint32_t kDialogPanelColours[3] = {0xFFE0E0F0u, 0xFFF0E0A0u, 0xFFA0E0A0u};
constexpr uint32_t kLoadingFrameColour = 0xFFF08020u;

// "layout": item 0, a 320 x 160 frame at (80, 56) with anchor parts 1, 2 and 3. "parts":
// panel items 0, 2 and 4 (280 x 40 each). Each item has animations 0x10000..0x10003.
Bytes systemDialogPack();
// "loading": items 0, 6 and 12, a 128 x 24 frame at (336, 232) with anchor parts 4/5, 10/11
// and 16/17; animations 0x10000..0x10003.
std::vector<QlvItemDesc> loadingLayoutItems();
// An 8-bit RGB PNG of width x height filled with `rgb` (0xRRGGBB).
Bytes solidPng(int32_t width, int32_t height, uint32_t rgb);

}  // namespace stdfix
