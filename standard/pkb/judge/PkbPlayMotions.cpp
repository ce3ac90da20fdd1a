// The play planner's motion choice: the start, ball target and receive point of a play's
// motion, the motion itself from the motion list sets, the search for any motion of a play,
// the special skills that fit a play with their motions, and the reaction after a foul.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/judge/PkbSkillSystem.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using P = PkbPlayPlanner;

namespace {

// 65536 / (2 pi), turning radians into angle units with 65536 to a full turn.
constexpr float kToAngle = 10430.378f;

// The angle is 0 along +z and grows towards +x, so dx = 1, dz = 0 gives about 16384, a quarter
// turn. The result lies within half a turn either way.
int32_t AngleOf(float dx, float dz) {
    return static_cast<int32_t>(std::atan2(dx, dz) * kToAngle);
}

// Distance on the ground plane; height is ignored.
float Flat(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// Rounds an angle difference to the nearest quarter turn, with sector 0 centred on straight ahead.
// For example 10000 >> 13 is 1, which gives sector 1, and -10000 >> 13 is -2, which gives -1 and
// wraps to sector 3. It relies on the right shift keeping the sign.
int32_t Sector4(int32_t d) {
    return (((d >> 13) + 1) >> 1) & 3;
}
// The same rounding in eighths of a turn: 10000 gives sector 1 and -10000 gives sector 7.
int32_t Sector8(int32_t d) {
    return (((d >> 12) + 1) >> 1) & 7;
}

// Id i of list l of play p's row in a set; -1 outside.
template <typename Row>
int32_t IdOf(const PkbTableHeader<Row>& set, int32_t p, int32_t l, int32_t i) {
    const Row* row = set.At(p);
    // The bounds come from the row type, because the sets differ in how many lists and ids a row
    // holds. Callers lean on the -1 and pass list or entry -1 to mean no candidate.
    constexpr int32_t lists = sizeof(Row::lists) / sizeof(Row::lists[0]);
    constexpr int32_t ids = sizeof(Row::lists[0].ids) / sizeof(Row::lists[0].ids[0]);
    if (row == nullptr || l < 0 || l >= lists || i < 0 || i >= ids)
        return -1;
    return row->lists[l].ids[i];
}

// The first valid id of play p's row of a set; -1 when none.
template <typename Row>
int32_t FirstValid(const PkbTableHeader<Row>& set, int32_t p) {
    const Row* row = set.At(p);
    if (row == nullptr)
        return -1;
    // Goes list by list in table order, so the result takes no account of direction or zone.
    for (const auto& list : row->lists)
        for (int16_t id : list.ids)
            if (P::ValidMotion(id))
                return id;
    return -1;
}

// The target rows that hand the ball to a receiver use the reach choice.
bool UsesReach(int32_t row) {
    return (row >= 5 && row <= 10) || row == 17 || row == 21;
}

}  // namespace

// The actor's side is translated to a team through the frame's teamOfSide before the slot lookup.
// The result may be null, and the callers here then fall back to neutral factors.
const PkbPlayer* P::ActorPlayer(const PkbPlanInput& in) const {
    if (in.frame == nullptr || !in.actor.IsPlayer())
        return nullptr;
    PkbTeam* team = views_.Team(in.frame->teamOfSide[in.actor.side]);
    return team != nullptr ? team->GetPlayerBySlot(in.actor.slot) : nullptr;
}

float P::KickFactorB(const PkbPlanInput& in, int32_t kind) const {
    const PkbPlayer* p = ActorPlayer(in);
    // Without a player the factor is a neutral 1.0.
    float f = p != nullptr ? p->GetKindFactorB(static_cast<int8_t>(kind)) : 1.0f;
    // A shot flagged as weak side keeps 80 percent of the factor, so 1.1 becomes 0.88.
    if (PkbKickKind::IsShot(kind) && in.frame != nullptr && in.frame->action.params.weakSide != 0)
        f *= 0.8f;
    return f;
}

// Fills a complete choice apart from the motion: the actor's present spot as the start, the target
// as the ball target. It returns 0 without touching the output when there is no output or the
// actor is no player, and FindAnyMotion and FoulMotion then build a blank choice themselves.
int32_t P::BasicMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                             const PkbPlanInput& in) const {
    if (out == nullptr || !in.actor.IsPlayer())
        return 0;
    *out = PkbMotionChoice{};
    // Stays -1 until a chooser finds a valid id, so a failed choice still reads as having no
    // motion.
    out->motion = -1;
    out->start[0] = in.position[0];
    out->start[1] = 0.0f;
    out->start[2] = in.position[2];
    out->startFacing = in.facing;
    out->anchor = 255;
    std::copy(target.position, target.position + 3, out->ballTarget);
    out->direction = target.facing;
    // Back to radians, to put the receive point one unit from the target in the direction it
    // faces. A facing of 16384 is a quarter turn and moves the point by +1 in x.
    const float a = static_cast<float>(target.facing) / kToAngle;
    out->receive[0] = target.position[0] + std::sin(a);
    out->receive[1] = target.position[1];
    out->receive[2] = target.position[2] + std::cos(a);
    // Stands until ReachMotionChoice replaces it with a kick speed.
    out->kickValue = FLT_MAX;
    return 1;
}

// Builds on the basic choice, then aims at the point where the receiver can meet the ball and
// works out the kick speed for it. The return value only says whether that point lies within the
// actor's near range; the output is filled in both cases, and StartMotionChoice depends on that.
int32_t P::ReachMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                             const PkbPlanInput& in) const {
    if (BasicMotionChoice(out, target, in) == 0)
        return 0;
    const int32_t kind = GetCodeKickKind(target.code);
    PkbPair receiver = kPkbNoPair;
    // The receiver is the participant with role 2; if several entries carry it, the last one
    // counts.
    for (int32_t i = 0; in.roles != nullptr && i < 4; ++i)
        if (in.roles[i].role == 2)
            receiver = in.roles[i].pair;
    float reach[3], kicker[3];
    if (receiver.IsPlayer() && ReceiverReach(reach, kicker, receiver, in) != 0) {
        std::copy(reach, reach + 3, out->receive);
        const float* R = in.positions->players[receiver.side][receiver.slot].now.position;
        PkbTeam* team = views_.Team(in.frame->teamOfSide[receiver.side]);
        const PkbPlayer* rp = team != nullptr ? team->GetPlayerBySlot(receiver.slot) : nullptr;
        const float v = rp != nullptr ? rp->GetMotion(0) : 0.0f;
        float busy = 0.0f, free = 0.0f;
        if (in.timings != nullptr) {
            busy = in.timings[receiver.side][receiver.slot].busy;
            // The receiver's free time is capped by the frame's first ball timing.
            free = std::min(in.timings[receiver.side][receiver.slot].idle, in.frame->ballTiming[0]);
        }
        float speed = FLT_MAX;
        SolveKick(&speed, in.position, R, reach, kind, v, busy, free, KickFactorB(in, kind));
        out->kickValue = speed;
    } else {
        // Without a reachable receiver the pass goes to the target itself, with a speed based on
        // the flat distance alone.
        std::copy(target.position, target.position + 3, out->receive);
        out->kickValue =
            PkbKickKind::Speed(kind, Flat(in.position, out->receive), KickFactorB(in, kind));
    }
    // Replaces the target's facing set by the basic choice. The choosers derive their direction
    // sector from this value, so it has to follow the final receive point.
    out->direction = AngleOf(out->receive[0] - in.position[0], out->receive[2] - in.position[2]);
    float nearRange = 0.0f, farRange = 0.0f;
    if (const PkbPlayer* p = ActorPlayer(in))
        p->ApplyKindFactor(&nearRange, &farRange, static_cast<int8_t>(kind));
    else
        PkbKickKind::DistanceRange(&nearRange, &farRange, kind, 1.0f);
    return Flat(in.position, out->receive) <= nearRange ? 1 : 0;
}

int32_t P::ZoneOfPlay(const PkbMotionChoice& c, const PkbPlanInput& in) const {
    return AimZone(in.position, c.ballTarget, c.ballTarget, in.facing, in.side);
}

// Shared first step of ChooseMotion and ChooseSkillMotion: fills the start, the points and the
// direction, and refuses rows outside the table or a missing frame.
bool P::StartMotionChoice(PkbMotionChoice* out, const PkbTarget& target,
                          const PkbPlanInput& in) const {
    const int32_t row = target.row;
    if (out == nullptr || row >= kRows || in.frame == nullptr)
        return false;
    const int32_t started =
        UsesReach(row) ? ReachMotionChoice(out, target, in) : BasicMotionChoice(out, target, in);
    // For reach rows a 0 may only mean that the receive point is too far, with the output filled
    // all the same, so they go on. The actor check comes first because without a player nothing
    // has been filled in.
    return in.actor.IsPlayer() && (started != 0 || UsesReach(row));
}

// The target row selects the motion list set, the play selects the row in that set, and the
// direction sector or aim zone selects the id in a list. It returns 1 only for a valid motion;
// after a 0 from the final check the rest of the choice is filled but the motion is still -1.
int32_t P::ChooseMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                        const PkbPlanInput& in) const {
    const int32_t row = target.row;
    if (!StartMotionChoice(out, target, in))
        return 0;
    const PkbSnapshot& f = *in.frame;
    const int32_t p = play;
    // The 16-bit cast wraps the difference to the short way round: direction 30000 against facing
    // -30000 is 60000, which becomes -5536 and falls in sector 0 rather than a sector behind.
    const int32_t d = static_cast<int16_t>(out->direction - in.facing);
    const int32_t s4 = Sector4(d), s8 = Sector8(d);
    const int32_t situation = f.decision.record.attack.situation;
    const bool aimValid = f.aim.result >= 0 && f.aim.result < 4;
    const int32_t aimList = f.aim.aim & 0xff;
    auto draw = [this]() { return views_.clock != nullptr ? views_.clock->RandFloat() : 0.0f; };
    // Draws a random number only when both ids are valid, so the random sequence depends on the
    // table contents. With one valid id that one is taken; with none the second comes back and the
    // validity check at the end rejects it.
    auto pickOne = [&](int32_t first, int32_t second) {
        const bool a = ValidMotion(first), b = ValidMotion(second);
        if (a && b)
            return draw() < 0.5f ? first : second;
        return a ? first : second;
    };
    const int32_t passFlags = (p == 45 || p == 46) ? 6 : (p == 11 ? 2 : 0);
    int32_t id = -1;
    uint8_t flags = 0;
    switch (row) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            id = IdOf(PkbMotionListSet::One(), p, 0, s8);
            flags = 2;
            break;
        case 5:
        case 7: {
            const PkbVec3 t{target.position[0], target.position[1], target.position[2]};
            const bool box = views_.pitch != nullptr && views_.pitch->IsInPenaltyBoxPos(t);
            const auto two = PkbMotionListSet::Two();
            // The third list is offered only for a target inside a penalty box.
            id = TwoWayPick(IdOf(two, p, 0, s4), IdOf(two, p, 1, s4),
                            box ? IdOf(two, p, 2, s4) : -1);
            flags = static_cast<uint8_t>(passFlags);
            break;
        }
        case 6:
            id = IdOf(PkbMotionListSet::Three(), p, 0, s4);
            flags = static_cast<uint8_t>(passFlags);
            break;
        case 8: {
            const auto four = PkbMotionListSet::Four();
            // A valid aim names the list directly, up to list 36; otherwise the general list 0 is
            // used.
            const int32_t n = aimValid && aimList <= 36 ? aimList : 0;
            const int32_t g = IdOf(four, p, n, s4);
            int32_t v = -1, w = -1;
            if (p >= 49 && p <= 52) {
                v = IdOf(four, p, 10, s4);
            } else if (views_.pitch != nullptr) {
                const PkbVec3 t{target.position[0], target.position[1], target.position[2]};
                // The extra lists come in within a quarter of the pitch length from the goal,
                // which is 26.25 on a pitch of 105.
                if (views_.pitch->DistanceToGoalPos(t) <= views_.pitch->GetLength() * 0.25f) {
                    const int32_t zone = ZoneOfPlay(*out, in);
                    if (zone == 0 || zone == 3 || zone == 6 || zone == 9)
                        v = IdOf(four, p, 1, s4);
                    w = IdOf(four, p, 2, s4);
                }
            }
            // A valid aim has already picked its list, so the alternatives are withdrawn and only
            // its id is offered.
            if (aimValid)
                v = w = -1;
            id = TwoWayPick(g, v, w);
            break;
        }
        case 9:
            id = IdOf(PkbMotionListSet::Four(), p, 3, s4);
            break;
        case 10: {
            const auto eight = PkbMotionListSet::Eight();
            id = pickOne(IdOf(eight, p, 0, s4), IdOf(eight, p, 1, s4));
            break;
        }
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            id = IdOf(PkbMotionListSet::Five(), p, 0, s4);
            flags = 2;
            break;
        case 16:
            id = IdOf(PkbMotionListSet::Five(), p, 1, s4);
            break;
        case 17:
        case 18:
        case 19: {
            // Shots use the aim zone as the entry; other kicks have a fixed one, 5 in situation 11
            // and 3 otherwise.
            const int32_t entry =
                PkbKickKind::IsShot(in.kickKind) ? ZoneOfPlay(*out, in) : (situation == 11 ? 5 : 3);
            int32_t list = 0;
            // Row 19 has its own list choice, and the branches below apply to rows 17 and 18 only.
            // An aim value below 8 overrides the default list in situation 14 for row 19 and in
            // situation 13 for the other two. Row 17 in situation 13 without a valid aim uses list
            // 4.
            if (row == 19)
                list = situation == 14 ? (aimValid && aimList < 8 ? aimList : 5)
                                       : (situation == 9 ? 1 : 2);
            else if (situation == 13)
                list = aimValid && aimList < 8 ? aimList : 4;
            else if (target.code == 22)
                list = 3;
            id = IdOf(PkbMotionListSet::Six(), p, list, entry);
            break;
        }
        case 20: {
            const int32_t index = (p == 24 || p == 25) ? 3 : 2;
            const auto seven = PkbMotionListSet::Seven();
            // The two candidates are the entry and its low bit: entries 3 and 1 for plays 24 and
            // 25, entries 2 and 0 for the others.
            const int32_t m = IdOf(seven, p, 0, index & 1), o = IdOf(seven, p, 0, index);
            id = pickOne(o, m);
            break;
        }
        default: {
            const auto seven = PkbMotionListSet::Seven();
            const int32_t list = situation == 12 ? 2 : 1;
            const int32_t m =
                PkbKickKind::IsShot(in.kickKind) ? ZoneOfPlay(*out, in) : (situation == 11 ? 5 : 3);
            // Reduces the entry to two groups: multiples of 3 up to 9 and values above 11 give 2,
            // the rest give 3. A kick that is no shot has 5 in situation 11 and so gets 3;
            // otherwise it has 3 and gets 2.
            const int32_t o = (m > 11 || m == 0 || m == 3 || m == 6 || m == 9) ? 2 : 3;
            // The partner entry is the low bit, 0 or 1. Plays 40 and 41 get -1, which leaves the
            // entry in o as their only candidate.
            const int32_t t = (p == 40 || p == 41) ? -1 : (o & 1);
            // These situations use entry 0 alone, so no random number is drawn for them.
            const bool single = situation == 13 || situation == 14 || situation == 20;
            const int32_t first = IdOf(seven, p, list, single ? 0 : t);
            const int32_t second = single ? -1 : IdOf(seven, p, list, o);
            id = pickOne(second, first);
            break;
        }
    }
    if (!ValidMotion(id))
        return 0;
    out->motion = static_cast<int16_t>(id);
    out->flags = flags;
    return 1;
}

// A fallback that takes the first valid motion for the play, whatever the direction or zone. With
// search set it goes on to related plays when the play itself has none. The output is filled even
// if nothing is found, then with motion -1.
int32_t P::FindAnyMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                         const PkbPlanInput& in, bool search) const {
    const int32_t row = target.row;
    if (out == nullptr || row >= kRows)
        return 0;
    // An actor who is no player does not end the search; the choice then carries only a motion and
    // its flags.
    if (BasicMotionChoice(out, target, in) == 0) {
        *out = PkbMotionChoice{};
        out->motion = -1;
        out->anchor = 255;
    }
    // Maps rows to the same list sets as ChooseMotion, so a change to one mapping has to be made
    // in the other. Rows that ChooseMotion would narrow to one list are searched through all lists
    // here.
    auto find = [row](int32_t p, uint8_t* flags) {
        *flags = 1;
        if (row <= 4) {
            *flags = 3;
            return FirstValid(PkbMotionListSet::One(), p);
        }
        if (row == 5 || row == 7)
            return FirstValid(PkbMotionListSet::Two(), p);
        if (row == 6)
            return FirstValid(PkbMotionListSet::Three(), p);
        if (row == 8 || row == 9)
            return FirstValid(PkbMotionListSet::Four(), p);
        if (row == 10)
            return FirstValid(PkbMotionListSet::Eight(), p);
        if (row >= 11 && row <= 16)
            return FirstValid(PkbMotionListSet::Five(), p);
        if (row >= 17 && row <= 19) {
            *flags = 3;
            return FirstValid(PkbMotionListSet::Six(), p);
        }
        return FirstValid(PkbMotionListSet::Seven(), p);
    };
    uint8_t flags = 0;
    int32_t id = find(play, &flags);
    if (!ValidMotion(id) && search) {
        // Plays with the same two participant roles stand in, in ascending order.
        const PkbPlayRow* own = PkbPlayTable::Row(play);
        // Stops at the first play with a valid motion, so the lowest matching play number wins.
        for (int32_t q = 0; own != nullptr && q < PkbMotionListSet::kRows && !ValidMotion(id);
             ++q) {
            const PkbPlayRow* r = PkbPlayTable::Row(q);
            if (q != play && r->roles[0] == own->roles[0] && r->roles[1] == own->roles[1])
                id = find(q, &flags);
        }
    }
    if (!ValidMotion(id))
        return 0;
    out->motion = static_cast<int16_t>(id);
    out->flags = flags;
    return 1;
}

// Chooses between target rows 5 and 6 for a pass to the receiver, or no pass at all, and hands the
// chosen row to RunTargetHandler. From E on the far choice applies, below F row 5, and between the
// two the opponents near the path decide. E, F and h are squared distances.
int32_t P::ChoosePassHeight(PkbTarget* out, const PkbPair& receiver, int32_t play,
                            const PkbPlanInput& in, bool flag) const {
    if (out == nullptr || in.frame == nullptr || in.positions == nullptr || !receiver.IsPlayer())
        return 0;
    const PkbPlayer* kicker = ActorPlayer(in);
    float n = 0.0f, far = 0.0f;
    if (kicker != nullptr)
        kicker->ApplyKindFactor(&n, &far, 5);
    // Three quarters of the kicker's near range, but at least 10 units: a near range of 20 gives
    // 15 squared, 225, and a range of 10 gives 56.25, raised to 100. Without a kicker the range is
    // 0 and E is 100.
    float E = std::max(0.75f * n * 0.75f * n, 100.0f);
    float F = 100.0f;
    bool lofted = false;
    if (play == 42) {
        lofted = true;
    } else if (play == 43 || play == 44 || (play >= 49 && play <= 52)) {
        // A fixed limit of 12 units for these plays.
        E = 144.0f;
    } else if (play == 46) {
        // E is held at or below 256, the value F gets here, so play 46 has no middle band and the
        // opponents are not counted for it.
        E = std::min(E, 256.0f);
        lofted = in.frame->decision.record.attack.situation != 13;
        F = 256.0f;
    }
    // The receiver's plan entry is in the attack record when he is on the frame's side, else in
    // the defence record.
    const PkbPlanSlot& entry = (receiver.side == in.frame->side ? in.frame->decision.record.attack
                                                                : in.frame->decision.record.defence)
                                   .slots[receiver.slot];
    // A receiver whose planned spot is within one unit of the kicker gets no pass, unless the flag
    // insists on one.
    if (!flag && Flat(entry.target, in.position) <= 1.0f)
        return 0;
    float reach[3], from[3];
    if (ReceiverReach(reach, from, receiver, in) == 0)
        return 0;
    const bool g = in.laneTest != nullptr && in.laneTest(in.laneContext, in.side, from, reach) != 0;
    // A positive lane test shrinks the distance at which row 5 is taken outright from 10 to 7
    // units. Play 46 is left out, which keeps its F at or above E.
    if (g && play != 46)
        F *= 0.49f;
    const float dx = reach[0] - from[0], dz = reach[2] - from[2];
    const float h = dx * dx + dz * dz;
    // The lofted row, or none: the ground pass is blocked or too long.
    const int32_t high = !lofted ? 6 : (flag ? 5 : -1);
    int32_t row = 5;
    if (h >= E) {
        row = high;
    } else if (h < F) {
        row = (h <= 1.0f && !flag) ? -1 : 5;
    } else {
        const float k = g ? 0.7f : 0.5f;
        const float T[3] = {(from[0] + reach[0]) * k, 0.0f, (from[2] + reach[2]) * k};
        // The squared radius of the circle searched for opponents: a quarter of the pass length,
        // or 0.4 of it after a positive lane test. For a pass of 11 units that is 2.75 or 4.4.
        const float r2 = h * (g ? 0.16f : 0.0625f);
        const int32_t other = 1 - (in.side == 1 ? 1 : 0);
        const PkbSidePlan& plan = other == in.frame->side ? in.frame->decision.record.attack
                                                          : in.frame->decision.record.defence;
        int32_t count = 0;
        for (int32_t slot = 0; slot < 11; ++slot) {
            // Slots not active in the plan do not count as opponents.
            if (plan.slots[slot].active == 0)
                continue;
            const float* q = in.positions->players[other][slot].now.position;
            const float ex = q[0] - T[0], ez = q[2] - T[2];
            if (ex * ex + ez * ez <= r2)
                ++count;
        }
        // Side 1 is mirrored so that the sign means the same for both sides. In the negative half
        // one opponent in the circle is enough to rule out row 5, elsewhere it takes two.
        const float tz = T[2] * (in.side == 1 ? -1.0f : 1.0f);
        row = count >= (tz < 0.0f ? 1 : 2) ? high : 5;
    }
    if (row < 0)
        return 0;
    // The handler gets a copy of the input in which the receiver is the only participant, with
    // role 2, the role ReachMotionChoice looks for. The array is local, so the copied input must
    // not be kept after the call.
    PkbRoleRef roles[4] = {{2, receiver}, kPkbNoRole, kPkbNoRole, kPkbNoRole};
    PkbPlanInput with = in;
    with.roles = roles;
    return RunTargetHandler(out, row, with);
}

namespace {

// The target rows of each skill kind 0..59, -1 for none.
struct SkillKindRows {
    int8_t rows[60][5];
};
constexpr SkillKindRows MakeSkillKindRows() {
    SkillKindRows t{};
    // Unused places have to be -1, because the zero from the initialisation would read as target
    // row 0.
    for (auto& r : t.rows)
        for (int8_t& v : r)
            v = -1;
    // A kind can have at most five rows. The table is built at compile time, so a longer list or a
    // kind outside 0..59 fails to compile.
    auto set = [&t](int32_t kind, std::initializer_list<int8_t> rows) {
        int32_t i = 0;
        for (int8_t r : rows)
            t.rows[kind][i++] = r;
    };
    for (int32_t k : {0, 24, 25, 26})
        set(k, {8, 9});
    for (int32_t k : {1, 2, 5, 6, 7, 8, 27, 28, 46, 48, 49, 50, 51, 52, 53, 55, 56})
        set(k, {8});
    set(3, {9});
    set(4, {9});
    set(9, {5, 6});
    set(10, {5});
    for (int32_t k : {11, 13, 45, 47})
        set(k, {6});
    set(12, {5, 8});
    for (int32_t k : {14, 15, 39, 54})
        set(k, {11, 12, 13, 14, 15});
    for (int32_t k : {16, 17, 18, 19, 20, 21, 22, 29, 30, 31, 40, 41, 42, 43, 44, 59})
        set(k, {0, 1, 2, 3, 4});
    set(32, {17, 18});
    set(33, {8, 9, 5, 6});
    set(37, {20});
    set(57, {11, 15});
    return t;
}
constexpr SkillKindRows kSkillKindRows = MakeSkillKindRows();

bool FitsRow(int32_t kind, int32_t row) {
    // Null for a kind outside the table, which then fits no row.
    const int8_t* rows = P::GetSkillKindRow(kind);
    for (int32_t i = 0; rows != nullptr && i < 5; ++i)
        if (rows[i] == row)
            return true;
    return false;
}

// A skill kind's list of a set, -1 for none: for the other side (the first map) or the acting
// side (the second).
struct KindList {
    int8_t kind;
    int8_t list;
};
template <int N>
int32_t ListOf(const KindList (&map)[N], int32_t kind) {
    for (const KindList& e : map)
        if (e.kind == kind)
            return e.list;
    // IdOf turns this -1 into an invalid id, so a kind without a list yields no motion.
    return -1;
}

constexpr KindList kOneOther[] = {{29, 6}, {31, 0}};
constexpr KindList kOneActing[] = {{16, 0}, {22, 0}, {59, 0}, {17, 5}, {18, 3},  {19, 4}, {20, 2},
                                   {21, 1}, {40, 7}, {41, 8}, {42, 9}, {43, 10}, {44, 11}};
constexpr KindList kTwoActing[] = {{9, 0}, {10, 0}, {12, 1}};
constexpr KindList kThreeActing[] = {{9, 0}, {11, 0}, {13, 1}, {45, 2}, {47, 3}};
// Kinds may share a list: 24 and 27 both use 11, and 2 and 4 both use 5.
constexpr KindList kFourActing[] = {{0, 0},   {25, 0},  {1, 4},   {2, 5},   {4, 5},   {3, 3},
                                    {5, 2},   {12, 2},  {6, 7},   {7, 6},   {8, 8},   {24, 11},
                                    {26, 12}, {27, 11}, {28, 15}, {46, 28}, {48, 29}, {49, 30},
                                    {50, 31}, {51, 32}, {52, 33}, {53, 34}, {55, 35}, {56, 36}};
constexpr KindList kFiveActing[] = {{14, 0}, {57, 0}, {15, 2}, {39, 3}, {54, 4}};

}  // namespace

const int8_t* P::GetSkillKindRow(int32_t kind) {
    return (kind >= 0 && kind < 60) ? kSkillKindRows.rows[kind] : nullptr;
}

// The counterpart of ChooseMotion for a skill: the set still follows the target row, but the list
// follows the skill kind and whether the player is on the acting side. Combinations without a
// list, and rows 10 and 19, leave the id at -1 and give 0.
int32_t P::ChooseSkillMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                             const PkbPlanInput& in, int32_t kind, int32_t sideFlag) const {
    const int32_t row = target.row;
    if (!StartMotionChoice(out, target, in))
        return 0;
    const bool acting = sideFlag != 0;
    const int32_t p = play;
    const int32_t d = static_cast<int16_t>(out->direction - in.facing);
    const int32_t s4 = Sector4(d), s8 = Sector8(d);
    const int32_t situation = in.frame->decision.record.attack.situation;
    auto pickOne = [this](int32_t first, int32_t second) {
        const bool a = ValidMotion(first), b = ValidMotion(second);
        if (a && b)
            return (views_.clock != nullptr ? views_.clock->RandFloat() : 0.0f) < 0.5f ? first
                                                                                       : second;
        return a ? first : second;
    };
    // The same entry rule as in ChooseMotion, evaluated only by the rows that need it.
    auto shotZone = [&]() {
        return PkbKickKind::IsShot(in.kickKind) ? ZoneOfPlay(*out, in) : (situation == 11 ? 5 : 3);
    };
    int32_t id = -1;
    uint8_t flags = 0;
    if (row <= 4) {
        id = IdOf(PkbMotionListSet::One(), p,
                  acting ? ListOf(kOneActing, kind) : ListOf(kOneOther, kind), s8);
        flags = 2;
    } else if (row == 5 || row == 7) {
        // On the other side only kind 33 has a motion here, from list 0; rows 6, 8 and 9 follow
        // the same rule.
        id = IdOf(PkbMotionListSet::Two(), p,
                  acting ? ListOf(kTwoActing, kind) : (kind == 33 ? 0 : -1), s4);
    } else if (row == 6) {
        id = IdOf(PkbMotionListSet::Three(), p,
                  acting ? ListOf(kThreeActing, kind) : (kind == 33 ? 0 : -1), s4);
    } else if (row == 8 || row == 9) {
        const auto four = PkbMotionListSet::Four();
        id = IdOf(four, p, acting ? ListOf(kFourActing, kind) : (kind == 33 ? 0 : -1), s4);
        // Kinds 24 and 26 have an alternative list: it stands in for an invalid first id, or
        // on a draw of 0.5 or more when both are valid.
        const int32_t alt = !acting ? -1 : (kind == 24 ? 13 : (kind == 26 ? 14 : -1));
        // Kind 24 pairs list 11 with 13 and kind 26 pairs list 12 with 14; other kinds have no
        // alternative and draw nothing.
        const int32_t other = alt >= 0 ? IdOf(four, p, alt, s4) : -1;
        if (ValidMotion(other)) {
            if (!ValidMotion(id))
                id = other;
            else if (views_.clock != nullptr && views_.clock->RandFloat() >= 0.5f)
                id = other;
        }
    } else if (row >= 11 && row <= 16) {
        if (acting)
            id = IdOf(PkbMotionListSet::Five(), p, ListOf(kFiveActing, kind), s4);
        flags = 2;
    } else if (row == 17 || row == 18) {
        if (!acting && kind == 32)
            id = IdOf(PkbMotionListSet::Six(), p, 0, shotZone());
    } else if (row == 20) {
        // Only the other side has skill motions for this row and the next. Both choose between an
        // entry and its low bit as ChooseMotion does.
        if (!acting) {
            const int32_t index = (p == 24 || p == 25) ? 3 : 2;
            const auto seven = PkbMotionListSet::Seven();
            id = pickOne(IdOf(seven, p, 0, index), IdOf(seven, p, 0, index & 1));
        }
    } else if (row == 21) {
        if (!acting) {
            const int32_t m = shotZone();
            const int32_t o = (m > 11 || m == 0 || m == 3 || m == 6 || m == 9) ? 2 : 3;
            const auto seven = PkbMotionListSet::Seven();
            id = pickOne(IdOf(seven, p, 1, o), IdOf(seven, p, 1, o & 1));
        }
    }
    if (!ValidMotion(id))
        return 0;
    out->motion = static_cast<int16_t>(id);
    out->flags = flags;
    return 1;
}

// Goes through the four participants and their five style codes and keeps the skills that the play
// allows, that suit the player's side and that have a motion with the same roles as the play's own
// motion. The output is indexed by side and filled from the front, up to five per side. It returns
// true when at least one was found.
bool P::ListSkillCandidates(PkbSkillCandidate out[2][5], const PkbTarget& target, int32_t play,
                            const PkbMotionChoice& own, const PkbPlanInput& in) const {
    if (out == nullptr)
        return false;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t e = 0; e < 5; ++e)
            out[s][e] = PkbSkillCandidate{};
    if (in.frame == nullptr || in.roles == nullptr || views_.teams[0] == nullptr ||
        views_.teams[1] == nullptr)
        return false;
    const PkbSnapshot& f = *in.frame;
    const int32_t r = target.row;
    const int32_t A = in.side;
    const bool shootout = f.period.period == 4 || f.period.period == 5;
    // The depth zone of the ball holder's position, seen from his side.
    int32_t u = -1;
    const PkbPair holder = f.outcome.target.pair;
    if (holder.IsPlayer() && in.positions != nullptr && views_.pitch != nullptr) {
        const float* at = in.positions->players[holder.side][holder.slot].now.position;
        // Side 1 is mirrored so that the depth zone is measured the same way for both sides.
        // Without a holder the zone stays -1 and the depth rule below does not apply.
        const float z = holder.side == 1 ? -at[2] : at[2];
        u = PkbDepthZone(z, views_.pitch->GetLength());
    }
    // Without a valid motion of the play's own this is null, and no candidate can pass the role
    // comparison below.
    const PkbMotionRow* ownRow =
        ValidMotion(own.motion) ? PkbOutcomeJudge::GetMotion(own.motion) : nullptr;
    int32_t counts[2] = {0, 0};
    for (int32_t i = 0; i < 4; ++i) {
        const PkbRoleRef& ref = in.roles[i];
        const int32_t h = ref.role;
        // Only roles below 7 can bring a skill, and role 3 cannot in periods 4 and 5.
        if (!ref.pair.IsPlayer() || h > 7 || h == 7 || (shootout && h == 3))
            continue;
        const int32_t l = ref.pair.side;
        PkbTeam* team = views_.Team(f.teamOfSide[l]);
        const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(ref.pair.slot) : nullptr;
        if (player == nullptr)
            continue;
        for (int32_t n = 0; n < 5; ++n) {
            const int32_t w = player->GetStyleCode(n);
            // A style code without a skill row is no skill.
            const PkbSkillRow* skill = w != 0 ? PkbSkillSystem::GetSkill(w) : nullptr;
            // The count check keeps the writes inside the five places of that side, since several
            // participants may belong to it.
            if (skill == nullptr || counts[l] >= 5)
                continue;
            const int32_t k = skill->kind;
            // Plays 42 and 46 and target code 22 rule out all skills; the tests below only narrow
            // this further.
            bool allowed = play != 42 && play != 46 && target.code != 22;
            if (k == 24 || k == 25 || k == 26 || k == 46 || k == 48)
                allowed = allowed && play >= 49 && play <= 51;
            if (k == 33)
                allowed = allowed && play == 0;
            if ((k == 16 || k == 22) && play == 6)
                allowed = false;
            // The player-state test flags of kind 58 are not kept: it is never listed.
            if (k == 58)
                allowed = false;
            // From action kind 13 on, the current choice must have a part for role 1 or 2 and also
            // for role 4 or 5. Below 13 nothing more is asked.
            if (k == 59 && f.choice.tail.actionKind >= 13) {
                const uint8_t* rf = f.choice.roleFlags;
                allowed = allowed && (rf[1] != 0 || rf[2] != 0) && (rf[4] != 0 || rf[5] != 0);
            }
            // These style codes are barred while the ball holder is in depth zones 0 to 2.
            if ((w == 18 || (w >= 20 && w <= 22)) && u >= 0 && u <= 2)
                allowed = false;
            if (!allowed)
                continue;
            const int32_t mode = skill->sideMode;
            // Side mode 1 admits the acting side, 2 the other side and 3 both; kind 38 is exempt
            // from this test.
            if (k != 38 && !(mode == 3 || (mode == 1 && l == A) || (mode == 2 && l != A)))
                continue;
            PkbSkillPlan plan = own;
            // These kinds keep the play's own motion, so no skill list is consulted.
            if (k == 38 || (k == 30 && r >= 0 && r <= 7)) {
                plan = own;
            } else if (k == 58 || k == 59) {
                static_assert(sizeof(PkbSkillPlan) <=
                              sizeof(PkbActionChoice::motion) + sizeof(PkbActionChoice::params));
                // Copies raw bytes starting at the current choice's motion and possibly running on
                // into its params, so the two members must stay adjacent and in this order.
                std::memcpy(&plan, &f.choice.motion, sizeof plan);
            } else if (k == 30 || !FitsRow(k, r) ||
                       ChooseSkillMotion(&plan, target, play, in, k, l == A ? 1 : 0) == 0) {
                continue;
            }
            const PkbMotionRow* planRow =
                ValidMotion(plan.motion) ? PkbOutcomeJudge::GetMotion(plan.motion) : nullptr;
            // A skill may replace the play's motion only if both roles match, because the
            // participants have already been chosen for those roles.
            if (planRow == nullptr || ownRow == nullptr || planRow->roleA != ownRow->roleA ||
                planRow->roleB != ownRow->roleB)
                continue;
            out[l][counts[l]++] = {1, w, static_cast<int8_t>(h), plan};
        }
    }
    return counts[0] + counts[1] > 0;
}

// Looks up the reaction with the code as the entry in the play's only list used here, list 0 of
// set 9. Direction and zone play no part. On failure the motion is -1, while the start and target
// may still be filled.
int32_t P::FoulMotion(PkbMotionChoice* out, const PkbTarget& target, int32_t play,
                      const PkbPlanInput& in, int32_t code) const {
    if (out == nullptr)
        return 0;
    if (BasicMotionChoice(out, target, in) == 0) {
        *out = PkbMotionChoice{};
        out->anchor = 255;
        out->kickValue = 0.0f;
    }
    // Needed for the blank choice above, which has not had its motion set.
    out->motion = -1;
    // Set 9 has an entry for codes 0..11 only: code 12 finds none.
    if (code < 0 || code > 12)
        return 0;
    const int32_t id = IdOf(PkbMotionListSet::Nine(), play, 0, code);
    if (!ValidMotion(id))
        return 0;
    out->motion = static_cast<int16_t>(id);
    out->flags = 0;
    return 1;
}
