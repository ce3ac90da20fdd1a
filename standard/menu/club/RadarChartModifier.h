#pragma once
// RadarChartModifier: the manager's radar chart, laid out at its anchor part in the part's
// colour and drawn there.
// Module of the club management menus; it uses the manager radar chart.
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/ManagerRadarChart.h"

class RadarChartModifier : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart* second) override;
    void DrawContents() const override { chart.Draw(); }

    ManagerRadarChart chart;
};
