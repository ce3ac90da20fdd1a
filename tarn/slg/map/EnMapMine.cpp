/*
 * Carries one laid mine from placement to removal. The constructor makes its resources, joins the
 * area's draw node and sets up the trigger collision; Phase2Begin then waits for the node and
 * leaves the mine idle or watching. Contacts and explosions go out as commands, and ArmMine,
 * ExplodeMine and RemoveMine carry out the change on this entity. An idle mine sleeps with
 * kSkipPhase2 set, so a method that gives it a new working step must also clear that flag. The
 * contact list, kind, side and armed bit are read from the data object, not kept here.
 */
#include "tarn/slg/map/EnMapMine.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/EnMapMineCollision.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/map/SlgGimmickStateBreakable.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The least payload the accessors accept: the contact list fills 8 * 4 = 32 bytes, the kind
// follows at 32 and the owner's side is the byte at 44. A shorter payload is treated as absent.
constexpr uint32_t kMinePayload = 48;
constexpr const char* kFolder = "./test/map/resource/qz";
constexpr int32_t kTypes[3] = {kRcsvTypeModel, kRcsvTypeTexture, kRcsvTypePaletteSet};
constexpr uint32_t kOwnBits[3] = {EnMapMine::kOwnModel, EnMapMine::kOwnTexture,
                                  EnMapMine::kOwnPalette};
// Slots run parallel to kTypes and kOwnBits. The null palette makes createResources skip that
// slot, leaving its id 0.
constexpr const char* kOwnSideFiles[3] = {"com_multi_mine_01.hmd", "com_multi_mine_01.htx",
                                          nullptr};
constexpr const char* kOtherSideFiles[3] = {"com_multi_mine_02.hmd", "com_multi_mine_02.htx",
                                            "com_multi_mine_02.hcl"};
// The contact potential timing; the potentials that find a mine and that pass over one.
constexpr int32_t kContactTiming = 14;
constexpr int32_t kFindsMines = 32;
constexpr int32_t kPassesMines = 33;
constexpr uint32_t kMemberIgnoresMines = 0x8000;

// With no network process the local game counts as leader, so mines still go off there.
bool isLeader() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

// Stays squared to match the squared radii it is compared with. For differences of 3, 4 and 0 in
// x, y and z it gives 25 with height and 9 without.
float distanceSquared(const SvVector& a, const SvVector& b, bool withHeight) {
    const float dx = a.x - b.x;
    const float dy = withHeight ? a.y - b.y : 0.0f;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

SvVector positionOf(const SlgDamageUnit* unit) {
    SvVector p{0.0f, 0.0f, 0.0f, 1.0f};
    unit->GetDamagePosition(&p);
    return p;
}

// From a vehicle's box the nearest point counts, across the ground only; from another unit its
// position (with the height when `withHeight`).
float unitDistanceSquared(int32_t unitId, const SlgDamageUnit* unit, const SvVector& at,
                          bool withHeight) {
    SvVector nearest{};
    if (SlgUnitShapePoint(unitId, &at, &nearest))
        return distanceSquared(nearest, at, false);
    return distanceSquared(positionOf(unit), at, withHeight);
}

bool canAct(const SlgDamageUnit* unit) {
    return unit && !unit->IsDown() && unit->GetHp() > 0;
}

}  // namespace

EnMapMine::EnMapMine(Task* parent, int32_t instanceId, int32_t index)
    : SlgMapObjectEntity(parent), index_(index) {
    SetTag(YqMakeTag("GMIE"));
    Attach(instanceId, 0, 0, 0, 0);
    SlgMapDataObject* o = GetDataObject();
    if (!o)
        return;
    float at[3];
    o->GetPosition(at);
    *GetPositionRef() = {at[0], at[1], at[2], 1.0f};
    MarkMatrixDirty();
    alignToGround();
    SlgMapEntity::SetFlags(kSubstituteIds);
    // Without a full payload setup stops here: no resources, node or collision are made, and the
    // kSkipPhase2 and kLoaded changes at the end are not reached.
    if (!contactList())
        return;
    createResources();
    // Needs createResources to have run: a slot without a file, or whose resource could not be
    // made, goes to the node as 0.
    const uint64_t description[SlgMapMultiDrawNode::kIdCount] = {ids_[0], ids_[1], ids_[2]};
    node_ = SlgMapMultiDrawMine::Create(o->area, index_, description);
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    if (collisions && GetInstanceId()) {
        // A collision already registered for this instance is pointed at the new entity instead of
        // being made twice. The pointer is not stored; Kill gets it from GetCollision.
        if (auto* c = dynamic_cast<EnMapMineCollision*>(collisions->FindCollision(instanceId)))
            c->Init(this, kind());
        else
            new EnMapMineCollision(instanceId, this, kind());
    }
    const EnMapMineRadii radii = EnMapMineRadiiOf(kind());
    contact_ = radii.contactSquared;
    outer_ = radii.outerSquared;
    SlgMapEntity::SetFlags(kLoaded);
    Task::ClearFlags(kSkipPhase2);
}

void EnMapMine::Create(SlgMapMineManager* manager, int32_t instanceId, int32_t index) {
    new EnMapMine(manager, instanceId, index);
}

void SlgMapInstallMineEntity() {
    SlgMapSetMineEntityCreate(&EnMapMine::Create);
}

int32_t EnMapMine::kind() const {
    const SlgMapDataObject* o = GetDataObject();
    int32_t k = 0;
    if (o && o->GetPayloadSize() >= kMinePayload)
        std::memcpy(&k, o->GetPayload() + 32, 4);
    return k;
}

int32_t EnMapMine::ownerSide() const {
    const SlgMapDataObject* o = GetDataObject();
    return o && o->GetPayloadSize() >= kMinePayload ? o->GetPayload()[44] : -1;
}

// Returns the payload itself, not a copy, so the -1 that watch writes into a slot lands in the
// data object.
int32_t* EnMapMine::contactList() const {
    const SlgMapDataObject* o = GetDataObject();
    // The payload starts 16-aligned behind the 64-byte header.
    return o && o->GetPayloadSize() >= kMinePayload ? reinterpret_cast<int32_t*>(o->GetPayload())
                                                    : nullptr;
}

void EnMapMine::createResources() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs)
        return;
    // Chosen by the stored side alone, 0 against everything else, not by which player is looking.
    const char* const* files = ownerSide() == 0 ? kOwnSideFiles : kOtherSideFiles;
    for (int i = 0; i < 3; ++i) {
        if (!files[i])
            continue;
        const uint64_t made = rs->CreateResource(kTypes[i], kFolder, files[i]);
        if (!made)
            continue;
        // A mission's replacement is used as it is, without owning it.
        const uint64_t id = ResolveResourceId(made);
        if (id != made)
            rs->DestroyResource(made);
        else
            mineFlags_ |= kOwnBits[i];
        ids_[i] = id;
    }
}

// Destroys just the slots whose own bit is set; a replacement's id is merely forgotten. With bits
// and ids cleared, a second call does nothing.
void EnMapMine::destroyResources() {
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int i = 0; i < 3; ++i) {
        if ((mineFlags_ & kOwnBits[i]) && rs)
            rs->DestroyResource(ids_[i]);
        mineFlags_ &= ~kOwnBits[i];
        ids_[i] = 0;
    }
}

// Called from the constructor and again from place. If no ground normal is found the rotation and
// the kGroundAligned bit stay as they were, so the later call tries again.
void EnMapMine::alignToGround() {
    SlgMapDataObject* o = GetDataObject();
    if (!o)
        return;
    int32_t saved[3];
    o->GetRotation(saved);
    SvRot* r = GetRotationRef();
    if (o->GetStateWord() & kGroundAligned) {
        // Aligned before: the stored orientation holds.
        SvRotSet(r, saved[0], saved[1], saved[2]);
        MarkMatrixDirty();
        return;
    }
    SvVector n;
    if (!SlgGetGroundNormal(GetArea(), GetPositionRef(), &n))
        return;
    SvVec3Normalize(&n, nullptr);
    // 0.98 is the cosine of about 11.5 degrees: ground flatter than that leaves the mine level
    // with its saved yaw, steeper ground tilts it. For a normal of (0.6, 0.8, 0) the axis is (0,
    // 0, -1) and the angle about 36.9 degrees.
    if (n.y <= 0.98f) {
        // Turn the up axis onto the ground's normal.
        const SvVector up{0.0f, 1.0f, 0.0f, 0.0f};
        SvVector axis;
        SvVec3Cross(&axis, &up, &n);
        SvVec3Normalize(&axis, nullptr);
        const int32_t angle =
            static_cast<int32_t>(std::acos(SvVec3Dot(&up, &n)) * kSvUnitsPerRadian);
        SvQuat q;
        SvQuatFromAxisAngle(&q, &axis, angle);
        SvVector turned;
        SvQuatRotateVector(&turned, &q, &up);
        // Tests the turn by applying it to the up axis. With the normal (0.6, 0.8, 0) a turn the
        // wrong way gives (-0.6, 0.8, 0), whose dot product with the normal is 0.28, so the angle
        // is negated.
        if (SvVec3Dot(&turned, &n) < 0.98f)
            SvQuatFromAxisAngle(&q, &axis, -angle);
        SvQuatToRotXYZ(r, &q);
    } else {
        // The saved yaw is an angle already.
        SvRotSet(r, 0, saved[1], 0);
    }
    MarkMatrixDirty();
    const int32_t angles[3] = {r->x, r->y, r->z};
    // The angles are stored together with the bit, because the bit makes later calls take the
    // stored rotation without asking for the ground again.
    o->SetRotation(angles);
    o->SetStateWordBits(kGroundAligned, true);
}

void EnMapMine::place() {
    SlgMapEntity::SetFlags(kLoaded);
    // Has to come before the matrix is passed on, so the drawn instance gets the aligned
    // orientation.
    alignToGround();
    if (node_) {
        node_->SetInstanceMatrix(index_, *GetMatrix());
        node_->SetInstanceVisible(index_, true);
    }
    choose();
}

// Reads the armed bit from the data object, so a mine armed before its area was reloaded goes
// straight back to watching. Otherwise it sleeps until ArmMine, ExplodeMine or RemoveMine clears
// kSkipPhase2.
void EnMapMine::choose() {
    const SlgMapDataObject* o = GetDataObject();
    if (o && (o->GetStateWord() & kArmed)) {
        step_ = kWatch;
        return;
    }
    step_ = kIdle;
    Task::SetFlags(kSkipPhase2);
}

void EnMapMine::Phase2Begin() {
    switch (step_) {
        case kStart:
            step_ = kWaitNode;
            [[fallthrough]];
        case kWaitNode:
            if (!node_) {
                // Nothing to show: the mine waits for a contact.
                choose();
                return;
            }
            // Until the node is ready the step stays at kWaitNode and the test repeats on the next
            // call.
            if (node_->GetFlags() & SlgMapMultiDrawBase::kReady)
                place();
            return;
        case kPlace:
            place();
            return;
        case kChoose:
            choose();
            return;
        case kWatch:
            watch();
            return;
        case kExploding:
        case kRemoving:
            // Both endings keep the entity alive until the effect has finished. ExplodeMine has
            // already disabled the actor by then; after RemoveMine it is disabled here.
            if (!SlgMapIsEffectEnd(effect_))
                return;
            if (KdCollisionActor* actor = GetActor())
                actor->ClearFlags(KdCollisionActor::kEnabled);
            Kill();
            return;
        default:
            return;
    }
}

// Goes through the list in order and stops at the first usable unit. With {5, -1, 7}, unit 5
// inside the radius ends the call before 7 is looked at; if 5 is down, its slot is freed and 7 is
// tested next.
void EnMapMine::watch() {
    int32_t* list = contactList();
    if (!list)
        return;
    const SvVector at = *GetPositionRef();
    int32_t trigger = -1;
    for (int32_t i = 0; i < kContactEntries && trigger < 0; ++i) {
        if (list[i] == -1)
            continue;
        const SlgDamageUnit* unit = SlgDamageFindUnit(list[i]);
        if (!canAct(unit)) {
            // Happens before the leader test, so members that are not the leader drop units that
            // can no longer act as well.
            list[i] = -1;
            continue;
        }
        // The edge counts as inside: with outer_ at 25, a unit 3 and 4 away across the ground
        // gives 25 and the mine holds.
        if (unitDistanceSquared(list[i], unit, at, false) <= outer_)
            return;
        // The match leader decides the explosion; the explode command tells every member.
        if (!isLeader())
            return;
        trigger = list[i];
        list[i] = -1;
    }
    if (trigger < 0)
        return;
    const float point[3] = {at.x, at.y, at.z};
    // The id is kept so that Kill can destroy the attack; if none was made it stays -1 and Kill
    // skips that.
    if (SlgAttack* attack = SlgMapExplode(kind(), point, GetArea(), GetInstanceId(), trigger))
        attackId_ = attack->attackId;
    // No second explosion while the command is on its way.
    step_ = kIdle;
    Task::SetFlags(kSkipPhase2);
    // Sent after the mine is put to sleep, so an ExplodeMine arriving during this call would not
    // have its step and cleared flag overwritten.
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->SendGimmickExplode(GetInstanceId());
}

void EnMapMine::OnTouch(int32_t attribute, KdCollisionHit* hit) {
    if (attribute == EnMapMineCollision::kTriggerAttribute)
        OnTriggerContact(hit);
}

// Filters a touch down to one contact command. The touching actor must carry 1 in user value 0 and
// its unit id in value 1, and the unit must be the acting one and not on the owner's side.
void EnMapMine::OnTriggerContact(KdCollisionHit* hit) {
    if (!hit || !hit->actor || hit->actor->GetUserValue(0) != 1)
        return;
    const int32_t unitId = hit->actor->GetUserValue(1);
    const SlgDamageUnit* unit = SlgDamageFindUnit(unitId);
    const auto* object = dynamic_cast<const SlgCollisionObject*>(hit->entity);
    if (!unit || !unit->IsActingUnit() || !object || object->GetSide() == ownerSide())
        return;
    const BmMember* member = unit->GetDamageMember();
    if (member && (member->GetRecordFlags() & kMemberIgnoresMines))
        return;
    const SvVector at = *GetPositionRef();
    // A touch of the trigger volume is not enough; the distance must also be within the contact
    // radius, the edge included. Height counts here unless the unit is measured from its box.
    if (unitDistanceSquared(unitId, unit, at, true) > contact_)
        return;
    if (SlgPotentialManager* potentials = SlgPotentialManager::GetInstance())
        potentials->Trigger(kContactTiming, 0);
    // Such a member asks for the mine's removal instead, and no contact is sent.
    if (member && member->HasPotential(kFindsMines)) {
        if (SlgMapMineManager* mines = SlgMapMineManager::GetInstance())
            mines->RequestRemoveMine(GetInstanceId(), false);
        return;
    }
    if (member && member->HasPotential(kPassesMines))
        return;
    const int32_t* list = contactList();
    if (!list)
        return;
    // A unit already listed sends nothing more, however often it touches. The list is not written
    // here; this method just sends the command.
    for (int32_t i = 0; i < kContactEntries; ++i)
        if (list[i] == unitId)
            return;
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->SendGimmickContact(GetInstanceId(), unitId);
}

void EnMapMine::startEffect(int32_t effect) {
    effect_ = SlgMapCreateEffectAt(effect, GetMatrix());
}

void EnMapMine::playSound(int32_t id) {
    const SvVector* p = GetPositionRef();
    const float position[3] = {p->x, p->y, p->z};
    BmSound::PlaySe3D(id, position, 0, 0, 1.0f, -1.0f);
}

// Wakes the task that choose put to sleep. The kArmed bit is not set here; step_ alone makes this
// entity watch.
void EnMapMine::ArmMine() {
    startEffect(kArmEffect);
    playSound(kArmSound);
    Task::ClearFlags(kSkipPhase2);
    step_ = kWatch;
}

// The instance is hidden and the actor disabled at once, while the entity lives on so that
// Phase2Begin can wait for the effect and then call Kill.
void EnMapMine::ExplodeMine() {
    step_ = kExploding;
    startEffect(kExplodeEffect);
    playSound(kind() == 1 ? 300067 : 300068);
    if (node_)
        node_->SetInstanceVisible(index_, false);
    if (KdCollisionActor* actor = GetActor())
        actor->ClearFlags(KdCollisionActor::kEnabled);
    Task::ClearFlags(kSkipPhase2);
}

// Returns 1 when an effect is running and Phase2Begin will kill the entity at its end, and 0 when
// nothing was started and the entity is left as it was. A mine already exploding keeps that effect
// and answers 1.
int EnMapMine::RemoveMine() {
    if (step_ == kExploding)
        return 1;
    const SlgMapDataObject* o = GetDataObject();
    if (!o || (o->flags & kQuietRemoval))
        return 0;
    startEffect(kRemoveEffect);
    step_ = kRemoving;
    if (node_)
        node_->SetInstanceVisible(index_, false);
    Task::ClearFlags(kSkipPhase2);
    return 1;
}

void EnMapMine::UpdateLighting() {
    SlgMapObjectEntity::UpdateLighting();
    // The node draws the mine, so the light index has to be passed on to its instance.
    if (node_)
        node_->SetInstanceLight(index_, GetLightmapIndex());
}

void EnMapMine::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    if (node_) {
        // A node this was the last user of goes before the resources it draws with.
        node_->DetachInstance(index_);
        SlgMapMultiDrawServer* server = SlgMapMultiDrawServer::GetInstance();
        if (server && node_->GetRefCount() <= 0)
            server->DeleteReleased();
        node_ = nullptr;
    }
    destroyResources();
    if (attackId_ != -1)
        if (SlgAttackServer* attacks = SlgAttackServer::GetInstance())
            attacks->DestroyAttack(attackId_);
    attackId_ = -1;
    // Fetched while the entity is still attached, and destroyed only after Detach and
    // SetActor(nullptr) have let go of it.
    SlgMapCollision* collision = GetCollision();
    SlgMapEntity::Detach();
    SetActor(nullptr);
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    if (collisions && collision)
        collisions->DestroyCollision(collision);
    SlgMapObjectEntity::Kill();
}
