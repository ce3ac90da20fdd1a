#pragma once
// The layouts of the resident menu screens in the common pack (file 155): the message
// window's frame and its five styles with the next-page arrow, and the top bar's frame, parts
// and payment panel, each item with the parts and animations its screen looks up by id.
// Tool module; it uses the layout builder of StdFixtures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Animation length of every item of these layouts, in layout ticks (two a program frame):
// each animation finishes on the second update after it starts.
constexpr uint16_t kResidentAnimTicks = 4;
// Colours (0xAARRGGBB) of the message styles' top-left text and name-area parts, which the
// window's text and name plate take.
constexpr uint32_t kMessageTextColour = 0xFF0000C0u;
constexpr uint32_t kMessageNameColour = 0xFFFFA000u;

// "message_window_layout": item 0, parts 1, 3, 4, 5 and 7 (where the styles sit).
// "message_window_parts": style items 0, 6, 12, 21, 34, each a 448 x 64 window with its
// text-area parts (4/5, 10/11, 17/18, 26/27, 36/37) at (16, 12) and (432, 56) from the
// window's corner and, for 12, 21 and 34, its name-area parts (19/20, 28/29, 38/39) at
// (8, -14) and (128, -2); item 32 the 8 x 8 arrow. Animations 0x10001..0x10003.
// "topbar_layout": item 0 with parts 1..15; "topbar_parts": bar 0 (colour parts 4 and 5;
// animations 1, 2, 0x10001..0x10003), funds digit 6 (part "num"; 7, 8, 0x10001), counter
// digit 10 (11..21), week 23 (24..27), month 29 (30..41), mode 43 (44, 45);
// "topbar_paymentlayout": item 0 with part 1; "topbar_paymentparts": item 0 with parts 2..10,
// digit 11 (part "num"; 12, 13, 0x10001), sign 15 (16, 17).
std::vector<std::pair<std::string, std::vector<QlvItemDesc>>> residentScreenLayouts();

// The resident backgrounds' layouts in every "menu/bg" pack, bound to the pack's texture:
// "bg" (item 0, a 480 x 272 picture), "parts" (item 1, a 480 x 272 picture) and "layout"
// (item 1 with the attach part 2 at (0, 0)); each item's animation 0x10000 runs 4 ticks.
std::vector<std::pair<std::string, Bytes>> backgroundLayouts(const std::string& texture);

}  // namespace stdfix
