#pragma once
// The club records' data: the records pack (file 142: "top_*", "nenpyou_def_*", "nenpyou_*",
// "compe_*", "ranking_*" and "total_*" with the part ids the screens lay their cells, rows and
// boxes on), the hall of fame's member pages in pack 143, the records message table (file
// 335), the chronicle and hall-of-fame message sets (file 418, a pack of tables 0..6) and the
// chronicle list's texts (file 426).
// Tool module; it uses the layout builder of the common screen fixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes recordsPack();
// The layouts the member pages add to pack 143: "dendou_layout" items 0 and 2, "dendou_parts"
// items 0 (frame), 3 (profile), 21 (position icon), 27 (title) and 33 (comment), and the list's
// fixed parts 0, 3 and 8 and cursor 23 of "dendou_list_parts".
std::vector<NamedLayout> hallOfFameMemberLayouts();
// The magazine's layouts of pack 202: "cover_layout" (item 0 carrying parts 1..24),
// "cover_parts" (a cover item 8p for each picture p with its logo, headline and colour parts,
// and the logo and headline items 192, 197, 202, 235), "index_layout" (the list item 0 with the
// rows 3..12, the cursors 1 and 2) and "index_parts" (the grids 0 and 35 with their cells,
// texts and fixed parts, the cell, picture, count and month items and the list rows).
std::vector<NamedLayout> magazineLayouts();
// File 335: the guides 500, 550, 600-603, 610-622, the records' labels 700-710, the magazine's
// guides 800-801, 900-938 and 1000-1009.
Bytes recordTextFile();
// File 418: sets 0..6 (set 0 the season comments 0..301 and theme texts 400..533, set 1 the
// result comments, sets 2 and 3 the title and award comments, set 4 the club overview pages
// 0..237, set 5 the player comments, set 6 the hall-of-fame texts 0..9 and 100..109).
Bytes chronicleTextPack();
// File 426: a one-table file of the chronicle list's texts 0..9.
Bytes chronicleListTextFile();

}  // namespace stdfix
