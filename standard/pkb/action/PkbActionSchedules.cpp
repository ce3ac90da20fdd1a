// The players' claim times and move schedules of a new play record, and the placement from
// which a candidate's actor performs its motion.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "standard/core/FloatToInt.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using A = PkbActionSystem;

namespace {

// Play-state rows of the motion states 0..25; -1 none.
constexpr int8_t kStateRows[26] = {14, 9,  16, 15, 17, 18, 28, 27, 29, 30, 8, 7, -1,
                                   -1, -1, -1, 12, 5,  31, 32, 0,  1,  2,  3, 4, 6};

// Gives a null row for a state outside 0..25 and for states 12 to 15, whose table entry is -1, so
// callers must test the pointer before they read a flag.
const PkbPlayStateRow* StateRow(int32_t state) {
    return (state >= 0 && state <= 25 && kStateRows[state] >= 0)
               ? PkbPlayStateTable::Row(kStateRows[state])
               : nullptr;
}

// One rule for not-a-number: the other operand wins, so an unset time never spreads.
float Min(float a, float b) {
    // Only a not-a-number differs from itself, so these tests need no library call. With a unset
    // and b = 4 the result is 4; the plain comparison alone would be false for either operand
    // order and let the unset value through in some calls.
    if (a != a)
        return b;
    if (b != b)
        return a;
    return a < b ? a : b;
}
float Max(float a, float b) {
    if (a != a)
        return b;
    if (b != b)
        return a;
    return a > b ? a : b;
}

// Saturates instead of wrapping, so a time of 40000 becomes 32767 rather than a negative start
// that would sort to the front of a schedule.
int16_t ToInt16(float v) {
    return static_cast<int16_t>(std::clamp<int32_t>(TruncToInt32(v), INT16_MIN, INT16_MAX));
}
// Segment starts are rounded down and durations up, so a move from 3.4 lasting 2.2 is stored as
// start 3, duration 3.
int16_t Floor16(float v) {
    return ToInt16(std::floor(v));
}
int16_t Ceil16(float v) {
    return ToInt16(std::ceil(v));
}

// The distance on the ground: the height at index 1 is left out.
float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The state and variant bytes a schedule group keeps in its tag word.
uint8_t TagState(const PkbScheduleGroup& g) {
    // The state sits in the low byte and the variant in the next one: a tag of 0x0315 gives state
    // 21 and variant 3.
    return static_cast<uint8_t>(g.tag & 0xff);
}
uint8_t TagVariant(const PkbScheduleGroup& g) {
    return static_cast<uint8_t>((g.tag >> 8) & 0xff);
}

// The role the player holds in a chosen action; -1 when none.
int32_t RoleIn(const PkbActionChoice& c, const PkbPair& p) {
    // An entry counts only while its flag is set; a matching pair with a zero flag is passed over.
    for (int32_t i = 0; i < 8; ++i)
        if (c.roleFlags[i] != 0 && c.roles[i] == p)
            return i;
    return -1;
}

// State 255, flag -1 and a final 0 mark an unused entry. Toward and FromPose both end with 1
// instead, which tells a filled segment from this one.
constexpr PkbMoveSegment kEmptySegment{0, 0, 0.0f, 0.0f, 0, 255, 0, -1, 0};

// Writes straight into the plan's own segment array through a borrowed pointer, which must have
// room for four entries.
struct Schedule {
    PkbMoveSegment* moves;
    int32_t n = 0;
    void Add(const PkbMoveSegment& m) {
        // A fifth segment is dropped without notice, so the order of the Add calls decides what is
        // kept when the list is full.
        if (n < 4)
            moves[n++] = m;
    }
};

// A goal: where and when the player has to be.
struct Goal {
    float time;
    float x, z;
    int32_t facing;
    uint8_t state, variant;
};

// The facing is narrowed to 16 bits, which keeps the direction because a full turn is 65536: 40000
// becomes -25536.
PkbMoveSegment Toward(const Goal& g, int16_t start, int16_t duration) {
    return {start, duration, g.x, g.z, static_cast<int16_t>(g.facing), g.state, g.variant, 0, 1};
}

// The pose's own time is not used; the caller passes the start. The height is dropped, as segments
// hold only x and z.
PkbMoveSegment FromPose(const PkbPoseGroup& p, int16_t start, int16_t duration, int32_t flag) {
    return {start,
            duration,
            p.position[0],
            p.position[2],
            static_cast<int16_t>(p.facing),
            p.state,
            p.variant,
            flag,
            1};
}

}  // namespace

// Rewrites each claim's busy time for the step that begins. The rules run in a fixed order: a base
// value, then the scheduled end for a player of the current plan, then the minimum his motion
// state asks for, then the restart delay. Each later rule with Max can only raise the time. It
// returns 1 even when there are no claims to update.
int32_t A::UpdateClaimTimes(PkbClaim (*claims)[11], const PkbSnapshot& s,
                            const PkbTimingRecord (*timings)[11], const PkbActionChoice& choice,
                            const PkbPlanList& plans, const PkbPositions& block) {
    if (claims == nullptr)
        return 1;
    const float t = s.stepTimes[0];
    const int32_t variant = choice.tail.variant & 0xff;
    const float delay = GetRestartDelay(&s, choice.motion, variant);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbClaim& e = claims[side][slot];
            const PkbPlayerPlan& p = block.players[side][slot];
            const PkbTimingRecord q = timings != nullptr ? timings[side][slot] : PkbTimingRecord{};
            // FLT_MAX marks a claim without a time of its own and is replaced by the step's
            // duration. Otherwise a negative pose time replaces the claim: with now.time -3, busy
            // 10 and idle 15 the result is Max(-3, -5) = -3. A pose time of zero or more leaves
            // the claim as it came in.
            if (e.busy == FLT_MAX)
                e.busy = t;
            else if (p.now.time < 0.0f)
                e.busy = Max(p.now.time, q.busy - q.idle);
            int32_t state = -1;
            // Only when both the claim and the list point at plan 0 does the role's scheduled end
            // replace the time computed above. A claim on plan 0 while another plan is current
            // gets no state, so no motion minimum is applied to it.
            if (e.plan == 0 && plans.current == 0) {
                if (e.role < 8) {
                    e.busy = choice.schedule[e.role].second.time;
                    state = TagState(choice.schedule[e.role].second);
                }
            } else if (e.plan != 0) {
                state = p.now.state;
            }
            const PkbPlayStateRow* row = StateRow(state);
            // A state with flagB set adds no minimum. Otherwise flagA picks between the whole step
            // and the row's own frame count.
            if (row != nullptr && row->flagB == 0)
                e.busy = Max(e.busy, row->flagA != 0 ? t : static_cast<float>(row->frames));
            // The delay is at least the 0 that GetRestartDelay returns for other restarts, or the
            // frame at which the ball comes free. With a delay of 0 a claim of -3 therefore ends
            // as 0, and an unset one too.
            e.busy = Max(e.busy, delay);
        }
    }
    return 1;
}

// Fills the player's segments in up to three parts: the motion he is still in, the way to the pose
// in plan->now, and the way to his goal. All times are relative to the start of the new step, so
// times from the previous record are reduced by its duration. The segments are then sorted by
// start, and the first start is returned for BuildAllMoveSchedules to collect.
float A::BuildMoveSchedule(PkbPlayerPlan* plan, const PkbPair& player, const PkbSnapshot& s,
                           const PkbPlanList& plans, const PkbClaim& claim,
                           const PkbClaim* prevClaim, const PkbSnapshot* previous,
                           const PkbPositions* prevBlock) const {
    if (plan == nullptr || !player.IsPlayer())
        return 0.0f;
    // All entries are cleared first because fewer than four are usually filled and the old ones
    // would otherwise stay behind the new ones.
    for (PkbMoveSegment& m : plan->moves)
        m = kEmptySegment;
    Schedule sc{plan->moves};
    const PkbPoseGroup& now = plan->now;
    // Without a complete previous record there is nothing to move from, so the player gets one
    // segment at his present pose with start 0 and duration 0.
    if (prevClaim == nullptr || previous == nullptr || prevBlock == nullptr) {
        sc.Add(FromPose(now, 0, 0, 0));
        return static_cast<float>(plan->moves[0].start);
    }
    const PkbActionChoice& choice = s.choice;
    const float prevDuration = previous->stepTimes[0];
    // The reference pose: the new plan for a participant of the previous action, else where
    // the previous record left him.
    const bool participant = RoleIn(previous->choice, player) >= 0;
    // R is bound by reference: for a participant it is the plan being filled, so only its poses
    // may be read here, as its segments are just being written.
    const PkbPlayerPlan& R = participant ? *plan : prevBlock->players[player.side][player.slot];
    // The moment from which he can take a new move. For a participant the duration cancels out and
    // leaves now.time; for another player a claim of 30 in a step of 20 leaves him bound until 10.
    float o = (participant ? now.time + prevDuration : prevClaim->busy) - prevDuration;

    // The motion under way.
    const int32_t c = R.now.state;
    const PkbPlayStateRow* row = StateRow(c);
    // A non-participant keeps a segment for the old motion only when its state has flagB clear; a
    // participant keeps one for any state that has a row. Its duration is 0, so only its start
    // counts in the ordering below.
    if (row != nullptr && (row->flagB == 0 || participant)) {
        const float start = participant ? R.now.time : R.now.time - prevDuration;
        PkbMoveSegment m = FromPose(R.now, Floor16(start), 0, 0);
        m.state = static_cast<uint8_t>(c);
        m.variant = R.now.variant;
        sc.Add(m);
    }

    // The goal: only a player of the chosen plan has one.
    bool hasGoal = false;
    int32_t E = -1;
    float F = 0.0f;
    Goal G{};
    if (claim.plan == 0) {
        const PkbPlan* chosen = plans.At(plans.current);
        const float T0 = choice.schedule[0].first.time;
        // Stops at the first entry that names the player. F is how much earlier his role starts
        // than role 0: with T0 at 20 and his start at 14, F is 6.
        for (int32_t i = 0; chosen != nullptr && i < 4 && E < 0; ++i) {
            const PkbRoleRef& r = chosen->participants[i];
            if (r.pair == player && r.role < 8) {
                E = i;
                F = T0 - choice.schedule[r.role].first.time;
            }
        }
        // A scheduled role supplies the real goal. In the other cases the goal is the pose he
        // already has, so the code below still has a time and a place to work with.
        if (plans.current == 0 && claim.role < 8) {
            const PkbScheduleGroup& g = choice.schedule[claim.role].second;
            G = {g.time, g.position[0], g.position[2], g.facing, TagState(g), TagVariant(g)};
        } else {
            G = {now.time, now.position[0], now.position[2], now.facing, now.state, now.variant};
        }
        hasGoal = true;
    }
    float C = now.time;
    PkbPlayer* pl = nullptr;
    if (PkbTeam* team = TeamOnSide(s, player.side))
        pl = team->GetPlayerBySlot(player.slot);
    // Distance covered per unit of time. It stays 0 when the team or the player can't be found,
    // and the branch below then plans no run.
    const float U = pl != nullptr ? pl->GetMotion(0) : 0.0f;
    // A segment towards the goal from h for l frames, never past the goal's time.
    auto toward = [&](float h, float l) {
        // The start is moved up to o and the length is cut to match. With goal time 30, h = 18, l
        // = 12 and o = 20, the segment starts at 20 and lasts 10.
        const float from = Max(h, o);
        sc.Add(Toward(G, Floor16(from), Ceil16(Min(l, G.time - from))));
    };

    // E is 0 for the plan's first participant, who is handled in the next branch. A player missing
    // from the participants keeps E = -1 and F = 0 and is planned here.
    if (hasGoal && E != 0) {
        const float d[2] = {now.position[0] - R.now.position[0],
                            now.position[2] - R.now.position[2]};
        const float d2 = d[0] * d[0] + d[1] * d[1];
        // Written as a negated comparison so that a not-a-number speed also ends here and does not
        // reach the divisions by U.
        if (!(U > 0.0f)) {
            // No speed to run at: he only reaches the goal where he stands.
        } else if (d2 < U * U) {
            const float h = now.time + F;
            const float l = G.time - h;
            if (l >= 0.01f)
                toward(h, l);
        } else {
            const float dl = std::sqrt(d2);
            const float Y = dl / U;
            const float dG[2] = {G.x - R.now.position[0], G.z - R.now.position[2]};
            const float Z = dG[0] * dG[0] + dG[1] * dG[1];
            const float S = G.time - o;
            const PkbMoveSegment run = FromPose(now, Floor16(o), Ceil16(Y), 0);
            // The goal lies within one time unit's run of where he starts, so he runs out and
            // comes back. With Y = 10 and S = 30 he leaves at o and turns back 10 before the goal
            // time; the way back gets at most half of S.
            if (U * U > Z) {
                if (Y >= 0.01f) {
                    sc.Add(run);
                    const float S2 = Min(Y, S * 0.5f);
                    sc.Add(Toward(G, Floor16(G.time - S2), Ceil16(S2)));
                }
            } else {
                const float US = U * S;
                // The time a for which he can run towards the present pose and still turn and
                // reach the goal on time at the same speed. It solves |dG - U*a*d/dl| = U*(S - a),
                // where the squares of a cancel. With U = 0.2, S = 20, a goal 2 away and a right
                // angle between both ways, den is 1.6 and a is (16 - 4) / 1.6 = 7.5: he is then
                // 2.5 from the goal with 12.5 left.
                const float den = (US - (d[0] * dG[0] + d[1] * dG[1]) / dl) * U * 2.0f;
                const float cap = G.time - o + F;
                const float a = den != 0.0f ? Min((US * US - Z) / den, cap) : cap;
                // Too little time for a detour, so he goes straight for the goal and leaves as
                // late as his speed allows.
                if (a < 0.5f) {
                    const float l = std::sqrt(Z) / U;
                    if (l >= 0.01f)
                        toward(G.time - l, l);
                } else {
                    if (Y >= 0.01f)
                        sc.Add(run);
                    // He has to turn before he gets to the present pose. Otherwise he finishes
                    // that run and leaves from there, timed to arrive at the goal time.
                    if (a < Y) {
                        if (S - a >= 0.01f)
                            sc.Add(Toward(G, Floor16(o + a), Ceil16(S - a)));
                    } else {
                        const float gp[3] = {G.x, 0.0f, G.z};
                        const float l = Flat(now.position, gp) / U;
                        if (l >= 0.01f)
                            toward(G.time - l, l);
                    }
                }
            }
        }
    } else if (hasGoal) {
        // The first participant does not depend on his speed: he is brought to the present pose by
        // its time and then moves on to the goal, with both lengths taken from the times alone.
        if (C - o >= 0.01f) {
            sc.Add(FromPose(now, Floor16(o), Ceil16(C - o), 1));
            C = now.time;
        }
        if (G.time - C >= 0.01f)
            sc.Add(Toward(G, Floor16(C), Ceil16(G.time - C)));
    } else {
        if (C - o >= 0.01f) {
            PkbMoveSegment m = FromPose(now, Floor16(o), Ceil16(C - o), 1);
            // Without a goal he keeps the state of the old motion on the way, rather than the one
            // stored in the new pose.
            m.state = static_cast<uint8_t>(c);
            sc.Add(m);
        }
        // A dead ball without a valid motion gives him one more segment, to his atAction pose.
        // With Q = 5, o = 8, at.time = 20 and a step of 25 it starts at 8 and lasts Min(25 - 5, 20
        // - 8) = 12.
        if (s.deadBall.code >= 0 && s.deadBall.code < 14 &&
            (choice.motion < 0 || choice.motion >= kMotions)) {
            float Q = claim.busy;
            if (participant && Q <= 0.0f)
                Q = Min(Q, o);
            const PkbPoseGroup& at = plan->atAction;
            const float from = Max(Q, o);
            const float len = Min(Max(at.time, s.stepTimes[0]) - Q, at.time - from);
            sc.Add(FromPose(at, Floor16(from), Ceil16(len), 1));
        }
    }

    // Order by start; of two with one start the later goes.
    int32_t n = sc.n;
    for (int32_t i = 0; i < n; ++i) {
        int32_t best = i;
        for (int32_t j = i + 1; j < n; ++j)
            if (plan->moves[j].start < plan->moves[best].start)
                best = j;
        std::swap(plan->moves[i], plan->moves[best]);
        // Starts are compared after rounding, so 4.2 and 4.9 clash. The gap is closed and i steps
        // back, because the entry that moved into its place has not been sorted yet.
        if (i > 0 && plan->moves[i].start == plan->moves[i - 1].start) {
            for (int32_t j = i; j + 1 < n; ++j)
                plan->moves[j] = plan->moves[j + 1];
            plan->moves[--n] = kEmptySegment;
            --i;
        }
    }
    return n > 0 ? static_cast<float>(plan->moves[0].start) : 0.0f;
}

void A::BuildAllMoveSchedules(PkbPositions* block, const PkbSnapshot& s, const PkbPlanList& plans,
                              const PkbClaim (*claims)[11], const PkbSnapshot* previous,
                              const PkbClaim (*prevClaims)[11]) const {
    if (block == nullptr || claims == nullptr)
        return;
    // Starting from 0 means that only negative starts lower the result: first starts of 3, -2 and
    // 5 give -2, and with no negative start it is 0.
    float earliest = 0.0f;
    const PkbPositions* prevBlock = previous != nullptr ? &previous->positions : nullptr;
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            const PkbClaim* prev = prevClaims != nullptr ? &prevClaims[side][slot] : nullptr;
            earliest =
                Min(earliest, BuildMoveSchedule(&block->players[side][slot], {side, slot}, s, plans,
                                                claims[side][slot], prev, previous, prevBlock));
        }
    }
    block->earliestStart = earliest;
}

// ---- Candidate placement ----

namespace {

// The first role with a player of the side in possession.
int32_t PartnerRole(const PkbPair participants[8], int32_t possession) {
    // The lowest role wins when several fit, and the table has to mark the role as a player's and
    // as one in possession.
    for (int32_t i = 0; i < 8; ++i) {
        const PkbPair& p = participants[i];
        if (p.IsPlayer() && PkbRoleFlags::Row(i)->player != 0 &&
            PkbRoleFlags::Row(i)->inPossession != 0 && p.side == possession)
            return i;
    }
    return -1;
}

// A signed 16-bit angle difference.
int32_t Diff16(int32_t a, int32_t b) {
    // The cast wraps the result into -32768..32767, which is the short way round: 'from 32000 to
    // -32000' gives 1536, not -64000.
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

// Rounds an angle difference to the nearest multiple of a quarter (quarter) or an eighth turn.
int32_t Snap(int32_t c, bool quarter) {
    // Adding one before the last shift rounds to the nearest step: in quarters, 9000 gives 16384
    // and 8191 gives 0. The mask turns negative results into their positive equal, so -9000 gives
    // 49152, the same direction as -16384.
    return quarter ? (((((c >> 13) + 1) >> 1) & 3) * 16384) : (((((c >> 12) + 1) >> 1) & 7) * 8192);
}

}  // namespace

// Anchors the motion on the given placement, then may turn it towards the target and stretch its
// path for the partner, and last asks for it to be kept in the pitch. The order matters because
// each step works on the placement the one before left in out.
int32_t A::ComputeActionPlacement(PkbPlacement* out, const PkbPlacement& given,
                                  const PkbSnapshot& s, const PkbPlan& plan, int32_t playKind,
                                  const PkbMotionChoice& eval, const PkbVariantChoice& v,
                                  const PkbMotionInfo& info, const PkbPair participants[8]) const {
    if (out == nullptr)
        return 0;
    Reanchor(out, given, info, 255);
    const int32_t motion = static_cast<uint16_t>(eval.motion);
    const int32_t variant = v.variant;
    const int32_t targetFacing = eval.direction;
    const bool follow = PkbOutcomeJudge::HasAnimFlag(motion, variant);
    const bool face = (eval.flags & 2) != 0;
    if (follow || face) {
        const int32_t role = PartnerRole(participants, s.side);
        if (role >= 0) {
            PkbTeam* team = TeamOnSide(s, participants[role].side);
            const PkbPlayer* partner =
                team != nullptr ? team->GetPlayerBySlot(participants[role].slot) : nullptr;
            // A partner role without a player object ends the whole placement with 0, while having
            // no partner role just skips the adjustments.
            if (partner == nullptr)
                return 0;
            float P1[3], P2[3];
            int32_t F1 = 0, F2 = 0;
            RoleStartPlacement(P1, &F1, given, info, role);
            RoleEndPlacement(P2, &F2, given, info, role);
            if (face) {
                const int32_t d = Diff16(targetFacing, F2);
                const float span =
                    info.ballFlag != 0
                        ? static_cast<float>(info.points[0].endFrame - info.points[0].startFrame)
                        : 0.0f;
                // The turn is limited by what the player can manage during the ball's frames. With
                // d = -3000, a rate of 100 and 20 frames, the facing changes by -2000. Without a
                // ball the span is 0 and nothing turns.
                const int32_t limit = TruncToInt32(partner->GetMotion(1) * span);
                const int32_t turn = std::min(std::abs(d), std::max(limit, 0));
                out->facing += d < 0 ? -turn : turn;
                // The end has to be worked out again from the turned placement, or the stretch
                // below would follow the old direction.
                RoleEndPlacement(P2, &F2, *out, info, role);
            }
            if (follow) {
                // A factor of 1 changes nothing. With 1.1 and a path of 3 along x, the placement
                // moves on by 0.3. The step of 2 in the loop leaves the height alone.
                const float k = partner->GetMotion(7) - 1.0f;
                for (int32_t i = 0; i < 3; i += 2)
                    out->position[i] += (P2[i] - P1[i]) * k;
            }
        }
    }
    const int32_t m = KeepInModeB(plan.first.play, v.actionKind);
    // A mode outside 0..2 is handed back as the result and the pitch is not consulted.
    if (m < 0 || m > 2)
        return m;
    // An eighth of a turn each way is the allowance for a play kind outside 0..21.
    int32_t e = 8192, f = 8192;
    if (playKind >= 0 && playKind <= 21) {
        const bool quarter = GetSnapRow(playKind).quarterTurn != 0;
        const int32_t C = Diff16(targetFacing, given.facing);
        const int32_t Cs = Snap(C, quarter);
        const int32_t h = quarter ? 8192 : 4096;
        e = std::max(Diff16(Cs + h, targetFacing), 0);
        f = std::max(Diff16(targetFacing, Cs - h), 0);
    }
    return KeepPoseInPitch(out, motion, variant, m, e, f, v.reach);
}

A::SnapRow A::GetSnapRow(int32_t playKind) {
    static constexpr SnapRow kRows[22] = {
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0},
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}};
    // Unknown play kinds get a row of zeros, so quarterTurn is off for them.
    return (playKind >= 0 && playKind < 22) ? kRows[playKind] : SnapRow{0, 0};
}

int32_t A::PlaceCandidateRoot(PkbPlacement* out, const PkbPlacement& in, const PkbSnapshot& s,
                              int32_t play, const PkbMotionChoice& motion,
                              const PkbVariantChoice& v, const PkbMotionInfo& info,
                              const PkbPair participants[8]) const {
    if (out == nullptr)
        return 0;
    Reanchor(out, in, info, 255);
    // Both the flag and a partner in possession are needed; otherwise the facing set by Reanchor
    // stands.
    if ((motion.flags & 4) != 0 && PartnerRole(participants, s.side) >= 0)
        out->facing = motion.startFacing;
    const int32_t m = KeepInModeA(play, v.actionKind);
    // The two limits of 0x8000 are half a turn each, so here the facing is not narrowed as in
    // ComputeActionPlacement. Other modes end with 1 instead of returning the mode.
    if (m >= 0 && m <= 2)
        return KeepPoseInPitch(out, static_cast<uint16_t>(motion.motion), v.variant, m, 0x8000,
                               0x8000, v.reach);
    return 1;
}

// Starts from the ball's end in the previous action and, for plays with flag B, moves it by as
// much as the plan's first participant is displaced from his own previous end. If he ended at x =
// 10 and is now anchored at 10.5, the ball moves by 0.5 too.
void A::ShiftPreviousBallPose(PkbPlacement* out, const PkbPlacement& in, const PkbSnapshot& s,
                              const PkbPlan& plan, const PkbMotionInfo& info,
                              const PkbSnapshot* previous) {
    if (out == nullptr)
        return;
    if (previous == nullptr) {
        *out = {{0, 0, 0}, 0, 255};
        return;
    }
    const PkbScheduleGroup& b = previous->choice.schedule[0].second;
    *out = {{b.position[0], b.position[1], b.position[2]}, b.facing, 255};
    if (GetPlayFlagB(plan.first.play) == 0)
        return;
    PkbPlacement t;
    Reanchor(&t, in, info, s.outcome.target.role);
    const PkbRoleRef p = GetPlanFirstParticipant(plan);
    for (int32_t i = 0; i < 8; ++i) {
        if (previous->choice.roleFlags[i] == 0 || !(previous->choice.roles[i] == p.pair))
            continue;
        const float* end = previous->choice.schedule[i].second.position;
        for (int32_t k = 0; k < 3; ++k)
            out->position[k] += t.position[k] - end[k];
        // Only the first role he held is used; a second match would add the shift twice.
        break;
    }
}
