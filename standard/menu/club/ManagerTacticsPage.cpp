/*
 * Draws the manager's tactics as six sliders of five settings each, plus the style grid. StorePage
 * has the cell states worked out from the master record, and RefreshPage plays each state on its
 * setting part and places the sliders one after another.
 */
#include "standard/menu/club/ManagerTacticsPage.h"

#include <cstdio>

#include "standard/app/TacticsSliderCells.h"
#include "standard/menu/club/TacticSliderParts.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/ScreenResources.h"

const CardPageItems kManagerTacticsItems = {
    {2, 36, 42, 43, 44, 45, 47, 48, 50, 51, 41, 49, 46, 39, 52, 53, 54, 40}};

ManagerTacticsPage::~ManagerTacticsPage() {
    ManagerTacticsPage::ReleaseOwnResources();
}

int32_t ManagerTacticsPage::CellState(int32_t slider, int32_t setting) const {
    if (slider < 0 || slider >= kSliders || setting < 0 || setting >= kSettings) {
        return 0;
    }
    // The states lie slider by slider: slider 2, setting 3 is cell 5 * 2 + 3 = 13, and the last
    // cell is 29.
    return cells_[kSettings * slider + setting];
}

void ManagerTacticsPage::AcquirePageFiles() {
    sliderPack_ = ScreenAcquirePack(owner, kSliderPack, heap);
    AddResourceWait(sliderPack_);
}

void ManagerTacticsPage::ReleaseOwnResources() {
    // The sliders show parts of the slider layout, so they are released before the layout closes
    // and the pack goes.
    for (PanelPart& p : sliders_) {
        p.Release();
    }
    sliderParts_.Close();
    ScreenReleaseResource(owner, sliderPack_);
    sliderPack_ = nullptr;
}

void ManagerTacticsPage::BuildPage() {
    if (!sliderParts_.OpenIn(sliderPack_, "senjutsu_slider_parts", heap)) {
        std::fprintf(stderr, "manager card: the slider pack lacks its parts\n");
    }
    BuildTacticSliderParts(sliderParts_, sliders_, control, kSettings, heap);
    AttachModifier(&grid_, 61, 62);
}

void ManagerTacticsPage::StorePage(const StaffEntry&, const ManagerMaster* master) {
    cell_ = master != nullptr ? master->zone_cell : 0;
    strength_ = master != nullptr ? master->style_class : 0;
    TacticsSliderCells(cells_, master);
}

void ManagerTacticsPage::RefreshPage() {
    const uint8_t* setting = sliderParts_.Item(0);
    for (int32_t i = 0; i < kSliders; ++i) {
        PanelPart& p = sliders_[i];
        for (int32_t j = 0; j < kSettings; ++j) {
            // The cell state serves directly as the animation number, with the same part used for
            // each setting.
            p.ReplaceSubPartAndPlay(j, setting, sliderParts_.Set(), CellState(i, j));
        }
        PlaceSubPart(&p);
    }
    grid_.marker.Set(cell_, strength_);
}
