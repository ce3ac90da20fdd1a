#pragma once
// The month-end and annual reports' layout pack (file 205: "top", "syushi" and "clubres"
// layouts with the part ids the report pages lay their text boxes on) and the message numbers
// the reports show from their message files (339 the month-end report's, 441 the annual
// report's).
// Tool module; it uses the layout builder of the common screen fixtures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

Bytes reportPack();
// The month-end ranking's tables (file 95: "layout" with the cursor item 0, "parts" with the
// two tables 0 and 83, their cells "ranking_cursor_01".."10" and the cell item 166) and the
// best eleven's pitch (file 96: "besteleven_layout" item 0, "besteleven_parts" item 0 with the
// pattern part 30 and the line items 6, 11, 16 and 21 with their name and anchor parts).
Bytes rankingPack();
// The award name plates (file 94): "nameplate_layout" item 0 with the parts 0, 16, 32 and 48,
// and "nameplate_parts" with one plate item per kind (b + 2 for b = 32, 48, 16, 0) carrying its
// row's parts b + 1 and b + 3 to b + 15 and the part "1st_color".
Bytes namePlatePack();
// The game-over screen (file 175): "layout" item 0 carrying part 1, "parts" item 0.
Bytes gameOverPack();
// The award texts (file 415): a pack of three label tables:
// table 0 the ceremony's narration 0-28, table 1 the winners' comments 110-114, 210-214,
// 310-314 and 410-414, table 2 the staff member's talk of the announcement and the ceremony.
Bytes awardMessagePack();
// The hall of fame (file 143): "dendou_list_layout" item 0 with the row slots 4..13,
// "dendou_list_parts" with the member row 16 (its name box on parts 18 and 19) and the empty
// row 12, "dendou_layout" item 0 carrying part 1 and "dendou_parts" item 0.
Bytes hallOfFamePack();
// The year-end talks' sample lines of file 441: the hall of fame's 300, 310, 320, 330, 340, 341
// and 350, the manager's talk's 400 and 410 (300, 350 and 400 name the player).
std::vector<SampleLine> yearEndTalkLines();
Bytes bestElevenPack();
// The layouts the reports take from the tactics pack (file 253, built with the training
// office's): "graph_layout" (item 0 with the carried part 1) and "graph_parts" (item 0 with
// the chart parts 2 and 3).
std::vector<std::pair<std::string, std::vector<QlvItemDesc>>> reportTacticsLayouts();
// The awakening report's messages (file 331): n + 100 (k + 1) for the speakers k = 0..2 (the
// secretary, the squad manager, the player) and n = 0, 1, and 400-429 (a practice's
// explanation).
Bytes awakeningMessageFile();
Bytes specialTrainingMessageFile();
// The month-end report's messages of file 339: the opening 200, the row helps 210-213 and
// 230-233, the ranking's helps 220-222 and 240-242.
std::vector<int32_t> monthEndReportMessageIds();
// The annual report's sample lines of file 441: the secretary's opening 200 and the menu rows'
// helps 210-213 (close, income and expenses, club results, rankings).
std::vector<SampleLine> annualReportLines();

}  // namespace stdfix
