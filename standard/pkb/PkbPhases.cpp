/*
 * Runs the match phases as small step machines: an Update does the work of the current step_ and
 * moves on by RequestPhase or, at the very end, Finish. Boot leads to set-up, set-up to play or
 * the substitution break, the break back to play, and the ending to finish. The phases meet in the
 * core's flow record, whose scene, break and gate fields outlive a single phase. RunWipeGate is
 * the shared wait between steps and has to be polled until it answers true.
 */
#include "standard/pkb/PkbPhases.h"

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr uint32_t kFadeBlack = 0xff000000u;
constexpr float kFadeSeconds = 0.2f;

// The cast is unchecked, so kId must belong to a component of exactly this kind; a null lookup
// stays null.
PkbMatchLogic* MatchStep(const PkbPhase* phase) {
    return static_cast<PkbMatchLogic*>(phase->GetComponent(PkbMatchLogic::kId));
}
PkbTacticsService* Tactics(const PkbPhase* phase) {
    return static_cast<PkbTacticsService*>(phase->GetComponent(PkbTacticsService::kId));
}

}  // namespace

// Base: what the phases reach of the match core and the match interface -------------------

PkbMatchCore* PkbPhase::Core() const {
    return static_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
}
PkbMatchHud* PkbPhase::Hud() const {
    return static_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
}
PkbMatchPresenter* PkbPhase::Presenter() const {
    return static_cast<PkbMatchPresenter*>(GetComponent(PkbMatchPresenter::kId));
}

// Polled once per update until it answers true. The gate counts 0 not started, 1 waiting, 2 open.
// With presentation off a single call runs 0, 1, 2 and back to 0 without touching a wipe; with it
// on, this method stops at 1 and passes only after the 2 has been written elsewhere.
bool PkbPhase::RunWipeGate() {
    PkbMatchCore::Flow& flow = Core()->flow;
    if (flow.wipeGate == 0) {
        flow.wipeGate = 1;
        if (flow.presentation != 0) {
            Presenter()->StartWipe(1);
        }
    }
    if (flow.presentation == 0) {
        flow.wipeGate = 2;
    }
    if (flow.wipeGate != 2) {
        return false;
    }
    // Reset on the way out so the next user starts afresh; the substitution break goes through
    // this same gate twice, in steps 1 and 4.
    flow.wipeGate = 0;
    if (flow.presentation != 0) {
        Presenter()->EndWipe(1);
    }
    return true;
}

void PkbPhase::EndPresenterWipe2() {
    PkbMatchPresenter* presenter = Presenter();
    // GetWipeValue reads 0 for a wipe already moving out, so neither that nor a wipe started with
    // value 1 is disturbed.
    if (presenter->GetWipeValue() == 2) {
        presenter->EndWipe(2);
    }
}

// The phase comes from new as a raw pointer, so whoever receives it owns it, and must expect null
// for an unknown kind.
PkbPhase* PkbCreatePhase(int32_t kind) {
    switch (kind) {
        case PkbPhase::kBoot:
            return new PkbBootPhase();
        case PkbPhase::kSetup:
            return new PkbSetupPhase();
        case PkbPhase::kPlay:
            return new PkbPlayPhase();
        case PkbPhase::kEnding:
            return new PkbEndingPhase();
        case PkbPhase::kFinish:
            return new PkbFinishPhase();
        case PkbPhase::kSubstitution:
            return new PkbSubstitutionPhase();
        default:
            return nullptr;
    }
}

// Boot --------------------------------------------------------------------------------------

void PkbBootPhase::Update() {
    // The first update only passes the time; the second sends the request, and step 2 keeps it
    // from being sent again.
    if (step_ == 0) {
        step_ = 1;
    } else if (step_ == 1) {
        RequestPhase(kSetup, 0);
        step_ = 2;
    }
}

// Set-up ------------------------------------------------------------------------------------

void PkbSetupPhase::Enter() {
    // Only start option 0 builds a match here. With any other value just step_ is reset, and
    // Update later requests no next phase.
    if (GetStartOption() == 0) {
        PkbMatchCore* core = Core();
        core->ResetMatch();
        PkbMatchPresenter* presenter = Presenter();
        presenter->Create(PkbMatchHeap(0));
        presenter->ResetDisplays();
        Hud()->Create(PkbMatchHeap(0));
        core->BeginSnapshots();
        core->ApplyOpeningCommands();
        PkbTacticsService* tactics = Tactics(this);
        tactics->OnMatchStart();
        tactics->ApplyTactics();
        core->PrepareKickOff(0);
        core->RunOpeningStep();
        core->ApplyActions();
    }
    step_ = 0;
}

void PkbSetupPhase::Update() {
    if (step_ == 0) {
        step_ = 1;
    } else if (step_ == 1) {
        if (GetStartOption() == 0) {
            // Parameter 2 opens the match in the substitution break; other values go straight to
            // play.
            RequestPhase(GetParameter() == 2 ? kSubstitution : kPlay, 0);
        }
        step_ = 2;
    }
    Hud()->Update(0);
    Presenter()->Update();
}

void PkbSetupPhase::OnFrameUpdate() {
    Hud()->Draw();
    Presenter()->DrawMain(0);
}

// Ending ------------------------------------------------------------------------------------

void PkbEndingPhase::Update() {
    PkbMatchCore* core = Core();
    PkbMatchCore::Flow& flow = core->flow;
    switch (step_) {
        case 0:
            EndPresenterWipe2();
            flow.ending = 1;
            flow.stoppageScene = 0;
            // The count drops before it is tested, so step 1 lasts 45 updates and the 45th moves
            // on.
            countdown_ = kHoldFrames;
            step_ = 1;
            break;
        case 1:
            if (--countdown_ <= 0) {
                step_ = 2;
                // Written once here; step 2 then waits for the field to read 11, a value this
                // phase does not set itself.
                flow.sceneState = 10;
                if (flow.presentation != 0) {
                    Presenter()->ArmDisplay();
                }
            }
            break;
        case 2:
            Hud()->Update(0);
            // Updated ahead of the test below, so a scene state changed through the presenter's
            // AnswerScenesOff call is seen in the same update.
            Presenter()->Update();
            // The order of the two conditions matters: RunWipeGate has side effects and must not
            // start a wipe before the scene has reached 11.
            if (flow.sceneState == 11 && RunWipeGate()) {
                step_ = 3;
                if (core->screenFade != nullptr) {
                    core->screenFade->StartFadeOut(kFadeBlack, kFadeSeconds);
                }
            }
            break;
        case 3:
            // Without a screen fade there is nothing to wait for.
            if (core->screenFade == nullptr || core->screenFade->IsCovered()) {
                // The screen is covered: the crowd fades out and the music stops.
                if (core->presentationOff == 0)
                    MatchStep(this)->FadeOutAll();
                // Runs once, whether or not the sound fade above was wanted, because step_ leaves
                // 3 right after it.
                MatchStep(this)->MatchEnd();
                step_ = 4;
            }
            break;
        case 4:
            // step_ stays at 4, so the request is repeated on each update for as long as this
            // phase is current.
            RequestPhase(kFinish, 0);
            break;
        default:
            break;
    }
}

void PkbEndingPhase::OnFrameUpdate() {
    Hud()->Draw();
    Presenter()->DrawMain(1);
}

void PkbEndingPhase::OnPassSlot6() {
    Presenter()->DrawOverlay(0);
}

// Finish ------------------------------------------------------------------------------------

void PkbFinishPhase::Update() {
    if (step_ == 0) {
        step_ = 1;
    } else if (step_ == 1) {
        // Must remain the last use of the object, as step_ no longer exists once it returns.
        Finish();  // destroys this phase
    }
}

// Substitution ------------------------------------------------------------------------------

void PkbSubstitutionPhase::Leave() {
    if (PkbMatchCore* core = Core()) {
        core->ClearPlayEffects();
    }
}

void PkbSubstitutionPhase::CarryOutRequests() {
    PkbMatchCore* core = Core();
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeamState* state = core->GetTeamState(side);
        PkbTeam* team = core->GetTeam(side);
        if (state == nullptr || team == nullptr) {
            continue;
        }
        PkbSubstitutionRecord records[PkbTeamState::kMaxSubstitutions];
        const int32_t count = state->ListRequested(records);
        // The second bound keeps the reads inside records should the count be larger than the
        // array.
        for (int32_t i = 0; i < count && i < PkbTeamState::kMaxSubstitutions; ++i) {
            const PkbSubstitutionRecord& r = records[i];
            PkbPlayer* off = team->GetPlayerBySlot(r.slotOff);
            PkbPlayer* on = team->GetBenchPlayer(r.benchOn);
            // A request with either player missing is passed over whole, so no entry is dropped
            // for half a swap.
            if (off == nullptr || on == nullptr) {
                continue;
            }
            // The request stays pending: the restart after the break swaps the players
            // (ApplySubstitutions), records the substitution and marks it done.
            core->DropPlayerEntry(side, r.slotOff);
            off->ClearCounter();
            on->ClearCounter();
        }
    }
}

void PkbSubstitutionPhase::Update() {
    PkbMatchCore::Flow& flow = Core()->flow;
    switch (step_) {
        case 0:
            EndPresenterWipe2();
            // Done in step 0, which runs once per break, so entries are dropped and counters
            // cleared a single time.
            CarryOutRequests();
            flow.breakFlag = 1;
            flow.breakKind = 1;
            flow.stoppageScene = 0;
            step_ = 1;
            break;
        case 1:
            if (RunWipeGate()) {
                // With 0 here the decrement in step 2 gives -1, so that step ends on its first
                // update, skip or not.
                countdown_ = 0;
                step_ = 2;
                if (flow.presentation != 0) {
                    Presenter()->ArmDisplay();
                }
            }
            break;
        case 2:
            if (--countdown_ <= 0 || flow.skip != 0) {
                step_ = 3;
            }
            Hud()->Update(0);
            break;
        case 3: {
            if (flow.skip != 0) {
                flow.sceneDone = 1;
            } else {
                const int32_t s = flow.sceneState;
                // These states are left to run on; anything else is forced to 7 on each update. A
                // state of 0 becomes 7, while 8 stays 8.
                if (s != 6 && s != 8 && s != 9 && s != 12 && s != 13 && s != 14) {
                    flow.sceneState = 7;
                }
            }
            // Tested after the skip branch, so a skip ends the scene in the same update. Scene
            // state and break flag are cleared before play is requested in step 4.
            if (flow.sceneDone != 0) {
                flow.sceneState = 0;
                flow.breakFlag = 0;
                step_ = 4;
            }
            Hud()->Update(0);
            Presenter()->Update();
            break;
        }
        case 4:
            if (RunWipeGate()) {
                RequestPhase(kPlay, 0);
                if (flow.presentation != 0) {
                    // Takes back the flag that ArmDisplay set in step 1; the display timer is not
                    // touched and keeps its count.
                    Presenter()->ClearDisplayFlag();
                }
            }
            break;
        default:
            break;
    }
}

void PkbSubstitutionPhase::OnFrameUpdate() {
    Hud()->Draw();
    Presenter()->DrawMain(1);
}

void PkbSubstitutionPhase::OnPassSlot6() {
    Presenter()->DrawOverlay(0);
}
