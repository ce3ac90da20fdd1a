/*
 * Turns a numbered play row into a concrete target: a code, a world position and a facing.
 * RunTargetHandler picks the row and passes the work to a step, pass or shot helper, which returns
 * 1 for a usable target and 0 otherwise. Passes first estimate how far the receiver can run while
 * the ball travels, then classify the direction to that point; shots draw a goal point from
 * weights chosen by the keeper's position. Directional choices are made in a frame where the
 * acting side attacks towards +z, and results are mirrored back to world coordinates.
 */
#include "standard/pkb/judge/PkbPlayPlanner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using P = PkbPlayPlanner;

namespace {

// Angle units per radian: 65536 / (2 * pi), so a full turn is 65536, a quarter turn 16384 and a
// half turn 32768.
constexpr float kToAngle = 10430.378f;
constexpr float kToRadians = 1.0f / kToAngle;

// Side 1 attacks towards -z, so its coordinates are negated; other side values leave them as they
// are.
float Mirror(int32_t side) {
    return side == 1 ? -1.0f : 1.0f;
}

// Flips x and z together, which is a half turn about the vertical axis rather than a reflection.
// Applying it twice gives the input back, so the same call converts world to frame and frame to
// world.
void ToFrame(float out[3], const float p[3], int32_t side) {
    out[0] = p[0] * Mirror(side);
    out[1] = p[1];
    out[2] = p[2] * Mirror(side);
}

float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Zero points along +z and positive angles turn towards +x, hence the dx, dz argument order.
// AngleOf(1, 0) is about 16384.
int32_t AngleOf(float dx, float dz) {
    return static_cast<int32_t>(std::atan2(dx, dz) * kToAngle);
}

PkbVec3 Vec(const float p[3]) {
    return {p[0], p[1], p[2]};
}

// Unit steps as {x, z} in eighth turns, starting straight ahead; index 4 is straight back.
constexpr float kCompass[8][2] = {{0, 1},  {0.707f, 0.707f},   {1, 0},  {0.707f, -0.707f},
                                  {0, -1}, {-0.707f, -0.707f}, {-1, 0}, {-0.707f, 0.707f}};

constexpr float kWidthFactors[4] = {-0.8f, -0.2f, 0.2f, 0.8f};
constexpr float kHeightFactors[3] = {0.1f, 0.5f, 0.9f};

// Twelve weights by goal point, numbered as in GoalPoint, then four by quarter-turn sector
// relative to the facing: ahead, +x side, behind, -x side. ShotTarget multiplies the two.
constexpr P::AimWeightRow kAimWeights[6] = {
    {0, {5, 0, 10, 0, 0, 0, 10, 0, 10, 25, 10, 15}, {10, 5, 1, 5}},
    {1, {25, 10, 15, 10, 0, 10, 0, 0, 0, 5, 0, 10}, {10, 5, 1, 5}},
    {2, {10, 10, 15, 0, 0, 0, 10, 0, 5, 30, 10, 20}, {10, 5, 1, 5}},
    {3, {30, 10, 20, 10, 0, 5, 0, 0, 0, 10, 10, 15}, {10, 5, 1, 5}},
    {4, {1, 3, 6, 1, 1, 2, 1, 1, 2, 1, 3, 6}, {10, 5, 1, 5}},
    {5, {0, 0, 0, 50, 15, 5, 50, 15, 5, 0, 0, 0}, {10, 5, 1, 5}}};

// Indexed by pass row, then by direction: ahead, infield, outward, back. The 255 exceeds the limit
// of 33 in PassTarget, so that row refuses a backward pass.
constexpr uint8_t kPassCodes[3][4] = {{5, 6, 7, 8}, {12, 13, 14, 15}, {9, 10, 11, 255}};

}  // namespace

const P::AimWeightRow* P::GetAimWeightRow(int32_t cls) {
    return (cls >= 0 && cls < 6) ? &kAimWeights[cls] : nullptr;
}

// Without a pitch each dimension reads as 0, which collapses goal points and goal distances to the
// origin instead of failing.
float P::PitchValue(int32_t i) const {
    return views_.pitch != nullptr ? views_.pitch->Value(i) : 0.0f;
}

bool P::OnPitch(const float p[3]) const {
    return views_.pitch != nullptr && views_.pitch->IsOnPitch(Vec(p));
}

// ---- Kick timing ----

float P::KickTimeOver(int32_t kind, float distance, float cap, float factor) {
    if (PkbKickKind::Row(kind) == nullptr)
        return 0.0f;
    const float speed = std::min(PkbKickKind::Speed(kind, distance, factor), cap);
    if (!(speed > 0.0f))
        return 0.0f;
    return std::max(distance / speed, 2.0f);
}

float P::KickTime(int32_t kind, const float from[3], const float to[3], float cap, float factor) {
    return KickTimeOver(kind, Flat(from, to), cap, factor);
}

// Finds the ball speed from F that suits a receiver running from Pt to Q at speed v, and returns
// the travel time. The speed pointer may be null. An unknown kind yields speed FLT_MAX and time 0,
// so callers can't treat that zero as an instant arrival.
float P::SolveKick(float* speed, const float F[3], const float Pt[3], const float Q[3],
                   int32_t kind, float v, float busy, float free, float factor) {
    float dummy = 0.0f;
    float& s = speed != nullptr ? *speed : dummy;
    if (PkbKickKind::Row(kind) == nullptr) {
        s = FLT_MAX;
        return 0.0f;
    }
    const float D = Flat(F, Q);
    const float m = PkbKickKind::Speed(kind, D, factor);
    // The lowest speed accepted. Keeping it 20 percent above the runner's speed lets the ball
    // catch him even when he runs straight away, unless the maximum m is lower.
    const float o = std::min(std::max(PkbKickKind::MinSpeed(kind), v * 1.2f), m);
    // A receiver who is practically standing gets the ball at his own position Pt, not at Q. This
    // also keeps v out of the division below.
    if (v < 0.05f) {
        s = m;
        return KickTime(kind, F, Pt, m, factor);
    }
    // r is the receiver's running time less his free time, and n is the ball speed that brings
    // both to Q together.
    const float r = Flat(Q, Pt) / v - free;
    const float n = D / (r + busy);
    // If the receiver is almost there, or the matching speed exceeds the maximum, the ball goes at
    // full speed. A tiny or negative r, which would make n meaningless, ends here too.
    if (r < 0.5f || m < n) {
        s = m;
        return KickTime(kind, F, Q, m, factor);
    }
    if (n < o) {
        // The receiver runs from P towards Q while the ball leaves F at speed o.
        const float len = Flat(Q, Pt);
        const float V[2] = {(Q[0] - Pt[0]) / len * v, (Q[2] - Pt[2]) / len * v};
        const float fp[2] = {F[0] - Pt[0], F[2] - Pt[2]};
        const float b = V[0] * fp[0] + V[1] * fp[1];
        const float k = v * v - o * o;
        // Setting the runner's distance from F at time t equal to o * t gives k*t*t - 2*b*t +
        // |fp|^2 = 0. Example: the receiver is 10 ahead of F, running away at 1, with o = 1.2.
        // Then b = -10, k = -0.44, disc = 144 and t = (-10 - 12) / -0.44 = 50; both are then 60
        // from F.
        const float disc = b * b - k * (fp[0] * fp[0] + fp[1] * fp[1]);
        if (k != 0.0f && disc >= 0.0f) {
            const float t = (b - std::sqrt(disc)) / k;
            if (t > 0.0f) {
                const float meet[3] = {Pt[0] + V[0] * t, 0.0f, Pt[2] + V[1] * t};
                const float dx = meet[0] - F[0], dz = meet[2] - F[2];
                // A meeting point within 0.05 of the kicker gives no useful speed, so the maximum
                // is reported instead.
                s = dx * dx + dz * dz < 0.0025f ? m : std::sqrt(dx * dx + dz * dz) / t;
                return t;
            }
        }
    }
    s = n;
    return KickTime(kind, F, Q, n, factor);
}

// ---- Geometry ----

int32_t P::DirectionClass(const float from[3], const float to[3], int32_t a, int32_t b) {
    const int32_t c = static_cast<int16_t>(AngleOf(to[0] - from[0], to[2] - from[2]));
    if (std::abs(c) <= a)
        return 0;
    if (std::abs(c) > b)
        return 2;
    return c > 0 ? 1 : 3;
}

// Estimates where the receiver will be when the ball arrives: his planned target if he can make
// it, otherwise a point on the way. On a 0 return neither output has been written.
int32_t P::ReceiverReach(float reach[3], float kicker[3], const PkbPair& receiver,
                         const PkbPlanInput& in) const {
    if (in.frame == nullptr || in.positions == nullptr || !receiver.IsPlayer())
        return 0;
    const PkbSnapshot& f = *in.frame;
    const PkbSidePlan& plan =
        receiver.side == f.side ? f.decision.record.attack : f.decision.record.defence;
    const PkbPlanSlot& entry = plan.slots[receiver.slot];
    if (entry.active == 0)
        return 0;
    for (int32_t i = 0; i < 3; ++i)
        kicker[i] = in.position[i];
    PkbTeam* team = views_.Team(f.teamOfSide[receiver.side]);
    PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(receiver.slot) : nullptr;
    const float v = player != nullptr ? player->GetMotion(0) : 0.0f;
    const float* W = entry.target;
    const float* R = in.positions->players[receiver.side][receiver.slot].now.position;
    const float o = Flat(W, R);
    float busy = 0.0f, free = 0.0f;
    if (in.timings != nullptr) {
        const PkbTimingRecord& t = in.timings[receiver.side][receiver.slot];
        // Busy time shortens the run and free time lengthens it; without timings both stay 0.
        busy = t.busy;
        free = std::min(t.idle, f.ballTiming[0]);
    }
    const float travel = SolveCodeKick(nullptr, kicker, R, W, 5, v, busy, free, 1.0f);
    const float w = std::max(travel + free - busy, 0.0f);
    const float A = player != nullptr ? player->GetRunSpeed(receiver.side == in.side ? 0 : 1,
                                                            f.action.elapsed + travel)
                                      : 0.0f;
    const float run = w * A;
    // With 12 to go and a possible run of 9, the point lies three quarters of the way along.
    // Testing this first also keeps a receiver already on his target away from the division by o.
    if (o <= run) {
        for (int32_t i = 0; i < 3; ++i)
            reach[i] = W[i];
    } else {
        for (int32_t i = 0; i < 3; i += 2)
            reach[i] = R[i] + (W[i] - R[i]) / o * run;
        reach[1] = R[1];
    }
    return 1;
}

// Points are numbered column first: k / 3 picks the width and k % 3 the height. Point 7 is column
// 2, row 1, so 0.2 of the half width and 0.5 of the height. An n outside the range is clamped to
// the nearest end.
void P::GoalPoint(float out[3], int32_t n, int32_t side) const {
    const int32_t k = std::clamp(n, 0, kGoalPoints - 1);
    const float p[3] = {PitchValue(10) * 0.5f * kWidthFactors[k / 3],
                        PitchValue(11) * kHeightFactors[k % 3], PitchValue(4) * 0.5f};
    ToFrame(out, p, side);
}

// Chooses the aim weight row from the opposing keeper's position relative to the ball and goal
// centre. Row 5 is the fallback when the frame, positions, team, state or a slot from 0 to 10 is
// lacking.
int32_t P::KeeperClass(const PkbPlanInput& in) const {
    if (in.frame == nullptr || in.positions == nullptr)
        return 5;
    const int32_t other = 1 - (in.side == 1 ? 1 : 0);
    const int32_t team = in.frame->teamOfSide[other];
    const PkbTeamState* state = views_.TeamState(team);
    if (views_.Team(team) == nullptr || state == nullptr)
        return 5;
    const int32_t slot = state->GetDefaultRoleSlot();
    if (slot < 0 || slot > 10)
        return 5;
    float K[3], S[3];
    ToFrame(K, in.positions->players[other][slot].now.position, in.side);
    ToFrame(S, in.position, in.side);
    const float l = 0.0f, m = PitchValue(4) * 0.5f;
    const float kx = K[0] - l, kz = K[2] - m, sx = S[0] - l, sz = S[2] - m;
    // A keeper farther from the goal centre than the ball is out of the play, so he doesn't
    // influence the choice. Squared distances order the same way and need no roots.
    if (kx * kx + kz * kz > sx * sx + sz * sz)
        return 5;
    if (sx == 0.0f)
        return 2;
    const float q = kz * sz / sx + l - kx;
    return (q > 0.0f ? 1 : 0) + (std::fabs(q) < 2.0f ? 2 : 0);
}

// Turns F and G into axes centred on T, finds where the line through them crosses the plane z = 0,
// and returns column * 3 + row. The row depends on F's height above T alone.
int32_t P::AimZone(const float F[3], const float G[3], const float T[3], int32_t facing,
                   int32_t side) const {
    const int32_t turn = -(facing + 32768 + (side == 1 ? 32768 : 0));
    const float c = std::cos(static_cast<float>(turn) * kToRadians);
    const float s = std::sin(static_cast<float>(turn) * kToRadians);
    auto rotate = [c, s](float out[3], const float p[3], const float t[3]) {
        const float x = p[0] - t[0], z = p[2] - t[2];
        out[0] = x * c + z * s;
        out[1] = p[1] - t[1];
        out[2] = z * c - x * s;
    };
    float a[3], g[3];
    rotate(a, F, T);
    rotate(g, G, T);
    const float e[3] = {a[0] - g[0], a[1] - g[1], a[2] - g[2]};
    const float half = PitchValue(10) * 0.5f, height = PitchValue(11);
    // A line nearly parallel to the plane has no stable crossing, so it counts as the outer edge
    // on F's side.
    const float u = std::fabs(e[2]) < 0.05f ? half * (a[0] < 0.0f ? -1.0f : 1.0f)
                                            : g[0] + e[0] * (-g[2] / e[2]);
    const float v = a[1];
    // With half = 10 the column borders are -2, 0 and 2. A crossing at 1.5 with v at half the
    // height gives column 2, row 1, zone 7.
    const int32_t col = u < -0.2f * half ? 0 : (u <= 0.0f ? 1 : (u <= 0.2f * half ? 2 : 3));
    const int32_t row = v <= 0.2f * height ? 0 : (v <= 0.6f * height ? 1 : 2);
    return col * 3 + row;
}

// Indexes the pairs by role, leaving kPkbNoPair where a role is absent. If a role occurs twice the
// later pair wins, yet both are counted in the result.
int32_t P::ListRoleRefs(PkbPair out[8], const PkbRoleRef roles[4]) {
    for (int32_t i = 0; i < 8; ++i)
        out[i] = kPkbNoPair;
    int32_t n = 0;
    for (int32_t i = 0; roles != nullptr && i < 4; ++i) {
        if (roles[i].role < 8) {
            out[roles[i].role] = roles[i].pair;
            ++n;
        }
    }
    return n;
}

// With three valid motions g comes up half the time and v and w a quarter each. If neither v nor w
// is valid the answer is g, even when g itself is invalid, so callers may still need to check it.
int32_t P::TwoWayPick(int32_t g, int32_t v, int32_t w) const {
    const auto draw = [this]() {
        // A missing clock draws 0, making the outcome fixed: g if valid, otherwise w ahead of v.
        return views_.clock != nullptr ? views_.clock->RandFloat() : 0.0f;
    };
    if (ValidMotion(g) && draw() < 0.5f)
        return g;
    const bool vv = ValidMotion(v), wv = ValidMotion(w);
    if (vv && wv)
        return draw() < 0.5f ? w : v;
    if (vv)
        return v;
    return wv ? w : g;
}

// ---- Target rows ----

int32_t P::CompassMove(PkbTarget* out, int32_t index, const PkbPlanInput& in) const {
    const float k = Mirror(in.side);
    float step[2] = {kCompass[index][0] * k * 3.0f, kCompass[index][1] * k * 3.0f};
    // Sideways steps depend on which half of the width the ball is in: index 2 always heads for
    // the centre line and index 6 away from it, for both sides. At x = -10, index 2 leads to x =
    // -7 whichever side acts.
    if (index == 2 || index == 6) {
        const bool negative = in.position[0] < 0.0f;
        step[0] *= in.side == 1 ? (negative ? -1.0f : 1.0f) : (negative ? 1.0f : -1.0f);
    }
    out->position[0] = in.position[0] + step[0];
    out->position[1] = in.position[1];
    out->position[2] = in.position[2] + step[1];
    out->facing = AngleOf(step[0], step[1]);
    // The target is filled in even when the step leaves the pitch; only the return value rejects
    // it.
    return OnPitch(out->position) ? 1 : 0;
}

int32_t P::TowardsGoal(PkbTarget* out, const PkbPlanInput& in, float distance, bool check) const {
    const float goal[3] = {0.0f, 0.0f, PitchValue(4) * 0.5f * Mirror(in.side)};
    const float dx = goal[0] - in.position[0], dz = goal[2] - in.position[2];
    const float len = std::sqrt(dx * dx + dz * dz);
    // With check set, a start within 0.05 of the goal centre is refused. Without it, a zero length
    // gives no step and facing 0.
    if (check && len * len < 0.0025f)
        return 0;
    const float ux = len > 0.0f ? dx / len : 0.0f, uz = len > 0.0f ? dz / len : 0.0f;
    out->position[0] = in.position[0] + ux * distance;
    out->position[1] = in.position[1];
    out->position[2] = in.position[2] + uz * distance;
    out->facing = AngleOf(dx, dz);
    return OnPitch(out->position) ? 1 : 0;
}

// The length of dir doesn't matter once it reaches 0.05, since it is normalised; a shorter one is
// refused. A distance of 0 is allowed and sets just the facing.
int32_t P::DirectionMove(PkbTarget* out, const float dir[3], float distance,
                         const PkbPlanInput& in) const {
    const float d2 = dir[0] * dir[0] + dir[2] * dir[2];
    if (d2 < 0.0025f)
        return 0;
    const float len = std::sqrt(d2);
    out->position[0] = in.position[0] + dir[0] / len * distance;
    out->position[1] = in.position[1];
    out->position[2] = in.position[2] + dir[2] / len * distance;
    out->facing = AngleOf(dir[0], dir[2]);
    return OnPitch(out->position) ? 1 : 0;
}

// Picks the code by where the receiver can get to, but places the target at his planned spot. The
// first entry with role 2 is the receiver.
int32_t P::PassTarget(PkbTarget* out, const uint8_t codes[4], const PkbPlanInput& in) const {
    if (in.roles == nullptr || in.frame == nullptr || views_.pitch == nullptr)
        return 0;
    const PkbRoleRef* receiver = nullptr;
    for (int32_t i = 0; i < 4 && receiver == nullptr; ++i)
        receiver = in.roles[i].role == 2 ? &in.roles[i] : nullptr;
    if (receiver == nullptr || !receiver->pair.IsPlayer())
        return 0;
    float reach[3], kicker[3];
    if (ReceiverReach(reach, kicker, receiver->pair, in) == 0)
        return 0;
    float k[3], r[3];
    ToFrame(k, kicker, in.side);
    ToFrame(r, reach, in.side);
    int32_t index = 0;
    // The limits are 50 and 100 degrees off straight ahead, measured in the acting side's frame.
    switch (DirectionClass(k, r, 9102, 18204)) {
        case 0:
            index = 0;
            break;
        case 1:
            // Index 1 means across towards the middle and 2 means out to the flank, so the choice
            // depends on which side of the centre line the kicker stands.
            index = k[0] < 0.0f ? 1 : 2;
            break;
        case 3:
            index = k[0] < 0.0f ? 2 : 1;
            break;
        default:
            // A ball pulled back inside the penalty box to someone nearer the middle counts as
            // infield, not as a back pass.
            index = (views_.pitch->IsInPenaltyBoxPos(Vec(r)) && std::fabs(r[0]) < std::fabs(k[0]))
                        ? 1
                        : 3;
            break;
    }
    const uint8_t code = codes[index];
    if (code > 33)
        return 0;
    // The receiver, on the acting side and in its plan, faces the kicker at his listed point.
    if (receiver->pair.side != in.side)
        return 0;
    const PkbPlanSlot& entry = in.frame->decision.record.attack.slots[receiver->pair.slot];
    if (in.frame->side != in.side || entry.active == 0)
        return 0;
    out->code = code;
    for (int32_t i = 0; i < 3; ++i)
        out->position[i] = entry.target[i];
    // Adding a half turn reverses the kicker-to-receiver angle. The sum isn't wrapped: 16384
    // becomes 49152, equal to -16384 as a direction.
    out->facing = AngleOf(entry.target[0] - kicker[0], entry.target[2] - kicker[2]) + 32768;
    return 1;
}

int32_t P::ShotTarget(PkbTarget* out, int32_t cls, const PkbPlanInput& in) const {
    if (in.frame == nullptr)
        return 0;
    // Point 3 remains the choice when no draw can be made, either without a clock or with all
    // weights zero.
    int32_t point = 3;
    const PkbSetPieceAim& aim = in.frame->aim;
    // An aim already settled in the frame overrides the weighted draw; its point number sits in
    // bits 8 to 15.
    if (aim.result >= 0 && aim.result < 4) {
        point = std::clamp((aim.aim >> 8) & 0xff, 0, kGoalPoints - 1);
    } else {
        const AimWeightRow* row = GetAimWeightRow(cls);
        if (row == nullptr)
            return 0;
        int32_t weights[kGoalPoints];
        int32_t S = 0;
        for (int32_t n = 0; n < kGoalPoints; ++n) {
            float g[3];
            GoalPoint(g, n, in.side);
            const int32_t d = AngleOf(g[0] - in.position[0], g[2] - in.position[2]) - in.facing;
            // Rounds the difference to the nearest quarter turn, and the mask discards whole
            // turns. 8000 gives 0, 10000 gives 1 and -10000 gives 3.
            const int32_t sector = (((d >> 13) + 1) >> 1) & 3;
            weights[n] = row->points[n] * row->sectors[sector];
            S += weights[n];
        }
        if (S > 0 && views_.clock != nullptr) {
            const int32_t r = static_cast<int32_t>(views_.clock->Rand(S));
            int32_t sum = 0;
            for (int32_t n = 0; n < kGoalPoints; ++n) {
                sum += weights[n];
                // The strict comparison means a point of weight 0 can't be drawn. With weights 50,
                // 0, 100, a draw of 49 picks point 0 and 50 picks point 2.
                if (sum > r) {
                    point = n;
                    break;
                }
            }
        }
    }
    GoalPoint(out->position, point, in.side);
    out->facing = AngleOf(out->position[0] - in.position[0], out->position[2] - in.position[2]);
    return 1;
}

// Fills the target for one row. A row out of range still returns 1, with row and code both 255, so
// success alone doesn't mean there is a play to run.
int32_t P::RunTargetHandler(PkbTarget* out, int32_t row, const PkbPlanInput& in) const {
    if (out == nullptr)
        return 0;
    // Whole words, padding included: the target is kept in a record's words.
    std::memset(out, 0, sizeof(*out));
    out->code = 255;
    if (row < 0 || row >= kRows) {
        out->row = 255;
        return 1;
    }
    out->row = static_cast<uint8_t>(row);
    const float k = Mirror(in.side);
    float frame[3];
    ToFrame(frame, in.position, in.side);
    // The sign of x in the acting side's frame; multiplying by k turns it back to a world
    // direction. It is 0 exactly on the centre line.
    const float side = frame[0] > 0.0f ? 1.0f : (frame[0] < 0.0f ? -1.0f : 0.0f);
    auto onSpot = [&](uint8_t code, int32_t facing) {
        out->code = code;
        for (int32_t i = 0; i < 3; ++i)
            out->position[i] = in.position[i];
        out->facing = facing;
        return 1;
    };
    switch (row) {
        case 0:
        case 1:
        case 2:
        case 3: {
            // Compass indices for ahead, infield, outward and back.
            static constexpr int32_t kIndex[4] = {0, 2, 6, 4};
            out->code = static_cast<uint8_t>(row);
            return CompassMove(out, kIndex[row], in);
        }
        case 4:
            out->code = 4;
            return TowardsGoal(out, in, 3.0f, false);
        case 5:
        case 6:
        case 7:
            return PassTarget(out, kPassCodes[row - 5], in);
        case 8:
            out->code = 19;
            return ShotTarget(
                out,
                in.frame != nullptr && in.frame->decision.record.attack.situation == 19
                    ? 4
                    : KeeperClass(in),
                in);
        case 9:
            out->code = 20;
            return ShotTarget(out, KeeperClass(in), in);
        case 10:
            out->code = 32;
            out->position[0] = in.position[0];
            out->position[1] = in.position[1];
            // This far point isn't checked against the pitch, unlike the steps of the other rows.
            out->position[2] = in.position[2] + 20.0f * k;
            out->facing = AngleOf(0.0f, k);
            return 1;
        case 11:
        case 14:
        case 16: {
            out->code = row == 11 ? 24 : (row == 14 ? 27 : 29);
            const float dir[3] = {0.0f, 0.0f, (row == 11 ? 1.0f : -1.0f) * k};
            return DirectionMove(out, dir, 3.0f, in);
        }
        case 12:
        case 13: {
            out->code = row == 12 ? 25 : 26;
            // Row 12 moves towards the centre line and row 13 away from it. On the line itself the
            // direction is zero, so DirectionMove refuses both.
            const float dir[3] = {(row == 12 ? -side : side) * k, 0.0f, 0.0f};
            return DirectionMove(out, dir, 3.0f, in);
        }
        case 15: {
            out->code = 28;
            // Heads for the goal centre like row 4, but is refused when already within 0.05 of it.
            const float dir[3] = {-in.position[0], 0.0f, PitchValue(4) * 0.5f * k - in.position[2]};
            return DirectionMove(out, dir, 3.0f, in);
        }
        case 17:
        case 18:
        case 19: {
            out->code = row == 19 ? 23 : (PkbKickKind::IsShot(in.kickKind) ? 21 : 22);
            const float a = static_cast<float>(in.facing) * kToRadians;
            const float dir[3] = {std::sin(a), 0.0f, std::cos(a)};
            // Zero distance keeps the position and facing, so the row fails only if the spot
            // itself is off the pitch.
            return DirectionMove(out, dir, 0.0f, in);
        }
        case 20:
            // Faces away from the goal being attacked: +z for side 1, -z otherwise.
            return onSpot(30, in.side == 1 ? 0 : -32768);
        default:
            return onSpot(31, in.side == 1 ? 0 : -32768);
    }
}
