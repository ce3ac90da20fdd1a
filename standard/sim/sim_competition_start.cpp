/*
 * Opens the competitions that begin in a given month: clubs are picked, copied into a free block
 * and turned into fixtures that carry calendar steps. Control runs from
 * sim_start_month_competitions through startInFreeBlock to sim_competition_participants and then
 * to the generator for the competition's format. Several cups take their clubs from the final
 * tables or places of other competitions, so those results must be in place first. Random choices
 * come from stream 1, so adding, dropping or reordering draws changes the outcomes that follow.
 * Later knockout rounds need separate calls to sim_knockout_draw_round, which reads the outcomes
 * stored in the block.
 */
#include "standard/sim/sim_competition_start.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Upper limit on draw passes. Clubs are picked at random and unsuitable picks are dropped, so
// without a limit a pool with too few eligible clubs would keep the loop running forever.
constexpr int kDrawPasses = 1000;

// The mask leaves 0 to 65535, so a remainder taken from the result is never negative and can serve
// directly as an array index.
int draw16() {
    return static_cast<int>(RandomStreams::Next(1) & 0xffff);
}

// Each pair of positions (earlier, later) is exchanged on one draw in three.
void shufflePairs(int32_t* list, int count) {
    // The number of draws depends only on the count, not on their results: 8 entries use 28 draws
    // and 4 entries use 6. A list of fewer than two entries stays as it is and uses none.
    for (int m = 0; m < count - 1; ++m) {
        for (int o = m + 1; o < count; ++o) {
            if (draw16() % 3 == 0) {
                const int32_t t = list[m];
                list[m] = list[o];
                list[o] = t;
            }
        }
    }
}

bool contains(const int32_t* list, int n, int id) {
    for (int i = 0; i < n; ++i) {
        if (list[i] == id) {
            return true;
        }
    }
    return false;
}

// While this holds, the selections below take the own club out of first-division and cup places
// and let another club move up.
bool ownInRegional() {
    return sim_own_club_lower_league() != 0;
}

// Id 0 marks an empty place, so it is refused before the search and cannot match an unfilled
// entry.
bool inSecondDivision(int id) {
    return id != 0 && contains(sim_state().div2, 20, id);
}

// Re-lays `rounds` packed rounds of `per_round` fixtures into rows of `row_slots`.
void relay(FixtureRecord* grid, int rounds, int per_round, int row_slots, int grid_slots) {
    // The scratch copy is needed because rows grow wider than the packed rounds. With 18 clubs a
    // round has 9 fixtures but a row has 10 slots, so round 1 moves from index 9 to index 10, and
    // writing in place would overwrite fixtures not yet read. Slots left over in a row stay
    // zeroed. The static fallback holds 380 records, so grid_slots must not exceed that.
    static FixtureRecord own[380];
    void* temp = sim_temp_alloc();
    FixtureRecord* work = temp != nullptr ? static_cast<FixtureRecord*>(temp) : own;
    std::memset(work, 0, sizeof(FixtureRecord) * static_cast<size_t>(grid_slots));
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < per_round && k < row_slots; ++k) {
            const int from = r * per_round + k;
            const int to = r * row_slots + k;
            if (from < grid_slots && to < grid_slots) {
                work[to] = grid[from];
            }
        }
    }
    std::memcpy(grid, work, sizeof(FixtureRecord) * static_cast<size_t>(grid_slots));
    sim_temp_free(temp);
}

void fillDivision(int32_t* out, const int32_t* list, int n) {
    for (int i = 0; i < n; ++i) {
        out[i] = list[i];
    }
}

// Fills the four groups of competition 3, four consecutive slots each, from the first division.
// The four qualifiers are left out because competition 4 seats them directly beside the group
// winners; both places call sim_competition_qualifiers and agree only while the data it reads
// stays unchanged.
void groupDraw3(int32_t groups[16]) {
    int32_t q[4];
    sim_competition_qualifiers(q);
    int32_t pool[18];
    std::memcpy(pool, sim_state().div1, sizeof(pool));
    const bool regional = ownInRegional();
    if (regional) {
        for (int32_t& id : pool) {
            if (sim_is_own_club(id)) {
                id = 0;
            }
        }
    }
    // Eighteen clubs less four qualifiers leave 14; with the own club removed as well, 13 are
    // wanted.
    const int want = regional ? 13 : 14;
    int32_t drawn[14] = {};
    int taken = 0;
    for (int pass = 0; pass < kDrawPasses && taken < want; ++pass) {
        for (int pick = 0; pick < 18 && taken < want; ++pick) {
            const int at = draw16() % 18;
            // A drawn club is zeroed in the pool so it cannot come twice. Picks that hit a zero or
            // a qualifier still use up a draw.
            if (pool[at] != 0 && !contains(q, 4, pool[at])) {
                drawn[taken++] = pool[at];
                pool[at] = 0;
            }
        }
    }
    shufflePairs(drawn, taken);
    std::memset(groups, 0, 16 * sizeof(int32_t));
    for (int i = 0; i < taken; ++i) {
        groups[i] = drawn[i];
    }
    // Spreads the gaps so that no group has fewer than three clubs after a full draw. With 14
    // clubs, slots 11 and 15 stay empty, giving groups of 4, 4, 3 and 3. With 13, slots 7, 11 and
    // 13 stay empty, giving 4, 3, 3 and 3.
    if (want == 14) {
        groups[14] = groups[11];
        groups[11] = 0;
    } else {
        groups[14] = groups[7];
        groups[15] = groups[11];
        groups[7] = groups[11] = 0;
    }
    // Slots 8 to 15 are the two short groups of a full 14-club draw. An own club found there
    // changes places with slot 0 and so plays in a group of four.
    for (int s = 8; s < 16; ++s) {
        if (groups[s] != 0 && sim_is_own_club(groups[s])) {
            const int32_t t = groups[0];
            groups[0] = groups[s];
            groups[s] = t;
            break;
        }
    }
}

// Builds the 32 places from 18 clubs of final table 1 and 14 of table 2. Neighbouring places form
// a tie, so the order written here is the first-round pairing. If the own club is in table 1, its
// place goes to the twentieth club of table 2 when ownInRegional holds, otherwise to the alias id.
void bracket5(int32_t out[32]) {
    const LeagueTable* t1 = sim_final_league_table(1);
    const LeagueTable* t2 = sim_final_league_table(2);
    const bool regional = ownInRegional();
    int32_t d1[18];
    int32_t d2[14];
    bool ownSeen = false;
    for (int k = 0; k < 18; ++k) {
        d1[k] = t1->rows[k].club;
        if (d1[k] != 0 && sim_is_own_club(d1[k])) {
            d1[k] = regional ? t2->rows[19].club : kSimOwnClubAlias;
            ownSeen = !regional;
        }
    }
    for (int k = 0; k < 14; ++k) {
        d2[k] = t2->rows[k].club;
        ownSeen = ownSeen || (d2[k] != 0 && sim_is_own_club(d2[k]));
    }
    // An own club found in neither list takes the last second-division place, which the pairing
    // below sets against the champion.
    if (!ownSeen && !regional) {
        d2[13] = kSimOwnClubAlias;
    }
    int n = 0;
    // Strong meets weak: row 0 of table 1 plays row 13 of table 2, and row 13 of table 1 plays row
    // 0 of table 2. The remaining four first-division clubs play each other.
    for (int k = 0; k < 14; ++k) {
        out[n++] = d1[k];
        out[n++] = d2[13 - k];
    }
    out[n++] = d1[14];
    out[n++] = d1[15];
    out[n++] = d1[16];
    out[n++] = d1[17];
}

// Pairs the champion with the winner of competition 5, or with its runner-up when one club won
// both. Asking for these participants is not a pure query, as it sets a history flag when the own
// club takes part.
void superCup(int32_t out[32]) {
    const LeagueTable* t1 = sim_final_league_table(1);
    const KnockoutPlaces* cup = sim_final_knockout_places(5);
    const int n5 = sim_competition_club_count(5);
    // Entries count from 1 and the best club stands last: with 32 clubs the winner is clubs[31]
    // and the runner-up clubs[30]. An entry outside the array yields 0.
    auto place = [&](int entry) { return sim_is_index(entry - 1, 32) ? cup->clubs[entry - 1] : 0; };
    const int champion = t1->rows[0].club;
    const int cupWinner = place(n5);
    const int cupRunner = place(n5 - 1);
    int a = 0;
    int b = 0;
    if (!ownInRegional()) {
        a = champion;
        b = cupWinner == champion ? cupRunner : cupWinner;
    } else if (champion != 0 && sim_is_own_club(champion)) {
        a = t1->rows[1].club;
        b = cupWinner == a ? cupRunner : cupWinner;
    } else if (cupWinner != 0 && sim_is_own_club(cupWinner)) {
        a = champion;
        b = cupRunner == champion ? place(n5 - 2) : cupRunner;
    }
    out[0] = a;
    out[1] = b;
    if ((a != 0 && sim_is_own_club(a)) || (b != 0 && sim_is_own_club(b))) {
        sim_history_flag_set(0x400000u);
    }
}

// Each group gets one qualifier and three drawn clubs; group 2, for example, takes q[2] and
// drawn[6] to drawn[8]. Rule 2 ignores the quotas passed here. The shuffle stays inside a group,
// so two qualifier places never share one.
void continentalGroups(int32_t groups[16]) {
    int32_t q[4];
    sim_competition_qualifiers(q);
    int32_t drawn[12] = {};
    const int quota[6] = {0, -1, 0, 0, 0, 0};
    sim_draw_clubs(drawn, 12, quota, true, 2);
    for (int g = 0; g < 4; ++g) {
        groups[g * 4] = q[g];
        for (int s = 1; s < 4; ++s) {
            groups[g * 4 + s] = drawn[g * 3 + s - 1];
        }
        shufflePairs(groups + g * 4, 4);
    }
}

// Writes the table leaders to places 0 to 3 and, if asked, the second clubs to 4 to 7. Unless the
// caller shuffles, the leaders of groups 0 and 1 meet in the first tie.
void fromGroupWinners(int32_t out[32], int id, bool runners_up) {
    const GroupTables* t = sim_final_group_tables(id);
    for (int g = 0; g < 4; ++g) {
        out[g] = t->rows[g][0].club;
        if (runners_up) {
            out[4 + g] = t->rows[g][1].club;
        }
    }
}

// A block is free exactly when its competition is 0; the first such block is used.
template <typename T>
T* freeBlock(T* (*at)(int), int count) {
    for (int i = 0; i < count; ++i) {
        if (at(i)->competition == 0) {
            return at(i);
        }
    }
    return nullptr;
}

// One competition fills just one of these lists and the others stay zero. Each list must be at
// least as large as the clubs array of the block it is copied into, because the copy takes its
// size from the block.
struct Participants {
    int32_t league[20];
    int32_t groups[16];
    int32_t knockout[32];
};

// Claims a free block for competition `id`, seeds its clubs from the participant list `pick`
// chooses and generates its fixtures. With no free block the competition does not start.
template <typename T, typename Pick, typename Generate>
void startInFreeBlock(T* (*at)(int), int count, int id, Pick pick, Generate generate) {
    T* b = freeBlock(at, count);
    if (b == nullptr) {
        return;
    }
    Participants p;
    sim_competition_participants(p.league, p.groups, p.knockout, id);
    // The id must be set before generating, since the generators look up calendar steps through
    // block->competition.
    b->competition = id;
    std::memcpy(b->clubs, pick(p), sizeof(b->clubs));
    generate(b);
}

}  // namespace

// Three places come from final table 1 and the fourth from competition 5, with replacements so
// that the four differ.
void sim_competition_qualifiers(int32_t out[4]) {
    const LeagueTable* t1 = sim_final_league_table(1);
    const KnockoutPlaces* cup = sim_final_knockout_places(5);
    const int n5 = sim_competition_club_count(5);
    int32_t abc[3] = {t1->rows[0].club, t1->rows[1].club, t1->rows[2].club};
    int e = sim_is_index(n5 - 1, 32) ? cup->clubs[n5 - 1] : 0;
    // Row of table 1 that supplies the next replacement. It becomes 4 once row 3 has been used
    // because both cup finalists are in the second division.
    int g = 3;
    if (inSecondDivision(e)) {
        e = sim_is_index(n5 - 2, 32) ? cup->clubs[n5 - 2] : 0;
        if (inSecondDivision(e)) {
            e = t1->rows[3].club;
            g = 4;
        }
    }
    // Replacements move down the table in order. If the own club is second, row 3 takes its place;
    // a cup winner who stood in row 3 is then a duplicate, and the last test gives the fourth
    // place to row 4. That test must therefore follow the two replacements.
    if (ownInRegional()) {
        int o = g;
        for (int32_t& c : abc) {
            if (c != 0 && sim_is_own_club(c)) {
                c = t1->rows[g].club;
                o = g + 1;
                break;
            }
        }
        if (e != 0 && sim_is_own_club(e)) {
            e = t1->rows[o].club;
            ++o;
        }
        if (e != 0 && contains(abc, 3, e)) {
            e = t1->rows[sim_clamped_index(o, 20)].club;
        }
    } else if (e != 0 && contains(abc, 3, e)) {
        e = t1->rows[g].club;
    }
    out[0] = abc[0];
    out[1] = abc[1];
    out[2] = abc[2];
    out[3] = e;
}

// Collects eligible ids first, then picks from them at random until count is reached or the passes
// run out. The return value may be below count, and places of out beyond it are left untouched, so
// callers clear the array beforehand.
int sim_draw_clubs(int32_t* out, int count, const int quota[6], bool level_test, int rule) {
    static int32_t own[238];
    void* temp = sim_temp_alloc();
    int32_t* cand = temp != nullptr ? static_cast<int32_t*>(temp) : own;
    int n = 0;
    for (int id = 0; id < 238; ++id) {
        if (!sim_is_other_club(id)) {
            continue;
        }
        bool ok;
        if (rule == 1) {
            ok = sim_is_default_div1_club(id) || sim_is_default_div2_club(id);
        } else if (rule == 2) {
            ok = sim_club_continent(id) == 1 && sim_club_record(id)->country_id != 1;
        } else {
            const int c = sim_club_continent(id);
            ok = sim_is_index(c, 6) && quota[c] != 0;
        }
        if (ok) {
            cand[n++] = id;
        }
    }
    // Working copy of the quotas, counted down as clubs are taken. A value of -1 is neither zero
    // nor positive, so it never blocks and never changes.
    int room[6];
    for (int c = 0; c < 6; ++c) {
        room[c] = quota[c];
    }
    int taken = 0;
    for (int pass = 0; pass < kDrawPasses && taken < count && n > 0; ++pass) {
        for (int pick = 0; pick < n && taken < count; ++pick) {
            const int at = draw16() % n;
            const int id = cand[at];
            // A taken candidate is set to 0 and skipped from then on; the list is not shortened,
            // so later picks may land on it again.
            if (id == 0) {
                continue;
            }
            if (level_test && !sim_in_open_range(sim_club_level(id), 7, 32)) {
                continue;
            }
            int* slot = nullptr;
            if (rule == 1) {
                slot = &room[sim_is_default_div1_club(id) ? 1 : 2];
            } else if (rule != 2) {
                slot = &room[sim_club_continent(id)];
            }
            // A used-up quota rejects the club but leaves it in the list. Rule 2 has no slot and
            // skips both quota steps.
            if (slot != nullptr && *slot == 0) {
                continue;
            }
            if (slot != nullptr && *slot > 0) {
                --*slot;
            }
            out[taken++] = id;
            cand[at] = 0;
        }
    }
    sim_temp_free(temp);
    return taken;
}

// Clears all three lists, then fills the one that the competition's format uses; an unknown id
// leaves them zeroed. Many cases draw at random, so a second call for the same id can return other
// clubs and moves stream 1 on.
void sim_competition_participants(int32_t league[20], int32_t groups[16], int32_t knockout[32],
                                  int id) {
    std::memset(league, 0, 20 * sizeof(int32_t));
    std::memset(groups, 0, 16 * sizeof(int32_t));
    std::memset(knockout, 0, 32 * sizeof(int32_t));
    const SeasonState& s = sim_state();
    switch (id) {
        case 1:
            fillDivision(league, s.div1, 18);
            break;
        case 2:
            fillDivision(league, s.div2, 20);
            break;
        case 3:
            groupDraw3(groups);
            break;
        // Four group winners and four qualifiers are shuffled together, because their places
        // decide the ties.
        case 4: {
            fromGroupWinners(knockout, 3, false);
            int32_t q[4];
            sim_competition_qualifiers(q);
            std::memcpy(knockout + 4, q, sizeof(q));
            shufflePairs(knockout, 8);
            break;
        }
        case 5:
            bracket5(knockout);
            break;
        case 6:
            superCup(knockout);
            break;
        case 7:
            fillDivision(league, s.regional_a, 12);
            break;
        case 8:
            fillDivision(league, s.regional_b, 12);
            break;
        case 9:
            fillDivision(league, s.regional_c, 12);
            break;
        case 10:
            continentalGroups(groups);
            break;
        case 11:
            fromGroupWinners(knockout, 10, true);
            break;
        // The winner of competition 11 comes first, or its runner-up when the own club won and
        // ownInRegional holds. The quotas 3, 2, 1 and 1 add up to the seven remaining places.
        case 12: {
            const KnockoutPlaces* p = sim_final_knockout_places(11);
            const int n = sim_competition_club_count(11);
            int first = sim_is_index(n - 1, 32) ? p->clubs[n - 1] : 0;
            if (ownInRegional() && first != 0 && sim_is_own_club(first)) {
                first = sim_is_index(n - 2, 32) ? p->clubs[n - 2] : 0;
            }
            knockout[0] = first;
            const int quota[6] = {0, 0, 3, 2, 1, 1};
            sim_draw_clubs(knockout + 1, 7, quota, true, 0);
            break;
        }
        case 13: {
            const int quota[6] = {0, 0, 7, 4, 2, 2};
            // The quotas 7, 4, 2 and 2 fill 15 places, and the own club takes the last slot of the
            // fourth group.
            sim_draw_clubs(groups, 15, quota, true, 0);
            groups[15] = kSimOwnClubAlias;
            break;
        }
        case 14:
            fromGroupWinners(knockout, 13, false);
            break;
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: {
            // The own club holds place 0, so it is at home in the first leg of the first tie,
            // against the first club drawn.
            knockout[0] = kSimOwnClubAlias;
            int quota[6] = {0, 0, 0, 0, 0, 0};
            if (id == 15 || id == 17) {
                quota[2] = -1;
            } else if (id == 16) {
                quota[3] = -1;
            } else if (id == 18) {
                quota[3] = 4;
                quota[5] = 3;
            } else if (id == 20) {
                quota[1] = -1;
            }
            if (id == 19) {
                quota[4] = -1;
                sim_draw_clubs(knockout + 1, 6, quota, true, 0);
                // The last place is drawn separately from continent 1 and always goes to index 7,
                // even if the first draw found fewer than six clubs.
                const int one[6] = {0, -1, 0, 0, 0, 0};
                sim_draw_clubs(knockout + 7, 1, one, true, 0);
            } else if (id == 21) {
                const int split[6] = {0, 4, 3, 0, 0, 0};
                sim_draw_clubs(knockout + 1, 7, split, false, 1);
            } else {
                sim_draw_clubs(knockout + 1, 7, quota, true, 0);
            }
            break;
        }
        default:
            break;
    }
}

// Turns the schedule pairs for n clubs into fixtures. With 18 clubs and two legs this gives 306
// fixtures in 34 rounds of 9; with 20 clubs, 380 in 38 rounds of 10. Fewer than two clubs leave
// the block without fixtures.
void sim_league_generate(LeagueBlock* block, int two_legs) {
    const int n = sim_league_club_count(block);
    if (n < 2) {
        return;
    }
    const int legs = sim_legs(two_legs);
    const int pairs = legs * n * (n - 1) / 2;
    const int rounds = (n - 1) * legs;
    const int perRound = n / 2;
    for (int i = 0; i < pairs && i < 380; ++i) {
        const uint8_t* p = sim_schedule_pair(n, two_legs, i);
        FixtureRecord& f = block->fixtures[i];
        std::memset(&f, 0, sizeof(f));
        f.home = block->clubs[sim_clamped_index(p[0], 20)];
        f.away = block->clubs[sim_clamped_index(p[1], 20)];
    }
    // Must come before the steps are written, because the stamping below addresses fixtures by
    // round and slot in rows of ten.
    relay(block->fixtures, rounds, perRound, 10, 380);
    int f = 0;
    // Each nonzero calendar code is one match day, so the first such step goes to round 0, the
    // next to round 1 and so on.
    for (int j = 0; j < 96; ++j) {
        if (sim_calendar_code(block->competition, j) != 0) {
            for (int k = 0; k < 10; ++k) {
                sim_league_fixture(block, f, k)->step = static_cast<uint8_t>(j);
            }
            f = f + 1 < rounds ? f + 1 : rounds;
        }
    }
}

// Works like the league generator, once per group and with the same match days for all four. Four
// clubs and two legs give 12 fixtures in 6 rounds of 2. Empty places are not skipped, so a fixture
// can hold club 0.
void sim_cup_groups_generate(CupGroupBlock* block, int two_legs) {
    const int n = sim_cup_group_club_count(block);
    if (n < 2) {
        return;
    }
    const int legs = sim_legs(two_legs);
    const int pairs = legs * n * (n - 1) / 2;
    const int rounds = (n - 1) * legs;
    const int perRound = n / 2;
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < pairs && i < 12; ++i) {
            const uint8_t* p = sim_schedule_pair(n, two_legs, i);
            FixtureRecord& f = block->fixtures[g][i];
            std::memset(&f, 0, sizeof(f));
            f.home = block->clubs[g][p[0] & 3];
            f.away = block->clubs[g][p[1] & 3];
        }
        relay(block->fixtures[g], rounds, perRound, 2, 12);
        int e = 0;
        for (int j = 0; j < 96; ++j) {
            if (sim_calendar_code(block->competition, j) != 0) {
                sim_cup_group_fixture(block, e, g, 0)->step = static_cast<uint8_t>(j);
                sim_cup_group_fixture(block, e, g, 1)->step = static_cast<uint8_t>(j);
                e = e + 1 < rounds ? e + 1 : rounds;
            }
        }
    }
}

namespace {

// Only the last leg is read, and its outcome stands for the whole tie: 3 sends the away club
// through, any other value the home club. A missing fixture yields 0.
int tieWinner(KnockoutBlock* block, int round, int tie, int legs) {
    const FixtureRecord* f = sim_knockout_fixture(block, round, tie, legs == 2 ? 1 : 0);
    if (f == nullptr) {
        return 0;
    }
    return f->outcome == 3 ? f->away : f->home;
}

}  // namespace

// Round 0 pairs the seeded clubs and stamps the steps of every round in advance; later rounds pair
// the winners of the round before. The second leg swaps home and away.
int sim_knockout_draw_round(KnockoutBlock* block, int round, int two_legs) {
    const int clubs = sim_knockout_club_count(block);
    const int rounds = sim_log2_floor(clubs);
    int legs = sim_legs(two_legs);
    int last = 0;
    if (round == 0) {
        const int t = clubs / 2;
        for (int l = 0; l < legs; ++l) {
            for (int k = 0; k < t; ++k) {
                FixtureRecord* f = sim_knockout_fixture(block, 0, k, l);
                if (f == nullptr) {
                    continue;
                }
                const uint8_t step = f->step;
                std::memset(f, 0, sizeof(*f));
                f->step = step;
                f->home = block->clubs[l == 0 ? 2 * k : 2 * k + 1];
                f->away = block->clubs[l == 0 ? 2 * k + 1 : 2 * k];
                last = f->step;
            }
        }
        int r = 0;
        int l = 0;
        // Match days are used up leg by leg. With two legs, the first two nonzero steps go to
        // round 0 and the next two to round 1.
        for (int j = 0; j < 96 && r < rounds; ++j) {
            if (sim_calendar_code(block->competition, j) == 0) {
                continue;
            }
            const int ties = sim_knockout_ties_in_round(clubs, r);
            for (int k = 0; k < ties; ++k) {
                FixtureRecord* f = sim_knockout_fixture(block, r, k, l);
                if (f != nullptr) {
                    f->step = static_cast<uint8_t>(j);
                }
            }
            if (++l >= legs) {
                l = 0;
                ++r;
            }
        }
        const FixtureRecord* first = sim_knockout_fixture(block, 0, t - 1, legs - 1);
        return first != nullptr && t > 0 ? first->step : 0;
    }
    // Nothing is drawn while leg_state is nonzero or once the rounds are exhausted.
    if (block->leg_state != 0 || round >= rounds) {
        return 0;
    }
    const int prevTies = sim_knockout_ties_in_round(clubs, round - 1);
    // Winners keep their bracket order, so ties 0 and 1 feed tie 0 of the next round. They must be
    // read before legs drops to 1 for the final; otherwise a two-legged semi-final would be judged
    // by its first leg.
    int32_t winners[32] = {};
    for (int i = 0; i < prevTies && i < 32; ++i) {
        winners[i] = tieWinner(block, round - 1, i, legs);
    }
    const int t = sim_knockout_ties_in_round(clubs, round);
    if (t == 1) {
        legs = 1;
    }
    for (int l = 0; l < legs; ++l) {
        for (int j = 0; j < t; ++j) {
            FixtureRecord* f = sim_knockout_fixture(block, round, j, l);
            if (f == nullptr) {
                continue;
            }
            // The step was stamped when round 0 was drawn, so it has to survive the clearing of
            // the record.
            const uint8_t step = f->step;
            std::memset(f, 0, sizeof(*f));
            f->step = step;
            f->home = winners[l == 0 ? 2 * j : 2 * j + 1];
            f->away = winners[l == 0 ? 2 * j + 1 : 2 * j];
            last = f->step;
        }
    }
    // An own club reaching the final of competition 4, 5, 11 or 12 sets an event bit, but only
    // while the history shows no win there.
    if (t == 1) {
        const FixtureRecord* fin = sim_knockout_fixture(block, round, 0, 0);
        if (fin != nullptr && (sim_is_own_club(fin->home) || sim_is_own_club(fin->away))) {
            const int id = block->competition;
            const int bit = id == 12 ? 8 : id == 11 ? 7 : id == 5 ? 5 : id == 4 ? 6 : -1;
            if (bit >= 0 && sim_competition_history_wins(id) == 0) {
                sim_game_event_bit_set(bit);
            }
        }
    }
    return last;
}

// Start rules 1 and 2 belong to different passes, so a competition cannot qualify in both.
bool sim_competition_may_start(int id, int pass) {
    const int rule = sim_competition_master(id)->start_rule;
    return pass == 0 ? rule == 1 : rule == 2 && sim_entry_list_contains(id);
}

// A month covers eight calendar steps: month 3 is steps 24 to 31, and twelve months make up the 96
// steps the generators scan. Run each pass once per month, because a repeat would claim another
// free block for the same competition.
void sim_start_month_competitions(int month, int pass) {
    sim_clamp_index(month, 12);
    for (int i = 0; i < 8; ++i) {
        const int step = month * 8 + i;
        int32_t codes[24];
        sim_calendar_codes(step, codes);
        // Code 2 marks the step on which a competition opens. Ids are handled in ascending order,
        // which also fixes who gets a free block first and the order of the random draws.
        for (int id = 1; id < kSimCompetitions; ++id) {
            if (codes[id] != 2 || !sim_competition_may_start(id, pass)) {
                continue;
            }
            const int twoLegs = sim_competition_rule_byte(id, 3);
            switch (sim_competition_format(id)) {
                case kSimFormatLeague:
                    startInFreeBlock(
                        sim_league_block_at, kSimLeagueBlocks, id,
                        [](const Participants& p) { return p.league; },
                        [twoLegs](LeagueBlock* b) { sim_league_generate(b, twoLegs); });
                    break;
                case kSimFormatCupGroups:
                    startInFreeBlock(
                        sim_cup_group_block_at, kSimCupGroupBlocks, id,
                        [](const Participants& p) { return p.groups; },
                        [twoLegs](CupGroupBlock* b) { sim_cup_groups_generate(b, twoLegs); });
                    break;
                case kSimFormatKnockout:
                    startInFreeBlock(
                        sim_knockout_block_at, kSimKnockoutBlocks, id,
                        [](const Participants& p) { return p.knockout; },
                        [twoLegs](KnockoutBlock* b) { sim_knockout_draw_round(b, 0, twoLegs); });
                    break;
                default:
                    break;
            }
        }
    }
}
