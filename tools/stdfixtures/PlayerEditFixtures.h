#pragma once
// The sample layout packs and texts of the player edit: the colour grid and palette pack (146), the
// determination and ability points pack (156), the preview frame, slider and face memory pack
// (158), the menu list pack (159, text and swatch rows), the data sheet, dial, choice and position
// pack (160), the value and face type list pack (161), and the edit texts (file 426,
// "TXT_PLEDIT_DATA": a pack of three label tables). Every item is a plain coloured quad with its
// parts where the screens look for them; every animation runs kPlayerEditAnimTicks layout ticks.
// Tool module; it uses the layout builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr uint16_t kPlayerEditAnimTicks = 8;

// Pack 146, 156, 158, 159, 160 or 161; empty for another id.
Bytes playerEditPack(int32_t id);
// File 426: table 0 labels (profile labels, sliders, value rows, face types, headers), table 1
// help lines, prompts, grades and comments, table 2 the 55 parameter names.
Bytes playerEditTexts();
// Every file above by id.
std::vector<std::pair<int32_t, Bytes>> playerEditFiles();

// Master table 78, the edit player's base-parameter distributions: rows 0..12 (one a position)
// of 55 offsets from the row's start to a 6-byte distribution {value 0, bands 1-20, 21-40,
// 41-60, 61-80, 81-100 in percent}; the four distributions sit in row 13. Our own values: each
// position draws a different mix of strong, middling and weak parameters, none above 80.
simtables::RawTable editParameterDistributions();

}  // namespace stdfix
