/*
 * Decides at construction whether the area has a purpose in the current battle, then turns
 * contacts with its box into a queued event or a battle result packet. bindable() must run before
 * bind(): it checks the trigger kind against the battle's conditions and, for kind 1, fills the
 * member filter that OnTriggerContact reads later. bind() attaches the data object and creates the
 * collision. An area that cannot be bound is marked for removal and gets no collision.
 */
#include "tarn/slg/map/EnMapEventBoot.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/yq/YqTag.h"

namespace {

SvVector vectorAt(const SlgMapParamBlock& block, uint32_t offset) {
    // The fourth component is set to 1 for edges as well as points; length() leaves it out, so it
    // does not distort the sizes.
    return {block.GetFloat(offset), block.GetFloat(offset + 4), block.GetFloat(offset + 8), 1.0f};
}

float length(const SvVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The first condition slot of type 7 whose row 0 names `condition`: victory conditions for
// table A, defeat conditions for table B; -1 for none.
int32_t conditionSlot(const BmBattleInfo& info, bool tableA, int32_t condition) {
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t type = tableA ? info.GetVictoryCondition(i) : info.GetDefeatCondition(i);
        const int32_t value =
            tableA ? info.GetVictoryConditionValue(i, 0) : info.GetDefeatConditionValue(i, 0);
        if (type == EnMapEventBoot::kConditionType && value == condition)
            return i;
    }
    return -1;
}

}  // namespace

int32_t EnMapEventBootYaw(const SvVector& edge) {
    const float n = length(edge);
    const float c = n > 0.0f ? edge.x / n : 0.0f;
    // Written as a negated comparison so that a NaN length is caught along with zero.
    if (!(n > 0.0f) || !std::isfinite(c))
        return 0;
    // The exact axes are answered here because the formula below misses them by one unit: for +X
    // it would give 16383 - 16384 = -1, and for -X 16383 + 16384 = 32767 instead of 0x8000.
    if (c >= 1.0f)
        return 0;
    if (c <= -1.0f)
        return 0x8000;
    // The Y component of X x edge is -z: negative turns the other way.
    const float a = std::asin(c) * kSvUnitsPerRadian;
    // An edge along +Z has c = 0 and gives -16383, one along -Z gives 16383. Halfway between +X
    // and +Z, asin yields about 8192 units and the result is about -8191.
    return edge.z > 0.0f ? static_cast<int32_t>(a - 16383.0f) : static_cast<int32_t>(16383.0f - a);
}

EnMapEventBoot::EnMapEventBoot(Task* parent) : SlgMapObjectEntity(parent) {
    SetTag(YqMakeTag("GEBE"));
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    if (!block_.Read(this, "EnMapEventBoot", 0) || !bindable()) {
        MarkForRemoval();
        return;
    }
    bind();
    SetStatus(GetStatus() | kStatusReady);
    SlgMapEntity::SetFlags(kLoaded);
}

KdEntity* EnMapEventBoot::Create(Task* parent) {
    return new EnMapEventBoot(parent);
}

bool EnMapEventBoot::bindable() {
    const BmBattleInfo* info = BmGetBattleInfo();
    if (!info)
        return false;
    switch (block_.GetInt(kTriggerKind)) {
        case 0: {
            const SlgMapScene* scene = SlgMapScene::GetInstance();
            SlgMapDataServer* data = SlgMapDataServer::GetInstance();
            // Attach has not run yet, so the data object is looked up by record id, scene and
            // area. If none is found the area counts as not fired and may bind.
            const SlgMapDataObject* o =
                data ? data->FindObjectByEntity(static_cast<int32_t>(GetRecordId()),
                                                scene ? scene->GetSceneCode() : 0,
                                                scene ? scene->GetCurrentArea() : 0, true)
                     : nullptr;
            return !(o && (o->GetStateWord() & kTriggered));
        }
        case 1: {
            const int32_t slot = conditionSlot(*info, true, block_.GetInt(kCondition));
            if (slot < 0)
                return false;
            for (int32_t i = 0; i < 3; ++i)
                filter_[i] = info->GetVictoryConditionValue(slot, i + 1);
            // A first id of 0 would let any member through; a unit named in the block narrows it
            // to that unit's member. If the unit or its member is not found, the filter stays
            // open.
            if (filter_[0] == 0 && block_.GetInt(kUnit) != -1)
                if (const SlgDamageUnit* unit = SlgDamageFindUnit(block_.GetInt(kUnit)))
                    if (const BmMember* member = unit->GetDamageMember())
                        filter_[0] = member->GetMemberId();
            return true;
        }
        case 2:
            // Defeat conditions take no member filter: filter_ keeps its -1 entries, and
            // OnTriggerContact consults it for kind 1 only.
            return conditionSlot(*info, false, block_.GetInt(kCondition)) >= 0;
        default:
            return false;
    }
}

void EnMapEventBoot::bind() {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    Attach(0, static_cast<int32_t>(GetRecordId()), scene ? scene->GetSceneCode() : 0,
           scene ? scene->GetCurrentArea() : 0, 16);
    if (SlgMapDataObject* o = GetDataObject(); o && o->GetPayloadSize() >= 16) {
        uint8_t* p = o->GetPayload();
        // The payload's first four bytes become the event number and the other twelve are zeroed.
        // It must come after Attach, which supplies the data object.
        std::memset(p, 0, 16);
        const int32_t event = block_.GetInt(kEvent);
        std::memcpy(p, &event, 4);
    }
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    const int32_t id = GetInstanceId();
    if (collisions && id && !collisions->FindCollision(id))
        new EnMapEventBootCollision(id, this, block_);
}

void EnMapEventBoot::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    SlgMapObjectEntity::Kill();
}

void EnMapEventBoot::OnTouch(int32_t attribute, KdCollisionHit* hit) {
    if (attribute == EnMapEventBootCollision::kTriggerAttribute)
        OnTriggerContact(hit);
}

void EnMapEventBoot::OnTriggerContact(KdCollisionHit* hit) {
    // User value 0 must be 1 for the actor to count as a unit; user value 1 is then the id the
    // unit is looked up by.
    if (!hit || !hit->actor || hit->actor->GetUserValue(0) != 1)
        return;
    // A kind 0 area that has fired stops here, so further contacts before its removal post
    // nothing.
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    const SlgDamageUnit* unit = SlgDamageFindUnit(hit->actor->GetUserValue(1));
    const auto* object = dynamic_cast<const SlgCollisionObject*>(hit->entity);
    if (!unit || !unit->IsActingUnit() || !object)
        return;
    const int32_t side = object->GetSide();
    const BmMember* member = unit->GetDamageMember();
    // A unit without a member or save data gets kind -1, so it passes only where the block accepts
    // any kind.
    const int32_t kind = member && member->GetSave() ? member->GetSave()->kind : -1;
    if (block_.GetInt(kSide) != -1 && block_.GetInt(kSide) != side)
        return;
    if (block_.GetInt(kUnitKind) != -1 && block_.GetInt(kUnitKind) != kind)
        return;
    const int32_t trigger = block_.GetInt(kTriggerKind);
    if (trigger == 0) {
        if (SlgEventQueue* queue = SlgEventQueue::GetInstance())
            queue->Post(kEventKind, block_.GetInt(kEvent), -1);
        MarkForRemoval();
        // The bit outlives this entity in the data object, where bindable() finds it when the area
        // is created again.
        if (SlgMapDataObject* o = GetDataObject())
            o->SetStateWordBits(kTriggered, true);
        // Switching the actor off ends contacts now rather than when the entity is removed.
        if (SlgMapCollision* c = GetCollision())
            if (KdCollisionActor* actor = c->PeekActor())
                actor->ClearFlags(KdCollisionActor::kEnabled);
        return;
    }
    // With a filter of {7, 9, 12}, member 9 goes on to send the packet and member 4 returns.
    if (trigger == 1 && filter_[0] != 0) {
        const int32_t id = member ? member->GetMemberId() : -1;
        if (id != filter_[0] && id != filter_[1] && id != filter_[2])
            return;
    }
    SlgNetCmdBattleResult packet;
    packet.Init();
    packet.result = trigger == 1 ? 1 : 0;
    packet.reason = kResultReason;
    packet.side = static_cast<int8_t>(side);
    NetworkSendPacket(&packet.header);
}

EnMapEventBootCollision::EnMapEventBootCollision(int32_t instanceId, EnMapEventBoot* owner,
                                                 const SlgMapParamBlock& block) {
    SetOwnerKind(1);
    const SvVector corner = vectorAt(block, 0);
    const SvVector e1 = vectorAt(block, 16);
    const SvVector e2 = vectorAt(block, 32);
    const SvVector e3 = vectorAt(block, 48);
    // Half the sum of the edges leads from the corner to the box's centre, and for square edges
    // its length is the radius that just encloses the box. Corner (10, 0, 10) with edges (4, 0,
    // 0), (0, 2, 0) and (0, 0, 4) gives h = (2, 1, 2), radius 3 and centre (12, 1, 12).
    const SvVector h{(e1.x + e2.x + e3.x) * 0.5f, (e1.y + e2.y + e3.y) * 0.5f,
                     (e1.z + e2.z + e3.z) * 0.5f, 1.0f};
    radius_ = length(h);
    centre_ = {corner.x + h.x, corner.y + h.y, corner.z + h.z, 1.0f};
    half_ = {length(e1) * 0.5f, length(e2) * 0.5f, length(e3) * 0.5f, 1.0f};
    // Only the first edge sets the rotation, and only about Y, so the block's first and third
    // edges are taken to lie flat and the second to stand upright.
    yaw_ = EnMapEventBootYaw(e1);

    KdCollisionActor* actor = AttachOwnedActor(instanceId, owner);
    if (!actor) {
        objectFlags_ |= kError;
        return;
    }
    if (actor->GetNodeCount() == 0)
        actor->AllocateNodes(1);
    KdCollisionNode* node = actor->GetNode(0);
    const SvRot rotation{0, yaw_, 0, 0};
    const int32_t attributes[3] = {0, kTriggerAttribute, 0};
    // Both shapes are needed: if either cannot be added, the collision is flagged kError and never
    // reaches kReady. The box carries the attribute that OnTouch looks for.
    if (!actor->AddSphere(-1, &centre_, KdCollisionShape::kBounding, nullptr, radius_, node) ||
        !actor->AddBox(-1, &centre_, &rotation, &half_, 0x40, attributes, node)) {
        objectFlags_ |= kError;
        return;
    }
    // The cells are updated only now that the actor has its shapes.
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        server->UpdateCells(actor);
    SetFlags(kReady);
}

EnMapEventBootCollision::~EnMapEventBootCollision() {
    Detach();
}
