/*
 * Runs camera commands for a battle-system state, one at a time, until a final command passes
 * control to unit selection. Messages and the watching action both write the same pending word;
 * the driver takes it, clears it and calls the matching action, which ends itself so that the
 * driver resumes at the step it stored beforehand. Watching posts its own commands when the acting
 * unit is discovered and when it has then been out of sight long enough. There is no queue: a
 * command arriving before the last one is taken replaces it.
 */
#include "tarn/slg/core/aim/SlgSysStateInterceptCamera.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// Both limits are compared with sums of the time-step setting and must be exceeded, not just
// reached. At a step of 1, a sum of exactly 180 does not yet count as lost.
constexpr float kLostLimit = 180.0f;
constexpr float kDiscoveryDelay = 20.0f;

float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

SlgUnit* actingUnit() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetActingUnit() : nullptr;
}

// Without a battle system this gives 0, which keeps Watch from posting command 3 and makes command
// 6 skip the Overview action.
int firstSetting() {
    return g_pSlgSystem ? g_pSlgSystem->GetSettingWord(0) : 0;
}

// The second column is the number passed to CallAction and ChangeAction. Driver relies on the
// numbering: command n from 1 to 5 runs row n + 1, so command 3 runs Overview.
const KdActionRow kActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, Watch)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, CameraWork)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, CameraToTarget)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, Overview)},
    {nullptr, 5, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, ShotCamera)},
    {nullptr, 6, KD_ACTION_HANDLER(SlgSysStateInterceptCamera, CameraBack)},
    {nullptr, -1, nullptr},
};

}  // namespace

const KdMessageMapEntry SlgSysStateInterceptCamera::kMessageMap[] = {
    {100000, "SLG_SYS_STATE_INTERCEPT_CAMERA_ACTION_CHANGE",
     KdHandler(&SlgSysStateInterceptCamera::OnActionChange), "SlgSysStateInterceptCamera"},
    {100001, "SLG_SYS_STATE_INTERCEPT_ACTION_CAMERA_SYNC",
     KdHandler(&SlgSysStateInterceptCamera::OnCameraSync), "SlgSysStateInterceptCamera"},
    {100002, "SLG_SYS_STATE_INTERCEPT_ACTION_CAMERA_VIB_SYNC",
     KdHandler(&SlgSysStateInterceptCamera::OnVibrationSync), "SlgSysStateInterceptCamera"},
    {0, nullptr, nullptr, nullptr},
};

SlgSysStateInterceptCamera::SlgSysStateInterceptCamera(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, 27) {
    SetTag(YqMakeTag("SSIC"));
    if (request) {
        watchMode_ = request->ints[0];
        nextUnit_ = request->ints[1];
    }
    SetActionTable(kActions);
    AddMessageMap(kMessageMap);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("INTERCEPT_CAMERA");
}

// Messages are handled first so that a command arriving now is already pending when the actions
// run.
void SlgSysStateInterceptCamera::Phase1Begin() {
    ProcessMessages();
    Update();
}

void SlgSysStateInterceptCamera::Kill() {
    SlgSysState::Kill();
    LogEnd();
}

int SlgSysStateInterceptCamera::OnActionChange(KdMessageRecord* m) {
    pending_ = m->ints[0];
    // The unit and object are replaced for command 2 alone; other commands leave the previous pair
    // in place.
    if (pending_ == 2) {
        cameraUnit_ = m->ints[1];
        cameraObject_ = m->ints[2];
    }
    keep_ = m->ints[3];
    return 1;
}

int SlgSysStateInterceptCamera::OnCameraSync(KdMessageRecord* m) {
    pending_ = m->ints[0];
    shotKind_ = m->ints[1];
    shotValue_ = m->ints[2];
    shotUnit_ = m->ints[3];
    shotEntity_ = m->ints[4];
    shotMode_ = m->ints[5];
    pointA_ = {m->floats[0], m->floats[1], m->floats[2], 1.0f};
    pointB_ = {m->floats[3], m->floats[4], m->floats[5], 1.0f};
    shotHeight_ = m->floats[6];
    shotDistance_ = m->floats[7];
    return 1;
}

// Stores the two values without setting a pending command, so it neither wakes Driver nor ends
// Watch.
int SlgSysStateInterceptCamera::OnVibrationSync(KdMessageRecord* m) {
    vibration_[0] = m->floats[0];
    vibration_[1] = m->floats[1];
    return 1;
}

void SlgSysStateInterceptCamera::noteRun(int32_t command) {
    // Keeps the first 16 commands; later ones still run but are not recorded.
    if (runCount_ < 16)
        run_[runCount_++] = command;
}

void SlgSysStateInterceptCamera::Driver() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            step = watchMode_ ? 1 : 2;
            break;
        case 1:
            // The step is stored before the call so that Driver looks for a command once Watch
            // ends.
            step = 2;
            CallAction(1);
            break;
        case 2: {
            if (!pending_)
                break;
            // Mode 1 returns to watching after each command. Any other nonzero mode watches once
            // and then waits for messages.
            if (watchMode_ == 1)
                step = 1;
            const int32_t command = pending_;
            pending_ = 0;
            if (command >= 1 && command <= 5) {
                noteRun(command);
                // Commands 1..5 run actions 2..6.
                CallAction(command + 1);
            } else if (command == 6) {
                noteRun(6);
                // Overrides the return to watching set above: once Overview ends, or at once if it
                // is skipped, the next step hands over to unit selection.
                step = 4;
                if (firstSetting() != 0)
                    CallAction(4);
            }
            break;
        }
        case 4: {
            SlgSysChangeStateSelectUnit select;
            select.SetInt(0, nextUnit_);
            select.Send();
            MarkFinished();
            EndAction();
            step = 5;
            break;
        }
        default:
            break;
    }
}

void SlgSysStateInterceptCamera::Watch() {
    SlgUnit* unit = actingUnit();
    // A command from a message takes precedence over watching; it stays pending for Driver to
    // take.
    if (pending_ || !unit) {
        EndAction();
        return;
    }
    const int d = SlgScoutIsUnitDiscovered(unit->GetUnitId(), -1, unit->GetSide());
    // Discovery raises the alert at once on the first frame, otherwise after the delay has passed
    // 20. Counting from 0 at a step of 1, the sum must reach 21, and the test sees it on the
    // following run.
    if (!alerted_ && d && (discoveryDelay_ > kDiscoveryDelay || firstFrame_)) {
        lostTime_ = 0.0f;
        pending_ = 1;
        alerted_ = 1;
        keep_ = firstFrame_;
        EndAction();
        return;
    }
    // The sum restarts only when a new alert is raised, not when the unit is seen again. Out of
    // sight for 100, seen, then out of sight for 81 gives 181 and passes the limit.
    if (alerted_ && !d)
        lostTime_ += frameStep();
    if (!alerted_ || d || lostTime_ <= kLostLimit || firstSetting() == 0) {
        // Follow the scouting server's current target (no battle camera turns to it yet).
        SlgScoutServer* scout = SlgScoutServer::GetInstance();
        const bool target = scout && (scout->targetUnit != -1 || scout->targetObject != 0);
        // The delay grows while the scouting server has a target and falls back to 0 when it has
        // none, so short sightings do not add up.
        if (target) {
            if (!firstFrame_)
                discoveryDelay_ += frameStep();
        } else if (!(firstFrame_ && scout && scout->thirdUnit != -1 && d)) {
            discoveryDelay_ = 0.0f;
        }
        firstFrame_ = 0;
        return;
    }
    // Command 3 makes Driver run Overview. Clearing the alert lets a later discovery raise it
    // again.
    pending_ = 3;
    alerted_ = 0;
    keep_ = 1;
    EndAction();
}

void SlgSysStateInterceptCamera::CameraWork() {
    int32_t& step = Step();
    switch (step) {
        case 0:
            if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
                scout->ClearTarget();
            step = 1;
            break;
        case 1:
            // Camera work A runs with the keep word (the battle has no camera work yet: done).
            step = 2;
            break;
        case 2:
            // Without a battle system there is nothing to wait for, so the action ends instead of
            // blocking Driver.
            if (!g_pSlgSystem || g_pSlgSystem->IsCameraWorkDone())
                EndAction();
            break;
        default:
            break;
    }
}

void SlgSysStateInterceptCamera::CameraToTarget() {
    int32_t& step = Step();
    // The test uses the step before the increment: the first run sees 0 and stays, the second sees
    // 1 and ends.
    if (step++ >= 1)
        EndAction();
}

void SlgSysStateInterceptCamera::Overview() {
    int32_t& step = Step();
    switch (step) {
        // Two runs pass before the camera is asked whether it is done, so the earliest end is on
        // the third run.
        case 0:
        case 1:
            ++step;
            break;
        case 2:
            if (!g_pSlgSystem || g_pSlgSystem->IsCameraWorkDone())
                EndAction();
            break;
        default:
            break;
    }
}

void SlgSysStateInterceptCamera::ShotCamera() {
    int32_t& step = Step();
    if (step == 0) {
        step = 1;
        return;
    }
    // No action camera exists: the shot camera's placement is kept, nothing moves.
    EndAction();
}

void SlgSysStateInterceptCamera::CameraBack() {
    int32_t& step = Step();
    // Ends on its second run, after which Driver can take the next command.
    if (step++ >= 1)
        EndAction();
}
