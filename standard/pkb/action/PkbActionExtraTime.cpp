// The extra time of a play: the frames that pass before the ball and the chosen plan's
// participants are where the plan needs them, and the ball timing of a ball cut short at the
// chosen play's ball point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/action/PkbActionCommon.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbTeam.h"

using namespace pkb_action;

namespace {

// Works out how many frames must pass before a chosen motion can start, from the ball's timing and
// from the chosen plan's participants. The ball timing comes from the snapshot unless the action
// kind's row asks for a fresh one or for one cut short on the ball's path. Each participant then
// adds his claim and an estimated run to his scheduled place, and the latest one decides how far
// the start moves back. Run estimates need the previous step's snapshot; without it only claims
// and idle time count. Distances are horizontal and ignore height.
float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The chosen plan; null when the plan index is not 0.
const PkbPlan* ChosenPlan(const PkbSnapshot& s) {
    return s.plans.current == 0 ? s.plans.At(0) : nullptr;
}

// The ball timing's reference: the plan's acting player, else the outcome's target.
PkbRoleRef TimingReference(const PkbSnapshot& s) {
    const PkbPlan* plan = ChosenPlan(s);
    if (plan != nullptr && plan->participants[0].pair.IsPlayer())
        return plan->participants[0];
    return s.outcome.target;
}

// A threat of the side in possession whose attacker is the player.
const PkbThreat* ThreatOfAttacker(const PkbSnapshot& s, const PkbPair& attacker) {
    if (!attacker.IsPlayer() || attacker.side != s.side)
        return nullptr;
    const PkbDecisionRecord& d = s.decision.record;
    // The stored count is clamped to 0 to 11 before it bounds the loop, so a bad value cannot lead
    // the loop past that many entries.
    const int32_t n = std::clamp(d.threatCount, 0, 11);
    for (int32_t i = 0; i < n; ++i)
        if (d.threats[i].attacker == attacker.slot)
            return &d.threats[i];
    return nullptr;
}

}  // namespace

// Places role 0 of the motion relative to the given placement and returns that position as the
// ball point; the facing is discarded. A motion of -1, as KindMotion gives for a kind without one,
// yields false, and out is then not to be used.
bool PkbActionSystem::BallPointAt(float out[3], int32_t motion, const PkbPlacement& at) {
    const int32_t v = ChooseMotionVariant(motion, 0);
    if (!ValidMotion(motion) || !ValidVariant(v))
        return false;
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, motion, v);
    int32_t facing = 0;
    return RoleStartPlacement(out, &facing, at, info, 0) != 0;
}

// Returns 0 with timing untouched when timing is null or no ball timing can be computed. Otherwise
// it returns 1, and the uncut timing stays in place if either ball point is unavailable or the
// path is too short.
int32_t PkbActionSystem::ComputeCutTiming(float timing[3], const PkbActionChoice& c,
                                          const PkbPlacement& at, const PkbSnapshot& s) const {
    if (timing == nullptr)
        return 0;
    const PkbActionState& st = s.action;
    float r[3];
    if (!ComputeBallTiming(r, s.teamOfSide[s.side == 1 ? 1 : 0], s.outcome.ball, st,
                           TimingReference(s), s.timings))
        return 0;
    timing[0] = r[0] + st.elapsed;
    timing[1] = r[1] + st.elapsed;
    timing[2] = r[2];
    // The ball is cut short where the chosen play takes it, along the way of the action's ball.
    float b1[3], b2[3];
    if (!ValidMotion(st.motion) ||
        !BallPointAt(b1, KindMotion(st.tail.actionKind), s.outcome.ball) ||
        !BallPointAt(b2, c.motion, at))
        return 1;
    const float ax = b1[0] - st.ballStart[0], az = b1[2] - st.ballStart[2];
    const float bx = b2[0] - st.ballStart[0], bz = b2[2] - st.ballStart[2];
    const float a2 = ax * ax + az * az;
    // A path shorter than 0.05 gives no usable direction and would make the division below
    // unstable.
    if (a2 < 0.0025f)
        return 1;
    // The new ball point is projected onto the path, so a sideways offset does not count. With a
    // path of 10 along x and a point at x 4, z 3, f is 40 / 100 = 0.4, and 30 remaining frames
    // become 12. Points behind the start or beyond the end clamp to 0 or 1.
    const float f = std::clamp((ax * bx + az * bz) / a2, 0.0f, 1.0f);
    const float left = r[0] * f;
    timing[1] = std::max(timing[1] + left - r[0], 0.0f);
    timing[0] = left;
    return 1;
}

float PkbActionSystem::ComputeExtraTime(float times[4], const PkbSnapshot& s,
                                        const PkbActionChoice& c, const PkbPlacement& at,
                                        const PkbSnapshot* previous) const {
    if (times == nullptr)
        return 0.0f;
    const PkbPlan* plan = ChosenPlan(s);
    const float L = previous != nullptr ? previous->stepTimes[0] : 0.0f;
    float W[3] = {s.ballTiming[0], s.ballTiming[1], s.ballTiming[2]};
    if (const PkbActionKindRow* row = PkbActionKindTable::Row(c.tail.actionKind)) {
        if (row->byteA != 0 || (row->category != 0 && row->carry != 0)) {
            float r[3];
            if (ComputeBallTiming(r, s.teamOfSide[s.side == 1 ? 1 : 0], at, s.action,
                                  TimingReference(s), s.timings))
                std::memcpy(W, r, sizeof W);
        } else if (row->byteB != 0) {
            ComputeCutTiming(W, c, at, s);
        }
    }
    const int32_t v = c.tail.variant;
    float ballStart = 0.0f;
    // An invalid motion or variant leaves the ball start at frame 0. The variant's own frame is
    // used only if role 0 takes part in it.
    if (ValidMotion(c.motion) && ValidVariant(v))
        ballStart = PkbOutcomeJudge::IsTakingPart(c.motion, v, 0) ? GetBallStartFrame(c.motion, v)
                                                                  : GetKindBallStartFrame(c.motion);
    W[2] = ballStart;
    // These are the frames the ball leaves before the motion must start. With a ball timing of 40
    // and a ball start at 12 the slack is 28, so a claim busy for 35 frames costs only 7.
    const float slack = std::max(W[0] - ballStart, 0.0f);
    float M = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        times[i] = 0.0f;
        if (plan == nullptr)
            continue;
        const PkbRoleRef& ref = plan->participants[i];
        if (!ref.pair.IsPlayer())
            continue;
        const int32_t side = ref.pair.side, slot = ref.pair.slot;
        const float C = s.claims[side][slot].busy - slack;
        const PkbTimingRecord& timing = s.timings[side][slot];
        const PkbPlayer* player = PlayerOnSide(s, ref.pair);
        // The role test also protects the schedule lookup below, which is indexed by role.
        if (previous != nullptr && player != nullptr && ref.role < 8) {
            const int32_t profile = side != s.side ? 1 : 0;
            auto speed = [&](float t) {
                return player->GetRunSpeed(profile, s.possessionTime + t);
            };
            const float H = speed(0.0f);
            const PkbPlayerPlan& now = s.positions.players[side][slot];
            float start[3];
            std::memcpy(start, now.now.position, sizeof start);
            float a = 0.0f;
            if (i == 0) {
                a = now.now.time;
            } else {
                float F = player->GetFatigueB();
                const PkbThreat* threat = ThreatOfAttacker(s, plan->participants[0].pair);
                // A player marking the first participant has his fatigue value reduced by the
                // threat's time, never below 0.
                if (threat != nullptr && threat->marker == slot)
                    F = std::max(F - threat->time, 0.0f);
                const float K = std::max(timing.busy, F);
                const float N = timing.idle;
                bool acted = false;
                // A player who had a role in the previous choice keeps his present position as the
                // start; the others are placed on their run in the previous step.
                for (int32_t j = 0; j < 8 && !acted; ++j)
                    acted =
                        previous->choice.roleFlags[j] != 0 && previous->choice.roles[j] == ref.pair;
                if (!acted) {
                    const PkbPlayerPlan& before = previous->positions.players[side][slot];
                    const float* P = before.now.position;
                    const float* Q = before.atAction.position;
                    const float U = before.now.time;
                    const float run = H > 0.0f ? Flat(P, Q) / H : 0.0f;
                    // q is the point in the previous step from which his spare frames count. With
                    // L 40, N 30 and K 10 it is 20; if his run began at 10 and lasts 20 frames, f
                    // is 0.5 and he starts halfway between P and Q. Without spare frames, or with
                    // q past the run's end, he starts at Q.
                    const float q = L - (N - K);
                    if (N - K <= 0.0f || q > U + run) {
                        std::memcpy(start, Q, sizeof start);
                    } else if (U >= q || run <= 0.0f) {
                        std::memcpy(start, P, sizeof start);
                    } else {
                        const float f = (q - U) / run;
                        for (int32_t k = 0; k < 3; ++k)
                            start[k] = P[k] + (Q[k] - P[k]) * f;
                    }
                }
            }
            const float d = Flat(start, c.schedule[ref.role].first.position);
            // A player who cannot run takes no time of his own.
            if (H > 0.0f) {
                // The speed changes with time, so the run is estimated twice and averaged. With a
                // at 0, a distance of 12 and a speed of 0.5, the first estimate is 24 frames; if
                // the speed is 0.4 by then, the second is 30 and the result 27.
                const float a2 = a + d / H;
                const float va = speed(a2);
                if (va > 0.0f)
                    times[i] = (a2 + d / va) * 0.5f;
            }
        }
        float E = C + times[i];
        if (i > 0)
            E -= timing.idle;
        // M starts at 0, so participants who are ready early never shorten the wait.
        M = std::max(M, E);
    }
    float t = W[0];
    // The slack was already taken out of M, so the result is slack plus M, rounded up. With a ball
    // timing of 40, a ball start at 12 and M 7, t is 47 and 35 frames are returned.
    if (M > 0.0f)
        t = std::max(t, ballStart) + M;
    return std::ceil(std::max(t - ballStart, 0.0f));
}
