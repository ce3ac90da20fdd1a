#pragma once
// The tactics screens' layouts of pack 253 beside the "tactics" and formation system layouts:
// "simple_setting_layout"/"simple_setting_parts" (the strategy menu 98 with cells 100..102, the
// preset lists 110 and 136 with their rows, markers 163 and 164, the info view 92, the slider
// view 15, the pitch view 0 with its slider indicators 30, 36, 42, 48 and 56 + 6e, the markers
// 50, the page switch 86), "detail_setting_layout"/"detail_setting_parts" (grid 0 with cells
// 3..8 and 21, frames 15..20, indicator anchors 9..14, the indicator 23 playing 24 and 25, the
// panels 34 + 6k), "gameplan_layout"/"gameplan_parts" (the plan list 0, the three editors 5, 25,
// 45, the field panels 65, 69, 73, the switch 77, the pick lists 80, 125, 140), "pattern_layout"
// /"pattern_parts" (the set grid 0, the pattern grid 15 and the mark 27),
// "top_window_layout"/"top_window_parts" (the board's parts root 0 with the pitch corners 5
// and 6, the bench places 7..18 and the opponent places 19 and 81, the markers 41 and 51 with
// their anchors 42..50 and 52..60, the bars 61 and 62, the opponent extras 79, the status
// icon 82 playing 83..88, the pick mark 63, the cursor 65, the badge 89 playing 90..95; the header
// panels 21 and 33, the plan state 36) and "topbar_layout"/"topbar_parts" (the system part 7
// playing 8..15). Every part id the screens name exists; each item's animations run four frames.
// Tool module; it uses the layout builders.
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

std::vector<std::pair<std::string, std::vector<QlvItemDesc>>> tacticsScreenLayouts();
// The priority list screens' items of pack 200: "list_layout" item 41 (the fixed panel's place
// 42, the tabs' cursor part 43, rows 44..53, the scroll bar 60 with its track 63/64, the arrows
// 61 and 62) and "list_parts" items 164 (the fixed panel), 178 (the member row: marker place 180,
// cursor 181, rank 182/183, position icon 184, name 185/186, number 187/188, condition 189), 190
// (the tabs 194..198), 199 (the tabs' frame) and 128 (the bar).
std::vector<QlvItemDesc> priorityListLayoutItems();
std::vector<QlvItemDesc> priorityListPartItems();

}  // namespace stdfix
