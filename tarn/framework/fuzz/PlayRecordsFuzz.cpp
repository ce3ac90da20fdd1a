// Play records over arbitrary loaded save data: events, counters and the name copy must stay
// inside the 21 records whatever the stored markers, types and counters hold.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/BmPlayRecords.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/SaveBuilder.h"

using namespace tarnfix;

namespace {

const uint8_t* g_ops = nullptr;
size_t g_opCount = 0;

int32_t memberState(int member) {
    return g_opCount ? int32_t(g_ops[size_t(member) % g_opCount] & 15) : 0;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> seed = playRecords("Player", {{1, 5}, {12, 3}, {40, -2}}, 7, {1, 2, 0, 4});
    // Operations after the records: add, count, count flagged, increment, name.
    const uint8_t ops[] = {0, 9, 100, 1, 33, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 0, 35, 1};
    seed.insert(seed.end(), ops, ops + sizeof ops);
    return {seed, playRecords("", {}, 0, {})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> area(kBmPlayRecordsSize);
    static BmPlayRecords records;
    static uint8_t saveArea[40];  // the save area's head: the player's name at offset 8
    BmPlayRecordsBind(&records, area.data());
    g_pBmPlayRecords = &records;
    const size_t stored = size < kBmPlayRecordsSize ? size : kBmPlayRecordsSize;
    std::memcpy(area.data(), data, stored);
    std::memset(saveArea, 0, sizeof saveArea);
    std::memcpy(saveArea, data, size < sizeof saveArea ? size : sizeof saveArea);
    g_ops = data + stored;
    g_opCount = size - stored;
    BmPlayRecordsSetMemberStateSource(&memberState);
    for (size_t i = 0; i + 2 < g_opCount && i < 3 * 64; i += 3) {
        const int32_t type = int8_t(g_ops[i + 1]);
        const int32_t value = int32_t(g_ops[i + 2]) * 300 - 20000;
        switch (g_ops[i] % 5) {
            case 0:
                BmPlayRecordsAddEvent(type, value);
                break;
            case 1:
                BmPlayRecordsCount(type, 0);
                break;
            case 2:
                BmPlayRecordsCount(type, 1);
                break;
            case 3:
                BmPlayRecordsIncrement();
                break;
            default:
                BmPlayRecordsSetName(&records, saveArea);
                break;
        }
        BmPlayRecordsGroupOf(type);
    }
    BmPlayRecordsSetMemberStateSource(nullptr);
    g_pBmPlayRecords = nullptr;
    return 0;
}
