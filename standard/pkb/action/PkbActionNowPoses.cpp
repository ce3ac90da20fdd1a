// The now part of a play record's positions: the ball and every player where the previous
// step left them (or at their plan targets in a fresh record), and both sides' offside lines.
#include <algorithm>
#include <cmath>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbPitch.h"

namespace {

// Play-state rows of the motion states 0..25; -1 none.
constexpr int8_t kStateRows[26] = {14, 9,  16, 15, 17, 18, 28, 27, 29, 30, 8, 7, -1,
                                   -1, -1, -1, 12, 5,  31, 32, 0,  1,  2,  3, 4, 6};

// States 12..15 have no row and count as not persisting, like numbers outside 0..25; the range
// test comes first so that the table is read only with a valid index.
bool StatePersists(int32_t state) {
    return state >= 0 && state <= 25 && kStateRows[state] >= 0 &&
           PkbPlayStateTable::FlagB(kStateRows[state]) == 0;
}

// The attack plan belongs to whichever side the snapshot names, not to a fixed side number, so
// poses and lines must pick their plan through this test.
const PkbSidePlan& PlanOfSide(const PkbDecisionRecord& d, const PkbSnapshot& s, int32_t side) {
    return side == s.side ? d.attack : d.defence;
}

// Leaves the pose as it was when the decision gives no role in 0..25, so callers must have put a
// usable state there first.
void SetMarkingState(PkbPoseGroup* g, const PkbSnapshot& s, const PkbDecisionRecord& d,
                     int32_t side, int32_t slot) {
    const int32_t role = d.MarkingRole(side, slot, s.side, s.role6Slot[side]);
    if (role >= 0 && role <= 25) {
        g->state = static_cast<uint8_t>(role);
        g->variant = 0;
    }
}

}  // namespace

// Two sources: with a previous step the pose is carried over and only its clock and perhaps its
// state change; in a fresh record it is built from the plan target, then corrected for the
// restart. Returns 0 without writing for a null plan or a pair that is no player.
int32_t PkbActionSystem::UpdateNowPose(PkbPlayerPlan* plan, const PkbPair& player,
                                       const PkbPlayerPlan* previous, float previousDuration,
                                       const PkbSnapshot& s, const PkbDecisionRecord& d) const {
    if (plan == nullptr || !player.IsPlayer()) {
        return 0;
    }
    PkbPoseGroup& g = plan->now;
    if (previous != nullptr) {
        // The outcome's target player under an action that began before the last step has not
        // reached its action pose yet, so it goes on from the previous now pose.
        const bool held =
            s.outcome.aux != 0 && s.action.serial < s.serial - 1 && s.outcome.target.pair == player;
        g = held ? previous->now : previous->atAction;
        // Times count from the start of a step, so the length of the finished one comes off.
        // Unlike the ball's time this is not held at zero.
        g.time -= previousDuration;
        if (!StatePersists(g.state)) {
            SetMarkingState(&g, s, d, player.side, player.slot);
        }
        return 1;
    }
    const int32_t side = player.side;
    const PkbPlanSlot& entry = PlanOfSide(d, s, side).slots[player.slot];
    g.time = 0.0f;
    float p[3] = {entry.target[0], entry.target[1], entry.target[2]};
    const int32_t kind = s.restart.kind;
    // The role 6 slot of the side facing a kind 5 restart is put on the goal centre and is exempt
    // from the distance rule below.
    const bool keeperAtPenalty = kind == 5 && side != s.side && player.slot == s.role6Slot[side];
    if (kind >= 0 && kind <= 6) {
        const PkbPitch* pitch = views_.pitch;
        // Least distance from the restart spot; it falls back to 0.5 when there is no pitch record
        // to read.
        const float R =
            (pitch != nullptr && pitch->GetRecord() != nullptr ? PitchValue(13) : 0.0f) + 0.5f;
        if (kind == 5) {
            // Mirrors x and z for side 1, so that the goal and box on the positive z side are the
            // ones s.side attacks; multiplying by k again returns to pitch coordinates.
            const float k = s.side == 1 ? -1.0f : 1.0f;
            if (keeperAtPenalty) {
                const PkbVec3 c = pitch != nullptr ? pitch->goalCentrePos : PkbVec3{0, 0, 0};
                p[0] = c.x * k;
                p[1] = c.y;
                p[2] = c.z * k;
            } else if (pitch != nullptr) {
                const PkbVec3 q{p[0] * k, p[1], p[2] * k};
                if (pitch->IsInPenaltyBoxPos(q)) {
                    // A target inside the box is drawn back to at most 0.5 past the box's lower z
                    // edge; x stays.
                    p[2] = std::min(q.z, pitch->penaltyBoxPos.min.z + 0.5f) * k;
                }
            }
        } else if (kind == 0) {
            // Here the sign follows the player's own side, which keeps each side in its own half.
            // For side 1 a target z of -3 becomes 3, is cut to -0.5 and comes back as 0.5.
            const float k = side == 1 ? -1.0f : 1.0f;
            p[2] = std::min(p[2] * k, -0.5f) * k;
        }
        if (!keeperAtPenalty) {
            const float dx = p[0] - s.restart.spot[0], dz = p[2] - s.restart.spot[2];
            const float dist = std::sqrt(dx * dx + dz * dz);
            if (dist < R) {
                // A player exactly on the spot has no direction away from it, so it is pushed
                // towards its own end.
                float ux = 0.0f, uz = side == 1 ? 1.0f : -1.0f;
                if (dist > 0.0f) {
                    ux = dx / dist;
                    uz = dz / dist;
                }
                p[0] = s.restart.spot[0] + ux * R;
                p[1] = 0.0f;
                p[2] = s.restart.spot[2] + uz * R;
            }
        }
    }
    std::copy(p, p + 3, g.position);
    const float bx = s.outcome.ball.position[0] - p[0], bz = s.outcome.ball.position[2] - p[2];
    // Closer than 0.05 to the ball a direction would be noise, so the player faces the way its
    // side attacks.
    if (bx * bx + bz * bz < 0.0025f) {
        const int32_t base =
            views_.pitch != nullptr ? static_cast<int32_t>(views_.pitch->zeroValue) : 0;
        g.facing = base + (side == 1 ? 0x8000 : 0);
    } else {
        g.facing = AngleOf(bx, bz);
    }
    // State 1 is the default and must be set before the marking role, which may replace it.
    g.state = 1;
    g.variant = 0;
    SetMarkingState(&g, s, d, side, player.slot);
    return 1;
}

// Works on the now or the atAction poses, which must already be filled for this side. Depth is z
// times k, so the smallest value is nearest the side's own goal.
int32_t PkbActionSystem::ComputeDefenceLine(PkbDefenceLine* line, const PkbPositions& positions,
                                            int32_t side, const PkbSnapshot& s,
                                            const PkbDecisionRecord& d, bool atAction) const {
    if (line == nullptr || (side != 0 && side != 1)) {
        return 0;
    }
    const float k = side == 1 ? -1.0f : 1.0f;
    const PkbSidePlan& plan = PlanOfSide(d, s, side);
    // The deepest two active players; on equal z the later slot counts as the deeper.
    int32_t held[2] = {-1, -1};
    float heldZ[2] = {0.0f, 0.0f};
    int32_t count = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        if (plan.slots[slot].active == 0) {
            continue;
        }
        const PkbPoseGroup& g =
            atAction ? positions.players[side][slot].atAction : positions.players[side][slot].now;
        const float z = g.position[2] * k;
        int32_t at = count < 2 ? count : 2;
        // Insertion into a sorted pair. Depths -40, -30, -35 give first -40, then -40 and -30, and
        // the third pushes -30 out, leaving -40 and -35. A slot that stops at 2 is dropped.
        while (at > 0 && !(z > heldZ[at - 1])) {
            --at;
        }
        if (at < 2) {
            if (at == 0) {
                held[1] = held[0];
                heldZ[1] = heldZ[0];
            }
            held[at] = slot;
            heldZ[at] = z;
        }
        count = std::min(count + 1, 2);
    }
    PkbDefenceLine::Group& out = atAction ? line->atAction : line->now;
    float player[3] = {0.0f, 0.0f, 0.0f};
    // The line needs two active players; with fewer the slot is -1 and the player point stays at
    // zero.
    out.slot = count >= 2 ? held[1] : -1;
    if (out.slot >= 0) {
        const PkbPoseGroup& g = atAction ? positions.players[side][out.slot].atAction
                                         : positions.players[side][out.slot].now;
        std::copy(g.position, g.position + 3, player);
    }
    float point[3];
    // For restart kinds 1 and 2 players and ball are ignored, and the point goes PitchValue(16)
    // beyond the end of the pitch on the side's own end.
    if (s.restart.kind == 1 || s.restart.kind == 2) {
        point[0] = 0.0f;
        point[1] = 0.0f;
        point[2] = -(PitchValue(4) * 0.5f + PitchValue(16)) * k;
    } else {
        const PkbPoseGroup& ball = atAction ? positions.ballAtAction : positions.ballNow;
        std::copy(ball.position, ball.position + 3, point);
        // The line is the deepest of halfway, ball and second-deepest player. Ball at 10 and
        // player at -20 give the player's point; ball at -30 and player at -20 keep the ball's.
        float z = std::min(point[2] * k, 0.0f);
        if (out.slot >= 0 && z > player[2] * k) {
            std::copy(player, player + 3, point);
            z = player[2] * k;
        }
        point[2] = z * k;
    }
    std::copy(player, player + 3, out.player);
    std::copy(point, point + 3, out.point);
    return 1;
}

// The order matters: ball and all players first, because both lines are measured from the new now
// poses, and the lines before the offside levels, which are measured against them.
void PkbActionSystem::UpdateNowPoses(PkbPositions* positions, const PkbSnapshot& s,
                                     const PkbDecisionRecord& d,
                                     const PkbSnapshot* previous) const {
    if (positions == nullptr) {
        return;
    }
    PkbPositions& p = *positions;
    const float radius = PitchValue(18);
    if (previous != nullptr) {
        p.ballNow = previous->positions.ballAtAction;
        p.ballNow.time = std::max(p.ballNow.time - previous->stepTimes[0], 0.0f);
    } else {
        p.ballNow.time = 0.0f;
        std::copy(s.restart.spot, s.restart.spot + 3, p.ballNow.position);
        p.ballNow.facing = 0;
        p.ballNow.state = 255;
        p.ballNow.variant = 0;
    }
    // Applies to both branches, so the ball's centre is not lower than its radius above the
    // ground.
    p.ballNow.position[1] = std::max(p.ballNow.position[1], radius);

    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            UpdateNowPose(&p.players[side][slot], {side, slot},
                          previous != nullptr ? &previous->positions.players[side][slot] : nullptr,
                          previous != nullptr ? previous->stepTimes[0] : 0.0f, s, d);

    // When set, the lines and offside levels of the previous action moment are taken over instead
    // of being measured again from the new poses.
    bool carry = false;
    if (previous != nullptr) {
        const PkbActionChoice& c = previous->choice;
        const PkbActionKindRow* row = PkbActionKindTable::Row(c.tail.actionKind);
        const int32_t ps = s.side;
        const int32_t other = ps == 0 ? 1 : 0;
        const float k = ps == 1 ? -1.0f : 1.0f;
        // True when the other side's line lay beyond the end of the pitch, as ComputeDefenceLine
        // places it for restart kinds 1 and 2. The side is checked before the line is read.
        const bool behindGoal =
            previous->restart.kind >= 0 && previous->restart.kind <= 6 && (ps == 0 || ps == 1) &&
            previous->positions.lines[other].atAction.point[2] * k > PitchValue(4) * 0.5f;
        carry = c.roleFlags[0] == 0 || (row != nullptr && row->byteF != 0) || behindGoal;
    }
    if (carry) {
        p.nowSerial = previous->positions.actionSerial;
        for (int32_t side = 0; side < 2; ++side) {
            const PkbDefenceLine::Group& from = previous->positions.lines[side].atAction;
            std::copy(from.player, from.player + 3, p.lines[side].now.player);
            std::copy(from.point, from.point + 3, p.lines[side].now.point);
            for (int32_t slot = 0; slot < 11; ++slot)
                p.players[side][slot].now.offside =
                    previous->positions.players[side][slot].atAction.offside;
        }
        return;
    }
    // Names the step the lines stem from; -1 marks a fresh record. The carried branch hands on the
    // older serial for the same reason.
    p.nowSerial = previous != nullptr ? previous->serial : -1;
    ComputeDefenceLine(&p.lines[0], p, 0, s, d, false);
    ComputeDefenceLine(&p.lines[1], p, 1, s, d, false);
    const PkbActionChoice* participants = previous != nullptr ? &previous->choice : nullptr;
    const PkbPair holder = previous != nullptr ? previous->holder : kPkbNoPair;
    for (int32_t side = 0; side < 2; ++side) {
        // Players are judged against the other side's line, hence the swapped index.
        const PkbDefenceLine::Group& line = p.lines[side == 0 ? 1 : 0].now;
        const float k = side == 1 ? -1.0f : 1.0f;
        // When the point lies deeper than the second-deepest player, something other than that
        // player sets the line, and AheadLevel then drops its margins.
        const bool exact = line.player[2] * k < line.point[2] * k;
        for (int32_t slot = 0; slot < 11; ++slot)
            p.players[side][slot].now.offside =
                AheadLevel(p.players[side][slot].now.position, line.point, {side, slot},
                           participants, holder, exact);
    }
}
