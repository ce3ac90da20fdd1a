// MOVE: a unit walks or drives over the battle map, paying the distance from its move gauge.
#include <algorithm>
#include <cmath>

#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/yq/YqTag.h"

namespace {

// Angles here are 65536 to a full turn: 60 degrees is 65536 / 6 = 10922.7, 30 degrees is 5461.3.
constexpr int32_t kSixtyDegrees = 10923;
constexpr int32_t kThirtyDegrees = 5461;
constexpr float kSweepLift = 0.52356684f;
// This bit and the next are ground attributes, as filled in by SlgUnitGetGroundPoint(): one for
// people, one for vehicles.
constexpr uint32_t kWalkable = 0x1;
constexpr uint32_t kDrivable = 0x2;
// Belongs to the unit's status bits, whereas kBlocked below is set in unitFlags; the two must not
// be mixed up.
constexpr uint32_t kTouching = 0x200000;
constexpr uint32_t kBlocked = 0x400;
constexpr const char* kDebugGroup = "Battle";

// Null selects the built-in ground lookup, and a null g_probe selects SlgUnitProbeObstacle(). Both
// are shared by all units.
SlgUnitGroundPointQuery g_groundPoint = nullptr;
SlgUnitObstacleProbeFn g_probe = nullptr;

// Brings an angle into -32768..32767, so the difference of two yaws becomes the shorter way round.
// From 32000 to -32000 the raw difference is -64000, which wraps to 1536.
int32_t wrapAngle(int32_t a) {
    return static_cast<int16_t>(static_cast<uint16_t>(a & 0xFFFF));
}

// Yaw 0 looks along +z and a quarter turn, 16384, along +x, hence the order x, z in atan2f().
int32_t yawOf(float x, float z) {
    return static_cast<int32_t>(atan2f(x, z) * kSlgRadToAngle);
}

// Length in the ground plane; y is left out, so heights never count as distance travelled.
float length2(const SvVector& v) {
    return sqrtf(v.x * v.x + v.z * v.z);
}

// `v` scaled to `len` in the ground plane (y kept); zero stays zero.
SvVector scaledTo(SvVector v, float len) {
    const float l = length2(v);
    if (l > 0.0f) {
        v.x *= len / l;
        v.z *= len / l;
    }
    return v;
}

float commonFloat(const uint8_t* record, uint32_t offset, float fallback) {
    return record ? BmRdF(record, offset) : fallback;
}

// On failure neither the point nor `attributes` is touched, so a caller that ignores the result
// keeps the height it had.
int putOnGround(const SlgUnit* u, SvVector* p, uint32_t* attributes) {
    SlgUnitGroundPoint g{};
    if (!SlgUnitGetGroundPoint(u, p, &g))
        return 0;
    p->y = g.height;
    if (attributes)
        *attributes = g.attributes;
    return 1;
}

}  // namespace

void SlgSetUnitGroundPointQuery(SlgUnitGroundPointQuery query) {
    g_groundPoint = query;
}

// Three sources are tried in order: the installed query, the collision field of the member's
// battle area, then the AI grid. The last two always return 1, so a result of 0 can come only from
// an installed query.
int SlgUnitGetGroundPoint(const SlgUnit* unit, const SvVector* point, SlgUnitGroundPoint* out) {
    if (g_groundPoint)
        return g_groundPoint(unit, point, out);
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    // A unit without a member gets area -1, which fails the range test below and leads to the
    // grid.
    const int32_t area = unit && unit->member ? unit->member->GetBattleAreaIndex() : -1;
    if (server && area >= 0 && area < server->GetGroupCount() && server->GetGroupField(area)) {
        int32_t flags = 0;
        out->height = server->GetGroundHeight(area, point, nullptr, &flags);
        out->attributes = static_cast<uint32_t>(flags);
        return 1;
    }
    SvVector from = *point;
    // The grid is asked from 20 units above the point, so that ground somewhat higher than the
    // point is still below the start.
    from.y += 20.0f;
    // Without a ground field the AI grid's movement tests answer: people and vehicles.
    const AIGridCell* cell = SlgAiGridCellAt(point);
    // With no grid cells at all the ground counts as open to people and vehicles alike.
    if (!SlgAiGridHasCells())
        out->attributes = kWalkable | kDrivable;
    else
        out->attributes =
            (FieldEval::CellPassable(cell, 1, point->y, point->y, 0.0f) ? kWalkable : 0u) |
            (FieldEval::CellPassable(cell, 3, point->y, point->y, 0.0f) ? kDrivable : 0u);
    // An answer equal to the raised start is taken as "no ground" and the point keeps its own
    // height. For a point at y 5 an answer of 25 gives 5, an answer of 3 gives 3.
    const float h = SlgAiGridGetGroundHeight(&from);
    out->height = h == from.y ? point->y : h;
    return 1;
}

void SlgSetUnitObstacleProbe(SlgUnitObstacleProbeFn probe) {
    g_probe = probe;
}

// Adds up, over the other units still in battle, how far a body at `p` would have to move to be
// clear of each. Returns the number of overlaps; y of the push stays 0. The position is a
// parameter, so a step can be tested before it is taken.
int SlgUnitBodyPushOut(SlgUnit* u, const SvVector* p, SvVector* push, int skipBlownAway) {
    *push = {0.0f, 0.0f, 0.0f, 0.0f};
    SlgUnitSystem* sys = SlgUnitSystem::GetInstance();
    if (!sys || !u)
        return 0;
    int hits = 0;
    for (int32_t i = 0; i < sys->GetCount(); ++i) {
        SlgUnit* o = sys->GetUnit(i);
        if (!o || o == u || o->IsKilledUnit() || o->IsOutOfBattle())
            continue;
        // Lets a driving vehicle pass through units that are being thrown aside.
        if (skipBlownAway && o->GetStateId() == kSlgUnitStateBlownAway)
            continue;
        const SvVector* q = o->GetPositionRef();
        const float dx = p->x - q->x;
        const float dz = p->z - q->z;
        const float reach = u->radius + o->radius;
        const float d2 = dx * dx + dz * dz;
        // Bodies are upright cylinders. Just touching at the side is no overlap, but exactly equal
        // heights still count. Squared distances are compared so the root is taken only for real
        // hits.
        if (d2 >= reach * reach || q->y > p->y + u->height || q->y + o->height < p->y)
            continue;
        ++hits;
        const float d = sqrtf(d2);
        // Two units on the same spot have no direction to part in: the hit is counted but adds no
        // push. Callers must test the returned count, not the push.
        if (d > 0.0f) {
            push->x += dx / d * (reach - d);
            // Each overlap pushes by its full depth: radii 1 and 2 at distance 2 give a push of 1
            // away from the other unit.
            push->z += dz / d * (reach - d);
        }
    }
    return hits;
}

namespace {
// The all-zero entry ends the table.
const BmUnitStateMapEntry kMoveMap[] = {
    {kSlgUnitMoveMsgRequestMove, "SLG_UNIT_STATE_MOVE_MSG_REQUEST_MOVE",
     BmStateHandler(&SlgUnitStateMove::OnRequestMove), "SlgUnitStateMove"},
    {0, nullptr, nullptr, nullptr},
};
}  // namespace

SlgUnitStateMove::SlgUnitStateMove(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateMove, message) {
    tag = YqMakeTag("USMV");
    phaseFlags |= kPhase2;
    messages.AddMap(kMoveMap);
    if (slgUnit) {
        const SvVector* p = slgUnit->GetPositionRef();
        // Starting all positions where the unit stands gives a unit moved by requests a distance
        // of 0 until its first request comes in.
        framePosition = requestPosition = blendPosition = previousBlendPosition = *p;
        // Remembered so that operatedMove() has a direction to go on with if the stick is let go
        // at once.
        SlgGetCameraRelativeStick(&lastInput);
        // The first route point is dropped unless the flag says the route has already been
        // advanced.
        if (!(slgUnit->unitFlags & SlgUnit::kRouteAdvanced))
            slgUnit->PopRoutePoint();
        if (slgUnit->IsCharacter()) {
            const BmCharacterCommon* common = BmGetCharacterCommonInfo();
            const uint8_t* r = common ? common->record : nullptr;
            minSpeed = commonFloat(r, 12, 0.0f);
            maxSpeed = commonFloat(r, 16, 0.0f);
            // 30 degrees an update for a soldier; the 364 used for a vehicle below is 2 degrees.
            // The soldier's maxSpeed is only a starting value, replaced in UpdatePhase2() by the
            // speed of the motion being played.
            turnStep = 5461;
        } else {
            const BmRecordSlot* common = BmGetVehicleCommonInfo();
            const uint8_t* r = common ? common->record : nullptr;
            minSpeed = commonFloat(r, 12, 0.2f);
            maxSpeed = commonFloat(r, 16, 1.0f);
            turnStep = 364;
            vehicle = dynamic_cast<SlgVehicle*>(slgUnit);
        }
        currentYaw = SlgGetNodeYaw(slgUnit->GetMatrix());
        const SvRot* r = slgUnit->GetRotationRef();
        pitch = pitchSpeed = r->x;
        roll = rollSpeed = r->z;
        moveSound = std::make_unique<SlgUnitMoveSound>(slgUnit);
    }
    // Kind 2 opens the move for the other machines and kind 3, in the destructor, closes it. Both
    // go out reliably, unlike the progress reports between them.
    sendReport(2, 1);
    LogStart("MOVE");
}

// Playback, walk rate and tracks are brought to rest here, so they stop however the state is left,
// not just through End().
SlgUnitStateMove::~SlgUnitStateMove() {
    setWalkRate(0.0f);
    if (behaviour)
        behaviour->SetPlaySpeed(0.0f);
    if (vehicle)
        vehicle->SetTrackSpeeds(0.0f, 0.0f);
    // While the AI runs the route is kept; otherwise what is left of it is thrown away.
    if (slgUnit && !AISystem::IsActive())
        slgUnit->ClearRoute();
    sendReport(3, 1);
    LogEnd();
}

// The settings' time step, or 1 if there are no settings.
float SlgUnitStateMove::frameTime() const {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// Takes effect only if the switch is on and the value really is a float; otherwise speeds stay as
// they are.
float SlgUnitStateMove::debugFactor() const {
    if (!SlgIsDebugSwitchOn(kDebugGroup, "Move Speed Scale"))
        return 1.0f;
    const DebugValue v = SlgGetDebugValue(kDebugGroup, "Move Speed Factor");
    return v.type == DebugValue::kFloat ? v.payload.f : 1.0f;
}

int32_t SlgUnitStateMove::unitYaw() const {
    return slgUnit->GetRotationRef()->y;
}

// The position is written in place, so the unit cannot notice the change; the matrix has to be
// marked by hand.
void SlgUnitStateMove::placeAt(const SvVector* p) {
    *slgUnit->GetPositionRef() = *p;
    slgUnit->MarkMatrixDirty();
}

// ---- Messages ----

int SlgUnitStateMove::OnRequestMove(KdMessageRecord* m) {
    // Requests may arrive late or twice, so only a higher serial is taken: after 7, another 7 or a
    // 5 is dropped and 8 is accepted. A dropped message still returns 1, as handled.
    const auto serial = static_cast<uint32_t>(m->ints[0]);
    if (serial <= requestSerial)
        return 1;
    requestSerial = serial;
    // Stays set until the end of UpdatePhase2(). If several requests arrive before that, only the
    // newest is acted on.
    newRequest = 1;
    lastRequest = m->ints[1];
    requestRotation[0] = m->ints[2];
    requestRotation[1] = m->ints[3];
    requestRotation[2] = m->ints[4];
    requestPosition = {m->floats[0], m->floats[1], m->floats[2], 1.0f};
    if (slgUnit && slgUnit->member) {
        // The lower bound of 0 is needed because std::clamp() must not be given an upper limit
        // below its lower one.
        const float base = std::max(slgUnit->member->GetMoveBase(), 0.0f);
        slgUnit->member->SetRemainingMove(std::clamp(m->floats[3], 0.0f, base));
        // The sender's gauge is empty, so no further movement can follow and this request is
        // treated as the last.
        if (std::fabs(slgUnit->member->GetRemainingMove()) <= 0.001f)
            lastRequest = 1;
    }
    // Two flags share one integer: bit 0 plays the motion at half speed, bit 1 allows a vault.
    slowFlag = m->ints[5] & 1;
    vaultFlag = (m->ints[5] >> 1) & 1;
    return 1;
}

// ---- Reports ----

int SlgUnitStateMove::reports() const {
    // Exactly who speaks for a unit: the machine of the player operating it, or the leader while
    // the AI is active. Having no network counts as being the leader.
    if (!slgUnit)
        return 0;
    // The test for >= 0 keeps a unit without an operator from matching a local player number that
    // is negative as well.
    if (slgUnit->GetOperatorPlayerNo() >= 0 && slgUnit->GetOperatorPlayerNo() == SlgGetMyPlayerNo())
        return 1;
    NetworkProcess* net = NetworkProcess::GetInstance();
    return (!net || net->IsLeader()) && AISystem::IsActive();
}

void SlgUnitStateMove::sendReport(int32_t kind, int reliable) {
    if (!reports())
        return;
    SlgNetCmdUnitMotion packet;
    SlgFillUnitMotion(&packet, slgUnit);
    // The counter is the one OnRequestMove() compares against, raised before use so that each
    // report is newer than the last.
    packet.serial = static_cast<int32_t>(++requestSerial);
    packet.moveGauge = slgUnit->member ? slgUnit->member->GetRemainingMove() : 0.0f;
    packet.motionKind = kind;
    if (reliable)
        NetworkSendPacketToOthers(&packet.header);
    else
        NetworkSendPacketToOthersUnreliable(&packet.header);
}

void SlgUnitStateMove::progressReport() {
    if (!reports())
        return;
    // The timer runs down only in calls made while the unit moves or turns; at most one report
    // goes out per 4 units of frame time.
    reportTimer -= frameTime();
    if (reportTimer >= 0.0f)
        return;
    reportTimer = 4.0f;
    const int32_t m = behaviour ? behaviour->GetCurrentMotion() : -1;
    // Motion 20 is reported as kind 5, motions 24 and 25 as 6, the rest as 4. Sent unreliably,
    // since a lost one is replaced by the next.
    sendReport(m == 20 ? 5 : m == 24 || m == 25 ? 6 : 4, 0);
}

// ---- Turning ----

float SlgUnitStateMove::TurnTowardYaw(int32_t step) {
    // Turns by at most `step` and returns the share of the update this used, from 0 to 1.
    // stepSpeed is cut by the same share, so what is spent on turning is not walked. With 91 left
    // of a step of 364 the result is 0.25 and three quarters of the speed remain. `step` must not
    // be 0, as it is divided by.
    const int32_t d = wrapAngle(targetYaw - currentYaw);
    SvRot* r = slgUnit->GetRotationRef();
    if (std::abs(d) > step) {
        const int32_t by = d > 0 ? step : -step;
        currentYaw = wrapAngle(currentYaw + by);
        // The rotation gets the same change as currentYaw rather than a copy of it.
        r->y = wrapAngle(r->y + by);
        slgUnit->MarkMatrixDirty();
        stepSpeed *= 0.0f;
        return 1.0f;
    }
    currentYaw = targetYaw;
    r->y = wrapAngle(r->y + d);
    slgUnit->MarkMatrixDirty();
    const float used = static_cast<float>(std::abs(d)) / static_cast<float>(step);
    stepSpeed *= 1.0f - used;
    return used;
}

// While the AI runs, the fixed turnStep applies. Otherwise a soldier turns a fifth of the
// remaining angle on each call, slowing as it comes round.
float SlgUnitStateMove::Turn() {
    int32_t step = turnStep;
    if (!AISystem::IsActive()) {
        if (slgUnit->IsCharacter()) {
            // 182.04445 is one degree in angle units: 90 degrees left gives 18 degrees, a step of
            // 3276.
            const float degrees = static_cast<float>(std::abs(wrapAngle(targetYaw - currentYaw))) *
                                  (360.0f / 65536.0f);
            step = static_cast<int32_t>(degrees / 5.0f * 182.04445f);
        } else {
            step = 364;
        }
    }
    // Very small angles truncate to a step of 0. One degree is used instead, which finishes the
    // turn and avoids the division by zero in TurnTowardYaw().
    return TurnTowardYaw(step == 0 ? 182 : step);
}

// ---- Obstacles ----

void SlgUnitStateMove::forgetObstacle(int32_t kind) {
    // Kind 0 clears whatever is being pushed; another kind clears it only if that is the kind
    // being pushed, so one reset does not lose the other's count.
    if (kind != 0 && kind != pushedKind)
        return;
    pushedObstacle = nullptr;
    pushTime = 0.0f;
    pushedKind = 0;
}

// Returns 1 only when a vault starts with this call. It also keeps the touching status and the
// push timer up to date, so the movers call it on each step even where they ignore the result.
int SlgUnitStateMove::CheckObstacle(const SvVector* step) {
    if (!slgUnit->IsCharacter())
        return 0;
    // A vault is under way. Returning before the probe is reset below matters: the movers still
    // read keepHeading and vaultHeading from it.
    if (slgUnit->HasStatusBits(kSlgStatusMoveLock)) {
        forgetObstacle(0);
        return 0;
    }
    const int32_t m = behaviour ? behaviour->GetCurrentMotion() : -1;
    const int32_t phase = behaviour ? behaviour->GetPlayPhase() : 0;
    // Only these motions, and only in play phases 3 and 4, can lead into a vault; anything else
    // also discards a push in progress.
    if (!((m == 20 || m == 21 || m == 22 || m == 26) && (phase == 3 || phase == 4))) {
        forgetObstacle(0);
        return 0;
    }
    probe = SlgObstacleProbe{};
    // The probe fills in `probe` even when it says no, and its reset flags tell which push to
    // forget.
    const int vaultable = (g_probe ? g_probe : &SlgUnitProbeObstacle)(slgUnit, step, &probe);
    if (!vaultable) {
        if (probe.resetAll)
            forgetObstacle(0);
        if (probe.resetKind1)
            forgetObstacle(1);
        if (probe.resetKind2)
            forgetObstacle(2);
        if (probe.touched)
            slgUnit->SetStatusBits(kTouching);
        else
            slgUnit->ClearStatusBits(kTouching);
        return 0;
    }
    slgUnit->SetStatusBits(kTouching);
    if (!AISystem::IsActive()) {
        // With the AI active this whole block is skipped, and a vaultable obstacle is vaulted at
        // once.
        const int operated = slgUnit->GetOperatorPlayerNo() >= 0 &&
                             slgUnit->GetOperatorPlayerNo() == SlgGetMyPlayerNo();
        if (!operated && !SlgIsDebugSwitchOn(kDebugGroup, "Manual Control")) {
            // For a unit operated elsewhere the decision was made by the sender; here the vault
            // flag of its request is followed.
            if (!vaultFlag)
                return 0;
        } else if (probe.kind == 1) {
            // An obstacle of kind 1 has to be pushed for a while first. Meeting another one starts
            // the count afresh.
            const void* identity = probe.contact.entity;
            if (!pushedObstacle || identity != pushedObstacle) {
                pushedObstacle = identity;
                pushedKind = 1;
                pushTime = 0.0f;
                obstacleHint = 4;
                return 0;
            }
            pushTime += frameTime();
            // At a time step of 1 the first contact only starts the timer, and the fifteenth call
            // after it lets the vault begin.
            if (pushTime < 15.0f) {
                obstacleHint = 3;
                return 0;
            }
        }
    }
    // The mode selects the vault by obstacle kind: 1 for kind 2, otherwise 0.
    slgUnit->SetBehaviourMode(probe.kind == 2 ? 1 : 0);
    obstacleHint = 6;
    vaultHeight = slgUnit->GetPositionRef()->y;
    return 1;
}

// ---- Phase 1 ----

void SlgUnitStateMove::reconcileMotion() {
    // Keeps posture and motion in agreement; Update() calls it only when there is a behaviour.
    // Motion 22 needs a prone unit and motion 26 a crouching one, or behaviour 0 is started.
    const int32_t m = behaviour->GetCurrentMotion();
    if (m == 22) {
        if (!slgUnit->IsProne())
            StartBehaviour(0);
    } else if (m == 24 || m == 25) {
        // Vaulting motions are done upright, so the unit leaves prone or crouch before the lock is
        // set.
        if (slgUnit->IsProne())
            slgUnit->ClearPosture();
        else if (slgUnit->IsCrouching())
            slgUnit->StandUp();
        slgUnit->SetStatusBits(kSlgStatusMoveLock);
    } else if (m == 26) {
        if (!slgUnit->IsCrouching())
            StartBehaviour(0);
    } else if (slgUnit->HasStatusBits(kSlgStatusMoveLock)) {
        // The lock outlives the vaulting motion until the next one has reached phase 3 or 4; until
        // then the movers go on treating the unit as vaulting.
        const int32_t phase = behaviour->GetPlayPhase();
        if (phase == 3 || phase == 4)
            slgUnit->ClearMoveLock();
    }
}

void SlgUnitStateMove::Update() {
    if (!slgUnit)
        return;
    if (behaviour) {
        if (!SlgIsDebugSwitchOn(kDebugGroup, "Keep Behaviour Speed")) {
            // Under the AI playback stops while routePhase is 5, when the route is over and the
            // unit settles. For the locally operated unit no speed is set here.
            if (AISystem::IsActive())
                behaviour->SetPlaySpeed(routePhase == 5 ? 0.0f : 1.0f);
            else if (!(slgUnit->GetOperatorPlayerNo() >= 0 &&
                       slgUnit->GetOperatorPlayerNo() == SlgGetMyPlayerNo()))
                behaviour->SetPlaySpeed(slowFlag ? 0.5f : 1.0f);
        }
        reconcileMotion();
    }
    if (moveSound)
        moveSound->Update();
}

// ---- Phase 2 ----

void SlgUnitStateMove::UpdatePhase2() {
    // Selects one of three ways to move: by the stick, along the AI's route on the leading
    // machine, or after requests from elsewhere. Vehicles share vehicleMove() between the stick
    // and requests.
    if (!slgUnit)
        return;
    const int ai = AISystem::IsActive();
    NetworkProcess* net = NetworkProcess::GetInstance();
    const int leader = !net || net->IsLeader();
    const int manual = SlgIsDebugSwitchOn(kDebugGroup, "Manual Control");
    const int operated =
        slgUnit->GetOperatorPlayerNo() >= 0 && slgUnit->GetOperatorPlayerNo() == SlgGetMyPlayerNo();
    if (slgUnit->IsCharacter()) {
        if (!behaviour)
            return;
        behaviour->GetMotionVelocity(&motionVelocity);
        // A soldier goes as fast as the motion being played carries it, so playback speed and
        // walking speed cannot drift apart.
        maxSpeed = sqrtf(motionVelocity.x * motionVelocity.x + motionVelocity.y * motionVelocity.y +
                         motionVelocity.z * motionVelocity.z);
        if (operated || manual) {
            SvVector stick;
            SlgGetCameraRelativeStick(&stick);
            // A stick near rest falls back on SlgMovementVector(), here and in the movers.
            if (length2(stick) < 0.001f)
                SlgMovementVector(&stick, 2);
            setWalkRate(length2(stick));
        } else if (!(leader && ai)) {
            const SvVector* p = slgUnit->GetPositionRef();
            // The walk goes on until the unit stands on the requested point, within 0.001.
            const SvVector to = {requestPosition.x - p->x, 0.0f, requestPosition.z - p->z, 0.0f};
            setWalkRate(length2(to) >= 0.001f ? 1.0f : 0.0f);
        }
        // An idle soldier leaves early: no request, no AI, and a motion that stands still.
        if (!newRequest && !ai && std::fabs(maxSpeed) < 0.001f)
            return;
        frameDistance = 0.0f;
        float f = 1.0f;
        if (slgUnit->member && slgUnit->member->HasPotential(7)) {
            const BmUnitLink* link = slgUnit->GetLink();
            const BmCharacterEntry* entry = link ? link->GetCharacterEntry() : nullptr;
            const int flag = entry && entry->record && BmRd32(entry->record, 32) != 0;
            // The rate replaces the factor while the buddy value is added to it: a rate of 1.2 and
            // a bonus of 0.1 give 1.3.
            f = BmGetMoveRate(slgUnit->GetClassNumber(), flag);
        }
        // Buddy effect 4: the battle table's movement bonus (its second value for job kind 2).
        const BmSlgGameInfo* slg = BmGetSlgGameInfo();
        if (slg && slgUnit->member && (slgUnit->member->GetBuddyBits() & (1u << 4)))
            f += slg->buddyPairs[4][slgUnit->member->GetJobKind() == 2 ? 1 : 0];
        maxSpeed *= f;
        if (operated || manual)
            operatedMove();
        else if (leader && ai)
            routeFollow();
        else
            remoteMove();
    } else {
        if (leader && ai && !manual)
            routeFollow();
        else
            vehicleMove(operated);
        // Called after the vehicle has moved, so it works from the new position.
        SlgVehicleRunOver(slgUnit);
    }
    // Cleared last because the movers read it to tell a fresh request from an old one.
    newRequest = 0;
    slgUnit->UpdateOverheadPoint();
}

// Moves a soldier by the stick. A step is checked for ground, slope and other bodies before the
// unit is placed, and the distance really covered is paid from the gauge.
void SlgUnitStateMove::operatedMove() {
    SvVector dir;
    SlgGetCameraRelativeStick(&dir);
    if (length2(dir) < 0.001f)
        SlgMovementVector(&dir, 2);
    int input = length2(dir) >= 0.001f;
    // With the stick released the last direction is kept for as long as the stopping motion still
    // carries the soldier; when the motion stands still, UpdatePhase2() no longer gets here.
    if (!input && length2(lastInput) > 0.0f) {
        dir = lastInput;
        input = 1;
    }
    const int vaulting = slgUnit->HasStatusBits(kSlgStatusMoveLock);
    if (vaulting) {
        // In a vault the motion alone decides direction and speed, and the heading is held at the
        // probe's unless it asked to keep its own.
        dir = {motionVelocity.x, 0.0f, motionVelocity.z, 0.0f};
        maxSpeed = length2(dir);
        if (!probe.keepHeading) {
            slgUnit->GetRotationRef()->y = probe.vaultHeading;
            slgUnit->MarkMatrixDirty();
        }
        input = 1;
    } else if (input) {
        lastInput = dir;
    }
    stepSpeed = maxSpeed * debugFactor();
    const float asked = stepSpeed;
    // Built before Turn(), which cuts stepSpeed: the soldier covers the full step while it turns.
    SvVector step = scaledTo({dir.x, 0.0f, dir.z, 0.0f}, stepSpeed);
    CheckObstacle(&step);
    step.y = motionVelocity.y;
    if (!vaulting) {
        currentYaw = unitYaw();
        targetYaw = input ? yawOf(dir.x, dir.z) : currentYaw;
        Turn();
        // Still 60 degrees or more off the wanted heading: turn on the spot, do not walk.
        if (std::abs(wrapAngle(targetYaw - currentYaw)) >= kSixtyDegrees) {
            if (stepSpeed > 0.0f)
                progressReport();
            return;
        }
    }
    // A completed state no longer moves the unit, even if updates keep coming.
    if (status & kStatusCompleted) {
        if (stepSpeed > 0.0f)
            progressReport();
        return;
    }
    const SvVector old = *slgUnit->GetPositionRef();
    SvVector next = {old.x + step.x, old.y + step.y, old.z + step.z, 1.0f};
    SlgUnitGroundPoint g{};
    if (vaulting) {
        // A vault may be above the ground but not below it, and walkability is not asked while
        // crossing.
        if (SlgUnitGetGroundPoint(slgUnit, &next, &g) && g.height > next.y)
            next.y = g.height;
    } else {
        if (!SlgUnitGetGroundPoint(slgUnit, &next, &g) || !(g.attributes & kWalkable))
            return;
        next.y = g.height;
        // Too steep means more than 30 degrees and a rise of more than 1 together, so low steps
        // are climbed however steep they are.
        const float rise = next.y - old.y;
        if (static_cast<int32_t>(atan2f(rise, stepSpeed) * kSlgRadToAngle) > kThirtyDegrees &&
            rise > 1.0f)
            return;
    }
    step.y += stepSpeed * sinf(kSweepLift);
    SvVector push;
    if (SlgUnitBodyPushOut(slgUnit, &next, &push, 0)) {
        // The push is capped at the length of the step, so a crowd can stop a soldier but not
        // throw it further than it walks.
        const float len = length2(push);
        const float limit = length2(step);
        if (len > limit && len > 0.0f)
            push = scaledTo(push, limit);
        next.x += push.x;
        next.z += push.z;
        if (!vaulting)
            next.y += push.y;
    }
    // Measured again after the push, so the gauge pays for the ground covered and not for the step
    // asked for.
    stepSpeed = length2({next.x - old.x, 0.0f, next.z - old.z, 0.0f});
    const int spent = slgUnit->ConsumeMove(stepSpeed * moveCost);
    placeAt(&next);
    frameDistance += asked;
    // The unit is already placed, so the move ends where the last step led.
    if (spent) {
        endReason = 3;
        End();
    }
    if (stepSpeed > 0.0f)
        progressReport();
}

// Phase 4 of routeFollow(): advances framePosition by `m` toward routeTarget, or by the motion
// while vaulting. The unit itself is placed by the caller.
void SlgUnitStateMove::routeWalk(float m, int soldier) {
    SlgUnitRoutePoint* first = slgUnit->routeHead;
    SvVector to = {routeTarget.x - framePosition.x, 0.0f, routeTarget.z - framePosition.z, 0.0f};
    vehicleMoving = 1;
    const int vaulting = soldier && slgUnit->HasStatusBits(kSlgStatusMoveLock);
    SvVector motionStep = {0.0f, 0.0f, 0.0f, 0.0f};
    if (vaulting) {
        // The point where the vault began is stored on its first update only; cornerPending, set
        // below, protects it on the following ones.
        if (!cornerPending)
            cornerPoint = framePosition;
        motionStep = {motionVelocity.x, motionVelocity.y, motionVelocity.z, 0.0f};
        if (!probe.keepHeading) {
            slgUnit->GetRotationRef()->y = probe.vaultHeading;
            slgUnit->MarkMatrixDirty();
        }
        cornerPending = 1;
    } else if (soldier && cornerPending) {
        const SvVector back = scaledTo({cornerPoint.x - slgUnit->GetPositionRef()->x, 0.0f,
                                        cornerPoint.z - slgUnit->GetPositionRef()->z, 0.0f},
                                       1.0f);
        // First update after a vault. If the way back to the start and the way to the target lie
        // less than 90 degrees apart, the target is behind the soldier: the vault has carried it
        // past that point, which is removed.
        const SvVector ahead = scaledTo(to, 1.0f);
        const float dot = std::clamp(back.x * ahead.x + back.z * ahead.z, -1.0f, 1.0f);
        if (static_cast<int32_t>(acosf(dot) * kSlgRadToAngle) < 16384)
            slgUnit->PopRoutePoint();
        routePhase = 1;
        cornerPending = 0;
        return;
    } else if (soldier && first) {
        // Aimed anew on each update, since a push or a vault may have moved the soldier off the
        // straight line.
        routeDirection = scaledTo(to, 1.0f);
        targetYaw = yawOf(routeDirection.x, routeDirection.z);
        currentYaw = unitYaw();
        Turn();
    }
    const float F = length2(to);
    // The target is within reach of this step, so the unit is put exactly on it instead of
    // overshooting.
    if (!vaulting && m >= F) {
        framePosition = routeTarget;
        putOnGround(slgUnit, &framePosition, nullptr);
        frameDistance += F;
        // At the last point the route is over and phase 5 waits for the unit to settle; otherwise
        // the next point is taken up by phase 0 on the next update.
        if (!first || !first->next) {
            slgUnit->ConsumeMove((m - F) * moveCost);
            endReason = 3;
            routePhase = 5;
        } else {
            slgUnit->PopRoutePoint();
            routePhase = 0;
            if (slgUnit->ConsumeMove((m - F) * moveCost)) {
                endReason = 3;
                routePhase = 5;
            }
        }
        return;
    }
    SvVector end;
    SvVector along;
    if (vaulting) {
        const SvVector* p = slgUnit->GetPositionRef();
        // The vault starts from the unit's real position and follows the motion in height as well,
        // held above the ground.
        end = {p->x + motionStep.x, p->y + motionStep.y, p->z + motionStep.z, 1.0f};
        SvVector ground = end;
        putOnGround(slgUnit, &ground, nullptr);
        end.y = std::max(end.y, ground.y);
        along = scaledTo({motionStep.x, 0.0f, motionStep.z, 0.0f}, m);
    } else {
        end = {framePosition.x + routeDirection.x * m, framePosition.y,
               framePosition.z + routeDirection.z * m, 1.0f};
        putOnGround(slgUnit, &end, nullptr);
        along = scaledTo(to, m);
    }
    // When a vault starts, the step is dropped and costs nothing; the motion takes over from the
    // next update.
    const int vault = CheckObstacle(&along);
    int spent = 0;
    if (!vault) {
        framePosition = end;
        frameDistance += m;
        spent = slgUnit->ConsumeMove(m * moveCost);
    }
    if (!spent && slgUnit->routeHead)
        return;
    // An empty gauge does not stop a soldier in the middle of a vault; it lands first, and the
    // route is cleared on a later update.
    if (vault || vaulting)
        return;
    slgUnit->ClearRoute();
    endReason = 3;
    routePhase = 5;
}

// Steps through routePhase: 0 takes a point, 1 aims, 2 turns, 3 starts, 4 walks, 5 waits for rest,
// 6 is done, 7 pauses until Restart().
void SlgUnitStateMove::routeFollow() {
    const int soldier = slgUnit->IsCharacter();
    float m;
    if (soldier) {
        m = sqrtf(motionVelocity.x * motionVelocity.x + motionVelocity.y * motionVelocity.y +
                  motionVelocity.z * motionVelocity.z);
    } else {
        const float drive = vehicle ? vehicle->driveFactor : 1.0f;
        // driveFactor goes from the lowest to the highest speed: with 0.2 and 1.0 a factor of 0.5
        // gives 0.6.
        m = stepSpeed = drive * (maxSpeed - minSpeed) + minSpeed;
    }
    m *= debugFactor();
    // A unit with this hidden flag goes 2.5 an update, whatever its motion or the debug factor
    // say, unless its status keeps it visible.
    if ((slgUnit->GetHiddenFlags() & SlgCollisionObject::kHidden4) &&
        !slgUnit->HasStatusBits(kSlgStatusAlwaysVisible))
        m = stepSpeed = 2.5f;
    vehicleMoving = vehicleTurning = 0;
    // A route that has run out ends with reason 1; reason 3 is set in routeWalk().
    if (!slgUnit->routeHead && routePhase != 5) {
        endReason = 1;
        routePhase = 5;
    }
    // Lets the short phases follow each other in one update, so a unit already facing its next
    // point loses no time between taking it and walking.
    bool go = true;
    while (go) {
        go = false;
        switch (routePhase) {
            case 0: {
                SlgUnitRoutePoint* first = slgUnit->routeHead;
                if (!first) {
                    endReason = 1;
                    routePhase = 5;
                    break;
                }
                // Pauses after a tagged point. Taking a point whose value is not -1 stores the
                // value and counts 1; once it is reached, the next pass through phase 0 goes to 7
                // and resets the count.
                if (tagCount == 1) {
                    routePhase = 7;
                    tagCount = 0;
                    break;
                }
                if (first->value != -1) {
                    routeTag = first->value;
                    ++tagCount;
                }
                routeTarget = {first->x, first->y, first->z, 1.0f};
                const SvVector* p = slgUnit->GetPositionRef();
                routeDirection =
                    scaledTo({routeTarget.x - p->x, 0.0f, routeTarget.z - p->z, 0.0f}, 1.0f);
                routePhase = 1;
                go = true;
                break;
            }
            case 1:
                targetYaw = yawOf(routeDirection.x, routeDirection.z);
                currentYaw = unitYaw();
                routePhase = 2;
                go = true;
                break;
            case 2:
                vehicleTurning = 1;
                // A result below 1 means the heading is reached with part of the update left, so
                // walking begins at once. A full 1 leaves the turn to go on next time.
                if (Turn() < 1.0f) {
                    routePhase = 3;
                    go = true;
                }
                break;
            case 3:
                stepSpeed = minSpeed;
                // Taken from the unit here because routeWalk() builds on framePosition from step
                // to step.
                framePosition = *slgUnit->GetPositionRef();
                routePhase = 4;
                go = true;
                break;
            case 4:
                routeWalk(m, soldier);
                break;
            default:
                break;
        }
    }
    // Done in all phases, so the unit is held at framePosition while it turns or settles.
    placeAt(&framePosition);
    if (!soldier) {
        trackScroll();
        driveMotion(0);
    } else {
        setWalkRate(routePhase == 4 ? 1.0f : 0.0f);
    }
    // Ending waits until the unit has been still for more than 9 frames.
    if (routePhase == 5 && slgUnit->stillFrames > 9) {
        routePhase = 6;
        slgUnit->ClearRoute();
        End();
        if (vehicle)
            vehicle->SetTrackSpeeds(0.0f, 0.0f);
    }
    progressReport();
}

// Follows requests from another machine. Between two requests the unit goes on in the direction of
// the last one, and neither walkability nor other bodies are tested.
void SlgUnitStateMove::remoteMove() {
    const SvVector* p = slgUnit->GetPositionRef();
    SvVector to = {requestPosition.x - p->x, 0.0f, requestPosition.z - p->z, 0.0f};
    const float D = length2(to);
    // Fixed when the request comes in. Taken anew on each update it would swing round as the unit
    // passed the point.
    if (newRequest)
        requestDirection = to;
    const int vaulting = slgUnit->HasStatusBits(kSlgStatusMoveLock);
    SvVector dir;
    if (vaulting) {
        dir = {motionVelocity.x, 0.0f, motionVelocity.z, 0.0f};
        maxSpeed = length2(dir);
    } else {
        dir = requestDirection;
        lastInput = dir;
    }
    stepSpeed = maxSpeed * debugFactor();
    // The last stretch is shortened to what remains, so the unit does not overshoot. The move ends
    // there only if no more requests are expected.
    if (D < stepSpeed) {
        stepSpeed = D;
        if (lastRequest)
            endReason = 1;
    }
    SvVector step = scaledTo({dir.x, 0.0f, dir.z, 0.0f}, stepSpeed);
    CheckObstacle(&step);
    step.y = motionVelocity.y;
    bool moves = true;
    if (!vaulting) {
        currentYaw = unitYaw();
        // Without a new request the present heading is kept, so Turn() has nothing to do.
        targetYaw = newRequest && length2(dir) > 0.0f ? yawOf(dir.x, dir.z) : currentYaw;
        Turn();
        moves = std::abs(wrapAngle(targetYaw - currentYaw)) < kSixtyDegrees;
    }
    if (moves && !(status & kStatusCompleted)) {
        frameDistance += stepSpeed;
        SvVector next = {p->x + step.x, p->y + step.y, p->z + step.z, 1.0f};
        SvVector ground = next;
        putOnGround(slgUnit, &ground, nullptr);
        // In a vault the height of the motion counts, with the ground as lower limit; otherwise
        // the unit sits on the ground.
        next.y = vaulting ? std::max(next.y, ground.y) : ground.y;
        placeAt(&next);
    }
    if (endReason == 1) {
        targetYaw = requestRotation[1];
        currentYaw = unitYaw();
        // A full turn as step reaches any heading in one call, as a wrapped difference is at most
        // 32768. Position and yaw then match the request exactly, so small errors do not add up
        // between machines.
        TurnTowardYaw(65536);
        SvVector at = requestPosition;
        putOnGround(slgUnit, &at, nullptr);
        placeAt(&at);
        End();
    }
}

void SlgUnitStateMove::driveMotion(int reverse) {
    if (!vehicle)
        return;
    // Going forward sets 4 first and 1 after that; reverse sets 5, then 2; turning alone sets 3.
    // From 3, driving forward gives 4 on the first update and 1 from the second on. At rest the
    // motion is left as it is.
    const int32_t s = vehicle->GetMoveMotion();
    if (vehicleMoving && reverse)
        vehicle->SetMoveMotion(s == 5 || s == 2 ? 2 : 5);
    else if (vehicleMoving)
        vehicle->SetMoveMotion(s == 4 || s == 1 ? 1 : 4);
    else if (vehicleTurning)
        vehicle->SetMoveMotion(3);
}

// Drives by the stick or after requests. Heading, speed and direction of travel are worked out
// first, then the turn is tested and undone if it hits a body, then the drive, and last the hull
// is tilted to the ground.
void SlgUnitStateMove::vehicleMove(int operated) {
    const SvVector saved = *slgUnit->GetPositionRef();
    const SvRot savedRot = *slgUnit->GetRotationRef();
    currentYaw = savedRot.y;
    // How far off the heading may be while driving: 45 degrees once moving, 22.5 from rest. The
    // gap keeps a vehicle near the limit from switching between driving and turning.
    const int32_t T = wasMoving ? 8192 : 4096;
    const float drive = vehicle ? vehicle->driveFactor : 1.0f;
    // The largest turn in this update, in whole angle units because it is used as an integer limit
    // below.
    float R = std::trunc(static_cast<float>(turnStep) * drive * frameTime());
    SvVector dir = {0.0f, 0.0f, 0.0f, 0.0f};
    int stop = 0;
    int idleStick = 0;
    int inPlace = 0;
    float D = 0.0f;
    if (operated) {
        SlgGetCameraRelativeStick(&dir);
        if (length2(dir) < 0.001f) {
            SlgMovementVector(&dir, 2);
            idleStick = 1;
        }
        stop = length2(dir) < 0.001f;
    } else {
        const SvVector to = {requestPosition.x - saved.x, 0.0f, requestPosition.z - saved.z, 0.0f};
        D = length2(to);
        if (newRequest)
            requestDirection = to;
        // The vehicle is at its point but faces wrongly: a direction is made from the requested
        // yaw so that it can turn there without driving.
        if (D < 0.001f && wrapAngle(requestRotation[1] - currentYaw) != 0) {
            const float a = static_cast<float>(requestRotation[1]) / kSlgRadToAngle;
            requestDirection = {sinf(a), 0.0f, cosf(a), 0.0f};
            inPlace = 1;
        }
        dir = requestDirection;
        lastInput = dir;
        // At rest only if no request is to follow and both position and heading are reached.
        stop = lastRequest && D < 0.001f && !inPlace;
    }
    int32_t d = 0;
    int reverse = 0;
    if (stop) {
        stepSpeed = 0.0f;
        vehicleMoving = 0;
        targetYaw = currentYaw;
        vehicleTurning = 0;
        if (vehicle)
            vehicle->SetTrackSpeeds(0.0f, 0.0f);
        if (!operated && lastRequest)
            endReason = 1;
    } else {
        const float span = maxSpeed - minSpeed;
        // Without real stick input the vehicle creeps at minSpeed and turns more slowly in
        // proportion: with speeds 0.2 and 1.0 a limit of 364 becomes 91.
        if (idleStick) {
            stepSpeed = minSpeed;
            if (span > 0.0f)
                R *= minSpeed / span;
        } else {
            stepSpeed = std::min(length2(dir), 1.0f) * drive * span + minSpeed;
        }
        targetYaw = yawOf(dir.x, dir.z);
        d = wrapAngle(targetYaw - currentYaw);
        // A difference smaller than one turning step is ignored, which keeps the hull from
        // trembling about its target.
        if (static_cast<float>(std::abs(d)) < R) {
            d = 0;
            targetYaw = currentYaw;
        }
        // Within T of the heading it drives forward, within T of the opposite heading it reverses,
        // and in between it turns on the spot. With T = 4096 and d = 30000, above 28672, it
        // reverses.
        if (std::abs(d) >= T || inPlace) {
            if (std::abs(d) < 32768 - T || inPlace) {
                vehicleMoving = 0;
            } else {
                vehicleMoving = 1;
                reverse = 1;
                d = wrapAngle(-d);
            }
        } else {
            vehicleMoving = 1;
        }
        vehicleTurning = d != 0;
    }
    driveMotion(reverse);
    const auto r = static_cast<int32_t>(R);
    // In reverse the rear is turned toward the target. With the target 30000 away, adding half a
    // turn wraps to -2768, so the hull turns the short way, limited to r.
    const int32_t yawStep =
        std::clamp(wrapAngle(targetYaw + (reverse ? 32768 : 0) - currentYaw), -r, r);
    currentYaw = wrapAngle(currentYaw + yawStep);
    wasMoving = vehicleMoving;
    if (!(status & kStatusCompleted)) {
        SvVector next = saved;
        if (vehicleMoving) {
            // Speed falls as the heading gets worse, from full when aligned to 0 at the limit T.
            // Forward with T = 8192 and d = 2048 leaves three quarters.
            if (reverse)
                stepSpeed *= (static_cast<float>(std::abs(d)) - static_cast<float>(32768 - T)) /
                             static_cast<float>(T);
            else
                stepSpeed *= (static_cast<float>(std::abs(d)) - static_cast<float>(T)) /
                             static_cast<float>(-T);
            float len = stepSpeed * frameTime();
            if (!operated) {
                // Not beyond the requested point.
                len = std::min(len, D);
                if (stop) {
                    stepSpeed = 0.0f;
                    endReason = 1;
                }
            }
            const SvVector n = scaledTo({dir.x, 0.0f, dir.z, 0.0f}, 1.0f);
            next = {saved.x + n.x * len, saved.y, saved.z + n.z * len, 1.0f};
            // Set before trackScroll(), which measures the tracks about framePosition.
            framePosition = next;
            trackScroll();
        }
        if (vehicleTurning && yawStep != 0) {
            SvRot* rot = slgUnit->GetRotationRef();
            rot->y = wrapAngle(rot->y + yawStep);
            slgUnit->MarkMatrixDirty();
            SvVector push;
            // The turn is already applied when bodies are tested, and is taken back below if there
            // is an overlap; only a turn that stands is paid for.
            if (!SlgUnitBodyPushOut(slgUnit, slgUnit->GetPositionRef(), &push, 0)) {
                if (operated) {
                    // Turning costs by the degree: 364 units are about 2 degrees, times turnCost.
                    const float degrees =
                        static_cast<float>(std::abs(yawStep)) * (360.0f / 65536.0f);
                    if (slgUnit->ConsumeMove(degrees * turnCost)) {
                        endReason = 3;
                        End();
                    }
                }
            } else {
                rot->y = wrapAngle(rot->y - yawStep);
                currentYaw = wrapAngle(currentYaw - yawStep);
                slgUnit->MarkMatrixDirty();
            }
        }
        if (vehicleMoving && operated) {
            SlgUnitGroundPoint g{};
            // Ground a vehicle cannot use marks the unit as blocked and leaves it where it is; the
            // mark goes with the next successful step.
            if (!SlgUnitGetGroundPoint(slgUnit, &next, &g) || !(g.attributes & kDrivable)) {
                slgUnit->unitFlags |= kBlocked;
            } else {
                SvVector push;
                int refused = 0;
                // The vehicle may slide off one obstacle, by no more than its own step. If the
                // pushed place overlaps something too, position and rotation go back to the start
                // of the update.
                if (SlgUnitBodyPushOut(slgUnit, &next, &push, 1)) {
                    const float limit = length2({next.x - saved.x, 0.0f, next.z - saved.z, 0.0f});
                    if (length2(push) > limit)
                        push = scaledTo(push, limit);
                    next.x += push.x;
                    next.z += push.z;
                    SvVector again;
                    refused = SlgUnitBodyPushOut(slgUnit, &next, &again, 1) != 0;
                }
                if (refused) {
                    placeAt(&saved);
                    *slgUnit->GetRotationRef() = savedRot;
                } else {
                    putOnGround(slgUnit, &next, nullptr);
                    // After the push, so a vehicle held back pays only for the way it really made.
                    const float paid = length2({next.x - saved.x, 0.0f, next.z - saved.z, 0.0f});
                    if (slgUnit->ConsumeMove(paid * moveCost)) {
                        endReason = 3;
                        End();
                    }
                    placeAt(&next);
                    slgUnit->unitFlags &= ~kBlocked;
                    framePosition = next;
                }
            }
        } else if (vehicleMoving) {
            // Driven by requests, the vehicle takes no ground or body test here and pays nothing;
            // the gauge comes with the request.
            putOnGround(slgUnit, &next, nullptr);
            placeAt(&next);
            framePosition = next;
        }
        if (vehicleMoving || vehicleTurning)
            progressReport();
    }
    // groundTilt() works from framePosition, which has to be the real position when nothing was
    // driven.
    if (!vehicleMoving)
        framePosition = *slgUnit->GetPositionRef();
    groundTilt(&saved, &savedRot);
    // Last, so the final tilt is in place before the state completes.
    if (endReason == 1 && !(status & kStatusCompleted))
        End();
}

namespace {
// One tilt axis: the speed grows by 100 a frame toward the target (reset when it points the
// wrong way); the angle stops at the target.
void tiltToward(int32_t* angle, int32_t* speed, int32_t target) {
    // From 0 toward 250 the first call gives 100; the second adds 200, passes the target and stops
    // at 250 with speed 0.
    if (*angle < target) {
        if (*speed < 0)
            *speed = 0;
        *speed += 100;
        *angle += *speed;
        if (*angle >= target) {
            *angle = target;
            *speed = 0;
        }
    } else if (*angle > target) {
        if (*speed > 0)
            *speed = 0;
        *speed -= 100;
        *angle += *speed;
        if (*angle <= target) {
            *angle = target;
            *speed = 0;
        }
    }
}
}  // namespace

// Samples the ground 12 ahead and behind and 10 to each side, and leans the hull toward those
// slopes.
void SlgUnitStateMove::groundTilt(const SvVector* savedPosition, const SvRot* savedRotation) {
    const int32_t yaw = slgUnit->GetRotationRef()->y;
    const float a = static_cast<float>(yaw) / kSlgRadToAngle;
    const float s = sinf(a);
    const float c = cosf(a);
    auto heightAt = [&](float dx, float dz) {
        SvVector q = {framePosition.x + dx, framePosition.y, framePosition.z + dz, 1.0f};
        putOnGround(slgUnit, &q, nullptr);
        return q.y;
    };
    const float ahead = heightAt(s * 12.0f, c * 12.0f);
    const float behind = heightAt(-s * 12.0f, -c * 12.0f);
    SvVector at = framePosition;
    // The hull is raised to the mean of front and rear when the ground dips between them, but is
    // not lowered over a crest. Heights 4 and 2 about a centre at 2 lift it to 3.
    if (ahead + behind > 2.0f * at.y)
        at.y = (ahead + behind) * 0.5f;
    tiltToward(&pitch, &pitchSpeed,
               static_cast<int32_t>(atan2f(behind - ahead, 24.0f) * kSlgRadToAngle));
    const float minus = heightAt(c * 10.0f, -s * 10.0f);
    const float plus = heightAt(-c * 10.0f, s * 10.0f);
    tiltToward(&roll, &rollSpeed,
               static_cast<int32_t>(atan2f(minus - plus, 20.0f) * kSlgRadToAngle));
    placeAt(&at);
    SvRot* r = slgUnit->GetRotationRef();
    r->x = pitch;
    r->z = roll;
    SvVector push;
    // Raising the hull can bring it into another body, so the whole step may still be undone. A
    // vehicle that has not moved is left alone, for going back would not free it.
    if (SlgUnitBodyPushOut(slgUnit, &at, &push, 0) && savedPosition && savedRotation &&
        (at.x != savedPosition->x || at.z != savedPosition->z)) {
        placeAt(savedPosition);
        *r = *savedRotation;
    }
    slgUnit->MarkMatrixDirty();
}

// Works out how far each track ran from the angle its side point has swept about the present
// centre since the last call, so driving and turning are both covered.
void SlgUnitStateMove::trackScroll() {
    const int32_t yaw = slgUnit->GetRotationRef()->y;
    const float a = static_cast<float>(yaw) / kSlgRadToAngle;
    const SvVector side = {-cosf(a) * 10.0f, 0.0f, sinf(a) * 10.0f, 0.0f};
    const SvVector P = {framePosition.x + side.x, framePosition.y, framePosition.z + side.z, 1.0f};
    const SvVector Q = {framePosition.x - side.x, framePosition.y, framePosition.z - side.z, 1.0f};
    if (vehicle && stepSpeed > 0.0f) {
        auto travel = [&](const SvVector& now, const SvVector& before) {
            // The old point is seen from the new centre, which is what makes straight driving show
            // up as an angle.
            const int32_t was = yawOf(before.z - framePosition.z, before.x - framePosition.x);
            const int32_t is = yawOf(now.z - framePosition.z, now.x - framePosition.x);
            return static_cast<float>(wrapAngle(is - was)) / kSlgRadToAngle * 0.4f;
        };
        const float right = travel(P, sidePoints[0]);
        const float left = travel(Q, sidePoints[1]);
        auto wrap01 = [](float v) {
            // Brings the scroll back into 0 to 1 in at most ten steps, which bounds the loop for
            // very large values.
            for (int i = 0; i < 10 && v >= 1.0f; ++i)
                v -= 1.0f;
            for (int i = 0; i < 10 && v < 0.0f; ++i)
                v += 1.0f;
            return v;
        };
        // Driving straight ahead sweeps the two sides in opposite senses; subtracting one and
        // adding the other makes both tracks run the same way.
        vehicle->trackScroll[0] = wrap01(vehicle->trackScroll[0] - right);
        vehicle->trackScroll[1] = wrap01(vehicle->trackScroll[1] + left);
        vehicle->SetTrackSpeeds(right, left);
    }
    // Stored even at rest, so the next comparison starts from the latest position.
    sidePoints[0] = P;
    sidePoints[1] = Q;
}

// ---- Ending ----

void SlgUnitStateMove::Restart() {
    // Takes up a move again after an end or a pause in phase 7: phase 0 reads the next route
    // point. The route itself and the gauge are not touched.
    endReason = 0;
    routePhase = 0;
    status &= ~kStatusCompleted;
    completed = 0;
}

// The behaviour's movement rate, which its stand and walk conditions read: the stick's
// magnitude for a soldier operated here, 1 while a soldier walks toward its route point or
// move request.
void SlgUnitStateMove::setWalkRate(float rate) {
    if (CBmBhvMotUnit* unit = behaviour ? behaviour->GetBhvUnit() : nullptr)
        unit->SetMoveRate(rate);
}

// After completing, the unit is asked to go over to staying.
void SlgUnitStateMove::End() {
    Complete();
    SlgRequestStay(slgUnit, 0);
}
