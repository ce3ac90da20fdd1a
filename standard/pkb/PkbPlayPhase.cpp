/*
 * Runs the in-play part of a match as a state machine over subState_. Update advances it: 0
 * simulates play, 2 and 3 start and run a stoppage scene, 4 simulates on towards the next restart,
 * 5 waits for a break scene to finish, 6 asks for the ending phase and 7 works through deferred
 * events. The match core holds the simulation and the flow flags that the steps share, and the
 * presenter and HUD are driven alongside it. Two wipe gates must open before a restart is set up,
 * with gateLatch_ remembering the first. The drawing passes read the same sub-state to pick their
 * layers.
 */
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPhases.h"
#include "standard/pkb/effect/PkbTacticsService.h"

namespace {

PkbMatchLogic* MatchStep(const PkbPhase* phase) {
    return static_cast<PkbMatchLogic*>(phase->GetComponent(PkbMatchLogic::kId));
}
PkbTacticsService* Tactics(const PkbPhase* phase) {
    return static_cast<PkbTacticsService*>(phase->GetComponent(PkbTacticsService::kId));
}

}  // namespace

// Kind is 1 from Enter and 2 from RestartSetup, and both preparation calls get the same value.
// Tactics go in after the teams are prepared and before the kick-off is, and the opening step runs
// before the actions are applied.
void PkbPlayPhase::ApplyKickOff(int32_t kind) {
    PkbMatchCore* core = Core();
    core->ApplyAutoCommands();
    core->PrepareTeams(kind);
    Tactics(this)->ApplyTactics();
    core->PrepareKickOff(kind);
    core->RunOpeningStep();
    core->ApplyActions();
}

void PkbPlayPhase::Enter() {
    // Cleared first, so a phase entered again does not resume an old sub-state or a half-passed
    // gate.
    subState_ = 0;
    done_ = 0;
    gateLatch_ = 0;
    ApplyKickOff(1);
    PkbMatchPresenter* presenter = Presenter();
    presenter->ResetDisplays();
    presenter->SetupTeamDisplays();
    // Cleared after the kick-off, so whatever its opening step leaves in these flags is dropped as
    // well.
    PkbMatchCore::Flow& flow = Core()->flow;
    flow.stoppageProgress = 0;
    flow.stoppageScene = 0;
    flow.sceneFinished = 0;
}

void PkbPlayPhase::Leave() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    const int32_t next = GetNextKind();
    // Read before ClearPlayEffects, so RestPlayers gets the stoppage kind that play ended with.
    const int32_t stoppageKind = core->GetStoppageKind();
    // Only setup and substitution rest the players and run the coach; any other next phase, such
    // as the ending, leaves the core as it is. Play effects are cleared for setup alone.
    if (next == kSetup) {
        core->ClearPlayEffects();
        core->RestPlayers(stoppageKind);
        core->RunCoach();
    } else if (next == kSubstitution) {
        core->RestPlayers(stoppageKind);
        core->RunCoach();
    }
}

// Once the wipe gate has opened, the latch answers true without running it again, so callers can
// poll SecondGate over many frames. Code that gets through both gates must clear gateLatch_, or
// the next restart would skip the first gate.
bool PkbPlayPhase::FirstGate() {
    if (gateLatch_ != 0) {
        return true;
    }
    if (RunWipeGate()) {
        gateLatch_ = 1;
        return true;
    }
    return false;
}

void PkbPlayPhase::RestartSetup() {
    PkbMatchCore* core = Core();
    // The full kick-off preparation is repeated only while both fields are zero. Otherwise the
    // restart keeps the teams as prepared and goes straight on to placing the ball.
    if (core->flow.matchStage == 0 && core->flow.kickOffPrepared == 0) {
        ApplyKickOff(2);
    }
    core->PlaceBall();
    core->MarkRestart();
    core->RunPlayStep();
    Presenter()->SetupTeamDisplays();
    core->FinishRestart();
}

void PkbPlayPhase::AdvancePlay() {
    PkbMatchCore* core = Core();
    const int32_t phase = core->GetSituationPhase();
    // Phases 1 to 4 pass; 0 or 5, for instance, goes through EnsureInPlay before any player is
    // planned.
    if (phase < 1 || phase > 4) {
        core->EnsureInPlay();
    }
    if (core->IsRestartPending()) {
        core->ResetRestart(2);
    }
    core->PlanPlayers();
    core->MovePlayers();
    core->ResolveActions();
    core->ApplyActions();
}

void PkbPlayPhase::OpeningWipe() {
    PkbMatchCore::Flow& flow = Core()->flow;
    // The short circuit leaves the gates alone when no opening wipe is due. Without it, this call
    // could clear the latch that the restart code of the same step relies on.
    if (flow.openingWipe != 0 && FirstGate() && SecondGate()) {
        flow.openingWipe = 0;
        gateLatch_ = 0;
    }
}

void PkbPlayPhase::RunLogic(float speed, int32_t flag, bool hudUpdate) {
    PkbMatchCore* core = Core();
    // While wipeGate is set the whole logic step is held: nothing is stepped or committed, the
    // snapshot stays as it was, and a requested HUD update is skipped too.
    if (core->flow.wipeGate != 0) {
        return;
    }
    const int32_t result =
        core->flow.skip != 0 ? core->StepLogicFast() : core->StepLogic(speed, flag);
    if (hudUpdate) {
        Hud()->Update(0);
    }
    // Commit comes before the snapshot, so that the snapshot includes this step.
    core->CommitStep(result);
    core->UpdateSnapshot();
}

// Half time wins when both breaks are due: sceneState becomes 4 and breakKind 0. The stoppageScene
// flag stays set until Restart clears it, so the second break does not follow. On false no flag
// has changed and the caller goes on with a plain restart.
bool PkbPlayPhase::StartBreakScene() {
    PkbMatchCore::Flow& flow = Core()->flow;
    if (flow.halfTimeDue != 0) {
        flow.sceneState = 4;
        flow.breakKind = 0;
    } else if (flow.stoppageScene != 0) {
        flow.sceneState = 5;
        flow.breakKind = 1;
    } else {
        return false;
    }
    subState_ = 5;
    if (flow.presentation != 0) {
        Presenter()->ArmDisplay();
    }
    flow.halfTimeDue = 0;
    return true;
}

void PkbPlayPhase::PlayStep() {
    PkbMatchCore* core = Core();
    PkbMatchCore::Flow& flow = core->flow;
    PkbMatchPresenter* presenter = Presenter();
    AdvancePlay();
    core->TakeUserPrompt();
    if (core->IsPlayStopped()) {
        const int32_t phase = core->GetSituationPhase();
        if (phase == PkbMatchCore::kFullTime) {
            if (flow.postMatchStage == 2) {
                subState_ = 6;
            } else {
                // The result is copied and written only while resultWord is zero, whereas
                // DecidePostMatch is called on each full-time step until postMatchStage reaches 2.
                if (flow.resultWord == 0) {
                    core->ClearPlayEffects();
                    core->CopyStats();
                    core->WriteResult();
                }
                core->DecidePostMatch();
            }
        } else if (phase == PkbMatchCore::kRestart && core->IsSubstitutionBreak()) {
            // A substitution break leaves for its own phase without waiting for the wipe gates.
            RequestPhase(kSubstitution, 0);
            core->MarkRestart();
        } else if (phase == PkbMatchCore::kRestart && FirstGate()) {
            // The break is tried before SecondGate. A due break therefore enters sub-state 5 with
            // the latch normally still set, and Restart has only the second gate left to wait for.
            if (!StartBreakScene() && SecondGate()) {
                RestartSetup();
                gateLatch_ = 0;
            }
        }
    }
    OpeningWipe();
    RunLogic(flow.speedValue, 0, true);
    Tactics(this)->OnFrame();
    MatchStep(this)->FrameStep();
    presenter->Update();
    const int32_t scene = core->StepSceneChoice();
    core->UpdateEvents();
    // Sub-state 5 here means StartBreakScene began a break earlier in this step; a decider or
    // stoppage scene must not replace it.
    if (subState_ != 5) {
        if (flow.postMatchStage == 1) {
            if (core->RunDecider())
                subState_ = 2;
        } else if (flow.restartSceneRequest != 0) {
            if (core->RunStoppageScene())
                subState_ = 2;
        }
    }
    // A chosen scene's requests run first; without any it starts at once. A scene that starts
    // while other requests wait is their last one.
    if (flow.deferredEvents > 0) {
        if (scene != 0 && !core->IsRequestQueued(1)) {
            core->PostRequest(1, -1);
            core->SyncDeferredEvents();
        }
        subState_ = 7;
    } else if (scene != 0 && subState_ == 0) {
        subState_ = 2;
    }
    core->StepPresentation();
}

// Plays on after a stoppage scene, at fixedSpeed, until done_ is set. Later calls simulate nothing
// and only wait for the scene to end.
void PkbPlayPhase::PlayStepToRestart() {
    PkbMatchCore* core = Core();
    PkbMatchCore::Flow& flow = core->flow;
    PkbMatchPresenter* presenter = Presenter();
    if (done_ == 0) {
        AdvancePlay();
        if (core->IsPlayStopped()) {
            const int32_t phase = core->GetSituationPhase();
            if (phase == PkbMatchCore::kFullTime) {
                done_ = 1;
            } else if (phase == PkbMatchCore::kRestart && core->IsSubstitutionBreak()) {
                done_ = 1;
                core->MarkRestart();
            } else if (phase == PkbMatchCore::kRestart && FirstGate()) {
                // A due break ends the simulation even while the second gate is shut; the exit
                // code below can then start it through StartBreakScene.
                if (flow.halfTimeDue != 0 || flow.stoppageScene != 0) {
                    done_ = 1;
                }
                if (SecondGate()) {
                    RestartSetup();
                    done_ = 1;
                    gateLatch_ = 0;
                }
            }
        }
        OpeningWipe();
        RunLogic(flow.fixedSpeed, 1, false);
        Tactics(this)->OnFrame();
        MatchStep(this)->FrameStep();
        if (core->IsRestartTaken()) {
            done_ = 1;
            presenter->SetupRestartDisplays();
            core->FinishRestart();
        }
        presenter->Update();
        core->UpdateEvents();
    }
    Hud()->Update(0);
    // EndStoppageScene is asked only once done_ is set, and again on later calls until it agrees.
    // The order of exits matters: full time returns to 0 so that PlayStep handles the result, and
    // waiting events go before a break.
    if (done_ != 0 && core->EndStoppageScene()) {
        const int32_t phase = core->GetSituationPhase();
        const bool restart = phase == PkbMatchCore::kRestart;
        if (phase == PkbMatchCore::kFullTime) {
            subState_ = 0;
        } else if (restart && core->IsSubstitutionBreak()) {
            RequestPhase(kSubstitution, 0);
        } else if (flow.deferredEvents > 0) {
            subState_ = 7;
        } else if (!restart) {
            subState_ = 0;
        } else if (!StartBreakScene()) {
            subState_ = 0;
        }
    }
    core->StepPresentation();
}

void PkbPlayPhase::StoppageSceneStart() {
    PkbMatchCore* core = Core();
    // Tried on each update until the scene begins; meanwhile the sub-state stays 2 and the
    // presenter keeps updating.
    if (core->BeginStoppageScene()) {
        subState_ = 3;
        core->flow.stoppageProgress = 1;
    }
    Presenter()->Update();
    MatchStep(this)->FrameStep();
    core->StepPresentation();
}

void PkbPlayPhase::StoppageScene() {
    PkbMatchCore* core = Core();
    const bool finished = core->StepStoppageScene();
    MatchStep(this)->FrameStep();
    Presenter()->SceneHook();
    Hud()->Update(1);
    if (finished) {
        // A 1 left from an earlier scene would make PlayStepToRestart skip its simulation.
        done_ = 0;
        subState_ = 4;
        core->flow.stoppageProgress = 0;
    }
    core->StepPresentation();
}

void PkbPlayPhase::Restart() {
    PkbMatchCore* core = Core();
    PkbMatchCore::Flow& flow = core->flow;
    flow.stoppageScene = 0;
    // The gates are not polled until the break scene has finished. The remaining resets wait for
    // both gates, so a shut one simply repeats this on the next update.
    if (flow.sceneFinished == 0) {
        return;
    }
    if (FirstGate() && SecondGate()) {
        if (core->IsRestartStop()) {
            RestartSetup();
        }
        subState_ = 0;
        gateLatch_ = 0;
        if (flow.presentation != 0) {
            Presenter()->ClearDisplayFlag();
        }
        flow.sceneFinished = 0;
    }
}

void PkbPlayPhase::DeferredEvents() {
    PkbMatchCore* core = Core();
    // Read once, so the presenter and PlayEvent get the same event even if a call between them
    // changes currentEvent.
    const int32_t eventId = core->flow.currentEvent;
    Hud()->Update(0);
    Presenter()->UpdateFor(eventId);
    core->UpdateEvents();
    core->StepPresentation();
    core->PlayEvent(eventId);
    bool scene = false;
    // False keeps sub-state 7 for another update; true leaves it, for a scene (2) or for normal
    // play (0).
    if (core->NextEvent(&scene)) {
        subState_ = scene ? 2 : 0;
    }
}

void PkbPlayPhase::Update() {
    PkbMatchCore* core = Core();
    core->SyncSceneWait();
    // A hold freezes the state machine. Only a running scene (3) and deferred events (7) have a
    // held step of their own.
    if (core->IsPlayHeld()) {
        if (subState_ == 3) {
            core->StepSceneHeld();
        } else if (subState_ == 7) {
            core->StepEventsHeld();
        }
        return;
    }
    switch (subState_) {
        case 0:
            PlayStep();
            break;
        case 2:
            StoppageSceneStart();
            break;
        case 3:
            StoppageScene();
            break;
        case 4:
            PlayStepToRestart();
            break;
        case 5:
            Restart();
            break;
        case 6:
            // The sub-state stays 6, so the request is repeated on each update that is not held
            // until the phase is left.
            RequestPhase(kEnding, 0);
            Hud()->Update(0);
            break;
        case 7:
            DeferredEvents();
            break;
        default:
            break;
    }
}

void PkbPlayPhase::OnFrameUpdate() {
    // A running scene takes its picture from the slot passes instead, two of which draw only in
    // this sub-state.
    if (subState_ == 3) {
        return;
    }
    Presenter()->DrawMain(0);
    Hud()->Draw();
}

void PkbPlayPhase::OnPassSlot6() {
    PkbMatchCore* core = Core();
    PkbMatchPresenter* presenter = Presenter();
    PkbMatchHud* hud = Hud();
    // A running scene (3) uses the core's scene overlay in place of the presenter's, a break (5)
    // draws overlays without the match scene, and 6 draws nothing.
    switch (subState_) {
        case 0:
            core->DrawScene();
            presenter->DrawOverlay(0);
            hud->DrawOverlay();
            break;
        case 2:
            core->DrawScene();
            core->DrawWipeIn();
            core->DrawStoppage();
            presenter->DrawOverlay(0);
            hud->DrawOverlay();
            break;
        case 3:
            core->DrawScene();
            core->DrawWipeOut();
            core->DrawRestart();
            core->DrawSceneOverlay();
            hud->DrawOverlay();
            break;
        case 4:
            core->DrawScene();
            core->DrawWipeOut();
            core->DrawRestart();
            presenter->DrawOverlay(0);
            hud->DrawOverlay();
            break;
        case 5:
            presenter->DrawOverlay(0);
            hud->DrawOverlay();
            break;
        case 7:
            core->DrawScene();
            presenter->DrawOverlay(core->flow.currentEvent);
            hud->DrawOverlay();
            break;
        default:
            break;
    }
}

void PkbPlayPhase::OnPassOther() {
    PkbMatchCore* core = Core();
    switch (subState_) {
        case 2:
            Presenter()->SceneHook();
            core->StepSceneControl();
            break;
        case 3:
            core->StepSceneControl();
            break;
        case 7:
            core->StepEventScene();
            break;
        default:
            // The presenter's hook of the other sub-states does nothing.
            break;
    }
}

void PkbPlayPhase::OnPassSlot2() {
    if (subState_ == 3) {
        Core()->DrawSceneSlot2();
    }
}

void PkbPlayPhase::OnPassSlot3() {
    if (subState_ == 3) {
        Core()->DrawSceneSlot3();
    }
}
