// A new game's rosters, pool, free-agent list and released list from the master tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// One row of an 8-byte raw table: the player id fills bytes 0 to 3 in the machine's own byte
// order, the seasons stand in byte 4 and the last three bytes stay zero. The cast keeps only the
// low 8 bits of the seasons.
std::vector<uint8_t> Row(int32_t id, int seasons) {
    std::vector<uint8_t> r(8, 0);
    std::memcpy(r.data(), &id, 4);
    r[4] = static_cast<uint8_t>(seasons);
    return r;
}

}  // namespace

TEST(SimNewGamePool, TablesFillThePoolTheFreeAgentsAndTheReleasedList) {
    simtables::World w = simtables::defaultWorld();
    // Table 12: 22 rows; row 3 names no player and row 5 repeats row 4.
    simtables::RawTable free{8, {}};
    for (int r = 0; r < 22; ++r) {
        // Ids follow the row number, so a pool slot shows which row filled it. Row 5 repeats id
        // 3004 but has 1 + 5 % 4 = 2 seasons against row 4's 1, so the seasons checked in slot 3
        // tell which of the two rows was kept.
        const int id = r == 3 ? 0 : r == 5 ? 3004 : 3000 + r;
        free.rows.push_back(Row(id, 1 + r % 4));
    }
    simtables::RawTable pool{8, {}};
    for (int r = 0; r < 600; ++r) {
        pool.rows.push_back(Row(4000 + r, 2));
    }
    w.raw[12] = free;
    w.raw[11] = pool;
    w.raw[13] = {8, {Row(5000, 3), Row(0, 0), Row(5001, 1)}};
    // The raw tables must be in the world before this line, because the archive is loaded from it.
    LoadedArchive archive(w);
    ASSERT_EQ(archive.status, kSimArchiveOk);
    sim_new_game_pool();

    const FreeAgentEntry* p = sim_state().free_agents;
    const ScoutListEntry* list = sim_free_agent_list();
    // Rows 0..19 of table 12 less the empty and the repeated one: 18 free agents, in order.
    std::vector<int> expected;
    for (int r = 0; r < 20; ++r) {
        if (r != 3 && r != 5) {
            expected.push_back(3000 + r);
        }
    }
    // A free agent has the same index in the pool and in the list, so one k checks both. Flag
    // 0x200 tells these entries from those of table 11, which have flags 0.
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(p[k].player_id, expected[k]) << k;
        EXPECT_EQ(p[k].flags, 0x200u);
        EXPECT_EQ(list[k].player_id, expected[k]);
        EXPECT_EQ(list[k].source, 2);
        EXPECT_EQ(list[k].club_id, 0);
        EXPECT_EQ(list[k].age, p[k].age);
        EXPECT_GE(p[k].age, 16);
        EXPECT_LE(p[k].age, 45);
    }
    EXPECT_EQ(sim_pool_seasons(sim_state().free_agents[0]), 1);
    EXPECT_EQ(sim_pool_seasons(sim_state().free_agents[3]), 1);  // row 4: 1 + 4 % 4
    // The list ends after the 18 free agents although the pool goes on: players from table 11 are
    // pooled but not listed.
    EXPECT_EQ(list[18].player_id, 0);
    // Table 11 follows up to the 500 slots: 482 of its 600 rows.
    EXPECT_EQ(p[18].player_id, 4000);
    EXPECT_EQ(p[18].flags, 0u);
    // Slot 499 holds table 11's row 499 - 18 = 481, hence id 4000 + 481.
    EXPECT_EQ(p[499].player_id, 4481);
    EXPECT_EQ(sim_pool_seasons(sim_state().free_agents[499]), 2);
    std::set<int> ids;
    for (int k = 0; k < kSimPoolSlots; ++k) {
        ids.insert(p[k].player_id);
    }
    EXPECT_EQ(ids.size(), 500u);
    EXPECT_EQ(ids.count(3020), 0u);  // table 12 beyond its 20 rows
    // Table 13 row by row.
    const ReleasedEntry* released = sim_released_list();
    // Here an empty row keeps its place, unlike in table 12: the 0 of row 1 stays at index 1 and
    // 5001 does not move up.
    EXPECT_EQ(released[0].player_id, 5000);
    EXPECT_EQ(released[0].seasons_left, 3);
    EXPECT_EQ(released[1].player_id, 0);
    EXPECT_EQ(released[2].player_id, 5001);
    EXPECT_EQ(released[2].seasons_left, 1);
    EXPECT_EQ(released[3].player_id, 0);
}

TEST(SimNewGamePool, NewGameRostersTakeTheStartRosterOnly) {
    simtables::World w = simtables::defaultWorld();
    int left = 0;
    for (simtables::Player& p : w.players) {
        if (p.club == 12 && left == 0) {
            p.start_roster = false;
            left = p.id;
        }
    }
    // If no player had been changed, left would be 0 and the later check that it is on no roster
    // would pass without testing anything.
    ASSERT_NE(left, 0);
    LoadedArchive archive(w);
    sim_new_game_init();
    const SeasonState& s = sim_state();
    std::set<int> seen;
    for (int club = 1; club < kSimClubIds; ++club) {
        const ClubRoster& r = s.rosters[club];
        // Shirt numbers must differ within one club only, so this set starts afresh for each club,
        // while seen runs across all clubs to show that no player is on two rosters.
        std::set<int> numbers;
        for (int k = 0; k < kSimSquadSlots; ++k) {
            const RosterEntry& e = r.entries[k];
            if (!sim_is_valid_player_id(e.player_id)) {
                continue;
            }
            EXPECT_EQ(sim_player_master(e.player_id)->start_club_id, club);
            EXPECT_GE(e.contract_years_left, 1);
            EXPECT_LE(e.contract_years_left, 4);
            EXPECT_NE(e.flags & 0x1fu, 0u) << "reordered: a role";
            EXPECT_TRUE(numbers.insert(e.shirt_number).second) << club;
            EXPECT_TRUE(seen.insert(e.player_id).second);
        }
    }
    EXPECT_EQ(seen.count(left), 0u);
    // Every second unattached player of the sample tables: ten free agents, twenty more pooled.
    int pooled = 0;
    for (const FreeAgentEntry& e : s.free_agents) {
        if (sim_is_valid_player_id(e.player_id)) {
            ++pooled;
            EXPECT_EQ(seen.count(e.player_id), 0u);
        }
    }
    EXPECT_EQ(pooled, 30);
    int listed = 0;
    for (int k = 0; k < kSimFreeAgentSlots; ++k) {
        listed += sim_is_valid_player_id(sim_free_agent_list()[k].player_id) ? 1 : 0;
    }
    EXPECT_EQ(listed, 10);
}
