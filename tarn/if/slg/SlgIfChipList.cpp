/*
 * Refills a chip list from the map objects and units that the caller's filters accept.
 * SlgIfBuildChipList empties the list, then runs the object pass and the unit pass. Both make
 * their chips through the creator and share one request, whose id they advance.
 */
#include "tarn/if/slg/SlgIfChipList.h"

#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/slg/SlgIfChipBase.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

constexpr int32_t kListWindow = 32;
constexpr uint8_t kCategoryStronghold = 2;

}  // namespace

IfParts* SlgIfChipCreator::CreateSlot16(const IfPartsDesc& desc) {
    return CreateChip(desc);
}

int32_t SlgIfBuildChipList(SlgIfChipCreator* creator, const IfPartsDesc& request,
                           IfPartsGroup* list, int32_t area, const SlgIfChipFilters& filters) {
    if (!list)
        return 0;
    list->RemoveAllChildren();
    list->SetVisibleRows(kListWindow);
    // One copy serves both passes, so the ids run on: from id 100, three objects take 100 to 102
    // and two units 103 and 104.
    IfPartsDesc copy = request;
    copy.word = 0;
    int32_t n = 0;
    if (filters.object)
        n += SlgIfAddObjectChips(creator, &copy, list, area, filters);
    if (filters.unit)
        n += SlgIfAddUnitChips(creator, &copy, list, area, filters);
    return n;
}

int32_t SlgIfAddObjectChips(SlgIfChipCreator* creator, IfPartsDesc* request, IfPartsGroup* list,
                            int32_t area, const SlgIfChipFilters& filters) {
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    if (!creator || !list || !server || !filters.object)
        return 0;
    int32_t n = 0;
    for (SlgMapDataObject* o = server->GetNextObject(nullptr, area, -1, false); o;
         o = server->GetNextObject(o, area, -1, false)) {
        // Tested before a chip is made, so a rejected object uses up no id.
        if (o->category == 0 || !filters.object(filters.context, o))
            continue;
        SlgIfChipBase* chip = creator->CreateChip(*request);
        // A failed creation ends the pass; the count covers the chips already added.
        if (!chip)
            break;
        ++request->id;
        if (o->category == kCategoryStronghold)
            list->InsertChild(chip, -1);
        else
            list->AddChild(chip);
        chip->SetObjectId(o->instanceId);
        ++n;
    }
    return n;
}

int32_t SlgIfAddUnitChips(SlgIfChipCreator* creator, IfPartsDesc* request, IfPartsGroup* list,
                          int32_t area, const SlgIfChipFilters& filters) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!creator || !list || !units || !filters.unit)
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < units->GetCount(); ++i) {
        SlgUnit* u = units->GetUnit(i);
        if (!u)
            continue;
        // With bit 7 set the area test is skipped altogether, so units without a member pass too.
        // Otherwise a unit needs a member whose battle area equals this one.
        if (!(area & 0x80) && (!u->member || u->member->GetBattleAreaIndex() != area))
            continue;
        if (!filters.unit(filters.context, u))
            continue;
        SlgIfChipBase* chip = creator->CreateChip(*request);
        if (!chip)
            break;
        ++request->id;
        list->AddChild(chip);
        chip->SetUnitId(u->GetUnitId());
        ++n;
    }
    return n;
}
