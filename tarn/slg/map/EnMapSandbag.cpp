/*
 * Runs a sandbag wall from loading through any number of breaks and repairs as a step machine.
 * Step loads and binds the models and then puts the task to sleep. A character's contact asks the
 * gimmick server for the break; the display itself starts in SetBrokenDisplay or
 * SetRepairedDisplay, which choose a step and wake the task. The kBroken flag of the data object
 * decides which model is bound at load and which shapes the collision gets.
 */
#include "tarn/slg/map/EnMapSandbag.h"

#include <cstring>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgGimmickStateSandbag.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kPayloadSize = 16;

}  // namespace

EnMapSandbag::EnMapSandbag(Task* parent) : SlgMapObjectBreakable(parent) {
    SetTag(YqMakeTag("GSBE"));
    sandbag_[0].Read(this, "EnMapSandbag", 0);
    sandbag_[1].Read(this, "EnMapSandbag", 1);
    // The ids go through AttachMapData by a pointer it may write to, and are put back into the
    // block afterwards. Code that reads the block and the collision made below thus work with the
    // same ids.
    extraIds_[0] = sandbag_[0].GetId(kBrokenModel);
    extraIds_[1] = sandbag_[0].GetId(kBrokenCollision);
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    if (!AttachMapData(extraIds_, kPayloadSize) || !GetDataObject()) {
        MarkForRemoval();
        return;
    }
    sandbag_[0].SetId(kBrokenModel, extraIds_[0]);
    sandbag_[0].SetId(kBrokenCollision, extraIds_[1]);
    // A negative stronghold id means the wall belongs to none and stays. With an id of 0 or more
    // it also goes when there is no battle info.
    const int32_t stronghold = sandbag_[1].GetInt(4);
    BmBattleInfo* battle = BmGetBattleInfo();
    if (stronghold >= 0 && !(battle && battle->FindStronghold(stronghold))) {
        // A wall of a stronghold the battle does not hold is never shown.
        GetDataObject()->SetParamByte(0);
        MarkForRemoval();
        return;
    }
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    const int32_t id = GetInstanceId();
    // The collision is looked up by instance id first, so an entity made again for the same
    // instance reuses the existing one. An id of 0 gets no collision.
    if (collisions && id && !collisions->FindCollision(id))
        new SlgMapCollisionSandbag(id, this, block_.GetId(kCollision), extraIds_[1]);
    Task::ClearFlags(kSkipPhase2);
}

KdEntity* EnMapSandbag::Create(Task* parent) {
    return new EnMapSandbag(parent);
}

int EnMapSandbag::AttachMapData(uint64_t* extraIds, int32_t payloadSize) {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    // Before the selection is resolved this test is skipped and the wall attaches freely.
    // Afterwards a result of 0 makes the constructor mark the entity for removal.
    if (scene && (scene->GetSceneFlags() & SlgMapScene::kResolved)) {
        // After the random selection only the walls it kept are placed.
        if (!data ||
            !data->FindObjectByEntity(static_cast<int32_t>(GetRecordId()), scene->GetSceneCode(),
                                      scene->GetCurrentArea(), true))
            return 0;
    }
    if (!SlgMapObjectBreakable::AttachMapData(extraIds, payloadSize))
        return 0;
    SlgMapDataObject* o = GetDataObject();
    // The variant takes the first 4 bytes of the payload, so a smaller payload is left as it is.
    if (o && o->GetPayloadSize() >= 4) {
        const int32_t variant = sandbag_[1].GetInt(0);
        std::memcpy(o->GetPayload(), &variant, 4);
    }
    payload_ = o ? o->GetPayload() : nullptr;
    return 1;
}

void EnMapSandbag::setModel(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    SetModel(dynamic_cast<SvModel*>(rs && id ? rs->GetResource(id) : nullptr));
}

// Starts a break or repair display. If the wall's area is the one being shown, the dust effect is
// made and the full sequence runs from `shown`; otherwise `hidden` leads straight to the end step,
// with no effect or sound.
int EnMapSandbag::startShow(int32_t shown, int32_t hidden) {
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    if (entities && entities->GetArea() == SlgMapEntity::GetArea()) {
        const int32_t variant = GetVariant();
        // Variants 0 to 2 index kDustEffects, so variant 1 gives effect 34. Any other variant gets
        // no dust and -1.
        dust_ = variant >= 0 && variant <= 2
                    ? SlgMapCreateEffectAt(kDustEffects[variant], GetMatrix())
                    : -1;
        step_ = shown;
    } else {
        step_ = hidden;
    }
    // Step put the task to sleep when it went idle; without this the new step would not be run.
    Task::ClearFlags(kSkipPhase2);
    return 1;
}

int EnMapSandbag::SetBrokenDisplay() {
    return startShow(kBreakShown, kBreakEnd);
}

int EnMapSandbag::SetRepairedDisplay() {
    return startShow(kRepairShown, kRepairEnd);
}

void EnMapSandbag::Step() {
    ResourceServer* rs = ResourceServer::GetInstance();
    const uint64_t ids[3] = {block_.GetId(kModel), block_.GetId(kTexture),
                             sandbag_[0].GetId(kBrokenModel)};
    const float frame = SlgFrameStep();
    switch (step_) {
        case kWaitRequest:
            if (!(SlgMapEntity::GetFlags() & kRequested))
                return;
            // requested_ pairs the enabling with the disabling in Kill, so the resources are given
            // back just if they were asked for.
            if (rs && !requested_) {
                for (uint64_t id : ids)
                    if (id)
                        rs->EnableResource(id);
                requested_ = true;
            }
            step_ = kLoading;
            [[fallthrough]];
        case kLoading:
            // An id of 0 is skipped, so a wall without a texture or broken model still finishes
            // loading. Without a resource server it keeps waiting here.
            for (uint64_t id : ids)
                if (!rs || (id && rs->GetResourceStatus(id) != kRcsvStatusLoaded))
                    return;
            step_ = kBind;
            [[fallthrough]];
        case kBind: {
            // A wall that was already broken when it loads starts with the broken model, with no
            // fade or dust.
            const SlgMapDataObject* o = GetDataObject();
            setModel(o && (o->flags & kBroken) ? ids[2] : ids[0]);
            BindTexture(ids[1]);
            if (!GetModelObject()) {
                YqPrintWarning("[MAP] %s: no model object.", "EnMapSandbag");
                YqErrorTrap();
            }
            SlgMapEntity::SetFlags(kLoaded);
            SetStatus(GetStatus() | kStatusReady);
            // From here the wall costs no updates until startShow clears the flag.
            Task::SetFlags(kSkipPhase2);
            Task::ClearFlags(kHiddenTask);
            UpdateLighting();
            step_ = kIdle;
            return;
        }
        case kBreakShown: {
            timer_ = 0.0f;
            const SvVector* p = GetPositionRef();
            const float position[3] = {p->x, p->y, p->z};
            BmSound::PlaySe3D(kBreakSound, position, 0, 0, 1.0f, -1.0f);
            step_ = kBreakFade;
            [[fallthrough]];
        }
        case kBreakFade: {
            // The fade takes 60 frames for the full range but stops at half. With a frame step of
            // 1, a timer of 30 gives exactly 0.5 and still draws the intact wall; 31 gives about
            // 0.48 and swaps the model. Alpha goes back to 1 so that the broken model is drawn
            // opaque.
            float alpha = 1.0f - timer_ / 60.0f;
            if (alpha < 0.5f) {
                setModel(ids[2]);
                UpdateLighting();
                step_ = kBreakDust;
                alpha = 1.0f;
            }
            colour_[3] = alpha;
            timer_ += frame;
            // The dust is waited for once the broken model shows.
            if (step_ != kBreakDust)
                return;
            [[fallthrough]];
        }
        case kBreakDust:
            if (!SlgMapIsEffectEnd(dust_))
                return;
            step_ = kBreakEnd;
            [[fallthrough]];
        // Both end steps lead here, and the break sequence also falls in once its dust is over.
        // The task sleeps again and the wall can take a new contact.
        case kBreakEnd:
        case kRepairEnd:
            Task::SetFlags(kSkipPhase2);
            step_ = kIdle;
            return;
        case kRepairShown:
            timer_ = 0.0f;
            step_ = kRepairWait;
            [[fallthrough]];
        case kRepairWait:
            // With a frame step of 1 the timer passes 0 to 20 while waiting, and the intact model
            // returns at 21. The dust has been running since startShow.
            if (timer_ <= 20.0f) {
                timer_ += frame;
                return;
            }
            setModel(ids[0]);
            UpdateLighting();
            step_ = kRepairDust;
            [[fallthrough]];
        case kRepairDust:
            if (!SlgMapIsEffectEnd(dust_))
                return;
            Task::SetFlags(kSkipPhase2);
            step_ = kIdle;
            return;
        default:
            return;
    }
}

void EnMapSandbag::Draw() {
    if (!SlgMapEntityBaseOps::CanDraw(this, this))
        return;
    const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
    SvEnv* env = entities ? entities->GetEnv() : nullptr;
    // The attributes are touched just while the wall is partly transparent. At full alpha, or
    // without an environment, it takes the plain draw path.
    SvRenderAttr* a = colour_[3] < 1.0f && env ? SvEnv::GetWritableAttr(env) : nullptr;
    if (!a) {
        SlgMapEntityBaseOps::Draw(this, this, DrawMode());
        return;
    }
    // The environment is shared with other drawing, so the fields changed here are put back after
    // the draw. Without that, later objects would take on the wall's blending and alpha.
    const SvRenderAttr saved = *a;
    a->flags |= 0xc10000u;
    a->blendMode = 3;
    for (int i = 0; i < 4; ++i)
        a->colourA[i] = colour_[i];
    SlgMapEntityBaseOps::Draw(this, this, DrawMode());
    a->flags = saved.flags;
    a->blendMode = saved.blendMode;
    for (int i = 0; i < 4; ++i)
        a->colourA[i] = saved.colourA[i];
}

// The guard makes a second Kill do nothing, so resources are not disabled twice.
void EnMapSandbag::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    if (requested_)
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint64_t id :
                 {block_.GetId(kModel), block_.GetId(kTexture), sandbag_[0].GetId(kBrokenModel)})
                if (id)
                    rs->DisableResource(id);
    requested_ = false;
    SlgMapStopEffect(dust_);
    dust_ = -1;
    ReleaseTexture();
    SlgMapEntity::Detach();
    SlgMapObjectEntity::Kill();
}

// Reacts to characters while the wall is idle. Contacts during loading, or while a break or repair
// plays, are ignored.
void EnMapSandbag::OnCollisionContact(KdCollisionHit* hit) {
    if (step_ != kIdle || !hit || !hit->actor || hit->actor->GetUserValue(0) != 1)
        return;
    SlgDamageUnit* unit = SlgDamageFindUnit(hit->actor->GetUserValue(1));
    if (!unit || !unit->IsCharacter())
        return;
    // This step has no case in Step, so the wall waits in it until SetBrokenDisplay moves it on,
    // and further contacts send no second request. It is set before the send, so that a display
    // started from within that call would not be overwritten.
    step_ = kBreakRequested;
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->SendGimmickBreak(GetInstanceId());
}

// ---- its collision -----------------------------------------------------------------------

SlgMapCollisionSandbag::SlgMapCollisionSandbag(int32_t instanceId, SlgMapObjectBreakable* owner,
                                               uint64_t intactId, uint64_t brokenId)
    : SlgMapObjectBreakableCollision(instanceId, owner, intactId, brokenId) {
    clearMask_ = 256;
    clearFlags_ = 8;
}

// Picks the shape set by the state at the time the shapes are ready, so a wall broken earlier gets
// its broken shapes. With no data object it counts as intact.
void SlgMapCollisionSandbag::OnShapesBuilt() {
    KdCollisionActor* actor = PeekActor();
    if (!actor)
        return;
    actor->SetFlags(0x40);
    const SlgMapDataObject* o = GetDataObject();
    SlgSandbagApplyShapes(actor, o && (o->flags & SlgMapObjectBreakable::kBroken));
}
