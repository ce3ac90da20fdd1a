/*
 * Shows a scout's contract years, salary and best regions on the profile card. StorePage formats
 * the two texts and stores region and ability pairs, and RefreshPage copies them into the text
 * boxes and panels that BuildPage created. Regions and abilities are parallel arrays, so index i
 * means the same region in both and in the panels.
 */
#include "standard/menu/club/ScoutProfilePage.h"

#include "standard/menu/club/ScoutCardTables.h"
#include "standard/sim/sim_staff.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kPanelItem = 15;
constexpr int32_t kPanelSubPartSlot = 16;
constexpr int32_t kPanelTextA = 17;
constexpr int32_t kPanelTextB = 18;
constexpr int32_t kFirstRegionSlot = 25;
constexpr int32_t kRegionLevelPart = 185;
constexpr int32_t kYearsLabelWord = 47;
constexpr int32_t kSalaryLabelWord = 48;
// Text boxes after the four common ones.
enum Text : int32_t { kYearsText = 4, kSalaryText = 5, kYearsLabel = 6, kSalaryLabel = 7 };

}  // namespace

const ScoutCardPageItems kScoutProfileItems = {
    {1, 5, 11, 12, 13, 14, 16, 17, 19, 20, 18, 8, 21, 22, 23, 24, 10, 15, 9}};

ScoutProfilePage::~ScoutProfilePage() {
    ScoutProfilePage::ReleasePageResources();
}

void ScoutProfilePage::ReleasePageResources() {
    for (PanelPart& p : panels_) {
        p.Release();
    }
}

void ScoutProfilePage::BuildPage() {
    // The boxes have to be added in the order of the Text enum, right after the four common ones:
    // years 4, salary 5, then the labels 6 and 7. The labels get their fixed words here, while the
    // two values stay empty until a refresh.
    control.AddEmptyTextBox(31, 32, 1, kTextUnits);
    control.SetTextBoxFontSize(kYearsText, kFontSize);
    control.AddEmptyTextBox(35, 36, 1, kTextUnits);
    control.SetTextBoxFontSize(kSalaryText, kFontSize);
    control.AddTextBox(29, 30, SysMsgTable4Text(kYearsLabelWord), 1, kTextUnits);
    control.SetTextBoxFontSize(kYearsLabel, kFontSize);
    control.AddTextBox(33, 34, SysMsgTable4Text(kSalaryLabelWord), 1, kTextUnits);
    control.SetTextBoxFontSize(kSalaryLabel, kFontSize);
    // Adds one slot per best region at parts 25 to 28; PlaceSubPart later fills them from the
    // first on.
    for (int32_t k = 0; k < kBestRegions; ++k) {
        control.AddSubPartSlot(kFirstRegionSlot + k);
    }
    for (PanelPart& p : panels_) {
        BuildPanel(p, kPanelItem, kPanelSubPartSlot, kPanelTextA, kPanelTextB);
    }
}

void ScoutProfilePage::StorePage(const StaffEntry& entry, const ScoutMaster* master) {
    // The regions must be stored first, because each one is the index of its ability in the master
    // record. That index is used unchecked, so a region has to lie within the abilities array.
    sim_scout_top_regions(regions_, master);
    for (int32_t i = 0; i < kBestRegions; ++i) {
        abilities_[i] = master != nullptr ? master->abilities[regions_[i]] : 0;
    }
    // A contract of 0 years is printed as a count like any other.
    FormatPrefixedCount6(years_, sizeof years_ / sizeof years_[0], entry.contract_years);
    FormatMoneyOrNone(salary_, sizeof salary_ / sizeof salary_[0], entry.salary);
}

void ScoutProfilePage::RefreshPage() {
    control.SetText(kYearsText, years_);
    control.SetText(kSalaryText, salary_);
    for (int32_t i = 0; i < kBestRegions; ++i) {
        // A region of 0 takes no slot, and later panels move up. For regions 4, 0, 7, 0 panels 0
        // and 2 go into slots 0 and 1, and the call after the loop empties slots 2 and 3.
        if (regions_[i] == 0) {
            continue;
        }
        PanelPart& p = panels_[i];
        p.SetText(0, SysMsgTable10Text(regions_[i]));
        p.ReplaceSubPartAndPlayNamed(0, parts_.Item(kRegionLevelPart), parts_.Set(),
                                     ScoutProfileLevelAnimName(abilities_[i]));
        PlaceSubPart(&p);
    }
    EmptySubPartsUpTo(kBestRegions);
}
