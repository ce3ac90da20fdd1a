/*
 * Keeps the own club's past: a ring of season records, tallies per competition, a list of noted
 * players and the verdict on a season. The rollover moves the ring to its next record and clears
 * it, and lookups by seasons back count from there. Booking a competition result updates the
 * tallies and, for a title, can raise notices and mark the leading players. The verdicts bring
 * either a stored record or league and cup tables into one set of places and judge them by one
 * shared rule for the club's level class.
 */
#include "standard/sim/sim_history.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_award_comment.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"

namespace {

constexpr int kFlagWord = 880;
constexpr int kCompetitionHistory = 2712;

// Eight bytes per competition: titles, entries and the year of the first title as 16-bit values,
// then the best place and its round as one byte each.
uint8_t* historyOf(int id) {
    sim_clamp_index(id, 24);
    return sim_state().own.season_stats + kCompetitionHistory + id * 8;
}

// Low byte first, the order in which LeU16 reads the tallies back.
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
    // Adding the record count keeps the left side of the remainder from going negative: with 50
    // records, current 2 and 5 seasons back give 47.
    const int index = (current - sim_clamped_index(n, kSimHistoryRecords) + kSimHistoryRecords) %
                      kSimHistoryRecords;
    return reinterpret_cast<SeasonHistoryRecord*>(sim_state().own.history) + index;
}

void sim_history_record_rollover() {
    OwnClubBlock& o = sim_state().own;
    const int next =
        (sim_clamped_index(o.history_index, kSimHistoryRecords) + 1) % kSimHistoryRecords;
    // The new index must be stored before the clear, which finds its record through it. Once the
    // ring is full, this drops the oldest season.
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
    // Takes the first club of the own club's division list; without a division 2 place it is
    // division 1's.
    const int32_t head = sim_own_club_division() == 2 ? sim_state().div2[0] : sim_state().div1[0];
    std::memcpy(o.division_head_record, &head, 4);
    sim_competitions_rollover();
}

void sim_history_flag_set(uint32_t flag) {
    uint8_t* word = sim_current_history_record() + kFlagWord;
    uint32_t v;
    // The record is handled as bytes, so the word is copied out and back instead of being accessed
    // through a cast pointer.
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
    // The three arrays run in parallel: competition 7 is at index 3 and gives 84 for the scorer
    // and 92 for the best-rated player. A competition not listed gives -1, and nobody is marked.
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
    // Marks are kept only for own members, so a leader from another club, an empty entry or a
    // player no longer in the squad is passed over.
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
        // The leader is read from entry 9, not entry 0; the same holds for the knockout lists
        // below.
        markLeader(id, list[9].club, list[9].player, true);
        BestEleven eleven;
        sim_league_best_eleven(&eleven, id, 45);
        const BestElevenEntry& best = eleven.entries[sim_clamped_index(eleven.most_valuable, 11)];
        markLeader(id, best.club, best.player, false);
    } else if (format == kSimFormatKnockout) {
        sim_knockout_top_scorers(list, id);
        markLeader(id, list[9].club, list[9].player, true);
        // A knockout takes its best-rated player from a ranked list, where a league uses the best
        // eleven's most valuable entry.
        sim_knockout_top_list(list, kSimRankedEntries, id, 0, 0);
        markLeader(id, list[9].club, list[9].player, false);
    }
}

}  // namespace

void sim_competition_history_add(int id, int result, int round) {
    uint8_t* h = historyOf(id);
    // A result of 0 leaves the whole tally untouched; 1 is the title and counts as an entry as
    // well.
    if (result != 0) {
        const int entries = LeU16(h + 2);
        if (entries < 0xffff) {
            write16(h + 2, entries + 1);
        }
        sim_step_notice_set(8);
    }
    if (result == 1) {
        sim_career_title(id);
        const int titles = LeU16(h);
        // The count stops at 65535. If it wrapped to 0, the next title would be taken for the
        // first and overwrite its year.
        if (titles < 0xffff) {
            write16(h, titles + 1);
        }
        // titles still holds the count from before this one, so the year is written for the first
        // title only.
        if (titles == 0) {
            write16(h + 4, sim_state().date.year_index);
        }
        // Competitions 3 and 10 still count their titles above, but bring no notice, season flag
        // or player marks.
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
        // A stored place of 0 means nothing is recorded yet. Place and round are replaced
        // together, so the round belongs to the place beside it.
        h[6] = static_cast<uint8_t>(result);
        h[7] = static_cast<uint8_t>(round);
    }
}

bool sim_season_has_title(int n) {
    const SeasonHistoryRecord* r = sim_history_record_ago(n);
    for (int id = 0; id < kSimCompetitions; ++id) {
        const bool league = id == 1 || id == 2 || id == 7 || id == 8 || id == 9;
        // The five leagues count whatever their grade; another competition needs a grade above 2.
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
    // Club 0 would otherwise match an empty entry.
    if (club == 0) {
        return 0;
    }
    int first = 0;
    int round = 1;
    // The entries hold the clubs by the round they went out in, first round first. With 16 clubs,
    // entries 0 to 7 are round 1, 8 to 11 round 2 and 12 and 13 round 3, so a club at entry 9
    // gives 2. The last two entries are not searched, so both finalists give 0, like a club that
    // is not found.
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
    // Without all, a win in competition 1 or 7 counts only if the record carries its flag. With
    // wins in 1 and 11 and bit 1024 clear, the count is 1, or 2 with all.
    if ((all || (record->flags & 1024u) != 0) && record->results[1][0] == 1) {
        ++count;
    }
    if ((all || (record->flags & 2048u) != 0) && record->results[7][0] == 1) {
        ++count;
    }
    return count;
}

namespace {

// A place of 0 means none was found, so the rules below must not take it for a place better than
// first.
struct VerdictInput {
    int a, b, c, e, f, g, h;  // places in competitions 1, 2, 7, 8, 9, 11, 12
    int division;             // 1, 2; 0 none
    int regional;             // 7, 8, 9; 0 none
    int titles;
};

bool between(int v, int lo, int hi) {
    // Both ends are excluded: with 0 and 9 it accepts places 1 to 8 and rejects the 0 of a missing
    // place.
    return lo < v && v < hi;
}

// Answers 1 when the season reaches the goal of level class t, 2 when it falls clearly short and 0
// in between. The goals of classes 0 to 2 lie in the second division, those of 3 to 12 in the
// first division and the cups, and the rest in the lower leagues.
int verdictOf(int t, const VerdictInput& v) {
    const int d = v.division;
    // For goals set above the second division: a club in division 2 has failed, while one without
    // a division gets no judgement.
    const auto lower = [d] { return d != 2 ? 0 : 2; };
    // Being in division 1 already meets the goal. With 9 and 13, places 1 to 8 give 1, places 9 to
    // 13 give 0 and anything lower gives 2.
    const auto second = [&](int good, int bad) {
        if (d == 1) {
            return 1;
        }
        if (d != 2) {
            return 0;
        }
        return between(v.b, 0, good) ? 1 : v.b > bad ? 2 : 0;
    };
    // Here the second bound is the first failing place, unlike above: with 9 and 14, place 13
    // still gives 0 and place 14 gives 2.
    const auto first = [&](int good, int fair) {
        if (d != 1) {
            return lower();
        }
        return between(v.a, 0, good) ? 1 : v.a < fair ? 0 : 2;
    };
    // The good case is tested before the division, so it holds in any division; the fair case
    // gives 2 to a club in division 2.
    const auto cup = [&](bool good, bool fair) { return good ? 1 : fair ? lower() : 2; };
    const int l = v.regional;
    switch (t) {
        case 0:
            return second(9, 13);
        case 1:
            return second(6, 9);
        case 2:
            return second(3, 7);
        case 3:
            return first(9, 14);
        case 4:
            return first(5, 10);
        case 5:
            return first(3, 8);
        case 6:
            if (d != 1) {
                return lower();
            }
            // Only the championship is enough here. Places 2 to 4, or any title, give 0; place 5
            // without a title gives 2.
            return v.a == 1 ? 1 : (v.a < 5 || v.titles > 0) ? 0 : 2;
        case 7:
            if (d != 1) {
                return lower();
            }
            return between(v.a, 0, 3) && between(v.g, 0, 5) ? 1 : (v.a < 5 || v.titles > 0) ? 0 : 2;
        case 8:
        case 9:
            return cup(v.titles > 1 && between(v.g, 0, 5), v.a < 5 || v.titles > 0);
        case 10:
            return cup(v.titles >= 2 && between(v.h, 0, 5), v.a <= 2 || v.titles > 0);
        case 11:
            return cup(v.titles >= 3 && between(v.h, 0, 5), v.a <= 2 || v.titles > 0);
        case 12:
            return cup(v.titles > 2 && v.h == 1, v.a <= 2 || v.titles > 0);
        case 13:
            // Being in league 7 or 8 is already enough; in league 9 places 1 to 5 give 1, 6 to 9
            // give 0 and 10 or lower gives 2, as does having no lower league.
            if (l == 7 || l == 8 || (l == 9 && between(v.f, 0, 6))) {
                return 1;
            }
            return (l == 9 && v.f > 9) || l == 0 ? 2 : 0;
        case 14:
            // One step stricter than the class before: league 8 now needs a place from 1 to 5, and
            // league 9 always gives 2.
            if (l == 7 || (l == 8 && between(v.e, 0, 6))) {
                return 1;
            }
            return (l == 8 && v.e > 9) || l == 0 || l == 9 ? 2 : 0;
        case 15:
            if (l == 7) {
                return between(v.c, 0, 6) ? 1 : v.c >= 10 ? 2 : 0;
            }
            return 2;
        default:
            // Covers every remaining class: only first place in league 7 gives 1, places 2 to 4
            // give 0, and any other league gives 2.
            if (l == 7) {
                return v.c == 1 ? 1 : v.c >= 5 ? 2 : 0;
            }
            return 2;
    }
}

VerdictInput fromRecord(const SeasonHistoryRecord* r) {
    VerdictInput v{};
    v.a = r->results[1][0];
    v.b = r->results[2][0];
    v.c = r->results[7][0];
    v.e = r->results[8][0];
    v.f = r->results[9][0];
    v.g = r->results[11][0];
    v.h = r->results[12][0];
    v.division = r->division;
    v.regional = r->regional_kind;
    // Asks for all titles, so league wins count here whether or not the record's flags are set.
    v.titles = sim_season_title_count(r, true);
    return v;
}

int leaguePlace(const LeagueTable& t, int club) {
    for (int i = 0; i < 20; ++i) {
        // Rows without a club hold 0 and are skipped, so asking for club 0 finds no place.
        if (t.rows[i].club != 0 && t.rows[i].club == club) {
            return i + 1;
        }
    }
    return 0;
}

// The place from the top of a knockout's placings: 1 the winner, 2 the runner-up, ...
int knockoutPlace(const KnockoutPlaces& p, int id, int club) {
    // The placings are stored with the winner last, so the search runs from the end: of 16 clubs,
    // entry 15 is place 1 and entry 14 place 2.
    const int n = sim_competition_club_count(id);
    for (int e = n; e >= 1; --e) {
        if (sim_is_index(e - 1, 32) && p.clubs[e - 1] != 0 && p.clubs[e - 1] == club) {
            return n + 1 - e;
        }
    }
    return 0;
}

}  // namespace

int sim_season_verdict() {
    const SeasonDate& d = sim_state().date;
    // The first season has no earlier one to judge yet.
    if (d.year_index == 0 && d.month < 6) {
        return 0;
    }
    if (d.month < 7) {
        const SeasonHistoryRecord* last = sim_history_record_ago(1);
        // Uses the level stored with that season, since the squad's level may have changed since;
        // from month 7 the running record is judged by the present level.
        return verdictOf(sim_level_class(last->club_level), fromRecord(last));
    }
    return verdictOf(sim_level_class(sim_state().own.squad.club_level),
                     fromRecord(sim_history_record_ago(0)));
}

int sim_club_season_verdict(int club) {
    if (sim_is_own_club(club)) {
        return sim_season_verdict();
    }
    // The switch falls on the same month as for the own club: from month 7 the tables are worked
    // out afresh, before that the stored final ones are read.
    const bool live = sim_state().date.month >= 7;
    constexpr int kLeagues[5] = {1, 2, 7, 8, 9};
    int places[5] = {};
    for (int k = 0; k < 5; ++k) {
        LeagueTable table;
        if (live) {
            sim_league_table_of(&table, kLeagues[k]);
        } else {
            table = *sim_final_league_table(kLeagues[k]);
            // A stored table that belongs to another competition is skipped, which leaves the
            // place at 0.
            if (table.competition != kLeagues[k]) {
                continue;
            }
        }
        places[k] = leaguePlace(table, club);
    }
    int cups[2] = {};
    for (int k = 0; k < 2; ++k) {
        const int id = 11 + k;
        KnockoutPlaces p;
        if (live) {
            sim_knockout_places_of(&p, id);
        } else {
            p = *sim_final_knockout_places(id);
            if (p.competition != id) {
                continue;
            }
        }
        cups[k] = knockoutPlace(p, id, club);
    }
    // No season record is used for another club, so its division and lower league follow from the
    // table it was found in. A place in competition 2 but none in 1 gives division 2.
    VerdictInput v{places[0],
                   places[1],
                   places[2],
                   places[3],
                   places[4],
                   cups[0],
                   cups[1],
                   places[0] != 0   ? 1
                   : places[1] != 0 ? 2
                                    : 0,
                   places[2] != 0   ? 7
                   : places[3] != 0 ? 8
                   : places[4] != 0 ? 9
                                    : 0,
                   0};
    return verdictOf(sim_level_class(sim_club_level(club)), v);
}

void sim_season_competition_note(int id) {
    int32_t* listed = sim_state().own.season_competitions;
    // The whole list is searched before a free slot is taken, so a competition is listed once. The
    // monthly accounts reset empties the list; with all eight slots in use, a further competition
    // is not noted.
    for (int i = 0; i < 8; ++i) {
        if (listed[i] == id) {
            return;
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (listed[i] == 0) {
            listed[i] = id;
            return;
        }
    }
}

void sim_player_history_write(int player, int value, int index) {
    const SquadRecord& squad = sim_state().own.squad;
    if (sim_squad_lacks_player(squad, player)) {
        return;
    }
    const int slot = sim_squad_slot_of_player(squad, player);
    const uint8_t* record = sim_own_member_stats(slot);
    uint8_t* e = sim_season_stats().player_history[sim_clamped_index(index, 50)];
    // Cleared first so that the gaps between the fields, such as bytes 5 and 15, hold 0 and not
    // the remains of an older entry.
    std::memset(e, 0, 24);
    std::memcpy(e, &player, 4);
    // Its fields at their natural alignment: 24 bytes.
    e[4] = squad.members[slot].shirt_number;
    // Bytes 4 and 5 of the member's record are his year stamp, the one sim_player_joined_in_year
    // compares; the current year goes in right after it.
    std::memcpy(e + 6, record + 4, 2);
    const uint16_t year = sim_state().date.year_index;
    std::memcpy(e + 8, &year, 2);
    std::memcpy(e + 10, record + 16, 2);
    std::memcpy(e + 12, record + 22, 2);
    e[14] = record[24];
    std::memcpy(e + 16, record + 8, 2);
    std::memcpy(e + 20, &value, 4);
    sim_game_flag_set(17);
}

bool sim_player_history_read(uint8_t* out24, int index) {
    const uint8_t* e = sim_season_stats().player_history[sim_clamped_index(index, 50)];
    // An entry without a valid player id counts as empty, and the caller gets 24 zero bytes, not
    // stale data.
    if (!sim_is_valid_player_id(LeI32(e))) {
        std::memset(out24, 0, 24);
        return false;
    }
    std::memcpy(out24, e, 24);
    return true;
}

const CompetitionHistory& sim_competition_history(int id) {
    return *reinterpret_cast<const CompetitionHistory*>(historyOf(id));
}

const HallOfFameEntry& sim_hall_of_fame_entry(int index) {
    // The same entries that sim_player_history_write fills, seen through a typed view; no check
    // for an empty entry is made here.
    return *reinterpret_cast<const HallOfFameEntry*>(
        sim_season_stats().player_history[sim_clamped_index(index, 50)]);
}

const RankingTableEntry& sim_ranking_table_entry(int table, int row) {
    const uint8_t* list = sim_season_stats().ranked_lists[sim_clamped_index(table, 13)];
    return reinterpret_cast<const RankingTableEntry*>(list)[sim_clamped_index(row, 10)];
}

const LeagueTotals& sim_league_totals(int page) {
    SeasonStats& s = sim_season_stats();
    const int p = sim_clamped_index(page, 6);
    // Pages 0 to 4 are the block bests; page 5 is kept apart in the header.
    return *reinterpret_cast<const LeagueTotals*>(p == 5 ? &s.header_best : &s.block_bests[p]);
}
