// Whole matches of the fixture squads with presentation on, the scenes left to the scene
// controller.
#include <gtest/gtest.h>

#include "standard/gmsc/gmsc_engine.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSceneHooks.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

class EngineScenes : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(world_.status(), 0); }
    void TearDown() override {
        PkbSetGmscHooks({});
        PkbSceneContext::SetHooks({});
    }
    pkbfixtures::LoadedMatchWorld world_;
};

}  // namespace

TEST_F(EngineScenes, APresentationMatchRunsToItsEndOverTheController) {
    struct Seen {
        int32_t states[4] = {};
        uint32_t sceneStates = 0;  // bit n: the phases asked for scene state n
        int32_t lastSceneState = 0;
    } seen;
    pkbmatch::MatchRun run;
    run.seed = 8;
    run.presentation = true;
    run.answerScenes = false;
    run.hashPlays = false;
    run.maxSteps = 40000;
    run.afterStep = [&seen](PkbMatchCore& core) {
        GmscControl* c = gmsc_control_of(*core.GetSceneContext());
        if (c != nullptr && c->state >= 0 && c->state < 4)
            ++seen.states[c->state];
        if (core.flow.sceneState >= 0 && core.flow.sceneState < 32)
            seen.sceneStates |= 1u << core.flow.sceneState;
        seen.lastSceneState = core.flow.sceneState;
    };
    // Without a scene controller the final scene is never over: the match does not end.
    pkbmatch::MatchOutcome stalled;
    pkbmatch::PlayMatch(run, &stalled);
    EXPECT_FALSE(stalled.ended);
    EXPECT_EQ(seen.lastSceneState, 10);
    EXPECT_EQ(seen.states[1], 0);
    seen = Seen{};

    gmsc_install_engine_hooks();
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.written);
    EXPECT_TRUE(out.registryEmpty);
    EXPECT_GT(out.steps, 500);
    EXPECT_GT(out.plays, 50);
    EXPECT_GE(out.lastPeriod, 1);  // the second half was played
    // The controller was created for the match and waited for its resources until the end.
    EXPECT_EQ(seen.states[1], out.steps - 1);
    // The final scene was asked for and answered once no scene played.
    EXPECT_NE(seen.sceneStates & (1u << 10), 0u);
    EXPECT_NE(seen.sceneStates & (1u << 11), 0u);
}
