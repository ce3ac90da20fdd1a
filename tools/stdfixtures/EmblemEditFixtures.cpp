/*
 * Builds one pack of two named layouts, "layout" and "parts", out of flat coloured quads. A local
 * helper makes every item with the same tick count and its own colour; the pack function first
 * fills the longer place and animation lists, then hands them over in one nested initializer.
 */
#include "tools/stdfixtures/EmblemEditFixtures.h"

#include <string>
#include <vector>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 8;
constexpr uint32_t kPanel = 0xFF283C58u;
constexpr uint32_t kPlate = 0xFF607890u;
constexpr uint32_t kCursor = 0xC0FFE040u;
constexpr uint32_t kMarker = 0xFFFF8020u;
constexpr uint32_t kFrame = 0xFFD0D0D0u;

QlvItemDesc Item(int32_t id, int16_t w, int16_t h, uint32_t colour,
                 const std::vector<NamedPart>& parts,
                 std::vector<int32_t> anims = {0x10001, 0x10002, 0x10003},
                 const std::vector<std::string>& named = {}) {
    QlvItemDesc item =
        partsItem("item" + std::to_string(id), id, w, h, parts, anims, kTicks, named);
    // The colour goes on the item's own first part, which partsItem has to supply itself: items
    // such as 53 pass an empty part list.
    item.parts[0].colour = colour;
    return item;
}

}  // namespace

Bytes emblemEditPack() {
    // The carousel: cursor place 48, plates 34..40, thumbnails 27..33 and 41..47, centre on 3.
    std::vector<NamedPart> carousel = {{48, 176, 60}};
    for (int32_t k = 0; k < 7; ++k) {
        // The pitch of 62 leaves 6 between plates 56 wide; the last starts at 392 and ends at 448,
        // inside the panel's 460.
        const float x = 20.0f + 62.0f * static_cast<float>(k);
        carousel.push_back({34 + k, x, 110});
        carousel.push_back({27 + k, x, 60});
        carousel.push_back({41 + k, x, 60});
    }
    // The layer map: the layer images 2..7 and the markers 8..12 (0, 1 above, 2, 3, 4 below).
    std::vector<NamedPart> map = {{2, 260, 40},   {3, 330, 40},   {4, 400, 40},  {5, 260, 120},
                                  {6, 330, 120},  {7, 400, 120},  {8, 290, 30},  {9, 360, 30},
                                  {10, 270, 150}, {11, 340, 150}, {12, 410, 150}};
    std::vector<int32_t> plateAnims = {0x10001, 0x10002, 0x10003};
    // Adds ids 62 to 163, so the plate item carries 105 animations with the three common ones.
    for (int32_t n = 62; n < 62 + 102; ++n) {
        plateAnims.push_back(n);
    }
    std::vector<int32_t> panelAnims = {0x10001, 0x10002, 0x10003, 15, 16, 17, 18, 19};
    // Item 59 spells out the default animation ids because its named animation comes after them in
    // the argument list.
    return namedLayoutPack(
        {{"layout",
          {Item(0, 0, 0, kCursor, {{1, 0, 0, "pos_select_parts_base"}}),
           Item(2, 0, 0, kPanel, {{3, 40, 40}}), Item(4, 0, 0, kPanel, {{5, 0, 0}})}},
         {"parts",
          {Item(0, 0, 0, kPanel, map),
           Item(14, 120, 120, kPanel, {{21, 8, 8}, {22, 8, 8}}, panelAnims),
           Item(23, 460, 160, kPanel, carousel), Item(53, 20, 20, kMarker, {}),
           Item(59, 60, 60, kCursor, {}, {0x10001, 0x10002, 0x10003}, {"active_stay"}),
           Item(61, 56, 14, kPlate, {}, plateAnims), Item(165, 56, 56, kFrame, {}),
           Item(167, 56, 56, kFrame, {})}}});
}

}  // namespace stdfix
