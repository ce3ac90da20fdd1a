#pragma once
// ScoutRadarChartModifier: the scout's radar chart, laid out at its anchor part in the part's
// colour and drawn there.
// Module of the club management menus; it uses the scout radar chart.
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/ScoutRadarChart.h"

class ScoutRadarChartModifier : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart*) override { LayoutChart(chart, anchor); }
    void DrawContents() const override { chart.Draw(); }

    ScoutRadarChart chart;
};
