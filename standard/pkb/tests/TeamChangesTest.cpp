// Team changes at a restart: substitutions (one whose player was sent off is dropped),
// formations and role notices.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_match.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class TeamChanges : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        PkbComponentRegistry& r = system.GetRegistry();
        core = dynamic_cast<PkbMatchCore*>(r.GetComponent(PkbMatchCore::kId));
        hud = dynamic_cast<PkbMatchHud*>(r.GetComponent(PkbMatchHud::kId));
        control = dynamic_cast<PkbSceneControl*>(r.GetComponent(PkbSceneControl::kId));
        ASSERT_NE(core, nullptr);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(control, nullptr);
        state = core->GetTeamState(0);
        team = core->GetTeam(0);
        // The roles as they stand at the first restart.
        core->ApplyTeamChanges(0);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbMatchHud* hud = nullptr;
    PkbSceneControl* control = nullptr;
    PkbTeamState* state = nullptr;
    PkbTeam* team = nullptr;
};

}  // namespace

TEST_F(TeamChanges, ASubstitutionForAPlayerSentOffNeverHappensAndTheTeamKeepsItsSubstitutions) {
    const int32_t offA = team->GetMemberOfSlot(3), offB = team->GetMemberOfSlot(5);
    const int32_t onB = team->GetMemberOfBench(1);
    ASSERT_EQ(state->RequestSubstitution(3, 0), 1);
    ASSERT_EQ(state->RequestSubstitution(5, 1), 2);
    EXPECT_EQ(core->HasPendingSubstitutions(), 1);
    team->GetPlayerBySlot(3)->SetMatchState(5);  // sent off before the restart
    core->ApplyTeamChanges(2);
    EXPECT_EQ(core->HasPendingSubstitutions(), 0);
    // The sent-off player stays where he was; the other substitution happened.
    EXPECT_EQ(team->GetMemberOfSlot(3), offA);
    EXPECT_EQ(team->GetMemberOfSlot(5), onB);
    EXPECT_EQ(team->GetPlayerByMember(onB)->GetMatchState(), 2);
    EXPECT_EQ(team->GetPlayerByMember(offB)->GetMatchState(), 3);
    // Only the substitution made counts: two remain.
    EXPECT_EQ(state->GetRemainingSubstitutions(), 2);
    // The display and the scene hear of it once; the notices 21 and 47 for the player going
    // off, 46 for the one coming on.
    EXPECT_EQ(control->GetSubstitutionsShown(), 1);
    EXPECT_EQ(control->GetSwapNotices(), 1);
    ASSERT_EQ(hud->GetNoticeCount(), 3);
    const int32_t kinds[3][2] = {{46, onB}, {47, offB}, {21, offB}};  // newest first
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hud->GetNotice(i)->kind, kinds[i][0]);
        EXPECT_EQ(hud->GetNotice(i)->member, kinds[i][1]);
        EXPECT_EQ(hud->GetNotice(i)->side, 0);
        EXPECT_EQ(hud->GetNotice(i)->word, -1);
    }
    // The statistics log the substitution.
    EXPECT_GE(core->GetStatistics()->FindLastLogEntry(3), 0);
    // Nothing is left for the next restart.
    core->ApplyTeamChanges(2);
    EXPECT_EQ(hud->GetNoticeCount(), 3);
}

TEST_F(TeamChanges, ANewFormationIsAppliedOnce) {
    // The squad as the season database sets formation 7 for eleven players.
    static SquadRecord expected;
    expected = data.squads[0];
    ASSERT_TRUE(sim_set_formation(expected, 7, 11));
    ASSERT_TRUE(state->RequestFormation(7));
    core->ApplyTeamChanges(2);
    EXPECT_EQ(std::memcmp(&sim_active_tactic(data.squads[0]), &sim_active_tactic(expected),
                          sizeof(sim_active_tactic(expected))),
              0);
    EXPECT_EQ(state->GetFormationRequest(), 36);
    // Not again at the next restart: an edit made meanwhile stays.
    sim_active_tactic(data.squads[0]).settings[0] ^= 1;
    const auto edited = sim_active_tactic(data.squads[0]);
    core->ApplyTeamChanges(2);
    EXPECT_EQ(std::memcmp(&sim_active_tactic(data.squads[0]), &edited, sizeof edited), 0);
}

TEST_F(TeamChanges, AKeeperSubstitutedOffGivesOneRoleNotice) {
    const int32_t keeperSlot = state->GetDefaultRoleSlot();
    ASSERT_EQ(state->RequestSubstitution(keeperSlot, 2), 1);
    EXPECT_EQ(control->GetRoleNotices(), 0);
    core->ApplyTeamChanges(2);
    EXPECT_EQ(control->GetRoleNotices(), 1);
    core->ApplyTeamChanges(2);
    EXPECT_EQ(control->GetRoleNotices(), 1);
}

namespace {

// The match resources' squad buffer, as the match interface lends it.
SquadRecord gBuffer;
int32_t gOwner = -1;
SquadRecord* AcquireBuffer(int32_t owner) {
    if (gOwner >= 0 && gOwner != owner)
        return nullptr;
    gOwner = owner;
    return &gBuffer;
}
SquadRecord* HeldBuffer(int32_t owner) {
    return gOwner == owner ? &gBuffer : nullptr;
}
void ReleaseBuffer(int32_t owner) {
    if (gOwner == owner)
        gOwner = -1;
}

}  // namespace

TEST_F(TeamChanges, FourLineUpChangesOnTheTacticsScreenMakeThreeRequests) {
    PkbMatchCore::TacticsChanges changes{};
    // Without the buffer the screen cannot open yet.
    EXPECT_EQ(core->OpenTacticsScreen(), 0);
    PkbResourceHooks& hooks = PkbResourceHookTable();
    const PkbResourceHooks saved = hooks;
    hooks.acquireSquadScratch = AcquireBuffer;
    hooks.squadScratch = HeldBuffer;
    hooks.releaseSquadScratch = ReleaseBuffer;
    ASSERT_EQ(core->OpenTacticsScreen(), 1);
    EXPECT_EQ(core->tacticsPending, 1);
    EXPECT_EQ(core->OpenTacticsScreen(), 1);  // already open
    // On the copy: four starters out for bench entries 0-3, and another tactic.
    const LineupSet before = sim_active_lineup(data.squads[0]);
    for (int32_t k = 0; k < 4; ++k)
        ASSERT_EQ(sim_lineup_swap_starter_bench(gBuffer, 1 + k, k), 1);
    sim_set_active_tactic(gBuffer, (before.active_tactic + 1) % 3);
    core->instructed[0] = 0;
    ASSERT_EQ(core->CloseTacticsScreen(&changes), 1);
    hooks = saved;
    EXPECT_EQ(core->tacticsPending, 0);
    EXPECT_EQ(gOwner, -1);  // the buffer went back
    // Three requests in line-up order; every change is undone on the live squad.
    EXPECT_EQ(changes.count, 3);
    const int32_t slots[3] = {1, 2, 3}, entries[3] = {0, 1, 2};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(changes.slots[k], slots[k]);
        EXPECT_EQ(changes.entries[k], entries[k]);
    }
    const LineupSet& after = sim_active_lineup(data.squads[0]);
    EXPECT_EQ(std::memcmp(after.starters, before.starters, sizeof before.starters), 0);
    EXPECT_EQ(std::memcmp(after.bench, before.bench, sizeof before.bench), 0);
    // The other edits hold at once; the coach leaves the side alone; the peer is sent them.
    EXPECT_EQ(after.active_tactic, (before.active_tactic + 1) % 3);
    EXPECT_EQ(core->instructed[0], 1);
    PkbInstructionBlock* out = system.GetOutgoingInstructions();
    EXPECT_EQ(out->settingsPresent, 1);
    EXPECT_EQ(std::memcmp(out->settings, &after, sizeof after), 0);
    // Closed already: nothing more.
    EXPECT_EQ(core->CloseTacticsScreen(&changes), 1);
}
