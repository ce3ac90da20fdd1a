/*
 * Works out where to aim on a target and how the aiming camera stands for it. The weapon type
 * picks a pose, and the pose picks a gaze vector: x is the sideways camera offset, y the height
 * added to the pivot, z the distance behind it. GetAimAngles solves yaw and pitch onto the point;
 * pivot, rotation and camera placement then rebuild the view from those angles. Both halves must
 * use the same pivot, offset and frame, or the view line misses the point. No state is kept here;
 * the manager is read just for its camera side, with -1 standing in when it is null.
 */
#include "tarn/slg/core/aim/SlgAimGeometry.h"

#include <algorithm>
#include <cmath>

#include "tarn/framework/KdEntity.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/sv/object/SvModel.h"

namespace {

// The node's index in the entity's model, or -1.
int32_t nodeIndex(KdEntity* entity, uint32_t id) {
    SvModel* model = entity ? entity->GetModel() : nullptr;
    return model ? model->FindNodeIndex(id) : -1;
}

// The node's matrix times the entity's world matrix: the node's world position.
int nodeWorldPosition(KdEntity* entity, int32_t index, SvVector* out) {
    const SvMatrix* node = index >= 0 ? entity->GetNodeMatrix(index) : nullptr;
    if (!node)
        return 0;
    SvMatrix m;
    // Node matrix first, world matrix second: the node's translation is carried through the
    // entity's rotation and position. On failure `out` stays untouched, so callers set their own
    // fallback.
    SvMtxMultiply(&m, node, entity->GetMatrix());
    SvMtxGetTranslation(out, &m);
    out->w = 1.0f;
    return 1;
}

// Turns in the sense that yaw is measured: 0 faces +Z and a quarter turn takes (0, 0, 1) to (1, 0,
// 0), which matches atan2(x, z) in GetAimAngles.
void turnY(SvVector* v, int32_t angle) {
    float s = 0.0f, c = 1.0f;
    SvSinCos(&s, &c, angle);
    const float x = v->x, z = v->z;
    v->x = x * c + z * s;
    v->z = -x * s + z * c;
}

// The cast drops the fraction toward zero and keeps the sign, so a caller that needs 0 to 0xffff
// has to wrap the result itself.
int32_t toAngle(float radians) {
    return static_cast<int32_t>(radians * kSvUnitsPerRadian);
}

}  // namespace

int32_t SlgGetWeaponTypeOf(const SlgUnit* unit) {
    // The member is tested before GetWeapon is called, so a unit without one yields -1, as does a
    // weapon without a record.
    const BmWeaponEntry* w = unit && unit->member ? unit->GetWeapon(0x80) : nullptr;
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

int32_t GetAimPoseIndex(int32_t weaponType, int32_t variant) {
    if (weaponType == -1 || variant == -1)
        return -1;
    // Any nonzero variant counts as 1. Poses with two variants sit side by side, so type 6 gives
    // pose 5 or 6, while types 2 to 4 give pose 2 either way.
    const int32_t v = variant != 0 ? 1 : 0;
    switch (weaponType) {
        case 0:
        case 1:
            return v;
        case 2:
        case 3:
        case 4:
            return 2;
        case 5:
            return 3 + v;
        case 6:
        case 7:
        case 8:
            return 5 + v;
        case 9:
        case 10:
            return 7 + v;
        case 11:
        case 12:
            return 9;
        case 13:
            return 10 + v;
        case 14:
        case 15:
        case 16:
        case 17:
            return 12 + v;
        case 18:
            return 14;
        case 19:
            return 15;
        case 20:
            return 16 + v;
        case 21:
        case 22:
        case 23:
            return 18 + v;
        case 32:
            return 20 + v;
        case 31:
            return 22 + v;
        case 33:
            return 24 + v;
        case 24:
        case 26:
            return 26;
        case 25:
            return 27;
        case 27:
            return 28;
        default:
            // Types 35 to 41 share pose 5 whatever the variant; types without a case, such as 28
            // or 34, have no pose.
            return weaponType >= 35 && weaponType <= 41 ? 5 : -1;
    }
}

int32_t GetUnitAimPoseIndex(SlgUnit* unit) {
    const int32_t type = SlgGetWeaponTypeOf(unit);
    if (type < 0)
        return -1;
    // The pose variant of characters is a value of their record the data leaves at 0 here.
    return GetAimPoseIndex(type, unit->IsVehicle() ? 1 : 0);
}

int GetObjectPosition(KdEntity* object, SvVector* out) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!object)
        return 0;
    object->GetWorldPosition(out);
    out->w = 1.0f;
    return 0;
}

// Starts from a point 10 above the unit's position and replaces it with a node's position when a
// precise point is wanted for a low posture. Returns 0 with `out` unwritten when there is no
// target.
int SlgGetUnitAimPosition(SlgUnit*, SlgCollisionObject* target, SvVector* out, int32_t weaponType,
                          int precise, int objectQuery, int forceProne, int raised) {
    if (!target)
        return 0;
    auto* unit = target->IsUnit() ? static_cast<SlgUnit*>(target) : nullptr;
    const int32_t chest = unit && unit->IsCharacter() ? nodeIndex(unit, kSlgChestNode) : -1;
    // Objects, vehicles and characters whose model lacks the chest node have no posture to weigh,
    // so their world position is the answer.
    if (!unit || chest < 0) {
        if (!unit && objectQuery)
            GetObjectPosition(target, out);
        else {
            target->GetWorldPosition(out);
            out->w = 1.0f;
        }
        return 1;
    }
    // `forceProne` overrides a crouch, so exactly one of the three postures holds. A crouching
    // unit forced prone still aims at its chest node; one that is really prone uses node 2.
    const int crouching = unit->IsCrouching() && !forceProne;
    const int prone = (unit->IsProne() || forceProne) && !crouching;
    const int standing = !crouching && !prone;
    const int32_t node = standing ? 2 : crouching ? chest : unit->IsCrouching() ? chest : 2;
    const SvVector* pos = unit->GetPositionRef();
    *out = {pos->x, pos->y + 10.0f, pos->z, 1.0f};
    if (precise && !standing) {
        // Node 2 is a fixed index, not a search result, so it is checked against the model's node
        // count before its matrix is read.
        if (node >= unit->GetNodeCount()) {
            unit->GetWorldPosition(out);
            // A raised crouching target skips the node lookup and keeps the point 10 above its
            // position.
            out->w = 1.0f;
        } else if (!(raised && crouching) && !nodeWorldPosition(unit, node, out)) {
            unit->GetWorldPosition(out);
            out->w = 1.0f;
        }
    }
    // Types 20 and 27 aim lower: a standing target's point drops from 10 to 7 above its position,
    // a crouching one's by 4.
    if ((weaponType == 20 || weaponType == 27) && !raised && !prone)
        out->y -= standing ? 3.0f : 4.0f;
    return 1;
}

// Subtracts the unit's position from the chest node's world position. On 0 `out` is not written,
// so the callers here preset a zero offset and then work from the unit's own position.
int GetChestPosition(SlgTrajectoryManager*, SlgUnit* unit, SvVector* out) {
    if (!unit || !unit->IsCharacter())
        return 0;
    SvVector world;
    if (!nodeWorldPosition(unit, nodeIndex(unit, kSlgChestNode), &world))
        return 0;
    const SvVector* pos = unit->GetPositionRef();
    *out = {world.x - pos->x, world.y - pos->y, world.z - pos->z, 1.0f};
    return 1;
}

int GetCharacterMuzzleOffset(SlgTrajectoryManager*, SlgUnit* unit, SvVector* out) {
    if (!unit || !unit->IsCharacter() || !unit->member)
        return 0;
    const int32_t s = unit->ResolveSlot(0x80);
    // A slot outside 0 to 4 falls back to 0, which keeps the index inside the muzzle arrays.
    const int32_t slot = s >= 0 && s <= 4 ? s : 0;
    const int low = unit->HasStatusBits(kSlgStatusCrouch | kSlgStatusProne);
    *out = low ? unit->lowMuzzlePos[slot] : unit->muzzlePos[slot];
    out->w = 1.0f;
    return 1;
}

// A line that runs beside the pivot at distance d meets a point at distance h when it is turned by
// asin(d / h): 3 across at 6 away needs 30 degrees.
void SlgTurnByOffsetRatio(SvVector* v, float numerator, float denominator, float sign) {
    if (numerator == 0.0f && denominator == 0.0f)
        return;
    // A point nearer than the offset cannot be met, so the clamp stops at a quarter turn. A zero
    // denominator takes the same limit by the numerator's sign.
    const float ratio = denominator != 0.0f ? std::clamp(numerator / denominator, -1.0f, 1.0f)
                        : numerator > 0.0f  ? 1.0f
                                            : -1.0f;
    turnY(v, toAngle(sign * std::asin(ratio)));
}

void GetAimAngles(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* point,
                  const SvVector* offset, int32_t mode, int32_t* pitch, int32_t* yaw) {
    if (!unit || !point)
        return;
    const float side = manager ? static_cast<float>(manager->cameraSide) : -1.0f;
    const SvVector zero = {0.0f, 0.0f, 0.0f, 1.0f};
    const SvVector* off = offset ? offset : &zero;
    // The camera sits at gaze x times side, so the correction has the opposite sign. Scope mode
    // leaves the side out.
    float d = mode == kSlgAimScope ? off->x : off->x * -side;
    SvVector pivot;
    SvVector chest = {0.0f, 0.0f, 0.0f, 1.0f};
    const int character = unit->IsCharacter();
    if (character) {
        pivot = *unit->GetPositionRef();
        GetChestPosition(manager, unit, &chest);
        // The pivot also shifts by the chest's sideways offset, so it joins the correction: side
        // 1, gaze x 3 and chest x 1 give d = -4.
        d -= chest.x;
    } else {
        SvVector local = {0.0f, 0.0f, 0.0f, 1.0f};
        const int32_t turret = nodeIndex(unit, kSlgTurretYawNode);
        if (const SvMatrix* node = turret >= 0 ? unit->GetNodeMatrix(turret) : nullptr) {
            SvMtxGetTranslation(&local, node);
            local.w = 1.0f;
        }
        // The height is added after the world matrix for a lob and before it otherwise, so on a
        // tilted vehicle the two pivots differ. SlgGetAimPivot makes the same choice through
        // `offsetAfterTransform`.
        if (mode == kSlgAimLob) {
            SvMtxTransformPoint(&pivot, unit->GetMatrix(), &local);
            pivot.y += off->y;
        } else {
            local.y += off->y;
            SvMtxTransformPoint(&pivot, unit->GetMatrix(), &local);
        }
    }
    pivot.w = 1.0f;
    SvVector v = {point->x - pivot.x, point->y - pivot.y, point->z - pivot.z, 0.0f};
    // A point on the pivot has no direction, so pitch and yaw keep the caller's values; callers
    // must set them beforehand.
    if (SvVec3Length(&v) < 0.00001f)
        return;
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    float outPitch = 0.0f;
    if (mode == kSlgAimVehicleGun) {
        SvMatrix body;
        SvMtxCopyRotation(&body, unit->GetMatrix());
        // Taking the yaw out of the body's rotation leaves its tilt. The inverse then levels the
        // vector, so pitch is relative to the tilted hull while yaw stays absolute, as
        // SlgGetAimRotation expects in the body frame.
        SvMtxRotateY(&body, &body, -unit->GetYaw());
        SvMatrix inverse;
        if (SvMtxInverse(&inverse, &body))
            SvMtxTransformVector(&v, &inverse, &v);
        // Levelling changes the horizontal length, so the one measured earlier cannot be used for
        // the ratio.
        const float h = std::sqrt(v.x * v.x + v.z * v.z);
        SlgTurnByOffsetRatio(&v, d, h, 1.0f);
        outPitch = -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z));
    } else if (mode == kSlgAimLob) {
        SvVector muzzle;
        // A lob lines up the muzzle instead of the camera, so muzzle x replaces d. Without a
        // muzzle offset the yaw stays the plain bearing.
        if (character && GetCharacterMuzzleOffset(manager, unit, &muzzle))
            SlgTurnByOffsetRatio(&v, muzzle.x, horizontal, side);
    } else {
        SlgTurnByOffsetRatio(&v, d, horizontal, 1.0f);
    }
    int32_t outYaw = toAngle(std::atan2(v.x, v.z));
    // Pitch is measured from the chest once it has swung round to the new yaw, so the yaw must be
    // solved first. A point above the eye gives a negative pitch.
    if (mode == kSlgAimDirect || mode == kSlgAimScope) {
        SvVector eye = pivot;
        if (character) {
            SvVector c = chest;
            turnY(&c, outYaw);
            eye = {pivot.x + c.x, pivot.y + c.y, pivot.z + c.z, 1.0f};
        }
        const float dx = point->x - eye.x, dz = point->z - eye.z;
        outPitch = -std::atan2(point->y - eye.y, std::sqrt(dx * dx + dz * dz));
    }
    // atan2 covers minus to plus half a turn; -0x4000 becomes 0xc000. Pitch is not wrapped and
    // keeps its sign.
    if (outYaw < 0)
        outYaw += 0x10000;
    *yaw = outYaw;
    *pitch = mode == kSlgAimLob ? 0 : toAngle(outPitch);
}

int SlgGetAimGaze(SlgUnit* unit, SvVector* out) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t pose = unit ? GetUnitAimPoseIndex(unit) : -1;
    // The pose-variant flag of characters is left at 0 by the data: pose 2 is 20.
    if (unit && unit->IsCharacter() && pose == 2)
        pose = 20;
    // The gaze table is indexed by pose, so anything outside 0 to 28 must stop here. Without game
    // info the pose is still returned, with the zero gaze set above.
    if (pose < 0 || pose > 28)
        return -1;
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int low = unit->HasStatusBits(kSlgStatusCrouch | kSlgStatusProne);
    if (const float* g = slg ? slg->gaze[pose][low ? 1 : 0] : nullptr)
        *out = {g[0], g[1], g[2], 1.0f};
    return pose;
}

void SlgGetAimPivot(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* gaze, int32_t yaw,
                    int offsetAfterTransform, SvVector* out) {
    if (unit->IsCharacter()) {
        SvVector chest = {0.0f, 0.0f, 0.0f, 1.0f};
        GetChestPosition(manager, unit, &chest);
        // Just the horizontal part turns with the yaw; the chest height is added unturned, so the
        // pivot swings round the unit at a constant height.
        SvVector across = {chest.x, 0.0f, chest.z, 0.0f};
        turnY(&across, yaw);
        const SvVector* p = unit->GetPositionRef();
        *out = {p->x + across.x, p->y + chest.y + gaze->y, p->z + across.z, 1.0f};
        return;
    }
    SvVector local = {0.0f, 0.0f, 0.0f, 1.0f};
    const int32_t turret = nodeIndex(unit, kSlgTurretYawNode);
    if (const SvMatrix* node = turret >= 0 ? unit->GetNodeMatrix(turret) : nullptr) {
        SvMtxGetTranslation(&local, node);
        local.w = 1.0f;
    }
    if (offsetAfterTransform) {
        SvMtxTransformPoint(out, unit->GetMatrix(), &local);
        out->y += gaze->y;
    } else {
        local.y += gaze->y;
        SvMtxTransformPoint(out, unit->GetMatrix(), &local);
    }
    out->w = 1.0f;
}

void SlgGetAimRotation(SlgUnit* unit, int32_t yaw, int32_t pitch, int bodyFrame, SvMatrix* out) {
    SvMtxIdentity(out);
    if (bodyFrame) {
        SvMatrix body;
        SvMtxCopyRotation(&body, unit->GetMatrix());
        // The yaw is absolute, so the body's own yaw comes off before the body matrix puts it
        // back. The mask wraps negatives: 0x1000 - 0x2000 gives 0xf000.
        SvMtxRotateY(out, out, (yaw - unit->GetYaw()) & 0xffff);
        SvMtxRotateX(out, out, pitch);
        SvMtxMultiply(out, out, &body);
        return;
    }
    SvMtxRotateY(out, out, yaw);
    SvMtxRotateX(out, out, pitch);
}

void SlgPlaceAimCamera(const SvVector* pivot, const SvMatrix* rotation, const SvVector* gaze,
                       float side, SvVector* camera, SvVector* look) {
    // Gaze y is left out because the pivot already contains it. Camera and look point share the
    // sideways shift, which keeps the view parallel to the aim: with no rotation, side 1 and gaze
    // (2, y, 10), the camera is at pivot + (2, 0, -10) and the look point at pivot + (2, 0, 0).
    const SvVector back = {0.0f, 0.0f, gaze->z, 0.0f};
    const SvVector lateral = {gaze->x * side, 0.0f, 0.0f, 0.0f};
    SvVector b, l;
    SvMtxTransformVector(&b, rotation, &back);
    SvMtxTransformVector(&l, rotation, &lateral);
    if (camera)
        *camera = {pivot->x - b.x + l.x, pivot->y - b.y + l.y, pivot->z - b.z + l.z, 1.0f};
    if (look)
        *look = {pivot->x + l.x, pivot->y + l.y, pivot->z + l.z, 1.0f};
}

int GetAimCameraPlacement(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* point,
                          SvVector* cameraPosition, SvVector* lookPoint) {
    if (!unit || !point)
        return 0;
    SvVector gaze;
    const int32_t pose = SlgGetAimGaze(unit, &gaze);
    if (pose < 0)
        return 0;
    // The lob poses are tested before the vehicle check, so a vehicle with pose 27 is aimed as a
    // lob, with zero pitch, and not as a gun.
    int32_t mode = kSlgAimDirect;
    if (pose == 9 || pose == 14 || pose == 15 || pose == 27)
        mode = kSlgAimLob;
    else if (unit->IsVehicle())
        mode = kSlgAimVehicleGun;
    else if (pose == 2)
        mode = kSlgAimScope;
    // Starting from the unit's own yaw and level pitch gives a usable view when GetAimAngles
    // leaves both unchanged.
    int32_t pitch = 0, yaw = unit->GetYaw() & 0xffff;
    GetAimAngles(manager, unit, point, &gaze, mode, &pitch, &yaw);
    SvVector pivot;
    // Pose 27 raises the pivot after the world matrix, as the lob branch of GetAimAngles does;
    // poses 26 and 28 take the body frame to match the levelled gun angles.
    SlgGetAimPivot(manager, unit, &gaze, yaw, pose == 27, &pivot);
    SvMatrix r;
    SlgGetAimRotation(unit, yaw, pitch, pose == 26 || pose == 28, &r);
    const float side = manager ? static_cast<float>(manager->cameraSide) : -1.0f;
    SlgPlaceAimCamera(&pivot, &r, &gaze, side, cameraPosition, lookPoint);
    return 1;
}

int GetAimCameraPlacementForUnit(SlgTrajectoryManager* manager, SlgUnit* unit,
                                 SlgCollisionObject* target, SvVector* cameraPosition,
                                 SvVector* lookPoint) {
    SvVector point;
    // Asks for the precise point, so a crouching or prone character is viewed at its node, not at
    // the fixed height.
    SlgGetUnitAimPosition(unit, target, &point, SlgGetWeaponTypeOf(unit), 1);
    return GetAimCameraPlacement(manager, unit, &point, cameraPosition, lookPoint);
}
