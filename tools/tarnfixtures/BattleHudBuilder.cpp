#include "tools/tarnfixtures/BattleHudBuilder.h"

#include "tools/tarnfixtures/GimBuilder.h"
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

// The influence gauge at the bottom left above the button guide: the frame (0) holding the
// level box (3, lit by 1) with the level number (7) or the top mark (4), and the bar (2, up to
// 100 wide) in its frame (6); the flash (5) has no size. The number's glyphs come from the
// picture pair 0 (the digit strip).
const char* influenceGaugeLayoutText() {
    return R"(
main 0
part kind=3 id=0 x=4 y=228 a=136 b=22 colour=0xC0101820
part kind=3 id=3 parent=0 x=3 y=3 a=16 b=16 colour=0xFF303030
part kind=3 id=1 parent=3 x=0 y=0 a=16 b=16 colour=0xFFE0A040
part kind=4 id=7 parent=1 x=3 y=0 sprite=0 a=10 b=16 colour=0xFFFFFFFF
part kind=3 id=4 parent=3 x=4 y=4 a=8 b=8 colour=0xFFFFFFFF
part kind=3 id=6 parent=0 x=24 y=7 a=106 b=8 colour=0xFF101010
part kind=7 id=2 parent=6 x=1 y=1 b=6 colour=0xFF40C0FF
part kind=3 id=5 parent=0 x=0 y=0 a=0 b=0 colour=0x80FFFFFF
)";
}

const char* briefingLayoutText() {
    return R"(
main 31
part kind=3 id=2 x=0 y=0 a=480 b=272 colour=0xFF302418
part kind=3 id=3 parent=2 x=0 y=0 a=480 b=26 colour=0xFF604830
part kind=5 id=5 parent=3 x=10 y=5 text="BRIEFING"
part kind=3 id=47 x=20 y=44 a=180 b=146 colour=0xE0201810
part kind=6 id=31 parent=47 x=10 y=10
part kind=8 id=34 parent=31 x=0 y=0
part kind=3 id=70 parent=34 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=35 parent=70 x=6 y=2 text="PLACEMENT"
part kind=8 id=36 parent=31 x=0 y=22
part kind=3 id=72 parent=36 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=37 parent=72 x=6 y=2 text="START"
part kind=8 id=38 parent=31 x=0 y=44
part kind=3 id=74 parent=38 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=39 parent=74 x=6 y=2 text="MISSION"
part kind=8 id=40 parent=31 x=0 y=66
part kind=3 id=76 parent=40 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=41 parent=76 x=6 y=2 text="UNITS"
part kind=8 id=42 parent=31 x=0 y=88
part kind=3 id=78 parent=42 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=43 parent=78 x=6 y=2 text="TUTORIAL"
part kind=8 id=44 parent=31 x=0 y=110
part kind=3 id=80 parent=44 x=0 y=0 a=160 b=18 colour=0xFF806040
part kind=5 id=45 parent=80 x=6 y=2 text="VALUE"
part kind=3 id=33 x=12 y=54 a=6 b=18 colour=0xFF40C0FF
part kind=3 id=0 x=220 y=44 a=240 b=60 colour=0xE0183020
part kind=4 id=1 parent=0 x=10 y=10 a=12 b=16 colour=0xFFFFFFFF
part kind=3 id=54 x=220 y=120 a=240 b=40 colour=0xE0182030
part kind=3 id=55 parent=54 x=10 y=10 a=20 b=20 colour=0xFF80A0FF
part kind=4 id=57 parent=54 x=40 y=12 a=12 b=16 colour=0xFFFFFFFF
)";
}

// The placement screen: the unit list (0) on its side (2), the point list (5) on its side (9)
// with the area tabs (15) and arrows (6) below it, the five area pages (10-14), the points
// indicator holding the area icons (4) with the area marker (17), the unit information window
// (19), the counter (16) and the banner (18) with the title (20).
const char* placementLayoutText() {
    return R"(
main 0
part kind=3 id=21 x=0 y=0 a=480 b=272 colour=0xFF182430
part kind=3 id=18 parent=21 x=0 y=0 a=480 b=26 colour=0xFF305060
part kind=5 id=20 parent=18 x=10 y=5
part kind=3 id=2 x=16 y=40 a=200 b=200 colour=0xE0102030
part kind=6 id=0 parent=2 x=8 y=8
part kind=3 id=1 x=12 y=48 a=6 b=18 colour=0xFF40C0FF
part kind=3 id=9 x=232 y=40 a=232 b=96 colour=0xE0102030
part kind=6 id=5 parent=9 x=8 y=8
part kind=3 id=8 x=236 y=48 a=6 b=18 colour=0xFF40C0FF
part kind=6 id=15 x=232 y=142
part kind=3 id=6 x=466 y=144 a=8 b=14 colour=0xFFC0C0C0
part kind=3 id=10 x=240 y=166 a=128 b=100 colour=0xFF385838
part kind=3 id=11 x=240 y=166 a=128 b=100 colour=0xFF384858
part kind=3 id=12 x=240 y=166 a=128 b=100 colour=0xFF584838
part kind=3 id=13 x=240 y=166 a=128 b=100 colour=0xFF485838
part kind=3 id=14 x=240 y=166 a=128 b=100 colour=0xFF583848
part kind=3 id=4 x=376 y=166 a=76 b=20 colour=0xE0102030
part kind=3 id=17 parent=4 x=4 y=16 a=10 b=3 colour=0xFFFFFFFF
part kind=3 id=19 x=376 y=192 a=88 b=74 colour=0xE0203040
part kind=4 id=16 x=24 y=246 a=12 b=16 colour=0xFFFFFFFF
)";
}

namespace {

std::vector<Chunk> layoutContainers(std::vector<Chunk> files, std::vector<const char*> texts,
                                    std::string* error) {
    for (const char* text : texts) {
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

}  // namespace

std::vector<Chunk> battleHudLayouts(std::string* error) {
    return layoutContainers(
        std::vector<Chunk>(4, container({0, 0, 0, 0})),
        {simpleStatusLayoutText(), aimGuideLayoutText(), influenceGaugeLayoutText()}, error);
}

std::vector<Chunk> briefingLayouts(std::string* error) {
    return layoutContainers({}, {briefingLayoutText(), placementLayoutText()}, error);
}

namespace {

// The glyphs 0-16 of the strip, 4 x 7 dots each: the digits, the overflow mark, the separator,
// the two halves of the out-of-range mark, the short mark, plus and minus.
constexpr const char* kGlyphs[17][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},
    {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
    {"#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#", "#.#."},
    {"...#", "...#", "..#.", ".#..", ".#..", "#...", "#..."},
    {"....", "....", "....", "####", "....", "....", "...."},
    {"....", "....", "....", "####", "....", "....", "...."},
    {"....", "#..#", ".##.", "####", ".##.", "#..#", "...."},
    {"....", ".#..", ".#..", "###.", ".#..", ".#..", "...."},
    {"....", "....", "....", "###.", "....", "....", "...."},
};

}  // namespace

GimImage digitStrip(int cellWidth, int cellHeight, bool indexed) {
    int width = 1, height = 1;
    while (width < 17 * cellWidth)
        width *= 2;
    while (height < cellHeight)
        height *= 2;
    GimImage g;
    g.format = indexed ? 4 : 3;
    g.width = width;
    g.height = height;
    g.texels.assign(size_t(width * height), 0u);
    // Indexed: entry 0 clear, the others white.
    const uint32_t lit = indexed ? 15u : 0xFFFFFFFFu;
    if (indexed) {
        g.palette = true;
        g.entries.assign(16, 0xFFFFFFFFu);
        g.entries[0] = 0;
    }
    // Each glyph fills its cell but a 1-texel margin, its dots scaled to the cell.
    const int inW = cellWidth - 2, inH = cellHeight - 2;
    for (int glyph = 0; glyph < 17; ++glyph)
        for (int y = 0; y < inH; ++y)
            for (int x = 0; x < inW; ++x)
                if (kGlyphs[glyph][y * 7 / inH][x * 4 / inW] == '#')
                    g.texels[size_t((1 + y) * width + glyph * cellWidth + 1 + x)] = lit;
    return g;
}

Chunk digitTexture(int cellWidth, int cellHeight, bool indexed) {
    return htex({htsf(gim(digitStrip(cellWidth, cellHeight, indexed)))});
}

Chunk battleDigitTexture() {
    return digitTexture(10, 16);
}

}  // namespace tarnfix
