/*
 * Creates the slider panels and registers, by item name, the slots where their marks and the
 * sliders themselves will sit; the caller fills those slots later.
 */
#include "standard/menu/club/TacticSliderParts.h"

#include <cstdio>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/ViewControl.h"

// The view's sub-part slots must be allocated beforehand, and subSlots must leave room for the
// five marks.
void BuildTacticSliderParts(const CommonPackLayout& parts, PanelPart* sliders, ViewControl& view,
                            int32_t subSlots, CHeap* heap) {
    char name[32];
    for (int32_t i = 0; i < kTacticSliders; ++i) {
        PanelPart& p = sliders[i];
        // Item names count from 1, so index 0 is "senjutsu_slider_L1" and mark index 4 ends in
        // "_05".
        std::snprintf(name, sizeof name, "senjutsu_slider_L%d", static_cast<int>(i + 1));
        p.Create(parts.ItemByName(name), parts.Set(), heap);
        p.AllocSubParts(subSlots);
        for (int32_t j = 0; j < kTacticSliderMarks; ++j) {
            std::snprintf(name, sizeof name, "senjutsu_slider_setup_%02d", static_cast<int>(j + 1));
            p.AddSubPartSlotNamed(name);
        }
        std::snprintf(name, sizeof name, "pos_senjutsu_slider_L%d", static_cast<int>(i + 1));
        view.AddSubPartSlotNamed(name);
    }
}
