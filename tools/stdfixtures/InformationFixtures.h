#pragma once
// Fixtures of the information hub and its pages: the message ids of file 335 the hub and its
// pages show, the other club's detail and comment items of pack 254 and the comment ids of
// file 405.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// The hub's and its pages' texts of system message table 3 (166..184).
std::vector<std::pair<int32_t, const char*>> informationCommonTexts();
// Message ids of file 335 shown by the hub and its pages.
std::vector<int32_t> informationTextIds();
// Items of pack 254's "parts" for another club: the detail view (43), the rating mark (75)
// and the comment view (78).
std::vector<QlvItemDesc> teamDetailOtherItems();
// The club comments of file 405 (100..102).
std::vector<int32_t> clubCommentIds();
// The staff photo talk's layouts of pack 252: "layout" (children 1 and 2), "parts" (the
// view with its part slots, text and message boxes, and the talk kind's picture, item 12) and
// "photo".
std::vector<NamedLayout> photoTalkLayouts();
// Pack 195 of the management history lists: "management_graph_layout" (item 0: header place 1,
// rows 2..6, the bar's track 7..8) and "management_graph_parts" (the header 0 with slots 3..10,
// the legend 31, the rows 41 (C), 69 (A) and 97 (B and D) with their places 1..16 and cursor
// places 68, 96 and 119, the bar 120 with its fill 1, the digit 130, the sign 131, the unit
// 132, the scroll bar 140 and knob 145, the cursor 150).
Bytes managementGraphPack();
// Resource set 278 of the information club list: the club list pack 199 and the emblems of
// file 19, of those the disc's files hold.
Bytes informationClubListSet(const std::map<int32_t, Bytes>& files);

}  // namespace stdfix
