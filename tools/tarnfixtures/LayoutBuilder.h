#pragma once
// Builder of interface layouts: {record count, main id}, the 112-byte part records and the
// string area the text records point into, from parts described in code or in a readable text
// form, one part per line:
//
//     main 4
//     part kind=3 id=4 parent=-1 x=10 y=20 sprite=0 flags=0x40 colour=0xFF0000FF
//     part kind=5 id=5 parent=4 text="Hello" state=0,1,2,0,0,0,0
//
// Keys: kind id parent locator sprite flags x y z scene a b colour children first track1
// track2 barscene thumb textid state text textoffset; `#` starts a comment. The colour is the
// game's colour word (red in the low byte), written with its bytes reversed as the format keeps
// it. A text gets a place in the string area; textoffset writes a raw offset instead.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct LayoutPart {
    int32_t kind = 13;
    int32_t id = 0;
    int32_t parent = -1;
    int32_t locator = 0;
    int32_t sprite = -1;
    uint32_t flags = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t scene = 0;
    int32_t a = 0, b = 0;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t children = 0;
    int32_t firstCode = 0;
    int32_t track[2] = {0, 0};
    int32_t barScene = 0;
    int32_t thumbScene = 0;
    int32_t textId = 0;
    int32_t stateMotion[7] = {};
    std::string text;            // placed in the string area when not empty
    int32_t rawTextOffset = -1;  // used when text is empty
};

struct Layout {
    int32_t mainId = -1;
    std::vector<LayoutPart> parts;
    int32_t countOverride = -1;  // writes this record count instead (for refused layouts)
};

Bytes layoutFile(const Layout& layout);
// Parses the text form; an unknown key or a malformed line sets `error` (when given) and
// stops.
Layout parseLayout(const std::string& text, std::string* error = nullptr);

}  // namespace tarnfix
