#include "standard/sim/sim_history.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kFlagWord = 880;
constexpr int kCompetitionHistory = 2712;

uint8_t* historyOf(int id) {
    sim_clamp_index(id, 24);
    return sim_state().own.season_stats + kCompetitionHistory + id * 8;
}

void write16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

uint8_t* sim_current_history_record() {
    const int index = sim_clamped_index(sim_state().own.history_index, 50);
    return sim_state().own.history + index * kSimHistoryRecordSize;
}

void sim_history_flag_set(uint32_t flag) {
    uint8_t* word = sim_current_history_record() + kFlagWord;
    uint32_t v;
    std::memcpy(&v, word, 4);
    v |= flag;
    std::memcpy(word, &v, 4);
}

bool sim_history_flag_test(uint32_t flag) {
    uint32_t v;
    std::memcpy(&v, sim_current_history_record() + kFlagWord, 4);
    return (v & flag) != 0;
}

int sim_competition_history_wins(int id) {
    return LeU16(historyOf(id));
}

int sim_competition_history_entries(int id) {
    return LeU16(historyOf(id) + 2);
}

void sim_competition_history_record(int id, int result, int round) {
    uint8_t* h = historyOf(id);
    if (result == 1) {
        const int wins = LeU16(h);
        if (wins < 0xffff) {
            write16(h, wins + 1);
        }
    }
    const int entries = LeU16(h + 2);
    if (entries < 0xffff) {
        write16(h + 2, entries + 1);
    }
    // Best result: the smaller non-zero result byte.
    if (result != 0 && (h[6] == 0 || result < h[6])) {
        h[6] = static_cast<uint8_t>(result);
        h[7] = static_cast<uint8_t>(round);
    }
}
