#pragma once
// Component 3, the match core: clock, pitch, teams and the match flow that the game phases
// drive; and component 5, the per-frame match logic step. The play logic is not in place yet:
// the flow operations keep the flow fields consistent and answer "nothing happened".
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbTeam.h"

class ScreenFade;

class PkbMatchCore : public PkbComponent {
  public:
    static constexpr int32_t kId = 3;

    // The situation's phase: 0 idle, 1 in play, 2 stopped, 3 restart decided, 4 full time.
    enum SituationPhase : int32_t {
        kIdle = 0,
        kInPlay = 1,
        kStopped = 2,
        kRestart = 3,
        kFullTime = 4
    };

    // Flow fields read and written by the game phases.
    struct Flow {
        uint8_t presentation = 0;
        int32_t wipeGate = 0;  // 0 idle, 1 wipe requested, 2 screen covered
        int32_t sceneState = 0;
        uint8_t skip = 0;
        uint8_t sceneDone = 0;
        uint8_t breakFlag = 0;
        uint8_t ending = 0;
        uint8_t breakKind = 0;
        uint8_t stoppageScene = 0;
        uint8_t sceneFinished = 0;
        int32_t stoppageProgress = 0;
        uint8_t halfTimeDue = 0;
        uint8_t openingWipe = 0;
        uint8_t restartSceneRequest = 0;
        uint8_t kickOffPrepared = 0;
        int32_t postMatchStage = 0;  // 0 none, 1 decider running, 2 finished
        uint8_t deciderNeeded = 0;
        int32_t matchStage = 0;
        int32_t deferredEvents = 0;
        int32_t currentEvent = 0;
        int32_t resultWord = 0;  // first word of the result block
        float speedValue = 1.0f;
        float fixedSpeed = 1.0f;
        // The situation (its view is not bound yet).
        int32_t situationPhase = kIdle;
        uint8_t situationBreak = 0;
        uint8_t situationHold = 0;
        int32_t stoppageKind = 0;
        uint8_t restartMarked = 0;
    };
    Flow flow;
    // The application's screen fade, for the ending; null when the match runs without one.
    ScreenFade* screenFade = nullptr;

    virtual PkbTeam* GetTeam(int32_t index) {
        if (index == -1)
            index = 0;
        return (index == 0 || index == 1) ? &teams_[index] : nullptr;
    }
    virtual PkbTeamState* GetTeamState(int32_t index) {
        if (index == -1)
            index = 0;
        return (index == 0 || index == 1) ? &teamStates_[index] : nullptr;
    }
    // Removes a line-up slot from the side's player-entry list.
    virtual void DropPlayerEntry(int32_t side, int32_t slot) {
        (void)side;
        (void)slot;
    }

    // Set-up and opening.
    virtual void ResetMatch() {
        flow = Flow();
        flow.openingWipe = 1;
    }
    virtual void BeginSnapshots() { flow.restartMarked = 1; }
    virtual void ApplyOpeningCommands() {}
    virtual void ApplyAutoCommands() {}
    virtual void PrepareTeams(int32_t kind) { (void)kind; }
    virtual void PrepareKickOff(int32_t kind) {
        (void)kind;
        flow.kickOffPrepared = 1;
    }
    virtual void RunOpeningStep() {}
    // Play and restart.
    virtual void ApplyActions() {}
    virtual void EnsureInPlay() {
        if (flow.situationPhase == kIdle)
            flow.situationPhase = kInPlay;
    }
    virtual void ResetRestart(int32_t kind) {
        (void)kind;
        flow.restartMarked = 0;
    }
    virtual void PlanPlayers() {}
    virtual void MovePlayers() {}
    virtual void ResolveActions() {}
    virtual bool IsPlayStopped() {
        return flow.situationPhase == kRestart || flow.situationPhase == kFullTime;
    }
    virtual void PlaceBall() {}
    virtual void MarkRestart() { flow.restartMarked = 1; }
    virtual void RunPlayStep() {}
    virtual void FinishRestart() {}
    virtual bool IsRestartTaken() { return false; }
    virtual bool IsRestartStop() {
        return flow.situationPhase == kRestart && flow.situationBreak == 0;
    }
    // Stoppage and end.
    virtual void ClearPlayEffects() {}
    virtual void RestPlayers(int32_t kind) { (void)kind; }
    virtual void CopyStats() {}
    virtual void WriteResult() { flow.resultWord = 1; }
    virtual void DecidePostMatch() {
        if (flow.postMatchStage == 0)
            flow.postMatchStage = flow.deciderNeeded ? 1 : 2;
    }
    virtual bool RunDecider() { return false; }
    // Logic steps; the run's result goes to CommitStep.
    virtual int32_t StepLogic(float speed, int32_t flag) {
        (void)speed;
        (void)flag;
        return 0;
    }
    virtual int32_t StepLogicFast() { return 0; }
    virtual void CommitStep(int32_t result) { (void)result; }
    virtual void UpdateSnapshot() {}
    virtual void UpdateEvents() {}
    // Scenes and events.
    virtual void StepPresentation() {}
    virtual void SyncSceneWait() {}
    virtual bool RunStoppageScene() { return false; }
    virtual bool BeginStoppageScene() { return true; }
    virtual bool StepStoppageScene() { return true; }
    virtual bool EndStoppageScene() { return true; }
    virtual void PlayEvent(int32_t eventId) { (void)eventId; }
    // True when the current event is done; *stoppageScene tells whether a scene follows.
    virtual bool NextEvent(bool* stoppageScene) {
        if (flow.deferredEvents > 0)
            --flow.deferredEvents;
        *stoppageScene = false;
        return flow.deferredEvents == 0;
    }
    virtual void StepSceneHeld() {}
    virtual void StepEventsHeld() {}
    virtual void StepSceneControl() {}
    virtual void StepEventScene() {}
    // Draws.
    virtual void DrawScene() {}
    virtual void DrawStoppage() {}
    virtual void DrawRestart() {}
    virtual void DrawSceneOverlay() {}
    virtual void DrawSceneSlot2() {}
    virtual void DrawSceneSlot3() {}

  private:
    PkbTeam teams_[2];
    PkbTeamState teamStates_[2];
};

// Component 5: the per-frame match logic step and the match end.
class PkbMatchStep : public PkbComponent {
  public:
    static constexpr int32_t kId = 5;
    virtual void FrameStep() {}
    virtual void MatchEnd() {}
};
