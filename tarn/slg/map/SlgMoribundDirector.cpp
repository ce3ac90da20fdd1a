/*
 * Plays a short camera scene for the acting unit once its hit points are zero. Request stores the
 * unit's id and the blow's direction and arms the scene; Phase2Begin then moves it from camera
 * setup through the voice to the close. The unit is looked up again by id on each active call, so
 * one that has disappeared is handled there.
 */
#include "tarn/slg/map/SlgMoribundDirector.h"

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {
SlgMoribundDirector* g_director = nullptr;
void (*g_voice)(int32_t, int32_t) = nullptr;
constexpr uint32_t kBattleTask = 0x20000000;
}  // namespace

SlgMoribundDirector* SlgMoribundDirector::GetInstance() {
    return g_director;
}

void SlgMoribundDirector::SetVoiceHook(void (*voice)(int32_t, int32_t)) {
    g_voice = voice;
}

SlgMoribundDirector::SlgMoribundDirector(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SMDR"));
    if (g_director)
        YqPrintWarning("[WRR] multi create SlgMoribundDirector");
    g_director = this;
    // Phase 2 stays enabled while the task lives; `active` decides whether there is work.
    ClearFlags(kSkipPhase2);
    SetFlags(kBattleTask);
}

SlgMoribundDirector::~SlgMoribundDirector() {
    if (g_director == this)
        g_director = nullptr;
}

void SlgMoribundDirector::Kill() {
    if (GetFlags() & kKilled)
        return;
    // The instance is unregistered here already, so GetInstance stops returning a killed task
    // before its destructor runs.
    if (g_director == this)
        g_director = nullptr;
    KdUnit::Kill();
}

void SlgMoribundDirector::Request(int32_t id, const SvVector* d) {
    SlgDamageUnit* u = SlgDamageFindUnit(id);
    if (!u || !u->IsActingUnit())
        return;
    unitId = id;
    // A null direction falls back to +z. The w is cleared because this is a displacement, not a
    // point.
    direction = d ? *d : SvVector{0.0f, 0.0f, 1.0f, 0.0f};
    direction.w = 0.0f;
    SvVec3Normalize(&direction, &direction);
    // A request made during a running scene starts it over from the camera setup.
    step = 0;
    active = 1;
}

void SlgMoribundDirector::Phase2Begin() {
    if (!active)
        return;
    SlgActionCamera* camera = SlgActionCamera::GetInstance();
    SlgDamageUnit* u = SlgDamageFindUnit(unitId);
    switch (step) {
        case 0: {
            // A missing unit, or one that still has hit points, goes to the closing step without
            // starting a camera.
            if (!u || u->GetHp() != 0) {
                step = 2;
                return;
            }
            camera = SlgActionCamera::Start();
            if (!camera) {
                step = 2;
                return;
            }
            SvVector look, side;
            u->GetDamagePosition(&look);
            // `side` lies one unit from the damage position on the line of the blow; as a point it
            // needs a w of 1.
            SvVec3Diff(&side, &look, &direction);
            side.w = 1.0f;
            camera->SetDistanceViewSafe(&side, &look, 1, 25.0f, 20.0f);
            camera->cameraKind = 2;
            camera->StartTimer(1);
            camera->Activate();
            step = 1;
            return;
        }
        case 1:
            // A missing camera does not hold the scene: the wait is skipped and the step moves on.
            if (camera && !camera->IsTimeUp(2, 75))
                return;
            if (u && g_voice) {
                const BmMember* m = u->GetDamageMember();
                // A missing hook, unit or member only leaves the voice out; the step advances all
                // the same.
                if (m)
                    g_voice(u->IsVehicle() ? m->GetVehicleId() : m->GetCharId(), 41);
            }
            step = 2;
            return;
        default:
            // The timer is not restarted after the voice, so 150 counts from the same start as 75.
            if (camera && !camera->IsTimeUp(2, 150))
                return;
            SlgActionCamera::End();
            unitId = -1;
            step = 0;
            active = 0;
            return;
    }
}
