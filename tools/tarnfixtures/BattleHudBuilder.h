#pragma once
// The battle model's head-up layouts of our sample disc: the model's embedded files (chunk
// containers) 0-5, with the simple status panel's layout as item 4 and the aiming display's as
// item 5 (items 0-3 are empty layouts). Pass them to `battleSpriteMlx`.
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// The layouts' text forms (`parseLayout`).
const char* simpleStatusLayoutText();
const char* aimGuideLayoutText();

// The containers 0-5; empty when a layout does not parse (`error` says why).
std::vector<Chunk> battleHudLayouts(std::string* error = nullptr);

}  // namespace tarnfix
