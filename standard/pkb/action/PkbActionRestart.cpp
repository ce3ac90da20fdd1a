// Restart set-up, dead-ball classification and the shoot-out kick record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeam.h"

namespace {

// Mirroring negates x and z together, a half turn about the vertical axis, so one stored point
// serves both ends: (10, 0, 40) becomes (-10, 0, -40). Height is left alone.
void SetSpot(float out[3], const PkbVec3& p, bool mirror) {
    out[0] = mirror ? -p.x : p.x;
    out[1] = p.y;
    out[2] = mirror ? -p.z : p.z;
}

// Exactly zero stays zero, which keeps a corner taken from the zero fallback at the origin. A
// value smaller in size than d would cross zero, so d has to stay below the coordinates passed in.
float TowardsZero(float v, float d) {
    return v > 0 ? v - d : (v < 0 ? v + d : v);
}

// Anything but 0 or 1 gives -1, so an unknown side stays unknown instead of turning into a real
// one.
int32_t Other(int32_t side) {
    return side == 0 ? 1 : (side == 1 ? 0 : -1);
}

// Depth zone of a position in a side's frame: 0 own quarter .. 3 the final zone.
int32_t DepthZone(float length, float z) {
    // Shifts z so that the side's own goal line is 0 and the far one is length. With a length of
    // 100 the zones change at z = -20, 15 and 35, and a ball behind the own goal line still counts
    // as zone 0.
    const float zz = z + length * 0.5f;
    if (zz >= 0.85f * length)
        return 3;
    if (zz >= (0.85f - 0.2f) * length)
        return 2;
    if (zz >= 0.3f * length)
        return 1;
    return 0;
}

}  // namespace

// Turns a dead-ball record into the kind, period, counters, time, spot and side of the restart.
// The result is built in a local and copied out at the end, so a null target or a code outside 0
// to 13 leaves the caller's data untouched.
void PkbActionSystem::SetupRestart(PkbRestartSetup* setup, const PkbDeadBallRecord& r) const {
    // The unsigned cast makes negative codes very large, so a single comparison rejects both ends
    // of the range.
    if (setup == nullptr || static_cast<uint32_t>(r.code) > 13u)
        return;
    const PkbPitch* pitch = views_.pitch;
    const PkbMatchClock* clock = views_.clock;
    const PkbVec3 zero{};
    const PkbVec3& centre = pitch != nullptr ? pitch->centre : zero;
    const PkbVec3& spotPos = pitch != nullptr ? pitch->spotPos : zero;
    const float L = PitchValue(4), W = PitchValue(5);
    // Codes 2 to 11 keep the record's period, counters and time from here and fill in the rest;
    // the other codes replace the whole struct.
    PkbRestartSetup s{-1, r.period, r.counterA, r.counterB, r.time, {0, 0, 0}, -1};
    auto kickoffEnd = [clock](int32_t period) {
        return clock != nullptr ? clock->GetKickoffEnd(period) : -1;
    };
    switch (r.code) {
        case 0:
            s = {0, 0, -1, -1, 0.0f, {0, 0, 0}, kickoffEnd(0)};
            SetSpot(s.spot, centre, false);
            break;
        // End of a period: picks the next one. Period 0 leads to 1, 1 to 2 if extra time is
        // allowed and otherwise to the kicks, 2 to 3, and 3 to the kicks through the default.
        // Periods 4 and 5 alternate.
        case 1: {
            const PkbClockRecord* cr = clock != nullptr ? clock->GetRecord() : nullptr;
            // Chooses which of the two shoot-out periods opens the kicks; without a clock record
            // it is 5.
            const int32_t shootout = (cr == nullptr || cr->shootoutFirstSide != 0) ? 5 : 4;
            int32_t next = shootout;
            switch (r.period) {
                case 0:
                    next = 1;
                    break;
                case 1:
                    next = (clock != nullptr && clock->ExtraTimeAllowed()) ? 2 : shootout;
                    break;
                case 2:
                    next = 3;
                    break;
                case 4:
                    next = 5;
                    break;
                case 5:
                    next = 4;
                    break;
                default:
                    break;
            }
            // Although the method is const, this writes to the shared statistics record, so
            // calling it with code 1 has a lasting effect. Leaving period 1 can raise either flag,
            // leaving period 3 just the shoot-out one.
            if ((r.period == 1 || r.period == 3) && views_.stats != nullptr) {
                if (PkbStatsRecord* stats = views_.stats->GetRecord()) {
                    if (next == 2)
                        stats->extraTimeFlag = 1;
                    else if (next == 4 || next == 5)
                        stats->shootoutFlag = 1;  // after extra time too: the kicks are played
                }
            }
            // The kicks start with both counters at 0 and the ball on the penalty spot of the
            // kicking side's target end; other periods start from the centre with counters of -1.
            const bool kicks = next == 4 || next == 5;
            s = {kicks ? 5 : 0, next,      kicks ? 0 : -1,  kicks ? 0 : -1,
                 0.0f,          {0, 0, 0}, kickoffEnd(next)};
            if (kicks)
                SetSpot(s.spot, spotPos, s.side == 1);
            else
                SetSpot(s.spot, centre, false);
            break;
        }
        case 2:
        case 3:
            s.kind = 0;
            // The classifier gives code 3 when the attacking side's team is 1 and code 2
            // otherwise, so passing 1 for code 2 and 0 for code 3 asks for the end of the opposing
            // team.
            s.side = clock != nullptr ? clock->GetEndOfSide(r.code == 2 ? 1 : 0, r.period) : -1;
            SetSpot(s.spot, centre, false);
            break;
        case 4:
        case 5: {
            s.kind = 2;
            s.side = Other(r.first.side);
            // The stored corners fit side 0 as the taker. If side 0 touched the ball last, side 1
            // takes the kick and the point is mirrored.
            const PkbVec3& corner =
                pitch == nullptr ? zero
                                 : (r.code == 4 ? pitch->cornerRightPos : pitch->cornerLeftPos);
            SetSpot(s.spot, corner, r.first.side == 0);
            // Moves the ball 0.2 in from both lines: a corner at (34, 50) becomes (33.8, 49.8).
            s.spot[0] = TowardsZero(s.spot[0], 0.2f);
            s.spot[2] = TowardsZero(s.spot[2], 0.2f);
            break;
        }
        case 6:
        case 7: {
            s.kind = 3;
            s.side = Other(r.first.side);
            const float c = PitchValue(9) * 0.5f, g = PitchValue(8);
            // The point lies in front of the goal line at negative z, side 0's end, with code 6 on
            // positive x and code 7 on negative x. With L = 100 and g = 5, z is -45, or 45 once
            // mirrored for side 1.
            const PkbVec3 p{r.code == 6 ? c : -c, 0.0f, g - L * 0.5f};
            SetSpot(s.spot, p, r.first.side == 0);
            break;
        }
        case 8: {
            s.kind = 1;
            s.side = Other(r.first.side);
            // Only the sign of the exit x matters: the ball is placed 1 beyond the touchline on
            // that side, and z is kept at least 1 short of both goal lines.
            const float sx = r.spot[0] > 0 ? 1.0f : (r.spot[0] < 0 ? -1.0f : 0.0f);
            s.spot[0] = sx * (W * 0.5f + 1.0f);
            s.spot[1] = 0.0f;
            s.spot[2] = std::clamp(r.spot[2], 1.0f - L * 0.5f, L * 0.5f - 1.0f);
            break;
        }
        case 9:
        case 11:
            s.kind = 4;
            s.side = Other(r.third.side);
            // The recorded position is already in pitch coordinates, so it is not mirrored; only
            // the height is reset to the ground.
            s.spot[0] = r.thirdPosition[0];
            s.spot[1] = 0.0f;
            s.spot[2] = r.thirdPosition[2];
            break;
        case 10:
            s.kind = 5;
            s.side = Other(r.third.side);
            // An offender on side 0 means side 1 takes the kick, so this mirrors in the same case
            // as the shoot-out test on s.side.
            SetSpot(s.spot, spotPos, r.third.side == 0);
            break;
        default: {  // 12, 13: a shoot-out kick taken
            const int32_t next = r.period == 4 ? 5 : 4;
            int32_t a = r.counterA, b = r.counterB;
            // b is the kick within a pair and a counts completed pairs: (0, 0) goes to (0, 1),
            // then to (1, 0). Counters outside their range start again at (0, 0).
            if (a >= 0 && (b == 0 || b == 1)) {
                b = 1 - b;
                if (b == 0)
                    ++a;
            } else {
                a = b = 0;
            }
            s = {5, next, a, b, 0.0f, {0, 0, 0}, kickoffEnd(next)};
            SetSpot(s.spot, spotPos, s.side == 1);
            break;
        }
    }
    *setup = s;
}

// Finds the first set role that belongs to a player of the other side out of possession, and the
// first in possession. The results are role indices, not players, and -1 means none, so the caller
// still has to check the pair stored at that index.
void PkbActionSystem::FoulRoles(const PkbActionChoice& c, int32_t* fouler, int32_t* fouled) {
    *fouler = *fouled = -1;
    for (int32_t i = 0; i < 8; ++i) {
        if (c.roleFlags[i] == 0)
            continue;
        const PkbRoleFlagRow* f = PkbRoleFlags::Row(i);
        if (f->player == 0)
            continue;
        const bool own = f->inPossession != 0;
        if (*fouler < 0 && !own && f->otherSide != 0)
            *fouler = i;
        if (*fouled < 0 && own)
            *fouled = i;
    }
}

// Works in two stages: nextCode first yields a stoppage code from 2 to 13 or none, then the clock
// may replace it with code 1. Returns 1 with a filled record, or 0 with the ball-in-play record.
int32_t PkbActionSystem::ClassifyDeadBall(PkbDeadBallRecord* out, const PkbSnapshot& previous,
                                          const PkbActionChoice& c, const PkbPositions& positions,
                                          const PkbPeriodRecord& period, int32_t side,
                                          const PkbActionState& action, float scaledTimeLeft,
                                          const PkbStepOutcome& outcome, int32_t nextCode,
                                          const uint8_t score[2]) const {
    (void)action;
    if (out == nullptr)
        return 0;
    PkbDeadBallRecord r = kPkbBallInPlay;
    const int32_t P = previous.side;
    // Multiplying x and z by s puts a position into the frame of the side that had the ball before
    // the action.
    const float s = P == 1 ? -1.0f : 1.0f;
    const bool shootout = period.period == 4 || period.period == 5;
    const PkbPitch* pitch = views_.pitch;
    const float halfLength = PitchValue(4) * 0.5f;
    const float* from = positions.ballAtAction.position;
    const PkbVec3 p{from[0], from[1], from[2]};
    const PkbVec3 q{outcome.ball.position[0], outcome.ball.position[1], outcome.ball.position[2]};
    switch (nextCode) {
        case 1: {
            const int32_t team = (P == 0 || P == 1) ? previous.teamOfSide[P] : -1;
            r.code = shootout ? 12 : (team == 1 ? 3 : 2);
            r.first = previous.afterHolder[0];
            r.second = previous.afterHolder[1];
            PkbVec3 exit = q;
            if (pitch != nullptr)
                pitch->ClampSegment(&exit, p, q);
            r.spot[0] = exit.x, r.spot[1] = exit.y, r.spot[2] = exit.z;
            break;
        }
        case 2:
        case 3: {
            r.first = previous.holder;
            PkbVec3 exit = q;
            if (pitch != nullptr && !pitch->ClampSegment(&exit, p, q)) {
                // The path may stop short of the boundary, in which case the same direction is
                // extended as a ray. The exit is reset to q first, so nothing left by the failed
                // call carries over.
                const PkbVec3 d{q.x - p.x, q.y - p.y, q.z - p.z};
                exit = q;
                pitch->ClampRay(&exit, p, d);
            }
            r.spot[0] = exit.x, r.spot[1] = exit.y, r.spot[2] = exit.z;
            if (shootout) {
                r.code = 13;
            } else if (std::fabs(exit.z) < halfLength) {
                // Strictly inside the goal lines means the ball left over a touchline; an exit
                // exactly on the goal line falls to the corner and goal-kick codes below.
                r.code = 8;
            } else {
                const float m = nextCode == 2 ? s : -s;
                // Subtracting 1 picks the x half and subtracting 2 picks the end. With m = 1, an
                // exit at (10, 50) gives 7 and (-10, 50) gives 6, both goal kicks, while (10, -50)
                // gives 5 and (-10, -50) gives 4, both corners. nextCode 3 flips m, which swaps
                // the two ends.
                r.code = 7 - (exit.x * m <= 0.0f ? 1 : 0) - (exit.z * m <= 0.0f ? 2 : 0);
            }
            break;
        }
        case 4: {
            int32_t third = -1, first = -1;
            FoulRoles(c, &third, &first);
            // Without a player of the other side in the action nobody fouled: no stoppage, as
            // a free kick needs the side that committed the foul.
            if (third < 0 || !c.roles[third].IsPlayer())
                break;
            r.third = c.roles[third];
            r.first = first >= 0 ? c.roles[first] : PkbPair{-1, -1};
            // The foul's sanction, which the teams and the statistics apply.
            r.sanction = c.tail.sanction;
            std::memcpy(r.thirdPosition, from, sizeof r.thirdPosition);
            // The box test is made in the frame of side P, so with P = 1 a foul at (10, 0, -45) is
            // tested as (-10, 0, 45). Without a pitch the result is a free kick.
            const PkbVec3 mirrored{from[0] * s, from[1], from[2] * s};
            r.code = (pitch != nullptr && pitch->IsInPenaltyBoxPos(mirrored)) ? 10 : 9;
            break;
        }
        case 5: {
            PkbPair offender = c.offside;
            // If the action names no offender, the filled slot with the highest number on side P
            // stands in. If that side has none either, play goes on.
            if (!offender.IsPlayer() && (P == 0 || P == 1)) {
                offender = kPkbNoPair;
                PkbTeam* team = TeamOnSide(previous, P);
                for (int32_t slot = 10; team != nullptr && slot >= 0; --slot) {
                    if (team->GetPlayerBySlot(slot) != nullptr) {
                        offender = {P, slot};
                        break;
                    }
                }
            }
            if (offender.IsPlayer()) {
                r.code = 11;
                r.third = offender;
                std::memcpy(r.thirdPosition,
                            positions.players[offender.side][offender.slot].now.position,
                            sizeof r.thirdPosition);
            }
            break;
        }
        case 6:
            r.first = previous.holder;
            r.code = 13;
            break;
        default:
            break;
    }
    // Taken before the clock check, because the whistle rules below differ between a stopped and a
    // running ball.
    const bool stopped = r.code >= 0 && r.code <= 13;

    // End of the period.
    const PkbMatchClock* clock = views_.clock;
    if (clock != nullptr && clock->GetRecord() != nullptr) {
        const int32_t state[4] = {period.period, period.counterA, period.counterB, 0};
        const uint8_t g0 = score != nullptr ? score[0] : 0, g1 = score != nullptr ? score[1] : 0;
        const bool over = clock->IsOverAfter(state, g0, g1);
        // o is the time that must pass beyond the period length before the whistle, so a larger
        // value delays the end.
        float o = over ? 3600.0f : 900.0f;
        const int32_t winner = clock->DecideTie(g0, g1, 0, 0);
        int32_t u = -1;
        for (int32_t k = 0; k < 2 && winner >= 0; ++k) {
            // Turns the winning team into the side it plays on in this snapshot; u stays -1 when
            // there is no winner.
            if (previous.teamOfSide[k] == winner)
                u = k;
        }
        const PkbActionKindRow* row = PkbActionKindTable::Row(c.tail.actionKind);
        bool whistle = !shootout && row != nullptr && row->byteD != 0;
        int32_t refSide = side;
        if (stopped) {
            PkbRestartSetup next = kPkbNoRestart;
            // A trial call made just to learn who restarts. The codes set above run from 2 to 13,
            // so it does not reach the statistics writes of code 1.
            SetupRestart(&next, r);
            refSide = next.side;
        }
        const float mz = refSide == 1 ? -q.z : q.z;
        switch (DepthZone(PitchValue(4), mz)) {
            case 0:
                // Given the starting values, this comes to 1800 if the match would go on. If it
                // would be over, it is 3600 when the other side is winning and 9000 otherwise.
                o = over ? std::max(o, u == Other(side) ? 1800.0f : 9000.0f) : std::max(o, 1800.0f);
                break;
            case 2:
                if (!stopped && u != side) {
                    // Only once the ball has moved back towards the own goal by more than 1.
                    const float back =
                        (side == 1 ? -1.0f : 1.0f) * (q.z - previous.outcome.ball.position[2]);
                    whistle = whistle && back < -1.0f;
                }
                break;
            case 3:
                // With a running ball in the final zone the period cannot end. A stoppage there,
                // such as a corner for the attacking side, waits 3600, or 9000 if the match would
                // be over.
                if (stopped)
                    o = std::max(o, over ? 9000.0f : 3600.0f);
                else
                    whistle = false;
                break;
            default:
                break;
        }
        // The end of the period takes priority over a stoppage found above, and the spot becomes
        // the ball's position at the action.
        if (whistle && period.time >= clock->GetPeriodLength(period.period) + o) {
            r.code = 1;
            r.first = previous.holder;
            std::memcpy(r.spot, from, sizeof r.spot);
        }
    }
    if (!(r.code >= 0 && r.code <= 13)) {
        *out = kPkbBallInPlay;
        return 0;
    }
    r.period = period.period;
    r.counterA = period.counterA;
    r.counterB = period.counterB;
    // The record carries the time including scaledTimeLeft, while the whistle test above uses the
    // period time without it.
    r.time = period.time + scaledTimeLeft;
    *out = r;
    return 1;
}

// Settles the result of a shoot-out kick once. The call that sets it still returns 0; 1 comes on a
// later call, when the settled aim is passed back in as previous.
int32_t PkbActionSystem::UpdateSetPieceAim(PkbSetPieceAim* out, const PkbSetPieceAim& previous,
                                           const PkbSnapshot& snapshot) const {
    if (out == nullptr)
        return 0;
    *out = previous;
    // A result from 0 to 3 is final, so later snapshots cannot overwrite it.
    if (out->result >= 0 && out->result <= 3)
        return 1;
    const PkbActionState& a = snapshot.action;
    const int32_t kind = a.tail.actionKind;
    if (snapshot.deadBall.code == 13) {
        // These kinds settle only in clock modes 1 and 2; in other modes the result stays open for
        // a later call.
        if (kind >= 13 && kind <= 15) {
            if (a.clockMode == 1)
                out->result = a.tail.variant == 3 ? 3 : 2;
            else if (a.clockMode == 2)
                out->result = 0;
        } else if (kind == 16 || kind == 17) {
            out->result = 1;
        } else if (kind == 18) {
            out->result = 0;
        }
    } else if (snapshot.deadBall.code == 12) {
        // The classifier gives code 12 for a goal during the shoot-out, so the action kind is not
        // consulted.
        out->result = 0;
    }
    // The aim's motion list and zone are the play planner's; they stay unknown until it is in
    // place.
    return 0;
}
