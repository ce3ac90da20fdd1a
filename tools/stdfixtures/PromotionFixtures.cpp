/*
 * Describes the promotion screens' sample data by hand: layout items built of coloured quads with
 * numbered parts, and message tables built from id lists. The helpers item and marker add the
 * shared ticks and animation lists and pass the rest to colouredItem, so the functions after them
 * hold little but ids, sizes and places. Most layouts are returned as descriptions for a caller to
 * pack, while promotionPlanPack packs its own two. promotionFiles comes last in the flow: it takes
 * the finished texts, copies some of them into set 283 and then adds the two packs. Nothing here
 * keeps state between calls.
 */
#include "tools/stdfixtures/PromotionFixtures.h"

#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kText = 0xFF202020u;

std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// Without further arguments an item gets the cursor states and no named animations. The default
// list is built afresh on each call, and since named comes last, a caller that wants "L_move" and
// "R_move" has to pass states() explicitly before it.
QlvItemDesc item(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<ItemPart>& parts, const std::vector<int32_t>& anims = states(),
                 const std::vector<std::string>& named = {}) {
    return colouredItem(name, id, w, h, colour, parts, anims, kTicks, named);
}

// Animations first..last after the cursor states, so that a played id shows.
std::vector<int32_t> statesAnd(int32_t first, int32_t last) {
    std::vector<int32_t> a = states();
    for (int32_t id : idRange(first, last)) {
        a.push_back(id);
    }
    return a;
}

// A picture item whose animation n tints it by n (so that the played animation shows).
QlvItemDesc marker(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                   int32_t first, int32_t last) {
    return item(name, id, w, h, colour, {}, statesAnd(first, last));
}

// Cells 6, 7 and 8 of the select grid repeat the points of places 1, 2 and 3, so the cursor lands
// on the views placed there. Move a place and its cell together.
std::vector<QlvItemDesc> infoLayout() {
    std::vector<QlvItemDesc> l = {
        item("promo_info_places", 0, 0, 0, 0xFFFFFFFFu,
             {{1, 120, 40}, {2, 20, 40}, {3, 250, 40}, {4, 250, 30}}),
        item("promo_info_select", 5, 0, 0, 0xFFFFFFFFu, {{6, 120, 40}, {7, 20, 40}, {8, 250, 40}},
             states(), {"L_move", "R_move"})};
    return l;
}

// A text with a known extent is a pair of parts: the kText part is its top left corner and the
// next id its bottom right, as 2 at (8, 6) and 3 at (200, 20) for the name. The select cell has
// the view's 210 x 200 so that it covers the view whole.
std::vector<QlvItemDesc> infoParts() {
    return {item("promo_info_view", 0, 210, 200, 0xFFE8ECF0u,
                 {{2, 8, 6, kText},
                  {3, 200, 20},
                  {4, 8, 26},
                  {5, 140, 26, kText},
                  {6, 200, 40},
                  {7, 140, 50},
                  {8, 140, 70, kText},
                  {9, 200, 84},
                  {10, 8, 118, kText}}),
            marker("promo_player_mark", 12, 16, 16, 0xFF40A040u, 13, 14),
            item("promo_select_cell", 15, 210, 200, 0x40FFFF00u, {})};
}

// Entries 5..8 run down the left column and 9..12 down the right one, though the list is written
// row by row. The rows are 30 apart and the columns 192, which leaves room for the 190 x 28 quad
// of promo_half_week.
std::vector<QlvItemDesc> settingLayout() {
    std::vector<ItemPart> list = {{5, 8, 30},    {9, 200, 30},  {6, 8, 60},     {10, 200, 60},
                                  {7, 8, 90},    {11, 200, 90}, {8, 8, 120},    {12, 200, 120},
                                  {13, 300, 30}, {14, 300, 24}, {15, 300, 150}, {16, 300, 30},
                                  {17, 300, 146}};
    return {item("promo_summary_place", 0, 0, 0, 0xFFFFFFFFu, {{1, 310, 60}}),
            item("promo_setting_carrier", 2, 0, 0, 0xFFFFFFFFu, {{3, 10, 6}}),
            item("promo_setting_list", 4, 0, 0, 0xFFFFFFFFu, list)};
}

std::vector<QlvItemDesc> settingParts() {
    std::vector<ItemPart> summary = {{3, 8, 120, kText}, {5, 8, 70}, {6, 30, 70, kText},
                                     {7, 150, 84},       {8, 8, 92}, {9, 30, 92, kText}};
    // Counter places 11..15 stand at x 8, 38, 68, 98 and 128. The counter quad is 28 wide, so
    // neighbours keep a gap of 2 and the last one ends at 156, inside the 160 of the summary.
    for (int32_t c = 0; c < 5; ++c) {
        summary.push_back({11 + c, 8.0f + 30.0f * static_cast<float>(c), 8});
    }
    std::vector<ItemPart> half = {
        {19, 2, 2},    {20, 20, 2},         {21, 36, 2},   {22, 56, 2},        {23, 76, 2, kText},
        {24, 180, 14}, {25, 2, 16},         {26, 120, 16}, {32, 140, 16},      {33, 160, 16},
        {34, 0, 0},    {35, 76, 16, kText}, {36, 120, 26}, {37, 76, 2, kText}, {38, 120, 12}};
    // The ids rise from right to left: 27 sits at x 110 and 31 at x 86. The step of 6 is the width
    // of the digit quads, so neighbouring digits touch without overlapping.
    for (int32_t d = 0; d < 5; ++d) {
        half.push_back({27 + d, 110.0f - 6.0f * static_cast<float>(d), 16});
    }
    return {
        item("promo_summary", 0, 160, 170, 0xFFE0E4F0u, summary),
        item("promo_tabs", 43, 180, 20, 0xFFB0B8C8u, {{47, 0, 0}, {48, 60, 0}, {49, 120, 0}}),
        item("promo_tab_frame", 50, 60, 20, 0x80FFFF00u, {}),
        item("promo_counter", 52, 28, 16, 0xFFF0F0F0u, {{54, 0, 0}, {55, 20, 0}, {56, 14, 0}}),
        marker("promo_category_icon", 57, 12, 12, 0xFF4080C0u, 58, 68),
        marker("promo_digit", 70, 6, 10, 0xFF202020u, 71, 81),
        item("promo_half_week", 17, 190, 28, 0xFFD8DCE8u, half),
        item("promo_second_slot", 39, 100, 28, 0xFFE8E8F0u, {{41, 40, 8}, {42, 0, 0}}),
        marker("promo_week", 83, 14, 12, 0xFF606060u, 84, 87),
        marker("promo_half", 89, 12, 12, 0xFF808080u, 90, 91),
        marker("promo_gauge", 93, 40, 6, 0xFF40C040u, 94, 103),
        marker("promo_gate_digit", 106, 6, 10, 0xFF202020u, 107, 117),
        marker("promo_level", 119, 12, 12, 0xFFC08040u, 120, 122),
        item("promo_row_cursor", 124, 190, 28, 0x80FFFF00u, {}),
        item("promo_bar", 131, 6, 110, 0xFF404040u, {}),
        item("promo_knob", 133, 6, 20, 0xFFC0C0C0u, {}),
        item("promo_arrow", 126, 8, 8, 0xFFFFFFFFu, {}),
        marker("promo_unit", 135, 10, 10, 0xFF202020u, 136, 137),
    };
}

}  // namespace

// The names are the keys of the four layouts. Item ids restart in each of them (item 0 occurs in
// all four), so an id means something only together with its layout's name.
std::vector<NamedLayout> promotionLayouts() {
    return {{"promo_info_layout", infoLayout()},
            {"promo_info_parts", infoParts()},
            {"promo_setting_layout", settingLayout()},
            {"promo_setting_parts", settingParts()}};
}

std::vector<QlvItemDesc> promotionListPartItems() {
    std::vector<ItemPart> tabs;
    // Each tab puts two parts on one point: 169 + c with a colour and a size of 40 x 16 of its
    // own, and the plain cell 174 + c. Tabs start at x 4, 48, 92, 136 and 180, so the last ends at
    // 220 within the 224 of the item. A sixth tab would make 169 + c run into id 174.
    for (int32_t c = 0; c < 5; ++c) {
        const float x = 4.0f + 44.0f * static_cast<float>(c);
        tabs.push_back({169 + c, x, 2, 0xFFFFFFFFu, 40, 16});
        tabs.push_back({174 + c, x, 2});
    }
    // Both row looks share one shape, with part ids counted from the item's own id: 182 takes
    // 183..188 and 190 takes 191..196. A new row look needs six free ids after its own.
    auto row = [](const std::string& name, int32_t id, uint32_t colour) {
        return item(name, id, 190, 16, colour,
                    {{id + 1, 0, 0},
                     {id + 2, 20, 1, kText},
                     {id + 3, 140, 15},
                     {id + 4, 144, 1, kText},
                     {id + 5, 186, 15},
                     {id + 6, 4, 2}});
    };
    return {item("promo_category_tabs", 165, 224, 20, 0xFF506070u, tabs),
            item("promo_category_frame", 179, 44, 20, 0x80FFFF00u, {}),
            item("promo_pick_header", 180, 190, 10, 0xFF505860u, {}),
            row("promo_pick_row_odd", 182, 0xFFD0D8E0u),
            row("promo_pick_row_even", 190, 0xFFF0F0F0u),
            item("promo_pick_footer", 198, 190, 8, 0xFF505860u, {}),
            marker("promo_pick_mark", 200, 12, 12, 0xFF40A040u, 201, 202)};
}

QlvItemDesc promotionListLayoutItem() {
    std::vector<ItemPart> places = {{66, 4, 0}, {67, 4, 24}};
    // Eleven rows, ids 68..78, from y 34 to y 194 in steps of the row height 16. The 10-high
    // header placed at y 24 ends just where row 68 begins. Another row would take id 79, which
    // belongs to an arrow.
    for (int32_t r = 0; r <= 10; ++r) {
        places.push_back({68 + r, 4, 34.0f + 16.0f * static_cast<float>(r)});
    }
    places.push_back({79, 196, 30});
    places.push_back({80, 196, 200});
    // The track's ends 81 and 82 share the y of the first and the last row, 34 and 194, and the
    // bar 83 starts at the upper end. Change them along with the row count or the step.
    places.push_back({81, 196, 34});
    places.push_back({82, 196, 194});
    places.push_back({83, 196, 34});
    return item("promo_pick_list", 65, 0, 0, 0xFFFFFFFFu, places);
}

std::vector<NamedLayout> promotionCommonLayouts() {
    // The photo carries the single animation 0x10000 instead of the full list of cursor states.
    const std::vector<int32_t> loop = {0x10000};
    return {
        {"promo_photo", {colouredItem("promo_photo", 0, 121, 83, 0xFFFFFFFFu, {}, loop, kTicks)}}};
}

Bytes promotionPlanPack() {
    std::vector<QlvItemDesc> layout = {
        item("plan_places", 0, 0, 0, 0xFFFFFFFFu, {{1, 200, 20}, {4, 196, 16}}),
        item("plan_level_carrier", 2, 0, 0, 0xFFFFFFFFu, {{3, 40, 140}, {5, 40, 140}})};
    std::vector<ItemPart> detail = {{11, 140, 6, kText},
                                    {12, 270, 20},
                                    {13, 140, 26, kText},
                                    {14, 270, 40},
                                    {15, 8, 110, kText}};
    // Panels 17..21 start at x 140 and step by 26, two more than the width of plan_category. The
    // fifth starts at 244 and ends at 268, inside the 272 of the detail view. Panel 22 stands
    // apart at the upper left, so it is added after the loop.
    for (int32_t k = 0; k < 5; ++k) {
        detail.push_back({17 + k, 140.0f + 26.0f * static_cast<float>(k), 60});
    }
    detail.push_back({22, 8, 8});
    // plan_detail goes through item and not marker because it needs both parts and animations of
    // its own; marker passes an empty part list.
    std::vector<QlvItemDesc> parts = {
        item("plan_frame", 0, 280, 220, 0x40203040u, {}),
        item("plan_level", 2, 120, 24, 0xFFB0B8C8u, {{5, 0, 0}}, states(), {"L_move", "R_move"}),
        item("plan_detail", 6, 272, 208, 0xFFE8ECF0u, detail, statesAnd(7, 9)),
        item("plan_category", 23, 24, 40, 0xFFF0F0F0u, {{25, 6, 2}, {26, 6, 22}, {27, 0, 22}}),
        marker("plan_category_icon", 28, 12, 12, 0xFF4080C0u, 29, 33),
        marker("plan_digit", 35, 6, 10, 0xFF202020u, 36, 46),
    };
    return namedLayoutPack({{"plan_layout", layout}, {"plan_parts", parts}});
}

std::vector<std::pair<int32_t, Bytes>> promotionTextFiles() {
    // One id list serves the tables that are keyed by promotion, so a new promotion id is added
    // here once and reaches them together.
    const std::vector<int32_t> promotions = idRange(0, 64);
    std::vector<int32_t> sequence = {100, 101, 102,  103,  200,  201,  202,   203,   300,  302,
                                     304, 305, 1000, 1001, 1002, 1003, 10000, 10001, 10002};
    return {{369, labelMessageTable(369, 0, promotions)},
            {370, labelMessageTable(370, 0, promotions)},
            {372, labelMessageTable(372, 0, idRange(1, 6))},
            {373, labelMessageTable(373, 0, idRange(0, 17))},
            {374, labelMessageTable(374, 0, promotions)},
            {376, labelMessageTable(376, 0, idRange(0, 100))},
            {377, labelMessageTable(377, 0, idRange(0, 100))},
            {378, labelMessageTable(378, 0, idRange(0, 5))},
            {379, labelMessageTable(379, 0, promotions)},
            {380, labelMessageTable(380, 0, promotions)},
            {381, labelMessageTable(381, 0, promotions)},
            {382, labelMessageTable(382, 0, promotions)},
            {383, labelMessageTable(383, 0, sequence)},
            {305, labelMessageTable(305, 0, idRange(0, 31))}};
}

std::vector<std::pair<int32_t, Bytes>> promotionFiles() {
    std::vector<std::pair<int32_t, Bytes>> files = promotionTextFiles();
    std::vector<std::pair<int32_t, Bytes>> set;
    // The tables stay in files as standalone entries and are copied into the set as well. The set
    // follows the order of files (369, 370, 376 and so on), not that of the condition. Entries are
    // appended to files only after the loop, since growing the vector inside it would invalidate
    // the references id and data.
    for (const auto& [id, data] : files) {
        if (id == 377 || id == 376 || id == 378 || id == 370 || id == 379 || id == 383 ||
            id == 369) {
            set.push_back({id, data});
        }
    }
    files.push_back({283, staffStepSetPack(set)});
    files.push_back({235, promotionPlanPack()});
    return files;
}

}  // namespace stdfix
