/*
 * Checks picking, storing and editing of line-ups against a small generated master archive. One
 * group of tests feeds hand-made members and availability bytes straight to the solver, and the
 * other builds the squad of club 1 from the master data and runs queries, moves, auto-pick and set
 * building on it. A master archive must be loaded before a member or squad is made, because player
 * positions and managers are read from it. The squad tests edit line-ups in place through
 * references into one squad record, so a change made early in a test is seen by the calls after
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Players 9000.. of the solver tests: {country, domestic byte, position}.
struct Nationality {
    int country;
    int domestic;
    int position;
};
// Player i of a test world has id 9000 + i and also sits in member slot i, so a solved slot, a
// candidate id and a row of the nationality table convert into each other by adding or subtracting
// 9000.
constexpr int kFirstTestPlayer = 9000;

// Starts from the default world and appends the test players, so clubs and the other tables stay
// complete. The returned world still has to be packed and loaded before sim_player_master can find
// the new ids.
simtables::World worldWith(const Nationality* players, int count) {
    simtables::World w = simtables::defaultWorld();
    for (int i = 0; i < count; ++i) {
        simtables::Player p{kFirstTestPlayer + i,
                            players[i].country,
                            0,
                            25,
                            players[i].position,
                            i + 1,
                            3,
                            12,
                            2,
                            1,
                            50,
                            false};
        // Set apart from the country on purpose: the last solver player has country 6 but domestic
        // 1, so the two fields have to be able to disagree.
        p.domestic = players[i].domestic;
        w.players.push_back(p);
    }
    return w;
}

// A member of test player i with every outfield aptitude at 60 and other parameters at v.
SquadMember testMember(int i, int v, bool keeper) {
    // The master lookup below needs an archive holding this player to be loaded already. Both
    // position fields take the master position, so no test member starts out of his natural place.
    SquadMember m{};
    m.player_id = kFirstTestPlayer + i;
    const int position = sim_player_master(m.player_id)->position;
    m.position = position;
    m.natural_position = position;
    // The fill comes first and the loop then overwrites bytes 28 to 40. Byte 28 is the keeper
    // aptitude, 80 for keepers and 0 for others; the next twelve are 0 for keepers and 60 for
    // others. With the order swapped, v would wipe the aptitudes.
    std::memset(m.params, v, sizeof m.params);
    for (int k = 0; k < 13; ++k) {
        m.params[28 + k] = static_cast<uint8_t>(k == 0 ? (keeper ? 80 : 0) : (keeper ? 0 : 60));
    }
    return m;
}

// The caller provides room for eleven entries; the count is fixed at 11 here.
void entriesOfTemplate(FormationEntry* out, int template_id) {
    sim_template_entries(out, nullptr, template_id, 11);
}

TEST(SimLineup, OptionsAndSettingRanges) {
    // Only kind 1 lifts the second limit to 23. Kinds 0 and 2 and the out-of-range -1 share one
    // set of limits, so an unknown kind falls back to the strict one.
    const struct {
        int kind;
        SimLineupLimits want;
    } options[] = {{1, {7, 23, 1, 1}}, {0, {7, 3, 1, 1}}, {2, {7, 3, 1, 1}}, {-1, {7, 3, 1, 1}}};
    for (const auto& c : options) {
        SimLineupLimits l{};
        EXPECT_EQ(sim_lineup_options_init(&l, c.kind), 1);
        EXPECT_EQ(std::memcmp(&l, &c.want, sizeof l), 0) << c.kind;
    }
    SimLineupLimits open{};
    sim_lineup_limits_open(&open);
    EXPECT_EQ(open.bench_size, 0);
    EXPECT_EQ(open.max_special, 23);

    // The range is centre minus and plus spread, cut to 0..4. Centre 2 with spread 1 gives 1..3,
    // and the trait widens that to 0..4. Centre 7 is first cut to 4, and centre 0 with spread 2
    // gives 0..2 because the low end cannot go negative.
    const struct {
        int centre, spread, trait;
        int wantCentre, low, high;
    } ranges[] = {{2, 1, 0, 2, 1, 3}, {2, 1, 1, 2, 0, 4}, {7, 0, 0, 4, 4, 4}, {0, 2, 0, 0, 0, 2}};
    for (const auto& c : ranges) {
        // A bare 88-byte manager record with just the bytes under test filled in: the six setting
        // centres start at byte 76 and their spreads at byte 82, so 76 and 82 belong to setting 0.
        // The trait word goes to byte 52.
        uint8_t raw[88] = {};
        raw[76] = static_cast<uint8_t>(c.centre);
        raw[82] = static_cast<uint8_t>(c.spread);
        const int32_t trait = c.trait != 0 ? 1 : 17;
        std::memcpy(raw + 44 + 8, &trait, 4);
        const ManagerMaster* m = reinterpret_cast<const ManagerMaster*>(raw);
        int centre = -1, low = -1, high = -1;
        sim_manager_setting_range(&centre, &low, &high, 0, m);
        EXPECT_EQ(centre, c.wantCentre);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(sim_manager_setting_allowed(0, c.high + 1, m), c.high == 4 ? 0 : 0);
        EXPECT_EQ(sim_manager_setting_allowed(0, c.low, m), 1);
    }
}

TEST(SimLineup, OrderListZeroScoresGradeTraitAndAge) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    // Player id 0xffff in slot 0 resolves to this editable player, so his trait has to be written
    // before the lists are built.
    s.own.edit_player.extension.trait_codes[2] = 6;
    SquadRecord squad{};
    // Scores: 4 + 10 + 5 = 19; 4; 18; 5.
    squad.members[0].player_id = 0xffff;
    squad.members[0].exp_grade = 4;
    squad.members[0].age = 30;
    const struct { int slot, grade, age; } others[] = {{1, 4, 22}, {2, 18, 22}, {3, 4, 23}};
    for (const auto& o : others) {
        squad.members[o.slot].player_id = 20 + o.slot;
        squad.members[o.slot].exp_grade = static_cast<uint8_t>(o.grade);
        squad.members[o.slot].age = static_cast<uint8_t>(o.age);
    }
    LineupSet set{};
    sim_lineup_build_lists(set, squad);
    // The list runs from the highest score down: 19 for slot 0, 18 for slot 2, 5 for slot 3, 4 for
    // slot 1. Slot 0 leads although his grade is only 4, which shows that trait and age count too.
    // Slots without a player are left out and the tail is filled with -1.
    const int32_t want[5] = {0, 2, 3, 1, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(set.order_lists[0][i], want[i]) << i;
    }
    EXPECT_EQ(set.order_lists[0][22], -1);
}

// Gives each solver test 17 candidates in slots 0 to 16, with slots 17 to 22 empty and
// unavailable. The archive member is constructed before SetUp runs, which testMember relies on for
// its master lookups.
class SimSolver : public ::testing::Test {
  protected:
    // 0, 1 keepers; 2..9 domestic; 10..14 foreign; 15 regional; 16 special status.
    static constexpr Nationality kPlayers[17] = {
        {1, 1, 0}, {1, 1, 0}, {1, 1, 1},  {1, 1, 2},  {1, 1, 2}, {1, 1, 3},
        {1, 1, 4}, {1, 1, 5}, {1, 1, 10}, {1, 1, 11}, {6, 0, 5}, {6, 0, 6},
        {6, 0, 7}, {6, 0, 8}, {6, 0, 9},  {4, 0, 11}, {6, 1, 12}};
    LoadedArchive archive{worldWith(kPlayers, 17)};
    SquadMember members[23] = {};
    uint8_t avail[23] = {};
    FormationEntry entries[11];
    void SetUp() override {
        ASSERT_EQ(archive.status, kSimArchiveOk);
        for (int i = 0; i < 17; ++i) {
            // Slots 10 and up get 80 in the general parameters against 40 for the rest. The solver
            // therefore has a reason to prefer the restricted players, and the limits are what
            // must hold them back.
            members[i] = testMember(i, i >= 10 ? 80 : 40, i < 2);
            avail[i] = 1;
        }
        entriesOfTemplate(entries, 0);
    }
};

TEST_F(SimSolver, ForeignPlayersStayWithinTheLimits) {
    // Each row must add up against 17 candidates. With limits of 3, 1 and 1, eleven are placed and
    // six remain: four on the bench and two in the rest. With open limits all seven restricted
    // players are fielded, and eleven placed plus four in the rest leaves two who are reported
    // nowhere.
    const struct {
        SimLineupLimits limits;
        int foreign, regional, special, bench, rest;
    } cases[] = {
        // Two foreigners stay over: the bench is picked from who could still be fielded.
        {{7, 3, 1, 1}, 3, 1, 1, 4, 2},
        // No bench; the keeper and the first line pick still stay out of the rest.
        {{0, 23, 23, 23}, 5, 1, 1, 0, 4},
    };
    for (const auto& c : cases) {
        SimSolveResult r;
        sim_lineup_solve(&r, members, avail, nullptr, sim_lineup_default_weights(), entries, 1,
                         c.limits, 11);
        ASSERT_EQ(r.places_filled, 11);
        int foreign = 0, regional = 0, special = 0;
        for (const SimSolvePlace& p : r.places) {
            // This stops the test rather than noting a failure, because the slot is used further
            // down as an index into seen, where -1 would write before the array.
            ASSERT_GE(p.slot, 0);
            foreign += p.slot >= 10 && p.slot <= 14;
            regional += p.slot == 15;
            special += p.slot == 16;
        }
        EXPECT_EQ(foreign, c.foreign);
        EXPECT_EQ(regional, c.regional);
        EXPECT_EQ(special, c.special);
        EXPECT_EQ(r.bench_filled, c.bench);
        EXPECT_EQ(r.rest_count, c.rest);
        if (c.bench == 0) {
            for (int32_t b : r.bench) {
                EXPECT_EQ(b, -1);
            }
        }
        // Places come back in formation-entry order.
        for (int e = 0; e < 11; ++e) {
            EXPECT_EQ(r.places[e].position, entries[e].position) << e;
            EXPECT_EQ(r.places[e].column, entries[e].column) << e;
            EXPECT_EQ(r.places[e].row, entries[e].row) << e;
        }
        // The keeper place goes to a keeper.
        EXPECT_LT(r.places[0].slot, 2);
        // Nobody stands twice across places, bench and rest.
        int seen[23] = {};
        for (const SimSolvePlace& p : r.places)
            ++seen[p.slot];
        for (int i = 0; i < r.bench_filled; ++i)
            ++seen[r.bench[i]];
        for (int i = 0; i < r.rest_count; ++i)
            ++seen[r.rest[i]];
        // The check is at most once, not exactly once: in the case without a bench two candidates
        // appear in none of the three lists.
        for (int i = 0; i < 17; ++i) {
            EXPECT_LE(seen[i], 1) << i;
        }
    }
}

TEST_F(SimSolver, UnfillableKeeperPlaceIsFilledInTheFallback) {
    // With both keepers out, no candidate has a keeper aptitude above 0. Place 0 must still be
    // filled, by an outfield player from slot 2 or higher, and keep its keeper position.
    avail[0] = 0;
    avail[1] = 0;
    // The player limits equal the 23 squad slots, so they cannot bind and the missing keepers are
    // the only difficulty. Null weights are accepted here as well.
    SimLineupLimits limits{7, 23, 23, 23};
    SimSolveResult r;
    sim_lineup_solve(&r, members, avail, nullptr, nullptr, entries, 1, limits, 11);
    EXPECT_EQ(r.places_filled, 11);
    EXPECT_GE(r.places[0].slot, 2);
    EXPECT_EQ(r.places[0].position, 0);
    EXPECT_GT(r.bench_filled, 0);
}

TEST_F(SimSolver, FewerCandidatesThanPlacesFillWhatTheyCan) {
    // Leaves slots 0 to 8, nine candidates for eleven places. All nine go on the field, so bench
    // and rest stay empty even though the limits allow a bench of seven.
    for (int i = 9; i < 23; ++i) {
        avail[i] = 0;
    }
    SimLineupLimits limits;
    sim_lineup_options_init(&limits, 0);
    SimSolveResult r;
    sim_lineup_solve(&r, members, avail, nullptr, nullptr, entries, 1, limits, 9);
    EXPECT_EQ(r.places_filled, 9);
    EXPECT_EQ(r.bench_filled, 0);
    EXPECT_EQ(r.rest_count, 0);
    for (int i = 0; i < 9; ++i) {
        // The candidate list keeps slot order, so entry i names player 9000 + i.
        EXPECT_EQ(r.candidate_ids[i], kFirstTestPlayer + i);
    }
}

// Builds the squad of club 1 from the master roster for each test. The order matters: the archive
// is loaded first, then the roster is filled, then the squad is built from it. The asserted count
// of 18 leaves five of the 23 slots empty, and later tests depend on that number.
class SimSquadQueries : public ::testing::Test {
  protected:
    LoadedArchive archive;
    SquadRecord squad{};
    void SetUp() override {
        ASSERT_EQ(archive.status, kSimArchiveOk);
        FillRosterFromMaster(1);
        sim_build_squad(1, &squad);
        ASSERT_EQ(sim_squad_member_count(squad), 18);
    }
    // Returns a reference into squad, so writing through it changes what the queries on squad
    // read.
    LineupSet& set() { return sim_active_lineup(squad); }
};

TEST_F(SimSquadQueries, StarterLookupsClampAndMeanRatingsDivideByEleven) {
    for (int k = 0; k < 11; ++k) {
        set().starters[k] = k;
    }
    // Starter indexes are cut to 0..10: 15 reads the last starter and -3 the first.
    EXPECT_EQ(&sim_lineup_starter_member(squad, 15), &squad.members[10]);
    EXPECT_EQ(&sim_lineup_starter_member(squad, -3), &squad.members[0]);
    EXPECT_EQ(sim_lineup_bench_slot(squad, 11), set().bench[11]);
    // The matchday bench is shorter than the full one: index 7 already yields -1 while index 11 of
    // the full bench is still a real entry.
    EXPECT_EQ(sim_lineup_matchday_bench_slot(squad, 7), -1);

    // All eleven starters are made identical, so one member's ratings are enough to predict the
    // mean of the line-up.
    for (int k = 0; k < 11; ++k) {
        SquadMember& m = squad.members[k];
        std::memset(m.params, 55, sizeof m.params);
        m.position = 4;
        m.status = 0;
        m.flags = 0;
    }
    squad.members[10].flags = 0x20000;  // not available
    uint8_t one[6];
    sim_member_ratings(one, squad.members[0], &squad);
    uint8_t mean[6];
    sim_lineup_mean_ratings(mean, squad);
    for (int i = 0; i < 6; ++i) {
        // The unavailable starter adds nothing to the sum but is still counted in the divisor. A
        // rating of 55 would give 55 * 10 / 11 = 50, not 55.
        EXPECT_EQ(mean[i], one[i] * 10 / 11) << i;
    }

    SquadRecord empty{};
    // In a zeroed record the starter list holds 0 rather than -1, so it points at slot 0. The
    // answer is still -1 because no player stands in that slot.
    EXPECT_EQ(sim_lineup_first_starter(empty), -1);
    EXPECT_EQ(sim_squad_member(empty, 4).player_id, 0);
    // An unknown player gives slot 0, the same answer as for the man who really is in slot 0.
    // Callers need sim_squad_lacks_player to tell the two apart.
    EXPECT_EQ(sim_squad_slot_of_player(squad, 99999), 0);
    EXPECT_TRUE(sim_squad_lacks_player(squad, 99999));
}

TEST_F(SimSquadQueries, HomeZonesAndPairLevels) {
    uint8_t raw[88] = {};
    raw[10] = 0;  // zone cell 0: centre (0, 0)
    raw[11] = 0;  // radius class 0
    const ManagerMaster* manager = reinterpret_cast<const ManagerMaster*>(raw);
    const struct {
        // At radius class 0 the zone ends just before 8192: a member at 8191 is inside and one at
        // 8192 is not. The near flag is a tighter test, true at 2730 and false at 8191.
        int x, y, inside, near;
    } cases[] = {{8191, 0, 1, 0}, {2730, 0, 1, 1}, {8192, 0, 0, 0}, {0, 0, 1, 1}};
    for (const auto& c : cases) {
        SquadMember m{};
        m.home_x = static_cast<uint16_t>(c.x);
        m.home_y = static_cast<uint16_t>(c.y);
        // Starts at 9, which is neither possible answer, so a call that forgets to write the flag
        // is noticed.
        uint8_t near = 9;
        EXPECT_EQ(sim_member_in_zone(&near, manager, m), c.inside) << c.x;
        EXPECT_EQ(near, c.near) << c.x;
    }
    // Radius class 3 means no zone at all: even a member standing exactly on the centre is
    // outside, and near is written as 0.
    raw[11] = 3;
    SquadMember centre{};
    uint8_t near = 9;
    EXPECT_EQ(sim_member_in_zone(&near, manager, centre), 0);
    EXPECT_EQ(near, 0);

    const struct {
        // The upper bounds are inclusive and 13108 apart: up to 26214 is level 0, up to 39322
        // level 1, up to 52430 level 2, and anything higher level 3.
        int v, level;
    } pairs[] = {{26214, 0}, {26215, 1}, {39322, 1}, {39323, 2}, {52430, 2}, {52431, 3}};
    for (const auto& c : pairs) {
        squad.pair_familiarity[2][3] = c.v;
        EXPECT_EQ(sim_member_pair_level(squad, 2, 3), c.level) << c.v;
    }
    // Slot 23 is one past the squad, and the answer is level 0.
    EXPECT_EQ(sim_member_pair_level(squad, 2, 23), 0);
}

TEST_F(SimSquadQueries, TacticSelectionAndEntryMoves) {
    // The result tells whether the active tactic changed. Selecting 0 while 0 is active gives 0,
    // selecting 5 is cut to tactic 2 and gives 1, and selecting 2 after that changes nothing.
    EXPECT_EQ(sim_lineup_select_tactic(squad, 0), 0);
    EXPECT_EQ(sim_lineup_select_tactic(squad, 5), 1);
    EXPECT_EQ(set().active_tactic, 2);
    EXPECT_EQ(sim_lineup_select_tactic(squad, 2), 0);
    // Back to tactic 0 before the reference below is taken, since sim_active_tactic follows the
    // selection.
    sim_lineup_select_tactic(squad, 0);

    // Template 0 on the sample grid: keeper (10,19), defence row 15, midfield row 11.
    TacticRecord& t = sim_active_tactic(squad);
    FormationEntry entries[11];
    entriesOfTemplate(entries, 0);
    std::memcpy(t.entries, entries, sizeof entries);
    // An identity place map makes starter position k use entry k, so the cases can read the moved
    // entry by position.
    for (int k = 0; k < 11; ++k) {
        t.place_map[k] = k;
    }
    // A copy of the untouched grid, restored before each case so that moves do not add up.
    const FormationEntry start[11] = {t.entries[0], t.entries[1], t.entries[2], t.entries[3],
                                      t.entries[4], t.entries[5], t.entries[6], t.entries[7],
                                      t.entries[8], t.entries[9], t.entries[10]};
    // Starter 1 stands at (2,15). Moving him by -3 columns gives -1, which is cut to 0, and the
    // keeper's row 19 + 6 is cut to 19. The other moves aim at (7,16), refused, and (6,17),
    // accepted; (2,13) and (2,18) are refused. A refused move returns 0 and leaves the entry where
    // it was.
    const struct {
        const char* name;
        int position, dc, dr;
        int moved, column, row;
    } cases[] = {
        {"column below 0", 1, -3, 0, 1, 0, 15},     {"row above 19", 0, -2, 6, 1, 8, 19},
        {"diagonal neighbour", 1, 5, 1, 0, 2, 15},  {"two cells away", 1, 4, 2, 1, 6, 17},
        {"change of line", 1, 0, -2, 0, 2, 15},     {"outside the grid", 1, 0, 3, 0, 2, 15},
        {"no starter position", 11, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::memcpy(t.entries, start, sizeof start);
        EXPECT_EQ(sim_lineup_move_entry(squad, c.position, c.dc, c.dr), c.moved) << c.name;
        // Position 11 has no starter, and reading its entry would run past the eleven.
        if (c.position < 11) {
            EXPECT_EQ(t.entries[c.position].column, c.column) << c.name;
            EXPECT_EQ(t.entries[c.position].row, c.row) << c.name;
        }
    }
}

TEST_F(SimSquadQueries, AutoPickPlacesEveryFilledSlotOnce) {
    for (int mode : {2, 3}) {
        SimLineupLimits limits;
        sim_lineup_options_init(&limits, 0);
        // The pick starts from an empty eleven and a bench naming slot 4 twice, so it has to fill
        // the gaps and remove the duplicate as well.
        for (int k = 0; k < 11; ++k) {
            set().starters[k] = -1;
        }
        set().bench[0] = 4;
        set().bench[1] = 4;
        sim_lineup_auto_pick(squad, mode, false, limits, true);
        int seen[23] = {};
        for (int32_t s : set().starters)
            if (s >= 0)
                ++seen[s];
        for (int32_t s : set().bench)
            if (s >= 0)
                ++seen[s];
        for (int s = 0; s < 23; ++s) {
            // The 18 members fit exactly into eleven starters and a bench of seven, so each filled
            // slot must appear once and the five empty slots never.
            EXPECT_EQ(seen[s], sim_squad_slot_empty(squad, s) ? 0 : 1)
                << "mode " << mode << " slot " << s;
        }
        EXPECT_EQ(sim_lineup_keeper_position(squad), 0);
    }
    // Mode 0 and modes above 3 change nothing.
    const SquadRecord before = squad;
    sim_lineup_auto_pick(squad, 0, false, {7, 3, 1, 1}, true);
    sim_lineup_auto_pick(squad, 4, false, {7, 3, 1, 1}, true);
    EXPECT_EQ(std::memcmp(&before, &squad, sizeof squad), 0);
}

TEST_F(SimSquadQueries, BuildingASetFromTheManager) {
    SimLineupLimits limits;
    sim_lineup_options_init(&limits, 0);
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(manager);
    // With nine of the 18 members unavailable just nine can play, so nine counted starters are
    // expected, with and without the full flag.
    const struct {
        bool variants, full;
        int unavailable;  // members 0..n-1 made unavailable, of 18
        int starters;
    } cases[] = {
        {false, false, 0, 11}, {true, true, 0, 11}, {false, false, 9, 9}, {false, true, 9, 9}};
    for (const auto& c : cases) {
        for (int s = 0; s < 23; ++s) {
            // Overwrites the whole flag word of all 23 slots, so nothing from the previous case
            // stays behind.
            squad.members[s].flags = s < c.unavailable ? 0x20000u : 0u;
        }
        LineupSet set{};
        sim_lineup_build(set, squad, c.variants, false, nullptr, sim_lineup_default_weights(),
                         limits, c.full);
        int filled = 0;
        for (int32_t st : set.starters) {
            // Counts only starters who can play. Unavailable members hold the low slots, so a
            // starter slot below the limit is a filler and is left out.
            filled += st >= 0 && st >= c.unavailable ? 1 : 0;
        }
        EXPECT_EQ(filled, c.starters) << c.variants << c.full << c.unavailable;
        for (int i = 0; i < 6; ++i) {
            // The main tactic takes the manager's six setting centres unchanged.
            EXPECT_EQ(set.tactics[0].settings[i], raw[76 + i]);
        }
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(set.tactics[0].place_map[k], k);
        }
        if (!c.variants) {
            // Without variants the two other tactics are byte copies of the first.
            EXPECT_EQ(std::memcmp(&set.tactics[1], &set.tactics[0], sizeof(TacticRecord)), 0);
            EXPECT_EQ(std::memcmp(&set.tactics[2], &set.tactics[0], sizeof(TacticRecord)), 0);
        } else {
            int low = 0, high = 0;
            // With variants, setting 3 goes to the top of the manager's range in tactic 1 and to
            // the bottom in tactic 2. The centre is not needed, so its pointer is null.
            sim_manager_setting_range(nullptr, &low, &high, 3, manager);
            EXPECT_EQ(set.tactics[1].settings[3], high);
            EXPECT_EQ(set.tactics[2].settings[3], low);
            // Each place map is a permutation of the eleven entries.
            for (int t = 1; t < 3; ++t) {
                int seen[11] = {};
                for (int32_t e : set.tactics[t].place_map) {
                    // Both bounds are asserted before e is used as an index into seen.
                    ASSERT_GE(e, 0);
                    ASSERT_LT(e, 11);
                    ++seen[e];
                }
                for (int e = 0; e < 11; ++e) {
                    EXPECT_EQ(seen[e], 1) << t;
                }
            }
        }
        // Members who cannot play still stand somewhere on the bench or among the starters.
        for (int s = 0; s < c.unavailable; ++s) {
            bool found = false;
            for (int32_t st : set.starters)
                found = found || st == s;
            for (int32_t b : set.bench)
                found = found || b == s;
            EXPECT_TRUE(found || s >= 18) << s;
        }
    }
}

TEST_F(SimSquadQueries, JoiningAndLeavingKeepsListsInStep) {
    // Points into the squad itself, so the edits made by the calls below show up through it.
    int32_t* list = squad.lineups[1].order_lists[2];
    const int first = list[0];
    const int second = list[1];
    // Removing an entry closes the gap: the second entry moves to the front and the last place
    // becomes -1.
    sim_lineup_order_remove(squad, first);
    EXPECT_EQ(list[0], second);
    EXPECT_EQ(list[22], -1);
    sim_lineup_order_add(squad, first);
    // Only presence is checked, as the returning member need not get his old place back.
    int at = -1;
    for (int i = 0; i < 23; ++i)
        if (list[i] == first)
            at = i;
    EXPECT_GE(at, 0);

    LineupSet& s0 = squad.lineups[0];
    for (int32_t& b : s0.bench)
        b = 5;
    for (int32_t& st : s0.starters)
        st = 5;
    // Starter place 6 is now the only free place in the set. Slot 20 must land there, and slot 21
    // afterwards finds no room and leaves the set byte for byte as it was.
    s0.starters[6] = -1;
    sim_lineup_add_member(squad, 20);
    EXPECT_EQ(s0.starters[6], 20);
    const LineupSet full = s0;
    sim_lineup_add_member(squad, 21);
    EXPECT_EQ(std::memcmp(&full, &s0, sizeof full), 0);
}

}  // namespace
