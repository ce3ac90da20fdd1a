// Contacts, collision set-up, hit directions and the muzzle of a battle unit.
#include <cmath>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgAi.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"

namespace {

// Both values are compared with attribute 1 of a contact. A stronghold can have several contact
// nodes, one for each touched shape, so standing in its area and standing on its capture point are
// separate facts with the same object id.
constexpr int32_t kStrongholdArea = 1000;
constexpr int32_t kCapturePoint = 1002;
constexpr int32_t kStrongholdKind = 4;

// Id and attribute must match on the same node; two nodes that each match one of them do not
// count.
bool hasNode(const SlgUnitContact* c, int32_t id, int32_t attribute) {
    for (; c; c = c->next)
        if (c->id == id && c->attributes[1] == attribute)
            return true;
    return false;
}

}  // namespace

// The list owns its nodes until ClearContacts or PruneContacts deletes them. Only the lowest bit
// of the list number counts: 0 for map objects, 1 for units.
int SlgUnit::AddContact(int32_t list, int32_t id, const void* shape, const KdCollisionShape* source,
                        const SvVector* point) {
    SlgUnitContact*& head = contacts[list & 1];
    for (SlgUnitContact* c = head; c; c = c->next)
        if (c->id == id && c->shape == shape)
            return 1;
    auto* c = new SlgUnitContact{};
    if (!c)
        return 0;
    c->point = point ? *point : SvVector{0.0f, 0.0f, 1.0f, 1.0f};
    c->shape = shape;
    c->id = id;
    // Without a source shape the flag word and the attributes stay 0, which is the case for
    // contacts with units.
    c->shapeWord = source ? static_cast<int32_t>(source->GetFlags()) : 0;
    for (int i = 0; i < 3; ++i)
        c->attributes[i] = source ? source->GetAttribute(i) : 0;
    // New nodes go to the front, so the searches over contacts meet the latest touch first.
    c->next = head;
    head = c;
    return 1;
}

void SlgUnit::OnContactWith(KdEntity* other, const SvVector* point, KdCollisionShape* shape) {
    BmUnit* unit = BmUnit::FromEntity(other);
    if (!unit)
        return;
    // A map entity goes into the map-object list by its instance id, with the touched shape's
    // attributes.
    if (auto* entity = dynamic_cast<SlgMapEntity*>(unit)) {
        // Without a shape the actor's address takes its place in the duplicate test, and the
        // attributes stay 0.
        AddContact(0, entity->GetInstanceId(),
                   shape ? static_cast<const void*>(shape) : unit->GetActor(), shape, point);
        return;
    }
    auto* target = dynamic_cast<SlgUnit*>(unit);
    if (!target || target->unitId < 0)
        return;
    // The other unit's actor stands for the shape, so touching several of its shapes still makes
    // one node.
    AddContact(1, target->unitId, target->GetActor(), nullptr, point);
    // Bumping into a hidden unit of relation 1 reveals it.
    if (GetRelation(target) == 1 && target->HasStatusBits(kSlgStatusHidden))
        target->ClearStatusBits(kSlgStatusHidden);
}

void SlgUnit::OnContact(int32_t, int32_t, KdCollisionHit* hit) {
    if (!hit)
        return;
    // A hit on another unit or map entity is handled by entity. Hits on the unit itself, or on
    // something that is no BmUnit, go on to be identified by their shape.
    if (hit->entity && hit->entity != this && BmUnit::FromEntity(hit->entity)) {
        OnContactWith(hit->entity, &hit->push, hit->shape);
        return;
    }
    onContactShape(hit);
}

// Goes straight to the shape test, so a touch adds map objects only and no unit reaches list 1
// this way.
void SlgUnit::OnTouch(int32_t, KdCollisionHit* hit) {
    if (hit)
        onContactShape(hit);
}

void SlgUnit::onContactShape(KdCollisionHit* hit) {
    // The shape of a map entity names the entity's object; else a map object's actor names it.
    if (auto* entity = dynamic_cast<SlgMapEntity*>(BmUnit::FromEntity(hit->entity))) {
        AddContact(0, entity->GetInstanceId(), hit->shape, hit->shape, &hit->push);
        return;
    }
    KdCollisionActor* actor = hit->shape ? hit->shape->GetOwner() : nullptr;
    // User value 0 equal to 2 marks a map object's actor and value 1 is its id. Units carry 1
    // there, set in SetupCollision, and are therefore ignored here.
    if (actor && actor->GetUserValue(0) == 2)
        AddContact(0, actor->GetUserValue(1), hit->shape, hit->shape, &hit->push);
}

void SlgUnit::ClearContacts(int32_t list) {
    SlgUnitContact*& head = contacts[list & 1];
    while (SlgUnitContact* c = head) {
        // The head moves on before the node is deleted, since its next pointer cannot be read
        // afterwards.
        head = c->next;
        delete c;
    }
}

int32_t SlgUnit::QueryContacts() {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    KdCollisionActor* actor = GetActor();
    if (!server || !actor)
        return 0;
    // A movement of zero makes the query test the unit where it stands, so contacts can be
    // gathered without a step.
    const SvVector still{0.0f, 0.0f, 0.0f, 0.0f};
    return server->QueryActor(actor, &still, 0x48, kKdQueryStore);
}

bool SlgUnit::stillTouches(SlgUnit* other) const {
    const KdCollisionActor* mine = GetActor();
    KdCollisionActor* theirs = other->GetActor();
    // Without both actors enabled for tests there is nothing to tell: the contact stays.
    if (!mine || !theirs || !mine->IsEnabled() || !theirs->IsEnabled())
        return true;
    // One touching pair is enough. Disabled shapes of the other unit do not count, so if all of
    // them are disabled the contact ends.
    for (int32_t i = 0; i < theirs->GetNodeCount(); ++i)
        for (KdCollisionShape* s = theirs->GetFirstShape(i); s; s = s->GetNext())
            if (s->IsEnabled() && mine->TouchesShape(kBodyShapeFlag, s, 0))
                return true;
    return false;
}

bool SlgUnit::stillTouchesMapShape(const SlgUnitContact* c) const {
    // The shape is only read once the map object's live actor is found to hold it: a shape
    // that went with its object leaves a node that names nothing.
    const SlgMapCollision* collision = nullptr;
    // The map entities are asked first and the collision server only if they give no collision. An
    // id of 0 is looked up in neither, so its contact is dropped.
    if (const SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance(); entities && c->id)
        if (const SlgMapEntity* e = entities->FindEntity(c->id))
            collision = e->GetCollision();
    if (!collision && c->id)
        if (const SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
            collision = collisions->FindCollision(c->id);
    KdCollisionActor* theirs = collision ? collision->PeekActor() : nullptr;
    KdCollisionShape* shape = nullptr;
    // The stored pointer is only compared with the actor's present shapes, not followed.
    for (int32_t i = 0; theirs && !shape && i < theirs->GetNodeCount(); ++i)
        for (KdCollisionShape* s = theirs->GetFirstShape(i); s && !shape; s = s->GetNext())
            if (s == c->shape)
                shape = s;
    if (!shape || !shape->IsEnabled())
        return false;
    const KdCollisionActor* mine = GetActor();
    // The shape exists and is enabled, but with either actor disabled no overlap can be tested, so
    // the contact stays.
    if (!mine || !mine->IsEnabled() || !theirs->IsEnabled())
        return true;
    return mine->TouchesShape(kBodyShapeFlag, shape, 0) != 0;
}

// link points at the pointer that leads to the current node, so removing the head works like
// removing any other node. After a removal link stays where it is, because it already leads to the
// next node.
void SlgUnit::PruneContacts(int32_t list) {
    SlgUnitContact** link = &contacts[list & 1];
    while (SlgUnitContact* c = *link) {
        bool keep = true;
        if (list & 1) {
            // The two units' actors are tested, not the node's shape (which may be gone).
            SlgUnit* u = SlgFindUnit(c->id);
            // A unit that is gone or killed loses its contact without a collision test.
            keep = u && !(u->GetFlags() & kKilled);
            if (keep && c->shape)
                keep = stillTouches(u);
        } else if (!IsInCurrentBattleArea() || !SlgIsAreaGuardActive()) {
            // No test can be made now: the node keeps its id and forgets its shape.
            c->shape = nullptr;
        } else if (c->shape) {
            // A shape that is no longer part of the object, or no longer touched, removes the
            // node.
            keep = stillTouchesMapShape(c);
        } else if (SlgMapDataServer* maps = SlgMapDataServer::GetInstance()) {
            // A node that has forgotten its shape lasts as long as its map object does. Touching
            // the object again adds a second node, because the shapes differ.
            keep = maps->Find(c->id) != nullptr;
        }
        if (keep) {
            link = &c->next;
        } else {
            *link = c->next;
            delete c;
        }
    }
}

// With an object given, only that one is tested; with null, the most recently touched stronghold
// that qualifies is returned.
SlgMapDataObject* SlgUnit::FindStrongholdAt(SlgMapDataObject* object) {
    if (IsOutOfBattle())
        return nullptr;
    // The unit must have a node with the area attribute for this very object. The node through
    // which the walk found the object may be another one, such as its capture point.
    auto holds = [this](const SlgMapDataObject* o) {
        return o && o->kind == kStrongholdKind && !(o->flags & 0x8000) &&
               hasNode(contacts[0], o->instanceId, kStrongholdArea);
    };
    if (object)
        return holds(object) ? object : nullptr;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    if (!maps)
        return nullptr;
    for (const SlgUnitContact* c = contacts[0]; c; c = c->next)
        if (SlgMapDataObject* o = maps->Find(c->id); holds(o))
            return o;
    return nullptr;
}

int SlgUnit::IsInOwnStronghold(SlgMapDataObject* object) {
    const SlgMapDataObject* o = FindStrongholdAt(object);
    return o && o->ownerSide == GetSide();
}

// Returns -1 when there is nothing to capture, 0 when the unit stands on a capture point but the
// zone is held, and 1 when the capture can go ahead.
int32_t SlgUnit::CheckStrongholdCapture(SlgMapDataObject* object) {
    if (IsOutOfBattle() || !IsCharacter())
        return -1;
    if (!object) {
        SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
        if (!maps)
            return -1;
        // The search ends at the first answer other than -1, so a 0 from a recent contact is
        // returned even if an older contact would give 1.
        for (const SlgUnitContact* c = contacts[0]; c; c = c->next)
            if (SlgMapDataObject* o = maps->Find(c->id))
                if (const int32_t r = CheckStrongholdCapture(o); r != -1)
                    return r;
        return -1;
    }
    // A stronghold the unit's own side already owns gives -1, as does one whose area is touched
    // but not its capture point.
    if (object->kind != kStrongholdKind || (object->flags & 0x8000) ||
        object->ownerSide == GetSide() || !hasNode(contacts[0], object->instanceId, kCapturePoint))
        return -1;
    // The stronghold's collision tells whether an enemy holds the zone; without one it is free.
    const SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    SlgMapCollision* zone = collisions ? collisions->FindCollision(object->instanceId) : nullptr;
    return !zone || zone->Query2(GetSide(), 0.0f, 0.0f) ? 1 : 0;
}

SlgUnit* SlgUnit::FindFrontContactUnit() {
    const SvMatrix* m = GetMatrix();
    SvVector ahead{0.0f, 0.0f, 1.0f, 0.0f}, forward;
    // The model's forward axis is +z; the vector transform turns it into the world. Its length is
    // divided out below, so a scaled matrix does not distort the angle.
    SvMtxTransformVector(&forward, m, &ahead);
    const float fl =
        std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    SlgUnit* best = nullptr;
    // Half a turn, in units of 65536 to the circle.
    int32_t bestAngle = 0x8000;
    const SvVector* p = GetPositionRef();
    for (const SlgUnitContact* c = contacts[1]; c; c = c->next) {
        SlgUnit* u = SlgFindUnit(c->id);
        if (!u || fl <= 0.0f)
            continue;
        const SvVector* q = u->GetPositionRef();
        const float dx = q->x - p->x, dy = q->y - p->y, dz = q->z - p->z;
        const float dl = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (dl <= 0.0f)
            continue;
        float dot = (dx * forward.x + dy * forward.y + dz * forward.z) / (dl * fl);
        // Rounding can push the quotient slightly past 1 or -1, where acosf has no result, so it
        // is clamped first.
        dot = dot > 1.0f ? 1.0f : dot < -1.0f ? -1.0f : dot;
        const auto angle = static_cast<int32_t>(acosf(dot) * 10430.378f);
        // A unit 45 degrees off the front gives about 8192 and beats one at 90 degrees with about
        // 16384. On equal angles the more recent contact stays.
        if (angle < bestAngle) {
            bestAngle = angle;
            best = u;
        }
    }
    return best;
}

void SlgUnit::UpdateWorldMatrix() {
    // Only marks the cached inverse as outdated; GetHitDirection computes it when next asked.
    // Moving the unit without passing through here would leave hit directions based on its old
    // placement.
    invWorldDirty = 1;
    SlgCollisionObject::UpdateWorldMatrix();
}

// Brings the point into the unit's own space and sorts its bearing into 0 front, 1 side or 2 rear.
// Left and right are not told apart.
int32_t SlgUnit::GetHitDirection(const SvVector* point) {
    // The matrix is fetched before the flag is read, so an update raised by that call is still
    // noticed.
    const SvMatrix* world = GetMatrix();
    if (invWorldDirty) {
        // A matrix that cannot be inverted is replaced by the identity, and the point is then
        // judged in world axes.
        if (!SvMtxInverse(&invWorld, world))
            SvMtxIdentity(&invWorld);
        invWorldDirty = 0;
    }
    SvVector p = *point, local;
    p.w = 1.0f;
    SvMtxTransformPoint(&local, &invWorld, &p);
    // A point straight above or below has no bearing and counts as front.
    if (std::fabs(local.x) < 0.001f && std::fabs(local.z) < 0.001f)
        return 0;
    const auto angle =
        static_cast<int16_t>(static_cast<int32_t>(atan2f(local.x, local.z) * 10430.378f));
    // Directly behind, the 16-bit angle can be -32768. Negating it as a 32-bit number gives 32768,
    // which falls into the rear sector.
    const int32_t a = angle < 0 ? -static_cast<int32_t>(angle) : angle;
    // 0x2000 is 45 degrees and 0x6000 is 135. A local point (10, 0, 0) lies at about 16384 and is
    // a side hit, while (0, 0, -10) is a rear hit.
    if (a <= 0x2000)
        return 0;
    if (a <= 0x6000)
        return 1;
    return 2;
}

// Aims at the middle of the body: with a height of 18 the point is 9 above the unit's position.
// The height comes from SetupCollisionSize, so that must have run first.
void SlgUnit::GetAimPosition(SvVector* out) const {
    const SvVector* p = const_cast<SlgUnit*>(this)->GetPositionRef();
    *out = {p->x, p->y + height * 0.5f, p->z, 1.0f};
}

void SlgUnit::UpdateMuzzle(SlgUnit* target) {
    const int32_t s = member ? member->GetSelectedSlot() : 0;
    // The muzzle arrays are read with slots 0 to 4 only; any other selection falls back to slot 0.
    const int32_t slot = s >= 0 && s <= 4 ? s : 0;
    const bool low = HasStatusBits(kSlgStatusCrouch | kSlgStatusProne);
    const SvMatrix* world = GetMatrix();
    SvMtxTransformPoint(&shotPos, world, low ? &lowMuzzlePos[slot] : &muzzlePos[slot]);
    if (target) {
        SvVector aim;
        target->GetAimPosition(&aim);
        // With a target the direction is the whole way from muzzle to aim point, so its length is
        // the distance and not 1.
        shotDir = {aim.x - shotPos.x, aim.y - shotPos.y, aim.z - shotPos.z, 1.0f};
        return;
    }
    // Without a target the shot follows the muzzle's own direction, turned by the unit's matrix.
    // The copy lets w be cleared without changing the stored direction.
    SvVector d = low ? lowMuzzleDir[slot] : muzzleDir[slot];
    d.w = 0.0f;
    SvMtxTransformVector(&shotDir, world, &d);
    shotDir.w = 1.0f;
}

int SlgUnit::IsInWeaponRange(int32_t slot, int useProperRange, int lowPosture, SlgUnit* target,
                             const SvMatrix* matrix) {
    // Unlike HasLineOfFire, a null matrix is refused instead of being replaced by the unit's own.
    if (!target || !matrix)
        return 0;
    const int32_t s = ResolveSlot(slot);
    if (s < 0)
        return 0;
    const float range = useProperRange ? member->GetProperRange(s) : member->GetShootRangeMax(s);
    SvVector muzzle, aim;
    SvMtxTransformPoint(&muzzle, matrix, lowPosture ? &lowMuzzlePos[s] : &muzzlePos[s]);
    target->GetAimPosition(&aim);
    const float dx = aim.x - muzzle.x, dy = aim.y - muzzle.y, dz = aim.z - muzzle.z;
    // A pure distance test from muzzle to aim point, with the limit included. Ammunition, status
    // and obstacles are not considered.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= range;
}

// Returns the first shape with flag 8 in node order, or null. SetupCollisionSize takes the unit's
// dimensions from it.
KdCollisionShape* SlgUnit::FindBodyShape() const {
    const KdCollisionActor* actor = GetActor();
    for (int32_t i = 0; actor && i < actor->GetNodeCount(); ++i)
        for (KdCollisionShape* s = actor->GetFirstShape(i); s; s = s->GetNext())
            if (s->GetFlags() & 8)
                return s;
    return nullptr;
}

int SlgUnit::SetupCollision() {
    // The actor must exist before shapes can be given to it, and the shapes must be there before
    // SetupCollisionSize looks for the body among them.
    CreateActor();
    KdCollisionActor* actor = GetActor();
    if (!actor)
        return 0;
    SetUpCollisionShape();
    // These two values identify the actor in later queries: 1 says that it belongs to a unit, and
    // HasLineOfFire relies on it to recognise units on the ray.
    actor->SetUserValue(0, 1);
    actor->SetUserValue(1, unitId);
    SetupCollisionSize();
    // The actor takes part in the collisions of the unit's battle area.
    if (member && member->GetBattleAreaIndex() >= 0)
        actor->SetGroup(member->GetBattleAreaIndex());
    SetRegistered(1);
    // The body point is added only while the list is empty, so running the set-up again does not
    // add another.
    if (attachments[2].Empty())
        if (SlgAttachmentItem* body = attachments[2].Add(1))
            body->point = {0.0f, 0.0f, 0.0f, 1.0f};
    return 1;
}

void SlgUnit::SetupCollisionSize() {
    bodyShape = FindBodyShape();
    const void* g = bodyShape ? bodyShape->GetGeometry() : nullptr;
    // Without a body shape, or with a shape type not handled here, radius and height keep their
    // former values.
    if (g) {
        switch (bodyShape->GetType()) {
            case 0: {
                const auto* sphere = static_cast<const KdCollisionSphereGeometry*>(g);
                radius = sphere->radius;
                // The top of the sphere above the unit's origin: radius 5 with its centre at
                // height 6 gives 11.
                height = sphere->radius + sphere->centre.y;
                break;
            }
            case 1: {
                const auto* capsule = static_cast<const KdCollisionCapsuleGeometry*>(g);
                const SvVector& a = capsule->points[0];
                const SvVector& b = capsule->points[1];
                const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
                radius = capsule->radius;
                height = capsule->radius + 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz) + a.y;
                break;
            }
            case 4: {
                SvVector lo, hi;
                bodyShape->GetBounds(&lo, &hi);
                radius = bodyShape->GetBoundingRadius();
                // The full vertical extent of the bounds, independent of where the origin lies
                // between them.
                height = hi.y - lo.y;
                break;
            }
            default:
                break;
        }
    }
    const float size = IsCharacter() ? radius : GetBoundingRadius();
    // Rounded up in steps of 10: a size of 4 or 10 gives class 1, and 10.5 gives class 2. The grid
    // search in hasFreeSpotNear passes this class on, so it must be renewed when the radius
    // changes.
    sizeClass = static_cast<int32_t>(std::ceil(size / 10.0f));
}

namespace {

// The node of a character's weapon attach point in its model.
constexpr uint32_t kWeaponAttachNodeId = 0x01320101;

}  // namespace

// Returns null and logs the unit's id when the model, the node or its matrix is missing; both
// callers below have their own fallback.
const SvMatrix* SlgUnit::findWeaponAttachNode() {
    const SvModel* model = GetModel();
    const int index = model ? model->FindNodeIndex(kWeaponAttachNodeId) : -1;
    const SvMatrix* node = index >= 0 ? GetNodeMatrix(index) : nullptr;
    if (!node)
        YqPrintError("error: Not exist weapon attach node at Unit = %d.\n", unitId);
    return node;
}

// Vehicles, and soldiers without the attach node, get the identity.
void SlgUnit::GetWeaponAttachLocalMatrix(SvMatrix* out) {
    SvMtxIdentity(out);
    if (!IsCharacter())
        return;
    if (const SvMatrix* node = findWeaponAttachNode())
        *out = *node;
}

// A soldier without the attach node gets the unit's own world matrix, which puts the weapon at its
// origin. A vehicle gets the identity and not its placement.
void SlgUnit::GetWeaponAttachWorldMatrix(SvMatrix* out) {
    SvMtxIdentity(out);
    if (!IsCharacter())
        return;
    const SvMatrix* node = findWeaponAttachNode();
    if (!node) {
        *out = *GetMatrix();
        return;
    }
    // The node's matrix comes first and the unit's placement second; swapping them would apply the
    // placement before the node's offset.
    SvMtxMultiply(out, node, GetMatrix());
}
