// The ending's featured players: stored picks of real players, edit players falling back to the
// scenes' rules over the own squad's season records, and the lines scenes 0, 1, 6 and 7 force.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/event/MenuCtrl_EndingScene.h"
#include "standard/sim/sim_ending_picks.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

void SetCounter(int slot, int k, uint16_t v) {
    std::memcpy(sim_state().own.season_stats + slot * 104 + 2 * k, &v, sizeof v);
}

class EndingPicks : public ::testing::Test {
  protected:
    void SetUp() override {
        sim_state_reset();
        sim_ending_picks_clear();
        std::memset(sim_match_result_block(), 0, sizeof(MatchResultBlock));
        // Slots 0..9: players 101..110, shirt 11..20, natural position 1 (defence).
        for (int slot = 0; slot < 10; ++slot) {
            SquadMember& m = sim_state().own.squad.members[slot];
            m.player_id = 101 + slot;
            m.shirt_number = static_cast<uint8_t>(11 + slot);
            m.natural_position = 1;
            m.salary = 100;
        }
    }
    void TearDown() override { sim_ending_picks_clear(); }
    static SquadMember& M(int slot) { return sim_state().own.squad.members[slot]; }
};

// Stored picks that are all edit players: every scene takes its rule's member.
TEST_F(EndingPicks, EditPlayerPicksFallBackToTheRules) {
    const int32_t edit[] = {0xfffd, 0xfffe, 0xffff, 0xfffd, 0xfffe, 0xffff, 0xfffd, 0xfffe};
    for (int s = 0; s < kSimEndingStoredPicks; ++s) {
        sim_ending_store_pick(s, edit[s], 12);
    }
    SetCounter(1, 8, 5);   // scene 0
    SetCounter(2, 11, 5);  // scene 1
    M(3).salary = 900;     // scene 2 (word 87)
    M(3).natural_position = 7;
    SetCounter(4, 4, 5);                             // scene 3
    SetCounter(5, 5, 5);                             // scene 4
    sim_state().own.season_stats[6 * 104 + 24] = 9;  // scene 5
    SetCounter(7, 9, 5);                             // scene 6
    SetCounter(8, 7, 5);                             // scene 7
    SetCounter(9, 0, 50);                            // scene 8: the ending choice
    M(9).match_state = 1;
    M(0).match_state = 1;
    // Scene 9: the own side's first starter of the last match.
    auto* result = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    result->sides[0].clubId = sim_state().own.squad.club_id;
    result->sides[1].clubId = -5;
    result->sides[0].players[0].playerId = 104;  // a substitute
    result->sides[0].players[0].role = 1;
    result->sides[0].players[1].playerId = 106;
    result->sides[0].players[1].role = 2;
    const struct {
        int32_t player;
        int32_t line;
        int32_t figure;
    } want[EndingScene::kScenes] = {{102, 3, 12}, {103, 3, 13}, {104, 2, 14}, {105, 1, 15},
                                    {106, 1, 16}, {107, 1, 17}, {108, 3, 18}, {109, 0, 19},
                                    {110, 1, 20}, {106, 1, 16}};
    for (int32_t s = 0; s < EndingScene::kScenes; ++s) {
        const EndingFeatured f = EndingScene::PickPlayer(s);
        EXPECT_EQ(f.from_rule, 1) << s;
        EXPECT_EQ(f.player_id, want[s].player) << s;
        EXPECT_EQ(f.line, want[s].line) << s;
        EXPECT_EQ(f.figure, want[s].figure) << s;
    }
}

// Ties go to the later member; an unplayable squad chooses slot 0 for scene 8; no starter of
// the own squad leaves scene 9 empty.
TEST_F(EndingPicks, TiesAndEmptyRules) {
    SetCounter(2, 8, 7);
    SetCounter(5, 8, 7);
    EXPECT_EQ(EndingScene::PickPlayer(0).player_id, 106);
    EXPECT_EQ(EndingScene::PickPlayer(2).player_id, 110);  // equal salaries: the last member
    EXPECT_EQ(EndingScene::PickPlayer(8).player_id, 101);
    EXPECT_EQ(EndingScene::PickPlayer(9).player_id, -1);
}

// A stored real player: his stored position's line, his own member's shirt or, outside the
// squad, his master's byte 40; scenes 0, 1 and 6 show line 3 and scene 7 line 0.
TEST_F(EndingPicks, StoredRealPlayers) {
    sim_ending_store_pick(3, 104, 11);  // own member, position 11 is attack
    sim_ending_store_pick(7, 103, 5);   // midfield, forced to line 0
    sim_ending_store_pick(1, 102, 0);   // keeper, forced to line 3
    sim_ending_store_pick(4, 0, 3);     // not a player: the rule
    EndingFeatured f = EndingScene::PickPlayer(3);
    EXPECT_EQ(f.from_rule, 0);
    EXPECT_EQ(f.player_id, 104);
    EXPECT_EQ(f.line, 3);
    EXPECT_EQ(f.figure, 14);
    f = EndingScene::PickPlayer(7);
    EXPECT_EQ(f.player_id, 103);
    EXPECT_EQ(f.line, 0);
    f = EndingScene::PickPlayer(1);
    EXPECT_EQ(f.player_id, 102);
    EXPECT_EQ(f.line, 3);
    EXPECT_EQ(EndingScene::PickPlayer(4).from_rule, 1);
}

}  // namespace
