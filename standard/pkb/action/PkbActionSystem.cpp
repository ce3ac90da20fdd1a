/*
 * Builds the play record that follows a finished action or a restart. StartSnapshot carries the
 * action state and events over from the previous record, and RunStepHandler passes the action kind
 * to a worker that decides where the ball goes, who is to get it and which side has it. The
 * workers write through PkbStepArgs into the new record itself. Dead-ball classification, score
 * and set-piece aim come after that, since they read the worker's results. The frame functions at
 * the end turn motion data into the times used by the schedules.
 */
#include "standard/pkb/action/PkbActionSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "standard/pkb/action/PkbActionCommon.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbRoleFlags.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

using namespace pkb_action;

void FreeEvents(PkbPlayEvent events[PkbPlayRecord::kEvents]) {
    for (int32_t i = 0; i < PkbPlayRecord::kEvents; ++i)
        events[i] = PkbFreePlayEvent();
}

PkbPlayEvent NewEvent(const PkbSnapshot& prev) {
    PkbPlayEvent e{prev.serial,    prev.choice.motion, prev.choice.tail.variant,
                   prev.eventWord, prev.eventByte,     {}};
    // The byte count is taken from the event's array, so the roles of the choice must have the
    // same element layout and at least as many entries.
    std::memcpy(e.roles, prev.choice.roles, sizeof e.roles);
    return e;
}

}  // namespace

// Passing dx first makes angle 0 point along +z and lets angles grow towards +x. The value goes
// through int32_t because a float outside the int16_t range can't be converted directly; half a
// turn then wraps to -32768.
int32_t PkbActionSystem::AngleOf(float dx, float dz) {
    const float a = std::atan2(dx, dz) * kAngleUnits;
    return static_cast<int16_t>(static_cast<int32_t>(a));
}

PkbTeam* PkbActionSystem::TeamOnSide(const PkbSnapshot& s, int32_t side) const {
    // Keeps any other side value from indexing teamOfSide.
    if (side != 0 && side != 1)
        return nullptr;
    return views_.Team(s.teamOfSide[side]);
}

PkbTeamState* PkbActionSystem::TeamStateOnSide(const PkbSnapshot& s, int32_t side) const {
    if (side != 0 && side != 1)
        return nullptr;
    return views_.TeamState(s.teamOfSide[side]);
}

// Completes a choice whose motion needs role 6 while nobody holds it, using the default role slot
// of the side without the ball. A role that is already taken is left alone.
void PkbActionSystem::BindKeeperRole(PkbActionChoice* c, const PkbSnapshot& s) const {
    constexpr int32_t kKeeper = 6;
    if (c == nullptr || c->motion < 0 || c->motion >= kMotions || c->roles[kKeeper].IsPlayer())
        return;
    const PkbMotionRow* row = PkbOutcomeJudge::GetMotion(c->motion);
    if (row == nullptr || (row->roleA != kKeeper && row->roleB != kKeeper))
        return;
    const int32_t d = OtherSide(s.side);
    const PkbTeamState* ts = TeamStateOnSide(s, d);
    const int32_t slot = ts != nullptr ? ts->GetDefaultRoleSlot() : -1;
    if (slot < 0 || slot > 10)
        return;
    const PkbPair keeper{d, slot};
    // A player must not hold two roles, so nothing is bound when he is already in the list, even
    // under an entry whose flag is zero.
    for (const PkbPair& p : c->roles)
        if (p == keeper)
            return;
    c->roles[kKeeper] = keeper;
    c->roleFlags[kKeeper] = 1;
}

float PkbActionSystem::PitchValue(int32_t i) const {
    return views_.pitch != nullptr ? views_.pitch->Value(i) : 0.0f;
}

float PkbActionSystem::SpeedFactor() const {
    const PkbClockRecord* r = views_.clock != nullptr ? views_.clock->GetRecord() : nullptr;
    // Without a clock record the factor is 0, so StartSnapshot adds nothing to the match time.
    return r != nullptr ? r->timeScale : 0.0f;
}

// Tries the variants in the order 1, 2, 0, 3 and takes the first in which the role takes part. A
// role outside 0..7 gets 1 without a test; an invalid motion or a role that no variant uses gives
// -1, which callers must check before using it.
int32_t PkbActionSystem::ChooseMotionVariant(int32_t motion, int32_t role) {
    if (!ValidMotion(motion))
        return -1;
    if (role < 0 || role > 7)
        return 1;
    for (int32_t v : {1, 2, 0, 3}) {
        if (PkbOutcomeJudge::IsTakingPart(motion, v, role))
            return v;
    }
    return -1;
}

// Fills the record from its predecessor. It returns 0 and changes nothing when either record is
// missing. The steps depend on each other: the action state comes before the worker that reads it,
// the worker before the pitch correction, and that before the dead-ball check and the score.
int32_t PkbActionSystem::StartSnapshot(PkbSnapshot* s, int32_t serial, const PkbSnapshot* previous,
                                       const PkbTimingRecord (*queries)[11]) {
    if (s == nullptr || previous == nullptr)
        return 0;
    const PkbSnapshot& prev = *previous;
    const PkbActionChoice& c = prev.choice;
    const float prevDuration = prev.stepTimes[0];
    s->serial = serial;
    s->restart = kPkbNoRestart;
    // The caller may pass the record's own array, and memcpy must not be given overlapping memory.
    if (queries != nullptr && queries != s->timings)
        std::memcpy(s->timings, queries, sizeof s->timings);

    const int32_t k = c.tail.actionKind;
    const PkbActionKindRow* row = PkbActionKindTable::Row(k);
    // A kind without a table row is treated as one that starts a new action.
    const bool carry = row == nullptr || row->carry != 0;
    const int32_t clockMode = row != nullptr ? row->clockMode : 0;
    const int32_t m = KindMotion(k);

    PkbActionState& a = s->action;
    // There are three outcomes: a carrying kind starts a new action from the previous choice,
    // another kind with role 0 in use clears the state, and in the remaining case the old action
    // goes on and gets older.
    if (carry || c.roleFlags[0] != 0) {
        if (carry) {
            a = PkbEmptyActionState();
            a.serial = prev.serial;
            a.side = prev.side;
            // The cast turns a stored 255 into -1, meaning no candidate. The index is checked
            // against both the array size and the number filled in; if it fails, the copy is
            // zeroed and its first word is 0xffff.
            const int32_t idx = static_cast<int8_t>(c.candidate);
            if (idx >= 0 && idx < PkbPlayRecord::kCandidates && idx < prev.candidateCount) {
                std::memcpy(a.candidate, &prev.candidates[idx], sizeof a.candidate);
            } else {
                std::memset(a.candidate, 0, sizeof a.candidate);
                a.candidate[0] = 0xffff;
            }
            a.motion = c.motion;
            a.params = c.params;
            std::memcpy(a.roleFlags, c.roleFlags, sizeof a.roleFlags);
            std::memcpy(a.roles, c.roles, sizeof a.roles);
            a.tail = c.tail;
            std::memcpy(a.ballStart, prev.positions.ballNow.position, sizeof a.ballStart);
            a.holder = prev.holder;
            a.elapsed = 0.0f;
            a.clockMode = clockMode;
        } else {
            a = PkbEmptyActionState();
        }
        // A new or cleared action also starts a new event list, whose only possible entry is the
        // event of the previous record.
        FreeEvents(s->events);
        if (prev.eventWord != 0)
            s->events[0] = NewEvent(prev);
    } else {
        a = prev.action;
        // The elapsed time grows by each finished step; ComputeBallTiming later subtracts it from
        // the flight time.
        a.elapsed += prevDuration;
        int32_t used = 0;
        for (const PkbPlayEvent& e : prev.events) {
            // Closes the gaps while copying: words 5, 0, 7 end up in entries 0 and 1, and the new
            // event goes into entry 2. When all entries are used, the new one is dropped.
            if (e.word != 0)
                s->events[used++] = e;
        }
        for (int32_t i = used; i < PkbPlayRecord::kEvents; ++i)
            s->events[i] = PkbFreePlayEvent();
        if (prev.eventWord != 0 && used < PkbPlayRecord::kEvents)
            s->events[used] = NewEvent(prev);
    }
    // Notes which players of the other side held roles 3 and 6. This has to happen before the
    // worker runs, because the shot workers decide by these two fields. In a continuing action, an
    // earlier entry stays until a new one replaces it.
    for (int32_t i = 0; i < 8; ++i) {
        const PkbRoleFlagRow* flags = PkbRoleFlags::Row(i);
        if (c.roleFlags[i] == 0 || flags->player == 0 || c.roles[i].side == prev.side)
            continue;
        if (i == 6)
            a.opposing6 = c.roles[i];
        else if (i == 3)
            a.opposing3 = c.roles[i];
    }

    // Defaults for workers that return early or leave some of the outputs alone.
    s->ballTiming[0] = s->ballTiming[1] = s->ballTiming[2] = 0.0f;
    s->side = prev.side;
    s->nextCode = -1;
    const PkbStepArgs args{&s->outcome, &s->side,   s->ballTiming, &s->nextCode,
                           &a,          s->timings, &prev};
    // A worker that returns 0 leaves the ball where the previous record ended it, with type 4 and
    // the same side in possession.
    if (RunStepHandler(k, args) == 0) {
        s->outcome.ball = prev.ballEnd;
        s->outcome.type = 4;
        s->side = prev.side;
    }

    s->changed = s->side != prev.side ? 1 : 0;
    // Without a change of side, 500 plus a step of 40 gives 540. A change starts again from 0, or
    // from 40 when the previous outcome had aux set; an aux in the new outcome keeps the count
    // going in spite of the change.
    if (s->changed == 0 || s->outcome.aux != 0)
        s->possessionTime = prev.possessionTime + prevDuration;
    else
        s->possessionTime = prev.outcome.aux != 0 ? prevDuration : 0.0f;

    int32_t variant = 1;
    float reach = 0.0f;
    if (ValidMotion(m)) {
        const int32_t ref = s->outcome.ball.reference;
        // The placement's reference doubles as a role number here. Values above 7 name no role and
        // fall back to variant 1.
        const int32_t v = ref <= 7 ? ChooseMotionVariant(m, ref) : -1;
        variant = ValidVariant(v) ? v : 1;
        reach = PkbOutcomeJudge::GetAnimSpeed(m, variant);
    }
    s->outcome.reach = reach;
    const int32_t type = s->outcome.type;
    // The ball is corrected to the pitch except after next codes 1 to 3 and types 8, 9, 13 and 14.
    // The shot workers use several of these for balls whose placement has to stay as they computed
    // it.
    if (!(s->nextCode >= 1 && s->nextCode <= 3) &&
        !(type == 8 || type == 9 || type == 13 || type == 14))
        KeepPoseInPitch(&s->outcome.ball, m, variant, 0, 0x8000, 0x8000, reach);
    // Has to follow the test above: a contact would otherwise turn a code of 1 into 5 and lose the
    // exemption. Code 6 outranks the contact.
    if (s->nextCode != 6 && c.contact.IsPlayer())
        s->nextCode = 5;

    const float speed = SpeedFactor();
    s->period = prev.period;
    // Step times are in play time and are scaled to match time: 40 at a factor of 3 adds 120.
    s->period.time += prevDuration * speed;
    // The sides are looked up again for each record, since they depend on the period. The
    // set-piece and role slot code below reads teamOfSide, so it must be filled by then.
    if (views_.clock != nullptr && views_.clock->GetRecord() != nullptr) {
        for (int32_t side = 0; side < 2; ++side)
            s->teamOfSide[side] = views_.clock->GetSideOfEnd(side, s->period.period);
    } else {
        s->teamOfSide[0] = prev.teamOfSide[0];
        s->teamOfSide[1] = prev.teamOfSide[1];
    }
    // Gets the corrected ball, the new side and the new match time, so it can't be moved further
    // up.
    ClassifyDeadBall(&s->deadBall, prev, c, prev.positions, s->period, s->side, a,
                     s->ballTiming[0] * speed, s->outcome, s->nextCode, prev.score);
    s->score[0] = prev.score[0];
    s->score[1] = prev.score[1];
    // Code 2 adds a point to entry 0 and code 3 to entry 1. The previous score is copied first, so
    // each record adds at most one.
    if (s->deadBall.code == 2)
        ++s->score[0];
    else if (s->deadBall.code == 3)
        ++s->score[1];
    if (s->period.period == 4 || s->period.period == 5)
        UpdateSetPieceAim(&s->aim, prev.aim, *s);
    for (int32_t side = 0; side < 2; ++side) {
        const PkbTeamState* ts = TeamStateOnSide(*s, side);
        s->role6Slot[side] = ts != nullptr ? ts->GetRoleSlot(6) : 0;
        s->role0Slot[side] = ts != nullptr ? ts->GetRoleSlot(0) : 0;
    }
    return 1;
}

// Builds the opening record of a restart, where there is no earlier action to carry on. The ball
// is put on the restart spot, the side's team state picks a taker, and the restart kind decides
// the outcome type and the ball's facing.
int32_t PkbActionSystem::StartFirstSnapshot(PkbSnapshot* s, int32_t serial,
                                            const PkbRestartSetup& restart, const uint8_t score[2],
                                            const PkbSetPieceAim* aim) {
    if (s == nullptr)
        return 0;
    s->serial = serial;
    s->restart = restart;
    s->period = {restart.period, restart.counterA, restart.counterB, restart.periodTime};
    // Must come before the taker is looked up, because TeamStateOnSide finds the team through
    // teamOfSide. Without a clock record the array is left as the caller had it.
    if (views_.clock != nullptr && views_.clock->GetRecord() != nullptr) {
        for (int32_t side = 0; side < 2; ++side)
            s->teamOfSide[side] = views_.clock->GetSideOfEnd(side, restart.period);
    }
    s->deadBall = kPkbBallInPlay;
    s->action = PkbEmptyActionState();
    std::memcpy(s->action.ballStart, restart.spot, sizeof restart.spot);
    s->ballTiming[0] = s->ballTiming[1] = s->ballTiming[2] = 0.0f;
    const int32_t side = restart.side;
    s->side = side;
    s->changed = 0;
    s->possessionTime = 180000.0f;

    // Stays 0 when there is no team state, valid slot or player object; the facing for kind 2 is
    // then computed as for a taker with flag 0.
    int32_t takerFlag = 0;
    if (PkbTeamState* ts = TeamStateOnSide(*s, side)) {
        const PkbTeamState::RestartEvent event{restart.kind,
                                               restart.period,
                                               restart.counterA,
                                               {restart.spot[0], restart.spot[1], restart.spot[2]},
                                               side == 1 ? 1 : 0};
        const int32_t slot = ts->PickRestartTaker(event, nullptr, 0);
        if (slot >= 0 && slot <= 10) {
            s->outcome.target = {1, {side, slot}};
            PkbTeam* team = TeamOnSide(*s, side);
            const PkbPlayer* taker = team != nullptr ? team->GetPlayerBySlot(slot) : nullptr;
            takerFlag = taker != nullptr ? taker->GetSideCodeFlag() : 0;
        }
    }
    // Kinds 0 to 5 give types 15, 16, 18, 17, 19, 20. The next step relies on two of these:
    // StepShotHeld tests for 19 (kind 4) and 20 (kind 5).
    static constexpr int32_t kTypes[6] = {15, 16, 18, 17, 19, 20};
    s->outcome.type = (restart.kind >= 0 && restart.kind <= 5) ? kTypes[restart.kind] : 0;

    PkbPlacement& ball = s->outcome.ball;
    std::memcpy(ball.position, restart.spot, sizeof restart.spot);
    ball.reference = 0;
    const PkbPitch* pitch = views_.pitch;
    // Side 1 plays the other way, half a turn round.
    const int32_t baseFacing = (side == 1 ? 0x8000 : 0);
    switch (restart.kind) {
        case 1:
            ball.reference = 255;
            // Faces straight across the pitch towards the middle line: a spot at x = 30 gives a
            // quarter turn to the negative side.
            ball.facing = AngleOf(-restart.spot[0], 0.0f);
            break;
        case 2: {
            // Only the signs of the spot are used, so the angle is the same diagonal however far
            // the spot is from the centre.
            const float cx = restart.spot[0] > 0 ? 1.0f : (restart.spot[0] < 0 ? -1.0f : 0.0f);
            const float cz = restart.spot[2] > 0 ? 1.0f : (restart.spot[2] < 0 ? -1.0f : 0.0f);
            int32_t a = AngleOf(-cx, -cz);
            // Turns the diagonal by about 15 degrees towards the x axis, mirrored between the
            // corners. For signs +1, +1 the angle goes from about -24576 to -21846.
            if (cx * cz > 0)
                a += 2730;
            else if (cx * cz < 0)
                a -= 2730;
            // Then an eighth of a turn to one side or the other: 8192 less for flag 0, 8192 more
            // for flag 1.
            ball.facing = a - 8192 + (takerFlag == 1 ? 16384 : 0);
            break;
        }
        case 4: {
            // The pitch stores one goal centre. Side 1 aims at the mirrored point, and without a
            // pitch the aim is the origin.
            float gx = pitch != nullptr ? pitch->goalCentrePos.x : 0.0f;
            float gz = pitch != nullptr ? pitch->goalCentrePos.z : 0.0f;
            if (side == 1) {
                gx = -gx;
                gz = -gz;
            }
            ball.facing = AngleOf(gx - restart.spot[0], gz - restart.spot[2]);
            break;
        }
        default:
            ball.facing = baseFacing;
            break;
    }
    s->outcome.reach = PitchValue(13);
    s->score[0] = score != nullptr ? score[0] : 0;
    s->score[1] = score != nullptr ? score[1] : 0;
    if (s->deadBall.code == 2)
        ++s->score[0];
    else if (s->deadBall.code == 3)
        ++s->score[1];
    if ((s->period.period == 4 || s->period.period == 5) && aim != nullptr)
        UpdateSetPieceAim(&s->aim, *aim, *s);
    return 1;
}

// ---- Dispatch ----

int32_t PkbActionSystem::RunStepHandler(int32_t kind, const PkbStepArgs& a) {
    // The worker is picked by the action kind alone. Unlisted kinds return 0, which StartSnapshot
    // answers with its fallback. The roles given here go with the table in GetHandoverFrame: kinds
    // 5 to 7 pass the ball to role 4 and also take their handover time from role 4.
    switch (kind) {
        case 0:
            return StepBallToRole(a, 1);
        case 1:
            return StepBallToRole(a, 2);
        case 2:
            return StepBallToRolePair(a, 2);
        case 3:
            return StepBallToRolePair(a, 1);
        case 5:
        case 6:
        case 7:
            return StepBallToRole(a, 4);
        case 8:
        case 9:
        case 10:
            return StepBallToRole(a, 5);
        case 4:
        case 17:
        case 22:
        case 24:
        case 26:
        case 28:
        case 29:
        case 32:
        case 33:
        case 34:
        case 35:
            return StepKickToTarget(a);
        case 11:
            return StepKickPass(a);
        case 12:
            return StepKickAimed(a);
        case 13:
            return StepShotHeld(a);
        case 14:
        case 21:
            return StepShotContest(a);
        case 15:
            return StepShotWide(a);
        case 16:
        case 23:
        case 25:
        case 27:
            return StepKeeperTakesBall(a);
        case 18:
            return StepShotAtFrame(a);
        case 19:
            return StepKeeperBallA(a);
        case 20:
            return StepShotSaved(a);
        case 30:
            return StepBallToRole(a, 6);
        case 31:
            return StepKeeperBallB(a);
        case 36:
            return StepBallAtRest(a);
        default:
            return 0;
    }
}

// ---- Step workers ----

bool PkbActionSystem::PlaceRoleAtEnd(PkbPlacement* placement, PkbRoleRef* ref,
                                     const PkbActionChoice& choice, int32_t role, int32_t value) {
    // The same value is stored as the placement's reference and as the role in ref, while the
    // place itself comes from the end of the given role in the schedule. The two numbers may
    // differ, as for role 2 stored under 1.
    if (placement == nullptr || ref == nullptr || role < 0 || role > 7)
        return false;
    const PkbScheduleGroup& g = choice.schedule[role].second;
    std::memcpy(placement->position, g.position, sizeof g.position);
    placement->facing = g.facing;
    placement->reference = static_cast<uint8_t>(value);
    *ref = {static_cast<uint8_t>(value), choice.roles[role]};
    return true;
}

bool PkbActionSystem::CopyRoleRef(PkbRoleRef* ref, const PkbActionChoice& choice, int32_t role,
                                  int32_t value) {
    if (ref == nullptr || role < 0 || role > 7)
        return false;
    *ref = {static_cast<uint8_t>(value), choice.roles[role]};
    return true;
}

// For a ball that is already with its player: there is no flight, so timing[0] stays 0 and only
// the end frame of the following motion is filled in. It remains 0 if that motion or its variant
// is invalid.
void PkbActionSystem::ResetBallTiming(float timing[3], const PkbActionState& state) {
    timing[0] = timing[1] = timing[2] = 0.0f;
    const int32_t m = KindMotion(state.tail.actionKind);
    const int32_t v = ChooseMotionVariant(m, 0);
    if (ValidMotion(m) && ValidVariant(v))
        timing[1] = GetBallEndFrame(m, v);
}

int32_t PkbActionSystem::StepBallToRole(const PkbStepArgs& a, int32_t role) {
    if (!StepArgsPresent(a) || role < 0 || role > 7)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PlaceRoleAtEnd(&a.outcome->ball, &a.outcome->target, prev.choice, role, 1);
    a.outcome->second = kPkbNoRole;
    a.outcome->type = 0;
    const PkbRoleFlagRow* flags = PkbRoleFlags::Row(role);
    // The role's table row decides the side: in possession keeps it and otherSide switches it. A
    // role that is neither, or not a player's, returns with the timing and next code untouched.
    if (flags->player != 0) {
        if (flags->inPossession != 0)
            *a.side = prev.side;
        else if (flags->otherSide != 0)
            *a.side = OtherSide(prev.side);
        else
            return 1;
        if (a.state != nullptr)
            ResetBallTiming(a.timing, *a.state);
        *a.nextCode = -1;
    }
    return 1;
}

// The ball goes to the end of role 2, and the holder of role 5 is recorded as the second player
// under 4.
int32_t PkbActionSystem::StepBallToRolePair(const PkbStepArgs& a, int32_t type) {
    if (!StepArgsPresent(a))
        return 0;
    const PkbSnapshot& prev = *a.previous;
    bool ok = PlaceRoleAtEnd(&a.outcome->ball, &a.outcome->target, prev.choice, 2, 1);
    if (ok)
        ok = CopyRoleRef(&a.outcome->second, prev.choice, 5, 4);
    // Half a turn is added to the facing just copied from role 2, so this must stay after
    // PlaceRoleAtEnd.
    a.outcome->ball.facing += 0x8000;
    a.outcome->type = type;
    *a.side = prev.side;
    if (a.state != nullptr)
        ResetBallTiming(a.timing, *a.state);
    *a.nextCode = -1;
    return ok ? 1 : 0;
}

// The player of role 3 ends up with the ball, and possession passes to his side. In periods 4 and
// 5 the next code is 6, which StartSnapshot does not replace on a contact.
int32_t PkbActionSystem::StepKeeperTakesBall(const PkbStepArgs& a) {
    if (!StepArgsPresent(a))
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PlaceRoleAtEnd(&a.outcome->ball, &a.outcome->target, prev.choice, 3, 3);
    a.outcome->second = kPkbNoRole;
    a.outcome->type = 3;
    *a.side = OtherSide(prev.side);
    if (a.state != nullptr)
        ResetBallTiming(a.timing, *a.state);
    *a.nextCode = (prev.period.period == 4 || prev.period.period == 5) ? 6 : -1;
    return 1;
}

// Shared start of the shot workers: it puts the ball at the aimed point and works out the flight.
// The callers must have checked that a.state is not null, and they set type and next code
// afterwards.
void PkbActionSystem::PlaceShotBall(const PkbStepArgs& a, int32_t clockMode) {
    PkbActionState& st = *a.state;
    // A mode of 1 or 2 that is already set is kept.
    if (st.clockMode != 1 && st.clockMode != 2)
        st.clockMode = clockMode;
    PkbPlacement& ball = a.outcome->ball;
    std::memcpy(ball.position, st.params.target, sizeof ball.position);
    ball.facing = st.params.targetFacing;
    ball.reference = 0;
    a.outcome->target = kPkbNoRole;
    a.outcome->second = kPkbNoRole;
    *a.side = a.previous->side;
    // The target was cleared just above and the callers name a player only later, so the timing is
    // computed with kPkbNoRole as its target.
    ComputeBallTiming(a.timing, a.previous->teamOfSide[a.previous->side == 1 ? 1 : 0], ball, st,
                      a.outcome->target, a.timings);
}

namespace {

// The defending side's keeper slot and whether he is free.
struct Keeper {
    int32_t side;
    int32_t slot;
    bool free;
};

}  // namespace

// Decides what becomes of a shot on its way to the keeper. The tests run from special to general:
// a shot from restart type 19 without a role 6 opponent, then a ball that gets loose, and last the
// ball that goes to the keeper.
int32_t PkbActionSystem::StepShotHeld(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PlaceShotBall(a, 2);
    const PkbActionState& st = *a.state;
    const int32_t d = OtherSide(prev.side);
    const PkbTeamState* ts = TeamStateOnSide(prev, d);
    Keeper k{d, ts != nullptr ? ts->GetDefaultRoleSlot() : 0, true};
    // He is free when his idle time covers his busy time: busy 8 and idle 10 give -2. Without
    // timings or a valid slot he counts as free.
    if (a.timings != nullptr && (d == 0 || d == 1) && k.slot >= 0 && k.slot <= 10)
        k.free = a.timings[d][k.slot].busy - a.timings[d][k.slot].idle <= 0.0f;
    if (prev.outcome.type == 19 && PkbKickKind::IsShot(st.params.kickKind) &&
        !st.opposing6.IsPlayer()) {
        a.outcome->type = 12;
        *a.nextCode = -1;
        return 1;
    }
    // An opponent in role 6 alone does not make the ball loose here; there must also be one in
    // role 3, or a keeper who is not free.
    if (st.opposing6.IsPlayer() && (st.opposing3.IsPlayer() || !k.free)) {
        ClassifyLooseBall(a.outcome, st, prev);
        *a.nextCode = 1;
        return 1;
    }
    a.outcome->target = {3, {k.side, k.slot}};
    // Type 20 is the one given to restart kind 5. Both 13 and 8 are exempt from the pitch
    // correction in StartSnapshot.
    a.outcome->type = prev.outcome.type == 20 ? 13 : 8;
    *a.nextCode = -1;
    return 1;
}

int32_t PkbActionSystem::StepShotSaved(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PlaceShotBall(a, 2);
    const PkbActionState& st = *a.state;
    // Unlike in StepShotHeld, one opponent in role 6 is enough for a loose ball, and the keeper's
    // timing is not looked at.
    if (st.opposing6.IsPlayer()) {
        ClassifyLooseBall(a.outcome, st, prev);
        *a.nextCode = 1;
        return 1;
    }
    const int32_t d = OtherSide(prev.side);
    const PkbTeamState* ts = TeamStateOnSide(prev, d);
    a.outcome->target = {3, {d, ts != nullptr ? ts->GetDefaultRoleSlot() : 0}};
    a.outcome->type = 8;
    *a.nextCode = -1;
    return 1;
}

// Gathers the shot and the keeper's position, lets the outcome judge decide and passes the step to
// one of three other workers. Nothing is written to the outcome here.
int32_t PkbActionSystem::StepShotContest(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    const PkbActionState& st = *a.state;
    PkbShotInput input;
    std::memcpy(input.position, st.ballStart, sizeof input.position);
    input.play = st.tail.actionKind;
    input.restartKind = prev.restart.kind;
    input.actingSide = prev.side == 1 ? 1 : 0;
    input.sideMap[0] = prev.teamOfSide[0];
    input.sideMap[1] = prev.teamOfSide[1];
    input.shooter[0] = st.holder.side;
    input.shooter[1] = st.holder.slot;
    const int32_t d = OtherSide(prev.side);
    const PkbTeamState* ts = TeamStateOnSide(prev, d);
    const int32_t keeper = ts != nullptr ? ts->GetDefaultRoleSlot() : -1;
    if ((d == 0 || d == 1) && keeper >= 0 && keeper <= 10) {
        input.hasKeeper = true;
        // The keeper's place is the one from the previous record. hasKeeper is set only together
        // with it, so the position is filled whenever the flag is.
        std::memcpy(input.keeper, prev.positions.players[d][keeper].now.position,
                    sizeof input.keeper);
    }
    auto* judge = dynamic_cast<PkbOutcomeJudge*>(GetComponent(PkbOutcomeJudge::kId));
    // If the component is missing or of another type the cast gives null, and the shot is handled
    // as a failed one.
    const bool success = judge != nullptr && judge->CheckShot(&input);
    // On success kind 21 goes to StepShotSaved and the other kinds to StepShotHeld.
    if (success)
        return st.tail.actionKind == 21 ? StepShotSaved(a) : StepShotHeld(a);
    return StepShotWide(a);
}

// Places a ball that comes off the frame. When it was struck from beside or behind the goal line,
// or from very near, the aimed point is first moved on by g, so that there is a path to classify
// and time.
int32_t PkbActionSystem::StepShotAtFrame(const PkbStepArgs& a) {
    if (!StepArgsPresent(a) || a.state == nullptr)
        return 0;
    const PkbSnapshot& prev = *a.previous;
    const PkbActionState& st = *a.state;
    const float L = PitchValue(4) * 0.5f, W = PitchValue(10) * 0.5f;
    const float H = PitchValue(11), g = PitchValue(15) * 0.5f;
    PkbPlacement& ball = a.outcome->ball;
    std::memcpy(ball.position, prev.action.params.target, sizeof ball.position);
    ball.facing = prev.action.params.targetFacing;
    ball.reference = 0;
    const float ox = ball.position[0] - st.ballStart[0];
    const float oz = ball.position[2] - st.ballStart[2];
    const float f = ox * ox + oz * oz;
    // True from 0.05 before the line onwards, on either end of the pitch.
    const bool behind = std::fabs(st.ballStart[2]) > L - 0.05f;
    if (behind || f < g * g) {
        float dx = 0.0f, dz = 0.0f;
        // From within the width W the ball is moved along the pitch's forward direction, reversed
        // for side 1. From outside it follows its own line of flight.
        if (std::fabs(st.ballStart[0]) <= W) {
            const PkbVec3 fw = views_.pitch != nullptr ? views_.pitch->forward : PkbVec3{0, 0, 1};
            dx = prev.side == 1 ? -fw.x : fw.x;
            dz = prev.side == 1 ? -fw.z : fw.z;
        } else if (behind || f < 0.0025f) {
            return StepKickToTarget(a);
        } else {
            const float len = std::sqrt(f);
            dx = ox / len;
            dz = oz / len;
        }
        ball.position[0] += dx * g;
        ball.position[2] += dz * g;
    }
    // Limits the height to three quarters of H, so 2.0 allows at most 1.5.
    ball.position[1] = std::min(ball.position[1], 0.75f * H);
    a.outcome->target = kPkbNoRole;
    a.outcome->second = kPkbNoRole;
    *a.side = prev.side;
    // Comes after the shift and the cleared target, because the classification measures to the
    // ball's final place and looks at the target's role.
    ClassifyLooseBall(a.outcome, st, prev);
    ComputeBallTiming(a.timing, prev.teamOfSide[prev.side == 1 ? 1 : 0], ball, st,
                      a.outcome->target, a.timings);
    *a.nextCode = 1;
    return 1;
}

int32_t PkbActionSystem::StepBallAtRest(const PkbStepArgs& a) {
    if (!StepArgsPresent(a))
        return 0;
    const PkbSnapshot& prev = *a.previous;
    PkbPlacement& ball = a.outcome->ball;
    std::memcpy(ball.position, prev.positions.ballNow.position, sizeof ball.position);
    // The position is where the ball was at the start of the previous step, but the facing is the
    // one it ended with.
    ball.facing = prev.ballEnd.facing;
    ball.reference = 0;
    a.outcome->target = kPkbNoRole;
    a.outcome->second = kPkbNoRole;
    a.outcome->type = 6;
    *a.side = prev.side;
    if (a.state != nullptr)
        ResetBallTiming(a.timing, *a.state);
    *a.nextCode = 4;
    return 1;
}

int32_t PkbActionSystem::CarryOverOutcome(const PkbStepArgs& a) {
    if (!StepArgsPresent(a))
        return 0;
    const PkbSnapshot& prev = *a.previous;
    *a.outcome = prev.outcome;
    *a.side = prev.side;
    *a.nextCode = prev.nextCode;
    // The wait shrinks by the step that has passed and stops at 0: 30 less a step of 12 leaves 18.
    // The other two values are motion frames and are copied as they are.
    a.timing[0] = std::max(prev.ballTiming[0] - prev.stepTimes[0], 0.0f);
    a.timing[1] = prev.ballTiming[1];
    a.timing[2] = prev.ballTiming[2];
    return 1;
}

// ---- Kick rules of the play planner ----

float PkbActionSystem::KickFactorA(int32_t team, const PkbActionState& state) const {
    PkbTeam* t = views_.Team(team);
    PkbPlayer* p =
        (t != nullptr && state.holder.IsPlayer()) ? t->GetPlayerBySlot(state.holder.slot) : nullptr;
    return p != nullptr ? p->GetKindFactorA(static_cast<int8_t>(state.params.kickKind)) : 1.0f;
}

float PkbActionSystem::KickFactorB(int32_t team, const PkbActionState& state) const {
    PkbTeam* t = views_.Team(team);
    PkbPlayer* p =
        (t != nullptr && state.holder.IsPlayer()) ? t->GetPlayerBySlot(state.holder.slot) : nullptr;
    float f = p != nullptr ? p->GetKindFactorB(static_cast<int8_t>(state.params.kickKind)) : 1.0f;
    // A shot with weakSide set loses a fifth: 1.1 becomes 0.88. This also applies to the neutral
    // factor, and ComputeBallTiming passes the result on to the flight time.
    if (PkbKickKind::IsShot(state.params.kickKind) && state.params.weakSide != 0)
        f *= 0.8f;
    return f;
}

// Finds the kick kind that fits the distance from the ball's start to outcome->ball and sets the
// type by that kind's flag B. The ball and the target must therefore be final before the call. If
// no valid kind is found it returns 0 and the type keeps its old value.
int32_t PkbActionSystem::ClassifyBall(PkbStepOutcome* outcome, const PkbActionState& state,
                                      const PkbSnapshot& previous, int32_t low,
                                      int32_t high) const {
    if (outcome == nullptr)
        return 0;
    const int32_t side = state.side == 1 ? 1 : 0;
    const float x = KickFactorA(previous.teamOfSide[side], state);
    const PkbKickVec from{state.ballStart[0], state.ballStart[1], state.ballStart[2]};
    const PkbKickVec to{outcome->ball.position[0], outcome->ball.position[1],
                        outcome->ball.position[2]};
    const int32_t k =
        PkbKickKind::ByDistance(state.params.kickKind, state.holder.side, from, to, x);
    if (k < 0 || k >= PkbKickKind::kKinds)
        return 0;
    const bool flagB = PkbKickKind::GetFlagB(k) > 0;
    // A ball for role 3 gets 10 or 11 whatever pair of types the caller passed.
    if (outcome->target.role == 3)
        outcome->type = flagB ? 11 : 10;
    else
        outcome->type = flagB ? high : low;
    return 1;
}

int32_t PkbActionSystem::ClassifyLooseBall(PkbStepOutcome* outcome, const PkbActionState& state,
                                           const PkbSnapshot& previous) const {
    return ClassifyBall(outcome, state, previous, 4, 5);
}

int32_t PkbActionSystem::ClassifyKickedBall(PkbStepOutcome* outcome, const PkbActionState& state,
                                            const PkbSnapshot& previous) const {
    return ClassifyBall(outcome, state, previous, 6, 7);
}

// Fills three times: how long the ball still flies, when the motion that receives it is done with
// it, and the frame in which that motion takes it. If false is returned, timing[0] is 0, but the
// two frames may already be set.
bool PkbActionSystem::ComputeBallTiming(float timing[3], int32_t team, const PkbPlacement& ball,
                                        const PkbActionState& state, const PkbRoleRef& target,
                                        const PkbTimingRecord (*timings)[11]) const {
    timing[0] = timing[1] = timing[2] = 0.0f;
    const int32_t m = KindMotion(state.tail.actionKind);
    const int32_t v = ChooseMotionVariant(m, 0);
    bool found = false;
    float p[3] = {0, 0, 0};
    if (ValidMotion(m) && ValidVariant(v)) {
        timing[1] = GetBallEndFrame(m, v);
        timing[2] = GetBallStartFrame(m, v);
        PkbMotionInfo info;
        PkbOutcomeJudge::BuildMotionInfo(&info, m, v);
        int32_t facing = 0;
        // Anchors the next motion on the ball to find where role 0 starts, which is where the
        // flight has to end.
        found = RoleStartPlacement(p, &facing, ball, info, 0) != 0;
    }
    // The unsigned comparison rejects negative motions as well as those that are too large.
    if (static_cast<uint32_t>(state.motion) >= static_cast<uint32_t>(kMotions) || !found)
        return false;
    const float dx = p[0] - state.ballStart[0], dz = p[2] - state.ballStart[2];
    const float t =
        PkbPlayPlanner::KickTimeOver(state.params.kickKind, std::sqrt(dx * dx + dz * dz),
                                     state.params.maxBallSpeed, KickFactorB(team, state));
    if (!(t > 0.0f))
        return false;  // a kind without a speed times no kick
    // With a flight of 40, of which 15 have passed, 25 remain. An end frame of 10 then becomes 35,
    // counted from now.
    timing[0] = std::max(t - state.elapsed, 0.0f);
    timing[1] += timing[0];
    if (timings != nullptr && target.pair.IsPlayer()) {
        const PkbTimingRecord& r = timings[target.pair.side][target.pair.slot];
        // Slack is the time the receiver has before his motion must begin. With timing[0] = 25 and
        // timing[2] = 5 it is 20.
        const float slack = std::max(timing[0] - timing[2], 0.0f);
        if (r.busy - r.idle > slack) {
            // The ball waits for a receiver who is not free in time. With busy 30 and idle 4, 26
            // exceeds the slack of 20, and left is 25 + 30 - 20 = 35: his busy time plus the 5
            // frames before he takes the ball. The end time moves by the same 10. The idle time
            // only decides whether to wait, not how long.
            const float left = std::max(timing[0], timing[2]) + r.busy - slack;
            timing[1] += left - timing[0];
            timing[0] = left;
        }
    }
    return true;
}

// ---- Action timing ----

float PkbActionSystem::GetBallEndFrame(int32_t motion, int32_t variant) {
    if (!ValidMotion(motion) || !ValidVariant(variant))
        return 0.0f;
    PkbMotionPoint point;
    // Point 0 of a motion is the ball's; the role functions ask for the point of their own number.
    PkbOutcomeJudge::BuildPoint(&point, motion, variant, 0);
    return static_cast<float>(point.endFrame);
}

float PkbActionSystem::GetBallStartFrame(int32_t motion, int32_t variant) {
    if (!ValidMotion(motion) || !ValidVariant(variant))
        return 0.0f;
    PkbMotionPoint point;
    PkbOutcomeJudge::BuildPoint(&point, motion, variant, 0);
    return static_cast<float>(point.startFrame);
}

float PkbActionSystem::GetRoleEndFrame(int32_t motion, int32_t variant, int32_t role) {
    if (!ValidMotion(motion) || !ValidVariant(variant) || role < 0 || role > 7)
        return 0.0f;
    PkbMotionPoint point;
    PkbOutcomeJudge::BuildPoint(&point, motion, variant, role);
    const float end = static_cast<float>(point.endFrame);
    // A role does not end before the ball does: with 20 for the role and 24 for the ball the
    // result is 24.
    return role > 0 ? std::max(end, GetBallEndFrame(motion, variant)) : end;
}

// The ball may come free before its end frame: of the motion's two values, those with a code of 0
// to 2 can bring the frame forward. An end of 30 with a value of 18 gives 18.
float PkbActionSystem::GetBallFreeFrame(int32_t motion, int32_t variant) {
    float frame = GetBallEndFrame(motion, variant);
    for (int32_t n = 0; n < 2; ++n) {
        float value = 0.0f;
        int32_t code = -1;
        if (PkbOutcomeJudge::GetAnimValue(&value, &code, motion, variant, n) && code >= 0 &&
            code <= 2)
            frame = std::min(frame, value);
    }
    return frame;
}

float PkbActionSystem::GetKindBallStartFrame(int32_t motion) {
    const int32_t v = ChooseMotionVariant(motion, 0);
    return ValidVariant(v) ? GetBallStartFrame(motion, v) : 0.0f;
}

// Only restart kinds 0 and 5 hold the players back. UpdateClaimTimes applies the result to both
// teams, so nobody is free before the ball is.
float PkbActionSystem::GetRestartDelay(const PkbSnapshot* snapshot, int32_t motion,
                                       int32_t variant) {
    if (snapshot == nullptr)
        return 0.0f;
    const int32_t kind = snapshot->restart.kind;
    return (kind == 0 || kind == 5) ? GetBallFreeFrame(motion, variant) : 0.0f;
}

float PkbActionSystem::GetMotionLength(int32_t motion, int32_t variant) {
    if (!ValidMotion(motion) || !ValidVariant(variant))
        return 0.0f;
    return static_cast<float>(PkbOutcomeJudge::GetDuration(motion, variant));
}

float PkbActionSystem::GetHandoverFrame(int32_t kind, int32_t motion, int32_t variant) {
    if (kind < 0 || kind >= kKinds)
        return 0.0f;
    // The role whose end hands the ball on: -1 the ball's own end, -2 none.
    static constexpr int8_t kRoleOfKind[kKinds] = {
        1,  2,  2,  2,  -1, 4,  4, 4,  5, 5,  5,  -1, -1, -1, -1, -1, 3,  -1, -1,
        -2, -1, -1, -1, 3,  -1, 3, -1, 3, -1, -1, 6,  -2, -1, -1, -1, -1, 0};
    const int32_t role = kRoleOfKind[kind];
    if (role == -2)
        return 0.0f;
    return role == -1 ? GetBallEndFrame(motion, variant) : GetRoleEndFrame(motion, variant, role);
}

// The extra time delays the handover but is not added to the length: with a handover of 12, a
// length of 40 and an extra of 5 the triple is 17, 40, 5. An unknown kind gives extra, 0, extra.
void PkbActionSystem::ComputeActionTimes(float triple[3], int32_t motion, int32_t variant,
                                         int32_t kind, float extra) {
    if (triple == nullptr)
        return;
    const bool known = kind >= 0 && kind < kKinds;
    const float handover = known ? GetHandoverFrame(kind, motion, variant) : 0.0f;
    const float length = known ? GetMotionLength(motion, variant) : 0.0f;
    triple[0] = handover + extra;
    triple[1] = length;
    triple[2] = extra;
}
