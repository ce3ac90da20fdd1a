#pragma once
// The sample layouts of the club editor: those of pack 140 (its "parts" item 0 is the base menu
// with the seven spot places 11..17, the text places 5..8, the emblem 9, the preview anchor 10, the
// frame 3 and the colour 4; item 18 is the name edit list with its rows 29..40, tabs 23..27, footer
// 28, description 41 and mode 21) and 229 (the map of Japan: "layout" item 0 whose part 1 carries
// the 47 prefecture cells and the six region focus parts 56..61, and the region highlights of
// "parts"). Every item is a plain coloured quad. Pack 140 also holds the set-up events' choice
// lists; where both use an item id, the event's item stays. Tool module; it uses the layout
// builders of this folder.
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

std::vector<NamedLayout> clubEditLayouts();
// Adds the club editor's items to the layouts of the same names, each id not already there.
void addClubEditLayouts(std::vector<NamedLayout>& layouts);
Bytes japanMapPack();
// Pack 163 of the kit designer: the option icons ("layout" item 3, rows 13..4; "parts" item 32
// the row; "icon" the nine elements' icon parts, an animation per option number) and the page
// tabs ("parts" item 1, its cells and frames; item 79 the page plate).
Bytes kitEditPack();
// Pack 194 of the secretary selection: its page tabs ("parts" item 43, the cell and frame 46;
// "layout" item 0 the cursor) and the profile ("parts" item 0 on "layout" item 0's part 1,
// its pictures items 21, 28 and 35).
Bytes secretarySelectPack();
// File 429, the secretaries' profiles: six tables, each with texts 0..7 (their labels).
Bytes secretaryProfileText();

}  // namespace stdfix
