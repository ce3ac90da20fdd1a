/*
 * Fills in the messages that move a unit between states or speak to the state it is in. A
 * change-state message keeps its state in int slot 7; a post message keeps the state in slot 6 and
 * its code in slot 7, so parameters must stay clear of those slots. Constructors preset some slots
 * to -1, and callers override them with the setters before sending.
 */
#include "tarn/slg/unit/SlgUnitMessage.h"

#include "tarn/framework/BmUnit.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitState.h"

SlgUnitChangeStateMessage::SlgUnitChangeStateMessage(SlgUnit* unit, int32_t state)
    : KdMessage(unit, kBmUnitMesChangeState), unit_(unit) {
    SetInt(7, state);
}

SlgUnitAttackMessage::SlgUnitAttackMessage(SlgUnit* unit)
    : SlgUnitChangeStateMessage(unit, kSlgUnitStateAttack) {
    // At least one shot is stored: a null unit, a unit without a member and a count of 0 all give
    // 1.
    int32_t shots = unit && unit->member ? unit->member->GetShotsPerAttack(-1) : 1;
    words_[0] = static_cast<int16_t>(shots < 1 ? 1 : shots);
    words_[2] = -1;
    words_[7] = -1;
}

// The attack parameters live in this object until this copy, so a setter called afterwards no
// longer reaches the unit.
void SlgUnitAttackMessage::OnSend() {
    if (!GetUnit())
        return;
    for (int i = 0; i < 12; ++i)
        GetUnit()->attackParams[i] = words_[i];
}

SlgUnitDamageMessage::SlgUnitDamageMessage(SlgUnit* unit)
    : SlgUnitChangeStateMessage(unit, kSlgUnitStateDamage) {
    SetInt(2, -1);
    SetInt(4, -1);
    SetInt(5, -1);
    SetFloat(2, 1.0f);
}

// Slots 2 and 4 start at -1, so SetParam2 and SetParam4 must both have given other values.
int SlgUnitDamageMessage::CanSend() {
    return GetInt(2) != -1 && GetInt(4) != -1;
}

void SlgUnitDamageMessage::SetHitPoint(const SvVector* v) {
    SetFloat(0, v->x);
    SetFloat(1, v->y);
    SetFloat(2, v->z);
}

SlgUnitStayMessage::SlgUnitStayMessage(SlgUnit* unit)
    : SlgUnitChangeStateMessage(unit, kSlgUnitStateStay) {}

SlgUnitRescueMessage::SlgUnitRescueMessage(SlgUnit* unit)
    : SlgUnitChangeStateMessage(unit, kSlgUnitStateRescue) {
    SetInt(0, -1);
}

SlgUnitPostMessage::SlgUnitPostMessage(SlgUnit* unit, int32_t state, int32_t code)
    : KdMessage(unit, kBmUnitMesPostStateMessage) {
    SetInt(6, state);
    SetInt(7, code);
}

SlgUnitPostStateMessage::SlgUnitPostStateMessage(SlgUnit* unit)
    : SlgUnitPostMessage(unit, kSlgUnitStateStay, kSlgUnitStayMsgRotateAngleY) {
    SetInt(0, -1);
}

SlgUnitPostStopRotateMessage::SlgUnitPostStopRotateMessage(SlgUnit* unit)
    : SlgUnitPostMessage(unit, kSlgUnitStateStay, kSlgUnitStayMsgStopRotateAngleY) {
    SetInt(0, -1);
}

SlgUnitPostRotateHeadMessage::SlgUnitPostRotateHeadMessage(SlgUnit* unit)
    : SlgUnitPostMessage(unit, kSlgUnitStateStay, kSlgUnitStayMsgRotateHeadAngleXY) {
    SetInt(0, -1);
}

SlgUnitPostRequestMoveMessage::SlgUnitPostRequestMoveMessage(SlgUnit* unit)
    : SlgUnitPostMessage(unit, kSlgUnitStateMove, kSlgUnitMoveMsgRequestMove) {}

void SlgUnitPostRequestMoveMessage::SetParams234(int32_t a, int32_t b, int32_t c) {
    SetInt(2, a);
    SetInt(3, b);
    SetInt(4, c);
}

void SlgUnitPostRequestMoveMessage::SetPoint(float x, float y, float z) {
    SetFloat(0, x);
    SetFloat(1, y);
    SetFloat(2, z);
}
