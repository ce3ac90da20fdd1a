#pragma once
// The sample data of the scout card and the scout panels: pack 239 ("scout_detail": "layout"
// with the card's carrier item 0 and the region and feature panels 15 and 19; "parts" with the
// three pages 5, 37 and 73, the tab grid 101 with its cells 105..107 and frame 0, the marks 178
// (position levels), 185 (profile region levels), 191 (feature categories, animations 192..196),
// one item for each scouting region named as the card names it (region levels "lv0".."lv3"),
// and the panel 198 the staff screens show), the feature names (file 393, "SCOUT_FEATURE") and
// resource set 286 that carries them. Every item is a coloured quad.
// Tool module; it uses the layout and message table builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes scoutDetailPack();    // file 239
Bytes scoutFeatureTable();  // file 393: "Feature <n>" for the features 1..29
Bytes scoutDetailSet();     // file 286: the set pack with the entry "SCOUT_FEATURE"
// Files 239, 286 and 393 by id.
std::vector<std::pair<int32_t, Bytes>> scoutCardFiles();

}  // namespace stdfix
