#pragma once
// The sample match preview pack (file 169): "game_before_layout" (item 0, the parts carrier at
// part 1) and "game_before_parts" (item 0 for cup matches: logo slot 4, emblem slots 5 and 6,
// the round line 2..3, the names 7..10 and the mark slots 11 and 12; item 13 for league matches:
// the round line 15..16, emblem slots 17 and 18, the names 19..22, the mark slots 23 and 24;
// item 25 the result mark with animation 27). Each item is a coloured quad.
// Tool module; it uses the layout builders of this folder.
#include <cstdint>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Colours (0xAARRGGBB) of the preview's league and cup panels.
constexpr uint32_t kGameBeforeLeagueColour = 0xFF284060u;
constexpr uint32_t kGameBeforeCupColour = 0xFF602840u;

Bytes gameBeforePack();

}  // namespace stdfix
