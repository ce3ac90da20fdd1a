#include "standard/sim/sim_history.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"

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

namespace {

// Member event bits of a title's best scorer and best-rated player, by competition.
int leaderEventBit(int id, bool scorer) {
    constexpr int kIds[8] = {1, 2, 4, 7, 8, 9, 11, 12};
    constexpr int kScorer[8] = {79, 80, 81, 84, 85, 86, 82, 83};
    constexpr int kRated[8] = {87, 88, 89, 92, 93, 94, 90, 91};
    for (int i = 0; i < 8; ++i) {
        if (kIds[i] == id) {
            return scorer ? kScorer[i] : kRated[i];
        }
    }
    return -1;
}

void markLeader(int id, int club, int player, bool scorer) {
    const int bit = leaderEventBit(id, scorer);
    if (bit < 0 || !sim_is_own_club(club) || !sim_is_valid_player_id(player) ||
        sim_squad_lacks_player(sim_state().own.squad, player)) {
        return;
    }
    sim_member_season_mark_set_by_player(player, scorer ? 0x4000u : 0x8000u);
    sim_member_event_bit_set_of_player(player, bit);
}

void titleLeaders(int id) {
    LeagueStatEntry list[kSimRankedEntries];
    const int format = sim_competition_format(id);
    if (format == kSimFormatLeague) {
        sim_league_top_scorers(list, id);
        markLeader(id, list[9].club, list[9].player, true);
        BestEleven eleven;
        sim_league_best_eleven(&eleven, id, 45);
        const BestElevenEntry& best = eleven.entries[sim_clamped_index(eleven.most_valuable, 11)];
        markLeader(id, best.club, best.player, false);
    } else if (format == kSimFormatKnockout) {
        sim_knockout_top_scorers(list, id);
        markLeader(id, list[9].club, list[9].player, true);
        sim_knockout_top_list(list, kSimRankedEntries, id, 0, 0);
        markLeader(id, list[9].club, list[9].player, false);
    }
}

}  // namespace

void sim_competition_history_add(int id, int result, int round) {
    uint8_t* h = historyOf(id);
    if (result != 0) {
        const int entries = LeU16(h + 2);
        if (entries < 0xffff) {
            write16(h + 2, entries + 1);
        }
        sim_step_notice_set(8);
    }
    if (result == 1) {
        const int titles = LeU16(h);
        if (titles < 0xffff) {
            write16(h, titles + 1);
        }
        if (titles == 0) {
            write16(h + 4, sim_state().date.year_index);
        }
        if (sim_competition_kind_is_1(id) && id != 3 && id != 10) {
            if (!sim_game_flag_test(5)) {
                sim_game_flag_set(5);
            }
            if (!sim_game_flag_test(34)) {
                sim_game_event_bit_set(52);
            }
            sim_step_notice_set(4);
            sim_history_flag_set(0x200000);
            titleLeaders(id);
        }
    }
    // Best result: the first one, a better place, or a later round.
    if (result != 0 && (h[6] == 0 || sim_place_within(result, h[6], false) || round > h[7])) {
        h[6] = static_cast<uint8_t>(result);
        h[7] = static_cast<uint8_t>(round);
    }
}

bool sim_season_has_title(int n) {
    const SeasonHistoryRecord* r = sim_history_record_ago(n);
    for (int id = 0; id < kSimCompetitions; ++id) {
        const bool league = id == 1 || id == 2 || id == 7 || id == 8 || id == 9;
        if (r->results[id][0] == 1 && (league || sim_competition_master(id)->grade > 2)) {
            return true;
        }
    }
    return false;
}

int sim_club_title_total() {
    int total = 0;
    for (const int id : {1, 4, 5, 7, 11, 12}) {
        total += sim_competition_history_wins(id);
    }
    return total;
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
