/*
 * Builds the layout and text files of the personnel menus: youth list, shirt numbers, study,
 * player search with scout orders, and retirement lines. Most layout packs pair a group of places
 * with a group of items drawn there; row, icon and panel make those items from flat colours, and
 * namedLayoutPack joins the groups. The text builders turn lists of ids into message tables.
 * personnelMenuFiles calls every pack builder and pairs the results with file ids. Nothing is kept
 * between calls, but part, item and animation numbers are a contract with whoever looks them up,
 * so they must not shift.
 */
#include "tools/stdfixtures/PersonnelMenuFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kTextColour = 0xFF102030u;

std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// An animation that paints the item's root in one colour.
QlvAnimDesc colourAnim(int32_t id, uint32_t colour) {
    QlvAnimDesc a{{}, "", id, kTicks};
    a.tracks = {{0, {{5, 2, {{0, 0, colour}}}}}};
    return a;
}

// A small icon item whose animations `ids` paint it in `colours`.
QlvItemDesc icon(const std::string& name, int32_t id, int16_t w, int16_t h,
                 const std::vector<std::pair<int32_t, uint32_t>>& looks) {
    // The state list is empty here, unlike in row, so an icon is given no animations but those in
    // `looks`. Its base colour is white until one of them paints it.
    QlvItemDesc item = colouredItem(name, id, w, h, 0xFFFFFFFFu, {}, {}, kTicks);
    for (const auto& [anim, colour] : looks) {
        item.anims.push_back(colourAnim(anim, colour));
    }
    return item;
}

// A list row: the parts {id, x, y} over a w x h quad of the colour; text places are dark.
QlvItemDesc row(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                const std::vector<ItemPart>& parts) {
    return colouredItem(name, id, w, h, colour, parts, states(), kTicks);
}

// A digit's colour: a warm free set and a cold taken set.
uint32_t digitColour(int32_t d, bool taken) {
    // v runs from 80 to 233 for digits 0..9, so it stays within a byte. Digit 2 has v = 114, which
    // gives 0xFF725530 when free and 0xFF263972 when taken.
    const uint32_t v = static_cast<uint32_t>(80 + 17 * d);
    return taken ? 0xFF000000u | (v / 3) << 16 | (v / 2) << 8 | v
                 : 0xFF000000u | v << 16 | (v * 3 / 4) << 8 | 0x30u;
}

}  // namespace

Bytes youthListPack() {
    // The list right of the mode menu and the card panel's place.
    constexpr float kX = 170;
    constexpr float kY = 30;
    std::vector<ItemPart> listParts = {{3, kX, kY}};
    for (int32_t r = 0; r < 12; ++r) {
        // Places 4..15 step down by 17, one pixel more than the 16-high rows. The last, r = 11, is
        // at y = 30 + 18 + 187 = 235.
        listParts.push_back({4 + r, kX, kY + 18.0f + 17.0f * static_cast<float>(r)});
    }
    // Places 16..18 stand at x = 474, four pixels right of the 300-wide rows. The 6-wide bar would
    // end there at 480.
    listParts.push_back({16, kX + 304, kY + 18});
    listParts.push_back({17, kX + 304, kY + 6});
    listParts.push_back({18, kX + 304, kY + 210});
    const std::vector<QlvItemDesc> layout = {
        colouredItem("youth_list", 2, 0, 0, 0xFFFFFFFFu, listParts, states(), kTicks)};
    // Row places: cursor, status, position, name (two), age (two), nationality (two), marker,
    // rank; the odd row's ids from 15, the even row's from 30.
    auto rowParts = [](int32_t first) {
        // A text takes two places, a dark one at its top left and one at its bottom right, such as
        // first + 3 and first + 4 for the name. Numbers first + 10 and first + 11 are left out, so
        // the odd row has 15..24 and 27, and the even row 30..39 and 42.
        return std::vector<ItemPart>{{first, 0, 0},        {first + 1, 2, 3},
                                     {first + 2, 16, 2},   {first + 3, 34, 2, kTextColour},
                                     {first + 4, 150, 15}, {first + 5, 152, 2, kTextColour},
                                     {first + 6, 180, 15}, {first + 7, 182, 2, kTextColour},
                                     {first + 8, 250, 15}, {first + 9, 256, 3},
                                     {first + 12, 276, 2}};
    };
    // Numbers need to be unique only within an item: the bar's places 19 and 20 also occur in the
    // odd row. The marker's animation 61 has alpha 0 and so hides it. Each rank is an item of its
    // own with the single animation 0x10001, while the status is one item with three.
    const std::vector<QlvItemDesc> parts = {
        row("youth_header", 11, 300, 16, 0xFF304050u, {}),
        row("youth_row_odd", 13, 300, 16, 0xFFD0D8E0u, rowParts(15)),
        row("youth_row_even", 28, 300, 16, 0xFFF0F4F8u, rowParts(30)),
        row("youth_footer", 43, 300, 6, 0xFF304050u, {}),
        row("youth_arrow", 45, 10, 6, 0xFFE0E0E0u, {}),
        row("youth_bar", 50, 6, 190, 0xFF808890u, {{19, 0, 0}, {20, 0, 190}}),
        row("youth_knob", 52, 6, 20, 0xFFF0F0F0u, {}),
        icon("youth_status", 54, 10, 10, {{57, 0xFF909090u}, {55, 0xFF40C040u}, {56, 0xFFE0A020u}}),
        icon("youth_marker", 59, 14, 10, {{60, 0xFFE02020u}, {61, 0x00000000u}}),
        icon("youth_rank_c", 69, 20, 12, {{0x10001, 0xFFA06030u}}),
        icon("youth_rank_b", 66, 20, 12, {{0x10001, 0xFFC0C0C8u}}),
        icon("youth_rank_a", 63, 20, 12, {{0x10001, 0xFFFFD040u}}),
    };
    return namedLayoutPack({{"youth_layout", layout}, {"youth_parts", parts}});
}

Bytes numberSetPack() {
    // The grid: five columns of 7 visible rows of 40 x 24 cells.
    // The member list on the left, the grid on the right.
    constexpr float kGridX = 240;
    constexpr float kListX = 16;
    constexpr float kY = 30;
    std::vector<ItemPart> gridParts = {
        {4, kGridX + 216, kY}, {5, kGridX + 216, kY + 156}, {6, kGridX + 216, kY + 8}};
    // c % 5 is the column and c / 5 the row. Steps of 42 and 22 leave a gap of 4 and 2 pixels
    // round the 38 x 20 cell item. For c = 17 the place is 26, in column 2 and row 3, at (324,
    // 100).
    for (int32_t c = 0; c < 35; ++c) {
        gridParts.push_back({9 + c, kGridX + 42.0f * static_cast<float>(c % 5),
                             kY + 4.0f + 22.0f * static_cast<float>(c / 5)});
    }
    std::vector<ItemPart> listParts = {
        {47, kListX + 196, kY}, {48, kListX + 196, kY + 156}, {49, kListX + 196, kY + 8}};
    for (int32_t r = 0; r < 7; ++r) {
        listParts.push_back({52 + r, kListX, kY + 4.0f + 20.0f * static_cast<float>(r)});
    }
    // Place 59 is the eighth spot of the same column, at y = 30 + 4 + 140 = 174, just below the
    // seven member places 52..58. If the number of rows changes, this id and its factor of 7 must
    // change too.
    listParts.push_back({59, kListX, kY + 4.0f + 20.0f * 7});
    QlvItemDesc grid =
        colouredItem("number_grid", 0, 28, 16, 0xFFFFFFFFu, gridParts, states(), kTicks);
    // As the list rows' plate: 1 shown, 2 hidden.
    grid.anims.push_back(colourAnim(1, 0xFFFFFFFFu));
    grid.anims.push_back(colourAnim(2, 0x00000000u));
    const std::vector<QlvItemDesc> layout = {
        grid, colouredItem("number_list", 44, 0, 0, 0xFFFFFFFFu, listParts, states(), kTicks)};
    // Places 7, 8 and 9 are 8 pixels apart, one more than the width of the digit icons, which
    // gives room for three digits side by side.
    QlvItemDesc cell = row("number_cell", 0, 38, 20, 0xFFE8E8F0u,
                           {{4, 2, 2, 0xFFFFFFFFu}, {6, 0, 0}, {7, 6, 4}, {8, 14, 4}, {9, 22, 4}});
    cell.anims.push_back(colourAnim(1, 0xFFE8E8F0u));
    // Animation 2 is an opaque dark colour here, whereas animation 2 of the grid item above has
    // alpha 0. The same number means another look on another item.
    cell.anims.push_back(colourAnim(2, 0xFF607080u));
    std::vector<std::pair<int32_t, uint32_t>> free;
    std::vector<std::pair<int32_t, uint32_t>> taken;
    for (int32_t d = 0; d < 10; ++d) {
        // A free digit d has animation 11 + d and a taken one 23 + d, so digit 7 is 18 or 30. The
        // two lists belong to different items and are not interchangeable.
        free.push_back({11 + d, digitColour(d, false)});
        taken.push_back({23 + d, digitColour(d, true)});
    }
    // Number 23 blanks the free icon through alpha 0, but on the taken icon it is digit 0. The
    // taken list has no blank look.
    free.push_back({23, 0x00000000u});
    // In the member row, places 44..46 are 7 pixels apart, so 7-wide digits would touch there
    // without a gap. Each bar has a place at its top and one at its full height of 148; these
    // reuse numbers of the cell and the member row, which is fine because numbers count per item.
    const std::vector<QlvItemDesc> parts = {
        cell,
        icon("digit_free", 10, 7, 12, free),
        icon("digit_taken", 22, 7, 12, taken),
        row("cell_cursor", 38, 38, 20, 0x80FFFF00u, {}),
        row("row_cursor", 39, 190, 18, 0x80FFFF00u, {}),
        row("end_cursor", 40, 190, 18, 0x80FFFF00u, {}),
        row("member_row", 41, 190, 18, 0xFFF0F0F8u,
            {{43, 150, 2},
             {44, 156, 3},
             {45, 163, 3},
             {46, 170, 3},
             {47, 2, 2},
             {48, 22, 2, kTextColour},
             {49, 146, 16},
             {50, 0, 0}}),
        row("end_row", 51, 190, 18, 0xFFC0C8D8u, {{53, 0, 0}}),
        row("number_arrow", 54, 10, 6, 0xFFE0E0E0u, {}),
        row("grid_bar", 59, 6, 148, 0xFF808890u, {{7, 0, 0}, {8, 0, 148}}),
        row("list_bar", 61, 6, 148, 0xFF808890u, {{50, 0, 0}, {51, 0, 148}}),
        row("number_knob", 63, 6, 20, 0xFFF0F0F0u, {}),
    };
    return namedLayoutPack({{"numberset_layout", layout}, {"numberset_parts", parts}});
}

Bytes studyPack() {
    const std::vector<QlvItemDesc> layout = {
        colouredItem("study", 0, 0, 0, 0xFFFFFFFFu, {{1, 240, 20}, {2, 0, 0}}, states(), kTicks)};
    std::vector<ItemPart> viewParts = {{2, 8, 8}, {3, 8, 48}};
    for (int32_t k = 0; k < 4; ++k) {
        viewParts.push_back({4 + 2 * k, 48, 8.0f + 18.0f * static_cast<float>(k), kTextColour});
        viewParts.push_back({5 + 2 * k, 220, 24.0f + 18.0f * static_cast<float>(k)});
    }
    viewParts.push_back({12, 8, 96, kTextColour});
    std::vector<ItemPart> gridParts;
    // Each column takes three numbers: text start, text end and the cell's own place. Column 1 has
    // 19, 20 and 21 at x = 80. Columns are 72 apart for cells 68 wide, so the last one ends at 220
    // and stays inside the 224-wide item. The numbers end at 24, just before the cell item's 25.
    for (int32_t k = 0; k < 3; ++k) {
        const float x = 8.0f + 72.0f * static_cast<float>(k);
        gridParts.push_back({16 + 3 * k, x, 4, kTextColour});
        gridParts.push_back({17 + 3 * k, x + 64, 20});
        gridParts.push_back({18 + 3 * k, x, 0});
    }
    const std::vector<QlvItemDesc> parts = {
        row("study_view", 0, 224, 150, 0xFFE8ECF0u, viewParts),
        row("study_plans", 14, 224, 28, 0xFFD8DCE8u, gridParts),
        row("study_plan_cell", 25, 68, 24, 0xFFF8F8F8u, {}),
    };
    return namedLayoutPack({{"study_layout", layout}, {"study_parts", parts}});
}

// The third value of a line is 0 unless the text holds an "@"; then it says whose name belongs
// there. Keep the two in step when adding a line.
std::vector<SampleLine> retireLines(int32_t table) {
    constexpr uint8_t kPlayer = 10;  // the player's name
    constexpr uint8_t kStaff = 51;   // the manager's or the scout's name
    switch (table) {
        case 0:
            return {{1000, "I leave with my head high. Thank you all.", 0},
                    {1100, "My legs are done, but my heart stays here.", 0},
                    {1200, "I gave this club my best years. Goodbye.", 0},
                    {1300, "It is time to hang up my boots.", 0},
                    {1400, "I will be in the stands from now on.", 0},
                    {2000, "Thank you, boss. I learned a lot here.", 0},
                    {2100, "I am sorry I could not give more.", 0},
                    {2200, "Good luck to the lads next season.", 0},
                    {2300, "I will miss the dressing room.", 0},
                    {2400, "Thank you for every season here.", 0}};
        case 1:
        // Tables 1 and 2 share the same five lines.
        case 2:
            return {{1000, "My time here was short. Farewell.", 0},
                    {1001, "One season was enough to love this club.", 0},
                    {1002, "Two good seasons. I will not forget them.", 0},
                    {1003, "Three seasons together. Thank you.", 0},
                    {1004, "After all these years, I say goodbye.", 0}};
        case 3:
            return {{10, "@ is leaving the club this season.", kPlayer},
                    {20, "Our manager @ is stepping down.", kStaff},
                    {30, "Our scout @ is leaving us.", kStaff},
                    {40, "These players retire this year.", 0},
                    {41, "Let us thank them for their years.", 0}};
        default:
            // An unknown table number gives an empty list, not an error. retireTextPack asks for
            // 0..3 only and never gets here.
            return {};
    }
}

Bytes retireTextPack() {
    std::vector<std::vector<int32_t>> ids(4);
    std::vector<std::vector<SampleLine>> lines;
    for (int32_t n = 0; n < 4; ++n) {
        lines.push_back(retireLines(n));
        for (const SampleLine& l : lines.back()) {
            // The ids are taken from the lines themselves, so ids[n] and lines[n] match in length
            // and order whatever retireLines returns.
            ids[static_cast<size_t>(n)].push_back(l.id);
        }
    }
    return labelMessagePack(430, ids, lines);
}

Bytes studyTextPack(const std::vector<int32_t>& clubs) {
    // Three tables go into the file: the first two have one message per club id, the third has the
    // messages 0..4.
    return labelMessagePack(435, {clubs, clubs, {0, 1, 2, 3, 4}});
}

Bytes numberTextTable() {
    // The shirt numbers' lines and the secretary's year-start greeting, 50 and 210 + her id.
    std::vector<int32_t> ids = {100, 101, 110, 111};
    // Adds 50..55 and 210..215 in turn (50, 210, 51, 211 and so on), so the 16 ids are not in
    // ascending order.
    for (int32_t s = 0; s < 6; ++s) {
        ids.push_back(50 + s);
        ids.push_back(210 + s);
    }
    return labelMessageTable(442, 0, ids);
}

std::vector<int32_t> personnelMenuTextIds() {
    std::vector<int32_t> ids = {1100,  1101, 1102, 1110, 1111, 1112, 1113,  10010, 11100,
                                11101, 1400, 1401, 1402, 1415, 1420, 11400, 11401};
    for (int32_t r = 0; r < 8; ++r) {
        // Gives 1410..1417. Number 1415 is in the list above as well, so it occurs twice in the
        // result.
        ids.push_back(1410 + r);
    }
    // The player search: its opening line, the rows' lines and the refusals.
    for (int32_t id : {14, 700, 701, 702, 703, 704, 705, 11700, 11701}) {
        ids.push_back(id);
    }
    // The scout orders: the rows' lines and the region chooser's.
    for (int32_t id = 800; id <= 806; ++id) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<std::pair<int32_t, Bytes>> personnelMenuFiles() {
    std::vector<int32_t> clubs;
    // Club ids run from 1 to 237; 0 is left out.
    for (int32_t id = 1; id < 238; ++id) {
        clubs.push_back(id);
    }
    // The pairs are not sorted by file id, as 232 and 427 come after 442. Every call builds all
    // eight files anew.
    return {{223, numberSetPack()},  {250, studyPack()},          {261, youthListPack()},
            {430, retireTextPack()}, {435, studyTextPack(clubs)}, {442, numberTextTable()},
            {232, searchPack()},     {427, keywordTextPack()}};
}

}  // namespace stdfix

namespace stdfix {

namespace {

// An item whose state animations are the menus' and whose animations `looks` paint it.
QlvItemDesc panel(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                  const std::vector<ItemPart>& parts,
                  const std::vector<std::pair<int32_t, uint32_t>>& looks) {
    // Starts from row, so the item has the menus' state animations first and its own looks after
    // them. row and colourAnim can be used here because all unnamed namespaces of one source file
    // within stdfix are the same namespace.
    QlvItemDesc item = row(name, id, w, h, colour, parts);
    for (const auto& [anim, c] : looks) {
        item.anims.push_back(colourAnim(anim, c));
    }
    return item;
}

// Text places a and a + 1 of a cell at (x, y), the cell's own place being `cell`.
void textCell(std::vector<ItemPart>& parts, int32_t a, int32_t cell, float x, float y) {
    // Passing a as `cell` means that the cell needs no place from here, either because the caller
    // has added it under another number or because none is wanted. Without this test the number
    // would appear twice, once for the cell and once for the text.
    if (a != cell) {
        parts.push_back({cell, x, y});
    }
    // The text box spans 92 x 14 pixels, from (4, 4) to (96, 18), inside a cell of 100 x 20.
    parts.push_back({a, x + 4, y + 4, kTextColour});
    parts.push_back({a + 1, x + 96, y + 18});
}

// The scout orders' items of "search_parts": the tab bar 241 (tab places 245..247, the frame
// 248), the order grid 32 (cells 42..48 with frames 34..40, condition panels 50..54) and the
// cells 249 (texts 250-251) and 252 (decide, texts 253-254).
std::vector<QlvItemDesc> scoutOrderParts() {
    std::vector<ItemPart> tabs;
    for (int32_t i = 0; i < 3; ++i) {
        tabs.push_back({245 + i, 4.0f + 70.0f * static_cast<float>(i), 2});
    }
    std::vector<ItemPart> grid;
    // A cell and its frame share one point, so they must move together: i = 3 puts places 45 and
    // 37 at (4, 72). The last row starts at y = 138 and its 20 pixels still fit in the 162-high
    // item.
    for (int32_t i = 0; i < 7; ++i) {
        const float y = 6.0f + 22.0f * static_cast<float>(i);
        grid.push_back({42 + i, 4, y});
        grid.push_back({34 + i, 4, y});
    }
    for (int32_t k = 0; k < 5; ++k) {
        grid.push_back({50 + k, 110, 6.0f + 22.0f * static_cast<float>(k)});
    }
    return {
        row("scout_tabs", 241, 214, 20, 0xFFD8E0EAu, tabs),
        row("scout_tab_frame", 248, 66, 16, 0xFFFFE080u, {}),
        row("scout_order", 32, 214, 162, 0xFFE0E4ECu, grid),
        row("scout_cell", 249, 100, 20, 0xFFF8F8F8u, {{250, 4, 4, kTextColour}, {251, 96, 18}}),
        row("scout_decide", 252, 100, 20, 0xFFF0F4D8u, {{253, 4, 4, kTextColour}, {254, 96, 18}}),
    };
}

}  // namespace

Bytes searchPack() {
    std::vector<ItemPart> cursorParts;
    for (int32_t c = 1; c <= 9; ++c) {
        // All nine places are at the origin, so this layout adds no offset of its own.
        cursorParts.push_back({c, 0, 0});
    }
    const std::vector<QlvItemDesc> layout = {
        colouredItem("search", 0, 0, 0, 0xFFFFFFFFu, cursorParts, states(), kTicks)};
    // The condition screen: eight rows, the row panels right of the first six.
    std::vector<ItemPart> grid;
    // Row i has its cell place at 2 + i, its text at 10 + 2i and 11 + 2i, and its panel at 26 + i.
    // The three runs 2..9, 10..25 and 26..31 meet without overlapping, so a ninth row would
    // collide with the texts. Row 5 is at y = 116 with places 7, 20, 21 and 31.
    for (int32_t i = 0; i < 8; ++i) {
        const float y = 6.0f + 22.0f * static_cast<float>(i);
        grid.push_back({2 + i, 4, y});
        textCell(grid, 10 + 2 * i, 10 + 2 * i, 4, y);
        if (i < 6) {
            grid.push_back({26 + i, 110, y});
        }
    }
    // Two cells, one above the other: first + 1 and first + 2 are the cells, first + 3 to first +
    // 6 their texts. `first` itself gets no place. choice(56) thus fills 57..62, just below the
    // next item, 63.
    auto choice = [](int32_t first) {
        std::vector<ItemPart> p;
        textCell(p, first + 3, first + 1, 4, 4);
        textCell(p, first + 5, first + 2, 4, 28);
        return p;
    };
    // The position popup: cell and frame places of its 24 cells in rows of four.
    static constexpr int32_t kCells[24][2] = {
        {80, 97}, {77, 94}, {79, 96}, {78, 95}, {81, 98},  {74, 91}, {76, 93}, {75, 92},
        {82, 99}, {71, 88}, {73, 90}, {72, 89}, {83, 100}, {68, 85}, {70, 87}, {69, 86},
        {0, 0},   {0, 0},   {67, 84}, {0, 0},   {0, 0},    {0, 0},   {65, 65}, {66, 66}};
    std::vector<ItemPart> positions;
    // A {0, 0} pair is an empty square and adds nothing, which leaves 19 of the 24. The pairs {65,
    // 65} and {66, 66} have no frame of their own, and the second test stops their number from
    // being added twice. i = 18 puts 67 and 84 at (104, 100).
    for (int32_t i = 0; i < 24; ++i) {
        const float x = 4.0f + 50.0f * static_cast<float>(i % 4);
        const float y = 4.0f + 24.0f * static_cast<float>(i / 4);
        if (kCells[i][0] != 0) {
            positions.push_back({kCells[i][0], x, y});
            if (kCells[i][1] != kCells[i][0]) {
                positions.push_back({kCells[i][1], x, y});
            }
        }
    }
    // These texts belong to cells 65 and 66 above, which the grid puts at (104, 124) and (154,
    // 124). The fixed x and y here repeat that position plus 4, so a change of the grid steps must
    // be made here too.
    for (int32_t t : {101, 103}) {
        const float x = t == 101 ? 104.0f : 154.0f;
        positions.push_back({t, x + 4, 128, kTextColour});
        positions.push_back({t + 1, x + 44, 144});
    }
    std::vector<ItemPart> ages;
    // Cells are 107..110 and text pairs 111..118, so i = 2 has cell 109 at y = 48 and texts 115
    // and 116. The run ends just before the next item's 119.
    for (int32_t i = 0; i < 4; ++i) {
        const float y = 4.0f + 22.0f * static_cast<float>(i);
        ages.push_back({107 + i, 4, y});
        ages.push_back({111 + 2 * i, 8, y + 4, kTextColour});
        ages.push_back({112 + 2 * i, 100, y + 18});
    }
    std::vector<ItemPart> areas;
    // Six area cells 121..126 with their text pairs 127..138, on the left of the map.
    for (int32_t i = 0; i < 6; ++i) {
        const float y = 4.0f + 20.0f * static_cast<float>(i);
        areas.push_back({121 + i, 4, y});
        areas.push_back({127 + 2 * i, 8, y + 4, kTextColour});
        areas.push_back({128 + 2 * i, 100, y + 16});
    }
    // A map of 5 x 5 places, 14 pixels apart for cells 12 wide. m = 13 is column 3, row 2: place
    // 152 at (154, 36). The numbers end at 163, right before item 164.
    for (int32_t m = 0; m < 25; ++m) {
        areas.push_back({139 + m, 112.0f + 14.0f * static_cast<float>(m % 5),
                         8.0f + 14.0f * static_cast<float>(m / 5)});
    }
    std::vector<ItemPart> marks;
    // Thirteen marks 190..202, 8 pixels apart and 6 wide. The last one ends at x = 106, inside the
    // 110-wide position row.
    for (int32_t q = 0; q < 13; ++q) {
        marks.push_back({190 + q, 4.0f + 8.0f * static_cast<float>(q), 4});
    }
    auto textRow = [](int32_t a) {
        return std::vector<ItemPart>{{a, 4, 4, kTextColour}, {a + 1, 100, 18}};
    };
    // The panels below have `off` as their base colour too, so one that has played no look yet
    // appears switched off.
    const uint32_t on = 0xFF60C060u;
    const uint32_t off = 0xFF606870u;
    // In this group the small numbers of items, places and looks form one run without repeats, the
    // scout items included: name_row is 180, its looks 181 and 182, its texts 184 and 185. Take an
    // unused number for anything new. The age row has four looks, three of them shades of on, with
    // off last as on the other panels.
    std::vector<QlvItemDesc> parts = {
        row("conditions", 0, 210, 184, 0xFFE0E4ECu, grid),
        row("name_popup", 55, 110, 52, 0xFFF0E8D8u, choice(56)),
        row("position_popup", 63, 204, 160, 0xFFF0E8D8u, positions),
        row("age_popup", 105, 110, 94, 0xFFF0E8D8u, ages),
        row("area_popup", 119, 190, 126, 0xFFF0E8D8u, areas),
        row("choice_popup", 164, 110, 52, 0xFFF0E8D8u, choice(165)),
        row("keyword_popup", 172, 110, 52, 0xFFF0E8D8u, choice(173)),
        panel("name_row", 180, 100, 20, off, textRow(184), {{181, on}, {182, off}}),
        panel("position_row", 186, 110, 20, off, marks, {{187, on}, {188, off}}),
        panel("age_row", 203, 100, 20, off, {},
              {{204, on}, {205, 0xFF70D070u}, {206, 0xFF80E080u}, {207, off}}),
        panel("area_row", 209, 100, 20, off, textRow(213), {{210, on}, {211, off}}),
        panel("nation_row", 215, 100, 20, off, textRow(219), {{216, on}, {217, off}}),
        panel("keyword_row", 221, 100, 20, off, textRow(225), {{222, on}, {223, off}}),
        panel("position_mark", 227, 6, 10, off, {}, {{228, 0xFFF0F060u}, {229, off}}),
        panel("position_toggle", 230, 46, 20, off, {}, {{231, on}, {232, off}}),
        panel("map_cell", 233, 12, 12, off, {}, {{234, 0xFFF0C040u}, {235, 0xFF405048u}}),
        row("cell", 236, 100, 20, 0xFFF8F8F8u, {}),
        row("wide_cell", 237, 100, 18, 0xFFF0F0F0u, {}),
        row("position_cell", 238, 46, 20, 0xFFF8F8F8u, {}),
        row("condition_cell", 239, 100, 20, 0xFFF8F8F8u, {}),
    };
    // The loop keeps the returned vector alive until it ends, so its items can be moved out, not
    // copied. They land after the search items in the same group.
    for (QlvItemDesc& item : scoutOrderParts()) {
        parts.push_back(std::move(item));
    }
    // The keyword list: seven row places, its frame parts, the scroll bar and arrows.
    std::vector<ItemPart> list = {{1, 0, 0}, {3, 0, 0}, {11, 0, 150}};
    for (int32_t r = 0; r < 7; ++r) {
        // Rows are 20 pixels apart for items 18 high; the last one covers y = 130..148 and ends
        // above place 11 at y = 150.
        list.push_back({4 + r, 8, 10.0f + 20.0f * static_cast<float>(r)});
    }
    // The 130-high bar would cover y = 10..140 here, between the places 13 above and 14 below in
    // the same column.
    list.push_back({12, 196, 10});
    list.push_back({13, 196, 2});
    list.push_back({14, 196, 150});
    const std::vector<QlvItemDesc> keywordLayout = {
        colouredItem("keyword_list", 0, 0, 0, 0xFFFFFFFFu, list, states(), kTicks)};
    // A group of its own, so its numbers start again at 0 and may repeat those of the search
    // items. The row's text runs from place 5 to place 6, with places 4, 7 and 8 beside it.
    const std::vector<QlvItemDesc> keywordParts = {
        row("keyword_back", 0, 210, 160, 0xFFE8ECF0u, {}),
        row("keyword_row", 2, 184, 18, 0xFFF8F8F8u,
            {{4, 0, 0}, {5, 24, 2, kTextColour}, {6, 180, 16}, {7, 2, 2}, {8, 12, 2}}),
        row("keyword_top", 9, 210, 8, 0xFFC0C8D8u, {}),
        row("keyword_end", 11, 210, 8, 0xFFC0C8D8u, {}),
        row("keyword_arrow", 13, 10, 6, 0xFFE0E0E0u, {}),
        row("keyword_bar", 18, 6, 130, 0xFF808890u, {{15, 0, 0}, {16, 0, 130}}),
        row("keyword_knob", 20, 6, 20, 0xFFF0F0F0u, {}),
        row("keyword_cursor", 22, 184, 18, 0xFFFFE080u, {}),
        row("keyword_icon", 24, 8, 14, 0xFF90A0B0u, {}),
        panel("keyword_mark", 26, 8, 14, off, {}, {{27, 0xFFF06040u}, {28, off}}),
    };
    return namedLayoutPack({{"search_layout", layout},
                            {"search_parts", parts},
                            {"keyword_layout", keywordLayout},
                            {"keyword_parts", keywordParts}});
}

Bytes keywordTextPack() {
    std::vector<int32_t> ids;
    for (int32_t k = 1; k <= 12; ++k) {
        ids.push_back(k);
    }
    // Both tables get the same ids, 1..12, so a keyword's number finds a message in either.
    return labelMessagePack(427, {ids, ids});
}

}  // namespace stdfix
