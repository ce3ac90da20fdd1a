/*
 * Holds a unit in its aiming pose until it is told to stop. Construction reads the weapon and, for
 * a locally operated unit, announces the aim over the network. Update then starts the aim motion
 * of a character, sends elevation and yaw at intervals, and after a cancel returns the unit to the
 * stay state. The message handlers turn the unit, mark the cancel or swap the aim motion, and the
 * phase field carries their effect into the next updates.
 */
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kAimSound = 301044;
constexpr int32_t kGetUpMotion = 3;

const BmUnitStateMapEntry kAimingMap[] = {
    {SlgUnitStateAiming::kMsgChangeAimRot, "SLG_UNIT_STATE_AIMING_MSG_CHANGE_AIM_ROT",
     BmStateHandler(&SlgUnitStateAiming::OnChangeAimRot), "SlgUnitStateAiming"},
    {SlgUnitStateAiming::kMsgCancel, "SLG_UNIT_STATE_AIMING_MSG_CANCEL",
     BmStateHandler(&SlgUnitStateAiming::OnCancel), "SlgUnitStateAiming"},
    {SlgUnitStateAiming::kMsgChangeEquip, "SLG_UNIT_STATE_AIMING_MSG_CHANGE_EQUIP",
     BmStateHandler(&SlgUnitStateAiming::OnChangeEquip), "SlgUnitStateAiming"},
    {0, nullptr, nullptr, nullptr},
};

// Without settings the step counts as 1, so sendTimer still runs down.
float frameStep() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

void playAt(SlgUnit* u, int32_t id) {
    const SvVector* p = u->GetPositionRef();
    const float at[3] = {p->x, p->y, p->z};
    BmSound::PlaySe3D(id, at, 0, 0, 1.0f, 0.0f);
}

}  // namespace

SlgUnitStateAiming::SlgUnitStateAiming(SlgUnit* u, KdMessageRecord* message)
    : SlgUnitState(u, kSlgUnitStateAiming, message) {
    tag = YqMakeTag("USAM");
    messages.AddMap(kAimingMap);
    takeWeapon();
    if (slgUnit && slgUnit->IsLocallyOperated()) {
        SlgNetCmdAimStart start;
        start.Init();
        start.transform.unitId = slgUnit->GetUnitId();
        const SvVector* p = slgUnit->GetPositionRef();
        start.transform.position[0] = p->x;
        start.transform.position[1] = p->y;
        start.transform.position[2] = p->z;
        const SvRot* r = slgUnit->GetRotationRef();
        start.transform.rotation[0] = r->x;
        start.transform.rotation[1] = r->y;
        start.transform.rotation[2] = r->z;
        NetworkSendPacket(&start.header);
    }
    if (slgUnit)
        yaw = slgUnit->GetYaw() & 0xffff;
    LogStart("AIMING");
}

SlgUnitStateAiming::~SlgUnitStateAiming() {
    LogEnd();
}

// Leaves -1 in weaponSlot when there is no member, and -1 in weaponType when there is no weapon
// record either. OnChangeEquip calls this again before it looks up the new aim motion, which
// depends on weaponType.
void SlgUnitStateAiming::takeWeapon() {
    const BmWeaponEntry* w = slgUnit && slgUnit->member ? slgUnit->GetWeapon(0x80) : nullptr;
    weaponSlot = slgUnit && slgUnit->member ? slgUnit->member->GetSelectedSlot() : -1;
    weaponType = w && w->record ? BmRd32(w->record, 16) : -1;
}

// Returns 1 once the aim motion has been requested, which lets Update leave phase 0. A prone unit
// takes subPhase 0, 2, 1, 3 over several updates, because it has to get up first; any other unit
// falls through from 0 to 1 and is done in one call.
int SlgUnitStateAiming::aimStart() {
    switch (subPhase) {
        case 0:
            if (slgUnit->HasStatusBits(kSlgStatusProne)) {
                aimMotion = kGetUpMotion;
                StartBehaviour(kGetUpMotion);
                subPhase = 2;
                return 0;
            }
            [[fallthrough]];
        case 1:
            aimMotion = SlgGetAimMotion(slgUnit, weaponType, 0);
            StartBehaviour(aimMotion);
            playAt(slgUnit, kAimSound);
            subPhase = 3;
            return 1;
        case 2:
            if (behaviour && behaviour->GetRequestStatus(aimMotion) == 1)
                return 0;
            subPhase = 1;
            return 0;
        default:
            return 1;
    }
}

void SlgUnitStateAiming::sendRotation() {
    if (!slgUnit->IsLocallyOperated())
        return;
    // With a step of 1 the timer goes from 4 through 3, 2, 1 and 0 to -1, so a packet leaves on
    // every fifth update.
    sendTimer -= frameStep();
    if (sendTimer >= 0.0f)
        return;
    sendTimer = 4.0f;
    // Raised before sending, so each packet carries a higher number than the one before and a
    // receiver can drop those that arrive late or twice.
    ++rotSerial;
    SlgNetCmdAimRotate packet;
    packet.Init();
    packet.value = static_cast<int32_t>(rotSerial);
    packet.unitId = slgUnit->GetUnitId();
    packet.values[0] = elevation;
    packet.values[1] = yaw;
    NetworkSendPacketToOthersUnreliable(&packet.header);
}

void SlgUnitStateAiming::Update() {
    if (!slgUnit)
        return;
    switch (phase) {
        case 0:
            if (!slgUnit->IsCharacter() || aimStart())
                phase = 1;
            break;
        case 1:
            sendRotation();
            // Leaving takes three updates: this one sets phase 2, the next sets 5, and the one
            // after calls End.
            if (cancelled)
                phase = 2;
            break;
        case 2:
            phase = 5;
            break;
        case 3:
        case 4:
            // After an equipment change, phase 3 waits for the new motion to report status 1 and
            // phase 4 for status 3, then phase 1 resumes. Units that are not characters have no
            // motion to wait for.
            if (!slgUnit->IsCharacter() || !behaviour ||
                behaviour->GetRequestStatus(aimMotion) == (phase == 3 ? 1 : 3))
                phase = phase == 3 ? 4 : 1;
            if (!slgUnit->IsCharacter())
                phase = 1;
            break;
        case 5:
            End();
            phase = 6;
            break;
        default:
            break;
    }
}

void SlgUnitStateAiming::End() {
    Complete();
    if (slgUnit)
        slgUnit->RequestChangeState(kSlgUnitStateStay);
}

int SlgUnitStateAiming::OnChangeAimRot(KdMessageRecord* m) {
    if (!slgUnit)
        return 1;
    // Parameters: elevation, yaw, serial (0 from the local aim).
    if (!slgUnit->IsActingUnit()) {
        const auto serial = static_cast<uint32_t>(m->ints[2]);
        // The channel is unreliable, so packets can overtake each other: with 9 already applied, a
        // late 7 or a second 9 is ignored.
        if (rotSerial >= serial)
            return 1;
        rotSerial = serial;
    }
    elevation = m->ints[0];
    yaw = m->ints[1] & 0xffff;
    if (auto* turret = dynamic_cast<SlgTurretVehicle*>(slgUnit)) {
        turret->SetTurretTarget(yaw, elevation);
    } else if (slgUnit->IsCharacter()) {
        *slgUnit->GetRotationRef() = {0, yaw, 0, 0};
        slgUnit->MarkMatrixDirty();
    }
    return 1;
}

int SlgUnitStateAiming::OnCancel(KdMessageRecord*) {
    // Only phase 1 reads this flag, so a cancel that comes during a motion change takes effect
    // after the motion has finished.
    cancelled = 1;
    return 1;
}

int SlgUnitStateAiming::OnChangeEquip(KdMessageRecord*) {
    takeWeapon();
    if (slgUnit && slgUnit->IsCharacter()) {
        aimMotion = SlgGetAimMotion(slgUnit, weaponType, 0);
        StartBehaviour(aimMotion);
        playAt(slgUnit, kAimSound);
    }
    phase = 3;
    return 1;
}
