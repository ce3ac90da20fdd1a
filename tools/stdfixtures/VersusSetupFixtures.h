#pragma once
// Fixtures of the versus set-up menus: pack 258 (the lobby's peer list and search hint, the
// regulation's rule grid, value selectors and summary), the versus sequence texts (file 353:
// the lobby's questions and notices 4-15 with the peer's name as placeholder 65, the guides 13
// and 14) and the four value-name files of the rules (349, 350, 351, 352).
// Tool module; it uses the layout and message table builders of this folder.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kVersusSetupPack = 258;
constexpr int32_t kVersusSequenceFile = 353;

// "layout": item 0 (the peer list: row places 1-6 and title places 7-9, 28 apart from y 60;
// the bar place 10, the arrow place 11), item 15 (the rule cursor, part 16) and item 17 (the
// value cursor, parts 18-21). "parts": the list's title 0, row 2 (text parts 4 and 5, cursor
// place 6), footer 7, knob 9, arrows 11 and 12, bar 16 (track 13-14) and row cursor 17; the rule
// panel 19 (name parts 23-24, cells 25-29, value texts 30-37), the cell 38, the value selector
// 39 (part 43) and the search hint 44.
Bytes versusSetupPack();
// Value v of rule file 349 (4 values), 350 (2), 351 (3) or 352 (2): "<file>-<v>" as UTF-16.
std::u16string versusRuleName(int32_t file, int32_t value);
Bytes versusRuleNames(int32_t file);
Bytes versusSequenceTexts();
// Files 258, 349-353 by id.
std::vector<std::pair<int32_t, Bytes>> versusSetupFiles();

}  // namespace stdfix
