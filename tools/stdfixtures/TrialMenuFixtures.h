#pragma once
// The sample data of the trial installer menu and the first system menus: the layout packs
// 137 (yes/no and cancel grids), 139 (start screen and install questions), 196 (percent
// display), 221 and 226 (the title and its menus), 227 (the two logos) and 260 (notice, yes/no
// prompt and the versus lobby's wait view), each item a coloured quad with the parts, cells and
// animations the screens look up by
// id, the start information message table (file 398) with the completion (5002) and closing (5003)
// notices, the hire question (110), the option guides (4010..4014) and the data install's
// closing message (6000), and stand-ins of the trial program's two files. Tool module; it uses
// the layout and message table builders of this folder.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// Animation length of every item of these packs, in layout ticks (two a program frame).
constexpr uint16_t kTrialMenuAnimTicks = 4;
// The colours (0xAARRGGBB) of the percent digits 0..9, played by animations 7..16 of the digit
// item of pack 196.
uint32_t trialDigitColour(int32_t digit);

// 137, 139, 157 (club set-up menu), 196, 200 (staff candidates), 221, 226, 227, 248 (club
// choices), 249 (new-game options) or 260; empty for any other id.
Bytes trialMenuPack(int32_t fileId);
Bytes startInformationTable();  // file 398
// Pack 200's player table layouts ("list_layout" and "list_parts", as in trialMenuPack(200))
// bound to the texture of that name.
std::vector<std::pair<std::string, Bytes>> playerTableLayouts(const std::string& texture);
// Pack 201's offer list layouts ("list_layout" and "list_parts") bound to that texture, with
// the rookie candidate list (layout item 84; parts 114..140) and the rookie result list
// (layout item 0; parts 141..163, the bar 90, the knob 97 and the arrow 92).
std::vector<std::pair<std::string, Bytes>> offerListLayouts(const std::string& texture);
// The club-edit text file (417): nine tables; table 5 with the set-up menu's help 2600..2604
// and the emblem designer's guides 100..223 and questions 230..232,
// tables 1, 2 and 7 with two name words each (ids 1 and 2).
Bytes clubEditTextPack();
// The club standing texts (397): "Standing of club n" for the clubs 1..36.
Bytes clubStandingTable();
// Those packs but 200 and 248 (the sample disc keeps its generic packs there) and files 397,
// 398 and 417 by id.
std::vector<std::pair<int32_t, Bytes>> trialMenuFiles();

// The stand-in trial program: "EBOOT.PBP" of 6.5 MB (three copy chunks) and "DOCUMENT.DAT",
// patterned so that a bad copy shows.
std::vector<std::pair<std::string, Bytes>> trialProgramFiles();

}  // namespace stdfix
