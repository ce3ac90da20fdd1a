#pragma once
// The layout packs of the save menu screens: the access window (file 137) and the save pack
// (file 242) with the access marks and the slot, record, finish-button and save/load choice
// screens, each item with the parts and animations its screen looks up by id.
// Tool module; it uses the layout builder of StdFixtures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kAccessPack = 137;
constexpr int32_t kSavePack = 242;
// Animation length of every item of these packs, in layout ticks (two a program frame): an
// animation finishes on the second update after it starts.
constexpr uint16_t kSaveAnimTicks = 4;

// File 137: "layout" item 0 (root, part 1) and "parts" item 0, with animations 0x10000..0x10003.
Bytes accessPack();
// File 242: "circle_layout" item 0 (part 1; animation 0x10000) and "circle_parts" items 0, 1
// and 2 (0x10001..0x10003), and the slot screens' "layout" and "parts".
Bytes savePack();
// File 341: the menu message file, a message table with the guide lines and notices of the
// save menu ("page <n>" for pages 10, 100, 101, 5000..5009, 7000..7009, 9000, 9001, 9010).
Bytes menuMessageFile();
// A stand-in for the save data's icon or picture in tests: `size` bytes of a pattern.
Bytes saveIconFile(uint32_t size);
// File 240: the screenshot board: "layout" item 0 with its slot parts, "parts" item 0 (the
// board: text parts 23..26, transfer slots 5..10, the keeper's place 27, the pitch corners 28
// and 29, the bench 30..41) and the digit, month, division, transfer, member and bar items.
Bytes screenshotBoardPack();
// File 228: the options menu: "layout" item 0 (parts 1..7), "parts" item 0 (the top menu's
// rows at parts 2..7), the two page panels, items 8 and 53 (with the places of their buttons,
// lamps, levels and labels), the buttons 42-44, the lamps 45-47, the level part 64 and the
// preset marker 84.
Bytes optionPack();
// File 197: the installed-data setting: "layout" item 0, "parts" item 0 (the frame, title
// between parts 4 and 5), 8 (the cursor), 9 and 10 (the options, "stay" and "active_stay").
Bytes installDataPack();
// File 224: the office pack of the main menu: "layout" item 0 (entry anchors 1..7), "parts"
// items 0, 4, .., 28 (the entries), "sman_layout" item 1 (rows 7..12, scroll parts 14..18) and
// "sman_parts" items 0, 10 (the row, parts 24..27), 12, 13 and 14.
Bytes officePack();
// File 339: the main menu message table (pages 10..16, 50..56, 100, 400..402, and 4000, the
// competition information's guide).
Bytes mainMenuTextFile();
// The sample disc's files of the save menu by id: 197, 224, 228, 240, 242, 339, 341 (the
// save data's icon and picture, 88 and 92, are PNG images of SaveIconFixtures.h).
std::vector<std::pair<int32_t, Bytes>> saveMenuFiles();

}  // namespace stdfix
