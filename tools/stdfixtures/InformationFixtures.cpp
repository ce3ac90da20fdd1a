/*
 * Supplies the message ids, texts and layouts for a group of information pages, and two packs
 * built from them. The layouts are lists of parts with ids and positions, which colouredItem turns
 * into items with a panel size, a colour and a set of animation ids. Some items are adjusted after
 * they are built, before being returned or packed. Ids and places are bound together across items:
 * a picture's size often equals that of the part or row it belongs to.
 */
#include "tools/stdfixtures/InformationFixtures.h"

#include "tools/stdfixtures/CollectionFixtures.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"

namespace stdfix {

namespace {

// One animation length shared by all the items built here.
constexpr uint16_t kTicks = 4;

}  // namespace

std::vector<std::pair<int32_t, const char*>> informationCommonTexts() {
    return {{166, "Information"}, {167, "Club"},       {168, "World"},      {169, "Club records"},
            {170, "Collections"}, {171, "Management"}, {172, "History"},    {173, "Sponsors"},
            {174, "Supporters"},  {175, "Condition"},  {176, "Staff talk"}, {177, "Condition list"},
            {178, "Club score"},  {179, "League"},     {180, "Totals"},     {181, "National team"},
            {182, "Map"},         {183, "Characters"}, {184, "Events"}};
}

std::vector<int32_t> informationTextIds() {
    std::vector<int32_t> ids;
    // Each of the five steps adds a pair 20000 apart: 10 with 20010, up to 14 with 20014.
    for (int32_t r = 0; r < 5; ++r) {
        ids.push_back(10 + r);
        ids.push_back(20010 + r);
    }
    for (int32_t role = 0; role < 9; ++role) {
        ids.push_back(140 + role);  // the national team page's role guides
    }
    for (int32_t id : {20,  21,  22,  23,  30,  31,  40,  41,  10030, 110, 111, 120,
                       121, 130, 131, 132, 150, 151, 152, 200, 201,   202, 203}) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<QlvItemDesc> teamDetailOtherItems() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    // The other club's view: part slots 48-50, 53, 60, 64, 71-74, text pairs 51-52, 54-55,
    // 56-57, 58-59 and 62-63, the chart 61.
    std::vector<ItemPart> p = {{48, 300, 20}, {49, 316, 20},  {50, 332, 20}, {53, 10, 40},
                               {60, 10, 80},  {61, 360, 140}, {64, 220, 90}, {71, 300, 50},
                               {72, 324, 50}, {73, 348, 50},  {74, 380, 20}};
    const int32_t pairs[5][2] = {{51, 52}, {54, 55}, {56, 57}, {58, 59}, {62, 63}};
    // Each pair marks two opposite corners of a text's box: the first id is the upper left, the
    // second lies 220 to the right and 16 below. The rows are 22 apart, so 51 and 52 sit at y 14
    // and 30, and 62 and 63 at 102 and 118.
    for (int32_t k = 0; k < 5; ++k) {
        const float y = 14.0f + 22.0f * static_cast<float>(k);
        p.push_back({pairs[k][0], 60, y});
        p.push_back({pairs[k][1], 280, y + 16});
    }
    p.push_back({40, 10, 196, 0xFFFFFFFFu, 80, 10});
    p.push_back({41, 100, 196, 0xFFFFFFFFu, 80, 10});
    // Parts 65 to 70 run down from y 128 to 193, 13 apart.
    for (int32_t i = 0; i < 6; ++i) {
        p.push_back({65 + i, 200, 128.0f + 13.0f * static_cast<float>(i)});
    }
    QlvItemDesc view =
        colouredItem("team_detail_other", 43, 440, 220, 0xFF302048u, p, states, kTicks);
    // The part list carries only ids, places, colours and sizes, so the names are set on the
    // finished item, found by id. The slider number is the id less 64: 65 becomes L1 and 70
    // becomes L6.
    for (QlvPartDesc& part : view.parts) {
        if (part.id == 40) {
            part.name = "1st_color";
        } else if (part.id == 41) {
            part.name = "2nd_color";
        } else if (part.id >= 65 && part.id <= 70) {
            part.name = "pos_senjutsu_slider_L" + std::to_string(part.id - 64);
        }
    }
    const std::vector<ItemPart> comment = {{80, 20, 20}, {81, 300, 36}, {82, 20, 60}};
    // The mark has just the animations 0x4c and 0x4d, without the common states that the two views
    // carry.
    return {view, colouredItem("club_mark", 75, 18, 18, 0xFFE0C040u, {}, {0x4c, 0x4d}, kTicks),
            colouredItem("club_comment", 78, 400, 140, 0xF0204060u, comment, states, kTicks)};
}

std::vector<NamedLayout> photoTalkLayouts() {
    // The common states are the base of every item here; the kind picture and the photo each
    // extend their own copy, so that their extra animations do not reach the carrier or the view.
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    const std::vector<ItemPart> view = {{2, 10, 10, 0xFFFFFFFFu, 120, 150},
                                        {3, 300, 10, 0xFFFFFFFFu, 60, 60},
                                        {4, 140, 10},
                                        {5, 300, 26},
                                        {6, 140, 60},
                                        {8, 140, 34},
                                        {9, 300, 50},
                                        {10, 140, 110}};
    std::vector<int32_t> kinds = states;
    // The talk kind's picture gets five further animations, 13 to 17.
    for (int32_t a = 13; a <= 17; ++a) {
        kinds.push_back(a);
    }
    std::vector<int32_t> photos = states;
    // The photo gets twelve further animations, 1 to 12. Its 120 x 150 size is that of the view's
    // part 2, as the kind picture's 60 x 60 is that of part 3.
    for (int32_t a = 1; a <= 12; ++a) {
        photos.push_back(a);
    }
    return {{"layout",
             {colouredItem("photo_talk_carrier", 0, 0, 0, 0xFFFFFFFFu, {{1, 20, 30}, {2, 20, 30}},
                           states, kTicks)}},
            {"parts",
             {colouredItem("photo_talk", 0, 440, 170, 0xF0203040u, view, states, kTicks),
              colouredItem("talk_kind", 12, 60, 60, 0xFFC08040u, {}, kinds, kTicks)}},
            {"photo", {colouredItem("staff_photo", 0, 120, 150, 0xFF8090A0u, {}, photos, kTicks)}}};
}

Bytes managementGraphPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    // Part 15 carries the history's four tabs, right of the header.
    std::vector<ItemPart> list = {{1, 10, 4}, {7, 440, 24}, {8, 440, 200}, {15, 290, 2}};
    // Rows 2 to 6 start at y 24, 60, 96, 132 and 168. The step of 36 leaves a gap of 2 between
    // rows 34 high. Parts 7 and 8, at y 24 and 200, are 176 apart, the height of the scroll bar
    // item.
    for (int32_t r = 0; r < 5; ++r) {
        list.push_back({2 + r, 10, 24.0f + 36 * static_cast<float>(r)});
    }
    std::vector<ItemPart> header;
    // Header slots 3 to 10 stand 52 apart, from x 8 to x 372.
    for (int32_t s = 0; s < 8; ++s) {
        header.push_back({3 + s, 8.0f + 52 * static_cast<float>(s), 4});
    }
    // A row: the label's digits at 1..3, the value's from 4 (right to left), the sign at 12,
    // the bars at 10, 12, 13 and 15 under the figures, the unit at 14.
    auto row = [&](const std::string& name, int32_t id, int32_t cursor) {
        // The three row kinds share this builder and differ in name, item id, cursor part id and
        // the place of part 12.
        std::vector<ItemPart> p;
        // Digits go from right to left, the lowest id being the rightmost: label parts 1, 2 and 3
        // lie at x 40, 30 and 20.
        for (int32_t d = 0; d < 3; ++d) {
            p.push_back({1 + d, 40.0f - 10 * static_cast<float>(d), 4});
        }
        // The value has eight digit places in the same order, part 4 at x 200 down to part 11 at x
        // 130.
        for (int32_t d = 0; d < 8; ++d) {
            p.push_back({4 + d, 200.0f - 10 * static_cast<float>(d), 4});
        }
        for (int32_t k : {12, 13, 14, 15, 16}) {
            // Part 12 lies at (60, 20) under the figures, except in item 69, where it moves up to
            // (110, 4) in the line of the digits.
            if (k == 12 && id != 69) {
                p.push_back({12, 60, 20});
            } else if (k == 12) {
                p.push_back({12, 110, 4});
            } else {
                // Part 14 stays in the digits' line at y 4, while 13, 15 and 16 go to y 12, 16 and
                // 18.
                p.push_back({k, 60, k == 14 ? 4.0f : 12.0f + 2 * static_cast<float>(k - 13)});
            }
        }
        // The cursor's place has a different id in each row kind, so the caller passes it in: 68
        // for item 41, 96 for item 69 and 119 for item 97.
        p.push_back({cursor, 0, 0});
        // Works on a copy, as the states are captured by reference and shared with the other
        // items.
        std::vector<int32_t> anims = states;
        for (int32_t a : {121, 122, 123, 124, 125, 126, 127, 128, 22, 23, 25, 26, 28, 29}) {
            anims.push_back(a);
        }
        return colouredItem(name, id, 420, 34, 0xFFE8ECF0u, p, anims, kTicks);
    };
    // The bar has the rows' animations from 121 to 128 except 126, and none of the common states.
    std::vector<int32_t> barAnims = {121, 122, 123, 124, 125, 127, 128};
    std::vector<int32_t> legendAnims = idRange(32, 39);
    // The figures view: money texts between parts 2-3 .. 10-11, the club name between 12-13.
    std::vector<ItemPart> top = {{12, 180, 8}, {13, 420, 8}};
    // Each money text is a box given by two corners, the second 270 to the right and 16 below. The
    // last pair, 10 and 11, lies at y 140 and 156, still inside the panel's height of 170.
    for (int32_t k = 0; k < 5; ++k) {
        const float y = 36.0f + 26.0f * static_cast<float>(k);
        top.push_back({2 + 2 * k, 150, y});
        top.push_back({3 + 2 * k, 420, y + 16});
    }
    QlvItemDesc topView = colouredItem("top_view", 0, 440, 170, 0xFF203048u, top, states, kTicks);
    // Must come before the layout table below, which takes a copy of this item.
    topView.parts[0].inherit = kKeepAllButColour;  // white texts on the panel
    std::vector<ItemPart> tabs;
    // Tabs 15 to 18 are 36 wide and 40 apart, so the last ends at x 156 of the item's 160. The tab
    // frame, item 19, has the size of one tab and can be laid over any of them, as the cursor item
    // has the size of one row.
    for (int32_t t = 0; t < 4; ++t) {
        tabs.push_back({15 + t, 40.0f * static_cast<float>(t), 0, 0xFF607080u, 36, 14});
    }
    std::vector<NamedLayout> layouts = {
        {"management_graph_layout",
         {colouredItem("graph_list", 0, 460, 220, 0xFFF8F8F8u, list, states, kTicks,
                       {"L_move", "R_move"})}},
        {"management_top_layout",
         {colouredItem("top_carrier", 0, 0, 0, 0xFFFFFFFFu, {{1, 20, 24}}, states, kTicks)}},
        {"management_top_parts", {topView}},
        {"management_graph_parts",
         {colouredItem("graph_header", 0, 440, 20, 0xFFB8C0C8u, header, states, kTicks),
          colouredItem("graph_tabs", 11, 160, 14, 0xFF404850u, tabs, states, kTicks),
          colouredItem("graph_tab_frame", 19, 36, 14, 0x80FFFF60u, {}, states, kTicks),
          colouredItem("graph_legend", 31, 40, 12, 0xFF404040u, {}, legendAnims, kTicks),
          row("graph_row_c", 41, 68), row("graph_row_a", 69, 96), row("graph_row_bd", 97, 119),
          colouredItem("graph_bar", 120, 0, 0, 0xFF2060C0u, {{1, 0, 0, 0xFF2060C0u, 200, 6}},
                       barAnims, kTicks),
          colouredItem("graph_digit", 130, 8, 12, 0xFF202020u, {}, idRange(0, 9), kTicks),
          colouredItem("graph_sign", 131, 8, 12, 0xFFC02020u, {}, {0, 1}, kTicks),
          colouredItem("graph_unit", 132, 12, 12, 0xFF202020u, {}, {0}, kTicks),
          colouredItem("graph_scroll", 140, 6, 176, 0xFF808890u, {}, states, kTicks),
          colouredItem("graph_knob", 145, 6, 20, 0xFF404850u, {}, states, kTicks),
          colouredItem("graph_cursor", 150, 420, 34, 0x60FFFFFFu, {}, states, kTicks)}}};
    // The collections' grids share the pack.
    for (NamedLayout& l : collectionLayouts()) {
        layouts.push_back(std::move(l));
    }
    return namedLayoutPack(layouts);
}

std::vector<int32_t> clubCommentIds() {
    return {100, 101, 102};
}

// The pack 199 goes in before file 19, whatever the map's order. A file that is not in the map is
// left out without an error, so the set can hold two members, one or none.
Bytes informationClubListSet(const std::map<int32_t, Bytes>& files) {
    std::vector<std::pair<int32_t, Bytes>> members;
    for (int32_t id : {199, 19}) {
        if (const auto it = files.find(id); it != files.end()) {
            members.push_back({id, it->second});
        }
    }
    return staffStepSetPack(members);
}

}  // namespace stdfix
