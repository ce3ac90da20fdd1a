/*
 * Finds the manager's master record for a contract entry and charts it, passing null on when the
 * entry is null.
 */
#include "standard/ui/ManagerRadarChart.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_types.h"

void ManagerRadarChart::Compute(const StaffEntry* entry) {
    SetFromManager(entry != nullptr ? sim_manager_master_of(*entry) : nullptr);
}
