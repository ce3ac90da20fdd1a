#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/tests/StartedMatch.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kStarters;

std::vector<std::string> g_calls;

class MatchCore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        g_calls.clear();
    }
    void TearDown() override {
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
        PkbSetResourceHooks({});
        PkbSceneContext::SetHooks({});
    }
    // Starts the engine and sets the match up; the core, or null.
    PkbMatchCore* StartMatch(PkbSystem& system) {
        return StartFixtureMatch(system, data, random, settings, setup);
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbMatchSetup setup{};
    uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 6, 5};
    PkbRandom random;
};

// The scene context: made with the match heaps of types 5, 6, 7, 8 and 2, created from the
// set-up and both squad images when the presentation starts, ended with the match. The scene
// library's operations run at each step once it has installed them.
TEST_F(MatchCore, TheSceneContextLivesFromConstructionToTheEnd) {
    PkbResourceHooks resources;
    resources.heap = [](int32_t type) {
        alignas(8) static char heapTokens[9][8];
        return (type >= 0 && type < 9) ? reinterpret_cast<CHeap*>(heapTokens[type]) : nullptr;
    };
    resources.squadImage = [](int32_t side) -> const void* {
        static const char images[2][4] = {};
        return (side == 0 || side == 1) ? images[side] : nullptr;
    };
    PkbSetResourceHooks(resources);
    PkbSceneContext::Hooks hooks;
    hooks.init = [](PkbSceneContext&) { g_calls.push_back("init"); };
    hooks.create = [](PkbSceneContext&, const PkbSceneStart&) { g_calls.push_back("create"); };
    hooks.end = [](PkbSceneContext&) { g_calls.push_back("end"); };
    hooks.destroy = [](PkbSceneContext&) { g_calls.push_back("destroy"); };
    PkbSceneContext::SetHooks(hooks);
    {
        PkbSystem system;
        PkbMatchCore* core = StartMatch(system);
        ASSERT_NE(core, nullptr);
        const PkbSceneContext& context = *core->GetSceneContext();
        const int32_t types[5] = {5, 6, 7, 8, 2};
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(context.GetHeap(i), resources.heap(types[i])) << i;
        EXPECT_EQ(context.GetState(), 0);
        core->StartPresentation();
        EXPECT_EQ(context.GetState(), 1);
        EXPECT_EQ(context.GetStart().setup, &setup);
        EXPECT_EQ(context.GetStart().squadImages[0], resources.squadImage(0));
        EXPECT_EQ(context.GetStart().squadImages[1], resources.squadImage(1));
        system.End();
        EXPECT_EQ(g_calls, (std::vector<std::string>{"init", "create", "end", "destroy"}));
    }
    // Without a presentation the end has nothing to end.
    g_calls.clear();
    PkbSystem system;
    ASSERT_NE(StartMatch(system), nullptr);
    system.End();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"init", "destroy"}));
}

// The presentation start resets the crowd sound and shows each line-up player's play style:
// style s of 1-75 as reaction s + 24 of class 13, for the team at each end in turn.
TEST_F(MatchCore, ThePresentationStartShowsThePlayStyles) {
    for (SquadRecord& squad : data.squads) {
        for (SquadMember& m : squad.members) {
            m.play_style_index = 0;
            m.play_styles[0] = 0;
        }
    }
    data.squads[0].members[kStarters[2]].play_styles[0] = 5;
    data.squads[1].members[kStarters[7]].play_styles[0] = 75;
    data.squads[1].members[kStarters[8]].play_styles[0] = 76;  // no such style
    PkbSystem system;
    PkbMatchCore* core = StartMatch(system);
    ASSERT_NE(core, nullptr);
    core->StartPresentation();
    const PkbMatchLogic* logic = core->Logic();
    EXPECT_EQ(logic->GetChantState(), 3);
    EXPECT_EQ(logic->GetChantPause(), 90);
    EXPECT_EQ(logic->GetChantVolume(), 50);
    auto* formation = dynamic_cast<PkbEffectService*>(system.GetComponent(21));
    ASSERT_NE(formation, nullptr);
    ASSERT_EQ(formation->GetStartedCount(), 2);
    const struct { int32_t id, side, slot; } expected[] = {{29, 0, 2}, {99, 1, 7}};
    for (int32_t i = 0; i < 2; ++i) {
        const PkbEffectService::Reaction* r = formation->GetStarted(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, expected[i].id) << i;
        EXPECT_EQ(r->presentationClass, 13) << i;
        EXPECT_EQ(r->side, expected[i].side) << i;
        EXPECT_EQ(r->slot, expected[i].slot) << i;
        EXPECT_EQ(r->teams[0], 0);
        EXPECT_EQ(r->teams[1], 1);
    }
    system.End();
}

TEST_F(MatchCore, ForwardersToTheHudSceneControlAndMatchLogic) {
    PkbSystem system;
    PkbMatchCore* core = StartMatch(system);
    ASSERT_NE(core, nullptr);
    // Disarming forgets the pending scene everywhere.
    auto* hud = dynamic_cast<PkbMatchHud*>(system.GetComponent(23));
    ASSERT_NE(hud, nullptr);
    hud->TakeSceneSerial(5);
    core->sceneFlags[1] = 1;
    core->GetSceneChoice()->valid = 1;
    core->DisarmScene();
    EXPECT_EQ(hud->GetSceneSerial(), -1);
    EXPECT_EQ(core->sceneFlags[1], 0);
    EXPECT_EQ(core->GetSceneChoice()->valid, 0);
    // A crowd volume change is previewed; the stored level stays the view settings' 6.
    core->SetCrowdLevel(3);
    EXPECT_EQ(core->Logic()->GetPreviewLevel(), 3);
    EXPECT_EQ(core->Logic()->GetCrowdLevel(), 6);
    // The versus displays: a two-frame countdown runs out in its second step.
    auto* control = dynamic_cast<PkbSceneControl*>(system.GetComponent(25));
    ASSERT_NE(control, nullptr);
    control->StartCountdown(2);
    EXPECT_FALSE(core->VersusCountdownStep());
    EXPECT_TRUE(core->VersusCountdownStep());
    EXPECT_FALSE(core->VersusCountdownStep());
    core->VersusCountdownDraw();
    core->VersusWaitStart();
    core->VersusWaitDraw();
    core->VersusWaitDraw();
    EXPECT_EQ(control->GetMode(), 2);
    EXPECT_EQ(control->GetWaitStarts(), 1);
    EXPECT_EQ(control->GetCountdownDraws(), 1);
    EXPECT_EQ(control->GetWaitDraws(), 2);
    system.End();
}

// The kick-off marks a restart pending; the hold word holds the play.
TEST_F(MatchCore, BeginPlayAndTheHoldWord) {
    PkbSystem system;
    PkbMatchCore* core = StartMatch(system);
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->IsRestartPending());
    core->BeginPlay();
    EXPECT_TRUE(core->IsRestartPending());
    EXPECT_FALSE(core->IsPlayHeld());
    core->GetSituation()->GetRecord()->situationWordB = 1;
    EXPECT_TRUE(core->IsPlayHeld());
    system.End();
}

// The formation view starts empty, holds both line-ups once the teams are prepared, and is
// empty again once the views are cleared.
TEST_F(MatchCore, TheFormationViewHoldsBothLineups) {
    PkbSystem system;
    PkbMatchCore* core = StartMatch(system);
    ASSERT_NE(core, nullptr);
    const PkbFormationView& view = *core->GetFormationView();
    EXPECT_EQ(view.GetSlot(0, 0)->member, -1);
    EXPECT_EQ(view.GetSlot(2, 0), nullptr);
    EXPECT_EQ(view.GetSlot(0, 11), nullptr);
    core->PrepareTeams(1);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot)
            EXPECT_EQ(view.GetSlot(side, slot)->member, kStarters[slot]) << side << slot;
    }
    core->ClearViews();
    EXPECT_EQ(view.GetSlot(1, 4)->member, -1);
    EXPECT_EQ(core->GetSituation()->GetRecord(), nullptr);
    system.End();
}

}  // namespace
