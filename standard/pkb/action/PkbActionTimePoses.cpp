// The action-time part of a play record's positions: where every player is when the chosen
// action happens (its participants at their role points, players of other plans at their
// parts, the others towards their side-plan targets facing the ball), both sides' lines then,
// and the players' offside codes at that moment.
#include <algorithm>
#include <cmath>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using A = PkbActionSystem;

namespace {

// Play-state rows of the motion states 0..25; -1 none.
constexpr int8_t kStateRows[26] = {14, 9,  16, 15, 17, 18, 28, 27, 29, 30, 8, 7, -1,
                                   -1, -1, -1, 12, 5,  31, 32, 0,  1,  2,  3, 4, 6};

// Distance on the pitch plane: only x and z count, so a height difference never affects reach or
// arrival.
float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The facing from p towards the ball point; the pitch's base facing (turned for side 1) when
// the two are closer than 0.05.
int32_t FacingTowards(const float p[3], const float b[3], int32_t side) {
    // Two nearly equal points give no usable direction, so a fixed facing is returned. Angles are
    // 16-bit turns, which makes 0x8000 the half turn that separates the two sides.
    if (Flat(p, b) < 0.05f)
        return side == 1 ? 0x8000 : 0;
    return A::AngleOf(b[0] - p[0], b[2] - p[2]);
}

}  // namespace

// Movement budget for one player: u is the time stamped on the action pose, v and w are durations
// that S, a run speed, turns into distance. The ball pointer is borrowed, so what it points to
// must outlive the move.
struct A::TimeMove {
    float u, v, w, S;
    const float* ball;
    int32_t side;
};

// Runs the player in a straight line to T and returns whether the reach covers the distance. The
// action pose is worked out before the now pose is shifted, because both start from the same
// original position and the same d. State, variant and offside are left to the caller.
bool A::MoveTowards(PkbPlayerPlan* plan, const TimeMove& m, const float T[3]) {
    PkbPoseGroup& now = plan->now;
    PkbPoseGroup& at = plan->atAction;
    const float reach = (m.v + m.w) * m.S;
    const float d = Flat(now.position, T);
    const bool arrived = d <= reach;
    at.time = m.u;
    if (arrived) {
        at.position[0] = T[0];
        at.position[2] = T[2];
    } else {
        // Here d exceeds reach, so with a non-negative reach the division cannot meet zero. With d
        // = 10 and reach = 4 the player ends 0.4 of the way to T.
        at.position[0] = now.position[0] + (T[0] - now.position[0]) / d * reach;
        at.position[2] = now.position[2] + (T[2] - now.position[2]) / d * reach;
    }
    at.position[1] = 0.0f;
    at.facing = FacingTowards(at.position, m.ball, m.side);
    // Only a positive w changes the now pose, so callers that need the original must copy it
    // first.
    if (m.w > 0.0f) {
        // Capping the step at d stops the now pose from overshooting the target.
        const float step = std::min(m.w * m.S, d);
        if (d > 0.0f) {
            now.position[0] += (T[0] - now.position[0]) / d * step;
            now.position[2] += (T[2] - now.position[2]) / d * step;
        }
        now.position[1] = 0.0f;
        now.time = 0.0f;
        now.facing = FacingTowards(now.position, m.ball, m.side);
    }
    return arrived;
}

// Sends the player to the start point of a role in a play. The result tells whether the play and
// role have a motion, not whether the player got there. On false nothing in the plan has been
// written, so the caller can still choose another pose.
bool A::MoveToPlayRole(PkbPlayerPlan* plan, const TimeMove& m, int32_t play, int32_t role,
                       const PkbPlacement& at) {
    int32_t motion = 0, variant = 0;
    if (play < 0 || play > 55 || GetPlayMotion(&motion, &variant, play, role) == 0)
        return false;
    PkbMotionInfo info;
    PkbOutcomeJudge::BuildMotionInfo(&info, motion, variant);
    float T[3];
    int32_t F = 0;
    RoleStartPlacement(T, &F, at, info, role);
    const bool arrived = MoveTowards(plan, m, T);
    int32_t state = 0, second = 0;
    GetRolePairValues(&state, &second, info, role);
    // The role's own state applies only on arrival; a player still running gets 2, the same value
    // free movement uses for running forwards.
    plan->atAction.state = static_cast<uint8_t>(arrived ? state : 2);
    plan->atAction.variant = info.mirror != 0 ? 1 : 0;
    return true;
}

// Tries the cases in order and returns 1 once a pose is written, or 0 with the plan untouched. A
// case that cannot supply a pose falls through to the next, ending in free movement. The now pose
// may change too.
int32_t A::UpdateActionTimePose(PkbPlayerPlan* plan, const PkbPair& player,
                                const PkbActionTimeInputs& in, const PkbSnapshot& s) const {
    if (plan == nullptr || in.claims == nullptr || !player.IsPlayer())
        return 0;
    const PkbClaim& E = in.claims[player.side][player.slot];
    PkbTeam* team = TeamOnSide(s, player.side);
    const PkbPlayer* p = team != nullptr ? team->GetPlayerBySlot(player.slot) : nullptr;
    if (E.claimable == 0 || p == nullptr)
        return 0;
    const PkbActionChoice& ch = s.choice;
    const float t = s.stepTimes[0];
    TimeMove m{};
    // The action pose is never stamped earlier than the now pose or the end of the player's busy
    // time.
    m.u = std::max({t, plan->now.time, E.busy});
    // Busy time comes off the time available: with t = 1.2 and busy = 0.5, v is 0.7 and w is 0. A
    // busy value of -0.5 gives w = 0.5 instead.
    m.v = std::max(t - E.busy, 0.0f);
    m.w = std::max(-E.busy, 0.0f);
    m.S = p->GetRunSpeed(player.side != s.side ? 1 : 0, s.possessionTime + t);
    m.ball = ch.schedule[0].second.position;
    m.side = player.side;
    const PkbPlanList* plans = in.plans;
    const PkbPlan* chosen = plans != nullptr ? plans->At(0) : nullptr;

    // A part in the chosen plan.
    if (E.plan == 0 && E.role < 8) {
        const int32_t r = E.role;
        if (plans != nullptr && plans->current != 0) {
            // The null test must come first, since the call reads from chosen. If no motion
            // exists, the player is put directly at the plan's placement, without regard to reach.
            if (chosen == nullptr ||
                !MoveToPlayRole(plan, m, chosen->first.play, r, chosen->first.placement)) {
                PkbPoseGroup& at = plan->atAction;
                at.time = m.u;
                const PkbPlacement& pl =
                    chosen != nullptr ? chosen->first.placement : PkbPlacement{{0, 0, 0}, 0, 255};
                std::copy(pl.position, pl.position + 3, at.position);
                at.facing = pl.facing;
                at.state = 0;
                at.variant = 0;
            }
            return 1;
        }
        // A role without its flag has no schedule entry to copy; that player drops through to free
        // movement.
        if (ch.roleFlags[r] != 0) {
            const PkbScheduleEntry& e = ch.schedule[r];
            auto copy = [](PkbPoseGroup& g, const PkbScheduleGroup& from) {
                g.time = from.time;
                std::copy(from.position, from.position + 3, g.position);
                g.facing = from.facing;
                // The tag packs two bytes: 0x0103 gives state 3 and variant 1.
                g.state = static_cast<uint8_t>(from.tag & 0xff);
                g.variant = static_cast<uint8_t>((from.tag >> 8) & 0xff);
            };
            // For restart kinds 0 to 6 the schedule also fixes where the player stands now;
            // otherwise the existing now pose is kept.
            if (s.restart.kind >= 0 && s.restart.kind <= 6)
                copy(plan->now, e.first);
            copy(plan->atAction, e.second);
            return 1;
        }
    }
    // A marking part in another plan.
    if (E.plan != 0 && (E.sideWord == 0 || E.sideWord == 1) && E.variantWord >= 0 &&
        E.variantWord < 4 && in.planIndex != nullptr && plans != nullptr) {
        for (int32_t j = 0; j < 2; ++j) {
            // Only an index entry of 0, the chosen plan, is of use here.
            if (in.planIndex[E.sideWord].plans[j] != 0 || chosen == nullptr)
                continue;
            // The plan's value is an index into the action array, so it is range-checked before
            // use.
            const int32_t ci = chosen->value;
            if (in.actions == nullptr || ci < 0 || ci >= in.actionCount)
                continue;
            const PkbCandidateAction& ca = in.actions[ci];
            int32_t r = -1;
            for (const PkbRoleRef& ref : ca.refs)
                if (ref.pair == player && ref.role < 8)
                    r = ref.role;
            const PkbThreat* threat = FindThreatOfDefender(in.decision, player, s);
            const bool marking = threat != nullptr && (threat->mode == 0 || threat->mode == 1 ||
                                                       threat->mode == 4 || threat->mode == 7);
            // Marking players follow the second play of the chosen plan, whereas its own
            // participants above use the first.
            if (r >= 0 && marking &&
                MoveToPlayRole(plan, m, chosen->second.play, r, chosen->second.placement))
                return 1;
        }
    }

    // Free movement towards the side-plan target, facing the ball.
    float T[3] = {0, 0, 0};
    // Narrowing to a signed byte makes 0xFF read as -1, which the range test then rejects.
    const int32_t idx = static_cast<int8_t>(ch.candidate);
    if (idx >= 0 && idx < PkbPlayRecord::kCandidates && idx < s.candidateCount &&
        s.candidates[idx].actor == player) {
        std::copy(ch.params.target, ch.params.target + 3, T);
    } else if (s.action.holder == player) {
        // The target is picked by priority: the chosen candidate's actor, then the action's
        // holder, then the player's side-plan slot. With no decision either, T stays at the
        // origin.
        std::copy(s.action.params.target, s.action.params.target + 3, T);
    } else if (in.decision != nullptr) {
        const PkbSidePlan& sp = player.side == s.side ? in.decision->attack : in.decision->defence;
        std::copy(sp.slots[player.slot].target, sp.slots[player.slot].target + 3, T);
    }
    const float* B = (plans == nullptr || plans->current != 0 || chosen == nullptr)
                         ? s.outcome.ball.position
                         : chosen->first.placement.position;
    TimeMove free = m;
    free.ball = B;
    const int32_t F = FacingTowards(T, B, player.side);
    // Copied before the move because MoveTowards can shift the now pose, and the tests below need
    // the starting position and state.
    const PkbPoseGroup before = plan->now;
    const bool arrived = MoveTowards(plan, free, T);
    PkbPoseGroup& at = plan->atAction;
    const int32_t state = before.state;
    const int8_t row = state >= 0 && state <= 25 ? kStateRows[state] : -1;
    const PkbPlayStateRow* sr = row >= 0 ? PkbPlayStateTable::Row(row) : nullptr;
    const uint8_t* cls = sr != nullptr ? PkbPlayClassTable::Row(sr->playClass) : nullptr;
    // A player with no time to move keeps the current state and variant, provided the state's
    // table row and class permit it.
    if (m.v <= 0.0f && sr != nullptr && sr->flagB == 0 && cls != nullptr && cls[2] == 0) {
        at.state = before.state;
        at.variant = before.variant;
        return 1;
    }
    // Lets the restart callback replace the standing state; a missing callback or a result outside
    // 0 to 25 yields the fallback.
    auto restartRole = [&](int32_t fallback) {
        const int32_t r =
            restartRole_ != nullptr ? restartRole_(restartContext_, in.decision, player, &s) : -1;
        return (r >= 0 && r <= 25) ? r : fallback;
    };
    // Already at the target, so there is no travel direction to classify.
    if (Flat(before.position, T) <= 0.05f) {
        at.state = static_cast<uint8_t>(restartRole(6));
    } else {
        const int32_t travel = AngleOf(T[0] - before.position[0], T[2] - before.position[2]);
        // Rounds the travel direction relative to the facing to the nearest quarter turn. A
        // difference of 0x1FFF gives 0, 0x2000 gives 1, 0x8000 gives 2, and -0x4000 gives 3
        // through the mask.
        const int32_t q = ((((travel - F) >> 13) + 1) >> 1) & 3;
        static constexpr uint8_t kArrived[4] = {6, 8, 7, 9};
        static constexpr uint8_t kOnTheWay[4] = {2, 4, 3, 5};
        at.state = arrived ? static_cast<uint8_t>(restartRole(kArrived[q])) : kOnTheWay[q];
    }
    at.variant = 0;
    return 1;
}

// Order matters: the ball and all player poses are filled first, then both lines are computed from
// the block, and only then the offside codes, which need the lines.
void A::UpdateActionTimePoses(PkbPositions* block, const PkbSnapshot& s,
                              const PkbActionTimeInputs& in) const {
    if (block == nullptr)
        return;
    const PkbActionChoice& ch = s.choice;
    PkbScheduleGroup path[2];
    path[0] = {block->ballNow.time,
               {block->ballNow.position[0], block->ballNow.position[1], block->ballNow.position[2]},
               block->ballNow.facing,
               255};
    GetBallPath(path, s, ch);
    block->ballAtAction.time = path[1].time;
    std::copy(path[1].position, path[1].position + 3, block->ballAtAction.position);
    block->ballAtAction.facing = path[1].facing;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            UpdateActionTimePose(&block->players[side][slot], {side, slot}, in, s);

    const PkbActionKindRow* kind = PkbActionKindTable::Row(ch.tail.actionKind);
    // Without a first role, or for kinds with byteF set, lines and offside codes are not
    // recomputed: the present ones are carried over together with their serial.
    if (ch.roleFlags[0] == 0 || (kind != nullptr && kind->byteF != 0)) {
        block->actionSerial = block->nowSerial;
        for (int32_t side = 0; side < 2; ++side) {
            block->lines[side].atAction = block->lines[side].now;
            for (int32_t slot = 0; slot < 11; ++slot)
                block->players[side][slot].atAction.offside =
                    block->players[side][slot].now.offside;
        }
        return;
    }
    block->actionSerial = s.serial;
    const PkbDecisionRecord& d = in.decision != nullptr ? *in.decision : PkbEmptyDecisionRecord();
    ComputeDefenceLine(&block->lines[0], *block, 0, s, d, true);
    ComputeDefenceLine(&block->lines[1], *block, 1, s, d, true);
    for (int32_t side = 0; side < 2; ++side) {
        // Each side is judged against the other side's line, hence both lines are ready before
        // this loop.
        const PkbDefenceLine::Group& line = block->lines[side == 0 ? 1 : 0].atAction;
        // Flips z for side 1 so one comparison serves both directions. With the line's player at z
        // = -30 and its point at -28, exact is true for side 0 and false for side 1.
        const float k = side == 1 ? -1.0f : 1.0f;
        const bool exact = line.player[2] * k < line.point[2] * k;
        for (int32_t slot = 0; slot < 11; ++slot)
            block->players[side][slot].atAction.offside =
                AheadLevel(block->players[side][slot].atAction.position, line.point, {side, slot},
                           &ch, s.holder, exact);
    }
}
