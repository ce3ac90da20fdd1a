/*
 * Gives each request its default parameters in the constructor and its sending condition in
 * CanSend. Requests to the battle system carry the state number in parameter 7, except posted
 * messages, which put it in 6 and the inner message id in 7. Requests built on SlgStateRequest go
 * to the state that is current at construction and also check that its number is the expected one.
 * Callers fill the low parameters, and a default of -1 often marks one not yet filled.
 */
#include "tarn/slg/core/SlgSysRequest.h"

#include "tarn/slg/core/SlgSysState.h"
#include "tarn/slg/core/SlgSystem.h"

SlgSysRequest::SlgSysRequest(int32_t id) : KdMessage(g_pSlgSystem, id) {}

// Parameter 6 is the forced flag, 0 until SetForced makes it 1. Derived requests must keep their
// own values clear of 6 and 7.
SlgSysChangeState::SlgSysChangeState(int32_t state) : SlgSysRequest(kSlgSysMesChangeState) {
    SetInt(7, state);
    SetInt(6, 0);
}

// Unlike a change request, this leaves parameter 6 alone, as storing has no forced form.
SlgSysStoreState::SlgSysStoreState(int32_t state) : SlgSysRequest(kSlgSysMesStoreState) {
    SetInt(7, state);
}

SlgSysChangeStateBoot::SlgSysChangeStateBoot() : SlgSysChangeState(1) {}
int SlgSysChangeStateBoot::CanSend() {
    return 1;
}

SlgSysChangeStateSelectUnit::SlgSysChangeStateSelectUnit() : SlgSysChangeState(2) {
    SetInt(0, -1);
}
int SlgSysChangeStateSelectUnit::CanSend() {
    return 1;
}

SlgSysChangeStateStartPhase::SlgSysChangeStateStartPhase() : SlgSysChangeState(3) {
    // SetByte sign-extends, so -1 survives as the unfilled mark. A caller storing 255 gets -1 too,
    // and CanSend then refuses the request.
    SetByte(0, -1);
}
int SlgSysChangeStateStartPhase::CanSend() {
    return GetInt(0) != -1;
}

SlgSysChangeStateEndPhase::SlgSysChangeStateEndPhase() : SlgSysChangeState(4) {
    SetByte(0, -1);
    SetInt(1, 0);
}
int SlgSysChangeStateEndPhase::CanSend() {
    // Goes out even with parameter 0 still -1, unlike the start phase request.
    return 1;
}

SlgSysChangeStateStartUnitAction::SlgSysChangeStateStartUnitAction() : SlgSysChangeState(5) {
    SetInt(0, -1);
    SetInt(1, 0);
}
int SlgSysChangeStateStartUnitAction::CanSend() {
    return GetInt(0) != -1;
}

SlgSysChangeStateEndUnitAction::SlgSysChangeStateEndUnitAction() : SlgSysChangeState(6) {
    SetInt(0, 0);
}
int SlgSysChangeStateEndUnitAction::CanSend() {
    return 1;
}

SlgSysChangeStateEndBattle::SlgSysChangeStateEndBattle() : SlgSysChangeState(7) {
    SetInt(0, -1);
    SetInt(1, -1);
    SetInt(2, -1);
}
// Parameter 0 must be set. Kinds 0 and 1 also need parameter 1, so (0, -1) is refused while (2,
// -1) is sent. Parameter 2 is never checked.
int SlgSysChangeStateEndBattle::CanSend() {
    const int32_t kind = GetInt(0);
    if (kind == -1)
        return 0;
    return (kind == 0 || kind == 1) ? GetInt(1) != -1 : 1;
}

SlgSysChangeStateMove::SlgSysChangeStateMove() : SlgSysChangeState(8) {}
int SlgSysChangeStateMove::CanSend() {
    return 1;
}

SlgSysChangeStateReinforce::SlgSysChangeStateReinforce() : SlgSysChangeState(22) {
    SetByte(0, -1);
    SetInt(1, -1);
    SetInt(2, 0);
}
// Parameter 0 must lie in 0 to 4 and parameter 1 must not be negative; both start at -1, so an
// unfilled request is refused. Parameter 2 is not checked.
int SlgSysChangeStateReinforce::CanSend() {
    return GetInt(0) >= 0 && GetInt(0) <= 4 && GetInt(1) >= 0;
}

SlgSysChangeStateInterceptCamera::SlgSysChangeStateInterceptCamera() : SlgSysChangeState(27) {
    SetInt(0, 0);
    SetInt(1, -1);
}
int SlgSysChangeStateInterceptCamera::CanSend() {
    return 1;
}

// Parameters 2 and 3 get no default here; 0, 1 and 4 start at -1, and none of them blocks sending.
SlgSysStoreStateAttack::SlgSysStoreStateAttack() : SlgSysStoreState(9) {
    SetInt(0, -1);
    SetInt(1, -1);
    SetInt(4, -1);
}
int SlgSysStoreStateAttack::CanSend() {
    return 1;
}

SlgSysStoreStateOccupy::SlgSysStoreStateOccupy() : SlgSysStoreState(10) {
    SetInt(1, -1);
}
int SlgSysStoreStateOccupy::CanSend() {
    return 1;
}

SlgSysStoreStateClimbLadder::SlgSysStoreStateClimbLadder() : SlgSysStoreState(11) {}
int SlgSysStoreStateClimbLadder::CanSend() {
    return 1;
}

SlgSysStoreStateRepair::SlgSysStoreStateRepair() : SlgSysStoreState(12) {
    SetInt(0, -1);
}
int SlgSysStoreStateRepair::CanSend() {
    return 1;
}

SlgSysStoreStateDropOut::SlgSysStoreStateDropOut() : SlgSysStoreState(13) {}
int SlgSysStoreStateDropOut::CanSend() {
    return 1;
}

SlgSysStoreStateDestroyMapObject::SlgSysStoreStateDestroyMapObject() : SlgSysStoreState(16) {
    SetInt(0, -1);
}
int SlgSysStoreStateDestroyMapObject::CanSend() {
    return 1;
}

SlgSysStoreStateRideOnVehicle::SlgSysStoreStateRideOnVehicle() : SlgSysStoreState(23) {}
int SlgSysStoreStateRideOnVehicle::CanSend() {
    return 1;
}

SlgSysStoreStateKatyusha::SlgSysStoreStateKatyusha() : SlgSysStoreState(24) {}
int SlgSysStoreStateKatyusha::CanSend() {
    return 1;
}

SlgSysStoreStateRepairObject::SlgSysStoreStateRepairObject() : SlgSysStoreState(26) {
    SetInt(0, -1);
}
int SlgSysStoreStateRepairObject::CanSend() {
    return 1;
}

SlgSysStoreStateLiveCamera::SlgSysStoreStateLiveCamera() : SlgSysStoreState(28) {
    SetInt(0, -1);
}
int SlgSysStoreStateLiveCamera::CanSend() {
    return 1;
}

SlgSysStoreStateRescue::SlgSysStoreStateRescue() : SlgSysStoreState(29) {
    SetInt(0, -1);
}
// The one store request that can be refused: parameter 0 must have been filled with 0 or more.
int SlgSysStoreStateRescue::CanSend() {
    return GetInt(0) >= 0;
}

// The -1 makes CanSend refuse the request until a non-negative value is filled in.
SlgSysEndUnitAction::SlgSysEndUnitAction() : SlgSysRequest(kSlgSysMesEndUnitAction) {
    SetInt(0, -1);
}

SlgSysPostStateMessage::SlgSysPostStateMessage(int32_t state, int32_t inner)
    : SlgSysRequest(kSlgSysMesPostStateMessage) {
    SetInt(6, state);
    SetInt(7, inner);
}
// Checks the range only. State 14 passes, for example, although kSlgSysStateTable has no row for
// it.
int SlgSysPostStateMessage::CanSend() {
    return GetInt(6) >= 1 && GetInt(6) <= 29;
}

SlgSysPostEndPhaseSelect::SlgSysPostEndPhaseSelect() : SlgSysPostStateMessage(4, 100000) {
    SetInt(0, -1);
}
// Calls the base check explicitly, because overriding CanSend would otherwise drop the state range
// test.
int SlgSysPostEndPhaseSelect::CanSend() {
    return SlgSysPostStateMessage::CanSend() && GetInt(0) >= 0;
}

SlgSysPostEndPhaseOrder::SlgSysPostEndPhaseOrder() : SlgSysPostStateMessage(4, 100001) {
    SetInt(0, -1);
    SetInt(1, -1);
    SetByte(2, -1);
}
// As constructed, with result -1, the order is sent and the other parameters are ignored. Results
// 0 and 1 need parameter 1 set and parameter 2 equal to 0 or 1, so (0, 5, -1) is refused and (0,
// 5, 1) is sent.
int SlgSysPostEndPhaseOrder::CanSend() {
    if (!SlgSysPostStateMessage::CanSend())
        return 0;
    const int32_t result = GetInt(0);
    if (result == -1)
        return 1;
    return (result == 0 || result == 1) && GetInt(1) != -1 && GetInt(2) >= 0 && GetInt(2) <= 1;
}

namespace {
KdUnit* currentState() {
    return g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
}
}  // namespace

// The target is the current state whatever its number; state_ only records which one was expected,
// for IsFor to compare later.
SlgStateRequest::SlgStateRequest(int32_t id, int32_t state)
    : KdMessage(currentState(), id), state_(state) {}

int SlgStateRequest::IsFor() const {
    return g_pSlgSystem && g_pSlgSystem->GetCurrentNumber() == state_;
}

// Id 100000 is also used for states 22, 23 and 27, so it has a meaning only together with the
// state number. That is why CanSend tests IsFor first.
SlgStartUnitActionCommand::SlgStartUnitActionCommand() : SlgStateRequest(100000, 5) {
    SetInt(0, -1);
}
int SlgStartUnitActionCommand::CanSend() {
    return IsFor() && GetInt(0) >= 0;
}

SlgReinforceCommand::SlgReinforceCommand() : SlgStateRequest(100000, 22) {
    SetInt(0, 0);
    SetInt(1, 0);
    SetByte(2, -1);
}
// Zero is the unfilled mark here, not -1, so any non-zero parameter 0 passes, negative values
// included.
int SlgReinforceCommand::CanSend() {
    return IsFor() && GetInt(0) != 0;
}

SlgRideOnVehicleCommand::SlgRideOnVehicleCommand() : SlgStateRequest(100000, 23) {}
int SlgRideOnVehicleCommand::CanSend() {
    return IsFor() && GetInt(0) != 0;
}

SlgInterceptCameraStart::SlgInterceptCameraStart() : SlgStateRequest(100000, 27) {
    SetInt(1, -1);
    SetInt(3, 1);
}
// The constructor sets parameters 1 and 3 but not 0, which the caller has to fill with a non-zero
// value.
int SlgInterceptCameraStart::CanSend() {
    return IsFor() && GetInt(0) != 0;
}

SlgInterceptCameraShot::SlgInterceptCameraShot() : SlgStateRequest(100001, 27) {
    SetInt(3, -1);
}
int SlgInterceptCameraShot::CanSend() {
    return IsFor() && GetInt(0) != 0;
}

SlgInterceptCameraTime::SlgInterceptCameraTime() : SlgStateRequest(100002, 27) {}
// The parameters are read as floats. Zero is accepted, while a negative value or NaN in either one
// stops the request.
int SlgInterceptCameraTime::CanSend() {
    return IsFor() && GetFloat(0) >= 0.0f && GetFloat(1) >= 0.0f;
}
