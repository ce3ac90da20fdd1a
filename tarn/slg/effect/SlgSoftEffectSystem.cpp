/*
 * Puts four effect lists behind one task. A create call goes to one list and returns the handle
 * that list gives; Stop, Contains and SetPosition later ask the lists for that handle. The shared
 * effect file moves through resourceState_: 0 until EnableResource asks for it, 1 while it loads,
 * 2 once Phase2Begin has seen it loaded. Phase2Begin steps the effects and DrawBegin draws them,
 * each held back by its own flag bit, while a third bit stops creation only.
 */
#include "tarn/slg/effect/SlgSoftEffectSystem.h"

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/YqTimer.h"

namespace {

bool performanceOn() {
    return SlgIsDebugSwitchOn("Slg Debug", "Draw Effect Performance") != 0;
}

}  // namespace

// The cast gives null for null data as well as for a container of another type, so both end in a
// null texture.
SvObject* SlgSoftEffectTexture(KdContainer* data) {
    auto* mlx = dynamic_cast<KdMlxResource*>(data);
    return mlx ? mlx->GetSharedTexture() : nullptr;
}

SvModel* SlgSoftEffectModel(KdContainer* data, int32_t index) {
    auto* mlx = dynamic_cast<KdMlxResource*>(data);
    return mlx ? reinterpret_cast<SvModel*>(mlx->GetPart(wj_multimodel::kModels, index)) : nullptr;
}

SlgSoftEffectSystem::SlgSoftEffectSystem(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SPEM"));
    resourceId_ = RcsvCreateResource(kRcsvTypeMlx, "/data/resource/effect", "soft_effect.mlx");
    ClearFlags(kSkipPhase2 | kSkipDraw);
}

SlgSoftEffectSystem::~SlgSoftEffectSystem() {
    if (resourceId_) {
        // The lists are handed null before the resource whose objects they were given is
        // destroyed.
        bind(nullptr);
        if (ResourceServer* server = ResourceServer::GetInstance()) {
            // States 1 and 2 both mean that EnableResource has run, so the disable matches that
            // one enable; in state 0 there is nothing to undo.
            if (resourceState_ != 0)
                server->DisableResource(resourceId_);
            server->DestroyResource(resourceId_);
        }
        resourceId_ = 0;
    }
    general_.Clear();
    hits_.Clear();
    trails_.Clear();
    gunFire_.Clear();
}

void SlgSoftEffectSystem::bind(KdContainer* data) {
    gunFire_.BindResources(data);
    trails_.BindResource(data);
    hits_.BindResource(data);
    general_.BindResources(data);
}

// Works once: later calls find state 1 or 2 and return, which keeps a single enable for the
// destructor to undo.
void SlgSoftEffectSystem::EnableResource() {
    if (resourceState_ != 0 || !resourceId_)
        return;
    RcsvEnableResource(resourceId_);
    resourceState_ = 1;
}

int32_t SlgSoftEffectSystem::CreateGunFire(int32_t type, KdEntity* unit, int32_t repeat) {
    return (flags_ & kCreateDisabled) ? -1 : gunFire_.Create(type, unit, repeat);
}

int32_t SlgSoftEffectSystem::CreateShotTrail(int32_t type, const SvVector* position) {
    return (flags_ & kCreateDisabled) ? -1 : trails_.Create(type, position);
}

int32_t SlgSoftEffectSystem::CreateHitEffect(int32_t kind, const HitEffectRequest* request) {
    return (flags_ & kCreateDisabled) ? -1 : hits_.Create(kind, request);
}

int32_t SlgSoftEffectSystem::CreateGeneralEffect(int32_t kind, int32_t owner) {
    return (flags_ & kCreateDisabled) ? -1 : general_.Create(kind, owner);
}

// The first list that owns the handle stops it: a trail fades or shrinks over the time (at once
// without one), a flash or a hit is removed, a general effect ends as its kind decides.
int SlgSoftEffectSystem::Stop(int32_t handle, int fade, float time) {
    if (trails_.Contains(handle))
        return trails_.Stop(handle, fade, time);
    if (gunFire_.Contains(handle))
        return gunFire_.Remove(handle);
    if (hits_.Contains(handle))
        return hits_.Stop(handle);
    // The general list is the fallback and is not asked first, so a handle that no list holds also
    // ends here and gets this list's answer.
    return general_.Stop(handle);
}

int SlgSoftEffectSystem::Contains(int32_t handle) const {
    return gunFire_.Contains(handle) || trails_.Contains(handle) || hits_.Contains(handle) ||
                   general_.Contains(handle)
               ? 1
               : 0;
}

// Gun fire has no branch here: a handle of that list falls through to the general list, whose
// answer is returned.
int SlgSoftEffectSystem::SetPosition(int32_t handle, const SvVector* position) {
    if (trails_.Contains(handle))
        return trails_.SetPosition(handle, position);
    if (hits_.Contains(handle))
        return hits_.SetPosition(handle, position);
    return general_.SetPosition(handle, position);
}

int SlgSoftEffectSystem::SetDirection(int32_t handle, const SvVector* direction) {
    return hits_.SetDirection(handle, direction);
}

int SlgSoftEffectSystem::Count() const {
    return gunFire_.Count() + trails_.Count() + hits_.Count() + general_.Count();
}

void SlgSoftEffectSystem::SetCreateDisabled(int on) {
    flags_ = on ? (flags_ | kCreateDisabled) : (flags_ & ~kCreateDisabled);
}

void SlgSoftEffectSystem::SetUpdateDisabled(int on) {
    flags_ = on ? (flags_ | kUpdateDisabled) : (flags_ & ~kUpdateDisabled);
}

void SlgSoftEffectSystem::SetDrawDisabled(int on) {
    flags_ = on ? (flags_ | kDrawDisabled) : (flags_ & ~kDrawDisabled);
}

// With updates disabled the load check is skipped too, so a file that finishes loading meanwhile
// is bound only after updates are allowed again.
void SlgSoftEffectSystem::Phase2Begin() {
    if (flags_ & kUpdateDisabled)
        return;
    const bool measure = performanceOn();
    const uint64_t start = measure ? YqTimerGetElapsed(1) : 0;
    // Polled in each update while in state 1. The bind comes before the list updates, so they
    // already run with the resource in the same frame. State 2 ends the polling even if the server
    // gave no object.
    if (resourceState_ == 1 && resourceId_) {
        ResourceServer* server = ResourceServer::GetInstance();
        if (server && server->GetResourceStatus(resourceId_) == kRcsvStatusLoaded) {
            resource_ = server->GetObject(resourceId_);
            if (resource_)
                bind(resource_);
            resourceState_ = 2;
        }
    }
    const float dt = SlgFrameStep() * 0.5f;
    gunFire_.Update(dt);
    trails_.Update(dt);
    hits_.Update(dt);
    general_.Update(dt);
    // Both tests count: `start` is a real reading only if the switch was on at the beginning, and
    // a switch turned off during the update leaves the last time standing.
    if (measure && performanceOn())
        updateTime_ = float(YqTimerGetElapsed(1) - start) * 0.001f;
}

void SlgSoftEffectSystem::DrawBegin() {
    if (flags_ & kDrawDisabled)
        return;
    const bool measure = performanceOn();
    const uint64_t start = measure ? YqTimerGetElapsed(1) : 0;
    // The current environment is remembered and put back after the draws, so later drawing does
    // not run under root 1. Without a server or a root the effects draw under the environment
    // already set.
    SvEnv* previous = SvGetCurrentEnv();
    if (SvEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr) {
        SvSetCurrentEnv(env);
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env))
            attr->filterMode = 1;
    }
    gunFire_.Draw();
    trails_.Draw();
    general_.Draw();
    hits_.Draw();
    SvSetCurrentEnv(previous);
    if (measure)
        drawTime_ = float(YqTimerGetElapsed(1) - start) * 0.001f;
}
