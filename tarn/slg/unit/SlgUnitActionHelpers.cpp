// The unit helpers of weapons, muzzles, aim, effects and error reports.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitCellSearch.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvModel.h"

namespace {

constexpr uint32_t kBlowAwayWeapon = 0x10;
constexpr int32_t kMissingMuzzleNode = 671;
// Null until SlgSetUnitAimPositionQuery installs one; until then SlgGetAimPoint falls back to the
// target's own GetAimPosition.
SlgUnitAimPositionQuery g_aimPosition = nullptr;

// Slot 0x80 asks for the selected weapon. The type is the 32-bit word at byte 16 of its record,
// and -1 stands for no unit, no weapon or no record.
int32_t selectedWeaponType(const SlgUnit* unit) {
    const BmWeaponEntry* w = unit ? unit->GetWeapon(0x80) : nullptr;
    return w && w->record ? BmRd32(w->record, 16) : -1;
}

}  // namespace

int SlgIsSelectedWeaponFlagged(int32_t unitId) {
    const SlgUnit* u = SlgFindUnit(unitId);
    const BmWeaponEntry* w = u ? u->GetWeapon(0x80) : nullptr;
    return w && w->record && (BmRd16(w->record, 84) & kBlowAwayWeapon) ? 1 : 0;
}

// Decides in three steps: who cannot be thrown at all, which force counts, then whether the unit
// is out of HP. A force of 1 to 3 throws the unit. Force 0 from an attacker with a flagged weapon
// is raised to 2, so a living, unguarded soldier flies; with attackKind 3 the same hit leaves him
// standing.
int SlgShouldBlowAway(SlgUnit* unit, int32_t attackerId, int32_t force, int32_t attackKind) {
    if (!unit)
        return 0;
    const int blocking = unit->IsBlownAwayBlocking();
    const bool guard = unit->HasStatusBits(kSlgStatusGuard) != 0;
    // Guard protects only while HP remains, so a guarding unit at 0 HP goes on to the tests below.
    if (blocking == 0 || (unit->GetHp() > 0 && guard) || unit->IsBlowAwayLocked() == 1)
        return 0;
    const bool blow = force >= 1 && force <= 3;
    int m = SlgIsSelectedWeaponFlagged(attackerId);
    // Guard, attackKind 3 or a blocking value other than 1 cancels a force of 1 to 3, which leaves
    // the decision to the HP test at the end.
    if (guard || attackKind == 3 || blocking != 1) {
        m = 0;
        if (blow)
            force = 0;
    } else if (!blow && m == 1) {
        force = 2;
    }
    if (force >= 1 && force <= 3)
        return 1;
    // No force is left here: a unit with HP stays, and one without is thrown if its blocking value
    // is 1.
    return unit->GetHp() > 0 ? 0 : (blocking == 1 ? 1 : 0);
}

// Hand 2 reads arm 1, and other values read arm 0. On 0 `out` is untouched, so a caller can keep
// its own fallback matrix.
int SlgGetMuzzleNodeMatrix(SlgUnit* unit, SvMatrix* out, int32_t hand) {
    TSlgArms* arm = unit && unit->arms ? unit->arms->GetArm(hand == 2 ? 1 : 0) : nullptr;
    if (!arm || !arm->model || !out)
        return 0;
    if (arm->muzzleNode < 0) {
        const BmUnitLink* link = unit->GetLink();
        SlgReportErrorf(kMissingMuzzleNode, "CharId:%d Weapon Musle Node not exist.",
                        static_cast<int>(link ? link->GetCharacterId() : -1));
        return 0;
    }
    // Does nothing if the arm's matrices are already marked computed, so repeated calls before the
    // arm is drawn share one result.
    arm->ComputeMatrices();
    *out = arm->muzzleMatrix;
    return 1;
}

// Starts from the muzzle matrix stored for the selected slot, the low set when the unit crouches
// or lies prone, and carries it into the world. With useNode 1 the node of the held weapon model
// replaces it, if there is one.
void SlgGetMuzzlePosition(SlgUnit* unit, SvVector* out, SvMatrix* scratch, int useNode) {
    if (!unit || !out)
        return;
    SvMatrix local;
    SvMtxIdentity(&local);
    const int32_t slot = unit->ResolveSlot(0x80);
    // The muzzle arrays have five entries. For a slot outside them `local` stays the identity, and
    // the result is the unit's own position.
    if (slot >= 0 && slot < 5)
        local = unit->IsStanding() ? unit->muzzleMatrix[slot] : unit->lowMuzzleMatrix[slot];
    SvMatrix m;
    SvMtxMultiply(&m, &local, unit->GetMatrix());
    if (useNode == 1) {
        SvMatrix node;
        if (SlgGetMuzzleNodeMatrix(unit, &node, 1))
            m = node;
    }
    if (scratch)
        *scratch = m;
    SvMtxGetTranslation(out, &m);
    out->w = 1.0f;
}

void SlgSetUnitAimPositionQuery(SlgUnitAimPositionQuery query) {
    g_aimPosition = query;
}

// Without a target the point is the origin. A unit is aimed at through the installed query, which
// also gets the shooter and weapon type; other entities give their world position.
void SlgGetAimPoint(SvVector* out, SlgUnit* shooter, KdEntity* target, int32_t weaponType) {
    if (!out)
        return;
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!target)
        return;
    if (auto* unit = dynamic_cast<SlgUnit*>(target)) {
        if (g_aimPosition)
            g_aimPosition(shooter, unit, out, weaponType);
        else
            unit->GetAimPosition(out);
        return;
    }
    target->GetWorldPosition(out);
}

// The result has length 1 and w = 1. A muzzle at (0, 10, 0) and an aim point at (30, 10, 40)
// differ by (30, 0, 40), length 50, which gives (0.6, 0, 0.8).
void SlgGetAimDirection(SvVector* out, SlgUnit* shooter, KdEntity* target, int useNode) {
    if (!out)
        return;
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!shooter || !target)
        return;
    SvVector from, to;
    SlgGetMuzzlePosition(shooter, &from, nullptr, useNode);
    SlgGetAimPoint(&to, shooter, target, selectedWeaponType(shooter));
    SvVector d = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // When muzzle and aim point coincide the division is skipped, and x, y and z stay 0.
    if (len > 0.0f) {
        d.x /= len;
        d.y /= len;
        d.z /= len;
    }
    *out = {d.x, d.y, d.z, 1.0f};
}

void SlgGetUnitRadius(const SlgUnit* unit, float* out) {
    if (unit && out)
        *out = unit->radius;
}

void SlgGetCameraRelativeStick(SvVector* out) {
    SlgMovementVector(out, 1);
}

int32_t SlgCreateUnitEffect(int32_t kind, KdEntity* unit, int32_t node) {
    SlgEffectManager* m = SlgEffectManager::GetInstance();
    return m ? m->CreateEffectOnUnit(kind, unit, node, 1, 1, 0) : -1;
}

int32_t SlgCreateEffectAt(int32_t kind, const SvMatrix* matrix) {
    SlgEffectManager* m = SlgEffectManager::GetInstance();
    return m && matrix ? m->CreateEffectAt(kind, matrix, 1, 1, 0) : -1;
}

void SlgReportErrorf(int32_t code, const char* format, ...) {
    char text[kErrorDialogMessageMax + 1];
    va_list args;
    va_start(args, format);
    // Cuts text that is too long for the buffer and still ends it with a zero. The finished text
    // then goes on through "%s", so a percent sign in it is not read as a format again.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ErrorDialogPrintf(code, "%s", text);
}

// `out` starts as the height of the point itself and changes only on a hit, so it is valid without
// ground or server. It may point into `position`, as the callers below do, because the ray start
// is copied before the hit is written.
void SlgGetGroundHeight(SlgUnit* unit, const SvVector* position, float* out, int any) {
    if (!unit || !out)
        return;
    const SvVector* at = position ? position : unit->GetPositionRef();
    *out = at->y;
    KdCollisionServer* kd = KdCollisionServer::GetInstance();
    const float bottom = unit->radius;  // two sweep radii of half the unit's radius
    // A radius of 20 or more would make the last query argument, 20 - radius, zero or negative.
    if (!kd || bottom >= 20.0f)
        return;
    const SvVector from = {at->x, at->y + 20.0f, at->z, 1.0f};
    const SvVector down = {0.0f, -1.0f, 0.0f, 0.0f};
    const int32_t group = unit->member ? unit->member->GetBattleAreaIndex() : 0;
    if (kd->QueryRay(group, &from, &down, any == 1 ? 0x40020u : 0x20u, kKdQueryStore,
                     20.0f - bottom) > 0)
        if (const KdCollisionRayHit* hit = kd->GetNearestRayResult())
            *out = hit->point.y;
}

void SlgFindFreeSpot(SlgUnit* unit, const SvVector* from, SvVector* out) {
    if (!unit || !from || !out)
        return;
    // The grid's current area is shared state: it is switched to the unit's area before the mark
    // and the search use it, and must be put back before returning.
    const int32_t saved = SlgAiGridGetArea();
    SlgAiGridSetArea(unit->member ? unit->member->GetBattleAreaIndex() : -1);
    SlgAiGridRefreshUnitMark(unit->unitId, 1, 1);
    SlgUnitCellSearch search;
    search.unit = unit;
    search.Search(from);
    *out = search.resultPos;
    SlgAiGridSetArea(saved);
}

// Answers 1 when the unit has to move, with the new place in `out`, and 0 when it can stay.
// Without a position it looks for a free spot itself.
int SlgFindFreeStandPosition(SlgUnit* unit, const SvVector* position, SvVector* out) {
    if (!unit)
        return 0;
    const SvVector* at = unit->GetPositionRef();
    SvVector target = position ? *position : *at;
    if (!position)
        SlgFindFreeSpot(unit, at, &target);
    // Staying needs the same grid cell, a height within the radius and free standing space; a unit
    // at 0 HP skips the space test. With radius 5, a target 3 higher passes the height test and
    // one 6 higher does not.
    if (SlgIsInSameGridCell(&target, at) && std::fabs(target.y - at->y) <= unit->radius &&
        (unit->GetHp() == 0 || !SlgIsStandingSpaceBlocked(unit, nullptr, kSlgCollisionUnit, 1.0f)))
        return 0;
    SlgGetGroundHeight(unit, &target, &target.y, 0);
    if (out)
        *out = target;
    return 1;
}

int SlgPlaceUnitOnFreeGround(SlgUnit* unit, const SvVector* position, int notify) {
    (void)notify;
    if (!unit)
        return 0;
    // The flag stays set after this returns; SlgEndPlacing clears it.
    unit->unitFlags |= SlgUnit::kPlacing;
    SvVector target = position ? *position : *unit->GetPositionRef();
    if (!position)
        SlgFindFreeSpot(unit, unit->GetPositionRef(), &target);
    SlgGetGroundHeight(unit, &target, &target.y, 0);
    target.w = 1.0f;
    *unit->GetPositionRef() = target;
    // The order matters: the new position first, then the matrix made from it, then the collision
    // cells, and the unit's mark on the AI grid last.
    unit->MarkMatrixDirty();
    unit->UpdateWorldMatrix();
    if (KdCollisionServer* kd = KdCollisionServer::GetInstance())
        kd->UpdateCells(unit);
    return SlgAiGridMoveUnitMark(unit->unitId, &target, 1);
}

void SlgEndPlacing(SlgUnit* unit) {
    if (unit)
        unit->unitFlags &= ~SlgUnit::kPlacing;
}
