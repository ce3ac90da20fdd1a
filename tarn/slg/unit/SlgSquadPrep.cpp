/*
 * Rebuilds the army's current squad from nothing and fills it in a fixed priority: the battle
 * info's slots and vehicles, the sortie records, then a random draw among the characters left
 * over. Each stage asks the squad's live count before it adds, so what an earlier stage places
 * reduces what a later one can. Squad entries are member ids looked up in the army's member list.
 */
#include "tarn/slg/unit/SlgSquadPrep.h"

#include <algorithm>
#include <vector>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/sv/SvMath.h"

namespace {
constexpr int32_t kSquadMax = 20;
constexpr int32_t kCustomVehicleId = 1;
// The placement list holds at most 12 entries.
constexpr int32_t kPlacementEntries = 12;
}  // namespace

void BmPrepareBattleSquad(int32_t withFixed) {
    BmArmyInfo* army = BmGetArmyInfo();
    BmSquad* squad = army ? army->GetCurrentSquad() : nullptr;
    if (!squad)
        return;
    BmArmyMemberList& list = army->GetMemberList();
    int32_t members = 0;
    for (int32_t i = 0; i < list.GetCapacity(); ++i)
        if (const BmMember* m = list.GetMember(i); m && m->IsInUse())
            ++members;
    // Vehicles count toward the cap as well as characters. With 7 members in use the cap is 7,
    // with 35 it is 20, and with none it is 0, so nothing is added.
    const int32_t cap = std::min(members, kSquadMax);
    auto room = [&] { return squad->GetCount() < cap; };
    auto add = [&](const BmMember* m) {
        if (m && m->IsInUse())
            squad->AddMember(m->GetMemberId());
    };

    squad->ClearMembers();
    for (int32_t i = 0; i < list.GetCapacity(); ++i)
        if (BmMember* m = list.GetMember(i);
            m && m->GetSave() && m->IsInUse() && m->GetState() == 1)
            m->SetCharacterFlag(2);

    if (withFixed) {
        const BmSlgGameInfo* slg = BmGetSlgGameInfo();
        // A negative slot is empty, while character id 0 is still looked up. A null game info ends
        // the loop before its first read.
        for (int32_t s = 0; slg && s < 5 && room(); ++s) {
            const int32_t charId = slg->battleInfo.characterSlots[s];
            if (charId >= 0)
                add(list.FindMemberByCharId(charId));
        }
        // The mission's fixed vehicle.
        if (slg && room() && slg->battleInfo.fixedVehicleSlot >= 0 &&
            slg->battleInfo.fixedVehicleId != -1)
            add(list.FindMemberByVehicleId(slg->battleInfo.fixedVehicleId));
        // The customisable vehicle, while the fixed participants left room.
        if (room())
            add(list.FindMemberByVehicleId(kCustomVehicleId));
    }

    // The map's placement entries of the selector (0 with the fixed ones, 1 in the network
    // mission kind without them), in order while there is room.
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmMissionEntry* mission = slg ? slg->battleInfo.missionEntry : nullptr;
    if (slg && (withFixed || (mission && mission->GetKind() == 4))) {
        const int8_t selector = withFixed ? 0 : 1;
        // The index is bounded by the record count and by 12. A record of the other selector uses
        // up an index but no place in the squad.
        for (int32_t i = 0; i < slg->sortieCount && i < kPlacementEntries && room(); ++i) {
            const BmSortieRecord& rec = slg->sortieRecords[i];
            if (rec.influence != selector)
                continue;
            // A valid character id wins over the vehicle id: character 3 with vehicle 5 gives
            // character 3, and character 0 with vehicle 5 gives the vehicle.
            const bool character = rec.characterId >= 1 && rec.characterId <= 247;
            BmMember* m = character ? list.FindMemberByCharId(rec.characterId)
                          : rec.vehicleId >= 1 && rec.vehicleId <= 77
                              ? list.FindMemberByVehicleId(rec.vehicleId)
                              : nullptr;
            // This stage also demands GetSave, which add does not check.
            if (!m || !m->GetSave() || !m->IsInUse())
                continue;
            squad->AddMember(m->GetMemberId());
            // An arms kind outside 0..35 leaves both the arms and the HP as they were.
            if (character && m->IsCharacter() && rec.armsKind >= 0 && rec.armsKind <= 35) {
                m->Char().SetArmsKind(rec.armsKind);
                m->ResetHp(true, true, true);
            }
        }
    }

    // Random members: the army's characters in list order not yet in the squad.
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < list.GetCapacity(); ++i) {
        const BmMember* m = list.GetMember(i);
        if (!m || !m->IsInUse() || !m->IsCharacter())
            continue;
        // Comparing ids keeps a member placed by an earlier stage out of the draw.
        bool inSquad = false;
        for (int32_t k = 0; k < squad->GetCount() && !inSquad; ++k)
            inSquad = squad->GetMemberId(k) == m->GetMemberId();
        if (!inSquad)
            candidates.push_back(m->GetMemberId());
    }
    // Each drawn id is erased, so it cannot come up twice. With a cap of 10, 7 placed and 5
    // candidates, three are drawn.
    while (!candidates.empty() && room()) {
        const auto k = static_cast<size_t>(SvRandInt(static_cast<uint32_t>(candidates.size())));
        squad->AddMember(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
}
