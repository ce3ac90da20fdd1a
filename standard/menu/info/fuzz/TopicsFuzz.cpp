// Feeds arbitrary bytes to what the topic menu and the supporter voice read: the date, the
// topic option and the 16 slots of the topic board, and the supporter figures with a region
// list. The rows must stay within 17 with icon kinds 0..7 and the leave row first, and the
// speaker's place must be a prefecture of the lists or a country.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/menu/info/TopicRows.h"
#include "standard/sim/sim_state.h"

namespace {

volatile int gSink;

int32_t ReadInt(const uint8_t* p) {
    int32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t type : {6, 7, 12, 19, 21, 22}) {
        std::vector<uint8_t> s(16 + 48 + 704, 0);
        s[0] = 1;   // year
        s[2] = 4;   // month
        s[12] = 2;  // option 9
        s[16] = 0x30;
        s[17] = 0x75;  // S = 30000
        s[64] = type;
        s[64 + 4] = 1;
        s[64 + 8] = 1;
        s[64 + 10] = 5;
        s[64 + 20] = 100;
        seeds.push_back(s);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 64) {
        return 0;
    }
    SeasonState& s = sim_state();
    std::memcpy(&s.date, data, sizeof s.date);
    s.options[9] = ReadInt(data + 12);
    std::memset(s.report_queue, 0, sizeof s.report_queue);
    std::memcpy(s.report_queue, data + 64,
                size - 64 < sizeof s.report_queue ? size - 64 : sizeof s.report_queue);

    TopicEntry rows[kTopicRows];
    const int32_t count = TopicBuildRows(rows);
    if (count < 1 || count > kTopicRows || rows[0].message != 0 || rows[0].record.type != 0) {
        __builtin_trap();
    }
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (rows[i].kind < 0 || rows[i].kind > 7) {
            __builtin_trap();
        }
        sum += rows[i].message;
    }
    sum += TopicsToShowNow() ? 1 : 0;

    int32_t region[8];
    for (int32_t i = 0; i < 8; ++i) {
        region[i] = 1 + data[40 + i] % 47;
    }
    SpVoiceFigures f;
    f.supporters = ReadInt(data + 16);
    f.secondFigure = ReadInt(data + 20);
    f.town = ReadInt(data + 24);
    f.facilityTotal = ReadInt(data + 28);
    f.homePrefecture = 1 + data[32] % 47;
    f.regionPrefectures = region;
    f.regionCount = data[33] % 9;
    SpVoiceSpeaker speaker(f, static_cast<uint32_t>(ReadInt(data + 36)));
    const int32_t group = speaker.Group();
    const int32_t kind = speaker.Kind();
    const int32_t place = speaker.Place();
    const bool abroad = speaker.Abroad();
    if (group < 0 || group > 2 || kind < 0 || kind > 5 || (abroad && (place < 0 || place > 12)) ||
        (!abroad && (place < 1 || place > 47)) || (abroad != (kind >= 4) && group != 2)) {
        __builtin_trap();
    }
    gSink = sum + group + kind + place;
    return 0;
}
