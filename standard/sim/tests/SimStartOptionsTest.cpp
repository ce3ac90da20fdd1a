#include "standard/sim/sim_start_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// How many of the n generated ages fall in 30..34, 18..22 and 18..32, and whether every place
// was given one.
TEST(SimStartOptions, RandomAgesGiveSixOlderAndSixYoungerFirst) {
    struct Case {
        int32_t n;
        int32_t older;    // at least, in 30..34
        int32_t younger;  // at least, in 18..22
    } cases[] = {{4, 4, 0}, {8, 6, 2}, {12, 6, 6}, {23, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<int32_t> flags(static_cast<size_t>(c.n), 7);
        std::vector<int32_t> ages(static_cast<size_t>(c.n), 0);
        sim_make_random_ages(flags.data(), ages.data(), c.n);
        int32_t older = 0;
        int32_t younger = 0;
        for (int32_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(flags[static_cast<size_t>(i)], 1);
            const int32_t a = ages[static_cast<size_t>(i)];
            EXPECT_GE(a, 18);
            EXPECT_LE(a, 34);
            older += a >= 30 ? 1 : 0;
            younger += a <= 22 ? 1 : 0;
        }
        EXPECT_GE(older, c.older);
        EXPECT_GE(younger, c.younger);
        if (c.n <= 12) {
            // No place is left for the third group.
            EXPECT_EQ(older + younger, c.n);
        }
    }
}

TEST(SimStartOptions, SpecialPlayersLeaveThePoolWhichCloses) {
    sim_state_clear();
    FreeAgentEntry* pool = sim_state().free_agents;
    const int32_t ids[] = {13119, 13120, 5, 13598, 13853, 13854, 14184, 0, 14264, 14273, 14274, 7};
    for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
        pool[i].player_id = ids[i];
        pool[i].age = static_cast<uint8_t>(20 + i);
    }
    sim_pool_remove_special_players();
    const int32_t kept[] = {13119, 5, 13853, 14274, 7};
    const int32_t keptAges[] = {20, 22, 24, 30, 31};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pool[i].player_id, kept[i]) << i;
        EXPECT_EQ(pool[i].age, keptAges[i]) << i;
    }
    for (size_t i = 5; i < 500; ++i) {
        EXPECT_EQ(pool[i].player_id, 0) << i;
    }
}

// The other clubs' roster ages come from the master records, or are generated for the club's
// players; the own club and the aliases keep theirs.
TEST(SimStartOptions, RosterAgesFromTheMasterOrGenerated) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    const int club = 3;
    FillRosterFromMaster(club);
    FillRosterFromMaster(226);
    RosterEntry& first = sim_state().rosters[club].entries[0];
    ASSERT_TRUE(sim_is_valid_player_id(first.player_id));
    const uint8_t masterAge = sim_player_master(first.player_id)->start_age;
    first.age = 99;
    sim_state().rosters[226].entries[0].age = 99;
    sim_roster_ages_from_master();
    EXPECT_EQ(first.age, masterAge);
    EXPECT_EQ(sim_state().rosters[226].entries[0].age, 99);
    for (RosterEntry& e : sim_state().rosters[club].entries) {
        e.age = 99;
    }
    sim_roster_ages_random();
    int32_t given = 0;
    for (const RosterEntry& e : sim_state().rosters[club].entries) {
        if (sim_is_valid_player_id(e.player_id)) {
            EXPECT_GE(e.age, 18);
            EXPECT_LE(e.age, 34);
            ++given;
        }
    }
    EXPECT_GT(given, 0);
    EXPECT_EQ(sim_state().rosters[226].entries[0].age, 99);
}

// The start screens clear the pool of ids still locked for the own club's level and the year
// index (locked while the level is below the range's first limit and the year index below its
// second), then close it up; an unlocked id keeps its entry.
TEST(SimStartOptions, LockedPlayersLeaveThePool) {
    struct Case {
        const char* name;
        int level;
        int year;
        int32_t kept[6];
    } cases[] = {
        // Ids: 13102 (no range), 13103 (16, 15), 13324 (6, 3), 14283 (99, 3), 14319, 9.
        {"a new club in its first season", 0, 0, {13102, 9, 0}},
        {"level 6 unlocks 6", 6, 0, {13102, 13324, 9, 0}},
        {"year 3 unlocks 6 and 99", 0, 3, {13102, 13324, 14283, 14319, 9, 0}},
        {"level 16 in year 2", 16, 2, {13102, 13103, 13324, 9, 0}},
        {"year 15 unlocks all", 0, 15, {13102, 13103, 13324, 14283, 14319, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_state_clear();
        sim_state().own.squad.club_level = static_cast<uint8_t>(c.level);
        sim_state().date.year_index = static_cast<uint16_t>(c.year);
        FreeAgentEntry* pool = sim_state().free_agents;
        const int32_t ids[] = {13102, 13103, 13324, 14283, 14319, 9};
        for (size_t i = 0; i < 6; ++i) {
            pool[i].player_id = ids[i];
            pool[i].age = static_cast<uint8_t>(20 + i);
        }
        sim_pool_drop_locked();
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(pool[i].player_id, c.kept[i]) << i;
        }
        EXPECT_EQ(pool[0].age, 20);
        EXPECT_EQ(pool[6].player_id, 0);
    }
}

}  // namespace
