#include "standard/pkb/tests/PhaseTestSupport.h"

namespace phasetest {
namespace {

TEST_F(PhaseTest, SlotsAndRequests) {
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(manager->AllocSlot(5), 5);
    EXPECT_EQ(manager->AllocSlot(0), 2);
    for (int32_t i = 3; i < 10; ++i) {
        if (i != 5) {
            EXPECT_EQ(manager->AllocSlot(0), i);
        }
    }
    EXPECT_EQ(manager->AllocSlot(0), 0);

    Open(PkbPhase::kBoot);
    EXPECT_EQ(manager->GetSlot(slot)->kind, 1);
    // Two requests in one frame: the first wins.
    manager->RequestChange(slot, PkbPhase::kEnding, 0);
    manager->RequestChange(slot, PkbPhase::kFinish, 0);
    EXPECT_EQ(manager->GetRequestedKind(slot), 4);
    manager->Step();
    EXPECT_EQ(manager->GetSlot(slot)->kind, 4);
    EXPECT_EQ(manager->GetPreviousKind(slot), 1);
    EXPECT_NE(dynamic_cast<PkbEndingPhase*>(Phase()), nullptr);

    // A request of the open kind is dropped: the phase runs on, not re-opened.
    PkbPhase* before = Phase();
    manager->RequestChange(slot, PkbPhase::kEnding, 0);
    manager->RequestChange(slot, 0, 0);
    EXPECT_EQ(manager->GetRequestedKind(slot), 0);
    EXPECT_TRUE(manager->Step());
    EXPECT_EQ(Phase(), before);

    manager->CloseSlot(slot);
    EXPECT_EQ(manager->GetSlot(slot)->inUse, 0);
    EXPECT_EQ(manager->GetSlot(slot)->phase, nullptr);
    EXPECT_FALSE(manager->Step());
    manager->CloseSlot(slot);  // an empty slot only clears
    EXPECT_EQ(manager->GetSlot(slot)->kind, 0);
}

TEST_F(PhaseTest, OpeningRunsEnterThenOneUpdate) {
    Open(PkbPhase::kBoot);
    EXPECT_EQ(static_cast<PkbBootPhase*>(Phase())->GetStep(), 1);
    log.clear();
    // The boot step files the set-up request, which opens in the same step.
    manager->Step();
    ASSERT_NE(dynamic_cast<PkbSetupPhase*>(Phase()), nullptr);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "ResetMatch");
    EXPECT_EQ(Count("hud.Update0"), 1);
    EXPECT_EQ(log.back(), "hud.Update0");
    EXPECT_EQ(static_cast<PkbSetupPhase*>(Phase())->GetStep(), 1);
    manager->Step();
    // The set-up's second update requests match play, opened in that step's change pass.
    EXPECT_NE(dynamic_cast<PkbPlayPhase*>(Phase()), nullptr);
    EXPECT_EQ(Count("hud.Update0"), 3);
}

TEST_F(PhaseTest, EndingHoldsFortyFiveUpdates) {
    Open(PkbPhase::kEnding);
    EXPECT_EQ(core->flow.ending, 1);
    int32_t updates = 0;
    while (core->flow.sceneState != 10 && updates < 100) {
        manager->Step();
        ++updates;
    }
    EXPECT_EQ(updates, 45);
    manager->Step();
    EXPECT_EQ(static_cast<PkbEndingPhase*>(Phase())->GetStep(), 2);
    core->flow.sceneState = 11;
    manager->Step();  // the gate passes at once without the presentation
    EXPECT_EQ(static_cast<PkbEndingPhase*>(Phase())->GetStep(), 3);
    EXPECT_EQ(Count("MatchEnd"), 0);
    manager->Step();
    EXPECT_EQ(Count("MatchEnd"), 1);
    manager->Step();  // requests the finish phase, which opens in this step
    EXPECT_NE(dynamic_cast<PkbFinishPhase*>(Phase()), nullptr);
    EXPECT_FALSE(manager->Step());
    EXPECT_FALSE(manager->Step());
}

// With presentation off no scene plays: the final scene is over as soon as it is asked for,
// and so are the break scenes that match play and the substitution break wait for.
TEST_F(PhaseTest, WithPresentationOffTheScenesAreOverAtOnce) {
    core->presentationOff = 1;
    Open(PkbPhase::kEnding);
    for (int32_t i = 0; i < 45; ++i)
        manager->Step();
    EXPECT_EQ(core->flow.sceneState, 10);
    EXPECT_EQ(static_cast<PkbEndingPhase*>(Phase())->GetStep(), 2);
    manager->Step();  // the scene control answers the final scene, then the gate passes
    EXPECT_EQ(static_cast<PkbEndingPhase*>(Phase())->GetStep(), 3);
    // {scene state asked for, scene state after, finished flag, done flag}
    const int32_t table[][4] = {
        {4, 0, 1, 0}, {5, 0, 1, 0}, {7, 7, 0, 1}, {10, 11, 0, 0}, {6, 6, 0, 0}};
    for (const auto& row : table) {
        core->flow.sceneState = row[0];
        core->flow.sceneFinished = core->flow.sceneDone = 0;
        core->AnswerScenesOff();
        EXPECT_EQ(core->flow.sceneState, row[1]) << row[0];
        EXPECT_EQ(core->flow.sceneFinished, row[2]) << row[0];
        EXPECT_EQ(core->flow.sceneDone, row[3]) << row[0];
    }
    // With presentation on the scenes wait for the scene control.
    core->presentationOff = 0;
    core->flow.sceneState = 10;
    core->AnswerScenesOff();
    EXPECT_EQ(core->flow.sceneState, 10);
}

TEST_F(PhaseTest, ASubstitutionBreakLeavesItsRequestsForTheRestart) {
    PkbSubstitutionRecord good;
    good.pending = 1;
    good.order = 1;
    good.slotOff = 3;
    good.benchOn = 0;
    PkbSubstitutionRecord noBench = good;
    noBench.order = 2;
    noBench.benchOn = 4;
    PkbSubstitutionRecord noSlot = good;
    noSlot.order = 3;
    noSlot.slotOff = 7;
    core->states[1].requested = {noBench, good, noSlot};
    core->flow.sceneDone = 1;

    int32_t updates = 1;
    Open(PkbPhase::kSubstitution);
    EXPECT_EQ(core->flow.breakFlag, 1);
    EXPECT_EQ(core->flow.breakKind, 1);
    while (manager->GetRequestedKind(slot) != 3 && updates < 20) {
        manager->Step();
        ++updates;
        if (manager->GetSlot(slot)->kind == 3)
            break;
    }
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(core->flow.breakFlag, 0);
    // Neither carried out nor cancelled: the restart's substitutions swap the players.
    const std::vector<std::string> expected = {"drop 1 3", "clear off", "clear on"};
    std::vector<std::string> subs;
    for (const std::string& e : log) {
        if (e.rfind("carried", 0) == 0 || e.rfind("cancel", 0) == 0 || e.rfind("drop", 0) == 0 ||
            e.rfind("clear", 0) == 0) {
            subs.push_back(e);
        }
    }
    EXPECT_EQ(subs, expected);
    EXPECT_EQ(core->states[1].requested[1].pending, 1);
}

TEST_F(PhaseTest, PlayHoldLetsOnlyHeldScenesAct) {
    Open(PkbPhase::kPlay);
    auto* play = static_cast<PkbPlayPhase*>(Phase());
    EXPECT_EQ(play->GetSubState(), 0);
    EXPECT_EQ(Count("PlanPlayers"), 1);

    situation.situationWordB = 1;  // hold
    log.clear();
    manager->Step();
    EXPECT_EQ(log, std::vector<std::string>{"SyncSceneWait"});

    // Into sub-state 2, then 3, where a held update steps the held scene only.
    situation.situationWordB = 0;
    core->stoppageSceneStarts = true;
    core->flow.restartSceneRequest = 1;
    manager->Step();
    EXPECT_EQ(play->GetSubState(), 2);
    manager->Step();
    EXPECT_EQ(play->GetSubState(), 3);
    situation.situationWordB = 1;  // hold
    log.clear();
    manager->Step();
    EXPECT_EQ(log, (std::vector<std::string>{"SyncSceneWait", "StepSceneHeld"}));
    EXPECT_EQ(play->GetSubState(), 3);
}

TEST_F(PhaseTest, DeferredEventsOverrideTheSceneStart) {
    Open(PkbPhase::kPlay);
    auto* play = static_cast<PkbPlayPhase*>(Phase());
    core->stoppageSceneStarts = true;
    core->flow.restartSceneRequest = 1;
    // Two presentation requests without a wait: each runs in a frame, then the empty queue
    // hands back to play.
    core->PostRequest(0, -1);
    core->PostRequest(0, -1);
    manager->Step();
    EXPECT_EQ(play->GetSubState(), 7);
    EXPECT_EQ(core->flow.deferredEvents, 2);
    situation.situationWordB = 1;  // hold
    log.clear();
    manager->Step();
    EXPECT_EQ(log, (std::vector<std::string>{"SyncSceneWait", "StepEventsHeld"}));
    EXPECT_EQ(core->flow.deferredEvents, 2);
    situation.situationWordB = 0;
    core->flow.restartSceneRequest = 0;
    manager->Step();
    manager->Step();
    EXPECT_EQ(core->flow.deferredEvents, 0);
    EXPECT_EQ(play->GetSubState(), 7);
    manager->Step();
    EXPECT_EQ(play->GetSubState(), 0);
}

TEST_F(PhaseTest, AUserPromptAtARestartOpensTheSubstitutionBreak) {
    // Without the prompt a restart is no break.
    Open(PkbPhase::kPlay);
    situation.phase = 3;  // a decided restart
    manager->Step();
    EXPECT_EQ(situation.markByteB, 0);
    EXPECT_NE(manager->GetRequestedKind(slot), PkbPhase::kSubstitution);
    EXPECT_NE(manager->GetSlot(slot)->kind, PkbPhase::kSubstitution);
    // A foul left the user's player off the pitch: the prompt makes this restart the break,
    // and the phase is taken once.
    core->userPrompt = 1;
    manager->Step();
    EXPECT_EQ(core->GetUserPrompt(), 0);
    EXPECT_EQ(situation.markByteB, 1);
    manager->Step();
    EXPECT_EQ(manager->GetSlot(slot)->kind, PkbPhase::kSubstitution);
    EXPECT_NE(dynamic_cast<PkbSubstitutionPhase*>(Phase()), nullptr);
}

TEST_F(PhaseTest, FullTimeWritesTheResultOnce) {
    Open(PkbPhase::kPlay);
    auto* play = static_cast<PkbPlayPhase*>(Phase());
    situation.phase = 4;  // full time
    manager->Step();
    EXPECT_EQ(Count("WriteResult"), 1);
    EXPECT_EQ(core->flow.postMatchStage, 2);
    EXPECT_EQ(play->GetSubState(), 0);
    manager->Step();
    EXPECT_EQ(play->GetSubState(), 6);
    EXPECT_EQ(Count("WriteResult"), 1);
    manager->Step();  // sub-state 6 asks for the ending
    EXPECT_NE(dynamic_cast<PkbEndingPhase*>(Phase()), nullptr);
}

}  // namespace
}  // namespace phasetest
