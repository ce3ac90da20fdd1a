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
        listParts.push_back({4 + r, kX, kY + 18.0f + 17.0f * static_cast<float>(r)});
    }
    listParts.push_back({16, kX + 304, kY + 18});
    listParts.push_back({17, kX + 304, kY + 6});
    listParts.push_back({18, kX + 304, kY + 210});
    const std::vector<QlvItemDesc> layout = {
        colouredItem("youth_list", 2, 0, 0, 0xFFFFFFFFu, listParts, states(), kTicks)};
    // Row places: cursor, status, position, name (two), age (two), nationality (two), marker,
    // rank; the odd row's ids from 15, the even row's from 30.
    auto rowParts = [](int32_t first) {
        return std::vector<ItemPart>{{first, 0, 0},        {first + 1, 2, 3},
                                     {first + 2, 16, 2},   {first + 3, 34, 2, kTextColour},
                                     {first + 4, 150, 15}, {first + 5, 152, 2, kTextColour},
                                     {first + 6, 180, 15}, {first + 7, 182, 2, kTextColour},
                                     {first + 8, 250, 15}, {first + 9, 256, 3},
                                     {first + 12, 276, 2}};
    };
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
    for (int32_t c = 0; c < 35; ++c) {
        gridParts.push_back({9 + c, kGridX + 42.0f * static_cast<float>(c % 5),
                             kY + 4.0f + 22.0f * static_cast<float>(c / 5)});
    }
    std::vector<ItemPart> listParts = {
        {47, kListX + 196, kY}, {48, kListX + 196, kY + 156}, {49, kListX + 196, kY + 8}};
    for (int32_t r = 0; r < 7; ++r) {
        listParts.push_back({52 + r, kListX, kY + 4.0f + 20.0f * static_cast<float>(r)});
    }
    listParts.push_back({59, kListX, kY + 4.0f + 20.0f * 7});
    QlvItemDesc grid =
        colouredItem("number_grid", 0, 28, 16, 0xFFFFFFFFu, gridParts, states(), kTicks);
    // As the list rows' plate: 1 shown, 2 hidden.
    grid.anims.push_back(colourAnim(1, 0xFFFFFFFFu));
    grid.anims.push_back(colourAnim(2, 0x00000000u));
    const std::vector<QlvItemDesc> layout = {
        grid, colouredItem("number_list", 44, 0, 0, 0xFFFFFFFFu, listParts, states(), kTicks)};
    QlvItemDesc cell = row("number_cell", 0, 38, 20, 0xFFE8E8F0u,
                           {{4, 2, 2, 0xFFFFFFFFu}, {6, 0, 0}, {7, 6, 4}, {8, 14, 4}, {9, 22, 4}});
    cell.anims.push_back(colourAnim(1, 0xFFE8E8F0u));
    cell.anims.push_back(colourAnim(2, 0xFF607080u));
    std::vector<std::pair<int32_t, uint32_t>> free;
    std::vector<std::pair<int32_t, uint32_t>> taken;
    for (int32_t d = 0; d < 10; ++d) {
        free.push_back({11 + d, digitColour(d, false)});
        taken.push_back({23 + d, digitColour(d, true)});
    }
    free.push_back({23, 0x00000000u});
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

Bytes retireTextPack() {
    std::vector<int32_t> players;
    for (int32_t t = 0; t < 5; ++t) {
        players.push_back(1000 + 100 * t);
        players.push_back(2000 + 100 * t);
    }
    const std::vector<int32_t> staff = {1000, 1001, 1002, 1003, 1004};
    return labelMessagePack(430, {players, staff, staff, {10, 20, 30, 40, 41}});
}

Bytes studyTextPack(const std::vector<int32_t>& clubs) {
    return labelMessagePack(435, {clubs, clubs, {0, 1, 2, 3, 4}});
}

Bytes numberTextTable() {
    return labelMessageTable(442, 0, {100, 101, 110, 111});
}

std::vector<int32_t> personnelMenuTextIds() {
    std::vector<int32_t> ids = {1100,  1101, 1102, 1110, 1111, 1112, 1113,  10010, 11100,
                                11101, 1400, 1401, 1402, 1415, 1420, 11400, 11401};
    for (int32_t r = 0; r < 8; ++r) {
        ids.push_back(1410 + r);
    }
    return ids;
}

std::vector<std::pair<int32_t, Bytes>> personnelMenuFiles() {
    std::vector<int32_t> clubs;
    for (int32_t id = 1; id < 238; ++id) {
        clubs.push_back(id);
    }
    return {{223, numberSetPack()},  {250, studyPack()},          {261, youthListPack()},
            {430, retireTextPack()}, {435, studyTextPack(clubs)}, {442, numberTextTable()}};
}

}  // namespace stdfix
