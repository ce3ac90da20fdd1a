/*
 * Builds the player edit menus' test files: six layout packs, one three-table text file and, apart
 * from these, a raw table of parameter distributions. playerEditFiles asks playerEditPack for each
 * pack id, which picks one of the builders; each builder assembles items from ids, sizes, colours
 * and part places and hands them to Pack as a layout list and a parts list. Many part places come
 * in pairs that are opposite corners of a box. The places are plain coordinates chosen so that
 * rows and cells fit their panels, so a size and the step between its places have to change
 * together.
 */
#include "tools/stdfixtures/PlayerEditFixtures.h"

#include <cstring>
#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

// The colours have their alpha in the top byte; the cursor's is C0 where the others have FF, so
// what lies beneath a cursor stays visible.
constexpr uint32_t kPanel = 0xFF304860u;
constexpr uint32_t kRow = 0xFF506878u;
constexpr uint32_t kCursor = 0xC0FFE040u;
constexpr uint32_t kMark = 0xFFFF8020u;
constexpr uint32_t kFrame = 0xFFD0D0D0u;

// The default animations of an item. A caller that passes its own list replaces them, and has to
// add them through With to keep them.
std::vector<int32_t> BaseAnims() {
    return {0x10001, 0x10002, 0x10003};
}

// An item of w x h in a colour whose parts sit at the given places.
QlvItemDesc Item(int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<NamedPart>& parts, std::vector<int32_t> anims = BaseAnims()) {
    // Items are also made with no places at all, so parts[0] is the part that partsItem supplies
    // for the item itself, not the first of the given places. Only that part takes the colour.
    QlvItemDesc item =
        partsItem("item" + std::to_string(id), id, w, h, parts, anims, kPlayerEditAnimTicks);
    item.parts[0].colour = colour;
    return item;
}

// Parts first..last in a column from (x, y), `step` apart.
std::vector<NamedPart> Column(int32_t first, int32_t last, float x, float y, float step) {
    // Both ends are included and the ids must be consecutive: Column(5, 12, 4, 24, 15) gives eight
    // parts, from part 5 at y 24 to part 12 at y 129. A last id below the first gives an empty
    // list.
    std::vector<NamedPart> out;
    for (int32_t id = first; id <= last; ++id) {
        out.push_back({id, x, y + step * static_cast<float>(id - first)});
    }
    return out;
}

std::vector<NamedPart> Join(std::vector<NamedPart> a, const std::vector<NamedPart>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int32_t> With(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Layout and parts are separate lists, so the same item id, such as 0, may stand in both.
Bytes Pack(const std::vector<QlvItemDesc>& layout, const std::vector<QlvItemDesc>& parts) {
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

Bytes ColourGridPack() {
    std::vector<NamedPart> cells;
    // Two columns of seven cells, with two parts on the same spot for each cell. Cell 9 is column
    // 1, row 2, so parts 188 and 203 both sit at (104, 96).
    for (int32_t i = 0; i < 14; ++i) {
        const float x = 40.0f + 64.0f * static_cast<float>(i / 7);
        const float y = 40.0f + 28.0f * static_cast<float>(i % 7);
        cells.push_back({179 + i, x, y});
        cells.push_back({194 + i, x, y});
    }
    // The 84-colour palette of the club designers: colour c at column c / 7, row c % 7.
    std::vector<NamedPart> palette;
    // Twelve columns of seven give the part ids 10..93; the last colour, 83, is part 93 in column
    // 11, row 6, at (426, 196).
    for (int32_t c = 0; c < 84; ++c) {
        palette.push_back({10 + c, 8.0f + 38.0f * static_cast<float>(c / 7),
                           40.0f + 26.0f * static_cast<float>(c % 7)});
    }
    // The swatch of the colour being picked: the panel (parts item 0) with the swatch place
    // and the title box.
    return Pack(
        {Item(2, 0, 0, kCursor, {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}}),
         Item(0, 0, 0, kPanel, {{1, 0, 0}})},
        {Item(175, 150, 220, kPanel, cells), Item(5, 0, 0, kPanel, palette),
         Item(0, 160, 60, kPanel, {{2, 100, 30}, {3, 6, 6}, {4, 154, 24}}),
         Item(211, 56, 22, kFrame, {{1, 2, 2, "Cast_0020"}, {216, 0, 0}}, With(BaseAnims(), {212})),
         Item(217, 36, 24, kCursor, {})});
}

Bytes DeterminationPack() {
    // Layout item 0 places the six panels across the top, the points list and the banner.
    const std::vector<NamedPart> places = {{1, 0, 0},   {2, 8, 8},    {3, 168, 8},  {4, 248, 8},
                                           {5, 328, 8}, {6, 168, 96}, {7, 328, 96}, {8, 4, 96}};
    std::vector<QlvItemDesc> parts;
    const struct {
        int32_t id;
        std::vector<NamedPart> parts;
    } panels[6] = {
        {2, {{1, 0, 0, "pos_triangle"}, {4, 110, 40}}},
        {8, {{1, 0, 0, "pos_triangle"}, {11, 30, 30}}},
        {16, {{1, 0, 0, "pos_triangle"}, {19, 4, 30}, {20, 70, 44}}},
        {24, {{1, 0, 0, "pos_triangle"}, {27, 4, 30}, {28, 70, 44}}},
        {32, {{1, 0, 0, "pos_triangle"}, {35, 4, 30}, {36, 150, 44}, {37, 8, 4}, {38, 120, 4}}},
        {47, {{1, 0, 0, "pos_triangle"}, {50, 4, 8}}}};
    // The sizes follow the spacing of the places: those at x 168, 248 and 328 in the top row are
    // 80 apart, which leaves 6 between panels 74 wide, and a height of 80 from y 8 ends at 88,
    // above the second row at 96. The three panels that are 150 wide need the broader gaps.
    for (const auto& p : panels) {
        parts.push_back(Item(p.id,
                             p.id == 2                  ? 150
                             : p.id == 32 || p.id == 47 ? 150
                                                        : 74,
                             80, kPanel, p.parts));
        // The hexagon (part 4) and the grid marker (part 11) draw in their own white, which
        // their colour schemes tint, not in the panel's colour.
        if (p.id == 2 || p.id == 8) {
            // This reaches the panel through parts.back(), so it has to follow the push_back
            // directly.
            parts.back().parts[0].inherit = kKeepAllButColour;
        }
    }
    // The frame: a strip along the panel's top edge, clear of what the panel shows.
    parts.push_back(Item(143, 76, 6, kFrame, {}));
    parts.push_back(Item(42, 16, 16, kMark, {}, With(BaseAnims(), {43, 44, 45})));
    // The points list: seven row places, the budget digits and panel, the done entry, the hint.
    std::vector<NamedPart> list = Column(60, 66, 4, 4, 13);
    // Join puts these behind the seven row places, which end with part 66 at y 82, so the entries
    // at y 92 and 94 lie below the last row's top. Places 58, 59 and 57 stand 5 apart, at x 136,
    // 141 and 146.
    list = Join(list, {{56, 120, 92},
                       {57, 146, 94},
                       {58, 136, 94},
                       {59, 141, 94},
                       {67, 4, 94},
                       {68, 152, 4},
                       {69, 152, 2},
                       {70, 152, 90},
                       {71, 152, 6},
                       {72, 152, 86},
                       {73, 60, 94}});
    parts.push_back(Item(55, 160, 110, kPanel, list));
    // A height of 12 is one less than the step of 13 between the row places 60..66, which keeps
    // neighbouring rows apart.
    parts.push_back(Item(90, 144, 12, kRow,
                         {{92, 0, 0},
                          {93, 2, 1},
                          {94, 70, 11},
                          {95, 72, 1},
                          {96, 110, 11},
                          {97, 112, 0},
                          {98, 136, 1},
                          {99, 128, 1},
                          {100, 132, 1}}));
    parts.push_back(Item(101, 144, 12, kCursor, {}));
    parts.push_back(
        Item(103, 24, 12, kMark, {{107, 0, -4}, {108, 0, 12}}, With(BaseAnims(), {104, 105})));
    // The animation lists of this item and the next are their own ranges alone, without the base
    // animations: eleven ids here, 111..121, and ten there, 78..87.
    parts.push_back(Item(109, 6, 8, 0xFFFFFFFFu, {}, idRange(111, 121)));
    parts.push_back(Item(76, 12, 18, 0xFFFFFFFFu, {}, idRange(78, 87)));
    parts.push_back(Item(139, 50, 12, kRow, {}));
    parts.push_back(Item(123, 50, 12, kRow, {{125, 0, 0}, {126, 2, 1}, {127, 48, 11}}));
    parts.push_back(Item(128, 50, 12, kCursor, {}));
    for (int32_t id : {130, 132, 137}) {
        parts.push_back(Item(id, 6, 6, kFrame, {}));
    }
    parts.push_back(Item(0, 480, 20, 0xFF203040u, {}));
    return Pack({Item(0, 0, 0, 0xFFFFFFFFu, places)}, parts);
}

Bytes PreviewPack() {
    // Item 3 has seven row places from y 4 to y 94. A row of 14 at the last one ends at 108, just
    // inside the panel's 110, so neither the step nor the row height has room to grow.
    std::vector<QlvItemDesc> layout = {Item(0, 0, 0, 0xFFFFFFFFu, {{1, 300, 40}, {21, 300, 200}}),
                                       Item(3, 200, 110, kPanel, Column(4, 10, 4, 4, 15)),
                                       Item(20, 0, 0, 0xFFFFFFFFu, {{21, 300, 200}})};
    std::vector<QlvItemDesc> parts = {
        Item(0, 160, 150, kFrame, {{1, 0, 0}, {3, 8, 8}, {4, 152, 142}}),
        Item(5, 60, 20, kMark, {{6, 0, 0}}),
        Item(12, 190, 14, kRow,
             {{15, 4, 1},
              {16, 80, 13},
              {21, 0, 0},
              {24, 90, 3},
              {25, 168, 4, "pos_slide_bar_center"}}),
        Item(26, 8, 8, kMark, {}),
        Item(29, 190, 14, kCursor, {}),
        Item(31, 190, 14, kCursor, {}),
        Item(35, 160, 60, kPanel, {{37, 4, 4}, {38, 56, 4}, {39, 108, 4}}),
        Item(63, 48, 48, kCursor, {})};
    // Three alike cells of 48 x 48. Item 35 has its places at x 4, 56 and 108, so cells of this
    // size stand 4 apart and the last ends at 156 within the width of 160.
    for (int32_t id : {40, 46, 52}) {
        parts.push_back(
            Item(id, 48, 48, kRow, {{1, 0, 0, "pos_save_cursor"}, {2, 4, 4, "pos_player_photo"}}));
    }
    return Pack(layout, parts);
}

Bytes MenuListPack() {
    // The layout's frame places the parts panel, which holds the title place and eight rows.
    return Pack({Item(0, 0, 0, 0xFFFFFFFFu, {{1, 0, 0}})},
                {Item(0, 160, 150, kPanel, Join({{3, 4, 4}}, Column(5, 12, 4, 24, 15))),
                 Item(32, 150, 16, kMark, {{33, 4, 1}, {34, 146, 15}}),
                 Item(14, 150, 14, kRow, {{17, 0, 0}, {18, 4, 1}, {19, 146, 13}}),
                 Item(20, 150, 14, kCursor, {}),
                 // The swatch row: cursor place, text box and the swatch cast.
                 Item(26, 150, 14, kRow,
                      {{22, 0, 0}, {23, 4, 1}, {24, 118, 13}, {25, 124, 2, "Cast_0024"}}),
                 Item(29, 150, 14, kCursor, {})});
}

Bytes SheetPack() {
    std::vector<NamedPart> sheet = {{8, 0, 0},      {10, 0, 0},     {125, 12, 10},
                                    {126, 200, 24}, {127, 250, 40}, {128, 410, 200}};
    // Four boxes of 108 x 14, an even id for the upper left corner and the next odd id for the
    // lower right: the last is 108 at (12, 100) with 109 at (120, 114).
    for (int32_t k = 0; k < 4; ++k) {
        sheet.push_back({102 + 2 * k, 12, 40 + 20.0f * static_cast<float>(k)});
        sheet.push_back({103 + 2 * k, 120, 54 + 20.0f * static_cast<float>(k)});
    }
    // The table is needed because the order is not that of the ids: 120 comes before 119.
    static constexpr int32_t kSlots[13] = {110, 111, 112, 113, 114, 115, 116,
                                           117, 118, 120, 119, 121, 122};
    // Three slots to a row, the rows going up by 14 from y 210. Index 9 is slot 120 at (30, 168),
    // index 10 is slot 119 beside it at (70, 168), and index 12 stands alone in the top row at
    // (30, 154).
    for (int32_t i = 0; i < 13; ++i) {
        sheet.push_back({kSlots[i], 30.0f + 40.0f * static_cast<float>(i % 3),
                         210.0f - 14.0f * static_cast<float>(i / 3)});
    }
    std::vector<NamedPart> grid = {{56, 4, 4}, {57, 8, 6}, {58, 120, 20}, {59, 130, 200}};
    for (int32_t c = 55; c <= 72; ++c) {
        grid.push_back({c, 20.0f + 40.0f * static_cast<float>(c % 3),
                        30.0f + 8.0f * static_cast<float>(c - 55)});
    }
    // Items 20 and 33 list their boxes corner by corner and from right to left: in item 20, parts
    // 27 and 30 span (50, 4) to (60, 18), and 28 with 31 the same box 20 further left. Item 7
    // holds five row places from y 20 to y 80, where a row of 14 ends at 94, inside its height of
    // 100.
    return Pack(
        {Item(0, 0, 0, 0xFFFFFFFFu, {{1, 140, 60}, {3, 140, 60}, {4, 140, 60}, {5, 0, 0}}),
         Item(6, 0, 0, 0xFFFFFFFFu, {{8, 8, 8}, {10, 8, 8}})},
        {Item(100, 420, 230, kPanel, sheet),
         Item(95, 12, 12, kMark, {}, With(BaseAnims(), {96, 97, 98})),
         Item(0, 120, 60, kPanel, {{4, 2, 2}, {5, 4, 20}, {6, 4, 36}}),
         Item(7, 120, 100, kPanel, Join({{11, 2, 2}}, Column(12, 16, 4, 20, 15))),
         Item(133, 110, 14, kRow, {{135, 0, 0}, {136, 4, 1}, {137, 106, 13}}),
         Item(17, 110, 14, kCursor, {}), Item(138, 110, 16, kMark, {{139, 4, 1}, {140, 106, 15}}),
         Item(20, 120, 40, kPanel,
              {{24, 70, 4},
               {25, 110, 18},
               {27, 50, 4},
               {30, 60, 18},
               {28, 30, 4},
               {31, 40, 18},
               {29, 10, 4},
               {32, 20, 18}}),
         Item(33, 120, 40, kPanel,
              {{37, 70, 4}, {38, 110, 18}, {40, 40, 4}, {42, 50, 18}, {41, 20, 4}, {43, 30, 18}}),
         Item(50, 140, 180, kPanel, grid),
         Item(85, 16, 8, kMark, {}, With(BaseAnims(), {87, 88, 89, 90})),
         Item(75, 20, 16, kMark, {}, With(BaseAnims(), {76, 77, 78, 79})),
         Item(132, 120, 16, kMark, {{57, 4, 1}, {58, 116, 15}})});
}

Bytes ValueListPack() {
    // Nine row places, 2..10, run from y 24 to y 144; a row of 14 at the last ends at 158, just
    // above place 11 at y 160.
    return Pack(
        {Item(0, 170, 170, kPanel,
              Join({{1, 4, 4},
                    {11, 4, 160},
                    {12, 160, 24},
                    {13, 160, 150},
                    {14, 164, 30},
                    {15, 164, 146}},
                   Column(2, 10, 4, 24, 15)))},
        {Item(0, 160, 16, kMark, {{3, 4, 1}, {4, 156, 15}}, With(BaseAnims(), {6, 7})),
         Item(13, 160, 14, kRow, {{16, 0, 0}, {17, 4, 1}, {18, 156, 13}}),
         Item(19, 160, 8, kRow, {}), Item(22, 160, 14, kCursor, {}), Item(24, 6, 6, kFrame, {}),
         Item(29, 4, 120, kFrame, {}), Item(31, 4, 10, kMark, {})});
}

std::vector<int32_t> Span(int32_t first, int32_t last) {
    return idRange(first, last);
}

// Keeps the order given and neither sorts nor removes duplicates, so the id lists below are
// written as ascending runs that do not overlap.
std::vector<int32_t> Cat(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace

Bytes playerEditPack(int32_t id) {
    // The cases have to match the id list in playerEditFiles: an id without a case yields empty
    // bytes, not an error, and would go into the file list as an empty file.
    switch (id) {
        case 146:
            return ColourGridPack();
        case 156:
            return DeterminationPack();
        case 158:
            return PreviewPack();
        case 159:
            return MenuListPack();
        case 160:
            return SheetPack();
        case 161:
            return ValueListPack();
        default:
            return {};
    }
}

Bytes playerEditTexts() {
    const std::vector<int32_t> table0 = Cat({Span(100, 104),
                                             {200},
                                             Span(300, 319),
                                             Span(400, 410),
                                             Span(450, 459),
                                             Span(500, 509),
                                             Span(550, 559),
                                             Span(600, 610),
                                             Span(650, 660),
                                             Span(700, 710),
                                             Span(750, 759),
                                             Span(1000, 1126),
                                             Span(1200, 1204),
                                             Span(1501, 1508)});
    const std::vector<int32_t> table1 = Cat({Span(100, 107),
                                             Span(200, 203),
                                             {300},
                                             Span(350, 356),
                                             {400, 450, 500},
                                             Span(550, 554),
                                             {600, 601, 650, 690, 691},
                                             Span(700, 702),
                                             Span(750, 753),
                                             Span(800, 807),
                                             Span(850, 852),
                                             Span(900, 902),
                                             Span(950, 951),
                                             Span(1000, 1001),
                                             Span(1050, 1053),
                                             Span(1200, 1201),
                                             Span(1250, 1251),
                                             Span(1800, 1821),
                                             Span(5000, 5054),
                                             Span(5100, 5103),
                                             Span(5200, 5206),
                                             Span(5501, 5508),
                                             Span(6000, 6039),
                                             {6100, 6200}});
    // The position in this list is the table number, so the third table, with ids 0..54, is table
    // 2.
    return labelMessagePack(426, {table0, table1, Span(0, 54)});
}

std::vector<std::pair<int32_t, Bytes>> playerEditFiles() {
    std::vector<std::pair<int32_t, Bytes>> out;
    for (int32_t id : {146, 156, 158, 159, 160, 161}) {
        out.push_back({id, playerEditPack(id)});
    }
    out.push_back({426, playerEditTexts()});
    return out;
}

// Makes 13 rows of offsets, one for each position, and a 14th row that holds the distributions
// they refer to. The offsets count on the rows lying directly behind one another, with the shared
// row last.
simtables::RawTable editParameterDistributions() {
    // Within this function the name hides the colour constant above. Here it is a row's size in
    // bytes: 55 offsets of 4 bytes.
    constexpr int32_t kRow = 220;
    constexpr int32_t kPositions = 13;
    // Each line is six bytes that add up to 100. The offsets below step by that 6, so a change of
    // the width has to be made in both places.
    static constexpr uint8_t kDistributions[4][6] = {
        {0, 0, 10, 40, 50, 0},   // strong
        {0, 5, 25, 45, 25, 0},   // middling
        {0, 20, 45, 30, 5, 0},   // weak
        {10, 30, 40, 20, 0, 0},  // rarely there
    };
    simtables::RawTable t{kRow, {}};
    for (int32_t p = 0; p < kPositions; ++p) {
        std::vector<uint8_t> row(kRow, 0);
        for (int32_t i = 0; i < 55; ++i) {
            const int32_t mix = (i * 7 + p * 3) % 7;
            const int32_t d = mix < 2 ? 0 : mix < 5 ? 1 : mix < 6 ? 2 : 3;
            // Counted from the start of row p: the first term skips to the shared row at index 13,
            // the second picks a distribution within it. For p 10 and d 1 that is 3 * 220 + 6 =
            // 666; for the last row, p 12, the shared row is just 220 away.
            const int32_t offset = (kPositions - p) * kRow + 6 * d;
            // The row is a byte vector, so the offset is copied in as four bytes, in the byte
            // order of the machine running the tool.
            std::memcpy(row.data() + 4 * i, &offset, 4);
        }
        t.rows.push_back(row);
    }
    // As wide as the other rows because the table has a single row size; the distributions fill
    // the first 24 bytes and the rest stays zero.
    std::vector<uint8_t> shared(kRow, 0);
    std::memcpy(shared.data(), kDistributions, sizeof kDistributions);
    t.rows.push_back(shared);
    return t;
}

}  // namespace stdfix
