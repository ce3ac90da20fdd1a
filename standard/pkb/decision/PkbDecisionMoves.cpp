// The per-player target moves of the side plans and the finishing rules of final positions.
#include <algorithm>
#include <cmath>

#include "standard/core/FloatToInt.h"
#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using pkbdecision::Flat;
using pkbdecision::Sign;
using pkbdecision::ToFrame;

using D = PkbDecision;

// The row number is the index, so the order is a contract: inserting or moving a line changes what
// every later row does. The two template numbers of the approach moves are the longest step and
// the closest distance, as Approach uses them.
const D::MoveHandler D::kAttackMoveTable[kAttackMoves] = {
    &D::MoveNothing,
    &D::MoveForward<5>,
    &D::MoveNarrow<5>,
    &D::MoveWiden<5>,
    &D::MoveBack<5>,
    &D::MoveBallApproach<5, 3>,
    &D::MoveGoalApproach<5, 1>,
    &D::MoveForward<3>,
    &D::MoveNarrow<3>,
    &D::MoveWiden<3>,
    &D::MoveBack<3>,
    &D::MoveBallApproach<3, 3>,
    &D::MoveGoalApproach<3, 1>,
    &D::MoveBallPoint<0>,
    &D::MoveBallPoint<101>,  // the in and out forms: 100 + the form, swapped by the ball's side
    &D::MoveBallPoint<102>,
    &D::MoveBallPoint<103>,
    &D::MoveBallPoint<7>,
    &D::MoveBallPoint<104>,
    &D::MoveBallPoint<105>,
    &D::MoveBallPoint<106>,
    &D::MoveShape<0, -1>,
    &D::MoveRegionCentreLine,
    &D::MoveShape<1, 0>,
    &D::MoveShape<1, 1>,
    &D::MoveShape<1, 2>,
    &D::MoveShape<1, -2>,
    &D::MovePreviousOrShape<2, 0>,
    &D::MovePreviousOrShape<2, 1>,
    &D::MovePreviousOrShape<2, 2>,
    &D::MovePreviousOrShape<3, 0>,
    &D::MovePreviousOrShape<3, 1>,
    &D::MovePreviousOrShape<3, 2>,
    &D::MoveBallPoint<-1>,
    &D::MoveBallPoint<8>,
    &D::MoveBallPoint<9>,
    &D::MovePreviousOrShape<4, 1>,
    &D::MovePreviousOrShape<4, 2>,
    &D::MovePreviousHolder<15>,
    &D::MovePreviousHolder<17>,
    &D::MovePreviousHolder<16>,
    &D::MovePreviousHolder<18>,
    &D::MovePreviousHolder<20>,
    &D::MovePreviousHolder<19>,
};

// Indexed by row like the attack table, but the same number can mean another move here: row 6
// closes down an attacker, while attack row 6 approaches the goal. The last three rows share one
// handler and so give the same result.
const D::MoveHandler D::kDefenceMoveTable[kDefenceMoves] = {
    &D::MoveNothing,         &D::MoveForward<5>,     &D::MoveNarrow<5>,
    &D::MoveWiden<5>,        &D::MoveBack<5>,        &D::MoveBallApproach<5, 3>,
    &D::MoveCloseDown<4, 1>, &D::MoveForward<3>,     &D::MoveNarrow<3>,
    &D::MoveWiden<3>,        &D::MoveBack<3>,        &D::MoveBallApproach<3, 3>,
    &D::MoveCloseDown<2, 1>, &D::MoveGoalSideCover,  &D::MoveAttackerOf<15>,
    &D::MoveAttackerOf<17>,  &D::MoveAttackerOf<16>, &D::MoveAttackerOf<18>,
    &D::MoveAttackerOf<20>,  &D::MoveAttackerOf<19>, &D::MoveWallPoint<3>,
    &D::MoveWallPoint<9>,    &D::MoveWallPoint<15>,  &D::MoveAttackerOf<21>,
    &D::MoveAttackerOf<22>,  &D::MoveAttackerOf<23>, &D::MoveAttackerOf<28>,
    &D::MoveAttackerOf<27>,  &D::MovePreviousFinal,  &D::MovePreviousFinal,
    &D::MovePreviousFinal,
};

// Codes 3 to 5 differ only in the x they choose in front of the goal, and codes 6 to 9 all run the
// same rule.
const D::FinishHandler D::kFinishTable[kFinishes] = {
    &D::FinishAhead,        &D::FinishCell,         &D::FinishTarget,   &D::FinishGoalFront<0>,
    &D::FinishGoalFront<1>, &D::FinishGoalFront<2>, &D::FinishGoalLine, &D::FinishGoalLine,
    &D::FinishGoalLine,     &D::FinishGoalLine,
};

// Returns 1 once a handler has run, even if that handler left the target as it was, and 0 when the
// request was refused. The position set and the previous plan may be null here, because the
// handlers that read them test for that themselves.
int32_t D::RunAttackMove(int32_t row, const MoveArgs& args) const {
    if (row < 0 || row >= kAttackMoves || args.target == nullptr || args.frame == nullptr ||
        !args.pair.IsPlayer()) {
        return 0;
    }
    const MoveHandler handler = kAttackMoveTable[row];
    // Table entries without an initialiser are null, so a row count larger than the list gives a
    // refusal here instead of a call through a null pointer.
    if (handler == nullptr) {
        return 0;
    }
    (this->*handler)(args);
    return 1;
}

int32_t D::RunDefenceMove(int32_t row, const MoveArgs& args) const {
    if (row < 0 || row >= kDefenceMoves || args.target == nullptr || args.frame == nullptr ||
        !args.pair.IsPlayer()) {
        return 0;
    }
    const MoveHandler handler = kDefenceMoveTable[row];
    if (handler == nullptr) {
        return 0;
    }
    (this->*handler)(args);
    return 1;
}

// Unlike the two move runners, this passes on the handler's own result. The slot and side checks
// matter because the handlers index the plan and the positions with them unchecked. The ball may
// be null, since the one rule that reads it tests it first.
int32_t D::RunFinish(int32_t code, float out[3], const PkbSidePlan& plan, int32_t slot,
                     int32_t side, const float ball[3], const PkbPositions& positions) const {
    if (code < 0 || code >= kFinishes || out == nullptr || slot < 0 || slot > 10 ||
        (side != 0 && side != 1)) {
        return 0;
    }
    return (this->*kFinishTable[code])(out, plan, slot, side, ball, positions);
}

// ---- Shared steps ----

void D::Approach(float t[3], const float point[3], float a, float b) {
    // Moves t along the line to the point by at most a, ending e away from it. With a = 5 and b =
    // 3, a start 10 away ends 5 away and a start 6 away ends 3 away. A start 2 away gives a
    // negative step and is pushed back out to 3.
    const float d = Flat(t, point);
    const float e = std::max(d - a, b);
    // The direction is undefined when both points coincide and the division below would blow up,
    // so the gap is opened along +z instead.
    if (d < 0.05f) {
        t[2] += e;
        return;
    }
    t[0] += (point[0] - t[0]) * (d - e) / d;
    t[2] += (point[2] - t[2]) * (d - e) / d;
}

// The -1 for a missing team or player is a signal: callers treat a negative reach as "do not
// move".
float D::ReachOf(const PkbSnapshot& frame, const PkbPair& pair) const {
    PkbTeam* team = views_.Team(frame.teamOfSide[pair.side]);
    PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(pair.slot) : nullptr;
    return player != nullptr ? player->GetMotion(8) : -1.0f;
}

template <int32_t A>
void D::MoveNarrow(const MoveArgs& m) const {
    // Steps towards x = 0 without crossing it: with A = 5, x = -8 becomes -3 and x = 3 becomes 0.
    const float x = m.target[0], a = static_cast<float>(A);
    m.target[0] = x > 0.0f ? std::max(x - a, 0.0f) : std::min(x + a, 0.0f);
}

template <int32_t A>
void D::MoveWiden(const MoveArgs& m) const {
    // A target exactly on x = 0 goes to the +x side. Nothing here limits the result to the pitch.
    m.target[0] += static_cast<float>(A) * (m.target[0] < 0.0f ? -1.0f : 1.0f);
}

template <int32_t A, int32_t B>
void D::MoveBallApproach(const MoveArgs& m) const {
    const float r = ReachOf(*m.frame, m.pair);
    if (r < 0.0f) {
        return;
    }
    float ball[3];
    ToFrame(ball, m.frame->outcome.ball.position, m.pair.side);
    ball[1] = 0.0f;
    // The move applies only if the ball lies within one step plus the player's reach; a more
    // distant ball leaves the target alone.
    if (Flat(m.target, ball) <= static_cast<float>(A) + r) {
        Approach(m.target, ball, static_cast<float>(A), static_cast<float>(B));
    }
}

template <int32_t A, int32_t B>
void D::MoveGoalApproach(const MoveArgs& m) const {
    // Without a pitch the goal falls back to the origin, so the target is then drawn to the centre
    // instead of being left unchanged.
    const PkbVec3 g = views_.pitch != nullptr ? views_.pitch->goalCentrePos : PkbVec3{0, 0, 0};
    const float goal[3] = {g.x, g.y, g.z};
    Approach(m.target, goal, static_cast<float>(A), static_cast<float>(B));
}

// Codes up to 100 index the vector table directly. Above that the ball's x matters: 101 gives
// entry 1 for x <= 0 and entry 4 for x > 0, and 104 gives 4 and then 1. On a failed lookup out is
// not written, so the result must be checked before use.
int32_t D::RunVector(float out[3], int32_t code, float ballX) {
    int32_t v = code;
    if (code > 100) {
        // In forms 1..3 and out forms 4..6 swap when the ball is on the +x half.
        v = code - 100;
        if (ballX > 0.0f) {
            v = v <= 3 ? v + 3 : v - 3;
        }
    }
    const PkbDirectionVector* d = PkbDirectionVectors::Shipped().At(v);
    if (d == nullptr) {
        return 0;
    }
    out[0] = d->x;
    out[1] = d->y;
    out[2] = d->z;
    return 1;
}

template <int32_t V>
void D::MoveBallPoint(const MoveArgs& m) const {
    float p[3];
    ToFrame(p, m.frame->outcome.ball.position, m.frame->side);
    // A negative V means the ball's own position with no offset. If the vector lookup fails, the
    // point also stays at the ball.
    if (V >= 0) {
        float v[3];
        if (RunVector(v, V, p[0]) != 0) {
            p[0] += v[0];
            p[1] += v[1];
            p[2] += v[2];
        }
    }
    const float d = Flat(m.target, p);
    // Targets already within 2 of the point keep their place; others are pulled onto the circle of
    // radius 2 on the side they came from. With the point at x = 10 and the target at x = 20 on
    // the same z, the result is x = 12.
    if (d >= 2.0f) {
        m.target[0] = p[0] + (m.target[0] - p[0]) * 2.0f / d;
        m.target[2] = p[2] + (m.target[2] - p[2]) * 2.0f / d;
    }
    const float hw = PitchValue(5) * 0.5f - 3.0f, hl = PitchValue(4) * 0.5f - 3.0f;
    m.target[1] = 0.0f;
    // The inner max keeps the lower bound from exceeding the upper one when the pitch value is
    // small, which std::clamp does not allow.
    m.target[0] = std::clamp(m.target[0], -std::max(hw, 0.0f), std::max(hw, 0.0f));
    m.target[2] = std::clamp(m.target[2], -std::max(hl, 0.0f), std::max(hl, 0.0f));
}

void D::MoveRegionCentreLine(const MoveArgs& m) const {
    if (m.attack == nullptr) {
        return;
    }
    float ball[3];
    ToFrame(ball, m.frame->outcome.ball.position, m.frame->side);
    // The region holds its z limits in entries 0 and 1 and its x limits in 2 and 3. The depth is
    // the middle of the region but at least 8 ahead of the ball: limits 10 and 20 with the ball at
    // z = 12 give 20, not 15.
    const float* r = m.attack->region;
    m.target[0] = (r[2] + r[3]) * 0.5f;
    m.target[2] = std::max((r[0] + r[1]) * 0.5f, ball[2] + 8.0f);
}

void D::MovePreviousFinal(const MoveArgs& m) const {
    // The stored finals belong to the side that attacked in the previous plan, so a pair of the
    // other side keeps its target.
    if (m.previous == nullptr || m.pair.side != m.previous->side) {
        return;
    }
    ToFrame(m.target, m.previous->decision.record.attack.finals[m.pair.slot], m.pair.side);
}

// Sets depth first, then x, in the frame of the attacking side. The depth rule picks z from the
// ball, the other side's line and the pitch spot; the lateral rule picks x. Values outside the
// known cases leave that coordinate unchanged.
void D::ShapeRunTarget(float target[3], const PkbPair& pair, int32_t depthRule, int32_t lateralRule,
                       const PkbSnapshot* frame, const PkbPositions* positions) const {
    if (target == nullptr || frame == nullptr || positions == nullptr || !pair.IsPlayer() ||
        (frame->side != 0 && frame->side != 1)) {
        return;
    }
    const int32_t S = frame->side;
    float B[3], line[3];
    ToFrame(B, frame->outcome.ball.position, S);
    ToFrame(line, positions->lines[1 - S].atAction.point, S);
    const float zs = views_.pitch != nullptr ? views_.pitch->spotPos.z : 0.0f;
    switch (depthRule) {
        case 0:
            // The line limit is applied last and wins over the lead on the ball. With the ball at
            // z = 20, the line at 22 and the target at 10, the lead asks for 24 and the result is
            // 21.5.
            target[2] = std::min(std::max(target[2], B[2] + 4.0f), line[2] - 0.5f);
            break;
        case 1:
        case 3:
            target[2] = std::min(line[2] - 0.5f, zs);
            break;
        case 2:
        case 4:
            target[2] = zs;
            break;
        default:
            break;
    }
    const float edge = std::max(PitchValue(5) * 0.5f - 1.0f, 0.0f);
    const float side = PitchValue(10) * 0.5f + 5.0f;
    const auto clampX = [&](float x) { return std::clamp(x, -edge, edge); };
    // Rule 3 has no case of its own: it keeps the incoming x and takes part only through this
    // flag. Rules 5 and 6 never set it, and rule 7 sets it only when its x lies within the edge.
    bool keepOff = lateralRule >= 0 && lateralRule <= 4;
    switch (lateralRule) {
        case 0:
            target[0] = 0.0f;
            break;
        case 1:
            target[0] = B[0] <= 0.0f ? -side : side;
            break;
        case 2:
            target[0] = B[0] <= 0.0f ? side : -side;
            break;
        case 4: {
            float at[3];
            ToFrame(at, positions->players[pair.side][pair.slot].atAction.position, S);
            target[0] = clampX(at[0]);
            break;
        }
        case 5:
        case 6:
            target[0] = (PitchValue(5) * 0.5f - 5.0f) * (lateralRule == 5 ? 1.0f : -1.0f);
            KeepOutsideOf(target, B);
            target[0] = clampX(target[0]);
            break;
        case 7:
            KeepOutsideOf(target, B);
            if (std::fabs(target[0]) > edge) {
                target[0] = target[0] < 0.0f ? -edge : edge;
            } else {
                keepOff = true;
            }
            break;
        default:
            break;
    }
    // Keeps at least 4 across from the ball, moving to the side the target is already on, with a
    // tie going to -x. Ball at x = 1 and target at 0 gives -3. The clamp comes last, so near the
    // edge the gap can end up smaller than 4.
    if (keepOff && std::fabs(target[0] - B[0]) < 4.0f) {
        target[0] = clampX(target[0] - B[0] <= 0.0f ? B[0] - 4.0f : B[0] + 4.0f);
    }
}

template <int32_t Depth, int32_t Lateral>
void D::MoveShape(const MoveArgs& m) const {
    int32_t lateral = Lateral;
    // Negative Lateral values are resolved per player: -1 chooses by the player's flank, with a
    // missing player handled like one off the flanks, and -2 chooses the wing on whose half the
    // player stands now.
    if (Lateral == -1) {
        const PkbPlayer* p = PlayerOf(*m.frame, m.pair.side, m.pair.slot);
        const int32_t flank = p != nullptr ? p->GetFlank() : -1;
        lateral = (flank == 0 || flank == 2) ? 7 : 3;
    } else if (Lateral == -2) {
        float at[3] = {0.0f, 0.0f, 0.0f};
        if (m.positions != nullptr) {
            ToFrame(at, m.positions->players[m.pair.side][m.pair.slot].atAction.position,
                    m.pair.side);
        }
        lateral = at[0] < 0.0f ? 6 : 5;
    }
    ShapeRunTarget(m.target, m.pair, Depth, lateral, m.frame, m.positions);
}

template <int32_t Depth, int32_t Lateral>
void D::MovePreviousOrShape(const MoveArgs& m) const {
    // The choice depends only on whether a previous plan exists. If there is one but for the other
    // side, the target stays as it is and the shape is not used.
    if (m.previous != nullptr) {
        MovePreviousFinal(m);
    } else {
        MoveShape<Depth, Lateral>(m);
    }
}

template <int32_t K>
void D::MovePreviousHolder(const MoveArgs& m) const {
    if (m.previous == nullptr) {
        return;
    }
    const PkbSidePlan& plan = m.previous->decision.record.attack;
    const PkbAttackCandidate* c = FindAttackCandidate(&plan, K);
    // The slot must be range checked before it indexes the plan, and an inactive slot is passed
    // over so that its target is not used.
    if (c == nullptr || c->slot < 0 || c->slot > 10 || plan.slots[c->slot].active == 0) {
        return;
    }
    ToFrame(m.target, plan.slots[c->slot].target, m.pair.side);
}

template <int32_t K>
void D::MoveAttackerOf(const MoveArgs& m) const {
    static_assert(K < 38);
    const int32_t s = m.frame->side;
    const PkbAttackCandidate* c = FindAttackCandidate(m.attack, K);
    if (c == nullptr || c->slot < 0 || c->slot > 10 || m.positions == nullptr ||
        (s != 0 && s != 1)) {
        return;
    }
    // Reads where the attacker stands at the action, not his planned target, and turns it into the
    // defender's own frame.
    ToFrame(m.target, m.positions->players[s][c->slot].atAction.position, m.pair.side);
}

template <int32_t A, int32_t B>
void D::MoveCloseDown(const MoveArgs& m) const {
    const float r = ReachOf(*m.frame, m.pair);
    const int32_t s = m.frame->side;
    if (r < 0.0f || m.positions == nullptr || (s != 0 && s != 1)) {
        return;
    }
    // Attackers are stored in world coordinates, so the target is converted before distances are
    // compared. Distances stay squared: with A = 4 and a reach of 2 the limit is 36, so an
    // attacker 7 away (49) is ignored.
    float world[3];
    ToFrame(world, m.target, m.pair.side);
    float best = (static_cast<float>(A) + r) * (static_cast<float>(A) + r);
    int32_t taken = -1;
    for (int32_t i = 0; i < 11; ++i) {
        if (m.previous != nullptr) {
            const PkbThreat* t = FindThreatByAttacker({m.previous->side, i}, m.previous,
                                                      &m.previous->decision.record);
            // An attacker this player already marked in the previous plan is taken at once,
            // however far away, and replaces any nearer one found earlier in the loop.
            if (t != nullptr && t->mode >= 0 && t->marker == m.pair.slot) {
                taken = i;
                break;
            }
            // Attackers marked by a team-mate are left to him, so two defenders do not close down
            // the same man. A threat with a negative mode or a marker outside 0 to 10 counts as
            // free.
            if (t != nullptr && t->mode >= 0 && t->marker >= 0 && t->marker <= 10) {
                continue;
            }
        }
        const float* q = m.positions->players[s][i].atAction.position;
        const float dx = q[0] - world[0], dz = q[2] - world[2];
        if (dx * dx + dz * dz < best) {
            best = dx * dx + dz * dz;
            taken = i;
        }
    }
    if (taken >= 0) {
        float q[3];
        ToFrame(q, m.positions->players[s][taken].atAction.position, m.pair.side);
        Approach(m.target, q, static_cast<float>(A), static_cast<float>(B));
    }
}

template <int32_t Tenths>
void D::MoveWallPoint(const MoveArgs& m) const {
    const float D = PitchValue(13), offset = static_cast<float>(Tenths) * 0.1f;
    const int32_t side = m.pair.side;
    const int32_t kind = m.frame->restart.kind;
    float p[3];
    ToFrame(p, kind >= 0 && kind < 7 ? m.frame->restart.spot : m.frame->outcome.ball.position,
            side);
    // The goal defended by the pair lies at negative z in its frame, and the post is the one on
    // the ball's side.
    const float w = PitchValue(10) * 0.5f, u = PitchValue(4) * 0.5f;
    const float post[3] = {p[0] < 0.0f ? -w : w, 0.0f, -u};
    float vx = post[0] - p[0], vz = post[2] - p[2];
    const float len = std::sqrt(vx * vx + vz * vz);
    // A spot nearer to the post than D would place the point beyond the goal line, so the target
    // is kept. The second test also stops a division by zero when D is 0.
    if (len < D || !(len > 0.0f)) {
        return;
    }
    vx /= len;
    vz /= len;
    // The sideways direction is perpendicular to the line to the post and mirrored by side so that
    // it points inwards. From straight in front of the +x post with D = 10 and Tenths = 9, the
    // target is 10 nearer the goal line and 0.9 towards the centre.
    const float sx = p[0] < 0.0f ? -vz : vz, sz = p[0] < 0.0f ? vx : -vx;
    m.target[0] = p[0] + vx * D + sx * offset;
    m.target[1] = 0.0f;
    m.target[2] = p[2] + vz * D + sz * offset;
}

void D::MoveGoalSideCover(const MoveArgs& m) const {
    const int32_t side = m.pair.side;
    if (m.defence == nullptr || m.pair.slot == KeeperSlot(*m.frame, side)) {
        return;
    }
    float world[3], P[3];
    GetGoalSidePoint(world, m.frame);
    ToFrame(P, world, side);
    const PkbBounds bounds{m.defence->region[0], m.defence->region[1], m.defence->region[2],
                           m.defence->region[3]};
    const PkbVec3 pv{P[0], P[1], P[2]};
    PkbVec2 n{};
    PkbToNormalized(&n, &pv, &bounds);
    const float nv[2] = {n.u, n.v};
    // A player whose first zone is in a lower band than the cover point follows it only across the
    // pitch and keeps his own depth.
    if (m.defence->slots[m.pair.slot].zones[0] < GetDepthBand(nv)) {
        m.target[0] = P[0];
        return;
    }
    std::copy(P, P + 3, m.target);
    float ball[3];
    ToFrame(ball, m.frame->outcome.ball.position, side);
    const auto* tactics =
        dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
    const float line = m.defence->linePoint[2];
    // If the cover point has dropped behind the defensive line while the ball is more than 1 in
    // front of it, the point slides along its line to the ball until it meets the defensive line.
    // Ball at z = 10, line at -20 and target at -30 give f = 0.75.
    if (tactics != nullptr && ball[2] > tactics->GetLineDepth(m.frame->teamOfSide[side]) &&
        m.target[2] < line && ball[2] > line + 1.0f && m.target[2] != ball[2]) {
        const float f = (line - ball[2]) / (m.target[2] - ball[2]);
        m.target[0] = ball[0] + (m.target[0] - ball[0]) * f;
        m.target[2] = ball[2] + (m.target[2] - ball[2]) * f;
    }
    m.target[2] = std::max(m.target[2], -PitchValue(4) * 0.5f);
}

// ---- Finishing rules (world coordinates) ----

int32_t D::FinishAhead(float out[3], const PkbSidePlan&, int32_t slot, int32_t side, const float*,
                       const PkbPositions& positions) const {
    const PkbPoseGroup& g = positions.players[side][slot].atAction;
    // A full turn is 65536 facing units: 0 points along +z and 16384 along +x, which adds 0.5 to
    // x.
    const float theta = static_cast<float>(g.facing) * 6.2831853f / 65536.0f;
    out[0] = g.position[0] + 0.5f * std::sin(theta);
    out[1] = 0.0f;
    out[2] = g.position[2] + 0.5f * std::cos(theta);
    return 1;
}

int32_t D::FinishCell(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t, const float*,
                      const PkbPositions&) const {
    // Without a grid the result is the origin and still counts as success, so the caller cannot
    // tell it from a real cell.
    if (grid_ == nullptr) {
        out[0] = out[1] = out[2] = 0.0f;
        return 1;
    }
    grid_->CellCentre(out, plan.slots[slot].cell);
    return 1;
}

int32_t D::FinishTarget(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t, const float*,
                        const PkbPositions&) const {
    std::copy(plan.slots[slot].target, plan.slots[slot].target + 3, out);
    return 1;
}

template <int32_t Post>
int32_t D::FinishGoalFront(float out[3], const PkbSidePlan&, int32_t slot, int32_t side,
                           const float ball[3], const PkbPositions& positions) const {
    const float u = PitchValue(4) * 0.5f, s = Sign(side);
    // Multiplying by the side's sign makes depth grow towards the goal being attacked, so one
    // comparison serves both directions.
    const float depth = positions.players[side][slot].atAction.position[2] * s;
    // Picks whichever of the two depths is farther from where the player stands, which makes him
    // move. With u = 50 a player at 46 is nearer to 47 and is sent to 42; a tie goes to u - 3.
    const bool nearFar = std::fabs(depth - (u - 3.0f)) < std::fabs(depth - (u - 8.0f));
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = s * (nearFar ? u - 8.0f : u - 3.0f);
    // Post 1 stands 1 inside the post on the ball's side and Post 2 does so at the opposite one.
    // Without a ball both stay central like Post 0.
    if (Post != 0 && ball != nullptr) {
        const float ballSide = ball[0] <= 0.0f ? -1.0f : 1.0f;
        out[0] = (PitchValue(10) * 0.5f - 1.0f) * (Post == 1 ? ballSide : -ballSide);
    }
    return 1;
}

int32_t D::FinishGoalLine(float out[3], const PkbSidePlan& plan, int32_t slot, int32_t side,
                          const float*, const PkbPositions&) const {
    out[0] = plan.slots[slot].target[0];
    out[1] = 0.0f;
    // Only the planned x is kept; the depth is fixed at 4 short of the goal line whatever the
    // plan's target says.
    out[2] = Sign(side) * (PitchValue(4) * 0.5f - 4.0f);
    return 1;
}
