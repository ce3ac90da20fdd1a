/*
 * Carries what unit states have in common, plus the resting state STAY. SlgUnitStateCreate looks
 * an id up in kSlgUnitStateTable and constructs the matching object. A state asks its behaviour
 * for a motion through StartBehaviour, and the IsBhv tests then ask about that last request.
 * Complete marks the work as done, which decides whether the closing log line reads as ended or
 * aborted. STAY compares posture, guard and spent movement with the pose it last chose on each
 * Update, and starts another idle motion when they call for one.
 */
#include "tarn/slg/unit/SlgUnitState.h"

#include <cmath>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

// The behaviour pointer is copied from the unit once, here; a null unit gives a null behaviour,
// which the request tests accept.
SlgUnitState::SlgUnitState(SlgUnit* unit, int32_t stateId, const KdMessageRecord* changeMessage)
    : BmUnitState(unit, stateId, changeMessage),
      slgUnit(unit),
      behaviour(unit ? unit->behaviour : nullptr) {
    tag = YqMakeTag("SUST");
}

// Both marks are set because they have different readers: IsCompleted tests the status bit, while
// the Update methods and the end log read the field.
void SlgUnitState::Complete() {
    completed = 1;
    status |= kStatusCompleted;
}

int32_t SlgUnitState::bhvStatus() const {
    return behaviour ? behaviour->GetRequestStatus(bhvMotion) : 0;
}

// Without a behaviour StartBehaviour stores 4, which the last line would refuse; the first test
// lets such a unit pass instead.
int SlgUnitState::IsBhvStartAccepted() const {
    if (!behaviour || bhvMotion == -1)
        return 1;
    return bhvResult == 1 || bhvResult == 3;
}

int SlgUnitState::IsBhvEnded() const {
    if (!behaviour || bhvMotion == -1)
        return 1;
    // Unlike IsBhvSettled, this counts status 2 as over and status 0 as not over.
    const int32_t s = bhvStatus();
    return s == 2 || s == 3;
}

int SlgUnitState::IsBhvCurrent() const {
    if (!behaviour || bhvMotion == -1)
        return 1;
    return bhvStatus() != 0;
}

int SlgUnitState::IsBhvSettled() const {
    if (!behaviour || bhvMotion == -1)
        return 1;
    // Status 0 also passes, so a caller that must see the motion run first has to wait for
    // IsBhvCurrent before asking this.
    const int32_t s = bhvStatus();
    return s != 1 && s != 2;
}

int32_t SlgUnitState::StartBehaviour(int32_t motionId) {
    // The id is stored even when the request is refused, and it replaces the previous one: from
    // here on the tests speak of this motion only.
    bhvMotion = motionId;
    bhvResult = behaviour ? behaviour->RequestMotion(motionId) : 4;
    return bhvResult;
}

int32_t SlgYawToward(float dx, float dz) {
    // 10430.378 is 65536 / (2 * pi). Yaw 0 faces along +z, and dx = 1, dz = 0 gives pi/2, about
    // 16384, a quarter turn.
    return static_cast<int32_t>(atan2f(dx, dz) * 10430.378f);
}

void SlgUnitState::TurnToward(KdEntity* entity) {
    if (!entity || !slgUnit)
        return;
    const SvVector* to = entity->GetPositionRef();
    const SvVector* from = slgUnit->GetPositionRef();
    SvRot* r = slgUnit->GetRotationRef();
    // Pitch and roll are cleared, so the unit faces the entity upright however much higher or
    // lower that one stands.
    r->x = 0;
    r->y = SlgYawToward(to->x - from->x, to->z - from->z);
    r->z = 0;
    slgUnit->MarkMatrixDirty();
}

namespace {

void logLine(const char* head, const SlgUnitState* s, const char* name) {
    // Each missing link in the chain (unit, member, unit link) prints as -1, so a state without a
    // unit can still be logged.
    const SlgUnit* u = s->slgUnit;
    const BmUnitLink* link = u ? u->GetLink() : nullptr;
    YqPrintWarning(
        "[SLG][UnitState] %s State:%s, UnitId:%d, BattlePhase:%d, MemberId:%d, "
        "CharId:%d, VehicleId:%d",
        head, name, u ? u->unitId : -1, u ? u->GetBattlePhase() : -1,
        u && u->member ? u->member->GetMemberId() : -1, link ? link->GetCharacterId() : -1,
        link ? link->GetVehicleId() : -1);
}

}  // namespace

void SlgUnitStateLog(const SlgUnitState* state, const char* name) {
    logLine("Start.", state, name);
}

void SlgUnitStateLogEnd(const SlgUnitState* state, const char* name) {
    logLine(state->completed ? "End." : "End(Aborted).", state, name);
}

void SlgUnitState::LogStart(const char* name) {
    // Only the pointer is kept for LogEnd, so the name must outlive the state; the callers here
    // pass string literals.
    name_ = name;
    SlgUnitStateLog(this, name);
}

void SlgUnitState::LogEnd() {
    SlgUnitStateLogEnd(this, name_);
}

// ---- The thirteen states ----

SlgUnitStateBasic::SlgUnitStateBasic(SlgUnit* unit, int32_t stateId, KdMessageRecord* message,
                                     uint32_t tagWord, const char* name, int standing)
    : SlgUnitState(unit, stateId, message), standing_(standing) {
    tag = tagWord;
    LogStart(name);
}

SlgUnitStateBasic::~SlgUnitStateBasic() {
    LogEnd();
}

void SlgUnitStateBasic::Update() {
    // A standing state stays until another one replaces it; a state that isn't standing ends on
    // its first Update.
    if (completed || standing_)
        return;
    End();
}

void SlgUnitStateBasic::End() {
    // Completing comes before the request, so the old state is already marked as done when STAY is
    // asked for.
    Complete();
    if (!slgUnit)
        return;
    slgUnit->RequestChangeState(kSlgUnitStateStay);
}

namespace {

const BmUnitStateMapEntry kStayMap[] = {
    {kSlgUnitStayMsgChangeState, "SLG_UNIT_STATE_STAY_MSG_CHANGE_STATE",
     BmStateHandler(&SlgUnitStateStay::OnChangeState), "SlgUnitStateStay"},
    {kSlgUnitStayMsgRotateAngleY, "SLG_UNIT_STATE_STAY_MSG_ROTATE_ANGLE_Y",
     BmStateHandler(&SlgUnitStateStay::OnRotateAngleY), "SlgUnitStateStay"},
    {kSlgUnitStayMsgStopRotateAngleY, "SLG_UNIT_STATE_STAY_MSG_STOP_ROTATE_ANGLE_Y",
     BmStateHandler(&SlgUnitStateStay::OnStopRotateAngleY), "SlgUnitStateStay"},
    {kSlgUnitStayMsgRotateHeadAngleXY, "SLG_UNIT_STATE_STAY_MSG_ROTATEHEAD_ANGLE_XY",
     BmStateHandler(&SlgUnitStateStay::OnRotateHeadAngleXY), "SlgUnitStateStay"},
    {0, nullptr, nullptr, nullptr},
};

}  // namespace

SlgUnitStateStay::SlgUnitStateStay(SlgUnit* unit, KdMessageRecord* message)
    : SlgUnitStateBasic(unit, kSlgUnitStateStay, message, YqMakeTag("USST"), "STAY", 1),
      turn(unit) {
    messages.AddMap(kStayMap);
    // Must be known before the pose is chosen below, since WantedIdlePose reads it.
    outOfMove = workOutOfMove();
    // A MOVE that ended stopped the behaviour's clock (play speed 0) and so froze the transition
    // it began, and every request queued behind it: at rest the behaviour plays on.
    if (behaviour && behaviour->GetPlaySpeed() <= 0.0f)
        behaviour->SetPlaySpeed(1.0f);
    // When validation finds nothing to do, the refresh is made directly, so a soldier entering
    // STAY has its wanted pose worked out either way.
    if (slgUnit && slgUnit->IsCharacter() && !validateIdlePose())
        refreshIdlePose();
    // STAY counts as complete from the start, so its closing log line reads "End." whenever it is
    // replaced.
    completed = 1;
}

// True only for the acting unit, while the system is in state number 8 and the member's remaining
// move lies within 0.001 of zero.
int32_t SlgUnitStateStay::workOutOfMove() const {
    SlgUnitSystem* sys = SlgUnitSystem::GetInstance();
    const SlgSysState* running = g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    return slgUnit && sys && sys->GetActingUnit() == slgUnit && running &&
           running->GetNumber() == 8 && slgUnit->member &&
           std::fabs(slgUnit->member->GetRemainingMove()) <= 0.001f;
}

int32_t SlgUnitStateStay::WantedIdlePose() const {
    if (!slgUnit)
        return 0;
    // Prone outranks crouching, and guard outranks spent movement: a crouching, guarding unit that
    // is out of move gets pose 4, not 6.
    const int guard = slgUnit->HasStatusBits(kSlgStatusGuard);
    if (slgUnit->IsProne())
        return 2;
    if (slgUnit->IsCrouching())
        return guard ? 4 : outOfMove ? 6 : 1;
    return guard ? 3 : outOfMove ? 5 : 0;
}

void SlgUnitStateStay::refreshIdlePose() {
    // Indexed by pose. Poses 2, 3 and 4 share motion 5, so the pose number, not the motion, tells
    // a guarding soldier from a prone one.
    static constexpr int32_t kPoseMotion[7] = {0, 3, 5, 5, 5, 1, 4};
    const int32_t pose = WantedIdlePose();
    // An unchanged pose ends here, which keeps the guard effect and sound from repeating on every
    // Update.
    if (pose == idlePose)
        return;
    if (pose == 3 || pose == 4)
        if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
            fx->CreateEffectOnUnit(48, slgUnit, 0, 1, 1, 0);
    idlePose = pose;
    if (!slgUnit->IsCharacter() || !behaviour)
        return;
    const int32_t result = StartBehaviour(kPoseMotion[pose]);
    // The sound needs result 3; with any other result the pose is still recorded, but silently.
    if (result == 3 && (pose == 3 || pose == 4))
        SlgUnitPlaySe3D(301051, slgUnit->GetPositionRef());
}

// The soldier's posture may change: it stands in the current battle area and no area switch is
// asked for or running.
bool SlgUnitStateStay::mayChangePosture() const {
    return slgUnit->member && slgUnit->member->GetBattleAreaIndex() == BmGetCurrentBattleArea() &&
           !SlgIsAreaSwitchBusy();
}

// 1 when it refreshed the pose.
int SlgUnitStateStay::validateIdlePose() {
    const int32_t current = behaviour ? behaviour->GetCurrentMotion() : -1;
    const int guarding = slgUnit->HasStatusBits(kSlgStatusGuard);
    if (guarding) {
        if ((idlePose == 3 || idlePose == 4) && !outOfMove)
            return 0;
    } else if (idlePose == 3 || idlePose == 4) {
        // Refresh below.
    } else if (slgUnit->IsProne()) {
        if (!slgUnit->IsInHideArea(1)) {
            // Outside a hide area the soldier gets up, but only in the current battle area and
            // while no area switch is asked for or running.
            if (!mayChangePosture())
                return 0;
            // The posture changes before refreshIdlePose runs, so that WantedIdlePose picks the
            // pose for the new posture.
            slgUnit->ClearPosture();
        } else if (current == 5) {
            return 0;
        }
    } else if (slgUnit->IsCrouching()) {
        if (!slgUnit->IsInMarkedArea(nullptr, 1)) {
            // Outside a marked area the soldier stands up, under the same conditions.
            if (!mayChangePosture())
                return 0;
            slgUnit->StandUp();
        } else if (current != 0 && current != 1 && !outOfMove) {
            return 0;
        }
    } else if (current != 3 && current != 4 && current != 5 && !outOfMove && idlePose != -1) {
        return 0;
    }
    refreshIdlePose();
    return 1;
}

void SlgUnitStateStay::Update() {
    SlgUnitStateBasic::Update();
    // Worked out afresh each time, because movement can run out or the acting unit change while
    // STAY lasts.
    outOfMove = workOutOfMove();
    KdSettings* s = KdSystemGetSettings();
    turn.Update(s ? s->GetFloat(kKdSettingTimeStep) : 1.0f);
    if (slgUnit && slgUnit->IsCharacter()) {
        validateIdlePose();
    } else if (auto* v = dynamic_cast<SlgVehicle*>(slgUnit)) {
        // The drive animation comes to rest.
        const int32_t m = v->GetMoveMotion();
        // Motion 1 winds down through 6 and motion 2 through 7; a following Update that finds 6 or
        // 7 sets 0.
        v->SetMoveMotion(m == 1 ? 6 : m == 2 ? 7 : 0);
        v->SetTrackSpeeds(0.0f, 0.0f);
    }
}

// Unlike the base version this requests no further state, since STAY is itself the state the
// others return to.
void SlgUnitStateStay::End() {
    YqPrintf("[SLG]UnitState Completed: %s MemberId = %d\n", "STAY",
             slgUnit && slgUnit->member ? slgUnit->member->GetMemberId() : -1);
}

int SlgUnitStateStay::OnChangeState(KdMessageRecord*) {
    if (slgUnit && slgUnit->IsCharacter())
        refreshIdlePose();
    return 1;
}

namespace {
// A constructor has no address, so the table stores an instance of this function for each state
// class.
template <class T>
SlgUnitState* make(SlgUnit* unit, KdMessageRecord* message) {
    return new T(unit, message);
}
}  // namespace

// Rows are found by id, so their order is free. kSlgUnitStateRows must equal the number of rows: a
// larger value would leave zeroed rows at the end, and id 0 would then match one with a null
// create.
const SlgUnitStateRow kSlgUnitStateTable[kSlgUnitStateRows] = {
    {kSlgUnitStateInit, "INIT", &make<SlgUnitStateInit>},
    {kSlgUnitStateStay, "STAY", &make<SlgUnitStateStay>},
    {kSlgUnitStateMove, "MOVE", &make<SlgUnitStateMove>},
    {kSlgUnitStateActiveStart, "ACTIVE_START", &make<SlgUnitStateActiveStart>},
    {kSlgUnitStateActiveEnd, "ACTIVE_END", &make<SlgUnitStateActiveEnd>},
    {kSlgUnitStateAiming, "AIMING", &make<SlgUnitStateAiming>},
    {kSlgUnitStateAttack, "ATTACK", &make<SlgUnitStateAttack>},
    {kSlgUnitStateDamage, "DAMAGE", &make<SlgUnitStateDamage>},
    {kSlgUnitStateBlownAway, "BLOWNAWAY", &make<SlgUnitStateBlownAway>},
    {kSlgUnitStateMoribund, "MORIBUND", &make<SlgUnitStateMoribund>},
    {kSlgUnitStateRepair, "REPAIR", &make<SlgUnitStateRepair>},
    {kSlgUnitStateMedical, "MEDICAL", &make<SlgUnitStateMedical>},
    {kSlgUnitStateRescue, "RESCUE", &make<SlgUnitStateRescue>},
};

SlgUnitState* SlgUnitStateCreate(int32_t stateId, SlgUnit* unit, KdMessageRecord* message) {
    for (const SlgUnitStateRow& row : kSlgUnitStateTable)
        if (row.id == stateId)
            return row.create(unit, message);
    return nullptr;
}

const char* SlgUnitStateName(int32_t stateId) {
    for (const SlgUnitStateRow& row : kSlgUnitStateTable)
        if (row.id == stateId)
            return row.name;
    return "";
}
