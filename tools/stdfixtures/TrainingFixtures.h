#pragma once
// The training office's and the team detail's files (files 405 and 406 are label tables of the
// nine level bands and the 41 playing styles): pack 256 ("training": the analysis windows'
// "analysis_layout" and "analysis_parts", the rest schedule's "rest_layout" and "rest_parts"), the
// analysis texts (file 414, a pack of message tables 0-5 with the comment, state and advice ids)
// and the training message table (file 340), whose texts name their file, table and id. Tool
// module; it uses the layout and text builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Pack 256. "analysis_parts" item 0 is the squad's window (chart anchors 1..3, text pairs
// 4/5, 6/7, 8/9), item 10 the member's (11..13, 14/15 ..); "analysis_layout" item 0 carries
// them at parts 1 and 2. "rest_parts" item 0 is the grid (cells 1..8, text pairs from 10, 30
// and 50, marks 70..77, week and month headers 80..83 and 84..87, the opponents' emblems 90..97
// and the competitions' logos 110..117); items 100 (mark, painted: 0 none,
// 1 rest, 2 passed), 101 (week labels 114..117) and 102 (month labels 120..131).
// "practice_window_parts" item 0 is the practice window (name pairs from 2, pips 20 + 3 x item
// + pip, bars 50..55), item 60 the pip (animations 50 and 51), item 61 the bar (animation 1 of
// 50 ticks); "practice_window_layout" carries it at part 1.
// "special_training_parts" item 0 is the three-slot grid (cells 1..3, member pair 10 + 4i /
// 11 + 4i, kind pair 12 + 4i / 13 + 4i, marks "mark_0".."mark_2" at 30..32), item 20 the one-slot
// grid (cell 21, pairs 30/31 and 32/33), item 40 the info view (line pairs 41/42 and 43/44, the
// description at 45); "special_training_layout" item 0 places the grids at part 1 and the info
// at part 2.
Bytes trainingPack();
// The kind lists' items of pack 200: "list_layout" item 170 (header place 171, rows 172..177,
// footer 178, scroll bar 179 with its track 180..181, arrows 182 and 183) and "list_parts"
// items 130 (header) and the rows 132 and 140 (cursor place + 1, name pair + 2 / + 3, duration
// pair + 4 / + 5).
std::vector<QlvItemDesc> trainingKindListLayoutItems();
std::vector<QlvItemDesc> trainingKindListPartItems();
// Pack 253 ("tactics"): the "tactics" layout's items 0 (pitch), 1 (top bar), 2 (team window)
// and 3 (graph), each a panel of its own colour, placed by item 10's parts 1..4; the formation
// system lists ("system_menu_layout" item 0, rows at parts 1..8; "system_menu_parts" row items
// 0, 6, 12, 20, 26, 32 with the cursor, icon and text places + 2..+5, and the cursor 18).
Bytes tacticsPack();
// Pack 254 ("team_detail"): "layout" item 0 carries the view at part 2; "parts" item 0 is the
// view (digit places 5..10, flag 13, emblem 20, chart 21, formation 24, badge 31, text pairs
// 11/12, 14/15, 16/17, 18/19, 22/23, colour bars "1st_color" 40 and "2nd_color" 41, slider
// places "pos_senjutsu_slider_L1".."L6" 50..55), item 32 the
// digit (animations 33..42), item 84 the badge.
Bytes teamDetailPack();
// The ids of each of the six tables of file 414.
std::vector<std::vector<int32_t>> analysisTextIds();
// The ids of the nine tables of the training texts (file 428): kind names and descriptions
// (tables 0 and 1), practice item names (3), units (4), special kind names and descriptions
// (7 and 8).
std::vector<std::vector<int32_t>> trainingTextIds();
std::vector<int32_t> trainingMessageIds();
std::vector<std::pair<int32_t, Bytes>> trainingFiles();

}  // namespace stdfix
