// The candidate tests and the taker searches they call: who may take a task now, favouring the
// player who held it in the previous frame.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "standard/core/FloatToInt.h"
#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"
#include "standard/sim/sim_position.h"

using D = PkbDecision;
using pkbdecision::Flat;
using pkbdecision::FlatSquared;
using pkbdecision::ToFrame;

namespace {

// This is 65536 / (2 * pi), so a full turn is 65536 units and 60 degrees is about 10922.
constexpr float kAngleUnits = 10430.378f;  // 16-bit angle units per radian

// Zero lies along +z and grows towards +x, since x is passed first: (1, 0) gives a quarter turn,
// about 16384. Results run from about -32768 to 32768, so the difference of two angles has to be
// wrapped before it is compared.
int32_t Angle16(float x, float z) {
    return TruncToInt32(std::atan2(x, z) * kAngleUnits);
}

// Stores the slot even when it is out of range, so a search that found nobody can pass its -1
// straight through and get a return of 0.
int32_t Out(int32_t* taker, int32_t slot) {
    *taker = slot;
    return (slot >= 0 && slot <= 10) ? 1 : 0;
}

// The slot 0..10 of the smallest cost, the first on equal cost. `cost`(slot, &cost, &value)
// returns false to pass the slot over; the winner's value is left in `value`.
template <class Cost>
int32_t Cheapest(Cost&& cost, float* value = nullptr) {
    int32_t best = -1;
    float bestCost = 0.0f, bestValue = 0.0f;
    for (int32_t p = 0; p < 11; ++p) {
        float c = 0.0f, v = 0.0f;
        if (!cost(p, &c, &v)) {
            continue;
        }
        // The first accepted slot is taken whatever its cost, because several callers use negative
        // costs. The strict comparison afterwards keeps the lower slot on a tie.
        if (best < 0 || c < bestCost) {
            best = p;
            bestCost = c;
            bestValue = v;
        }
    }
    if (value != nullptr) {
        *value = bestValue;
    }
    return best;
}

}  // namespace

// The row index is the attack kind, and the searches use that same number to find the previous
// holder, so rows can't be moved on their own. The pairs in rows 29 to 34 mirror the defence
// table: defence row 2 answers attack kind 17, hence TestWonHandOver<2, 17>.
const D::TestHandler D::kAttackTestTable[kAttackTests] = {
    &D::TestRun<0>,
    &D::TestRun<101>,
    &D::TestRun<102>,
    &D::TestRun<103>,
    &D::TestRun<7>,
    &D::TestRun<104>,
    &D::TestRun<105>,
    &D::TestRun<106>,
    &D::TestLineRun<0>,
    &D::TestLineRun<1>,
    &D::TestLineRun<2>,  // 8..10
    &D::TestOverlap,
    &D::TestForward,
    &D::TestWingRun,
    &D::TestWingRun,  // 11..14
    &D::TestReceiver,
    &D::TestReceiver,
    &D::TestReceiver,
    &D::TestReceiver,  // 15..18
    &D::TestReceiver,
    &D::TestReceiver,  // 19, 20
    &D::TestKeptRun<-1>,
    &D::TestKeptRun<8>,
    &D::TestKeptRun<9>,  // 21..23
    &D::TestRun<1101>,
    &D::TestRun<1102>,
    &D::TestRun<1103>,  // 24..26
    &D::TestReceiver,
    &D::TestReceiver,  // 27, 28
    &D::TestWonHandOver<1, 15>,
    &D::TestWonHandOver<2, 17>,
    &D::TestWonHandOver<3, 16>,
    &D::TestWonHandOver<4, 18>,
    &D::TestWonHandOver<5, 20>,
    &D::TestWonHandOver<6, 19>,
    &D::TestWonHandOver<7, -1>,
    &D::TestWonHandOver<8, -1>,
    &D::TestWonHandOver<9, -1>,
};

// Indexed by defence kind. Most rows name another kind as their argument: an attack kind that must
// be present now, an attack kind held before the sides swapped, or, in rows 10 to 12, the defence
// kind 7 to 9 being carried on.
const D::TestHandler D::kDefenceTestTable[kDefenceTests] = {
    &D::TestChallenger,       &D::TestAnswer<15>,       &D::TestAnswer<17>,
    &D::TestAnswer<16>,                                                      // 1..3
    &D::TestAnswer<18>,       &D::TestAnswer<20>,       &D::TestAnswer<19>,  // 4..6
    &D::TestStayUp<0>,        &D::TestStayUp<1>,        &D::TestStayUp<2>,   // 7..9
    &D::TestKeepDefence<7>,   &D::TestKeepDefence<8>,   &D::TestKeepDefence<9>,
    &D::TestMarkRunner<21>,   &D::TestMarkRunner<22>,   &D::TestMarkRunner<23>,
    &D::TestAnswer<28>,       &D::TestAnswer<27>,  // 16, 17
    &D::TestLostHandOver<15>, &D::TestLostHandOver<16>, &D::TestLostHandOver<17>,
    &D::TestLostHandOver<18>, &D::TestLostHandOver<19>, &D::TestLostHandOver<20>,
};

// Sets the taker to -1 before the other checks, so a refused kind never leaves an old slot behind.
// The handlers use attack and frame without testing them again; positions are not checked here,
// which is why StartSearch does it for attacking searches.
int32_t D::RunAttackTest(int32_t kind, const TestArgs& a) const {
    if (a.taker == nullptr) {
        return 0;
    }
    *a.taker = -1;
    if (kind < 0 || kind >= kAttackTests || a.attack == nullptr || a.frame == nullptr ||
        (a.frame->side != 0 && a.frame->side != 1)) {
        return 0;
    }
    return (this->*kAttackTestTable[kind])(kind, a);
}

// Same contract as RunAttackTest, with the defence record required too. The frame's side is still
// the attacking one here, so the handlers work on the players of side 1 - side.
int32_t D::RunDefenceTest(int32_t kind, const TestArgs& a) const {
    if (a.taker == nullptr) {
        return 0;
    }
    *a.taker = -1;
    if (kind < 0 || kind >= kDefenceTests || a.attack == nullptr || a.defence == nullptr ||
        a.frame == nullptr || (a.frame->side != 0 && a.frame->side != 1)) {
        return 0;
    }
    return (this->*kDefenceTestTable[kind])(kind, a);
}

// Goes from side to team through teamOfSide, since side and team number need not be equal. Null
// covers a bad side, a bad slot and an absent team alike, so the cost functions can drop such a
// slot with one test.
PkbPlayer* D::PlayerOf(const PkbSnapshot& frame, int32_t side, int32_t slot) const {
    if (side < 0 || side > 1 || slot < 0 || slot > 10) {
        return nullptr;
    }
    PkbTeam* team = views_.Team(frame.teamOfSide[side]);
    return team != nullptr ? team->GetPlayerBySlot(slot) : nullptr;
}

// ---- Continuity ----

int32_t D::KeptAttacker(int32_t kind, const TestArgs& a) const {
    // Gives the slot that held this kind in the previous frame, but only if he is still available
    // under the current attack record. Having no previous frame, no holder or an unavailable one
    // all give -1, which callers read as a need to search afresh.
    if (a.previous == nullptr) {
        return -1;
    }
    const PkbAttackCandidate* c = FindAttackCandidate(&a.previous->decision.record.attack, kind);
    if (c == nullptr || IsAttackerAvailable(c->slot, *a.attack, *a.frame, a.timings, c) == 0) {
        return -1;
    }
    return c->slot;
}

int32_t D::KeptDefender(int32_t kind, const TestArgs& a) const {
    if (a.previous == nullptr) {
        return -1;
    }
    const PkbDefenceCandidate* c = FindDefenceCandidate(&a.previous->decision.record.defence, kind);
    if (c == nullptr || IsDefenderAvailable(c->slot, *a.defence, *a.frame, a.timings) == 0) {
        return -1;
    }
    return c->slot;
}

// Shared entry check of the searches. It returns 1 when a search may run, even if no holder was
// kept, so callers must look at kept as well. Positions are demanded for attacking searches only;
// a defending search that reads them has to test them itself, as FindChallenger does.
int32_t D::StartSearch(int32_t* taker, int32_t kind, const TestArgs& a, bool defending,
                       bool continuity, int32_t* kept) const {
    *kept = -1;
    if (taker == nullptr) {
        return 0;
    }
    *taker = -1;
    if (a.frame == nullptr || a.attack == nullptr || (defending && a.defence == nullptr) ||
        (!defending && a.positions == nullptr) || (a.frame->side != 0 && a.frame->side != 1)) {
        return 0;
    }
    if (continuity) {
        *kept = defending ? KeptDefender(kind, a) : KeptAttacker(kind, a);
    }
    return 1;
}

// ---- Attacking rows ----

template <int32_t V>
int32_t D::TestRun(int32_t kind, const TestArgs& a) const {
    // Codes above 1000: the same vector in free mode 1.
    const int32_t code = V > 1000 ? V - 1000 : V;
    float ball[3];
    ToFrame(ball, a.frame->outcome.ball.position, a.frame->side);
    float v[3] = {0.0f, 0.0f, 0.0f};
    // The vector is chosen from the ball's x in the attacking side's own frame, and FindRunTaker
    // turns it back to pitch axes. Code 1101, for instance, takes vector 101 but searches in free
    // mode, without the run limit and without the angle and reach tests.
    RunVector(v, code, ball[0]);
    return FindRunTaker(a.taker, kind, v, 0, V > 1000 ? 1 : 0, 2.0f, a);
}

// The previous holder keeps the run outright, with no look at the vector or at who is better
// placed. Only when he is lost does a free-mode search choose a new runner.
template <int32_t V>
int32_t D::TestKeptRun(int32_t kind, const TestArgs& a) const {
    const int32_t kept = KeptAttacker(kind, a);
    if (kept >= 0) {
        return Out(a.taker, kept);
    }
    float v[3] = {0.0f, 0.0f, 0.0f};
    RunVector(v, V, 0.0f);
    return FindRunTaker(a.taker, kind, v, 0, 1, 2.0f, a);
}

template <int32_t Variant>
int32_t D::TestLineRun(int32_t kind, const TestArgs& a) const {
    return FindLineRunTaker(a.taker, kind, Variant, a);
}

int32_t D::TestWingRun(int32_t kind, const TestArgs& a) const {
    return FindWingRunTaker(a.taker, kind, a);
}

int32_t D::TestOverlap(int32_t kind, const TestArgs& a) const {
    return FindOverlapTaker(a.taker, kind, a);
}

int32_t D::TestForward(int32_t kind, const TestArgs& a) const {
    return FindForwardTaker(a.taker, kind, a);
}

int32_t D::TestReceiver(int32_t kind, const TestArgs& a) const {
    // With a previous frame only its holder may go on: a lost holder ends the task.
    if (a.previous != nullptr) {
        return Out(a.taker, KeptAttacker(kind, a));
    }
    // Without a previous frame the best rated available player is chosen once; later frames can
    // only confirm him or drop the task.
    return Out(a.taker, BestReceiver(a));
}

// Applies when the sides have swapped since the previous frame: the player who defended then
// attacks now, so his old defence slot is valid for the new attacking side. Row 29 needs a holder
// of defence kind 1 and an attack kind 15 that he was facing. An AttackKind of -1 drops that
// second condition.
template <int32_t DefenceKind, int32_t AttackKind>
int32_t D::TestWonHandOver(int32_t, const TestArgs& a) const {
    const PkbSnapshot* p = a.previous;
    if (p == nullptr || p->side != 1 - a.frame->side) {
        return 0;
    }
    if (AttackKind >= 0 && FindAttackCandidate(&p->decision.record.attack, AttackKind) == nullptr) {
        return 0;
    }
    const PkbDefenceCandidate* c = FindDefenceCandidate(&p->decision.record.defence, DefenceKind);
    // No earlier candidate is passed to the availability test, because the task he held was a
    // defensive one.
    if (c == nullptr ||
        IsAttackerAvailable(c->slot, *a.attack, *a.frame, a.timings, nullptr) == 0) {
        return 0;
    }
    return Out(a.taker, c->slot);
}

int32_t D::BestReceiver(const TestArgs& a) const {
    const int32_t side = a.frame->side, keeper = KeeperSlot(*a.frame, side);
    return Cheapest([&](int32_t p, float* cost, float*) {
        const PkbPlayer* player = PlayerOf(*a.frame, side, p);
        if (p == keeper || player == nullptr ||
            IsAttackerAvailable(p, *a.attack, *a.frame, a.timings, nullptr) == 0 ||
            sim_position_line(player->GetPositionCode()) == 3) {
            return false;
        }
        *cost = -player->GetBlendA();
        return true;
    });
}

// ---- Defending rows ----

int32_t D::TestChallenger(int32_t kind, const TestArgs& a) const {
    return FindChallenger(a.taker, kind, a);
}

int32_t D::BestDefender(const TestArgs& a) const {
    const int32_t side = 1 - a.frame->side, keeper = KeeperSlot(*a.frame, side);
    return Cheapest([&](int32_t p, float* cost, float*) {
        const PkbPlayer* player = PlayerOf(*a.frame, side, p);
        if (p == keeper || player == nullptr ||
            IsDefenderAvailable(p, *a.defence, *a.frame, a.timings) == 0 ||
            sim_position_line(player->GetPositionCode()) == 1) {
            return false;
        }
        *cost = -player->GetBlendB();
        return true;
    });
}

// Reads the current attack record, so the attack task has to be entered before this row is tried.
// Once it is there, the previous defender goes on if he is available, and otherwise the best rated
// one is picked.
template <int32_t AttackKind>
int32_t D::TestAnswer(int32_t kind, const TestArgs& a) const {
    if (FindAttackCandidate(a.attack, AttackKind) == nullptr) {
        return 0;
    }
    const int32_t kept = KeptDefender(kind, a);
    return Out(a.taker, kept >= 0 ? kept : BestDefender(a));
}

// The argument picks how close to the goal the ball must be for the row to apply. With the ball 20
// units away rows 7 and 8 can pass, while row 9 with its 18 can't.
template <int32_t Reach>
int32_t D::TestStayUp(int32_t kind, const TestArgs& a) const {
    static constexpr float kReach[3] = {120.00001f, 24.0f, 18.0f};
    return FindStayUpDefender(a.taker, kind, kReach[Reach], a);
}

// Looks up DefenceKind rather than the row's own kind, so row 10 carries on a defender who held
// kind 7. It needs the same side attacking as before, since after a swap the old defence slot
// would belong to the other team.
template <int32_t DefenceKind>
int32_t D::TestKeepDefence(int32_t, const TestArgs& a) const {
    if (a.previous == nullptr || a.previous->side != a.frame->side) {
        return 0;
    }
    return Out(a.taker, KeptDefender(DefenceKind, a));
}

template <int32_t AttackKind>
int32_t D::TestMarkRunner(int32_t kind, const TestArgs& a) const {
    const PkbAttackCandidate* runner = FindAttackCandidate(a.attack, AttackKind);
    if (runner == nullptr) {
        return 0;
    }
    // The kept marker comes before the checks on positions and the runner's slot, because
    // continuing needs neither. Only the fresh search measures distance.
    const int32_t kept = KeptDefender(kind, a);
    if (kept >= 0) {
        return Out(a.taker, kept);
    }
    if (a.positions == nullptr || runner->slot < 0 || runner->slot > 10) {
        return 0;
    }
    const int32_t side = 1 - a.frame->side, keeper = KeeperSlot(*a.frame, side);
    // Runner and defenders are compared at the moment of the action and in the same pitch axes, so
    // neither has to be turned. Squared distance gives the same order without a root.
    const float* r = a.positions->players[a.frame->side][runner->slot].atAction.position;
    return Out(a.taker, Cheapest([&](int32_t p, float* cost, float*) {
                   if (p == keeper || PlayerOf(*a.frame, side, p) == nullptr ||
                       IsDefenderAvailable(p, *a.defence, *a.frame, a.timings) == 0) {
                       return false;
                   }
                   *cost = FlatSquared(a.positions->players[side][p].atAction.position, r);
                   return true;
               }));
}

// Reverse of TestWonHandOver: after the sides swap, the player who held attack kind 15 to 20 goes
// over to the defensive rows 18 to 23, provided he is available as a defender.
template <int32_t AttackKind>
int32_t D::TestLostHandOver(int32_t, const TestArgs& a) const {
    const PkbSnapshot* p = a.previous;
    if (p == nullptr || p->side != 1 - a.frame->side) {
        return 0;
    }
    const PkbAttackCandidate* c = FindAttackCandidate(&p->decision.record.attack, AttackKind);
    if (c == nullptr || IsDefenderAvailable(c->slot, *a.defence, *a.frame, a.timings) == 0) {
        return 0;
    }
    return Out(a.taker, c->slot);
}

// ---- Searches ----

int32_t D::FindRunTaker(int32_t* taker, int32_t kind, const float vector[3], int32_t keeperAllowed,
                        int32_t freeMode, float margin, const TestArgs& a) const {
    // Continuity is switched off here because the previous holder is not taken outright. He
    // competes with the others, on a reduced cost, further down.
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, false, false, &kept) == 0) {
        return 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side;
    if (freeMode == 0) {
        const auto* tactics =
            dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
        // Counts the runs already in the attack record, with the count clamped to the array's 11
        // entries. With a limit of 2 and two runs entered, the row fails, so rows tried earlier
        // have first claim. Without the tactics service there is no limit.
        const int32_t n = std::clamp<int32_t>(a.attack->attackCount, 0, 11);
        int32_t runs = 0;
        for (int32_t i = 0; i < n; ++i)
            runs += PkbTacticsService::IsActionKindBelow8(a.attack->attack[i].kind) ? 1 : 0;
        if (tactics != nullptr && runs >= tactics->GetRunLimit(f.teamOfSide[S])) {
            return 0;
        }
    }
    // The holder of this run in the previous frame, while the ball goes to the same player.
    const PkbAttackCandidate* carried = nullptr;
    if (a.previous != nullptr && a.previous->outcome.target.pair == f.outcome.target.pair) {
        const PkbAttackCandidate* c =
            FindAttackCandidate(&a.previous->decision.record.attack, kind);
        if (c != nullptr && IsAttackerAvailable(c->slot, *a.attack, f, a.timings, c) != 0) {
            carried = c;
        }
    }
    const float k = pkbdecision::Sign(S);
    const float* B = f.outcome.ball.position;
    // The end point of the run in pitch axes. The vector is given in the attacking side's frame,
    // so x and z take the side's sign while height stays as it is.
    const float R[3] = {B[0] + vector[0] * k, B[1] + vector[1], B[2] + vector[2] * k};
    const int32_t d0 = Angle16(vector[0] * k, vector[2] * k);
    // With the margin of 2.0 the callers pass, the run must end at least 1 unit inside the pitch
    // edges. The comparisons are written negated so that a NaN coordinate is refused too.
    if (!(std::fabs(R[0]) <= PitchValue(5) * 0.5f - 3.0f + margin) ||
        !(std::fabs(R[2]) <= PitchValue(4) * 0.5f - 3.0f + margin)) {
        return 0;
    }
    // Players are ranked by distance to the middle of the run, not to its end, which favours
    // someone who is already along its path.
    const float M[3] = {(B[0] + R[0]) * 0.5f, 0.0f, (B[2] + R[2]) * 0.5f};
    const int32_t keeper = KeeperSlot(f, S);
    return Out(
        taker, Cheapest([&](int32_t p, float* cost, float*) {
            if (p == keeper && keeperAllowed == 0) {
                return false;
            }
            const bool isCarried = carried != nullptr && carried->slot == p;
            const PkbPlayer* player = PlayerOf(f, S, p);
            if (player == nullptr || IsAttackerAvailable(p, *a.attack, f, a.timings,
                                                         isCarried ? carried : nullptr) == 0) {
                return false;
            }
            // The factor works on squared distance, so it halves the real one: a holder 10 units
            // from M costs 25, the same as a rival at 5 units. This keeps the run from jumping
            // between players who are nearly level.
            const float q = isCarried ? 0.25f : 1.0f;
            const float* P = a.positions->players[S][p].atAction.position;
            if (freeMode == 0) {
                const int32_t angle = Angle16(P[0] - B[0], P[2] - B[2]);
                // The cast wraps the difference into half a turn either way. For angles 32000 and
                // -32000 the raw difference is 64000, which becomes -1536, a small turn across the
                // seam.
                const int32_t turn = static_cast<int16_t>(static_cast<uint16_t>(angle - d0));
                const float toRun = FlatSquared(P, R);
                const float targetZ = a.attack->slots[p].target[2] * k;
                // The allowed reach depends on whether the player's own target lies short of or
                // level with the run's end, or beyond it, measured in the attacking direction.
                const float r = player->GetMotion(targetZ <= R[2] * k ? 32 : 33);
                // The player must be within about 60 degrees of the run's direction as seen from
                // the ball, at least 2 units from its end and within reach r. The factor q applies
                // here too: with r at 12, a new runner may be 12 units away but the holder 24.
                if (std::abs(turn) > 10922 || toRun < 4.0f || !(q * toRun <= r * r)) {
                    return false;
                }
            }
            *cost = q * FlatSquared(P, M);
            return true;
        }));
}

int32_t D::FindLineRunTaker(int32_t* taker, int32_t kind, int32_t variant,
                            const TestArgs& a) const {
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, false, true, &kept) == 0 || kept >= 0) {
        // Kept is still -1 if StartSearch failed, so this one line covers both exits: the holder
        // goes on, or the search is refused. The wing, overlap, forward and stay-up searches use
        // the same pattern.
        return kept >= 0 ? Out(taker, kept) : 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side;
    float ball[3], line[3];
    ToFrame(ball, f.outcome.ball.position, S);
    ToFrame(line, a.positions->lines[1 - S].atAction.point, S);
    // Variant 0 looks around lane 2. Variants 1 and 2 take opposite lanes and swap with the ball's
    // side: at x = -4 variant 1 gets lane 3 and variant 2 lane 1, at x = 4 the reverse. Players up
    // to two lanes off still qualify.
    const int32_t lane = variant == 0 ? 2 : ((variant == 1) == (ball[0] <= 0.0f) ? 3 : 1);
    return Out(taker, OnsideRunner(a, [&](int32_t p, const float P[3], float* gap) {
                   *gap = line[2] - P[2];
                   return std::abs(a.attack->slots[p].zones[1] - lane) < 3;
               }));
}

// Common search for runs against the defending line. The callback fills in a distance and may turn
// the player down; GetMotion(25) is then taken off, so 8 units with a bonus of 3 beats 6 units
// with none. Players whose offside state is 2 are left out.
template <class Value>
int32_t D::OnsideRunner(const TestArgs& a, Value&& value) const {
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side, keeper = KeeperSlot(f, S);
    float reach = 0.0f;
    const int32_t best = Cheapest(
        [&](int32_t p, float* cost, float* v) {
            const PkbPlayerPlan& pose = a.positions->players[S][p];
            const PkbPlayer* player = PlayerOf(f, S, p);
            if (p == keeper || pose.atAction.offside == 2 || player == nullptr ||
                IsAttackerAvailable(p, *a.attack, f, a.timings, nullptr) == 0) {
                return false;
            }
            float P[3];
            ToFrame(P, pose.atAction.position, S);
            if (!value(p, P, v)) {
                return false;
            }
            *cost = *v - player->GetMotion(25);
            return true;
        },
        &reach);
    // The limit is tested on the winner alone and on his plain distance without the bonus. If he
    // fails, nobody takes the run, even if a dearer player would have been in reach.
    return best >= 0 && reach <= PlayerOf(f, S, best)->GetMotion(26) ? best : -1;
}

int32_t D::FindWingRunTaker(int32_t* taker, int32_t kind, const TestArgs& a) const {
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, false, true, &kept) == 0 || kept >= 0) {
        return kept >= 0 ? Out(taker, kept) : 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side;
    float line[3];
    ToFrame(line, a.positions->lines[1 - S].atAction.point, S);
    // The two target points lie on the defending line, 5 units in from each touchline. A player is
    // measured to the point on his own half of the pitch, with x = 0 counted as right, so no one
    // is sent across.
    const float wx = PitchValue(5) * 0.5f - 5.0f;
    const float right[3] = {wx, 0.0f, line[2]}, left[3] = {-wx, 0.0f, line[2]};
    return Out(taker, OnsideRunner(a, [&](int32_t, const float P[3], float* h) {
                   *h = Flat(P, P[0] < 0.0f ? left : right);
                   return true;
               }));
}

int32_t D::FindOverlapTaker(int32_t* taker, int32_t kind, const TestArgs& a) const {
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, false, true, &kept) == 0 || kept >= 0) {
        return kept >= 0 ? Out(taker, kept) : 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side;
    float ball[3], line[3];
    ToFrame(ball, f.outcome.ball.position, S);
    ToFrame(line, a.positions->lines[1 - S].atAction.point, S);
    const float hw = PitchValue(5) * 0.5f;
    const int32_t keeper = KeeperSlot(f, S);
    float d = 0.0f;
    const int32_t best = Cheapest(
        [&](int32_t p, float* cost, float* value) {
            float P[3];
            ToFrame(P, a.positions->players[S][p].atAction.position, S);
            const PkbPlayer* player = PlayerOf(f, S, p);
            // An overlap starts from behind the ball and not beyond the defending line, both in
            // the attacking frame, so that the runner comes past the ball from the rear.
            if (p == keeper || !(P[2] <= line[2]) || !(P[2] < ball[2]) || player == nullptr ||
                IsAttackerAvailable(p, *a.attack, f, a.timings, nullptr) == 0) {
                return false;
            }
            // The goal of the run is the touchline on the player's own side, level with the ball.
            // Unlike the other searches, GetMotion(21) is added to the distance, so a higher value
            // makes him less likely to be chosen.
            const float touch[3] = {P[0] <= 0.0f ? -hw : hw, 0.0f, ball[2]};
            *value = Flat(P, touch);
            *cost = *value + player->GetMotion(21);
            return true;
        },
        &d);
    return Out(taker, best >= 0 && d <= PlayerOf(f, S, best)->GetMotion(22) ? best : -1);
}

int32_t D::FindForwardTaker(int32_t* taker, int32_t kind, const TestArgs& a) const {
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, false, true, &kept) == 0 || kept >= 0) {
        return kept >= 0 ? Out(taker, kept) : 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side;
    const float* g = a.attack->region;  // zmin, zmax, xmin, xmax
    const float c0[3] = {(g[2] + g[3]) * 0.5f, 0.0f, (g[0] + g[1]) * 0.5f};
    // Two points of the region are used: the middle of its far edge ranks the players, and its
    // centre decides whether the winner is close enough.
    const float c1[3] = {(g[2] + g[3]) * 0.5f, 0.0f, g[1]};
    const int32_t keeper = KeeperSlot(f, S);
    float reach = 0.0f;
    const int32_t best = Cheapest(
        [&](int32_t p, float* cost, float* value) {
            const int32_t band = a.attack->slots[p].zones[2];
            const PkbPlayer* player = PlayerOf(f, S, p);
            if (p == keeper || (band != 2 && band != 3) || player == nullptr ||
                IsAttackerAvailable(p, *a.attack, f, a.timings, nullptr) == 0) {
                return false;
            }
            float P[3];
            ToFrame(P, a.positions->players[S][p].atAction.position, S);
            const float dx = c1[0] - P[0], dz = c1[2] - P[2];
            // Depth counts against a player short of the far edge and for one beyond it. With dx =
            // 5, a dz of 3 gives the root of 34, about 5.8, while a dz of -3 gives the root of 16,
            // which is 4. A negative sum is treated as 0 before the root.
            const float s =
                dz > 0.0f ? dx * dx + dz * dz : (dz < 0.0f ? dx * dx - dz * dz : dx * dx);
            const float e = s > 0.0f ? std::sqrt(s) : 0.0f;
            *cost = e - player->GetMotion(23);
            *value = Flat(P, c0);
            return true;
        },
        &reach);
    return Out(taker, best >= 0 && reach <= PlayerOf(f, S, best)->GetMotion(24) ? best : -1);
}

int32_t D::FindStayUpDefender(int32_t* taker, int32_t kind, float distance,
                              const TestArgs& a) const {
    int32_t kept = -1;
    if (StartSearch(taker, kind, a, true, true, &kept) == 0 || kept >= 0) {
        return kept >= 0 ? Out(taker, kept) : 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t S = f.side, side = 1 - S;
    float ball[3];
    ToFrame(ball, f.outcome.ball.position, S);
    const float gw = PitchValue(10) * 0.5f;
    // The nearer post, taken from the side of the ball. A ball between the posts is measured
    // straight to the goal line, otherwise to that post: with gw at 3, a ball at x = 6 and 4 units
    // from the line is 5 away.
    const float post[3] = {ball[0] > 0.0f ? gw : (ball[0] < 0.0f ? -gw : 0.0f), 0.0f,
                           PitchValue(4) * 0.5f};
    const float toGoal =
        std::fabs(ball[0]) <= std::fabs(post[0]) ? std::fabs(ball[2] - post[2]) : Flat(ball, post);
    const PkbTeamState* ts = views_.TeamState(f.teamOfSide[side]);
    if (!(toGoal <= distance) || ts == nullptr) {
        return 0;
    }
    const int32_t keeper = KeeperSlot(f, side);
    // The furthest-forward formation place: only places above the smallest normal float.
    return Out(taker, Cheapest([&](int32_t p, float* cost, float*) {
                   if (p == keeper || IsDefenderAvailable(p, *a.defence, f, a.timings) == 0) {
                       return false;
                   }
                   // The lineup slot gives the formation place when it is valid; otherwise the
                   // player's own slot stands in.
                   const int32_t lineup = a.defence->slots[p].slot;
                   float place[2];
                   ts->GetFormationPoint(lineup >= 0 && lineup <= 10 ? lineup : p, place);
                   *cost = -place[1];
                   return place[1] > FLT_MIN;
               }));
}

int32_t D::FindChallenger(int32_t* taker, int32_t kind, const TestArgs& a) const {
    int32_t kept = -1;
    // No holder is kept: the challenger is chosen anew in each frame. Positions need their own
    // test here, since StartSearch asks for them only when attacking.
    if (StartSearch(taker, kind, a, true, false, &kept) == 0 || a.positions == nullptr) {
        return 0;
    }
    const PkbSnapshot& f = *a.frame;
    const int32_t side = 1 - f.side;
    // The previous marker of the ball's player is not sent to challenge him.
    int32_t excluded = -1;
    // The marker is looked up by the target of the ball, and by the second player only if the
    // target had no threat entry. With no previous frame nobody is excluded.
    if (a.previous != nullptr) {
        const PkbDecisionRecord& r = a.previous->decision.record;
        const PkbThreat* t = FindThreatByAttacker(f.outcome.target.pair, a.previous, &r);
        if (t == nullptr && f.outcome.second.pair.IsPlayer()) {
            t = FindThreatByAttacker(f.outcome.second.pair, a.previous, &r);
        }
        excluded = t != nullptr ? t->marker : -1;
    }
    const auto* tactics =
        dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
    float ball[3];
    ToFrame(ball, f.outcome.ball.position, side);
    const bool ahead = tactics != nullptr && ball[2] > tactics->GetLineDepth(f.teamOfSide[side]);
    float G[3], Gd[3];
    GetGoalSidePoint(G, &f);
    ToFrame(Gd, G, side);
    float g[2] = {0.0f, 0.0f};
    bool useG = false;
    if (views_.pitch != nullptr) {
        PkbVec3 v{};
        views_.pitch->VectorToGoalNeg(&v, PkbVec3{Gd[0], Gd[1], Gd[2]});
        const float len2 = v.x * v.x + v.z * v.z;
        // The direction is normalised only when the vector is longer than 1 unit, which avoids
        // dividing by a length near zero. Otherwise the target correction below is skipped.
        if (len2 > 1.0f) {
            const float len = std::sqrt(len2);
            g[0] = v.x / len;
            g[1] = v.z / len;
            useG = true;
        }
    }
    const int32_t best = Cheapest([&](int32_t p, float* cost, float*) {
        const PkbPlayer* player = PlayerOf(f, side, p);
        if (player == nullptr) {
            return false;
        }
        // Reach is tested on the plain distance to G, before the corrections, so a favourable
        // target can't bring in a player who is too far away.
        float t = Flat(a.positions->players[side][p].atAction.position, G);
        if (!(t <= player->GetMotion(28))) {
            return false;
        }
        if (ahead) {
            const int32_t lineup = a.defence->slots[p].slot;
            const PkbPlayer* own = PlayerOf(f, side, lineup >= 0 && lineup <= 10 ? lineup : p);
            if (own == nullptr || own->GetLine() == 0 || own->GetLine() == 1) {
                return false;
            }
        }
        if (useG) {
            float target[3];
            ToFrame(target, a.defence->slots[p].target, side);
            // Projects the offset of the player's own target from the goal-side point onto the
            // unit direction. The result shifts his cost by at most 8: a projection of 12 adds 8,
            // and one of -3 takes off 3.
            const float dot = (target[0] - Gd[0]) * g[0] + (target[2] - Gd[2]) * g[1];
            t += std::clamp(dot, -8.0f, 8.0f);
        }
        *cost = t - player->GetMotion(27);
        return true;
    });
    // The exclusion comes after the search, so if the previous marker is the best choice the row
    // fails and the runner-up is not sent instead.
    return Out(taker, best == excluded ? -1 : best);
}
