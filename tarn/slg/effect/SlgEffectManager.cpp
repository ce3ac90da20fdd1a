/*
 * Creates, steers and stops the battle's effects, which come from two sources: the soft effect
 * system in soft_ and the designed-effect player behind dx(). A general effect is offered to soft_
 * first, and -1 from there sends it to the player; later calls on a handle ask soft_->Contains
 * which side owns it. The constructor makes the resource ids, LoadResource moves state_ from 0 to
 * 1, and Phase1Begin moves it to 2 and sets ready_, which weapon effects wait for. The battle core
 * and the map gimmicks reach the current manager through hook tables that look up g_effects.
 */
#include "tarn/slg/effect/SlgEffectManager.h"

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The current manager. The constructor sets it and Kill clears it, so code outside the class must
// expect null before, between and after battles.
SlgEffectManager* g_effects = nullptr;
constexpr const char* kDebugGroup = "Slg Debug";
constexpr int32_t kBattleNodeType = 10021;
constexpr int32_t kCueEffect = 78;

// Fetched anew at each call, so a replacement set by SlgSetDesignedEffects takes effect at once.
SlgDesignedEffects& dx() {
    return SlgGetDesignedEffects();
}

// The battle's effect node of type 10021 when the battle interface gives no class of its own.
class SlgBattleEffectNode : public FrNode {
  public:
    SlgBattleEffectNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {}
};
// The registry takes the type as a function. Registering and unregistering must pass this same
// function.
int32_t battleNodeType() {
    return kBattleNodeType;
}

// The notice carries the caller's pointer, which has to stay valid only until SlgPostEffectNotice
// returns. Target -1 means no target.
void postPosition(int32_t subKind, const SvVector* position) {
    SlgEffectNotice n{};
    n.subKind = subKind;
    n.position = position;
    n.target = -1;
    SlgPostEffectNotice(n);
}

}  // namespace

SlgEffectManager* SlgEffectManager::GetInstance() {
    return g_effects;
}

namespace {

// The map gimmicks' effects (dust, break, construct) go to the current manager.
int32_t mapEffectAt(int32_t kind, const SvMatrix* matrix, int32_t a, int32_t b, int32_t c) {
    SlgEffectManager* m = SlgEffectManager::GetInstance();
    return m ? m->CreateEffectAt(kind, matrix, a, b, c) : -1;
}
int mapEffectEnd(int32_t handle) {
    SlgEffectManager* m = SlgEffectManager::GetInstance();
    return m ? m->IsEffectEnd(handle) : 1;
}
void mapEffectStop(int32_t handle) {
    if (SlgEffectManager* m = SlgEffectManager::GetInstance())
        m->StopEffect(handle, 0, 0, 0.0f);
}
const SlgMapEffectHooks kMapEffects = {&mapEffectAt, &mapEffectEnd, &mapEffectStop};

}  // namespace

// The ids made here are the only ones this manager gets: ReleaseResource zeroes them and nothing
// makes new ones. Clearing the two skip flags lets Phase1Begin and DrawBegin run; Phase1Begin sets
// its own flag again when loading is done.
SlgEffectManager::SlgEffectManager(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SEFM"));
    g_effects = this;
    SlgMapSetEffectHooks(&kMapEffects);
    soft_ = new SlgSoftEffectSystem(this);
    nativeId_ = RcsvCreateResource(kRcsvTypeNativeData, "/data/resource/effect", "slg_battle.frd",
                                   0, 0, 0, -1, 0);
    resourceId_ = RcsvCreateResource(kRcsvTypeResourceData, "/data/resource/effect",
                                     "slg_battle.frr", 0, 0, 0, -1, 0);
    RegisterEffectNodeType();
    ClearFlags(kSkipPhase1 | kSkipDraw);
}

SlgEffectManager::~SlgEffectManager() {
    // Cleared only if it still names this object, so the end of an older manager does not hide a
    // newer one.
    if (g_effects == this)
        g_effects = nullptr;
}

void SlgEffectManager::Kill() {
    // Cleared before the teardown, so lookups made from here on find no manager.
    if (g_effects == this)
        g_effects = nullptr;
    // The teardown is skipped if the unit is already marked as killed, so a repeated Kill does not
    // release twice. It runs before the base class takes over.
    if (!(GetFlags() & kKilled)) {
        ReleaseResources(2);
        dx().DestroyAllEffects();
        UnregisterEffectNodeType();
    }
    KdUnit::Kill();
}

void SlgEffectManager::RegisterEffectNodeType() {
    FrNodeRegistry* r = FrGetRegistry();
    // A class already registered for the type is kept. Without this test a second manager would
    // register the type twice.
    if (!r || FrFindNodeClass(r, kBattleNodeType))
        return;
    // The size must be that of the class which create builds, so the descriptor's three values are
    // used together.
    if (const FrNodeClassDesc* c = SlgGetBattleNodeClass())
        FrRegisterNodeClass(r, c->create, c->destroy, &battleNodeType, c->size);
    else
        FrRegisterNodeClass(r, &FrNodeCreate<SlgBattleEffectNode>,
                            &FrNodeDestroy<SlgBattleEffectNode>, &battleNodeType,
                            uint32_t(sizeof(SlgBattleEffectNode)));
}

void SlgEffectManager::UnregisterEffectNodeType() {
    if (FrNodeRegistry* r = FrGetRegistry())
        FrUnregisterNodeClass(r, &battleNodeType);
}

// Values 0 and 2 both cover slot 0, the only slot LoadResource accepts. The soft system's resource
// is enabled whatever the value.
void SlgEffectManager::LoadResources(int32_t which) {
    if (which == 0 || which == 2)
        LoadResource(0);
    soft_->EnableResource();
}

// Returns 1 once a load has been requested, not when it has finished. A repeated call in state 1
// or 2 changes nothing and still returns 1; after a refused request state_ stays 0, so the next
// call tries again.
int SlgEffectManager::LoadResource(int32_t slot) {
    if (slot != 0)
        return 0;
    if (dx().Exists() && state_ == 0) {
        if (dx().LoadResource(nativeId_, resourceId_, 1))
            state_ = 1;
        else
            YqPrintError("[SlgEffectManager]::LoadResource() battle resource load failed.\n");
    }
    return state_ != 0 ? 1 : 0;
}

void SlgEffectManager::ReleaseResources(int32_t which) {
    if (which == 0 || which == 2)
        ReleaseResource(0);
}

// With state_ at 0 weaponReady refuses, and with the native id at 0 CreateGeneralEffect refuses.
// This closes creation even though ready_ stays set.
void SlgEffectManager::ReleaseResource(int32_t slot) {
    if (slot != 0)
        return;
    if (state_ != 0)
        dx().ReleaseResource(nativeId_);
    state_ = 0;
    nativeId_ = resourceId_ = 0;
}

int SlgEffectManager::IsResourceEnabled(int32_t slot) {
    if (slot != 0 || !dx().Exists() || !nativeId_)
        return 0;
    return dx().CheckEnableResource(nativeId_) ? 1 : 0;
}

// Tells whether waiting is over, not whether the load succeeded. Nothing requested, a usable
// resource and a failed one all give 1; without the failure test the battle start would wait
// forever on a missing file.
int SlgEffectManager::IsResourceSettled() {
    if (state_ == 0 || IsResourceEnabled(0))
        return 1;
    ResourceServer* server = ResourceServer::GetInstance();
    if (!server || (server->GetResourceStatus(nativeId_) != kRcsvStatusFailed &&
                    server->GetResourceStatus(resourceId_) != kRcsvStatusFailed))
        return 0;
    // This is polled, so the flag limits the error to one line.
    if (!loadFailLogged_) {
        loadFailLogged_ = 1;
        YqPrintError("[SlgEffectManager]::LoadResource() battle resource load failed.\n");
    }
    return 1;
}

// Polls until the player reports the resource usable, then hands it to the soft system, marks the
// manager ready and stops its own polling. States 1 to 2 and ready are passed in the same call.
void SlgEffectManager::Phase1Begin() {
    if (!dx().Exists())
        return;
    if (state_ == 1 && dx().CheckEnableResource(nativeId_)) {
        state_ = 2;
        soft_->SetBattleResource(nativeId_);
    }
    if (state_ == 2) {
        ready_ = 1;
        SetFlags(kSkipPhase1);
    }
}

int32_t SlgEffectManager::CreateGeneralEffect(int32_t kind, int32_t a, int32_t b, int32_t c,
                                              int32_t owner) {
    if (!dx().Exists() || !nativeId_ || (debug_ & kRefuseCreate))
        return -1;
    if (!IsResourceEnabled(0)) {
        YqPrintError("[SlgEffectManager]::CreateGeneralEffect() not enable res");
        return -1;
    }
    // Kind 6 has one live instance at most: while it plays, a new request gets the old handle
    // back. Once it has ended, a new one is made and remembered.
    if (kind == 6 && kind6_ != -1 && !IsEffectEnd(kind6_))
        return kind6_;
    // The soft system has first choice of a kind. Its -1 means it made nothing, and the same
    // number is then used as the player's parameter.
    int32_t handle = soft_->CreateGeneralEffect(kind, owner);
    if (handle == -1)
        handle = dx().CreateEffectByParam(kind, nativeId_, a, b, c);
    if (handle == -1)
        return -1;
    if (kind == 7 || kind == 8)
        dx().SetPlainDraw(handle, 0);
    if (kind == 6)
        kind6_ = handle;
    return handle;
}

int32_t SlgEffectManager::CreateEffectOnUnit(int32_t kind, KdEntity* unit, int32_t nodeId,
                                             int32_t a, int32_t b, int32_t c) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    const int32_t owner = unit && units.unitId ? units.unitId(unit) : -1;
    const int32_t handle = CreateGeneralEffect(kind, a, b, c, owner);
    // A soft effect was already given the owner's id at creation, so the coordinate calls below
    // are for designed effects only. Without a unit or model the effect is returned unattached.
    if (handle == -1 || soft_->Contains(handle) || !unit || !unit->GetModel())
        return handle;
    dx().SetCoordinateEntity(handle, unit, 0, 0);
    // Node id 0 means no particular node. Other ids are turned into the model's node index, which
    // is what the player takes.
    if (nodeId != 0)
        dx().SetCoordinateNode(handle, unit->GetModel()->FindNodeIndex(uint32_t(nodeId)), 1);
    return handle;
}

int32_t SlgEffectManager::CreateEffectAt(int32_t kind, const SvMatrix* matrix, int32_t a, int32_t b,
                                         int32_t c) {
    const int32_t handle = CreateGeneralEffect(kind, a, b, c, -1);
    if (!matrix || handle == -1)
        return handle;
    SvVector at;
    SvMtxGetTranslation(&at, matrix);
    at.w = 1.0f;
    // A soft effect takes only the position from the matrix; a designed one takes the whole
    // matrix, rotation included.
    if (soft_->Contains(handle))
        soft_->SetPosition(handle, &at);
    else
        dx().SetMatrix(handle, matrix);
    // These kinds are also reported to the battle interface, and only if the effect was made. Kind
    // 10 gives sub-kind 8, kind 12 gives sub-kind 7.
    if (kind == 10 || kind == 11 || kind == 15)
        postPosition(8, &at);
    else if (kind == 12)
        postPosition(7, &at);
    return handle;
}

int SlgEffectManager::SetEffectMatrix(int32_t handle, const SvMatrix* matrix) {
    if (!matrix)
        return 0;
    if (soft_->Contains(handle)) {
        SvVector at;
        SvMtxGetTranslation(&at, matrix);
        at.w = 1.0f;
        return soft_->SetPosition(handle, &at);
    }
    SvMatrix m;
    // The matrix read is not used; the call only proves that the player knows the handle.
    if (!dx().GetMatrix(handle, &m))
        return 0;
    dx().SetMatrix(handle, matrix);
    return 1;
}

int SlgEffectManager::SetEffectPosition(int32_t handle, const SvVector* v) {
    if (!v)
        return 0;
    if (soft_->Contains(handle))
        return soft_->SetPosition(handle, v);
    SvMatrix m;
    if (!dx().GetMatrix(handle, &m))
        return 0;
    // Only the translation row is replaced, so the effect keeps its rotation and scale.
    m.m[3][0] = v->x;
    m.m[3][1] = v->y;
    m.m[3][2] = v->z;
    dx().SetMatrix(handle, &m);
    return 1;
}

int SlgEffectManager::SetEffectDirection(int32_t handle, const SvVector* v) {
    if (!v)
        return 0;
    if (soft_->Contains(handle))
        return soft_->SetDirection(handle, v);
    SvMatrix m;
    if (!dx().GetMatrix(handle, &m))
        return 0;
    // The turns are applied to the effect's current matrix, in the order Z, Y, X, and do not start
    // from the identity.
    SvRot r;
    SvRotFromDir(&r, v);
    SvMtxRotateZ(&m, &m, r.z);
    SvMtxRotateY(&m, &m, r.y);
    SvMtxRotateX(&m, &m, r.x);
    dx().SetMatrix(handle, &m);
    return 1;
}

int SlgEffectManager::StopEffect(int32_t handle, int fade, int fadeColour, float time) {
    // The soft system has no separate fade argument: a time of -1 tells it not to fade.
    if (soft_->Contains(handle))
        return soft_->Stop(handle, fadeColour, fade ? time : -1.0f);
    if (!dx().Exists())
        return 0;
    SvMatrix m;
    if (!dx().GetMatrix(handle, &m))
        return 0;
    dx().Stop(handle, fade, fadeColour, time);
    return 1;
}

int SlgEffectManager::StopEffectWith(int32_t handle, const ShotEffectStop& stop) {
    // Emission is stopped before the effect itself.
    if (stop.stopEmission)
        dx().StopEmission(handle, 0, 0, 1, 1);
    return StopEffect(handle, stop.fade, stop.fadeColour, stop.time);
}

// The soft system answers only for effects it still holds, so holding the handle means it has not
// ended. An unknown handle goes to the player.
int SlgEffectManager::IsEffectEnd(int32_t handle) {
    if (soft_->Contains(handle))
        return 0;
    return dx().Exists() ? dx().IsEffectEnd(handle) : 1;
}

int SlgEffectManager::AttachEffectToEntity(int32_t handle, KdEntity* entity, int32_t mode,
                                           int32_t parameter) {
    return dx().SetCoordinateEntity(handle, entity, mode, parameter);
}

// Stricter than the test in CreateGeneralEffect, which asks the player directly: here Phase1Begin
// must also have seen the resource.
int SlgEffectManager::weaponReady() const {
    return state_ == 2 && ready_ && !(debug_ & kRefuseCreate) && dx().Exists();
}

// With b at 0 the caller places the effect first and then calls Play; with b at 1 it starts at
// once.
int32_t SlgEffectManager::designed(int32_t parameter, int32_t a, int32_t b) {
    return dx().CreateEffectByParam(parameter, nativeId_, a, b, 0);
}

int32_t SlgEffectManager::CreateShotEffect(const SlgWeaponEffectInfo* weapon) {
    if (!weaponReady() || !weapon)
        return -1;
    const int32_t shot = SlgGetWeaponEffectParam(weapon->effectType)->shot;
    if (shot == -1)
        return -1;
    if (shot == 0x10201 || shot == 0x10d0201 || shot == 0x10d0202) {
        // Three shot values are drawn as soft trails, numbered 0, 1 and 2 in the order tested. For
        // example 0x10d0201 gives trail 1, and another value is created by the player.
        const int32_t type = shot == 0x10201 ? 0 : shot == 0x10d0201 ? 1 : 2;
        return soft_->CreateShotTrail(type, nullptr);
    }
    return designed(shot, 1, 1);
}

// Binds a designed effect to the unit and passes the unit's influence as coordinate parameter 1,
// or 0 if that hook is not installed.
void SlgEffectManager::follow(int32_t handle, KdEntity* unit, int32_t mode, int32_t parameter) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    dx().SetCoordinateEntity(handle, unit, mode, parameter);
    dx().SetCoordinateParam(handle, units.influence ? units.influence(unit) : 0, 1);
}

int32_t SlgEffectManager::CreateFireEffect(KdEntity* unit, const SlgWeaponEffectInfo* weapon,
                                           int repeat, int32_t parameter) {
    if (!weaponReady() || !unit)
        return -1;
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    if (units.suppressesFire && units.suppressesFire(unit, weapon, repeat))
        return -1;
    // A missing weapon uses the table entry of effect type 0.
    const int32_t fire = SlgGetWeaponEffectParam(weapon ? weapon->effectType : 0)->fire;
    if (fire == -1)
        return -1;
    const bool second = weapon && (weapon->flags & 0x2);
    // Stays -1 for fire values without a soft version. Flag 0x2 of the weapon picks the other
    // variant: 0x10001 gives gun fire 1, or 5 with the flag.
    int32_t soft = -1;
    switch (fire) {
        case 0x10001:
            soft = second ? 5 : 1;
            break;
        case 0x20001:
            soft = second ? 6 : 2;
            break;
        case 0x30001:
            soft = second ? 4 : 0;
            break;
        case 0xb0001:
            soft = 3;
            break;
        case 0x10c0001:
            soft = 9;
            break;
        case 0x10d0001:
            soft = 7;
            break;
        case 0x10d0002:
            soft = 8;
            break;
        default:
            break;
    }
    if (soft != -1) {
        // If the soft system cannot make the gun fire, the same fire value goes on to the player
        // below.
        const int32_t h = soft_->CreateGunFire(soft, unit, repeat);
        if (h != -1)
            return h;
    }
    int32_t first = -1;
    int32_t secondHandle = -1;
    // Two fire values are made of two effects. The first handle is the one returned, so a caller
    // cannot stop or move the second one through the result.
    if (fire == 28) {
        first = designed(111, 1, 0);
        secondHandle = designed(28, 1, 0);
    } else if (fire == 0x10d0510) {
        PlayDelayedCue(116.0f);
        first = designed(0x10d0511, 1, 0);
        secondHandle = designed(fire, 1, 0);
    } else {
        first = designed(fire, 1, 0);
    }
    if (first == -1)
        return -1;
    const int32_t secondMode = fire == 28 ? 1 : 0;
    int32_t heading = 0;
    float pitch = 0.0f;
    SvVector at{};
    // These three are placed in the world at the unit's pose instead of following it. If the hook
    // is missing or returns 0, they follow the unit like the rest.
    if ((fire == 28 || fire == 40 || fire == 75) && units.firePose &&
        units.firePose(unit, &heading, &pitch, &at)) {
        SvMatrix m;
        SvMtxIdentity(&m);
        SvMtxRotateY(&m, &m, heading);
        // Pitch comes in degrees and the rotation takes 16-bit units, 65536 to a full turn: 65536
        // / 360 is 182.04445, so 45 degrees becomes 8192. Heading is already in those units.
        SvMtxRotateX(&m, &m, int32_t(pitch * 182.04445f));
        m.m[3][0] = at.x;
        m.m[3][1] = at.y + 11.0f;
        m.m[3][2] = at.z;
        dx().SetMatrix(first, &m);
        // The placed effect starts after a delay of 36, while its partner below follows the unit
        // and starts at once.
        dx().Play(first, 36.0f);
        if (secondHandle != -1) {
            follow(secondHandle, unit, secondMode, parameter);
            dx().Play(secondHandle, 0.0f);
        }
        return first;
    }
    follow(first, unit, 1, parameter);
    dx().Play(first, 0.0f);
    if (secondHandle != -1) {
        follow(secondHandle, unit, secondMode, parameter);
        dx().Play(secondHandle, 0.0f);
    }
    if (repeat)
        dx().SetNodeFlag(first, 1);
    return first;
}

int32_t SlgEffectManager::CreateLaunchEffect(KdEntity* unit, const SlgWeaponEffectInfo* weapon) {
    if (!weaponReady() || !unit || !weapon)
        return -1;
    // The effect type selects a cue delay and a pair of effects; 2505, for example, gives 130 with
    // 0x10c0501 and 0x10c0503. Types not listed have no launch effect and leave before the cue is
    // played.
    float delay = 0.0f;
    int32_t ids[2] = {-1, -1};
    switch (weapon->effectType) {
        case 2502:
        case 2503:
            delay = 72.0f;
            ids[0] = 0x10d0503;
            ids[1] = 0x10d0504;
            break;
        case 2505:
            delay = 130.0f;
            ids[0] = 0x10c0501;
            ids[1] = 0x10c0503;
            break;
        case 2507:
        case 2508:
            delay = 82.0f;
            ids[0] = 0x10d0501;
            ids[1] = 0x10d0502;
            break;
        default:
            return -1;
    }
    PlayDelayedCue(delay);
    int32_t first = -1;
    for (int i = 0; i < 2; ++i) {
        const int32_t h = designed(ids[i], 1, 0);
        // One part failing does not stop the other. The loop index is also the coordinate mode, 0
        // for the first part and 1 for the second, and the first handle made is returned.
        if (h == -1)
            continue;
        dx().SetCoordinateEntity(h, unit, i, 0);
        dx().Play(h, 0.0f);
        if (first == -1)
            first = h;
    }
    return first;
}

// The weapon's class decides how the effect is chosen: classes 0 to 3 map the hit kind to an
// effect kind, class 4 has none, and the rest use the weapon table's hit value directly. Position,
// direction, sound and notice are then handled in one place below.
int32_t SlgEffectManager::CreateHitEffect(const HitEffectRequest* request) {
    if (state_ != 2 || !ready_ || (debug_ & kRefuseCreate))
        return -1;
    // A missing request or weapon is no effect (0 would name a live handle).
    if (!request || !request->weapon)
        return -1;
    const SlgWeaponEffectInfo* weapon = request->weapon;
    const int32_t hit = request->hitKind;
    const int32_t hitValue = SlgGetWeaponEffectParam(weapon->effectType)->hit;
    int32_t kind = -1;
    int32_t sound = -1;
    int32_t subKind = -1;
    bool turn = false;
    int32_t handle = -1;
    switch (SlgGetWeaponEffectClass(weapon)) {
        case 0: {
            // Flag 0x2 changes only hit kinds 5, 6 and 7: kind 5 gives effect 20, or 50 with the
            // flag.
            const bool alt = (weapon->flags & 0x2) != 0;
            switch (hit) {
                case 1:
                case 10:
                    kind = 29;
                    break;
                case 2:
                case 3:
                    kind = 37;
                    break;
                case 4:
                    kind = 36;
                    break;
                case 5:
                    kind = alt ? 50 : 20;
                    break;
                case 6:
                    kind = alt ? 51 : 21;
                    break;
                case 7:
                    kind = alt ? 52 : 22;
                    break;
                case 8:
                    kind = 23;
                    break;
                case 9:
                    kind = 24;
                    turn = true;
                    break;
                case 11:
                    kind = 56;
                    sound = 300062;
                    break;
                default:
                    kind = 29;
                    break;
            }
            // The soft version gets the whole request and is turned to the hit direction for each
            // kind; the fallback is turned only for hit kind 9.
            handle = soft_->CreateHitEffect(kind, request);
            if (handle != -1)
                turn = true;
            else
                handle = CreateGeneralEffect(kind, 1, 1, 0, -1);
            subKind = 4;
            break;
        }
        case 1:
            // Hit kind 2 gives 39, kinds 5, 6, 7 and 10 give 25, and the rest give 38, the only
            // one of the three that is turned.
            kind = hit == 2 ? 39 : SlgIsOneOf(hit, {5, 6, 7, 10}) ? 25 : 38;
            turn = kind == 38;
            handle = CreateGeneralEffect(kind, 1, 1, 0, -1);
            sound = 300067;
            subKind = 4;
            break;
        case 2: {
            if (hitValue == 25) {
                kind = 25;
            } else {
                // Effect kind and sound are chosen separately. Hit kind 9 with sub-kind 14 gives
                // effect 76 and sound 300053; hit kind 7 gives effect 22 and sound 300050.
                const bool sub14 = weapon->subKind == 14;
                kind = hit == 7 ? 22 : hit == 8 ? 23 : hit == 11 ? 56 : 76;
                sound =
                    (hit >= 8 && hit <= 11) ? (sub14 ? 300053 : 300054) : (sub14 ? 300050 : 300051);
            }
            handle = soft_->CreateHitEffect(kind, nullptr);
            if (handle == -1)
                handle = CreateGeneralEffect(kind, 1, 1, 0, -1);
            subKind = 4;
            break;
        }
        case 3:
            kind = SlgGetClass3HitKind(weapon->effectType, hit);
            handle = soft_->CreateHitEffect(kind, nullptr);
            if (handle == -1)
                handle = CreateGeneralEffect(kind, 1, 1, 0, -1);
            subKind = 4;
            break;
        case 4:
            return -1;
        default:
            if (hitValue == -1)
                return -1;
            // Created already playing, since b is 1, and moved to the hit position afterwards in
            // the same call.
            handle = designed(hitValue, 1, 1);
            if (hitValue == 10 || hitValue == 11 || hitValue == 15) {
                subKind = 8;
            } else if (hitValue == 12) {
                PlayDelayedCue(68.0f);
                subKind = 7;
            } else if (hitValue == 19) {
                PlayDelayedCue(0.0f);
            }
            break;
    }
    if (handle != -1) {
        SetEffectPosition(handle, request->position);
        if (turn)
            SetEffectDirection(handle, &request->direction);
    }
    // Sound and notice do not depend on the handle, so a hit whose effect could not be made is
    // still heard and reported. Without a position the sound plays at the origin.
    if (request->sound && sound != -1) {
        static const float kOrigin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        BmSound::PlaySe3D(sound, request->position ? &request->position->x : kOrigin, 0, 2, 1.0f,
                          -1.0f);
    }
    if (subKind != -1) {
        SlgEffectNotice n{};
        n.subKind = subKind;
        n.target = -1;
        // Sub-kind 4 carries the target and direction and leaves the position null; 7 and 8 carry
        // the position and target -1.
        if (subKind == 4) {
            n.target = request->target;
            n.direction = request->direction;
        } else {
            n.position = request->position;
        }
        SlgPostEffectNotice(n);
    }
    return handle;
}

// The delay is given to Play, so the cue is created now and starts later. Its handle is not kept,
// and a failed creation is silently ignored.
void SlgEffectManager::PlayDelayedCue(float delay) {
    const int32_t h = dx().CreateEffectByParam(kCueEffect, nativeId_, 1, 0, 0);
    if (h != -1)
        dx().Play(h, delay);
}

// The switch is kept in three places that must agree: this manager's own bits, the soft system and
// the player. Effects already running are not stopped by it here.
void SlgEffectManager::SetCreateDisabled(int on) {
    debug_ = on ? (debug_ | kRefuseCreate) : (debug_ & ~kRefuseCreate);
    soft_->SetCreateDisabled(on);
    dx().SetStateBits(BmEffectManager::kNoNewInstances, on);
}

void SlgEffectManager::SetUpdateDisabled(int on) {
    debug_ = on ? (debug_ | kFreeze) : (debug_ & ~kFreeze);
    soft_->SetUpdateDisabled(on);
    dx().SetStateBits(BmEffectManager::kFreezeUpdates, on);
}

void SlgEffectManager::SetDrawDisabled(int on) {
    debug_ = on ? (debug_ | kHide) : (debug_ & ~kHide);
    soft_->SetDrawDisabled(on);
    dx().SetStateBits(BmEffectManager::kHideDraw, on);
}

// The "Effect Disable" item of the battle debug menu (a missing menu reads as off).
void SlgEffectManager::syncDebugMenu() {
    const int on = SlgIsDebugSwitchOn(kDebugGroup, "Effect Disable") ? 1 : 0;
    // Acts only when the menu item changes. Without this the menu would overwrite, at each draw,
    // what other callers set through the three functions below.
    if (on == menuDisable_)
        return;
    menuDisable_ = on;
    SetCreateDisabled(on);
    SetUpdateDisabled(on);
    SetDrawDisabled(on);
}

void SlgEffectManager::DrawBegin() {
    // Comes before the early return, so the disable switch works even when the performance display
    // is off.
    syncDebugMenu();
    if (!SlgIsDebugSwitchOn(kDebugGroup, "Draw Effect Performance"))
        return;
    const int size = SvGetPrintWidth();
    SvSetPrintSize(8);
    SvPrint(10.0f, 90.0f, "Soft Effect Num : [%u]", unsigned(soft_->Count()));
    SvPrint(10.0f, 98.0f, "Soft Effect Exec Time : [%.3f]ms", double(soft_->GetUpdateTime()));
    SvPrint(10.0f, 106.0f, "Soft Effect Draw Time : [%.3f]ms", double(soft_->GetDrawTime()));
    SvPrint(10.0f, 122.0f, "Design Effect Num : [%u]", 0u);
    SvPrint(10.0f, 130.0f, "Design Effect Exec Time : [%.3f]ms", 0.0);
    SvPrint(10.0f, 138.0f, "Design Effect Draw Time : [%.3f]ms", 0.0);
    SvSetPrintSize(size);
}

// ---- The battle core's way to the manager ----

namespace {

// The pointer is not stored here because the constructor puts it in g_effects. That also makes a
// second call do nothing while a manager exists.
void bootCreate(Task* parent) {
    if (!g_effects && parent)
        new SlgEffectManager(parent);
}

void bootLoad() {
    if (g_effects)
        g_effects->LoadResources(0);
}

// The condition covers both sides of the "or": no manager, or a settled resource, gives 1, so the
// battle start does not wait for a manager that was never made.
int bootLoaded() {
    return !g_effects || g_effects->IsResourceSettled() ? 1 : 0;
}

void bootRelease() {
    if (g_effects)
        g_effects->ReleaseResources(2);
}

const SlgBootEffectHooks kBootEffects = {&bootCreate, &bootLoad, &bootLoaded, &bootRelease};

}  // namespace

// Must be called before the battle core uses its effect hooks. It installs only the table; the
// manager is made later by bootCreate.
void SlgEffectLink() {
    SlgSetBootEffectHooks(&kBootEffects);
}
