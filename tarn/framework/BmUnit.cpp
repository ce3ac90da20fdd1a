/*
 * Runs a unit through its frame around a single state object. Phase 1 dispatches the unit's
 * messages, which may replace the state, and then dispatches the state's own messages and updates
 * it; phase 2 gives it a second step, and phase 4 clears the bits that limit each step to once per
 * frame. State changes and messages meant for a state travel as records from the message server,
 * with the target numbers in fixed integer slots. Drawing first refreshes the area lights, then
 * applies opacity, and Kill gives back what the unit holds before the base class is killed.
 */
#include "tarn/framework/BmUnit.h"

#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/BmUnitState.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

namespace {
constexpr uint32_t kReversedTag = YqMakeTag("TNUB");
// Null function pointers mean that no light source is installed; UpdateAreaLights then leaves the
// lights as they are.
BmUnitLightSource g_lights = {};
constexpr float kFadeTime = 30.0f;
}  // namespace

void BmUnitSetLightSource(const BmUnitLightSource* source) {
    g_lights = source ? *source : BmUnitLightSource{};
}

const KdMessageMapEntry BmUnit::kMessageMap[] = {
    {kBmUnitMesChangeState, "BM_UNIT_MES_CHANGE_STATE", KdHandler(&BmUnit::OnChangeState),
     "BmUnit"},
    {kBmUnitMesPostStateMessage, "BM_UNIT_MES_POST_STATE_MESSAGE",
     KdHandler(&BmUnit::OnPostStateMessage), "BmUnit"},
    {0, nullptr, nullptr, nullptr},
};

BmUnit::BmUnit(Task* parent) : KdCollisionEntity(parent), reversedTag(kReversedTag) {
    SetTag(YqMakeTag("BUNT"));
    SetStatus(GetStatus() | 0x80000000u);
    AddMessageMap(kMessageMap);
    SetLightMode(0);
}

BmUnit::~BmUnit() {
    // A unit deleted without its kill still frees what it owns.
    delete state;
    state = nullptr;
    delete motionController;
    motionController = nullptr;
}

BmUnit* BmUnit::FromEntity(KdEntity* entity) {
    auto* unit = dynamic_cast<BmUnit*>(entity);
    return unit && unit->reversedTag == kReversedTag ? unit : nullptr;
}

uint32_t BmUnit::GetModelWord() const {
    const SvModelObject* o = GetModelObject();
    return o ? o->drawOption : 0;
}

// ---- State machine ----

KdMessageRecord* BmUnit::RequestChangeState(int32_t id) {
    KdMessageRecord* m =
        g_pMessageServer ? g_pMessageServer->AllocMessage(kBmUnitMesChangeState) : nullptr;
    if (!m)
        return nullptr;
    // Slot 7 carries the state id that OnChangeState reads. OnPostStateMessage uses its slots
    // differently: 6 names the state meant and 7 the message to deliver.
    m->ints[7] = id;
    OnMessage(m);
    // The entry reports a refusal through these flags, so they are read before this function gives
    // up its own hold on the record.
    const bool queued = !(m->flags & (kKdMsgCancelled | kKdMsgNoHandler));
    g_pMessageServer->ReleaseMessage(m);
    if (!queued)
        return nullptr;
    // The pending bit makes Phase1Begin dispatch even for a unit that otherwise dispatches only on
    // demand.
    flags |= kChangePending;
    return m;
}

BmUnitState* BmUnit::CreateState(int32_t, KdMessageRecord*) {
    return nullptr;
}

// The current state can refuse the change. Otherwise it is deleted before its successor is
// created, so the two never exist together, and CreateState must not rely on the old one. If
// CreateState returns null, the unit is left without a state and OnStateChanged is not called.
int BmUnit::OnChangeState(KdMessageRecord* m) {
    if (state && !state->CanChangeState(m))
        return 0;
    delete state;
    state = nullptr;
    BmUnitState* next = CreateState(m->ints[7], m);
    if (!next)
        return 0;
    state = next;
    stateId = m->ints[7];
    OnStateChanged();
    return 1;
}

int BmUnit::OnPostStateMessage(KdMessageRecord* m) {
    // A message for a state that has since been replaced is dropped, yet counts as handled. With
    // stateId 5, a record whose slot 6 holds 4 goes no further.
    if (!state || stateId != m->ints[6] || !g_pMessageServer)
        return 1;
    KdMessageRecord* inner = g_pMessageServer->AllocMessage(m->ints[7]);
    if (!inner)
        return 1;
    for (int i = 0; i < 8; ++i) {
        inner->ints[i] = m->ints[i];
        inner->floats[i] = m->floats[i];
        inner->extra[i] = m->extra[i];
    }
    for (int i = 0; i < 16; ++i)
        inner->extraBytes[i] = m->extraBytes[i];
    state->messages.Receive(inner);
    g_pMessageServer->ReleaseMessage(inner);
    return 1;
}

void BmUnit::ProcessMessages() {
    if (flags & kDispatched)
        return;
    // Both bits change before the dispatch: a nested call returns at once, and a change requested
    // by a handler sets the pending bit anew instead of having it wiped afterwards.
    flags = (flags & ~kChangePending) | kDispatched;
    KdCollisionEntity::ProcessMessages();
}

void BmUnit::StepState() {
    if ((flags & kStepped1) || !state)
        return;
    flags |= kStepped1;
    state->messages.Dispatch();
    // A handler of the state may have changed the state; only a state still valid updates.
    if (state && state->IsValid()) {
        state->updated = 1;
        state->Update();
    }
}

void BmUnit::StepStatePhase2() {
    if ((flags & kStepped2) || !state || !state->IsValid())
        return;
    // The step counts as done for this frame even when the state has no phase 2 work; updated2 is
    // set either way, and only kPhase2 decides whether UpdatePhase2 runs.
    flags |= kStepped2;
    state->updated2 = 1;
    if (state->phaseFlags & BmUnitState::kPhase2)
        state->UpdatePhase2();
}

void BmUnit::Phase1Begin() {
    if (!(flags & kOnDemandDispatch) || (flags & kChangePending))
        ProcessMessages();
    StepState();
}

void BmUnit::Phase2Begin() {
    StepStatePhase2();
}

void BmUnit::Phase4Begin() {
    // The mask is 0x30027, so the on-demand (0x40), pending (0x80) and frozen (0x8) bits carry
    // over into the next frame.
    flags &= ~kPerFrameBits;
}

void BmUnit::UpdateMotion() {
    if ((flags & kMotionFrozen) || !HasModel() || !motionController)
        return;
    KdSettings* s = KdSystemGetSettings();
    motionController->Update(s ? s->GetFloat(kKdSettingTimeStep) : 1.0f);
}

int BmUnit::CreateMotionController() {
    delete motionController;
    motionController = NewMotionPlayer();
    return motionController != nullptr;
}

KdMotionPlayer* BmUnit::NewMotionPlayer() {
    return new KdMotionPlayer(this);
}

void BmUnit::UpdateNodeMatrices() {
    KdCollisionEntity::UpdateNodeMatrices();
    if (state)
        state->OnNodesRebuilt();
}

void BmUnit::UpdateWorldMatrix() {
    flags |= kWorldRebuilt;
    KdCollisionEntity::UpdateWorldMatrix();
}

void BmUnit::AddRotation(int32_t dx, int32_t dy, int32_t dz) {
    SvRot* r = GetRotationRef();
    r->x += dx;
    r->y += dy;
    r->z += dz;
    MarkMatrixDirty();
}

void BmUnit::SetLightMode(int32_t mode) {
    lightMode = mode;
    // Only the low ten bits are replaced: 0x12345fff becomes 0x12345c0d, or 0x12345c3d in mode 1.
    if (SvModelObject* o = GetModelObject())
        o->drawOption = (o->drawOption & ~0x3ffu) | 0xdu | (mode == 1 ? 0x30u : 0u);
}

// ---- Lights ----

void BmUnit::CreateLights() {
    areaLights[0] = {0, {0, 0, 0, 1}, {0, 0, 0}};
    areaLights[1] = areaLights[2] = {1, {0, 0, 0, 1}, {0, -1, 0}};
    areaLightsReady = 1;
}

void BmUnit::UpdateAreaLights(float step) {
    if (!areaLightsReady || !g_lights.findIndex || !g_lights.getSet)
        return;
    const int32_t index = g_lights.findIndex(this);
    BmUnitLightSet now;
    areaLightFound = index != -1 && g_lights.getSet(index, &now);
    // In a settled area the lights already hold the right values, so the work is skipped until the
    // index changes.
    if (!areaLightFound || (index == areaIndex && !areaFading))
        return;
    if (index != areaIndex) {
        previousAreaIndex = areaIndex;
        areaIndex = index;
        areaFading = 1;
    }
    BmUnitLightSet old;
    // The first area has no previous index, so its set is copied straight over without a blend.
    if (areaFading && previousAreaIndex != -1 && g_lights.getSet(previousAreaIndex, &old)) {
        fadeTime += step;
        // The new set's weight grows with time: at fadeTime 15, m is 0.5, and an ambient value
        // going from 0.2 to 0.8 stands at 0.5. The step that passes 30 keeps m at 1 and ends the
        // fade, so the new set is written unmixed.
        float m = 1.0f;
        if (fadeTime <= kFadeTime) {
            m = fadeTime / kFadeTime;
        } else {
            areaFading = 0;
            fadeTime = 0.0f;
        }
        const float k = 1.0f - m;
        for (int i = 0; i < 4; ++i) {
            now.ambient[i] = now.ambient[i] * m + old.ambient[i] * k;
            for (int l = 0; l < 2; ++l)
                now.colour[l][i] = now.colour[l][i] * m + old.colour[l][i] * k;
        }
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 3; ++i)
                now.direction[l][i] = now.direction[l][i] * m + old.direction[l][i] * k;
    }
    for (int i = 0; i < 4; ++i) {
        areaLights[0].colour[i] = now.ambient[i];
        areaLights[1].colour[i] = now.colour[0][i];
        areaLights[2].colour[i] = now.colour[1][i];
    }
    for (int i = 0; i < 3; ++i) {
        areaLights[1].direction[i] = now.direction[0][i];
        areaLights[2].direction[i] = now.direction[1][i];
    }
}

// ---- Draw ----

void BmUnit::Draw() {
    if (areaLightsReady) {
        const KdSettings* s = KdSystemGetSettings();
        UpdateAreaLights(s ? s->GetFloat(kKdSettingTimeStep) : 1.0f);
    }
    SvEnv* env = SvGetCurrentEnv();
    // Attributes are fetched only for a translucent unit; a null here, whether from full opacity
    // or a missing environment, leads to the plain draw.
    SvRenderAttr* a = opacity < 1.0f && env ? SvEnv::GetWritableAttr(env) : nullptr;
    if (!a) {
        DrawEntity();
        return;
    }
    // The attributes belong to the current environment, so all that is changed here is saved and
    // put back; otherwise later draws would inherit this unit's opacity.
    const uint32_t savedFlags = a->flags;
    const uint8_t savedBlend = a->blendMode;
    float savedColour[4];
    for (int i = 0; i < 4; ++i)
        savedColour[i] = a->colourA[i];
    a->flags |= 0xc10000u;
    a->blendMode = 3;
    a->colourA[0] = a->colourA[1] = a->colourA[2] = 1.0f;
    a->colourA[3] = opacity;
    DrawEntity();
    for (int i = 0; i < 4; ++i)
        a->colourA[i] = savedColour[i];
    a->blendMode = savedBlend;
    a->flags = savedFlags;
}

// ---- Resources ----

int BmUnit::AddResourceRef(uint64_t id) {
    if (id == 0)
        return 1;
    for (ResourceRef* r = resourceRefs; r; r = r->next)
        if (r->id == id) {
            // A repeated id only raises the count. The server is asked to enable it once per list
            // node, which matches the single disable per node in Kill.
            ++r->count;
            return 1;
        }
    auto* node = new ResourceRef{resourceRefs, 0, id, 1};
    if (!node)
        return 0;
    resourceRefs = node;
    RcsvEnableResource(id);
    return 1;
}

int BmUnit::IsResourceFailed(uint64_t id) const {
    if (id == 0)
        return 0;
    ResourceServer* server = ResourceServer::GetInstance();
    for (const ResourceRef* r = resourceRefs; r; r = r->next)
        if (r->id == id)
            return server && server->GetResourceStatus(id) == kRcsvStatusFailed;
    // An id the unit never referenced is neither failed nor ready, whatever the server knows about
    // it.
    return 0;
}

int BmUnit::IsResourceReady(uint64_t id) const {
    if (id == 0)
        return 1;
    ResourceServer* server = ResourceServer::GetInstance();
    for (const ResourceRef* r = resourceRefs; r; r = r->next)
        if (r->id == id)
            return server && server->GetResourceStatus(id) == kRcsvStatusLoaded;
    return 0;
}

KdMlxResource* BmUnit::GetModelContainer() {
    // Kill sets the count to 0, so the container and the collision item read as null from then on.
    return resourceCount >= 3 ? static_cast<KdMlxResource*>(resources[2]) : nullptr;
}

namespace {

int32_t itemIndex(BmUnit* unit, int32_t index) {
    const KdMlxResource* container = unit->GetModelContainer();
    // For the collision item, base number 4, a container of 7 chunks gives 4 and one of 8 gives 7.
    return container && container->GetChunkCount() >= 8 ? index + 3 : index;
}

}  // namespace

int32_t BmUnit::GetItemIndexA() {
    return itemIndex(this, 6);
}

int32_t BmUnit::GetItemIndexB() {
    return itemIndex(this, 4);
}

int32_t BmUnit::GetItemIndexC() {
    return itemIndex(this, 5);
}

KdContainerCollision* BmUnit::GetCollisionData() {
    const KdMlxResource* container = GetModelContainer();
    return container ? container->GetCollision(GetItemIndexB()) : nullptr;
}

void BmUnit::SetUpCollisionShape() {
    if (KdContainerCollision* item = GetCollisionData())
        CreateCollision(item);
}

void BmUnit::Kill() {
    if (killed_ || (GetFlags() & kKilled))
        return;
    // Set before anything is torn down, so a call that comes back here during the teardown returns
    // at once.
    killed_ = true;
    if (BmEffectManager* effects = BmEffectManager::GetInstance())
        effects->DetachUnit(this);
    delete state;
    state = nullptr;
    ResourceServer* server = ResourceServer::GetInstance();
    // The list head moves on before the node is deleted. Nodes are freed even without a server;
    // only the disable is skipped.
    while (ResourceRef* r = resourceRefs) {
        resourceRefs = r->next;
        if (server)
            server->DisableResource(r->id);
        delete r;
    }
    for (int i = 0; i < 7; ++i)
        if (resourceIdOwned[i] && resourceIds[i] && server)
            server->DestroyResource(resourceIds[i]);
    areaLightsReady = 0;
    resourceCount = 0;
    resources2Count = 0;
    delete motionController;
    motionController = nullptr;
    for (int i : {1, 2, 3, 0})
        if (ownedResources[i] && server) {
            server->DisableResource(ownedResources[i]);
            server->DestroyResource(ownedResources[i]);
            ownedResources[i] = 0;
        }
    link = nullptr;
    KdCollisionEntity::Kill();
}
