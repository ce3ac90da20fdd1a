/*
 * Builds the packed bytes of two named layouts, one whose empty item only offers two places and
 * one with the tab strips and their highlight. Each strip item is itself 0 by 0, so its visible
 * size comes from the quads on its parts.
 */
#include "tools/stdfixtures/StepTabFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace stdfix {

namespace {

constexpr uint32_t kTabColour = 0xFF405870u;
constexpr uint32_t kTintColour = 0xFFFFFFFFu;

// A strip of tab quads 56 pixels apart on the given parts, under two tint bars.
QlvItemDesc strip(int32_t id, const std::vector<int32_t>& tabParts,
                  const std::vector<int32_t>& tints) {
    std::vector<ItemPart> parts;
    for (size_t t = 0; t < tints.size(); ++t) {
        parts.push_back({tints[t], 4.0f + 200.0f * static_cast<float>(t), 22, kTintColour, 190, 4});
    }
    // The place follows the order in the list, not the part id: {32, 31} puts 32 at x = 4 and 31
    // at x = 60. A tab is 52 wide, which leaves 4 pixels between neighbours.
    for (size_t k = 0; k < tabParts.size(); ++k) {
        parts.push_back({tabParts[k], 4.0f + 56.0f * static_cast<float>(k), 2, kTabColour, 52, 18});
    }
    return colouredItem("strip" + std::to_string(id), id, 0, 0, 0xFFFFFFFFu, parts,
                        {0x10001, 0x10002, 0x10003, 0x10004, 0x10005}, kStepTabAnimTicks);
}

}  // namespace

Bytes stepTabPack() {
    const std::vector<QlvItemDesc> layout = {colouredItem("layout0", 0, 0, 0, 0xFFFFFFFFu,
                                                          {{1, 20, 244}, {2, 20, 244}},
                                                          {0x10001, 0x10002}, kStepTabAnimTicks)};
    const std::vector<QlvItemDesc> parts = {
        strip(0, {6, 7, 8, 9, 10, 11, 12, 13}, {}), strip(14, {20, 21, 22, 23, 24}, {19, 18}),
        strip(25, {32, 31}, {30, 29}),
        colouredItem("highlight", 33, 48, 14, kStepTabHighlightColour, {},
                     {0x10001, 0x10002, 0x10003}, kStepTabAnimTicks)};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

}  // namespace stdfix
