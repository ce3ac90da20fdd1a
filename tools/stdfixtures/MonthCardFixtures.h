#pragma once
// The month title card's packs: the twelve month pictures (files 206..216 and 218, each a
// layout "bg" whose item 0 is a picture below the title bar of the month's own colour with the
// named animations "enter" and "stay") and file 217, "month_top_screen", whose items 0, 3 .. 33 are
// the month titles (item 3 x month, a title bar of the month's colour carrying the parts
// "pos_club_logo_M" and "Null_0019").
// Tool module; it uses the layout builders of StdFixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// The picture pack of month 0..11 (January first) and its file id.
int32_t monthPictureFileId(int32_t month);
uint32_t monthPictureColour(int32_t month);
uint32_t monthTitleColour(int32_t month);
Bytes monthPicturePack(int32_t month);
Bytes monthTitlePack();
// The thirteen files by id.
std::vector<std::pair<int32_t, Bytes>> monthCardFiles();

}  // namespace stdfix
