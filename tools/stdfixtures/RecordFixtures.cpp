/*
 * Builds the sample layouts of the record, hall of fame and magazine screens and the message
 * tables that go with them. Id lists from range and join pass through grid or rows, which turn
 * them into placed parts; item then wraps the parts with the shared animation list, and the items
 * are gathered under layout names. recordsPack packs its layouts itself, while
 * hallOfFameMemberLayouts and magazineLayouts return theirs for a caller to pack. The text
 * functions at the end only collect ids and leave the labels to the message builders. No state is
 * shared between calls.
 */
#include "tools/stdfixtures/RecordFixtures.h"

#include <string>

#include "tools/stdfixtures/InformationFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kPanel = 0xFFE8ECF4u;
constexpr uint32_t kText = 0xFF102040u;

// One list serves the items of these screens: the 17 cursor states 0x10000..0x10010 and then the
// ids 1..300. An item therefore need not declare which animations it uses, but a screen that plays
// an id above 300 needs the second loop extended.
std::vector<int32_t> anims() {
    std::vector<int32_t> a;
    for (int32_t id = 0x10000; id <= 0x10010; ++id) {
        a.push_back(id);
    }
    for (int32_t id = 1; id <= 300; ++id) {
        a.push_back(id);
    }
    return a;
}

// Parts laid in rows of four from (x0, y0): text pairs sit side by side.
std::vector<ItemPart> grid(const std::vector<int32_t>& ids, float x0, float y0, float dx = 110,
                           float dy = 16) {
    std::vector<ItemPart> parts;
    for (size_t i = 0; i < ids.size(); ++i) {
        // The place follows from the position in the list, not from the id. For grid({40, 41, 43,
        // 44, 45, 42}, 170, 60) id 45 has index 4 and opens the second row at (170, 76), and 42
        // comes next at (280, 76). Reordering a list therefore moves parts on the screen.
        parts.push_back({ids[i], x0 + dx * static_cast<float>(i % 4),
                         y0 + dy * static_cast<float>(i / 4), kText});
    }
    return parts;
}

// Both ends are included, so range(4, 13) gives ten ids; the list is empty when b is below a.
std::vector<int32_t> range(int32_t a, int32_t b) {
    std::vector<int32_t> v;
    for (int32_t i = a; i <= b; ++i) {
        v.push_back(i);
    }
    return v;
}

// Keeps the order of the lists and of their elements, which matters because grid and rows place by
// position. A braced list such as {81} in join<int32_t> is a vector holding the one id 81, not 81
// elements.
template <class T>
std::vector<T> join(std::initializer_list<std::vector<T>> lists) {
    std::vector<T> out;
    for (const auto& l : lists) {
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

// Unlike topGrid, which calls partsItem directly, these items also get the three named animations,
// whether or not a screen plays them.
QlvItemDesc item(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<ItemPart>& parts) {
    return colouredItem(name, id, w, h, colour, parts, anims(), kTicks,
                        {"off", "L_move", "R_move"});
}

// Rows of list slots stacked from (x, y).
std::vector<ItemPart> rows(const std::vector<int32_t>& ids, float x, float y, float dy) {
    std::vector<ItemPart> parts;
    for (size_t i = 0; i < ids.size(); ++i) {
        // No colour is given, so the slots keep the default of ItemPart, where grid sets kText.
        // rows(range(4, 13), 8, 40, 20) puts id 4 at y 40 and id 13 at y 220.
        parts.push_back({ids[i], x, y + dy * static_cast<float>(i)});
    }
    return parts;
}

QlvItemDesc topGrid() {
    // The four cells are spaced for panels of 190 x 70: the first ends at x 230 and y 130, 20
    // short of its neighbours at x 250 and y 150. The item "top_cursor" has the same size, so it
    // covers one cell.
    std::vector<NamedPart> parts = {{2, 40, 60, "Cast_0016"},
                                    {3, 250, 60, "Cast_0017"},
                                    {4, 40, 150, "Cast_0018"},
                                    {5, 250, 150, "Cast_0019"},
                                    {6, 0, 0}};
    QlvItemDesc d = partsItem("top_grid", 0, 0, 0, parts, anims(), kTicks);
    // The four cells are panels of their own colours.
    const uint32_t colours[4] = {0xFFC04040u, 0xFF40A040u, 0xFF4060C0u, 0xFFC0A040u};
    for (int32_t i = 0; i < 4; ++i) {
        // The index starts at 1, so the first part keeps what partsItem gave it. This relies on
        // the order in which partsItem stores its parts; if that changes, the colours and pictures
        // land on other parts.
        d.parts[static_cast<size_t>(i + 1)].colour = colours[i];
        QlvPictureDesc p;
        p.width = 190;
        p.height = 70;
        p.patterns = {{0, 0, 0, 0, 1, 1}};
        d.pictureList.push_back(p);
        // The picture has to be appended first: the part refers to it by its index, which is the
        // list's new size less one. Pictures already in the list keep their indices.
        d.parts[static_cast<size_t>(i + 1)].picture =
            static_cast<uint16_t>(d.pictureList.size() - 1);
    }
    return d;
}

}  // namespace

// Six screens, each as a pair of layouts named with "_layout" and "_parts". Item ids are distinct
// only within one layout. Most grids use the default step of 16, but nenpyou_result holds 58 ids
// and so 15 rows: with step 10 the last row starts at y 196, while 16 would put it at y 280, below
// the 272-high frame.
Bytes recordsPack() {
    const std::vector<NamedLayout> layouts = {
        {"top_layout", {item("top_cursor", 0, 190, 70, 0x60FFFFFFu, {})}},
        {"top_parts", {topGrid()}},
        {"nenpyou_def_layout", {item("def_cursor", 0, 120, 40, 0x60FFFFFFu, {})}},
        {"nenpyou_def_parts",
         {item("def_grid", 0, 0, 0, kPanel,
               [] {
                   std::vector<ItemPart> p;
                   // Ten cells in rows of three, each with three parts: 4 + i and 14 + i on the
                   // same point and 24 + i set in by 10 both ways. Cell 9 falls alone into the
                   // fourth row, with ids 13 and 23 at (20, 174) and 33 at (30, 184). The id
                   // ranges 4..13, 14..23 and 24..33 adjoin, so an eleventh cell would reuse an
                   // id.
                   for (int32_t i = 0; i < 10; ++i) {
                       p.push_back({4 + i, 20.0f + 150 * static_cast<float>(i % 3),
                                    30.0f + 48 * static_cast<float>(i / 3)});
                       p.push_back({14 + i, 20.0f + 150 * static_cast<float>(i % 3),
                                    30.0f + 48 * static_cast<float>(i / 3)});
                       p.push_back({24 + i, 30.0f + 150 * static_cast<float>(i % 3),
                                    40.0f + 48 * static_cast<float>(i / 3)});
                   }
                   p.push_back({53, 0, 0});
                   return p;
               }()),
          item("def_panel_a", 45, 130, 40, 0xFF3050A0u, {}),
          item("def_panel_b", 49, 130, 40, 0xFF304080u, {}),
          item("def_label_one", 35, 0, 0, kText, {{37, 0, 0}, {38, 60, 12}}),
          item("def_label_two", 39, 0, 0, kText,
               {{41, 0, 0}, {42, 40, 12}, {43, 50, 0}, {44, 90, 12}})}},
        {"nenpyou_layout",
         {item("nenpyou_main", 0, 480, 272, 0xFF203050u, {{2, 0, 0}}),
          item("nenpyou_list", 3, 0, 0, kPanel,
               join<ItemPart>({rows(range(4, 13), 8, 40, 20),
                               {{25, 150, 40},
                                {36, 150, 220},
                                {31, 150, 30},
                                {16, 150, 240},
                                {17, 150, 40},
                                {18, 150, 220}}}))}},
        {"nenpyou_parts",
         {item("nenpyou_frame", 0, 480, 272, 0x00000000u, {}),
          item("nenpyou_tabs", 3, 0, 0, kPanel,
               {{9, 170, 30},
                {10, 270, 30},
                {11, 370, 30},
                {16, 0, 0},
                {8, 170, 30},
                {5, 270, 30},
                {6, 370, 30}}),
          item("tab_look_a", 12, 96, 18, 0xFF8080C0u, {}),
          item("tab_look_b", 258, 96, 18, 0xFF80C080u, {}),
          item("tab_look_c", 263, 96, 18, 0xFFC08080u, {}),
          item("nenpyou_row", 17, 130, 18, 0xFF405070u, {{19, 0, 0}, {20, 4, 2}, {21, 120, 14}}),
          item("nenpyou_cursor", 23, 130, 18, 0x60FFFFFFu, {}),
          item("nenpyou_club", 38, 300, 220, kPanel, grid({40, 41, 43, 44, 45, 42}, 170, 60)),
          item("nenpyou_season", 47, 300, 220, kPanel,
               grid({51, 52, 61, 62, 53, 55, 57, 59, 49, 50}, 170, 60)),
          item("nenpyou_squad", 63, 300, 220, kPanel,
               grid(join<int32_t>({range(65, 79), {81}}), 170, 60)),
          item("nenpyou_result", 96, 300, 220, kPanel, grid(range(98, 155), 170, 56, 75, 10)),
          item("band_even", 254, 60, 10, 0xFFA0A0FFu, {}),
          item("band_odd", 255, 60, 10, 0xFFA0FFA0u, {}),
          item("season_picture", 268, 100, 100, 0xFF806040u, grid(range(277, 291), 0, 0, 20, 20))}},
        {"compe_layout",
         {item("compe_list", 0, 0, 0, kPanel, rows(range(1, 7), 8, 30, 24)),
          item("compe_detail_base", 13, 480, 272, 0x00000000u, {{14, 0, 0}})}},
        {"compe_parts",
         {item("compe_header", 0, 200, 20, 0xFF304060u, {{2, 180, 0}, {3, 4, 2}, {4, 170, 16}}),
          item("compe_row", 5, 200, 22, 0xFF405070u,
               {{7, 0, 0}, {8, 180, 2}, {9, 4, 2}, {10, 30, 4}, {11, 190, 18}, {12, 160, 2}}),
          item("compe_footer", 13, 200, 8, 0xFF304060u, {}),
          item("compe_sign", 15, 16, 16, 0xFFFFFF00u, {}),
          item("compe_cursor", 19, 200, 22, 0x60FFFFFFu, {}),
          item("compe_title_mark", 30, 16, 16, 0xFFFFD700u, {}),
          item("compe_no_trophy", 32, 80, 80, 0xFF404040u, {}),
          item("compe_detail", 35, 240, 220, kPanel,
               join<ItemPart>({grid(range(37, 48), 240, 40, 110, 18),
                               {{49, 240, 150},
                                {50, 330, 120},
                                {51, 460, 250},
                                {52, 240, 180},
                                {53, 240, 200}}})),
          item("compe_frame", 54, 480, 272, 0x00000000u, {{13, 0, 0}, {15, 0, 0}}),
          item("compe_logo_mark", 56, 20, 20, 0xFF80C0FFu, {}),
          item("compe_logo_frame", 57, 66, 66, 0xFF606060u, {})}},
        {"ranking_layout",
         {item("ranking_base", 0, 480, 272, 0x00000000u, {{1, 0, 0}}),
          item("ranking_place", 2, 0, 0, kPanel, {{3, 0, 0}})}},
        {"ranking_parts",
         {item("ranking_frame", 0, 480, 272, 0x00000000u, {}),
          item("ranking_list", 3, 0, 0, kPanel,
               join<ItemPart>({rows(range(6, 15), 20, 50, 20), {{5, 20, 24}}})),
          item("ranking_own", 16, 12, 12, 0xFFFF8000u, {}),
          item("ranking_title", 19, 200, 20, 0xFF304060u, {}),
          item("ranking_row", 33, 420, 18, 0xFF405070u,
               {{35, 0, 0}, {36, 30, 2}, {37, 250, 16}, {38, 300, 2}, {39, 410, 16}, {40, 2, 2}})}},
        {"total_layout",
         {item("total_base", 0, 480, 272, 0x00000000u, {{1, 0, 0}}),
          item("total_place", 2, 0, 0, kPanel, {{3, 0, 0}})}},
        {"total_parts",
         {item("total_frame", 0, 480, 272, 0x00000000u, {}),
          item("total_view", 3, 440, 230, kPanel,
               join<ItemPart>({grid(range(8, 52), 30, 30, 105, 16),
                               {{53, 380, 20}, {54, 395, 20}, {55, 410, 20}}})),
          item("total_page", 56, 100, 16, 0xFF304060u, {}),
          item("total_digit", 64, 12, 16, 0xFFFFFFFFu, {})}},
    };
    return namedLayoutPack(layouts);
}

// The sixteen profile ids 5..20 fill four rows of four. The narrow step of 45 replaces the default
// 110 to keep the columns within the 200-wide item: id 20, the last, stands at (155, 84).
std::vector<NamedLayout> hallOfFameMemberLayouts() {
    return {
        {"dendou_layout",
         {item("dendou_frame", 0, 480, 272, 0x00000000u, {{1, 0, 0}}),
          item("dendou_member", 2, 480, 272, 0x00000000u, {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}})}},
        {"dendou_parts",
         {item("dendou_view", 0, 300, 160, kPanel, {}),
          item("dendou_profile", 3, 200, 220, kPanel,
               grid(join<int32_t>({{5, 6, 7, 8}, range(9, 20)}), 20, 30, 45, 18)),
          item("dendou_position", 21, 16, 16, 0xFF20A020u, {}),
          item("dendou_title", 27, 220, 100, kPanel, {{29, 240, 40}, {30, 440, 56}, {31, 240, 70}}),
          item("dendou_comment", 33, 220, 100, kPanel, {{35, 240, 40}})}},
    };
}

std::vector<NamedLayout> magazineLayouts() {
    std::vector<ItemPart> coverBase;
    // One place for each of the 24 covers, all at the origin, since a cover fills the whole 480 x
    // 272.
    for (int32_t p = 1; p <= 24; ++p) {
        coverBase.push_back({p, 0, 0});
    }
    std::vector<QlvItemDesc> coverParts;
    for (int32_t p = 0; p < 24; ++p) {
        // Cover p owns the ids 8p to 8p + 7: the item itself at 8p and its parts at 8p + 2 to 8p +
        // 7. The logo is normally 8p + 5 with its partner just below, as 45 and 44 for cover 5.
        // Covers 3 and 4 differ, with logos 27 and 35, that is 8p + 3, which is why the first five
        // come from a table.
        const int32_t logo = p < 5 ? std::vector<int32_t>{5, 13, 21, 27, 35}[p] : 45 + 8 * (p - 5);
        // The first of two colour bands, normally 8p + 2. Covers 3 and 4 use 8p + 4 (28 and 36)
        // because their logo pair takes the two ids before it. Change both tables together, or a
        // cover gets the same part id twice.
        const int32_t colour =
            p < 5 ? std::vector<int32_t>{2, 10, 18, 28, 36}[p] : 42 + 8 * (p - 5);
        // The two bands are 40 high and lie at y 0 and y 232, so the lower one ends exactly at the
        // cover's bottom edge, 272.
        std::vector<ItemPart> parts = {{logo, 20, 16},
                                       {logo - 1, 20, 16},
                                       {8 * p + 6, 40, 200},
                                       {8 * p + 7, 40, 200},
                                       {colour, 0, 0, 0xFFFFFFFFu, 480, 40},
                                       {colour + 1, 0, 232, 0xFFFFFFFFu, 480, 40}};
        // The tint repeats after seven covers. The largest factor, 7, gives 0x70E150, which stays
        // within 24 bits, so the product never touches the 0xFF on top.
        coverParts.push_back(item("cover_" + std::to_string(p), 8 * p, 480, 272,
                                  0xFF000000u | (0x102030u * static_cast<uint32_t>(p % 7 + 1)),
                                  parts));
    }
    // The pieces shared by the covers take ids from 192 up, because the block of the last cover,
    // 23, ends at 191.
    coverParts.push_back(item("cover_logo_b", 197, 200, 40, 0xFFF0F0F0u, {}));
    coverParts.push_back(item("cover_logo_a", 192, 200, 40, 0xFFF0F060u, {}));
    coverParts.push_back(item("cover_headline", 202, 400, 30, 0xFFE04040u, {}));
    coverParts.push_back(item("cover_headline_b", 235, 400, 30, 0xFF40E040u, {}));
    // Both index grids have the same shape, with the part ids of the second 36 higher: 2 and 38,
    // 23 and 59, 34 and 70. Only part 37 exists in the second grid alone.
    std::vector<ItemPart> gridA = {{2, 20, 20}, {23, 400, 20}, {34, 20, 40}};
    std::vector<ItemPart> gridB = {{38, 20, 20}, {59, 400, 20}, {70, 20, 40}, {37, 300, 4}};
    // This loop counts from 1 and the next one from 0, yet both start at y 60: part 24 belongs to
    // the row of the text pair 3 and 4 and stands 10 to the left of it.
    for (int32_t i = 1; i <= 10; ++i) {
        const float y = 40.0f + 20 * static_cast<float>(i);
        gridA.push_back({23 + i, 240, y});
        gridB.push_back({59 + i, 240, y});
    }
    for (int32_t i = 0; i < 10; ++i) {
        const float y = 60.0f + 20 * static_cast<float>(i);
        // Each row takes two ids, the start and the end of its text: row 0 has 3 at (250, 60) and
        // 4 at (460, 74), row 9 has 21 and 22. Part 23 is already in use, so ten rows are the
        // limit of this numbering.
        gridA.push_back({3 + 2 * i, 250, y, kText});
        gridA.push_back({4 + 2 * i, 460, y + 14, kText});
        gridB.push_back({39 + 2 * i, 250, y, kText});
        gridB.push_back({40 + 2 * i, 460, y + 14, kText});
    }
    return {
        {"cover_layout", {item("cover_base", 0, 0, 0, 0xFFFFFFFFu, coverBase)}},
        {"cover_parts", coverParts},
        {"index_layout",
         {item("index_list", 0, 0, 0, 0xFFFFFFFFu,
               join<ItemPart>({rows(range(3, 7), 150, 80, 22), rows(range(8, 12), 150, 80, 22)})),
          item("index_cursor_a", 1, 220, 20, 0x60FFFFFFu, {}),
          item("index_cursor_b", 2, 220, 20, 0x60FFFFFFu, {})}},
        {"index_parts",
         {item("index_grid", 0, 480, 272, 0xFF203040u, gridA),
          item("index_grid_b", 35, 480, 272, 0xFF302040u, gridB),
          item("index_cell", 85, 220, 18, 0xFF405070u, {}),
          item("index_feature", 87, 200, 180, 0xFF506080u, {}),
          item("index_picture", 89, 180, 160, 0xFF8090A0u, {}),
          item("index_count", 130, 40, 16, 0xFFFFFFFFu, {}),
          item("index_month", 71, 40, 16, 0xFFFFFFFFu, {}),
          item("index_row_a", 148, 180, 20, 0xFF405070u,
               {{150, 0, 0}, {151, 4, 2}, {152, 176, 18}}),
          item("index_row_b", 143, 180, 20, 0xFF405070u,
               {{145, 0, 0}, {146, 4, 2}, {147, 176, 18}}),
          item("index_row_cursor", 153, 180, 20, 0x60FFFFFFu, {})}},
    };
}

Bytes recordTextFile() {
    std::vector<int32_t> ids = {500, 550};
    for (int32_t r : {600, 601, 602, 603}) {
        ids.push_back(r);
    }
    for (int32_t r = 610; r <= 622; ++r) {
        ids.push_back(r);
    }
    for (int32_t r = 700; r <= 710; ++r) {
        ids.push_back(r);
    }
    ids.push_back(800);
    ids.push_back(801);
    for (int32_t r = 900; r <= 938; ++r) {
        ids.push_back(r);
    }
    for (int32_t r = 1000; r <= 1009; ++r) {
        ids.push_back(r);
    }
    // These ids are taken from the information fixtures rather than copied, so a change to that
    // list reaches table 335 too. Nothing here filters out an id that is already in the list.
    for (int32_t id : informationTextIds()) {
        ids.push_back(id);
    }
    // The character collection's help lines.
    ids.push_back(160);
    ids.push_back(161);
    return labelMessageTable(335, 0, ids);
}

Bytes chronicleTextPack() {
    // The index in sets is the table's number within the pack, so a new table goes at the end to
    // leave the others where they are. Table 0 has a gap: it holds 0..301 and 400..533 and nothing
    // between.
    std::vector<std::vector<int32_t>> sets(7);
    for (int32_t i = 0; i <= 301; ++i) {
        sets[0].push_back(i);
    }
    for (int32_t i = 400; i <= 533; ++i) {
        sets[0].push_back(i);
    }
    // Tables 1 and 2 carry the same ids, 0..40.
    for (int32_t i = 0; i <= 40; ++i) {
        sets[1].push_back(i);
        sets[2].push_back(i);
    }
    for (int32_t i = 0; i <= 120; ++i) {
        sets[3].push_back(i);
    }
    sets[3].push_back(999);
    sets[3].push_back(1000);
    for (int32_t i = 0; i <= 237; ++i) {
        sets[4].push_back(i);
    }
    for (int32_t i = 0; i <= 30; ++i) {
        sets[5].push_back(i);
    }
    sets[5].push_back(1000);
    // This table's ids alternate, 0, 100, 1, 101 up to 9, 109, so unlike the other six it is not
    // in ascending order.
    for (int32_t i = 0; i <= 9; ++i) {
        sets[6].push_back(i);
        sets[6].push_back(100 + i);
    }
    return labelMessagePack(418, sets);
}

Bytes chronicleListTextFile() {
    return labelMessageTable(426, 0, range(0, 9));
}

}  // namespace stdfix
