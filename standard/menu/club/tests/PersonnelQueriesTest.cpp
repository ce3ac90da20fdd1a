#include "standard/menu/club/PersonnelQueries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"

namespace {

class PersonnelQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(sim_manager_candidate_list(), 0, 4 * sizeof(StaffCandidate));
        std::memset(sim_scout_candidate_list(), 0, 4 * sizeof(StaffCandidate));
        std::memset(sim_special_manager_offers(), 0, 2 * sizeof(StaffCandidate));
        std::memset(sim_state().own.staff_candidates, 0, sizeof sim_state().own.staff_candidates);
    }
    void TearDown() override { SetPersonnelHooks({}); }
    static void SetFormer(int32_t slot, int32_t id) {
        const StaffCandidate c{id, 1, 100};
        std::memcpy(sim_state().own.staff_candidates + 12 * slot, &c, sizeof c);
    }
};

// The hub's staff rows count what the club area installs: valid ids only (managers 1..678 over
// the scouting, former-player and special lists; scouts 1..307), none without candidates.
TEST_F(PersonnelQueries, TheHubCountsTheCandidatesTheClubAreaInstalls) {
    RegisterClubMenuControllers();
    EXPECT_EQ(ManagerChangePossible(), 0);
    EXPECT_EQ(ScoutChangePossible(), 0);
    StaffCandidate* scouting = sim_manager_candidate_list();
    scouting[0].staff_id = 1;
    scouting[1].staff_id = 678;
    scouting[2].staff_id = 679;  // past the manager ids
    scouting[3].staff_id = -4;
    SetFormer(0, 300);
    SetFormer(4, 0);
    sim_special_manager_offers()[1].staff_id = 621;
    EXPECT_EQ(ManagerChangePossible(), 4);
    StaffCandidate* scouts = sim_scout_candidate_list();
    scouts[0].staff_id = 307;
    scouts[2].staff_id = 308;  // past the scout ids
    scouts[3].staff_id = 12;
    EXPECT_EQ(ScoutChangePossible(), 2);
}

MemberRecord Player(int32_t id, int32_t position) {
    MemberRecord r;
    std::memset(&r, 0, sizeof r);
    r.kind = MemberRecord::kPlayer;
    r.player.player_id = id;
    r.player.position = position;
    return r;
}

// Keepers, defenders, midfielders, forwards, each line in squad order; invalid ids drop out;
// at most 23 (or the limit) are copied, in place as well.
TEST_F(PersonnelQueries, MemberRecordsGroupByPositionLine) {
    // Position codes 0 keeper, 2 defender, 6 midfielder, 11 forward.
    std::vector<MemberRecord> in = {Player(11, 11), Player(12, 6),  Player(0, 0), Player(13, 2),
                                    Player(14, 0),  Player(15, 11), Player(16, 2)};
    std::vector<MemberRecord> out(23);
    ASSERT_EQ(SortMemberRecordsByPosition(out.data(), in.data(), 23, 7), 6);
    const int32_t order[] = {14, 13, 16, 12, 11, 15};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i].player.player_id, order[i]) << i;
        EXPECT_EQ(out[i].kind, MemberRecord::kPlayer);
    }
    EXPECT_EQ(SortMemberRecordsByPosition(in.data(), in.data(), 3, 7), 3);
    EXPECT_EQ(in[0].player.player_id, 13);  // of 11, 12 and 13, the defender first
    EXPECT_EQ(in[1].player.player_id, 12);
    EXPECT_EQ(in[2].player.player_id, 11);
    std::vector<MemberRecord> many(30, Player(20, 6));
    EXPECT_EQ(SortMemberRecordsByPosition(out.data(), many.data(), 30, 30), 23);
    EXPECT_EQ(SortMemberRecordsByPosition(out.data(), in.data(), 23, 0), 0);
}

}  // namespace
