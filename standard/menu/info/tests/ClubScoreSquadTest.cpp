/*
 * Fills a cleared squad with seven places, two of them without a valid player id, and checks the
 * list, order and club id that CollectClubScoreSquad builds from it.
 */
#include "standard/menu/info/ClubScoreSquad.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

TEST(ClubScoreSquad, ASquadOfFewerValidMembersListsOnlyThoseByPosition) {
    sim_state_clear();
    SquadRecord& squad = sim_state().own.squad;
    squad.club_id = 226;
    // {place, player id, position}: two attackers, a midfielder, a keeper, a defender, and
    // places without a valid id.
    const int32_t members[][3] = {{0, 11, 12}, {3, 12, 5},  {4, 0, 0},     {7, 13, 0},
                                  {9, 14, 11}, {12, 15, 2}, {15, 14320, 3}};
    for (const auto& m : members) {
        squad.members[m[0]].player_id = m[1];
        squad.members[m[0]].position = m[2];
    }
    InfoPlayerRecord out[23];
    ASSERT_EQ(CollectClubScoreSquad(out), 5);
    // Player 11 (position 12, place 0) comes before 14 (position 11, place 9): members sort by
    // position group and keep squad order inside it.
    const int32_t order[5] = {13, 15, 12, 11, 14};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].member.player_id, order[i]);
        EXPECT_EQ(out[i].club_id, 226);
    }
    EXPECT_EQ(out[5].member.player_id, 0);
}

}  // namespace
