/*
 * Runs a PkbSystem through its public calls, from Start and SetupMatch through repeated StepPhases
 * and frame passes to End. The tests check the sequence of phases, when drawing happens, and what
 * a start creates in another mode or with an unsuitable component table. That table is static and
 * outlives the systems, so the tests prepare it beforehand and empty all 27 ids afterwards. In the
 * first suite a substitute presenter counts its draws in g_draws, which shows whether a frame pass
 * reached it.
 */
#include "standard/pkb/PkbSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/pkb/model/PkbMatchWork.h"
#include "standard/sim/sim_match_result.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Kept at file level because the registry creates the presenter through a factory without
// captures, so the test holds no pointer to it.
int32_t g_draws = 0;

class CountingPresenter : public PkbMatchPresenter {
  public:
    void DrawMain(int32_t flag) override {
        (void)flag;
        ++g_draws;
    }
};

class PkbSystemChain : public ::testing::Test {
  protected:
    void SetUp() override {
        // The full table goes in first and the presenter is replaced after it; the other way round
        // the counting factory would be overwritten.
        PkbSystem::InstallComponents();
        PkbComponentRegistry::SetFactory(PkbMatchPresenter::kId,
                                         []() -> PkbComponent* { return new CountingPresenter(); });
        g_draws = 0;
    }
    void TearDown() override {
        for (int32_t id = 0; id < 27; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Reads slot 1 of the phase manager without null checks, so it is valid only between a
    // successful Start and End.
    int32_t Kind(PkbSystem& system) {
        auto* manager =
            static_cast<PkbPhaseManager*>(system.GetRegistry().GetComponent(PkbPhaseManager::kId));
        return manager->GetSlot(1)->kind;
    }
};

// The match as the match task runs it: Start(0), SetupMatch with both squads, then one
// StepPhases and the frame passes per update. Only the situation record says where play stands.
TEST_F(PkbSystemChain, TheSituationDrivesTheMatchFromKickOffToTheEnd) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem system;
    PkbRandom random;
    // A refused mode leaves the system usable: the next line starts the same object with mode 0.
    EXPECT_FALSE(system.Start(4, nullptr, nullptr, &random, 0, 0));
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    PkbComponentRegistry& registry = system.GetRegistry();
    EXPECT_EQ(registry.GetMode(), 1);
    MatchResultBlock block;
    // The last member is where the result is written; the block belongs to the test, so it can be
    // read after the match closes.
    PkbMatchSetup setup{
        &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 0, 0, &block};
    ASSERT_TRUE(system.SetupMatch(setup));
    PkbMatchCore* core = system.GetMatchCore();
    ASSERT_NE(core, nullptr);
    PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    ASSERT_NE(situation, nullptr);
    const int32_t pairs[9][2] = {};

    std::vector<int32_t> kinds;
    bool open = true;
    int32_t updates = 0;
    int32_t breaks = 0;
    // The cap turns a match that never closes into a failed check on open instead of an endless
    // loop.
    for (; open && updates < 2000; ++updates) {
        open = system.StepPhases();
        const int32_t kind = Kind(system);
        // Records changes only: updates in kinds 3, 3, 3, 6 add just 3, 6.
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
        // Updates count from 0, so this is the eleventh StepPhases. Play must already be in kind 3
        // by then, or the break is never set and the later steps never follow.
        if (kind == 3 && updates == 10) {
            // The first play step put the situation in play.
            EXPECT_EQ(situation->phase, 1);
            // A stoppage decided as a substitution break.
            core->GetSituation()->SetPhase3(pairs);
            situation->markByteB = 1;
            ++breaks;
        }
        if (kind == 6 && situation->phase == 3) {
            // The break's stoppage is over: play goes on, then the match ends.
            situation->phase = 0;
            situation->markByteB = 0;
        }
        // Five recorded kinds means 1, 2, 3, 6, 3, so this is the second stay in kind 3. Raising
        // breaks to 2 keeps it from running again.
        if (kind == 3 && breaks == 1 && kinds.size() == 5) {
            core->GetSituation()->SetPhase4(pairs);
            ++breaks;
        }
        // The loop itself moves the scene on: state 10 becomes 11, and sceneDone is set on every
        // update in kind 6.
        if (core->flow.sceneState == 10)
            core->flow.sceneState = 11;
        if (kind == 6)
            core->flow.sceneDone = 1;
        // Sampled after StepPhases, so the very update that closes the match must already draw
        // nothing.
        const int32_t before = g_draws;
        system.FrameUpdate();
        system.FramePassSlot6();
        system.FramePassOther();
        if (!open) {
            EXPECT_EQ(g_draws, before);
        }
    }
    EXPECT_FALSE(open);
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 6, 3, 4, 5}));
    EXPECT_TRUE(core->IsResultWritten());
    EXPECT_EQ(block.competition, 7);
    EXPECT_GT(g_draws, 0);
    // Finished: later updates stay closed and draw nothing.
    const int32_t drawn = g_draws;
    EXPECT_FALSE(system.StepPhases());
    system.FrameUpdate();
    EXPECT_EQ(g_draws, drawn);
    // The core and situation pointers taken above must not be used past this point; the registry
    // hands out null from here on.
    system.End();
    EXPECT_EQ(registry.GetComponent(0), nullptr);
    EXPECT_FALSE(system.StepPhases());
}

}  // namespace

namespace {

TEST_F(PkbSystemChain, ModeOneCreatesEveryComponentButNoPhase) {
    PkbSystem system;
    PkbRandom random;
    ASSERT_TRUE(system.Start(1, nullptr, nullptr, &random, 0, 0));
    PkbComponentRegistry& registry = system.GetRegistry();
    EXPECT_EQ(registry.GetMode(), 0);
    for (int32_t id = 0; id < 27; ++id) {
        PkbComponent* c = registry.GetComponent(id);
        ASSERT_NE(c, nullptr) << id;
        // Asking a component for its own id must lead back to itself, which shows it is registered
        // under the right id.
        EXPECT_EQ(c->GetComponent(id), c) << id;
    }
    EXPECT_EQ(registry.GetComponent(27), nullptr);
    EXPECT_EQ(static_cast<PkbAppLink*>(registry.GetComponent(0))->GetRandom(), &random);
    EXPECT_FALSE(system.StepPhases());
    system.FrameUpdate();
    system.FramePassSlot6();
    system.FramePassOther();
    EXPECT_EQ(g_draws, 0);
    system.End();
    EXPECT_EQ(registry.GetComponent(0), nullptr);
}

}  // namespace

namespace {

// A start with no constructor installed yet: the engine puts its own table in place, so the
// components are the engine's (component 0 holds the interfaces) and the match can be set up.
TEST(PkbSystemStart, InstallsTheComponentTableItself) {
    for (int32_t id = 0; id < 27; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
    PkbRandom random;
    {
        // The inner scope destroys the system before its factories are cleared.
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        auto* link = dynamic_cast<PkbAppLink*>(system.GetComponent(0));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetRandom(), &random);
        EXPECT_NE(dynamic_cast<PkbMatchWork*>(system.GetComponent(1)), nullptr);
        EXPECT_NE(system.GetMatchCore(), nullptr);
        EXPECT_TRUE(system.StepPhases());
        system.End();
    }
    for (int32_t id = 0; id < 27; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
}

// A table whose component 0 is not the application link cannot start: nothing is created.
TEST(PkbSystemStart, RefusesATableWithoutTheApplicationLink) {
    PkbSystem::InstallComponents();
    // Component 0 exists but has the wrong type, so the refusal rests on what the object is, not
    // on a null pointer. The other factories stay installed.
    PkbComponentRegistry::SetFactory(0, []() -> PkbComponent* { return new PkbComponent(); });
    PkbRandom random;
    PkbSystem system;
    EXPECT_FALSE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    EXPECT_EQ(system.GetComponent(0), nullptr);
    // Successful starts leave mode 1 or 0; -1 means that no mode was taken.
    EXPECT_EQ(system.GetRegistry().GetMode(), -1);
    EXPECT_FALSE(system.StepPhases());
    for (int32_t id = 0; id < 27; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
}

}  // namespace
