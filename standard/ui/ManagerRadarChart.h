#pragma once
// ManagerRadarChart: the four-axis chart of a manager on the staff cards and panels, computed
// from the manager master record of a contract entry.
// Module of the screen framework; it uses the data widgets and the season data.
#include "standard/ui/DataWidgets.h"

struct StaffEntry;

class ManagerRadarChart : public ManagerStyleChart {
  public:
    // The five values from the master record of the entry's manager (all 0 without one).
    void Compute(const StaffEntry* entry);
};
