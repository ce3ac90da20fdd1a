#pragma once
// The topic menu's data: its list pack 255 ("layout": the list item 0 with the rows 2..8, the
// arrows' places 9 and 10, the scroll bar 11 on its track 12..13; "parts": the icon 0 with
// patterns 1..8, the row 9 with its icon place 11, headline 12..13 and cursor place 14, the
// arrow 15, the bar 20, the knob 21 and the cursor 23), the headlines (file 409), the
// secretary's lines (410, the greeting 100), the bodies (411, with the placeholders of each
// topic type) and the resource set 295 of the four.
// Tool module; it uses the layout, text and resource-set builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes topicListPack();
Bytes topicHeadlineFile();
Bytes topicSecretaryFile();
Bytes topicBodyFile();
// File 428 with the training texts' tables `labels` and, as table 2, the combination report's
// messages 0..35, each naming two players (placeholders B0 and B1).
Bytes trainingTextPack(const std::vector<std::vector<int32_t>>& labels);
// Files 255, 409, 410, 411 and 295.
std::vector<std::pair<int32_t, Bytes>> topicFiles();

}  // namespace stdfix
