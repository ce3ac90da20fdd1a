/*
 * Looks up, counts, edits and range-checks the competition data that the season state keeps as raw
 * pools, which are cast here to typed blocks. A caller goes from a competition id to a block, then
 * to a fixture slot whose position follows from the number of clubs entered and the legs rule in
 * the master table. Id 0 marks a free block or list slot throughout, so the searches skip it.
 * Lookups fall back to the first block of a pool on a miss, and callers have to compare the id
 * afterwards. Turnover frees finished blocks by zeroing them, and validation works on a state
 * passed in rather than on the shared one.
 */
#include "standard/sim/sim_competition.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Linear search in pool order, so the lowest index wins when two blocks carry the same id. The
// result is never null: a caller that needs a real hit must check that the returned block's
// competition equals the id, as sim_is_last_match_day does.
template <typename T, int N>
T* firstWithId(uint8_t* pool, int id) {
    T* blocks = reinterpret_cast<T*>(pool);
    for (int i = 0; i < N; ++i) {
        // The test against 0 stops id 0 from matching a free block; a lookup of 0 therefore takes
        // the fallback below.
        if (blocks[i].competition != 0 && blocks[i].competition == id) {
            return &blocks[i];
        }
    }
    return &blocks[0];
}

// Empty slots are skipped, so club 0 is never reported as a member, even in a list with gaps.
bool listHas(const int32_t* list, int n, int club) {
    for (int i = 0; i < n; ++i) {
        if (list[i] != 0 && list[i] == club) {
            return true;
        }
    }
    return false;
}

bool listHasOwn(const int32_t* list, int n) {
    for (int i = 0; i < n; ++i) {
        if (list[i] != 0 && sim_is_own_club(list[i])) {
            return true;
        }
    }
    return false;
}

// Counts used slots wherever they lie, so gaps in a club list do not matter. The block-based club,
// round and tie counts rest on this number.
int nonZero(const int32_t* list, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        count += list[i] != 0 ? 1 : 0;
    }
    return count;
}

bool validClub(int id) {
    return sim_in_open_range(id, 0, 238);
}

}  // namespace

// The index is clamped before the pointer is formed, so an index outside the pool yields a block
// at its edge, not null. The other pool accessors follow the same rule.
LeagueBlock* sim_league_block_at(int index) {
    sim_clamp_index(index, kSimLeagueBlocks);
    return reinterpret_cast<LeagueBlock*>(sim_state().league_blocks) + index;
}

CupGroupBlock* sim_cup_group_block_at(int index) {
    sim_clamp_index(index, kSimCupGroupBlocks);
    return reinterpret_cast<CupGroupBlock*>(sim_state().cup_group_blocks) + index;
}

KnockoutBlock* sim_knockout_block_at(int index) {
    sim_clamp_index(index, kSimKnockoutBlocks);
    return reinterpret_cast<KnockoutBlock*>(sim_state().knockout_blocks) + index;
}

CalendarStep* sim_calendar_step_at(int step) {
    sim_clamp_index(step, 96);
    return reinterpret_cast<CalendarStep*>(sim_state().calendar) + step;
}

LeagueBlock* sim_league_block(int id) {
    return firstWithId<LeagueBlock, kSimLeagueBlocks>(sim_state().league_blocks, id);
}

CupGroupBlock* sim_cup_group_block(int id) {
    return firstWithId<CupGroupBlock, kSimCupGroupBlocks>(sim_state().cup_group_blocks, id);
}

KnockoutBlock* sim_knockout_block(int id) {
    return firstWithId<KnockoutBlock, kSimKnockoutBlocks>(sim_state().knockout_blocks, id);
}

LeagueTable* sim_final_league_table(int id) {
    return firstWithId<LeagueTable, kSimFinalLeagueTables>(sim_state().league_tables, id);
}

GroupTables* sim_final_group_tables(int id) {
    return firstWithId<GroupTables, kSimFinalGroupTables>(sim_state().group_tables, id);
}

KnockoutPlaces* sim_final_knockout_places(int id) {
    return firstWithId<KnockoutPlaces, kSimFinalKnockoutPlaces>(sim_state().knockout_places, id);
}

int sim_competition_format(int id) {
    return sim_competition_master(id)->format;
}

// The rule bytes lie in the same master table as the record, at an offset counted from the record
// itself. With a record at byte 200, a rules_offset of 1000 and n = 3, the byte read is 1203.
int sim_competition_rule_byte(int id, int n) {
    const uint8_t* table = sim_master_table(22);
    const uint8_t* row = reinterpret_cast<const uint8_t*>(sim_competition_master(id));
    const int64_t size = sim_master_table_size(22);
    // The sum is kept in 64 bits and compared with the table size before the read, so a bad offset
    // gives 0. For byte 3, which callers pass to sim_legs, that 0 means a single leg.
    const int64_t at =
        (row - table) +
        static_cast<int64_t>(reinterpret_cast<const CompetitionMaster*>(row)->rules_offset) + n;
    if (row < table || row >= table + size || at < 0 || at >= size) {
        return 0;
    }
    return table[at];
}

int sim_competition_club_count(int id) {
    return sim_competition_master(id)->club_count;
}

// Every round takes ten slots even when fewer clubs play, so round 2 slot 3 is always entry 23.
FixtureRecord* sim_league_fixture(LeagueBlock* block, int round, int slot) {
    sim_clamp_index(round, 38);
    sim_clamp_index(slot, 10);
    return &block->fixtures[round * 10 + slot];
}

FixtureRecord* sim_cup_group_fixture(CupGroupBlock* block, int round, int group, int slot) {
    sim_clamp_index(round, 6);
    sim_clamp_index(group, 4);
    sim_clamp_index(slot, 2);
    return &block->fixtures[group][round * 2 + slot];
}

// Slots are packed round by round, first legs before second legs. With 16 clubs and two legs,
// round 0 fills slots 0 to 15 and round 1 starts at 16 with 4 ties, so its tie 2, second leg, is
// 16 + 2 + 4 = 22. The layout depends on the clubs currently listed: changing their number moves
// the slots of later rounds.
FixtureRecord* sim_knockout_fixture(KnockoutBlock* block, int round, int tie, int second_leg) {
    sim_clamp_index(round, 5);
    const int legs = sim_legs(sim_competition_rule_byte(block->competition, 3));
    const int clubs = sim_knockout_club_count(block);
    int base = 0;
    for (int r = 0; r < round; ++r) {
        base += legs * sim_knockout_ties_in_round(clubs, r);
    }
    const int t = sim_knockout_ties_in_round(clubs, round);
    if (t <= 0) {
        return nullptr;
    }
    // A second leg's tie stays within its round's first legs so that adding t never reaches
    // the next round.
    if (second_leg == 1) {
        sim_clamp_index(tie, t);
        tie += t;
    } else {
        // Without the second-leg flag, tie may run over both legs of the round, so in a two-leg
        // round of 4 ties, tie 6 is the second leg of tie 2. This lets a caller walk all matches
        // of a round with one counter.
        sim_clamp_index(tie, legs * t);
    }
    const int slot = base + tie;
    // 32 clubs over two legs need 2 * (16 + 8 + 4 + 2 + 1) = 62 slots, exactly the array; anything
    // beyond gives null.
    return sim_is_index(slot, 62) ? &block->fixtures[slot] : nullptr;
}

int sim_legs(int two_legs_byte) {
    return two_legs_byte != 0 ? 2 : 1;
}

// Halves until 1 is left: 16 gives 4 and 12 gives 3. For 1, 0 or a negative number the loop does
// not run and the result is 0.
int sim_log2_floor(int n) {
    int count = 0;
    while (n > 1) {
        n /= 2;
        ++count;
    }
    return count;
}

// Each round halves the field: 16 clubs give 8, 4, 2 and 1 ties, then 0 past the final. The limit
// of 30 keeps the shift at 31 or less, since shifting a 32-bit int by its full width is undefined.
int sim_knockout_ties_in_round(int clubs, int round) {
    if (round < 0 || round > 30) {
        return 0;
    }
    return clubs >> (round + 1);
}

int sim_league_club_count(const LeagueBlock* block) {
    return nonZero(block->clubs, 20);
}

// Only the first group is counted; its size stands for all four groups.
int sim_cup_group_club_count(const CupGroupBlock* block) {
    return nonZero(block->clubs[0], 4);
}

int sim_knockout_club_count(const KnockoutBlock* block) {
    return nonZero(block->clubs, 32);
}

// Each club meets every other once per leg: 20 clubs over two legs give 19 * 2 = 38 rounds, which
// fills the 380 fixture slots. An empty block gives 0 instead of a negative count.
int sim_league_round_count(const LeagueBlock* block) {
    const int n = sim_league_club_count(block);
    return n > 0 ? (n - 1) * sim_legs(sim_competition_rule_byte(block->competition, 3)) : 0;
}

// Takes the club count from the master record, so it needs no live block for the competition.
int sim_league_round_count_of(int id) {
    const int n = sim_competition_club_count(id);
    return n > 0 ? (n - 1) * sim_legs(sim_competition_rule_byte(id, 3)) : 0;
}

int sim_cup_group_round_count(const CupGroupBlock* block) {
    const int n = sim_cup_group_club_count(block);
    return n > 0 ? (n - 1) * sim_legs(sim_competition_rule_byte(block->competition, 3)) : 0;
}

int sim_knockout_round_count(const KnockoutBlock* block) {
    return sim_log2_floor(sim_knockout_club_count(block));
}

// The sum wraps like a byte: 200 + 100 gives 44.
int sim_side_goals(const uint8_t goals[4]) {
    return (goals[0] + goals[1] + goals[2] + goals[3]) & 0xff;
}

bool sim_fixture_has_two_clubs(const FixtureRecord* f) {
    return validClub(f->home) && validClub(f->away);
}

bool sim_fixture_has_own_club(const FixtureRecord* f) {
    return sim_is_own_club(f->home) || sim_is_own_club(f->away);
}

// Gives 0 both for an own home side and when neither club is own, so the answer means something
// only after sim_fixture_has_own_club is true.
int sim_fixture_own_side(const FixtureRecord* f) {
    return !sim_is_own_club(f->home) && sim_is_own_club(f->away) ? 1 : 0;
}

// Not the plain inverse of sim_fixture_own_side: when both clubs are own, or neither is, both
// functions return 0.
int sim_fixture_other_side(const FixtureRecord* f) {
    return sim_is_own_club(f->home) && !sim_is_own_club(f->away) ? 1 : 0;
}

bool sim_same_pair(int a, int b, int c, int d) {
    return (a == c && b == d) || (a == d && b == c);
}

// Scans all three pools directly instead of using the id lookups, so a fallback block can never be
// mistaken for a match and several blocks with one id are all searched.
bool sim_competition_has_club(int id, int club) {
    // Free blocks carry id 0 and would otherwise pass the id comparison below.
    if (id == 0) {
        return false;
    }
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        const LeagueBlock* b = sim_league_block_at(i);
        if (b->competition == id && listHas(b->clubs, 20, club)) {
            return true;
        }
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        const CupGroupBlock* b = sim_cup_group_block_at(i);
        // The four groups of four lie back to back and are read as one run of 16.
        if (b->competition == id && listHas(b->clubs[0], 16, club)) {
            return true;
        }
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        const KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == id && listHas(b->clubs, 32, club)) {
            return true;
        }
    }
    return false;
}

bool sim_league_has_own_club(const LeagueBlock* block) {
    return listHasOwn(block->clubs, 20);
}

// Reports the first group holding an own club. The output is written only on success and may be
// null when the caller does not need it.
bool sim_cup_groups_have_own_club(const CupGroupBlock* block, int* group) {
    for (int g = 0; g < 4; ++g) {
        if (listHasOwn(block->clubs[g], 4)) {
            if (group != nullptr) {
                *group = g;
            }
            return true;
        }
    }
    return false;
}

bool sim_knockout_has_own_club(const KnockoutBlock* block) {
    return listHasOwn(block->clubs, 32);
}

bool sim_entry_list_contains(int id) {
    return id != 0 && listHas(sim_state().competition_entries, 4, id);
}

// Takes the first free slot. A full list stays unchanged, and an id already present is not looked
// for, so callers that want it once test sim_entry_list_contains first.
void sim_entry_list_add(int id) {
    for (int32_t& slot : sim_state().competition_entries) {
        if (slot == 0) {
            slot = id;
            return;
        }
    }
}

// Clears only the first match and leaves a gap, which the next add reuses.
void sim_entry_list_remove(int id) {
    for (int32_t& slot : sim_state().competition_entries) {
        if (slot == id) {
            slot = 0;
            return;
        }
    }
}

// Closes the gaps: entries 5, 0, 7, 0 come out as 5, 7, 0, 0 with a count of 2. The output needs
// room for four ids.
int sim_entry_list_get(int32_t out[4]) {
    std::memset(out, 0, 4 * sizeof(int32_t));
    int count = 0;
    for (const int32_t id : sim_state().competition_entries) {
        if (id != 0) {
            out[count++] = id;
        }
    }
    return count;
}

int sim_calendar_code(int id, int step) {
    sim_clamp_index(id, kSimCompetitions);
    sim_clamp_index(step, 96);
    const uint8_t* row = sim_master_row(23, id, 96 * 4);
    int32_t code;
    // Copied bytewise because the row is a plain byte pointer with no promise of int alignment;
    // step 10 starts at byte 40.
    std::memcpy(&code, row + step * 4, 4);
    return code;
}

void sim_calendar_codes(int step, int32_t out[24]) {
    for (int id = 0; id < kSimCompetitions; ++id) {
        out[id] = sim_calendar_code(id, step);
    }
}

namespace {

// Compares by value, not by address, so a copy of a fixture held outside its block, such as the
// match in a calendar step, can still be recognised.
bool sameFixture(const FixtureRecord* a, const FixtureRecord* b) {
    return a->step == b->step && a->home == b->home && a->away == b->away;
}

}  // namespace

// Tries the league, group and knockout blocks in turn, so one id may have blocks in several pools.
// Each lookup is followed by an id check because a miss returns the pool's first block.
bool sim_is_last_match_day(int id, const FixtureRecord* f) {
    if (id == 0) {
        return false;
    }
    LeagueBlock* l = sim_league_block(id);
    if (l->competition == id) {
        const int last = sim_league_round_count(l) - 1;
        // An empty block has no rounds, so last is -1; testing it here keeps the clamp in the
        // fixture lookup from turning it into round 0.
        for (int k = 0; k < 10 && last >= 0; ++k) {
            if (sameFixture(sim_league_fixture(l, last, k), f)) {
                return true;
            }
        }
    }
    CupGroupBlock* g = sim_cup_group_block(id);
    if (g->competition == id) {
        const int last = sim_cup_group_round_count(g) - 1;
        for (int group = 0; group < 4 && last >= 0; ++group) {
            for (int k = 0; k < 2; ++k) {
                if (sameFixture(sim_cup_group_fixture(g, last, group, k), f)) {
                    return true;
                }
            }
        }
    }
    KnockoutBlock* k = sim_knockout_block(id);
    if (k->competition == id) {
        // The final is the last round's tie 0. With fewer than two clubs there is no tie, the slot
        // is null and the test is skipped.
        const FixtureRecord* fin = sim_knockout_fixture(k, sim_knockout_round_count(k) - 1, 0, 0);
        if (fin != nullptr && sameFixture(fin, f)) {
            return true;
        }
    }
    return false;
}

// Zeroing a block also clears its id, which returns it to the pool as free. The archives of final
// standings are not touched, and of the calendar only the income values are reset.
void sim_competitions_rollover() {
    // The match crowds of the season just ended.
    for (int step = 0; step < kSimStepsPerSeason; ++step) {
        sim_calendar_step_at(step)->income_value = 0;
    }
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        if (sim_league_block_at(i)->finished != 0) {
            std::memset(sim_league_block_at(i), 0, sizeof(LeagueBlock));
        }
    }
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        if (sim_cup_group_block_at(i)->finished != 0) {
            std::memset(sim_cup_group_block_at(i), 0, sizeof(CupGroupBlock));
        }
    }
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        if (sim_knockout_block_at(i)->finished != 0) {
            std::memset(sim_knockout_block_at(i), 0, sizeof(KnockoutBlock));
        }
    }
}

namespace {

int clampFixture(FixtureRecord& f) {
    int changed = 0;
    changed += sim_clamp_field(f.step, 0, 96);
    changed += sim_clamp_field(f.outcome, 0, 4);
    changed += sim_clamp_field(f.home, 0, 238);
    changed += sim_clamp_field(f.away, 0, 238);
    return changed;
}

int clampClubs(int32_t* list, int n) {
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        changed += sim_clamp_field(list[i], 0, 238);
    }
    return changed;
}

int clampRows(StandingsRow* rows, int n) {
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        changed += sim_clamp_field(rows[i].club, 0, 238);
    }
    return changed;
}

}  // namespace

// Works on the state passed in, so it casts the pools itself; the block accessors would reach the
// shared state instead. Each clamp adds to the total, so 0 means that no checked field had to
// change.
int sim_competitions_validate(SeasonState& s) {
    int changed = 0;
    for (int32_t& id : s.competition_entries) {
        changed += sim_clamp_field(id, 0, kSimCompetitions);
    }
    LeagueBlock* leagues = reinterpret_cast<LeagueBlock*>(s.league_blocks);
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        LeagueBlock& b = leagues[i];
        changed += sim_clamp_field(b.competition, 0, kSimCompetitions);
        changed += sim_clamp_field(b.finished, 0, 2);
        changed += sim_clamp_field(b.match_days, 0, 39);
        changed += clampClubs(b.clubs, 20);
        for (FixtureRecord& f : b.fixtures) {
            changed += clampFixture(f);
        }
        changed += sim_clamp_field(b.table.competition, 0, kSimCompetitions);
        changed += clampRows(b.table.rows, 20);
    }
    CupGroupBlock* cups = reinterpret_cast<CupGroupBlock*>(s.cup_group_blocks);
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        CupGroupBlock& b = cups[i];
        changed += sim_clamp_field(b.competition, 0, kSimCompetitions);
        changed += sim_clamp_field(b.finished, 0, 2);
        changed += sim_clamp_field(b.match_days, 0, 13);
        changed += clampClubs(b.clubs[0], 16);
        for (auto& group : b.fixtures) {
            for (FixtureRecord& f : group) {
                changed += clampFixture(f);
            }
        }
        changed += sim_clamp_field(b.tables.competition, 0, kSimCompetitions);
        changed += clampRows(b.tables.rows[0], 16);
    }
    KnockoutBlock* knockouts = reinterpret_cast<KnockoutBlock*>(s.knockout_blocks);
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock& b = knockouts[i];
        changed += sim_clamp_field(b.competition, 0, kSimCompetitions);
        changed += sim_clamp_field(b.finished, 0, 2);
        changed += sim_clamp_field(b.round, 0, 6);
        changed += sim_clamp_field(b.leg_state, 0, 2);
        changed += clampClubs(b.clubs, 32);
        for (FixtureRecord& f : b.fixtures) {
            changed += clampFixture(f);
        }
        // The third-place match lies outside the fixtures array, so the loop above does not reach
        // it.
        changed += clampFixture(b.third_place);
        changed += sim_clamp_field(b.places.competition, 0, kSimCompetitions);
        changed += clampClubs(b.places.clubs, 32);
    }
    LeagueTable* tables = reinterpret_cast<LeagueTable*>(s.league_tables);
    for (int i = 0; i < kSimFinalLeagueTables; ++i) {
        changed += sim_clamp_field(tables[i].competition, 0, kSimCompetitions);
        changed += clampRows(tables[i].rows, 20);
    }
    GroupTables* groups = reinterpret_cast<GroupTables*>(s.group_tables);
    for (int i = 0; i < kSimFinalGroupTables; ++i) {
        changed += sim_clamp_field(groups[i].competition, 0, kSimCompetitions);
        changed += clampRows(groups[i].rows[0], 16);
    }
    KnockoutPlaces* places = reinterpret_cast<KnockoutPlaces*>(s.knockout_places);
    for (int i = 0; i < kSimFinalKnockoutPlaces; ++i) {
        changed += sim_clamp_field(places[i].competition, 0, kSimCompetitions);
        changed += clampClubs(places[i].clubs, 32);
    }
    CalendarStep* calendar = reinterpret_cast<CalendarStep*>(s.calendar);
    for (int j = 0; j < 96; ++j) {
        CalendarStep& c = calendar[j];
        changed += sim_clamp_field(c.competition, 0, kSimCompetitions);
        changed += sim_clamp_field(c.home, 0, 238);
        changed += sim_clamp_field(c.away, 0, 238);
        changed += clampFixture(c.match);
        changed += sim_clamp_field(c.tournament, 0, kSimCompetitions);
        for (CalendarScheduleEntry& e : c.schedule) {
            // The lower bound here is -1, so that value survives, unlike in the other fields,
            // which start at 0.
            changed += sim_clamp_field(e.outcome, -1, 0x7fffffff);
        }
    }
    return changed;
}
