/*
 * Finds the units and map objects that a fan-shaped attack hits and reports them. The attack
 * starts its muzzle effect and sound when built, and its first shot takes the effect over. In Act,
 * a shot of an own attack gathers candidates with a sphere query, reduces each to at most two
 * parts in one reused SlgRadiationTarget and lets TestTarget decide. The hits collect in the
 * shot's record, which goes out as one packet after the search.
 */
#include "tarn/slg/battle/SlgRadiationAttack.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgAttackKindHooks.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kFanMask = 0x10;

// The weapon-type sound of the fire (types 21 to 23).
int32_t fireSound(int32_t type) {
    switch (type) {
        case 21:
            return 300026;
        case 22:
            return 300027;
        case 23:
            return 300028;
        default:
            return -1;
    }
}

// A bearing minus the heading, brought into -32768..32767 as the fan test counts it.
int32_t foldAngle(int32_t d) {
    // Keeps the low 16 bits with the sign of d, so whole turns drop out: 70000 becomes 4464 and
    // -70000 becomes -4464.
    d = d < 0 ? static_cast<int32_t>(static_cast<uint32_t>(d) | 0xffff0000u) : (d & 0xffff);
    if (d > 32767)
        d -= 65535;
    if (d < -32768)
        d += 65535;
    return d;
}

// The angle is taken from +z toward +x, and rayEnd lays its ray along z to match.
int32_t bearing(const SvVector& to, const SvVector& from) {
    return SlgKindAngle(std::atan2(to.x - from.x, to.z - from.z));
}

// Half the width lies on each side of the heading, edges included. Folding lets the test work
// across the seam: yaw -32000 and heading 32000 differ by -64000, which folds to 1535, inside a
// fan 4000 wide.
bool inFan(const SlgRadiationTarget& t, int32_t yaw) {
    return std::abs(foldAngle(yaw - t.heading)) <= t.width / 2;
}

// The end of the ray of length L from O turned by yaw and pitch.
SvVector rayEnd(const SlgRadiationTarget& t, int32_t yaw) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateZ(&m, &m, 0);
    SvMtxRotateY(&m, &m, yaw);
    SvMtxRotateX(&m, &m, t.pitch);
    const SvVector along = {0.0f, 0.0f, t.length, 0.0f};
    SvVector d;
    SvMtxTransformVector(&d, &m, &along);
    return {t.origin.x + d.x, t.origin.y + d.y, t.origin.z + d.z, 1.0f};
}

// The point of segment O-E nearest to p.
SvVector nearestOnRay(const SvVector& o, const SvVector& e, const SvVector& p) {
    // Projects p on the segment and clamps the fraction to its ends. With O at zero, E at z 10 and
    // p at (3, 0, 4), s is 40 / 100 and the result is (0, 0, 4). A ray without length gives O
    // instead of dividing by zero.
    const SvVector d = {e.x - o.x, e.y - o.y, e.z - o.z, 0.0f};
    const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
    float s = 0.0f;
    if (dd > 0.0f) {
        s = ((p.x - o.x) * d.x + (p.y - o.y) * d.y + (p.z - o.z) * d.z) / dd;
        s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    }
    return {o.x + d.x * s, o.y + d.y * s, o.z + d.z * s, 1.0f};
}

float distance(const SvVector& a, const SvVector& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

SlgAttack* SlgRadiationAttackParam::CreateAttack(const SlgAttackRecord* record) {
    return new (std::nothrow) SlgRadiationAttack(*this, record);
}

SlgRadiationAttack::SlgRadiationAttack(const SlgRadiationAttackParam& p, const SlgAttackRecord* r)
    : SlgAttack(p, r) {
    tag = YqMakeTag("ATKF");
    if (flags & kInvalid)
        return;
    if (const SlgDamageUnit* u = GetAttackerUnit(); u && weapon) {
        const SlgAttackKindHooks* h = SlgGetAttackKindHooks();
        if (SlgKindEffectsPresent() && h->startMuzzle)
            muzzleEffect = h->startMuzzle(attackerId, weapon, interception, 0);
        SvVector at;
        u->GetDamagePosition(&at);
        SlgKindPlaySe(fireSound(GetWeaponType()), &at);
    }
    SendStartPacket();
    if (IsOwnAttack())
        SendFireNotice();
}

SlgAttackShot* SlgRadiationAttack::CreateShot() {
    if (flags & kInvalid)
        return nullptr;
    // The effect handle moves to the first shot created, and -1 keeps a later shot from taking it
    // too. If the allocation fails, the attack keeps the handle.
    auto* shot = new (std::nothrow) SlgRadiationShot(this);
    if (shot) {
        shot->effect = muzzleEffect;
        muzzleEffect = -1;
    }
    return shot;
}

SlgRadiationShot::SlgRadiationShot(SlgAttack* owner) : SlgActOnceShot(owner) {
    tag = YqMakeTag("ATKF");
}

// Part A is tried first, so it wins when both parts are near the ray. The ray takes its yaw from
// the part but its pitch from the fan, so a part inside the fan can still miss by height. With
// radius 0.5 and margin 1 a part is hit up to 1.5 from the ray.
int32_t SlgRadiationShot::TestTarget(const SlgRadiationTarget& t, SvVector* out) {
    if (t.width == 0)
        return -1;
    const int32_t yawA = bearing(t.partA, t.origin);
    const bool aInFan = inFan(t, yawA);
    SvVector end = {0.0f, 0.0f, 0.0f, 1.0f};
    if (aInFan) {
        end = rayEnd(t, yawA);
        const SvVector p = nearestOnRay(t.origin, end, t.partA);
        if (distance(t.partA, p) <= t.radiusA + t.margin) {
            *out = p;
            return 0;
        }
    }
    if (t.radiusB < 0.0f)
        return -1;
    // A whole target is tested on the ray aimed at part A, so A outside the fan rules it out.
    // Otherwise B needs its own bearing in the fan, and gets its own ray only when A gave none.
    if (t.whole) {
        if (!aInFan)
            return -1;
    } else {
        const int32_t yawB = bearing(t.partB, t.origin);
        if (!inFan(t, yawB))
            return -1;
        if (!aInFan)
            end = rayEnd(t, yawB);
    }
    const SvVector p = nearestOnRay(t.origin, end, t.partB);
    if (distance(t.partB, p) > t.radiusB + t.margin)
        return -1;
    *out = p;
    return 1;
}

void SlgRadiationShot::Act() {
    SlgAttack* a = attack;
    SlgDamageUnit* attacker = a->GetAttackerUnit();
    if (!a->weapon || !attacker)
        return;
    const SlgAttackKindHooks* h = SlgGetAttackKindHooks();
    const BmMember* member = attacker->GetDamageMember();
    const int32_t type = a->GetWeaponType();
    const bool plain = type < 21 || type > 23;
    SlgEffectRequest effect;
    effect.Clear();
    effect.weapon = a->weapon;
    effect.area = static_cast<int8_t>(member ? member->GetBattleAreaIndex() : -1);
    SvVector attackerAt;
    attacker->GetDamagePosition(&attackerAt);
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (a->IsOwnAttack()) {
        SlgRadiationTarget t;
        t.origin = attackerAt;
        // A negative answer cancels the search. Without the hook the attacker's position is the
        // origin, and pitch and heading stay 0.
        const int fan =
            h && h->fanOrigin ? h->fanOrigin(a->attackerId, &t.origin, &t.pitch, &t.heading) : 0;
        if (fan >= 0 && server) {
            t.origin.w = 1.0f;
            std::memcpy(record.origin, &t.origin, sizeof record.origin);
            t.length = SlgWeaponMaxRange(a->weapon);
            t.margin = SlgWeaponRadiationAngleX(a->weapon);
            // Turns degrees into 16-bit angles, 65536 to the full turn: 90 becomes 16384, so the
            // fan reaches 8192 to each side.
            t.width = static_cast<int32_t>(SlgWeaponRadiationAngleY(a->weapon) * 182.04445f);
            KdCollisionSphere sphere;
            // The sphere only collects candidates all around the origin; fan and ray are tested
            // for each one below.
            sphere.Set(nullptr, -1, &t.origin, 4, nullptr, t.length);
            const int32_t n = server->QueryShape(a->area, &sphere, nullptr, kFanMask, 9);
            bool characterFlagged = false, otherFlagged = false;
            for (int32_t i = 0; i < n; ++i) {
                const KdCollisionHit* r = server->GetQueryResult(i);
                KdCollisionActor* actor = r ? r->actor : nullptr;
                if (!actor || actor->GetNodeCount() == 0)
                    continue;
                const int32_t kind = actor->GetUserValue(0);
                const int32_t id = actor->GetUserValue(1);
                SvVector point = {0.0f, 0.0f, 0.0f, 1.0f};
                if (kind == SlgHitItem::kTargetUnit) {
                    SlgDamageUnit* target = id == a->attackerId ? nullptr : SlgDamageFindUnit(id);
                    if (!target)
                        continue;
                    // The radii go back to -1 because t still holds the previous candidate. A
                    // negative radius also means not found yet, so the first matching shape of
                    // each sort is kept.
                    t.radiusA = t.radiusB = -1.0f;
                    for (int32_t node = 0; node < actor->GetNodeCount(); ++node)
                        for (KdCollisionShape* s = actor->GetFirstShape(node); s;
                             s = s->GetNext()) {
                            if (s->GetFlags() & KdCollisionShape::kBounding)
                                continue;
                            const int32_t material = s->GetAttribute(0);
                            const bool head = material == 1000 || material == 2001;
                            const bool body =
                                material == 1001 || material == 2000 || material == 2002;
                            if (head && t.radiusA < 0.0f) {
                                s->GetWorldCentre(&t.partA);
                                t.radiusA = s->GetBoundingRadius();
                            } else if (body && t.radiusB < 0.0f) {
                                s->GetWorldCentre(&t.partB);
                                t.radiusB = s->GetBoundingRadius();
                            }
                        }
                    // TestTarget expects part A to be filled, so a body without a head moves into
                    // its place. If neither was found, radiusA is still -1 and the target is
                    // skipped.
                    if (t.radiusA < 0.0f) {
                        t.partA = t.partB;
                        t.radiusA = t.radiusB;
                        t.radiusB = -1.0f;
                    }
                    if (t.radiusA < 0.0f)
                        continue;
                    const int character = target->IsCharacter();
                    t.whole = character;
                    const int32_t part = TestTarget(t, &point);
                    if (part < 0)
                        continue;
                    if (SlgHitItem* item = record.AddHitItem()) {
                        std::memcpy(item->position, &point, sizeof item->position);
                        item->flags = SlgHitItem::kDirectHit;
                        item->targetKind = SlgHitItem::kTargetUnit;
                        item->targetId = id;
                    }
                    // The hit is already recorded here, so missing effects do not change the
                    // packet.
                    if (!SlgKindEffectsPresent() || !h->startHit)
                        continue;
                    // A body moved into part A also returns 0; radiusB tells the cases apart,
                    // being -1 after the move.
                    const bool headHit = part == 0 && t.radiusB >= 0.0f;
                    effect.kind = headHit ? (character ? 7 : 11) : (character ? 5 : 9);
                    // The request keeps pointers to point and back, so both must live until
                    // startHit is called. Flag, unit and direction are reset because the request
                    // is shared by all targets.
                    effect.position = &point;
                    effect.flag = 0;
                    effect.unitId = -1;
                    effect.direction = nullptr;
                    SvVector back;
                    if (plain) {
                        effect.unitId = id;
                        SvVec3Diff(&back, &t.origin, &point);
                        back.w = 0.0f;
                        effect.direction = &back;
                        // The first character and the first other unit get flag 1: two characters
                        // and one other unit give 1, 0 and 1.
                        bool& flagged = character ? characterFlagged : otherFlagged;
                        effect.flag = flagged ? 0 : 1;
                        flagged = true;
                    }
                    h->startHit(&effect);
                } else if (kind == SlgHitItem::kTargetObject) {
                    SvVector stored = {0.0f, 0.0f, 0.0f, 0.0f};
                    if (!r->shape || !h || !h->mapObjectPosition ||
                        !h->mapObjectPosition(id, &stored))
                        continue;
                    // An object has a single part, the shape the query returned.
                    r->shape->GetWorldCentre(&t.partA);
                    t.radiusA = r->shape->GetBoundingRadius();
                    t.radiusB = -1.0f;
                    t.whole = 1;
                    point = stored;
                    point.w = 0.0f;
                    if (TestTarget(t, &point) < 0)
                        continue;
                    if (SlgHitItem* item = record.AddHitItem()) {
                        std::memcpy(item->position, &point, sizeof item->position);
                        item->flags = SlgHitItem::kDirectHit;
                        item->targetKind = SlgHitItem::kTargetObject;
                        item->targetId = id;
                    }
                }
            }
            if (record.itemCount > 0) {
                a->TriggerGimmicks(record);
                record.packetKind = 0;
                a->SendHitPacket(record);
            }
        }
    }
    // Outside the own-attack branch, so an attack that makes no search plays this sound as well.
    if (type >= 14 && type <= 17)
        SlgKindPlaySe(300023, &attackerAt);
}
