/*
 * Turns a standing unit toward a requested angle and passes local requests on to the other
 * members. A handler first filters the message through accept, then stores the target and tries to
 * send; Update moves the heading on and runs down the timer that spaces the rotate packets. The
 * last accepted requester decides who may send: only -1 does, so relayed requests are not sent out
 * again.
 */
#include "tarn/slg/unit/SlgStayTurn.h"

#include <cstdlib>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgVehicle.h"

int32_t SlgWrapAngleDiff(int32_t to, int32_t from) {
    // From 0xFF00 to 0x0100 gives 512, and the other way round gives 65024, which becomes -512. An
    // exact half turn gives -32768.
    int32_t d = (to - from) & 0xFFFF;
    return d >= 32768 ? d - 65536 : d;
}

SlgStayTurn::SlgStayTurn(SlgUnit* u)
    : unit(u),
      turnHeading(u ? u->GetYaw() & 0xFFFF : 0),
      turnTarget(u ? u->GetYaw() & 0xFFFF : 0) {}

int SlgStayTurn::accept(const KdMessageRecord* m) {
    const int32_t r = m->ints[0];
    const auto s = static_cast<uint32_t>(m->ints[1]);
    // Only a repeat or an older sequence from the same remote requester is dropped. Local requests
    // and a change of requester pass whatever their sequence.
    if (r >= 0 && requester >= 0 && r == requester && s <= syncSequence)
        return 0;
    requester = r;
    if (r >= 0)
        syncSequence = s;
    return 1;
}

int SlgStayTurn::sendsRotate() {
    if (requester != -1 || syncTimer > 0.0f)
        return 0;
    syncTimer = 4.0f;
    ++syncSequence;
    return 1;
}

namespace {

template <class T>
void send(T& p, uint32_t sequence, int32_t unitId, int32_t a, int32_t b, bool reliable) {
    p.Init();
    p.value = int32_t(sequence);
    p.unitId = unitId;
    p.angles[0] = a;
    p.angles[1] = b;
    if (reliable)
        NetworkSendPacketToOthers(&p.header);
    else
        NetworkSendPacketToOthersUnreliable(&p.header);
}

}  // namespace

void SlgStayTurn::SendRotateSync() {
    // Cleared even when the timer holds the packet back, so that the next stop can be sent.
    stayFlags &= ~1u;
    if (!sendsRotate())
        return;
    SlgNetCmdRotateY p;
    send(p, syncSequence, unit->GetUnitId(), turnTarget, 0, false);
}

void SlgStayTurn::SendStopRotate() {
    if (requester != -1 || (stayFlags & 1u))
        return;
    // A stop does not wait for the timer, and zeroing it lets the next rotate go out at once.
    syncTimer = 0.0f;
    stayFlags |= 1u;
    ++syncSequence;
    SlgNetCmdStopRotate p;
    send(p, syncSequence, unit->GetUnitId(), turnTarget, 0, true);
}

void SlgStayTurn::SendRotateHeadSync(int32_t pitch, int32_t yaw) {
    stayFlags &= ~1u;
    if (!sendsRotate())
        return;
    SlgNetCmdRotateHead p;
    send(p, syncSequence, unit->GetUnitId(), pitch, yaw, false);
}

int SlgStayTurn::OnRotateAngleY(const KdMessageRecord* m) {
    if (!unit || !accept(m))
        return 1;
    if (unit->IsCharacter()) {
        turnTarget = m->ints[2] & 0xFFFF;
        turnHeading = unit->GetYaw() & 0xFFFF;
        const int32_t d = SlgWrapAngleDiff(turnTarget, turnHeading);
        // The difference becomes degrees, a fifth of it is taken, and that is turned back into
        // angle units: 16384 is 90 degrees, a fifth is 18, and the speed is 3276.
        const float speed = float(std::abs(d)) * 0.0054931640625f / 5.0f * 182.04445f;
        turnSpeed = int32_t(speed);
        if (turnSpeed == 0)
            turnSpeed = 182;
    }
    SendRotateSync();
    return 1;
}

int SlgStayTurn::OnStopRotateAngleY(const KdMessageRecord* m) {
    if (!unit || !accept(m))
        return 1;
    if (m->ints[0] == -1) {
        // A local stop ends the turn where it stands; a relayed one sets the sender's angle, which
        // Update still turns to.
        turnTarget = turnHeading;
        SendStopRotate();
    } else {
        turnTarget = m->ints[2] & 0xFFFF;
    }
    return 1;
}

int SlgStayTurn::OnRotateHeadAngleXY(const KdMessageRecord* m) {
    if (!unit || !accept(m))
        return 1;
    auto* vehicle = unit->IsVehicle() ? dynamic_cast<SlgVehicle*>(unit) : nullptr;
    if (!vehicle)
        return 1;
    vehicle->SetTurretTarget(m->ints[3], m->ints[2]);
    SendRotateHeadSync(m->ints[2], m->ints[3]);
    return 1;
}

void SlgStayTurn::Update(float frameStep) {
    if (syncTimer > 0.0f)
        syncTimer -= frameStep;
    if (!unit || turnHeading == turnTarget)
        return;
    const int32_t d = SlgWrapAngleDiff(turnTarget, turnHeading);
    const int32_t step = std::abs(d) <= turnSpeed ? d : (d > 0 ? turnSpeed : -turnSpeed);
    turnHeading = std::abs(d) <= turnSpeed ? turnTarget : (turnHeading + step) & 0xFFFF;
    unit->GetRotationRef()->y = (unit->GetRotationRef()->y + step) & 0xFFFF;
    unit->MarkMatrixDirty();
}
