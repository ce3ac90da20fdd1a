/*
 * Finds what the operated unit is aiming at, over several calls of Step. A ray along the camera's
 * view is tried first; if it meets no accepted target, units within a narrow cone are ranked by
 * their screen distance from the aim and tested one by one with rays of their own. Rays are
 * requested in one step and read in a later one, with a single id held at a time, which must be
 * released before the next request. A finished search goes back to its first state, so the next
 * Step begins again from the current camera.
 */
#include "tarn/slg/battle/SlgAimTargetSearch.h"

#include <cmath>

#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgLineOfFire.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgAimTargetSearch* g_search = nullptr;
SlgAimSearchHooks g_hooks;

constexpr float kRayLength = 1000000.0f;
constexpr uint32_t kRayKind = 0x500030;

// A ray of the line-of-fire service with the aiming unit skipped; 0 when refused.
int32_t sendRay(const SvVector* origin, const SvVector* direction, int32_t aimingUnit) {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    if (!lof || !lof->addRequest)
        return 0;
    const int32_t area = g_hooks.unitArea ? g_hooks.unitArea(aimingUnit) : 0;
    const int32_t id = lof->addRequest(origin, direction, area, kRayKind, 0, 1, kRayLength);
    if (id != 0 && lof->setHitList) {
        SlgCollisionHitListItem skip;
        skip.ignoreUnitId = aimingUnit;
        lof->setHitList(id, &skip);
    }
    return id;
}

// Null makes the waiting states return and ask again on the next step.
const SlgCollisionHitRecord* rayResult(int32_t id) {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    return lof && lof->getResult && id != 0 ? lof->getResult(id) : nullptr;
}
// 15 degrees in 16-bit angle units; a candidate must lie strictly inside.
constexpr long kConeAngle = 2731;

}  // namespace

void SlgAimSetSearchHooks(const SlgAimSearchHooks* hooks) {
    // Null empties every hook, so each use has to test its hook first.
    g_hooks = hooks ? *hooks : SlgAimSearchHooks{};
}

SlgAimTargetSearch* SlgAimTargetSearch::GetInstance() {
    return g_search;
}

SlgAimTargetSearch::SlgAimTargetSearch(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SPLK"));
    // The search steps in phase 2.
    ClearFlags(kSkipPhase2);
    // The newest search takes the pointer; an older one compares before clearing it, so its end
    // does not unregister the new one.
    if (g_search)
        YqPrintWarning("[WRR] multi create SlgAimTargetSearch");
    g_search = this;
}

SlgAimTargetSearch::~SlgAimTargetSearch() {
    if (g_search == this)
        g_search = nullptr;
}

void SlgAimTargetSearch::Kill() {
    if (GetFlags() & kKilled)
        return;
    // The ray belongs to the line-of-fire service and would stay there if the search went without
    // releasing it.
    releaseRay();
    if (g_search == this)
        g_search = nullptr;
    KdUnit::Kill();
}

void SlgAimTargetSearch::releaseRay() {
    const SlgLineOfFireHooks* lof = SlgGetLineOfFireHooks();
    if (ray != 0 && lof && lof->releaseResult)
        lof->releaseResult(ray);
    // Zeroed even when the service is gone, so a second call does nothing.
    ray = 0;
}

// Clears the result but leaves the ray and the state alone; Restart is the call that also drops a
// pending ray and begins again.
void SlgAimTargetSearch::Reset() {
    kind = 0;
    targetUnit = -1;
    mapObject = 0;
    inRange = 0;
    searchFlags &= ~kResultReady;
    searchFlags |= kRequested;
}

void SlgAimTargetSearch::Restart() {
    releaseRay();
    Reset();
    searchFlags &= ~kStopped;
    state = 10;
}

// State 0 has no case in Step, so the search idles until Restart. The last result and its ready
// flag stay readable.
void SlgAimTargetSearch::Stop() {
    releaseRay();
    searchFlags &= ~kRequested;
    state = 0;
}

// The result fields must be written before this call. A search that found nothing writes none, so
// they keep the values they had.
void SlgAimTargetSearch::finish() {
    releaseRay();
    searchFlags |= kResultReady;
    searchFlags &= ~kRequested;
    state = 10;
}

// Measured from the aiming unit, not from the camera the ray started at. The limit counts as
// inside: with a range of 50, a point 50 away passes. An unknown position gives 0.
int SlgAimTargetSearch::unitInRange(int32_t unitId, const SvVector* point) const {
    (void)unitId;
    SvVector from;
    if (!g_hooks.unitPosition || !g_hooks.unitPosition(aimingUnit, &from))
        return 0;
    SvVector d;
    SvVec3Diff(&d, point, &from);
    d.w = 0.0f;
    return properRange >= SvVec3Length(&d) ? 1 : 0;
}

void SlgAimTargetSearch::scan() {
    candidateCount = 0;
    cursor = 0;
    if (!g_hooks.unitCount || !g_hooks.unitAt || !g_hooks.aimPoint || !g_hooks.project)
        return;
    // A point 100 units along the view stands for the aim on the screen; candidates are ranked by
    // how near they appear to it, not by how far away they are.
    const SvVector ahead = {origin.x + direction.x * 100.0f, origin.y + direction.y * 100.0f,
                            origin.z + direction.z * 100.0f, 1.0f};
    float cx, cy;
    if (!g_hooks.project(&ahead, &cx, &cy))
        return;
    const int32_t n = g_hooks.unitCount();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = g_hooks.unitAt(i);
        if (id < 0 || id == aimingUnit || !g_hooks.targetTest ||
            !g_hooks.targetTest(aimingUnit, id))
            continue;
        SvVector p;
        if (!g_hooks.aimPoint(id, &p))
            continue;
        float sx, sy;
        if (!g_hooks.project(&p, &sx, &sy))
            continue;
        SvVector v;
        SvVec3Diff(&v, &p, &origin);
        v.w = 0.0f;
        const float length = SvVec3Length(&v);
        // Guards the division below; written negated, it turns away NaN as well as zero.
        if (!(length > 0.0f))
            continue;
        float c = SvVec3Dot(&v, &direction) / length;
        // Rounding can push the cosine just past 1, where acos would return NaN.
        c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
        // Whole angle units, rounded: exactly 15 degrees (2730.7) is no candidate.
        if (!(std::lround(std::acos(c) * kSvUnitsPerRadian) < kConeAngle))
            continue;
        const float dsq = (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy);
        // Insertion by distance, nearest first (equal distances keep their order); the farthest
        // falls off a full list.
        int32_t at = candidateCount;
        // With 4, 9 and 25 stored and room left, a new 9 stops at index 2 and 25 moves to index 3.
        while (at > 0 && candidates[at - 1].distanceSq > dsq)
            --at;
        // Reached when the list is full and nothing in it is farther than this unit.
        if (at >= kMaxCandidates)
            continue;
        // The free slot after the list, or the last slot of a full one, whose entry the shift
        // overwrites.
        const int32_t last = candidateCount < kMaxCandidates ? candidateCount : kMaxCandidates - 1;
        for (int32_t k = last; k > at; --k)
            candidates[k] = candidates[k - 1];
        candidates[at] = {id, dsq};
        if (candidateCount < kMaxCandidates)
            ++candidateCount;
    }
}

void SlgAimTargetSearch::Step() {
    if (searchFlags & kStopped)
        return;
    switch (state) {
        case 10: {
            // Each early return keeps state 10, so the search waits here until there is a unit, a
            // weapon and a camera.
            aimingUnit = g_hooks.operatedUnit ? g_hooks.operatedUnit() : -1;
            if (aimingUnit < 0 || !g_hooks.weapon ||
                !g_hooks.weapon(aimingUnit, &aimFlags, &properRange))
                return;
            const CamSys* cs = CamSys::GetInstance();
            if (!cs || !cs->rig)
                return;
            // Taken once per search, so later rays start from the same eye even if the camera has
            // moved since.
            origin = cs->rig->eye.current;
            SvVec3Diff(&direction, &cs->rig->target.current, &origin);
            direction.w = 0.0f;
            SvVec3Normalize(&direction, &direction);
            state = 20;
            [[fallthrough]];
        }
        case 20:
            // A refused ray leaves the state at 20 and is requested again on the next step.
            ray = sendRay(&origin, &direction, aimingUnit);
            if (ray != 0)
                state = 21;
            return;
        case 21: {
            const SlgCollisionHitRecord* first = rayResult(ray);
            if (!first)
                return;
            // Hits that do not qualify are passed over, so a later one in the chain can still be
            // chosen.
            for (const SlgCollisionHitRecord* h = first; h; h = h->next) {
                if (!h->valid)
                    continue;
                const SlgCollisionHitRecord& hit = *h;
                uint32_t mapFlags = 0;
                int32_t mapKind = 0;
                if (hit.unitId >= 0) {
                    if (!g_hooks.targetTest || !g_hooks.targetTest(aimingUnit, hit.unitId))
                        continue;
                    const int range = unitInRange(hit.unitId, &hit.point);
                    // Range mode 2 refuses units out of range; other modes accept them and report
                    // `inRange` as 0.
                    if (rangeMode() == 2 && !range)
                        continue;
                    // The hit is copied out before finish releases the ray its record came from.
                    kind = 1;
                    targetUnit = hit.unitId;
                    hitPoint = hit.point;
                    inRange = range;
                    finish();
                    return;
                }
                // A map object needs flag 0x10, and kind 2 is refused when the aim flags have
                // 0x80. Range is only recorded here, whatever the range mode.
                if (hit.instanceId != 0 && g_hooks.mapObject &&
                    g_hooks.mapObject(hit.instanceId, &mapFlags, &mapKind) && (mapFlags & 0x10) &&
                    !((aimFlags & 0x80) && mapKind == 2)) {
                    kind = 2;
                    mapObject = hit.instanceId;
                    hitPoint = hit.point;
                    inRange = unitInRange(-1, &hit.point);
                    finish();
                    return;
                }
            }
            releaseRay();
            // With 0x200 the cone search is skipped. If 0x400 is set too, the aiming unit becomes
            // its own target and counts as in range.
            if (aimFlags & 0x200) {
                if (aimFlags & 0x400) {
                    kind = 1;
                    targetUnit = aimingUnit;
                    inRange = 1;
                    if (g_hooks.unitPosition)
                        g_hooks.unitPosition(aimingUnit, &hitPoint);
                }
                finish();
                return;
            }
            state = 30;
            return;
        }
        case 30:
            scan();
            state = 40;
            return;
        case 40: {
            // The loop only skips candidates without an aim point; otherwise one ray is requested
            // per step. The cursor stays put, so state 41 knows whose ray it reads and a refused
            // request is repeated.
            while (cursor < candidateCount) {
                const int32_t id = candidates[cursor].unitId;
                SvVector p, d;
                if (!g_hooks.aimPoint || !g_hooks.aimPoint(id, &p)) {
                    ++cursor;
                    continue;
                }
                SvVec3Diff(&d, &p, &origin);
                d.w = 0.0f;
                SvVec3Normalize(&d, &d);
                ray = sendRay(&origin, &d, aimingUnit);
                if (ray != 0)
                    state = 41;
                return;
            }
            finish();
            return;
        }
        case 41: {
            const SlgCollisionHitRecord* first = rayResult(ray);
            if (!first)
                return;
            const int32_t id = candidates[cursor].unitId;
            // Unlike state 21, only the first record counts: if it is anything but the candidate,
            // the candidate is dropped.
            const SlgCollisionHitRecord& hit = *first;
            if (hit.valid && hit.unitId == id) {
                const int range = unitInRange(id, &hit.point);
                if (range || rangeMode() != 2) {
                    kind = 1;
                    targetUnit = id;
                    hitPoint = hit.point;
                    inRange = range;
                    finish();
                    return;
                }
            }
            // State 40 overwrites the id with the next request, so this ray has to be released
            // first.
            releaseRay();
            ++cursor;
            state = 40;
            return;
        }
        default:
            return;
    }
}
