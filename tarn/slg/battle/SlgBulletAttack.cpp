/*
 * Fires bullets along paths found by two queued line-of-fire requests: one along the scattered
 * aim, then one from the muzzle toward the point the first found. The attack's Update hands the
 * finished path to waiting shots, up to the weapon type's rounds per line, and then aims anew.
 * Each shot runs its own states from firing through flight to impact. The area attack needs no
 * such search: its shot collects targets around the target point in its first update and then
 * waits for its effect.
 */
#include "tarn/slg/battle/SlgBulletAttack.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kLineOfFireMask = 0x100030;
constexpr int32_t kWhizSound = 300034;

bool nearZero(const SvVector& v) {
    return std::fabs(v.x) < 0.001f && std::fabs(v.y) < 0.001f && std::fabs(v.z) < 0.001f;
}

// The list need not be sorted. On equal distances the earlier record wins, and null comes back for
// an empty list or one without valid records, which the callers treat as a miss.
const SlgCollisionHitRecord* nearestValid(const SlgCollisionHitRecord* r) {
    const SlgCollisionHitRecord* best = nullptr;
    for (; r; r = r->next)
        if (r->valid && (!best || r->distance < best->distance))
            best = r;
    return best;
}

// The frame in seconds: its display ticks over the refresh rate.
float frameSeconds() {
    // A rate of zero or less falls back to 60, which avoids a division by zero; 2 ticks at 60 make
    // about 0.033 seconds.
    const float rate = SvGetRefreshRate();
    return SvGetFrameInterval() / (rate > 0.0f ? rate : 60.0f);
}

// The line of fire from the muzzle toward the aim end, over the whole range: a line that ended
// at the aim end would stop on the surface it found and miss it.
int32_t muzzleLine(const SlgLineOfFireHooks* lof, const SvVector& muzzle, const SvVector& aimEnd,
                   int32_t area, int32_t interception, float range) {
    SvVector dir;
    SvVec3Diff(&dir, &aimEnd, &muzzle);
    dir.w = 1.0f;
    return lof->addRequest(&muzzle, &dir, area, kLineOfFireMask, interception ? 1 : 0, 0, range);
}

const SlgShotEffectHooks* fx() {
    return SlgGetShotEffectHooks();
}

// Types without a sound answer -1, which play() drops silently.
int32_t firingSound(int32_t type) {
    switch (type) {
        case 0:
            return 300001;
        case 2:
            return 300004;
        case 9:
            return 300017;
        case 13:
            return 300021;
        case 15:
            return 300023;
        case 24:
            return 300041;
        default:
            return -1;
    }
}

int32_t impactSound(int32_t hitEffect, int32_t character) {
    switch (hitEffect) {
        case 5:
            return character ? 300046 : 300055;
        case 6:
            return character ? 300047 : 300056;
        case 7:
            return character ? 300058 : 300062;
        case 8:
            return 300055;
        case 10:
            return 300060;
        default:
            return -1;
    }
}

void play(int32_t id, const SvVector* at) {
    if (id >= 0 && fx() && fx()->playSe3D)
        fx()->playSe3D(id, at);
}

// An effect that was never started, or one that cannot be queried, counts as ended; otherwise a
// shot waiting for it would never be done.
bool effectEnded(int32_t handle) {
    return handle < 0 || !fx() || !fx()->isEffectEnd || fx()->isEffectEnd(handle);
}

}  // namespace

// ---- Bullet attack ----

SlgBulletAttack::SlgBulletAttack(const SlgBulletAttackParam& p, const SlgAttackRecord* r)
    : SlgAttack(p, r) {
    tag = YqMakeTag("ATKB");
    if (r) {
        // The target id travels in spare[0]: the constructor's other branch stores it there, so an
        // attack built from the record aims at the same unit.
        targetUnitId = r->spare[0];
        // When both flags are set, unit aim wins over intercept aim, here and in the branch for a
        // new attack.
        mode = (r->flags & SlgBulletAttackParam::kUnitAim)        ? kUnitAim
               : (r->flags & SlgBulletAttackParam::kInterceptAim) ? kInterceptAim
                                                                  : kCameraAim;
        std::copy(r->targetPoint, r->targetPoint + 4, &aimPoint.x);
        return;
    }
    if (flags & kInvalid)
        return;
    targetUnitId = p.targetUnitId;
    aimPoint = p.aimPoint;
    aimDirection = p.aimDirection;
    if (p.flags & SlgBulletAttackParam::kUnitAim)
        mode = kUnitAim;
    else if (p.flags & SlgBulletAttackParam::kInterceptAim)
        mode = kInterceptAim;
    else
        mode = kCameraAim;
    attackRecord.spare[0] = targetUnitId;
}

SlgBulletAttack::~SlgBulletAttack() {
    // A request still queued when the attack dies is given back; id 0 means none is held.
    if (requestId != 0)
        if (const SlgLineOfFireHooks* h = SlgGetLineOfFireHooks())
            h->releaseResult(requestId);
}

SlgAttackShot* SlgBulletAttack::CreateShot() {
    return new (std::nothrow) SlgBulletShot(this);
}

// Works out one scattered aim and leaves it in aimOrigin and aimDirection for queueSearch. The
// scatter is applied to a local copy of aimPoint, so it does not add up from one line to the next.
void SlgBulletAttack::newAim() {
    refreshMuzzle();
    SvVector point = aimPoint;
    if (mode & kUnitAim) {
        // The effect hook's aim position comes first, then the unit's damage position. If the unit
        // is not found, the stored aim point stands.
        SlgDamageUnit* t = SlgDamageFindUnit(targetUnitId);
        if (t && !(fx() && fx()->aimPosition && fx()->aimPosition(targetUnitId, &point)))
            t->GetDamagePosition(&point);
    }
    // Scatter: spread x (1 - shooting / 100), by a random radius and angle about the aim.
    const SlgDamageUnit* u = GetAttackerUnit();
    const BmMember* m = u ? u->GetDamageMember() : nullptr;
    float scatter = 0.0f;
    if (m && !SlgDamageDebugOn("Shot no scattering") && !m->HasPotential(50)) {
        // A negative weapon slot means the member's selected one. A slot outside 0..4 or an empty
        // one leaves the spread at 1.
        const int32_t slot = weaponSlot < 0 ? m->GetSelectedSlot() : weaponSlot;
        const BmWeaponEntry* w = slot >= 0 && slot < 5 ? m->Slot(slot).entry : nullptr;
        const float spread = w ? w->GetSpread(m->Slot(slot).level) : 1.0f;
        float shooting = m->GetBaseShooting() + m->GetShotBonus();
        if (interception)
            shooting *= SlgConvertFloat(SlgConvert::kScatterInterception);
        if (targetModeKind == 1)
            shooting *= SlgConvertFloat(SlgConvert::kScatterAimMode1);
        else if (targetModeKind == 2)
            shooting *= SlgConvertFloat(SlgConvert::kScatterAimMode2);
        // With spread 2 and shooting 70 the factor is 2 * (1 - 0.7) = 0.6. Shooting is capped at
        // 100, where the scatter vanishes, so bonuses beyond that cannot turn it negative.
        const float factor = spread * (1.0f - std::min(shooting, 100.0f) / 100.0f);
        const float exponent = m->HasPotential(49) ? BmGetPotentialRate(49, 0)
                                                   : SlgConvertFloat(SlgConvert::kScatterExponent);
        // The exponent shapes the distribution: a random 0.5 with exponent 2 becomes 0.25, so
        // values above 1 gather shots near the aim and values below 1 push them outward.
        const float radius = std::pow(SvRandFloat(1.0f), exponent);
        scatter = std::max(factor, 0.0f) * radius;
    }
    SvVector toAim;
    SvVec3Diff(&toAim, &point, &muzzle);
    if (scatter > 0.0f && !nearZero(toAim)) {
        // The offset lies across the line of sight (the screen plane at the aim's depth).
        const int32_t angle = static_cast<int32_t>(SvRandFloat(360.0f) * 182.04445f) & 0xffff;
        SvVector dir = toAim;
        SvVec3Normalize(&dir, &dir);
        // A horizontal vector at right angles to the aim. It vanishes when the aim points straight
        // up or down, so the x axis stands in before normalizing.
        SvVector side = {dir.z, 0.0f, -dir.x, 0.0f};
        if (nearZero(side))
            side = {1.0f, 0.0f, 0.0f, 0.0f};
        SvVec3Normalize(&side, &side);
        // The cross product of side and dir completes the plane across the aim; both are unit
        // length and perpendicular, so the offset is as long as scatter at any angle.
        SvVector up = {side.y * dir.z - side.z * dir.y, side.z * dir.x - side.x * dir.z,
                       side.x * dir.y - side.y * dir.x, 0.0f};
        float s, c;
        SvSinCos(&s, &c, angle);
        point.x += (side.x * c + up.x * s) * scatter;
        point.y += (side.y * c + up.y * s) * scatter;
        point.z += (side.z * c + up.z * s) * scatter;
        SvVec3Diff(&toAim, &point, &muzzle);
    }
    aimOrigin = muzzle;
    aimDirection = toAim;
    // A target point on the muzzle gives no direction; the z axis replaces it so that the
    // normalize below has a length to divide by.
    if (nearZero(aimDirection))
        aimDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVec3Normalize(&aimDirection, &aimDirection);
    aimDirection.w = 0.0f;
}

// Answers false without hooks or when the request gets id 0. Update then leaves both phase bits
// clear, so the next update that finds a waiting shot draws a new aim and tries again.
bool SlgBulletAttack::queueSearch() {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    if (!lof)
        return false;
    SvVector dir;
    SvVec3Scaled(&dir, &aimDirection, range);
    dir.w = 1.0f;
    requestId =
        lof->addRequest(&aimOrigin, &dir, area, kLineOfFireMask, interception ? 1 : 0, 0, range);
    return requestId != 0;
}

// Moves through kSearching, kPathReady and kHavePath. The blocks stand in that order, so a
// finished search can go on to the muzzle line within the same update, and shots get paths only
// when neither request phase is open.
void SlgBulletAttack::Update() {
    if (flags & kInvalid)
        return;
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    if ((mode & kSearching) && lof) {
        const SlgCollisionHitRecord* hits = lof->getResult(requestId);
        // A null result keeps the phase, and the same request is asked about on the next update. A
        // list without a valid record is an answer too: a miss.
        if (hits) {
            const SlgCollisionHitRecord* h = nearestValid(hits);
            if (h) {
                aimEnd = h->point;
            } else {
                // On a miss the aim end lies at full range along the aim, so the muzzle line still
                // has a point to head for.
                SvVector step;
                SvVec3Scaled(&step, &aimDirection, range);
                SvVec3Sum(&aimEnd, &aimOrigin, &step);
            }
            aimEnd.w = 1.0f;
            lof->releaseResult(requestId);
            requestId = 0;
            requestId = muzzleLine(lof, muzzle, aimEnd, area, interception, range);
            if (requestId != 0) {
                mode &= ~kSearching;
                mode |= kPathReady;
            } else {
                // Asked again on the next update.
                mode &= ~kSearching;
                mode |= kPathReady;
            }
        }
    }
    if ((mode & kPathReady) && lof) {
        // An id of 0 means the muzzle request was not accepted; it is made again here, on each
        // update until an id comes back.
        if (requestId == 0)
            requestId = muzzleLine(lof, muzzle, aimEnd, area, interception, range);
        const SlgCollisionHitRecord* hits = requestId ? lof->getResult(requestId) : nullptr;
        if (hits) {
            const SlgCollisionHitRecord* h = nearestValid(hits);
            // Cleared first, so a path that hits nothing does not inherit the target or effect of
            // the line before it.
            hitTarget = -1;
            hitKind = 0;
            hitEffect = 0;
            charMaterial = 0;
            if (h) {
                endPoint = h->point;
                normal = h->vector;
                // A record with a unit id counts as a unit even if it also names an instance. One
                // with neither still ends the path at its point, but leaves hitKind 0, and the
                // shot then adds no hit item and starts no hit effect.
                if (h->unitId >= 0) {
                    hitTarget = h->unitId;
                    hitKind = SlgHitItem::kTargetUnit;
                    // A trial calculation whose damage and critical result are read here only to
                    // choose the hit effect. Without the chooseHitEffect hook the effect stays 0.
                    SlgDamageRequest trial;
                    trial.origin = muzzle;
                    trial.targetPoint = h->point;
                    trial.cause = 0;
                    trial.flags = SlgDamageRequest::kDirectHit | SlgDamageRequest::kSilent;
                    trial.area = area;
                    trial.targetUnitId = h->unitId;
                    trial.weaponWord = weaponWord;
                    trial.interception = interception;
                    if (attackerKind == 1)
                        trial.SetAttacker(attackerId, weaponSlot);
                    SlgDamageCalc calc(trial);
                    calc.CalcDamage(hits);
                    if (fx() && fx()->chooseHitEffect)
                        hitEffect = fx()->chooseHitEffect(weapon, h->material, calc.damage,
                                                          calc.criticalResult == 1);
                    // Materials 1000 to 1002 select the character variant in impactSound.
                    charMaterial = h->material >= 1000 && h->material <= 1002;
                } else if (h->instanceId != 0) {
                    hitTarget = h->instanceId;
                    hitKind = SlgHitItem::kTargetObject;
                }
            } else {
                endPoint = aimEnd;
                normal = {0.0f, 0.0f, 1.0f, 0.0f};
            }
            // Released only now, because h points into the result list and the trial calculation
            // reads it as well.
            lof->releaseResult(requestId);
            requestId = 0;
            pathStart = muzzle;
            SvVec3Diff(&direction, &endPoint, &muzzle);
            direction.w = 0.0f;
            // An end point on the muzzle would give a zero vector; a unit direction and length 1
            // keep the shot's flight well defined.
            if (nearZero(direction)) {
                direction = {0.0f, 0.0f, 1.0f, 0.0f};
                length = 1.0f;
            } else {
                length = SvVec3GetLength(&direction);
                SvVec3Normalize(&direction, &direction);
                direction.w = 0.0f;
            }
            mode &= ~kPathReady;
            mode |= kHavePath;
            SendStartPacket();
        }
    }
    if (!(mode & (kSearching | kPathReady))) {
        // With 3 rounds per line, the first three waiting shots share one path. The fourth finds
        // pathsGiven at 3, so a new aim is drawn and the count restarts; it and any after it wait
        // until that line is answered.
        const int32_t rounds = SlgWeaponTypeRoundsPerLine(GetWeaponType());
        for (SlgAttackShot* s = shotHead; s; s = s->next) {
            auto* shot = static_cast<SlgBulletShot*>(s);
            if (shot->hasPath)
                continue;
            if ((mode & kHavePath) && pathsGiven < rounds) {
                refreshMuzzle();
                shot->hasPath = 1;
                // The start is the muzzle position saved with the path, not the one just
                // refreshed, so it agrees with the direction and length measured from it.
                shot->position = pathStart;
                shot->endPoint = endPoint;
                shot->normal = normal;
                shot->direction = direction;
                shot->length = length;
                shot->target = hitTarget;
                shot->targetKind = hitKind;
                shot->hitEffect = hitEffect;
                shot->charMaterial = charMaterial;
                ++pathsGiven;
                continue;
            }
            newAim();
            mode &= ~kHavePath;
            if (queueSearch())
                mode |= kSearching;
            pathsGiven = 0;
            // Only one line is searched at a time, so the remaining shots are left for a later
            // update.
            break;
        }
    }
    SlgAttack::Update();
}

// ---- Bullet shot ----

SlgBulletShot::~SlgBulletShot() {
    // Covers a shot destroyed in flight; after the impact the handle is -1 and nothing is stopped
    // twice.
    if (fx() && fx()->stopEffect) {
        if (tracerEffect >= 0)
            fx()->stopEffect(tracerEffect);
    }
}

// The whiz plays once, as the shot passes the point the camera looks at within one step.
void SlgBulletShot::whizPast(const SvVector& step) {
    SvVector interest;
    if (noWhiz || whizzed || !fx() || !fx()->cameraInterest || !fx()->cameraInterest(&interest))
        return;
    const float lengthSquared = step.x * step.x + step.y * step.y + step.z * step.z;
    // Steps of 0.01 or shorter are skipped, since their squared length is the divisor below.
    if (lengthSquared <= 0.01f * 0.01f)
        return;
    // The interest point projected onto the step, as a fraction of it. With a step of 2 along x
    // and the point 1 ahead, t is 1 * 2 / 4 = 0.5 and the whiz plays. The distance sideways is not
    // part of the test, and the position must still be the one before the step.
    const float t = ((interest.x - position.x) * step.x + (interest.y - position.y) * step.y +
                     (interest.z - position.z) * step.z) /
                    lengthSquared;
    if (t < 0.0f || t > 1.0f)
        return;
    whizzed = 1;
    play(kWhizSound, &position);
}

// State 1 waits for the attack to hand over a path, 2 fires, 3 flies, 4 handles the impact and 5
// waits for the effects. The fall-throughs let a shot with a path fire in the same update, and an
// arriving shot strike in the one that ends its flight.
void SlgBulletShot::Update() {
    SlgAttack* a = attack;
    switch (state) {
        case 0:
            state = 1;
            [[fallthrough]];
        case 1:
            if (!hasPath)
                return;
            state = 2;
            [[fallthrough]];
        case 2: {
            record.Init();
            record.shotId = shotId;
            std::copy(&position.x, &position.x + 4, record.origin);
            const float speed = SlgWeaponTypeSpeed(a->GetWeaponType());
            // The hit is recorded and sent when the shot is fired, not when it lands, and only by
            // the attack's owner. The delay goes along as travelTime: length 100 at speed 200
            // gives 0.5 seconds. A path without a target sends no hit packet.
            if (a->IsOwnAttack() && targetKind != 0) {
                if (SlgHitItem* item = SlgAttack::AddHitItem(this)) {
                    std::copy(&endPoint.x, &endPoint.x + 4, item->position);
                    item->targetId = target;
                    item->targetKind = targetKind;
                    item->travelTime = length / speed;
                    item->hitEffect = hitEffect;
                    item->flags = SlgHitItem::kDirectHit;
                    item->area = a->area;
                }
                a->SendHitPacket(record);
            }
            play(firingSound(a->GetWeaponType()), &position);
            // The whiz is suppressed only when the hook exists and says no; without the hook it
            // may play.
            noWhiz = fx() && fx()->whizzes && !fx()->whizzes(a->weapon) ? 1 : 0;
            if (fx() && fx()->startMuzzle && a->attackerKind == 1)
                muzzleEffect = fx()->startMuzzle(a->attackerId, a->weapon, a->interception);
            if (fx() && fx()->startTracer)
                tracerEffect = fx()->startTracer(a->weapon, a->interception);
            state = 3;
            return;
        }
        case 3: {
            // Speed is per second, so the step follows the frame time: 300 at 1/60 second moves 5
            // units.
            const float step = SlgWeaponTypeSpeed(a->GetWeaponType()) * frameSeconds();
            travelled += step;
            if (travelled < length) {
                SvVector d;
                SvVec3Scaled(&d, &direction, step);
                // Tested before the position advances, because the projection starts from the
                // step's beginning.
                whizPast(d);
                SvVec3AddAssign(&position, &d);
                if (tracerEffect >= 0 && fx() && fx()->moveEffect)
                    fx()->moveEffect(tracerEffect, &position);
                return;
            }
            state = 4;
            [[fallthrough]];
        }
        case 4: {
            a->TriggerGimmicks(record);
            // The last step may overshoot the length, so the shot is set exactly on the end point.
            position = endPoint;
            if (tracerEffect >= 0 && fx() && fx()->stopEffect)
                fx()->stopEffect(tracerEffect);
            // Forgetting the handle lets state 5 count the tracer as ended and keeps the
            // destructor from stopping it again.
            tracerEffect = -1;
            if (fx() && fx()->startHit && targetKind != 0) {
                // The hit effect faces back along the flight. A target id is passed on only for
                // target kind 1; others get -1.
                SvVector back = {-direction.x, -direction.y, -direction.z, 0.0f};
                hitEffectHandle = fx()->startHit(a->weapon, &endPoint, &back, hitEffect,
                                                 targetKind == 1 ? target : -1, a->area);
            }
            play(impactSound(hitEffect, charMaterial), &endPoint);
            state = 5;
            return;
        }
        case 5:
            // The shot is done only when all three effects have ended, so the muzzle flash or the
            // hit effect can outlast the flight.
            if (effectEnded(muzzleEffect) && effectEnded(tracerEffect) &&
                effectEnded(hitEffectHandle))
                flags |= kDone;
            return;
        default:
            return;
    }
}

// ---- Area attack ----

SlgAreaAttack::SlgAreaAttack(const SlgAreaAttackParam& p, const SlgAttackRecord* r)
    : SlgAttack(p, r) {
    tag = YqMakeTag("ATKE");
    // As with bullets, spare[0] carries the target id: read from a given record, written for a new
    // attack.
    targetUnitId = r ? r->spare[0] : p.targetUnitId;
    if (!r)
        attackRecord.spare[0] = targetUnitId;
}

SlgAttackShot* SlgAreaAttack::CreateShot() {
    return new (std::nothrow) SlgAreaShot(this);
}

// The whole attack resolves in the first update; later ones only wait for the effect to end.
void SlgAreaShot::Update() {
    auto* a = static_cast<SlgAreaAttack*>(attack);
    if (state == 0) {
        a->SendStartPacket();
        record.Init();
        record.shotId = shotId;
        record.packetKind = 0;
        std::copy(&a->targetPoint.x, &a->targetPoint.x + 4, record.origin);
        // Targets are collected and sent only by the attack's owner. The gimmicks and the effect
        // below run for other attacks too.
        if (a->IsOwnAttack()) {
            bool targetFound = false;
            if (fx() && fx()->queryArea) {
                constexpr int32_t kMax = SlgShotRecord::kMaxItems;
                int32_t kinds[kMax], ids[kMax];
                SvVector positions[kMax];
                const float radius = SlgWeaponRangeRadius(a->weapon);
                const int32_t n =
                    fx()->queryArea(a->area, &a->targetPoint, radius, kinds, ids, positions, kMax);
                // Bounded by kMax as well as by n, since the arrays hold no more than that
                // whatever count comes back. A null item ends the collection early.
                for (int32_t i = 0; i < n && i < kMax; ++i) {
                    SlgHitItem* item = SlgAttack::AddHitItem(this);
                    if (!item)
                        break;
                    std::copy(&positions[i].x, &positions[i].x + 4, item->position);
                    item->targetId = ids[i];
                    item->targetKind = kinds[i];
                    item->area = a->area;
                    // Only the chosen target is flagged as a direct hit; the others found in the
                    // radius keep the flags their item came with.
                    if (kinds[i] == SlgHitItem::kTargetUnit && ids[i] == a->targetUnitId) {
                        item->flags = SlgHitItem::kDirectHit;
                        targetFound = true;
                    }
                }
            }
            // The chosen unit still gets a direct hit, placed at the target point, when the query
            // did not return it or there was no query hook. A negative id means no unit was
            // chosen.
            if (!targetFound && a->targetUnitId >= 0)
                if (SlgHitItem* item = SlgAttack::AddHitItem(this)) {
                    std::copy(&a->targetPoint.x, &a->targetPoint.x + 4, item->position);
                    item->targetId = a->targetUnitId;
                    item->targetKind = SlgHitItem::kTargetUnit;
                    item->flags = SlgHitItem::kDirectHit;
                    item->area = a->area;
                }
            a->SendHitPacket(record);
        }
        a->TriggerGimmicks(record);
        if (fx() && fx()->startHit)
            effect = fx()->startHit(a->weapon, &a->targetPoint, nullptr, 0, -1, a->area);
        state = 1;
        return;
    }
    // Without a start hook the handle is still -1, which counts as ended, so the shot finishes on
    // its second update.
    if (effectEnded(effect))
        flags |= kDone;
}
