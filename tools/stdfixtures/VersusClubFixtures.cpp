#include "tools/stdfixtures/VersusClubFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

Bytes vsclubMessageFile() {
    return labelMessageTable(kVsclubMessageFile, 0,
                             {100, 110, 201, 4010, 4011, 4012, 5010, 7010, 7011, 7012, 7013});
}

Bytes vsclubPlayerListPack() {
    const std::vector<int32_t> anims = idRange(0x10000, 0x10006);
    const std::vector<std::string> named = {"off", "active_stay", "stay"};
    constexpr uint16_t kTicks = 4;
    std::vector<NamedPart> rows;
    for (int32_t id = 4; id <= 11; ++id) {
        rows.push_back({id, 20, 24.0f + 20.0f * static_cast<float>(id - 4)});
    }
    rows.push_back({13, 200, 20});
    rows.push_back({14, 200, 190});
    rows.push_back({15, 210, 30});
    rows.push_back({16, 210, 180});
    const std::vector<NamedPart> row = {{13, 2, 2},    {14, 0, 0},    {15, 8, 2},
                                        {16, 24, 2},   {17, 120, 14}, {18, 124, 2},
                                        {19, 150, 14}, {20, 154, 2},  {21, 200, 14}};
    return namedLayoutPack({
        {"layout",
         {partsItem("vs_frame", 0, 0, 0, {{1, 180, 230}, {2, 10, 20}}, anims, kTicks),
          partsItem("vs_list", 3, 220, 200, rows, anims, kTicks)}},
        {"parts",
         {partsItem("vs_row", 11, 200, 18, row, anims, kTicks, named),
          partsItem("vs_done_list", 22, 120, 24, {{29, 0, 0}}, anims, kTicks),
          partsItem("vs_done", 30, 120, 24, {{32, 0, 0}}, anims, kTicks, named),
          partsItem("vs_done_cursor", 33, 124, 28, {}, anims, kTicks, named),
          partsItem("vs_arrow", 38, 12, 8, {}, anims, kTicks),
          partsItem("vs_bar", 43, 4, 160, {{15, 0, 0}, {16, 0, 160}}, anims, kTicks),
          partsItem("vs_knob", 45, 4, 20, {}, anims, kTicks)}},
    });
}

std::vector<std::pair<int32_t, Bytes>> vsclubMenuFiles() {
    return {{kVsclubMessageFile, vsclubMessageFile()},
            {kVsclubPlayerListPack, vsclubPlayerListPack()}};
}

}  // namespace stdfix
