/*
 * Works out the season's awards for five competitions and copies them into a byte record. For each
 * competition it takes the top scorer, the top assists and a best eleven; competition 1 also gets
 * a young player award. The eleven is built by trying formations in turn and filling each position
 * code from a ranked list of candidates, until one formation can be filled completely. The ranked
 * lists run upward, so the best entry is the last one and readers start from the end.
 */
#include "standard/sim/sim_year_awards.h"

#include <cstring>

#include "platform/kernel/Kernel.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

constexpr int kCodes = 13;
// The size of a temporary block that holds one ranked list per position code;
// sim_league_best_eleven checks its own fallback buffer against it.
constexpr int kTempBytes = kCodes * kSimRankedEntries * 16;  // 13 line lists

const LeagueBlock* leagueOf(int kind) {
    const LeagueBlock* b = sim_league_block(kind);
    // A block counts only if it really holds the requested competition; otherwise callers get null
    // and treat the league as empty.
    return kind != 0 && b->competition == kind ? b : nullptr;
}

// Inserts below the first entry whose key is at least the new one; the lowest drops out.
bool insertKeyed(LeagueStatEntry* list, int32_t* keys, const LeagueStatEntry& e, int32_t key) {
    // The keys rise with the index, and `place` ends on the last one below the new key. Everything
    // up to there moves down one step, pushing out entry 0. Against keys 0, 5, 9 a key of 7 gives
    // 5, 7, 9; a key not above the lowest is refused.
    int place = -1;
    while (place + 1 < kSimRankedEntries && keys[place + 1] < key) {
        ++place;
    }
    if (place < 0) {
        return false;
    }
    for (int j = 0; j < place; ++j) {
        list[j] = list[j + 1];
        keys[j] = keys[j + 1];
    }
    list[place] = e;
    keys[place] = key;
    return true;
}

int lineScore(int line, const PlayerCompetitionRecord& r) {
    switch (line) {
        case 0:
        case 1:
            return 40 * r.rating + 30 * r.matches + 30 * r.goals + 25 * r.assists;
        case 2:
            return 15 * r.rating + 25 * r.matches + 30 * r.goals + 25 * r.assists;
        default:
            return 15 * r.rating + 10 * r.matches + 40 * r.goals + 30 * r.assists;
    }
}

void fillWinner(AwardWinner& w, const LeagueStatEntry& e, int kind) {
    w.club = e.club;
    w.player = e.player;
    const PlayerCompetitionRecord* r = sim_player_competition_record(kind, e.club, e.slot);
    // Without a valid player or a record, w.record keeps what it had, which is zero when called
    // from sim_year_awards.
    if (r != nullptr && sim_is_valid_player_id(e.player)) {
        w.record = *r;
    }
}

template <typename Block>
void leagueAwards(Block& block, int kind) {
    // One list serves both awards, so the scorer must be taken from it before the assists
    // overwrite it.
    LeagueStatEntry list[kSimRankedEntries];
    sim_league_top_scorers(list, kind);
    fillWinner(block.scorer, list[9], kind);
    sim_league_top_assists(list, kind);
    fillWinner(block.assists, list[9], kind);
}

}  // namespace

int sim_league_line_list(LeagueStatEntry* list, int32_t* keys, int kind, int code, int age_limit) {
    std::memset(list, 0, sizeof(LeagueStatEntry) * kSimRankedEntries);
    // Zeroed keys mean that only a score above 0 can enter the list.
    std::memset(keys, 0, sizeof(int32_t) * kSimRankedEntries);
    const LeagueBlock* b = leagueOf(kind);
    if (b == nullptr) {
        return 0;
    }
    const int line = sim_position_line(code);
    const int rounds = b->match_days;
    const SeasonState& s = sim_state();
    int inserted = 0;
    for (int c = 0; c < 20; ++c) {
        const int club = b->clubs[c];
        if (!sim_in_open_range(club, 0, kSimClubIds)) {
            continue;
        }
        for (int slot = 0; slot < kSimSquadSlots; ++slot) {
            int player;
            int position;
            int age;
            if (sim_is_own_club(club)) {
                const SquadMember& m = s.own.squad.members[slot];
                player = m.player_id;
                position = m.natural_position;
                age = m.age;
            } else {
                const RosterEntry& e = s.rosters[club].entries[slot];
                player = e.player_id;
                position = sim_player_master(player)->position;
                age = e.age;
            }
            if (!sim_is_valid_player_id(player) || sim_position_line(position) != line ||
                age > age_limit) {
                continue;
            }
            // Records are indexed by the club's place in this league, not by its club id.
            const PlayerCompetitionRecord& r = b->records[c][slot];
            int score = lineScore(line, r);
            // Players with too few matches keep half their score. With 34 rounds the bar is 34 / 3
            // * 2 = 22 in whole numbers, so 21 matches are halved and 22 are not; up to 9 rounds
            // nobody is.
            if (rounds > 9 && r.matches < rounds / 3 * 2) {
                score /= 2;
            }
            if (insertKeyed(list, keys, {club, player, slot, r.rating, {}}, score)) {
                // Entries pushed out later still count, so the result can exceed the number of
                // entries held.
                ++inserted;
            }
        }
    }
    return inserted;
}

void sim_league_best_eleven(BestEleven* out, int kind, int age_limit) {
    // The clock is raised for the search and set to 222 at the end; there is no early return in
    // between that could skip this.
    scePowerSetClockFrequency(333, 333, 166);
    // The line lists live in a temporary block, or in this call's own buffer when none is
    // free.
    LeagueStatEntry own[kCodes * kSimRankedEntries];
    void* block = sim_temp_alloc();
    static_assert(sizeof(own) == kTempBytes);
    LeagueStatEntry* lists = block != nullptr ? static_cast<LeagueStatEntry*>(block) : own;
    int32_t keys[kSimRankedEntries];
    int c = static_cast<int>(sim_state().season_seed % 36u);
    for (int attempt = 0; attempt < 36; ++attempt) {
        // Starts one past the seed's remainder and wraps, so 36 attempts cover each formation
        // once: seed 70 gives 34, then formations 35, 0, 1 and so on.
        const int f = (c + 1) % 36;
        int32_t counts[kCodes];
        sim_formation_counts(counts, f, 11);
        // Drops the picks of a failed attempt. If all 36 fail, the picks of the last one remain.
        std::memset(out, 0, sizeof(*out));
        out->template_id = f;
        int chosen = 0;
        bool failed = false;
        for (int code = 0; code < kCodes && !failed; ++code) {
            const int k = counts[code];
            if (k <= 0) {
                continue;
            }
            LeagueStatEntry* list = lists + code * kSimRankedEntries;
            if (sim_league_line_list(list, keys, kind, code, age_limit) < k) {
                failed = true;
                break;
            }
            int taken = 0;
            for (int e = kSimRankedEntries - 1; e >= 0 && taken < k && chosen < 11; --e) {
                // Lists are made by line, so two codes on the same line offer the same players.
                // Those already chosen are passed over, as are empty entries, and the next best is
                // tried.
                bool already = !sim_is_valid_player_id(list[e].player);
                for (int j = 0; j < chosen && !already; ++j) {
                    already = out->entries[j].player == list[e].player;
                }
                if (already) {
                    continue;
                }
                BestElevenEntry& be = out->entries[chosen++];
                be.club = static_cast<int16_t>(list[e].club);
                be.player = list[e].player;
                be.slot = list[e].slot;
                be.rating = list[e].value;
                ++taken;
            }
            failed = taken < k;
        }
        if (!failed) {
            break;
        }
        c = f;
    }
    int best = 0;
    for (int j = 1; j < 11; ++j) {
        if (out->entries[j].rating > out->entries[best].rating) {
            best = j;
        }
    }
    // Stores an index into the entries, not a player id. The first of equal ratings wins, and the
    // rating decides here, not the score used for ranking.
    out->most_valuable = best;
    if (block != nullptr) {
        sim_temp_free(block);
    }
    scePowerSetClockFrequency(222, 222, 111);
}

void sim_year_awards(uint8_t* record) {
    static_assert(sizeof(AwardRecord) == kSimYearAwardRecordSize);
    if (record == nullptr) {
        return;
    }
    // The awards are built in a local, zeroed record and copied out as bytes, so the caller's
    // buffer needs no particular alignment and missing winners read as zero.
    AwardRecord awards;
    AwardRecord* out = &awards;
    std::memset(out, 0, sizeof(*out));
    leagueAwards(out->second, 2);
    sim_league_best_eleven(&out->second.eleven, 2, 45);
    leagueAwards(out->first, 1);
    LeagueStatEntry young[kSimRankedEntries];
    sim_league_rating_list(young, kSimRankedEntries, 1, 0, 0, 23);
    fillWinner(out->first.young, young[9], 1);
    sim_league_best_eleven(&out->first.eleven, 1, 45);
    for (int k = 0; k < 3; ++k) {
        leagueAwards(out->regional[k], 7 + k);
        sim_league_best_eleven(&out->regional[k].eleven, 7 + k, 45);
    }
    std::memcpy(record, out, sizeof(*out));
}
