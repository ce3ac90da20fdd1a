/*
 * Creates flame attacks and their shots, and turns particle contacts reported from outside into at
 * most one remembered hit per unit. CreateShot announces the attack and builds the shot, whose Act
 * starts the muzzle effect and the sound. Contacts come in separately through ApplyStreamHit,
 * which checks the attack's tag and passes them to FlameHit. The list in hits_ is the attack's
 * memory of units already burnt and lives as long as the attack.
 */
#include "tarn/slg/battle/SlgFlameAttack.h"

#include <cstring>
#include <new>

#include "tarn/slg/battle/SlgAttackKindHooks.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {
constexpr int32_t kFlameSound = 300029;
}

SlgAttack* SlgFlameAttackParam::CreateAttack(const SlgAttackRecord* record) {
    return new (std::nothrow) SlgFlameAttack(*this, record);
}

SlgFlameAttack::SlgFlameAttack(const SlgFlameAttackParam& p, const SlgAttackRecord* r)
    : SlgAttack(p, r) {
    tag = YqMakeTag("ATKT");
}

SlgFlameAttack::~SlgFlameAttack() {
    while (HitNode* n = hits_) {
        // The head moves on before the node is deleted, since n->next cannot be read afterwards.
        hits_ = n->next;
        delete n;
    }
}

SlgAttackShot* SlgFlameAttack::CreateShot() {
    SendStartPacket();
    // Tested after the start packet is sent, so a flag raised during sending also yields no shot.
    if (flags & kInvalid)
        return nullptr;
    return new (std::nothrow) SlgFlameShot(this);
}

SlgFlameAttack* SlgFlameAttack::FindByAttacker(int32_t attackerUnitId) {
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    SlgAttack* a = server ? server->FindAttackByAttacker(attackerUnitId) : nullptr;
    // The server may return an attack of another kind, and the tag is what makes the downcast
    // valid.
    return a && a->tag == YqMakeTag("ATKT") ? static_cast<SlgFlameAttack*>(a) : nullptr;
}

int SlgFlameAttack::IsHit(int32_t unitId) const {
    for (const HitNode* n = hits_; n; n = n->next)
        if (n->unitId == unitId)
            return 1;
    return 0;
}

int SlgFlameAttack::FlameHit(SlgDamageUnit* unit, const SvVector& pathPoint,
                             const SvVector& particle, float distance) {
    // A unit at exactly the maximum range still counts; only a greater distance is refused.
    if (!shotHead || !unit || !weapon || unit->GetHp() == 0 || distance > SlgWeaponMaxRange(weapon))
        return 0;
    const int32_t id = unit->GetUnitId();
    if (IsHit(id))
        return 0;
    // A unit that cannot be remembered is still hit; later particles may hit it again.
    if (auto* n = new (std::nothrow) HitNode{id, hits_})
        hits_ = n;
    const SlgAttackKindHooks* h = SlgGetAttackKindHooks();
    if (unit->IsCharacter() && SlgKindEffectsPresent() && h->startHit) {
        SvVector direction;
        SvVec3Diff(&direction, &pathPoint, &particle);
        // With w at 0 the vector is a direction, not a point.
        direction.w = 0.0f;
        SlgEffectRequest burn;
        burn.Clear();
        burn.weapon = weapon;
        burn.unitId = id;
        burn.area = area;
        // Points at a local, so the request is usable only until this block ends.
        burn.direction = &direction;
        const int32_t handle = h->startHit(&burn);
        if (handle != -1 && h->attachToUnit)
            h->attachToUnit(handle, id);
    }
    // For an attack that is not our own, the unit is still remembered and the burn still plays;
    // only the packet is left out.
    if (IsOwnAttack()) {
        auto* record = new (std::nothrow) SlgShotRecord;
        if (record) {
            record->Init();
            // The destination's size sets how many leading components of the vector are copied.
            std::memcpy(record->origin, &pathPoint, sizeof record->origin);
            record->shotId = NewShotId();
            record->packetKind = 2;
            SlgHitItem* item = record->AddHitItem();
            std::memcpy(item->position, &particle, sizeof item->position);
            item->targetId = id;
            item->targetKind = SlgHitItem::kTargetUnit;
            item->flags = SlgHitItem::kDirectHit;
            SendHitPacket(*record);
            delete record;
        }
    }
    return 1;
}

SlgFlameShot::SlgFlameShot(SlgAttack* owner) : SlgActOnceShot(owner) {
    tag = YqMakeTag("ATKT");
}

SlgFlameShot::~SlgFlameShot() {
    stopSound();
}

void SlgFlameShot::stopSound() {
    const SlgAttackKindHooks* h = SlgGetAttackKindHooks();
    if (flameSound != -1 && h && h->stopSe)
        h->stopSe(flameSound);
    // Back to -1, so the destructor does not stop the sound again after EffectEnded already did.
    flameSound = -1;
}

void SlgFlameShot::Act() {
    SlgAttack* a = attack;
    SlgDamageUnit* u = a->GetAttackerUnit();
    if (!u || !SlgKindEffectsPresent())
        return;
    const SlgAttackKindHooks* h = SlgGetAttackKindHooks();
    if (h->startMuzzle)
        effect = h->startMuzzle(a->attackerId, a->weapon, a->interception, a->attackerId);
    SvVector at;
    u->GetDamagePosition(&at);
    flameSound = SlgKindPlaySe(kFlameSound, &at);
    // Reached only if the attacker and the effects exist; otherwise Act has returned and this
    // packet is not sent.
    if (a->IsOwnAttack()) {
        record.packetKind = 1;
        a->SendHitPacket(record);
    }
}

int ApplyStreamHit(SlgAttack* attack, SlgDamageUnit* target, const SvVector& stepPosition,
                   const SvVector& position, float distance, int32_t) {
    if (!attack)
        return 0;
    if (attack->tag != YqMakeTag("ATKT")) {
        static bool told = false;
        if (!told) {
            told = true;
            YqPrintWarning("[SlgAttack] stream hit on a non-flame attack %d: dropped\n",
                           int(attack->attackId));
        }
        return 0;
    }
    return static_cast<SlgFlameAttack*>(attack)->FlameHit(target, stepPosition, position, distance);
}
