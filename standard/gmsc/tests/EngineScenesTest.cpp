// Whole matches of the fixture squads with presentation on, the scenes left to the scene
// controller.
#include <gtest/gtest.h>

#include <string>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSceneHooks.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

class EngineScenes : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(world_.status(), 0); }
    void TearDown() override {
        gmsc_set_resource_source(nullptr);
        PkbSetGmscHooks({});
        PkbSceneContext::SetHooks({});
    }
    pkbfixtures::LoadedMatchWorld world_;
};

// A match of the fixture squads whose scenes are left to the installed controller.
pkbmatch::MatchRun ControllerRun(bool presentation = true) {
    pkbmatch::MatchRun run;
    run.seed = 8;
    run.presentation = presentation;
    run.answerScenes = false;
    run.hashPlays = false;
    run.maxSteps = 40000;
    return run;
}

}  // namespace

TEST_F(EngineScenes, APresentationMatchRunsToItsEndOverTheController) {
    struct Seen {
        int32_t states[4] = {};
        uint32_t sceneStates = 0;  // bit n: the phases asked for scene state n
        int32_t lastSceneState = 0;
    } seen;
    pkbmatch::MatchRun run = ControllerRun();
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

// The match core steps the controller once in every phase step while the presentation is on,
// and never with it off.
TEST_F(EngineScenes, TheMatchStepsTheControllerOnceAStepWithPresentationOn) {
    gmsc_install_engine_hooks();
    // The match's scene choice reads the scene table's opening columns (35-37) through them:
    // a goal's scene (19) shows every opening, scene 18 none.
    EXPECT_TRUE(PkbMatchCore::SceneAllowsOpening(19, 1));
    EXPECT_TRUE(PkbMatchCore::SceneAllowsOpening(19, 4));
    EXPECT_FALSE(PkbMatchCore::SceneAllowsOpening(18, 2));
    for (const bool presentation : {true, false}) {
        SCOPED_TRACE(presentation ? "presentation on" : "presentation off");
        pkbmatch::MatchRun run = ControllerRun(presentation);
        int64_t steps = 0;
        int64_t stepped = 0;
        int32_t last = -1;
        run.afterStep = [&](PkbMatchCore& core) {
            GmscControl* c = gmsc_control_of(*core.GetSceneContext());
            if (c == nullptr || core.GetSceneContext()->GetState() != PkbSceneContext::kCreated)
                return;
            ++steps;
            if (last >= 0 && c->frameCount == last + 1)
                ++stepped;
            last = c->frameCount;
        };
        pkbmatch::MatchOutcome out;
        pkbmatch::PlayMatch(run, &out);
        EXPECT_TRUE(out.ended);
        EXPECT_GT(steps, 500);
        if (presentation) {
            EXPECT_EQ(stepped, steps - 1);
        } else {
            EXPECT_EQ(stepped, 0);
            EXPECT_EQ(last, 0);
        }
    }
}

// A match creates its controller on the match's "MT_3D" heap with what the source gives (here
// no resources: it makes its own objects and waits for the scene table in state 1) and
// destroys it at its end, giving the heap back all it took; on a heap too small for it, or
// without a source, it waits with nothing made.
TEST_F(EngineScenes, TheSourcesResourcesCreateTheControllerForTheMatch) {
    GetMemoryManager().Init();
    static CHeap* heap = nullptr;
    CHeap* mode = MemRootHeap(kHeapMode);
    void* small = mode->Alloc(0x4000, 16);
    ASSERT_NE(small, nullptr);
    CHeap smallHeap;
    smallHeap.Init(mode, "MT_3D", 6, small, 0x4000, 16);
    PkbResourceHooks resources;
    resources.heap = [](int32_t type) { return type == 6 ? heap : nullptr; };
    PkbSetResourceHooks(resources);
    gmsc_install_engine_hooks();
    static int32_t asked = 0;
    static GmscTeamIds teams[2];
    struct Case {
        const char* name;
        bool source;
        CHeap* heap;
        bool made;
    };
    const Case cases[] = {
        {"source", true, mode, true},
        {"small heap", true, &smallHeap, false},
        {"no source", false, mode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heap = c.heap;
        const uint32_t free = heap->FreeTotal();
        asked = 0;
        gmsc_set_resource_source(c.source ? +[](PkbSceneContext&, GmscCreateParams* p) {
            ++asked;
            p->teams[0] = &teams[0];
            p->teams[1] = &teams[1];
            p->framesPerTick = 3;
            return true;
        }
                                          : nullptr);
        pkbmatch::MatchRun run = ControllerRun();
        int32_t made = 0;
        int32_t states[9] = {};
        run.afterStep = [&](PkbMatchCore& core) {
            GmscControl* seen = gmsc_control_of(*core.GetSceneContext());
            if (seen == nullptr)
                return;
            made += seen->commandContext != nullptr && seen->sceneData != nullptr &&
                            seen->teams[1] == &teams[1] && seen->params.framesPerTick == 3
                        ? 1
                        : 0;
            if (seen->state >= 0 && seen->state < 9)
                ++states[seen->state];
        };
        testing::internal::CaptureStderr();
        pkbmatch::MatchOutcome out;
        pkbmatch::PlayMatch(run, &out);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(out.ended);
        EXPECT_TRUE(out.registryEmpty);
        EXPECT_EQ(asked, c.source ? 1 : 0);
        EXPECT_EQ(made, c.made ? out.steps - 1 : 0);
        EXPECT_EQ(err.find("the scene controller did not get its memory") != std::string::npos,
                  c.source && !c.made);
        // No scene resources: the controller never leaves state 1.
        EXPECT_EQ(states[1], out.steps - 1);
        EXPECT_EQ(states[2] + states[3], 0);
        EXPECT_EQ(heap->FreeTotal(), free);
    }
    PkbSetResourceHooks({});
    smallHeap.Term();
    mode->Free(small);
    GetMemoryManager().Term();
}
