/*
 * Connects the battle effects to the code above and below them through replaceable objects. The
 * unit hooks and the notice receiver are plain pointers installed from outside, while the
 * designed-effect calls and the quad batch go through objects that fall back to a real one when
 * null is set. The designed-effect methods forward to BmEffectManager and answer a neutral value
 * when it does not exist. A quad batch is used in the order Begin, settings and vertices, End;
 * DrawModel works apart from that, on the current environment's render attributes.
 */
#include "tarn/slg/effect/SlgEffectHooks.h"

#include <cstring>

#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/slg/effect/SlgSoftEffect.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"

namespace {

// The members are all null here, so a caller tests the single hook pointer before calling it, as
// CreateEffectOnUnit does with unitId.
const SlgEffectUnitHooks kNoUnitHooks = {};
const SlgEffectUnitHooks* g_unitHooks = &kNoUnitHooks;
void (*g_receiver)(const SlgEffectNotice&) = nullptr;
// Set at the first dropped notice and not cleared again, so the warning appears once per run even
// if a receiver comes and goes.
bool g_droppedNotice = false;
SlgDesignedEffects g_real;
SlgDesignedEffects* g_designed = &g_real;
SlgQuadBatch g_realBatch;
SlgQuadBatch* g_batch = &g_realBatch;

BmEffectManager* bm() {
    return BmEffectManager::GetInstance();
}

}  // namespace

// Keeps the pointer and not a copy, so the installed table must outlive its use here. Null goes
// back to the empty table, which keeps g_unitHooks non-null for SlgGetEffectUnitHooks.
void SlgSetEffectUnitHooks(const SlgEffectUnitHooks* hooks) {
    g_unitHooks = hooks ? hooks : &kNoUnitHooks;
}

const SlgEffectUnitHooks& SlgGetEffectUnitHooks() {
    return *g_unitHooks;
}

void SlgSetEffectNoticeReceiver(void (*receiver)(const SlgEffectNotice&)) {
    g_receiver = receiver;
}

// The receiver runs inside this call. Notices may point at a caller's local position, so a
// receiver that needs it later must copy it.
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

// -1 is the "no effect" handle throughout; 0 can be a live one.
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

// The player takes the native id before the parameter, the reverse of this signature. The last
// argument is not passed on, so it matters only to a replacement object.
int32_t SlgDesignedEffects::CreateEffectByParam(int32_t parameter, uint64_t nativeId, int32_t a,
                                                int32_t b, int32_t) {
    return bm() ? bm()->CreateEffectByParam(nativeId, parameter, a, b) : -1;
}

void SlgDesignedEffects::Play(int32_t handle, float delay) {
    if (bm())
        bm()->Play(handle, delay);
}

// The player's Kill takes the time before the fade colour, so the last two arguments change
// places.
void SlgDesignedEffects::Stop(int32_t handle, int fade, int fadeColour, float time) {
    if (bm())
        bm()->Kill(handle, fade, time, fadeColour);
}

// Without a player an effect counts as ended, so code that waits for the end does not wait
// forever.
int SlgDesignedEffects::IsEffectEnd(int32_t handle) {
    return bm() ? bm()->IsEffectEnd(handle) : 1;
}

float SlgDesignedEffects::GetTime(int32_t handle) {
    return bm() ? bm()->GetTime(handle) : 0.0f;
}

float SlgDesignedEffects::GetLength(int32_t handle) {
    return bm() ? bm()->GetLength(handle) : 0.0f;
}

void SlgDesignedEffects::DestroyAllEffects() {
    if (bm())
        bm()->KillAll();
}

// The result doubles as a test that the handle is known: the manager's setters and StopEffect rely
// on 0 for that. On 0 the output matrix is left untouched.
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

// The identity matrix is set even when the batch then fails to open. Call End only after a Begin
// that returned 1.
int SlgQuadBatch::Begin(int kind) {
    if (SvEnv* env = SvGetCurrentEnv()) {
        SvMatrix identity;
        SvMtxIdentity(&identity);
        SvEnv::SetMatrix(env, &identity);
    }
    if (!SvPrimBatchBegin(2))
        return 0;
    SvPrimBatchSetKind(kind);
    SvPrimBatchSetTextureWrap(0);
    return 1;
}

void SlgQuadBatch::SetBlend(int32_t mode) {
    if (mode >= 0)
        SvPrimBatchSetBlendMode(mode);
}

// A null texture, an object that is not an SvTexture, or an entry outside the range leaves the
// previous texture in place. With a count of 4, entries 0 to 3 are accepted.
void SlgQuadBatch::SetTexture(const SvObject* texture, int32_t entry) {
    const auto* t = dynamic_cast<const SvTexture*>(texture);
    if (t && entry >= 0 && entry < t->count)
        SvPrimBatchSetTexture(t->images[entry], t->cluts[entry]);
}

void SlgQuadBatch::SetFilter(int32_t mode) {
    SvPrimBatchSetTextureFilter(mode);
}

void SlgQuadBatch::AddVertexBuffer(SvVertexBuffer* buffer, int32_t first, int32_t count,
                                   int32_t per) {
    SvPrimBatchAddVertexBuffer(buffer, first, count, per, nullptr);
}

void SlgQuadBatch::AddVertices(const SlgQuadVertex* vertices, int32_t count, int32_t per,
                               const SvMatrix* matrix) {
    // The cast below reads one struct as the other. This checks the size only, so the fields must
    // also be kept in the same order and types.
    static_assert(sizeof(SlgQuadVertex) == sizeof(SvTexturedVertex));
    SvPrimBatchAddTexturedVertices(reinterpret_cast<const SvTexturedVertex*>(vertices), count, per,
                                   matrix);
}

// The list is ended only if it was opened, hence the early return.
void SlgQuadBatch::AddSprites(const SvBillboard* records, int32_t count, int rotated) {
    if (!SvPrimBatchBeginSpriteList())
        return;
    if (rotated)
        SvPrimBatchAddRotatedSprites(records, count, nullptr);
    else
        SvPrimBatchAddSprites(records, count, nullptr);
    SvPrimBatchEndSpriteList();
}

void SlgQuadBatch::End() {
    SvPrimBatchEnd();
}

// The attributes belong to the environment and outlive this draw, so the flags, blend mode and
// colours are saved first and put back after it. The early return comes before anything is
// changed.
void SlgQuadBatch::DrawModel(SvModelObject* model, const SvMatrix* matrix, const float colour[4],
                             int32_t blend) {
    SvEnv* env = SvGetCurrentEnv();
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    if (!model || !attr)
        return;
    const uint32_t flags = attr->flags;
    const uint8_t mode = attr->blendMode;
    float saved[8];
    std::memcpy(saved, attr->colourA, sizeof saved);
    attr->blendMode = uint8_t(blend);
    attr->flags |= 0x4C10000u;
    std::memcpy(attr->colourA, colour, 4 * sizeof(float));
    std::memcpy(attr->colourB, colour, 4 * sizeof(float));
    const float material[4] = {colour[0], colour[1], colour[2], colour[3]};
    model->SetColour(material);
    model->DrawWithMatrix(matrix);
    std::memcpy(attr->colourA, saved, sizeof saved);
    attr->blendMode = mode;
    attr->flags = flags;
}

// Call it between Begin and End. The count is in vertices, not quads: 12 vertices make three
// quads.
void SlgQuadBatch::DrawList(SvVertexBuffer* buffer, int32_t count, int32_t blend,
                            const SvObject* texture, int32_t entry) {
    SetBlend(blend);
    SetTexture(texture, entry);
    AddVertexBuffer(buffer, 0, count, 4);
}

SvCamera* SlgEffectCamera() {
    return g_pEnvServer ? g_pEnvServer->cameraB : nullptr;
}

// Both outputs get their defaults first, so they are usable even without a camera. The w values
// mark the eye as a point (1) and the up vector as a direction (0).
void SlgEffectEyeAndUp(SvVector* eye, SvVector* up) {
    *eye = {0.0f, 0.0f, 0.0f, 1.0f};
    *up = {0.0f, 1.0f, 0.0f, 0.0f};
    if (SvCamera* camera = SlgEffectCamera()) {
        camera->GetPosition(eye);
        eye->w = 1.0f;
        camera->GetUp(up);
        up->w = 0.0f;
        SvVec3Normalize(up, nullptr);
    }
}

namespace {
const FrNodeClassDesc* g_battleNodeClass = nullptr;
}  // namespace

// The manager reads this while it is being constructed, so set the class before then; a later
// change does not alter a node type already registered.
void SlgSetBattleNodeClass(const FrNodeClassDesc* nodeClass) {
    g_battleNodeClass = nodeClass;
}

const FrNodeClassDesc* SlgGetBattleNodeClass() {
    return g_battleNodeClass;
}
