#pragma once
// ScoutProfilePage: the first scout card page: contract years and salary, and the scout's best
// scouting regions on up to four panels with their ability levels; region 0 is never shown and
// the slots after the last shown region stay empty.
// Module of the club management menus; it uses the scout card page.
#include <cstdint>

#include "standard/menu/club/ScoutCardPage.h"
#include "standard/ui/PanelPart.h"

extern const ScoutCardPageItems kScoutProfileItems;

class ScoutProfilePage : public ScoutCardPage {
  public:
    static constexpr int32_t kBestRegions = 4;

    ScoutProfilePage(TaskBase* owner, int32_t id, CHeap* heap, TeamEmblemTextureM* emblem = nullptr)
        : ScoutCardPage(owner, id, heap, kScoutProfileItems, emblem) {}
    ~ScoutProfilePage() override;

    // Best region i (0..3) and its ability.
    int32_t BestRegion(int32_t i) const { return Valid(i) ? regions_[i] : 0; }
    int32_t BestRegionAbility(int32_t i) const { return Valid(i) ? abilities_[i] : 0; }
    const PanelPart& Panel(int32_t i) const { return panels_[i]; }
    const char16_t* YearsText() const { return years_; }
    const char16_t* SalaryText() const { return salary_; }

  protected:
    void ReleasePageResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ScoutMaster* master) override;
    void RefreshPage() override;

  private:
    static bool Valid(int32_t i) { return i >= 0 && i < kBestRegions; }

    PanelPart panels_[kBestRegions];
    int32_t regions_[kBestRegions] = {};
    int32_t abilities_[kBestRegions] = {};
    char16_t years_[kTextUnits + 1] = {};
    char16_t salary_[kTextUnits + 1] = {};
};
