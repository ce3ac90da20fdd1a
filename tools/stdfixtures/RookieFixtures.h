#pragma once
// The files of the rookie acquisition and its result and of the growth lists: the rookie
// card's silhouette (pack 233), the club panel's pack 237, the growth comments (file 358) and the
// rookie
// texts (file 431: entry 0 the lines, 1 the school names, 2 the evaluations, 3 the special
// names, 4 the name characters, 5 and 6 the position and special comments, 7 and 8 the first
// comments by origin kind, 9 to 11 the comments 2 to 4). The candidate and result lists live in
// pack 201 (TrialMenuFixtures).
// Tool module; it uses the layout builders of CommonScreenFixtures and the label texts.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// "rookie_layout" item 0 (the six panel places 2..7) and "rookie_parts": the view 0, the panel
// 8 (emblem place 10, name between 11 and 12, bar place 13) and the bar 15.
Bytes rookiePanelPack();
// File 431: label texts of every id the screens name, but for entries 3 and 4, whose texts are
// names no sample player has ("Nobody Special", "#").
Bytes rookieTextPack();
// Pack 233: "silhouette" item 0, the face a rookie shows until scouting reveals it.
Bytes silhouettePack();
// File 358, the growth lists' comments: label texts of 10000, 11000..11020, 11100, 11200,
// 12000..12008, 13000..13004, 14000..14005 and 99999.
Bytes growthCommentTable();
// Files 233, 237, 358 and 431.
std::vector<std::pair<int32_t, Bytes>> rookieMenuFiles();

}  // namespace stdfix
