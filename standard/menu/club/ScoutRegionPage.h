#pragma once
// ScoutRegionPage: the second scout card page: the scout's ability in each of the scouting
// regions 1..14, a region's mark showing its level and the slot of a region without ability
// left empty.
// Module of the club management menus; it uses the scout card page.
#include <cstdint>

#include "standard/menu/club/ScoutCardPage.h"

extern const ScoutCardPageItems kScoutRegionItems;

class ScoutRegionPage : public ScoutCardPage {
  public:
    static constexpr int32_t kRegions = 15;

    ScoutRegionPage(TaskBase* owner, int32_t id, CHeap* heap, TeamEmblemTextureM* emblem = nullptr)
        : ScoutCardPage(owner, id, heap, kScoutRegionItems, emblem) {}

    int32_t Ability(int32_t region) const {
        return region >= 0 && region < kRegions ? abilities_[region] : 0;
    }
    // The part slot of region 1..14.
    static int32_t RegionSlot(int32_t region) { return kCommonSlots + region - 1; }

  protected:
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ScoutMaster* master) override;
    void RefreshPage() override;

  private:
    int32_t abilities_[kRegions] = {};
};
