/*
 * Builds the message table and the list pack of versus club making in memory and hands them out
 * paired with their file ids. The pack has two layouts: one gives numbered positions, the other
 * the separate pieces such as rows, buttons and bar. No state is kept, so every call builds the
 * bytes anew.
 */
#include "tools/stdfixtures/VersusClubFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

Bytes vsclubMessageFile() {
    // The 0 is the table number inside each label, so message 4010 reads "F347.T0.4010".
    return labelMessageTable(kVsclubMessageFile, 0,
                             {100, 110, 201, 4010, 4011, 4012, 5010, 7010, 7011, 7012, 7013});
}

Bytes vsclubPlayerListPack() {
    const std::vector<int32_t> anims = idRange(0x10000, 0x10006);
    const std::vector<std::string> named = {"off", "active_stay", "stay"};
    constexpr uint16_t kTicks = 4;
    // The pool list's rows on the right half; the squad list's frame moves it to the left.
    std::vector<ItemPart> list = {{12, 240, 20, 0xFF203050u, 232, 172}};
    // Rows are 20 apart: id 4 lies at y 24 and id 11 at y 164. The row quad is 18 high, which
    // leaves a gap of 2.
    for (int32_t id = 4; id <= 11; ++id) {
        list.push_back({id, 244, 24.0f + 20.0f * static_cast<float>(id - 4)});
    }
    list.push_back({13, 460, 24});
    list.push_back({14, 460, 180});
    list.push_back({15, 466, 30});
    list.push_back({16, 466, 180});
    // Part ids count per item, so 13 to 16 here are not the list's parts 13 to 16.
    const std::vector<ItemPart> row = {{13, 2, 2},    {14, 0, 0},    {15, 8, 2},
                                       {16, 24, 2},   {17, 120, 14}, {18, 124, 2},
                                       {19, 150, 14}, {20, 154, 2},  {21, 214, 14}};
    // Anchor 2 of the frame shifts by -236, which takes the rows from x 244 to x 8.
    return namedLayoutPack({
        {"layout",
         {colouredItem("vs_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 180, 236}, {2, -236, 0}}, anims,
                       kTicks),
          colouredItem("vs_list", 3, 0, 0, 0xFFFFFFFFu, list, anims, kTicks)}},
        {"parts",
         {colouredItem("vs_row", 11, 224, 18, 0xFF2E7D6Bu, row, anims, kTicks, named),
          colouredItem("vs_done_list", 22, 0, 0, 0xFFFFFFFFu, {{29, 0, 0}}, anims, kTicks),
          colouredItem("vs_done", 30, 120, 24, 0xFFC08020u, {{32, 0, 0}}, anims, kTicks, named),
          colouredItem("vs_done_cursor", 33, 124, 28, 0x80FFD040u, {}, anims, kTicks, named),
          colouredItem("vs_arrow", 38, 12, 8, 0xFFE0E0E0u, {}, anims, kTicks),
          colouredItem("vs_bar", 43, 4, 160, 0xFF606060u, {{15, 0, 0}, {16, 0, 160}}, anims,
                       kTicks),
          colouredItem("vs_knob", 45, 4, 20, 0xFFE0E0E0u, {}, anims, kTicks)}},
    });
}

std::vector<std::pair<int32_t, Bytes>> vsclubMenuFiles() {
    return {{kVsclubMessageFile, vsclubMessageFile()},
            {kVsclubPlayerListPack, vsclubPlayerListPack()}};
}

}  // namespace stdfix
