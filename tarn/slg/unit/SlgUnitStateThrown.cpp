// DAMAGE and BLOWNAWAY: a unit's reaction to a hit or a blast, and the flight of a thrown
// soldier.
#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kFlinchMotion = 30;
constexpr int32_t kGetUpMotion = 33;
constexpr int32_t kThrowEffect = 5;
constexpr int32_t kLandingSound = 301019;
constexpr uint32_t kGettingUp = 0x100000;
// DAMAGE and BLOWNAWAY share the base's `flags` field, so a bit's meaning depends on the state:
// 0x1 is kKnockedDown in DAMAGE and kFlightBlocked in BLOWNAWAY. DAMAGE therefore marks a refused
// step with 0x4.
constexpr uint32_t kKnockedDown = 0x1;
constexpr uint32_t kDamageBlocked = 0x4;
constexpr uint32_t kFlightBlocked = 0x1;
constexpr int32_t kSteepest = 5461;

// 0 until the first flinch voice; variants count from 1, so the first draw cannot clash with it.
uint8_t g_lastVariant = 0;
SlgUnitGroundQuery g_ground = nullptr;

// Yaw of a ground direction, 65536 units to the full turn: +z gives 0, +x gives 16384, -x gives
// -16384.
int32_t yawOf(float x, float z) {
    return static_cast<int32_t>(atan2f(x, z) * (32768.0f / kPi));
}

int32_t speakerOf(const SlgUnit* u) {
    const BmUnitLink* link = u->GetLink();
    return link ? link->GetCharacterId() : -1;
}

// Writes the ground height at `p` to `h`; 0 means the step must be refused. The default branch
// answers 1 in every case, so a refusal for lack of ground can come from an installed query alone.
int groundAt(const SlgUnit* u, const SvVector* p, float* h) {
    if (g_ground)
        return g_ground(u, p, h);
    SvVector from = *p;
    from.y += 20.0f;
    *h = SlgAiGridGetGroundHeight(&from);
    // The probe height coming back unchanged counts as no ground found, and the point keeps its
    // own height instead of jumping 20 up.
    if (*h == from.y)
        *h = p->y;
    return 1;
}

// Another unit's body at `p` (the unit's radius), other than `pass`.
int bodyHit(SlgUnit* u, const SvVector* p, int32_t pass) {
    SlgUnitSystem* sys = SlgUnitSystem::GetInstance();
    if (!sys)
        return 0;
    for (int32_t i = 0; i < sys->GetCount(); ++i) {
        SlgUnit* o = sys->GetUnit(i);
        if (!o || o == u || o->IsKilledUnit() || o->IsOutOfBattle() || o->unitId == pass)
            continue;
        const SvVector* q = o->GetPositionRef();
        const float dx = q->x - p->x;
        const float dz = q->z - p->z;
        const float reach = u->radius + o->radius;
        // Bodies are upright cylinders: the circles must overlap on the ground plane and the
        // height spans must meet. With radii 0.5 and 0.5, offsets of 0.6 and 0.6 give 0.72 < 1, a
        // hit.
        if (dx * dx + dz * dz < reach * reach && q->y <= p->y + u->height &&
            q->y + o->height >= p->y)
            return 1;
    }
    return 0;
}

}  // namespace

int32_t SlgGetLastDamageVoiceVariant() {
    return g_lastVariant;
}

void SlgSetUnitGroundQuery(SlgUnitGroundQuery query) {
    g_ground = query;
}

SlgUnitStateThrown::SlgUnitStateThrown(SlgUnit* u, int32_t id, KdMessageRecord* message,
                                       uint32_t tagWord)
    : SlgUnitState(u, id, message) {
    tag = tagWord;
}

// Clears the down bit here too, so a state destroyed before its End does not leave the unit marked
// as down.
SlgUnitStateThrown::~SlgUnitStateThrown() {
    LogEnd();
    if (slgUnit)
        slgUnit->ClearStatusBits(kSlgStatusDown);
}

void SlgUnitStateThrown::Restart() {
    phase = 0;
    status &= ~kStatusCompleted;
}

// Callers treat 3 as a finished motion, so a unit without a behaviour does not wait forever.
int32_t SlgUnitStateThrown::motionStatus(int32_t m) const {
    return behaviour ? behaviour->GetRequestStatus(m) : 3;
}

// Motion 32 when `v` lies more than a quarter turn (16384) from the unit's yaw, else 34. It reads
// the current yaw, so call it before faceAgainst turns the unit.
int32_t SlgUnitStateThrown::throwMotion(const SvVector* v) {
    const int32_t diff = yawOf(v->x, v->z) - slgUnit->GetYaw();
    return SlgUnitGetPostureMotion(slgUnit, diff > 16384 || diff < -16384 ? 32 : 34);
}

// Turns the unit's front opposite to `v` and levels its pitch and roll. Since fly rotates the root
// displacement by this yaw, a motion that moves backwards carries the unit along `v`.
void SlgUnitStateThrown::faceAgainst(const SvVector* v) {
    *slgUnit->GetRotationRef() = {0, yawOf(-v->x, -v->z), 0, 0};
    slgUnit->MarkMatrixDirty();
}

// `motion` must be chosen before this. The weapon models hidden here come back in land, for a
// survivor.
void SlgUnitStateThrown::throwStart() {
    slgUnit->ClearGuard();
    StartBehaviour(motion);
    if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
        fx->CreateEffectOnUnit(kThrowEffect, slgUnit, 0, 1, 1, 0);
    slgUnit->HideAllWeaponModels();
}

void SlgUnitStateThrown::fly(uint32_t blockedFlag) {
    SvVector d = {0.0f, 0.0f, 0.0f, 0.0f};
    float frame = 0.0f;
    if (!behaviour || !behaviour->GetRootDisplacement(&d, &frame))
        return;
    // Played once, from motion frame 10 on. It comes before the blocked test, so a unit stopped in
    // mid-flight still makes its landing sound.
    if (frame >= 10.0f && !landingSound) {
        landingSound = 1;
        SlgUnitPlaySe3D(kLandingSound, slgUnit->GetPositionRef());
    }
    if (flags & blockedFlag)
        return;
    const float len = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= 0.001f)
        return;
    const float yaw = static_cast<float>(slgUnit->GetYaw()) * (kPi / 32768.0f);
    const float c = cosf(yaw);
    const float s = sinf(yaw);
    const SvVector* at = slgUnit->GetPositionRef();
    // Turns the displacement from the unit's frame into the world: at yaw 16384 a local step of
    // (0, 0, 1) becomes (1, 0, 0).
    SvVector next = {at->x + d.x * c + d.z * s, at->y + d.y, at->z - d.x * s + d.z * c, 1.0f};
    float h = 0.0f;
    // The flag tells which state is flying: BLOWNAWAY passes through the body of `passUnitId`,
    // DAMAGE is stopped by every body that bodyHit tests.
    const int32_t pass = blockedFlag == kFlightBlocked ? passUnitId : -1;
    // The slope test limits rises; ground below the unit gives a negative angle and passes.
    if (!groundAt(slgUnit, &next, &h) ||
        static_cast<int32_t>(atan2f(h - at->y, len) * kSlgRadToAngle) > kSteepest ||
        bodyHit(slgUnit, &next, pass)) {
        // The flag stays set, so later calls leave the unit in place while the motion plays to its
        // end.
        flags |= blockedFlag;
        return;
    }
    // The unit is put on the ground at each step. The displacement's own height serves the tests
    // above and does not lift the unit.
    next.y = h;
    *slgUnit->GetPositionRef() = next;
    slgUnit->MarkMatrixDirty();
}

// The leader alone sends the unit's placement to the other members; elsewhere this does nothing.
void SlgUnitStateThrown::sendPlacement() {
    NetworkProcess* net = NetworkProcess::GetInstance();
    if (!net || !net->IsLeader())
        return;
    SlgNetCmdUnitMotion packet;
    SlgFillUnitMotion(&packet, slgUnit);
    packet.moveGauge = slgUnit->member ? slgUnit->member->GetMoveRange() : 0.0f;
    packet.motionKind = 1;
    NetworkSendPacketToOthers(&packet.header);
}

// Callers wait for the get-up motion on 2. On 3 they must not call for STAY, because MORIBUND has
// already been requested.
int32_t SlgUnitStateThrown::land(int gotUpFlag) {
    // A unit standing where it may stay lands there (no free-spot correction is made).
    if (slgUnit->GetHp() > 0) {
        slgUnit->ShowWeaponModel(0, 0.0f);
        slgUnit->SetStatusBits(kGettingUp);
        (void)gotUpFlag;
        StartBehaviour(kGetUpMotion);
        return 2;
    }
    SlgRequestMoribund(slgUnit, 1, 0);
    return 3;
}

// ---- BLOWNAWAY ----

SlgUnitStateBlownAway::SlgUnitStateBlownAway(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitStateThrown(u, kSlgUnitStateBlownAway, message, YqMakeTag("USBA")) {
    passUnitId = message ? message->ints[0] : -1;
    if (message)
        blast = {message->floats[0], message->floats[1], message->floats[2], 0.0f};
    // 60 degrees plus a random part, in yaw units (60 degrees is 10922), to either side. A blast
    // along +z with +10922 gives a direction of about (0.87, 0, 0.5).
    const float turn = (60.0f + SvRandFloat(30.0f)) * (32768.0f / 180.0f);
    const int32_t aside = static_cast<int32_t>(SvRandInt(2) == 0 ? -turn : turn);
    const float yaw = static_cast<float>(yawOf(blast.x, blast.z) + aside) * (kPi / 32768.0f);
    direction = {sinf(yaw), 0.0f, cosf(yaw), 0.0f};
    if (slgUnit) {
        slgUnit->startPosition = *slgUnit->GetPositionRef();
        slgUnit->ClearStatusBits(kGettingUp);
        slgUnit->SetStatusBits(kSlgStatusDown);
        // The unit is brought to its feet before Update asks for the posture's throw motion.
        if (slgUnit->IsProne())
            slgUnit->ClearPosture();
        else if (slgUnit->IsCrouching())
            slgUnit->StandUp();
    }
    LogStart("BLOWNAWAY");
}

void SlgUnitStateBlownAway::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0: {
            // A vehicle, or a unit without a behaviour, cannot be thrown and goes straight to
            // STAY.
            if (!slgUnit->IsCharacter() || !behaviour) {
                End();
                phase = 6;
                return;
            }
            // The motion is picked from the reversed blast and the old yaw; then the unit is
            // turned for the sideways direction it will fly in. Swapping the two would compare
            // against the new yaw.
            const SvVector against = {-blast.x, -blast.y, -blast.z, 0.0f};
            motion = throwMotion(&against);
            faceAgainst(&direction);
            phase = 1;
        }
            // Falling through starts the motion and takes the first flight step in the same
            // update.
            [[fallthrough]];
        case 1:
            throwStart();
            phase = 2;
            [[fallthrough]];
        case 2:
            fly(kFlightBlocked);
            if (motionStatus(motion) == 3) {
                const int32_t r = land(1);
                if (r == 2)
                    gotUp = 1;
                // Phase 6 idles without End, whose request for STAY would compete with the
                // MORIBUND that land requested.
                phase = r == 2 ? 4 : 6;
            }
            break;
        case 3:
            sendPlacement();
            gotUp = land(1) == 2;
            phase = gotUp ? 4 : 6;
            break;
        case 4:
            if (motionStatus(kGetUpMotion) == 3) {
                SlgRequestStay(slgUnit, 1);
                phase = 5;
            }
            break;
        case 5:
            End();
            phase = 6;
            break;
        default:
            break;
    }
}

void SlgUnitStateBlownAway::End() {
    if (slgUnit)
        slgUnit->ClearStatusBits(kSlgStatusDown);
    Complete();
    SlgRequestStay(slgUnit, 1);
}

// ---- DAMAGE ----

SlgUnitStateDamage::SlgUnitStateDamage(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitStateThrown(u, kSlgUnitStateDamage, message, YqMakeTag("USAT")) {
    if (message) {
        const float x = message->floats[0];
        const float z = message->floats[2];
        const float len = sqrtf(x * x + z * z);
        // Ground direction of unit length: (3, 4) becomes (0.6, 0.8). A hit without horizontal
        // direction keeps the default +z.
        if (len > 0.0f)
            hitDirection = {x / len, 0.0f, z / len, 0.0f};
        voiceKind = message->ints[1];
        reaction = message->ints[2];
        params[0] = message->ints[0];
        params[1] = message->ints[3];
        params[2] = message->ints[4];
        params[3] = message->ints[5];
    }
    LogStart("DAMAGE");
}

void SlgUnitStateDamage::knockDown(int fallen) {
    motion = throwMotion(&hitDirection);
    if (fallen)
        slgUnit->SetStatusBits(kSlgStatusDownPending);
    flags |= kKnockedDown;
    phase = 3;
    if (slgUnit->IsProne())
        slgUnit->ClearPosture();
    else if (slgUnit->IsCrouching())
        slgUnit->StandUp();
    SlgUnitSpeak(speakerOf(slgUnit), fallen ? 33 : 32, -1);
}

void SlgUnitStateDamage::flinch(int withVoice) {
    motion = SlgUnitGetPostureMotion(slgUnit, kFlinchMotion);
    phase = 1;
    // Without a message `voiceKind` stays -1, and the flinch is silent.
    if (!withVoice || (voiceKind != 0 && voiceKind != 1))
        return;
    const uint32_t count = voiceKind == 1 ? 2 : 3;
    const int32_t situation = voiceKind == 1 ? 32 : 31;
    int32_t v = 1 + static_cast<int32_t>(SvRandInt(count));
    // Redraws until the variant differs from the last one. At least two variants exist, so another
    // is there to be found: after 2, kind 0 gives 1 or 3.
    while (v == g_lastVariant)
        v = 1 + static_cast<int32_t>(SvRandInt(count));
    SlgUnitSpeak(speakerOf(slgUnit), situation, v);
    g_lastVariant = static_cast<uint8_t>(v);
}

// Phases: 0 chooses the reaction, 1 and 2 flinch, 3 and 4 throw, 6 gets up, 7 and 8 serve
// non-characters, 9 ends, 10 idles.
void SlgUnitStateDamage::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0:
            if (!slgUnit->IsCharacter()) {
                phase = 7;
                break;
            }
            // Tested before the reaction and the guard, so a killing hit throws the soldier
            // whatever the message asked for.
            if (slgUnit->GetHp() == 0) {
                knockDown(1);
            } else if (reaction == 1 || reaction == 2) {
                // A guarding soldier takes a knock-down hit without motion or voice and goes on to
                // End.
                if (slgUnit->HasStatusBits(kSlgStatusGuard))
                    phase = 9;
                else
                    knockDown(0);
            } else {
                // Reaction 3 flinches without a voice.
                flinch(reaction != 3);
            }
            break;
        case 1:
            StartBehaviour(motion);
            phase = 2;
            break;
        case 2:
            if (motionStatus(motion) == 3)
                phase = 9;
            break;
        case 3:
            if (flags & kKnockedDown)
                faceAgainst(&hitDirection);
            // Records where the flight began, before fly moves the unit.
            slgUnit->startPosition = *slgUnit->GetPositionRef();
            throwStart();
            phase = 4;
            [[fallthrough]];
        case 4:
            fly(kDamageBlocked);
            if (motionStatus(motion) == 3)
                phase = land(0) == 2 ? 6 : 10;
            break;
        case 5:
            sendPlacement();
            phase = land(0) == 2 ? 6 : 10;
            break;
        case 6:
            if (motionStatus(kGetUpMotion) == 3) {
                SlgRequestStay(slgUnit, 1);
                phase = 9;
            }
            break;
        case 7:
            phase = 8;
            break;
        case 8:
            if (slgUnit->GetHp() == 0) {
                slgUnit->SetStatusBits(kSlgStatusDownPending);
                SlgRequestMoribund(slgUnit, 1, 0);
                SlgUnitSpeak(speakerOf(slgUnit), 33, -1);
            } else {
                SlgUnitSpeak(speakerOf(slgUnit), 31, -1);
            }
            phase = 10;
            break;
        case 9:
            End();
            phase = 10;
            break;
        default:
            break;
    }
}

// Hit points are read again here, so a unit that lost its last ones during the flinch goes to
// MORIBUND, not STAY.
void SlgUnitStateDamage::End() {
    Complete();
    if (slgUnit && slgUnit->GetHp() > 0)
        SlgRequestStay(slgUnit, 1);
    else
        SlgRequestMoribund(slgUnit, 1, 0);
    if (slgUnit)
        slgUnit->ClearStatusBits(kSlgStatusDown);
    phase = 10;
}
