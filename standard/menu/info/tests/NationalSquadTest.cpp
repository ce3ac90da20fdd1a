/*
 * Checks how a list of national player ids is matched with the clubs that hold the players. Six
 * real players are placed in an emptied world: two in the own squad, two in regular clubs and two
 * in clubs that must not be searched. The result must hold the first four, each with its club,
 * ordered by line of position.
 */
#include "standard/menu/info/NationalSquad.h"

#include <gtest/gtest.h>

#include <set>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The first player ids of the world that have a master record.
std::vector<int32_t> WorldPlayers(size_t n) {
    std::vector<int32_t> ids;
    // Ids end below 14320, which is why the test later uses that number as one just out of range.
    for (int32_t id = 1; id < 14320 && ids.size() < n; ++id) {
        if (sim_player_master(id) != nullptr) {
            ids.push_back(id);
        }
    }
    return ids;
}

TEST(NationalSquad, FindsTheSquadInTheOwnSquadAndTheRegularClubsGroupedByPosition) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, 0);
    const std::vector<int32_t> p = WorldPlayers(6);
    ASSERT_EQ(p.size(), 6u);
    SeasonState& s = sim_state();
    // Every roster and the own squad are emptied, so a player can be found only where the test
    // puts him.
    for (ClubRoster& r : s.rosters) {
        std::memset(r.entries, 0, sizeof r.entries);
    }
    std::memset(s.own.squad.members, 0, sizeof s.own.squad.members);
    // Players found in the own squad are expected to carry this club id.
    s.own.squad.club_id = 226;
    // Own squad: a forward in place 3, a keeper in place 9.
    s.own.squad.members[3].player_id = p[0];
    s.own.squad.members[3].position = 12;
    s.own.squad.members[9].player_id = p[1];
    s.own.squad.members[9].position = 0;
    // Regular club 5 and club 12 hold one each; a versus club (231) and club 227 hold the rest.
    s.rosters[5].entries[7].player_id = p[2];
    s.rosters[12].entries[0].player_id = p[3];
    s.rosters[231].entries[0].player_id = p[4];
    s.rosters[227].entries[2].player_id = p[5];
    int32_t ids[33] = {};
    // The order is mixed and includes 0 and 14320. Ids are stored four places apart, so zeros
    // between them must be skipped and not taken as the end of the list.
    const int32_t order[] = {p[5], p[3], p[4], 0, p[0], 14320, p[2], p[1]};
    for (size_t i = 0; i < std::size(order); ++i) {
        ids[i * 4] = order[i];
    }
    InfoPlayerRecord out[33];
    const int32_t n = CollectNationalSquad(ids, out);
    ASSERT_EQ(n, 4);
    std::set<int32_t> found;
    for (int32_t i = 0; i < n; ++i) {
        found.insert(out[i].member.player_id);
        const int32_t club = out[i].member.player_id == p[2]   ? 5
                             : out[i].member.player_id == p[3] ? 12
                                                               : 226;
        // The club must be the one where the player was found, not where he stood in the id list.
        EXPECT_EQ(out[i].club_id, club) << out[i].member.player_id;
        if (i > 0) {
            EXPECT_LE(sim_position_line(out[i - 1].member.position),
                      sim_position_line(out[i].member.position));
        }
    }
    EXPECT_EQ(found, (std::set<int32_t>{p[0], p[1], p[2], p[3]}));
    EXPECT_EQ(out[0].member.player_id, p[1]);  // the keeper first
    // Places past the count must have player id 0, so a reader can also stop at the first empty
    // one.
    for (int32_t i = n; i < 33; ++i) {
        EXPECT_EQ(out[i].member.player_id, 0);
    }
}

}  // namespace
