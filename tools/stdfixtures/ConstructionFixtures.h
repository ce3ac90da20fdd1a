#pragma once
// The construction menus' files: the facility pictures (packs 101..103 "club_01".."club_03"
// and 125..127 "stadium_01".."stadium_03": placeholders, pieces and clouds), the clubhouse
// grounds (141 "club_house_top"), the clubhouse level pictures (144), the clubhouse views (145
// "clubhouse_info"), the construction top grid (154), the stadium pictures (245), the stadium
// views (246 "stadium_info") and the stadium overview (247 "stadium_top"); the common pack's
// "construction_icon", "construct_image" and the choice popup's items; the item list's items
// of pack 200; and the message files 342 ("MENU_SHISETSU_INFOMATION") and 432
// ("TXT_SHISETSU_DATA", nine tables), whose texts name their file, table and id.
// Tool module; it uses the layout and text builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// The ids of file 342's messages the construction controllers show.
std::vector<int32_t> constructionMessageIds();
Bytes facilityPicturePack(int32_t mode, int32_t variant);
Bytes clubHouseTopPack();
Bytes stadiumTopPack();
std::vector<NamedLayout> constructionCommonLayouts();
// The choice popup's items of the common pack: "cmn_menu_layout" item 30 "second_step" with
// its places, "cmn_menu_parts" items 30..32 (top, bottom, row board) and the "cursor" layout's
// "select_board2_cursor" (41).
std::vector<QlvItemDesc> constructionMenuLayoutItems();
std::vector<QlvItemDesc> constructionMenuPartItems();
std::vector<QlvItemDesc> constructionCursorItems();
// The item list's items of pack 200: "list_layout" item 65 and "list_parts" items 146, 148,
// 155 and 162 (the caps and the rows with their cursor and text parts).
std::vector<QlvItemDesc> constructionListLayoutItems();
std::vector<QlvItemDesc> constructionListPartItems();
std::vector<std::pair<int32_t, Bytes>> constructionFiles();

}  // namespace stdfix
