// The units' share of a reinforcement: where the member arrives, its unit made, walked in and
// deployed; the leader's grant of the request and the other members' copy of the new unit.
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitPlaceTask.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

// Save status bits of a member that arrives out of the selected unit: the first marks it as
// carried, the second that its way out has been granted or its unit made, which bars another
// request.
constexpr uint32_t kCarried = 0x20000;
constexpr uint32_t kCarriedDeployed = 0x40000;

BmMember* memberOf(int32_t player, int32_t memberId) {
    // The range is checked before the cast to int8_t, as a larger value could wrap round to a
    // valid player number.
    BmSlgPlayer* p =
        player >= 0 && player <= 4 ? BmGetSlgPlayer(static_cast<int8_t>(player)) : nullptr;
    return p && p->IsInUse() ? p->GetMemberList().FindMemberById(memberId) : nullptr;
}

SlgUnit* carrier() {
    SlgUnit* unit = g_pSlgSystem ? g_pSlgSystem->GetSelectedUnit() : nullptr;
    // A selected unit with no HP left can't let a member out.
    return unit && unit->GetHp() != 0 ? unit : nullptr;
}

// Fills in where the member arrives. A placement object that is found wins, even for a carried
// member; next comes the carrier's own position. For a member that is not carried and has no such
// object, the area, position and rotation stay as the caller set them. Returns 0 if the member, or
// the carrier it needs, is missing.
int source(SlgReinforceDeploy* d) {
    BmMember* m = memberOf(d->player, d->memberId);
    if (!m)
        return 0;
    d->carried = (m->GetSaveStatus() & kCarried) != 0;
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    if (SlgMapDataObject* o =
            maps && d->placementObject != 0 ? maps->Find(d->placementObject) : nullptr) {
        d->area = o->area;
        o->GetPosition(d->position);
        o->GetRotation(d->rotation);
        return 1;
    }
    if (!d->carried)
        return 1;
    SlgUnit* c = carrier();
    if (!c)
        return 0;
    const SvVector* p = c->GetPositionRef();
    d->position[0] = p->x;
    d->position[1] = p->y;
    d->position[2] = p->z;
    const SvRot* r = c->GetRotationRef();
    d->rotation[0] = r->x;
    d->rotation[1] = r->y;
    d->rotation[2] = r->z;
    d->area = c->member ? c->member->GetBattleAreaIndex() : -1;
    return 1;
}

int32_t unitIdOf(const SlgReinforceDeploy* d) {
    BmSlgPlayer* p = BmGetSlgPlayer(d->player);
    // Player, influence, serial and member id make up the unit id. spawnUnit() passes the same
    // four, so the unit has the same id on the other machines.
    return SlgMakeUnitId(d->player, p ? p->GetInfluence() : 0, d->serial, d->memberId);
}

// The arrival point's matrix: rotated about Z, Y then X, translated to the position.
SvMatrix arrivalMatrix(const SlgReinforceDeploy* d) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateZ(&m, &m, d->rotation[2]);
    SvMtxRotateY(&m, &m, d->rotation[1]);
    SvMtxRotateX(&m, &m, d->rotation[0]);
    const SvVector at = {d->position[0], d->position[1], d->position[2], 1.0f};
    SvMtxSetTranslation(&m, &at);
    return m;
}

// Called repeatedly until it returns 1, with the progress kept in d->step: 0 makes the unit, 1
// starts its placement, 2 waits for that and announces the unit. The unit is looked up by id on
// each call, so no pointer to it is held between calls.
int deploy(Task* state, SlgReinforceDeploy* d) {
    SlgUnit* unit = d->unitId >= 0 ? SlgFindUnit(d->unitId) : nullptr;
    switch (d->step) {
        case 0: {
            BmMember* m = memberOf(d->player, d->memberId);
            if (!m)
                return 0;
            const SvVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
            const SvRot none = {0, 0, 0, 0};
            // Made at the origin with no rotation; the placement in steps 1 and 2 gives it its
            // real position.
            unit = SlgCreateUnit(m, unitIdOf(d), d->area, &origin, &none, 0);
            if (!unit)
                return 0;
            d->unitId = unit->unitId;
            if (d->carried && m->GetSave())
                m->GetSave()->status |= kCarriedDeployed;
            if (d->unitNumber >= 0)
                unit->SetUnitNumber(d->unitNumber);
            d->step = 1;
            return 0;
        }
        case 1:
            // Holds here while the unit's status has bit 31 without bit 29; the step does not
            // change, so the next call tests again.
            if (!unit || ((unit->GetStatus() & 0x80000000u) && !(unit->GetStatus() & 0x20000000u)))
                return 0;
            {
                const SvMatrix m = arrivalMatrix(d);
                // The unit is placed 1.5 radii in front of the arrival point. With no rotation, a
                // radius of 2 and a position of (10, 0, 20), the search starts from (10, 0, 23). w
                // is 0 because this is a direction: the position is added by hand below and must
                // not count twice.
                const SvVector ahead = {0.0f, 0.0f, 1.5f * unit->radius, 0.0f};
                SvVector step;
                SvMtxTransformVector(&step, &m, &ahead);
                const SvVector start = {d->position[0] + step.x, d->position[1] + step.y,
                                        d->position[2] + step.z, 1.0f};
                const SvRot rotation = {d->rotation[0], SlgGetNodeYaw(&m), d->rotation[2], 0};
                auto* place = new SlgUnitPlaceTask(state);
                // Mode 0 takes the nearest free spot, so the unit may end up away from `start`.
                place->Start(0, unit, &start, &rotation);
                d->placeTask = place;
            }
            d->step = 2;
            return 0;
        case 2: {
            auto* place = static_cast<SlgUnitPlaceTask*>(d->placeTask);
            if (!place || !place->IsDone())
                return 0;
            // The task has to be killed here, once done, and the pointer cleared so that it is not
            // used again.
            place->Kill();
            d->placeTask = nullptr;
            if (!unit)
                return 1;
            unit->EnterBattle();
            SlgNetCmdSpawnUnit spawn;
            spawn.Init();
            // Read back from the unit after placement, so the others receive the spot the search
            // found and need no search of their own.
            const SvVector* p = unit->GetPositionRef();
            spawn.position[0] = p->x;
            spawn.position[1] = p->y;
            spawn.position[2] = p->z;
            const SvRot* r = unit->GetRotationRef();
            spawn.rotation[0] = r->x;
            spawn.rotation[1] = r->y;
            spawn.rotation[2] = r->z;
            spawn.memberId = d->memberId;
            spawn.player = d->player;
            spawn.entryPoint = d->area;
            spawn.serial = d->serial;
            spawn.unitNumber = static_cast<uint8_t>(d->unitNumber);
            NetworkSendPacketToOthers(&spawn.header);
            d->step = 3;
            return 1;
        }
        default:
            return 1;
    }
}

const SlgReinforceUnitHooks kReinforceUnits = {&source, &deploy};

bool isLeader() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    // Without a network process this machine counts as the leader and decides on requests itself.
    return !n || n->IsLeader();
}

// 2/30 (leader): a member not yet on the map may come where the deployment checks allow; the
// grant takes the next unit serial.
void reinforceRequest(SlgNetCmdHeader* packet) {
    const auto& p = *reinterpret_cast<const SlgNetCmdReinforceRequest*>(packet);
    const int32_t sender = NetworkPacket::GetSender(packet);
    SlgNetCmdReinforceReply reply;
    reply.Init()->memberId = p.memberId;
    reply.player = p.player;
    // The answer stays 2 if the member is unknown, already let out or already on the map, because
    // the deployment checks are then not reached.
    reply.result = 2;
    BmSlgPlayer* player = SlgNetPlayerValid(p.player) ? BmGetSlgPlayer(p.player) : nullptr;
    // On the leader, a request for an invalid or unused player is dropped without a reply.
    if (isLeader() && (!player || !player->IsInUse()))
        return;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    BmMember* m = memberOf(p.player, p.memberId);
    if (isLeader() && units && m && !(m->GetSaveStatus() & kCarriedDeployed) &&
        !units->FindPlayerUnit(p.player, p.memberId)) {
        int32_t e = kSlgDeployInvalid;
        // A carried member is checked against the selected unit, any other against the object
        // named in the request.
        if (m->GetSaveStatus() & kCarried) {
            SlgUnit* c = g_pSlgSystem ? g_pSlgSystem->GetSelectedUnit() : nullptr;
            e = c ? SlgCanDeployToUnit(p.player, c->unitId) : kSlgDeployInvalid;
        } else {
            e = SlgCanDeployToObject(p.player, p.deployTarget);
        }
        reply.result = e;
        if (e == kSlgDeployAllowed) {
            // Raised before it is handed out, so each grant gets a new number; as a byte it goes
            // from 255 back to 0.
            units->SetSerial(static_cast<uint8_t>(units->GetSerial() + 1));
            reply.serial = units->GetSerial();
            // Marked at the grant, before the unit exists, so that a second request arriving in
            // between is refused by the test above.
            if (p.deployTarget == 0 && m->GetSave())
                m->GetSave()->status |= kCarriedDeployed;
        }
    }
    NetworkSendPacketToMember(&reply.header, sender);
}

// 2/31: the unit system keeps the serial; the requesting state hears the answer.
void reinforceReply(SlgNetCmdHeader* packet) {
    const auto& p = *reinterpret_cast<const SlgNetCmdReinforceReply*>(packet);
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        units->SetSerial(p.serial);
    // 255 is the byte's form of no unit number and becomes -1; deploy() only sets numbers from 0
    // up.
    const int32_t ints[3] = {p.result, p.serial, p.unitNumber == 255 ? -1 : p.unitNumber};
    SlgPostToCurrentState(100000, ints, 3);
}

// 2/32: the other members' copy of a reinforcement, found by its member id.
void spawnUnit(SlgNetCmdHeader* packet) {
    const auto& p = *reinterpret_cast<const SlgNetCmdSpawnUnit*>(packet);
    if (p.lookupMode != 0) {
        static bool logged = false;
        if (!logged)
            YqPrintWarning("[SLG][Net] Spawn of a member made from a key is not carried out.");
        logged = true;
        return;
    }
    BmMember* m = memberOf(p.player, p.memberId);
    BmSlgPlayer* player = BmGetSlgPlayer(p.player);
    if (!m || !player)
        return;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    // The leader hands out the serials and keeps its own count. If it had already granted 6, a
    // spawn carrying 5 would set it back and 6 would be given out twice.
    if (units && !isLeader())
        units->SetSerial(p.serial);
    const SvVector at = {p.position[0], p.position[1], p.position[2], 1.0f};
    const SvRot rotation = {p.rotation[0], p.rotation[1], p.rotation[2], 0};
    SlgUnit* unit =
        SlgCreateUnit(m, SlgMakeUnitId(p.player, player->GetInfluence(), p.serial, p.memberId),
                      p.entryPoint, &at, &rotation, 0);
    if (!unit)
        return;
    unit->unitFlags2 |= 0x1;
    unit->SetUnitNumber(p.unitNumber);
}

}  // namespace

void SlgUnitReinforceLink() {
    SlgSetReinforceUnitHooks(&kReinforceUnits);
    SlgSetBattlePacketHandler(2, 30, &reinforceRequest);
    SlgSetBattlePacketHandler(2, 31, &reinforceReply);
    SlgSetBattlePacketHandler(2, 32, &spawnUnit);
}
