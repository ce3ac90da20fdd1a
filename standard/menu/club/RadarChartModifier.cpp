/*
 * Reads the anchor part's position and tint and lays the chart out there.
 */
#include "standard/menu/club/RadarChartModifier.h"

#include "standard/ui/QlvPart.h"

void RadarChartModifier::Apply(QlvPart* anchor, QlvPart*) {
    float x = 0, y = 0;
    anchor->GetPosition(&x, &y);
    float tint[4];
    PartTint(anchor, tint);
    chart.Layout(tint, x, y);
}
