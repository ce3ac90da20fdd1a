/*
 * Turns the pitch dimensions in the bound record into points and boxes, and answers position,
 * distance and ray questions about the playing area and the goals. SetDimensions copies values
 * into the record and calls Recompute, which fills the derived members. The box tests read those
 * members, while the distance, angle and ray methods read the record through Value, so after a
 * direct change to the record the two disagree until Recompute runs. ClampRay and ClampSegment
 * share TimeToBoundary and finish with PushOutside.
 */
#include "standard/pkb/model/PkbPitch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

const float PkbPitch::kMatchDimensions[PkbPitchRecord::kValues] = {
    -1.0f, 1.0f, -1.0f,   1.0f, 63.6f, 39.6f, 10.2f, 24.4008f, 3.6f,  11.208f,
    6.48f, 2.4f, 6.7764f, 5.4f, 1.5f,  1.2f,  3.6f,  3.6f,     0.15f, -13.0f / 900.0f};

namespace {

// Sorts each axis because callers pass the +z boxes with the goal line first. With the match
// dimensions penaltyBoxPos arrives with z 31.8 and then 21.6; left in that order, InBox would
// reject every point.
PkbBox MakeBox(PkbVec3 a, PkbVec3 b) {
    PkbBox box{a, b};
    if (box.min.x > box.max.x)
        std::swap(box.min.x, box.max.x);
    if (box.min.y > box.max.y)
        std::swap(box.min.y, box.max.y);
    if (box.min.z > box.max.z)
        std::swap(box.min.z, box.max.z);
    return box;
}

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

float PkbPitch::Value(int32_t i) const {
    return (record_ != nullptr && i >= 0 && i < PkbPitchRecord::kValues) ? record_->values[i]
                                                                         : 0.0f;
}

void PkbPitch::SetDimensions(const float values[PkbPitchRecord::kValues]) {
    if (record_ != nullptr) {
        std::memcpy(record_->values, values, sizeof record_->values);
    }
    // Runs without a record too: Value then gives 0 and the derived points and boxes collapse to
    // the origin.
    Recompute();
}

void PkbPitch::Recompute() {
    // Length and width are halved because the origin is the centre: 63.6 by 39.6 gives z from
    // -31.8 to 31.8 and x from -19.8 to 19.8.
    const float u = Value(4) / 2, a = Value(5) / 2, b = Value(7) / 2, c = Value(9) / 2;
    const float w = Value(10) / 2, B = Value(11), v = Value(6), g = Value(8), o = Value(12);
    const float h = Value(14), m = Value(15), rz = Value(16), rx = Value(17);
    pitchMin = {-a, 0, -u};
    pitchMax = {a, 0, u};
    outerMin = {-(rx + a), 0, -(rz + u)};
    outerMax = {rx + a, 0, rz + u};
    centre = {0, 0, 0};
    goalCentreNeg = {0, 0, -u};
    goalCentrePos = {0, 0, u};
    cornerLeftPos = {-a, 0, u};
    cornerRightPos = {a, 0, u};
    spotNeg = {0, 0, o - u};
    spotPos = {0, 0, u - o};
    for (int32_t side = 0; side < 2; ++side) {
        const float z = side == 0 ? -u : u;
        const float zn = side == 0 ? -u - m : u + m;
        PkbVec3* posts = side == 0 ? postsNeg : postsPos;
        PkbVec3* net = side == 0 ? netNeg : netPos;
        posts[0] = {-w, 0, z};
        posts[1] = {w, 0, z};
        posts[2] = {-w, B, z};
        posts[3] = {w, B, z};
        net[0] = {-w, 0, zn};
        net[1] = {w, 0, zn};
        net[2] = {-w, B, zn};
        net[3] = {w, B, zn};
    }
    penaltyCornersNeg[0] = {-b, 0, -u};
    penaltyCornersNeg[1] = {b, 0, -u};
    penaltyCornersNeg[2] = {-b, 0, v - u};
    penaltyCornersNeg[3] = {b, 0, v - u};
    penaltyCornersPos[0] = {-b, 0, u - v};
    penaltyCornersPos[1] = {b, 0, u - v};
    penaltyCornersPos[2] = {-b, 0, u};
    penaltyCornersPos[3] = {b, 0, u};
    goalAreaCornersNeg[0] = {-c, 0, -u};
    goalAreaCornersNeg[1] = {c, 0, -u};
    goalAreaCornersNeg[2] = {-c, 0, g - u};
    goalAreaCornersNeg[3] = {c, 0, g - u};
    goalAreaCornersPos[0] = {-c, 0, u - g};
    goalAreaCornersPos[1] = {c, 0, u - g};
    goalAreaCornersPos[2] = {-c, 0, u};
    goalAreaCornersPos[3] = {c, 0, u};
    // The two goal lines run in opposite x order, so the same index picks points half a turn apart
    // about the centre. With a half width of 19.8 the outer points lie at 13.2.
    thirdsNeg[0] = {2 * a / 3, 0, -u};
    thirdsNeg[1] = {0, 0, -u};
    thirdsNeg[2] = {-2 * a / 3, 0, -u};
    thirdsPos[0] = {-2 * a / 3, 0, u};
    thirdsPos[1] = {0, 0, u};
    thirdsPos[2] = {2 * a / 3, 0, u};
    penaltyBoxNeg = MakeBox({-b, 0, -u}, {b, 0, v - u});
    penaltyBoxPos = MakeBox({-b, 0, u}, {b, 0, u - v});
    // The inset h applies to the sides and the front, not to the goal line: with h 1.5 the box
    // spans x -10.7004 to 10.7004 and z -31.8 to -23.1.
    innerBoxNeg = MakeBox({h - b, 0, -u}, {b - h, 0, v - h - u});
    innerBoxPos = MakeBox({h - b, 0, u}, {b - h, 0, u - (v - h)});
    goalAreaBoxNeg = MakeBox({-c, 0, -u}, {c, 0, g - u});
    goalAreaBoxPos = MakeBox({-c, 0, u}, {c, 0, u - g});
    goalMouthNeg = MakeBox({-w, 0, -u}, {w, B, -u});
    zeroValue = 0.0f;
    forward = {0, 0, 1};
    const float midX = (Value(0) + Value(1)) / 2;
    rangeMidNeg[0] = midX;
    rangeMidNeg[1] = Value(2);
    rangeMidPos[0] = midX;
    rangeMidPos[1] = Value(3);
}

namespace {

// Edges count as inside and height is ignored.
bool InBox(const PkbVec3& lo, const PkbVec3& hi, const PkbVec3& p) {
    return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace

bool PkbPitch::IsOnPitch(const PkbVec3& p) const {
    return InBox(pitchMin, pitchMax, p);
}

bool PkbPitch::IsInInnerBoxNeg(const PkbVec3& p) const {
    return InBox(innerBoxNeg.min, innerBoxNeg.max, p);
}

bool PkbPitch::IsInPenaltyBoxPos(const PkbVec3& p) const {
    return InBox(penaltyBoxPos.min, penaltyBoxPos.max, p);
}

int32_t PkbPitch::VectorToGoalNeg(PkbVec3* out, const PkbVec3& p) const {
    if (out == nullptr) {
        return 0;
    }
    const float u = Value(4) / 2, w = Value(10) / 2, B = Value(11);
    // Zero up to the height of the bar and negative above it: at y 3 under a bar of 2.4 it is
    // -0.6.
    const float k = p.y > B ? B - p.y : 0.0f;
    if (std::fabs(p.x) <= w) {
        *out = {0, k, -u - p.z};
    } else {
        const float postX = p.x <= 0.0f ? -w : w;
        *out = {postX - p.x, k, -u - p.z};
    }
    return 0;
}

namespace {

// Between the posts the distance is straight to the goal line, otherwise to the nearer post;
// height plays no part. For x 7.24, z 28.8 and the goal at 31.8, the post at 3.24 gives dx -4, dz
// 3 and a distance of 5.
float GoalDistance(float u, float w, float goalZ, const PkbVec3& p) {
    (void)u;
    if (std::fabs(p.x) <= w) {
        return std::fabs(p.z - goalZ);
    }
    const float dx = (p.x <= 0.0f ? -w : w) - p.x;
    const float dz = goalZ - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

float PkbPitch::DistanceToGoalNeg(const PkbVec3& p) const {
    const float u = Value(4) / 2;
    return GoalDistance(u, Value(10) / 2, -u, p);
}

float PkbPitch::DistanceToGoalPos(const PkbVec3& p) const {
    const float u = Value(4) / 2;
    return GoalDistance(u, Value(10) / 2, u, p);
}

// Cosine of the angle between +z and the line to the nearer post, 1 for a point between the posts.
// For x 7.24 and z 28.8 it is 3 / 5 = 0.6; past the goal line it turns negative.
float PkbPitch::GoalPosAngleCos(const PkbVec3& p) const {
    const float u = Value(4) / 2, w = Value(10) / 2;
    if (std::fabs(p.x) <= w) {
        return 1.0f;
    }
    const float dx = (p.x <= 0.0f ? -w : w) - p.x;
    const float dz = u - p.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    return len > 0.0f ? dz / len : 1.0f;
}

// The result is in multiples of d, not in seconds as such. Each axis gives the time to the line
// the ray heads for, and the smaller wins; it is negative when the point is already past that line
// and still moving away.
float PkbPitch::TimeToBoundary(const PkbVec3& p, const PkbVec3& d) const {
    auto axis = [](float bound, float pos, float dir) {
        if (dir > 0.0f) {
            return (bound - pos) / dir;
        }
        if (dir < 0.0f) {
            return (-bound - pos) / dir;
        }
        return std::fabs(pos) <= bound ? FLT_MAX : FLT_MIN;
    };
    const float tx = axis(Value(5) / 2, p.x, d.x);
    const float tz = axis(Value(4) / 2, p.z, d.z);
    return std::min(tx, tz);
}

// Intersects the ray with the x and z strips of the pitch: it is inside both from the later entry
// to the earlier exit. If that span is empty the ray misses and the result is FLT_MAX.
float PkbPitch::EntryTime(const PkbVec3& p, const PkbVec3& d) const {
    auto slab = [](float bound, float pos, float dir, float* tNear, float* tFar) {
        if (dir == 0.0f) {
            const bool inside = std::fabs(pos) <= bound;
            *tNear = inside ? FLT_MIN : FLT_MAX;
            *tFar = inside ? FLT_MAX : FLT_MIN;
            return;
        }
        float t0 = (-bound - pos) / dir;
        float t1 = (bound - pos) / dir;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        *tNear = t0;
        *tFar = t1;
    };
    float nx, fx, nz, fz;
    slab(Value(5) / 2, p.x, d.x, &nx, &fx);
    slab(Value(4) / 2, p.z, d.z, &nz, &fz);
    const float tNear = std::max(nx, nz);
    const float tFar = std::min(fx, fz);
    return tNear > tFar ? FLT_MAX : tNear;
}

bool PkbPitch::ClampRay(PkbVec3* out, const PkbVec3& p, const PkbVec3& d) const {
    if (out == nullptr) {
        return false;
    }
    bool done = false;
    // A start on the pitch can also have a negative entry time, so IsOnPitch is tested first. What
    // remains is a start outside with the pitch behind it, which stays where it is.
    if (!IsOnPitch(p) && EntryTime(p, d) < 0.0f) {
        *out = p;
        done = true;
    } else {
        const float t = TimeToBoundary(p, d);
        if (t < FLT_MAX) {
            *out = t < 0.0f ? p : PkbVec3{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
            done = true;
        }
    }
    if (done) {
        PushOutside(out);
    }
    return done;
}

bool PkbPitch::ClampSegment(PkbVec3* out, const PkbVec3& p, const PkbVec3& q) const {
    if (out == nullptr) {
        return false;
    }
    const PkbVec3 d{q.x - p.x, q.y - p.y, q.z - p.z};
    const float t = TimeToBoundary(p, d);
    // d spans the whole segment, so t above 1 means q comes before the boundary and out is left
    // unwritten. From z 30 to 35 with the line at 31.8, t is 0.36.
    if (t > 1.0f) {
        return false;
    }
    *out = t < 0.0f ? p : PkbVec3{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
    PushOutside(out);
    return true;
}

void PkbPitch::PushOutside(PkbVec3* p) const {
    const float a = Value(5) / 2, u = Value(4) / 2;
    const float toTouch = a - std::fabs(p->x);
    const float toGoal = u - std::fabs(p->z);
    if (toTouch >= 0.0f && toGoal >= 0.0f) {
        if (toTouch < toGoal) {
            p->x = (a + 1.0f) * Sign(p->x);
        } else {
            p->z = (u + 1.0f) * Sign(p->z);
        }
    }
    p->y = 0.0f;
}
