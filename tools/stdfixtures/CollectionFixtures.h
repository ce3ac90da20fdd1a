#pragma once
// The collections' data: the layouts of pack 195 besides the management lists
// ("chara_colle_layout" / "chara_colle_parts": the 16-cell grid 0 with its cells' items
// 18 + 6i (animations 19 + 6i met, 20 + 6i not met, cursor place 22 + 6i), the cursor 145 and
// the card 108 with its group picture 120 and portrait 127; "eve_colle_layout" /
// "eve_colle_parts": the grid 0 with its places 1..17, the series panel 19 (animations 20..23 by
// state, icon places 26..38, picture place 39, cursor place 25), the step icon 40
// (patterns 41..43), the series picture 45 (patterns 46..62) and the cursor 68), the series help
// lines (file 388: 10 x (i + 1) + step), the series titles (389) and the character cards (416:
// tables 0..3 at 10..15, 20, 21, 30, 31, 40..42, 90 and 91). Tool module; it uses the layout and
// text builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

std::vector<NamedLayout> collectionLayouts();
Bytes seriesHelpFile();
Bytes seriesTitleFile();
Bytes characterCardFile();
// The character card ids of file 416.
std::vector<int32_t> characterCardIds();
// Files 388, 389 and 416 (pack 195 is written with the management lists).
std::vector<std::pair<int32_t, Bytes>> collectionFiles();

}  // namespace stdfix
