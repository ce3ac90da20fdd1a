// The scene ball: flight planning, replay, attachment, spin and history.
#include "standard/gmsc/lib_ball.h"

#include <cmath>
#include <cstring>
#include <new>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmsc_goal.h"

namespace {

// Indexed by ball kind, 0 to 3. PhysicsSet hands out pointers into this table, so it must outlive
// every ball.
constexpr GmscBallPhysics kPhysics[4] = {
    {0.78f, 0.8f, 98.1f, 0.0f, 1.3f, 1.0f, 0.0f, 1.0f},
    {0.78f, 0.8f, 98.1f, 0.0f, 1.3f, 1.0f, 0.0f, 1.0f},
    {0.78f, 0.45f, 92.0f, 0.0f, 1.3f, 0.98f, 0.0f, 1.0f},
    {0.7f, 0.0f, 0.0f, 0.0f, 1.3f, 1.0f, 0.0f, 1.0f},
};

constexpr float kTwoPi = 6.2831855f;
constexpr float kHopHigh = 9.0f;
constexpr float kPitchX = 527.0f;
constexpr float kPitchZ = 329.0f;

// -1 stands for no human, which PlanFlight tests for when it picks the height. History starts
// switched on.
GmscBallState DefaultState() {
    GmscBallState s{};
    s.request.sourceGroup = 2;
    s.request.targetGroup = 2;
    s.request.sourceHuman = -1;
    s.request.targetHuman = -1;
    s.history = 1;
    s.spinFactor = 0.6f;
    return s;
}

GmscBallPoint Lerp(const GmscBallPoint& a, const GmscBallPoint& b, float f) {
    return {a.x + (b.x - a.x) * f,
            a.y + (b.y - a.y) * f,
            a.z + (b.z - a.z) * f,
            a.vx + (b.vx - a.vx) * f,
            a.vy + (b.vy - a.vy) * f,
            a.vz + (b.vz - a.vz) * f,
            a.height + (b.height - a.height) * f};
}

// Splits a replay time into a whole point and a fraction, within 0..767.
void SplitTime(float t, int32_t* whole, float* fraction) {
    // Written as a negated test so that NaN also becomes 0; converting NaN to an integer would be
    // undefined.
    if (!(t >= 0.0f)) {
        t = 0.0f;
    }
    // At the upper limit the fraction becomes 0. A time of 12.25 splits into 12 and 0.25.
    if (t > static_cast<float>(kGmscBallPathPoints - 1)) {
        t = static_cast<float>(kGmscBallPathPoints - 1);
    }
    const float base = std::floor(t);
    *whole = static_cast<int32_t>(base);
    *fraction = t - base;
}

// A ball exactly on the boundary still counts as on the pitch.
bool OffPitch(float x, float z) {
    return std::fabs(x) > kPitchX || std::fabs(z) > kPitchZ;
}

WqVector At(const GmscBallPoint& p) {
    return {p.x, p.y, p.z, 1.0f};
}

}  // namespace

// Returns null if the allocation fails. ClearPath also sets the goal and out markers to their
// "nothing yet" values, which GoalAndOut relies on.
GmscBall* GmscBall::Create() {
    void* memory = MemAlloc(sizeof(GmscBall), "src/gmsc/lib_ball", __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* ball = new (memory) GmscBall;
    ball->physics = &kPhysics[0];
    ball->state = DefaultState();
    ball->pathCount = 0;
    ball->historyPosition = 0;
    std::memset(ball->historyRing, 0, sizeof(ball->historyRing));
    ball->ClearPath();
    return ball;
}

void GmscBall::Destroy(GmscBall* ball) {
    MemFree(ball);
}

const GmscBallPhysics* GmscBall::PhysicsSet(int32_t kind) {
    return &kPhysics[(kind < 0 || kind > 3) ? 0 : kind];
}

// The kind is clamped before it is stored, so state.kind and physics name the same row when this
// returns.
void GmscBall::SetKind(int32_t kind) {
    state.kind = static_cast<uint8_t>((kind < 0 || kind > 3) ? 0 : kind);
    physics = PhysicsSet(state.kind);
}

// The limit is pathCount rather than the array size, so points beyond the planned flight are not
// handed out.
const GmscBallPoint* GmscBall::GetPathPoint(int32_t n) const {
    return (n >= 0 && n < pathCount) ? &path[n] : nullptr;
}

const GmscBallPoint* GmscBall::GetGoalHitPoint() const {
    const int32_t n = goalHitPoint;
    return (n >= 0 && n < kGmscBallPathPoints) ? &path[n] : nullptr;
}

// The whole flight is tested when it is planned, so the result is held back until replay gets
// there. With goalHitPoint at 40, it is reported once replayTime passes 39.
int32_t GmscBall::GetGoalHit(int32_t* outGoal) const {
    if (goalHitPoint >= 0 && state.replayTime > static_cast<float>(goalHitPoint - 1)) {
        if (outGoal != nullptr) {
            *outGoal = goal;
        }
        return goalHitResult;
    }
    if (outGoal != nullptr) {
        *outGoal = 0;
    }
    return -1;
}

// pathCount is not changed here; PlanFlight sets it when the new path is complete.
void GmscBall::ClearPath() {
    std::memset(path, 0, sizeof(path));
    goal = 0;
    ClearGoalTest();
    ClearOutTime();
}

// A negative goalHitPoint is what lets GoalAndOut look for a hit again.
void GmscBall::ClearGoalTest() {
    goalCounter = 0;
    goalHitPoint = -1;
    goalHitResult = -1;
}

// -1 means the ball has not left the pitch; GoalAndOut writes a time only while this is negative.
void GmscBall::ClearOutTime() {
    outTime = -1.0f;
}

// Step stops recording, but the entries already in the ring stay. The planned path is wiped.
void GmscBall::StopHistory() {
    state.history = 0;
    ClearPath();
}

void GmscBall::TakeVelocity(const WqVector& velocity) {
    state.position.vx = velocity.x;
    state.position.vy = velocity.y;
    state.position.vz = velocity.z;
}

// Only kind 2 follows the real height; the other kinds report a constant 1.3.
float GmscBall::HeightValue(int32_t kind, float y) {
    return kind == 2 ? y : 1.3f;
}

// Sums 1 + r + r^2 and so on up to r^count. Two bounces at 0.8 give 1 + 0.8 + 0.64 = 2.44, which
// PlanFlight uses to share the flight time among the hops.
float GmscBall::BounceFactor(int32_t count, float restitution) {
    float sum = 1.0f;
    float power = 1.0f;
    for (int32_t i = 0; i < count; ++i) {
        power *= restitution;
        sum += power;
    }
    return sum;
}

// Drag is the share of speed left after one second, so its 60th root applies to one frame. Only
// the horizontal speeds are damped, and the result is the movement for one frame.
WqVector GmscBall::VelocityStep(const WqVector& velocity, const GmscBallPhysics* set) {
    const float decay = std::pow(set->drag, 1.0f / 60.0f);
    return {velocity.x * decay / 60.0f, (velocity.y - set->gravity / 60.0f) / 60.0f,
            velocity.z * decay / 60.0f, 1.0f};
}

// Time is counted in path points, 60 to a second, and may fall between two of them.
void GmscBall::Replay(float t) {
    GmscBallState& s = state;
    if (pathCount <= 0) {
        s.position = GmscBallPoint{};
    } else {
        const int32_t last = pathCount - 1;
        auto sample = [&](float time) {
            int32_t i;
            float f;
            SplitTime(time, &i, &f);
            // Both indices stop at the last point, so the ball rests there after the path ends.
            // With 5 points, time 9.5 reads point 4 twice.
            const int32_t i0 = i < last ? i : last;
            const int32_t i1 = i + 1 < last ? i + 1 : last;
            return Lerp(path[i0], path[i1], f);
        };
        s.position = sample(t);
        const GmscBallPoint ahead = sample(t + 1.0f);
        // The camera looks one frame ahead and takes the height value instead of y, so it need not
        // follow low bounces.
        s.camera = {ahead.x, ahead.height, ahead.z, 1.0f};
    }
    if (pathCount <= 0) {
        s.camera = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    s.draw = At(s.position);
    int32_t i;
    float f;
    SplitTime(s.lookAheadTime, &i, &f);
    const GmscBallPoint zero{};
    // Points past the end count as zero here, unlike in sample, which holds the last point.
    const GmscBallPoint& a = i < pathCount ? path[i] : zero;
    const GmscBallPoint& b = i + 1 < pathCount ? path[i + 1] : zero;
    const GmscBallPoint look = Lerp(a, b, f);
    s.lookAhead = At(look);
}

// Advances one frame: plan if one is pending, place the ball by attachment or replay, turn it,
// then record it. The spin needs the new position and the last recorded one, so recording comes at
// the end.
void GmscBall::Step() {
    GmscBallState& s = state;
    if (s.mode == kPlanPending) {
        // A refused plan leaves the mode pending, so the next step tries again.
        if (PlanFlight(&s.request, s.kind) != 0) {
            s.mode = kReplay;
        }
    } else if (s.mode == kAttached) {
        ClearGoalTest();
        ClearOutTime();
    }
    s.previous = s.position;
    // The newest ring entry. Adding the size before the modulo keeps the index from going
    // negative: position 0 gives the last slot.
    const GmscBallPoint& last =
        historyRing[(historyPosition + kGmscBallPathPoints - 1) % kGmscBallPathPoints];
    const bool attached = s.mode == kAttached;
    // Both condition pointers must be set and both values non-zero; a missing pointer counts as
    // not exact.
    const bool exact = attached && s.attachCondition[0] != nullptr &&
                       s.attachCondition[1] != nullptr && *s.attachCondition[0] != 0 &&
                       *s.attachCondition[1] != 0;
    if (attached) {
        // Without a target the ball stays where it was.
        if (s.attachTarget != nullptr) {
            const WqVector& t = *s.attachTarget;
            s.position.x = t.x;
            s.position.y = t.y;
            s.position.z = t.z;
        }
        if (exact) {
            s.position.vx = last.vx;
            s.position.vy = last.vy;
            s.position.vz = last.vz;
        } else {
            s.position.vx = last.vx - (s.position.x - last.x);
            s.position.vy = last.vy - (s.position.y - last.y);
            s.position.vz = last.vz - (s.position.z - last.z);
        }
        s.draw = At(s.position);
        s.camera = {s.position.x, HeightValue(2, s.position.y), s.position.z, 1.0f};
        s.lookAhead = At(s.position);
    } else {
        Replay(s.replayTime);
    }
    // A ball that is held but not exactly keeps its spin angle and heading.
    if (!attached || exact) {
        const float dx = s.position.x - last.x;
        const float dz = s.position.z - last.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 > 0.001f) {
            // The turn is distance over 1.3, in radians, times spinFactor, capped per step. With
            // factor 0.6, moving 0.65 turns it 0.3, while moving 1.3 would give 0.6 and is cut to
            // 0.4712389.
            const float turn = std::sqrt(d2) / 1.3f * s.spinFactor;
            s.spinAngle -= turn < 0.4712389f ? turn : 0.4712389f;
            s.spinSpeed = 6.0f * s.request.curve;
            if (std::fabs(dx) > 0.001f && std::fabs(dz) > 0.001f) {
                s.heading = static_cast<float>(
                    -std::atan2(static_cast<double>(dz), static_cast<double>(dx)));
            }
        }
    }
    // Removes whole turns so the angle does not grow without limit and lose precision. trunc
    // rounds toward zero, so the sign is kept.
    if (!attached && (s.spinAngle >= kTwoPi || s.spinAngle <= -kTwoPi)) {
        double angle = s.spinAngle;
        const double turns = std::trunc(angle / static_cast<double>(kTwoPi));
        angle -= static_cast<double>(kTwoPi) * turns;
        s.spinAngle = static_cast<float>(angle);
        // Catches a result rounded back to a full turn, and an infinite angle, which becomes NaN
        // in the subtraction.
        if (s.spinAngle >= kTwoPi || s.spinAngle <= -kTwoPi || !std::isfinite(s.spinAngle)) {
            s.spinAngle = 0.0f;
        }
    }
    if (s.history != 0) {
        historyRing[historyPosition] = s.position;
        historyPosition = (historyPosition + 1) % kGmscBallPathPoints;
    }
}

// Tests the segment from point j - 1 to j, so j must be at least 1 and both points must already be
// stored in path.
void GmscBall::GoalAndOut(int32_t j) {
    const WqVector a = At(path[j - 1]);
    const WqVector b = At(path[j]);
    goalCounter += 1;
    // The first hit is kept; later segments cannot replace it.
    if (goalHitPoint < 0) {
        const int32_t area = gmsc_ball_area(&a, &b);
        if (area != 0) {
            goalHitPoint = j - 1;
            goalHitResult = area;
            // Only area 1 names a goal: 1 on the negative x side, otherwise 2. Other areas record
            // the hit with goal 0.
            goal = area == 1 ? (b.x < 0.0f ? 1 : 2) : 0;
        }
    }
    if (outTime < 0.0f && OffPitch(b.x, b.z)) {
        const float dx = std::fabs(b.x - a.x);
        const float dz = std::fabs(b.z - a.z);
        // The share of this segment needed to reach the boundary. From x = 526 to 528 it is 0.5,
        // so for j = 31 outTime becomes 30.5. An axis with almost no movement gets a huge value so
        // that it loses the comparison.
        const float tx = dx > 0.0001f ? (kPitchX - std::fabs(a.x)) / dx : 10000.0f;
        const float tz = dz > 0.0001f ? (kPitchZ - std::fabs(a.z)) / dz : 10000.0f;
        outTime = static_cast<float>(j - 1) + (tx < tz ? tx : tz);
    }
}

// Builds the whole path at once: hop speeds first, then points 1 to n, then FreeFlight from the
// end point. A return of 0 comes before any change, so the previous path survives.
int32_t GmscBall::PlanFlight(const GmscBallFlight* request, int32_t kindIn) {
    if (request == nullptr) {
        return 0;
    }
    const float frames = request->frames;
    int32_t n = 1;
    // The last planned index is n, so it must stay below the array size. Frame counts under 1 plan
    // a single step.
    if (frames >= static_cast<float>(kGmscBallPathPoints)) {
        return 0;
    }
    if (frames >= 1.0f) {
        n = static_cast<int32_t>(frames);
    }
    // Must come before the physics values are read below, since it selects their row.
    SetKind(kindIn);
    ClearPath();
    const GmscBallPhysics& set = *physics;
    const float g = set.gravity;
    const float e = set.restitution;
    const float q = set.drag;
    const float rest = set.ground + set.radius;
    // A time scale that is not positive would divide by zero: it plays at normal speed.
    const float s = (request->timeScale > 0.0f && std::isfinite(request->timeScale))
                        ? request->timeScale
                        : 1.0f;
    const float total = static_cast<float>(n) / 60.0f;
    const int32_t bounces = request->bounceCount;
    const float* start = request->start;
    const float* end = request->end;
    int32_t kind = state.kind;

    float h = -1.0f;
    // Kind 0 is treated as kind 2 when it does not bounce or starts above 16.
    if (kind == 2 || (kind == 0 && (bounces == 0 || start[1] > 16.0f))) {
        kind = 2;
        // h is one fixed height for the whole flight, with -1 meaning that the height follows y.
        // The start height replaces it when there is no target human and the source group is 1.
        h = request->sourceHuman == -1 ? end[1] : -1.0f;
        if (request->targetHuman == -1 && request->sourceGroup == 1) {
            h = start[1];
        }
    }
    auto heightOf = [&](int32_t k, float y) { return HeightValue(k, h != -1.0f ? h : y); };

    // Sideways bend that peaks at mid-flight.
    float dirX = end[0] - start[0];
    float dirZ = end[2] - start[2];
    const float dirLength = std::sqrt(dirX * dirX + dirZ * dirZ);
    if (dirLength > 0.0f) {
        dirX /= dirLength;
        dirZ /= dirLength;
    } else {
        dirX = dirZ = 0.0f;
    }
    auto bend = [&](int32_t l) {
        // Half a circle is spread over n frames, so the bend is zero at both ends. At frame 15 of
        // 60 the angle is 45 degrees, about 0.71 of the curve.
        const float degrees = static_cast<float>(l) * 180.0f / static_cast<float>(n);
        return wqSin(static_cast<int32_t>(degrees * 182.04443f)) * request->curve;
    };

    // Launch speed and the vertical speeds at the start of each hop.
    float stored[kGmscBallPathPoints];
    // stored is not initialised, so an entry may be read only where this flag is set.
    bool hasStored[kGmscBallPathPoints] = {};
    float vy0;
    if (bounces == 0) {
        // Average climb speed plus half of what gravity takes away over the flight. Equal heights,
        // one second and gravity 98.1 give 49.05.
        vy0 = (end[1] - start[1]) / (total * s) + g * total / 2.0f;
    } else {
        // Each hop lasts e times as long as the one before. For n = 60, two bounces and e = 0.8,
        // the 61 frames split into about 25, 20 and 16.
        const float factor = BounceFactor(bounces, e);
        const float span = static_cast<float>(n + 1);
        int32_t offset = request->bounceOffset;
        int32_t o1 = offset + static_cast<int32_t>(span / factor);
        // The first landing must fall within 1 to n. Any correction is added to offset, because
        // the second hop gives back what the first one gained: an offset of 5 turns 25 and 20 into
        // 30 and 15.
        const int32_t moved = o1 < 1 ? 1 : (o1 > n ? n : o1);
        offset += moved - o1;
        o1 = moved;
        const float t1 = static_cast<float>(o1) / 60.0f;
        vy0 = g * t1 / 2.0f - start[1] / (t1 * s);
        int32_t ok = o1;
        bool shortHop = false;
        float power = 1.0f;
        for (int32_t k = 1; k <= bounces; ++k) {
            power *= e;
            int32_t hop = static_cast<int32_t>(power * span / factor);
            if (k == 1) {
                hop -= offset;
            }
            hop = hop < 1 ? 1 : hop;
            const float hopTime = static_cast<float>(hop) / 60.0f;
            float speed = g * hopTime / 2.0f;
            // Only the last hop aims for the end height, and not after a hop of 15 frames or
            // fewer.
            if (k == bounces && hop > 1 && !shortHop) {
                speed += end[1] / (hopTime * s);
            }
            if (ok >= 1 && ok <= n) {
                stored[ok] = speed;
                hasStored[ok] = true;
            }
            shortHop = shortHop || hop <= 15;
            ok += hop;
            if (ok > n) {
                break;
            }
        }
    }

    // Horizontal motion under drag: start + (end - start) (q^(j/60) - 1) / (q^T - 1).
    const float spanDrag = std::pow(q, total) - 1.0f;
    // Without drag, q is 1 and spanDrag is 0, so progress falls back to an even j / n.
    auto along = [&](int32_t j) {
        return spanDrag != 0.0f ? (std::pow(q, static_cast<float>(j) / 60.0f) - 1.0f) / spanDrag
                                : static_cast<float>(j) / static_cast<float>(n);
    };
    const float decay = std::pow(q, 1.0f / 60.0f);
    GmscBallPoint& p0 = path[0];
    p0.x = start[0];
    p0.y = start[1];
    p0.z = start[2];
    const float launch = spanDrag != 0.0f ? std::log(q) / spanDrag * 60.0f / 64.0f : 0.0f;
    p0.vx = (end[0] - start[0]) * launch;
    p0.vz = (end[2] - start[2]) * launch;
    p0.vy = vy0;
    p0.height = heightOf(kind, p0.y);
    // Zero is not negative, so GoalAndOut will not overwrite this start value.
    if (OffPitch(p0.x, p0.z)) {
        outTime = 0.0f;
    }

    int32_t hopStart = 0;
    float hopTop = p0.y;
    // Whether a hop rises above 9 is known only when it ends, so the heights of its points are
    // rewritten then. After the first such hop kind 2 becomes 0, and later points get the constant
    // height unless their own hop is high.
    auto endHop = [&](int32_t last) {
        if (hopTop > kHopHigh) {
            for (int32_t i = hopStart; i <= last; ++i) {
                path[i].height = heightOf(2, path[i].y);
            }
            if (kind == 2) {
                kind = 0;
            }
        }
    };
    for (int32_t j = 1; j <= n; ++j) {
        const GmscBallPoint& prev = path[j - 1];
        GmscBallPoint& p = path[j];
        // A planned hop start takes its speed from the plan instead of the previous point, so
        // errors built up in the last hop are not carried over.
        if (hasStored[j]) {
            p.vy = stored[j];
            p.y = p.vy / 60.0f * s;
            hopStart = j;
            hopTop = p.y;
        } else {
            p.vy = prev.vy - g / 60.0f;
            p.y = prev.y + p.vy / 60.0f * s;
        }
        hopTop = p.y > hopTop ? p.y : hopTop;
        p.vx = prev.vx * decay;
        p.vz = prev.vz * decay;
        const float a = along(j);
        const float side = bend(j);
        p.x = start[0] + (end[0] - start[0]) * a + side * dirZ;
        p.z = start[2] + (end[2] - start[2]) * a + side * dirX;
        bool landed = false;
        if (p.y < rest) {
            p.y = rest;
            landed = true;
        }
        p.height = heightOf(kind, p.y);
        // Called after the landing clamp, since it reads the finished point from path.
        GoalAndOut(j);
        if (landed) {
            endHop(j);
            hopStart = j;
            hopTop = p.y;
        }
    }
    // Closes the last hop, which may still be in the air at frame n.
    endHop(n);
    GmscBallPoint& last = path[n];
    // Snaps to the requested end, removing the drift of the frame-by-frame sums. The horizontal
    // speeds are then taken from this last step, so FreeFlight goes on from the movement actually
    // made.
    last.x = end[0];
    last.y = end[1];
    last.z = end[2];
    last.vx = 60.0f * (last.x - path[n - 1].x);
    last.vz = 60.0f * (last.z - path[n - 1].z);
    // Set directly rather than through SetKind, so physics keeps the row of the requested kind
    // even if the flight changed kind. FreeFlight reads both.
    state.kind = static_cast<uint8_t>(kind);
    pathCount = FreeFlight(n, s, h);
    return 1;
}

// Continues after point from until the ball rests or the array is full. The returned count
// includes the planned points and becomes pathCount.
int32_t GmscBall::FreeFlight(int32_t from, float timeScale, float height) {
    const GmscBallPhysics& set = *physics;
    const float rest = set.ground + set.radius;
    const float decay = std::pow(set.drag, 1.0f / 60.0f);
    const int32_t kind = state.kind;
    // Low speed alone is not enough, as the ball is also slow at the top of a bounce.
    auto atRest = [&](const GmscBallPoint& p) {
        return p.y <= rest && std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz) <= 1.0f;
    };
    int32_t count = from + 1;
    if (atRest(path[from])) {
        return count;
    }
    while (count < kGmscBallPathPoints) {
        const GmscBallPoint& prev = path[count - 1];
        GmscBallPoint p = prev;
        p.vx = prev.vx * decay;
        p.vz = prev.vz * decay;
        p.vy = prev.vy - set.gravity / 60.0f;
        p.y = prev.y + p.vy / 60.0f * timeScale;
        if (p.y < rest) {
            // The depth below the rest height is turned back upward and scaled: with rest 1.3 and
            // restitution 0.8, a y of 0.8 becomes 1.7.
            p.y = rest + (rest - p.y) * set.restitution;
            p.vy = -prev.vy * set.restitution;
            // Friction acts only on frames that touch the ground, on top of the drag.
            p.vx *= set.friction;
            p.vz *= set.friction;
        }
        p.x = prev.x + p.vx / 60.0f;
        p.z = prev.z + p.vz / 60.0f;
        p.height = HeightValue(kind, height != -1.0f ? height : p.y);
        path[count] = p;
        // The point must be in the array first, because GoalAndOut reads it from there.
        GoalAndOut(count);
        ++count;
        if (atRest(p)) {
            break;
        }
    }
    return count;
}
