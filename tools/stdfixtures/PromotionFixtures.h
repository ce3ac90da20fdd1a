#pragma once
// The promotion menus' files: the layouts pack 236 ("promotion") gains ("promo_setting_layout"
// and "promo_setting_parts" of the calendar screens, "promo_info_layout" and
// "promo_info_parts" of the information screens), those of pack 201 (the category tabs and the
// picker list), the common pack's "promo_photo" (item 0, 121 x 83), pack 235 ("promo_plan"),
// the message tables 369..383 with the ids the screens read, and resource set 283.
// Tool module; it uses the layout builders and the label texts.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Pack 236's promotion screens: "promo_info_layout" item 0 (the kind places 1..4) and item 5
// (the select grid with cells 6, 7, 8); "promo_info_parts": the view 0 (name 2-3, photo place
// 4, stock 5-6, mark place 7, venue 8-9, description 10), the mark 12 (animations 13, 14) and
// the select cell 15. "promo_setting_layout" and "promo_setting_parts": the summary's place 1 on
// item 0, the tab grid 43 (cells 47..49, frame 50; carrier item 2 with its cursor place 3), the
// calendar list item 4 (entries
// 5..12, bar 13 with its track 16..17, arrows 14 and 15), the half-week row 17 and the slot
// row 39 with their places, the markers 83, 89, 93, 106, 119, 135 and the category icon 57
// (animations 58..62, 68 none), the summary view 0 and its counters 52 (icon 54, digits 55,
// 56 of item 70: animations 71..81).
std::vector<NamedLayout> promotionLayouts();
// Pack 201's picker items: "list_layout" item 65 (the tab carrier's place 66, the header and
// footer place 67, rows 68..78, arrows 79 and 80, the bar's track 81..82 and the bar 83);
// "list_parts" the tab grid 165 (colour parts 169..173, cells 174..178), its frame 179, the
// header 180, the rows 182 (cursor 183, name 184-185, stock 186-187, mark 188) and 190 (191,
// 192-193, 194-195, 196), the footer 198 and the player mark 200 (animations 201, 202); the
// bar, knob and arrow items 90, 97 and 92 are the rookie list's.
QlvItemDesc promotionListLayoutItem();
std::vector<QlvItemDesc> promotionListPartItems();
std::vector<NamedLayout> promotionCommonLayouts();
// Pack 235 ("promo_plan"): "plan_layout" (item 0 with the detail's place, item 2 the level
// grid's carrier with its cursor place 3 and cell place 5, and the frame's place 4) and
// "plan_parts": the frame 0, the level grid 2, the detail view 6 (animations 7, 8, 9; name
// 11-12, cost 13-14, text 15, panels 17..22), the category panel 23 (icon place 25, digit places
// 26 and 27), the icon 28 (animations 29..33) and the digit 35 (36..46).
Bytes promotionPlanPack();
// The message tables: 369 "PROMOTION_HINT", 370 "PROMOTION_NAME", 374 "PROMOTION_PLAYER_ASSIGN",
// 379 "PROMOTION_TEXT", 380..382 the results (every promotion id 0..64), 372 the plan names
// (1..6), 373 the plan texts (0..17), 376..378 the proposals (0..100), 383 "PROMO_SEQ_MESSAGE"
// (the sequence ids) and 305 "DARBY_MATCH_NAME" (0..31).
std::vector<std::pair<int32_t, Bytes>> promotionTextFiles();
// Pack 235, the texts and resource set 283 of the texts of Init.
std::vector<std::pair<int32_t, Bytes>> promotionFiles();

}  // namespace stdfix
