#pragma once
// The six game-phase kinds: boot, set-up, match play, ending, finish and substitution break.
#include <cstdint>

#include "standard/pkb/core/PkbPhase.h"

// A new phase object of kind 1..6; null for any other kind. The engine root installs it as the
// phase manager's constructor (PkbPhaseManager::SetPhaseFactory).
PkbPhase* PkbCreatePhase(int32_t kind);

class PkbBootPhase : public PkbPhase {
  public:
    void Enter() override { step_ = 0; }
    void Leave() override {}
    void Update() override;
    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = 0;
};

class PkbSetupPhase : public PkbPhase {
  public:
    void Enter() override;
    void Leave() override {}
    void Update() override;
    void OnFrameUpdate() override;
    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = 0;
};

class PkbEndingPhase : public PkbPhase {
  public:
    static constexpr int32_t kHoldFrames = 45;
    void Enter() override { step_ = 0; }
    void Leave() override {}
    void Update() override;
    void OnFrameUpdate() override;
    void OnPassSlot6() override;
    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = 0;
    int32_t countdown_ = 0;
};

class PkbFinishPhase : public PkbPhase {
  public:
    void Enter() override { step_ = 0; }
    void Leave() override {}
    void Update() override;

  private:
    int32_t step_ = 0;
};

class PkbSubstitutionPhase : public PkbPhase {
  public:
    void Enter() override { step_ = 0; }
    void Leave() override;
    void Update() override;
    void OnFrameUpdate() override;
    void OnPassSlot6() override;
    int32_t GetStep() const { return step_; }

  private:
    void CarryOutRequests();
    int32_t step_ = 0;
    int32_t countdown_ = 0;
};

class PkbPlayPhase : public PkbPhase {
  public:
    void Enter() override;
    void Leave() override;
    void Update() override;
    void OnFrameUpdate() override;
    void OnPassSlot6() override;
    void OnPassOther() override;
    void OnPassSlot2() override;
    void OnPassSlot3() override;
    int32_t GetSubState() const { return subState_; }

  private:
    void PlayStep();
    void PlayStepToRestart();
    void StoppageSceneStart();
    void StoppageScene();
    void Restart();
    void DeferredEvents();
    // The shared head of the play steps: into play, plan, move, resolve, apply.
    void AdvancePlay();
    void OpeningWipe();
    void RunLogic(float speed, int32_t flag, bool hudUpdate);
    void RestartSetup();
    void ApplyKickOff(int32_t kind);
    bool FirstGate();
    bool SecondGate() { return RunWipeGate(); }
    // A due half time (scene 4, break 0) or a stoppage scene (scene 5, break 1) moves to
    // sub-state 5; false when neither is due.
    bool StartBreakScene();

    int32_t subState_ = 0;
    uint8_t done_ = 0;
    uint8_t gateLatch_ = 0;
};
