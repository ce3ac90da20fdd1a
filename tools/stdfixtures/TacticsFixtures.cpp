/*
 * Supplies the items of the tactics and priority list screens as lists, not as packed bytes, with
 * coloured quads for pictures. Apart from the pitch view, the board root and the markers, which
 * set their places by hand, the items go through item, which turns a list of part ids into a grid
 * of places and adds the cursor state animations. tacticsScreenLayouts pairs each list with its
 * layout name, while the two priority list functions return theirs unnamed. No state is kept, so
 * each call builds its lists anew.
 */
#include "tools/stdfixtures/TacticsFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

std::vector<int32_t> span(int32_t first, int32_t last) {
    return idRange(first, last);
}

// Works on its own copy of a, so the caller's list stays as it was. The order is kept and
// duplicates are not removed.
std::vector<int32_t> join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An item of size w x h whose parts lie in rows of `columns`, `dx` and `dy` apart, playing the
// cursor states and the extra animations.
QlvItemDesc item(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<int32_t>& parts, const std::vector<int32_t>& extra = {},
                 int32_t columns = 2, float dx = 110, float dy = 18) {
    std::vector<ItemPart> p;
    // A part's place comes from its index k in the list, not from its id, so inserting an id moves
    // all those after it. With 6 columns 36 apart, k = 5 lies at (186, 4) and k = 6 opens the next
    // row at (6, 22). columns must be above zero, as it is the divisor.
    for (size_t k = 0; k < parts.size(); ++k) {
        p.push_back({parts[k], 6.0f + dx * static_cast<float>(k % static_cast<size_t>(columns)),
                     4.0f + dy * static_cast<float>(k / static_cast<size_t>(columns))});
    }
    // The ids in extra are added after 0x10000..0x10010 and do not replace them.
    QlvItemDesc d =
        colouredItem(name, id, w, h, colour, p, join(span(0x10000, 0x10010), extra), kTicks);
    // Relies on colouredItem returning at least one part even when p is empty. Items built without
    // this function set the same value themselves, so a change here has to be repeated for the
    // pitch view, the board root and the markers.
    d.parts[0].inherit = kKeepAllButColour;
    return d;
}

std::vector<QlvItemDesc> simpleSettingParts() {
    std::vector<QlvItemDesc> items;
    // The pitch view: the pitch corners 2 and 3, the indicator places 4..14.
    QlvItemDesc pitch = colouredItem("setting_pitch", 0, 220, 180, 0xFF2E7D32u,
                                     {{2, 20, 20},
                                      {3, 220, 190},
                                      {4, 230, 30},
                                      {5, 230, 60},
                                      {6, 230, 90},
                                      {7, 10, 60},
                                      {8, 10, 80},
                                      {9, 10, 100},
                                      {10, 10, 120},
                                      {11, 10, 140},
                                      {12, 60, 196},
                                      {13, 110, 196},
                                      {14, 160, 196}},
                                     span(0x10000, 0x10010), kTicks);
    pitch.parts[0].inherit = kKeepAllButColour;
    items.push_back(pitch);
    items.push_back(item("setting_sliders", 15, 200, 120, 0xFF303848u, span(18, 29)));
    // Each bar owns a block of six ids, the item and the five animations after it: base 30 plays
    // 31..35 and the next bar starts at 36.
    for (int32_t base : {30, 36, 42}) {
        items.push_back(item("setting_bar_" + std::to_string(base), base, 12, 12, 0xFFE0C040u, {},
                             span(base + 1, base + 5)));
    }
    items.push_back(item("setting_line", 48, 12, 4, 0xFFFFFFFFu, {}));
    items.push_back(item("setting_marker", 50, 8, 8, 0xFFFFFFFFu, {55}, span(51, 54)));
    // The rows also step by six ids. The last one, e = 4, is item 80 with animations 81..85, right
    // before setting_pages at 86, so there is no room for a sixth row.
    for (int32_t e = 0; e < 5; ++e) {
        items.push_back(item("setting_row_" + std::to_string(e), 56 + 6 * e, 16, 6, 0xFFC0C0FFu, {},
                             span(57 + 6 * e, 61 + 6 * e)));
    }
    items.push_back(item("setting_pages", 86, 120, 20, 0xFF404050u, {89, 90}));
    items.push_back(item("setting_page_frame", 91, 56, 18, 0x80FFFFFFu, {}));
    items.push_back(item("setting_info", 92, 220, 40, 0xFF303040u, span(94, 97)));
    // The empty list fills extra so that the column count can follow it. In one column, part 100
    // lies at y = 4 and part 108 at y = 148.
    items.push_back(item("setting_menu", 98, 200, 70, 0xFF202830u, span(100, 108), {}, 1));
    items.push_back(item("setting_menu_frame", 109, 190, 18, 0x80FFFFFFu, {}));
    // 24 parts in 4 columns make six rows, from 112 at (6, 4) to 135 at (336, 94). List b has the
    // same shape, so a row number means the same height in both.
    items.push_back(item("setting_list_a", 110, 220, 120, 0xFF203040u, span(112, 135), {}, 4));
    items.push_back(item("setting_list_b", 136, 220, 120, 0xFF302040u, span(138, 161), {}, 4));
    items.push_back(item("setting_list_frame", 162, 200, 18, 0x80FFFFFFu, {}));
    items.push_back(item("setting_mark_a", 163, 10, 10, 0xFFFFE000u, {}));
    items.push_back(item("setting_mark_b", 164, 10, 10, 0xFFFFE000u, {}));
    return items;
}

std::vector<QlvItemDesc> detailSettingParts() {
    std::vector<QlvItemDesc> items;
    // Six columns keep the groups of parts on rows of their own: 3..8, 9..14 and 15..20, with 21
    // alone on the fourth.
    items.push_back(item("detail_grid", 0, 240, 160, 0xFF202830u, span(3, 21), {}, 6, 36));
    items.push_back(item("detail_indicator", 23, 10, 10, 0xFFFFFFFFu, {}, {24, 25}));
    items.push_back(item("detail_frame", 28, 200, 18, 0x80FFFFFFu, {}));
    items.push_back(item("detail_ok", 31, 40, 18, 0xFF40A040u, {}));
    // Five parts in five columns never leave the first row, so the dy of 0 has no effect. k = 5
    // gives item 64 with parts 65..69.
    for (int32_t k = 0; k < 6; ++k) {
        items.push_back(item("detail_slider_" + std::to_string(k), 34 + 6 * k, 200, 16, 0xFF304050u,
                             span(35 + 6 * k, 39 + 6 * k), {}, 5, 30, 0));
    }
    return items;
}

std::vector<QlvItemDesc> gameplanParts() {
    std::vector<QlvItemDesc> items;
    items.push_back(item("plan_list", 0, 200, 70, 0xFF202830u, {2, 3, 4}, {}, 1));
    // Each list starts three ids after its editor in grids, so the two arrays must stay in step.
    // Of the 17 cells in 4 columns the last, such as 24, lies alone on the fifth row at (6, 76).
    const std::vector<int32_t> cells[3] = {span(8, 24), span(28, 44), join(span(48, 64), {})};
    const int32_t grids[3] = {5, 25, 45};
    for (int32_t p = 0; p < 3; ++p) {
        items.push_back(item("plan_editor_" + std::to_string(p), grids[p], 240, 120, 0xFF203040u,
                             cells[p], {}, 4, 56));
    }
    items.push_back(item("plan_field_option", 65, 100, 16, 0xFF404060u, {67, 68}));
    items.push_back(item("plan_field_condition", 69, 100, 16, 0xFF406040u, {71, 72}));
    items.push_back(item("plan_field_mode", 73, 100, 16, 0xFF604040u, {75, 76}));
    items.push_back(item("plan_switch", 77, 20, 12, 0xFFE0E0E0u, {}, {78}));
    // In each of the three pick lists the first part id is the item id plus three. Their 21, 12
    // and 9 parts in three columns make 7, 4 and 3 rows.
    items.push_back(item("plan_pick_7", 80, 200, 140, 0xFF303040u, span(83, 103), {}, 3, 60));
    items.push_back(item("plan_pick_option", 125, 200, 80, 0xFF303040u, span(128, 139), {}, 3, 60));
    items.push_back(item("plan_pick_mode", 140, 200, 60, 0xFF303040u, span(143, 151), {}, 3, 60));
    items.push_back(item("plan_frame", 152, 190, 18, 0x80FFFFFFu, {}));
    items.push_back(item("plan_cell", 154, 100, 16, 0x80FFFFFFu, {}));
    items.push_back(item("plan_cell_wide", 156, 100, 16, 0x80FFFFFFu, {}));
    items.push_back(item("plan_pick_frame", 158, 60, 16, 0x80FFFFFFu, {}));
    return items;
}

std::vector<QlvItemDesc> patternParts() {
    // Part ids and animation ids are separate lists, so 5 and 6 can stand in both for
    // pattern_sets. The jump from part 6 to 9 leaves no hole on screen: 9 is the fifth entry and
    // opens the second row at (6, 22).
    return {item("pattern_sets", 0, 200, 40, 0xFF202830u, {3, 4, 5, 6, 9, 10, 11, 12}, {5, 6, 7}, 4,
                 48),
            item("pattern_set_frame", 13, 90, 18, 0x80FFFFFFu, {}),
            item("pattern_list", 15, 200, 60, 0xFF203040u, span(17, 25), {}, 3, 60),
            item("pattern_frame", 26, 60, 18, 0x80FFFFFFu, {}),
            item("pattern_mark", 27, 10, 10, 0xFFFFE000u, {}, {28, 29})};
}

std::vector<QlvItemDesc> topWindowParts() {
    // The board's parts root: the pitch picture at part 4, its corners 5 and 6, the bench
    // places 7..18 beside it, mode 11's places of the opponent extras (19) and emblem (81).
    std::vector<ItemPart> root = {{4, 24, 40, 0xFF2E7D32u, 200, 170}, {5, 24, 40}, {6, 224, 210}};
    for (int32_t k = 0; k < 12; ++k) {
        root.push_back({7 + k, 262, 40.0f + 17.0f * static_cast<float>(k)});
    }
    root.push_back({19, 300, 20});
    root.push_back({81, 304, 24});
    // The root has no size of its own; the pitch picture is the 200 x 170 quad on part 4. Its far
    // corner, (24 + 200, 40 + 170), is the place of part 6 at (224, 210), so parts 4, 5 and 6 must
    // be moved or resized together.
    QlvItemDesc board =
        colouredItem("board_root", 0, 0, 0, 0xFFFFFFFFu, root, span(0x10000, 0x10010), kTicks);
    board.parts[0].inherit = kKeepAllButColour;
    // A marker's anchors, clear of its own 10 x 10 picture: the condition icon left of it, the
    // training and status icons right, the two bars and the name below.
    auto marker = [](const std::string& name, int32_t id, uint32_t colour) {
        // The nine places take the ids right after the item: 41 owns 42..50 and 51 owns 52..60, so
        // marker ids must be at least ten apart. id + 7 and id + 8 span 30 x 12 pixels, centred on
        // the picture's middle at x = 5.
        const std::vector<ItemPart> parts = {{id + 1, 0, 0},    {id + 2, -17, -3}, {id + 3, 0, 0},
                                             {id + 4, 0, 11},   {id + 5, 0, 13},   {id + 6, 11, -6},
                                             {id + 7, -10, 16}, {id + 8, 20, 28},  {id + 9, 11, 4}};
        QlvItemDesc d =
            colouredItem(name, id, 10, 10, colour, parts, span(0x10000, 0x10010), kTicks);
        d.parts[0].inherit = kKeepAllButColour;
        return d;
    };
    return {board,
            marker("board_marker", 41, 0xFFE0E0E0u),
            marker("board_marker_locked", 51, 0xFF707070u),
            item("board_bar_0", 61, 10, 2, 0xFFE0C040u, {}),
            item("board_bar_1", 62, 10, 2, 0xFF40C0E0u, {}),
            item("board_opponent", 79, 40, 12, 0xFF604040u, {}),
            item("board_pick_mark", 63, 14, 14, 0x80FFE000u, {}),
            item("board_status", 82, 6, 6, 0xFFE04040u, {}, span(83, 88)),
            item("board_training_3", 69, 6, 6, 0xFF40E040u, {}),
            item("board_training_2", 71, 6, 6, 0xFF80E080u, {}),
            item("board_training_1", 73, 6, 6, 0xFFC0E0C0u, {}),
            item("board_training_0", 75, 6, 6, 0xFFE0E0E0u, {}),
            item("board_training_rest", 77, 6, 6, 0xFF4040E0u, {}),
            item("board_cursor", 65, 14, 14, 0x80FFFFFFu, {}),
            item("board_badge", 89, 24, 12, 0xFFC0C0FFu, {}, span(90, 95)),
            item("header_names", 21, 200, 60, 0xFF303848u, span(23, 32)),
            item("header_plans", 33, 40, 16, 0xFF404040u, {35}),
            item("header_plan_state", 36, 12, 12, 0xFFE0E0E0u, {}, span(37, 39))};
}

std::vector<QlvItemDesc> topbarParts() {
    return {item("topbar", 0, 480, 22, 0xFF202830u, span(3, 6), {}, 4, 100),
            item("topbar_system", 7, 20, 16, 0xFFC0C0C0u, {}, span(8, 15))};
}

// With a spacing of 0 all parts share the place (6, 4), however many there are. The item is 0 by
// 0, so it offers places and no picture.
QlvItemDesc carrier(const std::string& name, const std::vector<int32_t>& parts) {
    return item(name, 0, 0, 0, 0xFFFFFFFFu, parts, {}, 1, 0, 0);
}

}  // namespace

std::vector<QlvItemDesc> priorityListLayoutItems() {
    std::vector<int32_t> parts = {42, 43};
    for (int32_t r = 44; r <= 53; ++r) {
        parts.push_back(r);
    }
    for (int32_t p : {60, 61, 62, 63, 64}) {
        parts.push_back(p);
    }
    // The player list-up's footer after a tenth row (54), scroll bar (55) and arrows (56).
    for (int32_t p : {54, 55, 56}) {
        // The order fixes the place: at 17 pixels a step 60..64 lie at y = 208..276, and these
        // three follow at 293, 310 and 327. Sorting the ids would push 60..64 down by 51 pixels.
        parts.push_back(p);
    }
    return {item("priority_list", 41, 300, 200, 0xFF202830u, parts, {}, 1, 0, 17)};
}

std::vector<QlvItemDesc> priorityListPartItems() {
    return {item("priority_panel", 164, 300, 20, 0xFF303848u, {}),
            item("priority_row", 178, 290, 16, 0xFF34404Cu, span(180, 189), {}, 10, 28, 0),
            item("priority_tabs", 190, 300, 20, 0xFF404050u, span(194, 198), {}, 5, 58, 0),
            item("priority_tab_frame", 199, 56, 18, 0x80FFFFFFu, {}),
            item("priority_bar", 128, 6, 160, 0xFF808080u, {})};
}

std::vector<std::pair<std::string, std::vector<QlvItemDesc>>> tacticsScreenLayouts() {
    // Each screen gives two entries, its places and then its pictures. The header view uses item
    // instead of carrier because it has a 220 x 80 picture and separate places for parts 2 and 3,
    // at (6, 4) and (116, 4).
    return {{"simple_setting_layout", {carrier("simple_setting_carrier", {1, 2, 3, 4, 5, 6})}},
            {"simple_setting_parts", simpleSettingParts()},
            {"detail_setting_layout", {carrier("detail_setting_carrier", {1})}},
            {"detail_setting_parts", detailSettingParts()},
            {"gameplan_layout", {carrier("gameplan_carrier", {1, 2, 3, 4, 5})}},
            {"gameplan_parts", gameplanParts()},
            {"pattern_layout", {carrier("pattern_carrier", {1, 2})}},
            {"pattern_parts", patternParts()},
            {"top_window_layout", {item("header_view", 0, 220, 80, 0xFF202830u, {2, 3})}},
            {"top_window_parts", topWindowParts()},
            {"topbar_layout", {carrier("topbar_carrier", {1})}},
            {"topbar_parts", topbarParts()}};
}

}  // namespace stdfix
