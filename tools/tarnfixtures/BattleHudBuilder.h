#pragma once
// The battle model's head-up layouts of our sample disc: the model's embedded files (chunk
// containers) 0-6, with the simple status panel's layout as item 4, the aiming display's as
// item 5 and the influence gauge's as item 6 (items 0-3 are empty layouts). Pass them to
// `battleSpriteMlx`.
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace tarnfix {

// The layouts' text forms (`parseLayout`).
const char* simpleStatusLayoutText();
const char* aimGuideLayoutText();
const char* influenceGaugeLayoutText();

// The containers 0-6; empty when a layout does not parse (`error` says why).
std::vector<Chunk> battleHudLayouts(std::string* error = nullptr);

// The battle model's digit texture (its file 1): a strip of 10 x 16 glyph cells, 0-9 the
// digits, then the number parts' marks 10-16, white on clear.
Chunk battleDigitTexture();
// A digit strip of the same glyphs in cells of the given size (the strip's sides powers of two),
// as an image and as a texture; `indexed`, 4-bit texels over a palette whose entry 0 is clear
// and the others white (texel 15 the glyphs' dots).
GimImage digitStrip(int cellWidth, int cellHeight, bool indexed = false);
Chunk digitTexture(int cellWidth, int cellHeight, bool indexed = false);

// The briefing model's layouts: 0 the briefing (a backdrop, the command menu 47 with its list
// 31 of the entries 34, 36, 38, 40, 42 and 44, the all-present panel 0, the number 1, the
// value panel 54 with its arrows 55 and own value 57, the cursor 33), 1 the placement screen
// (the unit list 0 and its frame 2, the point list 5 and its frame 9, the counter 16, the area
// page 10, the title 20, the banner 18).
const char* briefingLayoutText();
const char* placementLayoutText();
std::vector<Chunk> briefingLayouts(std::string* error = nullptr);

}  // namespace tarnfix
