#pragma once
// Battle command packets: the 8-byte header every packet starts with, the army packet that
// BOOT sends each member and whose copies the battle keeps per sender, and the battle's receive
// tables. Uses tarn/slg/core/network, tarn/slg/battle, tarn/slg/ai, tarn/gameinfo and tarn/yq. The
// network process delivers packets; offline a packet sent to all members reaches the own receivers
// at once.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"

using SlgPacketHeader = SlgNetCmdHeader;

void NetworkPacketSetRoute(SlgPacketHeader* packet, uint8_t route);

// The army packet (2/2): the header, the army save slice and the sender's member id.
using SlgNetCmdArmy = SlgNetCmdDeployRoster;

// The received armies of a battle, one slot per member 0..3, each with its received mark.
struct SlgReceivedArmies {
    BmArmySave armies[4];
    uint8_t received[4];
    void Reset();
};
SlgReceivedArmies& SlgGetReceivedArmies();

// Receives an army packet of `size` bytes that the transport stamped with `sender`. `leader`
// is the match leader's member id. A packet relayed by the leader (route 1) is taken only from
// the leader and stored for the member it names; any other only when it names its own sender.
// Refused (answer 0, nothing stored): a wrong size, a member outside 0..3, a squad of more than
// 20 ids, a member index outside the army, or a level above 98.
int SlgNetCmdArmyReceive(const void* packet, uint32_t size, int32_t sender, int32_t leader);
// Told of every army the receive side above has stored (the debug matching keeps a copy).
void SlgSetArmyStoredHook(void (*hook)(int32_t member, const BmArmySave& army));

// The member side of the start placement's member table (2/7); the unit folder installs it.
void SlgSetMemberTableHandler(void (*handler)(const SlgNetCmdMemberTable* packet));

// The handler of the interface's battle command packets (category 5, id 0) on both sides; the
// battle interface installs it.
void SlgSetInterfacePacketHandler(void (*handler)(SlgNetCmdHeader* packet));

// The member-side handler of the map object list (10/6); the map data server installs it.
void SlgSetMapObjectListHandler(void (*handler)(SlgNetCmdHeader* packet));
// The member-side handler of the gimmick commands (6/2, 6/4, 6/11-6/15); the map's
// gimmick-state server installs it.
void SlgSetGimmickPacketHandler(void (*handler)(SlgNetCmdHeader* packet));
// The order manager's receiver of the category 12 packets (null: they are dropped).
void SlgSetOrderPacketHandler(void (*handler)(SlgNetCmdHeader* packet));

// The battle's receive tables, set while "Slg Part" lives: ten tables a side, one per category
// (2, 3, 4, 6, 7, 8, 9, 5, 10, 12), each row a kind of that side. A row runs the handler its
// owner folder installed for the kind, else the packet folder's own; before that it drops a
// packet that fails its kind's rule, and a leader's reply that came from another sender.
void RegisterBattlePacketTables();
void UnregisterBattlePacketTables();
// 0: the leader-side list, 1: the member-side list (null-ended lists of row arrays).
NetworkHandlerList SlgGetBattlePacketTables(int32_t side);
// The handler of one kind on both sides (null: the packet folder's own, if any). A handler gets
// an aligned copy of the packet that passed its kind's rule; it tells the sides apart by the
// route (2 reaches the leader side only).
void SlgSetBattlePacketHandler(int32_t category, int32_t id, NetworkHandler handler);
void SlgSetBattlePacketDefault(int32_t category, int32_t id, NetworkHandler handler);
void SlgPacketInstallDefaultHandlers();
// The receivers of the see and unsee packets (4/2, 4/3): the scouting server applies them, and
// a leader relays what it applied to the others.
void SlgScoutReceiveSee(SlgNetCmdHeader* packet);
// After relaying a see packet the leader gives the seer, then the seen unit, a unit number when
// it has none and tells the others (installed by the units).
void SlgSetUnitNumberSyncHook(void (*hook)(int32_t unitId));
void SlgScoutReceiveUnsee(SlgNetCmdHeader* packet);
