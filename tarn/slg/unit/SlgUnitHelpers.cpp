#include "tarn/slg/unit/SlgUnitHelpers.h"

#include <cmath>

#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/unit/SlgUnit.h"

namespace {
SlgPostureMotionQuery g_posture = nullptr;

int32_t toAngle(float radians) {
    const float a = radians * kSlgRadToAngle;
    return a > 2147483520.0f || a < -2147483520.0f ? 0 : static_cast<int32_t>(a);
}
}  // namespace

void SlgSetPostureMotionQuery(SlgPostureMotionQuery query) {
    g_posture = query;
}

int32_t SlgGetNodeYaw(const SvMatrix* m) {
    if (!m)
        return 0;
    return toAngle(std::atan2(m->m[2][0], m->m[2][2]));
}

void SlgUnitFaceDirection(SlgUnit* unit, const SvVector* d) {
    if (!unit || !d)
        return;
    *unit->GetRotationRef() = {0, toAngle(std::atan2(d->x, d->z)), 0, 0};
    unit->MarkMatrixDirty();
}

void SlgUnitFaceTarget(SlgUnit* unit, const SvVector* target) {
    if (!unit || !target)
        return;
    const SvVector* p = unit->GetPositionRef();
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
    return raw == 1 || !g_posture ? motion : g_posture(unit, motion);
}

int SlgGetSecondMotion(int32_t* out, SlgUnit* unit, int32_t type) {
    int32_t motion;
    int upper;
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
    return upper;
}

int SlgIsWeaponLaunchType(int32_t type) {
    return type == 5 || type == 20 || type == 26 || type == 27;
}

int SlgGetLaunchSpeed(float* out, float height) {
    const float v = 196.0f * height;
    if (v < 0.0f)
        return 0;
    if (out)
        *out = std::sqrt(v);
    return 1;
}

int SlgGetTimeAtHeight(float* out, int descending, float vy, float h) {
    const float d = vy * vy - 196.0f * h;
    if (d < 0.0f)
        return 0;
    float t;
    if (d > 0.0f) {
        const float t1 = (-vy - std::sqrt(d)) / -98.0f;
        const float t2 = (std::sqrt(d) - vy) / -98.0f;
        t = descending ? std::fmax(t1, t2) : std::fmin(t1, t2);
    } else {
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

float SlgSolveArc(float a, float b, float c, float d, float e) {
    const float f = 4.0f * c * a;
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
        const float k = -(x * x) / (4.0f * c);
        const float slope = std::fabs(k) <= 0.00001f ? 0.0f : -x / k;
        return Root{slope, x * x + 4.0f * k * e, k, x};
    };
    const Root rh = eval(h), rg = eval(g);
    const Root* pick;
    if (rh.slope < rg.slope)
        pick = rh.slope >= 0.0f ? &rh : rg.slope >= 0.0f ? &rg : nullptr;
    else
        pick = rg.slope >= 0.0f ? &rg : rh.slope >= 0.0f ? &rh : nullptr;
    if (!pick)
        return -1.0f;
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
    SlgAiGrid* grid = SlgAiGrid::GetInstance();
    const SlgAiGridCell* ca = grid ? grid->GetCell(a) : nullptr;
    const SlgAiGridCell* cb = grid ? grid->GetCell(b) : nullptr;
    return ca && cb && (ca == cb || (ca->x == cb->x && ca->z == cb->z));
}

int32_t SlgClimbAngleResult(const SvVector* direction, const SvVector* segment, int aiThinking) {
    if (!direction || !segment || aiThinking)
        return 0;
    const float dl = std::sqrt(direction->x * direction->x + direction->z * direction->z);
    const float sl = std::sqrt(segment->x * segment->x + segment->z * segment->z);
    if (dl <= 0.0f || sl <= 0.0f)
        return 0;
    const float cosine = (direction->x * segment->x + direction->z * segment->z) / (dl * sl);
    return std::fabs(cosine) > 0.2f ? 2 : 0;
}
