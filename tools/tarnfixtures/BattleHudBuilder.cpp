#include "tools/tarnfixtures/BattleHudBuilder.h"

#include "tools/tarnfixtures/LayoutBuilder.h"

namespace tarnfix {

namespace {

Chunk container(const Bytes& body) {
    Chunk c;
    c.tag = "TKHS";
    c.own = body;
    return c;
}

}  // namespace

// The panel's body (0) is a dark plate with the face box (6), the name (5), the side (9) and
// class (10) marks and the body gauge (1) over its frame (31); the object picture (21) sits
// beside it. Parts without a picture are rectangles of their size and colour.
const char* simpleStatusLayoutText() {
    return R"(
main 0
part kind=3 id=0 x=0 y=0 a=130 b=52 colour=0xC0382818
part kind=3 id=6 parent=0 x=4 y=4 a=36 b=36 colour=0xFF6090C0
part kind=5 id=5 parent=0 x=44 y=4
part kind=3 id=9 parent=0 x=44 y=24 a=10 b=10 colour=0xFF2050E0
part kind=3 id=10 parent=0 x=58 y=24 a=10 b=10 colour=0xFFE0E0E0
part kind=3 id=31 parent=0 x=4 y=42 a=122 b=8 colour=0xFF101010
part kind=7 id=1 parent=31 x=1 y=1 b=6 colour=0xFF40D060
part kind=3 id=21 x=0 y=0 a=40 b=40 colour=0xFF50A0A0
)";
}

// The aiming display's two plates (0 and 1) with the gauge frame (3) and its bar (2); the look
// mark (4) on the screen's centre, where the aim line points, drawn by sprite 9 (picture 0);
// readout 1 (6, the shots to destroy) beside it with its number (10) and its companion mark
// (5), and readout 2 (7, the rounds per attack) with its number (11) below it.
const char* aimGuideLayoutText() {
    return R"(
main 0
part kind=3 id=0 x=160 y=222 a=160 b=40 colour=0xC0382818
part kind=3 id=1 x=160 y=222 a=160 b=40 colour=0xC0183828
part kind=3 id=3 parent=0 x=8 y=28 a=144 b=8 colour=0xFF101010
part kind=3 id=2 parent=3 x=1 y=1 a=142 b=6 colour=0xFF30C0E0
part kind=3 id=4 x=240 y=136 sprite=0
part kind=3 id=5 x=258 y=124 a=4 b=16 colour=0xFF4050FF
part kind=3 id=6 x=264 y=124 a=40 b=16 colour=0xC0101010
part kind=4 id=10 parent=6 x=4 y=1 a=14 b=14 colour=0xFFFFFFFF
part kind=3 id=7 x=264 y=142 a=40 b=16 colour=0xC0101010
part kind=4 id=11 parent=7 x=4 y=1 a=14 b=14 colour=0xFFFFFFFF
)";
}

std::vector<Chunk> battleHudLayouts(std::string* error) {
    std::vector<Chunk> files(4, container({0, 0, 0, 0}));
    for (const char* text : {simpleStatusLayoutText(), aimGuideLayoutText()}) {
        std::string why;
        const Layout l = parseLayout(text, &why);
        if (!why.empty()) {
            if (error)
                *error = why;
            return {};
        }
        files.push_back(container(layoutFile(l)));
    }
    return files;
}

}  // namespace tarnfix
