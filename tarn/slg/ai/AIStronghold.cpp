/*
 * Brings a reserve member onto the map at a stronghold for the AI system's current force. Start
 * checks the stronghold, reserves the member, builds the unit id and creates the unit. Update then
 * takes step_ from 1 to 5 over repeated calls, waiting for the unit's setup, the area change, the
 * appearance and the pending count, before the task turns idle again. The game is reached through
 * hooks, and each is tested for null before it is called.
 */
#include "tarn/slg/ai/AIStronghold.h"

#include <cmath>
#include <cstring>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Gives null when the AI system, the force or the game info is missing, or when the force has a
// negative player index.
BmSlgPlayer* forcePlayer(int32_t influence) {
    AISystem* ai = AISystem::GetInstance();
    AIForce* force = ai ? ai->GetForce(influence) : nullptr;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return force && slg && force->GetPlayerIndex() >= 0 ? slg->GetPlayerAt(force->GetPlayerIndex())
                                                        : nullptr;
}

int32_t currentForce() {
    AISystem* ai = AISystem::GetInstance();
    return ai ? ai->GetCurrentForce() : -1;
}

}  // namespace

// Only an object of kind 4 gets an entry and an area. For any other object, or a failed lookup,
// isStronghold_ stays 0 and CanReinforce refuses.
AIStronghold::AIStronghold(Task* parent, int32_t objectId) : Task(parent), objectId_(objectId) {
    SetTag(YqMakeTag("ASSH"));
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    if (!h.findStronghold || !h.findStronghold(objectId, &info_)) {
        status_ |= kFailed;
        return;
    }
    if (info_.kind == 4) {
        isStronghold_ = 1;
        entry_ = BmFindStronghold(info_.number);
        area_ = static_cast<int8_t>(info_.area);
    }
}

// Looks the stronghold up again on each call, so the owner test uses its present side. This also
// refreshes info_, from which Update later takes the position and rotation.
int AIStronghold::CanReinforce() {
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    if (!isStronghold_ || !h.findStronghold || !h.findStronghold(objectId_, &info_))
        return 0;
    const int32_t force = currentForce();
    if (info_.ownerSide != AIInfluenceSide(force))
        return 0;
    return h.canDeploy && h.canDeploy(force, objectId_) == 1;
}

int AIStronghold::Start() {
    if (!CanReinforce() || !entry_)
        return 0;
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    unit_ = character_ = vehicle_ = -1;
    const int32_t kind =
        h.nextReinforcement ? h.nextReinforcement(info_.number, &character_, &vehicle_) : -1;
    // Kind 0 is a character and kind 1 a vehicle. The unused number is set to -1 because
    // sendPacket tells the two apart by character_ being -1.
    if (kind == 0)
        vehicle_ = -1;
    else if (kind == 1)
        character_ = -1;
    BmSlgPlayer* player = forcePlayer(currentForce());
    typeId_ = -1;
    if (kind < 0 || !player || !h.reserveMember ||
        !h.reserveMember(player->slot, kind, kind == 0 ? character_ : vehicle_, &typeId_)) {
        YqPrintWarning("[AIStronghold] warning: Cannot reinforce.\n");
        return 0;
    }
    const int32_t serial = h.nextSerial ? h.nextSerial() & 0xFF : 0;
    // The id packs the player slot into bits 28 to 31, the influence into 24 to 27, the serial
    // into 16 to 23 and the type id into the low 16. Slot 1, influence 2, serial 5 and type 0x30
    // give 0x12050030.
    unit_ = static_cast<int32_t>((static_cast<uint32_t>(player->slot) & 0xF) << 28 |
                                 (static_cast<uint32_t>(player->GetInfluence()) & 0xF) << 24 |
                                 static_cast<uint32_t>(serial) << 16 |
                                 (static_cast<uint32_t>(typeId_) & 0xFFFF));
    if (!h.createUnit ||
        !h.createUnit(unit_, area_, player->slot, kind, kind == 0 ? character_ : vehicle_)) {
        unit_ = -1;
        return 0;
    }
    step_ = 1;
    status_ |= kBusy;
    // Update is reached through Phase2Begin, so the skip flag is cleared here; step 5 sets it
    // again.
    ClearFlags(kSkipPhase2);
    return 1;
}

void AIStronghold::sendPacket() {
    AIReinforcePacket p;
    // Zeroing first gives the padding defined bytes, and also the position, facing and player if
    // the unit cannot be looked up.
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, 2, 32, sizeof p);
    NetworkPacket::SetRoute(&p.header, 0);
    AISystemUnit u;
    if (AISystemGetUnit(unit_, &u)) {
        p.position[0] = u.x;
        p.position[1] = u.y;
        p.position[2] = u.z;
        for (int32_t i = 0; i < 3; ++i)
            p.facing[i] = static_cast<float>(u.rotation[i]);
        p.player = static_cast<int8_t>(u.player);
    }
    p.typeId = typeId_;
    p.area = area_;
    p.serial = static_cast<uint8_t>((static_cast<uint32_t>(unit_) >> 16) & 0xF);
    p.unitNumber = 255;
    p.lookupMode = 1;
    p.character = character_;
    p.vehicle = character_ == -1 ? vehicle_ : -1;
    if (p.character < 0)
        p.character = -1;
    NetworkSendPacketToOthers(&p.header);
}

void AIStronghold::Update() {
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    AISystem* ai = AISystem::GetInstance();
    switch (step_) {
        case 1: {
            AISystemUnit u;
            // Leaving the switch without changing step_ repeats the test on the next call. A unit
            // that cannot be looked up does not hold the step back, and the area change is
            // requested again until it is accepted.
            if (AISystemGetUnit(unit_, &u) && u.settingUp)
                break;
            if (!ai || !ai->RequestChangeArea(area_, objectId_, 0))
                break;
            step_ = 2;
            [[fallthrough]];
        }
        case 2: {
            // The rotation from the identity about z, then y, then x; the unit faces its yaw.
            SvMatrix m;
            SvMtxIdentity(&m);
            SvMtxRotateZ(&m, &m, info_.rotation[2]);
            SvMtxRotateY(&m, &m, info_.rotation[1]);
            SvMtxRotateX(&m, &m, info_.rotation[0]);
            // The factor is 65536 / (2 * pi), so a full circle is 65536 units. The mask brings
            // negative angles into range: minus a quarter turn is about -16384 and becomes about
            // 49152.
            const int32_t yaw =
                static_cast<int32_t>(std::atan2(m.m[2][0], m.m[2][2]) * 10430.378f) & 0xFFFF;
            const SvVector at{info_.x, info_.y, info_.z, 1.0f};
            if (h.startAppearance)
                h.startAppearance(unit_, &at, yaw);
            step_ = 3;
            break;
        }
        case 3: {
            // Without this hook the appearance counts as finished.
            if (h.appearanceDone && !h.appearanceDone(unit_))
                break;
            if (h.putIntoPlay)
                h.putIntoPlay(unit_);
            // The packet takes the unit's position and rotation as they are now, so it is sent
            // after the appearance has ended and the unit is in play.
            sendPacket();
            const int32_t values[5] = {18, -2, -1, -1, 255};
            if (const auto& b = AISystemGetHooks(); b.postInterface5)
                b.postInterface5(30, values);
            step_ = 4;
            break;
        }
        case 4:
            // The task stays busy until the next call even when nothing is pending, since step 5
            // is a separate pass.
            if (!h.pendingCount || h.pendingCount() == 0)
                step_ = 5;
            break;
        case 5:
            status_ &= ~kBusy;
            step_ = 0;
            SetFlags(kSkipPhase2);
            break;
        default:
            break;
    }
}

int32_t AIStronghold::GetScore() {
    AISystem* ai = AISystem::GetInstance();
    if (!ai)
        return 0;
    const int32_t force = ai->GetCurrentForce();
    const int32_t own = ai->CountUnitsInArea(force, area_, 1);
    const int32_t hostile = ai->CountUnitsInArea(force, area_, 0);
    // Own units add 20, and a hostile lead of more than two adds 15. One own unit against four
    // hostile scores 35, none against three scores 15, and none against two scores 0.
    return (own + 2 < hostile ? 15 : 0) + (own != 0 ? 20 : 0);
}
