/*
 * Runs the battle's camera events, one at a time: the close-up and the return to the overview.
 * CamSysRunEvent takes over a new event and starts it; an animated one then stays in g_event and
 * CamSysStepEvent polls its Update until it reports the end, while others finish within the call.
 * The base Start takes goals and input away from the camera system and the base End gives them
 * back. In between, the events move the rig's tracks directly and switch the view flag, fade,
 * music and interface through the hooks.
 */
#include "tarn/slg/battle/CamSysEvent.h"

#include <cstring>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/YqTag.h"

namespace {

// Owns the running event, at most one; null means none is running.
CamSysEvent* g_event = nullptr;

// Degrees in one 16-bit angle unit: 0x8000 gives 180. The rig's orbit angles are set in degrees.
constexpr float kDegreesPerUnit = 360.0f / 65536.0f;

const CamSysHooks& hooks() {
    return CamSysGetHooks();
}

CamSysRecord record(const CamSys* cs) {
    return CamSysReadRecord(cs ? cs->cameraRecord : nullptr);
}

int32_t holderAngle(const CamSys* cs, int i) {
    // Without a record the angle is 0, which CamSysSetProjectionFov treats as orthographic.
    return cs && cs->cameraRecord ? cs->cameraRecord->angles[i] : 0;
}

void fade(int32_t mode, int32_t time) {
    if (hooks().fade)
        hooks().fade(mode, time);
}

void music(float offset) {
    if (hooks().musicOffset)
        hooks().musicOffset(offset);
}

// The camera-event packet to the other players while the AI acts on the leader's machine.
void sendEventPacket(int32_t kind, int32_t animated) {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    // Only one machine may announce the event, so in a network game everyone but the leader stops
    // here. With no network process the local machine counts as the leader.
    if (!hooks().aiActing || !hooks().aiActing() || (n && !n->IsLeader()))
        return;
    CamSysEventPacket p;
    // Zeroing the whole packet also covers padding, so no leftover stack bytes are sent.
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, 2, 51, sizeof p);
    NetworkPacket::SetRoute(&p.header, 1);
    p.kind = kind;
    p.minusOne = -1;
    p.zero = 0;
    p.animated = animated;
    NetworkSendPacketToOthers(&p.header);
}

// The field of view: moved toward `angle` when animated, else set at once with the projection.
void setFov(CamSys* cs, int32_t angle, int animated) {
    if (animated) {
        cs->rig->MoveScalarTo(&cs->rig->fov, angle);
        return;
    }
    cs->rig->SetScalarNow(&cs->rig->fov, angle);
    CamSysSetProjectionFov(cs->screen, angle);
}

void moveOrPlace(CameraRig* rig, CameraRigTrack* track, const SvVector& v, int animated) {
    if (animated)
        rig->MoveTo(track, v, 1);
    else
        rig->SetNow(track, v);
}

}  // namespace

// ---- Parameters ----

CamSysEventParam::CamSysEventParam(bool drive) : flags(drive ? 0xfu : 0xeu) {}

// Fills the parameters from a unit and already acts on the camera: the rig's target jumps to the
// unit, and the unit becomes the followed one. If the unit is not found, neither is changed.
void CamSysEventParam::SetFromUnit(int32_t id, int32_t yawOffset, int32_t cameraMode) {
    CamSys* cs = CamSys::GetInstance();
    CamSysUnitInfo u{};
    if (!cs || !hooks().findUnit || !hooks().findUnit(id, &u))
        return;
    target = u.point;
    if (u.vehicle)
        target.y += record(cs).followHeight;
    target.w = 1.0f;
    // A close-up started right after this sees no distance between its target and the rig's, and
    // therefore cuts instead of moving.
    cs->rig->SetNow(&cs->rig->target, target);
    cs->followedUnit = id;
    unitId = id;
    // The same rows that apply picks later: 2 for vehicles, 1 for other units.
    const int row = u.vehicle ? 2 : 1;
    if (cs->cameraRecord)
        std::memcpy(&offset, cs->cameraRecord->offsets[row], sizeof offset);
    // The unit classes answer no heading offset.
    yaw = (yawOffset + u.heading) & 0xffff;
    mode = cameraMode;
    flags |= kDrive;
}

void CamSysEventParam::SetFromActingUnit() {
    const int32_t acting = hooks().actingUnit ? hooks().actingUnit() : -1;
    // Places the camera half a turn from the unit's heading. A heading of 0xc000 plus 0x8000 is
    // 0x14000, which the mask in SetFromUnit wraps to 0x4000.
    SetFromUnit(acting, 0x8000, 2);
}

// ---- Base ----

CamSysEvent::CamSysEvent() : tag(YqMakeTag("BASE")) {}

CamSysEvent::~CamSysEvent() {
    tag = YqMakeTag("DEAD");
}

int CamSysEvent::Start() {
    ended = 0;
    CamSys* cs = CamSys::GetInstance();
    // A time of 0 makes setSpeeds use speed 1, so an event without animation has no travel time.
    timer = animated ? record(cs).closeUpDuration : 0.0f;
    if (cs) {
        // Must be saved before SetCameraParam(1) below overwrites it; End puts it back.
        savedKind = cs->interpKind;
        cs->flags |= CamSys::kNoGoals | CamSys::kInputOff;
        cs->SetInterpolationTime(timer);
        cs->SetCameraParam(1);
    }
    return 1;
}

int CamSysEvent::End() {
    // Makes a second End harmless: the derived classes rely on this flag or on the 0 result to
    // avoid repeating their own closing steps.
    if (ended)
        return 0;
    if (CamSys* cs = CamSys::GetInstance()) {
        cs->flags &= ~CamSys::kNoGoals;
        cs->rig->SetMode(0);
        cs->SetCameraParam(savedKind);
        cs->flags &= ~CamSys::kInputOff;
    }
    ended = 1;
    return 1;
}

// ---- Close-up ----

CamSysCloseUpEvent::CamSysCloseUpEvent(const CamSysEventParam& p) : param(p) {
    CamSysUnitInfo u{};
    // Without a known unit unitCharacter keeps its initial value, and apply then picks the row
    // from objectId.
    if (param.unitId >= 0 && hooks().findUnit && hooks().findUnit(param.unitId, &u))
        unitCharacter = u.vehicle ? 2 : 1;
}

int CamSysCloseUpEvent::Start() {
    // The close-up already holds, so a second one is refused before anything is changed.
    if (hooks().viewFlag && hooks().viewFlag() == 1)
        return 0;
    CamSysEvent::Start();
    // The screen goes black at once and stays so while the rig travels and the area settles; apply
    // brings the picture back.
    if (animated)
        fade(0, 0);
    CamSys* cs = CamSys::GetInstance();
    if (cs && (param.flags & CamSysEventParam::kDrive)) {
        CameraRig* rig = cs->rig;
        // A cut or a move by the product of the x and z differences, as the game decides it.
        const float dx = param.target.x - rig->target.current.x;
        const float dz = param.target.z - rig->target.current.z;
        // Differences of 20 and 5 give 100 and a move. A shift along one axis alone gives 0 and
        // cuts however long it is, and so do differences of opposite sign.
        if (animated && dx * dz >= 100.0f) {
            cs->mode = 4;
            rig->MoveTo(&rig->target, param.target, 1);
            if (param.mode == 1)
                rig->MoveTo(&rig->eye, param.eye, 1);
        } else {
            rig->SetNow(&rig->target, param.target);
            if (param.mode == 1)
                rig->SetNow(&rig->eye, param.eye);
        }
    }
    sendEventPacket(1, animated);
    step = 0;
    return 1;
}

// Switches the battle into the close-up view. Update calls it once the rig has arrived and the
// area is idle; for an event without animation End calls it.
void CamSysCloseUpEvent::apply() {
    if (hooks().setViewFlag)
        hooks().setViewFlag(1);
    if (hooks().setReturnMark)
        hooks().setReturnMark(0);
    if (hooks().canvas)
        hooks().canvas(1);
    CamSys* cs = CamSys::GetInstance();
    if (cs && (param.flags & CamSysEventParam::kDrive)) {
        CameraRig* rig = cs->rig;
        rig->target.ease = 0;
        cs->mode = param.mode;
        rig->SetNow(&rig->target, param.target);
        // Row 1 for a soldier, 2 for a vehicle or map object, 0 for anything else. The call also
        // resets pitch and the focused unit.
        cs->SetParamRow(unitCharacter == 1                            ? 1
                        : (unitCharacter == 2 || param.objectId >= 0) ? 2
                                                                      : 0);
        cs->collisionLevel = 1;
        rig->SetMode(1);
        rig->SetOrbitAngles({0.0f, float(param.yaw) * kDegreesPerUnit, 0.0f, 0.0f});
        SvVector raised = param.offset;
        // The eye begins higher by the record's height and sinks to its place: an offset y of 200
        // with a height of 30 travels from 230 to 200. Without animation it is put at 200
        // directly.
        raised.y += record(cs).closeUpEyeHeight;
        rig->SetNow(&rig->orbitOffset, raised);
        moveOrPlace(rig, &rig->orbitOffset, param.offset, animated);
        // The field of view likewise starts from angle 3 and moves to angle 1; the return event
        // leads it back to 3.
        rig->SetScalarNow(&rig->fov, holderAngle(cs, 3));
        setFov(cs, holderAngle(cs, 1), animated);
    }
    if (param.flags & CamSysEventParam::kQuiet) {
        music(-0.1f);
        if (hooks().maskDisplayFlags)
            hooks().maskDisplayFlags(0xfeffef7fu, 64);
    }
    if (hooks().closeUpBit)
        hooks().closeUpBit(1);
    if ((param.flags & CamSysEventParam::kUnitDisplay) && hooks().areaUnitDisplay)
        hooks().areaUnitDisplay(1);
    if (animated)
        fade(1, 20);
}

int CamSysCloseUpEvent::Update() {
    if (ended)
        return 1;
    CamSys* cs = CamSys::GetInstance();
    CameraRig* rig = cs ? cs->rig : nullptr;
    if (step == 0) {
        // Step 0 waits under the black screen. The timer doesn't run yet, so the full duration is
        // left for the visible part.
        if (rig && (!rig->eye.done || !rig->target.done))
            return 0;
        if (hooks().areaIdle && !hooks().areaIdle())
            return 0;
        apply();
        step = 2;
        return 0;
    }
    timer -= CamSys::FrameStep();
    if (timer > 0.0f)
        return 0;
    // Running out of time is not enough: tracks the event moves must also have arrived. Without
    // kDrive it moved none and has nothing to wait for.
    if (rig && (param.flags & CamSysEventParam::kDrive) &&
        (!rig->orbitOffset.done || !rig->orbitAngles.done || !rig->fov.done))
        return 0;
    End();
    return 1;
}

int CamSysCloseUpEvent::End() {
    if (ended)
        return 0;
    // Update never ran in this case, so the switch happens here. It has to come before the base
    // End, which sets the rig mode back to 0 after apply has set it to 1.
    if (!animated)
        apply();
    CamSysEvent::End();
    CamSys* cs = CamSys::GetInstance();
    if (cs && (param.flags & CamSysEventParam::kDrive)) {
        cs->SetInterpolationTime(record(cs).interpAfterCloseUp);
        // The camera system computes goals again from now on; with the event's yaw it continues
        // from the same angle instead of swinging away.
        cs->yaw = param.yaw;
        cs->collisionLevel = 2;
    }
    return 1;
}

// ---- Return to the overview ----

int CamSysReturnEvent::Start() {
    // There is nothing to return from unless the view flag is set.
    if (!hooks().viewFlag || hooks().viewFlag() == 0)
        return 0;
    CamSysEvent::Start();
    if (hooks().setReturnMark)
        hooks().setReturnMark(1);
    if (hooks().setViewFlag)
        hooks().setViewFlag(0);
    CamSys* cs = CamSys::GetInstance();
    if (cs && (flags & CamSysEventParam::kDrive)) {
        CameraRig* rig = cs->rig;
        // Changes to the parameters of row 3 and turns collision handling off, so neither walls
        // nor soldiers affect the move out.
        cs->SetParamRow(3);
        cs->collisionLevel = 0;
        rig->SetMode(1);
        SvVector raised = rig->orbitOffset.goal;
        // The reverse of the close-up's descent: from its present goal the eye rises by the same
        // height, for example from 200 to 230.
        raised.y += record(cs).closeUpEyeHeight;
        moveOrPlace(rig, &rig->orbitOffset, raised, animated);
        setFov(cs, holderAngle(cs, 3), animated);
    }
    if (flags & CamSysEventParam::kQuiet)
        music(0.0f);
    sendEventPacket(3, animated);
    return 1;
}

int CamSysReturnEvent::Update() {
    if (ended)
        return 1;
    timer -= CamSys::FrameStep();
    // Starts the fade to black near the end, and `faded` keeps it from restarting each frame. With
    // a duration of 60 and a step of 2 it begins on the 26th Update, when 8 remain.
    if (animated && timer < 10.0f && !faded) {
        fade(2, 10);
        faded = 1;
    }
    if (timer > 0.0f)
        return 0;
    CamSys* cs = CamSys::GetInstance();
    if (cs && (flags & CamSysEventParam::kDrive) &&
        (!cs->rig->orbitOffset.done || !cs->rig->orbitAngles.done))
        return 0;
    End();
    return 1;
}

int CamSysReturnEvent::End() {
    // A second call gets 0 from the base and stops, so the closing messages and display changes go
    // out once.
    if (!CamSysEvent::End())
        return 0;
    CamSys* cs = CamSys::GetInstance();
    if (cs && (flags & CamSysEventParam::kDrive)) {
        cs->SetInterpolationTime(record(cs).interpDefault);
        // Takes up the yaw the battle stored for the overview; without the hook the present yaw
        // stays.
        cs->yaw = hooks().overviewYaw ? hooks().overviewYaw() : cs->yaw;
        cs->rig->SetScalarNow(&cs->rig->fov, holderAngle(cs, 0));
    }
    if (hooks().closeUpBit)
        hooks().closeUpBit(0);
    if ((flags & CamSysEventParam::kUnitDisplay) && hooks().areaUnitDisplay)
        hooks().areaUnitDisplay(0);
    if (hooks().maskDisplayFlags) {
        // With all bits kept, these two calls add display flags and clear none.
        hooks().maskDisplayFlags(0xffffffffu, 0x1001080u);
        hooks().maskDisplayFlags(0xffffffffu, 64);
    }
    // Goals were switched off during the event, so lastTarget still holds the target computed
    // before it began.
    if (hooks().interfaceMessage && cs)
        hooks().interfaceMessage(67, &cs->lastTarget);
    if (hooks().canvas)
        hooks().canvas(0);
    // Lifts the black that Update faded into, now that the overview is in place.
    if (animated)
        fade(3, 0);
    return 1;
}

// ---- The battle's event ----

void CamSysRunEvent(CamSysEvent* event, int animated) {
    // The previous event is deleted first, so `event` must be a newly allocated object and not the
    // one already running. Passing null just drops the current event.
    delete g_event;
    g_event = event;
    if (!event)
        return;
    // Has to be set before Start, which reads it for the timer and the moves.
    event->animated = animated;
    event->Start();
    // Start, End and deletion all happen within this call, so the caller's pointer is no longer
    // valid afterwards.
    if (!animated) {
        event->End();
        delete event;
        g_event = nullptr;
    }
}

CamSysEvent* CamSysGetEvent() {
    return g_event;
}

void CamSysStepEvent() {
    // A nonzero result means the event has already run its End and can be deleted.
    if (g_event && g_event->Update()) {
        delete g_event;
        g_event = nullptr;
    }
}

void CamSysClearEvent() {
    delete g_event;
    g_event = nullptr;
}
