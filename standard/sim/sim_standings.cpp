/*
 * Builds league, group and knockout results from fixtures, closes finished competitions and
 * answers questions about titles and places. Tables are recounted from the fixtures on each build,
 * so no tally is carried from one build to the next. sim_competitions_step_end drives the closing:
 * a running competition gets its stored table refreshed or its next round drawn, while a finished
 * one is archived, paid out, marked finished and reported in a notice kept in the step scratch.
 * The title and place tests compare present points with the most points still reachable, which
 * lets them answer in mid-season.
 */
#include "standard/sim/sim_standings.h"

#include "standard/sim/sim_funds.h"

#include <cstring>

#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Three notices of 24 bytes from byte 40 end at byte 112, where the count is kept.
constexpr int kEndNotices = 40;       // within the step scratch
constexpr int kEndNoticeCount = 112;  // uint8

uint8_t* scratch() {
    return sim_state().event_state.step_scratch;
}

void appendEndNotice(const CompetitionEndNotice& n) {
    uint8_t& count = scratch()[kEndNoticeCount];
    // The count byte follows the third notice directly, so a fourth one would overwrite it and is
    // dropped.
    if (count >= 3) {
        return;
    }
    std::memcpy(scratch() + kEndNotices + count * 24, &n, sizeof(n));
    ++count;
}

int points(const StandingsRow& r) {
    return r.wins * 3 + r.draws;
}

void applyResult(StandingsRow& home, StandingsRow& away, const FixtureRecord& f) {
    const int hg = sim_side_goals(f.home_goals);
    const int ag = sim_side_goals(f.away_goals);
    // Outcome 1 is a draw and 2 a home win; any other value falls through to an away win, so
    // callers must pass only 1 to 3, as tally does.
    if (f.outcome == 1) {
        ++home.draws;
        ++away.draws;
    } else if (f.outcome == 2) {
        ++home.wins;
        ++away.losses;
    } else {
        ++home.losses;
        ++away.wins;
    }
    home.goals_for += hg;
    home.goals_against += ag;
    away.goals_for += ag;
    away.goals_against += hg;
}

StandingsRow* rowOf(StandingsRow* rows, int n, int club) {
    for (int i = 0; i < n; ++i) {
        if (rows[i].club != 0 && rows[i].club == club) {
            return &rows[i];
        }
    }
    return nullptr;
}

void tally(StandingsRow* rows, int n, const FixtureRecord* fixtures, int count) {
    for (int i = 0; i < count; ++i) {
        const FixtureRecord& f = fixtures[i];
        // Fixtures without a result or with an empty side are passed over, which lets the count
        // run over a whole season's array at any time.
        if (f.outcome < 1 || f.outcome > 3 || f.home == 0 || f.away == 0) {
            continue;
        }
        StandingsRow* h = rowOf(rows, n, f.home);
        StandingsRow* a = rowOf(rows, n, f.away);
        // Both clubs must have a row; otherwise neither is credited, and wins and losses in the
        // table stay balanced.
        if (h != nullptr && a != nullptr) {
            applyResult(*h, *a, f);
        }
    }
}

// Row k above row j: points, goal difference, goals for, then fewer goals against (league) or
// the lower club order index (groups).
bool ranksAbove(const StandingsRow& k, const StandingsRow& j, bool by_order) {
    if (points(k) != points(j)) {
        return points(k) > points(j);
    }
    const int dk = k.goals_for - k.goals_against;
    const int dj = j.goals_for - j.goals_against;
    if (dk != dj) {
        return dk > dj;
    }
    if (k.goals_for != j.goals_for) {
        return k.goals_for > j.goals_for;
    }
    // Groups settle a full tie by club order, leagues by goals against. In the league case goal
    // difference and goals for are already equal here, so goals against are equal too and neither
    // row ranks above the other.
    if (by_order) {
        return sim_club_order(k.club) < sim_club_order(j.club);
    }
    return k.goals_against < j.goals_against;
}

void exchangeSort(StandingsRow* rows, int n, bool by_order) {
    for (int j = 0; j < n - 1; ++j) {
        for (int k = j + 1; k < n; ++k) {
            // Rows without a club are never exchanged, so they keep their index while the others
            // are sorted around them.
            if (rows[j].club != 0 && rows[k].club != 0 && ranksAbove(rows[k], rows[j], by_order)) {
                const StandingsRow t = rows[j];
                rows[j] = rows[k];
                rows[k] = t;
            }
        }
    }
}

// Returns the own club's row counted from 1, or 0 if it has none. The number is a rank only when
// the rows have been sorted.
int ownRank(const StandingsRow* rows, int n) {
    for (int i = 0; i < n; ++i) {
        if (rows[i].club != 0 && sim_is_own_club(rows[i].club)) {
            return i + 1;
        }
    }
    return 0;
}

// Finds the first slot that is free or already belongs to the competition and clears it. The
// cleared slot counts as free until the caller copies a result with its competition id into it.
// Null means that all slots hold other competitions; the callers then skip the archive but still
// finish the competition.
template <typename T>
T* archiveSlot(uint8_t* pool, int count, int id) {
    T* slots = reinterpret_cast<T*>(pool);
    for (int i = 0; i < count; ++i) {
        if (slots[i].competition == 0 || slots[i].competition == id) {
            std::memset(&slots[i], 0, sizeof(T));
            return &slots[i];
        }
    }
    return nullptr;
}

// Prizes exist for places 1 to 8 and are stored in thousands, so a stored 250 pays 250000; place
// 0, used for no result, pays nothing.
int prizeOf(int id, int place) {
    if (place < 1 || place > 8) {
        return 0;
    }
    return sim_competition_master(id)->prizes_thousands[place - 1] * 1000;
}

constexpr int kResultBytes = 808;  // result and round byte per competition id

// The own club's result into the current season record and the competition history.
void ownResultRecorded(int id, int result, int round) {
    // An id outside the season record's range skips the two bytes, which would otherwise land
    // outside their area, but still goes into the history.
    if (sim_is_index(id, kSimCompetitions)) {
        // Two bytes per id: competition 7 writes its result to byte 822 and its round to byte 823.
        uint8_t* bytes = sim_current_history_record() + kResultBytes + 2 * id;
        bytes[0] = static_cast<uint8_t>(result);
        bytes[1] = static_cast<uint8_t>(round);
        sim_season_competition_note(id);
    }
    sim_competition_history_add(id, result, round);
    sim_entry_list_remove(id);
}

bool isLeagueKind(int id) {
    return id == 1 || id == 2 || id == 7 || id == 8 || id == 9;
}

// Closes a league: the final table is built and archived, and if the own club took part its rank
// is recorded, its prize booked and the events raised. The notice is added in either case.
void endLeague(LeagueBlock* b) {
    const int id = b->competition;
    LeagueTable* archive =
        archiveSlot<LeagueTable>(sim_state().league_tables, kSimFinalLeagueTables, id);
    LeagueTable table;
    sim_league_table_build(&table, b);
    if (archive != nullptr) {
        *archive = table;
    }
    const bool took = sim_league_has_own_club(b);
    const int rank = ownRank(table.rows, 20);
    int prize = 0;
    if (took) {
        ownResultRecorded(id, rank, 0);
        prize = prizeOf(id, rank);
        if (prize != 0) {
            sim_money_add(5, prize);
        }
        // Bit 0 marks a win of league 1 or 2, while bit 1 below marks having played in one of them
        // at any rank.
        if (rank == 1 && (id == 1 || id == 2)) {
            sim_game_event_bit_set(0);
        }
        if (id == 1 || id == 2) {
            sim_game_event_bit_set(1);
        }
        sim_competition_experience(id);
        sim_game_event_bit_set(24);
        if (isLeagueKind(id)) {
            sim_season_distinctions_update();
        }
    }
    // Step end skips finished blocks, so this flag keeps the prize and the history entry from
    // being booked again at the next step.
    b->finished = 1;
    // Without the own club, rank and prize are 0 and the notice still names the club in the top
    // row.
    appendEndNotice({id, took ? 1 : 0, rank, prize, table.rows[0].club, 0});
}

// Closes a group stage in the same way as a league, but the place is the rank within the own
// club's group of four.
void endGroups(CupGroupBlock* b) {
    const int id = b->competition;
    GroupTables* archive =
        archiveSlot<GroupTables>(sim_state().group_tables, kSimFinalGroupTables, id);
    GroupTables tables;
    sim_group_tables_build(&tables, b);
    if (archive != nullptr) {
        *archive = tables;
    }
    // The index is also used for the notice when the own club is absent, so it needs a starting
    // value.
    int group = 0;
    const bool took = sim_cup_groups_have_own_club(b, &group);
    const int place = took ? ownRank(tables.rows[group], 4) : 0;
    int prize = 0;
    if (took) {
        ownResultRecorded(id, place, 0);
        prize = prizeOf(id, place);
        if (prize != 0) {
            sim_money_add(5, prize);
        }
        sim_competition_experience(id);
        sim_game_event_bit_set(24);
    }
    // The end of competition 13 starts competition 14: its clubs are filled in first, because the
    // draw of round 0 works on them. The two local arrays only take the other participant outputs.
    if (id == 13) {
        KnockoutBlock* k = sim_knockout_block(14);
        if (k->competition == 14) {
            int32_t league[20];
            int32_t groups[16];
            sim_competition_participants(league, groups, k->clubs, 14);
            sim_knockout_draw_round(k, 0, sim_competition_rule_byte(14, 3));
        }
    }
    b->finished = 1;
    appendEndNotice({id, took ? 1 : 0, place, prize, tables.rows[group][0].club, 0});
}

// Turns a final position into a result code: 1, 2 and 3 for the places, 4 for the rest of the last
// four, 8 for the rest of the last eight, 9 otherwise. The tests must run from best to worst,
// since the winner is also among the last four and eight.
int knockoutCode(const KnockoutPlaces* p, int n, int club) {
    if (club == 0) {
        return 9;
    }
    if (sim_knockout_winner(p, n) == club) {
        return 1;
    }
    if (sim_knockout_runner_up(p, n) == club) {
        return 2;
    }
    // Without a third-place match both beaten semi-finalists get code 4.
    if (sim_competition_rule_byte(p->competition, 4) != 0 && sim_knockout_third(p, n) == club) {
        return 3;
    }
    if (sim_knockout_in_last_four(p, n, club)) {
        return 4;
    }
    if (sim_knockout_in_last_eight(p, n, club)) {
        return 8;
    }
    return 9;
}

// Closes a knockout competition. The own club's result is a code from knockoutCode instead of a
// rank, and the round in which it went out is recorded with it.
void endKnockout(KnockoutBlock* b) {
    const int id = b->competition;
    KnockoutPlaces* archive =
        archiveSlot<KnockoutPlaces>(sim_state().knockout_places, kSimFinalKnockoutPlaces, id);
    KnockoutPlaces places;
    sim_knockout_places_build(&places, b);
    if (archive != nullptr) {
        *archive = places;
    }
    const int n = sim_knockout_club_count(b);
    const bool took = sim_knockout_has_own_club(b);
    int own = 0;
    // The id is taken as it stands in the block, because the place lookups below compare ids
    // exactly.
    for (const int32_t c : b->clubs) {
        if (c != 0 && sim_is_own_club(c)) {
            own = c;
        }
    }
    int code = 9;
    int prize = 0;
    int out = 0;
    if (took) {
        code = knockoutCode(&places, n, own);
        // Codes 1 to 4 are prize places as they are; code 8 is paid as place 5, and code 9 becomes
        // place 0 and pays nothing.
        const int prizePlace = code == 8 ? 5 : code == 9 ? 0 : code;
        prize = prizeOf(id, prizePlace);
        if (prize != 0) {
            sim_money_add(5, prize);
        }
        // The winner and the runner-up keep round 0, as both went through to the final.
        if (code >= 3) {
            out = sim_knockout_exit_round(places.clubs, n, own);
        }
        ownResultRecorded(id, code, out);
        sim_competition_experience(id);
        sim_game_event_bit_set(24);
    }
    b->finished = 1;
    // The initial code 9 must not appear for a club that did not enter, so the notice shows 0
    // instead.
    appendEndNotice(
        {id, took ? 1 : 0, took ? code : 0, prize, sim_knockout_winner(&places, n), out});
}

}  // namespace

// Rebuilds the table from nothing: clubs in block order, then 38 rounds of 10 fixtures, 380 in
// all, then the sort. The output is overwritten completely, so it may be an uninitialised local.
void sim_league_table_build(LeagueTable* out, const LeagueBlock* block) {
    std::memset(out, 0, sizeof(*out));
    out->competition = block->competition;
    for (int i = 0; i < 20; ++i) {
        out->rows[i].club = block->clubs[i];
    }
    tally(out->rows, 20, block->fixtures, 380);
    exchangeSort(out->rows, 20, false);
}

void sim_group_tables_build(GroupTables* out, const CupGroupBlock* block) {
    std::memset(out, 0, sizeof(*out));
    out->competition = block->competition;
    for (int g = 0; g < 4; ++g) {
        for (int s = 0; s < 4; ++s) {
            out->rows[g][s].club = block->clubs[g][s];
        }
        // Four clubs that meet home and away play 4 * 3 = 12 fixtures in a group.
        tally(out->rows[g], 4, block->fixtures[g], 12);
        exchangeSort(out->rows[g], 4, true);
    }
}

// Lists the clubs in the order they went out, so the best stand last. With 8 clubs, entries 1 to 4
// are the losers of the first round, 5 and 6 the beaten semi-finalists, 7 the runner-up and 8 the
// winner. The place lookups count back from the club number and rely on this order.
void sim_knockout_places_build(KnockoutPlaces* out, KnockoutBlock* block) {
    std::memset(out, 0, sizeof(*out));
    out->competition = block->competition;
    const int n = sim_knockout_club_count(block);
    const int rounds = sim_log2_floor(n);
    const int legs = sim_legs(sim_competition_rule_byte(block->competition, 3));
    int at = 0;
    auto append = [&](int club) {
        if (at < 32) {
            out->clubs[at++] = club;
        }
    };
    bool finalWon = false;
    for (int r = 0; r < rounds; ++r) {
        const bool final = r == rounds - 1;
        const int ties = sim_knockout_ties_in_round(n, r);
        for (int t = 0; t < ties; ++t) {
            // In two-legged rounds the second leg, index 1, carries the outcome that decides the
            // tie; the final is a single match at index 0.
            const FixtureRecord* f = sim_knockout_fixture(block, r, t, legs == 2 && !final ? 1 : 0);
            if (f == nullptr) {
                continue;
            }
            // An undecided tie adds a 0, which holds its place so that later rounds still land on
            // their entries.
            const int loser = f->outcome == 2 ? f->away : f->outcome == 3 ? f->home : 0;
            append(loser);
            if (final) {
                const int winner = f->outcome == 2 ? f->home : f->outcome == 3 ? f->away : 0;
                append(winner);
                finalWon = winner != 0;
            }
        }
    }
    // The third-place match orders the two beaten semi-finalists. With 8 clubs its winner goes to
    // index 5 and its loser to index 4; n >= 4 keeps the lower index from going below 0.
    if (finalWon && sim_competition_rule_byte(block->competition, 4) != 0 && n >= 4) {
        const FixtureRecord& f = block->third_place;
        if (f.outcome == 2 || f.outcome == 3) {
            out->clubs[n - 3] = f.outcome == 2 ? f.home : f.away;  // entry n - 2
            out->clubs[n - 4] = f.outcome == 2 ? f.away : f.home;  // entry n - 3
        }
    }
}

bool sim_league_table_of(LeagueTable* out, int id) {
    LeagueBlock* b = sim_league_block(id);
    std::memset(out, 0, sizeof(*out));
    // The output is already cleared, so a caller that ignores the result reads an empty table. The
    // id comparison rejects a block that belongs to another competition.
    if (id == 0 || b->competition != id) {
        return false;
    }
    sim_league_table_build(out, b);
    return true;
}

bool sim_group_tables_of(GroupTables* out, int id) {
    CupGroupBlock* b = sim_cup_group_block(id);
    std::memset(out, 0, sizeof(*out));
    if (id == 0 || b->competition != id) {
        return false;
    }
    sim_group_tables_build(out, b);
    return true;
}

bool sim_knockout_places_of(KnockoutPlaces* out, int id) {
    KnockoutBlock* b = sim_knockout_block(id);
    std::memset(out, 0, sizeof(*out));
    if (id == 0 || b->competition != id) {
        return false;
    }
    sim_knockout_places_build(out, b);
    return true;
}

// Entries count from 1 to 32; any other entry reads as 0, which the callers treat as no club.
int sim_knockout_place_entry(const KnockoutPlaces* p, int entry) {
    return sim_is_index(entry - 1, 32) ? p->clubs[entry - 1] : 0;
}

namespace {

// An entry outside 1..32 is ignored, so a small club number cannot write in front of the array.
void setEntry(KnockoutPlaces* p, int entry, int club) {
    if (sim_is_index(entry - 1, 32)) {
        p->clubs[entry - 1] = club;
    }
}

}  // namespace

// The club number is the winner's entry: in a field of 16 the winner is entry 16, the runner-up 15
// and the third 14.
void sim_knockout_set_winner(KnockoutPlaces* p, int clubs, int club) {
    setEntry(p, clubs, club);
}

void sim_knockout_set_runner_up(KnockoutPlaces* p, int clubs, int club) {
    setEntry(p, clubs - 1, club);
}

void sim_knockout_set_third(KnockoutPlaces* p, int clubs, int club) {
    setEntry(p, clubs - 2, club);
}

int sim_knockout_winner(const KnockoutPlaces* p, int clubs) {
    return sim_knockout_place_entry(p, clubs);
}

int sim_knockout_runner_up(const KnockoutPlaces* p, int clubs) {
    return sim_knockout_place_entry(p, clubs - 1);
}

int sim_knockout_third(const KnockoutPlaces* p, int clubs) {
    return sim_knockout_place_entry(p, clubs - 2);
}

bool sim_knockout_in_last_four(const KnockoutPlaces* p, int clubs, int club) {
    // With fewer than four clubs the range starts at 0 or below, hence the test for e >= 1. Club 0
    // never matches, or empty entries would count as reached.
    for (int e = clubs - 3; e <= clubs; ++e) {
        if (club != 0 && e >= 1 && sim_knockout_place_entry(p, e) == club) {
            return true;
        }
    }
    return false;
}

bool sim_knockout_in_last_eight(const KnockoutPlaces* p, int clubs, int club) {
    for (int e = clubs - 7; e <= clubs; ++e) {
        if (club != 0 && e >= 1 && sim_knockout_place_entry(p, e) == club) {
            return true;
        }
    }
    return false;
}

// Leagues and groups come before the knockouts, so when the groups of competition 13 end, the
// block of competition 14 that they fill is handled in the same call.
void sim_competitions_step_end() {
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        LeagueBlock* b = sim_league_block_at(i);
        if (b->competition == 0 || b->finished != 0) {
            continue;
        }
        if (b->match_days < sim_league_round_count(b)) {
            // The output lies inside the block itself. This works because the build reads only the
            // block's id, clubs and fixtures, and not the stored table that it clears.
            sim_league_table_of(&b->table, b->competition);
        } else {
            endLeague(b);
        }
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        CupGroupBlock* b = sim_cup_group_block_at(i);
        if (b->competition == 0 || b->finished != 0) {
            continue;
        }
        if (b->match_days < sim_cup_group_round_count(b)) {
            sim_group_tables_of(&b->tables, b->competition);
        } else {
            endGroups(b);
        }
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == 0 || b->finished != 0) {
            continue;
        }
        if (b->round < sim_knockout_round_count(b)) {
            const FixtureRecord* first = sim_knockout_fixture(b, b->round, 0, 0);
            // A first tie without two clubs shows that the current round has not been drawn yet.
            // The places are brought up to date before the draw, and the same tie is read again
            // afterwards to see whether the draw filled it.
            if (first != nullptr && !sim_fixture_has_two_clubs(first)) {
                sim_knockout_places_build(&b->places, b);
                sim_knockout_draw_round(b, b->round, sim_competition_rule_byte(b->competition, 3));
                const FixtureRecord* drawn = sim_knockout_fixture(b, b->round, 0, 0);
                if (drawn != nullptr && sim_fixture_has_two_clubs(drawn)) {
                    sim_schedule_clear_step(drawn->step);
                }
            }
        } else {
            endKnockout(b);
        }
    }
    // Runs last, when all blocks show the state after this step.
    sim_progress_milestones();
}

int sim_competition_end_notice_count() {
    const int n = scratch()[kEndNoticeCount];
    return n < 3 ? n : 3;
}

// The pointer leads into the step scratch, so the notice lasts only until that memory is reused.
const CompetitionEndNotice* sim_competition_end_notice(int index) {
    sim_clamp_index(index, 3);
    return reinterpret_cast<const CompetitionEndNotice*>(scratch() + kEndNotices + index * 24);
}

// The title is secured if the club's present points still lead when every other club is given the
// most points it can reach. A tie at the top is settled by goals and club order, but only when no
// games are left.
bool sim_title_secured_in_table(const LeagueTable* table, int rounds, int club) {
    SimValuePair pairs[20];
    StandingsRow rows[20];
    int n = 0;
    int gamesLeftLast = 0;
    for (int i = 0; i < 20; ++i) {
        const StandingsRow& r = table->rows[i];
        if (r.club == 0) {
            continue;
        }
        const int current = points(r);
        // Starting from 3 points a round, a draw costs 2 and a loss 3. For 38 rounds with 20 wins,
        // 5 draws and 5 losses that is 114 - 10 - 15 = 89, the same as 65 points plus 8 wins.
        const int maximum = 3 * rounds - 2 * r.draws - 3 * r.losses;
        gamesLeftLast = rounds - r.wins - r.draws - r.losses;
        rows[n] = r;
        // The pair keeps the row index beside the points, so the row can be found again after the
        // sort.
        pairs[n] = {n, r.club == club ? current : maximum};
        ++n;
    }
    if (n == 0) {
        return false;
    }
    // Largest first, ties in table order.
    for (int j = 0; j < n - 1; ++j) {
        for (int k = j + 1; k < n; ++k) {
            if (pairs[k].key > pairs[j].key) {
                const SimValuePair t = pairs[j];
                pairs[j] = pairs[k];
                pairs[k] = t;
            }
        }
    }
    int level = 1;
    // Counts the clubs that share the highest total; 1 means a clear leader.
    while (level < n && pairs[level].key == pairs[0].key) {
        ++level;
    }
    if (level > 1) {
        // Goal figures can still change while games remain, so a shared total secures nothing yet.
        if (gamesLeftLast > 0) {
            return false;
        }
        auto better = [&](const StandingsRow& a, const StandingsRow& b) {
            const int da = a.goals_for - a.goals_against;
            const int db = b.goals_for - b.goals_against;
            if (da != db) {
                return da > db;
            }
            if (a.goals_for != b.goals_for) {
                return a.goals_for > b.goals_for;
            }
            return sim_club_order(a.club) < sim_club_order(b.club);
        };
        int best = 0;
        for (int i = 1; i < level; ++i) {
            if (better(rows[pairs[i].id], rows[pairs[best].id])) {
                best = i;
            }
        }
        return rows[pairs[best].id].club == club;
    }
    return rows[pairs[0].id].club == club;
}

void sim_money_add(int kind, int amount) {
    sim_funds_book(kind, amount);
}

namespace {

bool sameClubId(int a, int b) {
    // The own club may appear under more than one id; two different ids that both belong to it
    // count as the same club.
    return a == b || (sim_is_own_club(a) && sim_is_own_club(b));
}

struct PlaceEntry {
    StandingsRow row;
    // Present or greatest possible points, as the place test chooses; they need not agree with the
    // row's wins and draws.
    int points;
};

// Order of the place test: points, then (within a tie at the cut) goal difference, goals for
// and the club order index, the last in the opposite direction.
bool placeBefore(const PlaceEntry& a, const PlaceEntry& b, bool ascending, bool tie_break) {
    // One comparison serves both ends of the table: descending puts the best first, ascending the
    // worst.
    auto before = [&](int x, int y) { return ascending ? x < y : x > y; };
    if (a.points != b.points || !tie_break) {
        return before(a.points, b.points);
    }
    const int da = a.row.goals_for - a.row.goals_against;
    const int db = b.row.goals_for - b.row.goals_against;
    if (da != db) {
        return before(da, db);
    }
    if (a.row.goals_for != b.row.goals_for) {
        return before(a.row.goals_for, b.row.goals_for);
    }
    // A lower order index ranks higher, the reverse of points and goals, so the two arguments are
    // swapped.
    return before(sim_club_order(b.row.club), sim_club_order(a.row.club));
}

// Insertion sort of the entries from..to-1. Entries that compare equal keep their order, and a
// part of the array can be sorted again without moving the rest.
void placeSort(PlaceEntry* e, int from, int to, bool ascending, bool tie_break) {
    for (int i = from + 1; i < to; ++i) {
        const PlaceEntry v = e[i];
        int j = i;
        while (j > from && placeBefore(v, e[j - 1], ascending, tie_break)) {
            e[j] = e[j - 1];
            --j;
        }
        e[j] = v;
    }
}

}  // namespace

// Tells whether a club is, or can be, among the first or the last of a league. It gives each club
// its present or greatest possible points, sorts from the end in question, and looks for the club
// among those that qualify. Ties across the cut are decided by the case asked for.
bool sim_league_place_test(const LeagueBlock* block, int club, int best_case, int title,
                           int bottom) {
    if (block == nullptr) {
        return false;
    }
    LeagueTable table;
    sim_league_table_build(&table, block);
    const int rounds = sim_league_round_count(block);
    // To prove a top place the club gets its present points and the others their maximum; to see
    // whether one is possible it is the other way round. For the bottom the choice flips, since
    // there a high total for the club is the unfavourable case.
    const bool examinedCurrent = (best_case == 0 && bottom == 0) || (best_case != 0 && bottom != 0);
    PlaceEntry e[20];
    int n = 0;
    int gamesLeftLast = 0;
    bool listed = false;
    for (const StandingsRow& r : table.rows) {
        if (r.club == 0) {
            continue;
        }
        const int left = rounds - r.wins - r.draws - r.losses;
        const int current = 3 * r.wins + r.draws;
        // Games left are held at 0 or above, so the maximum never drops below the present points.
        const int maximum = current + 3 * (left > 0 ? left : 0);
        const bool examined = sameClubId(r.club, club);
        listed = listed || examined;
        e[n++] = {r, examined == examinedCurrent ? current : maximum};
        gamesLeftLast = left;
    }
    if (!listed) {
        return false;
    }
    const bool ascending = bottom != 0;
    placeSort(e, 0, n, ascending, false);
    const int cut = title != 0 ? 1 : 3;
    int groupStart = 0;
    int stop = n;
    for (int i = 1; i <= n; ++i) {
        // Finds the group of equal points that reaches the cut. With 70, 65, 60, 60, 50 and cut 3,
        // groupStart becomes 2 and stop 4, as the two clubs on 60 share places 3 and 4.
        if (i == n || e[i].points != e[i - 1].points) {
            if (i >= cut) {
                stop = i;
                break;
            }
            groupStart = i;
        }
    }
    int qualifying = stop;
    if (stop > cut) {
        // When the group extends past the cut, a finished season sorts it by goals and takes
        // exactly the cut. Before that, a possible place counts the whole group, and a secured one
        // counts none of it: in the example 3, 4 or 2 clubs qualify.
        if (gamesLeftLast == 0) {
            placeSort(e, groupStart, stop, ascending, true);
            qualifying = cut;
        } else if (best_case == 0) {
            qualifying = groupStart;
        }
    }
    for (int i = 0; i < qualifying && i < n; ++i) {
        if (sameClubId(e[i].row.club, club)) {
            return true;
        }
    }
    return false;
}

bool sim_league_top3_secured(const LeagueBlock* block, int club) {
    return sim_league_place_test(block, club, 0, 0, 0);
}

bool sim_league_top3_possible(const LeagueBlock* block, int club) {
    return sim_league_place_test(block, club, 1, 0, 0);
}

bool sim_league_title_secured(const LeagueBlock* block, int club) {
    return sim_league_place_test(block, club, 0, 1, 0);
}

bool sim_league_title_possible(const LeagueBlock* block, int club) {
    return sim_league_place_test(block, club, 1, 1, 0);
}

bool sim_league_bottom3_certain(const LeagueBlock* block, int club) {
    return sim_league_place_test(block, club, 0, 0, 1);
}

namespace {

// Unlike rowOf, this also finds the own club when the caller holds another of its ids.
StandingsRow* sameRow(LeagueTable& t, int club) {
    for (StandingsRow& r : t.rows) {
        if (r.club != 0 && sameClubId(r.club, club)) {
            return &r;
        }
    }
    return nullptr;
}

const StandingsRow* sameRow(const LeagueTable& t, int club) {
    // The cast only lets both overloads share one search; the table is not written.
    return sameRow(const_cast<LeagueTable&>(t), club);
}

bool listedIn(const LeagueBlock* b, int club) {
    for (const int32_t c : b->clubs) {
        if (c != 0 && sameClubId(c, club)) {
            return true;
        }
    }
    return false;
}

bool securedIn(const LeagueTable& t, int rounds, int club) {
    const StandingsRow* r = sameRow(t, club);
    // The row's own id is passed on, because the title test compares ids exactly.
    return r != nullptr && sim_title_secured_in_table(&t, rounds, r->club);
}

// One side's share of a result: wins, draws or losses, goals for and against.
void applySide(StandingsRow* r, int outcome, bool home, int goals_for, int goals_against) {
    if (r == nullptr || outcome < 1 || outcome > 3) {
        return;
    }
    if (outcome == 1) {
        // Outcome 2 is a home win and 3 an away win, so the side has won when both conditions
        // agree: an away side with outcome 3 gives false == false and gets the win.
        ++r->draws;
    } else if ((outcome == 2) == home) {
        ++r->wins;
    } else {
        ++r->losses;
    }
    r->goals_for += goals_for;
    r->goals_against += goals_against;
}

// Returns 0 for the home side, 1 for the away side and 2 for no winner, the values that the two
// functions below also return.
int winnerSide(const MatchResultBlock* result) {
    return result->outcome == 2 ? 0 : result->outcome == 3 ? 1 : 2;
}

}  // namespace

// Returns the side that secures the title through this match, or 2. It takes the standings before
// the match, adds this result and the round's other results to a copy, and tests the title again.
int sim_match_decides_title(const MatchResultBlock* result, const LeagueTable* standings,
                            const LeagueBlock* league) {
    if (result == nullptr || league == nullptr || league->competition == 0) {
        return 2;
    }
    const int club[2] = {result->sides[0].clubId, result->sides[1].clubId};
    const bool listed[2] = {club[0] != 0 && listedIn(league, club[0]),
                            club[1] != 0 && listedIn(league, club[1])};
    if (!listed[0] && !listed[1]) {
        return 2;
    }
    const int rounds = sim_league_round_count(league);
    const bool stored = standings != nullptr && standings->competition == league->competition;
    LeagueTable t{};
    if (stored) {
        for (int s = 0; s < 2; ++s) {
            // A title already secured before this match was not decided by it.
            if (listed[s] && securedIn(*standings, rounds, club[s])) {
                return 2;
            }
        }
        t = *standings;
    } else {
        // Without standings of this league the copy starts with the clubs alone and no earlier
        // results.
        t.competition = league->competition;
        for (int i = 0; i < 20; ++i) {
            t.rows[i].club = league->clubs[i];
        }
    }
    const int goals[2] = {sim_side_goals(result->sides[0].periodGoals),
                          sim_side_goals(result->sides[1].periodGoals)};
    applySide(sameRow(t, club[0]), result->outcome, true, goals[0], goals[1]);
    applySide(sameRow(t, club[1]), result->outcome, false, goals[1], goals[0]);
    // The current round's other results: the match-day count already includes this round.
    const int round = league->match_days - 1;
    // Each round has 10 fixtures: a count of 12 match days gives round 11 and fixtures 110 to 119.
    // The bounds keep the index within the 380 fixtures.
    if (round >= 0 && round < 38) {
        for (int k = 0; k < 10; ++k) {
            const FixtureRecord& f = league->fixtures[round * 10 + k];
            // Fixtures of the two clubs are left out, because their result was added above and
            // would count twice.
            if (f.home == 0 || f.away == 0 || f.outcome < 1 || f.outcome > 3 ||
                sameClubId(f.home, club[0]) || sameClubId(f.home, club[1]) ||
                sameClubId(f.away, club[0]) || sameClubId(f.away, club[1])) {
                continue;
            }
            const int hg = sim_side_goals(f.home_goals);
            const int ag = sim_side_goals(f.away_goals);
            applySide(sameRow(t, f.home), f.outcome, true, hg, ag);
            applySide(sameRow(t, f.away), f.outcome, false, ag, hg);
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (listed[s] && securedIn(t, rounds, club[s])) {
            return s;
        }
    }
    return 2;
}

// Tells which side wins a trophy with this match. A calendar match gives it to its winner, a
// league match only when it decides the title, and a knockout match only when it is the last one.
int sim_trophy_side(const MatchResultBlock* result) {
    if (result == nullptr || result->competition == 0) {
        return 2;
    }
    const int id = result->competition;
    switch (sim_competition_format(id)) {
        case kSimFormatCalendarMatch:
            return winnerSide(result);
        case kSimFormatLeague: {
            const LeagueBlock* b = sim_league_block(id);
            return b->competition == id ? sim_match_decides_title(result, &b->table, b) : 2;
        }
        case kSimFormatKnockout: {
            // A round counter equal to the number of rounds means that the final has been played;
            // in earlier rounds a winner gets no trophy.
            const KnockoutBlock* k = sim_knockout_block(id);
            return k->competition == id && k->round == sim_knockout_round_count(k)
                       ? winnerSide(result)
                       : 2;
        }
        default:
            return 2;
    }
}

int sim_points_behind_leader(int id, int club) {
    const LeagueTable* t = sim_final_league_table(id);
    // No id, or a final table that belongs to another competition, gives a gap of 0.
    if (id == 0 || t->competition != id) {
        return 0;
    }
    const int leader = t->rows[0].wins;
    const StandingsRow* r = sameRow(*t, club);
    return (r != nullptr ? leader - r->wins : leader) * 3;
}
