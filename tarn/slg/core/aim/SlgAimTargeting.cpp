#include "tarn/slg/core/aim/SlgAimTargeting.h"

#include <cmath>
#include <cstdlib>

#include "tarn/slg/core/aim/SlgAimControl.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

constexpr float kDegreesToAngle = 182.04445f;

int32_t aimMode(int32_t kind) {
    if (kind == 1)
        return kSlgAimScope;
    if (kind == 2 || kind == 9)
        return kSlgAimLob;
    if (kind == 8 || kind == 10)
        return kSlgAimVehicleGun;
    return kSlgAimDirect;
}

int withinLimits(const SlgAimControl* aim, int32_t pitch) {
    const int32_t p = static_cast<int16_t>(pitch);
    return p >= -static_cast<int32_t>(aim->depressionDegrees * kDegreesToAngle) &&
           p <= static_cast<int32_t>(aim->elevationDegrees * kDegreesToAngle);
}

}  // namespace

void SlgGetMuzzleLineEnd(SvVector* out, const SvVector* muzzle, const SvVector* toward) {
    SvVector d = {toward->x - muzzle->x, toward->y - muzzle->y, toward->z - muzzle->z, 0.0f};
    const float length = SvVec3Length(&d);
    const float reach = std::fmin(length, kSlgMuzzleLineLength);
    const float s = length > 0.0f ? reach / length : 0.0f;
    *out = {muzzle->x + d.x * s, muzzle->y + d.y * s, muzzle->z + d.z * s, 1.0f};
}

int32_t SlgPickSwitchTarget(const SlgSwitchCandidate* candidates, int32_t count, int32_t yaw,
                            int32_t direction) {
    int32_t near = -1, far = -1;
    int32_t nearYaw = 0, farYaw = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t d = static_cast<int16_t>(yaw - candidates[i].yaw);
        if (d == 0)
            continue;
        const int32_t size = std::abs(d);
        const int isFar = direction == 0 ? d < 0 : d > 0;
        if (isFar) {
            if (farYaw == 0 || size > std::abs(yaw - farYaw)) {
                far = i;
                farYaw = candidates[i].yaw;
            }
        } else if (nearYaw == 0 || size < std::abs(yaw - nearYaw)) {
            near = i;
            nearYaw = candidates[i].yaw;
        }
    }
    return near >= 0 ? near : far;
}

int SlgAimAtPoint(SlgAimControl* aim, const SvVector* point, int32_t* pitch, int32_t* yaw) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    if (!unit)
        return 0;
    GetAimAngles(SlgTrajectoryManager::GetInstance(), unit, point, nullptr,
                 aimMode(aim->attackKind), pitch, yaw);
    return 1;
}

int SlgAimAtUnit(SlgAimControl* aim, SlgUnit* target, int32_t* pitch, int32_t* yaw) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    const int32_t type = SlgGetWeaponTypeOf(unit);
    if (!unit || type < 0 || !target)
        return 0;
    SvVector point;
    SlgGetUnitAimPosition(unit, target, &point, type, 1);
    return SlgAimAtPoint(aim, &point, pitch, yaw);
}

float SlgAimLobDistanceTo(SlgAimControl* aim, SlgUnit* target, int32_t yaw) {
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    if (!manager || !unit || !target)
        return -1.0f;
    const float d = manager->LobDistanceTo(unit, target->GetPositionRef(), yaw,
                                           SlgTrajectoryManager::GetLobPitch(), aim->apexHeight);
    return d < aim->minRange || d > aim->maxRange ? -1.0f : d;
}

void SlgUpdateTargetLock(SlgAimControl* aim) {
    if (!aim || aim->aimTurnActive || aim->lockedTarget == -1)
        return;
    SlgUnit* unit = aim->GetUnit();
    SlgUnit* target = SlgFindUnit(aim->lockedTarget);
    if (!unit || !target) {
        aim->lockedTarget = -1;
        return;
    }
    int32_t p = aim->pitch, y = aim->yaw;
    if (!SlgAimAtUnit(aim, target, &p, &y)) {
        aim->lockedTarget = -1;
        return;
    }
    if (aim->attackKind == 2 || aim->attackKind == 9) {
        const float d = SlgAimLobDistanceTo(aim, target, y);
        if (d < 0.0f) {
            aim->lockedTarget = -1;
            return;
        }
        aim->distance = d;
        aim->yaw = y;
        return;
    }
    const SvVector* a = unit->GetPositionRef();
    const SvVector* b = target->GetPositionRef();
    const float dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < aim->maxRange) || !withinLimits(aim, p)) {
        aim->lockedTarget = -1;
        return;
    }
    aim->pitch = static_cast<int16_t>(p);
    aim->yaw = y;
}
