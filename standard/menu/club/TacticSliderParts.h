#pragma once
// The six tactic sliders of the slider parts (pack 241, "senjutsu_slider_parts"): slider i is
// the item "senjutsu_slider_L<i>" with its five marks at the items "senjutsu_slider_setup_01"
// to "_05", and sits at the view's sub-part slot at "pos_senjutsu_slider_L<i>".
// Module of the club management menus; it uses the screen framework's panel parts.
#include <cstdint>

class CHeap;
class CommonPackLayout;
class PanelPart;
class ViewControl;

constexpr int32_t kTacticSliders = 6;
constexpr int32_t kTacticSliderMarks = 5;

// Builds the six sliders (each with `subSlots` sub-part slots) and the view's six sub-part
// slots.
void BuildTacticSliderParts(const CommonPackLayout& parts, PanelPart* sliders, ViewControl& view,
                            int32_t subSlots, CHeap* heap);
