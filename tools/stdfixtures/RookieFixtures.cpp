/*
 * Builds four sample files in memory: two layout packs, one message table and a pack of message
 * tables. Each builder gathers its part or label ids first and hands them to the shared layout and
 * text helpers, which make the bytes. The items share one state list and tick count, nothing is
 * kept between calls, and rookieMenuFiles pairs each result with its file id.
 */
#include "tools/stdfixtures/RookieFixtures.h"

#include <algorithm>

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

// Both ends are included, so range(0, 15) gives 16 ids; first above last gives none. The step must
// be positive, or the loop would not reach its end.
std::vector<int32_t> range(int32_t first, int32_t last, int32_t step = 1) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; id += step) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

Bytes rookiePanelPack() {
    // Six panels in two columns right of the list.
    std::vector<ItemPart> places;
    // i % 2 picks the column and the integer i / 2 the row, so i = 5 becomes part 7 at (362, 108).
    for (int32_t i = 0; i < 6; ++i) {
        places.push_back({2 + i, 250.0f + 112.0f * static_cast<float>(i % 2),
                          40.0f + 34.0f * static_cast<float>(i / 2)});
    }
    const std::vector<QlvItemDesc> layout = {
        colouredItem("rookie_places", 0, 0, 0, 0xFFFFFFFFu, places, states(), kTicks)};
    const std::vector<QlvItemDesc> parts = {
        colouredItem("rookie_view", 0, 230, 110, 0x60203040u, {}, states(), kTicks),
        colouredItem("rookie_panel", 8, 108, 30, 0xFFE8E4D8u,
                     {{10, 2, 2}, {11, 26, 2, kTextColour}, {12, 104, 14}, {13, 26, 22}}, states(),
                     kTicks),
        colouredItem("rookie_bar", 15, 80, 5, 0xFF30A040u, {}, states(), kTicks),
    };
    return namedLayoutPack({{"rookie_layout", layout}, {"rookie_parts", parts}});
}

Bytes rookieTextPack() {
    std::vector<int32_t> lines = {10,  11,  20,  21,  100, 101,  102,  110, 111,
                                  300, 301, 302, 303, 304, 1000, 1001, 1002};
    std::vector<int32_t> evaluations = range(0, 15);
    evaluations.push_back(40);
    std::vector<int32_t> first;
    // Eight bases with 22 origins each give 176 ids, from 1001..1022 up to 2301..2322.
    for (int32_t step : {1000, 1100, 1200, 1300, 2000, 2100, 2200, 2300}) {
        for (int32_t origin = 1; origin <= 22; ++origin) {
            first.push_back(step + origin);
        }
    }
    std::vector<int32_t> fourth = range(0, 200);
    const std::vector<std::vector<int32_t>> labels = {lines, {0, 1, 2},    evaluations,  {},
                                                      {},    range(1, 15), range(1, 22), first,
                                                      first, range(0, 54), range(0, 54), fourth};
    std::vector<PackEntry> entries;
    // The index in labels is the entry number in the pack; 3 and 4 are empty there because their
    // tables are made directly.
    for (size_t n = 0; n < labels.size(); ++n) {
        Bytes table = n == 3   ? messageTable({{20, u"Nobody Special", {}, {}}})
                      : n == 4 ? messageTable({{0, u"#", {}, {}}, {1, u"#", {}, {}}})
                               : labelMessageTable(431, static_cast<int32_t>(n), labels[n]);
        // Zero bytes fill the table up to a multiple of 16: 100 bytes grow to 112.
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        entries.push_back({"", table});
    }
    return buildPack(entries, false, 16);
}

Bytes silhouettePack() {
    const std::vector<QlvItemDesc> items = {
        colouredItem("silhouette", 0, 64, 64, 0xFF505860u, {}, states(), kTicks)};
    return namedLayoutPack({{"silhouette", items}});
}

Bytes growthCommentTable() {
    std::vector<int32_t> ids = {10000, 11100, 11200, 99999};
    // The promotion player list's comments: 15000..15003 and 15100..15103.
    for (const std::vector<int32_t>& r :
         {range(11000, 11020), range(12000, 12008), range(13000, 13004), range(14000, 14005),
          range(15000, 15003), range(15100, 15103)}) {
        ids.insert(ids.end(), r.begin(), r.end());
    }
    // The single ids were put in ahead of the ranges, 99999 before 11000, so ascending order comes
    // from this sort.
    std::sort(ids.begin(), ids.end());
    return labelMessageTable(358, 0, ids);
}

std::vector<std::pair<int32_t, Bytes>> rookieMenuFiles() {
    return {{233, silhouettePack()},
            {237, rookiePanelPack()},
            {358, growthCommentTable()},
            {431, rookieTextPack()}};
}

}  // namespace stdfix
