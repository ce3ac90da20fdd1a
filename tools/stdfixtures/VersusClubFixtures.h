#pragma once
// Fixtures of versus club making: its message file (347) with a label text for every message
// the steps show, and the player step's list pack (222).
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kVsclubMessageFile = 347;

// File 347: the guides and notices of the player step (4010-4012, 100, 110, 201), the manager
// step (5010) and the finishing menu (7010-7013); each text "F347.T0.<id>".
Bytes vsclubMessageFile();

constexpr int32_t kVsclubPlayerListPack = 222;

// Pack 222, the player step's lists: "layout" item 0 (the frame, anchors 1 and 2) and item 3
// (the list: rows 4..11, arrows 13 and 14, the bar 15 with its track 15..16); "parts" item 11
// (a row: marker 13, cursor 14, position icon 15, the three texts 16..21), the done button's
// list 22 (row slot 29), row 30 (cursor 32) and cursor 33, the arrow 38, the bar 43 and its
// knob 45. Animations 0x10000..0x10006 and "off", "active_stay".
Bytes vsclubPlayerListPack();

// The sample disc's files of versus club making by id.
std::vector<std::pair<int32_t, Bytes>> vsclubMenuFiles();

}  // namespace stdfix
