/*
 * Turns a scout's region abilities into marks on the card page. StorePage keeps a copy of the
 * numbers, and RefreshPage later picks each slot's part and animation from that copy.
 */
#include "standard/menu/club/ScoutRegionPage.h"

#include <cstdio>

#include "standard/menu/club/ScoutCardTables.h"
#include "standard/sim/sim_types.h"

const ScoutCardPageItems kScoutRegionItems = {
    {2, 37, 43, 44, 45, 46, 48, 49, 51, 52, 50, 40, 53, 54, 55, 56, 42, 47, 41}};

void ScoutRegionPage::BuildPage() {
    // Ascending order matters: RegionSlot expects region r at kCommonSlots + r - 1, so region 1
    // takes the first slot after the common ones.
    for (int32_t r = 1; r < kRegions; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "pos_%s", ScoutRegionPartName(r));
        control.AddPartSlotNamed(name);
    }
}

void ScoutRegionPage::StorePage(const StaffEntry&, const ScoutMaster* master) {
    for (int32_t r = 0; r < kRegions; ++r) {
        // Without a master row the abilities become 0, which empties the slots at the next
        // refresh.
        abilities_[r] = master != nullptr ? master->abilities[r] : 0;
    }
}

void ScoutRegionPage::RefreshPage() {
    for (int32_t r = 1; r < kRegions; ++r) {
        const int32_t a = abilities_[r];
        // A region without ability: the slot emptied (the name of no region, no item).
        const char* part = ScoutRegionPartName(a != 0 ? r : 0);
        control.ReplacePartInstanceNamed(RegionSlot(r), a != 0 ? parts_.ItemByName(part) : nullptr,
                                         parts_.Set(), ScoutRegionLevelAnimName(a));
    }
}
