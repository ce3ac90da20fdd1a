/*
 * Draws a chart pinned to a layout part, reading the anchor afresh on each Draw so that the chart
 * follows it.
 */
#include "standard/ui/CardPartModifier.h"

#include "standard/ui/DataWidgets.h"
#include "standard/ui/QlvPart.h"

void CardPartModifier::Draw() {
    if (anchor_ == nullptr) {
        return;
    }
    Apply(anchor_, second_);
    DrawContents();
}

void CardPartModifier::PartTint(const QlvPart* part, float out4[4]) {
    // The text colour is packed 0xAABBGGRR.
    const uint32_t c = part != nullptr ? part->GetTextColor() : 0xFFFFFFFFu;
    // Red comes out first: 0xFF804020 gives 32, 64, 128, 255.
    for (int32_t k = 0; k < 4; ++k) {
        out4[k] = static_cast<float>((c >> (8 * k)) & 0xFFu);
    }
}

// Needs a part, although PartTint itself takes null as white.
void CardPartModifier::LayoutChart(FourAxisChart& chart, const QlvPart* part) {
    float x = 0, y = 0;
    part->GetPosition(&x, &y);
    float tint[4];
    PartTint(part, tint);
    chart.Layout(tint, x, y);
}
