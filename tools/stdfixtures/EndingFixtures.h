#pragma once
// The ending's sample files: pack 165 with the scenes' layouts "base01".."base10" (item 0 the
// backdrop with the photo anchor "dummy_player" at (100, 40), item 4 the last scene's other
// backdrop, "name_plate" with the name text slot 5 and the box parts "pos_word_name_m" at
// (8, 6) and "pos_word_name_range" at (200, 26), "bg_black"), "roll" (item 0 with the text
// slots 2..17, part 2 in the roll's text colour), "logo_layout" (item 0 with parts 1 and 2) and
// "logo_parts" (items 0 and 2); every item has the open, shown and close animations 0x10002,
// 0x10001 and 0x10003. File 421, a pack of three message tables: entry 0 the scenes' texts,
// entry 1 empty, entry 2 the roll lines 0..229 ("Roll <n>").
// Tool module; it uses the layout and message builders.
#include <cstdint>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr uint32_t kRollTextColour = 0xFFFFE080u;
constexpr int32_t kRollLines = 230;

Bytes endingLayoutPack();
Bytes endingTextPack();

}  // namespace stdfix
