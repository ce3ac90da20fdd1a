#pragma once
// HexChartModifier: a hexagon chart laid out at its anchor part in the part's colour and drawn
// there (the analysis windows' and the team detail's charts).
// Module of the screen framework; it uses the layout parts and the data widgets.
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/QlvPart.h"

template <class Chart>
class HexChartModifier : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart*) override {
        float x = 0, y = 0;
        anchor->GetPosition(&x, &y);
        float tint[4];
        PartTint(anchor, tint);
        chart.Layout(tint, x, y);
    }
    void DrawContents() const override { chart.Draw(); }
    Chart chart;
};
