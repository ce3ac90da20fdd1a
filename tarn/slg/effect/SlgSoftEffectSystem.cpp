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

// The lists not built yet refuse their kinds; each says so once.
int32_t unbuilt(bool* said, const char* list) {
    if (!*said) {
        *said = true;
        YqPrintWarning("[SlgEffectManager] the %s list plays no soft effects yet.\n", list);
    }
    return -1;
}
bool g_saidGunFire = false;
bool g_saidTrail = false;
bool g_saidHit = false;

}  // namespace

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
        bind(nullptr);
        if (ResourceServer* server = ResourceServer::GetInstance()) {
            if (resourceState_ != 0)
                server->DisableResource(resourceId_);
            server->DestroyResource(resourceId_);
        }
        resourceId_ = 0;
    }
    general_.Clear();
}

void SlgSoftEffectSystem::bind(KdContainer* data) {
    general_.BindResources(data);
}

void SlgSoftEffectSystem::EnableResource() {
    if (resourceState_ != 0 || !resourceId_)
        return;
    RcsvEnableResource(resourceId_);
    resourceState_ = 1;
}

int32_t SlgSoftEffectSystem::CreateGunFire(int32_t, KdEntity*, int32_t) {
    if (flags_ & kCreateDisabled)
        return -1;
    return unbuilt(&g_saidGunFire, "gun-fire");
}

int32_t SlgSoftEffectSystem::CreateShotTrail(int32_t, const SvVector*) {
    if (flags_ & kCreateDisabled)
        return -1;
    return unbuilt(&g_saidTrail, "shot trail");
}

int32_t SlgSoftEffectSystem::CreateHitEffect(int32_t, const HitEffectRequest*) {
    if (flags_ & kCreateDisabled)
        return -1;
    return unbuilt(&g_saidHit, "hit effect");
}

int32_t SlgSoftEffectSystem::CreateGeneralEffect(int32_t kind, int32_t owner) {
    if (flags_ & kCreateDisabled)
        return -1;
    return general_.Create(kind, owner);
}

int SlgSoftEffectSystem::Stop(int32_t handle, int, float) {
    return general_.Stop(handle);
}

int SlgSoftEffectSystem::Contains(int32_t handle) const {
    return general_.Contains(handle);
}

int SlgSoftEffectSystem::SetPosition(int32_t handle, const SvVector* position) {
    return general_.SetPosition(handle, position);
}

int SlgSoftEffectSystem::SetDirection(int32_t, const SvVector*) {
    return 0;
}

int SlgSoftEffectSystem::Count() const {
    return general_.Count();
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

void SlgSoftEffectSystem::Phase2Begin() {
    if (flags_ & kUpdateDisabled)
        return;
    const bool measure = performanceOn();
    const uint64_t start = measure ? YqTimerGetElapsed(1) : 0;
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
    general_.Update(dt);
    if (measure && performanceOn())
        updateTime_ = float(YqTimerGetElapsed(1) - start) * 0.001f;
}

void SlgSoftEffectSystem::DrawBegin() {
    if (flags_ & kDrawDisabled)
        return;
    const bool measure = performanceOn();
    const uint64_t start = measure ? YqTimerGetElapsed(1) : 0;
    SvEnv* previous = SvGetCurrentEnv();
    if (SvEnv* env = g_pEnvServer ? g_pEnvServer->GetRoot(1) : nullptr) {
        SvSetCurrentEnv(env);
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env))
            attr->filterMode = 1;
    }
    general_.Draw();
    SvSetCurrentEnv(previous);
    if (measure)
        drawTime_ = float(YqTimerGetElapsed(1) - start) * 0.001f;
}
