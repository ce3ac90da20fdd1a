/*
 * Runs a PkbSystem through Start, SetupMatch and End against fixture match data and checks what
 * the components hold afterwards. Start creates the components in the registry, SetupMatch binds
 * the core's views to the records in the match work, and End undoes this in a fixed order. The
 * tests reach the core through the registry and often write straight into its records to stage a
 * situation before asking a question of it. Order of calls is shared through the global log g_log,
 * which the fixture clears before each test and the logging subclasses fill.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/sim/sim_work.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

// Shared by the logging subclasses and the tests because the registry's factories take no
// arguments, so a created component has no other route back to its test. The fixture's SetUp
// empties it; without that, entries from an earlier test would break the exact comparisons.
std::vector<std::string> g_log;

// Core that logs its end steps together with the binding state at that moment. Whether a line logs
// before or after the base call matters: the suffixes "(bound)" and "(cleared)" record what was
// still attached just then.
class EndCore : public PkbMatchCore {
  public:
    void StopSimulation() override {
        // Logged ahead of the base call, so it shows that the clock still has its record when the
        // simulation is told to stop.
        g_log.push_back(GetClock()->GetRecord() != nullptr ? "stop(bound)" : "stop");
        PkbMatchCore::StopSimulation();
    }
    void EndScheduler() override {
        PkbMatchCore::EndScheduler();
        // Logged after the base call, so the plain "scheduler" entry means that team 0 had lost
        // its binding by the time the base step returned.
        g_log.push_back(GetTeam(0)->IsBound() ? "scheduler(bound)" : "scheduler");
    }
    void EndScenes() override {
        PkbMatchCore::EndScenes();
        g_log.push_back("scenes");
    }
    void Detach() override {
        // Component 0 is the application link that holds the random interface. A null here means
        // the link was emptied before the core was detached.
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

// Fixture that owns the match data and the random interface. The set-up stores pointers into this
// data (the clock record's matchInfo is &data.info), so it has to outlive the system; the tests
// keep their PkbSystem local to the body, which is destroyed before the fixture's members.
class SetupMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a world
        // that failed to load.
        ASSERT_EQ(world_.status(), 0);
        // Registers the standard factories anew for each test. A test that wants its own subclass
        // replaces a factory after this and before Start, which is when the components are
        // created.
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        g_log.clear();
    }
    void TearDown() override {
        // The factory table is static and outlives the test, so every id is reset to null.
        // Otherwise a replacement such as EndCore would still be registered when a later test
        // starts a system.
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    PkbMatchSetup MakeSetup() {
        // Side 0 gets 0 and side 1 gets 1 in both leading fields, so controller and side number
        // agree. The level 5 is deliberately above the highest level, 2, and shows the cap. View
        // settings and side links are not given here; tests that need them fill them in on the
        // returned copy.
        return {&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0};
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
};

// Checks both refusals, then the result of a good set-up on the same system: a call before Start
// fails, a call with a missing squad fails, and neither prevents the later valid call from
// succeeding.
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
    // What the set-up phase runs at the match screen's start.
    core->ResetMatch();
    core->BeginSnapshots();

    EXPECT_EQ(static_cast<PkbClockRecord*>(work->GetSubTable(1, 0))->matchInfo, &data.info);
    // The set-up asked for level 5 and the situation record holds 2, the highest level.
    EXPECT_EQ(core->GetSituation()->GetRecord()->level, 2);
    EXPECT_EQ(core->GetSituation()->GetSideFlagB(1), 1);
    for (int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        auto* teamRecord = static_cast<PkbTeamRecord*>(work->GetSubTable(5, s));
        EXPECT_EQ(teamRecord->controller, s);
        EXPECT_EQ(teamRecord->squad, &data.squads[s]);
        EXPECT_EQ(teamRecord->side, s);
        EXPECT_EQ(teamRecord->levelNow, 1);
        // Samples one word deep inside the team's lists: an unused entry is marked with -1, not 0,
        // since 0 is also a valid index.
        EXPECT_EQ(teamRecord->lists[1][2].words[5], -1);
        PkbTeam& team = *core->GetTeam(s);
        EXPECT_EQ(team.GetRecord(), teamRecord);
        EXPECT_EQ(team.GetTeamState(), core->GetTeamState(s));
        for (int32_t k = 0; k < 11; ++k) {
            PkbPlayer* p = team.GetPlayerBySlot(k);
            ASSERT_NE(p, nullptr) << k;
            // Sub-table 6 holds 23 player records per side, indexed by squad slot and not by
            // line-up position. Position k is first mapped through kStarters: for side 1 and squad
            // slot 4 the index is 1 * 23 + 4 = 27.
            EXPECT_EQ(p->GetRecord(), work->GetSubTable(6, s * 23 + kStarters[k])) << k;
            EXPECT_EQ(p->GetMember(), &data.squads[s].members[kStarters[k]]);
            EXPECT_EQ(p->GetRecord()->memberSlot, kStarters[k]);
            EXPECT_EQ(p->GetStamina(), 9999.0f);
            EXPECT_EQ(p->GetRecord()->instruction[16], 3);
            // Only the last starter of side 1 was given state 0 above. The other starters are
            // raised to 2 by the set-up, while he keeps 0 but still has a record and a place in
            // the line-up.
            const bool out = s == 1 && k == 10;
            EXPECT_EQ(p->GetMatchState(), out ? 0 : 2) << k;
        }
        for (int32_t e = 0; e < 12; ++e) {
            auto* record = static_cast<PkbPlayerRecord*>(work->GetSubTable(6, s * 23 + kBench[e]));
            EXPECT_EQ(record->memberSlot, kBench[e]) << e;
            // The set-up writes the states into the squad itself. Of the twelve members outside
            // the line-up, the first seven become bench players with state 1 and the remaining
            // five get 0; only those seven are reachable through GetBenchPlayer.
            EXPECT_EQ(data.squads[s].members[kBench[e]].match_state, e < 7 ? 1 : 0) << e;
            if (e < 7) {
                EXPECT_EQ(team.GetBenchPlayer(e)->GetRecord(), record) << e;
            }
        }
        // Side 1 counts ten because the starter with state 0 is not on the pitch, although
        // GetPlayerBySlot(10) still returns him.
        EXPECT_EQ(team.CountOnPitch(), s == 0 ? 11 : 10);
        // Bodies are laid out eleven per side, so body 3 of side 1 is record 1 * 11 + 3 = 14.
        EXPECT_EQ(core->GetEleven(s)->GetBody(3)->GetRecord(), work->GetSubTable(8, s * 11 + 3));
    }
    EXPECT_EQ(core->GetClock()->GetPeriodStart(2), 162000.0f);
    EXPECT_EQ(core->GetClock()->GetInfoByteB(), 4);
    EXPECT_FLOAT_EQ(core->GetPitch()->GetRecord()->values[19], -13.0f / 900.0f);
    EXPECT_FLOAT_EQ(core->GetPitch()->spotPos.z, 31.8f - 6.7764f);
    EXPECT_EQ(core->GetStatistics()->GetRecord(), work->GetSubTable(4, 0));
    EXPECT_EQ(core->GetBall()->GetRecord(), work->GetSubTable(9, 0));
    EXPECT_EQ(core->GetClock()->GetRecord()->shootoutKicks, 5);
}

// Fixes the order in which End takes the match apart. The simulation must stop while the views are
// bound, the displays stop after the scenes have ended, and the core is detached last.
TEST_F(SetupMatch, EndRunsTheCoreEndStepsThenStopsTheDisplays) {
    // The factories have to be replaced before Start; once the registry has created the standard
    // components, a new factory would not affect this system.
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
    // The core's two end steps, then its scenes, the scene control and the head-up display.
    const std::vector<std::string> expected = {"stop(bound)", "scheduler", "scenes",
                                               "presenter",   "hud",       "detach(cleared)"};
    // Compared after the inner block has destroyed the system, so a step repeated by the
    // destructor would show up as an extra entry.
    EXPECT_EQ(g_log, expected);
}

}  // namespace

namespace {

// Covers the player's view settings with and without presentation. Bytes 0 to 6 are switches, 7
// the crowd level, 8 the effect level and 16 the match level. A level of 3 is capped to 2, and
// with presentation off the level is 2 whatever the byte says, so {0, 1} also gives 2.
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
        // Both tables are indexed by the resulting level: level 0 runs 1 step per frame and 2
        // scene steps, level 2 runs 5 and 10.
        const int32_t stepsPerFrame[3] = {1, 3, 5};
        const int32_t sceneSteps[3] = {2, 5, 10};
        EXPECT_EQ(core->GetStepsPerFrame(), stepsPerFrame[c.expected]);
        EXPECT_EQ(core->GetSceneSteps(), sceneSteps[c.expected]);
        EXPECT_EQ(core->presentationOff, c.presentationOff);
        if (c.presentationOff == 0) {
            // Binding turned all eight on; the settings then rewrote 0-6.
            const uint8_t expected[8] = {1, 0, 1, 0, 1, 0, 1, 1};
            EXPECT_EQ(std::memcmp(core->switches, expected, 8), 0);
            EXPECT_EQ(core->Logic()->GetCrowdLevel(), 6);
            EXPECT_EQ(core->Logic()->GetEffectLevel(), 3);
        } else {
            const uint8_t expected[8] = {};
            EXPECT_EQ(std::memcmp(core->switches, expected, 8), 0);
            EXPECT_EQ(core->scenesEnabled, 0);
        }
        // The caller's array receives both team states first and then both teams, each pair in
        // side order.
        EXPECT_EQ(links[0], core->GetTeamState(0));
        EXPECT_EQ(links[1], core->GetTeamState(1));
        EXPECT_EQ(links[2], core->GetTeam(0));
        EXPECT_EQ(links[3], core->GetTeam(1));
        // The end writes the level back, except without presentation.
        settings[16] = 9;
        core->WriteResult();
        // WriteResult writes through the settings pointer given at set-up, so that buffer must
        // stay alive until the match has ended. The 9 placed there beforehand is replaced by the
        // level in use, or survives when presentation is off.
        EXPECT_EQ(settings[16], c.presentationOff != 0 ? 9 : c.expected);
        system.End();
        // End removes the core from the registry. Pointers fetched earlier are not to be used past
        // this point; after another Start they have to be looked up again.
        EXPECT_EQ(system.GetRegistry().GetComponent(PkbMatchCore::kId), nullptr);
    }
}

// Side 0 wins when both controllers are 0, and it is also the fallback when neither is, as the {1,
// 1, 0} case shows. One system serves all four cases.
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

// A starter whose player id is -1 is passed over: his state stays 1 instead of being raised to 2,
// and his record keeps memberSlot -1. The player object is still tied to the squad member, so
// GetMember remains usable.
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

namespace {

// Logs every change of the random interface's mode A.
class ModeLog : public PkbRandom {
  public:
    void EnterModeA() override {
        PkbRandom::EnterModeA();
        g_log.push_back("A on");
    }
    void LeaveModeA() override {
        PkbRandom::LeaveModeA();
        g_log.push_back("A off");
    }
};

// Set-up and end each switch mode A on and off exactly once. Start contributes no entry, which is
// why the log holds a single pair after SetupMatch. The mode logger is declared before the system
// so that it is destroyed after it.
TEST_F(SetupMatch, SetUpStartsTheSimulationInsideABracket) {
    ModeLog modes;
    PkbSystem system;
    EXPECT_EQ(system.GetNewestPlaySerial(), -1);
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &modes, 0, 0));
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    auto* timeline =
        dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
    ASSERT_NE(timeline, nullptr);
    EXPECT_FALSE(timeline->IsInitialised());
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    EXPECT_EQ(g_log, (std::vector<std::string>{"A on", "A off"}));
    EXPECT_EQ(core->simulating, 0);
    EXPECT_FALSE(modes.IsModeA());
    // The clock's periods (45, 45, 15, 15 minutes), the pitch and the rings are set without a
    // phase having run.
    const float starts[6] = {0, 81000, 162000, 189000, 216000, 216000};
    // Period starts are running totals at 1800 units a minute: 45 minutes are 81000, the next 45
    // lead to 162000, and two spells of 15 add 27000 each, giving 189000 and 216000. The last two
    // entries are equal because no further playing time follows.
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_EQ(core->GetClock()->GetPeriodStart(k), starts[k]) << k;
    EXPECT_EQ(core->GetClock()->GetRecord()->shootoutKicks, 5);
    EXPECT_FLOAT_EQ(core->GetPitch()->GetRecord()->values[4], 63.6f);
    EXPECT_FLOAT_EQ(core->GetPitch()->GetRecord()->values[18], 0.15f);
    EXPECT_TRUE(timeline->IsInitialised());
    EXPECT_EQ(timeline->GetCapacity(0), 12);
    EXPECT_EQ(timeline->GetCapacity(1), 12);
    // Initialising the timeline gives it room for plays but adds none, so the newest serial is
    // still -1.
    EXPECT_EQ(system.GetNewestPlaySerial(), -1);
    // The end closes its own bracket before the views let go.
    system.End();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A on", "A off", "A on", "A off"}));
}

// Checks three routes to the same start values: the constructor, SetupMatch on a core that was
// altered after Start, and ResetMatch after a scene has left its marks.
TEST_F(SetupMatch, SceneStateOpensAtItsStartValues) {
    PkbMatchCore fresh;
    EXPECT_EQ(fresh.wipeCounter, -1);
    EXPECT_EQ(fresh.wipeInKind, 1);
    EXPECT_EQ(fresh.sceneStartSerial, -1);
    EXPECT_EQ(fresh.sceneEndSerial, -1);
    EXPECT_EQ(fresh.sceneFlags[6], 1);
    EXPECT_EQ(fresh.requests[13].words[0], -1);
    EXPECT_EQ(fresh.requests[13].words[2], -1);

    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    // Altered between Start and SetupMatch, so the values checked next must come from the set-up
    // and not from the constructor.
    core->wipeCounter = 7;
    core->wipeInKind = 3;
    core->restartScene = 1;
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    EXPECT_EQ(core->wipeCounter, -1);
    EXPECT_EQ(core->wipeInKind, 1);
    EXPECT_EQ(core->restartScene, 0);

    // What a scene left behind is cleared when the match screen starts.
    core->levelMode = 1;
    core->alternateLevel = 2;
    core->requestWord = 14;
    core->command18 = 1;
    core->wipeStarted = 1;
    core->wipeOutRunning = 1;
    core->celebrationState = 2;
    core->transitionState = 1;
    core->cutInState = 3;
    core->cutInRecord[3] = 9;
    core->requestCount = 2;
    // Entry 4 lies beyond the requestCount of 2 set above. It still has to be emptied, which shows
    // that the reset covers entries regardless of the count.
    core->requests[4] = {{15, 1, 2, 3, 4, 5, 6}};
    for (uint8_t& f : core->sceneFlags)
        f = 1;
    core->ResetMatch();
    EXPECT_EQ(core->levelMode, 0);
    EXPECT_EQ(core->alternateLevel, 0);
    EXPECT_EQ(core->requestWord, 0);
    EXPECT_EQ(core->command18, 0);
    EXPECT_EQ(core->wipeStarted, 0);
    EXPECT_EQ(core->wipeOutRunning, 0);
    EXPECT_EQ(core->celebrationState, 0);
    EXPECT_EQ(core->transitionState, 0);
    EXPECT_EQ(core->cutInState, 0);
    EXPECT_EQ(core->cutInCounter, -1);
    const int32_t record[4] = {-1, -1, -1, 0};
    EXPECT_EQ(std::memcmp(core->cutInRecord, record, sizeof record), 0);
    EXPECT_EQ(core->requestCount, 0);
    // An empty request is not all zero: words 0 and 2 are -1 and the other five are 0.
    const int32_t empty[7] = {-1, 0, -1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(core->requests[4].words, empty, sizeof empty), 0);
    // Flags 0 and 6 start as 1 and the rest as 0, so clearing the whole array to zero would be
    // wrong.
    const uint8_t flags[8] = {1, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(core->sceneFlags, flags, sizeof flags), 0);
    system.End();
}

// In a versus match the switches and the level come from the match information and the view
// settings are ignored: the settings ask for switches off and 2 for crowd and effects, yet both of
// those come out as 7. The level is clamped to 0..2, so 5 becomes 2 and -4 becomes 0. A
// presentation byte of 1 turns off the first five switches only.
TEST_F(SetupMatch, VersusMatchTakesSwitchesAndLevelFromTheMatchInformation) {
    const struct {
        uint8_t presentation;
        int32_t level;
        uint8_t switches[8];
        int32_t expected;
    } cases[] = {{0, 1, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
                 {1, 5, {0, 0, 0, 0, 0, 1, 1, 1}, 2},
                 {0, -4, {1, 1, 1, 1, 1, 1, 1, 1}, 0}};
    for (const auto& c : cases) {
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        data.info.versusPresentation = c.presentation;
        data.info.versusLevel = c.level;
        uint8_t settings[20] = {0, 0, 0, 0, 0, 0, 0, 2, 2};
        PkbMatchSetup setup = MakeSetup();
        setup.viewSettings = settings;
        sim_archive_versus_active() = 1;
        // The result is kept and asserted only after the flag is back at 0. An ASSERT placed
        // directly on the call would leave the test on failure with the global flag still set for
        // the tests that follow.
        const bool ok = system.SetupMatch(setup);
        sim_archive_versus_active() = 0;
        ASSERT_TRUE(ok);
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        EXPECT_EQ(std::memcmp(core->switches, c.switches, 8), 0) << int(c.presentation);
        EXPECT_EQ(core->Logic()->GetCrowdLevel(), 7);
        EXPECT_EQ(core->Logic()->GetEffectLevel(), 7);
        EXPECT_EQ(core->GetLevel(), c.expected) << c.level;
        system.End();
    }
    // Outside a versus match the bytes are not read.
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    data.info.versusPresentation = 1;
    data.info.versusLevel = 2;
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    // versusPresentation is 1, which would have turned this switch off in a versus match.
    EXPECT_EQ(core->switches[0], 1);
    EXPECT_EQ(core->GetLevel(), 2);  // the set-up's level 5, capped
    system.End();
}

// Kinds 0, 1 and 2 give back 10, 5 and 2 percent of the full 9999: 5000 grows by 999.9, 499.95 or
// 199.98. Other kinds, here 3 and -1, add nothing. The sum is capped, so 9500 + 999.9 ends at
// 9999.
TEST_F(SetupMatch, StaminaRecoveryOfTheLineUpByKind) {
    const struct {
        int32_t kind;
        float start;
        float expected;
    } cases[] = {{0, 5000.0f, 5999.9f}, {1, 5000.0f, 5499.95f}, {2, 5000.0f, 5199.98f},
                 {3, 5000.0f, 5000.0f}, {-1, 5000.0f, 5000.0f}, {0, 9500.0f, 9999.0f}};
    for (const auto& c : cases) {
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        ASSERT_TRUE(system.SetupMatch(MakeSetup()));
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        PkbPlayer* starter = core->GetTeam(1)->GetPlayerBySlot(4);
        PkbPlayer* bench = core->GetTeam(1)->GetBenchPlayer(0);
        starter->GetRecord()->stamina = c.start;
        bench->GetRecord()->stamina = c.start;
        core->RecoverStamina(c.kind);
        EXPECT_FLOAT_EQ(starter->GetStamina(), c.expected) << c.kind << " " << c.start;
        // The bench player started from the same value and is unchanged: recovery reaches the
        // line-up only.
        EXPECT_EQ(bench->GetStamina(), c.start);
        EXPECT_EQ(core->RunFrameHooks(), core->GetBall());
        system.End();
    }
}

}  // namespace

namespace {

// The predicates combine the phase with the restart kind. Phase 3 is a kick-off with kind 1 and
// another restart with kind 12, while kind 1 in phase 0 or 1 is neither. Phase 4 means the match
// is over.
TEST_F(SetupMatch, SituationPredicatesReadThePlayStateAndRestartKind) {
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    // Unbound: play state -1, which counts as open.
    EXPECT_EQ(core->GetPlayState(), -1);
    EXPECT_TRUE(core->IsPlayStateOpen());
    EXPECT_FALSE(core->IsRestartPending());
    ASSERT_TRUE(system.SetupMatch(MakeSetup()));
    PkbSituationRecord* r = core->GetSituation()->GetRecord();
    const struct {
        int32_t state, kind;
        bool over, kickOff, restart, open;
    } cases[] = {{0, 1, false, false, false, true},  {1, 1, false, false, false, false},
                 {2, 0, false, false, false, false}, {3, 1, false, true, false, false},
                 {3, 12, false, false, true, false}, {4, 13, true, false, false, false}};
    for (const auto& c : cases) {
        r->phase = c.state;
        r->phaseData[0][0] = c.kind;
        EXPECT_EQ(core->IsMatchOver(), c.over) << c.state << " " << c.kind;
        EXPECT_EQ(core->IsKickOffReady(), c.kickOff) << c.state << " " << c.kind;
        EXPECT_EQ(core->IsRestartReady(), c.restart) << c.state << " " << c.kind;
        EXPECT_EQ(core->IsPlayStateOpen(), c.open) << c.state << " " << c.kind;
    }
    r->phase = 0;
    // Succeeds only from phase 0, which it moves to 1; the second call finds 1 and returns false.
    // Neither call marks a restart as pending, which takes MarkRestartPending.
    EXPECT_TRUE(core->OpenPlayState());
    EXPECT_EQ(r->phase, 1);
    EXPECT_FALSE(core->OpenPlayState());
    EXPECT_FALSE(core->IsRestartPending());
    core->MarkRestartPending();
    EXPECT_TRUE(core->IsRestartPending());
    // Side 1 is coached automatically in the set-up; with side 0 as well nobody takes orders.
    EXPECT_FALSE(core->IsComputerMatch());
    core->GetTeam(0)->GetRecord()->flagB = 1;
    EXPECT_TRUE(core->IsComputerMatch());
    core->userPrompt = 1;
    EXPECT_EQ(core->GetUserPrompt(), 1);
    core->ClearUserPrompt();
    EXPECT_EQ(core->GetUserPrompt(), 0);
    system.End();
}

}  // namespace

namespace {

// Periods count from 0: two halves, two spells of extra time (2 and 3), then the shoot-out (4 and
// 5). After period 3 a 2-1 score ends the match, and 1-1 ends it only if no shoot-out is allowed.
// In the shoot-out, five kicks a side with kick index 2 leave three each.
TEST_F(SetupMatch, StoppageEndsTheMatchByPeriodAndTieRules) {
    const struct {
        int32_t kind, period, goals0, goals1, kicks0, kicks1;
        bool extraTime, shootout;
        bool ends;
    } cases[] = {
        {5, 1, 1, 0, 0, 0, false, false, false},  // not an end-of-period stoppage
        {1, 0, 1, 1, 0, 0, false, false, false},  // first half
        {12, 2, 1, 1, 0, 0, true, true, false},   // first half of extra time
        {13, 1, 1, 1, 0, 0, true, true, false},   // level, extra time to come
        {13, 1, 2, 1, 0, 0, true, true, true},    // decided in normal time
        {13, 1, 1, 1, 0, 0, false, false, true},  // a draw stands
        {13, 1, 1, 1, 0, 0, false, true, false},  // straight to the shoot-out
        {12, 3, 1, 1, 0, 0, true, true, false},   // shoot-out to come
        {12, 3, 2, 1, 0, 0, true, true, true},   {12, 3, 1, 1, 0, 0, true, false, true},
        {1, 4, 1, 1, 2, 0, true, true, false},  // 3 kicks each to come: 0 + 3 can still reach 2
        {1, 4, 1, 1, 4, 0, true, true, true},   // 0 + 3 cannot reach 4
        {1, 5, 1, 1, 0, 4, true, true, true},
    };
    for (const auto& c : cases) {
        // Entries 5 and 6 of the tie rules allow extra time and the shoot-out. Both are written
        // for every case because the fixture's data is carried over from one case to the next.
        data.info.tieRules[5] = c.extraTime ? 1 : 0;
        data.info.tieRules[6] = c.shootout ? 1 : 0;
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        ASSERT_TRUE(system.SetupMatch(MakeSetup()));
        auto* scheduler = dynamic_cast<PkbPlayScheduler*>(
            system.GetRegistry().GetComponent(PkbPlayScheduler::kId));
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        PkbSituationRecord* situation = core->GetSituation()->GetRecord();
        PkbStatsRecord* stats = core->GetStatistics()->GetRecord();
        situation->phaseData[0][0] = c.kind;
        // In the shoot-out: kick index 2, turn 0.
        situation->periodTime =
            PkbPeriodTime{c.period, c.period >= 4 ? 2 : -1, c.period >= 4 ? 0 : -1, 0.0f};
        stats->sides[0].totals.counts[0] = static_cast<uint8_t>(c.goals0);
        stats->sides[1].totals.counts[0] = static_cast<uint8_t>(c.goals1);
        // Shoot-out goals are stored apart from the match totals: side 0's under period 4 and side
        // 1's under period 5. In the last case side 0 has 0 and can reach 3 at most, short of side
        // 1's 4, so the match ends.
        stats->sides[0].periods[4].counts[0] = static_cast<uint8_t>(c.kicks0);
        stats->sides[1].periods[5].counts[0] = static_cast<uint8_t>(c.kicks1);
        EXPECT_EQ(scheduler->TestSituation(), c.ends)
            << c.kind << " " << c.period << " " << c.goals0 << "-" << c.goals1 << " " << c.kicks0
            << "-" << c.kicks1;
        system.End();
    }
}

}  // namespace
