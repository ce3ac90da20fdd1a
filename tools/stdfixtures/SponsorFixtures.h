#pragma once
// The sponsor screens' files: the pack 244 ("sponsor_layout": the list item 0 with its header,
// row, arrow and bar parts, the view carriers 12, 14 and 18, the grid carrier 16, and the talk
// panel's item 21; "sponsor_parts": the list header 0, row 2, decide row 10 and their cursors 16
// and 74, the photo view 18, the information view 32, the grid 45 with its cell 84 and cursor
// 80, the place mark 58, the arrows 62, bar 67 and knob 69, the selection mark 71 and the
// benefit marks 76 and 78), the texts 433 ("TXT_SPONSOR_DATA": entries 0..3 label every sponsor
// id, entry 4 the controller's messages 10, 20, 100 and 101), the common pack's
// "sponsor_image" and "sponsor_icon", and the resource set 289 of the sponsor screen.
// Tool module; it uses the layout, text and pack builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes sponsorMenuPack();  // 244
Bytes sponsorTextPack();  // 433
std::vector<NamedLayout> sponsorCommonLayouts();
// 289: the members 244, 260, 433, 11 and 10 from `files` (those by id of the sample disc).
Bytes sponsorSet(const std::vector<std::pair<int32_t, Bytes>>& members);

}  // namespace stdfix
