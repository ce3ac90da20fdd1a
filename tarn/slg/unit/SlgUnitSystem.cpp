/*
 * Holds the battle's units from creation to removal and answers what other systems ask about them.
 * A created unit waits on a pending list while it loads; AttachUnit then moves it to an array
 * sorted by order key, to a hash bucket chosen by its id and to the force list of its influence.
 * The frame step holds back the condition, item, control and lod updates until a creation pass is
 * done and the pending units have been sent into battle. The later part consists of hook tables
 * through which boot, effects, collision, AI, scouting and scripts reach units by id. SlgUnitLink
 * installs those tables, and the hooks look the unit system up at call time, so they can be
 * installed before it exists.
 */
#include "tarn/slg/unit/SlgUnitSystem.h"

#include <algorithm>
#include <cstring>

#include "tarn/framework/BmPad.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgAi.h"
#include "tarn/slg/battle/BmBhv.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgPartProcess.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SlgVoice.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/slg/map/SlgMap.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/BmVehicleChecker.h"
#include "tarn/slg/unit/SlgSoundListener.h"
#include "tarn/slg/unit/SlgSquadPrep.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitDeploy.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitInitialPlacement.h"
#include "tarn/slg/unit/SlgUnitLod.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitPackets.h"
#include "tarn/slg/unit/SlgUnitParamDisplay.h"
#include "tarn/slg/unit/SlgUnitPlaceTask.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The one unit system. The free functions below test it for null, so they may be called before
// Create and after Destroy; they then report no unit or a count of 0.
SlgUnitSystem* g_units = nullptr;

// Bits of the member's saved status word. Both creation passes set the on-field bit and
// CanCreateUnit refuses a member that has it, which keeps one member from getting two units.
// Either of the next two bits refuses the member as well, but without an error dialog.
constexpr uint32_t kMemberOnField = 0x1;
constexpr uint32_t kMemberStatus2 = 0x4;
constexpr uint32_t kMemberStatus18 = 0x40000;
// A bit of the unit's unitFlags, not of the member's status: DeployRequestedUnits sends a pending
// unit that has it into battle once the unit has stopped loading.
constexpr uint32_t kDeployRequested = 0x1;

// The cast to unsigned comes before the remainder because a signed remainder of a negative id
// would be negative and index in front of the bucket array.
uint32_t bucketOf(int32_t id) {
    return static_cast<uint32_t>(id) % SlgUnitSystem::kBuckets;
}

// The sort key of units_. A unit without a member sorts with key 0.
int32_t orderKey(const SlgUnit* u) {
    return u && u->member ? u->member->GetUnitOrderKey() : 0;
}

// A placement record in its 176-byte form: the record bytes, the position at 128, the block
// address at 144 (none here), the assigned a, b and d at 148, 152 and 156, the flags at 160 and
// the battle area at 161.
constexpr uint32_t kPlacementRecordSize = 176;
// Writes exactly 176 bytes, so `out` must have that room. The memset comes first because the gaps
// between the copied fields, such as the four bytes at 144, are not written afterwards and would
// otherwise carry stack contents into the member list.
void packPlacementRecord(const BmPlacedUnit& r, uint8_t* out) {
    std::memset(out, 0, kPlacementRecordSize);
    std::memcpy(out, r.data, sizeof r.data);
    std::memcpy(out + 128, r.position, sizeof r.position);
    std::memcpy(out + 148, r.assign, sizeof r.assign);
    out[160] = r.flags;
    out[161] = static_cast<uint8_t>(r.kind);
}

// The -1 for a unit without a member has a meaning further on: GetInfluenceList reads it as the
// influence whose phase is active.
int32_t influenceOf(const SlgUnit* u) {
    return u && u->member ? u->member->GetInfluence() : -1;
}

}  // namespace

SlgUnitSystem* SlgUnitSystem::GetInstance() {
    return g_units;
}

// Repeated calls return the same object, and a later parent is taken only when the first call gave
// none. StartScouting waits until g_units is set, outside the constructor, because the scouting
// hooks find units through that pointer.
SlgUnitSystem* SlgUnitSystem::Create(Task* parent) {
    if (!g_units) {
        g_units = new SlgUnitSystem(parent);
        g_units->StartScouting();
    } else if (!g_units->parent_)
        g_units->parent_ = parent;
    return g_units;
}

// The pointer is cleared only after the delete, so code that runs while the destructor kills the
// units can still look them up through SlgFindUnit. A second call does nothing, since deleting
// null has no effect.
void SlgUnitSystem::Destroy() {
    delete g_units;
    g_units = nullptr;
}

// The index into lists_ is the influence number itself, and an influence that is not bound leaves
// its slot null. Code that walks lists_ has to test each slot.
SlgUnitSystem::SlgUnitSystem(Task* parent) : parent_(parent) {
    for (int8_t i = 0; i < 2; ++i) {
        const BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
        if (inf && inf->bound)
            lists_[i] = new SlgForceManager(this, i);
        // Counts slots, not managers: it rises for both influences, also when no manager was made
        // for one of them.
        ++listCount_;
    }
    items_ = new SlgItemService();
    control_ = new SlgControlService(this);
    lod_ = new SlgUnitLodManager();
    // The behaviour manager and the condition server live as long as the unit system.
    if (!GetBhvManager())
        bhvManager_ = new CBmBhvManager();
    // Another owner may have made the condition server already. The flag remembers who made it, so
    // the destructor takes down only a server that was created here.
    if (!SlgConditionServer::GetInstance()) {
        SlgConditionServer::Create();
        ownsConditions_ = true;
    }
    SlgInstallUnitDamageHooks();
}

// The order matters. Scouting stops while its units still exist, and the units go before the force
// managers because detaching a unit removes it from lists_. The lod, control and item services are
// deleted last, after the last unit has been killed.
SlgUnitSystem::~SlgUnitSystem() {
    Terminate();
    DestroyAllUnits();
    for (SlgForceManager*& l : lists_) {
        delete l;
        l = nullptr;
    }
    listCount_ = 0;
    delete bhvManager_;
    if (ownsConditions_)
        SlgConditionServer::Destroy();
    delete lod_;
    delete control_;
    delete items_;
}

// Packs four numbers into one id: player in bits 28 to 31, influence in 24 to 27, serial in 16 to
// 23, member id in the low 16. Player 1, influence 0, serial 5 and member 300 (0x12C) give
// 0x1005012C. A player number of 8 or more would set the sign bit, and FindUnit rejects negative
// ids.
int32_t SlgMakeUnitId(int32_t player, int32_t influence, int32_t serial, int32_t memberId) {
    return static_cast<int32_t>((static_cast<uint32_t>(player) & 15u) << 28 |
                                (static_cast<uint32_t>(influence) & 15u) << 24 |
                                (static_cast<uint32_t>(serial) & 0xffu) << 16 |
                                (static_cast<uint32_t>(memberId) & 0xffffu));
}

int32_t SlgUnitSystem::GenerateUnitId(const BmMember* m) {
    // The serial rises before the owner is checked, so a call that ends in -1 uses up a number
    // too. The serial lets a member that comes back later get an id different from its earlier
    // one, until the eight bits in the id wrap.
    ++serial_;
    const BmSlgPlayer* owner = m ? m->GetListData() : nullptr;
    if (!owner || owner->slot == -1)
        return -1;
    return SlgMakeUnitId(owner->slot, owner->GetInfluence(), serial_, m->GetMemberId());
}

// ---- Creation ----

SlgUnit* SlgUnitSystem::CreateUnit(BmMember* m, int32_t id, int32_t area, const SvVector* position,
                                   const SvRot* rotation, int32_t start) {
    // Nothing is allocated before the member and its save are known to exist, and a member that is
    // neither character nor vehicle is refused. A unit that is returned is already on the pending
    // list; it is not yet in units_ or in a bucket.
    if (!m || !m->GetSave())
        return nullptr;
    SlgUnit* unit = nullptr;
    if (m->IsCharacter()) {
        unit = new SlgEnCharacter(parent_, m);
    } else if (m->IsVehicle()) {
        // Bit 0x40 of the 16-bit value at offset 96 of the vehicle record picks the plain vehicle
        // class. A cleared bit or a missing record gives the turret class.
        const uint8_t* r = m->Vehicle().GetRecord();
        const int flag40 = r && (static_cast<uint16_t>(BmRd16(r, 96)) & 0x40);
        if (flag40)
            unit = new SlgEnVehicle(parent_, m);
        else
            unit = new SlgEnTurretVehicle(parent_, m);
    } else {
        return nullptr;
    }
    // An id of 0 or more is kept as given, which the AI uses for units it has numbered itself; a
    // negative one asks for a new id. That can still come back as -1 for a member without a placed
    // owner, and AttachUnit later refuses such a unit.
    unit->unitId = id >= 0 ? id : GenerateUnitId(m);
    unit->serial = serial_;
    m->SetBattleAreaIndex(static_cast<int8_t>(area));
    if (position) {
        *unit->GetPositionRef() = *position;
        // The position was written straight through the reference, so the cached matrix has to be
        // marked by hand; the same goes for the rotation below.
        unit->MarkMatrixDirty();
    }
    if (rotation) {
        *unit->GetRotationRef() = *rotation;
        unit->MarkMatrixDirty();
    }
    // Runs after the id, area, position and rotation are set, so that the unit's own setup can
    // read them. The unit joins the pending list only once this is done.
    unit->Reinitialise(start);
    AddPending(unit);
    return unit;
}

void SlgUnitSystem::AddPending(SlgUnit* unit) {
    if (!unit)
        return;
    // Pushes at the head, so the newest unit comes first. hashNext is also the link of the bucket
    // chains: a unit must be off one chain before it goes on the other, or the two lists would run
    // into each other.
    unit->hashNext = pending_;
    pending_ = unit;
}

// Asks without changing anything. `report` only decides whether the on-field case and the sortie
// case show an error dialog; the answer is the same either way.
int SlgUnitSystem::CanCreateUnit(BmMember* m, int report) const {
    if (!m || !m->GetSave())
        return 0;
    const uint32_t status = m->GetSave()->status;
    if (status & kMemberOnField) {
        if (report)
            ErrorDialogPrintf(1508, "%s", "");
        return 0;
    }
    if ((status & kMemberStatus2) || (status & kMemberStatus18))
        return 0;
    // While the part process exists, the sortie state is not looked at.
    if (g_pSlgPartProcess)
        return 1;
    const int32_t sortie = m->GetState();
    // Only the local player's influence is held to the sortie state. A member of it in state 0 is
    // refused, while a member of another influence in the same state 0 is accepted.
    if (m->GetInfluence() == SlgGetMyInfluence() && sortie != 1 && sortie != 2) {
        if (report)
            ErrorDialogPrintf(1509, "%s", "");
        return 0;
    }
    return 1;
}

SlgUnit* SlgUnitSystem::CreateUnitFromPlacement(BmMember* m, int32_t index) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!m || !slg || index < 0 || index >= slg->placedUnitCount || !slg->placedUnits)
        return nullptr;
    BmPlacedUnit& rec = slg->placedUnits[index];
    // Ask CanCreateUnit before coming here, because the bit set on the next line is the one it
    // refuses. The member's save must exist as well; CreateBootUnits checks both.
    m->SetCharacterFlag(1);
    m->GetSave()->status |= kMemberOnField;
    const BmBattleArea* area =
        rec.kind >= 0 && rec.kind < 5 ? &slg->battleInfo.areas[rec.kind] : nullptr;
    // The record's `kind` is used as the battle area index, 0 to 4. Byte 10 of that area's record
    // selects which heading of the placement applies; an index outside the range or an area
    // without a record falls back to heading 0.
    const int32_t variant = area && area->record ? BmRd8(area->record, 10) : 0;
    int32_t angles[3] = {0, 0, 0};
    rec.GetHeading(variant, angles);
    const SvRot rotation = {angles[0], angles[1], angles[2], 0};
    const SvVector position = {rec.position[0], rec.position[1], rec.position[2], 1.0f};
    // The -1 has CreateUnit generate the id. The start value is the 32-bit number at offset 24 of
    // the placement bytes.
    SlgUnit* unit = SlgCreateUnit(m, -1, rec.kind, &position, &rotation, BmRd32(rec.data, 24));
    if (!unit) {
        ErrorDialogPrintf(6006, "%d %d", static_cast<int>(m->GetInfluence()),
                          static_cast<int>(m->GetMemberId()));
        return nullptr;
    }
    // Bit 0x4 of placement byte 124 becomes the status bit that ShowAreaUnits tests to keep a unit
    // registered in every mode but 1.
    if (rec.data[124] & 0x4)
        m->GetSave()->status |= kSlgStatusAlwaysVisible;
    // The placement's AI scripts load for the unit's AI; the battle information releases them.
    if ((unit->aiParams = rec.ai) != nullptr)
        for (int32_t slot = 0; slot < 4; ++slot)
            if (const uint64_t id = rec.ai->GetScript(slot))
                RcsvEnableResource(id);
    return unit;
}

int SlgUnitSystem::CreateBootUnits() {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Without assigned placements the pass ends with 0 and does not mark itself done, so
    // DeployAllPending goes on waiting.
    if (!slg || !(slg->battleFlags & BmSlgGameInfo::kUnitsAssigned))
        return 0;
    // At most 151 records are read, whatever count the battle information gives. A null record
    // array counts as empty.
    const int32_t count = slg->placedUnits ? std::min(slg->placedUnitCount, 151) : 0;
    for (int32_t i = 0; i < count; ++i) {
        BmPlacedUnit& rec = slg->placedUnits[i];
        if (!(rec.flags & 0x2))
            continue;
        const int8_t influence = static_cast<int8_t>(rec.data[125]);
        const BmInfluenceInfo* inf = BmGetInfluenceInfo(influence);
        // An influence with this bit set gets its units from sortie records instead.
        // CreateSortieUnits makes the opposite test on the same bit, so an influence is served by
        // one pass and not by both.
        if (inf && (inf->phase[34] & 1))
            continue;
        BmSlgPlayer* player = slg->FindPlayerByInfluence(influence, 0);
        if (!player || player->slot == -1)
            continue;
        BmMemberList& list = player->GetMemberList();
        // The member id stored in the placement comes first, then the one assigned to it: a stored
        // -1 with 40 in assign[2] looks up member 40. If both are negative, the placement
        // describes a unit of its own and a new member is made from the packed record further
        // down.
        int32_t memberId = BmRd32(rec.data, 0);
        if (memberId < 0)
            memberId = rec.assign[2];
        BmMember* m = nullptr;
        if (memberId >= 0) {
            const BmUnitGroup* group = BmGetInfluenceGroup(influence);
            m = group ? group->Find(memberId) : nullptr;
            // The id is not among the influence's members yet, so the fixed characters are
            // searched for it and then the fixed vehicles. The entry found is added to the
            // player's list, which yields the member.
            if (!m && g_pBmGameInfo) {
                if (BmFixedCharEntry* c = g_pBmGameInfo->FindFixedChar(memberId))
                    m = list.AddFixedChar(c);
                else if (BmFixedVehicleEntry* v = g_pBmGameInfo->FindFixedVehicle(memberId))
                    m = list.AddFixedVehicle(v);
            }
        } else {
            uint8_t packed[kPlacementRecordSize];
            packPlacementRecord(rec, packed);
            m = list.AddFromUnitRecord(packed);
        }
        if (!m || !m->GetSave() || !m->IsInUse())
            continue;
        if (CanCreateUnit(m, 1))
            CreateUnitFromPlacement(m, i);
    }
    // Set even when no record produced a unit. Update waits for this bit, and a battle without
    // placements has to start as well.
    status_ |= kCreationPassDone;
    return 1;
}

SlgUnit* SlgUnitSystem::CreateUnitFromSortie(BmMember* m, BmSortieRecord* rec) {
    if (!m || !m->GetSave() || !rec)
        return nullptr;
    // Same order as for a placement: the on-field bit is set before the unit is made, so
    // CanCreateUnit has to be asked first. Area, rotation and start value come from the sortie
    // record as they are.
    m->SetCharacterFlag(1);
    m->GetSave()->status |= kMemberOnField;
    const SvVector position = {rec->position[0], rec->position[1], rec->position[2], 1.0f};
    const SvRot rotation = {rec->rotation[0], rec->rotation[1], rec->rotation[2], rec->rotation[3]};
    SlgUnit* unit = SlgCreateUnit(m, -1, rec->area, &position, &rotation, rec->startValue);
    if (!unit)
        ErrorDialogPrintf(6006, "%d %d", static_cast<int>(m->GetInfluence()),
                          static_cast<int>(m->GetMemberId()));
    return unit;
}

namespace {

// The member a sortie record names: by its member id in the player's list, by the leader-list
// id, or (outside network sortie) looked up by character id and then vehicle id, the found one
// written back into the record.
BmMember* findSortieMember(BmSortieRecord& rec, BmSlgPlayer& player, BmMemberList* leaderList,
                           bool networkSortie) {
    BmMemberList& list = player.GetMemberList();
    // A member id that is set settles the search. If the list does not hold it, the result is null
    // and the ids further down are not tried.
    if (rec.memberId >= 0)
        return list.FindMemberById(rec.memberId);
    if (rec.leaderMemberId >= 0 && leaderList)
        return leaderList->FindMemberById(rec.leaderMemberId);
    if (networkSortie)
        return nullptr;
    BmMember* m = nullptr;
    // The vehicle id is read only when the character id lies outside 1 to 247. A valid character
    // id that the list does not hold ends with null and does not go on to the vehicle.
    if (rec.characterId >= 1 && rec.characterId <= 247) {
        m = list.FindMemberByCharId(rec.characterId);
        // The record may change the character's arms kind, 0 to 35. The HP are reset after the new
        // kind is in place, so the reset works with that kind.
        if (m && m->IsCharacter() && rec.armsKind >= 0 && rec.armsKind <= 35) {
            m->Char().SetArmsKind(rec.armsKind);
            m->ResetHp(true, false, false);
        }
    } else if (rec.vehicleId >= 1 && rec.vehicleId <= 77) {
        m = list.FindMemberByVehicleId(rec.vehicleId);
    }
    if (m) {
        // With the member id stored, the next search for this record ends at the first test and no
        // longer goes by character or vehicle id.
        rec.memberId = m->GetMemberId();
        rec.playerNo = player.slot;
        rec.flags |= 0x2;
    }
    return m;
}

}  // namespace

int SlgUnitSystem::CreateSortieUnits(int quiet) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return 0;
    NetworkProcess* network = NetworkProcess::GetInstance();
    // Without a network process, member id 0 is taken as the leader.
    BmSlgPlayer* leader = slg->FindPlayerByMemberId(network ? network->GetLeaderId() : 0);
    BmMemberList* leaderList = leader ? &leader->GetMemberList() : nullptr;
    const bool networkSortie = (slg->battleFlags & 0x2) != 0;
    const int32_t count = std::min(slg->sortieCount, BmSlgGameInfo::kMaxSortieRecords);
    for (int32_t i = 0; i < count; ++i) {
        BmSortieRecord& rec = slg->sortieRecords[i];
        const BmInfluenceInfo* inf = BmGetInfluenceInfo(rec.influence);
        if (!inf || !(inf->phase[34] & 1))
            continue;
        BmSlgPlayer* player = nullptr;
        // In a network sortie the record names its player by number, 0 to 4. A record that names a
        // member of the leader's list instead, like one outside network play, goes to the first
        // player of its influence.
        if (networkSortie && rec.leaderMemberId < 0) {
            if (rec.playerNo < 0 || rec.playerNo > 4)
                continue;
            player = slg->GetPlayerAt(rec.playerNo);
        } else {
            player = slg->FindPlayerByInfluence(rec.influence, 0);
        }
        if (!player || player->slot == -1)
            continue;
        BmMember* m = findSortieMember(rec, *player, leaderList, networkSortie);
        // `quiet` is turned round here, because CanCreateUnit's second argument asks for the
        // dialogs. The tests run left to right, so the unit is made only for a member that passed
        // the others.
        if (!m || !m->GetSave() || !m->IsInUse() || !CanCreateUnit(m, quiet ? 0 : 1) ||
            !CreateUnitFromSortie(m, &rec))
            continue;
        // The local player's characters count the sortie while the game rule asks for it.
        const int32_t charId = m->IsCharacter() ? m->GetCharId() : -1;
        if (player->slot == SlgGetMyPlayerNo() && charId >= 1 && charId <= 247 && g_pBmGameInfo &&
            g_pBmGameInfo->IsFlagSet(7)) {
            BmCharacterEntry* c = g_pBmGameInfo->GetCharacter(charId);
            // The test against 255 stops the count there, so a further sortie does not carry it
            // past the top of a byte.
            if (c && c->save && c->save[31] != 255)
                ++c->save[31];
        }
    }
    status_ |= kCreationPassDone;
    return 1;
}

// ---- Attaching and finding ----

void SlgUnitSystem::insertOrdered(SlgUnit* unit) {
    // Finds the first unit whose key is not smaller and moves the rest up by one, starting at the
    // end so that nothing is overwritten. With keys 10, 20, 20, 30 a new 20 lands at index 1, in
    // front of the units with an equal key. The caller must have made sure that there is room for
    // one more.
    const int32_t key = orderKey(unit);
    int32_t at = 0;
    while (at < count_ && orderKey(units_[at]) < key)
        ++at;
    for (int32_t i = count_; i > at; --i)
        units_[i] = units_[i - 1];
    units_[at] = unit;
    ++count_;
}

int SlgUnitSystem::AttachUnit(SlgUnit* unit) {
    if (!unit)
        return 0;
    // A unit deployed twice keeps its one place.
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit)
            return 1;
    // Nothing has been changed up to this point, so a unit refused for lack of room or for a
    // missing id stays on the pending list.
    if (count_ >= kMaxUnits)
        return 0;
    if (unit->unitId < 0) {
        YqPrintError("[ERROR][AttachUnit()] Attach unit isn't defined unit id.\n");
        return 0;
    }
    // Has to come before the bucket insertion: both chains use hashNext, and writing it while the
    // unit is still pending would cut off the rest of the pending list.
    UnlinkPending(unit->unitId);
    insertOrdered(unit);
    const uint32_t b = bucketOf(unit->unitId);
    unit->hashNext = buckets_[b];
    buckets_[b] = unit;
    const int32_t influence = influenceOf(unit);
    // The force list gets the same order key as units_, plus owner and member id, by which
    // FindPlayerUnit later searches it.
    if (SlgForceManager* list = GetInfluenceList(influence))
        list->Add(unit, orderKey(unit), unit->GetOwnerPlayerNo(),
                  unit->member ? unit->member->GetMemberId() : -1);
    return 1;
}

void SlgUnitSystem::UnlinkPending(int32_t id) {
    // `at` points at the link that leads to the current unit, which is pending_ itself for the
    // first one, so removing the head needs no special case. The search stops at the first unit
    // with the id.
    for (SlgUnit** at = &pending_; *at; at = &(*at)->hashNext)
        if ((*at)->unitId == id) {
            SlgUnit* u = *at;
            *at = u->hashNext;
            u->hashNext = nullptr;
            return;
        }
}

// The same removal by address instead of by id, for callers that must not hit another unit with an
// equal id. The result tells whether the unit was pending at all.
bool SlgUnitSystem::unlinkPendingUnit(SlgUnit* unit) {
    for (SlgUnit** at = &pending_; *at; at = &(*at)->hashNext)
        if (*at == unit) {
            *at = unit->hashNext;
            unit->hashNext = nullptr;
            return true;
        }
    return false;
}

// Takes a deployed unit out of the force lists, the given range of buckets and the array. A caller
// that trusts the id passes one bucket; one that cannot passes the full range. The unit object
// itself is not deleted.
bool SlgUnitSystem::removeDeployed(SlgUnit* unit, uint32_t firstBucket, uint32_t lastBucket) {
    for (SlgForceManager* l : lists_)
        if (l)
            l->Remove(unit);
    for (uint32_t b = firstBucket; b <= lastBucket; ++b)
        for (SlgUnit** at = &buckets_[b]; *at; at = &(*at)->hashNext)
            if (*at == unit) {
                *at = unit->hashNext;
                break;
            }
    unit->hashNext = nullptr;
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit) {
            // Closes the gap by moving the later units down, which keeps the order by key.
            // Removing index 1 of four moves 2 to 1 and 3 to 2, then clears slot 3 and leaves a
            // count of 3.
            for (int32_t j = i + 1; j < count_; ++j)
                units_[j - 1] = units_[j];
            units_[--count_] = nullptr;
            return true;
        }
    return false;
}

// Drops the references held by id or pointer before the unit leaves its lists, so neither
// focusUnitId_ nor acting_ keeps naming it. The object stays allocated; only the bookkeeping ends
// here.
int SlgUnitSystem::DetachUnit(int32_t id) {
    if (id == focusUnitId_)
        focusUnitId_ = -1;
    SlgUnit* unit = FindUnit(id);
    if (unit && unit == acting_)
        acting_ = nullptr;
    // A unit that leaves leaves its force AI too.
    if (AISystem* ai = unit ? AISystem::GetInstance() : nullptr)
        ai->DeleteUnit(id);
    // An unknown id also returns 1, since there is nothing left to detach. A pending unit is
    // finished here, because it is not in a bucket, in units_ or in a force list yet.
    if (!unit || unlinkPendingUnit(unit))
        return 1;
    const uint32_t b = bucketOf(id);
    return removeDeployed(unit, b, b) ? 1 : 0;
}

void SlgUnitSystem::DetachUnit(SlgUnit* unit) {
    if (!unit)
        return;
    if (unit == acting_)
        acting_ = nullptr;
    // The route by id is taken only if the id leads back to this very unit. Otherwise the focus
    // and the force AI, which go by id, are left alone, because the id may belong to a different
    // unit.
    if (unit->unitId >= 0 && FindUnit(unit->unitId) == unit) {
        DetachUnit(unit->unitId);
        return;
    }
    // A unit without a findable id (an id shared with another unit): removed by its address.
    if (!unlinkPendingUnit(unit))
        removeDeployed(unit, 0, kBuckets - 1);
}

// Searches the deployed units first and the pending list after them, so the unit found may still
// be loading. Code that needs a deployed unit has to check for that itself.
SlgUnit* SlgUnitSystem::FindUnit(int32_t id) const {
    if (id < 0)
        return nullptr;
    for (SlgUnit* u = buckets_[bucketOf(id)]; u; u = u->hashNext)
        if (u->unitId == id)
            return u;
    for (SlgUnit* u = pending_; u; u = u->hashNext)
        if (u->unitId == id)
            return u;
    return nullptr;
}

// Looks only at units that are not deployed yet; FindPlayerUnit is the counterpart for the
// deployed ones.
SlgUnit* SlgUnitSystem::FindPendingUnit(int32_t playerNo, int32_t memberId) const {
    for (SlgUnit* u = pending_; u; u = u->hashNext)
        if (u->GetOwnerPlayerNo() == playerNo && u->member && u->member->GetMemberId() == memberId)
            return u;
    return nullptr;
}

SlgUnit* SlgUnitSystem::FindPlayerUnit(int32_t playerNo, int32_t memberId) const {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgPlayer* p = slg ? slg->GetPlayerAt(playerNo) : nullptr;
    if (!p || !p->IsInUse())
        return nullptr;
    const SlgForceManager* list = GetInfluenceList(p->GetInfluence());
    return list ? static_cast<SlgUnit*>(list->FindPlayerUnit(playerNo, memberId)) : nullptr;
}

SlgUnit* SlgUnitSystem::FindCharacterUnit(int32_t characterId, int32_t n) const {
    for (int32_t i = 0; i < count_; ++i) {
        SlgUnit* u = units_[i];
        const BmUnitLink* link = u ? u->GetLink() : nullptr;
        // `n` counts matches from 0 and goes down only on a match, because the earlier conditions
        // cut the test short. With n = 1 the first match lowers it to 0 and the second one is
        // returned.
        if (link && link->IsCharacter() && link->GetCharacterId() == characterId && n-- == 0)
            return u;
    }
    return nullptr;
}

SlgForceManager* SlgUnitSystem::GetInfluenceList(int32_t influence) const {
    // -1 stands for the influence whose phase is running. If no phase is active the value stays
    // negative and the result is null, as it is for an influence without a manager.
    if (influence == -1)
        influence = BmGetActiveBattlePhase();
    return influence >= 0 && influence < 2 ? lists_[influence] : nullptr;
}

// ---- Deployment and frame ----

void SlgUnitSystem::DeployRequestedUnits() {
    for (SlgUnit* u = pending_; u;) {
        // The next unit is read first, because entering battle can take this one off the pending
        // list and rewrite its hashNext.
        SlgUnit* next = u->hashNext;
        if (!(u->GetStatus() & kUnitLoading) && (u->unitFlags & kDeployRequested)) {
            u->EnterBattle();
            // Only a unit in the area now shown is registered at once.
            if (u->member && u->member->GetBattleAreaIndex() == BmGetCurrentBattleArea())
                u->SetRegistered(1);
        }
        u = next;
    }
}

int SlgUnitSystem::DeployAllPending() {
    // All or nothing: before a creation pass is done, or while even one pending unit is loading,
    // no unit is sent in and the result is 0. Update asks again in the next frame. An empty
    // pending list counts as ready.
    if (!(status_ & kCreationPassDone))
        return 0;
    for (SlgUnit* u = pending_; u; u = u->hashNext)
        if (u->GetStatus() & kUnitLoading)
            return 0;
    for (SlgUnit* u = pending_; u;) {
        SlgUnit* next = u->hashNext;
        u->EnterBattle();
        u = next;
    }
    return 1;
}

namespace {
template <class F>
void eachScoutSide(F f) {
    // Scouting works by side, not by influence, so each bound influence is translated to its side.
    // Sides other than 0 and 1 are passed over, and without a scouting server the loop does not
    // run.
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    for (int8_t i = 0; scout && i < 2; ++i)
        if (const BmInfluenceInfo* inf = BmGetInfluenceInfo(i);
            inf && inf->bound && (inf->side == 0 || inf->side == 1))
            f(scout, inf->side);
}
}  // namespace

void SlgUnitSystem::StartScouting() {
    eachScoutSide([](SlgScoutServer* scout, int32_t side) { scout->StartSide(side); });
}

// Stops the scouting only. The units are ended separately by DestroyAllUnits, which the destructor
// calls next.
void SlgUnitSystem::Terminate() {
    eachScoutSide([](SlgScoutServer* scout, int32_t side) { scout->StopSide(side); });
}

void SlgUnitSystem::DestroyAllUnits() {
    while (count_ > 0) {
        SlgUnit* u = units_[0];
        u->Kill();
        // Kill may already have taken the unit out of the array. If it is still in front it is
        // detached here, since otherwise the loop would meet the same unit again and not end.
        if (count_ > 0 && units_[0] == u)
            DetachUnit(u);
    }
    for (SlgUnit* u = pending_; u;) {
        SlgUnit* next = u->hashNext;
        u->Kill();
        u = next;
    }
    pending_ = nullptr;
}

// Requested units are sent in every frame, also before the start. Until DeployAllPending succeeds,
// the frame ends there and no service is updated; after that kStarted skips the check until a new
// creation pass resets it.
void SlgUnitSystem::Update() {
    DeployRequestedUnits();
    if (!(status_ & kStarted)) {
        if (!DeployAllPending())
            return;
        status_ |= kStarted;
    }
    const int32_t n = count_;
    // Two limits: `n` leaves units that join during the loop for the next frame, and count_ keeps
    // the index inside the array if units leave it.
    for (int32_t i = 0; i < n && i < count_; ++i) {
        units_[i]->PruneContacts(0);
        units_[i]->PruneContacts(1);
    }
    if (SlgConditionServer* conditions = SlgConditionServer::GetInstance())
        conditions->Update();
    if (items_)
        items_->Update();
    if (control_)
        control_->Update();
    if (lod_)
        lod_->Update();
    DebugStep();
}

void SlgUnitSystem::DebugStep() {
    // The pad is looked at first: the switch is read only on the press.
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    if (!pad || !(pad->GetCurrent() & 0x400u) || !(pad->GetPressed() & 0x800u))
        return;
    SlgUnit* acting = GetActingUnit();
    if (acting && acting->GetHp() != 0 && SlgIsDebugSwitchOn("Battle", "Enable Suicide"))
        acting->DebugSuicide();
}

void SlgUnitSystem::NumberInfluenceUnits(int32_t influence) {
    // Numbers are taken in the order of units_, so the units of the influence ask for them by
    // ascending order key.
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i]->GetBattlePhase() == influence)
            units_[i]->AcquireUnitNumber();
}

// ---- Acting unit, counts and flags ----

SlgUnit* SlgUnitSystem::GetActingUnit() const {
    // The pointer wins; without it the unit id in the save slice decides. Clearing acting_ alone
    // therefore does not have to leave the battle without an acting unit, which is why
    // EndUnitOperation resets the id as well.
    if (acting_)
        return acting_;
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* slice = slg ? slg->GetSlice() : nullptr;
    return slice ? FindUnit(slice->actingUnitId) : nullptr;
}

SlgUnit* SlgUnitSystem::GetOperatedUnit() const {
    if (SlgUnit* acting = GetActingUnit())
        return acting;
    return g_pSlgSystem ? g_pSlgSystem->GetSelectedUnit() : nullptr;
}

int32_t SlgUnitSystem::CountSideUnits(int32_t side) const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i)
        n += units_[i]->GetSide() == side;
    return n;
}

int32_t SlgUnitSystem::CountPlayerUnits(int32_t playerNo) const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i)
        n += units_[i]->GetOwnerPlayerNo() == playerNo;
    return n;
}

int32_t SlgUnitSystem::CountSideUnitsInArea(int32_t side, int32_t area) const {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg)
        return 0;
    int32_t n = 0;
    for (int8_t p = 0; p < 5; ++p) {
        BmSlgPlayer* player = slg->GetPlayerAt(p);
        if (!player || !player->IsInUse() || player->GetSide() != side)
            continue;
        const BmMemberList& list = player->GetMemberList();
        for (int32_t i = 0; i < list.GetCapacity(); ++i) {
            const BmMember* m = list.GetMember(i);
            if (!m || !m->GetSave() || !m->IsInUse())
                continue;
            // Goes through the players' members rather than units_, so units not yet deployed can
            // count too. The status bit tells where to look: with it the unit is sought on the
            // pending list, without it among the deployed units.
            const SlgUnit* u = (m->GetSave()->status & kMemberStatus18)
                                   ? FindPendingUnit(p, m->GetMemberId())
                                   : FindPlayerUnit(p, m->GetMemberId());
            n += u && u->member && u->member->GetBattleAreaIndex() == area;
        }
    }
    return n;
}

// `keep` masks the bits that survive and `set` adds bits afterwards. A status of 0x5 with keep
// ~0x4 and set 0x2 becomes 0x3. To clear a bit, pass its complement and 0, as the phase code below
// does.
void SlgUnitSystem::SetMemberFlags(uint32_t keep, uint32_t set) {
    for (int32_t i = 0; i < count_; ++i)
        if (BmMember* m = units_[i]->member; m && m->GetSave())
            m->GetSave()->status = (m->GetSave()->status & keep) | set;
}

void SlgUnitSystem::SetInfluenceMemberFlags(int32_t influence, uint32_t keep, uint32_t set) {
    // -1 again means the active influence, and an influence without a list changes nothing.
    const SlgForceManager* list = GetInfluenceList(influence);
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (BmMember* m = static_cast<SlgUnit*>(list->GetUnit(i))->member; m && m->GetSave())
            m->GetSave()->status = (m->GetSave()->status & keep) | set;
}

void SlgUnitSystem::SetInfluenceUnitFlags(int32_t influence, uint32_t keep, uint32_t set) {
    const SlgForceManager* list = GetInfluenceList(influence);
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        SlgUnit* u = static_cast<SlgUnit*>(list->GetUnit(i));
        u->unitFlags = (u->unitFlags & keep) | set;
    }
}

void SlgUnitSystem::EndOperation(SlgUnit* unit) {
    if (unit)
        unit->EndOperation();
}

// ---- Actions and phases ----

namespace {

// While the acting unit is still set: its enabled potentials go off with the action.
void stopPotentials() {
    if (SlgPotentialManager* potentials = SlgPotentialManager::GetInstance())
        potentials->Stop();
}

}  // namespace

int SlgUnitSystem::SelectUnit(int32_t playerNo, int32_t id) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer* player = slg ? slg->GetPlayerAt(playerNo) : nullptr;
    SlgUnit* unit = FindUnit(id);
    if (!player || !unit)
        return 0;
    // The operation begins before the pick is recorded, before the unit becomes the acting one and
    // before its cost is paid. An unknown player or unit has already ended the call, so no points
    // are lost on a failed pick.
    unit->BeginOperation(playerNo);
    // A pick of a unit may pair it with the buddy picked before.
    if (SlgBuddyEffectManager* buddies = SlgBuddyEffectManager::GetInstance())
        buddies->RegisterPick(playerNo, id);
    NetworkProcess* network = NetworkProcess::GetInstance();
    const int32_t me = network ? network->GetMyMemberId() : 0;
    // Another member's pick must not replace the unit this machine is operating. It becomes the
    // acting unit here only when the player is this member, or when the active phase is not that
    // of the local influence and this machine just watches.
    if (player->memberId == me || SlgGetMyInfluence() != BmGetActiveBattlePhase()) {
        acting_ = unit;
        const int32_t charId = unit->IsCharacter() && unit->member ? unit->member->GetCharId() : -1;
        // Below three tenths of its HP the unit speaks voice 2 instead of 1: with 29 of 100 HP it
        // uses 2, with 31 it uses 1. A vehicle passes -1 as the character.
        const bool weak =
            static_cast<float>(unit->GetHp()) < 0.3f * static_cast<float>(unit->GetMaxHp());
        SlgPlayCharacterVoice(charId, weak ? 2 : 1, -1);
        // The potentials watch the acting unit while its action runs.
        if (SlgPotentialManager* potentials = SlgPotentialManager::GetInstance())
            potentials->Start();
    }
    // Paid on every successful pick, also when the unit did not become this machine's acting one.
    // The result stays within 0 to 20, so 3 points and a cost of 5 leave 0.
    player->commandPoints = std::clamp(player->commandPoints - unit->GetCommandCost(), 0, 20);
    return 1;
}

void SlgUnitSystem::EndUnitOperation(int32_t id) {
    // A negative id ends the operation of the acting unit, whichever that is.
    SlgUnit* unit = id < 0 ? GetActingUnit() : FindUnit(id);
    if (!unit)
        return;
    if (unit == GetActingUnit()) {
        // The potentials have to stop while the acting unit can still be found, so this comes
        // before acting_ is cleared.
        stopPotentials();
        SetInfluenceMemberFlags(unit->GetBattlePhase(), ~kSlgStatusServed, 0);
        acting_ = nullptr;
        // GetActingUnit falls back on this id; left in place, it would bring the same unit
        // straight back as the acting one.
        if (BmSlgGameInfo* slg = BmGetSlgGameInfo(); slg && slg->GetSlice())
            slg->GetSlice()->actingUnitId = -1;
    }
    unit->EndOperation();
}

void SlgUnitSystem::EndAllOperations() {
    if (SlgUnit* acting = GetActingUnit()) {
        stopPotentials();
        SetInfluenceMemberFlags(acting->GetBattlePhase(), ~kSlgStatusServed, 0);
        acting_ = nullptr;
    }
    // Goes to every deployed unit and not just to the acting one, so an operation begun for
    // another member's pick ends as well.
    for (int32_t i = 0; i < count_; ++i)
        units_[i]->EndOperation();
}

int SlgUnitSystem::BeginInfluencePhase(int32_t influence) {
    // Dropped for either kind of call. An influence of -1 then resets the attack status and unit
    // flag 0x8 of the active influence; any other value changes nothing more and only answers
    // whether that influence is bound.
    acting_ = nullptr;
    if (influence == -1) {
        const int32_t active = BmGetActiveBattlePhase();
        if (active != -1) {
            SetInfluenceMemberFlags(active, ~kSlgStatusAttacked, 0);
            SetInfluenceUnitFlags(active, ~0x8u, 0);
        }
        return 1;
    }
    const BmInfluenceInfo* inf = BmGetInfluenceInfo(static_cast<int8_t>(influence));
    return inf && inf->bound ? 1 : 0;
}

// A unit is seen by its own side, when it has 0 HP, or when scouting has discovered it. The
// discovery is asked last, so it is not needed for the first two cases.
int SlgIsSeenBySide(SlgUnit* u, int32_t side) {
    return u->GetSide() == side || u->GetHp() == 0 || SlgScoutIsUnitDiscovered(u->unitId, side);
}

void SlgUnitSystem::ApplyFogOfWar(int32_t influence) {
    const BmUnitGroup* group = BmGetInfluenceGroup(static_cast<int8_t>(influence));
    const int32_t side = group ? group->GetSide() : -1;
    for (int32_t i = 0; i < count_; ++i) {
        SlgUnit* u = units_[i];
        const int seen = SlgIsSeenBySide(u, side);
        if (seen)
            u->Show();
        else
            u->Hide();
        // Marks the hidden units. The scouting hook refreshVisibility acts only on a unit with
        // this mark, so shown units are not refreshed for nothing.
        u->visibilityRefresh = !seen;
    }
}

void SlgUnitSystem::ShowAreaUnits(int32_t area, int32_t mode) {
    for (int32_t i = 0; i < count_; ++i) {
        SlgUnit* u = units_[i];
        // Bit 0x80 in `area` means every area; without it, units of other areas and units without
        // a member keep their state.
        if (!(area & 0x80) && (!u->member || u->member->GetBattleAreaIndex() != area))
            continue;
        const uint32_t status = u->GetStatusWord();
        // Mode 1 registers each unit except those that may not be seen. Any other mode leaves
        // registered only the units marked as visible throughout.
        u->SetRegistered(mode == 1 ? !(status & kSlgStatusNeverVisible)
                                   : (status & kSlgStatusAlwaysVisible) != 0);
    }
}

void SlgUnitSystem::FollowCurrentArea(int32_t area) {
    KdCollisionServer* collisions = KdCollisionServer::GetInstance();
    for (int32_t i = 0; i < count_; ++i) {
        SlgUnit* u = units_[i];
        KdCollisionActor* actor = u->GetActor();
        if (u->member && u->member->GetBattleAreaIndex() == area) {
            // The flag hides a unit's effects through effectHides, while the actor's enabled flag
            // takes it out of collision. An actor that returns is enabled first and then has its
            // cells updated, so it collides at its present place.
            u->unitFlags2 &= ~SlgUnit::kOtherArea;
            if (actor) {
                actor->SetFlags(KdCollisionActor::kEnabled);
                if (collisions)
                    collisions->UpdateCells(actor);
            }
        } else {
            u->unitFlags2 |= SlgUnit::kOtherArea;
            if (actor)
                actor->ClearFlags(KdCollisionActor::kEnabled);
        }
    }
}

int32_t SlgUnitSystem::GetNextInfluence(int32_t influence) const {
    if (influence < 0 || influence > 1)
        return -1;
    // The other influence comes first and the same one second, so an influence that plays alone
    // follows itself. From 0 the order is 1, then 0.
    for (const int32_t i : {1 - influence, influence})
        if (lists_[i])
            return lists_[i]->GetInfluence();
    return -1;
}

void SlgUnitSystem::SendFlaggedUnitStates() {
    NetworkProcess* network = NetworkProcess::GetInstance();
    // Only the leader sends these; without a network process this machine counts as the leader.
    if (network && !network->IsLeader())
        return;
    int32_t sent = 0;
    // At most eight packets go out in one call, in the order of units_. The flag is only read
    // here.
    for (int32_t i = 0; i < count_ && sent < 8; ++i) {
        SlgUnit* u = units_[i];
        if (!(u->unitFlags & SlgUnit::kRouteAdvanced))
            continue;
        SlgNetCmdUnitLost packet;
        packet.Init();
        packet.unitId = u->unitId;
        packet.reason = 4;
        packet.player = static_cast<uint8_t>(u->GetOwnerPlayerNo());
        NetworkSendPacket(&packet.header);
        ++sent;
    }
}

void SlgUnitSystem::ClearActedFlags() {
    for (int32_t i = 0; i < count_; ++i)
        units_[i]->unitFlags &= ~SlgUnit::kActed;
}

SlgUnit* SlgFindUnit(int32_t unitId) {
    return g_units ? g_units->FindUnit(unitId) : nullptr;
}

SlgUnit* SlgCreateUnit(BmMember* member, int32_t id, int32_t area, const SvVector* position,
                       const SvRot* rotation, int32_t start) {
    return g_units ? g_units->CreateUnit(member, id, area, position, rotation, start) : nullptr;
}

int32_t SlgGetInfluenceUnitCount(int32_t influence) {
    const SlgForceManager* list = g_units ? g_units->GetInfluenceList(influence) : nullptr;
    return list ? list->GetCount() : 0;
}

void SlgUnitSystemFrameStep() {
    if (!g_units)
        return;
    // The system is updated first, so a unit sent into battle in this frame already gets its own
    // step below. The count is read again on each turn because units may leave during the steps.
    g_units->Update();
    for (int32_t i = 0; i < g_units->GetCount(); ++i)
        SlgUnitFrameStep(g_units->GetUnit(i));
}

namespace {

void placeBootUnits() {
    SlgUnitInitialPlacement* placement = new SlgUnitInitialPlacement();
    placement->Send();
    delete placement;
}

void createBootUnits(Task* parent) {
    SlgUnitSystem* units = SlgUnitSystem::Create(parent);
    // Resetting the start mark before the pass makes Update wait again until the new units have
    // finished loading. bootUnitsStarted reports 0 for that time.
    units->SetStatusBits(SlgUnitSystem::kStarted, 0);
    units->CreateBootUnits();
}

// The sortie pass deploys its units together once none is loading, as the placement pass did.
void createSortieUnits(int quiet) {
    if (!g_units)
        return;
    g_units->SetStatusBits(SlgUnitSystem::kStarted, 0);
    g_units->CreateSortieUnits(quiet);
}

int bootUnitsStarted() {
    return g_units && (g_units->GetStatus() & SlgUnitSystem::kStarted) ? 1 : 0;
}

void numberLocalUnits() {
    if (g_units)
        g_units->NumberInfluenceUnits(SlgGetMyInfluence());
}

void followCurrentArea(int32_t area) {
    if (g_units)
        g_units->FollowCurrentArea(area);
}

// The functions are matched to the hooks by position, so their order must follow the fields of the
// struct. The same holds for the effect, collision and map tables below.
const SlgBootUnitHooks kBootUnits = {&placeBootUnits,         &createBootUnits,   &bootUnitsStarted,
                                     &SlgUnitSystem::Destroy, &createSortieUnits, &numberLocalUnits,
                                     &BmPrepareBattleSquad,   &followCurrentArea};

// What the battle effects ask of a unit.
int32_t effectUnitId(KdEntity* entity) {
    // Effects can belong to entities that are not units. The cast yields null for those, and each
    // hook of this group then gives a neutral answer, here -1.
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    return unit ? unit->GetUnitId() : -1;
}
KdEntity* effectFindUnit(int32_t id) {
    return SlgFindUnit(id);
}
void effectWeaponAttach(KdEntity* entity, SvMatrix* out) {
    if (auto* unit = dynamic_cast<SlgUnit*>(entity))
        unit->GetWeaponAttachLocalMatrix(out);
    else
        SvMtxIdentity(out);
}
// The world matrix of the selected slot's muzzle (its point when the slot has no muzzle
// matrix), for the flashes at the muzzle.
int effectMuzzle(KdEntity* entity, int, SvMatrix* out) {
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    if (!unit)
        return 0;
    // A selected slot outside 0 to 4, or a unit without a member, uses the muzzle of slot 0, which
    // keeps the index inside the matrix arrays.
    const int32_t s = unit->member ? unit->member->GetSelectedSlot() : 0;
    const int32_t slot = s >= 0 && s <= 4 ? s : 0;
    const bool low = unit->HasStatusBits(kSlgStatusCrouch | kSlgStatusProne);
    SvMatrix m = low ? unit->lowMuzzleMatrix[slot] : unit->muzzleMatrix[slot];
    // A first row of three zeros cannot belong to a rotation, so it marks a slot whose matrix was
    // not filled in. The copy `m` then becomes a plain translation to the muzzle point, and the
    // unit's own matrix stays untouched.
    if (m.m[0][0] == 0.0f && m.m[0][1] == 0.0f && m.m[0][2] == 0.0f) {
        SvMtxIdentity(&m);
        SvMtxSetTranslation(&m, low ? &unit->lowMuzzlePos[slot] : &unit->muzzlePos[slot]);
        m.m[3][3] = 1.0f;
    }
    // The muzzle matrix is relative to the unit; multiplying by the unit's matrix brings it into
    // the world.
    SvMtxMultiply(out, &m, unit->GetMatrix());
    return 1;
}
// A unit hides its effects while it is not drawn: unseen by the local side, concealed, or in
// another battle area than the one shown.
int effectHides(KdEntity* entity) {
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    return unit && (!unit->IsVisible() || (unit->unitFlags2 & SlgUnit::kOtherArea)) ? 1 : 0;
}
// Its flash would show a unit that hides its effects.
int effectSuppressesFire(KdEntity* entity, const SlgWeaponEffectInfo*, int) {
    return effectHides(entity);
}
// The number of the unit's influence (-1 without one).
int32_t effectInfluence(KdEntity* entity) {
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    const BmInfluenceInfo* entry = unit ? unit->GetInfluenceEntry() : nullptr;
    return entry ? entry->number : -1;
}
// The arm model of the selected slot's weapon, when it has model data.
SvModelObject* effectWeaponModel(KdEntity* entity) {
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    if (!unit || !unit->arms || !unit->member)
        return nullptr;
    const BmWeaponEntry* w = unit->member->GetWeapon(unit->member->GetSelectedSlot());
    // The arm is found by the weapon entry's address. The first arm with that weapon decides: if
    // it has no model data the result is null, even when a later arm carries the same weapon.
    for (int32_t i = 0; w && i < CSlgArmsInterface::kSlots; ++i)
        if (const TSlgArms* a = unit->arms->GetArm(i); a && a->weapon == w)
            return a->model && a->model->block.model ? a->model : nullptr;
    return nullptr;
}

// A soldier with a behaviour poses a placed fire effect: its heading, the behaviour's aim
// pitch (the twist angle in degrees the aim pose set) and its position.
int effectFirePose(KdEntity* entity, int32_t* heading, float* pitch, SvVector* position) {
    auto* unit = dynamic_cast<SlgUnit*>(entity);
    const CBmBhvMotUnit* motion =
        unit && unit->IsCharacter() && unit->behaviour ? unit->behaviour->GetBhvUnit() : nullptr;
    // On 0 the three outputs are left unwritten, so the caller may read them only after a 1.
    if (!motion)
        return 0;
    *heading = unit->GetHeading();
    *pitch = motion->GetTwist();
    unit->GetPosition(position);
    return 1;
}

const SlgEffectUnitHooks kEffectUnits = {
    &effectUnitId,         &effectFindUnit,     &effectHides,
    &effectSuppressesFire, &effectInfluence,    &effectFirePose,
    &effectWeaponModel,    &effectWeaponAttach, &effectMuzzle};

}  // namespace

namespace {
KdCollisionActor* unitCollisionActor(int32_t unitId) {
    SlgUnit* u = SlgFindUnit(unitId);
    return u ? u->GetActor() : nullptr;
}
int unitExists(int32_t unitId) {
    return SlgFindUnit(unitId) != nullptr;
}
const SlgCollisionUnitHooks kCollisionUnits = {&unitCollisionActor, nullptr, &unitExists};
}  // namespace

namespace {
// The map's battle steps (the map folder cannot reach the core, the unit folder reaches both).
void selectArea(int32_t area) {
    if (SlgBattleAreaManager* m = SlgMapGetAreaManager())
        m->RequestArea(area);
}
const SlgBootMapHooks kBootMap = {&SlgMapStartLoad, &SlgMapIsLoaded, &SlgMapEnd,
                                  &SlgIsAreaSwitchBusy, &selectArea};
}  // namespace

namespace {
// The units as the AI grid, the AI system and the battle's script commands read them.
int unitForGrid(int32_t unitId, FieldEvalUnit* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    const SvVector& p = *u->GetPositionRef();
    out->vehicle = u->IsVehicle();
    out->area = u->member ? u->member->GetBattleAreaIndex() : -1;
    out->sizeCells = u->sizeClass;
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
    return 1;
}
int unitForAi(int32_t unitId, AISystemUnit* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    const SvVector& p = *u->GetPositionRef();
    out->influence = u->GetInfluenceEntry() ? u->GetInfluenceEntry()->number : -1;
    out->side = u->GetSide();
    out->area = u->member ? u->member->GetBattleAreaIndex() : -1;
    out->hp = u->GetHp();
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
    out->maxHp = u->GetMaxHp();
    out->vehicle = u->IsVehicle();
    out->character = u->IsCharacter();
    out->radius = u->radius;
    out->sizeCells = u->sizeClass;
    // Crouching gives 0x8, prone 0x10 and standing 0. This assignment has to stay ahead of the
    // member block below, which adds 0x100 to the same field.
    out->posture = u->IsCrouching() ? 0x8u : u->IsProne() ? 0x10u : 0u;
    out->state = u->GetStateId();
    out->durability = out->hp;
    out->player = u->GetOwnerPlayerNo();
    const SvRot& r = *u->GetRotationRef();
    out->rotation[0] = r.x;
    out->rotation[1] = r.y;
    out->rotation[2] = r.z;
    out->weaponPoint[0] = p.x;
    out->weaponPoint[1] = p.y;
    out->weaponPoint[2] = p.z;
    // The unit's AI script of each force mode, once its resource is loaded.
    ResourceServer* rs = u->aiParams ? ResourceServer::GetInstance() : nullptr;
    // A script that is still loading is left out of this snapshot. Since the status is asked on
    // each call, it appears in a later one once its data is there.
    for (int32_t slot = 0; rs && slot < 4; ++slot) {
        const uint64_t id = u->aiParams->GetScript(slot);
        if (id && rs->GetResourceStatus(id) == kRcsvStatusLoaded) {
            out->scripts[slot] = static_cast<uint8_t*>(rs->GetData(id));
            out->scriptSizes[slot] = rs->GetDataSize(id);
        }
    }
    if (BmMember* m = u->member) {
        out->memberStatus = m->GetSaveStatus();
        out->actionPoints = m->GetRemainingMove();
        if (m->GetSaveStatus() & 0x100)
            out->posture |= 0x100;
        // A slot without a weapon or record is skipped and not written, so `out` should come in
        // with its weapon entries cleared.
        for (int32_t i = 0; i < 5; ++i) {
            const BmWeaponEntry* w = m->GetWeapon(i);
            if (!w || !w->record)
                continue;
            AISystemWeapon& a = out->weapons[i];
            a.exists = 1;
            a.count = m->GetWeaponCount(i);
            a.kind = BmRd32(w->record, 16);
            a.properRange = m->GetProperRange(i);
            a.powerVsPerson = m->GetPowerVsPerson(i);
            a.powerVsArmor = m->GetPowerVsArmor(i);
        }
    }
    return 1;
}
// A stronghold map object as the AI reads it; its number from the battle information entry
// whose map object it is.
void strongholdForAi(const SlgMapDataObject* o, AISystemStronghold* out) {
    out->instanceId = o->instanceId;
    out->kind = o->GetKind();
    out->area = o->area;
    out->ownerSide = o->ownerSide;
    float pos[3];
    o->GetPosition(pos);
    out->x = pos[0];
    out->y = pos[1];
    out->z = pos[2];
    o->GetRotation(out->rotation);
    out->number = -1;
    // Compares record addresses. Without battle information, without a record or without a match
    // the number stays -1.
    if (BmBattleInfo* b = BmGetBattleInfo())
        for (int32_t i = 0; i < b->strongholdCount; ++i)
            if (o->record && b->strongholds[i].mapObject == o->record)
                out->number = b->strongholds[i].GetRecordId();
}
int findStrongholdForAi(int32_t instanceId, AISystemStronghold* out) {
    SlgMapDataServer* map = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = map ? map->FindObject(instanceId, false) : nullptr;
    if (!o)
        return 0;
    strongholdForAi(o, out);
    return 1;
}
void eachStrongholdForAi(void (*fn)(const AISystemStronghold*, void*), void* user) {
    SlgMapDataServer* map = SlgMapDataServer::GetInstance();
    for (SlgMapDataObject* o = map ? map->GetObjectByIndex(0, -1, 4, false) : nullptr; o;
         o = map->GetNextObject(o, -1, 4, false)) {
        // Lives for one turn of the loop only, so `fn` has to copy what it wants to keep.
        AISystemStronghold s;
        strongholdForAi(o, &s);
        fn(&s, user);
    }
}
// A stronghold's reinforcement for the AI: the member of the force's player that the
// stronghold's draw names (kind 0 by character id, 1 by vehicle id) and may still come, its unit
// made in the stronghold's area, walked in by a placement task and put into play.
BmMember* reserveFor(int32_t player, int32_t kind, int32_t id) {
    BmSlgPlayer* p =
        player >= 0 && player <= 4 ? BmGetSlgPlayer(static_cast<int8_t>(player)) : nullptr;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!p || !p->IsInUse() || !units || id < 0 || (kind != 0 && kind != 1))
        return nullptr;
    BmMember* m = kind == 0 ? p->GetMemberList().FindMemberByCharId(id)
                            : p->GetMemberList().FindMemberByVehicleId(id);
    // Marks nothing on the member: reserveMember and createUnit both come through here, so the
    // member is tested again when its unit is really made. The 0 keeps a refusal from showing a
    // dialog to the player.
    return m && units->CanCreateUnit(m, 0) ? m : nullptr;
}
// The placement task of an appearance, which runs under the unit it places.
SlgUnitPlaceTask* appearanceOf(SlgUnit* u) {
    // A killed task can still hang under the unit for a while. It is passed over, so
    // appearanceDone does not take it for a running placement.
    for (Task* t = u ? u->GetFirstChild() : nullptr; t; t = t->GetNextSibling())
        if (auto* place = dynamic_cast<SlgUnitPlaceTask*>(t);
            place && !(t->GetFlags() & Task::kKilled))
            return place;
    return nullptr;
}
// The hooks work by the id that the AI hands to createUnit, so that id must be 0 or more; a
// negative one would make CreateUnit generate its own. createUnit leaves the unit pending at the
// origin, startAppearance brings it to its position and putIntoPlay sends it into battle.
const AISystemUnitHooks& aiReinforcements(AISystemUnitHooks& h) {
    h.nextReinforcement = [](int32_t number, int32_t* character, int32_t* vehicle) {
        *character = *vehicle = -1;
        BmStrongholdEntry* entry = BmFindStronghold(number);
        return entry ? entry->DrawUnit(character, vehicle) : int32_t(-1);
    };
    h.reserveMember = [](int32_t player, int32_t kind, int32_t id, int32_t* typeId) {
        BmMember* m = reserveFor(player, kind, id);
        if (m)
            *typeId = m->GetMemberId();
        return m ? 1 : 0;
    };
    h.createUnit = [](int32_t unitId, int32_t area, int32_t player, int32_t kind, int32_t id) {
        BmMember* m = reserveFor(player, kind, id);
        const SvVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
        const SvRot none = {0, 0, 0, 0};
        return m && SlgCreateUnit(m, unitId, area, &origin, &none, 0) ? 1 : 0;
    };
    h.startAppearance = [](int32_t unitId, const SvVector* position, int32_t yaw) {
        SlgUnit* u = SlgFindUnit(unitId);
        if (!u) {
            YqPrintWarning("[SLG][AI] no unit %d to appear.\n", static_cast<int>(unitId));
            return;
        }
        const SvRot rotation = {0, yaw, 0, 0};
        (new SlgUnitPlaceTask(u))->Start(0, u, position, &rotation);
    };
    // Done once the placement task is (or when none runs for the unit).
    h.appearanceDone = [](int32_t unitId) {
        SlgUnitPlaceTask* place = appearanceOf(SlgFindUnit(unitId));
        if (!place)
            return 1;
        if (!place->IsDone())
            return 0;
        place->Kill();
        return 1;
    };
    h.putIntoPlay = [](int32_t unitId) {
        if (SlgUnit* u = SlgFindUnit(unitId))
            u->EnterBattle();
    };
    h.pendingCount = [] {
        SlgUnitSystem* units = SlgUnitSystem::GetInstance();
        int32_t n = 0;
        for (SlgUnit* u = units ? units->GetPendingHead() : nullptr; u; u = u->hashNext)
            ++n;
        return n;
    };
    return h;
}
// The unit actions the AI asks of a unit: selection, attack and repair checks, the stronghold
// it stands on, the crouch.
const AISystemUnitHooks& aiUnitActions(AISystemUnitHooks& h) {
    h.canSelect = [](int32_t id, int32_t) {
        SlgUnit* u = SlgFindUnit(id);
        return u && u->CanSelect(u->GetOwnerPlayerNo(), 0) ? 1 : 0;
    };
    h.canAttack = [](int32_t id, int32_t target, int32_t slot, int32_t mode) {
        SlgUnit* u = SlgFindUnit(id);
        SlgUnit* t = SlgFindUnit(target);
        return u && t && u->CanAttackTarget(t, slot, mode, nullptr, 0) ? 1 : 0;
    };
    h.canRepair = [](int32_t id, int32_t target) {
        SlgUnit* u = SlgFindUnit(id);
        SlgUnit* t = SlgFindUnit(target);
        return u && t && u->CanRepair(t) ? 1 : 0;
    };
    h.strongholdAt = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        SlgMapDataObject* o = u ? u->FindStrongholdAt(nullptr) : nullptr;
        return o ? o->instanceId : int32_t(-1);
    };
    h.isInOwnStronghold = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        return u && u->IsInOwnStronghold(nullptr) ? 1 : 0;
    };
    // Questions and actions share this hook. An action whose condition does not hold matches no
    // branch and falls through to the last line: a crouch asked of a soldier who is already
    // crouching returns 0 and changes nothing.
    h.posture = [](int32_t id, int32_t op) {
        SlgUnit* u = SlgFindUnit(id);
        if (!u || !u->IsCharacter())
            return 0;
        if (op == kAIPostureCanCrouch)
            return u->IsStanding();
        if (op == kAIPostureCrouch && u->IsStanding()) {
            u->Crouch();
            return 1;
        }
        if (op == kAIPostureCanStopCrouch)
            return u->IsCrouching();
        if (op == kAIPostureStopCrouch && u->IsCrouching()) {
            u->StandUp();
            return 1;
        }
        // Creeping is the prone posture, entered and left as the player's offers do it.
        if (op == kAIPostureCreep && !u->IsProne()) {
            u->GoProne();
            return 1;
        }
        if (op == kAIPostureCanStopCreep)
            return u->IsProne();
        if (op == kAIPostureStopCreep && u->IsProne()) {
            u->ClearPosture();
            return 1;
        }
        // A soldier may stand up for a shot; a vehicle has no posture.
        return op == kAIPostureMayChange ? 1 : 0;
    };
    // A stronghold of another side whose capture point the unit touches.
    h.canOccupy = [](int32_t id, int32_t instanceId) {
        SlgUnit* u = SlgFindUnit(id);
        SlgMapDataServer* map = SlgMapDataServer::GetInstance();
        SlgMapDataObject* o = u && map ? map->FindObject(instanceId, true) : nullptr;
        return o && u->CheckStrongholdCapture(o) == 1 ? 1 : 0;
    };
    // The armour a shot meets from the front.
    h.defence = [](int32_t id, float) {
        SlgUnit* u = SlgFindUnit(id);
        return u ? u->GetArmorValue(nullptr, 0) : 0.0f;
    };
    h.selectWeapon = [](int32_t id, int32_t slot) {
        SlgUnit* u = SlgFindUnit(id);
        if (u && u->member)
            u->member->SelectWeapon(slot);
    };
    // A turn on the spot: the stay state's heading request, and whether it faces it.
    h.postHeading = [](int32_t id, int32_t heading) {
        if (SlgUnit* u = SlgFindUnit(id)) {
            SlgUnitPostStateMessage m(u);
            m.SetInt(2, heading);
            m.Send();
        }
    };
    h.turnComplete = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        // The state object may be cast to the stay state only after its id has been checked. In
        // any other state the turn counts as not finished.
        if (!u || u->GetStateId() != kSlgUnitStateStay)
            return 0;
        return static_cast<SlgUnitStateStay*>(u->GetUnitState())->IsTurnFinished();
    };
    h.addMovePoint = [](int32_t id, const SvVector* p, int32_t value) {
        SlgUnit* u = SlgFindUnit(id);
        return u ? u->AddRoutePoint(p, value) : 0;
    };
    h.clearMovePoints = [](int32_t id) {
        if (SlgUnit* u = SlgFindUnit(id))
            u->ClearRoute();
    };
    // The unit walks its route in its MOVE state while the AI plays.
    h.startMove = [](int32_t id) {
        if (SlgUnit* u = SlgFindUnit(id))
            SlgUnitChangeStateMessage(u, kSlgUnitStateMove).Send();
    };
    h.moveDone = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        // A unit that is gone counts as done, so an AI waiting for the move does not wait for a
        // unit that was lost on the way.
        return !u || u->GetStateId() != kSlgUnitStateMove ? 1 : 0;
    };
    // Deployment for the first active player of the influence; the unit serial raised by one.
    h.canDeploy = [](int32_t influence, int32_t instanceId) {
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        BmSlgPlayer* p =
            slg ? slg->FindPlayerByInfluence(static_cast<int8_t>(influence), 0) : nullptr;
        return p && SlgCanDeployToObject(p->slot, instanceId) == kSlgDeployAllowed ? 1 : 0;
    };
    h.nextSerial = [] {
        SlgUnitSystem* units = SlgUnitSystem::GetInstance();
        if (!units)
            return int32_t(0);
        // Cut to eight bits, the width the serial has in a unit id, so 255 is followed by 0. Both
        // returns name int32_t because a lambda with a deduced type needs the same one in each.
        units->SetSerial(static_cast<uint8_t>(units->GetSerial() + 1));
        return int32_t(units->GetSerial());
    };
    h.findStronghold = &findStrongholdForAi;
    h.forEachStronghold = &eachStrongholdForAi;
    return aiReinforcements(h);
}
void eachUnitForAi(void (*fn)(int32_t, const SvVector*, void*), void* user) {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    for (int32_t i = 0; system && i < system->GetCount(); ++i)
        if (SlgUnit* u = system->GetUnit(i))
            fn(u->unitId, u->GetPositionRef(), user);
}
int32_t influenceRelation(int32_t a, int32_t b) {
    BmInfluenceInfo* ia = a >= 0 ? BmGetInfluenceInfo(static_cast<int8_t>(a)) : nullptr;
    BmInfluenceInfo* ib = b >= 0 ? BmGetInfluenceInfo(static_cast<int8_t>(b)) : nullptr;
    BmBattleInfo* battle = BmGetBattleInfo();
    // 0 is the answer whenever an influence, its side or the battle information is missing, so it
    // also covers the case where nothing is known.
    if (!ia || !ib || !battle || ia->side < 0 || ib->side < 0)
        return 0;
    // The mission's relation of the two sides (hostile by default).
    return battle->GetSideRelation(ia->side, ib->side);
}
int unitForScript(int32_t unitId, SlgBattleScriptUnit* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    out->isCharacter = u->IsCharacter();
    out->charId = u->member && u->IsCharacter() ? u->member->GetCharId() : -1;
    out->vehicleId = u->member && u->IsVehicle() ? u->member->GetVehicleId() : -1;
    out->name = u->GetName(2);
    return 1;
}
// A map object that blocks cells stands while it is enabled.
int mapObjectForGrid(uint32_t instanceId, FieldEvalObject* out) {
    SlgMapDataServer* map = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = map ? map->FindObject(static_cast<int32_t>(instanceId), true) : nullptr;
    if (!o)
        return 0;
    out->kind = o->GetKind();
    out->enabled = !o->IsDisabled();
    out->standing = !o->IsDisabled();
    return 1;
}
int32_t strongholdOwner(int32_t instanceId) {
    SlgMapDataServer* map = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = map ? map->FindObject(instanceId, true) : nullptr;
    return o && o->GetKind() == 4 ? o->GetStrongholdOwnerSide() : -1;
}
// Filled in during static initialisation: aiUnitActions and aiReinforcements add their hooks to
// the same table by reference, and the finished table is copied out. No unit system exists then;
// the hooks look it up when they are called.
const AISystemUnitHooks kAiUnits = [] {
    AISystemUnitHooks h;
    h.forEachUnit = &eachUnitForAi;
    h.unitInfo = &unitForAi;
    h.relation = &influenceRelation;
    return aiUnitActions(h);
}();
// What the scouting server reads and changes of the units.
const SlgScoutUnitHooks kScoutUnits = [] {
    SlgScoutUnitHooks h;
    h.exists = [](int32_t id) { return SlgFindUnit(id) ? 1 : 0; };
    h.getSide = [](int32_t id) {
        const int32_t side = SlgFindUnit(id)->GetSide();
        return side == 0 || side == 1 ? side : -1;
    };
    h.getArea = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        return u->member ? u->member->GetBattleAreaIndex() : 0;
    };
    h.getHp = [](int32_t id) { return SlgFindUnit(id)->GetHp(); };
    h.isConcealed = [](int32_t id) {
        return SlgFindUnit(id)->HasStatusBits(kSlgStatusHidden) ? 1 : 0;
    };
    h.clearConcealed = [](int32_t id) { SlgFindUnit(id)->ClearStatusBits(kSlgStatusHidden); };
    // Discovered and lost are opposites in scoutState. Losing a unit with 0x18 leaves 0x4, and
    // discovering it again leaves 0x10. The lost hook also stores the position, which is the last
    // place where the unit was seen.
    h.setDiscovered = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        u->scoutState = (u->scoutState | 0x10u) & ~0x4u;
    };
    h.refreshVisibility = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        if (u->visibilityRefresh)
            u->RefreshVisibility();
    };
    h.setLost = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        u->lastSeenPosition = *u->GetPositionRef();
        u->scoutState = (u->scoutState | 0x4u) & ~(0x8u | 0x10u);
    };
    // Any two different known sides count as opposed here. The mission's own relation of the
    // sides, which influenceRelation reads for the AI, plays no part.
    h.sideRelation = [](int32_t a, int32_t b) { return a >= 0 && b >= 0 && a != b ? 1 : 0; };
    h.forEachUnit = [](void (*fn)(int32_t, void*), void* user) {
        SlgUnitSystem* system = SlgUnitSystem::GetInstance();
        for (int32_t i = 0; system && i < system->GetCount(); ++i)
            if (SlgUnit* u = system->GetUnit(i))
                fn(u->unitId, user);
    };
    h.getPosition = [](int32_t id, float out[3]) {
        const SvVector& p = *SlgFindUnit(id)->GetPositionRef();
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    };
    h.operatedUnit = [] {
        SlgUnitSystem* system = SlgUnitSystem::GetInstance();
        SlgUnit* u = system ? system->GetOperatedUnit() : nullptr;
        return u ? u->unitId : int32_t(-1);
    };
    return h;
}();
// A unit's view position: its world position raised by its height.
SvVector sightPointOf(SlgUnit* u) {
    SvVector p;
    u->GetWorldPosition(&p);
    p.y += u->height;
    p.w = 1.0f;
    return p;
}
SvVector toVector(const float p[3]) {
    return {p[0], p[1], p[2], 1.0f};
}
// What the sight check reads of the units and asks of the collision server.
const SlgScoutSightHooks kScoutSight = [] {
    SlgScoutSightHooks h;
    // The member's view range; in the sight check the sight-range potential (38) adds its rate
    // of the game information (the range doubles without it).
    h.range = [](int32_t id, int bonus) {
        SlgUnit* u = SlgFindUnit(id);
        if (!u || !u->member)
            return 0.0f;
        const float range = SlgGetDetectHiddenDistance(u->member);
        if (!bonus || !u->member->HasPotential(38))
            return range;
        if (!g_pBmGameInfo)
            return range * 2.0f;
        // The rate is a percentage added to the range: 40 with a rate of 50 becomes 60. Without
        // game information the same 40 becomes 80.
        return range * (1.0f + static_cast<float>(g_pBmGameInfo->specialPotentials[38].GetRate(0)) /
                                   100.0f);
    };
    h.sightPoint = [](int32_t id, float out[3]) {
        if (SlgUnit* u = SlgFindUnit(id)) {
            const SvVector p = sightPointOf(u);
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
        }
    };
    // The first of three steps. The request id goes to getResult, which returns 0 and leaves
    // `visible` alone while there is no result, and then to releaseRequest. A request id of 0 is
    // turned into -1, the value for no request.
    h.requestVisibility = [](const float from[3], int32_t target) {
        const SvVector eye = toVector(from);
        const int32_t id = SlgUtilRequestGetVisibleUnitRate(&eye, SlgFindUnit(target), -1, 1, 0);
        return id != 0 ? id : int32_t(-1);
    };
    h.getResult = [](int32_t request, int* visible) {
        SlgCollisionServer* server = SlgCollisionServer::GetInstance();
        const SlgCollisionResult* r = server ? server->GetResult(request) : nullptr;
        if (!r)
            return 0;
        *visible = SlgUtilIsVisibleResult(r);
        return 1;
    };
    h.releaseRequest = [](int32_t request) {
        if (SlgCollisionServer* server = SlgCollisionServer::GetInstance())
            server->ReleaseRequest(request);
    };
    h.isVisible = [](int32_t area, const float from[3], int32_t target) {
        const SvVector eye = toVector(from);
        return SlgIsUnitVisibleFrom(area, &eye, SlgFindUnit(target), -1);
    };
    // The voice of the unit's character (a vehicle's: its vehicle id) on finding an enemy.
    h.discoveryVoice = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        if (!u || !u->member)
            return;
        const int32_t who = u->IsVehicle() ? u->member->GetVehicleId() : u->member->GetCharId();
        SlgPlayCharacterVoice(who, 11, -1);
    };
    h.isOwnPhase = [] {
        const int32_t phase = BmGetActiveBattlePhase();
        // The test for 0 or more comes first, so that a missing phase of -1 cannot match a missing
        // influence of -1.
        return phase >= 0 && phase == SlgGetMyInfluence() ? 1 : 0;
    };
    h.activeSide = [] {
        const int32_t phase = BmGetActiveBattlePhase();
        const BmInfluenceInfo* inf = phase >= 0 ? BmGetInfluenceInfo(int8_t(phase)) : nullptr;
        return inf ? int32_t(inf->side) : int32_t(-1);
    };
    h.isMyTurn = [] {
        const int32_t phase = BmGetActiveBattlePhase();
        // Wider than isOwnPhase: while the AI is active, the leader's machine also counts the turn
        // as its own, in whichever phase it runs.
        return (phase >= 0 && phase == SlgGetMyInfluence()) ||
                       (AISystem::IsActive() && SlgIsLeader())
                   ? 1
                   : 0;
    };
    h.isStaying = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        return u && u->GetStateId() == kSlgUnitStateStay ? 1 : 0;
    };
    h.standingFrames = [](int32_t id) {
        SlgUnit* u = SlgFindUnit(id);
        return u ? u->stillFrames : 0;
    };
    // The battle debug menu's "Scout Check Only AI GRID" makes every test the AI grid's line
    // test (1); the menu has no switch for the operated-pair test (0), which stays off.
    h.debugValue = [](int32_t which) {
        return which == 1 ? int32_t(SlgIsDebugSwitchOn("Special Param", "Scout Check Only AI GRID"))
                          : int32_t(0);
    };
    return h;
}();
const SlgBattleScriptHooks kScriptUnits = [] {
    SlgBattleScriptHooks h;
    h.findUnit = &unitForScript;
    h.strongholdOwner = &strongholdOwner;
    return h;
}();
}  // namespace

// Has to run before the battle boots, because the boot reaches SlgUnitSystem::Create through
// kBootUnits. The tables are constants at namespace scope, so the pointers handed out here stay
// valid for the whole run. SlgUnitSyncLink adds the handlers for packet categories 7 and 9.
void SlgUnitLink() {
    FieldEvalSetUnitQuery(&unitForGrid);
    FieldEvalSetObjectQuery(&mapObjectForGrid);
    AISystemSetUnitHooks(&kAiUnits);
    SlgScoutSetUnitHooks(&kScoutUnits);
    SlgScoutSetSightHooks(&kScoutSight);
    SlgBattleScriptSetHooks(&kScriptUnits);
    SlgSetUnitFrameStep(&SlgUnitSystemFrameStep);
    SlgSetBootMapHooks(&kBootMap);
    SlgSetCollisionUnitHooks(&kCollisionUnits);
    SlgSetBootUnitHooks(&kBootUnits);
    SlgSetEffectUnitHooks(&kEffectUnits);
    SlgSetMemberTableHandler(&SlgApplyMemberTable);
    SlgInstallUnitPacketHandlers();
    BmVehicleCheckerLink();
    SlgUnitCameraLink();
    SlgUnitPhaseLink();
    SlgUnitReinforceLink();
    SlgUnitSyncLink();
    SlgUnitBuddyLink();
    SlgUnitPotentialLink();
    BmSoundSetListenerPlacement(&SlgPlaceSoundListener);
}
