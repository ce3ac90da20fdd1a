/*
 * Plays four short unit actions as step machines that advance a little on each Phase1Begin call,
 * after the waiting messages are handled. The ladder and map-object states switch on their own
 * step_, while the repair and drop-out states go through an action table whose action 0, Driver,
 * calls the others in turn. Units are looked up afresh on each pass rather than held by pointer,
 * so a unit that vanishes midway turns into a null check. All four close the same way:
 * restoreMove() sends the restore request, then MarkFinished() is called.
 */
#include "tarn/slg/core/aim/SlgSysStateSide.h"

#include <cmath>

#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgStatePackets.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The destroy state both requests this unit state and later waits for the unit to leave it, so the
// two uses must keep the same number.
constexpr int32_t kRepairState = 10013;
constexpr int32_t kLadderSound = 301022;
// Measured in frameStep() units: a step of 1.0 gives 78 passes of climbing, a step of 2.0 gives
// 39.
constexpr float kClimbTime = 78.0f;

// Without settings the step is 1.0, so timers still advance and the climb can end.
float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

// Null both when there is no unit system and when nobody is acting; callers have to handle either
// case the same way.
SlgUnit* actingUnit() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetActingUnit() : nullptr;
}

// A fade with no fade task counts as finished.
void fade(uint32_t colour) {
    if (BmSimpleFade* f = BmSimpleFade::GetInstance())
        f->Start(colour, 0, 6.0f);
}
int fadeDone() {
    BmSimpleFade* f = BmSimpleFade::GetInstance();
    return !f || f->IsDone();
}

void restoreMove() {
    SlgSysRestoreState restore;
    restore.Send();
}

// The packet type itself carries the kind of change, so callers choose it as the template
// argument: the repair state sends kind 7 and the destroy state kind 5, both with just the object
// id.
template <class Packet>
void sendInstance(int32_t id) {
    Packet packet;
    packet.Init();
    packet.instanceId = id;
    NetworkSendPacket(&packet.header);
}

}  // namespace

// ---- CLIMB_LADDER ----

SlgSysStateClimbLadder::SlgSysStateClimbLadder(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, 11) {
    SetTag(YqMakeTag("SSCL"));
    if (request) {
        gridSearch_ = request->ints[0] != 0;
        mapEntity_ = request->ints[1] != 0;
        entityId_ = request->ints[2];
        destination_ = {request->floats[0], request->floats[1], request->floats[2], 1.0f};
    }
    ClearFlags(kSkipPhase1);
    LogStart("CLIMB_LADDER");
}

// The low five bits of the timer give a cycle of 32, so 0, 32 and 64 return -0.5 while 16 and 48
// return 0.5.
float SlgSysStateClimbLadder::SoundBalance(int32_t t) {
    const int32_t r = t & 31;
    return r == 0 ? -0.5f : r == 16 ? 0.5f : 0.0f;
}

void SlgSysStateClimbLadder::Phase1Begin() {
    ProcessMessages();
    SlgUnit* unit = actingUnit();
    switch (step_) {
        case 0:
        case 1:
        case 2:
            step_ = 3;
            break;
        case 3:
            // For an AI unit neither the interface mode nor the fade is touched, and the step
            // still advances, so the sequence has the same order for both.
            if (unit && !AISystem::IsActive()) {
                unit->SetInterfaceMode(-1);
                fade(0xFF000000u);
            }
            step_ = 4;
            break;
        case 4:
            if (!fadeDone())
                break;
            // Falls through so that the first climbing sound, at timer 0, comes in the very pass
            // in which the fade is found finished.
            step_ = 5;
            [[fallthrough]];
        case 5: {
            const int32_t t = static_cast<int32_t>(timer_);
            // With a frame step below 1.0 the truncated timer keeps the same value for several
            // passes; lastSoundTick_ lets a tick sound once. It starts at -1 so that tick 0 is not
            // taken as already played. At a step of 1.0 the sounds fall on 0, 16, 32, 48 and 64.
            if (((t & 31) == 0 || (t & 31) == 16) && t != lastSoundTick_) {
                lastSoundTick_ = t;
                BmSound::PlaySe(kLadderSound, 0, 1.0f, SoundBalance(t));
            }
            timer_ += frameStep();
            if (timer_ < kClimbTime)
                break;
            step_ = 6;
            [[fallthrough]];
        }
        case 6:
            // place() uses the acting unit without testing it, so this check has to stay in front
            // of the call.
            if (unit)
                place();
            step_ = 7;
            break;
        // Leaves one pass between moving the unit and resetting its posture.
        case 7:
            step_ = 8;
            break;
        case 8:
            // The posture is reset before the fade in starts, while a player's screen is still
            // dark.
            if (unit) {
                unit->ResetPosture(0, 1);
                unit->ResetPosture(0, 0);
            }
            if (unit && !AISystem::IsActive())
                fade(0x00000000u);
            step_ = 9;
            break;
        case 9:
        case 10:
        case 11:
        case 12:
            if (!fadeDone())
                break;
            // Step 13 has no case, so later passes do nothing and the restore request goes out
            // once.
            restoreMove();
            MarkFinished();
            step_ = 13;
            break;
        default:
            break;
    }
}

void SlgSysStateClimbLadder::place() {
    SlgUnit* unit = actingUnit();
    AISystem* ai = AISystem::GetInstance();
    // The grid queries below run with the unit's own force active. The former force is remembered
    // here and put back at the end, so an early return added in between would leave the wrong
    // force set.
    const int32_t savedForce = ai ? ai->GetCurrentForce() : -1;
    if (ai && unit->member)
        ai->SetActiveForce(unit->member->GetBattleState());
    if (gridSearch_) {
        // A destination outside the grid skips the search and is used as requested.
        if (const AIGridCell* cell = SlgAiGridCellAt(&destination_)) {
            if (SlgAiGridIsCellOpenTo(cell, unit->GetUnitId(), unit->sizeClass)) {
                SlgAiGridCellPosition(cell, &destination_);
            } else {
                // Offsets around the blocked cell, tried in this order; the first one that fits
                // wins, not the nearest.
                static const int8_t kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                                     {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
                for (const auto& d : kAround) {
                    const AIGridCell* n = SlgAiGridCellXY(cell->x + d[0], cell->y + d[1]);
                    if (!n || !SlgAiGridIsCellOpenTo(n, unit->GetUnitId(), unit->sizeClass))
                        continue;
                    SvVector at;
                    SlgAiGridCellPosition(n, &at);
                    // Keeps the unit on the level it climbed to. With a destination height of 12,
                    // a neighbour at 16.5 is accepted (4.5 apart) and one at 17 is refused. If no
                    // neighbour fits, the requested point stays in force even though its cell is
                    // not open.
                    if (std::fabs(at.y - destination_.y) < 5.0f) {
                        destination_ = {at.x, at.y, at.z, 1.0f};
                        break;
                    }
                }
            }
        }
    }
    // Height is taken from the ground only where the point lies on the grid; elsewhere the
    // requested y remains.
    if (SlgAiGridCellAt(&destination_))
        destination_.y = SlgAiGridGetGroundHeight(&destination_);
    *unit->GetPositionRef() = destination_;
    // The position was written straight through the reference, so the matrix has to be told that
    // it is out of date.
    unit->MarkMatrixDirty();
    SlgNetCmdUnitWarp placed;
    placed.Init();
    // Filled after the move, so that the other players receive the new place and not the foot of
    // the ladder.
    SlgFillNetTransform(&placed.transform, unit);
    NetworkSendPacketToOthers(&placed.header);
    if (gridSearch_)
        SlgAiGridMoveUnitMark(unit->GetUnitId(), &destination_, 0);
    if (ai)
        ai->SetActiveForce(savedForce);
}

void SlgSysStateClimbLadder::Kill() {
    // A second call does nothing, which keeps the base Kill() and the end log from running twice.
    if (killed_)
        return;
    killed_ = true;
    SlgSysState::Kill();
    LogEnd();
}

// ---- Object REPAIR ----

namespace {
// Rows pair an action number with its handler, and the row numbered -1 closes the table. The
// numbers must match those given to ChangeAction and CallAction.
const KdActionRow kRepairActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateRepairObject, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateRepairObject, Repair)},
    {nullptr, -1, nullptr},
};
}  // namespace

SlgSysStateRepairObject::SlgSysStateRepairObject(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, 12) {
    SetTag(YqMakeTag("SSRP"));
    objectId_ = request ? request->ints[0] : 0;
    SetActionTable(kRepairActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("REPAIR");
}

void SlgSysStateRepairObject::Phase1Begin() {
    ProcessMessages();
    Update();
}

void SlgSysStateRepairObject::Driver() {
    int32_t& step = Step();
    if (step == 0) {
        // The step moves on before the call, so that Driver's next pass goes to the ending instead
        // of starting the repair again.
        step = 1;
        CallAction(1);
        return;
    }
    restoreMove();
    MarkFinished();
    EndAction();
}

void SlgSysStateRepairObject::Repair() {
    int32_t& step = Step();
    SlgUnit* unit = actingUnit();
    auto* vehicle = dynamic_cast<SlgTurretVehicle*>(unit);
    if (step == 0) {
        // With no acting unit the action ends without sending any packet, and Driver still
        // restores MOVE.
        if (!unit) {
            EndAction();
            return;
        }
        unit->SetInterfaceMode(-1);
        if (vehicle)
            vehicle->StartHatchMotion();
        SlgNetCmdUnitClimb start;
        start.Init();
        SlgFillNetTransform(&start.transform, unit);
        NetworkSendPacketToOthers(&start.header);
        const BmSlgGameInfo* slg = BmGetSlgGameInfo();
        // A rule byte of 0, or no game info, means that no value packet is sent.
        if (const int32_t value = slg ? slg->GetRuleByte(1) : 0) {
            SlgNetCmdValue packet;
            packet.Init();
            packet.delta = value;
            packet.side = static_cast<int8_t>(unit->GetSide());
            NetworkSendPacket(&packet.header);
        }
        step = 1;
        return;
    }
    // Waits for the hatch motion to finish. A unit that is not a turret vehicle has no motion to
    // wait for and goes on at once in this second pass.
    if (vehicle && vehicle->IsHatchActive())
        return;
    sendInstance<SlgNetCmdInstanceKind<7>>(objectId_);
    EndAction();
}

void SlgSysStateRepairObject::Kill() {
    SlgSysState::Kill();
    LogEnd();
}

// ---- DESTROY_MAPOBJECT ----

SlgSysStateDestroyMapObject::SlgSysStateDestroyMapObject(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, 16) {
    SetTag(YqMakeTag("SSWC"));
    objectId_ = request ? request->ints[0] : 0;
    ClearFlags(kSkipPhase1);
    LogStart("DESTROY_MAPOBJECT");
}

void SlgSysStateDestroyMapObject::Phase1Begin() {
    ProcessMessages();
    SlgUnit* unit = actingUnit();
    // Losing the unit skips to the ending, so steps 0 and 2 can use the pointer directly. The
    // object packet of step 2 is then not sent.
    if (!unit && step_ < 3)
        step_ = 3;
    switch (step_) {
        case 0: {
            unit->SetInterfaceMode(-1);
            SlgUnitChangeStateMessage work(unit, kRepairState);
            work.SetInt(0, objectId_);
            work.SetInt(1, -1);
            work.Send();
            SlgNetCmdUnitRepair packet;
            packet.Init();
            SlgFillNetTransform(&packet.transform, unit);
            packet.target = objectId_;
            packet.targetB = -1;
            NetworkSendPacketToOthers(&packet.header);
            step_ = 1;
            break;
        }
        // One pass for the state request to take hold; step 2 reads any other state as finished
        // work and would otherwise risk ending too early.
        case 1:
            step_ = 2;
            break;
        case 2:
            if (unit->GetStateId() == kRepairState)
                break;
            // Sent once the unit has left the work state, so the object outlasts the work on it.
            sendInstance<SlgNetCmdInstanceKind<5>>(objectId_);
            step_ = 3;
            break;
        case 3:
            restoreMove();
            MarkFinished();
            step_ = 4;
            break;
        default:
            break;
    }
}

void SlgSysStateDestroyMapObject::Kill() {
    SlgSysState::Kill();
    LogEnd();
}

// ---- DROP OUT ----

namespace {
const KdActionRow kDropOutActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SlgSysStateDropOut, Driver)},
    {nullptr, 1, KD_ACTION_HANDLER(SlgSysStateDropOut, Pause)},
    {nullptr, 2, KD_ACTION_HANDLER(SlgSysStateDropOut, Empty)},
    {nullptr, 3, KD_ACTION_HANDLER(SlgSysStateDropOut, Leave)},
    {nullptr, 4, KD_ACTION_HANDLER(SlgSysStateDropOut, Empty)},
    {nullptr, -1, nullptr},
};
}  // namespace

SlgSysStateDropOut::SlgSysStateDropOut(Task* parent, KdMessageRecord* request)
    : SlgSysState(parent, 13) {
    SetTag(YqMakeTag("SSDO"));
    if (request) {
        kind_ = request->ints[0];
        secondCode_ = request->ints[1];
        // unitId_ stays at -1 for a negative or unknown id, and Driver then goes directly to its
        // ending. acting_ is settled here because the unit may no longer be the acting one when
        // the state closes.
        SlgUnit* unit = request->ints[2] >= 0 ? SlgFindUnit(request->ints[2]) : nullptr;
        if (unit) {
            unitId_ = unit->GetUnitId();
            acting_ = unit == actingUnit();
        }
    }
    SetActionTable(kDropOutActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1);
    LogStart("DROP OUT");
}

int32_t SlgSysStateDropOut::LeaveSound(int32_t kind, int character) {
    if (kind != 3)
        return -1;
    return character ? 301056 : 301055;
}

void SlgSysStateDropOut::Phase1Begin() {
    ProcessMessages();
    Update();
}

void SlgSysStateDropOut::Driver() {
    int32_t& step = Step();
    SlgUnit* unit = unitId_ >= 0 ? SlgFindUnit(unitId_) : nullptr;
    switch (step) {
        case 0:
            // Step 11 shares the ending with step 10 but bypasses Leave, so no loss is reported
            // for a unit that was not found.
            step = unit ? 1 : 11;
            break;
        case 1:
            step = 3;
            CallAction(1);
            break;
        case 3:
            // Actions 2 and 4 are taken only when extended_ is set; either way the order is Pause,
            // Leave, ending.
            if (extended_) {
                step = 5;
                CallAction(2);
            } else {
                step = 5;
            }
            break;
        case 5:
            step = 7;
            CallAction(3);
            break;
        case 7:
            if (extended_) {
                step = 9;
                CallAction(4);
            } else {
                step = 9;
            }
            break;
        case 9:
            step = 10;
            break;
        case 10:
        case 11: {
            restoreMove();
            MarkFinished();
            // If the leaving unit was the acting one and nobody acts now, MOVE has no unit to go
            // on with, so the end of the unit's action is requested as well.
            if (acting_ && !actingUnit()) {
                SlgSysChangeStateEndUnitAction end;
                end.Send();
            }
            EndAction();
            step = 12;
            break;
        }
        default:
            break;
    }
}

void SlgSysStateDropOut::Pause() {
    int32_t& step = Step();
    // The first pass only counts up and the second ends the action.
    if (step++ >= 1)
        EndAction();
}

void SlgSysStateDropOut::Empty() {
    EndAction();
}

void SlgSysStateDropOut::Leave() {
    int32_t& step = Step();
    SlgUnit* unit = unitId_ >= 0 ? SlgFindUnit(unitId_) : nullptr;
    switch (step) {
        case 0:
            // The sound needs both the acted status and kind 3. The packet in step 2 goes out in
            // either case, as it relies on the stored id and not on the unit pointer.
            if (unit && unit->HasStatusBits(kSlgStatusActed)) {
                const int32_t sound = LeaveSound(kind_, unit->IsCharacter());
                if (sound != -1)
                    BmSound::PlaySe(sound, 0, 1.0f, 0.0f);
                step = 1;
            } else {
                step = 2;
            }
            break;
        case 1:
            step = 2;
            break;
        case 2: {
            SlgNetCmdUnitLost packet;
            packet.Init();
            packet.unitId = unitId_;
            packet.reason = kind_;
            packet.player = static_cast<uint8_t>(SlgGetMyPlayerNo());
            NetworkSendPacket(&packet.header);
            EndAction();
            break;
        }
        default:
            break;
    }
}

void SlgSysStateDropOut::Kill() {
    SlgSysState::Kill();
    LogEnd();
}
