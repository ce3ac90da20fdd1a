/*
 * Builds the sponsor screens' layout pack, their label texts, two layouts for the common pack and
 * the wrapper for their resource set. In the menu pack, one layout holds carriers with little more
 * than numbered places, and the other holds the visible panels, cursors and marks. The functions
 * share no stored state and may be called in any order; only sponsorSet depends on its caller's
 * data.
 */
#include "tools/stdfixtures/SponsorFixtures.h"

#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

// Two blocks of state ids, the second being the 17 ids 0x20000..0x20010. The internal linkage
// matters: the supporter voice source has a function of the same name that returns the first block
// only.
std::vector<int32_t> states() {
    std::vector<int32_t> a = idRange(0x10000, 0x10010);
    for (int32_t s = 0x20000; s <= 0x20010; ++s) {
        a.push_back(s);
    }
    return a;
}

}  // namespace

Bytes sponsorMenuPack() {
    const std::vector<int32_t> anims = states();
    // The list at the left: header 1, rows 2..5 (and 6, the decide row's place under four
    // rows), the arrows 7 and 8, the bar 9 with its track 10..11.
    std::vector<ItemPart> list = {{1, 12, 28}};
    // Parts 2..6 fall at y = 50, 80, 110, 140 and 170. The step equals the 30 unit height of
    // sponsor_row, so rows follow each other without a gap; change both together.
    for (int32_t r = 0; r < 5; ++r) {
        list.push_back({2 + r, 12, 50.0f + 30.0f * static_cast<float>(r)});
    }
    list.push_back({7, 216, 50});
    list.push_back({8, 216, 184});
    list.push_back({9, 222, 52});
    list.push_back({10, 222, 54});
    list.push_back({11, 222, 176});
    // The views ride at the right (part 13 and 15), the grid under them (17); the information
    // screens of other areas use item 18.
    std::vector<QlvItemDesc> layout = {
        colouredItem("sponsor_list", 0, 0, 0, 0xFFFFFFFFu, list, anims, kTicks),
        colouredItem("sponsor_photo_carrier", 12, 0, 0, 0xFFFFFFFFu, {{13, 240, 28}}, anims,
                     kTicks),
        colouredItem("sponsor_info_carrier", 14, 0, 0, 0xFFFFFFFFu, {{15, 240, 28}}, anims, kTicks),
        colouredItem("sponsor_grid_carrier", 16, 0, 0, 0xFFFFFFFFu, {{17, 240, 126}}, anims,
                     kTicks),
        colouredItem("sponsor_other_carrier", 18, 0, 0, 0xFFFFFFFFu, {{19, 12, 126}, {20, 12, 28}},
                     anims, kTicks),
        colouredItem("sponsor_layout", 21, 0, 0, 0xFFFFFFFFu, {{23, 300, 40}}, anims, kTicks)};
    // Most panels take the full state list, but the place, selection and benefit marks have only
    // the few animations named in their entries, so a new state for them must be added there.
    // Texts in the two views are pairs of corners: 37 at (6, 20) and 38 at (224, 34) span 218 by
    // 14. The six grid places 49..54 step by 36, which leaves 2 units between cells 34 wide.
    std::vector<QlvItemDesc> parts = {
        colouredItem("sponsor_header", 0, 200, 20, 0xFF203050u, {}, anims, kTicks),
        colouredItem("sponsor_row", 2, 200, 30, 0xFF304060u,
                     {{5, 2, 0}, {6, 40, 16}, {7, 196, 29}, {8, 180, 2}, {9, 0, 0}}, anims, kTicks),
        colouredItem("sponsor_decide", 10, 200, 24, 0xFF406030u,
                     {{13, 0, 0}, {14, 8, 4}, {15, 192, 20}}, anims, kTicks),
        colouredItem("sponsor_row_cursor", 16, 200, 30, 0x60FFFF00u, {}, anims, kTicks),
        colouredItem("sponsor_photo", 18, 230, 96, 0xFF283848u,
                     {{21, 6, 2},
                      {22, 224, 16},
                      {23, 4, 20},
                      {24, 130, 20},
                      {26, 130, 70},
                      {27, 224, 84},
                      {28, 200, 86}},
                     anims, kTicks),
        colouredItem("sponsor_info", 32, 230, 96, 0xFF382848u,
                     {{35, 6, 2},
                      {36, 224, 16},
                      {37, 6, 20},
                      {38, 224, 34},
                      {39, 6, 38},
                      {40, 224, 52},
                      {41, 6, 56},
                      {42, 224, 70},
                      {43, 6, 74}},
                     anims, kTicks),
        colouredItem("sponsor_grid", 45, 230, 70, 0xFF284838u,
                     {{48, 4, 2},
                      {49, 4, 36},
                      {50, 40, 36},
                      {51, 76, 36},
                      {52, 112, 36},
                      {53, 148, 36},
                      {54, 184, 36},
                      {55, 160, 4},
                      {56, 226, 18},
                      {57, 4, 2}},
                     anims, kTicks),
        colouredItem("sponsor_place", 58, 32, 32, 0xFF808080u, {}, {59, 60}, kTicks),
        colouredItem("sponsor_arrow", 62, 8, 6, 0xFFFFFFFFu, {}, anims, kTicks),
        colouredItem("sponsor_bar", 67, 4, 130, 0xFF606060u, {}, anims, kTicks),
        colouredItem("sponsor_knob", 69, 4, 20, 0xFFE0E0E0u, {}, anims, kTicks),
        colouredItem("sponsor_mark", 71, 16, 16, 0xFFE04040u, {}, {72, 0x10002, 0x10005}, kTicks),
        colouredItem("sponsor_decide_cursor", 74, 200, 24, 0x60FFFF00u, {}, anims, kTicks),
        colouredItem("sponsor_benefit", 76, 24, 8, 0xFF40E040u, {}, {0x10001}, kTicks),
        colouredItem("sponsor_no_benefit", 78, 24, 8, 0xFF404040u, {}, {0x10001}, kTicks),
        colouredItem("sponsor_cell_cursor", 80, 34, 34, 0x60FFFF00u, {}, anims, kTicks),
        colouredItem("sponsor_cell", 84, 34, 34, 0xFF202020u, {{85, 1, 1}, {86, 0, 0}}, anims,
                     kTicks)};
    // Texts and pictures keep their own colours, not their panels'.
    for (QlvItemDesc& it : parts) {
        // Part 0 is the panel itself. The index is not checked, so each item must have that part
        // even when its list of further parts is empty, as for sponsor_header. The carriers in the
        // other layout are not changed by this loop.
        it.parts[0].inherit = kKeepAllButColour;
    }
    // The layout names given here are separate from the item names inside them, although both use
    // the same prefix.
    return namedLayoutPack({{"sponsor_layout", layout}, {"sponsor_parts", parts}});
}

Bytes sponsorTextPack() {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < 292; ++id) {
        ids.push_back(id);
    }
    std::vector<int32_t> categories;
    for (int32_t c = 0; c < 8; ++c) {
        categories.push_back(c);
    }
    // Carries on at 8, where the loop above stops, so the list has neither a gap nor a repeat and
    // ends up with the same 292 ids, 0..291, as the first one.
    for (int32_t id = 8; id < 292; ++id) {
        categories.push_back(id);
    }
    // The position of a list is its entry number in the pack: the categories must stay third to be
    // entry 2, and the four controller messages last to be entry 4.
    return labelMessagePack(433, {ids, ids, categories, ids, {10, 20, 100, 101}});
}

// Each layout holds a single item 0 under the layout's own name, with 0x10000 as its only
// animation. The caller has to merge them into the common pack; nothing here does so.
std::vector<NamedLayout> sponsorCommonLayouts() {
    const std::vector<int32_t> loop = {0x10000};
    return {
        {"sponsor_image",
         {colouredItem("sponsor_image", 0, 121, 67, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"sponsor_icon", {colouredItem("sponsor_icon", 0, 32, 32, 0xFFFFFFFFu, {}, loop, kTicks)}},
    };
}

// Passes the members on unchanged, without checking ids, order or completeness, so the caller must
// choose the right files.
Bytes sponsorSet(const std::vector<std::pair<int32_t, Bytes>>& members) {
    return staffStepSetPack(members);
}

}  // namespace stdfix
