/*
 * Turns the turret and gun of a vehicle, times its attack animation and plays its destruction.
 * SetTurretTarget and AimAt only store target angles; StepTurret moves the current angles toward
 * them in Phase1Begin, and Phase2End writes the result to the model's nodes. Yaw is kept relative
 * to the body and pitch is kept negated, both as 16-bit angles. SetUpResources has to run first,
 * since the node fields start at 0, which the later tests take for a found node.
 */
#include "tarn/slg/unit/SlgSingleModelVehicle.h"

#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kDestructionEffect = 27;
constexpr int32_t kDestructionSound = 300072;

float stepOf() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// One slew step of `angle` toward `target` by at most `speed` (16-bit angles).
int32_t slew(int32_t angle, int32_t target, int32_t speed) {
    if (angle == target)
        return angle;
    // The masked difference picks the shorter way round. From 256 to 65000 at speed 500 it is 792,
    // so the angle steps down through zero to 65292; the next difference, 292, is under the speed
    // and the target is taken exactly.
    const int32_t m = (angle - target) & 0xFFFF;
    if (m < speed || m > 65536 - speed)
        return target;
    return (m < 32768 ? angle - speed : angle + speed) & 0xFFFF;
}

}  // namespace

SlgSingleModelVehicle::SlgSingleModelVehicle(Task* parent, BmMember* m) : SlgVehicle(parent, m) {}

SlgSingleModelVehicle::~SlgSingleModelVehicle() = default;

int32_t SlgSingleModelVehicle::StartUnitEffect(int32_t effect) {
    SlgEffectManager* e = SlgEffectManager::GetInstance();
    return e ? e->CreateEffectOnUnit(effect, this, 0, 0, 0, 0) : -1;
}

void SlgSingleModelVehicle::StopEffect(int32_t handle) {
    if (SlgEffectManager* e = SlgEffectManager::GetInstance())
        e->StopEffect(handle, 1, 0, 60.0f);
}

int SlgSingleModelVehicle::IsEffectEnded(int32_t handle) {
    SlgEffectManager* e = SlgEffectManager::GetInstance();
    return e ? e->IsEffectEnd(handle) : 1;
}

int32_t SlgSingleModelVehicle::GetTurretTurnSpeed() const {
    const BmUnitLink* l = GetLink();
    const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr;
    return v ? v->turnLimitB : -1;
}

float SlgSingleModelVehicle::GetTurretLoopTime() const {
    const BmUnitLink* l = GetLink();
    const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr;
    return v && v->record ? BmRdF(v->record, 52) : 5.0f;
}

void SlgSingleModelVehicle::SetUpResources() {
    const SvModel* model = GetModel();
    auto find = [model](uint32_t id) {
        // An index of 128 or more would not fit the int8_t fields, so it counts as not found.
        const int i = model ? model->FindNodeIndex(id) : -1;
        return int8_t(i >= 0 && i < 128 ? i : -1);
    };
    yawNode = find(kYawNodeId);
    pitchNode = find(kPitchNodeId);
    muzzleNode = find(kMuzzleNodeId);
    // Flag 2 of the vehicle record's flags word (+96) keeps the wreck.
    const BmUnitLink* l = GetLink();
    const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr;
    keepsWreck = v && v->record && (uint16_t(BmRd16(v->record, 96)) & 0x2) ? 1 : 0;
}

int32_t SlgSingleModelVehicle::bodyHeading() {
    return GetYaw() & 0xFFFF;
}

int32_t SlgSingleModelVehicle::GetTurretAngles(int32_t* outYaw, int32_t* outPitch) {
    if (outYaw)
        *outYaw = (bodyHeading() + turretYaw) & 0xFFFF;
    if (outPitch)
        *outPitch = -gunPitch;
    return bodyHeading();
}

void SlgSingleModelVehicle::SetTurretTarget(int32_t worldYaw, int32_t pitch) {
    // With the body at 300, a world yaw of 100 is stored as 65336; a pitch of 1000 is stored as
    // 64536.
    targetYaw = (worldYaw - bodyHeading()) & 0xFFFF;
    targetPitch = (-pitch) & 0xFFFF;
}

void SlgSingleModelVehicle::SetTurretAngles(int32_t worldYaw, int32_t pitch) {
    SetTurretTarget(worldYaw, pitch);
    // Current and target angles become equal, so StepTurret has nothing left to turn.
    turretYaw = targetYaw;
    gunPitch = targetPitch;
}

float SlgSingleModelVehicle::AimAt(const SvVector* point) {
    SvMatrix inv;
    // The inverse of the whole unit matrix is used, so a tilt of the body counts as well as its
    // heading.
    if (!SvMtxInverse(&inv, GetMatrix()))
        SvMtxIdentity(&inv);
    SvVector p;
    SvMtxTransformPoint(&p, &inv, point);
    const float yaw = std::atan2(p.x, p.z);
    const float pitch = std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z));
    // 10430.378 is 65536 divided by two pi: a point straight out along the body's +x gives a yaw
    // of about 16384. The stored pitch is negated, the returned one is not.
    targetYaw = int32_t(yaw * 10430.378f) & 0xFFFF;
    targetPitch = int32_t(-(pitch * 10430.378f)) & 0xFFFF;
    return pitch;
}

int SlgSingleModelVehicle::IsTurretOnTarget(float degrees) const {
    // `degrees` is the full width of the arc: 10 allows 5 to either side, about 910 units. Only
    // yaw has this tolerance; the pitch must match in its low 16 bits.
    const float a = degrees * 0.5f * 65536.0f / 360.0f;
    const float b = float((turretYaw - targetYaw) & 0xFFFF);
    return (b <= a || b >= 65535.0f - a) && int16_t(gunPitch) == int16_t(targetPitch);
}

int SlgSingleModelVehicle::GetMuzzleTransform(SvMatrix* out, SvVector* position,
                                              SvVector* direction) {
    const SvMatrix* node = muzzleNode >= 0 ? GetNodeMatrix(muzzleNode) : nullptr;
    // The outputs are left untouched on this return.
    if (!node)
        return 0;
    SvMatrix m;
    SvMtxMultiply(&m, node, GetMatrix());
    if (std::fabs(m.m[0][0]) < 1e-4f && std::fabs(m.m[0][1]) < 1e-4f &&
        std::fabs(m.m[0][2]) < 1e-4f)
        SvMtxIdentity(&m);
    if (out)
        *out = m;
    if (position)
        SvMtxGetTranslation(position, &m);
    if (direction) {
        *direction = {m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
        SvVec3Normalize(direction, nullptr);
    }
    return 1;
}

void SlgSingleModelVehicle::StepTurret(float frameStep) {
    if (IsTurretOnTarget(0.0f))
        return;
    // The 1000 stands only when there is no vehicle record, and is not scaled by the frame step.
    // Otherwise a speed of 300 at step 0.5 gives 150 for yaw and 75 for pitch, while a speed of 60
    // at step 1 is raised to 100 and gives 50 for pitch.
    yawSpeed = 1000;
    const int32_t speed = GetTurretTurnSpeed();
    if (speed >= 0) {
        yawSpeed = int32_t(float(speed) * frameStep) & 0xFFFF;
        if (yawSpeed < 100)
            yawSpeed = 100;
    }
    pitchSpeed = yawSpeed / 2;
    turretYaw = slew(turretYaw, targetYaw, yawSpeed);
    gunPitch = slew(gunPitch & 0xFFFF, targetPitch & 0xFFFF, pitchSpeed);
}

void SlgSingleModelVehicle::StartAttackAnimation(const BmWeaponEntry* weapon) {
    // No weapon counts as type 24, which plays once. A type outside 0 to 51 returns before
    // anything is written, so an animation already under way goes on.
    const int32_t type = weapon && weapon->record ? BmRd32(weapon->record, 16) : 24;
    if (type < 0 || type > 51)
        return;
    lastWeaponType = type;
    switch (type) {
        case 5:
        case 6:
        case 7:
        case 8:
        case 26:
        case 37:
        case 42:
        case 43:
        case 44:
            attackAnimMode = 2;
            attackAnimTime = 1.0f;
            attackAnimLength = GetTurretLoopTime();
            break;
        default:
            attackAnimMode = 1;
            attackAnimTime = 0.0f;
            attackAnimLength = 30.0f;
            break;
    }
}

int SlgSingleModelVehicle::StepAttackAnimation(float frameStep) {
    if (attackAnimMode == 0) {
        attackAnimTime = 0.0f;
        return 1;
    }
    // In mode 2 with length 5 and step 1, time starts at 1, poses at 2, 3 and 4, then wraps to 0
    // without a pose. Mode 1 poses on its last frame too and then switches itself off.
    attackAnimTime += frameStep;
    if (attackAnimTime < attackAnimLength)
        return 1;
    if (attackAnimMode == 1) {
        attackAnimMode = 0;
        return 1;
    }
    attackAnimTime = 0.0f;  // a repeating animation skips the pose of its wrap
    return 0;
}

void SlgSingleModelVehicle::applyPose() {
    // The pitch node is required: without it the yaw is not posed either. A missing yaw node only
    // leaves out the yaw.
    if (!HasModel() || pitchNode < 0)
        return;
    SvQuat q;
    const SvVector x = {1.0f, 0.0f, 0.0f, 0.0f}, y = {0.0f, 1.0f, 0.0f, 0.0f};
    SvQuatFromAxisAngle(&q, &x, gunPitch);
    SetNodeRotation(pitchNode, &q);
    if (yawNode >= 0) {
        SvQuatFromAxisAngle(&q, &y, turretYaw);
        SetNodeRotation(yawNode, &q);
    }
}

void SlgSingleModelVehicle::StartDestruction() {
    destroying = 1;
    // Makes the next StepDestruction start the effect and sound afresh; an effect left from an
    // earlier run is stopped first so its handle is not lost.
    started_ = false;
    destructionTime = 0.0f;
    if (destructionEffect != -1)
        StopEffect(destructionEffect);
    destructionEffect = -1;
}

void SlgSingleModelVehicle::StepDestruction(float frameStep) {
    if (!destroying)
        return;
    if (!started_) {
        started_ = true;
        destructionEffect = StartUnitEffect(kDestructionEffect);
        const SvVector* p = GetPositionRef();
        const float at[3] = {p->x, p->y, p->z};
        BmSound::PlaySe3D(kDestructionSound, at, 0, 2, 1.0f, 0.0f);
        // The starting step adds no time, so the count begins with the step after it.
        return;
    }
    destructionTime += frameStep;
    if (destructionTime >= 30.0f && destructionTime < 31.0f && !keepsWreck) {
        // Hiding does not finish the sequence; that waits for the effect's own end, tested on the
        // steps outside this window.
        hiddenAfterDestruction = 1;
    } else if (IsEffectEnded(destructionEffect)) {
        if (destructionEffect != -1)
            StopEffect(destructionEffect);
        destructionEffect = -1;
        destroying = 0;
    }
}

void SlgSingleModelVehicle::Phase1Begin() {
    if (GetFlags() & kKilled)
        return;
    const float step = stepOf();
    // Neither the turret nor the destruction moves on once kKilled is set.
    StepTurret(step);
    StepDestruction(step);
    SlgVehicle::Phase1Begin();
}

void SlgSingleModelVehicle::Phase2End() {
    SlgVehicle::Phase2End();
    if (StepAttackAnimation(stepOf()))
        applyPose();
}

void SlgSingleModelVehicle::Phase4Begin() {
    // Goes straight to SlgUnit, passing over SlgVehicle.
    SlgUnit::Phase4Begin();
}

void SlgSingleModelVehicle::Draw() {
    if (!hiddenAfterDestruction)
        SlgVehicle::Draw();
    // Both matrices are refreshed even when the body is hidden. Without a muzzle node they hold
    // the unit's position and no rotation.
    const SvMatrix* node = muzzleNode >= 0 ? GetNodeMatrix(muzzleNode) : nullptr;
    if (node) {
        SvMtxMultiply(&matrixA, node, GetMatrix());
    } else {
        SvMtxIdentity(&matrixA);
        SvMtxSetTranslation(&matrixA, GetPositionRef());
    }
    matrixB = matrixA;
}

void SlgSingleModelVehicle::Kill() {
    if (IsKilledUnit())
        return;
    SlgVehicle::Kill();
}
