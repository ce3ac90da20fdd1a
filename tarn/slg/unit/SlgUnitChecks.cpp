// The rules that decide what a battle unit may do now.
#include <algorithm>
#include <cmath>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgAi.h"
#include "tarn/slg/battle/SlgBattle.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

// The contact attribute of a mission area.
constexpr int32_t kMissionAreaContact = 100;

// While this switch is on, CanSelect skips its player and cost tests, and the attack, heal and
// repair checks disregard kSlgStatusAttacked. CanMove does not consult it.
int infinityAction() {
    return SlgIsDebugSwitchOn("Battle", "Infinity Action");
}

// A missing weapon or record gives 0, so any bit test on the result fails. The bit of value 4 is
// the one interception, counter-attack and cover look for.
int32_t weaponFlags(const BmWeaponEntry* w) {
    return w && w->record ? BmRd16(w->record, 84) : 0;
}

// A missing weapon or record gives -1, which lies outside the types that CanCounterAttack refuses.
int32_t weaponType(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

// Picks the lowest of slots 0 to 4 whose weapon flags carry the bit of value 4. A null member ends
// the loop before its first turn and gives -1 as well.
int32_t interceptSlot(const BmMember* m) {
    for (int32_t s = 0; m && s < 5; ++s)
        if (weaponFlags(m->GetWeapon(s)) & 4)
            return s;
    return -1;
}

// The unit common record's ranges: close range, interception range and cooperation range.
float unitCommonFloat(uint32_t at) {
    // Without the record the range reads as 0, so callers comparing with > refuse a unit at any
    // positive distance.
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg && slg->unitCommon ? BmRdF(slg->unitCommon, at) : 0.0f;
}

// Height counts here, unlike the flat x and z distance that CanCounterAttack measures for itself.
float distance(const SvVector* a, const SvVector* b) {
    const float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// A soldier's cost is read from its character record, a vehicle's from its custom value with
// negatives raised to 0. Missing data costs 0, so it does not make CanSelect refuse the unit.
int32_t SlgUnit::GetCommandCost() const {
    const SlgUnit* u = this;
    const BmUnitLink* link = u->GetLink();
    if (!link || !u->member)
        return 0;
    if (link->IsCharacter()) {
        const BmCharacterEntry* c = link->GetCharacterEntry();
        return c && c->record ? BmRd32(c->record, 36) : 0;
    }
    return u->member->Vehicle().GetCustomValue() > 0 ? u->member->Vehicle().GetCustomValue() : 0;
}

int SlgUnit::CanSelect(int32_t player, int ignoreCost) const {
    if (HasStatusBits(kSlgStatusNoSelect) || GetHp() == 0)
        return 0;
    // The debug switch bypasses the player lookup as well as the cost, so a player number without
    // a player is only refused while the switch is off.
    if (!infinityAction()) {
        const BmSlgGameInfo* slg = BmGetSlgGameInfo();
        const BmSlgPlayer* p = slg ? slg->GetPlayer(static_cast<int8_t>(player)) : nullptr;
        if (!p)
            return 0;
        if (!ignoreCost && p->commandPoints < GetCommandCost())
            return 0;
    }
    if (IsOutOfBattle())
        return 0;
    // A unit that passes everything else can still only be selected in its own side's turn, when
    // its phase equals the active one.
    return GetBattlePhase() == BmGetActiveBattlePhase();
}

int SlgUnit::CanMove() const {
    if (!member || IsOutOfBattle())
        return 0;
    // Remaining movement within a thousandth of zero counts as spent, so a float residue such as
    // 0.0004 does not leave the unit movable.
    const float left = member->GetRemainingMove();
    return !(left > -0.001f && left < 0.001f);
}

int SlgUnit::CanAttackNow() const {
    if (IsOutOfBattle())
        return 0;
    if (infinityAction())
        return 1;
    return !HasStatusBits(kSlgStatusAttacked);
}

// Runs from the unit's own state to the weapon and then to the victim. With a null victim it
// answers only whether an attack with this slot could be made at all; with one, CanHitTarget has
// the last word.
int SlgUnit::CanAttackTarget(SlgUnit* victim, int32_t slot, int32_t b, const SvMatrix* p,
                             int32_t c) {
    if (!member || victim == this || IsOutOfBattle() || (victim && victim->IsOutOfBattle()))
        return 0;
    if (HasStatusBits(kSlgStatusAttacked) && !infinityAction())
        return 0;
    const int32_t s = ResolveSlot(slot);
    if (s < 0)
        return 0;
    if (!infinityAction()) {
        // A negative count skips the ammunition test. Otherwise a full attack must be loaded: with
        // 3 shots per attack, a count of 2 is refused and 3 passes.
        const int32_t count = member->GetWeaponCount(s);
        if (count >= 0 && count < member->GetShotsPerAttack(s))
            return 0;
    }
    if (!victim)
        return 1;
    return CanHitTarget(victim, c, b, p, s);
}

// Bits of lineFlags: 0x1 widens the ray mask and goes on to CanAttackTarget, as does 0x20; 0x2
// measures by proper range instead of maximum range; 0x8 lets only units of relation 2 block; 0x10
// lets any third unit block; 0x40 forces the low muzzle and 0x80 the standing one. A null matrix
// means the unit's present one, so a caller can test another placement by passing its own.
int SlgUnit::HasLineOfFire(SlgUnit* target, int32_t slot, uint32_t lineFlags,
                           const SvMatrix* matrix) {
    if (!target)
        return 0;
    const SvMatrix* m = matrix ? matrix : GetMatrix();
    if (!CanAttackTarget(target, slot, static_cast<int32_t>(lineFlags & 0x20), m,
                         static_cast<int32_t>(lineFlags & 1)))
        return 0;
    const int32_t s = ResolveSlot(slot);
    if (s < 0)
        return 0;
    // 0x40 wins if both posture bits are given. With neither, a unit that is not standing fires
    // from the low muzzle.
    const bool low = (lineFlags & 0x40) || (!(lineFlags & 0x80) && !IsStanding());
    SvVector muzzle;
    SvMtxTransformPoint(&muzzle, m, low ? &lowMuzzlePos[s] : &muzzlePos[s]);
    const float range = (lineFlags & 0x2) ? member->GetProperRange(s) : member->GetShootRangeMax(s);
    SvVector aim;
    target->GetAimPosition(&aim);
    // The direction keeps its full length, so the ray query gets kKdQueryKeepLength and the same
    // length to end at the aim point.
    SvVector dir{aim.x - muzzle.x, aim.y - muzzle.y, aim.z - muzzle.z, 0.0f};
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (length > range)
        return 0;
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    // With no collision server, or with muzzle and aim point coinciding, there is no ray to cast
    // and the earlier tests decide alone.
    if (!server || length <= 0.0f)
        return 1;
    const bool throughUnits = (lineFlags & (0x8 | 0x10)) != 0;
    // The wider mask contains all bits of the narrow one and adds 0x250010. Its hits are sorted
    // one by one below, whereas with the narrow mask a single hit blocks the line.
    uint32_t mask = throughUnits ? 0x275030u : 0x25020u;
    if (lineFlags & 0x1)
        mask |= 0x400000u;
    const int32_t hits =
        server->QueryRay(member->GetBattleAreaIndex() < 0 ? 0 : member->GetBattleAreaIndex(),
                         &muzzle, &dir, mask, kKdQueryKeepLength, length);
    if (!throughUnits)
        return hits == 0;
    // The shooter, its target and the shooter's linked unit lie on the line by nature and must not
    // block it.
    SlgUnit* linked = GetLinkedUnit();
    for (int32_t i = 0; i < hits; ++i) {
        const KdCollisionRayHit* r = server->GetRayResult(i);
        // User value 0 equal to 1 is the mark SetupCollision puts on a unit's actor; hits on other
        // actors are passed over in this mode.
        if (!r || !r->actor || r->actor->GetUserValue(0) != 1)
            continue;
        auto* u = dynamic_cast<SlgUnit*>(BmUnit::FromEntity(r->entity));
        if (u == this || u == target || (linked && u == linked))
            continue;
        // This comes before the lookup below, so under 0x10 even a unit that SlgFindUnit no longer
        // knows blocks the line.
        if (lineFlags & 0x10)
            return 0;
        if (!u || !SlgFindUnit(u->unitId))
            continue;
        if (GetRelation(u) == 2)
            return 0;
    }
    return 1;
}

// Hit direction 2 is the rear sector of the unit's own facing, more than 135 degrees from its
// front. Vehicles have no rear for this test.
int SlgUnit::IsRearOf(const SvVector* position, SlgUnit* unit) {
    return unit && unit->IsCharacter() && unit->GetHitDirection(position) == 2;
}

// A soldier is unaware of an opponent in its own battle area that is hidden, not discovered by the
// soldier's side, or standing in the soldier's rear sector. The three reasons are tried in that
// order and one is enough.
int SlgUnit::IsUnawareOf(SlgUnit* target) {
    if (!target || GetHp() == 0 || IsVehicle() || !member)
        return 0;
    if (!target->member || target->member->GetBattleAreaIndex() != member->GetBattleAreaIndex() ||
        target->GetSide() == GetSide() || member->HasRecordFlag())
        return 0;
    if (target->HasStatusBits(kSlgStatusHidden))
        return 1;
    if (!SlgScoutIsUnitDiscovered(target->unitId, GetSide(), target->GetSide()))
        return 1;
    // The direction is taken from this unit's facing towards the target, so turning the soldier
    // round changes the answer.
    return GetHitDirection(target->GetPositionRef()) == 2;
}

float SlgUnit::GetEvasionChance(SlgUnit* attacker) {
    if (!member || !attacker)
        return 0.0f;
    // The attacker's sector, 0 front, 1 side or 2 rear, selects both the base value and the bonus.
    const int32_t d = GetHitDirection(attacker->GetPositionRef());
    const float evasion = member->GetBaseAvoidance(d) + member->GetAvoidBonus(d);
    // The cap applies before the conversion rate: 80 plus a bonus of 30 is cut from 110 to 100 and
    // only then scaled, so the result can still differ from 100.
    return std::min(evasion, 100.0f) * SlgGetConvertRate(18);
}

// The order sets the priorities: kSlgStatusNoEvade, the attacker's potential 45 and the unit's own
// potential 9 rule evasion out, then potential 35 guarantees it, and only after that does lying
// prone forbid it.
int SlgUnit::RollEvasion(SlgUnit* attacker) {
    if (!member || HasStatusBits(kSlgStatusNoEvade))
        return 0;
    if ((attacker && attacker->member && attacker->member->HasPotential(45)) ||
        member->HasPotential(9))
        return 0;
    if (member->HasPotential(35))
        return 1;
    if (IsProne())
        return 0;
    // The draw is compared on a scale of 100, so a chance of 30 succeeds when the draw falls below
    // 30. A null attacker gives a chance of 0.
    return SvRandFloat(100.0f) < GetEvasionChance(attacker);
}

// Two answers come back. The return value says the unit can fire now; *out is 1 once everything
// before the HasLineOfFire call holds, so 0 with *out at 1 means that only that last call refused.
int SlgUnit::CanInterceptActingUnit(SlgUnit* target, int32_t* out) {
    if (out)
        *out = 0;
    // Only units without an operating player, number -1, intercept. FindCoverPartner asks the
    // opposite of the units it examines.
    if (GetOperatorPlayerNo() != -1 || (unitFlags & kNoInterceptActing) || !target ||
        IsOutOfBattle() || HasStatusBits(kSlgStatusHidden | kSlgStatusNoInterceptActing))
        return 0;
    if (IsVehicle() && GetBoardedUnitId() != -1)
        return 0;
    const int32_t slot = interceptSlot(member);
    if (slot < 0)
        return 0;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    if (acting == this)
        return 0;
    if (IsCharacter()) {
        const int32_t c = GetClassNumber();
        if (c != 0 && c != 1 && c != 3)
            return 0;
    }
    // The interception range is measured to the acting unit, not to the target, and is not tested
    // when nobody is acting.
    if (acting && distance(acting->GetPositionRef(), GetPositionRef()) > unitCommonFloat(16))
        return 0;
    // HasLineOfFire reaches CanHitTarget too, but a vehicle that fails it here leaves *out at 0.
    if (IsVehicle() && !CanHitTarget(target, 0, 0, nullptr, slot))
        return 0;
    if (out)
        *out = 1;
    // The line is tested at proper range, with units of relation 2 blocking it.
    return HasLineOfFire(target, slot, 0x8 | 0x2, nullptr);
}

// Only soldiers counter, and only against soldiers. The defender's weapon needs the flag of value
// 4, the attacker's weapon must not be of a refused type, and the defender's side must have
// discovered the attacker.
int SlgUnit::CanCounterAttack(SlgUnit* attacker) const {
    if (!attacker || !member || !attacker->member || IsOutOfBattle() ||
        HasStatusBits(kSlgStatusDown) || IsVehicle() || attacker->IsVehicle())
        return 0;
    if (attacker->member->HasPotential(44) || member->HasStatus(11) || member->HasPotentialFlag(7))
        return 0;
    if (!(weaponFlags(GetWeapon(0x80)) & 4))
        return 0;
    const BmWeaponEntry* theirs = attacker->GetWeapon(0x80);
    if (!theirs)
        return 0;
    const int32_t t = weaponType(theirs);
    if (t == 11 || t == 12 || (t >= 18 && t <= 23) || t == 34)
        return 0;
    if (!SlgScoutIsUnitDiscovered(attacker->unitId, GetSide(), attacker->GetSide()))
        return 0;
    const SvVector* a = const_cast<SlgUnit*>(attacker)->GetPositionRef();
    const SvVector* b = const_cast<SlgUnit*>(this)->GetPositionRef();
    // Height is left out: an attacker 30 away in x, 40 in z and 20 higher counts as 50 away, which
    // a proper range of 50 still allows.
    const float dx = a->x - b->x, dz = a->z - b->z;
    return std::sqrt(dx * dx + dz * dz) <= member->GetProperRange(0);
}

int SlgUnit::CanHeal(SlgUnit* unit) const {
    if (!unit) {
        for (const SlgUnitContact* c = contacts[1]; c; c = c->next)
            if (CanHeal(SlgFindUnit(c->id)))
                return 1;
        return 0;
    }
    // Healing shares the attack's once-only status, so a unit that has attacked cannot heal unless
    // the debug switch is on. A held system lock refuses it too.
    if (IsOutOfBattle() || (HasStatusBits(kSlgStatusAttacked) && !infinityAction()) ||
        (g_pSlgSystem && g_pSlgSystem->GetLock()) || GetRelation(unit) != 2 || !IsCharacter() ||
        !unit->IsCharacter())
        return 0;
    return unit->GetHp() < unit->GetMaxHp();
}

int SlgUnit::CanRepair(SlgUnit* unit) const {
    if (!unit) {
        for (const SlgUnitContact* c = contacts[1]; c; c = c->next)
            if (CanRepair(SlgFindUnit(c->id)))
                return 1;
        return 0;
    }
    if (unit == this || IsOutOfBattle() ||
        (HasStatusBits(kSlgStatusAttacked) && !infinityAction()) ||
        (g_pSlgSystem && g_pSlgSystem->GetLock()) || GetRelation(unit) != 2)
        return 0;
    // A vehicle whose maximum HP is not positive has nothing to restore and is refused before the
    // comparison.
    if (!IsCharacter() || !unit->IsVehicle() || unit->GetMaxHp() <= 0)
        return 0;
    return unit->GetHp() < unit->GetMaxHp();
}

int SlgUnit::CanAidNeighbour(SlgUnit* unit) const {
    if (!unit) {
        for (const SlgUnitContact* c = contacts[1]; c; c = c->next)
            if (CanAidNeighbour(SlgFindUnit(c->id)))
                return 1;
        return 0;
    }
    // A unit may serve itself only as a soldier of class 3 that is still in battle. For another
    // unit this line tests nothing.
    if (unit == this && !(IsCharacter() && GetClassNumber() == 3 && !IsOutOfBattle()))
        return 0;
    if (unit->IsOutOfBattle() || (g_pSlgSystem && g_pSlgSystem->GetLock()))
        return 0;
    // The phases must match, and kSlgStatusServed on the receiver bars a second service while it
    // is set.
    return unit->GetBattlePhase() == GetBattlePhase() && !unit->HasStatusBits(kSlgStatusServed);
}

int SlgUnit::CanRideWithSelected() {
    return g_pSlgSystem ? CanRideWith(g_pSlgSystem->GetSelectedUnit()) : 0;
}

int SlgUnit::CanRideWith(SlgUnit* selected) {
    if (!IsCharacter() || !member)
        return 0;
    if (!selected || selected == this || !selected->member || selected->GetHp() == 0 ||
        selected->member->GetBattleAreaIndex() != member->GetBattleAreaIndex() ||
        selected->GetSide() != GetSide())
        return 0;
    // The gap runs between the two outlines, not the centres: 30 apart with radii 5 and 15 leaves
    // 10 to compare with the cooperation range. Overlapping units give a negative gap and pass.
    const float gap =
        distance(selected->GetPositionRef(), GetPositionRef()) - radius - selected->radius;
    if (gap > unitCommonFloat(20))
        return 0;
    return SlgIsUnitVisibleFrom(member->GetBattleAreaIndex(), &selected->headMarker, this, -1);
}

int SlgUnit::IsInHideArea(int force) const {
    if ((!force && IsProne()) || !IsCharacter() || !member)
        return 0;
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!server || member->GetBattleAreaIndex() < 0)
        return 0;
    // Starts at 0, so if the ground query writes no attributes the unit counts as outside a hiding
    // place.
    int32_t attributes = 0;
    SvVector p = *const_cast<SlgUnit*>(this)->GetPositionRef();
    server->GetGroundHeight(member->GetBattleAreaIndex(), &p, nullptr, &attributes);
    return (attributes & 0x100) != 0;
}

// With force, a unit that is already hidden can be tested again, to see whether its place would
// still conceal it.
int SlgUnit::CanHide(int force) const {
    if (!force && HasStatusBits(kSlgStatusHidden))
        return 0;
    // The 1 lifts the prone refusal inside IsInHideArea, so a prone soldier may hide as well.
    if (!IsInHideArea(1))
        return 0;
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    // Concealment holds only out of every enemy's range.
    return !(scout && scout->IsInEnemyRange(unitId));
}

// Vehicles and units without a behaviour have nothing to wait for and are ready. A soldier is not
// while its behaviour is in state 1, lacks flag 0x10000000 or plays motion 24 or 25.
int SlgUnit::IsBehaviourReady() const {
    if (!IsCharacter() || !behaviour)
        return 1;
    if (behaviour->state == 1 || !(behaviour->flagWord & 0x10000000u))
        return 0;
    const int32_t m = behaviour->GetCurrentMotion();
    return m != 24 && m != 25;
}

namespace {

SlgMapCollision* collisionOf(int32_t instanceId) {
    const SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    return collisions && instanceId != 0 ? collisions->FindCollision(instanceId) : nullptr;
}

// The first answer other than `none` of `check` over the map objects of contact list 0.
template <class Check>
int32_t firstOverContacts(const SlgUnitContact* c, int32_t none, Check check) {
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    // Contacts whose map object no longer exists are passed over, so the check is never called
    // with null and cannot start this walk again.
    for (; maps && c; c = c->next)
        if (const SlgMapDataObject* o = maps->Find(c->id))
            if (const int32_t r = check(o); r != none)
                return r;
    return none;
}

}  // namespace

int SlgUnit::IsInMarkedArea(const SlgMapDataObject* object, int force) const {
    // Here 1 means that the area rule does not restrict the unit: it crouches without force, is
    // outside the current battle area, or no area guard is active.
    if ((!force && IsCrouching()) || !IsInCurrentBattleArea() || !SlgIsAreaGuardActive())
        return 1;
    if (!IsCharacter() || !member || (member->GetRecordFlags() & 0x4))
        return 0;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    for (const SlgUnitContact* c = contacts[0]; maps && c; c = c->next) {
        if (c->attributes[1] != kMissionAreaContact || (object && c->id != object->instanceId))
            continue;
        // The contact alone is not enough; its object must still exist and must not carry flag
        // 0x8000.
        if (const SlgMapDataObject* o = maps->Find(c->id); o && !(o->flags & 0x8000))
            return 1;
    }
    return 0;
}

// With an object given, only its kind is tested and not whether the unit touches it. Contact is
// implied only when null is passed and the contact list supplies the objects.
int SlgUnit::IsOnKind12Object(const SlgMapDataObject* object) const {
    if (IsOutOfBattle() || !IsCharacter())
        return 0;
    if (!object)
        return firstOverContacts(contacts[0], 0,
                                 [this](const SlgMapDataObject* o) { return IsOnKind12Object(o); });
    return object->kind == 12;
}

int32_t SlgUnit::CheckObjectAction(const SlgMapDataObject* object) const {
    if (IsOutOfBattle() || !IsCharacter() || GetClassNumber() != 4)
        return -1;
    if (!object)
        return firstOverContacts(
            contacts[0], -1, [this](const SlgMapDataObject* o) { return CheckObjectAction(o); });
    // Both bits, 0x8000 and 0x100, must be set; an object with only one of them gives -1.
    if ((object->flags & 0x8100) != 0x8100)
        return -1;
    // The collision's state test: whether the object's place is clear for the action.
    SlgMapCollision* collision = collisionOf(object->instanceId);
    // Answers 3 only if the collision exists and Query5 returns 0. An object without a collision
    // gets 4.
    return collision && !collision->Query5() ? 3 : 4;
}

namespace {

// One of the 3 x 3 grid cells around `point` is open to the unit and lies within 5 in height of
// it; the grid is asked for the unit's battle area and given its own area back after.
bool hasFreeSpotNear(const SvVector* point, int32_t unitId, int32_t sizeClass, int32_t area) {
    // The grid's area is shared state. The code below has no early return, so the saved area is
    // put back on every path, including when the point has no cell.
    const int32_t saved = SlgAiGridGetArea();
    SlgAiGridSetArea(area);
    const AIGridCell* centre = SlgAiGridCellAt(point);
    bool found = false;
    for (int32_t dz = -1; centre && dz <= 1 && !found; ++dz)
        for (int32_t dx = -1; dx <= 1 && !found; ++dx) {
            // The grid's second coordinate, y, runs along world z, hence dz is added to it.
            const AIGridCell* cell = SlgAiGridCellXY(centre->x + dx, centre->y + dz);
            if (!cell || !SlgAiGridIsCellOpenTo(cell, unitId, sizeClass))
                continue;
            SvVector at;
            SlgAiGridCellPosition(cell, &at);
            // For a point at height 10, a cell at 14.5 is accepted and one at 16 is not. The first
            // accepted cell ends both loops.
            found = std::fabs(at.y - point->y) <= 5.0f;
        }
    SlgAiGridSetArea(saved);
    return found;
}

}  // namespace

// Returns an action number or -1. *progress carries a rank between calls, and a rank that is
// already high shuts out gimmicks of lower rank, so a caller combining several contacts must pass
// the same variable each time.
int32_t SlgUnit::CheckGimmickAction(const SlgUnitContact* contact, int32_t* progress) {
    if (IsOutOfBattle())
        return -1;
    int32_t rank = progress ? *progress : 0;
    if (!contact) {
        // The first contact with an answer ends the walk. If none has one, *progress is left
        // untouched.
        for (const SlgUnitContact* c = contacts[0]; c; c = c->next)
            if (const int32_t r = CheckGimmickAction(c, &rank); r != -1) {
                if (progress)
                    *progress = rank;
                return r;
            }
        return -1;
    }
    const int32_t attribute = contact->attributes[1];
    int32_t answer = -1;
    if (attribute == 200 || attribute == 201 || attribute == 301) {
        // A rank of 3 or more, a vehicle or a missing collision ends the check before the spot is
        // looked up.
        SlgMapCollision* gimmick = IsCharacter() && rank <= 2 ? collisionOf(contact->id) : nullptr;
        if (!gimmick)
            return -1;
        const SvVector* spot = gimmick->Query6(GetPositionRef());
        // The action needs both a spot for this position and a cell near it that is open to a unit
        // of this size.
        if (spot &&
            hasFreeSpotNear(spot, unitId, sizeClass, member ? member->GetBattleAreaIndex() : -1)) {
            answer = attribute == 200 ? 7 : 9;
        } else {
            // A blocked spot raises the rank to 3, a usable one leaves it alone. After a blocked
            // 200, another 200, 201, 300 or 301 checked with the same rank gives -1, while 501 is
            // still considered.
            rank = 3;
            answer = attribute == 200 ? 6 : 8;
        }
    } else if (attribute == 300) {
        if (!IsCharacter() || rank > 2)
            return -1;
        // Attribute 300 takes rank 3 whichever answer follows; a missing collision answers 7, like
        // a Query8 result of 0.
        rank = 3;
        SlgMapCollision* gimmick = collisionOf(contact->id);
        answer = gimmick && gimmick->Query8() ? 6 : 7;
    } else if (attribute == 501) {
        // Reserved for class 4. It outranks the others, and its own rank of 5 prevents a second
        // answer from the same attribute.
        if (rank > 4 || GetClassNumber() != 4)
            return -1;
        rank = 5;
        answer = 11;
    }
    if (progress)
        *progress = rank;
    return answer;
}

int SlgUnit::CanUseVehicleGimmick(const SlgMapDataObject* object, int32_t attribute) const {
    if (IsOutOfBattle() || !IsVehicle() || !member || !member->Vehicle().GetCustom() ||
        member->Vehicle().GetModelKind() != 4)
        return 0;
    if (!object) {
        SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
        for (const SlgUnitContact* c = contacts[0]; maps && c; c = c->next)
            if (CanUseVehicleGimmick(maps->Find(c->id), c->attributes[1]))
                return 1;
        return 0;
    }
    // The attribute belongs to the touched shape and the flag to the object; both must agree.
    return (object->flags & 0x40) && (attribute == 800 || attribute == 810);
}

// Returns 15 for an attack this unit may join at once, 16 for the nearest partner whose target
// lies within the weapon's arc, or -1. *value receives the partner's character id only with 16 and
// is -1 otherwise.
int32_t SlgUnit::FindCoverPartner(SlgCoverTarget* out, int32_t* value) {
    if (value)
        *value = -1;
    if (IsOutOfBattle() || !member)
        return -1;
    if (IsCharacter()) {
        const int32_t c = GetClassNumber();
        if (c != 0 && c != 1 && c != 3)
            return -1;
    }
    // A slot found here also proves that the weapon and its record exist, since weaponFlags gives
    // 0 without them. The record is therefore read below without a test.
    const int32_t slot = interceptSlot(member);
    const SlgAttackServer* attacks = SlgAttackServer::GetInstance();
    const SlgForceManager* list = GetUnitList();
    if (slot < 0 || !attacks || !list)
        return -1;
    // The cover weapon's arc: its depression and elevation limits.
    const uint8_t* record = member->GetWeapon(slot)->record;
    // Angles use 65536 units to a full turn, so a limit of 30 degrees becomes about 5461. The
    // lower limit is stored as a positive number and negated here.
    const float low = -BmRdF(record, 68) * 182.04445f;
    const float high = BmRdF(record, 72) * 182.04445f;
    const SvVector* at = GetPositionRef();
    const auto fill = [out](const SlgAttack* attack) {
        if (!out)
            return;
        *out = SlgCoverTarget{};
        // If the target unit cannot be found, the cover is aimed at the attack's stored target
        // point instead.
        const SlgUnit* target = SlgFindUnit(attack->GetTargetUnitId());
        if (target) {
            out->kind = 1;
            out->unitId = target->unitId;
            target->GetAimPosition(&out->position);
        } else {
            out->position = attack->targetPoint;
        }
    };
    const SlgAttack* best = nullptr;
    const SlgUnit* winner = nullptr;
    float nearest = 0.0f;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* u = static_cast<SlgUnit*>(list->GetUnit(i));
        if (!u || u == this || !u->member || u->GetOperatorPlayerNo() == -1 ||
            u->member->GetBattleAreaIndex() != member->GetBattleAreaIndex())
            continue;
        const SlgAttack* attack = FindAttackOfUnit(attacks, u->unitId);
        // The attack must still be running, and the partner's own weapon needs the same flag as
        // the cover weapon.
        if (!attack || (attack->flags & (SlgAttack::kInvalid | SlgAttack::kEndSent)) ||
            !(weaponFlags(u->GetWeapon(0x80)) & 4))
            continue;
        const SvVector* p = u->GetPositionRef();
        const float distance =
            std::sqrt((p->x - at->x) * (p->x - at->x) + (p->y - at->y) * (p->y - at->y) +
                      (p->z - at->z) * (p->z - at->z));
        if (distance > 50.0f)
            continue;
        // This case skips the arc test and returns even if an earlier unit in the list was already
        // chosen as winner.
        if (HasStatusBits(kSlgStatusCover) || attack->GetTargetUnitId() == unitId) {
            fill(attack);
            return 15;
        }
        SvVector aim;
        const SlgUnit* target = SlgFindUnit(attack->GetTargetUnitId());
        if (target)
            target->GetAimPosition(&aim);
        else
            aim = attack->targetPoint;
        const float dx = aim.x - at->x, dy = aim.y - at->y, dz = aim.z - at->z;
        // A target 10 higher at a flat distance of 10 stands at 45 degrees, about 8192 units, and
        // is rejected by an upper limit of 30 degrees.
        const float elevation = atan2f(dy, std::sqrt(dx * dx + dz * dz)) * 10430.378f;
        // At equal distance the unit found earlier in the list stays the winner.
        if (elevation < low || elevation > high || (winner && distance >= nearest))
            continue;
        best = attack;
        winner = u;
        nearest = distance;
    }
    if (!winner)
        return -1;
    fill(best);
    if (value)
        *value = winner->member->GetCharId();
    return 16;
}
