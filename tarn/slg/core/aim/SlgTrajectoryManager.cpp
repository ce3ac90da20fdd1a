/*
 * Works out where a weapon fires from and how a lob must fly to reach a target, and starts the
 * battle servers that aiming depends on. A lob is solved in two stages: LobDistanceTo finds the
 * ground distance of an arc with a given apex that passes through the target, and BuildTrajectory
 * turns that distance into a launch point, velocity and lifetime. SlgGetTrajectoryPoint can then
 * sample the record at any time. Apex heights come in measured from the unit's position, whereas
 * the solvers want them from the muzzle, so the conversion happens between the two. The manager
 * instance and the display hooks are file-wide state.
 */
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"

#include <cmath>

#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/map/SlgMoribundDirector.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"

namespace {

SlgTrajectoryManager* g_trajectoryManager = nullptr;
SlgAimDisplayHooks g_displayHooks = {};

constexpr float kRefreshRate = 59.94f;

// An empty slot or a weapon without a record yields 0, so it fails any flag test without a check
// by the caller.
int32_t weaponFlags(const BmWeaponEntry* w) {
    return w && w->record ? BmRd16(w->record, 84) : 0;
}

// The first slot holding an explosive (flag 4), or the selected one; -1 without a weapon.
int32_t muzzleSlot(const SlgUnit* unit, int useExplosiveSlot) {
    if (!unit || !unit->member)
        return -1;
    if (useExplosiveSlot) {
        for (int32_t s = 0; s < 5; ++s)
            if (weaponFlags(unit->member->GetWeapon(s)) & 4)
                return s;
        return -1;
    }
    const int32_t s = unit->ResolveSlot(0x80);
    // The resolved slot is accepted only in the range 0 to 4 and with a weapon in it, so callers
    // may use GetWeapon(slot) without a null check.
    return s >= 0 && s <= 4 && unit->member->GetWeapon(s) ? s : -1;
}

// Horizontal distance; the height difference is left out because the solvers take it separately.
float ground(const SvVector* a, const SvVector* b) {
    const float dx = b->x - a->x, dz = b->z - a->z;
    return std::sqrt(dx * dx + dz * dz);
}

// The larger root of k x^2 + s x - e = 0; a double root gives max(vertex, 0), none gives 0.
float landingDistance(float s, float k, float e) {
    // With almost no curvature the quadratic formula would divide by nearly zero, so the equation
    // is treated as the line s x = e.
    if (std::fabs(k) <= 0.00001f)
        return s != 0.0f ? e / s : 0.0f;
    const float d = s * s + 4.0f * k * e;
    if (d < 0.0f)
        return 0.0f;
    if (d == 0.0f)
        return std::fmax(-s / (2.0f * k), 0.0f);
    const float r = std::sqrt(d);
    const float x1 = (-s + r) / (2.0f * k), x2 = (-s - r) / (2.0f * k);
    return std::fmax(x1, x2);
}

}  // namespace

// The arc is y = s x + k x^2 with k = -s^2 / (4c), which puts its apex at height c. Requiring it
// to pass through (a, b) gives a^2 s^2 - 4ca s + 4cb = 0 for the slope s. Example: a = 10, b = 3,
// c = 4 gives slopes 1.2 and 0.4; 1.2 is chosen, k is -0.09, and with e = -2.25 the arc lands at
// 15.
float SlgSolveLobDistance(float a, float b, float c, float e) {
    if (a == 0.0f || c == 0.0f)
        return -1.0f;
    if (c < 0.0f)
        return -1.0f;
    const float f = 4.0f * c * a;
    const float d = f * f - 16.0f * a * a * c * b;
    // Negative when the target lies above the apex (b > c), as no arc of that height can touch it.
    if (d < 0.0f)
        return -1.0f;
    const float r = std::sqrt(d);
    const float slopes[2] = {(f + r) / (2.0f * a * a), (f - r) / (2.0f * a * a)};
    int best = -1;
    float bestRange = 0.0f;
    for (int i = 0; i < (d == 0.0f ? 1 : 2); ++i) {
        const float s = slopes[i];
        const float k = -s * s / (4.0f * c);
        // Distance at which the arc is back at muzzle height. In the example it is 13.3 for slope
        // 1.2 and 40 for 0.4; the shorter one is the steeper arc, which comes down on the target.
        const float range = std::fabs(k) <= 0.00001f ? 0.0f : -s / k;
        // For a target below the muzzle one slope is negative, which would mean an arc whose apex
        // lies behind the muzzle.
        if (range < 0.0f)
            continue;
        if (best < 0 || range < bestRange) {
            best = i;
            bestRange = range;
        }
    }
    if (best < 0)
        return -1.0f;
    const float s = slopes[best];
    return landingDistance(s, -s * s / (4.0f * c), e);
}

int SlgSolveLobFlight(float* vy, float* time, float apex, float drop) {
    // From v^2 = 2 g h with g = 98, twice kSlgHalfGravity. An apex below the launch point counts
    // as no upward speed, leaving a plain fall.
    const float v = apex < 0.0f ? 0.0f : std::sqrt(196.0f * apex);
    // -49 t^2 + v t + drop = 0; the later root.
    const float d = v * v + 4.0f * kSlgHalfGravity * drop;
    if (d < 0.0f)
        return 0;
    const float t = (v + std::sqrt(d)) / (2.0f * kSlgHalfGravity);
    // Written as a negation so that a NaN time is refused too. Both outputs are assigned after the
    // last check, so a failure leaves them untouched.
    if (!(t > 0.0f))
        return 0;
    *vy = v;
    *time = t;
    return 1;
}

void SlgGetTrajectoryPoint(SvVector* out, const SlgTrajectory* record, float t) {
    // Row 3 of the matrix holds the translation, that is, the launch point.
    const float* l = record->matrix.m[3];
    *out = {l[0] + record->velocity.x * t, l[1] + record->velocity.y * t - kSlgHalfGravity * t * t,
            l[2] + record->velocity.z * t, 1.0f};
}

float SlgGetTicksPerSecond() {
    const KdSettings* s = KdSystemGetSettings();
    const float step = s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
    const float interval = s ? s->GetFloat(kKdSettingFrameInterval) : 1.0f;
    // A step of 1 with an interval of 2 gives 29.97. Without a positive interval the plain refresh
    // rate is returned, which avoids the division.
    return interval > 0.0f ? kRefreshRate * step / interval : kRefreshRate;
}

void SlgSetAimDisplayHooks(const SlgAimDisplayHooks* hooks) {
    // The table is copied, so the caller's struct need not outlive the call; null empties it and
    // switches the display off.
    g_displayHooks = hooks ? *hooks : SlgAimDisplayHooks{};
}

const SlgAimDisplayHooks& SlgGetAimDisplayHooks() {
    return g_displayHooks;
}

void SlgAimDisplayMessage(int32_t id, int32_t value, const SvVector* a, const SvVector* b,
                          int32_t second) {
    // The hook takes the second value before the two points, unlike this function's own parameter
    // order.
    if (g_displayHooks.message)
        g_displayHooks.message(id, value, second, a, b);
}

void SlgAimDisplayArc(const SlgAimArc& arc) {
    if (g_displayHooks.arc)
        g_displayHooks.arc(arc);
}

SlgTrajectoryManager::SlgTrajectoryManager(Task* parent) : KdUnit(parent) {
    SvMtxIdentity(&trajectory.matrix);
    trajectory.velocity = {0.0f, 0.0f, 0.0f, 1.0f};
    trajectory.lifetime = 0;
    SetStatus(GetStatus() | kProcessMessages);
    ClearFlags(kSkipPhase2);
    g_trajectoryManager = this;
}

SlgTrajectoryManager::~SlgTrajectoryManager() {
    // Clears the pointer only if it still refers to this object, so a manager created later stays
    // reachable.
    if (g_trajectoryManager == this)
        g_trajectoryManager = nullptr;
}

SlgTrajectoryManager* SlgTrajectoryManager::GetInstance() {
    return g_trajectoryManager;
}

void SlgTrajectoryManager::Phase2Begin() {
    if (GetStatus() & kProcessMessages)
        ProcessMessages();
}

void SlgTrajectoryManager::SetAimDisplay(int on) {
    // Both functions are required, since the on and off bits must change together; with just one,
    // both sets could end up lit.
    if (!g_displayHooks.setFlags || !g_displayHooks.clearFlags)
        return;
    if (on) {
        g_displayHooks.setFlags(kSlgAimDisplayOn);
        g_displayHooks.clearFlags(kSlgAimDisplayOff);
    } else {
        g_displayHooks.clearFlags(kSlgAimDisplayOn);
        g_displayHooks.setFlags(kSlgAimDisplayOff);
    }
}

// cameraSide is left alone, so the chosen side carries over to the next aim.
void SlgTrajectoryManager::ClearAimFlags() {
    targetFlag = 0;
    aimActive = 0;
    zoomFlag = 0;
}

void SlgTrajectoryManager::GetMuzzlePosition(SlgUnit* unit, SvVector* out, int useExplosiveSlot) {
    const int32_t slot = muzzleSlot(unit, useExplosiveSlot);
    if (slot < 0) {
        *out = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    const SvMatrix* world = unit->GetMatrix();
    const int32_t type = BmRd32(unit->member->GetWeapon(slot)->record, 16);
    if (unit->IsVehicle()) {
        // Muzzle B (the second muzzle) for the mounted types and explosives.
        const int useB = useExplosiveSlot || type == 42 || type == 43 || type == 44;
        // A vehicle of this class supplies its two muzzles as matrixA and matrixB; any other unit
        // that reports itself as a vehicle falls back to its muzzleMatrix pair.
        const SlgVehicle* vehicle = dynamic_cast<const SlgVehicle*>(unit);
        SvVector origin;
        SvMtxGetTranslation(&origin, vehicle ? (useB ? &vehicle->matrixB : &vehicle->matrixA)
                                             : &unit->muzzleMatrix[useB ? 1 : 0]);
        origin.w = 1.0f;
        SvMtxTransformPoint(out, world, &origin);
        return;
    }
    SvVector local;
    if (type == 18 && !useExplosiveSlot) {
        // When no offset is found, out keeps what the caller put in it, so it should be
        // initialised beforehand.
        if (!GetCharacterMuzzleOffset(this, unit, &local))
            return;
    } else {
        const int low = unit->HasStatusBits(kSlgStatusCrouch | kSlgStatusProne);
        local = low ? unit->lowMuzzlePos[slot] : unit->muzzlePos[slot];
    }
    local.w = 1.0f;
    SvMtxTransformPoint(out, world, &local);
}

int SlgTrajectoryManager::GetAimMuzzle(SlgUnit* unit, int32_t yaw, int32_t pitch, SvVector* out) {
    if (!unit)
        return 0;
    SvVector local = {0.0f, 0.0f, 0.0f, 1.0f};
    const SvVector* pos = unit->GetPositionRef();
    if (unit->IsVehicle()) {
        // The turret posed at (yaw, pitch); a vehicle without a turret turns its first muzzle.
        SvMatrix turret;
        SvVector origin;
        if (auto* t = dynamic_cast<SlgTurretVehicle*>(unit)) {
            // The turret matrix is in the unit's own space, so its translation still goes through
            // the unit's matrix below.
            t->GetTurretMatrix(yaw, pitch, &turret);
            SvMtxGetTranslation(&local, &turret);
        } else {
            SvMtxIdentity(&turret);
            SvMtxRotateX(&turret, &turret, pitch);
            SvMtxRotateY(&turret, &turret, yaw);
            SvMtxGetTranslation(&origin, &unit->muzzleMatrix[0]);
            origin.w = 1.0f;
            SvMtxTransformPoint(&local, &turret, &origin);
        }
        local.w = 1.0f;
        SvMtxTransformPoint(out, unit->GetMatrix(), &local);
    } else {
        if (!GetCharacterMuzzleOffset(this, unit, &local))
            return 0;
        SvMatrix turn;
        SvMtxIdentity(&turn);
        SvMtxRotateY(&turn, &turn, yaw);
        SvVector turned;
        local.w = 1.0f;
        // The offset is turned by yaw and added to the position without the unit's matrix, so for
        // a character yaw is a world heading. For a vehicle it is relative to the hull. Pitch has
        // no effect on a character's muzzle.
        SvMtxTransformPoint(&turned, &turn, &local);
        *out = {pos->x + turned.x, pos->y + turned.y, pos->z + turned.z, 1.0f};
    }
    return 1;
}

float SlgTrajectoryManager::LobDistanceTo(SlgUnit* unit, const SvVector* target, int32_t yaw,
                                          int32_t pitch, float apexHeight) {
    SvVector muzzle;
    if (!target || !GetAimMuzzle(unit, yaw, pitch, &muzzle))
        return -1.0f;
    const float unitHeight = unit->GetPositionRef()->y;
    const float m = muzzle.y - unitHeight;
    // Everything is made relative to the muzzle. With the unit at height 10, the muzzle at 12.25,
    // the target at 15.25 and an apex height of 6.25, m is 2.25 and the solver gets b = 3, c = 4
    // and e = -2.25.
    return SlgSolveLobDistance(ground(&muzzle, target), target->y - muzzle.y, apexHeight - m, -m);
}

int SlgTrajectoryManager::BuildTrajectory(SlgTrajectory* out, SlgUnit* unit, int32_t yaw,
                                          int32_t pitch, int32_t lifetime, int fromNode,
                                          float distance, float apexHeight) {
    if (!out || !unit)
        return 0;
    SvVector launch = {0.0f, 0.0f, 0.0f, 1.0f};
    if (fromNode)
        GetAimMuzzle(unit, yaw, pitch, &launch);
    else
        GetMuzzlePosition(unit, &launch, 0);
    SvMtxIdentity(&out->matrix);
    SvMtxSetTranslation(&out->matrix, &launch);
    const float unitHeight = unit->GetPositionRef()->y;
    const float above = launch.y - unitHeight;
    float vy = 0.0f, t = 0.0f;
    // The landing is at the height of the unit's position, so the drop equals the muzzle's height
    // above it. An apex height of 6.25 with the muzzle 2.25 up gives a speed of 28 and a time of
    // 63 / 98, about 0.643 s.
    if (!SlgSolveLobFlight(&vy, &t, apexHeight - above, above))
        return 0;
    SvMatrix turn;
    SvMtxIdentity(&turn);
    SvMtxRotateY(&turn, &turn, yaw);
    // The ground distance is spread evenly over the flight time along local +z, which yaw then
    // turns. A distance of 15 in 0.643 s makes about 23.3 units per second.
    const SvVector local = {0.0f, vy, distance / t, 0.0f};
    SvMtxTransformVector(&out->velocity, &turn, &local);
    out->velocity.w = 1.0f;
    // A lifetime of 0 or less asks for a computed one: flight time in ticks plus a margin of 120.
    // At 59.94 ticks per second, 0.643 s becomes 38 + 120 = 158.
    out->lifetime =
        lifetime > 0 ? lifetime : static_cast<int32_t>(t * SlgGetTicksPerSecond()) + 120;
    return 1;
}

namespace {

// The new objects are handed to the group as their parent and no pointer is kept here; the
// trajectory manager is reached afterwards through GetInstance().
void createAimServers(Task* group) {
    new SlgCollisionServer(group);
    new SlgTrajectoryManager(group);
    new SlgAttackServer(group);
    new SlgDamageManager(group);
    new SlgMoribundDirector(group);
    new SlgOrderManager(group);
    CamSysCreate(group);
    new SlgAimTargetSearch(group);
    new SlgBuddyEffectManager(group);
    new SlgPotentialManager(group);
}

}  // namespace

// Creates nothing itself: the servers come into being when the boot code calls the hook, so this
// has to run before that point.
void SlgAimLink() {
    SlgSetBootServerHook(&createAimServers);
    SlgAimInstallSearchHooks();
}
