// The ball in play after a kick, a touch or a deflection: who reaches it first, where a received
// ball is met, where a miss goes and what the keeper does with a ball played at his goal.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "standard/pkb/action/PkbActionCommon.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/model/PkbComponent9.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using namespace pkb_action;

namespace {

float Horizontal(float dx, float dz) {
    // no
    return std::sqrt(dx * dx + dz * dz);
}

// A ground direction turned about the vertical axis by u angle units.
void Turn(float d[3], int32_t u) {
    // Adding u to the angle turns +z towards +x, the same sense as the (sin, cos) directions built
    // elsewhere here; d[1] is left alone, so a slope survives the turn.
    const float r = static_cast<float>(u) * kRadiansPerUnit;
    const float c = std::cos(r), s = std::sin(r);
    const float x = d[0] * c + d[2] * s;
    const float z = d[2] * c - d[0] * s;
    d[0] = x;
    d[2] = z;
}

// Wraps an angle into -32768..32767, where 65536 units make a full turn: 40000 becomes -25536.
// Differences of two angles need this before they are compared, or a small turn across the seam
// would look like a nearly full one.
int32_t Short(int32_t a) {
    return static_cast<int16_t>(static_cast<uint16_t>(a & 0xffff));
}

PkbVec3 V(const float p[3]) {
    return {p[0], p[1], p[2]};
}

void Set(float out[3], const PkbVec3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The motion variant of a kind's motion for the ball's role point: 1 when it has none.
int32_t BallVariant(int32_t motion) {
    const int32_t v = PkbActionSystem::ChooseMotionVariant(motion, 0);
    return ValidVariant(v) ? v : 1;
}

}  // namespace

// Without a clock both draws yield 0. For callers that subtract 8192 this means a fixed turn of
// -8192 units, not a straight ball.
uint32_t PkbActionSystem::DrawInt(int32_t n) const {
    return views_.clock != nullptr ? views_.clock->Rand(n) : 0u;
}

float PkbActionSystem::DrawFloat() const {
    return views_.clock != nullptr ? views_.clock->RandFloat() : 0.0f;
}

// Slots are resolved through the snapshot's own side assignment, so a pair taken from an earlier
// step still names the right team's player.
PkbPlayer* PkbActionSystem::PlayerOnSide(const PkbSnapshot& s, const PkbPair& p) const {
    if (!p.IsPlayer())
        return nullptr;
    PkbTeam* t = TeamOnSide(s, p.side);
    return t != nullptr ? t->GetPlayerBySlot(p.slot) : nullptr;
}

// ---- Interception window ----

int32_t PkbActionSystem::ComputeInterceptWindow(float entry[3], float exit[3], float* t0, float* t1,
                                                const PkbPair& player, const float P[3], float v,
                                                float s, float r, float r2, float g, float a,
                                                float c, float e, const float B[3],
                                                const float T[3], float x) const {
    // Finds the span of ball travel time during which the player can meet the ball on its straight
    // ground path from B to T. Each condition gives an interval in the same time t, counted from
    // the ball leaving B, and the result is their intersection. On an early return the outputs are
    // untouched, so callers must test the result before they read them.
    if (entry == nullptr || exit == nullptr || t0 == nullptr || t1 == nullptr || P == nullptr ||
        B == nullptr || T == nullptr || !player.IsPlayer())
        return 0;
    float dx = T[0] - B[0], dz = T[2] - B[2];
    const float L = Horizontal(dx, dz);
    if (L < 0.05f)
        return 0;
    // From here dx and dz are the ball's velocity, so its position at time t is B + (dx, dz) * t.
    dx *= v / L;
    dz *= v / L;
    const float vv = v * v;
    if (vv <= 0.0025f)
        return 0;
    // The moment the player starts to run, on the ball's clock: his own offset e plus the reaction
    // a, less the time x already gone. With 0.3, 0.2 and 0.1 he sets off at 0.4. The end of the
    // window is the ball's arrival, brought forward by c.
    const float ee = e + a - x;
    const float s0 = std::max(ee, 0.0f);
    const float s1 = L / v - c;
    if (s1 < s0)
        return 0;
    const float qx = B[0] - P[0], qz = B[2] - P[2];
    const float m = qx * qx + qz * qz;
    const float h = dx * qx + dz * qz;
    // First interval: the ball lies within r + r2 of the place where the player stands. A negative
    // discriminant means the path misses that circle, and a negative later root means the ball has
    // already left it.
    const float R = r + r2;
    const float D1 = h * h - vv * (m - R * R);
    if (D1 < 0.0f)
        return 0;
    const float u1 = (-h - std::sqrt(D1)) / vv, w1 = (std::sqrt(D1) - h) / vv;
    if (w1 < 0.0f)
        return 0;
    // Second interval: the ball lies within g of the goal centre on the player's own end. The
    // stored centre belongs to side 0, hence the point reflection for side 1.
    PkbVec3 G = views_.pitch != nullptr ? views_.pitch->goalCentreNeg : PkbVec3{};
    if (player.side == 1) {
        G.x = -G.x;
        G.z = -G.z;
    }
    const float q2x = B[0] - G.x, q2z = B[2] - G.z;
    const float h2 = dx * q2x + dz * q2z;
    const float D2 = h2 * h2 - vv * (q2x * q2x + q2z * q2z - g * g);
    if (D2 < 0.0f)
        return 0;
    const float u2 = (-h2 - std::sqrt(D2)) / vv, w2 = (std::sqrt(D2) - h2) / vv;
    if (w2 < 0.0f)
        return 0;
    // Third interval: the running player's circle, of radius r + s * (t - ee), has grown to the
    // ball. The quadratic has two ordered roots only while the ball is faster than the runner, so
    // equal or lower ball speed ends in 0.
    const float C = vv - s * s;
    if (C <= 0.0f)
        return 0;
    // Example with ee 0: ball at the origin moving along x at 20, player at (30, 4) with speed 8
    // and reach 1.5. Then C is 336, h3 is -612 and the first root is about 1.05. The ball is then
    // at x 21, some 9.9 from the player, which equals 1.5 + 8 * 1.05.
    const float Dp = r - ee * s;
    const float h3 = h - s * Dp;
    const float D3 = h3 * h3 - C * (m - Dp * Dp);
    if (D3 < 0.0f)
        return 0;
    const float u3 = (-h3 - std::sqrt(D3)) / C, w3 = (std::sqrt(D3) - h3) / C;
    // The latest of the starts and the earliest of the ends. Both times are stored even when they
    // cross, but the entry and exit points are written only for a real window, at the height of B.
    const float a0 = std::max({s0, u3, u1, u2});
    const float a1 = std::min({s1, w3, w1, w2});
    *t0 = a0;
    *t1 = a1;
    if (a1 < a0)
        return 0;
    entry[0] = B[0] + dx * a0;
    entry[1] = B[1];
    entry[2] = B[2] + dz * a0;
    exit[0] = B[0] + dx * a1;
    exit[1] = B[1];
    exit[2] = B[2] + dz * a1;
    return 1;
}

int32_t PkbActionSystem::ComputeKickInterception(float entry[3], float exit[3], float* t0,
                                                 float* t1, const PkbPair& player,
                                                 const PkbActionState& st, int32_t play,
                                                 float reach, float extraReach, float goalRadius,
                                                 float offset, float elapsed, int32_t rolePoint,
                                                 const PkbSnapshot& s,
                                                 const PkbPositions& positions) const {
    if (entry == nullptr || exit == nullptr || t0 == nullptr || t1 == nullptr)
        return 0;
    // From here on a failure leaves both points at the ball's start and both times at 0, unless
    // the window computation itself has already stored its times.
    std::memcpy(entry, st.ballStart, 3 * sizeof(float));
    std::memcpy(exit, st.ballStart, 3 * sizeof(float));
    *t0 = *t1 = 0.0f;
    const PkbActionKindRow* row = PkbActionKindTable::Row(st.tail.actionKind);
    const PkbPlayer* runner = player.IsPlayer() ? PlayerOnSide(s, player) : nullptr;
    if (row == nullptr || runner == nullptr)
        return 0;
    const float run = runner->GetRunSpeed(player.side != s.side ? 1 : 0, s.possessionTime);
    // The technique: the frames from its start to the contact.
    int32_t motion = 0, variant = 0;
    // The play and role point select the technique, and its ball start frame becomes the reaction
    // time in the window below.
    if (GetPlayMotion(&motion, &variant, play, rolePoint) == 0)
        return 0;
    const float reaction = GetBallStartFrame(motion, variant);
    // The ball's target: the role-0 point of the action's motion at the outcome's ball.
    const int32_t kindMotion = KindMotion(st.tail.actionKind);
    if (!ValidMotion(kindMotion))
        return 0;
    int32_t kindVariant = ChooseMotionVariant(kindMotion, 0);
    if (!ValidVariant(kindVariant))
        kindVariant = 1;
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, kindMotion, kindVariant);
    float T[3];
    int32_t facing = 0;
    RoleStartPlacement(T, &facing, s.outcome.ball, info, 0);
    const float* B = st.ballStart;
    float dx = T[0] - B[0], dz = T[2] - B[2];
    float D = std::sqrt(dx * dx + dz * dz);
    // The target stays a margin inside the touchlines and goal lines.
    const float M = 2.0f * PitchValue(18);
    if (D >= M && views_.pitch != nullptr && D > 0.0f) {
        // The code uses f as a multiple of the way to T, so D * f is the distance to the boundary.
        // With D 30, f 1.1 and a margin of 4 the limit is 29, and T is pulled back to 29/30 of the
        // way. A boundary closer than the margin puts T on the ball itself, after which the window
        // fails for want of distance.
        const float f = views_.pitch->TimeToBoundary({B[0], B[1], B[2]}, {dx, T[1] - B[1], dz});
        if (f >= 0.0f && D * f - M < D) {
            const float k = std::max(D * f - M, 0.0f) / D;
            for (int32_t i = 0; i < 3; ++i)
                T[i] = B[i] + (T[i] - B[i]) * k;
            dx = T[0] - B[0];
            dz = T[2] - B[2];
            D = std::sqrt(dx * dx + dz * dz);
        }
    }
    const int32_t kick = st.params.kickKind;
    if (kick < 0 || kick >= 52)
        return 0;
    // Speed depends on the distance D, so it has to be taken after T was pulled inside the pitch.
    const float v =
        std::min(PkbKickKind::Speed(kick, D, KickFactorB(s.teamOfSide[s.side == 1 ? 1 : 0], st)),
                 st.params.maxBallSpeed);
    // The kicker's delay before the ball leaves, unless the player is the one it is played to.
    float delay = 0.0f;
    // The intended receiver has no delay, and neither have role points 3 and 6 when the kind's
    // byteC is set; for the others the delay shortens the end of the window.
    if (player != s.outcome.target.pair &&
        !(row->byteC != 0 && (rolePoint == 3 || rolePoint == 6))) {
        if (!ValidVariant(ChooseMotionVariant(kindMotion, 0)))
            return 0;
        delay = GetBallStartFrame(kindMotion, ChooseMotionVariant(kindMotion, 0));
    }
    return ComputeInterceptWindow(
        entry, exit, t0, t1, player, positions.players[player.side][player.slot].now.position, v,
        run, reach, extraReach, goalRadius, reaction, delay, offset, B, T, elapsed);
}

// ---- Deflected and loose ball ----

bool PkbActionSystem::FindFirstReachers(float points[2][3], int32_t slots[2], float times[2],
                                        const PkbActionState& st, const float start[3],
                                        const float dir[3], const PkbTimingRecord (*timings)[11],
                                        float speed, float reach, float elapsed,
                                        const PkbSnapshot& prev) const {
    // Without a pitch the bound stays at the start, the path has no length and nobody can be
    // found.
    PkbVec3 bound = V(start);
    if (views_.pitch != nullptr)
        views_.pitch->ClampRay(&bound, V(start), V(dir));
    // Both sides begin with the boundary point, slot -1 and the largest time. PlaceBallReceiver
    // relies on this: when nobody reaches the ball it reads the boundary point back from
    // points[0].
    float B[3];
    Set(B, bound);
    for (int32_t side = 0; side < 2; ++side) {
        std::memcpy(points[side], B, sizeof B);
        slots[side] = -1;
        times[side] = FLT_MAX;
    }
    const int32_t kind = st.tail.actionKind;
    const float a =
        (kind >= 0 && kind < kKinds ? GetKindBallStartFrame(KindMotion(kind)) : 0.0f) + elapsed;
    // Length plus width exceeds the pitch's diagonal, so with a pitch record the goal circle does
    // not restrict outfield players. The keeper gets his own, personal radius instead.
    const float radius = views_.pitch != nullptr && views_.pitch->GetRecord() != nullptr
                             ? views_.pitch->GetLength() + views_.pitch->GetWidth()
                             : 0.0f;
    bool found = false;
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeam* team = TeamOnSide(prev, side);
        PkbTeamState* ts = TeamStateOnSide(prev, side);
        if (team == nullptr || ts == nullptr)
            continue;
        const int32_t keeper = ts->GetDefaultRoleSlot();
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbPair pair{side, slot};
            if (prev.claims[side][slot].claimable == 0 || pair == st.opposing6 ||
                pair == st.opposing3)
                continue;
            // Players level with the ball or behind its direction are skipped; the dot product has
            // to be positive.
            const float* at = prev.positions.players[side][slot].atAction.position;
            if ((at[0] - start[0]) * dir[0] + (at[2] - start[2]) * dir[2] <= 0.0f)
                continue;
            const PkbPlayer* p = team->GetPlayerBySlot(slot);
            if (p == nullptr)
                continue;
            const float run =
                p->GetRunSpeed(side != prev.side ? 1 : 0, prev.possessionTime + prev.stepTimes[0]);
            const float g = slot == keeper ? p->GetMotion(17) : radius;
            const float busy = timings != nullptr ? timings[side][slot].busy : 0.0f;
            float entry[3], exit[3], t0 = 0.0f, t1 = 0.0f;
            // The extra reach of 100 makes the first circle very wide, which leaves the run itself
            // as the deciding limit. A player who is busy or tired starts later, by the larger of
            // the two values. The strict comparison keeps the lower slot when two players of one
            // side tie.
            if (ComputeInterceptWindow(entry, exit, &t0, &t1, pair, at, speed, run, reach, 100.0f,
                                       g, a, 0.0f, std::max(busy, p->GetFatigueA()), start, B,
                                       0.0f) == 0 ||
                !(t0 < times[side]))
                continue;
            slots[side] = slot;
            times[side] = t0;
            std::memcpy(points[side], entry, sizeof entry);
            found = true;
        }
    }
    return found;
}

// Sends the ball from its start along D and writes the whole outcome: position, receiver, second
// role, side, timing and next code. Either the earliest reacher gets it, or it runs out of play. D
// should be a ground unit vector, since it also serves as a direction of length one near the end.
int32_t PkbActionSystem::PlaceBallReceiver(const PkbStepArgs& a, const float D[3], float elapsed) {
    if (!StepArgsPresent(a) || a.state == nullptr || D == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    const PkbActionState& st = *a.state;
    const int32_t kick = st.params.kickKind;
    const int32_t holderTeam =
        prev.teamOfSide[st.holder.side == 1 ? 1 : 0];  // the kicker's team for his factors
    const float factor = st.holder.IsPlayer() ? KickFactorB(holderTeam, st) : 1.0f;
    // Where the ball will end is not known yet, so the speed is taken for distance 0 and capped by
    // the action's limit.
    const float h = std::min(PkbKickKind::Speed(kick, 0.0f, factor), st.params.maxBallSpeed);
    float points[2][3];
    int32_t slots[2];
    float times[2];
    const bool any = FindFirstReachers(points, slots, times, st, st.ballStart, D, a.timings, h,
                                       1.5f, elapsed, prev);
    PkbStepOutcome& out = *a.outcome;
    const int32_t u = prev.side == 1 ? 1 : 0;
    const int32_t v = 1 - u;
    const int32_t prevTeam = prev.teamOfSide[u];
    const int32_t dAngle = AngleOf(D[0], D[2]);
    if (any) {
        // With reachers on both sides the earlier one wins, and an exact tie goes to the side that
        // was not in play, because the comparison is strict. The loser is kept as second role 5.
        int32_t win = slots[u] >= 0 ? u : v;
        bool loser = false;
        if (slots[u] >= 0 && slots[v] >= 0) {
            win = times[u] < times[v] ? u : v;
            loser = true;
        }
        const int32_t lose = 1 - win;
        const PkbPair winner{win, slots[win]};
        std::memcpy(out.ball.position, points[win], sizeof out.ball.position);
        const float* at = prev.positions.players[win][winner.slot].atAction.position;
        const float fx = out.ball.position[0] - at[0], fz = out.ball.position[2] - at[2];
        // The receiver faces the way he runs. When the ball comes within 0.05 of him there is no
        // usable run direction (0.0025 is 0.05 squared), so he faces against the ball's travel.
        out.ball.facing = fx * fx + fz * fz < 0.0025f ? Short(dAngle + 32768) : AngleOf(fx, fz);
        out.ball.reference = 0;
        out.target = {2, winner};
        const PkbThreat* threat = nullptr;
        if (loser) {
            // Without an opposing reacher, role 5 goes to the marker of the winner if there is
            // one. Failing that, it goes to the actor of the chosen candidate, provided he is on
            // the holder's side and the action belongs to the side in play.
            out.second = {5, {lose, slots[lose]}};
        } else if (u == win && (threat = FindThreatOfAttacker(&prev.decision.record, winner,
                                                              prev)) != nullptr) {
            out.second = {5, {OtherSide(win), threat->marker}};
        } else {
            const PkbPair cand = ActorOf(st, prev);
            if (u == (st.side == 1 ? 1 : 0) && cand.IsPlayer() && cand.side == st.holder.side)
                out.second = {5, cand};
            else
                out.second = kPkbNoRole;
        }
        *a.side = win;
        const PkbTeamState* ts = TeamStateOnSide(prev, win);
        // The keeper takes role 3 instead of 2 if no opponent reached the ball and it lies in his
        // own inner box. After a kick by his own side the kick kind's column 15 must allow it.
        // Side 1 is reflected first because the box test knows just the negative end.
        if (!loser && ts != nullptr && ts->GetDefaultRoleSlot() == winner.slot &&
            views_.pitch != nullptr) {
            PkbVec3 q = V(out.ball.position);
            if (win == 1) {
                q.x = -q.x;
                q.z = -q.z;
            }
            if (views_.pitch->IsInInnerBoxNeg(q) && kick >= 0 && kick < PkbKickKind::kKinds &&
                (win != st.holder.side || PkbKickKind::Column(kick, 15) != 0) &&
                !(winner == st.opposing6) && !(winner == st.opposing3)) {
                out.target.role = 3;
                *a.side = OtherSide(win);
            }
        }
        // Has to follow the choice of role, since the target is an input to the timing.
        ComputeBallTiming(a.timing, prevTeam, out.ball, st, out.target, a.timings);
        if (const PkbPlayer* p = PlayerOnSide(prev, winner)) {
            const float busy = a.timings != nullptr ? a.timings[win][winner.slot].busy : 0.0f;
            // The time left between timing[2] and timing[0], less what the player is still busy or
            // tired. If he could cover 3 units in it he has time to turn towards the ball: a gap
            // of 1.0, busy 0.4 and speed 6 give 3.6, so his run facing is replaced.
            const float S = std::max(
                std::max(a.timing[0] - a.timing[2], 0.0f) - std::max(busy, p->GetFatigueA()), 0.0f);
            if (p->GetRunSpeed(win != u ? 1 : 0, prev.possessionTime + prev.stepTimes[0]) * S >=
                3.0f)
                out.ball.facing = Short(dAngle + 32768);
        }
        *a.nextCode = -1;
        return 1;
    }

    // Nobody reaches it: the ball leaves the pitch.
    float end[3];
    std::memcpy(end, points[0], sizeof end);
    // A point still counted as on the pitch is pushed to the boundary again, because the code
    // below treats it as the place where the ball leaves.
    if (views_.pitch != nullptr && views_.pitch->IsOnPitch(V(end))) {
        PkbVec3 e = V(end);
        views_.pitch->ClampRay(&e, V(st.ballStart), V(D));
        Set(end, e);
    }
    float E[3] = {D[0], D[1], D[2]};
    const float L = PitchValue(4);
    float height = end[1];
    if (std::fabs(end[2]) > L / 2 - 5.0f) {
        // Reflects both points so that the ball leaves at the negative end; one set of post angles
        // then serves both goals. Multiplying by w once more leads back to real directions.
        const float w = end[2] > 0.0f ? -1.0f : 1.0f;
        const float sx = st.ballStart[0] * w, sz = st.ballStart[2] * w;
        const float ex = end[0] * w, ez = end[2] * w;
        const float half = PitchValue(10) / 2;
        const int32_t t = AngleOf(ex - sx, ez - sz);
        const int32_t aL = AngleOf(-half - sx, -L / 2 - sz);
        const int32_t aR = AngleOf(half - sx, -L / 2 - sz);
        // Offsets of the ball's direction from the two posts. Between the posts k is negative and
        // j positive, and j - k is the angle the goal spans as seen from the ball.
        const int32_t k = Short(t - aL), j = Short(t - aR);
        // True when the path runs into the goal or passes within 910 units, 5 degrees, of a post.
        // The second test catches a start almost on the goal line between the posts, where the
        // goal spans more than 175 degrees. Such a ball must not end in the net here, so it is
        // lifted or turned aside.
        if ((k <= 910 && j >= -910) || j - k > 31857) {
            float px = end[0] - st.ballStart[0], pz = end[2] - st.ballStart[2];
            const float n = Horizontal(px, pz);
            if (n < 0.05f) {
                px = D[0];
                pz = D[2];
            } else {
                px /= n;
                pz /= n;
            }
            const PkbKickVec from{st.ballStart[0], st.ballStart[1], st.ballStart[2]};
            const PkbKickVec to{end[0] + px, end[1], end[2] + pz};
            const int32_t K = PkbKickKind::ByDistance(kick, st.holder.side, from, to,
                                                      KickFactorA(holderTeam, st));
            // The ball is placed one unit past the end, so the height is scaled by (n + 1) / n. On
            // a straight rise from the ground it then crosses the end point at 1.2 times
            // PitchValue(11): with n 4, f is 1.5, and 4/5 of that is 1.2. The limit of 2.5 rules
            // out starts closer than about 0.92.
            const float f = n >= 0.05f ? 1.2f * (n + 1.0f) / n : 0.0f;
            const bool rise = !(j - k > 31857) && PkbKickKind::Column(kick, 24) == 0 &&
                              PkbKickKind::Column(K, 2) != 0 && n >= 0.05f && f < 2.5f;
            if (rise) {
                height = PitchValue(11) * f;
            } else {
                // Picks the post nearer in angle; when the two differ by 181 units or less, about
                // one degree, the sideways direction of travel decides.
                const int32_t e = std::abs(k) - std::abs(j);
                const bool left =
                    (std::abs(e) > 181 && e < 0) || (std::abs(e) <= 181 && ex - sx < 0);
                // Aims 1092 units, 6 degrees, outside the chosen post, which is just beyond the 5
                // degree band tested above.
                const float ang =
                    static_cast<float>(Short(left ? aL + 1092 : aR - 1092)) * kRadiansPerUnit;
                E[0] = std::sin(ang) * w;
                E[1] = 0.0f;
                E[2] = std::cos(ang) * w;
                // The turned direction meets the boundary elsewhere, so the end is computed again;
                // it stays unchanged if no pitch is present.
                PkbVec3 c = V(end);
                if (views_.pitch != nullptr)
                    views_.pitch->ClampRay(&c, V(st.ballStart), V(E));
                Set(end, c);
                height = end[1];
            }
        }
    }
    float ux = end[0] - st.ballStart[0], uz = end[2] - st.ballStart[2];
    const float n = Horizontal(ux, uz);
    // A ball that starts on the boundary has no travel to take a direction from, so E supplies it.
    if (n < 0.05f) {
        const float m = Horizontal(E[0], E[2]);
        ux = m > 0.0f ? E[0] / m : 0.0f;
        uz = m > 0.0f ? E[2] / m : 0.0f;
    } else {
        ux /= n;
        uz /= n;
    }
    // One unit beyond the end, so that the ball lies clearly outside the line.
    out.ball.position[0] = end[0] + ux;
    out.ball.position[1] = height;
    out.ball.position[2] = end[2] + uz;
    out.ball.facing = AngleOf(E[0], E[2]);
    out.ball.reference = 0;
    out.target = kPkbNoRole;
    out.second = kPkbNoRole;
    *a.side = prev.side;
    ComputeBallTiming(a.timing, prevTeam, out.ball, st, out.target, a.timings);
    *a.nextCode = prev.holder.side != prev.side ? 3 : 2;
    return 1;
}

namespace {

// A direction over x and z with its y divided alike; (0, 0, 0) when shorter than 0.05.
void GroundUnit(float d[3]) {
    const float n = Horizontal(d[0], d[2]);
    if (n < 0.05f) {
        d[0] = d[1] = d[2] = 0.0f;
        return;
    }
    d[0] /= n;
    d[1] /= n;
    d[2] /= n;
}

}  // namespace

// The previous holder's run: his flagged role's schedule movement, else his plan's movement
// from now to the action time; `facing` gets the facing at its end.
void PkbActionSystem::HolderRun(float r[3], int32_t* facing, const PkbPair& holder,
                                const PkbSnapshot& prev) {
    const PkbActionChoice& c = prev.choice;
    // The first flagged role held by this player decides, and the plan is not consulted after
    // that.
    for (int32_t m = 0; m < 8; ++m) {
        if (c.roleFlags[m] != 0 && c.roles[m] == holder) {
            const PkbScheduleEntry& e = c.schedule[m];
            r[0] = e.second.position[0] - e.first.position[0];
            // The middle value is the end height itself, not a difference; callers treat x and z
            // as the movement.
            r[1] = e.second.position[1];
            r[2] = e.second.position[2] - e.first.position[2];
            *facing = e.second.facing;
            return;
        }
    }
    if (holder.IsPlayer()) {
        const PkbPlayerPlan& p = prev.positions.players[holder.side][holder.slot];
        r[0] = p.atAction.position[0] - p.now.position[0];
        r[1] = p.atAction.position[1];
        r[2] = p.atAction.position[2] - p.now.position[2];
        *facing = p.atAction.facing;
        return;
    }
    r[0] = r[1] = r[2] = 0.0f;
    *facing = 0;
}

int32_t PkbActionSystem::StepKickToTarget(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    const PkbActionState& st = *a.state;
    // Two directions of equal weight are added: the ball's shift since the previous action's start
    // and the previous holder's run. Each is scaled to ground length one first, so a long run
    // cannot outweigh a short shift.
    float b[3] = {st.ballStart[0] - prev.action.ballStart[0], st.ballStart[1],
                  st.ballStart[2] - prev.action.ballStart[2]};
    GroundUnit(b);
    float r[3];
    int32_t facing = 0;
    HolderRun(r, &facing, prev.holder, prev);
    GroundUnit(r);
    float D[3] = {b[0] + r[0], b[1] + r[1], b[2] + r[2]};
    // Opposite directions cancel out, in which case the run alone is used. If that is zero too,
    // the ball follows the facing at the end of the run.
    if (Horizontal(D[0], D[2]) < 0.05f)
        std::memcpy(D, r, sizeof D);
    const float n = Horizontal(D[0], D[2]);
    if (n < 0.05f) {
        const float f = static_cast<float>(facing) * kRadiansPerUnit;
        D[0] = std::sin(f);
        D[1] = 0.0f;
        D[2] = std::cos(f);
    } else {
        D[0] /= n;
        D[1] /= n;
        D[2] /= n;
    }
    // A random turn of up to 8192 units, 45 degrees, to either side.
    int32_t u = static_cast<int32_t>(DrawInt(16384)) - 8192;
    if (views_.pitch != nullptr) {
        // Reflects side 0 so that the goal attacked by the side in play is the negative one the
        // distance function measures.
        const float s = prev.side == 1 ? 1.0f : -1.0f;
        const PkbVec3 q{s * st.ballStart[0], st.ballStart[1], s * st.ballStart[2]};
        if (!views_.pitch->IsOnPitch(V(st.ballStart)) ||
            views_.pitch->DistanceToGoalNeg(q) < 2.5f) {
            // d is the deviation from the direction straight back from the attacked goal. It is
            // limited to 5462 units, 30 degrees, and the correction is added to the random turn:
            // for d 10000 it is -4538. Near the goal or off the pitch the ball therefore comes
            // back into the field, give or take the random part.
            const int32_t d = Short(AngleOf(D[0], D[2]) + (prev.side == 0 ? 32768 : 0));
            const int32_t c = std::clamp(d, -5462, 5462);
            u = u + c - d;
        }
    }
    Turn(D, u);
    const int32_t result = PlaceBallReceiver(a, D, st.elapsed);
    ClassifyKickedBall(a.outcome, st, prev);
    // Must follow PlaceBallReceiver, which writes a next code of its own.
    if (prev.period.period == 4 || prev.period.period == 5)
        *a.nextCode = 6;
    return result;
}

// A given direction is used exactly as passed. Otherwise the ball follows the action holder's run,
// or his facing when he hardly moves, with a random turn of up to 45 degrees to either side. With
// no holder the turn starts from +x.
int32_t PkbActionSystem::StepKickAway(const PkbStepArgs& a, const float* given) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    const PkbActionState& st = *a.state;
    float d[3] = {1.0f, 0.0f, 0.0f};
    if (given != nullptr) {
        std::memcpy(d, given, sizeof d);
    } else {
        if (st.holder.IsPlayer()) {
            float r[3];
            int32_t facing = 0;
            HolderRun(r, &facing, st.holder, prev);
            const float n = Horizontal(r[0], r[2]);
            if (r[0] * r[0] + r[2] * r[2] < 0.0025f) {
                const float f = static_cast<float>(facing) * kRadiansPerUnit;
                d[0] = std::sin(f);
                d[1] = 0.0f;
                d[2] = std::cos(f);
            } else {
                d[0] = r[0] / n;
                d[1] = r[1] / n;
                d[2] = r[2] / n;
            }
        }
        Turn(d, static_cast<int32_t>(DrawInt(16384)) - 8192);
    }
    const int32_t result = PlaceBallReceiver(a, d, st.elapsed);
    ClassifyKickedBall(a.outcome, st, prev);
    return result;
}

PkbPair PkbActionSystem::ActorOf(const PkbActionState& st, const PkbSnapshot& prev) {
    // The candidate words keep the actor's side only; the candidate itself is still in the
    // record of the step that chose the action.
    if (st.serial != prev.serial)
        return kPkbNoPair;
    // Read as a signed byte, so a stored 255 means -1, no candidate. The index is checked against
    // the array and against the number of candidates filled in.
    const int32_t idx = static_cast<int8_t>(prev.choice.candidate);
    if (idx < 0 || idx >= PkbPlayRecord::kCandidates || idx >= prev.candidateCount)
        return kPkbNoPair;
    return prev.candidates[idx].actor;
}

// ---- Receiver ball placement ----

int32_t PkbActionSystem::ComputeReceptionPlacement(PkbPlacement* out, const PkbPair& receiver,
                                                   int32_t team, int32_t role,
                                                   const PkbActionState& st,
                                                   const PkbTimingRecord (*timings)[11],
                                                   const float pos[3], int32_t facing,
                                                   const PkbSnapshot* previous) const {
    // Works out how far the receiver can run towards the target before the ball is played there,
    // and places the action's ball point accordingly. A receiver who cannot be resolved has speed
    // 0 and so keeps his place unless he already stands on the target.
    if (out == nullptr || previous == nullptr || pos == nullptr)
        return 0;
    const PkbSnapshot& prev = *previous;
    float f = 0.0f, g = 0.0f;
    PkbTeam* t = views_.Team(team);
    const PkbPlayer* p =
        (t != nullptr && receiver.IsPlayer()) ? t->GetPlayerBySlot(receiver.slot) : nullptr;
    if (p != nullptr) {
        f = p->GetRunSpeed(receiver.side != prev.side ? 1 : 0,
                           prev.possessionTime + prev.stepTimes[0]);
        g = p->GetFatigueA();
    }
    const float busy = (timings != nullptr && receiver.IsPlayer())
                           ? timings[receiver.side][receiver.slot].busy
                           : 0.0f;
    // He can start no earlier than the latest of being busy, being tired and the time already
    // elapsed.
    const float v = std::max({busy, g, st.elapsed});
    const float* target = st.params.target;
    float e[3] = {target[0] - pos[0], target[1], target[2] - pos[2]};
    const float d = Horizontal(e[0], e[2]);
    float speed = 0.0f;
    const float A = PkbPlayPlanner::SolveKick(&speed, st.ballStart, pos, target, st.params.kickKind,
                                              f, v, 0.0f, KickFactorB(team, st));
    const int32_t kind = st.tail.actionKind;
    const int32_t m = kind >= 0 && kind < kKinds ? KindMotion(kind) : -1;
    const float c = m >= 0 ? GetKindBallStartFrame(m) : 0.0f;
    // Running time left after his late start and the motion's lead-in before the ball is touched.
    // With A 2.0, v 0.3 and c 0.2 he has 1.5; at speed 6 that is 9 units, so a target 10 away is
    // not reached and he gets nine tenths of the way.
    const float D = std::max(A - v - c, 0.0f);
    PkbPlacement at;
    if (d <= f * D) {
        std::memcpy(at.position, target, sizeof at.position);
        at.facing = st.params.targetFacing;
    } else {
        const float run = f * D;
        const float k = d > 0.0f ? run / d : 0.0f;
        at.position[0] = pos[0] + e[0] * k;
        at.position[1] = pos[1] + e[1] * run;
        at.position[2] = pos[2] + e[2] * k;
        // After a negligible run he keeps the facing he came with.
        at.facing = run < 0.05f ? facing : AngleOf(e[0], e[2]);
    }
    at.reference = static_cast<uint8_t>(role);
    // The placement so far is that of the receiver's role; Reanchor converts it to point 0 of the
    // motion, the ball's. Without a valid motion the role's placement is returned as it is.
    if (ValidMotion(m)) {
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, m, BallVariant(m));
        Reanchor(out, at, info, 0);
    } else {
        *out = at;
    }
    return 1;
}

// ---- Ball touch and aimed kick ----

int32_t PkbActionSystem::StepKickPass(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    PkbActionState& st = *a.state;
    // A mode of 1 or 2 is already decided; otherwise the action kind decides. The choice is
    // written back to the state, so a later step with the same state takes the same branch.
    const bool touch = st.clockMode == 2 ||
                       (st.clockMode != 1 && PkbOutcomeJudge::CheckKind11(st.tail.actionKind));
    if (!touch)
        return StepKickAimed(a);
    const PkbSnapshot& prev = *a.previous;
    if (st.clockMode != 1 && st.clockMode != 2)
        st.clockMode = 2;
    const PkbPair actor = ActorOf(st, prev);
    PkbStepOutcome& out = *a.outcome;
    out.target = {2, actor};
    out.second = kPkbNoRole;
    const PkbThreat* threat = actor.side == prev.side
                                  ? FindThreatOfAttacker(&prev.decision.record, actor, prev)
                                  : nullptr;
    if (threat != nullptr)
        out.second = {5, {OtherSide(actor.side), threat->marker}};
    int32_t result = 0;
    // Without an actor the ball is not placed and the result stays 0, though the classification
    // and timing below still run.
    if (actor.IsPlayer()) {
        const PkbPlayerPlan& plan = prev.positions.players[actor.side][actor.slot];
        result = ComputeReceptionPlacement(&out.ball, actor, prev.teamOfSide[actor.side], 2, st,
                                           a.timings, plan.atAction.position, plan.atAction.facing,
                                           &prev);
    }
    ClassifyLooseBall(a.outcome, st, prev);
    const int32_t prevTeam = prev.teamOfSide[prev.side == 1 ? 1 : 0];
    ComputeBallTiming(a.timing, prevTeam, out.ball, st, out.target, a.timings);
    out.aux = 0;
    const PkbPair marker = out.second.pair;
    // The marker may take the ball from the receiver, but this is examined for three threat modes
    // only.
    if (threat != nullptr && marker.IsPlayer() &&
        (threat->mode == 0 || threat->mode == 4 || threat->mode == 7)) {
        if (const PkbPlayer* mp = PlayerOnSide(prev, marker)) {
            const float s = mp->GetRunSpeed(marker.side != prev.side ? 1 : 0,
                                            prev.possessionTime + prev.stepTimes[0]);
            const float L = std::max(a.timing[0] - a.timing[2], 0.0f);
            const PkbPoseGroup& now = prev.positions.players[marker.side][marker.slot].now;
            // The marker's time runs from his current pose to the ball's arrival. With a step time
            // of 1.0, a pose time of 0.4 and L 0.8 he has 1.4, which at speed 5 covers 7 units.
            const float M = std::max(prev.stepTimes[0] - now.time + L, 0.0f);
            const float dist = Horizontal(now.position[0] - out.ball.position[0],
                                          now.position[2] - out.ball.position[2]);
            auto* judge = dynamic_cast<PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
            if (dist <= M * s && judge != nullptr) {
                // The rule expects players by role number: entry 2 is the receiver, entry 5 the
                // marker, and the rest stay empty at side -1.
                int32_t list[8][2];
                for (auto& e : list) {
                    e[0] = -1;
                    e[1] = 0;
                }
                list[2][0] = out.target.pair.side;
                list[2][1] = out.target.pair.slot;
                list[5][0] = marker.side;
                list[5][1] = marker.slot;
                int32_t list2[8][2];
                for (int32_t i = 0; i < 8; ++i) {
                    list2[i][0] = st.roles[i].side;
                    list2[i][1] = st.roles[i].slot;
                }
                out.aux =
                    judge->CheckRule139(list, list2, out.target.pair.side, prev.teamOfSide) ? 1 : 0;
            }
        }
    }
    // The marker wins: he becomes the target and the former receiver the second role. Placement,
    // facing and timing were made for the old target, so they are all redone.
    if (out.aux != 0) {
        std::swap(out.target.pair, out.second.pair);
        const int32_t m = KindMotion(st.tail.actionKind);
        if (ValidMotion(m)) {
            PkbMotionInfo info;
            PkbOutcomeJudge::BuildMotionInfo(&info, m, BallVariant(m));
            const PkbPlacement in = out.ball;
            Reanchor(&out.ball, in, info, 0);
        }
        const PkbPair w = out.target.pair;
        const float* now = prev.positions.players[w.side][w.slot].now.position;
        const float dx = out.ball.position[0] - now[0], dz = out.ball.position[2] - now[2];
        if (dx * dx + dz * dz >= 0.0025f)
            out.ball.facing = AngleOf(dx, dz);
        ComputeBallTiming(a.timing, prevTeam, out.ball, st, out.target, a.timings);
    }
    *a.side = out.target.pair.side;
    *a.nextCode = -1;
    return result;
}

int32_t PkbActionSystem::StepKickAimed(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    PkbActionState& st = *a.state;
    const PkbSnapshot& prev = *a.previous;
    if (st.clockMode != 1 && st.clockMode != 2)
        st.clockMode = 1;
    const int32_t kick = st.params.kickKind;
    const PkbPair actor = ActorOf(st, prev);
    float target[3];
    // The kick's own target serves when no actor or motion is available. Otherwise the aim moves
    // to the point where the ball meets the actor's motion, given how far he can get in time.
    std::memcpy(target, st.params.target, sizeof target);
    const int32_t m = KindMotion(st.tail.actionKind);
    if (actor.IsPlayer() && ValidMotion(m)) {
        const PkbPlayerPlan& plan = prev.positions.players[actor.side][actor.slot];
        PkbPlacement at;
        ComputeReceptionPlacement(&at, actor, prev.teamOfSide[actor.side], 2, st, a.timings,
                                  plan.atAction.position, plan.atAction.facing, &prev);
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, m, BallVariant(m));
        int32_t facing = 0;
        RoleStartPlacement(target, &facing, at, info, 0);
    }
    const float mdist = Horizontal(target[0] - st.ballStart[0], target[2] - st.ballStart[2]);
    const float f = PkbKickKind::GetScatter(kick);
    const uint32_t u = DrawInt(16384);
    const float v = DrawFloat();
    const float w = static_cast<float>(4u * u) * 6.2831853f / 65536.0f;
    // The error grows with the distance and shrinks as v nears 1. A scatter of 0.05 over 20 units
    // with v 0.5 gives 0.05 * 20 * 0.75, or 0.75 units, in the random direction w.
    const float k = f * mdist * (1.0f - v * v);
    const float sx = std::sin(w) * k, sz = std::cos(w) * k;
    float aim[3] = {target[0] + sx, target[1], target[2] + sz};
    // An aim off the pitch is replaced by its mirror image on the other side of the target, with
    // the same size of error.
    if (views_.pitch != nullptr && !views_.pitch->IsOnPitch(V(aim))) {
        aim[0] = target[0] - sx;
        aim[2] = target[2] - sz;
    }
    float d[3] = {aim[0] - st.ballStart[0], aim[1] - st.ballStart[1], aim[2] - st.ballStart[2]};
    // With the aim on top of the ball there is no direction to normalise, so the pitch's forward
    // axis is taken, reversed for side 1.
    if (d[0] * d[0] + d[2] * d[2] < 0.0025f) {
        const PkbVec3 fw = views_.pitch != nullptr ? views_.pitch->forward : PkbVec3{0, 0, 1};
        const float s = prev.side == 1 ? -1.0f : 1.0f;
        d[0] = fw.x * s;
        d[1] = fw.y;
        d[2] = fw.z * s;
    } else {
        const float B = Horizontal(d[0], d[2]);
        d[0] /= B;
        d[1] /= B;
        d[2] /= B;
        if (const PkbPlayer* p = PlayerOnSide(prev, st.holder)) {
            float nearD = 0.0f, farD = 0.0f;
            p->ApplyKindFactor(&nearD, &farD, static_cast<int8_t>(kick));
            // Limits the aim to the kicker's far range. Only the distance F below changes by this,
            // because d is already normalised and is what PlaceBallReceiver gets.
            if (B > farD) {
                aim[0] = st.ballStart[0] + d[0] * farD;
                aim[1] = st.ballStart[1] + d[1] * farD;
                aim[2] = st.ballStart[2] + d[2] * farD;
            }
        }
    }
    auto* c9 = dynamic_cast<PkbComponent9*>(GetComponent(PkbComponent9::kId));
    const PkbKickKindRow* row = PkbKickKind::Row(kick);
    // The component's factor has priority; without the component the factor comes from the kick's
    // row, and without a row it is 0, which switches the delay off.
    const float C = c9 != nullptr ? c9->GetKickFactor(kick)
                                  : (row != nullptr ? PkbComponent9::KickFactorOfRow(*row) : 0.0f);
    float D = 0.0f;
    if (C > 0.0f) {
        const float F = Horizontal(aim[0] - st.ballStart[0], aim[2] - st.ballStart[2]);
        const float V =
            PkbKickKind::Speed(kick, F, KickFactorB(prev.teamOfSide[st.side == 1 ? 1 : 0], st));
        // A share C of the flight time: 24 units at speed 16 take 1.5, and with C 0.5 the delay is
        // 0.75.
        D = V > 0.0f ? F / V * C : 0.0f;
    }
    // Passed on as the elapsed time, which FindFirstReachers adds to the start of every player's
    // run. A larger value thus lets the ball travel further before somebody can meet it.
    const float E = std::max(D, st.elapsed);
    const int32_t result = PlaceBallReceiver(a, d, E);
    ClassifyLooseBall(a.outcome, st, prev);
    return result;
}

// ---- Keeper hold and miss target ----

int32_t PkbActionSystem::ComputeMissTarget(PkbPlacement* ball, PkbRoleRef* target,
                                           PkbRoleRef* second, const PkbActionState& st,
                                           const PkbSnapshot& prev) const {
    if (ball == nullptr || target == nullptr || second == nullptr)
        return 0;
    // Side 0 shoots at the positive goal; for side 1 the sign reflects the goal centre and the
    // miss point through the middle of the pitch.
    const int32_t S = prev.side == 1 ? 1 : 0;
    const float sign = S == 1 ? -1.0f : 1.0f;
    const PkbVec3 gc = views_.pitch != nullptr ? views_.pitch->goalCentrePos : PkbVec3{};
    const float G[3] = {gc.x * sign, gc.y, gc.z * sign};
    const int32_t goalFacing = Short(0x8000 + (S == 1 ? 0x8000 : 0));
    auto* planner = dynamic_cast<PkbPlayPlanner*>(GetComponent(PkbPlayPlanner::kId));
    const int32_t zone =
        planner != nullptr ? planner->AimZone(st.ballStart, G, st.params.target, goalFacing, S) : 0;
    const float w = PitchValue(10) / 2, H = PitchValue(11);
    struct Row {
        float m, h;
    };
    // Points outside the goal for each aim zone, in half goal widths across and goal heights up.
    // Each row has either 1.5 across or at least 1.3 up, so none lies inside the frame; a new row
    // must keep to this. With half width 4, zone 4 gives 2 to the negative side and 1.5 heights
    // up. Other zone numbers fall back to row 0.
    static constexpr Row kZones[12] = {{-1.5f, 0.0f}, {-1.5f, 0.8f}, {-0.9f, 1.3f}, {-1.5f, 0.0f},
                                       {-0.5f, 1.5f}, {-0.1f, 1.5f}, {1.5f, 0.0f},  {0.5f, 1.5f},
                                       {0.1f, 1.5f},  {1.5f, 0.0f},  {1.5f, 0.8f},  {0.9f, 1.3f}};
    const Row& z = kZones[(zone >= 1 && zone <= 11) ? zone : 0];
    const float m = z.m * w;
    float miss[3] = {m * sign, z.h * H, PitchValue(4) / 2 * sign};
    const PkbPlayer* kicker = PlayerOnSide(prev, {S, st.holder.slot});
    const float B = kicker != nullptr ? kicker->GetMissSpread() : 0.0f;
    if (B > 0.0f) {
        const float c = DrawFloat();
        const float x0 = miss[0];
        const float xs = x0 > 0.0f ? 1.0f : (x0 < 0.0f ? -1.0f : 0.0f);
        // The kicker's spread pushes the ball outwards, away from the middle of the goal, so it
        // cannot turn a miss into a goal.
        const float x1 = x0 + B * c * xs;
        float v[3] = {miss[0] - st.ballStart[0], 0.0f, miss[2] - st.ballStart[2]};
        if (v[0] * v[0] + v[2] * v[2] >= 0.0025f && views_.pitch != nullptr) {
            // Turns the path outwards by 1820 units, 10 degrees, and uses its boundary point as
            // the limit of the drift. With x0 6 and x1 7 but a hit at 6.8, the ball goes to 6.8.
            Turn(v, m > 0.0f ? 1820 : -1820);
            PkbVec3 hit;
            if (views_.pitch->ClampRay(&hit, V(st.ballStart), V(v))) {
                const float lo = std::min(hit.x, x0), hi = std::max(hit.x, x0);
                miss[0] = std::clamp(x1, lo, hi);
            }
        }
    }
    std::memcpy(ball->position, miss, sizeof miss);
    ball->facing = AngleOf(miss[0] - st.ballStart[0], miss[2] - st.ballStart[2]);
    ball->reference = 0;
    *target = kPkbNoRole;
    *second = kPkbNoRole;
    return 1;
}

int32_t PkbActionSystem::StepShotWide(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PkbActionState& st = *a.state;
    if (st.clockMode != 1 && st.clockMode != 2)
        st.clockMode = 1;
    PkbStepOutcome& out = *a.outcome;
    ComputeMissTarget(&out.ball, &out.target, &out.second, st, prev);
    *a.side = prev.side;
    // The miss has no target role yet, so the timing is computed without one; the keeper is
    // entered afterwards.
    ComputeBallTiming(a.timing, prev.teamOfSide[prev.side == 1 ? 1 : 0], out.ball, st, out.target,
                      a.timings);
    const int32_t d = OtherSide(prev.side);
    const PkbTeamState* ts = TeamStateOnSide(prev, d);
    const int32_t k = ts != nullptr ? ts->GetDefaultRoleSlot() : 0;
    bool free = true;
    // The keeper is free once his busy time does not exceed his idle time. Missing timings or a
    // slot outside the eleven leave him free.
    if (a.timings != nullptr && (d == 0 || d == 1) && k >= 0 && k <= 10)
        free = a.timings[d][k].busy - a.timings[d][k].idle <= 0.0f;
    // The ball runs loose only when opposing6 is filled and either opposing3 is filled too or the
    // keeper is busy. In all other cases he becomes the target in role 3, even if he is busy.
    if (st.opposing6.IsPlayer() && (st.opposing3.IsPlayer() || !free)) {
        ClassifyLooseBall(a.outcome, st, prev);
        *a.nextCode = 2;
        return 1;
    }
    out.target = {3, {d, k}};
    out.type = prev.outcome.type == 20 ? 14 : 9;
    *a.nextCode = -1;
    return 1;
}

int32_t PkbActionSystem::StepKeeperBall(const PkbStepArgs& a, bool kindB) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    // Tested before the keeper check, so for kindB this outcome type goes to StepShotHeld whoever
    // was the target.
    if (kindB && prev.outcome.type == 12)
        return StepShotHeld(a);
    PkbActionState& st = *a.state;
    const int32_t D = OtherSide(prev.side);
    const PkbTeamState* ts = TeamStateOnSide(prev, D);
    const int32_t K = ts != nullptr ? ts->GetDefaultRoleSlot() : 0;
    const PkbRoleRef& pt = prev.outcome.target;
    // The step applies only if the previous outcome had assigned the ball to this keeper in role
    // 3; otherwise that outcome is carried over.
    if (!(pt.role == 3 && pt.pair.side == D && pt.pair.slot == K))
        return CarryOverOutcome(a);
    // A ball that is no shot continues from its start towards the previous end point. When the two
    // nearly coincide, null lets StepKickAway derive a direction from the holder and add its
    // random turn.
    if (!PkbKickKind::IsShot(st.params.kickKind)) {
        float d[3] = {prev.ballEnd.position[0] - st.ballStart[0], 0.0f,
                      prev.ballEnd.position[2] - st.ballStart[2]};
        const float n2 = d[0] * d[0] + d[2] * d[2];
        if (n2 < 0.0025f)
            return StepKickAway(a, nullptr);
        const float n = std::sqrt(n2);
        d[0] /= n;
        d[2] /= n;
        return StepKickAway(a, d);
    }
    const bool t = st.clockMode == 2;
    PkbStepOutcome& out = *a.outcome;
    // Mode 2 puts the ball on the kick's own target, while other modes send it past the goal.
    if (t) {
        std::memcpy(out.ball.position, st.params.target, sizeof out.ball.position);
        out.ball.facing = st.params.targetFacing;
        out.ball.reference = 0;
        out.target = kPkbNoRole;
        out.second = kPkbNoRole;
    } else {
        ComputeMissTarget(&out.ball, &out.target, &out.second, st, prev);
    }
    ClassifyLooseBall(a.outcome, st, prev);
    *a.side = prev.side;
    // The ball is already under way, so the step's time is taken off its remaining time instead of
    // computing the timing anew: 1.2 less 0.5 leaves 0.7. The result does not go below 0.
    a.timing[0] = std::max(prev.ballTiming[0] - prev.stepTimes[0], 0.0f);
    a.timing[1] = prev.ballTiming[1];
    a.timing[2] = prev.ballTiming[2];
    bool noHold = false;
    if (!kindB) {
        // In this variant the keeper holds only a ball on target, and only while opposing6 is
        // empty. The other variant accepts a miss as well, but needs opposing3 empty and the
        // keeper not busy.
        noHold = st.opposing6.IsPlayer() || !t;
    } else {
        bool busy = false;
        if (a.timings != nullptr && (D == 0 || D == 1) && K >= 0 && K <= 10)
            busy = a.timings[D][K].busy - a.timings[D][K].idle > 0.0f;
        noHold = st.opposing3.IsPlayer() || busy;
    }
    if (noHold) {
        *a.nextCode = t ? 1 : 2;
    } else {
        // Overrides the role and the type left by ClassifyLooseBall, so this has to come after
        // that call.
        out.target = {3, {D, K}};
        const int32_t pt2 = prev.outcome.type;
        if (!kindB)
            out.type = (pt2 == 13 || pt2 == 14 || pt2 == 20) ? 13 : 8;
        else
            out.type = t ? 8 : 9;
        *a.nextCode = -1;
    }
    return 1;
}

int32_t PkbActionSystem::StepKeeperBallA(const PkbStepArgs& a) {
    return StepKeeperBall(a, false);
}

int32_t PkbActionSystem::StepKeeperBallB(const PkbStepArgs& a) {
    return StepKeeperBall(a, true);
}
