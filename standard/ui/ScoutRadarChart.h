#pragma once
// ScoutRadarChart: the four-axis chart of a scout on the scout card and panels, computed from
// the scout master record of a contract entry.
// Module of the screen framework; it uses the data widgets and the season data.
#include "standard/ui/DataWidgets.h"

struct StaffEntry;

class ScoutRadarChart : public ScoutStyleChart {
  public:
    // The five values from the master record of the entry's scout (all 0 without an entry).
    void Compute(const StaffEntry* entry);
};
