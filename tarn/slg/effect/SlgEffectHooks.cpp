#include "tarn/slg/effect/SlgEffectHooks.h"

#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

const SlgEffectUnitHooks kNoUnitHooks = {};
const SlgEffectUnitHooks* g_unitHooks = &kNoUnitHooks;
void (*g_receiver)(const SlgEffectNotice&) = nullptr;
bool g_droppedNotice = false;
SlgDesignedEffects g_real;
SlgDesignedEffects* g_designed = &g_real;
SlgQuadBatch g_realBatch;
SlgQuadBatch* g_batch = &g_realBatch;

BmEffectManager* bm() {
    return BmEffectManager::GetInstance();
}

}  // namespace

void SlgSetEffectUnitHooks(const SlgEffectUnitHooks* hooks) {
    g_unitHooks = hooks ? hooks : &kNoUnitHooks;
}

const SlgEffectUnitHooks& SlgGetEffectUnitHooks() {
    return *g_unitHooks;
}

void SlgSetEffectNoticeReceiver(void (*receiver)(const SlgEffectNotice&)) {
    g_receiver = receiver;
}

void SlgPostEffectNotice(const SlgEffectNotice& notice) {
    if (g_receiver) {
        g_receiver(notice);
        return;
    }
    if (!g_droppedNotice) {
        g_droppedNotice = true;
        YqPrintWarning("[SlgEffectManager] no battle interface: effect notices are dropped.\n");
    }
}

void SlgSetDesignedEffects(SlgDesignedEffects* designed) {
    g_designed = designed ? designed : &g_real;
}

SlgDesignedEffects& SlgGetDesignedEffects() {
    return *g_designed;
}

int SlgDesignedEffects::Exists() {
    return bm() ? 1 : 0;
}

int32_t SlgDesignedEffects::NewHandle() {
    return bm() ? bm()->NewHandle() : -1;
}

int SlgDesignedEffects::LoadResource(uint64_t nativeId, uint64_t resourceId, int destroy) {
    return bm() ? bm()->LoadResource(nativeId, resourceId, destroy) : 0;
}

int SlgDesignedEffects::ReleaseResource(uint64_t nativeId) {
    return bm() ? bm()->ReleaseResource(nativeId) : 0;
}

int SlgDesignedEffects::CheckEnableResource(uint64_t nativeId) {
    return bm() ? bm()->CheckEnableResource(nativeId) : 0;
}

int32_t SlgDesignedEffects::CreateEffectByParam(int32_t parameter, uint64_t nativeId, int32_t a,
                                                int32_t b, int32_t) {
    return bm() ? bm()->CreateEffectByParam(nativeId, parameter, a, b) : -1;
}

void SlgDesignedEffects::Play(int32_t handle, float delay) {
    if (bm())
        bm()->Play(handle, delay);
}

void SlgDesignedEffects::Stop(int32_t handle, int fade, int fadeColour, float time) {
    if (bm())
        bm()->Kill(handle, fade, time, fadeColour);
}

int SlgDesignedEffects::IsEffectEnd(int32_t handle) {
    return bm() ? bm()->IsEffectEnd(handle) : 1;
}

void SlgDesignedEffects::DestroyAllEffects() {
    if (bm())
        bm()->KillAll();
}

int SlgDesignedEffects::GetMatrix(int32_t handle, SvMatrix* out) {
    if (!bm() || !bm()->Find(handle))
        return 0;
    bm()->GetMatrix(handle, out);
    return 1;
}

void SlgDesignedEffects::SetMatrix(int32_t handle, const SvMatrix* matrix) {
    if (bm())
        bm()->SetMatrix(handle, matrix);
}

int SlgDesignedEffects::SetCoordinateEntity(int32_t handle, KdEntity* entity, int32_t mode,
                                            int32_t parameter) {
    return bm() ? bm()->SetCoordinateEntity(handle, entity, mode, parameter) : 0;
}

void SlgDesignedEffects::SetCoordinateNode(int32_t handle, int32_t node, int32_t flag) {
    if (bm())
        bm()->SetCoordinateNode(handle, node, flag);
}

void SlgDesignedEffects::SetCoordinateParam(int32_t handle, int32_t value, int32_t index) {
    if (bm())
        bm()->SetCoordinateParam(handle, value, index);
}

void SlgDesignedEffects::SetNodeFlag(int32_t handle, int32_t value) {
    if (bm())
        bm()->SetNodeFlag(handle, value);
}

void SlgDesignedEffects::StopEmission(int32_t handle, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (bm())
        bm()->StopEmission(handle, a, b, c, d);
}

void SlgDesignedEffects::SetPlainDraw(int32_t handle, int flag) {
    if (bm())
        bm()->SetPlainDraw(handle, flag);
}

void SlgDesignedEffects::SetStateBits(uint32_t bits, int on) {
    if (bm())
        bm()->SetStateBits(bits, on);
}

void SlgSetQuadBatch(SlgQuadBatch* batch) {
    g_batch = batch ? batch : &g_realBatch;
}

SlgQuadBatch& SlgGetQuadBatch() {
    return *g_batch;
}

int SlgQuadBatch::Begin() {
    if (!SvPrimBatchBegin(2))
        return 0;
    SvPrimBatchSetKind(1);
    SvPrimBatchSetTextureWrap(0);
    return 1;
}

void SlgQuadBatch::DrawList(SvVertexBuffer* buffer, int32_t count, int32_t blend,
                            const SvObject* texture, int32_t entry) {
    if (blend >= 0)
        SvPrimBatchSetBlendMode(blend);
    const auto* t = dynamic_cast<const SvTexture*>(texture);
    if (t && entry >= 0 && entry < t->count)
        SvPrimBatchSetTexture(t->images[entry], t->cluts[entry]);
    SvPrimBatchAddVertexBuffer(buffer, 0, count, 4, nullptr);
}

void SlgQuadBatch::End() {
    SvPrimBatchEnd();
}

SvCamera* SlgEffectCamera() {
    return g_pEnvServer ? g_pEnvServer->cameraB : nullptr;
}
