#include "standard/sim/sim_history.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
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

SeasonStats& sim_season_stats() {
    return *reinterpret_cast<SeasonStats*>(sim_state().own.season_stats);
}

uint8_t* sim_current_history_record() {
    return reinterpret_cast<uint8_t*>(sim_history_record_ago(0));
}

SeasonHistoryRecord* sim_history_record_ago(int n) {
    const int current = sim_clamped_index(sim_state().own.history_index, kSimHistoryRecords);
    const int index = (current - sim_clamped_index(n, kSimHistoryRecords) + kSimHistoryRecords) %
                      kSimHistoryRecords;
    return reinterpret_cast<SeasonHistoryRecord*>(sim_state().own.history) + index;
}

void sim_history_record_rollover() {
    OwnClubBlock& o = sim_state().own;
    const int next =
        (sim_clamped_index(o.history_index, kSimHistoryRecords) + 1) % kSimHistoryRecords;
    o.history_index = static_cast<uint8_t>(next);
    std::memset(sim_history_record_ago(0), 0, sizeof(SeasonHistoryRecord));
    // The season's counters: the pair before the counter arrays, the arrays with the two bytes
    // between them, the two-byte record and the five season counters.
    std::memset(o.rollover_record, 0, sizeof(o.rollover_record));
    o.rollover_counter = 0;
    o.season_counter_g = 0;
    std::memset(o.rollover_counters_a, 0, sizeof(o.rollover_counters_a));
    std::memset(o.rollover_counters_b, 0, sizeof(o.rollover_counters_b));
    o.rollover_counter_c = 0;
    o.rollover_counter_d = 0;
    std::memset(o.rollover_counters_e, 0, sizeof(o.rollover_counters_e));
    std::memset(o.rollover_counters_f, 0, sizeof(o.rollover_counters_f));
    o.season_counter_a = 0;
    std::memset(o.season_counters_b_to_e, 0, sizeof(o.season_counters_b_to_e));
    std::memset(o.division_head_record, 0, sizeof(o.division_head_record));
    const int32_t head = sim_own_club_division() == 2 ? sim_state().div2[0] : sim_state().div1[0];
    std::memcpy(o.division_head_record, &head, 4);
    sim_competitions_rollover();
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
    // Best result: the first one, a better place, or a later round.
    if (result != 0 && (h[6] == 0 || sim_place_within(result, h[6], false) || round > h[7])) {
        h[6] = static_cast<uint8_t>(result);
        h[7] = static_cast<uint8_t>(round);
    }
}

int sim_knockout_exit_round(const int32_t* entries, int clubs, int club) {
    if (club == 0) {
        return 0;
    }
    int first = 0;
    int round = 1;
    for (int size = clubs / 2; size >= 2; size /= 2, ++round) {
        for (int e = first; e < first + size && e < 32; ++e) {
            if (entries[e] == club) {
                return round;
            }
        }
        first += size;
    }
    return 0;
}

int sim_season_title_count(const SeasonHistoryRecord* record, bool all) {
    int count = 0;
    for (const int id : {4, 5, 11, 12}) {
        count += record->results[id][0] == 1 ? 1 : 0;
    }
    if ((all || (record->flags & 1024u) != 0) && record->results[1][0] == 1) {
        ++count;
    }
    if ((all || (record->flags & 2048u) != 0) && record->results[7][0] == 1) {
        ++count;
    }
    return count;
}
