#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

std::vector<std::string> g_log;

class EndCore : public PkbMatchCore {
  public:
    void EndSnapshots() override {
        g_log.push_back(GetClock()->GetRecord() != nullptr ? "snapshots(bound)" : "snapshots");
        PkbMatchCore::EndSnapshots();
    }
    void EndViews() override {
        PkbMatchCore::EndViews();
        g_log.push_back(GetTeam(0)->IsBound() ? "views(bound)" : "views");
    }
    void StopSceneControl() override {
        PkbMatchCore::StopSceneControl();
        g_log.push_back("scene control");
    }
    void Detach() override {
        auto* link = static_cast<PkbAppLink*>(GetComponent(0));
        g_log.push_back(link->GetRandom() == nullptr ? "detach(cleared)" : "detach");
    }
};

class EndHud : public PkbMatchHud {
  public:
    void Stop() override { g_log.push_back("hud"); }
};

class EndPresenter : public PkbMatchPresenter {
  public:
    void Stop() override { g_log.push_back("presenter"); }
};

class SetupMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        g_log.clear();
    }
    void TearDown() override {
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    PkbMatchSetup MakeSetup() {
        return {&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0};
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
};

TEST_F(SetupMatch, FillsTheWorkAndBindsEveryView) {
    PkbSystem system;
    EXPECT_FALSE(system.SetupMatch(MakeSetup()));
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    PkbMatchSetup noSquad = MakeSetup();
    noSquad.sides[1].squad = nullptr;
    EXPECT_FALSE(system.SetupMatch(noSquad));
    // A member out of the match-day squad (state 0) stays out though the line-up names him.
    data.squads[1].members[kStarters[10]].match_state = 0;
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    PkbComponentRegistry& registry = system.GetRegistry();
    auto* work = static_cast<PkbMatchWork*>(registry.GetComponent(1));
    auto* core = static_cast<PkbMatchCore*>(registry.GetComponent(PkbMatchCore::kId));
    core->ResetMatch();

    EXPECT_EQ(static_cast<PkbClockRecord*>(work->GetSubTable(1, 0))->matchInfo, &data.info);
    EXPECT_EQ(core->GetSituation()->GetRecord()->level, 2);
    EXPECT_EQ(core->GetSituation()->GetSideFlagB(1), 1);
    for (int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        auto* teamRecord = static_cast<PkbTeamRecord*>(work->GetSubTable(5, s));
        EXPECT_EQ(teamRecord->controller, s);
        EXPECT_EQ(teamRecord->squad, &data.squads[s]);
        EXPECT_EQ(teamRecord->side, s);
        EXPECT_EQ(teamRecord->levelNow, 1);
        EXPECT_EQ(teamRecord->lists[1][2].words[5], -1);
        PkbTeam& team = *core->GetTeam(s);
        EXPECT_EQ(team.GetRecord(), teamRecord);
        EXPECT_EQ(team.GetTeamState(), core->GetTeamState(s));
        for (int32_t k = 0; k < 11; ++k) {
            PkbPlayer* p = team.GetPlayerBySlot(k);
            ASSERT_NE(p, nullptr) << k;
            EXPECT_EQ(p->GetRecord(), work->GetSubTable(6, s * 23 + kStarters[k])) << k;
            EXPECT_EQ(p->GetMember(), &data.squads[s].members[kStarters[k]]);
            EXPECT_EQ(p->GetRecord()->memberSlot, kStarters[k]);
            EXPECT_EQ(p->GetStamina(), 9999.0f);
            EXPECT_EQ(p->GetRecord()->instruction[16], 3);
            const bool out = s == 1 && k == 10;
            EXPECT_EQ(p->GetMatchState(), out ? 0 : 2) << k;
        }
        for (int32_t e = 0; e < 12; ++e) {
            auto* record = static_cast<PkbPlayerRecord*>(work->GetSubTable(6, s * 23 + kBench[e]));
            EXPECT_EQ(record->memberSlot, e < 7 ? kBench[e] : -1) << e;
            EXPECT_EQ(data.squads[s].members[kBench[e]].match_state, e < 7 ? 1 : 0) << e;
            if (e < 7) {
                EXPECT_EQ(team.GetBenchPlayer(e)->GetRecord(), record) << e;
            }
        }
        EXPECT_EQ(team.CountOnPitch(), s == 0 ? 11 : 10);
        EXPECT_EQ(core->GetEleven(s)->GetBody(3)->GetRecord(), work->GetSubTable(8, s * 11 + 3));
    }
    EXPECT_EQ(core->GetClock()->GetPeriodStart(2), 162000.0f);
    EXPECT_EQ(core->GetClock()->GetInfoByteB(), 4);
    EXPECT_FLOAT_EQ(core->GetPitch()->GetRecord()->values[19], -13.0f / 900.0f);
    EXPECT_FLOAT_EQ(core->GetPitch()->spotPos.z, 31.8f - 6.7764f);
    EXPECT_EQ(core->GetStats()->GetRecord(), work->GetSubTable(4, 0));
    EXPECT_EQ(core->GetBall()->GetRecord(), work->GetSubTable(9, 0));
    EXPECT_EQ(core->GetClock()->GetRecord()->shootoutKicks, 5);
}

TEST_F(SetupMatch, EndRunsTheCoreEndStepsThenStopsTheDisplays) {
    PkbComponentRegistry::SetFactory(PkbMatchCore::kId,
                                     []() -> PkbComponent* { return new EndCore(); });
    PkbComponentRegistry::SetFactory(PkbMatchHud::kId,
                                     []() -> PkbComponent* { return new EndHud(); });
    PkbComponentRegistry::SetFactory(PkbMatchPresenter::kId,
                                     []() -> PkbComponent* { return new EndPresenter(); });
    {
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        ASSERT_TRUE(system.SetupMatch(MakeSetup()));
        system.End();
        EXPECT_FALSE(system.IsStarted());
    }
    const std::vector<std::string> expected = {
        "snapshots(bound)", "views", "presenter", "hud", "scene control", "detach(cleared)"};
    EXPECT_EQ(g_log, expected);
}

}  // namespace

namespace {

TEST_F(SetupMatch, ViewSettingsSwitchesLevelsAndSideLinks) {
    const struct {
        uint8_t level;
        int32_t presentationOff;
        int32_t expected;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {3, 0, 2}, {0, 1, 2}, {1, 1, 2}};
    for (const auto& c : cases) {
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        uint8_t settings[20] = {1, 0, 1, 0, 1, 0, 1, 6, 3};
        settings[16] = c.level;
        void* links[4] = {};
        PkbMatchSetup setup = MakeSetup();
        setup.raiseLevel = c.presentationOff;
        setup.viewSettings = settings;
        setup.sideLinks = links;
        ASSERT_TRUE(system.SetupMatch(setup));
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        EXPECT_EQ(core->GetLevel(), c.expected) << int(c.level) << " " << c.presentationOff;
        const int32_t stepsPerFrame[3] = {1, 3, 5};
        const int32_t sceneSteps[3] = {2, 5, 10};
        EXPECT_EQ(core->GetStepsPerFrame(), stepsPerFrame[c.expected]);
        EXPECT_EQ(core->GetSceneSteps(), sceneSteps[c.expected]);
        EXPECT_EQ(core->presentationOff, c.presentationOff);
        if (c.presentationOff == 0) {
            // Binding turned all eight on; the settings then rewrote 0-6.
            const uint8_t expected[8] = {1, 0, 1, 0, 1, 0, 1, 1};
            EXPECT_EQ(std::memcmp(core->switches, expected, 8), 0);
            EXPECT_EQ(core->crowdLevel, 6);
            EXPECT_EQ(core->effectLevel, 3);
        } else {
            const uint8_t expected[8] = {};
            EXPECT_EQ(std::memcmp(core->switches, expected, 8), 0);
            EXPECT_EQ(core->scenesEnabled, 0);
        }
        EXPECT_EQ(links[0], core->GetTeamState(0));
        EXPECT_EQ(links[1], core->GetTeamState(1));
        EXPECT_EQ(links[2], core->GetTeam(0));
        EXPECT_EQ(links[3], core->GetTeam(1));
        // The end writes the level back, except without presentation.
        settings[16] = 9;
        core->WriteResult();
        EXPECT_EQ(settings[16], c.presentationOff != 0 ? 9 : c.expected);
        system.End();
        EXPECT_EQ(system.GetRegistry().GetComponent(PkbMatchCore::kId), nullptr);
    }
}

TEST_F(SetupMatch, UserSideIsTheFirstWithControllerZero) {
    const struct {
        int32_t controller0, controller1, user;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}, {1, 1, 0}};
    PkbSystem system;
    for (const auto& c : cases) {
        // A second start after End works.
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup = MakeSetup();
        setup.sides[0].controller = c.controller0;
        setup.sides[1].controller = c.controller1;
        ASSERT_TRUE(system.SetupMatch(setup));
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        EXPECT_EQ(core->GetUserSide(), c.user);
        system.End();
    }
}

TEST_F(SetupMatch, StarterWithoutAValidPlayerTakesNoPart) {
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    SquadMember& member = data.squads[0].members[kStarters[2]];
    member.player_id = -1;
    member.match_state = 1;
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    EXPECT_EQ(member.match_state, 1);
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    EXPECT_EQ(core->GetTeam(0)->PlayerObject(kStarters[2]).GetRecord()->memberSlot, -1);
    EXPECT_EQ(core->GetTeam(0)->PlayerObject(kStarters[2]).GetMember(), &member);
    system.End();
}

}  // namespace
