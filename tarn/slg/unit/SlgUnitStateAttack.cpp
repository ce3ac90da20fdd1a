// ATTACK: one attack of a unit, from the turn toward its target to standing again.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgShotEventList.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/SlgCharacter.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kTurnStarted = 0x20000000u;
constexpr uint32_t kCoopFlag = 0x200;
constexpr int32_t kAttackEffect = 49;
constexpr int32_t kEndSound = 300033;
constexpr int32_t kReturnSound = 301031;
constexpr int32_t kFirstEventSound = 300037;
// A full turn is 65536 units, so 90 degrees becomes 16384.
constexpr float kDegreesToAngle = 65536.0f / 360.0f;

// Brings an angle into -32768..32767, so the difference of two yaws comes out as the shorter way
// round: 65436 - 100 = 65336 becomes -200.
int32_t wrap16(int32_t a) {
    return static_cast<int16_t>(static_cast<uint16_t>(a & 0xFFFF));
}

int32_t typeOf(const BmWeaponEntry* w) {
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

// A missing weapon or record reads as no flags, so the searches over the slots can pass empty ones
// without a check of their own.
int32_t weaponFlags(const BmWeaponEntry* w) {
    return w && w->record ? BmRd16(w->record, 84) : 0;
}

bool among(int32_t v, std::initializer_list<int32_t> set) {
    for (int32_t x : set)
        if (v == x)
            return true;
    return false;
}

// Fire motions that aim the upper body when they start: those of types 20-23 and 37, and 101
// (the fire motion of every type without a group of its own).
bool aimedFire(int32_t t) {
    return !among(t, {18, 30, 31, 32, 33});
}

// The weapon model a weapon type shows.
int32_t weaponModel(int32_t t) {
    if (t == 18)
        return 1;
    if (t == 19 || t == 20)
        return 2;
    if (t >= 21 && t <= 23)
        return 5;
    if (t == 30 || t == 31)
        return 3;
    return t == 32 ? 4 : 0;
}

// True for exactly the types to which weaponModel gives a model other than 0; a type added to one
// of the two functions belongs in the other as well.
bool hidesHeldWeapon(int32_t t) {
    return (t >= 18 && t <= 23) || (t >= 30 && t <= 32);
}

const BmUnitStateMapEntry kAttackMap[] = {
    {SlgUnitStateAttack::kMsgShotRequest, "SLG_UNIT_STATE_ATTACK_MSG_SHOT_REQUEST",
     BmStateHandler(&SlgUnitStateAttack::OnShotRequest), "SlgUnitStateAttack"},
    {SlgUnitStateAttack::kMsgAbort, "SLG_UNIT_STATE_ATTACK_MSG_ABORT",
     BmStateHandler(&SlgUnitStateAttack::OnAbort), "SlgUnitStateAttack"},
    {SlgUnitStateAttack::kMsgSetPause, "SLG_UNIT_STATE_ATTACK_MSG_SET_PAUSE",
     BmStateHandler(&SlgUnitStateAttack::OnSetPause), "SlgUnitStateAttack"},
    {0, nullptr, nullptr, nullptr},
};

}  // namespace

// Turns attackParams into the fields of the state. chooseWeapon has to run after mode is read,
// because modes 1 and 2 pick their own slot, and before the event list is built, because the list
// needs fireMotion. Without a unit only the log entry is made; Update and the destructor test for
// that case.
SlgUnitStateAttack::SlgUnitStateAttack(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateAttack, message) {
    tag = YqMakeTag("USAT");
    messages.AddMap(kAttackMap);
    if (!slgUnit) {
        LogStart("ATTACK");
        return;
    }
    startYaw = slgUnit->GetYaw();
    const int32_t* p = slgUnit->attackParams;
    shotsToFire = static_cast<int16_t>(p[0]);
    mode = p[1];
    targetId = p[2];
    extraValue = p[5];
    chooseWeapon();
    SlgVehicle* v = vehicleOf();
    if (p[6]) {
        const int32_t pitch = p[8];
        const int32_t yaw = p[9];
        if (slgUnit->IsCharacter()) {
            slgUnit->GetRotationRef()->y = yaw;
            slgUnit->MarkMatrixDirty();
            const float a = static_cast<float>(pitch) * (6.2831853f / 65536.0f);
            aimDirection = {0.0f, sinf(a), cosf(a), 0.0f};
        } else if (v) {
            v->SetTurretAim(yaw, pitch);
        }
        flags |= kManual;
    } else if (AISystem::IsActive() && mode == 0) {
        flags |= kAi;
    }
    if (slgUnit->IsCharacter() && behaviour) {
        flags |= kMotions;
        previousMotion = behaviour->GetCurrentMotion();
        // A prone unit in one of these motions is first moved to motion 3, and phase 0 holds the
        // attack until that motion no longer reports status 1.
        if (slgUnit->IsProne() && (previousMotion == 5 || previousMotion == 22)) {
            request(3);
            previousMotion = 3;
            phase = 0;
        }
        events = std::make_unique<SlgShotEventList>(behaviour, fireMotion);
        const float yaw = static_cast<float>(slgUnit->GetYaw()) / kSlgRadToAngle;
        aimDirection = {sinf(yaw), 0.0f, cosf(yaw), 0.0f};
    }
    // A request for zero shots still fires one; otherwise the burst would count as over before its
    // first shot.
    if (shotsToFire == 0)
        shotsToFire = 1;
    if (mode == 2)
        slgUnit->unitFlags |= kCoopFlag;
    if (p[4])
        flags |= kFixedTarget;
    // Takes the aim point once and sets kTargetValid, after which the aiming methods use
    // targetPosition and no longer follow the unit as it moves.
    if (p[4] || mode == 2) {
        if (SlgUnit* t = SlgFindUnit(targetId))
            t->GetAimPosition(&targetPosition);
        else
            targetPosition = {0.0f, 0.0f, 0.0f, 1.0f};
        flags |= kTargetValid;
    }
    // The local player's own attack drops its target id. This comes after the block above, so that
    // a fixed aim point is still taken from the real id. The test for >= 0 keeps a negative
    // operator number from matching a negative own number.
    if (mode == 0 && !(flags & kAi) && slgUnit->GetOperatorPlayerNo() >= 0 &&
        slgUnit->GetOperatorPlayerNo() == SlgGetMyPlayerNo())
        targetId = -1;
    if (SlgUnit* t = SlgFindUnit(targetId))
        slgUnit->UpdateMuzzle(t);
    if (SlgAttackServer::GetInstance())
        attackId = static_cast<int16_t>(p[7]);
    LogStart("ATTACK");
}

// Undoes what the attack may have left on the unit, wherever it was interrupted: the coop flag,
// the looping sound, the effect and the extra weapon models. The server's attack entry is
// destroyed too, except for a manual attack, and a mode 1 turret is left where it points.
SlgUnitStateAttack::~SlgUnitStateAttack() {
    events.reset();
    if (slgUnit) {
        if (mode == 2)
            slgUnit->unitFlags &= ~kCoopFlag;
        if (!(flags & kManual))
            if (SlgAttackServer* server = SlgAttackServer::GetInstance())
                server->DestroyAttack(attackId);
        if (SlgVehicle* v = vehicleOf(); v && mode != 1)
            v->RestTurret();
        stopShotSound();
        if (attackEffect != -1)
            if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
                fx->StopEffect(attackEffect, 0, 0, 60.0f);
        if (mode == 0 && hidesHeldWeapon(weaponType))
            for (int32_t m = 1; m <= 5; ++m)
                slgUnit->HideWeaponModel(m);
    }
    LogEnd();
}

// Sets weapon, weaponSlot and weaponType, then derives from the type the motion group, the flags
// for an end motion and a sweep, and finally fireMotion.
void SlgUnitStateAttack::chooseWeapon() {
    BmMember* m = slgUnit->member;
    weaponSlot = m ? m->GetSelectedSlot() : 0;
    if (mode == 1 || mode == 2) {
        int32_t found = -1;
        // Modes 1 and 2 take the first of the five slots whose weapon has flag bit 4. If none has
        // it, the error is logged and the selected slot stays in use.
        for (int32_t s = 0; m && s < 5 && found < 0; ++s)
            if (weaponFlags(m->GetWeapon(s)) & 4)
                found = s;
        if (found < 0)
            YqPrintError("[SlgUnitStateAttack] error: equip no weapon for intercept/coop.");
        else
            weaponSlot = found;
    }
    weapon = m ? m->GetWeapon(weaponSlot) : nullptr;
    weaponType = typeOf(weapon);
    const int32_t t = weaponType;
    if (among(t, {6, 7, 8, 26, 42})) {
        // These types sweep across the target, but only in mode 0, so code under kSweep never has
        // to deal with an intercept or a joined attack.
        flags |= kHasEndMotion | (mode == 0 ? kSweep : 0u);
    } else if (among(t, {9, 10, 11, 12, 14, 15, 16, 17, 35, 36, 38})) {
    } else if (t == 18) {
        motionGroup = 1;
    } else if (among(t, {20, 21, 22, 23, 27})) {
        motionGroup = 4;
    } else if (t == 30 || t == 31) {
        motionGroup = 3;
    } else if (t == 32) {
        motionGroup = 2;
    } else if (t == 37) {
        motionGroup = 5;
        flags |= kHasEndMotion;
    } else {
        flags |= kHasEndMotion;
    }
    // Types 30 and 33 share the fixed motion 130, which is not adapted to posture. For the others
    // the fire motion is the number after the one SlgGetAimMotion returns, then adapted to
    // posture.
    fireMotion = t == 30 || t == 33 ? 130 : SlgGetAimMotion(slgUnit, t, 1) + 1;
    if (t != 30 && t != 33)
        fireMotion = SlgUnitGetPostureMotion(slgUnit, fireMotion);
}

SlgVehicle* SlgUnitStateAttack::vehicleOf() const {
    return slgUnit && !slgUnit->IsCharacter() ? dynamic_cast<SlgVehicle*>(slgUnit) : nullptr;
}

// Without a behaviour the answer is 3, the status the phases wait for at the end of a motion, so a
// unit without motions does not get stuck.
int32_t SlgUnitStateAttack::motionStatus(int32_t motion) const {
    return behaviour ? behaviour->GetRequestStatus(motion) : 3;
}

// Callers take 1 and 3 as accepted. The 4 given without a behaviour is neither, so currentMotion
// is not set to a motion that was never requested.
int32_t SlgUnitStateAttack::request(int32_t motion) {
    return behaviour ? behaviour->RequestMotion(motion) : 4;
}

int32_t SlgUnitStateAttack::standMotion() const {
    return slgUnit->IsCrouching() ? 3 : slgUnit->IsProne() ? 5 : 0;
}

// Groups lie ten numbers apart and the crouching variant five above its base: group 3 with base
// 102 gives 132, or 137 when crouching, before the posture mapping.
int32_t SlgUnitStateAttack::groupMotion(int32_t base) const {
    return SlgUnitGetPostureMotion(slgUnit,
                                   base + 10 * motionGroup + (slgUnit->IsCrouching() ? 5 : 0));
}

// The record holds the full width of the sweep in degrees: 60 gives about 10922 units. Callers
// start half of it to one side, so that the sweep is centred on the target.
float SlgUnitStateAttack::sweepAngle() const {
    return weapon && weapon->record ? BmRdF(weapon->record, 64) * kDegreesToAngle : 0.0f;
}

float SlgUnitStateAttack::frameStep() const {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// ---- Messages ----

int SlgUnitStateAttack::OnShotRequest(KdMessageRecord*) {
    // A manual attack counts its shots here, when the request arrives, while the other attacks
    // count in releaseShot. Counting in both places would end a manual burst early.
    if (flags & kManual) {
        flags |= kShotRequested;
        ++shotsFired;
    }
    return 1;
}

int SlgUnitStateAttack::OnAbort(KdMessageRecord*) {
    // Only marks the abort. Phase 6 and the firing loop act on it, so a running motion can still
    // end properly.
    flags |= kAborted;
    return 1;
}

int SlgUnitStateAttack::OnSetPause(KdMessageRecord* m) {
    if (m->ints[0] == 1) {
        // The looping sound stops at once, while the phase is parked by the next Update.
        stopShotSound();
        flags |= kPaused;
    } else {
        flags &= ~kPaused;
    }
    return 1;
}

// ---- Aim and turning ----

void SlgUnitStateAttack::updateAim(int smooth) {
    SlgUnit* t = SlgFindUnit(targetId);
    if (!soldier() || (!t && !(flags & kTargetValid)))
        return;
    SvVector at = targetPosition;
    // The target pointer is certain to be set here, because the check above returns when there is
    // neither a unit nor a fixed point.
    if (!(flags & kTargetValid))
        t->GetAimPosition(&at);
    const SvVector* from = slgUnit->GetPositionRef();
    SvVector d = {at.x - from->x, -(at.y - from->y), at.z - from->z, 0.0f};
    auto normalise = [](SvVector v) {
        const float l = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
        // A zero-length vector is returned unchanged to avoid dividing by zero, as when the unit
        // stands exactly on the aim point.
        return l > 0.0f ? SvVector{v.x / l, v.y / l, v.z / l, 0.0f} : v;
    };
    d = normalise(d);
    // Each smoothed call takes a tenth of the new direction and keeps nine tenths of the old, so
    // about a third of the old direction is left after ten calls.
    if (smooth)
        aimDirection =
            normalise({0.1f * d.x + 0.9f * aimDirection.x, 0.1f * d.y + 0.9f * aimDirection.y,
                       0.1f * d.z + 0.9f * aimDirection.z, 0.0f});
    else
        aimDirection = d;
    // The pose is fitted to the motion being played; -1 means that no motion of this attack has
    // been accepted yet, so the one from before is used.
    aimUpperBody(currentMotion != -1 ? currentMotion : previousMotion);
}

void SlgUnitStateAttack::aimUpperBody(int32_t motion) {
    if (soldier())
        SlgSetUnitAimPose(slgUnit, motion, &aimDirection, weapon);
}

// A fire motion that has just started aims the upper body along the aim direction.
void SlgUnitStateAttack::startFireMotion() {
    currentMotion = fireMotion;
    if (aimedFire(weaponType))
        aimUpperBody(fireMotion);
}

// Does not check that there is a target; the callers do so first, since otherwise the angle would
// come from whatever targetPosition holds.
int32_t SlgUnitStateAttack::yawToTarget() const {
    const SlgUnit* t = SlgFindUnit(targetId);
    SvVector at = targetPosition;
    if (t && !(flags & kTargetValid))
        const_cast<SlgUnit*>(t)->GetAimPosition(&at);
    const SvVector* from = slgUnit->GetPositionRef();
    return SlgYawToward(at.x - from->x, at.z - from->z);
}

void SlgUnitStateAttack::turnTo(int32_t yaw) {
    // For a SlgCharacter the turn may still be running on return; phase 3 waits for kTurnPending
    // to clear. Other units are rotated at once.
    if (auto* c = dynamic_cast<SlgCharacter*>(slgUnit)) {
        c->TurnTo(yaw);
        return;
    }
    slgUnit->GetRotationRef()->y = wrap16(yaw);
    slgUnit->MarkMatrixDirty();
}

// Turns the turret of a vehicle and the whole body of any other unit. The early return keeps the
// present direction when there is neither a target unit nor a fixed point.
void SlgUnitStateAttack::faceTarget() {
    if (!SlgFindUnit(targetId) && !(flags & kTargetValid))
        return;
    if (SlgVehicle* v = vehicleOf()) {
        const SvVector* from = slgUnit->GetPositionRef();
        const SlgUnit* t = SlgFindUnit(targetId);
        SvVector at = targetPosition;
        if (t && !(flags & kTargetValid))
            const_cast<SlgUnit*>(t)->GetAimPosition(&at);
        // Here y keeps its sign, whereas updateAim negates it for the upper body.
        const SvVector d = {at.x - from->x, at.y - from->y, at.z - from->z, 0.0f};
        v->AimTurretAlong(&d);
        return;
    }
    slgUnit->GetRotationRef()->y = yawToTarget();
    slgUnit->MarkMatrixDirty();
}

void SlgUnitStateAttack::interceptTurn() {
    // kTurnStarted is set in phase 1, so the unit does not begin to turn while phase 0 is still
    // waiting for it to get up.
    if (!(status & kTurnStarted) || !SlgFindUnit(targetId))
        return;
    if (vehicleOf()) {
        faceTarget();
        return;
    }
    const int32_t d = wrap16(yawToTarget() - slgUnit->GetYaw());
    const BmMember* m = slgUnit->member;
    const BmArmsKindEntry* kind =
        m ? BmGetArmsKind(m->GetCountryId(), std::max(m->GetClassId(), 0)) : nullptr;
    // Largest turn per update; 910 units are about 5 degrees. A target 3000 units to the side is
    // reached in four updates: 910, 910, 910 and 270.
    const int32_t limit = kind ? kind->turnLimitB : 910;
    slgUnit->GetRotationRef()->y = wrap16(slgUnit->GetYaw() + std::clamp(d, -limit, limit));
    slgUnit->MarkMatrixDirty();
}

void SlgUnitStateAttack::startSweepTime() {
    // At least 1, because the count is used as a divisor below.
    const int32_t n = events ? std::max(events->CountShotEntries(), 1) : 1;
    const float length = behaviour ? behaviour->GetMotionLength(fireMotion) : 0.0f;
    // Whole loops of the fire motion, by integer division: 10 shots at 3 per loop give 3 loops.
    // With fewer shots than one loop holds the result is 0, and Update then does not sweep.
    sweepTime = sweepRemaining = length * static_cast<float>(shotsToFire / n);
}

// ---- Shots ----

void SlgUnitStateAttack::startShotSound() {
    // One sound covers the whole burst. releaseShot calls this for each shot, and the stored
    // handle stops a second copy from starting; -1 means none is playing.
    if (shotSound != -1)
        return;
    const int32_t id = weaponType == 5 ? 300009 : weaponType == 26 ? 300039 : 0;
    if (!id)
        return;
    const SvVector* at = slgUnit->IsCrouching() || slgUnit->IsProne()
                             ? &slgUnit->lowMuzzlePos[weaponSlot]
                             : &slgUnit->muzzlePos[weaponSlot];
    shotSound = SlgUnitPlaySe3D(id, at);
}

void SlgUnitStateAttack::stopShotSound() {
    if (shotSound == -1)
        return;
    SlgUnitStopSe(shotSound);
    shotSound = -1;
}

void SlgUnitStateAttack::releaseShot() {
    if (mode == 1 || mode == 2)
        updateAim(0);
    // Points the muzzle before the server creates the shot. In a manual attack neither happens
    // here, and the shot has already been counted by OnShotRequest.
    if (!(flags & kManual)) {
        if (SlgUnit* t = SlgFindUnit(targetId))
            slgUnit->UpdateMuzzle(t);
        SlgAttackServer* server = SlgAttackServer::GetInstance();
        if (SlgAttack* a = server ? server->FindAttack(attackId) : nullptr)
            a->NewShot();
        slgUnit->HideWeaponModel(1);
        startShotSound();
        ++shotsFired;
    }
    // A manual attack goes back to waiting for the next request, any other stays in the firing
    // loop.
    phase = flags & kManual ? 6 : 7;
}

// 1 when a shot is due this update.
int SlgUnitStateAttack::shotTest() {
    // The quota is not tested for a manual attack, because its count already includes the shot
    // that is about to be released.
    if ((!(flags & kManual) && shotsFired >= shotsToFire) || (flags & kAborted))
        return 0;
    if (flags & kShotDue)
        return 1;
    // A vehicle has no shot events: its shot is due when it is not firing or its fire progress is
    // back at 0.
    if (SlgVehicle* v = vehicleOf())
        return !v->IsFiring() || v->GetFireProgress() <= 0.0f;
    if (!soldier())
        return 1;
    // Without shot events a shot is due at once and then once a loop of the fire motion: with
    // only the first, a burst of more shots would never end.
    if (!events || events->GetCount() == 0)
        return shotsFired == 0 || (flags & kWrapped);
    // The next event is due once the motion has reached its frame. nextEvent moves on and the
    // event is marked done, so it gives one shot per loop even if the frame is passed between two
    // updates.
    const SlgShotEvent* e = events->Get(nextEvent);
    if (!e || e->ShotCount() == 0 || events->IsDone(nextEvent) ||
        behaviour->GetCurrentFrame() < e->frame)
        return 0;
    events->MarkDone(nextEvent);
    const int32_t index = nextEvent++;
    // The first event of type 18 only plays a sound; its shot comes from a later event.
    if (weaponType == 18 && index == 0) {
        SlgUnitPlaySe3D(kFirstEventSound, slgUnit->GetPositionRef());
        return 0;
    }
    flags |= kShotDue;
    return 1;
}

// The firing loop; 1 when it left the loop (phase changed).
int SlgUnitStateAttack::burstLoop() {
    // For these types event 1 marks the moment to hide model 5, the one weaponModel gives them. It
    // is marked done here, before shotTest runs, so it does not release a shot as well.
    if (weaponType >= 21 && weaponType <= 23 && events) {
        const SlgShotEvent* e = events->Get(1);
        if (e && !events->IsDone(1) && e->ShotCount() && behaviour &&
            behaviour->GetCurrentFrame() >= e->frame) {
            events->MarkDone(1);
            slgUnit->HideWeaponModel(5);
        }
    }
    if (soldier() && (mode == 1 || mode == 2))
        updateAim(0);
    // An abort ends any burst. A manual soldier must also have started the fire motion, since the
    // count rises with the request, before the motion begins.
    bool over = (flags & kAborted) != 0;
    if (!over && !(flags & kManual))
        over = shotsFired >= shotsToFire;
    else if (!over && soldier())
        over = currentMotion == fireMotion && shotsFired >= shotsToFire;
    else if (!over)
        over = shotsFired >= shotsToFire;
    if (over) {
        flags |= kBurstDone;
        // The end comes in two steps. kBurstDone says that the last shot is out, and kEndMotion is
        // set further down when the current loop has played through, so the fire motion is not cut
        // off in the middle.
        if (flags & kEndMotion) {
            if (soldier() && currentMotion != -1 && (flags & kHasEndMotion)) {
                const int32_t end = groupMotion(102);
                if (currentMotion != end) {
                    if (flags & kSweep)
                        turnTo(startYaw);
                    // If the end motion was refused when the loop wrapped, it is requested again
                    // on each update. The status check below then holds the unit here until it has
                    // finished.
                    if (request(end) == 1 || request(end) == 3)
                        currentMotion = end;
                }
                if (motionStatus(end) != 3)
                    return 0;
            }
            flags &= ~kEndMotion;
            // A completed intercept goes through the return motion from phase 10. One aborted with
            // shots left, say after 2 of 5, goes straight to standing, like the other modes.
            if (mode == 1 && !((flags & kAborted) && shotsFired < shotsToFire)) {
                phase = 10;
            } else {
                if (mode != 1) {
                    if (attackEffect != -1)
                        if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
                            fx->StopEffect(attackEffect, 0, 0, 60.0f);
                    attackEffect = -1;
                    if (weaponType == 0 || weaponType == 2 || weaponType == 5)
                        SlgUnitPlaySe3D(kEndSound, slgUnit->GetPositionRef());
                }
                request(standMotion());
                phase = 14;
            }
            return 1;
        }
    } else {
        flags &= ~kBurstDone;
    }
    SlgVehicle* v = vehicleOf();
    float progress = soldier() && behaviour ? behaviour->GetCurrentFrame()
                     : v                    ? v->GetFireProgress()
                                            : 0.0f;
    // Without a behaviour (a vehicle, or a unit without motions) the progress alternates, so
    // each update after the first reads as a new loop.
    if (!soldier() && progress <= 0.0f && lastFrame <= 0.0f)
        progress = 1.0f;
    // The frame jumps back when the motion loops, for example from 38 to 2. For a unit whose
    // progress stays at 0, lastFrame runs 1, 0, 1, 0, so a loop is seen on every second update.
    if (progress < lastFrame) {
        flags |= kWrapped;
        // Makes the events usable again; together with nextEvent = 0 this lets the next loop fire
        // the same shots.
        if (events)
            events->ResetAll();
        nextEvent = 0;
        // kBurstDone may have been set a few lines up in this same call; if not, the motion simply
        // goes on for another loop.
        if (flags & kBurstDone) {
            stopShotSound();
            flags |= kEndMotion;
            if (v) {
                v->StopFire();
            } else if (soldier() && (flags & kHasEndMotion)) {
                const int32_t end = groupMotion(102);
                const int32_t r = request(end);
                if (r == 1 || r == 3) {
                    currentMotion = end;
                    // The computer's, an intercept's and a joined attack's burst ends aimed.
                    if ((flags & kAi) || mode == 1 || mode == 2)
                        aimUpperBody(end);
                }
            }
        }
    } else {
        flags &= ~kWrapped;
    }
    lastFrame = progress;
    if (shotTest()) {
        flags &= ~kShotDue;
        // releaseShot replaces this value at once with 6 or 7. The switch sees phase 8 only when
        // it comes from phase 5.
        phase = 8;
        releaseShot();
        return 1;
    }
    return 0;
}

// The state must outlast its shots: while the server's attack still has a shot in its list the
// answer is 0. Units without motions are then finished, while soldiers must also have ended their
// motion or be back in a basic one.
int SlgUnitStateAttack::attackOver() const {
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    if (const SlgAttack* a = server ? server->FindAttack(attackId) : nullptr; a && a->shotHead)
        return 0;
    if (!soldier())
        return 1;
    const int32_t current = behaviour->GetCurrentMotion();
    return (currentMotion != -1 && motionStatus(currentMotion) == 3) ||
           (current < 6 && current != 2 && motionStatus(current) != 1);
}

// The effect is meant for the watching player: the acting unit must carry a weapon with flag bit
// 4, the same bit chooseWeapon looks for, and the shooter must be another character on the
// player's own side. attackEffect == -1 prevents a second effect.
int SlgUnitStateAttack::effectConditions() const {
    SlgUnitSystem* sys = SlgUnitSystem::GetInstance();
    SlgUnit* operated = sys ? sys->GetActingUnit() : nullptr;
    if (!operated || !operated->member || (operated->GetStatusWord() & 0x40000000u))
        return 0;
    bool hasIntercept = false;
    for (int32_t s = 0; s < 5; ++s)
        hasIntercept = hasIntercept || (weaponFlags(operated->member->GetWeapon(s)) & 4);
    return hasIntercept && slgUnit->IsCharacter() && attackEffect == -1 &&
           among(weaponType, {0, 5, 6, 13, 26}) && mode == 0 && extraValue == 0 &&
           !slgUnit->IsActingUnit() && slgUnit->GetSide() == SlgGetMySide() &&
           !AISystem::IsActive();
}

// ---- Update ----

void SlgUnitStateAttack::Update() {
    if (!slgUnit)
        return;
    // Parks the current phase in savedPhase and waits in phase 15. A burst that is done or aborted
    // is no longer paused, so that it can finish.
    if ((flags & kPaused) && phase != 15 && !(flags & (kBurstDone | kAborted))) {
        savedPhase = phase;
        phase = 15;
        if (soldier() && savedPhase != 1 && behaviour)
            behaviour->SetPlaySpeed(0.0f);
    } else {
        if (mode == 1)
            interceptTurn();
        else if (mode == 2)
            faceTarget();
    }
    // Spreads the sweep evenly over sweepTime: 10922 units in 60 steps make 182 per step. A
    // soldier starts half the angle on the plus side and counts down, a turret starts on the minus
    // side and counts up.
    if ((flags & kSweep) && sweepRemaining > 0.0f) {
        const float step = frameStep();
        if (soldier()) {
            // The sweep waits for the fire motion, so none of the angle is used up while the
            // weapon is still being raised.
            if (behaviour->GetCurrentMotion() == fireMotion && sweepTime > 0.0f) {
                sweepRemaining -= step;
                const float by = sweepAngle() * (step / sweepTime);
                slgUnit->GetRotationRef()->y = wrap16(slgUnit->GetYaw() - static_cast<int32_t>(by));
                slgUnit->MarkMatrixDirty();
            }
        } else if (SlgVehicle* v = vehicleOf(); v && sweepTime > 0.0f) {
            sweepRemaining -= step;
            turretYaw = wrap16(turretYaw + static_cast<int32_t>(sweepAngle() * (step / sweepTime)));
            v->SetTurretAim(turretYaw, turretPitch);
        }
    }
    SlgVehicle* v = vehicleOf();
    bool again = true;
    // Some transitions set again to run the next phase in the same update, for example 5 to 8 so
    // that a vehicle's first shot is not an update late.
    while (again) {
        again = false;
        switch (phase) {
            case 0:
                if (motionStatus(previousMotion) != 1)
                    phase = 1;
                break;
            case 1:
                status |= kTurnStarted;
                // Manual attacks and the player's own attacks skip the search for the target in
                // phase 2 and fire in the direction they already have.
                if ((flags & kManual) || (mode == 0 && !(flags & kAi))) {
                    if ((flags & kSweep) && soldier()) {
                        turnTo(startYaw + static_cast<int32_t>(sweepAngle() * 0.5f));
                        startSweepTime();
                        phase = 3;
                    } else {
                        phase = 4;
                    }
                } else {
                    // The turret of a computer-controlled vehicle is turned once here; in modes 1
                    // and 2 the top of Update keeps turning it.
                    if (v && (flags & kAi) && SlgFindUnit(targetId))
                        faceTarget();
                    phase = 2;
                }
                break;
            case 2: {
                // The target can disappear while the unit is still turning; the attack then ends
                // without a shot.
                if (!SlgFindUnit(targetId)) {
                    request(standMotion());
                    phase = 14;
                    again = true;
                    break;
                }
                if (!v) {
                    const int32_t yaw = yawToTarget();
                    if (mode == 0) {
                        slgUnit->GetRotationRef()->y = yaw;
                        slgUnit->MarkMatrixDirty();
                    }
                    updateAim(mode != 0);
                    const int32_t d = wrap16(yaw - slgUnit->GetYaw());
                    // About 3 degrees for a sweep and 30 for the rest. In mode 0 the yaw was set
                    // just above, so the wide limit matters for intercepts and joined attacks,
                    // which may fire before they face the target exactly.
                    if (std::abs(d) <= ((flags & kSweep) ? 546 : 5461)) {
                        if (flags & kSweep) {
                            turnTo(yaw + static_cast<int32_t>(sweepAngle() * 0.5f));
                            startSweepTime();
                            startYaw = slgUnit->GetYaw();
                            phase = 3;
                        } else {
                            phase = 4;
                        }
                    }
                } else if (mode == 1) {
                    if (v->IsTurretAimed(10.0f))
                        phase = 4;
                } else if (v->IsTurretAimed(0.0f)) {
                    // Keeps the centre direction in startYaw, to which phase 14 returns the
                    // turret, then moves back by half the sweep; phase 3 waits until the turret is
                    // there.
                    v->GetTurretAim(&turretYaw, &turretPitch);
                    startYaw = turretYaw;
                    turretYaw = wrap16(turretYaw - static_cast<int32_t>(sweepAngle() * 0.5f));
                    v->SetTurretAim(turretYaw, turretPitch);
                    phase = 3;
                }
                break;
            }
            case 3:
                if (!v) {
                    const auto* c = dynamic_cast<const SlgCharacter*>(slgUnit);
                    if (!c || !(c->charFlags & SlgCharacter::kTurnPending))
                        phase = 4;
                } else if (v->IsTurretAimed(0.0f)) {
                    // A vehicle has no motion length to go by, so the time comes from the shots:
                    // 20 shots give 2 * 30 = 60.
                    sweepTime = sweepRemaining = 2.0f * static_cast<float>(shotsToFire + 10);
                    v->GetTurretAim(&turretYaw, &turretPitch);
                    phase = 4;
                }
                break;
            case 4:
                if (v || !slgUnit->IsCharacter()) {
                    if (v)
                        v->StartFire(weapon);
                    phase = 5;
                    break;
                }
                if (mode != 0 || (flags & kFixedTarget))
                    updateAim(1);
                if (mode == 0) {
                    // A unit already in the aim motion of its group goes on directly. Otherwise
                    // the motion is requested, and a refusal leaves -1, which makes phase 5 watch
                    // the previous motion.
                    if (previousMotion != groupMotion(100)) {
                        if (hidesHeldWeapon(weaponType))
                            slgUnit->HideWeaponModel(0);
                        const int32_t aim = SlgGetAimMotion(slgUnit, weaponType, 0);
                        const int32_t r = request(aim);
                        currentMotion = r == 1 || r == 3 ? aim : -1;
                    }
                    phase = 5;
                    break;
                }
                // The firing loop also contains the way out, so an aborted intercept goes there in
                // the same update instead of raising the weapon.
                if (mode == 1 && ((flags & kAborted))) {
                    phase = 7;
                    again = true;
                    break;
                }
                if (!behaviour) {
                    phase = 7;
                    break;
                }
                // Aiming can start from these motions. From any other the unit is first brought to
                // motion 0 or 3, and the request is repeated on each update until it is accepted.
                if (among(previousMotion, {0, 1, 3, 4})) {
                    const int32_t aim = SlgGetAimMotion(slgUnit, weaponType, 0);
                    const int32_t r = request(aim);
                    if (r == 1 || r == 3)
                        currentMotion = aim;
                    phase = 5;
                } else {
                    const int32_t stand = slgUnit->IsStanding() ? 0 : 3;
                    const int32_t r = request(stand);
                    if (r == 1 || r == 3) {
                        previousMotion = stand;
                        phase = 5;
                    }
                }
                break;
            case 5: {
                if (v || !soldier()) {
                    if (!v || v->IsReadyToFire()) {
                        // For a vehicle the count is consumed on leaving this phase and not in
                        // releaseShot, so a burst of 20 shots makes this call once.
                        if (slgUnit->member)
                            slgUnit->member->ConsumeWeaponCount(weaponSlot, -1);
                        flags &= ~kShotDue;
                        phase = 8;
                        again = true;
                    }
                    break;
                }
                if (mode != 0 || (flags & kFixedTarget))
                    updateAim(1);
                const int32_t watch = currentMotion != -1 ? currentMotion : previousMotion;
                // While the behaviour still reports a status for the previous motion, the change
                // to the aim motion is not complete, so firing waits.
                if (currentMotion != -1 && previousMotion != -1 &&
                    motionStatus(previousMotion) != 0 && currentMotion != previousMotion)
                    break;
                const int32_t st = motionStatus(watch);
                const bool ready = st == 2 || st == 3 ||
                                   (st == 0 && among(behaviour->GetCurrentMotion(), {0, 1, 3, 4}));
                if (!ready)
                    break;
                slgUnit->ShowWeaponModel(weaponModel(weaponType), 0.0f);
                if (slgUnit->member)
                    slgUnit->member->ConsumeWeaponCount(slgUnit->member->GetSelectedSlot(), -1);
                if (flags & kManual) {
                    phase = 6;
                    break;
                }
                const int32_t r = request(fireMotion);
                if (r == 1 || r == 3) {
                    startFireMotion();
                    // Otherwise a frame left from before could be larger than the first frame of
                    // the fire motion and be taken for a finished loop.
                    lastFrame = 0.0f;
                    phase = 7;
                }
                break;
            }
            case 6:
                // Without this an aborted manual attack would wait here for a request; the firing
                // loop takes it to its end.
                if (flags & kAborted) {
                    phase = 7;
                    break;
                }
                if (mode == 1 || mode == 2)
                    updateAim(0);
                if (flags & kShotRequested) {
                    // Cleared on use, so one request does not start the fire motion again when the
                    // phase returns here after the shot.
                    flags &= ~kShotRequested;
                    if (v) {
                        v->StartFire(weapon);
                    } else if (request(fireMotion) == 1 || motionStatus(fireMotion) != 0) {
                        startFireMotion();
                    }
                    if (effectConditions())
                        if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
                            attackEffect =
                                fx->CreateGeneralEffect(kAttackEffect, 0, 0, 0, slgUnit->unitId);
                    phase = 7;
                }
                break;
            case 7:
                burstLoop();
                break;
            case 8:
                releaseShot();
                break;
            case 10:
                // A prone unit passes through motion 3 and back to 5 before the return motion;
                // phases 11 and 12 wait for each of the two. Others go on to phase 12 in the same
                // update.
                if (behaviour && slgUnit->IsProne() && motionStatus(currentMotion) == 3) {
                    request(3);
                    currentMotion = 3;
                    phase = 11;
                    break;
                }
                phase = 12;
                again = true;
                break;
            case 11:
                if (motionStatus(3) != 1) {
                    request(5);
                    currentMotion = 5;
                    phase = 12;
                }
                break;
            case 12:
                if (behaviour) {
                    if (slgUnit->IsProne() && motionStatus(currentMotion) == 1)
                        break;
                    const int32_t cls = slgUnit->GetClassNumber();
                    returnMotion = SlgUnitGetPostureMotion(slgUnit, cls == 3   ? 15
                                                                    : cls == 4 ? 15
                                                                               : 10);
                    request(returnMotion);
                    currentMotion = returnMotion;
                    SlgUnitPlaySe3D(kReturnSound, slgUnit->GetPositionRef());
                }
                phase = 13;
                break;
            case 13:
                if (behaviour) {
                    // returnSound makes this play once, on the first update at or after frame 10,
                    // since frame 10 itself may be stepped over.
                    if (!returnSound && behaviour->GetCurrentFrame() >= 10.0f) {
                        returnSound = 1;
                        SlgUnitPlaySe3D(kEndSound, slgUnit->GetPositionRef());
                    }
                    if (motionStatus(returnMotion) != 3)
                        break;
                    request(standMotion());
                }
                phase = 14;
                break;
            case 14:
                // Asked again on each update, so the unit stays in this state until its last shot
                // has been dealt with.
                if (!attackOver())
                    break;
                if (v && (flags & kSweep))
                    v->SetTurretAim(startYaw, turretPitch);
                End();
                // No case handles 16, so End is not called a second time.
                phase = 16;
                break;
            case 15:
                if (!(flags & kPaused)) {
                    // Resumes exactly where the pause began and restores the play speed that was
                    // set to 0 there.
                    phase = savedPhase;
                    if (soldier() && behaviour)
                        behaviour->SetPlaySpeed(1.0f);
                }
                break;
            default:
                break;
        }
    }
}

// Starts again at phase 1, without the wait of phase 0, and clears the completed bit that the
// earlier End may have set.
void SlgUnitStateAttack::Restart() {
    phase = 1;
    status &= ~kStatusCompleted;
}

void SlgUnitStateAttack::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}
