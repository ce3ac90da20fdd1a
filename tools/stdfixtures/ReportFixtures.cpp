/*
 * Builds made-up data for the report, ranking, award, hall-of-fame and game-over screens as layout
 * packs, message tables and sample lines. For a layout pack, part lists are gathered first,
 * colouredItem wraps them into items with the common animation ids and ticks, and namedLayoutPack
 * turns the named groups into bytes. The groups mostly come in pairs: a small layout group with
 * carrier parts at screen places, and a parts group with the items' contents. Part and item ids
 * are written out or computed from a base, so moving a base moves a whole run of ids. The
 * functions share only constants and small helpers, and can be called in any order.
 */
#include "tools/stdfixtures/ReportFixtures.h"

#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/RecordFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
// Parts take their item's colour times their own: the panels are light and the text parts dark.
constexpr uint32_t kPanel = 0xFFE8ECF4u;
constexpr uint32_t kText = 0xFF102040u;

// The range includes both ends, so this gives 17 ids. Each call returns a new vector, which lets
// playStyleParts append an item's own animations without changing what the other items get.
std::vector<int32_t> anims() {
    std::vector<int32_t> a;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        a.push_back(id);
    }
    return a;
}

// A text box's two parts: a at (x, y), b one box width to the right.
void box(std::vector<ItemPart>& parts, int32_t a, int32_t b, float x, float y, float w = 120) {
    // The two parts are opposite corners: b lies w to the right and 12 down, so a box at (16, 26)
    // with w 110 ends at (126, 38). Only parts added here get kText; those pushed directly set
    // their own colour or leave it out.
    parts.push_back({a, x, y, kText});
    parts.push_back({b, x + w, y + 12, kText});
}

std::vector<QlvItemDesc> topParts() {
    // Month item 0 (carrier part 1, boxes from 2) and year item 24 (carrier part 2, boxes from
    // 26): the club name, the three money rows, supporters, attendance, standings, the date.
    std::vector<QlvItemDesc> items;
    // Both variants share one set of row places and differ only in ids. Eleven boxes take 22 ids,
    // so the month item uses 2 to 23 and the year item 26 to 47.
    for (const int32_t variant : {0, 1}) {
        std::vector<ItemPart> parts;
        parts.push_back({variant == 0 ? 1 : 2, 0, 0});
        const int32_t first = variant == 0 ? 2 : 26;
        // Name, money rows, supporters, attendance, standings, date (the report menu takes the
        // left of the screen).
        const float rows[11][2] = {{176, 20},  {300, 44},  {300, 62},  {300, 80},
                                   {300, 104}, {300, 122}, {300, 146}, {300, 164},
                                   {176, 186}, {176, 204}, {290, 20}};
        // The row's index fixes its ids, so the order of rows matters more than its places: the
        // date is the last row, k = 10, and gets 22 and 23 in the month item or 46 and 47 in the
        // year item, though it sits on the name's line.
        for (int32_t k = 0; k < 11; ++k) {
            box(parts, first + 2 * k, first + 2 * k + 1, rows[k][0], rows[k][1], 150);
        }
        items.push_back(colouredItem(variant == 0 ? "top_month" : "top_year", variant == 0 ? 0 : 24,
                                     460, 232, kPanel, parts, anims(), kTicks));
    }
    return items;
}

// Ids run on through the items of this group: the short page is item 51 with parts 54 to 77, the
// long page item 78 with parts 81 to 104, and the cell item 105. Adding a row to a page would run
// into the next item's numbers.
std::vector<QlvItemDesc> syushiParts() {
    std::vector<ItemPart> grid;
    // Labels 3-24 in one column (the eight groups' labels 9-24 at the cells), the values 25-40
    // beside their groups and the balance 41-42 beside its label 7, the cell frames 43-50.
    for (int32_t k = 0; k < 11; ++k) {
        // Label k starts at id 3 + 2k and y 26 + 15k. Label 7 (k = 2) is therefore at y 56 and
        // label 9 (k = 3) at y 71, the heights the balance and the first group's value are given
        // below; change the three together.
        box(grid, 3 + 2 * k, 4 + 2 * k, 16, 26 + 15 * static_cast<float>(k), 110);
    }
    for (int32_t g = 0; g < 8; ++g) {
        box(grid, 25 + 2 * g, 26 + 2 * g, 300, 71 + 15 * static_cast<float>(g), 140);
    }
    box(grid, 41, 42, 300, 56, 140);
    for (int32_t k = 0; k < 8; ++k) {
        // Each frame starts 8 to the left of its group's label and shares its y. The label box
        // spans x 16 to 126, within the 140 wide cell that starts at 8.
        grid.push_back({43 + k, 8, 71 + 15 * static_cast<float>(k)});
    }
    std::vector<ItemPart> shortPage = {{54, 16, 8}, {55, 80, 20}, {56, 16, 28}, {57, 180, 40}};
    std::vector<ItemPart> longPage = {{81, 16, 8}, {82, 80, 20}, {83, 16, 28}, {84, 180, 40}};
    // Each row is two boxes written out by corners: 58 + 2i and 59 + 2i on the left, 68 + 2i and
    // 69 + 2i on the right. The long page repeats this 27 ids higher, the same distance as between
    // the item ids 51 and 78.
    for (int32_t i = 0; i < 5; ++i) {
        const float y = 52 + 20 * static_cast<float>(i);
        shortPage.push_back({58 + 2 * i, 16, y});
        shortPage.push_back({59 + 2 * i, 140, y + 12});
        shortPage.push_back({68 + 2 * i, 180, y});
        shortPage.push_back({69 + 2 * i, 320, y + 12});
        longPage.push_back({85 + 2 * i, 16, y});
        longPage.push_back({86 + 2 * i, 140, y + 12});
        longPage.push_back({95 + 2 * i, 180, y});
        longPage.push_back({96 + 2 * i, 320, y + 12});
    }
    return {colouredItem("summary", 0, 460, 232, kPanel, grid, anims(), kTicks),
            colouredItem("short_page", 51, 340, 170, 0xFFD8E0F0u, shortPage, anims(), kTicks),
            colouredItem("long_page", 78, 340, 170, 0xFFD8E0F0u, longPage, anims(), kTicks),
            colouredItem("cell", 105, 140, 16, 0x602060C0u, {}, anims(), kTicks)};
}

std::vector<QlvItemDesc> clubresParts() {
    std::vector<ItemPart> parts;
    // The ids do not run from left to right here: 2 and 3 are the right-hand box, 4 and 5 the
    // left-hand one.
    box(parts, 2, 3, 300, 8, 150);
    box(parts, 4, 5, 16, 8, 150);
    for (int32_t i = 0; i < 3; ++i) {
        box(parts, 6 + 2 * i, 7 + 2 * i, 40 + 80 * static_cast<float>(i), 30, 60);
    }
    // Each of the seven rows takes six ids for three boxes, so row 0 has 12 to 17 and row 6 has 48
    // to 53.
    for (int32_t r = 0; r < 7; ++r) {
        const float y = 56 + 22 * static_cast<float>(r);
        box(parts, 12 + 6 * r, 13 + 6 * r, 16, y, 150);
        box(parts, 14 + 6 * r, 15 + 6 * r, 180, y, 130);
        box(parts, 16 + 6 * r, 17 + 6 * r, 330, y, 100);
    }
    return {colouredItem("club_results", 0, 460, 232, kPanel, parts, anims(), kTicks)};
}

}  // namespace

// The carrier parts 1 and 2 of a frame share one place, since the month item answers to part 1 and
// the year item to part 2. Part 3 of the page frame is at x 70, which leaves 70 on both sides of a
// 340 wide page in the 480 wide frame.
Bytes reportPack() {
    return namedLayoutPack(
        {{"top_layout",
          {colouredItem("top_frame", 0, 480, 240, 0xFF101820u, {{1, 10, 24}, {2, 10, 24}}, anims(),
                        kTicks)}},
         {"top_parts", topParts()},
         {"syushi_layout",
          {colouredItem("summary_cursor", 0, 140, 16, 0x80FFFF00u, {}, anims(), kTicks),
           colouredItem("page_frame", 2, 480, 240, 0x00000000u, {{3, 70, 50}}, anims(), kTicks)}},
         {"syushi_parts", syushiParts()},
         {"clubres_layout",
          {colouredItem("clubres_frame", 0, 480, 240, 0x00000000u, {{1, 10, 24}, {2, 10, 24}},
                        anims(), kTicks)}},
         {"clubres_parts", clubresParts()}});
}

Bytes rankingPack() {
    std::vector<QlvItemDesc> parts;
    // The first id also selects the table: 3 is the goals table, item 0, and 86 the assists table,
    // item 83. A row takes seven ids, one single part and three boxes, so the tables use 3 to 72
    // and 86 to 155.
    for (const int32_t first : {3, 86}) {
        std::vector<ItemPart> rows;
        for (int32_t i = 0; i < 10; ++i) {
            const float y = 8 + 20 * static_cast<float>(i);
            rows.push_back({first + 7 * i, 12, y + 2});
            box(rows, first + 1 + 7 * i, first + 2 + 7 * i, 32, y, 150);
            box(rows, first + 3 + 7 * i, first + 4 + 7 * i, 190, y, 150);
            box(rows, first + 5 + 7 * i, first + 6 + 7 * i, 350, y, 60);
        }
        // Taken before the cursor parts are added, this is the index of the first of them in rows:
        // ten rows of seven parts make 70.
        const size_t named = rows.size();
        for (int32_t i = 0; i < 10; ++i) {
            // The cursor parts are 170 to 179 for goals and 180 to 189 for assists, clear of both
            // tables' row ids and of the cell item 166.
            rows.push_back({(first == 3 ? 170 : 180) + i, 8, 6 + 20 * static_cast<float>(i)});
        }
        QlvItemDesc item =
            colouredItem(first == 3 ? "ranking_goals" : "ranking_assists", first == 3 ? 0 : 83, 440,
                         210, kPanel, rows, anims(), kTicks);
        for (int32_t i = 0; i < 10; ++i) {
            // The + 1 counts on colouredItem putting one part of its own ahead of the given ones,
            // so the cursors are at indexes 71 to 80. The number in the name is padded to two
            // digits, from "01" to "10".
            item.parts[named + 1 + static_cast<size_t>(i)].name =
                "ranking_cursor_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        }
        parts.push_back(std::move(item));
    }
    parts.push_back(colouredItem("ranking_cell", 166, 430, 18, 0x40206090u, {}, anims(), kTicks));
    return namedLayoutPack(
        {{"layout", {colouredItem("ranking_cursor", 0, 430, 18, 0x80FFFF00u, {}, anims(), kTicks)}},
         {"parts", parts}});
}

Bytes namePlatePack() {
    std::vector<QlvItemDesc> plates;
    // Each kind owns a block of 16 ids. The plate uses b + 1 to b + 15 for its item and parts, and
    // b itself is the carrier part in the layout group below.
    for (const int32_t b : {32, 48, 16, 0}) {
        std::vector<ItemPart> parts = {{b + 3, 8, 8}};
        // Boxes: the name, the club and the four figures; the sixth's second part is b + 1.
        const int32_t boxes[6][2] = {{b + 5, b + 6},   {b + 7, b + 8},   {b + 9, b + 10},
                                     {b + 11, b + 12}, {b + 13, b + 14}, {b + 15, b + 1}};
        // The first two boxes are stacked at y 8 and 26, each 180 wide. The other four share y 52
        // at x 10, 70, 130 and 190, each 50 wide, so the last ends at the plate's right edge, 240.
        for (int32_t k = 0; k < 6; ++k) {
            box(parts, boxes[k][0], boxes[k][1],
                k < 2 ? 40.0f : 10.0f + 60 * static_cast<float>(k - 2),
                k < 2 ? 8.0f + 18 * static_cast<float>(k) : 52.0f, k < 2 ? 180.0f : 50.0f);
        }
        // This part must be pushed last: once the item is built, the name "1st_color" is given to
        // whatever part is at the back.
        parts.push_back({b + 4, 0, 0, 0xFFC02020u, 240, 4});
        QlvItemDesc item = colouredItem("plate_" + std::to_string(b), b + 2, 240, 72, kPanel, parts,
                                        anims(), kTicks);
        item.parts.back().name = "1st_color";
        plates.push_back(std::move(item));
    }
    return namedLayoutPack(
        {{"nameplate_layout",
          {colouredItem("nameplate_frame", 0, 480, 240, 0x00000000u,
                        {{0, 120, 60}, {16, 120, 60}, {32, 120, 60}, {48, 120, 60}}, anims(),
                        kTicks)}},
         {"nameplate_parts", plates}});
}

Bytes bestElevenPack() {
    std::vector<QlvItemDesc> parts = {colouredItem(
        "pitch", 0, 440, 236, 0xFF1E6A2Eu, {{30, 0, 0, 0xFFFFFFFFu, 4, 4}}, anims(), kTicks)};
    // The two arrays are read with the same index, so an item id and its colour must keep the same
    // position. Each item adds parts at its id + 2 and + 3, for example 8 and 9 for item 6, at the
    // middle of its top edge and 2 below its bottom edge.
    const int32_t lines[4] = {6, 11, 16, 21};
    const uint32_t colours[4] = {0xFFE0C020u, 0xFF2060E0u, 0xFF20C0C0u, 0xFFE04040u};
    for (int32_t l = 0; l < 4; ++l) {
        const int32_t item = lines[l];
        parts.push_back(colouredItem("player_" + std::to_string(l), item, 16, 16, colours[l],
                                     {{item + 2, 8, 0}, {item + 3, 8, 18}}, anims(), kTicks));
    }
    return namedLayoutPack(
        {{"besteleven_layout",
          {colouredItem("pitch_frame", 0, 480, 240, 0xFF102010u, {{1, 20, 16}}, anims(), kTicks)}},
         {"besteleven_parts", parts}});
}

// The play-style view (layout item 0 places the view at its part 1) and list (layout item 21,
// rows at its parts 1-5): item 0 the view with the kind at 1, the mark at 3, the six text boxes
// and the attach slots; item 54 a list row; 48 the kind (animations 49-51), 53 the mark, 24 and
// 43 the row's further parts; item 0 also carries the tactics screen's row places 3-11 and
// panel places 12-20, and item 21 is its cursor.
std::vector<QlvItemDesc> playStyleParts() {
    // The view, the row and the style panel all use these six id pairs. The numbers jump from 28
    // to 32 and stop at 41 because 29, 30, 31 and 42 are single parts in the same three items.
    const int32_t boxes[6][2] = {{27, 28}, {32, 33}, {34, 35}, {36, 37}, {38, 39}, {40, 41}};
    std::vector<ItemPart> view = {{1, 8, 8},   {3, 200, 8}, {30, 8, 30},
                                  {31, 8, 30}, {29, 8, 30}, {42, 8, 30}};
    // The tactics screen's places: rows 4..11 (3 above) and panels 12..20, 60 pixels apart.
    for (int32_t id = 4; id <= 20; ++id) {
        // Both runs are turned into a column number. Ids 4 to 11 give columns 1 to 8, because part
        // 3 would be column 0 but has its own place above; ids 12 to 20 give columns 0 to 8. So id
        // 4 is at x 70 and id 12 at x 10.
        const int32_t k = id <= 11 ? id - 3 : id - 12;
        view.push_back({id, 10.0f + 60.0f * static_cast<float>(k), id <= 11 ? 120.0f : 20.0f});
    }
    std::vector<ItemPart> row = {{55, 0, 0}, {48, 4, 4}, {43, 200, 4}, {24, 0, 0},
                                 {30, 4, 4}, {31, 4, 4}, {29, 4, 4},   {42, 4, 4}};
    for (int32_t k = 0; k < 6; ++k) {
        // The same boxes are stacked in the view, 20 apart, but set side by side in the row: the
        // first spans x 30 to 100, the others are 20 wide and start at 134, 158 and so on to 230.
        box(view, boxes[k][0], boxes[k][1], 40, 8 + 20 * static_cast<float>(k), 160);
        box(row, boxes[k][0], boxes[k][1], k == 0 ? 30.0f : 110.0f + 24 * static_cast<float>(k), 4,
            k == 0 ? 70.0f : 20.0f);
    }
    std::vector<int32_t> kinds = anims();
    for (const int32_t a : {49, 50, 51}) {
        kinds.push_back(a);
    }
    // The tactics screen's style panel (item 24): the icon, level, chosen and new places and
    // the six text boxes, 56 pixels wide; the chosen mark plays 44 or 45.
    std::vector<ItemPart> panel = {{30, 4, 4}, {31, 4, 24}, {29, 40, 4}, {42, 40, 24}};
    for (int32_t k = 0; k < 6; ++k) {
        box(panel, boxes[k][0], boxes[k][1], 2, 44 + 9 * static_cast<float>(k), 52);
    }
    std::vector<int32_t> chosen = anims();
    chosen.push_back(44);
    chosen.push_back(45);
    return {colouredItem("playstyle_view", 0, 260, 140, kPanel, view, anims(), kTicks),
            colouredItem("playstyle_kind", 48, 16, 16, 0xFF4080C0u, {}, kinds, kTicks),
            colouredItem("playstyle_mark", 53, 12, 12, 0xFFE0C020u, {}, anims(), kTicks),
            colouredItem("playstyle_row", 54, 420, 30, kPanel, row, anims(), kTicks),
            colouredItem("playstyle_row_frame", 24, 56, 100, 0x00000000u, panel, anims(), kTicks),
            colouredItem("playstyle_row_mark", 43, 12, 12, 0xFFE04040u, {}, chosen, kTicks),
            colouredItem("playstyle_cursor", 21, 60, 100, 0xFFFFFFFFu, {}, anims(), kTicks)};
}

// Returns the groups as descriptions rather than bytes, so that a caller can put them in a pack
// with other layouts. The list's places are 34 apart for rows 30 high, and the chart parts 2 and 3
// both sit at the centre of the 280 by 180 graph.
std::vector<NamedLayout> reportTacticsLayouts() {
    return {
        {"playstyle_layout",
         {colouredItem("playstyle_frame", 0, 480, 240, 0x00000000u, {{1, 110, 40}}, anims(),
                       kTicks),
          colouredItem("playstyle_list", 21, 480, 240, 0x00000000u,
                       {{1, 30, 30}, {2, 30, 64}, {3, 30, 98}, {4, 30, 132}, {5, 30, 166}}, anims(),
                       kTicks)}},
        {"playstyle_parts", playStyleParts()},
        {"graph_layout",
         {colouredItem("graph_frame", 0, 480, 240, 0x00000000u, {{1, 100, 20}}, anims(), kTicks)}},
        {"graph_parts",
         {colouredItem("graph", 0, 280, 180, kPanel, {{2, 140, 90}, {3, 140, 90}}, anims(),
                       kTicks)}}};
}

Bytes awakeningMessageFile() {
    std::vector<int32_t> ids = {100, 101, 200, 201, 300, 301};
    for (int32_t n = 400; n < 430; ++n) {
        ids.push_back(n);
    }
    return labelMessageTable(331, 0, ids);
}

Bytes specialTrainingMessageFile() {
    // The ids are not in ascending order: the 10000s come before 300 to 307 and the tens from 400
    // to 440, 18 ids in all.
    std::vector<int32_t> ids = {200, 201, 10000, 10001, 10002};
    for (int32_t n = 300; n < 308; ++n) {
        ids.push_back(n);
    }
    for (const int32_t n : {400, 410, 420, 430, 440}) {
        ids.push_back(n);
    }
    return labelMessageTable(408, 0, ids);
}

Bytes awardMessagePack() {
    std::vector<int32_t> narration;
    for (int32_t id = 0; id <= 28; ++id) {
        narration.push_back(id);
    }
    std::vector<int32_t> comments;
    // Each base stands for five comments in a row, so 110 gives 110 to 114.
    for (int32_t base : {110, 210, 310, 410}) {
        for (int32_t v = 0; v < 5; ++v) {
            comments.push_back(base + v);
        }
    }
    // Holds the numbers that do not form runs of five; the 240s have just three, which is why 240
    // is missing from the bases below.
    std::vector<int32_t> talk = {10, 11, 100, 110, 120, 130, 140, 150, 160, 240, 241, 242, 260};
    for (int32_t base : {200, 210, 220, 230, 250}) {
        for (int32_t g = 0; g < 5; ++g) {
            talk.push_back(base + g);
        }
    }
    for (int32_t h = 1; h <= 5; ++h) {
        talk.push_back(270 + h);
    }
    // The position in this list is the table number, so the order must stay narration, comments,
    // talk. Ids need to be unique only within a table: 110 is in both the comments and the talk.
    return labelMessagePack(415, {narration, comments, talk});
}

Bytes hallOfFamePack() {
    std::vector<ItemPart> slots;
    // Slots are 18 apart for rows 16 high, from y 20 for part 4 to y 182 for part 13.
    for (int32_t r = 0; r < 10; ++r) {
        slots.push_back({4 + r, 120, 20.0f + 18 * static_cast<float>(r)});
    }
    for (int32_t p : {1, 2, 3}) {
        slots.push_back({p, 120, 4});
    }
    std::vector<ItemPart> row;
    box(row, 18, 19, 8, 2, 200);
    row.push_back({20, 0, 0});
    row.push_back({21, 220, 2});
    std::vector<NamedLayout> layouts = {
        {"dendou_list_layout",
         {colouredItem("dendou_list", 0, 0, 0, 0xFFFFFFFFu, slots, anims(), kTicks)}},
        {"dendou_list_parts",
         {colouredItem("dendou_list_frame", 0, 0, 0, 0x00000000u, {}, anims(), kTicks),
          colouredItem("dendou_counter", 3, 60, 14, kPanel, {{5, 4, 0}, {6, 56, 12}}, anims(),
                       kTicks),
          colouredItem("dendou_sign", 8, 16, 14, 0xFFFFFF00u, {}, anims(), kTicks),
          colouredItem("dendou_empty", 12, 240, 16, 0xFF606060u, {{14, 0, 0}}, anims(), kTicks),
          colouredItem("dendou_row", 16, 240, 16, kPanel, row, anims(), kTicks),
          colouredItem("dendou_cursor", 23, 240, 16, 0x60FFFFFFu, {}, anims(), kTicks)}}};
    // The loop keeps the returned vector alive until it ends, so its elements can be moved out
    // instead of copied.
    for (auto& l : hallOfFameMemberLayouts()) {
        layouts.push_back(std::move(l));
    }
    return namedLayoutPack(layouts);
}

std::vector<SampleLine> yearEndTalkLines() {
    // Goes with each line whose text has an @ for the name; lines without one carry 0. Keep the
    // two in step when editing a text.
    constexpr uint8_t kPlayer = 10;  // the player's name
    return {{300, "@ has earned a place in our hall of fame.", kPlayer},
            {310, "The hall is full. He must take an old place.", 0},
            {320, "His name goes up in the hall of fame.", 0},
            {330, "This is our club's hall of fame.", 0},
            {340, "Put him in this place?", 0},
            {341, "Put nobody more in the hall?", 0},
            {350, "Choose a place for @.", kPlayer},
            {400, "@ wants to stay on and coach one day.", kPlayer},
            {410, "These players could join the staff.", 0}};
}

// The title's place (80, 96) is the margin that centres 320 by 80 in the 480 by 272 screen.
Bytes gameOverPack() {
    return namedLayoutPack(
        {{"layout",
          {colouredItem("gameover_frame", 0, 480, 272, 0x00000000u, {{1, 0, 0}}, anims(), kTicks)}},
         {"parts",
          {colouredItem("gameover_title", 0, 320, 80, 0xFF202060u, {{0, 80, 96}}, anims(),
                        kTicks)}}});
}

std::vector<int32_t> monthEndReportMessageIds() {
    std::vector<int32_t> ids = {200};
    for (int32_t base : {210, 220, 230, 240}) {
        for (int32_t k = 0; k < 4; ++k) {
            // The bases 210 and 230 get four ids and 220 and 240 three, so 223 and 243 are left
            // out. With the opening 200 that makes 15 ids.
            if (k < 3 || base == 210 || base == 230) {
                ids.push_back(base + k);
            }
        }
    }
    return ids;
}

std::vector<SampleLine> annualReportLines() {
    return {{200, "Our year in review.", 0},
            {210, "Close the annual report.", 0},
            {211, "The season's income and expenses.", 0},
            {212, "The club's results in this season's competitions.", 0},
            {213, "The season's best eleven and its rankings.", 0}};
}

}  // namespace stdfix
