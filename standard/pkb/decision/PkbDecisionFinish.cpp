// The last pass of a step's plans: targets kept off the ball's area, spread a quarter cell,
// kept the restart distance from the spot and inside the pitch; then the attacking side's
// final positions by their finishing codes.
#include <algorithm>
#include <cmath>

#include "standard/human3d/AreaCellGrid.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/model/PkbPitch.h"

using D = PkbDecision;
using pkbdecision::Sign;

namespace {

// The push that keeps a player's straight run to T (from P) off the circle of radius g about
// the ball point B; false when no push is needed.
bool BallAreaPush(float w[3], const float T[3], const float P[3], const float B[3], float g,
                  int32_t side) {
    // Flat geometry in x and z: E is the squared run length, F the squared distance from the ball,
    // and G is positive when the run leads away from it.
    const float u[2] = {T[0] - P[0], T[2] - P[2]}, v[2] = {P[0] - B[0], P[2] - B[2]};
    const float E = u[0] * u[0] + u[1] * u[1], F = v[0] * v[0] + v[1] * v[1];
    const float G = v[0] * u[0] + v[1] * u[1], g2 = g * g;
    w[0] = w[1] = w[2] = 0.0f;
    // On a very short run, or one leading away that is short or starts inside the circle, only the
    // end point is tested.
    if (E < 0.01f || (E < g2 && G > 0.0f) || (F < g2 && G > 0.0f)) {
        const float d[2] = {T[0] - B[0], T[2] - B[2]};
        const float I = d[0] * d[0] + d[1] * d[1];
        if (!(I < g2)) {
            return false;
        }
        // Within 0.05 of the ball d gives no usable direction, so the push goes along z towards
        // the side's own goal.
        if (I < 0.0025f) {
            w[2] = -g * Sign(side);
        } else {
            const float s = g / std::sqrt(I);
            w[0] = d[0] * s;
            w[2] = d[1] * s;
        }
        return true;
    }
    // Points P + t*u at distance g from B solve E*t*t + 2*G*t + F - g2 = 0; a negative H means the
    // line misses the circle.
    const float H = G * G - E * (F - g2);
    if (H < 0.0f) {
        return false;
    }
    const float t1 = (-G - std::sqrt(H)) / E, t2 = (std::sqrt(H) - G) / E;
    // The run covers t from 0 to 1, so a circle entered after 1 or left before 0 isn't on it.
    if (t1 > 1.0f || t2 < 0.0f) {
        return false;
    }
    const float tm = -G / E;
    if (std::fabs(tm) < 0.05f) {
        return false;
    }
    const float C[2] = {P[0] + u[0] * tm, P[2] + u[1] * tm};
    const float J[2] = {C[0] - B[0], C[1] - B[2]};
    const float k = std::sqrt(J[0] * J[0] + J[1] * J[1]);
    const float depth = g - k;
    if (depth <= 0.1f) {
        return false;
    }
    // Moving T by w moves the path's point at tm by only tm * w, hence the division. With g 3, k 1
    // and tm 0.5, depth 2 gives a push of 4, and that point ends 3 from the ball. The test on tm
    // above keeps the divisor away from zero.
    const float scale = depth / tm;
    if (k >= 0.05f) {
        w[0] = J[0] * scale / k;
        w[2] = J[1] * scale / k;
        return true;
    }
    if (F < 0.0025f) {
        return false;
    }
    // The path runs through the ball point: push across it, to the side nearer the centre.
    const float len = std::sqrt(E);
    const float n[2] = {-u[1] / len, u[0] / len};
    const float a[2] = {T[0] + n[0] * scale, T[2] + n[1] * scale};
    const float b[2] = {T[0] - n[0] * scale, T[2] - n[1] * scale};
    const float s = a[0] * a[0] + a[1] * a[1] <= b[0] * b[0] + b[1] * b[1] ? 1.0f : -1.0f;
    w[0] = n[0] * scale * s;
    w[2] = n[1] * scale * s;
    return true;
}

}  // namespace

int32_t D::FinishTargets(PkbDecisionRecord* record, const PkbSnapshot* frame,
                         const PkbPositions* positions) const {
    if (record == nullptr || frame == nullptr || positions == nullptr ||
        (frame->side != 0 && frame->side != 1)) {
        return 0;
    }
    const int32_t S = frame->side;
    PkbPair exempt[2] = {frame->outcome.target.pair, kPkbNoPair};
    if (const PkbThreat* t = FindThreatByAttacker(exempt[0], frame, record)) {
        exempt[1] = {1 - S, t->marker};
    }
    const bool restart = frame->restart.kind >= 0 && frame->restart.kind <= 6;
    float B[3];
    RootPoint(B, frame->outcome.ball, *frame);
    // The attack has to be finished before the loop below, which hands its adjusted targets to
    // RunFinish and copies them where that yields no final position.
    FinishSide(&record->attack, 0, S, *frame, *positions, B, exempt, restart);
    FinishSide(&record->defence, 1, 1 - S, *frame, *positions, B, exempt, restart);
    PkbSidePlan& attack = record->attack;
    for (int32_t slot = 0; slot < 11; ++slot) {
        const int32_t code = attack.finishing[slot];
        if (code > 9 || RunFinish(code, attack.finals[slot], attack, slot, S,
                                  frame->outcome.ball.position, *positions) == 0) {
            std::copy(attack.slots[slot].target, attack.slots[slot].target + 3,
                      attack.finals[slot]);
        }
    }
    return 1;
}

void D::FinishSide(PkbSidePlan* plan, int32_t pass, int32_t side, const PkbSnapshot& frame,
                   const PkbPositions& positions, const float B[3], const PkbPair exempt[2],
                   bool restart) const {
    const float L = PitchValue(4), W = PitchValue(5);
    const float g = frame.outcome.reach + 1.5f;
    const float c = grid_ != nullptr ? grid_->GetCellSize() : 0.0f;
    const float restartDistance = PitchValue(13) + 0.5f;
    const float zp = (L * 0.5f - PitchValue(6)) - 0.5f;
    const int32_t K = KeeperSlot(frame, side);
    const float* spot = frame.restart.spot;
    for (int32_t j = 0; j < 11; ++j) {
        float* T = plan->slots[j].target;
        const float* P = positions.players[side][j].atAction.position;
        const PkbPair pair{side, j};
        if (!restart && pair != exempt[0] && pair != exempt[1] && j != K) {
            const float dx = P[0] - B[0], dz = P[2] - B[2];
            // The continue skips the rest of the loop body too, so a player this far from the ball
            // keeps his target without spread or clamp.
            if (dx * dx + dz * dz >= (g + 5.0f) * (g + 5.0f)) {
                continue;
            }
            float w[3];
            if (BallAreaPush(w, T, P, B, g, side)) {
                T[0] += w[0];
                T[2] += w[2];
            }
        }
        // Attackers spread outwards in x and defenders inwards: with c 2, a target at x -10
        // becomes -10.5 in pass 0 and -9.5 in pass 1. Without a grid c is 0 and nothing moves.
        float t = c * 0.25f * (T[0] < 0.0f ? -1.0f : 1.0f) * (pass == 1 ? -1.0f : 1.0f);
        T[0] += t;
        if (j != K) {
            T[2] += (j % 2 == 1 ? 1.0f : -1.0f) * c * 0.25f;
        }
        if (restart && !(pass == 1 && frame.restart.kind == 5 && j == K)) {
            if (frame.restart.kind == 5) {
                // The cap is taken in the attacking side's frame for both teams, and the second
                // Sign turns the result back.
                T[2] = std::min(T[2] * Sign(frame.side), zp) * Sign(frame.side);
            }
            const float ex = T[0] - spot[0], ez = T[2] - spot[2];
            const float d = std::sqrt(ex * ex + ez * ez);
            // A target inside the ring moves straight out to its edge; one exactly on the spot has
            // no direction and goes towards its own goal.
            if (d < restartDistance) {
                const float nx = d > 0.0f ? ex / d : 0.0f;
                const float nz = d > 0.0f ? ez / d : -Sign(side);
                T[0] = spot[0] + restartDistance * nx;
                T[1] = 0.0f;
                T[2] = spot[2] + restartDistance * nz;
            }
        }
        // Clamping comes last, so the pitch limits outrank the earlier moves. The max with 0 keeps
        // the lower bound from exceeding the upper, which std::clamp requires.
        const float hx = std::max(W * 0.5f - 0.5f, 0.0f), hz = std::max(L * 0.5f - 0.5f, 0.0f);
        T[0] = std::clamp(T[0], -hx, hx);
        T[2] = std::clamp(T[2], -hz, hz);
    }
}
