/*
 * Turns a finished match into statistics of the own club's members and builds ranking lists for
 * leagues and cups. A member's match result updates an entry in the history record and a season
 * record, sets event bits and then offers the season figures to the ranked lists. The competition
 * lists are filled by building one club's squad after another and pairing its slots with the
 * competition's player records. All lists are kept in ascending order, the weakest entry at index
 * 0 and the best at the end. Further passes apply match experience and award a distinction for
 * regular play.
 */
#include "standard/sim/sim_member_stats.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_work.h"

namespace {

constexpr int kSeasonEntries = 84;    // the month entries in the history record
constexpr int kRankedListsAt = 4104;  // in the season statistics
constexpr int kKeeperMaxMinutes = 9999;
// Personal record words of the squad distinctions.
constexpr int kDistinctions = 52;
constexpr int kDistinctionsEver = 56;

// Null until a source is set, and without a name sim_ranked_list_add enters nobody.
const uint16_t* (*gNameSource)(int32_t) = nullptr;

// Byte counters stop at 0 and 255 instead of wrapping, since the upper bound of the clamp is
// exclusive.
void byteAdd(uint8_t* r, int at, int n) {
    r[at] = static_cast<uint8_t>(sim_clamped_range(r[at] + n, 0, 256));
}

// Holds the value in 0..65535 and copies it by bytes, as the offset need not be aligned.
void put16(uint8_t* r, int at, int v) {
    const uint16_t u = static_cast<uint16_t>(sim_clamped_range(v, 0, 0x10000));
    std::memcpy(r + at, &u, 2);
}

void add16(uint8_t* r, int at, int n) {
    put16(r, at, sim_stat16(r, at) + n);
}

// Keeps a best value: a smaller or equal v leaves the field alone.
void raise16(uint8_t* r, int at, int v) {
    if (v > sim_stat16(r, at)) {
        put16(r, at, v);
    }
}

// The record of the player: one that belongs to another player is cleared first.
void claim(uint8_t* r, int size, int player_id) {
    int32_t id;
    std::memcpy(&id, r, 4);
    if (id != player_id) {
        std::memset(r, 0, static_cast<size_t>(size));
        std::memcpy(r, &player_id, 4);
    }
}

// First-time and every-time member event bits of a competition.
struct CompetitionBits {
    int first, every;
};

// A competition without bits gives -1 for both, which the caller must test before setting a bit.
CompetitionBits competitionBits(int competition) {
    switch (competition) {
        case 7:
        case 8:
        case 9:
            return {8, 7};
        case 1:
            return {13, 11};
        case 2:
            return {14, 12};
        case 12:
            return {10, 9};
        case 10:
        case 11:
            return {20, 19};
        case 5:
            return {16, 15};
        case 3:
        case 4:
            return {18, 17};
        default:
            return {-1, -1};
    }
}

int natural(int slot) {
    return sim_state().own.squad.members[sim_clamped_index(slot, kSimSquadSlots)].natural_position;
}

// A figure of 0 is not offered, so a member without goals, for example, never takes a place in the
// goals list. The natural position goes along as the entry's value.
void rankFigure(int list, int slot, int key) {
    const SquadMember& m = sim_state().own.squad.members[sim_clamped_index(slot, kSimSquadSlots)];
    if (key > 0) {
        sim_ranked_list_add(list, m.player_id, natural(slot), static_cast<uint32_t>(key), true);
    }
}

}  // namespace

uint8_t* sim_current_season_entry(int slot) {
    return sim_current_history_record() + kSeasonEntries +
           24 * sim_clamped_index(slot, kSimSquadSlots);
}

// Share of b in the larger of the two, at most 1: a 4 and b 2 give 0.5, a 2 and b 4 give 1. The
// divisor falls back to 1, so two zeros give 0 instead of a division by zero.
float sim_ratio(int a, int b) {
    const int most = a > b ? a : b;
    const float r = static_cast<float>(b) / static_cast<float>(most > 0 ? most : 1);
    return r < 1.0f ? r : 1.0f;
}

uint16_t sim_stat16(const uint8_t* record, int offset) {
    return LeU16(record + offset);
}

// The lists lie one behind the other, kSimRankedEntries entries each; index 0 of a list is its
// weakest entry.
RankedListEntry* sim_ranked_list(int list) {
    return reinterpret_cast<RankedListEntry*>(sim_state().own.season_stats + kRankedListsAt) +
           sim_clamped_index(list, kSimRankedLists) * kSimRankedEntries;
}

void sim_set_person_name_source(const uint16_t* (*source)(int32_t person)) {
    gNameSource = source;
}

// Enters a player under his name, at most once per list. An older entry of the same name is
// dropped if the new key beats it, and otherwise the call ends. With larger keys better and a list
// of 3, 5, 8 where the player holds the 5, a new 9 first gives 0, 3, 8 and then 3, 8, 9.
void sim_ranked_list_add(int list, int player, int value, uint32_t key, bool larger_is_better) {
    const uint16_t* source = gNameSource != nullptr ? gNameSource(player) : nullptr;
    if (source == nullptr || source[0] == 0) {
        return;
    }
    // The zero fill matters: names are compared over the full 18 units, so the rest behind a short
    // name must be equal too. A name of 18 units or more is cut and has no terminator.
    uint16_t name[18] = {};
    for (int i = 0; i < 18 && source[i] != 0; ++i) {
        name[i] = source[i];
    }
    RankedListEntry* e = sim_ranked_list(list);
    auto worse = [&](uint32_t a, uint32_t b) { return larger_is_better ? a < b : a > b; };
    for (int i = 0; i < kSimRankedEntries; ++i) {
        if (std::memcmp(e[i].name, name, sizeof name) != 0) {
            continue;
        }
        // An equal key also ends the call, so the older entry and its year stay.
        if (!worse(e[i].key, key)) {
            return;
        }
        // Moves the weaker entries up over the old one and leaves a blank at index 0, which keeps
        // the order for the insertion below.
        for (int j = i; j > 0; --j) {
            e[j] = e[j - 1];
        }
        e[0] = RankedListEntry{};
        break;
    }
    int place = -1;
    // Stops at the first entry that isn't worse, so a newcomer with an equal key ranks below the
    // one already there.
    while (place + 1 < kSimRankedEntries && worse(e[place + 1].key, key)) {
        ++place;
    }
    if (place < 0) {
        return;
    }
    // The weakest entry falls out at index 0 and the others below the new place move down by one.
    for (int j = 0; j < place; ++j) {
        e[j] = e[j + 1];
    }
    RankedListEntry& n = e[place];
    n = RankedListEntry{};
    n.player_id = player;
    n.value = value;
    std::memcpy(n.name, name, sizeof name);
    n.key = key;
    const int slot = sim_squad_slot_of_player(sim_state().own.squad, player);
    // The slot found is checked against the player before its record is read; the year stays blank
    // for somebody who isn't in the own squad.
    if (sim_state().own.squad.members[slot].player_id == player) {
        n.year = sim_stat16(sim_own_member_stats(slot), kSimSeasonYear);
    }
}

// Returns the longest stretch without conceding that this match ended or extended, and leaves in
// run the minutes still open for the next match. With a run of 200, a full 90 minutes and goals
// against at 30 and 70, the stretches are 230, 40 and 20: the result is 230 and run becomes 20.
// Without a goal both become 290.
int sim_keeper_clean_minutes(uint16_t& run, const MatchResultBlock* result, int side, int index) {
    const MatchResultPlayer& p = result->sides[side].players[index];
    // A starter is on from minute 0; anybody else waits for the substitution event that names him
    // as coming on.
    int on = p.role == 2 ? 0 : -1;
    int off = -1;
    for (const MatchResultEvent& e : result->events) {
        if (e.type != 3 || e.side != side) {
            continue;
        }
        if (e.player == index && on < 0) {
            on = e.minute;
        } else if (e.DetailWord() == index && off < 0) {
            off = e.minute;
        }
    }
    if (on < 0) {
        on = 0;
    }
    if (off < 0) {
        // Without an event that takes him off, the end follows from the minutes played.
        off = on + p.minutes;
    }
    int first = -1;
    int last = -1;
    int gap = 0;
    for (const MatchResultEvent& e : result->events) {
        // Goals of the other side count after the minute he came on and up to and including the
        // minute he went off.
        if (e.type != 1 || e.side != 1 - side || e.minute <= on || e.minute > off) {
            continue;
        }
        if (first < 0) {
            first = e.minute;
        } else if (e.minute - last > gap) {
            // Measures from the previous goal in the list, so the goal events must stand in order
            // of their minutes.
            gap = e.minute - last;
        }
        last = e.minute;
    }
    int recorded;
    if (first < 0) {
        recorded = run + (off - on);
        run = static_cast<uint16_t>(recorded < kKeeperMaxMinutes ? recorded : kKeeperMaxMinutes);
        return run;
    }
    // The stretch up to the first goal still belongs to the run brought along from earlier
    // matches.
    recorded = run + (first - on);
    if (gap > recorded) {
        recorded = gap;
    }
    if (off - last > recorded) {
        recorded = off - last;
    }
    run = static_cast<uint16_t>(off - last);
    return recorded < kKeeperMaxMinutes ? recorded : kKeeperMaxMinutes;
}

// Works in three stages. Being listed is counted for everybody, then a member without minutes
// leaves; playing adds the averages and event bits; a counting match adds goals, ratings, runs and
// rankings as well. Counters are raised before the means and bests that are derived from them, so
// the order of the statements matters.
void sim_match_member_stats(int slot, const MatchResultBlock* result, int own_side, int index,
                            int competition, bool counting) {
    const MatchResultPlayer& p = result->sides[own_side].players[index];
    SquadMember& m = sim_state().own.squad.members[sim_clamped_index(slot, kSimSquadSlots)];
    uint8_t* month = sim_current_season_entry(slot);
    uint8_t* season = sim_own_member_stats(slot);
    claim(month, 24, p.playerId);
    int32_t seasonId;
    std::memcpy(&seasonId, season, 4);
    if (seasonId != p.playerId) {
        claim(season, 104, p.playerId);
        // Must follow the claim, which clears the whole record including the year.
        put16(season, kSimSeasonYear, sim_state().date.year_index);
    }
    byteAdd(month, kSimMonthListed, 1);
    const int division = sim_own_club_division();
    const int lower = sim_own_club_lower_league();
    // Competitions 1 and 2 count as the league if they are the club's division; for other
    // competitions it must be the club's lower league, with 0 standing for none.
    if ((competition == 1 || competition == 2) ? competition == division
                                               : lower != 0 && competition == lower) {
        byteAdd(month, kSimMonthLeagueListed, 1);
    }
    if (counting) {
        byteAdd(month, kSimMonthCountingListed, 1);
    }
    if (p.minutes == 0) {
        // Sitting out a counting match breaks the appearance run but leaves the scoring run as it
        // is. Outside counting matches neither changes.
        if (counting) {
            put16(season, kSimSeasonAppearanceRun, 0);
        }
        return;
    }
    byteAdd(month, kSimMonthAppearances, 1);
    const uint8_t averaged[4] = {p.kind14, p.kind12, p.kind17Or16, p.specialSkills};
    for (int i = 0; i < 4; ++i) {
        uint8_t& b = month[kSimMonthAveraged + i];
        // Not a true mean: the newest match weighs half. Values of 60, 70 and 80 give 60, 65 and
        // then 72. A stored 0 is taken as no value yet.
        b = static_cast<uint8_t>(b == 0 ? averaged[i] : (b + averaged[i]) / 2);
    }
    sim_member_event_bit_set(slot, 21);
    if (p.role == 2) {
        sim_member_event_bit_set(slot, 24);
    }
    const CompetitionBits bits = competitionBits(competition);
    if (bits.every >= 0) {
        sim_member_event_bit_set(slot, bits.every);
        const PlayerCompetitionRecord* r =
            sim_player_competition_record(competition, kSimOwnClubAlias, index);
        // The first-time bit depends on the competition record already including this match, so
        // that record must be updated before this call.
        if (r != nullptr && r->matches == 1) {
            sim_member_event_bit_set(slot, bits.first);
        }
    }
    if (!counting) {
        return;
    }
    byteAdd(month, kSimMonthCountingAppearances, 1);
    // Tested after the increment, so 1 marks the first counting appearance in this entry.
    if (month[kSimMonthCountingAppearances] == 1) {
        sim_member_event_bit_set(slot, 22);
    }
    byteAdd(month, kSimMonthGoals, p.goals);
    byteAdd(month, kSimMonthAssists, p.assists);
    const int n = month[kSimMonthCountingAppearances];
    // Running mean in whole numbers: a mean of 60 after two matches and a rating of 75 give (60 *
    // 2 + 75) / 3 = 65. The count n must already include this match; fractions are dropped at each
    // step.
    month[kSimMonthRating] =
        static_cast<uint8_t>((month[kSimMonthRating] * (n - 1) + p.rating) / (n > 0 ? n : 1));
    byteAdd(month, kSimMonthCountA, p.yellowCards);
    byteAdd(month, kSimMonthCountB, p.redCards);

    add16(season, kSimSeasonAppearances, 1);
    add16(season, kSimSeasonAppearanceRun, 1);
    // The current run has just been extended, so a new longest run is caught in the same match.
    raise16(season, kSimSeasonLongestAppearanceRun, sim_stat16(season, kSimSeasonAppearanceRun));
    // The position group is credited for a start with at least 46 minutes, so substitutes gain
    // nothing here however long they play.
    if (p.minutes >= 46 && p.role == 2) {
        byteAdd(season, kSimSeasonGroups + sim_clamped_index(sim_position_group(p.mainPosition), 9),
                1);
    }
    add16(season, kSimSeasonGoals, p.goals);
    // A played counting match without a goal sets the scoring run back to 0.
    put16(season, kSimSeasonScoringRun,
          p.goals > 0 ? sim_stat16(season, kSimSeasonScoringRun) + 1 : 0);
    raise16(season, kSimSeasonLongestScoringRun, sim_stat16(season, kSimSeasonScoringRun));
    add16(season, kSimSeasonAssists, p.assists);
    const int apps = sim_stat16(season, kSimSeasonAppearances);
    season[kSimSeasonRating] = static_cast<uint8_t>(
        (season[kSimSeasonRating] * (apps - 1) + p.rating) / (apps > 0 ? apps : 1));
    add16(season, kSimSeasonCountA, p.yellowCards);
    add16(season, kSimSeasonCountB, p.redCards);
    if (p.mainPosition == 0) {
        // The run is worked on in a local copy, as the record holds plain bytes, and is written
        // back after the call has changed it.
        uint16_t run = sim_stat16(season, kSimSeasonKeeperRun);
        const int recorded = sim_keeper_clean_minutes(run, result, own_side, index);
        put16(season, kSimSeasonKeeperRun, run);
        raise16(season, kSimSeasonKeeperBest, recorded);
        rankFigure(kSimListKeeperMinutes, slot, sim_stat16(season, kSimSeasonKeeperBest));
    }
    // The rankings read the season fields, so they come after all updates above.
    rankFigure(kSimListGoals, slot, sim_stat16(season, kSimSeasonGoals));
    rankFigure(kSimListScoringRun, slot, sim_stat16(season, kSimSeasonLongestScoringRun));
    rankFigure(kSimListAssists, slot, sim_stat16(season, kSimSeasonAssists));
    rankFigure(kSimListRating, slot, season[kSimSeasonRating]);
    rankFigure(kSimListAppearances, slot, apps);
    rankFigure(kSimListAppearanceRun, slot, sim_stat16(season, kSimSeasonLongestAppearanceRun));
    rankFigure(kSimListCountB, slot, sim_stat16(season, kSimSeasonCountB));
    // Grows with the run including this match: the fifth appearance in a row adds 20.
    sim_member_rest_add(m, 4 * sim_stat16(season, kSimSeasonAppearanceRun));
}

void sim_match_injury_count(int slot) {
    uint8_t* season = sim_own_member_stats(slot);
    add16(season, kSimSeasonInjuries, 1);
    rankFigure(kSimListInjuries, slot, sim_stat16(season, kSimSeasonInjuries));
}

// Six lists in two groups of three: 0..2 for the club's division and 3..5 for its lower league,
// each group holding scorers, assists and ratings.
LeagueStatEntry* sim_league_stat_list(int n) {
    return reinterpret_cast<LeagueStatEntry*>(sim_state().league_stat_lists) +
           sim_clamped_index(n, 6) * kSimRankedEntries;
}

// Inserts into an ascending list of fixed length: 5 entered into 0, 4, 7 gives 4, 5, 7. It doesn't
// look for an earlier entry of the same player, so the caller must offer him once. A value equal
// to the weakest entry isn't taken, which keeps zeros out of a cleared list.
void sim_league_stat_insert(LeagueStatEntry* list, int count, const LeagueStatEntry& entry) {
    int place = -1;
    while (place + 1 < count && list[place + 1].value < entry.value) {
        ++place;
    }
    if (place < 0) {
        return;
    }
    for (int j = 0; j < place; ++j) {
        list[j] = list[j + 1];
    }
    list[place] = entry;
}

namespace {

// Walks the clubs of a block, each built into the first match squad, and enters every filled
// member slot's value; answers the number of insertions.
template <typename Value, typename Keep>
int walkClubs(LeagueStatEntry* list, int count, const int32_t* clubs, int club_count,
              const PlayerCompetitionRecord (*records)[23], Value value, Keep keep) {
    // The list must start from zeros, because insertion compares with whatever is there.
    std::memset(list, 0, sizeof(LeagueStatEntry) * static_cast<size_t>(count));
    sim_match_squads_mark();
    // Working space for the walk: each club built overwrites the one before, so only values are
    // copied into the list.
    SquadRecord& squad = *sim_match_squad(0);
    int inserted = 0;
    for (int c = 0; c < club_count; ++c) {
        const int club = clubs[c];
        if (!sim_in_open_range(club, 0, kSimClubIds)) {
            continue;
        }
        // Slot s of the built squad is paired with records[c][s], so the build must give the slots
        // in the order the records use.
        sim_build_squad_ex(squad, club, nullptr);
        for (int s = 0; s < kSimSquadSlots; ++s) {
            const SquadMember& m = squad.members[s];
            if (!sim_is_valid_player_id(m.player_id) || !keep(m, records[c][s])) {
                continue;
            }
            const int v = value(records[c][s]);
            // Has to be tested before the insertion changes list[0]. Entries pushed out later
            // still count, so the answer can exceed the length of the list.
            if (v > list[0].value) {
                ++inserted;
            }
            sim_league_stat_insert(list, count,
                                   {club, m.player_id, s, static_cast<uint8_t>(v), {}});
        }
    }
    sim_match_squads_clear();
    return inserted;
}

bool anyMember(const SquadMember&, const PlayerCompetitionRecord&) {
    return true;
}

// The block found must carry the competition asked for, and 0 is refused; otherwise the answer is
// null and the lists stay empty.
const LeagueBlock* leagueOf(int competition) {
    const LeagueBlock* b = sim_league_block(competition);
    return b->competition == competition && competition != 0 ? b : nullptr;
}

const KnockoutBlock* knockoutOf(int competition) {
    const KnockoutBlock* b = sim_knockout_block(competition);
    return b->competition == competition && competition != 0 ? b : nullptr;
}

}  // namespace

void sim_league_top_scorers(LeagueStatEntry* list, int competition) {
    const LeagueBlock* b = leagueOf(competition);
    // Cleared before the test for a block, so an unknown competition gives an empty list instead
    // of old entries.
    std::memset(list, 0, sizeof(LeagueStatEntry) * kSimRankedEntries);
    if (b != nullptr) {
        walkClubs(
            list, kSimRankedEntries, b->clubs, 20, b->records,
            [](const PlayerCompetitionRecord& r) { return r.goals; }, anyMember);
    }
}

void sim_league_top_assists(LeagueStatEntry* list, int competition) {
    const LeagueBlock* b = leagueOf(competition);
    std::memset(list, 0, sizeof(LeagueStatEntry) * kSimRankedEntries);
    if (b != nullptr) {
        walkClubs(
            list, kSimRankedEntries, b->clubs, 20, b->records,
            [](const PlayerCompetitionRecord& r) { return r.assists; }, anyMember);
    }
}

void sim_knockout_top_scorers(LeagueStatEntry* list, int competition) {
    const KnockoutBlock* b = knockoutOf(competition);
    std::memset(list, 0, sizeof(LeagueStatEntry) * kSimRankedEntries);
    if (b != nullptr) {
        walkClubs(
            list, kSimRankedEntries, b->clubs, 32, b->records,
            [](const PlayerCompetitionRecord& r) { return r.goals; }, anyMember);
    }
}

int sim_knockout_top_list(LeagueStatEntry* list, int count, int competition, int by_position,
                          int position) {
    const KnockoutBlock* b = knockoutOf(competition);
    // The list can be shorter than a full one but not longer; the clamped count also sizes the
    // clearing.
    count = sim_clamped_range(count, 0, kSimRankedEntries + 1);
    std::memset(list, 0, sizeof(LeagueStatEntry) * static_cast<size_t>(count));
    if (b == nullptr || count == 0) {
        return 0;
    }
    return walkClubs(
        list, count, b->clubs, 32, b->records,
        [](const PlayerCompetitionRecord& r) { return r.rating; },
        [&](const SquadMember& m, const PlayerCompetitionRecord&) {
            // Compares the member's current position field, whereas the league rating list goes by
            // the natural position.
            return by_position == 0 || m.position == position;
        });
}

int sim_league_rating_list(LeagueStatEntry* list, int count, int competition, int filter, int code,
                           int age_limit) {
    const LeagueBlock* b = leagueOf(competition);
    count = sim_clamped_range(count, 0, kSimRankedEntries + 1);
    std::memset(list, 0, sizeof(LeagueStatEntry) * static_cast<size_t>(count));
    if (b == nullptr || count == 0) {
        return 0;
    }
    const int rounds = b->match_days;
    return walkClubs(
        list, count, b->clubs, 20, b->records,
        [](const PlayerCompetitionRecord& r) { return r.rating; },
        [&](const SquadMember& m, const PlayerCompetitionRecord& r) {
            // A limit of 45 also switches off the test of the top flag bit; with another limit,
            // members with that bit set are left out.
            if ((filter != 0 && m.natural_position != code) || m.age > age_limit ||
                (age_limit != 45 && (m.flags & 0x80000000u) != 0)) {
                return false;
            }
            // From 10 match days on a member needs about two thirds of them. The division comes
            // first: 34 match days ask for 11 * 2 = 22 matches.
            return rounds < 10 || r.matches >= rounds / 3 * 2;
        });
}

void sim_league_top_ratings(LeagueStatEntry* list, int competition, int filter, int code,
                            int age_limit) {
    sim_league_rating_list(list, kSimRankedEntries, competition, filter, code, age_limit);
}

// Fills three lists in one walk, so each squad is built once instead of three times.
void sim_league_top_lists(LeagueStatEntry* scorers, LeagueStatEntry* assists,
                          LeagueStatEntry* ratings, int competition) {
    for (LeagueStatEntry* list : {scorers, assists, ratings}) {
        std::memset(list, 0, sizeof(LeagueStatEntry) * kSimRankedEntries);
    }
    const LeagueBlock* b = leagueOf(competition);
    if (b == nullptr) {
        return;
    }
    // Each squad is built once, and each list gets its entries in the order its own walk gives.
    const int rounds = b->match_days;
    sim_match_squads_mark();
    SquadRecord& squad = *sim_match_squad(0);
    for (int c = 0; c < 20; ++c) {
        const int club = b->clubs[c];
        if (!sim_in_open_range(club, 0, kSimClubIds)) {
            continue;
        }
        sim_build_squad_ex(squad, club, nullptr);
        for (int s = 0; s < kSimSquadSlots; ++s) {
            const SquadMember& m = squad.members[s];
            if (!sim_is_valid_player_id(m.player_id)) {
                continue;
            }
            const PlayerCompetitionRecord& r = b->records[c][s];
            auto enter = [&](LeagueStatEntry* list, int v) {
                sim_league_stat_insert(list, kSimRankedEntries,
                                       {club, m.player_id, s, static_cast<uint8_t>(v), {}});
            };
            enter(scorers, r.goals);
            enter(assists, r.assists);
            // The same conditions as sim_league_rating_list without a position filter and with an
            // age limit of 45, so both ways must be changed together.
            if (m.age <= 45 && (rounds < 10 || r.matches >= rounds / 3 * 2)) {
                enter(ratings, r.rating);
            }
        }
    }
    sim_match_squads_clear();
}

// Refreshes the stored lists just for the own club's leagues; another competition leaves them
// untouched.
void sim_league_stat_lists_refresh(int competition) {
    int first;
    if ((competition == 1 || competition == 2) && competition == sim_own_club_division()) {
        first = 0;
    } else if (competition != 0 && competition == sim_own_club_lower_league()) {
        first = 3;
    } else {
        return;
    }
    sim_league_top_lists(sim_league_stat_list(first), sim_league_stat_list(first + 1),
                         sim_league_stat_list(first + 2), competition);
}

// Adds parameter gains to the own club's members who played, chosen by the position they held in
// this match. It adds on each call, so a result should be applied once.
void sim_match_experience_apply(const MatchResultBlock* result) {
    if (result == nullptr) {
        return;
    }
    int side = -1;
    for (int s = 0; s < 2 && side < 0; ++s) {
        if (sim_is_own_club(result->sides[s].clubId)) {
            side = s;
        }
    }
    if (side < 0) {
        return;
    }
    SquadRecord& squad = sim_state().own.squad;
    for (int i = 0; i < MatchResultSide::kPlayers; ++i) {
        const MatchResultPlayer& p = result->sides[side].players[i];
        // Takes at least 15 minutes and a rating other than 0.
        if (!sim_is_valid_player_id(p.playerId) || p.rating == 0 || p.minutes <= 14) {
            continue;
        }
        const int slot = sim_squad_slot_of_player(squad, p.playerId);
        SquadMember& m = squad.members[slot];
        // The slot found may hold somebody else if the player is no longer in the squad, so the id
        // is compared before anything is changed.
        if (m.player_id != p.playerId || !sim_member_is_available(m)) {
            continue;
        }
        const uint8_t* gains =
            sim_weights60(sim_clamped_index(sim_position_group(p.mainPosition), 9));
        for (int k = 0; k < kSimParams; ++k) {
            if (sim_param_trainable(squad, slot, k)) {
                // Parameters stop at 65535; those that can't be trained for this member keep their
                // value.
                m.param_values[k] = sim_clamped_range(m.param_values[k] + gains[k], 0, 0x10000);
            }
        }
        // Comes after the loop so that it sees all raised parameters together.
        sim_member_values_normalise(m);
    }
}

// Awards distinction bit 0 to members with at least 20 counting matches listed and 10 of them
// played. The held word prevents a second award while its bit is set; the other word is given the
// same bit.
void sim_regular_distinction_update() {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!sim_is_valid_player_id(squad.members[s].player_id)) {
            continue;
        }
        const uint8_t* entry = sim_current_season_entry(s);
        uint8_t* r = sim_personal_record(s);
        uint32_t held;
        uint32_t ever;
        std::memcpy(&held, r + kDistinctions, 4);
        std::memcpy(&ever, r + kDistinctionsEver, 4);
        if (entry[kSimMonthCountingListed] < 20 || entry[kSimMonthCountingAppearances] < 10 ||
            (held & 1u) != 0) {
            continue;
        }
        held |= 1u;
        ever |= 1u;
        std::memcpy(r + kDistinctions, &held, 4);
        std::memcpy(r + kDistinctionsEver, &ever, 4);
        sim_member_event_bit_set(s, 0);
    }
    // Sent once after all slots are done, even if nobody gained the distinction.
    sim_event_dispatch(27);
}
