#pragma once
// Battle command packets: the 8-byte header every packet starts with, and the army packet that
// BOOT sends each member and whose copies the battle keeps per sender. Uses tarn/gameinfo and
// tarn/yq. The network process delivers packets; offline a packet sent to all members reaches
// the own receivers at once.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/slg/core/network/NetworkPacket.h"

using SlgPacketHeader = SlgNetCmdHeader;

void NetworkPacketSetRoute(SlgPacketHeader* packet, uint8_t route);

// The army packet: the header, the army save slice and the sender's member id.
struct SlgNetCmdArmy {
    static constexpr uint32_t kSize = 7888;
    static constexpr int32_t kMaxSquadIds = 20;
    static constexpr int32_t kMaxLevel = 98;

    SlgPacketHeader header;
    BmArmySave army;
    int32_t memberId;
    uint32_t reserved;

    void Init();
    void SetArmy(const BmArmySave& slice, int32_t ownMemberId);
};
static_assert(sizeof(SlgNetCmdArmy) == SlgNetCmdArmy::kSize);
static_assert(offsetof(SlgNetCmdArmy, memberId) == 7880);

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
