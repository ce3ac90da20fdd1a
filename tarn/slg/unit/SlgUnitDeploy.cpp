/*
 * Decides whether a player may put one more unit on the battlefield, and answers visibility
 * questions about a unit from an eye position. The object and unit checks resolve their id to an
 * area index and hand over to the area check, where counts from the unit system meet the limits.
 * Those limits are bytes of the game info's record, chosen by the mission's rule kind and, for
 * some kinds, the number of players. No state is kept between calls, so an answer holds only until
 * the next deployment or change of players.
 */
#include "tarn/slg/unit/SlgUnitDeploy.h"

#include <cmath>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/map/SlgMap.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

// The mission's rule kind (the first word of its bound record), -1 without one.
int32_t ruleKind() {
    const BmMissionEntry* m = BmGetMissionEntry(-1);
    return m && m->record ? BmRd32(m->record, 0) : -1;
}

int32_t ruleByte(uint32_t at) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg && slg->slgRecord ? BmRd8(slg->slgRecord, at) : 0;
}

// The record keeps a row of four bytes, one per player count: with `first` 21 and three players
// the byte at 23 is read. A count outside 1..4 gives 0 instead of running into the next row.
int32_t byPlayers(uint32_t first) {
    const int32_t n = SlgGetActivePlayerCount();
    return n >= 1 && n <= 4 ? ruleByte(first + static_cast<uint32_t>(n - 1)) : 0;
}

}  // namespace

int32_t SlgGetActivePlayerCount() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    if (!n || !n->IsConnected())
        return 1;
    int32_t count = 0;
    for (int32_t i = 0; i < 4; ++i)
        count += n->GetMemberState(i) == 8;
    return count < 1 ? 1 : count;
}

namespace {

// The limit by the rule kind; kinds 0..2 read the byte of the player count from `first`.
int32_t limitByRule(uint32_t first) {
    switch (ruleKind()) {
        case 0:
        case 1:
        case 2:
            return byPlayers(first);
        // Kinds 3 and 4 ignore `first`, so the side's total and the player's own limit come from
        // the same byte.
        case 3:
            return ruleByte(33);
        case 4:
            return ruleByte(34);
        // An unknown kind, or no mission (-1), gives 0. That means no room, not no limit: the area
        // check compares count >= limit and so refuses even the first unit.
        default:
            return 0;
    }
}

}  // namespace

int32_t SlgGetTotalUnitLimit() {
    return limitByRule(21);
}

int32_t SlgGetPlayerUnitLimit(int32_t memberId) {
    NetworkProcess* n = NetworkProcess::GetInstance();
    // Without a network process the leader is taken to be member 0, so under kinds 0..2 id 0 reads
    // the row at 25 and other ids the row at 29.
    const int32_t leader = n ? n->GetLeaderId() : 0;
    return limitByRule(memberId == leader ? 25 : 29);
}

int32_t SlgCanDeployToArea(int32_t playerNo, int32_t areaArg) {
    // The index is cut to 8 bits before the range test, so 255 arrives as -1 and is refused.
    const int8_t area = static_cast<int8_t>(areaArg);
    if (area < 0)
        return kSlgDeployInvalid;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg || area >= 5 || !slg->battleInfo.areas[area].record)
        return kSlgDeployInvalid;
    const BmSlgPlayer* player = BmGetSlgPlayer(static_cast<int8_t>(playerNo));
    if (!player || player->slot == -1)
        return kSlgDeployInvalid;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    const int32_t side = player->GetSide();
    const int32_t sideUnits = units ? units->CountSideUnits(side) : 0;
    // The tests run from the side's total to the area to the player, and the first one that fails
    // names the code: a full side answers 5 even when the area is full as well.
    if (sideUnits >= SlgGetTotalUnitLimit())
        return kSlgDeploySideLimit;
    // Bytes 40 and 41 of the area record are the places of side 0 and side 1. A side outside that
    // range gets 0 places and is answered as area full.
    const int32_t capacity =
        side >= 0 && side < 2 ? BmRd8(slg->battleInfo.areas[area].record, 40 + side) : 0;
    if ((units ? units->CountSideUnitsInArea(side, area) : 0) >= capacity)
        return kSlgDeployAreaFull;
    // Only the players of the army keep a limit of their own; the computer's entry has none.
    if (!player->IsArmyPlayer())
        return kSlgDeployAllowed;
    // The units are counted by the player's slot, while the limit is looked up by the network
    // member id.
    if ((units ? units->CountPlayerUnits(player->slot) : 0) >=
        SlgGetPlayerUnitLimit(player->memberId))
        return kSlgDeployPlayerLimit;
    return kSlgDeployAllowed;
}

int32_t SlgCanDeployToObject(int32_t playerNo, int32_t instanceId) {
    if (instanceId == 0)
        return kSlgDeployInvalid;
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    const SlgMapDataObject* o = server ? server->Find(instanceId) : nullptr;
    if (!o)
        return kSlgDeployInvalid;
    const BmSlgPlayer* player = BmGetSlgPlayer(static_cast<int8_t>(playerNo));
    if (!player || player->slot == -1)
        return kSlgDeployInvalid;
    // The object's area may be out of range; the area check refuses it with the same invalid code.
    return SlgCanDeployToArea(playerNo, o->area);
}

int32_t SlgCanDeployToUnit(int32_t playerNo, int32_t unitId) {
    if (unitId < 0)
        return kSlgDeployInvalid;
    SlgUnit* u = SlgFindUnit(unitId);
    // A unit without hit points no longer marks a place to deploy to, and without a member it has
    // no area to check.
    if (!u || u->GetHp() == 0 || !u->member)
        return kSlgDeployInvalid;
    return SlgCanDeployToArea(playerNo, u->member->GetBattleAreaIndex());
}

int32_t SlgGetVisibilityBand(const SvVector* eye, SlgUnit* unit) {
    if (!eye || !unit)
        return 0;
    const SvVector* p = unit->GetPositionRef();
    const float dx = p->x - eye->x, dy = p->y - eye->y, dz = p->z - eye->z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const uint8_t* common = slg ? slg->unitCommon : nullptr;
    if (!common)
        return 0;
    // The inner distance is tested first, and both bounds are exclusive: with 50 at offset 40 and
    // 100 at offset 36, a distance of 70 answers 1 and exactly 100 answers 0.
    if (d < BmRdF(common, 40))
        return 2;
    return d < BmRdF(common, 36) ? 1 : 0;
}

int SlgIsUnitVisibleFrom(int32_t area, const SvVector* eye, SlgUnit* unit, int32_t) {
    if (!unit || !eye || !unit->member || unit->member->GetBattleAreaIndex() != area)
        return 0;
    // The unit carries no visibility check points yet: its position raised by 10 is looked at.
    SvVector target = *unit->GetPositionRef();
    target.y += 10.0f;
    return SlgAiGridLineOfSight(area, 0, eye, &target);
}

int32_t SlgUtilRequestGetVisibleUnitRate(const SvVector* eye, SlgUnit* unit, int32_t, int32_t,
                                         int32_t kind) {
    SlgCollisionServer* server = SlgCollisionServer::GetInstance();
    if (!server || !eye || !unit || !unit->member)
        return 0;
    // The band and the value mark choose among the unit's visibility check points, and units
    // carry none yet: one ray toward the world position raised by 10, with the warning of a
    // unit without check points.
    SvVector target;
    unit->GetWorldPosition(&target);
    SvVector d = {target.x - eye->x, target.y + 10.0f - eye->y, target.z - eye->z, 0.0f};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // An eye exactly at the target has no direction; the test avoids a division by zero and leaves
    // the zero vector.
    if (length > 0.0f)
        d = {d.x / length, d.y / length, d.z / length, 0.0f};
    const int32_t request =
        server->AddRequest(eye, &d, unit->member->GetBattleAreaIndex(),
                           static_cast<uint32_t>(kind == 0 ? 160 : kind), 2, 0, length);
    YqPrintError(
        "[SlgUtilRequestGetVisibleUnitRate] warning: not found visible check col. "
        "unitId:[%d]\n",
        static_cast<int>(unit->GetUnitId()));
    return request;
}

int SlgUtilIsVisibleResult(const SlgCollisionResult* result) {
    // A valid record means the ray hit something on its way. A null result counts as not visible.
    return result && !result->record.valid ? 1 : 0;
}

int SlgHasUnblockedGroup(const SlgScoutGroupEntry* list) {
    if (!list)
        return 0;
    int32_t key = list->key;
    bool clear = true;
    for (const SlgScoutGroupEntry* e = list; e; e = e->next) {
        // Only neighbours with one key form a group. With key 1 blocked, key 1 clear, key 2 clear,
        // group 1 fails as a whole and group 2 answers 1.
        if (e->key != key) {
            // A new group starts: the finished one answers when none of it was blocked.
            if (clear)
                return 1;
            key = e->key;
            clear = true;
        }
        if (e->blocked)
            clear = false;
    }
    // The last group has no successor to close it, so it is judged here.
    return clear ? 1 : 0;
}
