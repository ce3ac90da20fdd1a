/*
 * Flies ballistic shells from launch to impact. The attack's Update() hands its launch matrix,
 * velocity and duration to shells without kLaunched, and that flag lets a shell's own Update() go
 * on from waiting to fire, flight, impact and fade-out. The owner of the attack tests the path
 * with line-of-fire requests, works out the bounce and collects the targets at the end point;
 * other machines fly the arc from the shot record and read the end point from it. The record must
 * therefore follow the shell's members whenever its trajectory changes.
 */
#include "tarn/slg/battle/SlgBallisticAttack.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgAttackKindHooks.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqTag.h"

// About 10 degrees, as 1820 / 65536 of a turn; orientTracer() reads it afresh at each tumbling
// step.
int32_t g_slgBallisticTumbleRate = 1820;

namespace {

// Downward acceleration for the bounce in testPath(). flightStep() holds half of it as -49.0f, so
// the two must change together, or a bounce starts from a speed the arc did not have.
constexpr float kGravity = 98.0f;
constexpr uint32_t kPathMask = 0x30;
constexpr uint32_t kImpactMask = 0x300;
constexpr int32_t kQueueHint = 5;

const SlgAttackKindHooks* hooks() {
    return SlgGetAttackKindHooks();
}

int32_t launchSound(int32_t type) {
    switch (type) {
        case 11:
        case 12:
        case 25:
            return 300043;
        case 18:
            return 300038;
        case 19:
            return 300032;
        default:
            return -1;
    }
}

int32_t impactSound(int32_t type) {
    switch (type) {
        case 11:
        case 12:
        case 25:
            return 300068;
        case 18:
        case 19:
            return 300067;
        default:
            return -1;
    }
}

// The weapon type of the member's selected slot (-1 without one).
int32_t selectedWeaponType(const SlgDamageUnit* unit) {
    const BmMember* m = unit ? unit->GetDamageMember() : nullptr;
    const BmWeaponEntry* w = m ? m->GetWeapon(m->GetSelectedSlot()) : nullptr;
    return w ? SlgWeaponType(w) : -1;
}

float horizontalLength(const SvVector& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Identity turned about Z by 0, about Y by yaw, then about X by pitch, placed at `at`.
void turnedMatrix(SvMatrix* m, int32_t yaw, int32_t pitch, const SvVector& at) {
    SvMtxIdentity(m);
    SvMtxRotateZ(m, m, 0);
    SvMtxRotateY(m, m, yaw);
    SvMtxRotateX(m, m, pitch);
    SvVector p = at;
    p.w = 1.0f;
    SvMtxSetTranslation(m, &p);
}

void copyMatrix(float* to, const SvMatrix& m) {
    std::memcpy(to, &m, sizeof m);
}

}  // namespace

// ---- Description and attack ----

SlgBallisticAttackParam::SlgBallisticAttackParam() {
    // IsValid() goes by kLaunchSet, so an identity matrix here does not count as a launch matrix
    // that was set.
    SvMtxIdentity(&launchMatrix);
}

SlgAttack* SlgBallisticAttackParam::CreateAttack(const SlgAttackRecord* record) {
    return new (std::nothrow) SlgBallisticAttack(*this, record);
}

SlgBallisticAttack::SlgBallisticAttack(const SlgBallisticAttackParam& p, const SlgAttackRecord* r)
    : SlgAttack(p, r) {
    tag = YqMakeTag("ATKH");
    SvMtxIdentity(&launchMatrix);
    // An attack built from a record keeps the default launch values; a shell built from a received
    // shot record brings its own flight.
    if (r || (flags & kInvalid))
        return;
    launchMatrix = p.launchMatrix;
    launchVelocity = p.launchVelocity;
    flightDuration = p.flightDuration;
}

SlgAttackShot* SlgBallisticAttack::CreateShot() {
    if (flags & kInvalid)
        return nullptr;
    return new (std::nothrow) SlgBallisticShot(this, nullptr);
}

void SlgBallisticAttack::Update() {
    if (flags & kInvalid)
        return;
    if (const SlgDamageUnit* u = GetAttackerUnit()) {
        const int32_t type = selectedWeaponType(u);
        // For type 18 the start packet comes before the loop, whether or not a shell is waiting.
        // For other types it follows a launch, when the shell's record is already filled.
        if (type == 18)
            SendStartPacket();
        for (SlgAttackShot* s = shotTail; s; s = s->prev) {
            auto* shell = static_cast<SlgBallisticShot*>(s);
            // A second Launch() would put the first trajectory back and undo a bounce.
            if (shell->record.stateFlags & SlgBallisticShot::kLaunched)
                continue;
            hitEffectKind = 10;
            shell->Launch(this);
            shell->hitEffectKind = 10;
            shell->spare = spare;
            if (type == 18)
                shell->record.stateFlags |= SlgBallisticShot::kBounces | SlgBallisticShot::kTumbles;
            else if (type == 19)
                shell->record.stateFlags |= SlgBallisticShot::kBounces;
            if (type != 18)
                SendStartPacket();
        }
    }
    SlgAttack::Update();
}

// ---- Shell ----

SlgBallisticShot::SlgBallisticShot(SlgAttack* owner, const SlgShotRecord* received)
    : SlgAttackShot(owner) {
    tag = YqMakeTag("ATKH");
    SvMtxIdentity(&launchMatrix);
    if (!received)
        return;
    // A record with kLaunched set takes the shell past state 1 without a call of Launch().
    record = *received;
    std::memcpy(&launchMatrix, received->launchMatrix, sizeof launchMatrix);
    std::memcpy(&launchVelocity, received->velocity, sizeof launchVelocity);
    flightDuration = received->duration;
}

SlgBallisticShot::~SlgBallisticShot() {
    // A request still under way has no reader once the shell is gone, so it is withdrawn first.
    if (request != 0)
        if (const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks(); lof && lof->cancelRequest)
            lof->cancelRequest(request, kQueueHint);
    SlgKindStopEffect(&muzzleEffect);
    SlgKindStopEffect(&tracerEffect);
    SlgKindStopEffect(&hitEffect);
}

void SlgBallisticShot::Launch(const SlgBallisticAttack* owner) {
    // The flight is kept twice: the members drive the local arc, the record is what
    // SendHitPacket() is given.
    launchMatrix = owner->launchMatrix;
    launchVelocity = owner->launchVelocity;
    flightDuration = owner->flightDuration;
    copyMatrix(record.launchMatrix, launchMatrix);
    std::memcpy(record.velocity, &launchVelocity, sizeof record.velocity);
    record.duration = flightDuration;
    SvVector origin;
    SvMtxGetTranslation(&origin, &launchMatrix);
    record.origin[0] = origin.x;
    record.origin[1] = origin.y;
    record.origin[2] = origin.z;
    record.origin[3] = 1.0f;
    record.stateFlags |= kLaunched;
}

void SlgBallisticShot::SendShotPacket(int32_t kind) {
    record.packetKind = kind;
    SlgAttack* a = attack;
    if (kind == 2) {
        impact();
        return;
    }
    SvMtxGetTranslation(&position, &launchMatrix);
    position.w = 1.0f;
    // The first path test starts at the launch point, so the stretch flown in the first step is
    // covered too.
    lastTested = position;
    if (a->IsOwnAttack())
        a->SendHitPacket(record);
    SlgKindPlaySe(launchSound(a->GetWeaponType()), &position);
    const SlgAttackKindHooks* h = hooks();
    if (!a->GetAttackerUnit() || !SlgKindEffectsPresent())
        return;
    if (h->startMuzzle)
        muzzleEffect = h->startMuzzle(a->attackerId, a->weapon, a->interception, 0);
    if (h->startTracer)
        tracerEffect = h->startTracer(a->weapon, a->interception);
    if (tracerEffect >= 0 && h->setMatrix) {
        const int32_t pitch = SlgKindAngle(std::atan2(forward.y, horizontalLength(forward)));
        const int32_t yaw = SlgKindAngle(std::atan2(forward.x, forward.z));
        SvMatrix m;
        turnedMatrix(&m, yaw, -pitch, position);
        h->setMatrix(tracerEffect, &m);
    }
}

void SlgBallisticShot::Update() {
    // The cases fall through, so fire and the first flight step share one call, and the impact
    // follows in the same call in which flightStep() sets state 4.
    switch (state) {
        case 0:
            state = 1;
            [[fallthrough]];
        case 1:
            if (!(record.stateFlags & kLaunched))
                return;
            state = 2;
            [[fallthrough]];
        case 2:
            SendShotPacket(1);
            state = 3;
            [[fallthrough]];
        case 3:
            flightStep();
            if (state != 4)
                return;
            [[fallthrough]];
        case 4:
            SendShotPacket(2);
            state = 5;
            [[fallthrough]];
        case 5: {
            // The shell outlives its impact until all three effects have ended; kDone is set after
            // that.
            if (!SlgKindEffectEnded(muzzleEffect) || !SlgKindEffectEnded(tracerEffect) ||
                !SlgKindEffectEnded(hitEffect))
                return;
            SlgKindStopEffect(&muzzleEffect);
            SlgKindStopEffect(&hitEffect);
            if (tracerEffect >= 0 && hooks() && hooks()->endEffect)
                hooks()->endEffect(tracerEffect, attack->weapon);
            tracerEffect = -1;
            state = 6;
            flags |= kDone;
            return;
        }
        case 6:
            flags |= kDone;
            return;
        default:
            return;
    }
}

void SlgBallisticShot::flightStep() {
    // A new arc has its own launch point and remaining duration, so the tick count restarts at 0.
    // Counting the bounce here keeps the tumble rate in line with the owner's, which counts it in
    // testPath().
    if (record.stateFlags & kNewTrajectory) {
        std::memcpy(&launchMatrix, record.launchMatrix, sizeof launchMatrix);
        std::memcpy(&launchVelocity, record.velocity, sizeof launchVelocity);
        flightDuration = record.duration;
        ++bounceCount;
        ticks = 0;
        record.stateFlags &= ~kNewTrajectory;
    }
    const float step = SvGetFrameInterval();
    ticks += static_cast<int32_t>(step);
    if (ticks < flightDuration && landed == 0 && record.packetKind != 2) {
        const float rate = SvGetRefreshRate();
        // The step cancels out and t is ticks / rate: 30 ticks at a rate of 60 give 0.5, and
        // gravity then takes 49 * 0.25 = 12.25 off the height.
        const float t = static_cast<float>(ticks) * (step / rate) / step;
        const SvVector previous = position;
        SvVector launch;
        SvMtxGetTranslation(&launch, &launchMatrix);
        // The position is worked out from the launch point each time, not added up, so rounding
        // errors do not build up along the arc.
        position.x = launch.x + launchVelocity.x * t;
        position.y = launch.y + launchVelocity.y * t + -49.0f * t * t;
        position.z = launch.z + launchVelocity.z * t;
        position.w = 1.0f;
        if (SlgKindEffectsPresent())
            orientTracer(previous);
        // Other machines do not test the path, so landed stays 0 there and their flight ends by
        // its duration or by packetKind 2.
        if (attack->IsOwnAttack())
            testPath(t);
        return;
    }
    // When the time runs out, the shell ends at the last position computed, since this step has
    // not moved it.
    if (ticks >= flightDuration)
        endPoint = position;
    if (request != 0) {
        if (const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks(); lof && lof->cancelRequest)
            lof->cancelRequest(request, kQueueHint);
        request = 0;
    }
    state = 4;
}

void SlgBallisticShot::orientTracer(const SvVector& previous) {
    SvVector dir;
    SvVec3Diff(&dir, &position, &previous);
    // A shell that has not moved has no direction to normalize; both angles then come out as 0.
    if (SvVec3GetLengthSq(&dir) > 0.0f)
        SvVec3Normalize(&dir, &dir);
    const int32_t pitch = SlgKindAngle(std::atan2(dir.y, horizontalLength(dir)));
    const int32_t yaw = SlgKindAngle(std::atan2(dir.x, dir.z));
    int32_t xTurn = -pitch;
    if (record.stateFlags & kTumbles) {
        const float step = SvGetFrameInterval();
        const float rate = static_cast<float>(g_slgBallisticTumbleRate);
        // With a step of 1 the shell turns by 1820 units, and by 910 after one bounce. The angle
        // grows even without a tracer to show it.
        tumbleAngle += (bounceCount % 2 == 0) ? static_cast<int32_t>(rate * step)
                                              : static_cast<int32_t>(rate * step * 0.5f);
        xTurn = tumbleAngle;
    }
    if (tracerEffect < 0 || !hooks()->setMatrix)
        return;
    SvMatrix m;
    turnedMatrix(&m, yaw, xTurn, position);
    hooks()->setMatrix(tracerEffect, &m);
}

void SlgBallisticShot::testPath(float t) {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    if (!lof)
        return;
    SlgAttack* a = attack;
    // One request runs at a time, from the end of the last tested stretch. If the test of A to B
    // is answered when the shell is at D, the next one covers B to D.
    if (request == 0) {
        SvVector dir;
        SvVec3Diff(&dir, &position, &lastTested);
        dir.w = 0.0f;
        request =
            lof->addRequest(&lastTested, &dir, a->area, kPathMask, 0, 0, SvVec3GetLength(&dir));
        if (request != 0) {
            if (lof->setRequestValue)
                lof->setRequestValue(request, 1, kQueueHint);
            SlgCollisionHitListItem skip;
            // A unit's shell must not be stopped by the unit that fired it; other attacker kinds
            // exclude nobody.
            skip.ignoreUnitId = a->attackerKind == 1 ? a->attackerId : -1;
            lof->setHitList(request, &skip);
        }
        lastDisplacement = dir;
        lastTested = position;
        // The answer may come steps later, so the time is kept to give the bounce the speed at the
        // tested stretch, not the present one.
        testTime = t;
        return;
    }
    const SlgCollisionHitRecord* result = lof->getResult(request);
    // Without a result the request stays open and is asked again at the next step.
    if (!result)
        return;
    const SlgCollisionHitRecord* hit = result;
    while (hit && !hit->valid)
        hit = hit->next;
    if (hit) {
        // The point is moved one unit back along the path, so that an end point or a new arc
        // starts in front of the surface.
        SvVector back = lastDisplacement;
        back.w = 0.0f;
        if (SvVec3GetLengthSq(&back) > 0.0f)
            SvVec3Normalize(&back, &back);
        SvVector point;
        SvVec3Diff(&point, &hit->point, &back);
        point.w = 1.0f;
        SvVector n = hit->vector;
        n.w = 0.0f;
        // 0x2000 is 45 degrees, measured as the normal's height above the horizontal. Flat ground
        // with normal (0, 1, 0) gives 0x4000 and ends the flight; a wall with normal (1, 0, 0)
        // gives 0 and can bounce the shell.
        const bool steep = SlgKindAngle(std::atan2(n.y, horizontalLength(n))) < 0x2000;
        if ((record.stateFlags & kBounces) && bounceCount == 0 && steep) {
            const SvVector v = {launchVelocity.x, launchVelocity.y - kGravity * testTime,
                                launchVelocity.z, 0.0f};
            // The share of the speed along the normal that survives the bounce, highest where no
            // unit was hit.
            float e = 0.3f;
            if (hit->unitId == -1)
                e = 0.6f;
            else if (hit->material >= 2000)
                e = 0.5f;
            else if (hit->material == 1000)
                e = 0.1f;
            if (SvVec3GetLengthSq(&n) > 0.0f)
                SvVec3Normalize(&n, &n);
            // Reverses the part of v along the normal and scales it by e, leaving the rest alone:
            // n = (1, 0, 0), v.x = -10 and e = 0.6 give along = -16 and a new x speed of 6.
            const float along = (1.0f + e) * (n.x * v.x + n.y * v.y + n.z * v.z);
            const SvVector bounced = {v.x - along * n.x, v.y - along * n.y, v.z - along * n.z,
                                      0.0f};
            lastTested = point;
            SvMtxIdentity(&launchMatrix);
            SvMtxTranslate(&launchMatrix, &launchMatrix, &point);
            launchVelocity = bounced;
            // The new arc gets the time that is left, so this must come before ticks is cleared:
            // 120 less 45 flown leaves 75.
            flightDuration -= ticks;
            ticks = 0;
            ++bounceCount;
            std::memcpy(record.origin, &point, sizeof record.origin);
            copyMatrix(record.launchMatrix, launchMatrix);
            std::memcpy(record.velocity, &launchVelocity, sizeof record.velocity);
            record.duration = flightDuration;
            record.stateFlags |= kNewTrajectory;
            SlgShotTrajectoryPacket packet;
            packet.FromRecord(record);
            NetworkSendPacketToOthers(&packet.header);
            // The flag is meant for the receivers. Left set here, the next flightStep() would load
            // the same arc again and count a second bounce.
            record.stateFlags &= ~kNewTrajectory;
        } else {
            endPoint = point;
            impactNormal = hit->vector;
            // The flight ends at the next flightStep(), which checks landed before it moves the
            // shell.
            landed = 1;
        }
    }
    // hit points into the result, so the release waits until the hit has been used.
    lof->releaseResult(request);
    request = 0;
}

void SlgBallisticShot::impact() {
    SlgAttack* a = attack;
    if (a->IsOwnAttack()) {
        // From here on the record's origin holds the end point, which the other machines read back
        // in the else branch.
        std::memcpy(record.origin, &endPoint, sizeof record.origin);
        record.origin[3] = 1.0f;
        KdCollisionServer* server = KdCollisionServer::GetInstance();
        if (server) {
            KdCollisionSphere sphere;
            sphere.Set(nullptr, -1, &endPoint, 4, nullptr, SlgWeaponRangeRadius(a->weapon));
            const int32_t n = server->QueryShape(a->area, &sphere, nullptr, kImpactMask, 9);
            for (int32_t i = 0; i < n; ++i) {
                const KdCollisionHit* r = server->GetQueryResult(i);
                if (!r || !r->actor)
                    continue;
                const int32_t kind = r->actor->GetUserValue(0);
                const int32_t id = r->actor->GetUserValue(1);
                SvVector at = {0.0f, 0.0f, 0.0f, 0.0f};
                if (kind == SlgHitItem::kTargetUnit) {
                    if (r->entity)
                        r->entity->GetWorldPosition(&at);
                } else if (kind == SlgHitItem::kTargetObject) {
                    if (hooks() && hooks()->mapObjectPosition)
                        hooks()->mapObjectPosition(id, &at);
                    at.w = 0.0f;
                } else {
                    continue;
                }
                SlgHitItem* item = record.AddHitItem();
                // No further item can be added, so the packet goes out with the targets gathered
                // so far.
                if (!item)
                    break;
                std::memcpy(item->position, &at, sizeof item->position);
                item->targetKind = kind;
                item->targetId = id;
                item->area = a->area;
            }
        }
        a->SendHitPacket(record);
    } else {
        std::memcpy(&endPoint, record.origin, sizeof endPoint);
    }
    a->TriggerGimmicks(record);
    position = endPoint;
    const SlgAttackKindHooks* h = hooks();
    // The handle is kept after the effect is told to end, because state 5 still waits on it.
    if (tracerEffect >= 0 && h) {
        if (h->moveEffect)
            h->moveEffect(tracerEffect, &endPoint);
        if (h->endEffect)
            h->endEffect(tracerEffect, a->weapon);
    }
    if (SlgKindEffectsPresent() && hitEffectKind != 0 && h->startHit) {
        SlgEffectRequest r;
        r.Clear();
        r.weapon = a->weapon;
        r.kind = hitEffectKind;
        r.area = a->area;
        r.position = &endPoint;
        r.direction = &impactNormal;
        r.flag = 1;
        hitEffect = h->startHit(&r);
    }
    SlgKindPlaySe(impactSound(a->GetWeaponType()), &endPoint);
}

void SlgShotTrajectoryPacket::FromRecord(const SlgShotRecord& r) {
    // Clears the header and padding as well, so it has to come before Init() and no leftover bytes
    // are sent.
    std::memset(this, 0, sizeof *this);
    NetworkPacket::Init(&header, 2, 46, sizeof *this);
    NetworkPacket::SetRoute(&header, 1);
    std::memcpy(origin, r.origin, sizeof origin);
    std::memcpy(velocity, r.velocity, sizeof velocity);
    duration = r.duration;
    stateFlags = r.stateFlags;
    shotId = r.shotId;
}
