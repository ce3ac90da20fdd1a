/*
 * Passes the entry's scout master record on, null for no entry.
 */
#include "standard/ui/ScoutRadarChart.h"

#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

void ScoutRadarChart::Compute(const StaffEntry* entry) {
    SetFromScout(entry != nullptr ? sim_scout_master_of(entry) : nullptr);
}
