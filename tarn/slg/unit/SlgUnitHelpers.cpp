/*
 * Supplies the unit states and the battle with shared computations: headings, weapon motion ids,
 * gravity arcs, the vault and climb probe, effect requests and area switch tests. The probe is the
 * longest path: it searches the unit's contacts for a vault, then for a climb, tests the landing
 * space with capsule queries and leaves its findings in the caller's struct. Two installed
 * function pointers, the posture query and the request receiver, are shared by the whole process;
 * while they are null, plain motion ids and the battle's effects are used.
 */
#include "tarn/slg/unit/SlgUnitHelpers.h"

#include <algorithm>
#include <cmath>

#include "tarn/framework/BmUnit.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgPostureMotionQuery g_posture = nullptr;

// The cosine of two directions in the ground plane (0 for a zero one).
float groundCosine(const SvVector& a, const SvVector& b) {
    const float la = std::sqrt(a.x * a.x + a.z * a.z), lb = std::sqrt(b.x * b.x + b.z * b.z);
    return la > 0.0f && lb > 0.0f ? (a.x * b.x + a.z * b.z) / (la * lb) : 0.0f;
}

int32_t toAngle(float radians) {
    const float a = radians * kSlgRadToAngle;
    // 2147483520 is the largest float below 2^31. Converting a greater value to int32_t is
    // undefined in C++, so such an angle becomes 0.
    return a > 2147483520.0f || a < -2147483520.0f ? 0 : static_cast<int32_t>(a);
}
}  // namespace

void SlgSetPostureMotionQuery(SlgPostureMotionQuery query) {
    g_posture = query;
}

int32_t SlgGetNodeYaw(const SvMatrix* m) {
    if (!m)
        return 0;
    // Yaw 0 looks along +z and grows toward +x: a z axis of (1, 0, 0) gives a quarter turn.
    return toAngle(std::atan2(m->m[2][0], m->m[2][2]));
}

void SlgUnitFaceDirection(SlgUnit* unit, const SvVector* d) {
    if (!unit || !d)
        return;
    *unit->GetRotationRef() = {0, toAngle(std::atan2(d->x, d->z)), 0, 0};
    // The whole rotation was replaced, so pitch and roll are now 0 and the matrix has to be
    // rebuilt from the new yaw.
    unit->MarkMatrixDirty();
}

int32_t SlgUnitCharacterFlag(const SlgUnit* u) {
    const BmUnitLink* link = u ? u->GetLink() : nullptr;
    const BmCharacterEntry* c = link ? link->GetCharacterEntry() : nullptr;
    return c && c->record ? BmRd32(c->record, 32) : 0;
}

void SlgUnitFaceTarget(SlgUnit* unit, const SvVector* target) {
    if (!unit || !target)
        return;
    const SvVector* p = unit->GetPositionRef();
    // The height difference has no effect on the result, since the facing reads only x and z; a
    // target straight above leaves no heading and gives yaw 0.
    const SvVector d = {target->x - p->x, target->y - p->y, target->z - p->z, 0.0f};
    SlgUnitFaceDirection(unit, &d);
}

int32_t SlgGetAimMotion(SlgUnit* unit, int32_t type, int32_t raw) {
    int32_t motion;
    switch (type) {
        case 18:
            motion = 110;
            break;
        case 20:
        case 21:
        case 22:
        case 23:
            motion = 140;
            break;
        case 30:
        case 33:
            // Returns at once so that the posture query can't change the id; type 31 has the same
            // 130 but does go through the query.
            return 130;
        case 31:
            motion = 130;
            break;
        case 32:
            motion = 120;
            break;
        case 37:
            motion = 150;
            break;
        default:
            motion = 100;
            break;
    }
    // The ids above are the unadjusted ones; `raw` 1 or a missing query hands them out unchanged.
    return raw == 1 || !g_posture ? motion : g_posture(unit, motion);
}

int SlgGetSecondMotion(int32_t* out, SlgUnit* unit, int32_t type) {
    int32_t motion;
    int upper;
    // Each second motion is the aim motion plus one (110 and 111, 140 and 141), except for types
    // 30 and 33, which stay at 130 and skip the posture query. A change to the aim table therefore
    // needs the same change here.
    switch (type) {
        case 18:
            motion = 111, upper = 0;
            break;
        case 20:
        case 21:
        case 22:
        case 23:
            motion = 141, upper = 1;
            break;
        case 30:
        case 33:
            if (out)
                *out = 130;
            return 0;
        case 31:
            motion = 131, upper = 0;
            break;
        case 32:
            motion = 121, upper = 0;
            break;
        case 37:
            motion = 151, upper = 1;
            break;
        default:
            motion = 101, upper = 1;
            break;
    }
    if (out)
        *out = g_posture ? g_posture(unit, motion) : motion;
    // The upper-body answer depends on the type alone and is valid even when `out` is null.
    return upper;
}

int SlgIsWeaponLaunchType(int32_t type) {
    return type == 5 || type == 20 || type == 26 || type == 27;
}

int SlgGetLaunchSpeed(float* out, float height) {
    // From v * v = 2 * g * h with g = 98. A height of 49 gives 9604 and a speed of 98; a negative
    // height answers 0 and leaves `out` untouched.
    const float v = 196.0f * height;
    if (v < 0.0f)
        return 0;
    if (out)
        *out = std::sqrt(v);
    return 1;
}

int SlgGetTimeAtHeight(float* out, int descending, float vy, float h) {
    // Solves h = vy * t - 49 * t * t for t. With vy 98 and h 0 the roots are 0 and 2: rising takes
    // 0, descending takes 2. A negative discriminant means that h lies above the top of the arc,
    // and `out` is not written.
    const float d = vy * vy - 196.0f * h;
    if (d < 0.0f)
        return 0;
    float t;
    if (d > 0.0f) {
        const float t1 = (-vy - std::sqrt(d)) / -98.0f;
        const float t2 = (std::sqrt(d) - vy) / -98.0f;
        t = descending ? std::fmax(t1, t2) : std::fmin(t1, t2);
    } else {
        // With one root only, h is the top itself, reached when gravity has used up vy.
        t = vy / 98.0f;
    }
    if (out)
        *out = t;
    return 1;
}

void SlgGetBallisticPosition(SvVector* out, const SvMatrix* shot, const SvVector* v, float t) {
    if (!out || !shot || !v)
        return;
    *out = {shot->m[3][0] + v->x * t, shot->m[3][1] + v->y * t - 49.0f * t * t,
            shot->m[3][2] + v->z * t, 1.0f};
}

void SlgGetBallisticVelocity(SvVector* out, const SvVector* v, float t) {
    if (out && v)
        *out = {v->x, v->y - 98.0f * t, v->z, v->w};
}

// Works on a parabola y = x * t + k * t * t from the origin that passes through (a, b) and peaks
// at height c. The answer is the farther t at which it has height e, less d. With a 6, b 3, c 4, d
// 1, e 0 the two slopes are 2 and 2/3; the first comes down at 8 and is chosen, so the result is
// 7.
float SlgSolveArc(float a, float b, float c, float d, float e) {
    const float f = 4.0f * c * a;
    // This equals 16 * a * a * c * (c - b). For a positive c it turns negative when the point lies
    // above the peak, and no such curve exists.
    const float disc = f * f - 16.0f * a * a * b * c;
    const float denom = -2.0f * a * a;
    float h, g;
    if (disc > 0.0f) {
        h = (-f - std::sqrt(disc)) / denom;
        g = (std::sqrt(disc) - f) / denom;
    } else if (disc == 0.0f) {
        h = g = -f / denom;
    } else {
        return -1.0f;
    }
    struct Root {
        float slope, e, k, x;
    };
    auto eval = [&](float x) {
        // k follows from the peak: -(x * x) / (4 * k) must equal c. The member `slope` holds -x /
        // k, the t at which the curve is back at height 0, and `e` holds the discriminant for the
        // wanted height.
        const float k = -(x * x) / (4.0f * c);
        const float slope = std::fabs(k) <= 0.00001f ? 0.0f : -x / k;
        return Root{slope, x * x + 4.0f * k * e, k, x};
    };
    const Root rh = eval(h), rg = eval(g);
    const Root* pick;
    // Takes the curve with the smaller return point that isn't negative, which is the shorter arc.
    if (rh.slope < rg.slope)
        pick = rh.slope >= 0.0f ? &rh : rg.slope >= 0.0f ? &rg : nullptr;
    else
        pick = rg.slope >= 0.0f ? &rg : rh.slope >= 0.0f ? &rh : nullptr;
    if (!pick)
        return -1.0f;
    // The chosen curve doesn't reach height e, so the distance along it counts as 0.
    if (pick->e < 0.0f)
        return -d;
    float t1, t2;
    if (pick->e == 0.0f) {
        t1 = -pick->x / (2.0f * pick->k);
        t2 = 0.0f;
    } else {
        t1 = (-pick->x - std::sqrt(pick->e)) / (2.0f * pick->k);
        t2 = (std::sqrt(pick->e) - pick->x) / (2.0f * pick->k);
    }
    return std::fmax(t1, t2) - d;
}

int SlgIsInSameGridCell(const SvVector* a, const SvVector* b) {
    const AIGridCell* ca = SlgAiGridCellAt(a);
    const AIGridCell* cb = SlgAiGridCellAt(b);
    // Cells also match by their coordinates, so two cell objects for one place count as the same.
    // Two positions without cells don't match.
    return ca && cb && (ca == cb || (ca->x == cb->x && ca->y == cb->y));
}

int32_t SlgClimbAngleResult(const SvVector* direction, const SvVector* segment, int aiThinking) {
    if (!direction || !segment || aiThinking)
        return 0;
    // The sign is dropped because the segment's ends have no order. A path square to the ledge has
    // cosine 0 and passes; at 45 degrees it is about 0.71 and is refused. The limit of 0.2 allows
    // some 11 degrees off square.
    return std::fabs(groundCosine(*direction, *segment)) > 0.2f ? 2 : 0;
}

// ---- Obstacle probe ----

namespace {

constexpr uint32_t kProbeMask = 0x40;
constexpr int32_t kVaultContact = 101;
constexpr int32_t kClimbContact = 121;
constexpr int32_t kVaultObjectKind = 2;
constexpr int32_t kMineObjectKind = 52;
constexpr int32_t kVaultMotion = 0x19;
constexpr int32_t kClimbMotion = 0x18;

int32_t headingOf(float x, float z) {
    return toAngle(std::atan2(x, z));
}

KdEntity* entityOf(const KdCollisionShape* shape) {
    const KdCollisionActor* actor = shape ? shape->GetOwner() : nullptr;
    return actor ? actor->GetEntity() : nullptr;
}

// The map object of a unit-based map entity when it is of `kind` and enabled; else null.
const SlgMapDataObject* unitMapObject(KdEntity* e, int32_t kind) {
    // The cast yields null for a unit that isn't a map entity, so soldiers and vehicles drop out
    // here.
    auto* link = dynamic_cast<SlgMapEntity*>(BmUnit::FromEntity(e));
    const SlgMapDataObject* o = link ? link->GetDataObject() : nullptr;
    return o && o->GetKind() == kind && !o->IsDisabled() ? o : nullptr;
}

// Kind 1: the probe ray meets a unit-based map entity the unit touches.
bool findVault(SlgUnit* unit, const SvVector& d, SlgObstacleProbe* probe) {
    const SvVector* p = unit->GetPositionRef();
    KdCollisionRay ray{};
    // The ray starts 2 above the unit's position and runs 10 along the unit vector `d`.
    // `direction`, `length`, `end` and `offset` describe the same ray and have to be changed
    // together.
    ray.origin = {p->x, p->y + 2.0f, p->z, 1.0f};
    ray.direction = {d.x, d.y, d.z, 0.0f};
    ray.length = 10.0f;
    ray.end = {ray.origin.x + d.x * 10.0f, ray.origin.y + d.y * 10.0f, ray.origin.z + d.z * 10.0f,
               1.0f};
    ray.offset = {d.x * 10.0f, d.y * 10.0f, d.z * 10.0f, 0.0f};
    for (const SlgUnitContact* c = unit->GetContacts(0); c; c = c->next) {
        // The shape word and the contact attribute are compared before the ray test, which leaves
        // that test to contacts marked as vaults.
        if (!(c->shapeWord & kProbeMask) || c->attributes[1] != kVaultContact || !c->shape)
            continue;
        auto* shape = static_cast<KdCollisionShape*>(const_cast<void*>(c->shape));
        KdCollisionRayHit hit{};
        if (!shape->TestRay(&hit, &ray))
            continue;
        KdEntity* e = entityOf(shape);
        if (unitMapObject(e, kVaultObjectKind)) {
            // The entity and shape are filled in by hand because landingClear compares its hits
            // with `contact.entity`.
            hit.entity = e;
            hit.shape = shape;
            probe->contact = hit;
            return true;
        }
    }
    return false;
}

// Kind 2: the unit's path over its reach crosses a ledge segment it touches, in the ground
// plane; `segment` gets the segment's direction.
bool findClimb(SlgUnit* unit, const SvVector& d, SlgObstacleProbe* probe, SvVector* segment,
               float* top) {
    const SvVector* p = unit->GetPositionRef();
    for (const SlgUnitContact* c = unit->GetContacts(0); c; c = c->next) {
        if (!(c->shapeWord & kProbeMask) || c->attributes[1] != kClimbContact || !c->shape)
            continue;
        auto* shape = static_cast<KdCollisionShape*>(const_cast<void*>(c->shape));
        if (shape->GetType() != kKdShapeCapsule)
            continue;
        auto* capsule = static_cast<KdCollisionCapsule*>(shape);
        SvVector a, b;
        capsule->GetWorldSegment(&a, &b);
        // The crossing must lie within the two radii together, so a ledge farther ahead is not
        // found.
        const float reach = unit->radius + capsule->GetRadius();
        const float qx = d.x * reach, qz = d.z * reach;
        const float sx = b.x - a.x, sz = b.z - a.z;
        // Cross products solve p + q * t = a + s * u on x and z. With the unit at (0, 0), q (0, 2)
        // and a segment from (-1, 1) to (1, 1), denom is -4 and t and u are both 0.5, so the
        // crossing is (0, 1). A denom of 0 means that path and segment are parallel.
        const float denom = qx * sz - qz * sx;
        if (denom == 0.0f)
            return false;
        const float t = ((a.x - p->x) * sz - (a.z - p->z) * sx) / denom;
        const float u = ((a.x - p->x) * qz - (a.z - p->z) * qx) / denom;
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
            return false;
        KdCollisionRayHit hit{};
        // The height comes from the segment at u, not from the path, so a sloping ledge gives its
        // height at the crossing.
        hit.point = {p->x + qx * t, a.y + (b.y - a.y) * u, p->z + qz * t, 1.0f};
        hit.distance = reach * t;
        hit.entity = entityOf(shape);
        hit.shape = shape;
        probe->contact = hit;
        *segment = {sx, b.y - a.y, sz, 0.0f};
        *top = std::max(a.y, b.y);
        return true;
    }
    return false;
}

// The landing space of a vault or climb: the motion's displacement turned by the heading, and
// a capsule over it that nothing but the unit (and, on a vault's second pass, the vaulted
// entity) may touch.
bool landingClear(SlgUnit* unit, SlgObstacleProbe* probe, int mirrored, const SvVector& d) {
    SvVector move;
    if (!unit->behaviour || !unit->behaviour->GetMotionDisplacement(
                                probe->kind == 1 ? kVaultMotion : kClimbMotion, &move)) {
        probe->result = 5;
        return false;
    }
    // The first try turns the displacement by the heading stored in the probe, the mirrored one by
    // the reverse of the travel direction.
    const int32_t heading = mirrored ? headingOf(-d.x, -d.z) : probe->vaultHeading;
    const float s = std::sin(static_cast<float>(heading) / kSlgRadToAngle);
    const float c = std::cos(static_cast<float>(heading) / kSlgRadToAngle);
    const SvVector* p = unit->GetPositionRef();
    SvVector landing = {p->x + move.x * c + move.z * s, p->y + move.y,
                        p->z - move.x * s + move.z * c, 1.0f};
    // A vault comes down on the ground, 1 above the grid's height there; a climb keeps the height
    // its motion gains.
    if (probe->kind == 1)
        landing.y = SlgAiGridGetGroundHeight(&landing) + 1.0f;
    (mirrored ? probe->landingMirrored : probe->landing) = landing;
    // Without a collision server there is nothing to test against, and the landing is accepted. It
    // is already stored at this point.
    KdCollisionServer* kd = KdCollisionServer::GetInstance();
    if (!kd)
        return true;
    const int32_t group = unit->member ? unit->member->GetBattleAreaIndex() : 0;
    const int passes = probe->kind == 1 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const float r = probe->distance * (pass == 0 ? 1.2f : 1.3f);
        // The span leaves out the two end caps, so the capsule is 30 high on the first pass and 20
        // on the second. With a distance of 5 the radii are 6 and 6.5 and the spans 18 and 7.
        const float span = pass == 0 ? 20.0f - 2.0f * r + 10.0f : 20.0f - 2.0f * r;
        const SvVector bottom = {landing.x, landing.y + r, landing.z, 1.0f};
        const SvVector topPoint = {landing.x, landing.y + r + span, landing.z, 1.0f};
        KdCollisionCapsule space;
        space.Set(nullptr, -1, &bottom, &topPoint, 0, nullptr, r);
        // The second pass adds bit 0x20 to the classes asked for; it is wider but lower than the
        // first.
        const int32_t n = kd->QueryShape(group, &space, nullptr, pass == 0 ? 0x250000u : 0x250020u,
                                         kKdQueryStore);
        for (int32_t i = 0; i < n; ++i) {
            const KdCollisionHit* hit = kd->GetQueryResult(i);
            if (!hit || hit->entity == unit ||
                (pass == 1 && hit->entity == probe->contact.entity) ||
                unitMapObject(hit->entity, kMineObjectKind))
                continue;
            // Reached for the vaulted or climbed entity on the first pass only, since the second
            // pass skips it. The caller reads `touched` to give up without a mirrored try.
            if (hit->entity && hit->entity == probe->contact.entity)
                probe->touched = 1;
            probe->result = pass == 0 ? 8 : 9;
            return false;
        }
    }
    return true;
}

}  // namespace

// Finds the obstacle, checks the angle, then the landing, then the distance. Of the probe's flags
// only `kind` is cleared here and the others are only raised, so pass a fresh probe for each call.
// `result` has a meaning only when the answer is 0: after a successful mirrored try it still holds
// the code of the first one.
int SlgUnitProbeObstacle(SlgUnit* unit, const SvVector* direction, SlgObstacleProbe* probe) {
    if (!unit || !probe)
        return 0;
    // The default is written back to the probe because the landing capsule's radius and the final
    // distance test both use it.
    if (probe->distance <= 0.0f)
        probe->distance = unit->radius;
    SvVector d;
    if (direction) {
        d = *direction;
    } else {
        const float yaw = static_cast<float>(unit->GetYaw()) / kSlgRadToAngle;
        d = {std::sin(yaw), 0.0f, std::cos(yaw), 0.0f};
    }
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction leaves before `kind` and `result` are written.
    if (length <= 0.0f)
        return 0;
    d = {d.x / length, d.y / length, d.z / length, 0.0f};
    const int ai = AISystem::IsActive();
    const SvVector* p = unit->GetPositionRef();
    probe->kind = 0;
    SvVector segment = {0.0f, 0.0f, 0.0f, 0.0f};
    float top = 0.0f;
    if (findVault(unit, d, probe)) {
        probe->kind = 1;
        const SvVector& n = probe->contact.normal;
        probe->vaultHeading = headingOf(n.x, n.z);
        // The player has to face the surface within about 37 degrees of its normal, in either
        // sense; an active AI is spared this test.
        if (!ai && std::fabs(groundCosine(d, n)) < 0.8f) {
            probe->result = 2;
            return 0;
        }
    } else {
        probe->resetKind1 = 1;
        if (!findClimb(unit, d, probe, &segment, &top)) {
            probe->resetAll = 1;
            probe->resetKind2 = 1;
            probe->result = 1;
            return 0;
        }
        probe->kind = 2;
        // The segment's normal on the unit's side, and the heading a quarter turn from the
        // segment toward it.
        SvVector side = {segment.z, 0.0f, -segment.x, 0.0f};
        const SvVector toUnit = {p->x - probe->contact.point.x, 0.0f, p->z - probe->contact.point.z,
                                 0.0f};
        // One of the two perpendiculars points away from the unit; a negative dot product reveals
        // it, and it is flipped.
        if (side.x * toUnit.x + side.z * toUnit.z < 0.0f)
            side = {-side.x, 0.0f, -side.z, 0.0f};
        probe->vaultHeading = headingOf(side.x, side.z);
        // Refuses a unit that moves away from the ledge, that stands higher than the ledge's upper
        // end, or that meets it at too flat an angle.
        const bool facingAway = side.x * d.x + side.z * d.z > 0.0f;
        if (facingAway || p->y > top || SlgClimbAngleResult(&d, &segment, ai) == 2) {
            probe->result = 2;
            return 0;
        }
    }
    if (!landingClear(unit, probe, 0, d)) {
        // The obstacle itself fills the landing space, so the other heading isn't tried.
        if (probe->touched) {
            probe->result = 10;
            probe->resetAll = 1;
            return 0;
        }
        if (!landingClear(unit, probe, 1, d)) {
            probe->resetAll = 1;
            return 0;
        }
        probe->mirrored = 1;
    }
    // Set before the distance test, so it also stands when the probe ends with 7.
    probe->blockedInReach = 1;
    const float over = probe->contact.distance - probe->distance;
    if (over <= 0.0f)
        return 1;
    // The contact may lie a little beyond the reach. With a reach of 5 a contact at 5.2 is taken;
    // one at 5.5 gives 7 for the player but is accepted while the AI is active.
    if (over > (ai ? 3.0f : 0.3f)) {
        probe->resetAll = 1;
        probe->result = 7;
        return 0;
    }
    return 1;
}

namespace {
SlgRequestReceiver g_requestReceiver = nullptr;
}  // namespace

void SlgSetRequestReceiver(SlgRequestReceiver receiver) {
    g_requestReceiver = receiver;
}

void SlgPostRequest(int32_t number, const SvMatrix* matrix) {
    // An installed receiver takes the request whole: no effect is made and no warning is printed.
    if (g_requestReceiver) {
        g_requestReceiver(number, matrix);
        return;
    }
    // The battle's effects serve the requests: the effect of that kind at the matrix.
    if (SlgCreateEffectAt(number, matrix) >= 0)
        return;
    static uint32_t told[4] = {};
    // One bit for each of 128 numbers: 93 is bit 29 of word 2. Numbers 128 apart share a bit, so
    // after a warning for 93 none comes for 221.
    const uint32_t n = uint32_t(number) & 127;
    if (!(told[n >> 5] & (1u << (n & 31)))) {
        told[n >> 5] |= 1u << (n & 31);
        YqPrintWarning("[SLG] request %d: no effect made\n", int(number));
    }
}

int SlgIsAreaSwitchBusy() {
    const SlgBattleAreaManager* m = SlgMapGetAreaManager();
    // An area that is switching, next or requested counts as busy; -1 stands for none.
    return m && (m->IsSwitching() || m->GetNextArea() != -1 || m->GetRequestedArea() != -1) ? 1 : 0;
}

int SlgIsAreaGuardActive() {
    const SlgBattleAreaManager* areas = SlgMapGetAreaManager();
    // Not the plain opposite of the busy test: the next area isn't looked at, so with only that
    // one set both answer 1, and without a manager both answer 0.
    return areas && !areas->IsSwitching() && areas->GetRequestedArea() < 0 ? 1 : 0;
}
