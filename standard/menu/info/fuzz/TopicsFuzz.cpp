// Feeds arbitrary bytes to what the topic menu, the supporter voice and the combination report
// read: the date, the topic option and the 16 slots of the topic board, the supporter figures
// with a region list, and the training's combination block with the members it names. The rows
// must stay within 17 with icon kinds 0..7 and the leave row first, the speaker's place must be
// a prefecture of the lists or a country, the comment one of the page's kinds or a fallback with
// the speaker still in a group, and the counted entries are in order and the name slots stay
// terminated.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/menu/info/MenuCtrl_TrinfoCombo.h"
#include "standard/menu/info/SpVoiceComment.h"
#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/menu/info/TopicRows.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"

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
        // A combination of two counted players (ids 1 and 2, tiers 1) of type `type`.
        const size_t c = s.size() - 52;
        s[c] = 1;
        s[c + 12] = 1;
        s[c + 16] = 2;
        s[c + 28] = 1;
        s[c + 48] = type;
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
    // The comment kinds: each an id somewhere in and around its range, or none.
    SpVoiceKinds kinds;
    int32_t* ids[6] = {&kinds.tablePosition, &kinds.special,  &kinds.lastMatch,
                       &kinds.player,        &kinds.facility, &kinds.calendar};
    for (int32_t k = 0; k < 6; ++k) {
        const uint8_t b = data[44 + k];
        *ids[k] = (b & 0x80) != 0 ? -1 : 100 * (k + 1) + (b & 0x7F) - 20;
    }
    const int32_t comment =
        SpVoiceComment::Choose(speaker, kinds, (data[50] & 1) != 0, (data[50] & 2) != 0);
    bool known = (comment >= 10 && comment <= 12) || (comment >= 20 && comment <= 22);
    for (int32_t* id : ids) {
        known = known || comment == *id;
    }
    if (!known || speaker.Group() < 0 || speaker.Group() > 2) {
        __builtin_trap();
    }
    sum += comment;
    // The combination block: the last 52 bytes, its players as the first three members.
    if (size >= 64 + 52) {
        std::memcpy(&s.own.training, data + size - 52, 52);
        const TrainingComboRecord record = sim_training_combo_record();
        for (int32_t i = 0; i < 3; ++i) {
            SquadMember& m = s.own.squad.members[i];
            m.player_id = record.entries[i].player_id;
            m.age = data[44 + i];
            m.exp_grade = data[47 + i];
            m.status = ReadInt(data + 48);
            m.flags = static_cast<uint32_t>(ReadInt(data + 52));
        }
        s.own.squad.active_lineup = data[56] % 2;
        s.own.squad.lineups[s.own.squad.active_lineup].order_lists[0][0] = data[57] % 23;
        int32_t valid[3] = {-1, -1, -1};
        const int32_t n = MenuCtrl_TrinfoCombo::ValidEntries(record, valid);
        for (int32_t i = 1; i < n; ++i) {
            if (valid[i] <= valid[i - 1]) {
                __builtin_trap();
            }
        }
        MenuCtrl_TrinfoCombo::SetComboNames(record, s.own.squad, ReadInt(data + 60));
        for (int32_t slot : {3, 4}) {
            if (Utf16Length(MessageArgSlots::Get(slot)) >= MessageArgSlots::kSlotUnits) {
                __builtin_trap();
            }
        }
        sum += n;
    }
    gSink = sum + group + kind + place;
    return 0;
}
