/*
 * Posts orders to PkbTeamOrders on a started fixture match and checks what each one leaves in the
 * team state, the players, the instruction queue or the ring. An order is five words: side, kind,
 * then a, b and c, whose meaning depends on the kind. With true as its second argument Post
 * handles the order at once and returns a result; with false it only stores the order in its
 * side's ring.
 */
#include <gtest/gtest.h>

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/PkbTeamOrders.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

class TeamOrders : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        ASSERT_TRUE(system.SetupMatch(
            {&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0}));
        orders =
            dynamic_cast<PkbTeamOrders*>(system.GetRegistry().GetComponent(PkbTeamOrders::kId));
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override {
        system.End();
        // The factory table is static and would outlast this test, so every id is cleared.
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }

    pkbfixtures::LoadedMatchWorld world_;
    // The match works on these squads through pointers, so they are declared before the system and
    // destroyed after it.
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbTeamOrders* orders = nullptr;
    PkbMatchCore* core = nullptr;
};

TEST_F(TeamOrders, SubstitutionsAreCheckedBeforeTheyAreRecorded) {
    PkbTeam& team = *core->GetTeam(0);
    auto sub = [&](int32_t slot, int32_t entry, int32_t c = 0) {
        return orders->Post({0, 0, slot, entry, c}, true);
    };
    // Word c must be 0; the incoming player must be on the bench, the outgoing one on the pitch.
    EXPECT_EQ(sub(1, 0, 1), 0);
    team.GetBenchPlayer(1)->SetMatchState(2);
    EXPECT_EQ(sub(1, 1), 0);
    team.GetPlayerBySlot(2)->SetMatchState(3);
    EXPECT_EQ(sub(2, 2), 0);
    EXPECT_EQ(sub(1, 7), 0);  // no bench player past the match-day bench
    EXPECT_EQ(sub(1, 0), 1);
    // Both players of an accepted request carry its number, counted from 1.
    EXPECT_EQ(team.GetPlayerBySlot(1)->GetCounter(), 1);
    EXPECT_EQ(team.GetBenchPlayer(0)->GetCounter(), 1);
    // An accepted request is only recorded: both players keep their states, 2 on the pitch and 1
    // on the bench, as nobody has been swapped yet.
    EXPECT_EQ(team.GetPlayerBySlot(1)->GetMatchState(), 2);
    EXPECT_EQ(team.GetBenchPlayer(0)->GetMatchState(), 1);
    // The same incoming member twice.
    EXPECT_EQ(sub(3, 0), 0);
    // An injured player may go off.
    team.GetPlayerBySlot(3)->SetMatchState(4);
    EXPECT_EQ(sub(3, 3), 1);
    EXPECT_EQ(sub(4, 4), 1);
    // Third accepted request, after slots 1 and 3; the refused posts in between used up no number.
    EXPECT_EQ(team.GetBenchPlayer(4)->GetCounter(), 3);
    // A fourth.
    EXPECT_EQ(sub(5, 5), 0);
    EXPECT_EQ(core->GetTeamState(0)->GetRemainingSubstitutions(), 0);
    // The refused fourth request left both squad members' states alone.
    EXPECT_EQ(data.squads[0].members[kStarters[5]].match_state, 2);
    EXPECT_EQ(data.squads[0].members[kBench[5]].match_state, 1);
}

TEST_F(TeamOrders, TacticFormationRolesAndInstructions) {
    PkbTeamState& state = *core->GetTeamState(1);
    // Values on both sides of each limit: tactic 3 passes and 4 fails, formation 35 passes and 36
    // fails. 36 is what the formation request reads when none is pending.
    const struct {
        int32_t kind, a, result;
    } cases[] = {{2, 3, 1},  {2, 4, 0}, {2, -1, 0}, {3, 35, 1},
                 {3, 36, 0}, {4, 0, 1}, {5, 0, 0},  {-1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(orders->Post({1, c.kind, c.a, 0, 0}, true), c.result) << c.kind << " " << c.a;
    // The refused 36 did not overwrite the accepted 35.
    EXPECT_EQ(state.GetFormationRequest(), 35);
    EXPECT_TRUE(state.IsReassignRequested());

    auto* queue = dynamic_cast<PkbInstructionQueue*>(
        system.GetRegistry().GetComponent(PkbInstructionQueue::kId));
    ASSERT_NE(queue, nullptr);
    // Here 0 does not mean refused: kind 1 is passed on to the queue as an instruction of kind 11.
    EXPECT_EQ(orders->Post({1, 1, 0xf3, 6, kStarters[6]}, true), 0);
    ASSERT_EQ(queue->GetPostedCount(), 1);
    const PkbInstruction& posted = queue->GetLastPosted();
    EXPECT_EQ(posted.side, 1);
    EXPECT_EQ(posted.kind, 11);
    // The low byte is read as signed: 0xf3 is 243, and 243 - 256 = -13.
    EXPECT_EQ(static_cast<int8_t>(posted.value & 0xff), -13);
    EXPECT_EQ(posted.words[0], 6);
    EXPECT_EQ(posted.words[1], kStarters[6]);
}

TEST_F(TeamOrders, DeferredOrdersFillASixteenSlotRing) {
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ(orders->Post({0, 2, k % 4, 0, 0}, false), 0);
    // Sixteen posts move the index from 0 past slot 15 and back to 0.
    EXPECT_EQ(orders->GetWriteIndex(0), 0);
    EXPECT_EQ(orders->GetSlot(0, 15).kind, 2);
    // Each side has its own ring; kind -1 marks a slot without an order.
    EXPECT_EQ(orders->GetSlot(1, 0).kind, -1);
    // The first slot still holds its order: the seventeenth is refused and the ring unchanged.
    orders->Post({0, 3, 9, 0, 0}, false);
    EXPECT_EQ(orders->GetSlot(0, 0).kind, 2);
    EXPECT_EQ(orders->GetWriteIndex(0), 0);
    // Nothing deferred was carried out.
    EXPECT_EQ(core->GetTeamState(0)->GetFormationRequest(), 36);
    EXPECT_TRUE(team_order_kind_valid(4));
    EXPECT_FALSE(team_order_kind_valid(5));
    EXPECT_TRUE(command_table_index_valid(3));
    EXPECT_FALSE(command_table_index_valid(-1));
}

}  // namespace
