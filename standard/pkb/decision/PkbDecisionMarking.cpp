// The marking of the side without the ball: the attackers who threaten, defenders moved
// between depth bands where threats outnumber them, one marker per threat with a marking mode,
// and the markers' targets.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

using D = PkbDecision;
using pkbdecision::FlatSquared;
using pkbdecision::ToFrame;

namespace {

// Each row lists all five lateral bands, starting with the row's own. The rebalancing reads it
// twice: the row of the ball's band says which shortage to fill first, and the row of the short
// band in which order donors are tried.
constexpr int32_t kLateralOrder[5][5] = {
    {0, 1, 2, 3, 4}, {1, 2, 3, 0, 4}, {2, 3, 1, 4, 0}, {3, 2, 1, 4, 0}, {4, 3, 2, 1, 0}};

// The side of the participant the action in progress plays the ball to; -1 none.
int32_t TargetSide(const PkbActionState& action) {
    const int32_t role = action.params.ballActor;
    return role >= 0 && role < 8 ? action.roles[role].side : -1;
}

bool InBox(const float p[3], const float box[2][3]) {
    return p[0] >= box[0][0] && p[0] <= box[1][0] && p[2] >= box[0][2] && p[2] <= box[1][2];
}

void MakeBox(float out[2][3], float x0, float z0, float x1, float z1) {
    const PkbVec3 pair[2] = {{x0, 0.0f, z0}, {x1, 0.0f, z1}};
    PkbVec3 b[2];
    PkbBoundsOf(b, pair);
    out[0][0] = b[0].x;
    out[0][1] = b[0].y;
    out[0][2] = b[0].z;
    out[1][0] = b[1].x;
    out[1][1] = b[1].y;
    out[1][2] = b[1].z;
}

}  // namespace

// Works in the defending side's frame, where its own goal lies at negative z; pitch positions go
// through ToFrame on the way in and finished targets on the way out. The stages build on each
// other in order: the defenders' bands and reach, threats, sorting, rebalancing, markers, then
// targets. previous may be null. Any other null argument, a bad side or a missing pitch returns 0
// with the record untouched.
int32_t D::AssignMarkers(PkbDecisionRecord* record, const PkbSnapshot* frame,
                         const PkbTimingRecord (*timings)[11], const PkbPositions* positions,
                         const PkbSnapshot* previous) const {
    if (record == nullptr || frame == nullptr || timings == nullptr || positions == nullptr ||
        (frame->side != 0 && frame->side != 1) || views_.pitch == nullptr) {
        return 0;
    }
    PkbSidePlan& def = record->defence;
    const PkbSidePlan& att = record->attack;
    const int32_t S = frame->side, Dside = 1 - S;
    const float L = PitchValue(4), W = PitchValue(5);
    const PkbPitch& pitch = *views_.pitch;
    const auto goalDistance = [&pitch](const float p[3]) {
        return pitch.DistanceToGoalNeg({p[0], p[1], p[2]});
    };
    PkbTeam* defTeam = views_.Team(frame->teamOfSide[Dside]);
    PkbTeam* attTeam = views_.Team(frame->teamOfSide[S]);
    const PkbTeamState* ts = views_.TeamState(frame->teamOfSide[Dside]);
    const auto defender = [&](int32_t p) -> const PkbPlayer* {
        return defTeam != nullptr && p >= 0 && p <= 10 ? defTeam->GetPlayerBySlot(p) : nullptr;
    };
    const auto motion = [&](int32_t p, int32_t i, float none) {
        const PkbPlayer* pl = defender(p);
        return pl != nullptr ? pl->GetMotion(i) : none;
    };
    const int32_t K = KeeperSlot(*frame, Dside);

    // Working state of the defenders, in D's frame.
    float cur[11][3];
    uint8_t depth[11], lateral[11], first[11];
    int32_t assigned[11];
    bool available[11];
    int32_t defenders[4][5] = {}, threats[4][5] = {}, spare[4] = {};
    GetDefensiveLinePoint(def.linePoint, Dside, frame, &def);
    int32_t xp = -1, xm = -1;
    bool metDeep = false;
    float minV = FLT_MAX;
    for (int32_t p = 0; p < 11; ++p) {
        const PkbPlanSlot& s = def.slots[p];
        ToFrame(cur[p], s.target, Dside);
        // 255 marks a defender without bands. Inactive slots keep it, and the range tests on depth
        // and lateral then leave them out of counting and marking.
        depth[p] = lateral[p] = first[p] = 255;
        assigned[p] = -1;
        available[p] = true;
        def.reach[p] = {0.0f, 0};
        if (s.active == 0) {
            continue;
        }
        // The larger of the two depth zones wins. The lateral band is zones[1] unless the two lie
        // 2 or more apart: 1 and 2 give 1, while 0 and 3 give 3.
        depth[p] = static_cast<uint8_t>(std::max(s.zones[0], s.zones[2]));
        lateral[p] =
            static_cast<uint8_t>(std::abs(s.zones[3] - s.zones[1]) < 2 ? s.zones[1] : s.zones[3]);
        first[p] = depth[p];
        if (depth[p] < 4 && lateral[p] < 5) {
            ++defenders[depth[p]][lateral[p]];
        }
        def.reach[p].radius = motion(p, 8, 0.0f);
        if (p == K || ts == nullptr) {
            continue;
        }
        float f[2];
        ts->GetFormationPoint(s.slot >= 0 && s.slot <= 10 ? s.slot : p, f);
        const float x = cur[p][0];
        // xp and xm end up as the players with the largest and smallest x in the last line. Anyone
        // with f[1] at or below 0 belongs to it, and the first such player discards the candidates
        // gathered so far; only without one does the smallest f[1] decide.
        if (f[1] <= 0.0f) {
            def.reach[p].deep = 1;
            if (!metDeep) {
                metDeep = true;
                xp = xm = p;
            } else {
                xp = x > cur[xp][0] ? p : xp;
                xm = x < cur[xm][0] ? p : xm;
            }
        } else if (!metDeep) {
            if (f[1] < minV) {
                minV = f[1];
                xp = xm = p;
            } else if (f[1] == minV) {
                xp = x > cur[xp][0] ? p : xp;
                xm = x < cur[xm][0] ? p : xm;
            }
        }
    }
    if (!metDeep && xp >= 0) {
        def.reach[xp].deep = 1;
        def.reach[xm].deep = 1;
    }
    const bool boxes = xp >= 0;
    if (boxes) {
        // The boxes overlap between xm and xp and reach to W and L rather than half of them, so a
        // run ending beyond the touchline or goal line still counts as behind the defence.
        MakeBox(def.behind[0], cur[xm][0], -L, W, cur[xp][2]);
        MakeBox(def.behind[1], -W, -L, cur[xp][0], cur[xm][2]);
    }
    const int32_t period = frame->period.period;
    if (period == 4 || period == 5) {
        record->threatCount = 0;
        for (PkbThreat& t : record->threats)
            t = PkbEmptyThreat();
        return 1;
    }
    float ballAt[3];
    ToFrame(ballAt, positions->ballAtAction.position, Dside);
    int32_t c = 2;
    // Band 0 lies at positive x and 4 at negative. With W 68 the limit is 17: x 20 gives 0, x 10
    // gives 1, x -10 gives 3, and exactly 0 stays 2.
    if (std::fabs(ballAt[0]) > W * 0.25f) {
        c = ballAt[0] > 0.0f ? 0 : 4;
    } else if (ballAt[0] != 0.0f) {
        c = ballAt[0] > 0.0f ? 1 : 3;
    }
    const PkbRoleRef& target = frame->outcome.target;
    const int32_t aStar = target.pair.side == S && target.pair.slot >= 0 && target.pair.slot <= 10
                              ? target.pair.slot
                              : -1;
    const PkbPair& second = frame->outcome.second.pair;
    const int32_t dStar =
        second.side == Dside && second.slot >= 0 && second.slot <= 10 ? second.slot : -1;
    const bool engaged = TargetSide(frame->action) == Dside && previous != nullptr &&
                         TargetSide(previous->action) == Dside;
    const bool restart = frame->restart.kind >= 0 && frame->restart.kind <= 6;
    const float quarter = std::fabs(def.region[1] - def.region[0]) * 0.25f;
    const float goal[3] = {0.0f, 0.0f, -L * 0.5f};
    const float penaltyLine = PitchValue(6) - L * 0.5f;

    // Threats.
    float predicted[11][3] = {};
    int32_t count = 0;
    PkbThreat* list = record->threats;
    for (int32_t b = 0; b < 11 && count < 11; ++b) {
        if (att.slots[b].active == 0 || (b == aStar && restart)) {
            continue;
        }
        float J[3], P[3];
        if (b == aStar) {
            if (target.role == 1) {
                std::copy(goal, goal + 3, J);
            } else {
                ToFrame(J, frame->outcome.ball.position, Dside);
                J[1] = 0.0f;
            }
        } else {
            ToFrame(J, att.slots[b].target, Dside);
        }
        const PkbPlayer* runner = attTeam != nullptr ? attTeam->GetPlayerBySlot(b) : nullptr;
        // h is how far the attacker can run during the action; without a player it is 0 and he is
        // predicted to stay where he is.
        float h = runner != nullptr
                      ? frame->action.tail.duration * runner->GetRunSpeed(0, frame->possessionTime)
                      : 0.0f;
        if (b != aStar) {
            h = std::min(h, quarter);
        }
        ToFrame(P, positions->players[S][b].atAction.position, Dside);
        const float dj = std::sqrt(FlatSquared(J, P));
        float* q = predicted[b];
        // The prediction stops h along the way to J: with J 10 away and h 4, it lies four tenths
        // of the way. An attacker who can get there takes J itself.
        if (dj > h) {
            q[0] = P[0] + (J[0] - P[0]) * h / dj;
            q[1] = P[1];
            q[2] = P[2] + (J[2] - P[2]) * h / dj;
        } else {
            std::copy(J, J + 3, q);
        }
        // A threat is predicted behind the line or within a defender's reach of his planned
        // position. The designated attacker also counts when engaged, or near a defender's actual
        // position unless his role is 3.
        bool threat = (engaged && b == aStar) ||
                      (boxes && (InBox(q, def.behind[0]) || InBox(q, def.behind[1])));
        for (int32_t p = 0; p < 11 && !threat; ++p) {
            if (def.slots[p].active == 0) {
                continue;
            }
            const float R = def.reach[p].radius;
            threat = FlatSquared(q, cur[p]) <= R * R;
            if (!threat && b == aStar && target.role != 3) {
                float at[3];
                ToFrame(at, positions->players[Dside][p].atAction.position, Dside);
                threat = FlatSquared(q, at) <= R * R;
            }
        }
        if (!threat) {
            continue;
        }
        PkbThreat& t = list[count++];
        t = PkbEmptyThreat();
        t.attacker = b;
        int8_t bands[2];
        float qw[3];
        ToFrame(qw, q, Dside);
        BandsOf(bands, qw, Dside, def.region);
        t.depthBand = static_cast<uint8_t>(bands[0]);
        t.lateralBand = static_cast<uint8_t>(bands[1]);
        ++threats[bands[0]][bands[1]];
        // Closer to goal scores higher. With L 100 and quarter 15, a threat 30 from goal scores
        // 70, the designated attacker 85, and 100 once he is past the penalty line or engaged.
        t.score = L - goalDistance(q);
        t.marker = -1;
        if (b == aStar) {
            t.score += quarter;
            if (q[2] <= penaltyLine || engaged) {
                t.score = L;
            }
        }
    }
    // Sorting precedes the marker loop because the list position is both the order of choice
    // within a band and the index MarkingMode compares with markingCount.
    SortByDanger(list, count);

    // Band rebalancing.
    for (int32_t j = 0; j < 4; ++j) {
        int32_t surplus[5], tj = 0, dj = 0;
        for (int32_t k = 0; k < 5; ++k) {
            surplus[k] = threats[j][k] - defenders[j][k];
            tj += threats[j][k];
            dj += defenders[j][k];
        }
        // The deepest band asks for one defender more than it has threats, and spare[0] records
        // that extra man.
        if (j == 0) {
            ++surplus[2];
            ++tj;
            ++spare[0];
        }
        if (!(dj < tj && j < 3)) {
            continue;
        }
        for (int32_t G : kLateralOrder[c]) {
            if (surplus[G] <= 0) {
                continue;
            }
            for (int32_t J : kLateralOrder[G]) {
                if (defenders[j + 1][J] <= 0) {
                    continue;
                }
                for (int32_t p = 0; p < 11; ++p) {
                    if (depth[p] != j + 1 || lateral[p] != J) {
                        continue;
                    }
                    // Only the depth band changes: the target and lateral band stay, and first
                    // keeps the original depth for MarkingMode.
                    depth[p] = static_cast<uint8_t>(j);
                    ++defenders[j][J];
                    --defenders[j + 1][J];
                    --surplus[J];
                    if (--tj <= 0) {
                        break;
                    }
                }
            }
        }
    }

    // Tasks that take a defender away from marking.
    int32_t c0 = -1;
    const int32_t nd = std::clamp<int32_t>(def.defenceCount, 0, 11);
    for (int32_t i = 0; i < nd; ++i) {
        const int32_t kind = def.defence[i].kind, slot = def.defence[i].slot;
        if (kind == 0) {
            c0 = slot;
        }
        if (slot >= 0 && slot <= 10 && ((kind >= 7 && kind <= 12) || (kind >= 18 && kind <= 23))) {
            available[slot] = false;
        }
    }
    const auto* tactics =
        dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
    const int32_t team = frame->teamOfSide[Dside];
    float ball[3];
    ToFrame(ball, frame->outcome.ball.position, Dside);
    const bool ahead = tactics != nullptr && ball[2] > tactics->GetLineDepth(team);
    const float Dt = tactics != nullptr ? tactics->GetMarkingDistance(team) : 0.0f;
    const int32_t Nt = tactics != nullptr ? tactics->GetMarkingCount(team) : 0;
    // Slots in the previous record name attackers of that frame's side, so its markers are of use
    // only while the same side attacks.
    const bool history = previous != nullptr && previous->side == S;
    // A reference must bind to something; *record only fills in when there is no previous frame,
    // and nBefore at 0 then keeps it unread.
    const PkbDecisionRecord& before = previous != nullptr ? previous->decision.record : *record;
    const int32_t nBefore = history ? std::clamp<int32_t>(before.threatCount, 0, 11) : 0;
    const float window = std::max(frame->ballTiming[0] - frame->ballTiming[2], 0.0f);

    // Markers.
    for (int32_t k = 0; k < 4; ++k)
        for (int32_t ti = 0; ti < count; ++ti) {
            PkbThreat& t = list[ti];
            const int32_t b = t.attacker;
            if (b < 0 || b > 10 || t.depthBand != k) {
                continue;
            }
            const bool isA = b == aStar;
            const float* q = predicted[b];
            int32_t m0 = -1;
            float prevTime = 0.0f;
            for (int32_t i = 0; i < nBefore; ++i)
                if (before.threats[i].attacker == b) {
                    m0 = before.threats[i].marker;
                    prevTime = before.threats[i].time;
                }
            float B = FLT_MAX, TB = FLT_MAX, B2 = FLT_MAX, T2 = FLT_MAX, bestI = 0.0f;
            int32_t best = -1, runnerUp = -1;
            float attackerAt[3];
            ToFrame(attackerAt, positions->players[S][b].atAction.position, Dside);
            for (int32_t p = 0; p < 11; ++p) {
                const PkbTimingRecord& tr = timings[Dside][p];
                // A candidate must come free within the window: with busy 0.9, idle 0.6 and window
                // 0.4 he qualifies. The keeper is considered for the designated attacker alone.
                if (!available[p] || depth[p] > 3 || lateral[p] > 4 || assigned[p] >= 0 ||
                    !(tr.busy - tr.idle - window <= 0.0f) || (p == K && !isA)) {
                    continue;
                }
                float at[3];
                ToFrame(at, positions->players[Dside][p].atAction.position, Dside);
                float cost, tie, I;
                // The designated attacker is met from where the defenders stand, the others from
                // the defenders' planned positions.
                if (isA) {
                    int8_t bands[2];
                    BandsOf(bands, positions->players[Dside][p].atAction.position, Dside,
                            def.region);
                    if (std::abs(bands[1] - t.lateralBand) > 2) {
                        continue;
                    }
                    const float Ga = goalDistance(attackerAt), Gp = goalDistance(at);
                    float r = motion(p, 9, 0.0f);
                    // r shortens the distance to cover. For c0 with the attacker far from goal it
                    // drops by 4 and may turn negative, which lengthens it: r 2 becomes -2, and 6
                    // away costs 64 instead of 16.
                    if (p == c0 && Ga > motion(p, 31, 0.0f)) {
                        r -= 4.0f;
                    }
                    const float Q = FlatSquared(at, q);
                    const float e = std::max(std::sqrt(Q) - r, 0.0f);
                    I = r == 0.0f ? Q : e * e;
                    cost = I;
                    if (p == dStar) {
                        // Costs are squared distances, so each factor here is the square of a
                        // distance weight: 4/9 stands for two thirds, 6.25 for 2.5 times, 25 for 5
                        // times and 0.5625 for three quarters.
                        cost *= 4.0f / 9.0f;
                    }
                    if (Ga < Gp - 0.5f) {
                        cost *= 6.25f;
                    }
                    if (p == K) {
                        const float Rk = motion(p, 16, 0.0f);
                        if (FlatSquared(q, goal) > Rk * Rk) {
                            // The largest cost ranks the keeper behind everyone cheaper, yet if
                            // eligible he can still win alone: cost equals the starting B and his
                            // tie is below TB.
                            cost = FLT_MAX;
                        } else if (!pitch.IsInInnerBoxNeg({q[0], q[1], q[2]})) {
                            cost *= 25.0f;
                        }
                    }
                    tie = Q;
                } else {
                    if (p == c0 || std::abs(lateral[p] - t.lateralBand) > 2) {
                        continue;
                    }
                    I = FlatSquared(cur[p], q);
                    cost = I;
                    tie = FLT_MAX;
                }
                if (p == m0) {
                    // The previous marker is favoured so that pairs don't swap over small
                    // differences: at distance 8 he costs 36, the same as another defender at 6.
                    cost *= 0.5625f;
                }
                const float R = def.reach[p].radius;
                // Reach is tested on I, without the weights, so favouring a defender doesn't
                // extend how far he may go. Beyond reach, a spare man in his band lets him take a
                // threat in that depth band, a deeper one or the next one up.
                const bool eligible = (isA && p == dStar) || I <= R * R ||
                                      (t.depthBand - depth[p] < 2 && spare[depth[p]] > 0);
                if (!eligible) {
                    continue;
                }
                if (cost < B || (cost == B && tie < TB)) {
                    B = cost;
                    TB = tie;
                    best = p;
                    bestI = I;
                }
                if (p != c0 && (cost < B2 || (cost == B2 && tie < T2))) {
                    B2 = cost;
                    T2 = tie;
                    runnerUp = p;
                }
            }
            t.marker = best;
            // The time grows while the same pair lasts and restarts at 0 when the marker changes.
            t.time = best >= 0 && best == m0 ? prevTime + frame->stepTimes[0] : 0.0f;
            if (best < 0) {
                t.mode = -1;
                continue;
            }
            // c0 now marks the attacker, so his kind 0 task goes to the best of the others. This
            // happens before MarkingMode, which looks up the marker's task in def.
            if (best == c0 && runnerUp >= 0) {
                for (int32_t i = 0; i < nd; ++i)
                    if (def.defence[i].kind == 0) {
                        def.defence[i].slot = runnerUp;
                        break;
                    }
            }
            if (t.depthBand != depth[best]) {
                --spare[depth[best]];
            }
            assigned[best] = b;
            t.mode = MarkingMode(t, ti, best, isA, bestI, q, cur[best], depth[best], first[best],
                                 engaged && isA && best == dStar, ahead, Dt, Nt, def, *frame);
        }

    // The keeper covers the designated attacker near goal.
    if (K >= 0 && K <= 10 && assigned[K] < 0 && defender(K) != nullptr && aStar >= 0 &&
        count < 11) {
        for (int32_t i = 0; i < count; ++i)
            if (list[i].attacker == aStar) {
                const float Rk = motion(K, 16, 0.0f);
                if (goalDistance(predicted[aStar]) <= Rk) {
                    list[count] = list[i];
                    list[count].marker = K;
                    list[count].mode = 6;
                    ++count;
                }
                break;
            }
    }
    record->threatCount = count;
    for (int32_t i = count; i < 11; ++i)
        list[i] = PkbEmptyThreat();

    // The markers' targets.
    for (int32_t i = 0; i < count; ++i) {
        const PkbThreat& t = list[i];
        const int32_t m = t.marker;
        if (t.attacker < 0 || t.attacker > 10 || m < 0 || m > 10 || t.mode == 3 || t.mode == 6) {
            continue;
        }
        // F is the gap the marker leaves on the goal side of the attacker. With the attacker 10
        // from goal and F 3.5 he stands 6.5 from it; an attacker no further out than F puts him on
        // the goal point itself.
        float F = 0.0f;
        switch (t.mode) {
            case 0:
            case 4:
                F = 1.0f;
                break;
            case 1:
                F = 3.5f;
                break;
            case 5:
            case 7:
                F = 0.0f;
                break;
            default:
                F = motion(m, 10, 6.0f);
                break;
        }
        const float* q = predicted[t.attacker];
        float P1[3];
        const float dx = goal[0] - q[0], dz = goal[2] - q[2];
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d > F) {
            P1[0] = q[0] + dx * F / d;
            P1[1] = q[1];
            P1[2] = q[2] + dz * F / d;
        } else {
            std::copy(goal, goal + 3, P1);
        }
        // Mode 4 holds the defender's own x just ahead of the line. Mode 5 also keeps x but covers
        // three quarters of the way in z, so from z 0 towards -8 he goes to -6.
        if (t.mode == 4) {
            P1[0] = cur[m][0];
            P1[2] = def.linePoint[2] + 1.5f;
        } else if (t.mode == 5) {
            P1[0] = cur[m][0];
            P1[1] = cur[m][1];
            P1[2] = cur[m][2] + 0.75f * (P1[2] - cur[m][2]);
        }
        // ToFrame negates x and z for side 1, so applying it again leads back to pitch
        // coordinates.
        ToFrame(def.slots[m].target, P1, Dside);
    }
    return 1;
}

// The checks run by priority: the first four return at once, then the depth band proposes a mode
// that the later tests may override. cost is the squared distance found when the marker was
// chosen, without the weights.
int32_t D::MarkingMode(const PkbThreat& t, int32_t index, int32_t marker, bool designated,
                       float cost, const float predicted[3], const float current[3], int32_t depth,
                       int32_t firstDepth, bool engagedPair, bool ballAhead, float markingDistance,
                       int32_t markingCount, const PkbSidePlan& defence,
                       const PkbSnapshot& frame) const {
    if (frame.restart.kind == 0) {
        return 3;
    }
    if (engagedPair) {
        return 7;
    }
    const int32_t held = defence.DefenceKindOf(marker);
    if ((held >= 1 && held <= 6) || (held >= 13 && held <= 17)) {
        return 0;
    }
    const int32_t Dside = 1 - frame.side;
    PkbTeam* team = views_.Team(frame.teamOfSide[Dside]);
    const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(marker) : nullptr;
    if (marker == KeeperSlot(frame, Dside)) {
        const float R = player != nullptr ? player->GetMotion(8) : 0.0f;
        const float Rk = player != nullptr ? player->GetMotion(16) : 0.0f;
        const float toGoal =
            views_.pitch != nullptr
                ? views_.pitch->DistanceToGoalNeg({predicted[0], predicted[1], predicted[2]})
                : 0.0f;
        return (cost > R * R || Rk < toGoal) ? 3 : 2;
    }
    const bool wide = t.lateralBand == 0 || t.lateralBand == 4;
    int32_t mode = 2;
    switch (t.depthBand) {
        case 0:
            // With the line at z -30, an undesignated runner predicted at -32 gives 4, while one
            // at -25 gives 1 on the flanks and 0 otherwise.
            mode = (!designated && predicted[2] < defence.linePoint[2] + 1.0f) ? 4 : (wide ? 1 : 0);
            break;
        case 1:
            mode = 1;
            break;
        case 2:
            mode = wide ? 2 : 1;
            break;
        default:
            mode = 2;
            break;
    }
    // A threat further up than both the planned and the rebalanced band of the marker isn't
    // followed.
    if (std::max(firstDepth, depth) < t.depthBand) {
        mode = 3;
    }
    const int32_t lineup = defence.slots[marker].slot;
    const PkbPlayer* own =
        team != nullptr && lineup >= 0 && lineup <= 10 ? team->GetPlayerBySlot(lineup) : nullptr;
    if (own != nullptr && own->GetLine() == 1 && depth == 0 && ballAhead) {
        mode = (mode == 0 || mode == 4) ? 4 : (mode >= 5 && mode <= 7 ? mode : 3);
    }
    // Beyond the marking distance the marker goes part of the way (5) if the threat is level with
    // or ahead of his planned position or ranks among the first markingCount; otherwise he keeps
    // his place (3). The designated attacker is exempt.
    if (!designated && FlatSquared(current, predicted) > markingDistance * markingDistance) {
        if (mode == 3 || mode == 4) {
            mode = 3;
        } else if (mode != 6 && mode != 7) {
            mode = (predicted[2] >= current[2] || index < markingCount) ? 5 : 3;
        }
    }
    return mode;
}
