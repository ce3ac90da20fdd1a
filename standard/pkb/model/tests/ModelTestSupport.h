#pragma once
// A match set up from the synthetic season data: the engine started, the match work filled
// from two squads and the match core's views bound and started.
#include <gtest/gtest.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

class MatchModel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 0, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = static_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        core->StartViews();
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    PkbTeam& Team(int32_t side) { return *core->GetTeam(side); }
    PkbTeamState& State(int32_t side) { return *core->GetTeamState(side); }
    SquadMember& Member(int32_t side, int32_t m) { return data.squads[side].members[m]; }
    LineupSet& Lineup(int32_t side) { return data.squads[side].lineups[0]; }
    // Only the given line-up slot of side 0 keeps a player on the pitch.
    void OnlySlotOnPitch(int32_t slot) {
        for (int32_t k = 0; k < 11; ++k)
            Member(0, pkbfixtures::kStarters[k]).match_state = k == slot ? 2 : 1;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
};
