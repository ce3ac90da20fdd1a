/*
 * Closes the own club's season by filling the history record at age 0 and moving the club level by
 * the result bytes of that record and the older ones. sim_season_close runs the chain: it writes
 * the line-up and leagues into the record, feeds the club figures into the all-time bests, takes
 * the summary code, updates the level and looks for the best-ranked own player. The leagues have
 * to be stored before the summary code and the player search, because both read the division from
 * the record. The year-start functions work on the same ring, filling the squad entries of the
 * record at age 0 and reading a flag of the one before it.
 */
#include "standard/sim/sim_season_close.h"

#include <cstdint>
#include <cstring>

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"

namespace {

// Result bytes of the history record read by the level and summary rules.
constexpr int kFirst = 1;      // 810
constexpr int kSecond = 2;     // 812
constexpr int kRegionalA = 7;  // 822
constexpr int kRegionalB = 8;  // 824
constexpr int kRegionalC = 9;  // 826
constexpr int kCup10 = 10;     // 828
constexpr int kCup11 = 11;     // 830
constexpr int kCup12 = 12;     // 832

// Age 0 is the current record. A result byte of 0 means the club has no result in that
// competition.
int place(int ago, int id) {
    return sim_history_record_ago(ago)->results[id][0];
}

bool within(int ago, int id, int n) {
    return sim_place_within(place(ago, id), n, true);
}

// The current season counts as the first, so seasons = 2 means this one and the last. A single
// miss ends the test.
bool withinEach(int id, int n, int seasons) {
    for (int k = 0; k < seasons; ++k) {
        if (!within(k, id, n)) {
            return false;
        }
    }
    return true;
}

// Not the opposite of withinEach: when just one of three seasons is within n, both answer false.
bool notWithinAny(int id, int n, int seasons) {
    for (int k = 0; k < seasons; ++k) {
        if (within(k, id, n)) {
            return false;
        }
    }
    return true;
}

bool beyondEach(int id, int n, int seasons) {
    for (int k = 0; k < seasons; ++k) {
        if (!sim_place_beyond(place(k, id), n, true)) {
            return false;
        }
    }
    return true;
}

// Tests what it takes to reach `level`, not to leave it. Most rules serve two neighbouring levels,
// and as the caller keeps the highest level that passes, a club at level 1 that meets the rule of
// 2 and 3 goes straight to 3. Levels without a case can't be reached by rising.
bool rises(int level) {
    switch (level) {
        case 2:
        case 3:
            return within(0, kSecond, 9);
        case 4:
        case 5:
            return within(0, kSecond, 5);
        case 6:
        case 7:
            return within(0, kSecond, 3);
        case 8:
        case 9:
            return within(0, kFirst, 9);
        case 10:
        case 11:
            // Two separate ways up: the place in both seasons, or the history flag alone.
            return withinEach(kFirst, 5, 2) || sim_history_flag_test(0x200000);
        case 12:
        case 13:
            return within(0, kFirst, 1);
        case 14:
        case 15:
            return withinEach(kCup11, 4, 2);
        case 16:
        case 17:
            return within(0, kCup11, 1);
        case 18:
        case 19:
            return withinEach(kCup11, 1, 2);
        case 20:
        case 21:
            return withinEach(kCup12, 4, 2);
        case 22:
        case 23:
            return within(0, kCup12, 2);
        case 24:
        case 25:
            return within(0, kCup12, 1);
        case 26:
            // Either two steady seasons or one stronger season is enough; level 27 works alike
            // with its own league.
            return withinEach(kRegionalC, 5, 2) || within(0, kRegionalC, 3);
        case 27:
            return withinEach(kRegionalB, 5, 2) || within(0, kRegionalB, 3);
        case 28:
            return withinEach(kRegionalA, 12, 3);
        case 29:
            return withinEach(kRegionalA, 5, 3);
        case 30:
            return within(0, kRegionalA, 1);
        case 31: {
            // Needs the last three titles in a row and five in all the records of the ring. Three
            // in a row with one older title make four, which is not enough.
            int titles = 0;
            for (int k = 0; k < kSimHistoryRecords; ++k) {
                titles += within(k, kRegionalA, 1) ? 1 : 0;
            }
            return withinEach(kRegionalA, 1, 3) && titles >= 5;
        }
        default:
            return false;
    }
}

// Tests whether the club loses the level it holds now. The year index is 0 in the first season, so
// `two` holds from the third season on and `three` from the fourth; without these guards, records
// from before the first season would count as missed targets.
bool falls(int level, int year) {
    const bool two = year >= 2;
    const bool three = year >= 3;
    switch (level) {
        case 2:
        case 3:
            return two && beyondEach(kSecond, 18, 2);
        case 4:
        case 5:
            return three && notWithinAny(kSecond, 5, 3);
        case 6:
        case 7:
            // The places themselves don't matter here: having any result in this competition two
            // seasons running is enough to fall.
            return two && place(0, kSecond) != 0 && place(1, kSecond) != 0;
        case 8:
        case 9:
            return three && notWithinAny(kFirst, 9, 3);
        case 10:
        case 11:
            return three && notWithinAny(kFirst, 5, 3);
        case 12:
        case 13:
            // Falls after three seasons without any result in this cup, however the league went.
            return three && place(0, kCup10) == 0 && place(1, kCup10) == 0 && place(2, kCup10) == 0;
        case 14:
        case 15:
            return three && notWithinAny(kCup11, 4, 3);
        case 16:
        case 17:
        case 18:
        case 19:
            return three && notWithinAny(kCup11, 2, 3);
        case 20:
        case 21:
            return three && notWithinAny(kCup12, 4, 3);
        case 22:
        case 23:
            return three && notWithinAny(kCup12, 2, 3);
        case 24:
        case 25:
            // Two independent grounds, and the second needs only two seasons, so it can apply a
            // year before the first.
            return (three && notWithinAny(kCup12, 2, 3)) || (two && beyondEach(kRegionalC, 12, 2));
        case 26:
            return three && notWithinAny(kRegionalC, 5, 3);
        case 27:
            return three && notWithinAny(kRegionalB, 5, 3);
        case 28:
            // As the neighbouring two-season tests: beyond the last place of the league.
            return two && beyondEach(kRegionalB, 12, 2);
        case 29:
            return three && notWithinAny(kRegionalA, 5, 3);
        case 30:
            return three && notWithinAny(kRegionalA, 3, 3);
        case 31:
            return three && notWithinAny(kRegionalA, 1, 3);
        default:
            return false;
    }
}

// The field is cleared first, which gives the terminator and leaves nothing of a longer earlier
// name behind a short one.
void copyName(uint8_t* out36, const EditPlayerRecord& record) {
    std::memset(out36, 0, kSimEditNameBytes);
    // At most 17 units and the terminator: the word after the field is the record's own.
    for (int i = 0; i < kSimEditNameBytes / 2 - 1 && record.name[i] != 0; ++i) {
        std::memcpy(out36 + 2 * i, &record.name[i], 2);
    }
}

// Freezes the active line-up, bench and tactic as they stand at the close. Shirt numbers are
// copied beside the slots because the squad slots may hold other players later.
void storeLineup(SeasonHistoryRecord& c) {
    const SquadRecord& squad = sim_state().own.squad;
    const LineupSet& set = sim_active_lineup(squad);
    for (int k = 0; k < kSimStarters; ++k) {
        const int slot = set.starters[k];
        c.starters[k] = static_cast<uint8_t>(slot);
        // The range test must come before the member is read, as a line-up place may hold no
        // usable slot. Such a place, or a slot without a valid player, gets shirt 0.
        c.starter_shirts[k] = sim_is_index(slot, kSimSquadSlots) &&
                                      sim_is_valid_player_id(squad.members[slot].player_id)
                                  ? squad.members[slot].shirt_number
                                  : 0;
    }
    for (int k = 0; k < kSimBenchEntries; ++k) {
        const int slot = set.bench[k];
        c.bench[k] = static_cast<uint8_t>(slot);
        c.bench_shirts[k] = sim_is_index(slot, kSimSquadSlots) &&
                                    sim_is_valid_player_id(squad.members[slot].player_id)
                                ? squad.members[slot].shirt_number
                                : 0;
    }
    const TacticRecord& tactic = sim_active_tactic(squad);
    c.formation = static_cast<uint8_t>(tactic.formation_id);
    for (int k = 0; k < kSimStarters; ++k) {
        c.cells[k][0] = tactic.entries[k].column;
        c.cells[k][1] = tactic.entries[k].row;
        c.place_map[k] = static_cast<uint8_t>(tactic.place_map[k]);
    }
    const OwnClubBlock& o = sim_state().own;
    copyName(c.edit_name_1, o.edit_player);
    copyName(c.edit_name_2, o.edit_player_2);
    // The four bytes right behind the 36-byte name are copied raw, without a reading of their
    // meaning.
    std::memcpy(&c.edit_word_1, reinterpret_cast<const uint8_t*>(&o.edit_player) + 36, 4);
    std::memcpy(&c.edit_word_2, reinterpret_cast<const uint8_t*>(&o.edit_player_2) + 36, 4);
}

// The league the own club played this season: its division, and the regional league whose
// result byte is set.
void storeLeagues(SeasonHistoryRecord& c) {
    // The first division wins if both bytes are set; 0 means the club played in neither.
    c.division = c.results[kFirst][0] != 0 ? 1 : c.results[kSecond][0] != 0 ? 2 : 0;
    c.regional_kind = 0;
    // The kind stored is the result index itself, 7 to 9. If more than one byte is set, the
    // highest index stays.
    for (int kind = kRegionalA; kind <= kRegionalC; ++kind) {
        if (c.results[kind][0] != 0) {
            c.regional_kind = kind;
        }
    }
}

// Copies the bytes because the statistics are a plain byte block, where a 16-bit value can't
// simply be read through a cast pointer.
uint16_t u16At(int offset) {
    uint16_t v;
    std::memcpy(&v, sim_state().own.season_stats + offset, 2);
    return v;
}

// Gives 1 or 2 for a division, otherwise 7 to 9 for a regional league, or 0 for none. It is right
// only after storeLeagues has filled the current record.
int ownLeague() {
    const SeasonHistoryRecord* c = sim_history_record_ago(0);
    if (c->division != 0) {
        return c->division;
    }
    return c->regional_kind;
}

}  // namespace

void sim_best_record_update(SimBestRecord* best, const uint8_t* f) {
    // Both game counts are divisors below, so a set lacking home or away games is left out
    // altogether, maxima included.
    if (f[0] == 0 || f[1] == 0) {
        return;
    }
    const uint16_t year = sim_state().date.year_index;
    for (int i = 0; i < 2; ++i) {
        // The ratio is kept in thousandths and cut, not rounded: 12 wins in 17 games give 705.88,
        // stored as 705.
        float r = static_cast<float>(f[2 + i]) / static_cast<float>(f[i]) * 1000.0f;
        int v = static_cast<int>(r);
        v = v < 0 ? 0 : v > 1000 ? 1000 : v;
        // Only a strictly better value replaces the old one, so a tie keeps the earlier year. The
        // maxima below follow the same rule.
        if (best->ratios[i] < v) {
            best->ratios[i] = static_cast<uint16_t>(v);
            best->ratio_years[i] = year;
        }
    }
    constexpr int kFigures[6] = {7, 8, 12, 13, 10, 11};
    for (int k = 0; k < 6; ++k) {
        if (f[kFigures[k]] > best->maxima[k][0]) {
            best->maxima[k][0] = f[kFigures[k]];
            best->maxima[k][1] = year;
        }
    }
}

void sim_best_record_add_totals(SimBestRecord* best, const uint8_t* f) {
    // Bytes of the figures in the totals' order: games and wins at home and away, draws (5),
    // losses (4), goals for and against.
    constexpr int kBytes[8] = {0, 1, 2, 3, 5, 4, 6, 7};
    for (int k = 0; k < 8; ++k) {
        const uint32_t t = best->totals[k];
        // The room left is tested before adding, since the sum would wrap. With a total of
        // 4294967290 and a figure of 10 the limit is 4294967285, so the total stays at 4294967295.
        best->totals[k] = t > UINT32_MAX - f[kBytes[k]] ? UINT32_MAX : t + f[kBytes[k]];
    }
}

// Depends on the division stored by storeLeagues. The answer 0 means that no code fits the season.
int sim_season_summary_code() {
    const SeasonHistoryRecord* c = sim_history_record_ago(0);
    const SeasonHistoryRecord* r1 = sim_history_record_ago(1);
    const SeasonHistoryRecord* r2 = sim_history_record_ago(2);
    const int y = sim_state().date.year_index;
    // The first division's titles, entries and first title year; the national cup's best
    // result byte.
    const int m = u16At(2712 + 8 * 1);
    const int n = u16At(2712 + 8 * 1 + 2);
    const int t = u16At(2712 + 8 * 1 + 4);
    // Index 2 is the one kSecond uses, and b is compared below only with p, the place in that
    // competition.
    const int b = sim_state().own.season_stats[2712 + 8 * 2 + 6];
    if (c->division == 1) {
        const int p = c->results[kFirst][0];
        // True when last season's place in the same division was better. With p = 5, a place of 3
        // last year gives code 18; a place of 7, or a year outside the division, gives 17.
        const bool before = r1->division == 1 && r1->results[kFirst][0] < p;
        if (p == 1) {
            // The order decides between overlapping cases: a first title this year comes before a
            // title defended, and that before the count. A club with six titles that also won last
            // year gets 12, not 13.
            return t == y ? 10 : r1->results[kFirst][0] == 1 ? 12 : m >= 6 ? 13 : m >= 1 ? 11 : 0;
        }
        if (p == 2) {
            return r1->results[kFirst][0] == 1 ? 14 : r1->results[kFirst][0] == 2 ? 15 : 0;
        }
        if (p >= 3 && p <= 8) {
            return before ? 18 : 17;
        }
        if (p >= 9 && p <= 13) {
            return before ? 20 : 19;
        }
        if (p == 14) {
            return 7;
        }
        // Only places from 15 on arrive here, as division 1 is stored only with a result byte
        // other than 0.
        return m > 0 ? 4 : 5;
    }
    const int p = c->results[kSecond][0];
    // Besides places 1 to 3 this takes p = 0, a season in neither division.
    if (p <= 3) {
        if (n == 0) {
            return 0;
        }
        return r1->division == 1 ? 1 : r1->division == 2 && r2->division == 2 ? 2 : 0;
    }
    if (p == 4) {
        return 4 < b ? 22 : 23;
    }
    // Picks one of four codes for a range of places: first season, better than b, better than last
    // year, or none of these. With p = 6 and b = 4, last year's place 8 gives 25 and place 5 gives
    // 27; an equal place also counts as worse.
    auto band = [&](int first, int below, int better, int worse) {
        if (y == 0) {
            return first;
        }
        if (p < b) {
            return below;
        }
        if (p < r1->results[kSecond][0]) {
            return r1->division == 2 ? better : 0;
        }
        return worse;
    };
    if (p <= 8) {
        return band(26, 24, 25, 27);
    }
    if (p <= 19) {
        return band(30, 28, 29, 31);
    }
    return 32;
}

// Looks for the own player who stands highest in any of three league lists and falls back on the
// league's best eleven. ownLeague must already have its answer in the record.
void sim_season_best_ranked_player() {
    const int league = ownLeague();
    const SquadRecord& squad = sim_state().own.squad;
    LeagueStatEntry lists[3][kSimRankedEntries];
    sim_league_top_scorers(lists[0], league);
    sim_league_top_assists(lists[1], league);
    sim_league_top_ratings(lists[2], league, 0, 0, 45);
    int rank = -1;
    int list = 7;
    int player = 0;
    for (int l = 0; l < 3; ++l) {
        // Later lists are searched only above the rank already found. After a hit at index 3 the
        // next list is read at 0 to 2, so a tie stays with the earlier list.
        const int limit = rank < 0 ? kSimRankedEntries : rank;
        for (int i = 0; i < limit; ++i) {
            const int id = lists[l][i].player;
            if (sim_is_valid_player_id(id) && !sim_squad_lacks_player(squad, id)) {
                rank = i;
                list = l;
                player = id;
                break;
            }
        }
    }
    // Reached only if no list holds an own player. The first own player in the order of the eleven
    // is taken, and rank stays -1.
    if (player == 0) {
        BestEleven eleven;
        sim_league_best_eleven(&eleven, league, 45);
        for (const BestElevenEntry& e : eleven.entries) {
            if (sim_is_valid_player_id(e.player) && !sim_squad_lacks_player(squad, e.player)) {
                player = e.player;
                list = 3;
                break;
            }
        }
    }
    SeasonHistoryRecord* c = sim_history_record_ago(0);
    c->best_player = player;
    c->best_list = static_cast<uint8_t>(list);
    // A higher number is better among the lists: index 0 gives 9. Without a list hit rank is -1
    // and 10 is stored, so best_list has to be read along with it: 3 for the eleven, 7 for no
    // player at all.
    c->best_rank = static_cast<uint8_t>(9 - rank);
}

void sim_club_level_update() {
    SquadRecord& squad = sim_state().own.squad;
    const int level = squad.club_level;
    int next = level;
    // Goes on past levels that fail, so one season can lift the club several levels: from 4 to 9
    // if 9 passes, even when 5 fails.
    for (int k = level + 1; k <= 31; ++k) {
        if (rises(k)) {
            next = k;
        }
    }
    // A fall is looked at only when nothing rose, and it costs a single level.
    if (next == level && falls(level, sim_state().date.year_index) && level > 0) {
        next = level - 1;
    }
    squad.club_level = static_cast<uint8_t>(sim_clamped_range(next, 0, 32));
    // Must follow the store above, so that the own club's new level is in place when the rivals'
    // levels are set.
    sim_rival_levels_apply();
}

void sim_season_close() {
    OwnClubBlock& o = sim_state().own;
    // Anything that still needs the season's totals or the transfer lists has to read them before
    // this function runs.
    std::memset(o.season_totals, 0, sizeof(o.season_totals));
    // The match runs and supporter counters start each season from zero, as the totals do.
    SimEventState& e = sim_state().event_state;
    std::memset(e.own_match_runs, 0, sizeof e.own_match_runs);
    e.supporter_last_change = 0;
    e.supporter_loss_run = 0;
    std::memset(o.transfer_lists, 0, sizeof(o.transfer_lists));
    for (int s = 0; s < kSimSquadSlots; ++s) {
        PersonalRecord& r = sim_personal(s);
        // Saved before the reset in the next line; the other order would lose the season's marks.
        r.last_season_marks = r.season_marks;
        r.season_marks = 0;
    }
    // The counter stops at 99.
    if (o.secretary_seasons < 99) {
        ++o.secretary_seasons;
    }
    o.season_close_word = 0;
    o.condition_offset = 0;
    SeasonHistoryRecord& c = *sim_history_record_ago(0);
    storeLineup(c);
    storeLeagues(c);
    SeasonStats& stats = sim_season_stats();
    // The five blocks and the header set each keep their own best record. Running the close twice
    // for a season would add the same figures to the totals again.
    for (int k = 0; k < 5; ++k) {
        sim_best_record_update(&stats.block_bests[k], c.blocks[k]);
        sim_best_record_add_totals(&stats.block_bests[k], c.blocks[k]);
    }
    sim_best_record_update(&stats.header_best, c.header);
    sim_best_record_add_totals(&stats.header_best, c.header);
    // The chronicle's words: the season's seed, and its year to tell a first title from a
    // later one.
    c.further_words[0] = static_cast<int32_t>(sim_state().season_seed);
    c.further_words[1] = sim_state().date.year_index;
    const int code = sim_season_summary_code();
    // Taken before the update below, so the record keeps the level the club played the season at.
    c.club_level = o.squad.club_level;
    sim_club_level_update();
    c.ranking = o.club_order_place;
    // A lower ranking is better, and an equal one keeps the earlier year.
    if (c.ranking < stats.best_ranking) {
        stats.best_ranking = c.ranking;
        stats.best_ranking_year = sim_state().date.year_index;
    }
    c.summary_code = code;
    sim_season_best_ranked_player();
}

// The entry index is the squad slot. Slots without a valid player are skipped, and their entries
// keep what they held.
void sim_season_squad_register() {
    const SquadRecord& squad = sim_state().own.squad;
    const bool first = sim_state().date.year_index == 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad.members[s];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        SeasonHistoryEntry& e = sim_history_record_ago(0)->entries[s];
        std::memset(&e, 0, sizeof(e));
        e.player_id = m.player_id;
        // Only the first season also starts the members' own statistics, with the id in bytes 0 to
        // 3 and the year in 4 and 5, and enters them in ranked list 8.
        if (first) {
            uint8_t* stats = sim_own_member_stats(s);
            std::memcpy(stats, &m.player_id, 4);
            const uint16_t year = sim_state().date.year_index;
            std::memcpy(stats + 4, &year, 2);
            int32_t value;
            uint32_t key;
            // Value and key are read from fixed byte offsets in SquadMember, so a change to that
            // struct's layout must be carried over here.
            std::memcpy(&value, reinterpret_cast<const uint8_t*>(&m) + 12, 4);
            std::memcpy(&key, reinterpret_cast<const uint8_t*>(&m) + 348, 4);
            sim_ranked_list_add(8, m.player_id, value, key, true);
        }
    }
}

void sim_year_start_squad() {
    sim_season_squad_register();
    sim_lineup_mean_ratings(sim_state().own.year_start_ratings, sim_state().own.squad);
    for (int s = 0; s < kSimSquadSlots; ++s) {
        sim_member_ratings_snapshot(s);
    }
    // Age 1 is the season just finished, so this mood change answers a flag set on last year's
    // record.
    if ((sim_history_record_ago(1)->flags & 4096u) != 0) {
        sim_own_squad_add_mood(3, 24);
    }
}
