/*
 * Turns requests from the battle screens into system state changes, control flags or network
 * packets, and answers their questions from the live battle data. Nothing is cached here, so an
 * answer holds only for the moment of the call. The queries build on one another: the side, phase,
 * connection and turn helpers feed the command-point, ownership, enemy and recovery tests, and a
 * change to one of them shifts several answers. Missing data usually comes back as 0, -1 or null.
 * The map-object tests check the category first and then the payload size before they read a byte
 * or word.
 */
#include "tarn/if/slg/SlgIfQueries.h"

#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kStateEndBattle = 7;
constexpr int32_t kStateStartUnitAction = 5;
constexpr int32_t kStateReinforce = 22;
constexpr int32_t kStateLiveCamera = 28;

// The reason replaces the -1 default in slot 0, so it has to be set after the defaults; slots 1
// and 2 go out as -1.
void endBattle(int32_t reason) {
    SlgSysChangeState m(kStateEndBattle);
    m.SetInt(0, -1);
    m.SetInt(1, -1);
    m.SetInt(2, -1);
    m.SetInt(0, reason);
    m.Send();
}

void startAction(int32_t unitId, int32_t mode) {
    // uint32_t(-4) is 0xFFFFFFFC, which is every bit but the lowest two.
    SlgInterfaceManager::MaskDisplayFlags(uint32_t(-4), 0);
    SlgSysChangeState m(kStateStartUnitAction);
    m.SetInt(0, -1);
    m.SetInt(1, 0);
    m.SetInt(0, unitId);
    m.SetInt(1, mode);
    m.Send();
}

// The first value is cut to a signed byte, so 255 goes out as -1; the second and third keep their
// full width.
void reinforce(int32_t first, int32_t second, int32_t third) {
    SlgInterfaceManager::MaskDisplayFlags(uint32_t(-4), 0);
    SlgSysChangeState m(kStateReinforce);
    m.SetInt(0, 255);
    m.SetInt(1, -1);
    m.SetInt(2, 0);
    m.SetInt(0, int8_t(first));
    m.SetInt(1, second);
    m.SetInt(2, third);
    m.Send();
}

void sendUnitState(int32_t unitId, int32_t value) {
    SlgNetCmdUnitLost packet;
    packet.Init();
    packet.unitId = unitId;
    packet.reason = value;
    // The player number travels as one unsigned byte, so -1 would go out as 255.
    packet.player = uint8_t(SlgGetMyPlayerNo());
    NetworkSendPacket(&packet.header);
}

// A missing network process counts as offline, so a true result also proves that the instance
// exists.
bool connected() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n && n->IsConnected();
}

int32_t myMemberId() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    // Only the low byte is kept. A 0 does not prove that the process is missing, since an id with
    // a zero low byte gives the same.
    return n ? (n->GetMyMemberId() & 0xFF) : 0;
}

// The unit's group is the player's: no owning influence entry, or its player flag.
bool isPlayerGroup(const SlgUnit* unit) {
    const BmInfluenceInfo* inf = unit->GetInfluenceEntry();
    return !inf || (inf->phase[34] & 1) != 0;
}

}  // namespace

void SlgIfSendPhaseEndCommand() {
    SlgNetCmdEndPhase packet;
    packet.Init();
    NetworkSendPacket(&packet.header);
}

// Setting the flag also plays a sound effect; clearing it is silent.
void SlgIfSetControlFlag8() {
    SlgControlSendFlags(8);
    BmSound::PlaySe(14, 0, 1.0f, 0.0f);
}

void SlgIfClearControlFlag8() {
    SlgControlSendClear(8);
}

void SlgIfRequestBattleEnd5() {
    endBattle(5);
}

void SlgIfRequestBattleEnd4() {
    endBattle(4);
}

void SlgIfRequestLiveCamera(int32_t value) {
    // This request goes out as SlgSysStoreState, while the battle-end, unit-action and
    // reinforcement requests use SlgSysChangeState.
    SlgSysStoreState m(kStateLiveCamera);
    m.SetInt(0, -1);
    m.SetInt(0, value);
    m.Send();
}

void SlgIfStartUnitAction(int32_t unitId) {
    startAction(unitId, 0);
}

void SlgIfStartUnitActionAlt(int32_t unitId) {
    startAction(unitId, 1);
}

void SlgIfRequestReinforce(int32_t a, int32_t b) {
    // The arguments change places: a = 3 and b = 7 fill the slots as 7, 3, 0, and b is the one cut
    // to a signed byte.
    reinforce(b, a, 0);
}

void SlgIfRequestReinforce3(int32_t a, int32_t b, int32_t c) {
    // The order is reversed: 1, 2, 3 arrive in the slots as 3, 2, 1.
    reinforce(c, b, a);
}

void SlgIfSendUnitStateCommand3(int32_t unitId) {
    sendUnitState(unitId, 3);
}

void SlgIfSendUnitStateCommand5(int32_t unitId) {
    sendUnitState(unitId, 5);
}

int SlgIfSendUnitDownCommand(int32_t unitId) {
    if (SlgUnit* unit = SlgFindUnit(unitId))
        sendUnitState(unitId, unit->GetHp() == 0 ? 7 : 6);
    return 1;
}

void SlgIfLogNegotiation(int32_t client, int32_t points) {
    // Points come first in the text: client 2 with 300 points prints "300-CP negotiate to
    // 2-client".
    YqPrintWarning("%d-CP negotiate to %d-client\n", int(points), int(client));
}

int32_t SlgIfGetMapNumber() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Bit 0 of the battle flags overrides the regular map number with 4.
    if (slg && (slg->battleFlags & 1))
        return 4;
    return BmGetMapNumber();
}

int SlgIfAreaExists(int32_t area) {
    return BmBattleInfoHasArea(area);
}

void SlgIfSelectArea(int32_t area) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // The range is tested before the cast to int8_t, which would otherwise turn 256 into area 0. A
    // rejected area leaves the current selection as it was.
    if (slg && area >= 0 && area <= 4 && BmBattleInfoHasArea(area))
        slg->currentBattleArea = int8_t(area);
}

// Side 0 reads byte 40 of the area's record and side 1 byte 41, both signed, so 0xFF gives -1. A
// bad area, a missing record or a side outside 0..1 gives 0, which a caller cannot tell from a
// stored 0.
int32_t SlgIfGetAreaSideValue(int32_t area) {
    const BmBattleArea* a = area >= 0 && area < 5 ? BmGetBattleArea(int8_t(area)) : nullptr;
    const int32_t side = SlgIfGetMySide();
    if (!a || !a->record || side < 0 || side > 1)
        return 0;
    return int8_t(a->record[40 + side]);
}

int32_t SlgIfCountOwnUnitsInArea(int32_t area) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!units)
        return 0;
    const int32_t side = SlgIfGetMySide();
    int8_t n = 0;
    for (int32_t i = 0; i < units->GetCount(); ++i) {
        const SlgUnit* u = units->GetUnit(i);
        // The area comes from the member, so a unit without one is left out. HP is not looked at:
        // a unit at 0 HP still counts.
        if (u && u->member && u->member->GetBattleAreaIndex() == area && u->GetSide() == side)
            ++n;
    }
    return n;
}

int32_t SlgIfGetNextArea(int32_t area, int forward) {
    const BmBattleInfo* info = BmGetBattleInfo();
    if (!info)
        return -1;
    // Walks the ring of five areas one step at a time and takes the first other area that exists.
    // Adding 5 is needed because % keeps the sign: going back from 0 gives -1 % 5 = -1, then 4.
    // The fifth step matters for a start outside the ring: from -1 backwards it is the one that
    // reaches area 4. If no other area exists, the start itself is returned.
    for (int32_t k = 1; k <= 5; ++k) {
        const int32_t a = ((area + (forward ? k : -k)) % 5 + 5) % 5;
        if (a != area && info->HasArea(a))
            return a;
    }
    return area;
}

// The phase is used as an influence index, and the side is read from that influence's entry, so
// phase and side need not be the same number. A phase other than 0 or 1 gives -1.
int32_t SlgIfGetActivePhaseSide() {
    const int32_t phase = BmGetActiveBattlePhase();
    const BmInfluenceInfo* inf =
        phase == 0 || phase == 1 ? BmGetInfluenceInfo(int8_t(phase)) : nullptr;
    return inf ? inf->side : -1;
}

int SlgIfIsNetworkBattle() {
    return SlgGetMissionType() == 4 ? 1 : 0;
}

int32_t SlgIfGetActivePhaseCp() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return 0;
    const BmSlgPlayer* p = nullptr;
    // Several players can share a side in a connected match, so during the own side's phase the
    // local member's entry is picked by member id. Offline, in a network battle or in the other
    // side's phase, the entry is found through the active influence.
    if (connected() && !SlgIfIsNetworkBattle() && SlgIfGetActivePhaseSide() == SlgIfGetMySide())
        p = slg->FindPlayerByMemberId(myMemberId());
    else
        p = slg->FindPlayerByInfluence(int8_t(BmGetActiveBattlePhase()), 0);
    return p ? p->commandPoints : 0;
}

int32_t SlgIfGetPlayerCp(int32_t memberId) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgPlayer* p = slg ? slg->FindPlayerByMemberId(memberId) : nullptr;
    return p ? p->commandPoints : 0;
}

BmSlgPlayer* SlgIfGetLocalPlayerEntry() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return nullptr;
    NetworkProcess* n = NetworkProcess::GetInstance();
    // Past this test connected() has held, so n is not null in the loop below.
    if (!connected() || SlgIfIsNetworkBattle())
        return slg->GetPlayerAt(0);
    // The member state is tested before the member itself is read. A leader that is in another
    // state gives null, not entry 0.
    for (int32_t i = 0; i < 4; ++i)
        if (n->GetMemberState(i) == 8 && n->GetMember(i) &&
            n->GetMember(i)->memberId == n->GetLeaderId())
            return slg->FindPlayerByMemberId(n->GetMember(i)->memberId);
    return nullptr;
}

int SlgIfHasCustomVehicle() {
    BmSlgPlayer* p = SlgIfGetLocalPlayerEntry();
    if (!p)
        return 0;
    const BmMemberList& list = p->GetMemberList();
    const BmMember* last = nullptr;
    // The loop runs to the end without a break, so the last vehicle with a non-zero byte 39
    // decides. An earlier vehicle with a custom value does not count if a later one has none.
    for (int32_t i = 0; i < list.GetCapacity(); ++i) {
        const BmMember* m = list.GetMember(i);
        const uint8_t* record =
            m && m->IsInUse() && m->IsVehicle() ? m->Vehicle().GetRecord() : nullptr;
        if (record && record[39] != 0)
            last = m;
    }
    return last && last->Vehicle().GetCustomValue() > 0 ? 1 : 0;
}

int32_t SlgIfGetMemberIconValue(int32_t memberId, int32_t playerMemberId) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* p = slg ? slg->FindPlayerByMemberId(playerMemberId) : nullptr;
    // A failed lookup of the player or of the member passes null on, which SlgIfGetMemberCost()
    // answers with 0.
    return SlgIfGetMemberCost(p ? p->GetMemberList().FindMemberById(memberId) : nullptr);
}

int32_t SlgIfGetMemberCost(const BmMember* m) {
    if (!m)
        return 0;
    // Vehicles are answered before the character lookup; a member that is neither vehicle nor
    // character costs 0.
    if (m->IsVehicle())
        return m->Vehicle().GetIconKind();
    const BmCharacterEntry* c = m->IsCharacter() ? BmGetCharacter(m->GetCharId()) : nullptr;
    return c && c->record ? BmRd32(c->record, 44) : 0;
}

int32_t SlgIfGetMySide() {
    return SlgGetMySide();
}

int32_t SlgIfGetOwnMemberId() {
    return myMemberId();
}

int SlgIfIsMyPhase() {
    return BmGetActiveBattlePhase() == SlgGetMyInfluence() ? 1 : 0;
}

int SlgIfIsDebugAnyPlayer() {
    return !connected() && SlgIsDebugSwitchOn("Game Mode Switch", "Disable AI") ? 1 : 0;
}

int SlgIfCanSelectUnit(SlgUnit* unit) {
    if (!unit)
        return 0;
    const int32_t me = SlgGetMyPlayerNo();
    // CanSelect() is asked first and applies to everyone: "Disable AI" lifts the owner test below,
    // not this one.
    if (!unit->CanSelect(me, 0))
        return 0;
    return unit->GetOwnerPlayerNo() == me || SlgIfIsDebugAnyPlayer() ? 1 : 0;
}

int SlgIfIsCurrentUnit(const SlgUnit* unit) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return unit && units && units->GetActingUnit() == unit ? 1 : 0;
}

int SlgIfIsActivePhaseUnit(const SlgUnit* unit) {
    if (!unit)
        return 0;
    // Bits 24 to 27 of a unit id hold its influence: 0x12000003 gives 2. In mission 250 the result
    // is 0 whatever the phase.
    const int32_t influence = (unit->GetUnitId() >> 24) & 0xF;
    return influence == BmGetActiveBattlePhase() && BmGetMissionId() != 250 ? 1 : 0;
}

int SlgIfCanOrderUnit(SlgUnit* unit) {
    if (!unit)
        return 0;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* current = units ? units->GetActingUnit() : nullptr;
    const bool mine = unit->GetOwnerPlayerNo() == SlgGetMyPlayerNo() || SlgIfIsDebugAnyPlayer();
    // Ownership alone is not enough; one of the three conditions must hold as well. Without an
    // acting unit the relation test is skipped.
    if (mine && (unit->IsInOwnStronghold(nullptr) || (current && unit->GetRelation(current) == 2) ||
                 SlgIfIsActivePhaseUnit(unit)))
        return 1;
    // unit is not null here, so a missing acting unit never matches.
    return unit->GetOperatorPlayerNo() == -1 && current == unit ? 1 : 0;
}

int32_t SlgIfGetTurnCount() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetTurnNumber() : 0;
}

int SlgIfIsEnemyUnit(const SlgUnit* unit) {
    if (!unit)
        return 0;
    // In a network battle member 0 takes units of a different side as enemies, and the other
    // members get the reverse. With own side 0, a unit of side 1 is an enemy for member 0 and not
    // for member 1. Outside such a battle the sides are not compared: the influence entry's player
    // flag decides, and a unit without an entry is no enemy.
    if (SlgIfIsNetworkBattle()) {
        const bool differs = unit->GetSide() != SlgIfGetMySide();
        return (myMemberId() == 0 ? differs : !differs) ? 1 : 0;
    }
    return unit->GetInfluenceEntry() && !isPlayerGroup(unit) ? 1 : 0;
}

int SlgIfIsVehicleWithoutModel(const SlgUnit* unit) {
    return unit && unit->IsVehicle() && unit->member && unit->member->IsVehicle() &&
                   unit->member->Vehicle().GetModelKind() == 0
               ? 1
               : 0;
}

void SlgIfMapToChip(const SvVector* in, SvVector* out) {
    float u, v;
    // Both shares are held in locals before out is written, which is what lets in and out be one
    // vector. Shares of 0.5 and 0.25 give x = 0.5 * 256 + 112 = 240 and y = 0.25 * 256 + 16 = 80.
    SlgIfMapShare(in, &u, &v);
    *out = {u * kSlgIfChipMapSize + kSlgIfChipMapLeft, v * kSlgIfChipMapSize + kSlgIfChipMapTop,
            0.0f, 1.0f};
}

void SlgIfGetObjectPos(const SlgMapDataObject* object, SvVector* out) {
    float p[3] = {};
    if (object)
        object->GetPosition(p);
    *out = {p[0], p[1], p[2], 0.0f};
}

void SlgIfGetObjectChipPos(const SlgMapDataObject* object, SvVector* out) {
    SvVector p;
    // A null object becomes the point (0, 0, 0), so out still gets a valid chip map place.
    SlgIfGetObjectPos(object, &p);
    SlgIfMapToChip(&p, out);
}

void SlgIfGetUnitChipPos(SlgUnit* unit, SvVector* out) {
    // Unlike the object version, a null unit leaves out untouched, so the caller must have set it
    // beforehand.
    if (!unit)
        return;
    const SvVector p = *unit->GetPositionRef();
    SlgIfMapToChip(&p, out);
}

int SlgIfIsRecovering(const SlgUnit* unit) {
    if (!unit || unit->GetHp() != 0 || !unit->member)
        return 0;
    const BmCharacterCommon* common = BmGetCharacterCommonInfo();
    const int32_t wait = common && common->record ? BmRd32(common->record, 24) : 0;
    // With a wait of 3 and retirement in turn 7, turn 9 gives 2 < 3 and the unit is recovering;
    // turn 10 gives 3 < 3 and it is not. Without the common record the wait is 0, which ends
    // recovery in the turn of retirement itself.
    return SlgIfGetTurnCount() - int32_t(unit->member->GetRetireTurn()) < wait ? 1 : 0;
}

namespace {

constexpr uint8_t kCategoryStronghold = 2;
constexpr uint8_t kCategorySideObject = 15;

// Word `i` of the object's extra record; `fallback` when the record does not hold it.
int32_t recordWord(const SlgMapDataObject* o, uint32_t i, int32_t fallback) {
    // Word i ends at byte 4 * (i + 1): word 2 needs a payload of at least 12 bytes and is read at
    // offset 8.
    return o && o->GetPayloadSize() >= 4 * (i + 1) ? BmRd32(o->GetPayload(), 4 * i) : fallback;
}

bool isStronghold(const SlgMapDataObject* o) {
    return o && o->category == kCategoryStronghold;
}

}  // namespace

int32_t SlgIfGetStrongholdOwner(const SlgMapDataObject* object) {
    if (!isStronghold(object) || object->GetPayloadSize() <= 28)
        return -1;
    // The byte is signed, so a stored 0xFF gives -1, the same answer as for an object that is no
    // stronghold.
    return int8_t(object->GetPayload()[28]);
}

int SlgIfIsOwnCategory15(const SlgMapDataObject* object) {
    return object && object->category == kCategorySideObject && object->GetPayloadSize() > 44 &&
                   int32_t(int8_t(object->GetPayload()[44])) == SlgIfGetMySide()
               ? 1
               : 0;
}

int32_t SlgIfGetStrongholdState(const SlgMapDataObject* object) {
    return isStronghold(object) ? recordWord(object, 0, -1) : -1;
}

int SlgIfIsStrongholdState0(const SlgMapDataObject* object) {
    // The fallback of -1 keeps a stronghold without a state word from passing as state 0.
    return isStronghold(object) && recordWord(object, 0, -1) == 0 ? 1 : 0;
}

int SlgIfIsStrongholdState1(const SlgMapDataObject* object) {
    return isStronghold(object) && recordWord(object, 0, -1) == 1 ? 1 : 0;
}

int SlgIfIsStrongholdState2(const SlgMapDataObject* object) {
    return isStronghold(object) && recordWord(object, 0, -1) == 2 ? 1 : 0;
}

int32_t SlgIfGetStrongholdNumber(const SlgMapDataObject* object) {
    if (!SlgIfIsStrongholdState2(object) || object->GetPayloadSize() < 12)
        return -1;
    // Code 305 gives 305 % 100 - 1 = 4. A code that is a multiple of 100 gives -1, the same as no
    // number.
    return recordWord(object, 2, 0) % 100 - 1;
}

int SlgIfIsActivePhaseStronghold(const SlgMapDataObject* object) {
    const int32_t owner = SlgIfGetStrongholdOwner(object);
    // The test for owner >= 0 is needed because the active side is also -1 when there is no valid
    // phase; without it, an unowned stronghold would match.
    return owner >= 0 && owner == SlgIfGetActivePhaseSide() ? 1 : 0;
}

int SlgIfIsCategory1State1(const SlgMapDataObject* object) {
    return object && object->category == 1 && recordWord(object, 0, -1) == 1 ? 1 : 0;
}

int SlgIfIsCategory1State2(const SlgMapDataObject* object) {
    return object && object->category == 1 && recordWord(object, 0, -1) == 2 ? 1 : 0;
}

int32_t SlgIfGetCategory67Value(const SlgMapDataObject* object) {
    return object && (object->category == 6 || object->category == 7) ? recordWord(object, 0, 0)
                                                                      : 0;
}

int SlgIfStrongholdHasFlag(const SlgMapDataObject* object) {
    // Word 1 needs 8 bytes; a shorter record ends here instead of looking up the fallback id 0.
    if (!isStronghold(object) || object->GetPayloadSize() < 8)
        return 0;
    const BmStrongholdEntry* e = BmFindStronghold(recordWord(object, 1, 0));
    return e && e->flags != 0 ? 1 : 0;
}
