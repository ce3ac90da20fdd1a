/*
 * Brings each received battle packet to the handler for its category and id. The row arrays list
 * the kinds each side accepts. r() builds a row around row<T>, which provides an aligned copy, and
 * dispatch then picks the handler, checks the packet and calls it. The handler tables are shared
 * by both sides, and an installed handler wins over the default. RegisterBattlePacketTables fills
 * the defaults once and hands both lists to the network process; UnregisterBattlePacketTables
 * replaces them with null.
 */
#include <algorithm>
#include <cstring>

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/YqLog.h"

namespace {

// Exclusive upper bounds: categories run 0..12 and ids 0..63. A new kind beyond them needs larger
// tables, since the setters ignore anything outside.
constexpr int kCategories = 13;
constexpr int kIds = 64;

// Indexed by category and id but not by side, so a kind found in both the member and the leader
// list runs the same handler. A null entry here falls through to g_defaults.
NetworkHandler g_handlers[kCategories][kIds];
NetworkHandler g_defaults[kCategories][kIds];
// Marks kinds already reported as having no handler, so a packet that comes often doesn't flood
// the log.
uint8_t g_logged[kCategories][kIds];
bool g_defaultsSet = false;

// The kind a leader sends, whose handler stands no other sender.
bool leaderReply(int category, int id) {
    // Category and id are packed into one number: 215 is 2/15 and 1202 is 12/2. Ids stay below 64,
    // so two kinds can't share a number.
    switch (category * 100 + id) {
        case 215:
        case 216:
        case 231:
        case 242:
        case 304:
        case 1202:
            return true;
        default:
            return false;
    }
}

template <class T>
bool passes(const T& p) {
    // Decided at compile time for each kind: a struct that offers IsValid() is checked by it, and
    // one without it compiles too and passes.
    if constexpr (requires { p.IsValid(); })
        return p.IsValid();
    else
        return true;  // The rule needs the running state: the handler checks it.
}

template <class T>
void dispatch(T& copy, const SlgNetCmdHeader* packet) {
    constexpr int c = T::kCategory;
    constexpr int i = T::kId;
    NetworkHandler handler = g_handlers[c][i] ? g_handlers[c][i] : g_defaults[c][i];
    if (!handler) {
        if (!g_logged[c][i]) {
            g_logged[c][i] = 1;
            YqPrintWarning("[SLG][Net] Packet (%d,%d) has no handler yet.", c, i);
        }
        return;
    }
    // The header keeps the received size: a handler that checks it still refuses a packet of
    // the wrong length, and none reads past its kind's record.
    std::memset(&copy, 0, sizeof copy);
    std::memcpy(&copy, packet, std::min<uint32_t>(packet->size, sizeof(T)));
    if (!passes(copy))
        return;
    // Without a network process there is no leader to compare with, so these kinds are dropped
    // then.
    if (leaderReply(c, i)) {
        NetworkProcess* n = NetworkProcess::GetInstance();
        if (!n || NetworkPacket::GetSender(&copy.header) != n->GetLeaderId())
            return;
    }
    handler(&copy.header);
}

// Each row reads its packet through an aligned copy; the large kinds keep theirs out of the
// stack (no handler sends its own kind to itself).
template <class T>
void row(SlgNetCmdHeader* packet) {
    if constexpr (sizeof(T) > 256) {
        static T copy;
        dispatch(copy, packet);
    } else {
        T copy;
        dispatch(copy, packet);
    }
}

// The AI's leader-side notice (8/2), which the leader ignores.
struct SlgNetCmdAiNotice : SlgNetCmdKind<8, 2, 8, 2> {
    SlgNetCmdHeader header;
};

template <class T>
constexpr NetworkHandlerRow r() {
    uint32_t least = T::kSize;
    if (T::kCategory == 2 && T::kId == 24)
        least = SlgNetCmdAttackShots::kHeadSize;
    else if (T::kCategory == 5)
        least = sizeof(SlgNetCmdHeader);
    return {T::kCategory, T::kId, least, &row<T>};
}

// Ends each row array. Category -1 can't collide with a real kind, and an array without this row
// would be read past its end.
constexpr NetworkHandlerRow kEnd = {-1, 0, 0, nullptr};

// ---- Member side ----
const NetworkHandlerRow kMember2[] = {r<SlgNetCmdControlFlagSet>(),
                                      r<SlgNetCmdControlFlagClear>(),
                                      r<SlgNetCmdDeployRoster>(),
                                      r<SlgNetCmdPairList>(),
                                      r<SlgNetCmdPlacementSlots>(),
                                      r<SlgNetCmdMissionSelect>(),
                                      r<SlgNetCmdPlayerSetup>(),
                                      r<SlgNetCmdMemberTable>(),
                                      r<SlgNetCmdGameRecord>(),
                                      r<SlgNetCmdEndPhase>(),
                                      r<SlgNetCmdSelectDeny>(),
                                      r<SlgNetCmdSelectGrant>(),
                                      r<SlgNetCmdEndUnitAction>(),
                                      r<SlgNetCmdUnitLost>(),
                                      r<SlgNetCmdAimStart>(),
                                      r<SlgNetCmdAimCancel>(),
                                      r<SlgNetCmdAimRotate>(),
                                      r<SlgNetCmdAttackStart>(),
                                      r<SlgNetCmdAttackAbort>(),
                                      r<SlgNetCmdAttackShots>(),
                                      r<SlgNetCmdDamage>(),
                                      r<SlgNetCmdUnitMotion>(),
                                      r<SlgNetCmdRotateY>(),
                                      r<SlgNetCmdRotateHead>(),
                                      r<SlgNetCmdStopRotate>(),
                                      r<SlgNetCmdReinforceReply>(),
                                      r<SlgNetCmdSpawnUnit>(),
                                      r<SlgNetCmdReinforceResult>(),
                                      r<SlgNetCmdGameOverCheck>(),
                                      r<SlgNetCmdOccupy>(),
                                      r<SlgNetCmdBattleResult>(),
                                      r<SlgNetCmdStatusFlagA>(),
                                      r<SlgNetCmdGuard>(),
                                      r<SlgNetCmdRideReply>(),
                                      r<SlgNetCmdValue>(),
                                      r<SlgNetCmdHpChange>(),
                                      r<SlgNetCmdResupply>(),
                                      r<SlgNetCmdAttackTrack>(),
                                      r<SlgNetCmdStrikeAdd>(),
                                      r<SlgNetCmdStrikeDone>(),
                                      r<SlgNetCmdStrikeFlag>(),
                                      r<SlgNetCmdInterceptCamera>(),
                                      r<SlgNetCmdCameraAction>(),
                                      r<SlgNetCmdCameraSync>(),
                                      r<SlgNetCmdCameraMode>(),
                                      r<SlgNetCmdUnitNumber>(),
                                      r<SlgNetCmdMemberBonus>(),
                                      r<SlgNetCmdBattleArea>(),
                                      kEnd};
const NetworkHandlerRow kMember3[] = {r<SlgNetCmdInterceptGrant>(),
                                      r<SlgNetCmdInterceptDeny>(),
                                      r<SlgNetCmdInterceptReleased>(),
                                      r<SlgNetCmdInterceptClaimGrant>(),
                                      r<SlgNetCmdInterceptClaimDeny>(),
                                      r<SlgNetCmdInterceptStarted>(),
                                      r<SlgNetCmdInterceptSet>(),
                                      r<SlgNetCmdInterceptSync>(),
                                      kEnd};
const NetworkHandlerRow kMember4[] = {r<SlgNetCmdScoutSetA>(), r<SlgNetCmdScoutSetB>(),
                                      r<SlgNetCmdScoutFound>(), r<SlgNetCmdScoutLost>(), kEnd};
const NetworkHandlerRow kMember6[] = {
    r<SlgNetCmdGimmickSyncFrame>(), r<SlgNetCmdMine>(),           r<SlgNetCmdReactSearchLight>(),
    r<SlgNetCmdGimmickBreak>(),     r<SlgNetCmdGimmickExplode>(), r<SlgNetCmdGimmickNotify>(),
    r<SlgNetCmdGimmickContact>(),   r<SlgNetCmdGimmickToggle>(),  kEnd};
const NetworkHandlerRow kMember7[] = {r<SlgNetCmdUnitTransform>(), r<SlgNetCmdUnitChangeState>(),
                                      r<SlgNetCmdUnitRepair>(),    r<SlgNetCmdUnitMedical>(),
                                      r<SlgNetCmdUnitClimb>(),     r<SlgNetCmdMineAction>(),
                                      r<SlgNetCmdGimmickRepair>(), r<SlgNetCmdGimmickClimb>(),
                                      r<SlgNetCmdUnitCrouch>(),    r<SlgNetCmdUnitStandUp>(),
                                      r<SlgNetCmdUnitWarp>(),      r<SlgNetCmdWeaponSelect>(),
                                      r<SlgNetCmdOccupyStart>(),   kEnd};
const NetworkHandlerRow kMember8[] = {r<SlgNetCmdAiChangeArea>(), r<SlgNetCmdAiFocus>(), kEnd};
// Used in both lists, as is kInterface: these kinds are received alike by leader and members.
const NetworkHandlerRow kPotential[] = {r<SlgNetCmdPotentialUse>(), r<SlgNetCmdPotentialEnd>(),
                                        r<SlgNetCmdPotentialClear>(), kEnd};
const NetworkHandlerRow kInterface[] = {r<SlgNetCmdBriefing>(), kEnd};
const NetworkHandlerRow kMember10[] = {r<SlgNetCmdMapObjectStates>(), kEnd};
const NetworkHandlerRow kMember12[] = {r<SlgNetCmdOrderReply>(), r<SlgNetCmdOrderExecuted>(),
                                       r<SlgNetCmdOrderApply>(), r<SlgNetCmdOrderNotify>(), kEnd};

// ---- Leader side ----
const NetworkHandlerRow kLeader2[] = {
    r<SlgNetCmdDeployRoster>(),  r<SlgNetCmdPairList>(),    r<SlgNetCmdSelectRequest>(),
    r<SlgNetCmdEndUnitAction>(), r<SlgNetCmdUnitLost>(),    r<SlgNetCmdAimStart>(),
    r<SlgNetCmdAimCancel>(),     r<SlgNetCmdAttackStart>(), r<SlgNetCmdAttackAbort>(),
    r<SlgNetCmdAttackShots>(),   r<SlgNetCmdDamage>(),      r<SlgNetCmdReinforceRequest>(),
    r<SlgNetCmdOccupy>(),        r<SlgNetCmdRideRequest>(), r<SlgNetCmdValue>(),
    r<SlgNetCmdHpChange>(),      r<SlgNetCmdResupply>(),    kEnd};
const NetworkHandlerRow kLeader3[] = {
    r<SlgNetCmdInterceptRequest>(), r<SlgNetCmdInterceptRelease>(), r<SlgNetCmdInterceptClaim>(),
    r<SlgNetCmdInterceptStart>(),   r<SlgNetCmdInterceptSync>(),    kEnd};
const NetworkHandlerRow kLeader4[] = {r<SlgNetCmdScoutSetA>(), r<SlgNetCmdScoutFound>(),
                                      r<SlgNetCmdScoutLost>(), kEnd};
const NetworkHandlerRow kLeader6[] = {r<SlgNetCmdGimmickSyncFrame>(), r<SlgNetCmdMine>(),
                                      r<SlgNetCmdReactSearchLight>(), kEnd};
// Stands in for categories that the leader doesn't receive. It holds just the end row, so a walk
// over it stops at once.
const NetworkHandlerRow kEmpty[] = {kEnd};
const NetworkHandlerRow kLeader8[] = {r<SlgNetCmdAiNotice>(), kEnd};
const NetworkHandlerRow kLeader12[] = {r<SlgNetCmdOrderRequest>(),  r<SlgNetCmdOrderCancel>(),
                                       r<SlgNetCmdOrderExecuted>(), r<SlgNetCmdOrderApply>(),
                                       r<SlgNetCmdOrderNotify>(),   kEnd};

// Both lists keep the same category order, with kEmpty filling the leader's gaps, so a position
// means the same category on either side. The closing nullptr ends the list, as kEnd ends a table.
const NetworkHandlerRow* const kMemberList[] = {kMember2,  kMember3,  kMember4,   kMember6,
                                                kMember7,  kMember8,  kPotential, kInterface,
                                                kMember10, kMember12, nullptr};
const NetworkHandlerRow* const kLeaderList[] = {kLeader2, kLeader3,  kLeader4,   kLeader6,
                                                kEmpty,   kLeader8,  kPotential, kInterface,
                                                kEmpty,   kLeader12, nullptr};

// Guards the table writes: a category or id outside the tables is ignored without a message,
// negative values included.
bool inRange(int32_t category, int32_t id) {
    return category >= 0 && category < kCategories && id >= 0 && id < kIds;
}

}  // namespace

// Passing null removes the installed handler, and the kind goes back to its default from the next
// packet on.
void SlgSetBattlePacketHandler(int32_t category, int32_t id, NetworkHandler handler) {
    if (inRange(category, id))
        g_handlers[category][id] = handler;
}

void SlgSetBattlePacketDefault(int32_t category, int32_t id, NetworkHandler handler) {
    if (inRange(category, id))
        g_defaults[category][id] = handler;
}

// Any side other than 0 gives the member list.
NetworkHandlerList SlgGetBattlePacketTables(int32_t side) {
    return side == 0 ? kLeaderList : kMemberList;
}

void RegisterBattlePacketTables() {
    // The defaults are set on the first call only, so registering again for a later battle keeps
    // whatever was changed in the meantime. This happens even without a network process; the lists
    // are then not handed over, and the call has to be repeated once one exists.
    if (!g_defaultsSet) {
        g_defaultsSet = true;
        // An empty handler rather than none: dispatch would otherwise log 8/2 as unhandled.
        SlgSetBattlePacketDefault(8, 2, [](SlgNetCmdHeader*) {});
        SlgPacketInstallDefaultHandlers();
    }
    if (NetworkProcess* n = NetworkProcess::GetInstance())
        n->SetGameReceiveTables(kLeaderList, kMemberList);
}

// Takes only the lists away. Installed handlers, defaults and the logged marks stay, so the next
// registration continues with them; an owner that goes away must clear its own handler.
void UnregisterBattlePacketTables() {
    if (NetworkProcess* n = NetworkProcess::GetInstance())
        n->SetGameReceiveTables(nullptr, nullptr);
}
