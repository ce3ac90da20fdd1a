/*
 * Applies received battle command packets. Armies go into a store with one slot per member, attack
 * and damage packets drive the attack server and the damage manager, scouting packets go to the
 * scout server, and the remaining kinds are forwarded through function pointers that other code
 * installs. SlgPacketInstallDefaultHandlers binds these receivers to their category and id, so it
 * must run before the dispatcher can find them. Route 2 marks a packet meant for the leader, route
 * 1 one that the leader passed on. For armies and scouting the leader applies a packet first and
 * relays it only when that succeeded.
 */
#include "tarn/slg/core/packet/SlgPacket.h"

#include <cstring>
#include <initializer_list>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"

namespace {

// Static storage starts zeroed, so no member counts as received until a packet has been stored.
SlgReceivedArmies g_received;
void (*g_armyStored)(int32_t, const BmArmySave&) = nullptr;

// Checks the squad that currentSquad selects before its values are used as array indexes. The
// order matters: currentSquad must be known to lie in 0..15 before squads[] is read, and count
// must be bounded before the loop walks the member ids.
bool validArmy(const BmArmySave& army) {
    const int8_t squad = army.currentSquad;
    if (squad < 0 || squad >= 16)
        return false;
    const BmSquadSave& s = army.squads[squad];
    if (s.count < 0 || s.count > SlgNetCmdArmy::kMaxSquadIds)
        return false;
    // Taken from the array type, so the bound follows BmArmySave if its size changes.
    constexpr int32_t members = sizeof army.members / sizeof army.members[0];
    for (int16_t i = 0; i < s.count; ++i) {
        const int16_t index = s.members[i];
        // -1 is an empty place in the squad: it is skipped, not refused, so a squad may have gaps.
        if (index == -1)
            continue;
        if (index < 0 || index >= members)
            return false;
        if (army.members[index].level > SlgNetCmdArmy::kMaxLevel)
            return false;
    }
    return true;
}

}  // namespace

void NetworkPacketSetRoute(SlgPacketHeader* packet, uint8_t route) {
    if (packet)
        NetworkPacket::SetRoute(packet, route);
}

void SlgSetArmyStoredHook(void (*hook)(int32_t member, const BmArmySave& army)) {
    g_armyStored = hook;
}

// Clears the armies together with their received marks, so an old army can't be taken for one of
// the new battle.
void SlgReceivedArmies::Reset() {
    std::memset(this, 0, sizeof *this);
}

SlgReceivedArmies& SlgGetReceivedArmies() {
    return g_received;
}

// Works in three steps: check the length, copy, then check the content of the copy. Nothing in
// g_received changes before all checks have passed, so a refused packet leaves the member's
// earlier army in place. A second valid packet for the same member overwrites the first and calls
// the hook again.
int SlgNetCmdArmyReceive(const void* packet, uint32_t size, int32_t sender, int32_t leader) {
    // The exact length is required because the memcpy below reads a whole SlgNetCmdArmy whatever
    // the sender claimed.
    if (!packet || size != SlgNetCmdArmy::kSize) {
        YqPrintWarning("[SLG][Net] Army packet of %u bytes refused.", static_cast<unsigned>(size));
        return 0;
    }
    // The packet may sit anywhere in the receive buffer: read it through a copy.
    static SlgNetCmdArmy copy;
    std::memcpy(&copy, packet, sizeof copy);
    const int32_t owner = copy.memberId;
    const bool relayed = copy.header.route == 1;
    // With leader 0: member 2 sending its own army (owner 2) passes, and owner 3 from sender 2 is
    // refused. With route 1, owner 3 is accepted from sender 0, since the leader passes on armies
    // of others.
    const bool fromRightSender = relayed ? sender == leader : owner == sender;
    if (owner < 0 || owner > 3 || !fromRightSender || !validArmy(copy.army)) {
        YqPrintWarning("[SLG][Net] Army packet of member %d from %d refused.",
                       static_cast<int>(owner), static_cast<int>(sender));
        return 0;
    }
    std::memcpy(&g_received.armies[owner], &copy.army, sizeof copy.army);
    g_received.received[owner] = 1;
    // The mark is set before the call, so the hook already sees this member as received. It gets a
    // reference into the store, whose content lasts only until the next packet for that member or
    // a Reset.
    if (g_armyStored)
        g_armyStored(owner, g_received.armies[owner]);
    return 1;
}

namespace {

// Without a network process the answer is 0, so a relayed army is then accepted only from member
// 0.
int32_t leaderId() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetLeaderId() : 0;
}

// Stores first and relays only an accepted army, so the others never get one the leader refused.
// Acceptance also proves the packet has the full size that the copy below reads.
void armyAsLeader(SlgNetCmdHeader* packet) {
    if (!SlgNetCmdArmyReceive(packet, packet->size, packet->sender, leaderId()))
        return;
    // Every member gets every army: a copy for the others that keeps its owner.
    static SlgNetCmdArmy relay;
    std::memcpy(&relay, packet, sizeof relay);
    // Route 1 makes the receivers compare the sender with the leader instead of with the owner
    // named in the packet; without it they would refuse the army of another member.
    NetworkPacket::SetRoute(&relay.header, 1);
    NetworkSendPacketToOthers(&relay.header);
}

// No relay here: the leader does the distributing, and a member that sent the army on would
// multiply the packets.
void armyAsMember(SlgNetCmdHeader* packet) {
    SlgNetCmdArmyReceive(packet, packet->size, packet->sender, leaderId());
}

void (*g_interfacePacket)(SlgNetCmdHeader*) = nullptr;

void interfacePacket(SlgNetCmdHeader* packet) {
    if (g_interfacePacket)
        g_interfacePacket(packet);
}

// ---- Attacks and damage (2/22-2/25) ----

// 2/22: another machine's attack starts here as a copy.
void attackStart(SlgNetCmdHeader* packet) {
    static SlgAttackStartPacket copy;
    std::memcpy(&copy, packet, sizeof copy);
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    if (!server || !copy.record.IsValid() || server->FindAttack(copy.record.attackId))
        return;
    server->CreateAttackFromRecord(copy.record);
}

// 2/23: the copy of an attack ends with its owner's.
void attackEnd(SlgNetCmdHeader* packet) {
    static SlgNetCmdAttackAbort copy;
    std::memcpy(&copy, packet, sizeof copy);
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    SlgAttack* attack = server ? server->FindAttack(copy.attackId) : nullptr;
    // Only attacks created from a packet are ended here. An attack this machine started itself
    // stays, even if the id matches.
    if (attack && (attack->byteFlags & SlgAttack::kFromPacket))
        server->DestroyAttack(copy.attackId);
}

// 2/24 (on the leader): one damage task for every hit item.
void attackHits(SlgNetCmdHeader* packet) {
    static SlgNetCmdAttackShots copy;
    // This kind varies in length with its items, so only the received bytes are copied, and a size
    // above the struct is refused before it could overrun the copy.
    const uint32_t size = packet->size;
    if (size > sizeof copy)
        return;
    std::memcpy(&copy, packet, size);
    if (!copy.IsValid())
        return;
    static SlgShotRecord record;
    copy.ToRecord(&record);
    SlgDamageManager* damage = SlgDamageManager::GetInstance();
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    // The upper 16 bits of a shot id are its attack's id: shot 0x00050002 belongs to attack 5.
    SlgAttack* attack = server ? server->FindAttack((record.shotId >> 16) & 0xffff) : nullptr;
    if (!damage || !attack)
        return;
    const int32_t kind = SlgAttackKindOfWeaponType(attack->GetWeaponType());
    for (int32_t i = 0; i < record.itemCount; ++i) {
        const SlgHitItem& item = record.items[i];
        SlgDamageRequest r;
        std::memcpy(&r.origin, record.origin, sizeof r.origin);
        std::memcpy(&r.targetPoint, item.position, sizeof r.targetPoint);
        r.targetPoint.w = 1.0f;
        r.weaponWord = attack->weaponWord;
        // Attackers of kind 1 are named by unit id and weapon slot, all others by instance id. The
        // field not set keeps the request's initial value; the target below is filled the same
        // way.
        if (attack->attackerKind == 1) {
            r.attackerUnitId = attack->attackerId;
            r.weaponSlot = attack->weaponSlot;
        } else {
            r.attackerInstanceId = attack->attackerId;
        }
        if (item.targetKind == SlgHitItem::kTargetUnit)
            r.targetUnitId = item.targetId;
        else if (item.targetKind == SlgHitItem::kTargetObject)
            r.targetInstanceId = item.targetId;
        r.extra = record.shotId;
        r.interception = attack->interception;
        // The && binds before the ?:, so cause is 0 only for kind 1 with a packetKind other than
        // 2. Kind 1 with packetKind 2 gives 1, and so does every other kind.
        r.cause = kind == 1 && record.packetKind != 2 ? 0 : 1;
        r.flags = SlgDamageRequest::kSend |
                  ((item.flags & SlgHitItem::kDirectHit) ? SlgDamageRequest::kDirectHit : 0u);
        r.area = attack->area;
        damage->AddDamageTask(r);
    }
}

// 2/46: the owner's shots of an attack moved; its copy here takes their flight.
void attackTrack(SlgNetCmdHeader* packet) {
    static SlgNetCmdAttackTrack copy;
    std::memcpy(&copy, packet, sizeof copy);
    static SlgShotRecord record;
    copy.ToRecord(&record);
    SlgAttackServer* server = SlgAttackServer::GetInstance();
    SlgAttack* attack = server ? server->FindAttack((record.shotId >> 16) & 0xffff) : nullptr;
    if (!attack || attack->IsOwnAttack())
        return;
    for (SlgAttackShot* shot = attack->shotHead; shot; shot = shot->next) {
        std::memcpy(shot->record.origin, record.origin, sizeof record.origin);
        std::memcpy(shot->record.velocity, record.velocity, sizeof record.velocity);
        shot->record.duration = record.duration;
        shot->record.stateFlags = record.stateFlags;
    }
}

// 2/25: a damage for a unit that still has body points is queued (or applied).
void damageMessage(SlgNetCmdHeader* packet) {
    static SlgNetCmdDamage copy;
    std::memcpy(&copy, packet, sizeof copy);
    SlgDamageManager* manager = SlgDamageManager::GetInstance();
    if (!manager || !copy.IsValid())
        return;
    // Only targetKind 1 is looked up as a unit; any other kind leaves target null and the message
    // is dropped.
    SlgDamageUnit* target =
        copy.damage.targetKind == 1 ? SlgDamageFindUnit(copy.damage.targetId) : nullptr;
    if (target && target->GetHp() > 0)
        manager->PostDamageMessage(copy.damage);
}

// This and the similar pointers below are read when a packet arrives, so their owner may install
// or replace them at any time. While one is null its packets are dropped without a warning.
void (*g_orderPacket)(SlgNetCmdHeader*) = nullptr;

void orderPacket(SlgNetCmdHeader* packet) {
    if (g_orderPacket)
        g_orderPacket(packet);
}

void (*g_memberTable)(const SlgNetCmdMemberTable*) = nullptr;

void memberTableAsMember(SlgNetCmdHeader* packet) {
    if (!g_memberTable)
        return;
    // The packet may sit anywhere in the receive buffer: read it through a copy.
    static SlgNetCmdMemberTable copy;
    std::memcpy(&copy, packet, sizeof copy);
    g_memberTable(&copy);
}

void (*g_mapObjectList)(SlgNetCmdHeader*) = nullptr;

void mapObjectList(SlgNetCmdHeader* packet) {
    if (g_mapObjectList)
        g_mapObjectList(packet);
}

void (*g_gimmickPacket)(SlgNetCmdHeader*) = nullptr;

void gimmickPacket(SlgNetCmdHeader* packet) {
    if (g_gimmickPacket)
        g_gimmickPacket(packet);
}

// 4/0: the leader finished the scout check of slot 0 or 1; other slots do nothing.
void scoutMode(SlgNetCmdHeader* packet) {
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scout->SetCheckPending(reinterpret_cast<const SlgNetCmdScoutSetA*>(packet)->value);
}

// 4/1: the scout point that watches the operated unit.
void scoutValue(SlgNetCmdHeader* packet) {
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scout->watchingPoint = reinterpret_cast<const SlgNetCmdScoutSetB*>(packet)->value;
}

void (*g_unitNumberSync)(int32_t unitId) = nullptr;

// A change the leader applied goes to the others as its own: route 1 and its member id; false
// when it is not relayed.
bool scoutRelay(const SlgNetCmdHeader* packet, uint32_t size, size_t senderOffset) {
    NetworkProcess* n = NetworkProcess::GetInstance();
    if (!n || !n->IsLeader() || packet->route != 2)
        return false;
    alignas(8) uint8_t copy[48];
    std::memcpy(copy, packet, size);
    auto* header = reinterpret_cast<SlgNetCmdHeader*>(copy);
    header->size = size;
    NetworkPacket::SetRoute(header, 1);
    const int32_t me = n->GetMyMemberId();
    // The member id sits at a different offset in each kind: the callers pass 36 for see and 28
    // for unsee packets.
    std::memcpy(copy + senderOffset, &me, sizeof me);
    NetworkSendPacketToOthers(header);
    return true;
}

SlgScoutServer* scoutServerFor(const SlgNetCmdHeader* packet) {
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    // One warning for the whole run: without a scout server, each further scouting packet is
    // dropped silently.
    static bool logged = false;
    if (!scout && !logged) {
        logged = true;
        YqPrintWarning("[SLG][Net] scouting packet 4/%d without a scouting server dropped.",
                       static_cast<int>(packet->id));
    }
    return scout;
}

}  // namespace

// The && chain sets the order: apply, relay, then sync the numbers. A member, or a leader whose
// handler refused the packet, stops before the sync, so only a leader that relayed the sighting
// reaches g_unitNumberSync.
void SlgScoutReceiveSee(SlgNetCmdHeader* packet) {
    if (SlgScoutServer* scout = scoutServerFor(packet))
        if (scout->HandleSeePacket(packet) && scoutRelay(packet, SlgNetCmdScoutFound::kSize, 36) &&
            g_unitNumberSync) {
            const auto& see = *reinterpret_cast<const SlgNetCmdScoutFound*>(packet);
            g_unitNumberSync(see.otherUnitId);
            g_unitNumberSync(see.unitId);
        }
}

void SlgSetUnitNumberSyncHook(void (*hook)(int32_t unitId)) {
    g_unitNumberSync = hook;
}

void SlgScoutReceiveUnsee(SlgNetCmdHeader* packet) {
    if (SlgScoutServer* scout = scoutServerFor(packet))
        if (scout->HandleUnseePacket(packet, 1))
            scoutRelay(packet, SlgNetCmdScoutLost::kSize, 28);
}

// Fills only the default table; a handler installed with SlgSetBattlePacketHandler for the same
// kind takes precedence. Kinds without an entry in either table are dropped by the dispatcher with
// one warning.
void SlgPacketInstallDefaultHandlers() {
    SlgSetBattlePacketDefault(4, 0, &scoutMode);
    SlgSetBattlePacketDefault(4, 1, &scoutValue);
    SlgSetBattlePacketDefault(4, 2, &SlgScoutReceiveSee);
    SlgSetBattlePacketDefault(4, 3, &SlgScoutReceiveUnsee);
    // Both sides share one entry per kind, so the route decides here whether the army is also
    // relayed.
    SlgSetBattlePacketDefault(2, 2, [](SlgNetCmdHeader* p) {
        if (p->route == 2)
            armyAsLeader(p);
        else
            armyAsMember(p);
    });
    SlgSetBattlePacketDefault(2, 7, &memberTableAsMember);
    SlgSetBattlePacketDefault(2, 22, &attackStart);
    SlgSetBattlePacketDefault(2, 23, &attackEnd);
    // A 2/24 packet with another route is ignored on purpose: damage tasks for hits are made on
    // the leader only, and the results travel as 2/25.
    SlgSetBattlePacketDefault(2, 24, [](SlgNetCmdHeader* p) {
        if (p->route == 2)
            attackHits(p);
    });
    SlgSetBattlePacketDefault(2, 25, &damageMessage);
    SlgSetBattlePacketDefault(2, 46, &attackTrack);
    SlgSetBattlePacketDefault(5, 0, &interfacePacket);
    for (int id : {2, 4, 11, 12, 13, 14, 15})
        SlgSetBattlePacketDefault(6, id, &gimmickPacket);
    SlgSetBattlePacketDefault(10, 6, &mapObjectList);
    for (int id = 0; id <= 5; ++id)
        SlgSetBattlePacketDefault(12, id, &orderPacket);
}

void SlgSetOrderPacketHandler(void (*handler)(SlgNetCmdHeader* packet)) {
    g_orderPacket = handler;
}

void SlgSetGimmickPacketHandler(void (*handler)(SlgNetCmdHeader* packet)) {
    g_gimmickPacket = handler;
}

void SlgSetMapObjectListHandler(void (*handler)(SlgNetCmdHeader* packet)) {
    g_mapObjectList = handler;
}

void SlgSetMemberTableHandler(void (*handler)(const SlgNetCmdMemberTable* packet)) {
    g_memberTable = handler;
}

void SlgSetInterfacePacketHandler(void (*handler)(SlgNetCmdHeader* packet)) {
    g_interfacePacket = handler;
}
