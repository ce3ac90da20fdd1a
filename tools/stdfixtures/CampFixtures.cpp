/*
 * Builds sample camp screen data: a layout pack, two stand-alone layouts and three message tables.
 * campFiles pairs the pack and the tables with their file numbers, while campCommonLayouts is left
 * for the caller to place. Each call builds its result afresh, and the layout items share one tick
 * count.
 */
#include "tools/stdfixtures/CampFixtures.h"

#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

}  // namespace

Bytes campInfoPack() {
    const std::vector<int32_t> states = idRange(0x10000, 0x10010);
    // The carrier: the panel rides on part 1; the photo and flag frames sit on parts 2 and 3.
    std::vector<QlvItemDesc> layout = {colouredItem("camp_carrier", 0, 0, 0, 0xFFFFFFFFu,
                                                    {{1, 200, 40}, {2, 210, 60}, {3, 380, 60}},
                                                    states, kTicks)};
    // The panel: text pairs 4..15, the description 16, the rating anchors 18..21.
    std::vector<ItemPart> panel;
    // Each pass places two parts, the odd one 12 lower and further right. The integer division
    // gives the row: p = 14 is row 5, so part 14 sits at y 220 and part 15 at 232, just above part
    // 16 at 236.
    for (int32_t p = 4; p <= 15; p += 2) {
        const float y = 150.0f + 14.0f * static_cast<float>((p - 4) / 2);
        panel.push_back({p, 8, y});
        panel.push_back({p + 1, 130, y + 12});
    }
    panel.push_back({16, 8, 236});
    // Parts 18 to 21 land at y 150, 164, 178 and 192, the same 14 step as the text pairs, so
    // changing one spacing alone puts the rows out of line.
    for (int32_t r = 0; r < 4; ++r) {
        panel.push_back({18 + r, 150, 150.0f + 14.0f * static_cast<float>(r)});
    }
    std::vector<QlvItemDesc> parts = {
        colouredItem("camp_panel", 0, 270, 220, 0xFF283848u, panel, states, kTicks),
        colouredItem("camp_rating5", 22, 60, 10, 0xFFE0C040u, {}, idRange(23, 27), kTicks),
        colouredItem("camp_rating3", 29, 36, 10, 0xFF40C0E0u, {}, idRange(30, 32), kTicks)};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

std::vector<NamedLayout> campCommonLayouts() {
    const std::vector<int32_t> loop = {0x10000};
    return {
        {"camp_photo", {colouredItem("camp_photo", 0, 134, 81, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"country_flag_l",
         {colouredItem("country_flag_l", 0, 32, 22, 0xFFFFFFFFu, {}, loop, kTicks)}},
    };
}

std::vector<int32_t> scheduleMessageIds() {
    std::vector<int32_t> ids = {2000, 20000, 10000, 10001, 10002, 10003, 100, 101, 102, 103,
                                104,  105,   200,   201,   202,   203,   204, 205, 400, 500};
    // Adds ids 10 to 16, giving 27 distinct ids in unsorted order.
    for (int32_t row = 0; row < 7; ++row) {
        ids.push_back(10 + row);
    }
    return ids;
}

std::vector<std::pair<int32_t, Bytes>> campFiles() {
    std::vector<int32_t> pages;
    for (int32_t camp = 0; camp < 22; ++camp) {
        pages.push_back(camp);
    }
    std::vector<int32_t> types;
    for (int32_t t = 0; t < 10; ++t) {
        types.push_back(t);
    }
    return {{136, campInfoPack()},
            {303, labelMessageTable(303, 0, pages)},
            {304, labelMessageTable(304, 0, types)},
            {391, labelMessageTable(391, 0, scheduleMessageIds())}};
}

}  // namespace stdfix
