#pragma once
// The editing rules of the three scout orders: which condition row each cell of a scout's tab
// is, how an order presets the condition popups, and what a popup's decision, the region map
// and the keyword list do to an order. The scout order controller edits a working copy of the
// season's three orders with them and writes them back only when the player decides.
// Module of the player management menus; it uses the season data's scout orders.
#include <cstdint>

#include "standard/sim/sim_scouting.h"

namespace scout_order {

// The order's condition flags.
constexpr int32_t kRegion = 0x01;
constexpr int32_t kPositions = 0x02;
constexpr int32_t kArea = 0x04;
constexpr int32_t kAgeClass = 0x08;
constexpr int32_t kKeyword = 0x10;

constexpr int32_t kScouts = 3;

// The rows of a tab: the five condition popups, clear order and decide.
enum Row : int32_t {
    kRowPositions = 0,
    kRowAge = 1,
    kRowArea = 2,
    kRowRegion = 3,
    kRowKeyword = 4,
    kRowClear = 5,
    kRowDecide = 6,
};

// The cells of scout s's tab (6, 7, 4; 0 for another scout).
int32_t CellCount(int32_t scout);
// The row of a cell on scout s's tab; -1 for a cell or scout out of range.
int32_t RowOfCell(int32_t scout, int32_t cell);
// Whether scout s's region chooser refuses area 1 (scout 1's does).
bool RegionRefusesArea1(int32_t scout);

// The popups' cursors and toggles as an order presets them.
struct Presets {
    int32_t ageCursor;       // the age class, or 3 (clear)
    int32_t positionMask;    // the toggles, all off without the positions condition
    int32_t positionCursor;  // 22 (OK) with the positions condition, else 23 (clear)
    int32_t areaCursor;      // the area, or 5 (clear)
    int32_t keywordRow;      // the keyword's row of the list, or -1
};
Presets PresetsOf(const ScoutOrder& order);

// What follows a popup's decision.
enum class Outcome {
    Stay,             // no decision yet, or one the popup does not pass: the popup stays open
    Close,            // the order is updated (or left): the popup closes
    OpenRegionMap,    // the region popup's first choice: the region map is run
    OpenKeywordList,  // the keyword popup's first choice: the keyword list is opened
};
// Applies decision d with cursor c of row `row`'s popup to the order; `mask` is the position
// popup's toggles.
Outcome ApplyPopup(ScoutOrder& order, int32_t row, int32_t d, int32_t c, int32_t mask);
// The region map's answer: area 0 (cancelled) clears the region condition and the region, any
// other area sets both.
void ApplyRegion(ScoutOrder& order, int32_t area);
// The keyword list's decided row: any row but the list's cancel value sets the keyword
// (row + 1).
void ApplyKeywordRow(ScoutOrder& order, int32_t row);

}  // namespace scout_order
