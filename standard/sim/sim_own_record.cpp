#include "standard/sim/sim_own_record.h"

#include <cstring>

#include "standard/sim/sim_links.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kMatchMarks = 0;
constexpr int kSlumpMeter = 80;
constexpr int kPeakMeter = 81;
constexpr int kSeasonMarks = 84;
constexpr uint32_t kSlumpFlag = 0x8000000u;
constexpr uint32_t kPeakFlag = 0x40000u;

void meterAdd(int slot, int amount, uint32_t flag, int at) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    const SquadRecord& squad = sim_state().own.squad;
    if (!sim_member_can_play(squad, slot) || (squad.members[slot].flags & flag) == 0) {
        return;
    }
    uint8_t& meter = sim_personal_record(slot)[at];
    int v = meter + amount;
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    meter = static_cast<uint8_t>(v);
}

void markWord(int slot, int at, uint32_t bits) {
    uint8_t* record = sim_personal_record(slot);
    uint32_t v;
    std::memcpy(&v, record + at, 4);
    v |= bits;
    std::memcpy(record + at, &v, 4);
}

}  // namespace

void sim_member_slump_meter_add(int slot, int amount) {
    meterAdd(slot, amount, kSlumpFlag, kSlumpMeter);
}

void sim_member_peak_meter_add(int slot, int amount) {
    meterAdd(slot, amount, kPeakFlag, kPeakMeter);
}

void sim_match_rating_bands(int slot, int rating) {
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    if (rating < 49) {
        sim_member_slump_meter_add(slot, -50);
        markWord(slot, kMatchMarks, 0x1);
        markWord(slot, kSeasonMarks, 0x10);
    } else if (rating <= 50) {
        sim_member_slump_meter_add(slot, -30);
    } else if (rating <= 55) {
        sim_member_slump_meter_add(slot, -5);
        sim_member_peak_meter_add(slot, -5);
    } else if (rating <= 59) {
        // No change.
    } else if (rating <= 74) {
        sim_member_peak_meter_add(slot, -20);
    } else {
        sim_member_slump_meter_add(slot, 10);
        sim_member_peak_meter_add(slot, -30);
        markWord(slot, kMatchMarks, 0x2);
        markWord(slot, kSeasonMarks, 0x20);
    }
}
