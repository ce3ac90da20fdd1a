/*
 * Works out what one shot or blast does to one target and sends the result as a network packet.
 * The constructor decodes the request into weapon, level, flags and range; CalcDamage then finds
 * the target among the collision hits, settles critical and abnormal state, scales baseDamage and
 * lets apply turn it into damage. SendDamage packs those results, so it belongs after CalcDamage.
 * The steps share the flags word and the result fields, and units are looked up by id at each use
 * instead of being held.
 */
#include "tarn/slg/battle/SlgDamageCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Offsets of the weapon record fields the tables leave to us (the others are the table's own).
constexpr uint32_t kWeaponName = 0;
constexpr uint32_t kWeaponHitRangeType = 24;
constexpr uint32_t kWeaponMessageWord = 28;
constexpr uint32_t kWeaponRangeRadius = 32;
constexpr uint32_t kWeaponRadiationAngleX = 36;
constexpr uint32_t kWeaponRadiationAngleY = 40;
constexpr uint32_t kWeaponHitRangeLimit = 44;
constexpr uint32_t kWeaponMaxRange = 56;
constexpr uint32_t kWeaponAbnormalState = 76;
constexpr uint32_t kWeaponFlags = 84;
// The weapon-type record (24 bytes): flag word +8 (1 undulation bonus, 4 no damage on trench
// ground), rounds per line of fire (byte) +20, shot speed (16-bit, units a second) +22.
constexpr uint32_t kTypeFlags = 8;
constexpr uint32_t kTypeRounds = 20;
constexpr uint32_t kTypeSpeed = 22;

constexpr uint32_t kWeaponCritical = 0x8;
constexpr uint32_t kWeaponMinDamage = 0x20;
constexpr uint32_t kWeaponAbnormal = 0x2;
constexpr uint32_t kTypeUndulation = 0x1;
constexpr uint32_t kTypeTrench = 0x4;
constexpr int32_t kTrenchLandform = 9;

// Either of these status bits on the target stops a head hit from becoming critical in CalcDamage.
constexpr uint32_t kStandFlags = 0x8 | 0x10;
constexpr uint32_t kAvoiding = 0x400;
constexpr uint32_t kAttackedEnemy = 0x80000;
constexpr uint32_t kUnitNoCount = 0x200;

// Types outside 0..50 give null, which the readers below turn into their defaults.
const BmWeaponTypeEntry* typeEntry(int32_t type) {
    return type >= 0 && type <= 50 ? BmGetWeaponType(type) : nullptr;
}

uint32_t battleFlags(const BmMember* m) {
    return m && m->GetSave() ? m->GetSave()->status : 0u;
}

// Gives 0 when a unit, the game info or a side (255) is lacking. The callers compare with 1 or 2,
// so an unknown relation matches neither.
int32_t sideRelation(const SlgDamageUnit* a, const SlgDamageUnit* b) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!a || !b || !slg)
        return 0;
    const uint8_t sa = a->GetInfluenceSide(), sb = b->GetInfluenceSide();
    if (sa == 255 || sb == 255)
        return 0;
    return slg->battleInfo.GetSideRelation(static_cast<int8_t>(sa), static_cast<int8_t>(sb));
}

const char* materialName(int32_t m) {
    switch (m) {
        case 1000:
            return "CharHead";
        case 1001:
            return "CharBody";
        case 1002:
            return "CharLeg";
        case 1003:
            return "CharShield";
        case 2000:
            return "VehicleBody";
        case 2001:
            return "VehicleWeakPoint";
        default:
            return "Unknown";
    }
}

const char* const kDirectionNames[3] = {"Front", "Side", "Rear"};

bool nearZero(const SvVector& v) {
    return std::fabs(v.x) < 0.001f && std::fabs(v.y) < 0.001f && std::fabs(v.z) < 0.001f;
}

int32_t roll100() {
    return static_cast<int32_t>(SvRandInt(100));
}

}  // namespace

// ---- Record fields ----

int32_t SlgWeaponType(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}
uint32_t SlgWeaponFlags(const BmWeaponEntry* w) {
    // The cast to 16 bits keeps a set top bit from spreading into the upper half of the result.
    return w && w->record ? static_cast<uint16_t>(BmRd16(w->record, kWeaponFlags)) : 0u;
}
int32_t SlgWeaponHitRangeType(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, kWeaponHitRangeType) : -1;
}
int32_t SlgWeaponMessageWord(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, kWeaponMessageWord) : -1;
}
float SlgWeaponMaxRange(const BmWeaponEntry* w) {
    return w && w->record ? BmRdF(w->record, kWeaponMaxRange) : 0.0f;
}
float SlgWeaponHitRangeLimit(const BmWeaponEntry* w) {
    return w && w->record ? BmRdF(w->record, kWeaponHitRangeLimit) : 0.0f;
}
float SlgWeaponRangeRadius(const BmWeaponEntry* w) {
    return w && w->record ? BmRdF(w->record, kWeaponRangeRadius) : 0.0f;
}
float SlgWeaponRadiationAngleX(const BmWeaponEntry* w) {
    return w && w->record ? BmRdF(w->record, kWeaponRadiationAngleX) : 0.0f;
}
float SlgWeaponRadiationAngleY(const BmWeaponEntry* w) {
    return w && w->record ? BmRdF(w->record, kWeaponRadiationAngleY) : 0.0f;
}
const char* SlgWeaponName(const BmWeaponEntry* w) {
    const char* name = w && w->record
                           ? BmRecordText(static_cast<uint32_t>(BmRd32(w->record, kWeaponName)))
                           : nullptr;
    return name ? name : "";
}
uint32_t SlgWeaponTypeFlags(int32_t type) {
    const BmWeaponTypeEntry* t = typeEntry(type);
    return t && t->record ? static_cast<uint32_t>(BmRd32(t->record, kTypeFlags)) : 0u;
}
// Never below 1, so a type with no record or a zero count still has one round per line.
int32_t SlgWeaponTypeRoundsPerLine(int32_t type) {
    const BmWeaponTypeEntry* t = typeEntry(type);
    const int32_t n = t && t->record ? BmRd8(t->record, kTypeRounds) : 0;
    return n > 0 ? n : 1;
}
float SlgWeaponTypeSpeed(int32_t type) {
    const BmWeaponTypeEntry* t = typeEntry(type);
    const int32_t s = t && t->record ? BmRd16(t->record, kTypeSpeed) : 0;
    // A missing or non-positive speed becomes 40 units a second, so the result is always above
    // zero.
    return s > 0 ? static_cast<float>(s) : 40.0f;
}
// Entries are four bytes wide, so index 3 is read at byte 12. SlgConvertInt reads the same table
// as integers; the caller must know which kind an index holds, and no upper bound is checked here.
float SlgConvertFloat(int32_t i) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg && slg->parameterConvert && i >= 0
               ? BmRdF(slg->parameterConvert, 4u * static_cast<uint32_t>(i))
               : 0.0f;
}
int32_t SlgConvertInt(int32_t i) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg && slg->parameterConvert && i >= 0
               ? BmRd32(slg->parameterConvert, 4u * static_cast<uint32_t>(i))
               : 0;
}

// ---- Request ----

bool SlgDamageRequest::IsValid() const {
    // The target may be named by unit id or by instance id. Only cause 0 also needs an attacker,
    // named in either way.
    if (cause == -1 || weaponWord < 0 || area < 0)
        return false;
    if (targetUnitId < 0 && targetInstanceId == 0)
        return false;
    return cause != 0 || attackerUnitId >= 0 || attackerInstanceId != 0;
}

void SlgDamageRequest::SetAttacker(int32_t unitId, int32_t slot) {
    SlgDamageUnit* unit = SlgDamageFindUnit(unitId);
    // An unknown unit leaves the request as it was, with its former attacker and weapon.
    if (!unit)
        return;
    attackerUnitId = unitId;
    weaponSlot = static_cast<int8_t>(slot);
    const BmMember* m = unit->GetDamageMember();
    // Any negative slot is passed on as -1. A unit without a member gets weapon word -1, which
    // IsValid refuses.
    weaponWord = m ? m->GetWeaponId(slot < 0 ? -1 : slot) : -1;
}

// ---- Calculator ----

SlgDamageCalc::SlgDamageCalc(const SlgDamageRequest& r)
    : tag(YqMakeTag("SCDM")),
      origin(r.origin),
      direction{0.0f, 0.0f, 1.0f, 1.0f},
      hitPoint(r.targetPoint),
      hitNormal{0.0f, 0.0f, 1.0f, 1.0f},
      attackerUnitId(r.attackerUnitId),
      attackerInstanceId(r.attackerInstanceId),
      targetUnitId(r.targetUnitId),
      targetInstanceId(r.targetInstanceId),
      extra(r.extra),
      area(r.area),
      weaponSlot(r.weaponSlot),
      weaponWord(static_cast<uint16_t>(r.weaponWord)),
      cause(r.cause),
      interception(r.interception) {
    // The low 11 bits of the word are the weapon index and the next four its level: 0x1805 gives
    // index 5 and level 3.
    weapon = r.weaponWord >= 0 ? BmGetWeaponEntry(r.weaponWord & 0x7ff) : nullptr;
    weaponLevel = static_cast<uint8_t>((weaponWord >> 11) & 0xf);
    // Without a weapon record the rest of the setup is skipped, so flags, range and direction keep
    // their starting values.
    if (!weapon || !weapon->record) {
        weapon = nullptr;
        return;
    }
    hitRangeType = SlgWeaponHitRangeType(weapon);
    if (r.flags & SlgDamageRequest::kSilent)
        flags |= kSilent;
    if (SlgWeaponTypeFlags(SlgWeaponType(weapon)) & kTypeUndulation)
        flags |= kUndulation;
    if (r.flags & SlgDamageRequest::kDirectHit)
        flags |= kDirectHit;
    if (r.flags & SlgDamageRequest::kPassed)
        flags |= kPassed;
    if (r.flags & SlgDamageRequest::kSend)
        flags |= kSend;
    if (!interception)
        flags |= kNotInterception;
    // Only cause 0 is held to the shooting range. Causes 0 and 1 can take the obstacle coefficient
    // in apply; cause 2 takes neither.
    switch (cause) {
        case 0:
            damageCause = interception ? 1 : 0;
            flags |= kRangeCheck | kObstacle;
            break;
        case 1:
            damageCause = 2;
            flags |= kObstacle;
            break;
        case 2:
            damageCause = 3;
            break;
        default:
            break;
    }
    const BmMember* m = GetAttackerMember();
    // An attacking unit uses its member's range for the slot, and 0 if it has no member. Without
    // an attacking unit the weapon record's own range counts.
    maxRange =
        GetAttacker() ? (m ? m->GetShootRangeMax(weaponSlot) : 0.0f) : SlgWeaponMaxRange(weapon);
    SvVector d;
    SvVec3Diff(&d, &r.targetPoint, &r.origin);
    d.w = 1.0f;
    // When the origin and the target point coincide there is no usable direction, so the default
    // along z stays.
    if (!nearZero(d)) {
        direction = d;
        travel = SvVec3GetLength(&d);
    }
}

SlgDamageCalc::~SlgDamageCalc() {
    tag = YqMakeTag("DEAD");
}

SlgDamageUnit* SlgDamageCalc::GetAttacker() const {
    return attackerUnitId < 0 ? nullptr : SlgDamageFindUnit(attackerUnitId);
}

SlgDamageUnit* SlgDamageCalc::GetTarget() const {
    return targetUnitId < 0 ? nullptr : SlgDamageFindUnit(targetUnitId);
}

BmMember* SlgDamageCalc::GetAttackerMember() const {
    const SlgDamageUnit* a = GetAttacker();
    return a ? a->GetDamageMember() : nullptr;
}

int32_t SlgDamageCalc::GetWeaponType() const {
    return SlgWeaponType(weapon);
}

int SlgDamageCalc::IsFlame() const {
    const int32_t t = GetWeaponType();
    return t == 20 || t == 27;
}

bool SlgDamageCalc::logging() const {
    // The silent flag wins over the debug switches, of which interceptions have their own.
    if (flags & kSilent)
        return false;
    return SlgDamageDebugOn(interception ? "InterceptCalcDamage Log" : "CalcDamage Log") != 0;
}

void SlgDamageCalc::Log(const char* format, ...) const {
    if (!logging())
        return;
    char line[256];
    va_list args;
    va_start(args, format);
    // Lines longer than 255 characters are cut here. The finished text then goes out through "%s",
    // so a percent sign in a weapon name is not read as a format.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    YqPrintWarning("%s", line);
}

namespace {
void logUnit(const SlgDamageCalc& c, const char* role, int32_t unitId, const SlgDamageUnit* u) {
    const BmMember* m = u ? u->GetDamageMember() : nullptr;
    if (u && u->IsVehicle())
        c.Log("%s UnitId:%d, VehicleId:%d", role, static_cast<int>(unitId),
              static_cast<int>(m ? m->GetVehicleId() : -1));
    else
        c.Log("%s UnitId:%d, CharId:%d", role, static_cast<int>(unitId),
              static_cast<int>(u && u->IsCharacter() && m ? m->GetCharId() : -1));
}
}  // namespace

// Only a hit record that matches the target by unit id or instance id leads to damage. The order
// matters: the hit data come first, then the range check, the critical flag, the abnormal rolls,
// the base coefficients and at last apply, which reads all of them.
void SlgDamageCalc::CalcDamage(const SlgCollisionHitRecord* hits) {
    bool hit = false;
    Log("----- CalcDamage Start -----");
    logUnit(*this, "Attacker", attackerUnitId, GetAttacker());
    Log("Weapon:%s, InfoIdx:%d, Level:%d", SlgWeaponName(weapon), weaponWord & 0x7ff,
        static_cast<int>(weaponLevel));
    const SlgCollisionHitRecord* match = nullptr;
    // Only the first record's valid field is tested; the rest of the chain is followed as it
    // stands.
    if (hits && hits->valid) {
        for (const SlgCollisionHitRecord* h = hits; h; h = h->next) {
            if ((targetUnitId >= 0 && h->unitId == targetUnitId) ||
                (targetInstanceId != 0 && h->instanceId == targetInstanceId)) {
                match = h;
                break;
            }
            // Counts the records ahead of the target: if it is third in the chain, the count is 2.
            // apply uses this to choose its explosion steps.
            ++obstacleCount;
        }
    }
    SlgDamageUnit* target = nullptr;
    if (match) {
        // The collision result replaces the values the constructor took from the requested target
        // point.
        hitPoint = match->point;
        hitNormal = match->vector;
        travel = match->distance;
        hitMaterial = match->material;
        hit = true;
        if (flags & kRangeCheck) {
            // The range is measured on the ground plane, without height, as a plain x and z
            // distance.
            const double dx = static_cast<double>(hitPoint.x) - static_cast<double>(origin.x);
            const double dz = static_cast<double>(hitPoint.z) - static_cast<double>(origin.z);
            distance = static_cast<float>(std::sqrt(dx * dx + dz * dz));
            if (distance > maxRange) {
                Log("Out of shooting range!");
                target = nullptr;
                // A shot beyond the range ends with criticalResult 0, not the -1 of a miss, and
                // leaves damage untouched.
                criticalResult = 0;
                Log("----- CalcDamage End -----");
                return;
            }
        }
        target = GetTarget();
        // A target with no hit points is skipped, but hit stays true, so criticalResult still ends
        // as 0 and not as a miss.
        if (!target || target->GetHp() == 0)
            target = nullptr;
    }
    if (target) {
        // For a character the side is judged from where the shot came from, for other targets from
        // the point that was struck. Values outside 0..2 become 0 because the result indexes
        // kDirectionNames.
        hitDirection = target->GetHitDirection(target->IsCharacter() ? &origin : &hitPoint);
        if (hitDirection < 0 || hitDirection > 2)
            hitDirection = 0;
        BmMember* tm = target->GetDamageMember();
        switch (hitMaterial) {
            case 1000:
                // A head hit is critical only if the weapon allows it and the target has neither
                // stand bit. The vehicle weak point (2001) below is critical with any weapon.
                if (!(battleFlags(tm) & kStandFlags) && (SlgWeaponFlags(weapon) & kWeaponCritical))
                    flags |= kCritical;
                break;
            case 1002:
                legHit = 1;
                break;
            case 2001:
                legHit = 1;
                flags |= kCritical;
                break;
            default:
                break;
        }
        if (hitMaterial != -1)
            Log("HitMaterial:%s", materialName(hitMaterial));
        BmMember* am = GetAttackerMember();
        if (am) {
            if (target->IsCharacter()) {
                // Against characters potential 47 is tested first, so it removes the critical even
                // if status 12 or potential 19 would grant it.
                if (am->HasPotential(47))
                    flags &= ~kCritical;
                else if (am->HasStatus(12) || am->HasPotential(19))
                    flags |= kCritical;
            } else if (target->IsVehicle() && am->HasPotential(37)) {
                flags |= kCritical;
            }
            // This roll comes before the shield test below, so a hit on a shield can still cause
            // an abnormal state although it deals no damage.
            if (target->IsCharacter())
                rollAbnormal(target, am);
        }
        if (hitMaterial != 1003) {
            // Starts as a neutral factor, not an amount; the weapon's power is multiplied in by
            // apply.
            baseDamage = 1.0f;
            undulationBonus();
            shootingRangeCorrect();
            // A unit struck by its own shot goes through the steps above but takes no damage.
            if (attackerUnitId != targetUnitId)
                apply(target);
        }
    }
    // Has to follow apply, which can still clear kCritical for a target with potential 46. A miss
    // or a shield hit gives -1.
    criticalResult = (!hit || hitMaterial == 1003) ? -1 : ((flags & kCritical) ? 1 : 0);
    Log("----- CalcDamage End -----");
}

// Makes up to two separate rolls, one for a leg hit and one for the weapon's own state. If both
// succeed the second replaces abnormalState, while kLegAbnormal stays set from the first.
void SlgDamageCalc::rollAbnormal(SlgDamageUnit* target, BmMember* am) {
    const bool forced = SlgDamageDebugOn("Force Abnormal State") != 0;
    const BmMember* tm = target->GetDamageMember();
    const int32_t slot = weaponSlot < 0 ? -1 : weaponSlot;
    if (hitMaterial == 1002 && !target->IsInBlockingCondition()) {
        // The target's defence is taken off the attacker's chance: 30 against 10 leaves 20 for the
        // roll. At zero or below nothing is rolled, unless the debug switch forces the state.
        const int32_t chance = am->GetLegAbnormal(slot) - (tm ? tm->GetDefLegAbnormal() : 0);
        if (forced || (chance > 0 && roll100() < chance)) {
            abnormalState = 0;
            flags |= kLegAbnormal;
        }
    }
    if (!(SlgWeaponFlags(weapon) & kWeaponAbnormal))
        return;
    const int32_t type = GetWeaponType();
    const int32_t relation = sideRelation(GetAttacker(), target);
    // Types 18 and 23 work only at relation 1, types 21 and 22 only at relation 2. A relation of 0
    // therefore rules out all four.
    if ((type == 18 || type == 23) && relation != 1)
        return;
    if ((type == 21 || type == 22) && relation != 2)
        return;
    const BmWeaponEntry* w = am->GetWeapon(slot);
    const int32_t state = w && w->record ? BmRd32(w->record, kWeaponAbnormalState) : -1;
    if (state == -1)
        return;
    int32_t chance = am->GetAbnormal(slot);
    // States from 14 up ignore the target's defence, so the attacker's chance counts in full.
    if (state < 14)
        chance -= tm ? tm->GetDefAbnormal() : 0;
    if (forced || (chance > 0 && roll100() < chance))
        abnormalState = state;
}

void SlgDamageCalc::undulationBonus() {
    if (!(flags & kUndulation))
        return;
    const float undulation = origin.y - hitPoint.y;
    const float step = SlgConvertFloat(SlgConvert::kUndulationStep);
    // Whole steps only, cut toward zero. With a step of 2 and a bonus of 0.1, a height difference
    // of 7 gives 3 steps and a coefficient of 1.3; firing from 7 below gives -3 and 0.7. A zero
    // step means no bonus, and avoids the division.
    const float steps = step != 0.0f ? std::trunc(undulation / step) : 0.0f;
    const float coeff = 1.0f + steps * SlgConvertFloat(SlgConvert::kUndulationBonus);
    baseDamage *= coeff;
    Log("UndulationBonus: Undulation: %.5f, Coeff: %.5f\n  -> BaseDamage:%.1f",
        static_cast<double>(undulation), static_cast<double>(coeff),
        static_cast<double>(baseDamage));
}

void SlgDamageCalc::shootingRangeCorrect() {
    const BmMember* am = GetAttackerMember();
    if (!(flags & kRangeCheck) || !am)
        return;
    const float proper = am->GetProperRange(weaponSlot);
    float coeff = 1.0f;
    float correct = 1.0f;
    // Up to the proper range the factor is 1. Beyond it the factor falls in a line to 0 at
    // maxRange: with proper 60, maximum 100 and distance 80, correct is 1 - 20 / 40 = 0.5, then
    // multiplied by the member's coefficient. A zero span gives 0 instead of dividing.
    if (distance > proper) {
        const float span = maxRange - proper;
        correct = span != 0.0f ? 1.0f - (distance - proper) / span : 0.0f;
        coeff = correct * am->GetCoeffProperRange(weaponSlot);
    }
    baseDamage *= coeff;
    Log("ShootingRangeCorrect : Dist:%f ProperDist:%f Coeff:%f\n  \x81\xa8 Correct:%f, "
        "BaseDamage:%.1f\n",
        static_cast<double>(distance), static_cast<double>(proper), static_cast<double>(coeff),
        static_cast<double>(correct), static_cast<double>(baseDamage));
}

// Turns baseDamage into hit points in a fixed order: coefficients, weapon power, critical, armour,
// handicap, minimum, rounding down, debug overrides. An early return leaves damage at its earlier
// value.
void SlgDamageCalc::apply(SlgDamageUnit* target) {
    SlgDamageUnit* receiver = target->GetDamageReceiver();
    if (!receiver)
        return;
    const int32_t type = GetWeaponType();
    // Weapon types with the trench flag do nothing to a target standing on trench ground.
    if ((SlgWeaponTypeFlags(type) & kTypeTrench) && target->GetLandformCode() == kTrenchLandform)
        return;
    logUnit(*this, "Target", targetUnitId, target);
    Log("HitDirection:%s", kDirectionNames[hitDirection]);
    const bool character = target->IsCharacter() != 0;
    BmMember* tm = target->GetDamageMember();
    // Cleared before the minimum damage is chosen below, since that choice reads the critical
    // flag.
    if (character && tm && tm->HasPotential(46))
        flags &= ~kCritical;
    const SlgDamageUnit* attacker = GetAttacker();
    const int32_t mode = attacker ? attacker->GetAttackMode() : 0;
    const int32_t partner = attacker ? attacker->GetAttackPartner() : 0;
    // True in attack mode 1, or in mode 0 when a partner is set. The target's potential 20 then
    // cancels the damage, and potential 43 halves it further down.
    const bool partnerTest = mode == 1 || (partner != 0 && mode == 0);
    if (partnerTest && tm && tm->HasPotential(20))
        return;
    if (target->GetHp() == 0) {
        Log("Target is already dead.");
        return;
    }
    float unit = baseDamage;
    // Multiplies the running value and logs it. A coefficient of exactly 1 is logged only when
    // always is set, so the log shows just the steps that changed something.
    auto step = [&](const char* text, float coeff, bool always) {
        unit *= coeff;
        if (always || coeff != 1.0f)
            Log(text, static_cast<double>(coeff), static_cast<double>(unit));
    };
    step("(Damage) PostureCorrect : %.5f\n  -> UnitDamage: %.1f", target->GetPostureCoeff(this),
         false);
    step("(Damage) StrongholdBonusCoeff : %.5f\n  -> UnitDamage: %.1f",
         target->GetStrongholdCoeff(), false);
    if (battleFlags(tm) & kAvoiding)
        step("(Damage) AvoidanceCoeff : %.5f\n  -> UnitDamage: %.1f", target->GetAvoidanceCoeff(),
             false);
    if (interception)
        step("(Damage) Interception coeff : %.5f\n  -> UnitDamage: %.1f",
             target->GetInterceptionCoeff(), false);
    if (!(flags & kDirectHit))
        step("(Damage) VsRangeAttackCoeff : %.5f\n  -> UnitDamage: %.1f",
             target->GetVsRangeAttackCoeff(), false);
    if (IsFlame())
        step("Flame Dmaage Coeff : %.5f\n  -> UnitDamage: %.1f", target->GetFlameCoeff(), false);
    bool explosionSteps = false;
    BmMember* am = GetAttackerMember();
    // Taken only when the shot is no direct hit and other records came before the target in the
    // chain.
    if (!(flags & kDirectHit) && obstacleCount > 0) {
        explosionSteps = true;
        float limit;
        if (am) {
            limit = am->GetHitRangeLimitCoeff(weaponSlot);
            // Raises the limit by the potential's rate: 0.2 with a rate of 0.5 becomes 0.3.
            if (am->HasPotential(42))
                limit += limit * BmGetPotentialRate(42, 0);
        } else {
            limit = SlgWeaponHitRangeLimit(weapon);
        }
        // Blends between the limit and 1 by explosionFactor: limit 0.2 and factor 0.5 give 0.8 *
        // 0.5 + 0.2 = 0.6. A negative factor counts as 0, so the result is then the limit itself.
        step("DistCoeffFromExplosion : %.5f\n  -> UnitDamage: %.1f",
             (1.0f - limit) * std::max(explosionFactor, 0.0f) + limit, true);
        // Applied once, however many obstacles were counted.
        if (flags & kObstacle)
            step("ExplosionObstacleDamageCoeff : %.5f\n  -> UnitDamage: %.1f",
                 SlgConvertFloat(SlgConvert::kObstacleCoeff), true);
    }
    float minimum = 0.0f;
    if (SlgWeaponFlags(weapon) & kWeaponMinDamage) {
        // A character gets the minimum from any hit with such a weapon. Another target gets it
        // only from a critical hit that did not go through the explosion steps.
        if (character || ((flags & kCritical) && !explosionSteps))
            minimum = static_cast<float>(target->GetMinDamage());
    }
    if (character && tm && tm->HasPotential(46))
        flags &= ~kCritical;
    if (partnerTest && tm && tm->HasPotential(43))
        unit *= 0.5f;
    float power;
    // The member's power for the slot is used if there is an attacker; otherwise the weapon's
    // power at the decoded level. Characters take the value against persons, other targets the one
    // against armour.
    if (am)
        power = character ? am->GetPowerVsPerson(weaponSlot) : am->GetPowerVsArmor(weaponSlot);
    else
        power = character ? weapon->GetPowerVsPerson(weaponLevel)
                          : weapon->GetPowerVsArmor(weaponLevel);
    float dealt = unit * power;
    Log("Weapon power: %.5f\n  -> UnitDamage: %.1f", static_cast<double>(power),
        static_cast<double>(dealt));
    // The critical comes before the armour, so armour is taken from the raised amount: 100 doubled
    // to 200 less 50 leaves 150, not 100.
    if (flags & kCritical) {
        const float c = target->GetCriticalCoeff();
        dealt *= c;
        Log("Critical : %.5f\n  -> Damage: %.1f", static_cast<double>(c),
            static_cast<double>(dealt));
    }
    const float armor = target->GetArmorValue(this, hitDirection);
    dealt = std::max(dealt - armor, 0.0f);
    Log("Armor : %.5f\n  -> Damage: %.1f", static_cast<double>(armor), static_cast<double>(dealt));
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t level = target->GetHandicapLevel();
    if (level != 0) {
        // Level 3 with a step of 10 takes off 30 percent. The cap at 100 keeps the factor from
        // turning negative, which would make the damage negative.
        const int32_t product = std::min(level * (slg ? slg->handicapStep : 0), 100);
        dealt *= static_cast<float>(100 - product) * 0.01f;
        Log("Handicap : %d\n  -> Damage: %f", static_cast<int>(product),
            static_cast<double>(dealt));
    }
    // Compared after armour and handicap, so neither can push the damage under the minimum.
    if (minimum > dealt) {
        dealt = minimum;
        Log("Minimum Damage: %.1f\n  -> Damage: %.1f", static_cast<double>(minimum),
            static_cast<double>(dealt));
    }
    damage = static_cast<int32_t>(std::floor(dealt));
    Log("Damage : %d", static_cast<int>(damage));
    // The debug menu's overrides, first entry on in its group.
    if (interception) {
        if (SlgDamageDebugOn("No Damage Interception"))
            damage = 0;
        else if (SlgDamageDebugOn("Force Kill Interception"))
            damage = target->GetMaxHp();
        else if (SlgDamageDebugOn("1 Interception Damage"))
            damage = 1;
    } else if (SlgDamageDebugOn("Force Kill Without Active Unit") && !target->IsActingUnit()) {
        // Force kill uses the target's maximum hit points. The switches are tested in order, so
        // "Force Kill" wins over the "No Damage" ones when both are on.
        damage = target->GetMaxHp();
    } else if (SlgDamageDebugOn("Force Kill")) {
        damage = target->GetMaxHp();
    } else if (SlgDamageDebugOn("No Damage Active Unit Only") && target->IsActingUnit()) {
        damage = 0;
    } else if (SlgDamageDebugOn("No Damage")) {
        damage = 0;
    } else if (SlgDamageDebugOn("1 Damage")) {
        damage = 1;
    }
}

// Sends at most once per calculator. The sent mark is set before the target is looked up, so a
// call that finds no target uses up the single send as well.
void SlgDamageCalc::SendDamage(int delayed, float delay) {
    if (flags & kSent)
        return;
    flags |= kSending;
    flags |= kSent;
    SlgDamageUnit* target = GetTarget();
    if (!target)
        return;
    SlgDamageMessage m;
    m.Init();
    SvVector d;
    // A direct hit takes its direction from the hit point and the shot's origin; otherwise the
    // target's own position stands in for the origin.
    if (flags & kDirectHit) {
        SvVec3Diff(&d, &hitPoint, &origin);
    } else {
        SvVector p;
        target->GetDamagePosition(&p);
        SvVec3Diff(&d, &hitPoint, &p);
    }
    m.direction[0] = d.x;
    m.direction[1] = d.y;
    m.direction[2] = d.z;
    m.direction[3] = 1.0f;
    SlgDamageUnit* attacker = GetAttacker();
    uint32_t notInterception = (flags & kNotInterception) ? 1u : 0u;
    if (attacker && sideRelation(attacker, target) == 2) {
        // The attacker is marked as soon as the relation is 2, even if the damage is zero or the
        // message is dropped below.
        if (BmMember* am = attacker->GetDamageMember())
            if (am->GetSave())
                am->GetSave()->status |= kAttackedEnemy;
        // If either unit carries this flag, the message goes out without the not-interception bit,
        // although the shot was no interception.
        if ((attacker->GetUnitFlagsWord() & kUnitNoCount) ||
            (target->GetUnitFlagsWord() & kUnitNoCount))
            notInterception = 0;
    }
    // The message carries the filtered value. A result of zero or less is still sent, unless the
    // target is protected.
    const int32_t dealt = target->FilterDamage(target, this, damage);
    if (dealt <= 0 && target->IsDamageProtected())
        return;
    // An attacker that can no longer be found is sent as id -1, kind 0 and influence 255, even if
    // the request named one.
    m.attackerId = attacker ? attackerUnitId : -1;
    m.attackerKind = attacker ? 1 : 0;
    m.attackerInfluence = attacker ? attacker->GetInfluenceSide() : 255;
    m.targetId = targetUnitId;
    m.targetKind = 1;
    m.damage = dealt;
    m.extra = extra;
    m.critical = criticalResult;
    m.messageWord = SlgWeaponMessageWord(weapon);
    m.legHit = legHit;
    m.abnormalState = abnormalState;
    m.interception = interception;
    m.damageCause = damageCause;
    m.hitDirection = hitDirection;
    // The lowest bit says the shot was no interception; the delay and leg bits are added from the
    // argument and from rollAbnormal.
    m.flags = notInterception | (delayed ? SlgDamageMessage::kDelayed : 0u) |
              ((flags & kLegAbnormal) ? SlgDamageMessage::kLegAbnormal : 0u);
    m.delay = delayed ? delay : 0.0f;
    SlgDamagePacket packet;
    packet.Init(m);
    NetworkSendPacket(&packet.header);
}

void SlgDamageMessage::Init() {
    // Zeroes the whole message first; the fields where 0 could be taken for a real value then get
    // -1, or 255 for the influence.
    std::memset(this, 0, sizeof *this);
    direction[2] = direction[3] = 1.0f;
    attackerId = targetId = extra = messageWord = abnormalState = damageCause = potential = -1;
    attackerInfluence = 255;
}

void SlgDamagePacket::Init(const SlgDamageMessage& m) {
    // The clearing must come first, since it would wipe the header and the message written after
    // it.
    std::memset(this, 0, sizeof *this);
    NetworkPacket::Init(&header, kCategory, kId, kSize);
    // A decision for every machine (route 1): each applies it once as received.
    NetworkPacket::SetRoute(&header, 1);
    message = m;
}
