#pragma once
// The sample data of the staff cards and panels: the manager pack (file 204) with its "layout"
// (the carrier item 0 with parts 1..7, the formation panel item 28 and the trait panel item 24)
// and "parts" (the four card pages 1, 36, 63 and 94, the candidate panel 121, the tab grid 129
// with cells 133..136, the cursor frame 0, the trait item 137 and the formation item 141), the
// tactics slider pack (241, "senjutsu_slider_parts"), the trait names (332), the manager
// comments (334), the practice data (428: style names in table 5, descriptions in table 6) and
// the resource set 274 that holds 241, 428, 332 and 334. Each item is a coloured quad with the
// parts and animations the screens look up. The scout pack (239) and its set (286) belong here
// too.
// Tool module; it uses the layout, pack and message table builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Colours (0xAARRGGBB) of the manager pack's four page panels (light, so that the charts drawn
// in their parts' colour show) and of the tab grid.
constexpr uint32_t kManagerPageColours[4] = {0xFFC0D0F0u, 0xFFC0F0C0u, 0xFFF0C0C0u, 0xFFF0F0C0u};
constexpr uint32_t kManagerTabColour = 0xFF404040u;

Bytes managerDetailPack();    // 204
Bytes tacticsSliderPack();    // 241
Bytes managerFeatureTable();  // 332: "Trait <n>" for traits 1..46
// 334: "Grade <g>" (100 + g, g 0..15) and "Style <b>/<s>" (b + s for the bases 200..1000 by
// hundreds, s 0..7).
Bytes managerTextTable();
// 428: seven message tables; table 5 "Style name <s>", table 6 "Style text <s>" (s 0..7).
Bytes practiceDataFile();
// 274: a pack of the four members, each named by its file name.
Bytes managerDetailSet();
// Those files by id.
std::vector<std::pair<int32_t, Bytes>> staffPackFiles();

}  // namespace stdfix
