/*
 * Steps a turreted vehicle's aim, fire, smoke, exit, hatch and track sequences, its dust and its
 * engine sound. Phase1Begin advances timers, angles and motions before the base class's phase;
 * Phase2Begin writes the turret angles onto the nodes after the base's, and Draw reads the muzzle
 * matrices from that pose. Targets and sequence starts are kept as state for the steps to consume.
 * SetupResources hangs the parts and then looks up the nodes; until then the node indices are -1,
 * and pose writes and matrix reads through them do nothing.
 */
#include "tarn/slg/unit/SlgTurretVehicle.h"

#include <cmath>

#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The order is the index into nodes, so it must agree with kTurretYawNode, kGunNode and the two
// muzzle constants.
constexpr uint32_t kNodeIds[SlgTurretVehicle::kNodeCount] = {
    0x1214111, 0x1210111, 0x3212121, 0x1215111, 0x1216121, 0x4212121, 0x4213121, 0x4214121};
constexpr int32_t kMoveState = 10005;
constexpr int32_t kExitEffect = 27;
constexpr int32_t kSmokeEffect = 72;
constexpr int32_t kExitSound = 300072;
constexpr int32_t kEngineSound = 301035;

// Indices looked up in the turret part when it exists.
bool onTurretPart(int32_t index) {
    // Index 1, the yaw node, is absent because it is looked up in the body even when there is a
    // turret part.
    return index == 2 || index == 4 || index == 5 || index == 6;
}

float speedRatio(float v) {
    return std::fabs(v / kSlgTrackSpeedReference);
}

// One angle toward its target: snaps inside the step, else moves by the step the short way.
int32_t turnToward(int32_t current, int32_t target, int32_t step) {
    // The wrapped difference picks the direction. From 0x0100 to 0xFF00 it is 0x0200, under half a
    // turn, so a step of 0x80 goes down to 0x0080 and on through zero.
    const int32_t d = (current - target) & 0xffff;
    if (d < step || d > 0x10000 - step)
        return target;
    return (d < 0x8000 ? current - step : current + step) & 0xffff;
}

int32_t toTurn(float radians) {
    return static_cast<int32_t>(radians * kSlgRadToAngle);
}

}  // namespace

int32_t SlgGetDustEffect(int32_t groundCode) {
    // As unsigned, a negative code such as the initial -1 becomes a huge number and lands in the
    // default case.
    switch (static_cast<uint32_t>(groundCode)) {
        case 0:
        case 3:
        case 4:
        case 5:
        case 8:
        case 9:
            return 30;
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
            return 58;
        default:
            return -1;
    }
}

SlgTurretVehicle::SlgTurretVehicle(Task* parent, BmMember* m) : SlgVehicle(parent, m) {
    SetTag(YqMakeTag("SVCL"));
}

SlgTurretVehicle::~SlgTurretVehicle() {
    // releaseModels nulls its pointers and Kill resets engineSe, so after a Kill there is nothing
    // left here to release or stop.
    releaseModels();
    if (engineSe != -1)
        BmSound::StopSe(engineSe);
}

void SlgTurretVehicle::releaseModels() {
    // Model objects belong to the graphics object manager: they are released, never deleted.
    if (bodyModel2)
        bodyModel2->Release();
    bodyModel2 = nullptr;
    for (SvModelObject*& p : parts) {
        if (p)
            p->Release();
        p = nullptr;
    }
}

float SlgTurretVehicle::frameStep() const {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

int32_t SlgTurretVehicle::turnSpeed() const {
    const BmUnitLink* l = GetLink();
    const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr;
    // Without a vehicle record the speed is 0, which StepTurret raises to its minimum step.
    return v ? v->turnLimitB : 0;
}

// ---- Effects and motions (the battle's servers) ----

int SlgTurretVehicle::HasEffects() const {
    return SlgEffectManager::GetInstance() != nullptr;
}

int32_t SlgTurretVehicle::StartUnitEffect(int32_t effectId, int32_t a, int32_t b, int32_t c) {
    SlgEffectManager* e = SlgEffectManager::GetInstance();
    return e ? e->CreateEffectOnUnit(effectId, this, 0, a, b, c) : -1;
}

void SlgTurretVehicle::StopEffect(int32_t handle, int fade, float frames) {
    if (SlgEffectManager* e = SlgEffectManager::GetInstance())
        e->StopEffect(handle, fade, 0, frames);
}

int SlgTurretVehicle::IsEffectEnded(int32_t handle) {
    SlgEffectManager* e = SlgEffectManager::GetInstance();
    // With no manager a handle counts as ended, so a step that waits for an effect does not wait
    // forever.
    return e ? e->IsEffectEnd(handle) : 1;
}

void SlgTurretVehicle::StartChargeEffect(const BmWeaponEntry*) {
    // The effect manager has no charge effect yet: nothing starts.
}

SvMotion* SlgTurretVehicle::GetPackageMotion(int32_t, int32_t) {
    return nullptr;
}

// ---- Turret ----

int32_t SlgTurretVehicle::GetBodyYaw() {
    return SlgGetNodeYaw(GetMatrix()) & 0xffff;
}

int32_t SlgTurretVehicle::GetTurretAngles(int32_t* yaw, int32_t* pitch) {
    const int32_t body = GetBodyYaw();
    // The turret yaw is held relative to the body: body 0xF000 plus turret 0x2000 wraps to world
    // yaw 0x1000. The pitch is handed out as stored.
    if (yaw)
        *yaw = (body + turretYaw) & 0xffff;
    if (pitch)
        *pitch = gunPitch;
    return body;
}

void SlgTurretVehicle::SetTurretTarget(int32_t worldYaw, int32_t pitch) {
    // The body yaw is taken out at the time of the call. If the body turns afterwards the target
    // turns with it, so a caller that wants to hold a world direction must set it again.
    turretYawTarget = (worldYaw - GetBodyYaw()) & 0xffff;
    gunPitchTarget = pitch & 0xffff;
}

void SlgTurretVehicle::SetTurretAngles(int32_t worldYaw, int32_t pitch) {
    SetTurretTarget(worldYaw, pitch);
    // Copying the targets into the current angles leaves no turn for StepTurret to make.
    turretYaw = turretYawTarget;
    gunPitch = gunPitchTarget;
}

void SlgTurretVehicle::AimTurretAlong(const SvVector* direction) {
    if (!direction)
        return;
    const float len = std::sqrt(direction->x * direction->x + direction->y * direction->y +
                                direction->z * direction->z);
    // A zero vector has no direction, and dividing by its length would give invalid numbers, so
    // the previous target stays.
    if (len <= 0.0f)
        return;
    SvVector d = {direction->x / len, direction->y / len, direction->z / len, 0.0f};
    SvMatrix inv;
    // If the matrix cannot be inverted, the direction is used as it is, in world axes.
    if (!SvMtxInverse(&inv, GetMatrix()))
        SvMtxIdentity(&inv);
    SvVector local;
    SvMtxTransformVector(&local, &inv, &d);
    // Zero yaw points along local +z and a quarter turn along +x. The pitch below is negated
    // before it is masked, so aiming upward gives a value just under 65536 for a small angle.
    turretYawTarget = toTurn(std::atan2(local.x, local.z)) & 0xffff;
    gunPitchTarget =
        -toTurn(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z))) & 0xffff;
}

void SlgTurretVehicle::ClearTurretTarget() {
    turretYawTarget = 0;
    gunPitchTarget = 0;
}

int SlgTurretVehicle::IsTurretAligned(float toleranceDegrees) const {
    // The tolerance is the full width of the window, half to each side: 10 degrees gives 910 units
    // either way. It applies to the yaw alone, as the pitch has to match exactly.
    const int32_t a = static_cast<int32_t>(toleranceDegrees * 0.5f * 65536.0f / 360.0f) & 0xffff;
    const int32_t d = (turretYaw - turretYawTarget) & 0xffff;
    if (a < d && d < 0xffff - a)
        return 0;
    return gunPitch == gunPitchTarget;
}

void SlgTurretVehicle::StepTurret(float step) {
    if (IsTurretAligned(0.0f))
        return;
    int32_t s = static_cast<int32_t>(static_cast<float>(turnSpeed()) * step) & 0xffff;
    // The floor of 100 units keeps the turret moving when the speed or the frame step is tiny or
    // zero. A speed of 300 at step 0.5 gives 150 for the turret and 75 for the gun; a speed of 0
    // gives 100 and 50.
    if (s < 100)
        s = 100;
    turretStep = s;
    gunStep = s / 2;
    turretYaw = turnToward(turretYaw, turretYawTarget, turretStep);
    gunPitch = turnToward(gunPitch, gunPitchTarget, gunStep);
}

SvModelObject* SlgTurretVehicle::GetTurretModel() const {
    return parts[0] ? parts[0] : GetModelObject();
}

void SlgTurretVehicle::LookUpNodes() {
    SvModel* body = GetModel();
    SvModel* turret = parts[0] ? parts[0]->block.model : nullptr;
    for (int32_t i = 0; i < kNodeCount; ++i) {
        // When the turret part exists but has no model, its nodes become -1 and are not searched
        // for in the body instead.
        SvModel* in = onTurretPart(i) && parts[0] ? turret : body;
        const int found = in ? in->FindNodeIndex(kNodeIds[i]) : -1;
        // The table holds signed bytes, so an index of 128 or more cannot be stored and counts as
        // not found.
        nodes[i] = static_cast<int8_t>(found >= 0 && found < 128 ? found : -1);
    }
}

void SlgTurretVehicle::writeNodeRotation(int32_t index, int axis, int32_t angle) {
    const int32_t node = nodes[index];
    if (node < 0)
        return;
    SvVector a = {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, 0.0f, 0.0f};
    SvQuat q;
    SvQuatFromAxisAngle(&q, &a, angle);
    if (onTurretPart(index) && parts[0]) {
        SvJointPose p;
        // The joint's present pose is read first so that only the rotation is replaced and the
        // rest of the pose stays.
        if (parts[0]->GetNodePose(&p, node)) {
            p.r = q;
            parts[0]->SetNodePose(node, &p, 0x4000);
        }
        return;
    }
    SetNodeRotation(node, &q);
}

void SlgTurretVehicle::poseTurret() {
    writeNodeRotation(kTurretYawNode, 1, turretYaw);
    writeNodeRotation(kGunNode, 0, gunPitch);
}

void SlgTurretVehicle::EvaluatePose() {
    SlgVehicle::EvaluatePose();
    poseTurret();
}

// Answers 0 and leaves the output untouched when the node or its matrix is missing, so callers
// must supply their own fallback.
int SlgTurretVehicle::nodeMatrix(int32_t index, SvMatrix* out) {
    const int32_t node = nodes[index];
    if (node < 0)
        return 0;
    if (onTurretPart(index) && parts[0]) {
        const SvMatrix* m = parts[0]->GetNodeMatrix(node);
        if (!m)
            return 0;
        // The part's node matrix does not include the body joint that turns the part, so it is
        // combined with the yaw node's matrix. Without that node the part's matrix stands alone.
        const SvMatrix* yaw =
            nodes[kTurretYawNode] >= 0 ? GetNodeMatrix(nodes[kTurretYawNode]) : nullptr;
        if (yaw)
            SvMtxMultiply(out, m, yaw);
        else
            *out = *m;
        return 1;
    }
    const SvMatrix* m = GetNodeMatrix(node);
    if (!m)
        return 0;
    *out = *m;
    return 1;
}

void SlgTurretVehicle::GetTurretMatrix(int32_t worldYaw, int32_t pitch, SvMatrix* out) {
    if (!out)
        return;
    // The live nodes are posed to get the answer and keep that pose until the turret is next posed
    // from the stored angles. turretYaw and gunPitch themselves do not change.
    writeNodeRotation(kTurretYawNode, 1, (worldYaw - GetBodyYaw()) & 0xffff);
    writeNodeRotation(kGunNode, 0, pitch & 0xffff);
    if (!nodeMatrix(kMainMuzzleNode, out))
        SvMtxIdentity(out);
}

void SlgTurretVehicle::GetMuzzleTransform(SvMatrix* out, SvVector* pivotOnBarrel,
                                          SvVector* direction) {
    SvMatrix m;
    if (!nodeMatrix(kMainMuzzleNode, &m))
        SvMtxIdentity(&m);
    const SvVector forward = {0.0f, 0.0f, 1.0f, 0.0f};
    SvVector d;
    SvMtxTransformVector(&d, &m, &forward);
    // Normalising removes any scale in the matrix; a degenerate matrix falls back to +z.
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0.0f)
        d = {d.x / len, d.y / len, d.z / len, 0.0f};
    else
        d = forward;
    SvVector muzzle;
    SvMtxGetTranslation(&muzzle, &m);
    // The muzzle itself is the pivot when there is no yaw node.
    SvVector pivot = muzzle;
    SvMatrix yaw;
    if (nodes[kTurretYawNode] >= 0) {
        if (const SvMatrix* y = GetNodeMatrix(nodes[kTurretYawNode])) {
            yaw = *y;
            SvVector at;
            SvMtxGetTranslation(&at, &yaw);
            // Projects the yaw node's origin onto the barrel line, which gives the point of the
            // line nearest to it. With the muzzle at (0, 2, 5), direction (0, 0, 1) and the origin
            // at (0, 1.5, 1), t is -4 and the pivot is (0, 2, 1).
            const float t =
                (at.x - muzzle.x) * d.x + (at.y - muzzle.y) * d.y + (at.z - muzzle.z) * d.z;
            pivot = {muzzle.x + d.x * t, muzzle.y + d.y * t, muzzle.z + d.z * t, 1.0f};
        }
    }
    if (out)
        *out = m;
    if (pivotOnBarrel)
        *pivotOnBarrel = {pivot.x, pivot.y, pivot.z, 1.0f};
    if (direction)
        *direction = d;
}

// ---- Sequences ----

void SlgTurretVehicle::StartFireMotion(const BmWeaponEntry* weapon) {
    // Without a weapon record the type is 24, the one StepFire ends by the motion and not by
    // fireDuration. A type outside 0..50 returns before any state changes, so a fire already
    // running goes on.
    const int32_t type = weapon && weapon->record ? BmRd32(weapon->record, 16) : 24;
    if (type < 0 || type > 50)
        return;
    fireType = type;
    fireActive = 1;
    fireTime = 0.0f;
    switch (type) {
        case 5:
        case 6:
        case 7:
        case 8:
        case 26:
        case 37:
        case 42:
        case 43:
        case 44: {
            const BmUnitLink* l = GetLink();
            const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr;
            // These types take their length from the vehicle's record, not the weapon's, or 5
            // frames when there is none.
            fireDuration = v && v->record ? BmRdF(v->record, 52) : 5.0f;
            fireThreshold = 0.0f;
            break;
        }
        case 35:
        case 36:
        case 40:
            fireDuration = 230.0f;
            // StepFire only counts time up to the threshold, and IsFireThresholdPassed turns true
            // at frame 144 of the 230.
            fireThreshold = 144.0f;
            StartChargeEffect(weapon);
            break;
        default:
            fireDuration = 30.0f;
            fireThreshold = 0.0f;
            break;
    }
}

void SlgTurretVehicle::StopLoopedFire() {
    // Type 26 is the one that StepFire restarts at the end of its duration, so it needs an outside
    // stop; the others run out by themselves.
    if (fireType != 26)
        return;
    fireActive = 0;
    fireTime = 0.0f;
}

void SlgTurretVehicle::StartExitSequence() {
    exitActive = 1;
    exitTime = 0.0f;
    exitStarted_ = 0;
    // Exit and smoke share this handle, so a running effect is stopped here before StepExit stores
    // its own.
    if (sequenceEffect != -1) {
        StopEffect(sequenceEffect, 0, 0.0f);
        sequenceEffect = -1;
    }
}

void SlgTurretVehicle::StartSmokeSequence() {
    fireType = 0;
    fireTime = 0.0f;
    // fireActive is set too, so IsFiring also answers yes during smoke. Phase1Begin tests
    // smokeActive first, which keeps StepFire from advancing the same timer.
    fireActive = 1;
    smokeActive = 1;
}

void SlgTurretVehicle::StartHatchMotion() {
    hatchTime = 0.0f;
    hatchState = 1;
}

void SlgTurretVehicle::StepExit(float step) {
    if (!exitActive)
        return;
    // The first step only starts the effect and the sound; exitTime begins to count on the next
    // one.
    if (!exitStarted_) {
        exitStarted_ = 1;
        sequenceEffect = StartUnitEffect(kExitEffect, 1, 1, 0);
        const SvVector* p = GetPositionRef();
        const float at[3] = {p->x, p->y, p->z};
        BmSound::PlaySe3D(kExitSound, at, 0, 2, 1.0f, 0.0f);
        return;
    }
    exitTime += step;
    if (exitTime >= 30.0f && exitTime < 31.0f) {
        hidden = 1;
        return;
    }
    if (sequenceEffect == -1 || IsEffectEnded(sequenceEffect)) {
        if (sequenceEffect != -1)
            StopEffect(sequenceEffect, 0, 0.0f);
        sequenceEffect = -1;
        exitActive = 0;
    }
}

void SlgTurretVehicle::StepDust() {
    if (!HasEffects())
        return;
    const float side = speedRatio(sideSpeed), forward = speedRatio(forwardSpeed);
    if (dustEffect == -1) {
        dustFading_ = 0;
        // Dust starts when either speed reaches 0.3 of the reference but fades only when both are
        // at 0.2 or less. At 0.25 a running effect goes on and a new one does not start, which
        // avoids flicker around a single limit.
        if (side < 0.3f && forward < 0.3f)
            return;
        const int32_t effect = SlgGetDustEffect(groundCode);
        if (effect == -1)
            return;
        dustEffect = StartUnitEffect(effect, 1, 1, 0);
        dustGround = groundCode;
        return;
    }
    if (IsEffectEnded(dustEffect)) {
        StopEffect(dustEffect, 0, 0.0f);
        dustEffect = -1;
        dustFading_ = 0;
        return;
    }
    // A change of ground also fades the effect. The handle is kept until the fade has ended, so
    // dust for the new ground starts only after that.
    if (!dustFading_ && ((side <= 0.2f && forward <= 0.2f) || groundCode != dustGround)) {
        StopEffect(dustEffect, 1, 60.0f);
        dustFading_ = 1;
    }
}

void SlgTurretVehicle::StepSmoke(float step) {
    // At time zero a handle can only be left from an earlier sequence. It is stopped in this step,
    // and the smoke starts in the next.
    if (fireTime <= 0.0f && sequenceEffect != -1) {
        StopEffect(sequenceEffect, 0, 0.0f);
        sequenceEffect = -1;
        return;
    }
    if (sequenceEffect == -1)
        sequenceEffect = StartUnitEffect(kSmokeEffect, 1, 1, 0);
    // Without an effect manager nothing can run: the sequence still ends on time.
    if ((sequenceEffect != -1 || !HasEffects()) && fireTime > 180.0f) {
        fireActive = 0;
        smokeActive = 0;
        fireTime = 0.0f;
        return;
    }
    fireTime += step;
}

void SlgTurretVehicle::StepFire(float step) {
    if (fireTime < fireThreshold) {
        fireTime += step;
        return;
    }
    if (fireType != 24) {
        fireTime += step;
        if (fireTime >= fireDuration) {
            fireTime = 0.0f;
            // Type 26 keeps fireActive while its timer returns to 0, which makes it loop.
            if (fireType != 26)
                fireActive = 0;
        }
        return;
    }
    const KdMotionPlayer* mp = motionController;
    // Without a motion player the length is 0, so a type 24 fire started at time 0 ends on its
    // second step.
    const float length = mp ? mp->Main().length : 0.0f;
    const bool ended = mp && (mp->Main().flags & KdMotionPlayer::kEnded);
    if (fireTime > length || ended) {
        if (motionController)
            motionController->SetMainSpeed(0.0f);
        fireTime = 0.0f;
        fireActive = 0;
        return;
    }
    fireTime += step;
}

void SlgTurretVehicle::StepTrackMotion() {
    KdMotionPlayer* mp = motionController;
    if (!mp)
        return;
    if (currentMoveMotion >= 1 && currentMoveMotion <= 3)
        mp->SetMainType(forwardSpeed < 0.0f ? 4 : 2);
    float rate = 1.0f;
    // The tracks play at the vehicle's share of the reference speed: half the reference gives 0.5,
    // and anything above it stays at 1.
    if (currentMoveMotion >= 1 && currentMoveMotion <= 5)
        rate = std::fmin(speedRatio(forwardSpeed), 1.0f);
    if (moveMotion == 0 && motionPlayMode == 2)
        rate = 0.0f;
    mp->SetMainSpeed(rate);
    if (moveMotion == currentMoveMotion)
        return;
    const KdMotionTrack& main = mp->Main();
    const bool nearEnd = main.motion && main.length - main.frame <= 1.0f;
    // A request for motion 1 or 2 waits until the current motion is within one frame of its end;
    // other requests, or a start from rest, switch at once.
    if (!(currentMoveMotion == 0 || nearEnd || (moveMotion != 1 && moveMotion != 2)))
        return;
    if (moveMotion == 0) {
        mp->SetMainType(motionPlayMode);
        currentMoveMotion = 0;
        return;
    }
    int32_t second = 0;
    if (moveMotion >= 4 && moveMotion <= 7) {
        motionPlayMode = 1;
        // Motions 4..7 select package motions 1..4, so 6 gives 3. Motions 1..3 all keep second at
        // 0 and differ in play mode from the upper group.
        second = moveMotion - 3;
    } else if (moveMotion >= 1 && moveMotion <= 3) {
        motionPlayMode = 2;
    } else {
        return;
    }
    SvMotion* first = GetPackageMotion(0, 1);
    SvMotion* next = GetPackageMotion(0, second);
    if (first)
        mp->Play(first, motionPlayMode, 1, 0.0f);
    if (next)
        mp->PlayLayer(next, motionPlayMode, 1.0f, 0.0f, 0.0f);
    // The request counts as taken only when both motions were found; otherwise the next step tries
    // again.
    if (first && next)
        currentMoveMotion = moveMotion;
}

void SlgTurretVehicle::StepHatch(float step) {
    if (hatchState == 0)
        return;
    SvModelObject* figure = parts[3];
    SvMotion* motion = GetPackageMotion(4, hatchState == 3 ? 1 : 0);
    // With no figure or no motion the sequence ends here, so IsHatchActive does not stay on.
    if (!figure || !motion) {
        hatchState = 0;
        return;
    }
    // State 1 loads the first motion, 2 plays it, 3 plays the second and 0 is idle.
    if (hatchState == 1) {
        figure->SetMotion(motion);
        figure->SetFrame(0.0f);
        hatchState = 2;
        return;
    }
    figure->SetFrame(hatchTime);
    if (hatchTime < motion->GetLength()) {
        hatchTime += step;
        return;
    }
    if (hatchState == 2) {
        SvMotion* second = GetPackageMotion(4, 1);
        if (!second) {
            hatchState = 0;
            return;
        }
        figure->SetMotion(second);
        figure->SetFrame(0.0f);
        hatchState = 3;
        return;
    }
    hatchState = 0;
}

void SlgTurretVehicle::StepEngine() {
    // Outside the move state the volume loses a quarter per step. From 1.0 it drops below 0.001 on
    // the 25th step and is set to zero, which lets the sound be stopped below.
    if (GetStateId() != kMoveState && engineVolume > 0.0f) {
        engineVolume *= 0.75f;
        if (std::fabs(engineVolume) < 0.001f)
            engineVolume = 0.0f;
    }
    if (engineVolume > 0.0f) {
        if (engineSe == -1) {
            const SvVector* p = GetPositionRef();
            const float at[3] = {p->x, p->y, p->z};
            const int32_t h = BmSound::PlaySe3D(kEngineSound, at, 1, 2, engineVolume, 0.0f);
            // A handle of 0 is stored as -1, so the next step tries to start the sound again.
            engineSe = h != 0 ? h : -1;
        } else {
            BmSound::SetSeVolume(engineSe, engineVolume);
        }
        return;
    }
    if (engineSe != -1) {
        BmSound::StopSe(engineSe);
        engineSe = -1;
    }
}

// ---- Frame ----

void SlgTurretVehicle::Phase1Begin() {
    if (GetFlags() & kKilled)
        return;
    const float step = frameStep();
    // Only the acting unit refreshes its ground code; the others keep their last one.
    if (IsActingUnit()) {
        groundCode = AISystem::GetLandformCodeAt(GetPositionRef());
    }
    StepExit(step);
    StepDust();
    StepTurret(step);
    // The three share the main motion or the fire timer, so one runs per frame and the tracks wait
    // until smoke and fire are over.
    if (smokeActive)
        StepSmoke(step);
    else if (fireActive)
        StepFire(step);
    else
        StepTrackMotion();
    StepHatch(step);
    SlgVehicle::Phase1Begin();
}

void SlgTurretVehicle::Phase2Begin() {
    if (GetFlags() & kKilled)
        return;
    SlgVehicle::Phase2Begin();
    StepEngine();
    // Posing after the base phase keeps the turret's angles on top of whatever that phase wrote to
    // the nodes.
    if (HasModel())
        poseTurret();
}

void SlgTurretVehicle::Draw() {
    if (!hidden) {
        SlgVehicle::Draw();
        if (bodyModel2)
            bodyModel2->DrawWithMatrix(GetMatrix());
    }
    // The muzzle matrices are refreshed for a hidden vehicle too. If a node is missing, the matrix
    // keeps its former value.
    nodeMatrix(kMainMuzzleNode, &matrixA);
    nodeMatrix(kSecondMuzzleNode, &matrixB);
}

void SlgTurretVehicle::Kill() {
    if (GetFlags() & kKilled)
        return;
    // The parts are detached before releaseModels runs, so the body holds no link to a released
    // object.
    if (SvModelObject* body = GetModelObject())
        SvModelObject::DetachAllChildren(body);
    SlgVehicle::Kill();
    releaseModels();
    engineVolume = 0.0f;
    if (engineSe != -1) {
        BmSound::StopSe(engineSe);
        engineSe = -1;
    }
}

int SlgTurretVehicle::SetupVehicleCollision() {
    // The collision of the model packages comes with their resource set-up; the unit's own
    // body collision stands for package 0's until then.
    return SetupCollision();
}

void SlgTurretVehicle::SetupResources() {
    // Parts hang on the body (2, 4 and the turret) and part 3 on the turret.
    if (SvModelObject* body = GetModelObject()) {
        if (parts[1])
            SvModelObject::AttachChild(body, parts[1]);
        if (parts[3])
            SvModelObject::AttachChild(body, parts[3]);
        if (parts[0])
            SvModelObject::AttachChild(body, parts[0]);
    }
    if (parts[0] && parts[2])
        SvModelObject::AttachChild(parts[0], parts[2]);
    if (motionController) {
        if (SvMotion* rest = GetPackageMotion(0, 3)) {
            motionController->Play(rest, 1, 1, 0.0f);
            // Jumping to the motion's length puts the tracks in the end pose of the rest motion
            // from the start.
            motionController->SetMainFrame(rest->GetLength());
        }
    }
    // The lookup reads parts[0] to choose the model to search, so it must run again whenever that
    // part changes.
    LookUpNodes();
}
