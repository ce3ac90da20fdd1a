#pragma once
// The files of the youth, shirt number, study and retirement menus: the youth list's pack 261,
// the number list and grid's pack 223, the study club screens' pack 250, the retirement texts
// (file 430, four label tables), the study texts (file 435: table 0 the club pages, table 1 the
// explanations, table 2 the level-gap lines) and the number setting's texts (file 442), and
// the ids these menus add to the personnel texts of file 337.
// Tool module; it uses the layout builders of CommonScreenFixtures and the label texts.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

// "youth_layout" item 2: the list with the header place 3, the row places 4..15, the scroll
// bar place 16 and the arrow places 17 and 18. "youth_parts": the header 11, the odd row 13
// (parts 15..27) and the even row 28 (parts 30..42), the footer 43, the arrow 45, the bar 50
// (track 19 and 20) and its knob 52, the status icon 54 (animations 55..57), the marker 59 (60,
// 61) and the rank icons 63, 66 and 69.
Bytes youthListPack();
// "numberset_layout": the grid item 0 (arrows 4 and 5, bar 6 with track 7 and 8, cells 9..43;
// also the list rows' plate, animations 1 and 2) and the list item 44 (arrows 47 and 48, bar
// 49 with track 50 and 51, rows 52..58, end row 59). "numberset_parts": the cell 0 (plate 4,
// cursor 6, digits 7..9; animations 1 and 2), the free digits 10 (11..20, 23 empty), the taken
// digits 22 (23..32), the cursors 38..40, the member row 41 (sub-parts 43..47, name 48-49,
// cursor 50), the end row 51 (cursor 53), the arrow 54, the bars 59 and 61 and the knob 63.
Bytes numberSetPack();
// "study_layout" item 0 (the view's instance, cursor place 2) and "study_parts": the view 0
// (text places 4..11, the message box 12, the emblem place 2 and the flag place 3), the plan
// grid 14 (text places 16..17, 19..20, 22..23, cells 18, 21, 24) and the cell 25.
Bytes studyPack();
// Pack 232 of the search screens: "search_layout" item 0 (cursor places 1..9); "search_parts":
// the condition grid 0, the popups' grids 55, 63, 105, 119, 164 and 172 with their places,
// the row panels 180, 186, 203, 209, 215, 221 (their animations 181..223 paint them), the
// position mark 227 (228, 229), the toggle 230 (231, 232), the map cell 233 (234, 235) and
// the cells 236..239, the scout orders' tab bar 241 (tabs 245..247, frame 248), order grid 32
// and cells 249 and 252; "keyword_layout" item 0 (rows 4..10) and "keyword_parts" (row 2, mark
// 26 with 27 and 28).
Bytes searchPack();
// File 427: table 0 the keyword names, table 1 their explanations, ids 1..12 their labels.
Bytes keywordTextPack();
// File 430: the farewells of players (table 0: 1000 + 100 t and 2000 + 100 t, t 0..4), the
// manager (table 1) and the scout (table 2: 1000..1004), and the secretary's lines (table 3:
// 10, 20, 30, 40 and 41), each a sample line.
Bytes retireTextPack();
// The sample lines of table n of file 430.
std::vector<SampleLine> retireLines(int32_t table);
Bytes studyTextPack(const std::vector<int32_t>& clubs);
Bytes numberTextTable();
// The youth menu's and the study transfer's ids of file 337.
std::vector<int32_t> personnelMenuTextIds();
// Files 223, 232, 250, 261, 427, 430, 435 (the sample world's clubs) and 442.
std::vector<std::pair<int32_t, Bytes>> personnelMenuFiles();

}  // namespace stdfix
