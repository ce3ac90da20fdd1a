/*
 * Holds the sortie state in static tables and decides which placements may change it. Battle
 * records become placement points, and Fill sorts those of player sides into area groups. The
 * groups point straight into the point array, so loading points must be followed by Fill. An
 * incoming packet is checked and handed to a screen as message 114; Apply changes the table, keeps
 * the placed counters in step and passes the command on to screen 46. The remaining functions
 * answer questions about limits, locked units and the start prompt from the same state.
 */
#include "tarn/if/slg/SlgIfSortie.h"

#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/slg/SlgIfScreen.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"

BmPlacementPoint SlgIfPlacementPoints::points[kMax] = {};
int32_t SlgIfPlacementPoints::count = 0;
SortieGroup SortieTable::groups[kGroups] = {};
int32_t SortieTable::ownPlacedCount = 0;
int32_t SortieTable::placedCount = 0;
int32_t SortieTable::readyCount = 0;

void SlgIfPlacementPoints::Clear() {
    for (BmPlacementPoint& p : points)
        p = BmPlacementPoint();
    count = 0;
}

// Missing records are skipped without using up a slot, so points stay packed from index 0. Without
// game info the array is left empty.
void SlgIfPlacementPoints::LoadFromBattle() {
    Clear();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return;
    for (int32_t i = 0; i < slg->sortieCount && count < kMax; ++i) {
        const BmSortieRecord* r = slg->GetSortieRecord(i);
        if (!r)
            continue;
        BmPlacementPoint& p = points[count++];
        p.influence = r->influence;
        p.pointId = r->placementId;
        // The record's member is a fixed unit only with flag bit 1 set: flags 3 and member 12 give
        // 12, flags 1 and member 12 give -1.
        p.fixedUnitId = (r->flags & 2) != 0 && r->memberId >= 0 ? r->memberId : -1;
        p.area = r->area;
        std::memcpy(p.position, r->position, sizeof p.position);
    }
}

SlgIfSortieSetup& SlgIfSortieSetup::Current() {
    static SlgIfSortieSetup setup;
    return setup;
}

namespace {

NetworkProcess* network() {
    return NetworkProcess::GetInstance();
}

bool inMatch() {
    NetworkProcess* n = network();
    return n && n->GetMatchInfo();
}

// Falls back to 0 just as myMemberId does, so without a network process the own member and the
// leader are the same.
int32_t leaderId() {
    NetworkProcess* n = network();
    return n ? n->GetLeaderId() : 0;
}

int32_t myMemberId() {
    NetworkProcess* n = network();
    return n ? n->GetMyMemberId() : 0;
}

BmSlgPlayer* playerByIndex(int32_t index) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg ? slg->GetPlayerEntry(index) : nullptr;
    return p && p->IsInUse() ? p : nullptr;
}

BmSlgPlayer* playerByMember(int32_t member) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->FindPlayerByMemberId(member) : nullptr;
}

int32_t indexOf(const BmSlgPlayer* player) {
    for (int32_t i = 0; i < 4; ++i)
        if (player && playerByIndex(i) == player)
            return i;
    return -1;
}

bool isPlayerInfluence(int32_t influence) {
    const BmInfluenceInfo* info = BmGetInfluenceInfo(int8_t(influence));
    return info && (info->phase[34] & 1) != 0;
}

bool isVehicleId(int32_t unit) {
    return unit > 999;
}

// Fixed points count for the side of the point, others for the side that placed the unit. Counting
// afresh lets Apply test the limit of a side other than its own.
int32_t heldBy(int32_t influence) {
    int32_t n = 0;
    for (const SortieGroup& g : SortieTable::groups)
        for (int32_t e = 0; e < g.count; ++e) {
            const BmPlacementPoint* p = g.entries[e].point;
            if (p->IsFixed() ? p->influence == influence
                             : p->unitId >= 0 && p->ownerInfluence == influence)
                ++n;
        }
    return n;
}

bool isFixedUnitAnywhere(int32_t unit) {
    for (const SortieGroup& g : SortieTable::groups)
        for (int32_t e = 0; e < g.count; ++e)
            if (g.entries[e].point->fixedUnitId == unit)
                return true;
    return false;
}

// Route 2 marks a command that still has to go out: the others get it with route 1, then the local
// dispatch gets it with route 0. Any other route is only dispatched locally, so a relayed command
// is not sent round again.
void passOn(const SlgIfCommandPacket& packet) {
    SlgIfCommandPacket copy = packet;
    if (packet.header.route == 2) {
        NetworkPacket::SetRoute(&copy.header, 1);
        NetworkSendPacketToOthers(&copy.header);
        copy = packet;
        NetworkPacket::SetRoute(&copy.header, 0);
    }
    copy.target = 46;
    NetworkDispatchPacket(&copy.header);
}

}  // namespace

int32_t SlgIfGetOwnInfluence() {
    const BmSlgPlayer* p = playerByMember(myMemberId());
    return p ? p->GetInfluence() : -1;
}

int32_t SlgIfFindPlayerIndexByInfluence(int32_t influence) {
    for (int32_t i = 0; i < 4; ++i) {
        const BmSlgPlayer* p = playerByIndex(i);
        if (p && p->GetInfluence() == influence)
            return i;
    }
    return -1;
}

int SlgIfIsMatchLeader() {
    NetworkProcess* n = network();
    return !n || n->IsLeader() ? 1 : 0;
}

int32_t SlgIfGetMatchMemberCount() {
    NetworkProcess* n = network();
    const NetworkRoomInfo* room = n ? n->GetMatchInfo() : nullptr;
    return room ? room->memberCount : 1;
}

int32_t SlgIfGetMissionKind() {
    const BmMissionEntry* m = BmGetMissionEntry(-1);
    if (!m || !m->record)
        return 0;
    int32_t kind = 0;
    std::memcpy(&kind, m->record, 4);
    return kind;
}

// Two players get 4 units each, three get 3 each, and four get 3 for the leader and 2 for the
// others, 9 in all. Mission kind 4 and any other member count give 6.
int32_t SlgIfScreen::GetSortieLimit(int32_t playerIndex) {
    if (SlgIfGetMissionKind() == 4)
        return 6;
    switch (SlgIfGetMatchMemberCount()) {
        case 2:
            return 4;
        case 3:
            return 3;
        case 4: {
            const BmSlgPlayer* p = playerByIndex(playerIndex);
            if (!p)
                return 0;
            return p->memberId == leaderId() ? 3 : 2;
        }
        default:
            return 6;
    }
}

int32_t SlgIfScreen::GetStartPromptTextId() {
    const BmSlgPlayer* own = playerByMember(myMemberId());
    int32_t limit = 0;
    int32_t points = 0;
    if (own) {
        limit = GetSortieLimit(indexOf(own));
        for (int32_t i = 0; i < SlgIfPlacementPoints::count; ++i) {
            const BmPlacementPoint& p = SlgIfPlacementPoints::points[i];
            if (isPlayerInfluence(p.influence) && p.influence == own->GetInfluence())
                ++points;
        }
    }
    // Short means below what can be reached at all: with 5 own points, a limit of 3 and 2 units
    // placed, 2 < 3 is short. Without an own player entry both bounds are 0 and nothing is short.
    const bool shortOf = SortieTable::ownPlacedCount < (points < limit ? points : limit);
    if (!SlgIfIsMatchLeader())
        return shortOf ? 703020019 : 703020020;
    // The leader is not part of the ready count, so in a match of four it waits for 3.
    if (inMatch() && SortieTable::readyCount != SlgIfGetMatchMemberCount() - 1)
        return 703020015;
    return shortOf ? 703020017 : 703020018;
}

int SlgIfScreen::IsRequiredCharacter(int32_t characterId) {
    for (int32_t c : SlgIfSortieSetup::Current().characters)
        if (c >= 0 && c == characterId)
            return 1;
    return 0;
}

int SlgIfScreen::IsRequiredVehicle(int32_t vehicleId) {
    const int32_t v = SlgIfSortieSetup::Current().vehicle;
    return v >= 0 && v == vehicleId ? 1 : 0;
}

// Each class has one bit: barredClasses 8 bars class 3. Numbers outside 0 to 7 have no bit and are
// not barred.
int SlgIfScreen::IsClassBarred(int32_t classNumber) {
    if (classNumber < 0 || classNumber > 7)
        return 0;
    return (SlgIfSortieSetup::Current().barredClasses >> classNumber) & 1;
}

int SlgIfScreen::IsVehiclePoint(int32_t pointId) {
    for (int32_t v : SlgIfSortieSetup::Current().vehiclePoints)
        if (v == pointId)
            return 1;
    return 0;
}

// Null counts as locked. Vehicles are the leader's to move, except in mission kind 4, and only
// characters are tested for a barred class.
int SlgIfScreen::IsUnitLocked(const BmMember* member) {
    if (!member)
        return 1;
    if (member->GetState() == 8)
        return 1;
    const bool vehicle = member->IsVehicle();
    if (vehicle && !SlgIfIsMatchLeader() && SlgIfGetMissionKind() != 4)
        return 1;
    // A unit passes -1 for the kind of id it lacks, which matches no requirement.
    if (IsRequiredCharacter(vehicle ? -1 : member->GetCharId()))
        return 1;
    if (IsRequiredVehicle(vehicle ? member->GetVehicleId() : -1))
        return 1;
    return !vehicle && IsClassBarred(member->GetClassId()) ? 1 : 0;
}

SlgIfCommandPacket SlgIfCommandPacket::Make(int16_t subCommand, int16_t target) {
    SlgIfCommandPacket p;
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, kCategory, kId, kSize);
    NetworkPacket::SetSender(&p.header, int8_t(myMemberId()));
    p.subCommand = subCommand;
    p.target = target;
    return p;
}

void SortieTable::Clear() {
    std::memset(groups, 0, sizeof groups);
    ownPlacedCount = 0;
    placedCount = 0;
}

void SortieTable::Fill() {
    Clear();
    const int32_t own = SlgIfGetOwnInfluence();
    const bool leader = SlgIfIsMatchLeader() != 0;
    for (int32_t i = 0; i < SlgIfPlacementPoints::count; ++i) {
        BmPlacementPoint& p = SlgIfPlacementPoints::points[i];
        if (!isPlayerInfluence(p.influence))
            continue;
        // Fixed units of the leader's own side take up places from the start. They are counted
        // before the area test, so a point outside the five groups still counts.
        if (p.influence == own && p.IsFixed() && leader) {
            ++ownPlacedCount;
            ++placedCount;
        }
        if (p.area < 0 || p.area >= kGroups)
            continue;
        SortieGroup& g = groups[p.area];
        if (g.count < kEntries)
            g.entries[g.count++] = {&p, SlgIfScreen::IsVehiclePoint(p.pointId)};
    }
    for (int32_t a = 0; a < kGroups; ++a) {
        SortieGroup& g = groups[a];
        // A bubble sort by point id: ids 7, 3, 5 become 3, 5, 7. Commands name an entry by its
        // index, so all members must arrive at the same order.
        for (int32_t i = 0; i + 1 < g.count; ++i)
            for (int32_t j = 0; j + 1 < g.count - i; ++j)
                if (g.entries[j].point->pointId > g.entries[j + 1].point->pointId) {
                    const SortieEntry t = g.entries[j];
                    g.entries[j] = g.entries[j + 1];
                    g.entries[j + 1] = t;
                }
        g.present = BmBattleInfoHasArea(a);
    }
}

SortieEntry* SortieTable::GetEntry(int32_t area, int32_t entry) {
    if (area < 0 || area >= kGroups || entry < 0 || entry >= groups[area].count)
        return nullptr;
    return &groups[area].entries[entry];
}

// Position runs over the side's points in all areas, occupied or not, while the entry index counts
// every point of its area. If area 0 has two points of the side and the unit stands at the first
// point of area 1, position is 2 and entry 0. A fixed unit is found only for the leader.
BmPlacementPoint* SortieTable::FindPointOfUnit(int32_t unit, int32_t influence, int32_t* position,
                                               int32_t* entry) {
    const bool leader = SlgIfIsMatchLeader() != 0;
    int32_t n = 0;
    for (SortieGroup& g : groups)
        for (int32_t e = 0; e < g.count; ++e) {
            BmPlacementPoint* p = g.entries[e].point;
            if (p->influence != influence)
                continue;
            const bool match = p->IsFixed()
                                   ? p->fixedUnitId == unit && leader
                                   : p->unitId == unit && p->ownerInfluence == uint8_t(influence);
            if (match) {
                if (position)
                    *position = n;
                if (entry)
                    *entry = e;
                return p;
            }
            ++n;
        }
    if (position)
        *position = -1;
    if (entry)
        *entry = -1;
    return nullptr;
}

// Returns 1 only after passing the command on; a refused one goes no further. Fixed points accept
// neither place nor release.
int SortieTable::Apply(const SlgIfCommandPacket& packet, int closed) {
    SortieEntry* at = GetEntry(packet.area, packet.entry);
    if (!at || closed)
        return 0;
    BmPlacementPoint* rec = at->point;
    const int32_t inf = packet.influence;
    const int32_t own = SlgIfGetOwnInfluence();
    const int32_t unit = packet.unit;
    if (rec->IsFixed())
        return 0;
    if (packet.subCommand == SlgIfCommandPacket::kRelease) {
        // Releasing an empty point is still passed on but leaves the counters alone, so a repeated
        // release is not subtracted twice.
        if (rec->unitId >= 0) {
            --placedCount;
            if (inf == own)
                --ownPlacedCount;
        }
        rec->Free();
        passOn(packet);
        return 1;
    }
    if (packet.subCommand != SlgIfCommandPacket::kPlace)
        return 0;
    // The copies passOn sends out carry route 1 and skip this test. The leader's own side, or any
    // side in mission kind 4, may place a vehicle (id 1000 and up) at a vehicle point; otherwise
    // vehicles are refused.
    if (packet.header.route == 2) {
        if ((inf == own && SlgIfIsMatchLeader()) || SlgIfGetMissionKind() == 4) {
            if (isFixedUnitAnywhere(unit) || (isVehicleId(unit) && !at->vehiclePoint))
                return 0;
        } else if (isVehicleId(unit)) {
            return 0;
        }
    }
    if (rec->unitId >= 0 && rec->ownerInfluence != uint8_t(inf))
        return 0;
    // A unit stands at one point at most, so its old place is freed first. A move adds no unit,
    // which is why it skips both the limit and the counting. Placing a unit where it already
    // stands also takes this path.
    bool moved = false;
    for (SortieGroup& g : groups) {
        for (int32_t e = 0; e < g.count && !moved; ++e) {
            BmPlacementPoint* p = g.entries[e].point;
            if (!p->IsFixed() && p->unitId == unit && p->ownerInfluence == uint8_t(inf)) {
                p->Free();
                moved = true;
            }
        }
        if (moved)
            break;
    }
    if (rec->unitId >= 0) {
        rec->Free();
        --placedCount;
        if (inf == own)
            --ownPlacedCount;
    }
    // A replaced unit is already off the table: with 6 of 6 held, a swap counts 5 + 1 and passes,
    // while a seventh unit at an empty point gives 7 and is refused.
    if (!moved &&
        heldBy(inf) + 1 > SlgIfScreen::GetSortieLimit(SlgIfFindPlayerIndexByInfluence(inf))) {
        if (inf == own)
            IfShowMessageWindowById(703020024, 1, 0, 0, 0, 0, 0, 0, 0.0f);
        return 0;
    }
    rec->unitId = unit;
    rec->ownerInfluence = uint8_t(inf);
    rec->flags = uint8_t(rec->flags | 2u);
    if (!moved) {
        ++placedCount;
        if (inf == own)
            ++ownPlacedCount;
    }
    passOn(packet);
    return 1;
}

// May change the packet: a sender other than the leader has its influence overwritten, and a value
// of 5 becomes 3. It belongs before Apply, which takes the influence as settled.
int SlgIfCheckCommandPacket(SlgIfCommandPacket* packet, uint32_t length) {
    if (!packet || length != SlgIfCommandPacket::kSize || packet->header.size != length ||
        packet->header.category != SlgIfCommandPacket::kCategory ||
        packet->header.id != SlgIfCommandPacket::kId)
        return 0;
    const int32_t sender = packet->header.sender;
    const BmSlgPlayer* player = playerByMember(sender);
    // Only the leader relays for others; every other member acts for its own side.
    if (sender != leaderId()) {
        if (!player)
            return 0;
        packet->influence = player->GetInfluence();
    }
    switch (packet->subCommand) {
        case SlgIfCommandPacket::kPlace:
        case SlgIfCommandPacket::kRelease:
            return SortieTable::GetEntry(packet->area, packet->entry) ? 1 : 0;
        case SlgIfCommandPacket::kPresent:
            return packet->entry >= 0 && packet->entry <= 3 ? 1 : 0;
        case SlgIfCommandPacket::kValue:
            if (packet->entry < -3)
                packet->entry = -3;
            if (packet->entry > 3)
                packet->entry = 3;
            return 1;
        case SlgIfCommandPacket::kAllPresent:
        case SlgIfCommandPacket::kStart:
        case SlgIfCommandPacket::kReady:
        case SlgIfCommandPacket::kTitle:
            return 1;
        default:
            return 0;
    }
}

int SlgIfReceiveCommandPacket(SlgNetCmdHeader* packet) {
    if (!packet || packet->size != SlgIfCommandPacket::kSize)
        return 0;
    // Checked as a copy, since the check can rewrite fields and the caller's packet stays as
    // received.
    SlgIfCommandPacket copy;
    std::memcpy(&copy, packet, sizeof copy);
    if (!SlgIfCheckCommandPacket(&copy, SlgIfCommandPacket::kSize))
        return 0;
    SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance();
    if (!manager || (copy.target != 45 && copy.target != 46))
        return 0;
    IfMessage m(114);
    // Points to the local copy, so a receiver must finish with it before SendToScreen returns.
    m.value.p = &copy;
    return manager->SendToScreen(copy.target, &m) ? 1 : 0;
}
